// SPDX-License-Identifier: MIT
// The one AVX instruction the program runs itself, for processors that have AVX.
#pragma once

namespace clipview {

// VZEROUPPER; call only where AVX is present.
void ZeroUpperHalvesAvx();

} // namespace clipview
