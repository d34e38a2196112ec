// SPDX-License-Identifier: MIT
// The application title from the executable's name.
#include "ApplicationTitle.h"

#include <QString>

#include <filesystem>
#include <system_error>

namespace clipview {

std::string ApplicationTitleFromPath(std::string_view executablePath)
{
    std::string_view name = executablePath.substr(executablePath.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    const QString title = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (title.isEmpty())
        return {};
    // A character outside the basic plane is two UTF-16 units: keep both as the first character.
    const qsizetype firstLength = title.at(0).isHighSurrogate() && title.size() > 1 ? 2 : 1;
    return (title.left(firstLength) + title.mid(firstLength).toLower()).toStdString();
}

std::string RunningApplicationTitle()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : ApplicationTitleFromPath(executable.string());
}

} // namespace clipview
