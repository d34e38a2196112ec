// SPDX-License-Identifier: MIT
// Qt's own reading of the clipboard, held to our limits.
#include "QtClipboard.h"

#include "Exception.h"
#include "QtReadCutoff.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace clipview::qt {

// Asks Qt which of the wanted types the clipboard offers, and reads one of them into bytes of our
// own. A reading runs under a cutoff, and Qt sees a cut as a normal end of data, so only the check
// after it tells a shortened result from a whole one.
std::vector<std::string> QtClipboardOffers(const std::vector<std::string>& candidates)
{
    std::vector<std::string> offered;
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
        for (const std::string& candidate : candidates)
            if (data->hasFormat(QString::fromStdString(candidate)))
                offered.push_back(candidate);
    return offered;
}

std::optional<transfer::Bytes> ReadQtClipboard(std::string_view type)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return std::nullopt;
    QByteArray bytes;
    try {
        const QtReadCutoff cutoff{transfer::TransferLimits{}};
        bytes = data->data(QString::fromUtf8(type.data(), qsizetype(type.size())));
        // Must come before the bytes are used or found empty: a cut read would otherwise pass as
        // complete, or as nothing there.
        cutoff.ThrowIfCut();
    } catch (const EClipboardException& reason) {
        throw EClipboardException("Cannot read " + std::string(type) + " from the clipboard", reason);
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return transfer::Bytes::CopyOf(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

} // namespace clipview::qt
