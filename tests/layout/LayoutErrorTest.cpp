// SPDX-License-Identifier: MIT
// Tests that a layout fault reads like a compiler diagnostic and survives being wrapped.
#include "LayoutError.h"

#include <gtest/gtest.h>

namespace clipview {
namespace {

TEST(LayoutError, FormatsSourceLineColumnAndCause)
{
    const LayoutError error("TFORM1", {12, 7}, "expected '='");
    EXPECT_EQ(error.Message(), "TFORM1:12:7: expected '='");
}

TEST(LayoutError, KeepsItsClassAsAnInnerException)
{
    const Exception outer("Cannot load the main window", LayoutError("T", {3, 4}, "bad"));
    const auto* inner = dynamic_cast<const LayoutError*>(outer.InnerException());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Line(), 3);
    EXPECT_EQ(inner->Column(), 4);
}

} // namespace
} // namespace clipview
