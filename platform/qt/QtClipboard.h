// SPDX-License-Identifier: MIT
// Qt's own reading of the clipboard, held by a cutoff to the same limits on time and size as our
// own readings. Qt gives up by itself after a second of silence.
#pragma once

#include "Bytes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clipview::qt {

// Those of the candidates on offer, in the candidates' order.
std::vector<std::string> QtClipboardOffers(const std::vector<std::string>& candidates);
// One type's bytes, or nothing when none come. Throws EClipboardException "Cannot read TYPE from
// the clipboard" with the limit it passed inside, as the other readers do.
std::optional<transfer::Bytes> ReadQtClipboard(std::string_view type);

} // namespace clipview::qt
