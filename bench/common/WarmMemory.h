// SPDX-License-Identifier: MIT
// Every timed step starts from the same warm memory.
#pragma once

namespace bench {

// These virtual machines give memory freed a few seconds ago back to their host, and touching it
// again costs about fifteen times what recently used memory does. Which program meets that
// depends only on what ran before it, so every timed click, and the steps timed alone, start
// from the same warm memory, as a desktop's always is.
void WarmFreeMemory();

} // namespace bench
