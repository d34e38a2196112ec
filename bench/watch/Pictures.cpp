// SPDX-License-Identifier: MIT
#include "Pictures.h"

#include <QImageReader>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace bench {

// Fields are filled by position, and probeColour keeps its default. The sizes are written out
// here, not read from the files, so they must match them: the probe point and the resize checks
// are worked out from them. One picture in either list is marked for resizing.
std::vector<Picture> SyntheticPictures(const std::string& folder, bool smoke)
{
    if (smoke)
        return {{folder + "/tiny.png", "image/png", "tiny 320x180", true, 320, 180},
                {folder + "/tiny.jpg", "image/jpeg", "tiny JPEG 320x180", false, 320, 180}};
    return {{folder + "/screen4k.png", "image/png", "4K screenshot", false, 3840, 2160},
            {folder + "/screen8k.png", "image/png", "8K screenshot", false, 7680, 4320},
            {folder + "/photo8k.png", "image/png", "8K photo", true, 7680, 4320}};
}

std::vector<Picture> CorpusPictures(const std::string& folder)
{
    const std::string listPath = folder + "/corpus.tsv";
    std::ifstream list(listPath);
    if (!list)
        throw std::runtime_error("cannot read " + listPath +
                                 " (bench/corpus/make-corpus writes it)");
    std::vector<Picture> pictures;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        Picture picture;
        std::string file, probe;
        // The label must be present, so a blank line or one with two fields throws instead of
        // being skipped.
        if (!std::getline(fields, file, '\t') || !std::getline(fields, picture.mimeType, '\t') ||
            !std::getline(fields, picture.label, '\t') || !picture.mimeType.starts_with("image/"))
            throw std::runtime_error("malformed line in " + listPath + ": " + line);
        // A line that ends after the label leaves kProbeColour in place.
        if (std::getline(fields, probe)) {
            std::size_t parsed = 0;
            picture.probeColour = std::uint32_t(std::stoul(probe, &parsed, 16));
            // Both checks are needed: "80808g" has six characters but parses five, while "808080"
            // followed by a space parses six but has seven.
            if (parsed != 6 || probe.size() != 6)
                throw std::runtime_error("malformed probe colour in " + listPath + ": " + line);
        }
        picture.path = folder + "/" + file;
        // Asks the reader for the size alone, without decoding the picture.
        const QSize size = QImageReader(QString::fromStdString(picture.path)).size();
        if (!size.isValid())
            throw std::runtime_error("cannot read the size of " + picture.path);
        picture.width = size.width();
        picture.height = size.height();
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // A file that did not open fails the first test, an empty one the second.
    if (!file || bytes.empty())
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

} // namespace bench
