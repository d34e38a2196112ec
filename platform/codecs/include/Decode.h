// SPDX-License-Identifier: MIT
// Turns the bytes a clipboard owner offers under an image MIME type into a picture, refusing
// anything that is not one complete, valid image within the size limits.
#pragma once

#include "ReducedPicture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace clipview {

// The image types a clipboard may carry, most preferred first.
const std::vector<std::string>& ClipboardImageTypes();

// The offered image types, in ClipboardImageTypes' order, in the order to read them. An owner
// that offers several holds pixels and encodes whichever is asked for, and TIFF, which keeps
// alpha and every sample exactly, costs toolkits a fraction of PNG's time for a large picture:
// it comes first. An owner that offers one type holds it as bytes already.
std::vector<std::string> ReadingOrder(std::vector<std::string> offered);

// Decodes one complete image of the given MIME type. The result is straight (not premultiplied)
// 0xAARRGGBB. A picture whose alpha is zero everywhere is made opaque (some programs put such
// pictures on the clipboard). Throws EInvalidGraphic naming the type and the cause when the bytes
// are no complete, valid image or are over the size limits.
// The bytes serve as working space and are put back as given: image data a PNG encoder split into
// chunks is joined where it lies instead of in a copy.
// With a size, the picture comes no finer than covering coverWidth x coverHeight needs where the
// type can stop at a fraction of its size: a JPEG at a half, a quarter or an eighth of each side,
// an 8-bit RGB or RGBA PNG and an opaque still WebP at any of their halvings. Other types, and any
// picture when no size is given, decode whole (level 0).
// A picture whose metadata says it is stored turned or mirrored (EXIF or TIFF orientation) comes
// upright; its size, and the cover size, are the upright picture's.
// A picture whose file states a colour space other than sRGB (an ICC profile, PNG's gAMA and
// cHRM) comes in the screen's colours: screenProfile's, or sRGB's when it is empty. Untagged and
// sRGB pictures, and those whose profile cannot be used, come as stored.
ReducedPicture DecodeImage(std::string_view mimeType, std::span<std::uint8_t> bytes, int coverWidth = 0,
                           int coverHeight = 0, std::span<const std::uint8_t> screenProfile = {});

} // namespace clipview
