// SPDX-License-Identifier: MIT
// A picture's pixels as Little CMS reads them: their format, and the rows where they lie.
#pragma once

#include "PixelBuffer.h"

#include <lcms2.h>

namespace clipview {

// Little CMS's name for how the pixels of this format lie in memory, alpha included; for
// premultiplied words, the straight format, as TransformRows hands them over straight.
cmsUInt32Number LcmsFormat(PixelFormat format);

// Runs the transform over every row where it lies; its input and output take as many bytes a
// pixel as the buffer's format. Premultiplied colours under a partial alpha are taken out of it
// for the transform and put back after.
void TransformRows(cmsHTRANSFORM transform, PixelBuffer& pixels);

} // namespace clipview
