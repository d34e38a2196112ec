// SPDX-License-Identifier: MIT
#include "TextFiles.h"

#include <fstream>
#include <iterator>

namespace bench {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::string EmptiedFile(const std::string& path)
{
    std::ofstream(path, std::ios::trunc);
    return path;
}

} // namespace bench
