// SPDX-License-Identifier: MIT
// clipview's picture area timed from inside: what a new picture costs the click, the paint
// handler's own time at its first paint and through a live resize, and the screen's copy between.
#pragma once

#include "Measures.h"

#include <string>
#include <vector>

namespace bench {

struct PaintTimes {
    double newPictureMs = 0; // the area told of a new picture, as the click tells it
    double firstMs = 0;      // the paint handler, the first paint after that
    double copyMs = 0;       // the events that follow the first frame, where the screen's copy is made
    std::vector<double> resizeMs; // the paint handler, once per size
};

// Decodes the picture file as the clipboard would carry it, shows it in clipview's picture area,
// then resizes the area through sizes, painting at each. Needs a QApplication.
PaintTimes TimePaints(const std::string& path, const std::string& mimeType,
                      const std::vector<WindowSize>& sizes);

} // namespace bench
