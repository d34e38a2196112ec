// SPDX-License-Identifier: MIT
// The pictures the watcher times: the synthetic ones clipview_bench_pictures writes, and the real
// ones bench/corpus/make-corpus writes and lists in its corpus.tsv.
#pragma once

#include "PictureRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Picture {
    std::string path;
    std::string mimeType; // what the clipboard owner offers it as
    std::string label;
    // The one the resize series runs on: a synthetic picture, whose edge band it needs.
    bool resized = false;
    int width = 0;
    int height = 0;
    // What its probe block shows: a grey picture shows the probe colour's grey.
    std::uint32_t probeColour = kProbeColour;
};

// The synthetic pictures in folder; in smoke mode only the tiny ones, the PNG of which is resized
// and the JPEG of which checks the paths other types take.
std::vector<Picture> SyntheticPictures(const std::string& folder, bool smoke);
// The real pictures corpus.tsv in folder lists, one "file, MIME type, label" line each, tab
// separated, with the probe's colour as RRGGBB in a fourth field where it is not kProbeColour;
// their sizes read from their headers. Throws std::runtime_error when the list is missing, a
// line is malformed or a picture unreadable.
std::vector<Picture> CorpusPictures(const std::string& folder);

// The whole file, as a clipboard owner would offer it. Throws std::runtime_error when it cannot
// be read or is empty.
std::vector<std::uint8_t> ReadBytes(const std::string& path);

} // namespace bench
