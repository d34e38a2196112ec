// SPDX-License-Identifier: MIT
// Embedded data by name.
#include "Resources.h"

#include <QFile>

namespace clipview::qt {

std::optional<std::string> ReadResource(std::string_view name)
{
    QFile file(":/" + QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

} // namespace clipview::qt
