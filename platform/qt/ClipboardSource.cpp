// SPDX-License-Identifier: MIT
// The clipboard's bytes from our own X11 or Wayland reading, or from Qt's.
#include "ClipboardSource.h"

#include "../Exception.h"
#include "../wayland/SelectionOffers.h"
#include "../x11/SelectionReader.h"
#include "QtReadCutoff.h"
#include "WaylandClipboard.h"
#include "WindowSystem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace clipview {
namespace {

// X11: Qt's own reading waits seconds on a silent owner, so we run the transfer ourselves with
// short deadlines.
class X11ClipboardSource : public ClipboardSource {
public:
    std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates) override
    {
        return reader_.OfferedAmong(candidates);
    }
    std::optional<x11::Bytes> Read(std::string_view type) override
    {
        return reader_.Read(type);
    }

private:
    x11::SelectionReader reader_;
};

// Elsewhere Qt reads each type itself and gives up after a second of silence; the cutoff holds
// it to the same limits on time and size as our own readings.
class QtClipboardSource : public ClipboardSource {
public:
    std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates) override
    {
        std::vector<std::string> offered;
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
            for (const std::string& candidate : candidates)
                if (data->hasFormat(QString::fromStdString(candidate)))
                    offered.push_back(candidate);
        return offered;
    }

    std::optional<x11::Bytes> Read(std::string_view type) override
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data == nullptr)
            return std::nullopt;
        QByteArray bytes;
        {
            const qt::QtReadCutoff cutoff{x11::TransferLimits{}};
            bytes = data->data(QString::fromUtf8(type.data(), qsizetype(type.size())));
            cutoff.ThrowIfCut();
        }
        if (bytes.isEmpty())
            return std::nullopt;
        return x11::Bytes::CopyOf(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            std::size_t(bytes.size())));
    }
};

// Wayland: the selection as our own data device sees it, read through a pipe of our own in
// large chunks. Qt's reading stays behind it for compositors that treat a second data device
// differently: one may tell it nothing, and weston sends the data only for the offer it made
// last, which is Qt's, and closes our pipe empty.
class WaylandClipboardSource : public ClipboardSource {
public:
    explicit WaylandClipboardSource(wayland::SelectionOffers& selection) : selection_(selection) {}

    std::vector<std::string> OfferedAmong(const std::vector<std::string>& candidates) override
    {
        std::vector<std::string> offered = selection_.OfferedAmong(candidates);
        return offered.empty() ? qt_.OfferedAmong(candidates) : offered;
    }
    std::optional<x11::Bytes> Read(std::string_view type) override
    {
        if (std::optional<x11::Bytes> bytes = selection_.Read(type))
            return bytes;
        return qt_.Read(type);
    }

private:
    wayland::SelectionOffers& selection_;
    QtClipboardSource qt_;
};

} // namespace

std::unique_ptr<ClipboardSource> OpenClipboardSource()
{
    qt::OpenWindowSystem();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11ClipboardSource>();
    if (wayland::SelectionOffers* selection = qt::WaylandSelection())
        return std::make_unique<WaylandClipboardSource>(*selection);
    return std::make_unique<QtClipboardSource>();
}

} // namespace clipview
