// SPDX-License-Identifier: MIT
// The bench's chart: for each picture, clipview beside plain Qt in four panels (click to
// picture cold, the same warm, peak memory, the memory the picture added), with clipview /
// plain Qt written by each pair.
// Everything else the harness measures stays in its text table.
#pragma once

#include "BenchTable.h"

#include <QImage>

namespace bench {

// A null image when the table holds none of the panels' rows.
QImage DrawComparison(const BenchTable& table);

} // namespace bench
