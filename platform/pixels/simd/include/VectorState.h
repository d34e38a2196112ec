// SPDX-License-Identifier: MIT
// Hand-written AVX code that returns without VZEROUPPER leaves the processor tracking the upper
// halves of its vector registers. Until they are cleared, every SSE instruction after it pays
// for them: measured here, the scaler's column pass ran five times slower after an inflate.
#pragma once

namespace clipview {

// Clears the upper halves, where the processor has AVX; elsewhere there are none to clear.
// Called where our vector code is entered (DecodeImage, ScalePicture, HalvedCopy) and right
// after the one library call known to leave them set (ISA-L's inflate, within a decode).
void ClearUpperVectorHalves();

} // namespace clipview
