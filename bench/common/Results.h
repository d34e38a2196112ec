// SPDX-License-Identifier: MIT
// The harness's table: sections with their own column names, rows of medians and ratios.
// Printed as plain text, and as tab-separated lines for the chart.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Cell {
    std::optional<double> value; // nullopt: not measured, or it failed
    int decimals = 0;
    bool applies = true; // false: the step has no meaning for this row, e.g. inflating a JPEG
    std::string note = {}; // shown instead of n/a where a cell does not apply
};

// A cell for a step that has no meaning for the row: shown as n/a, never counted as failed.
inline Cell NotApplicable() { return {std::nullopt, 0, false}; }

class Results {
public:
    void Section(const std::string& title, const std::vector<std::string>& columns);
    void Row(const std::string& label, const std::vector<Cell>& cells);

    // Whether every cell that applies holds a value: nothing failed or timed out.
    bool Complete() const;
    std::string Text() const;
    // One line per cell: section, row label, column name, value.
    std::string Tsv() const;

private:
    struct TableRow {
        std::string label;
        std::vector<Cell> cells;
    };
    struct TableSection {
        std::string title;
        std::vector<std::string> columns;
        std::vector<TableRow> rows;
    };
    std::vector<TableSection> sections_;
};

double Median(std::vector<double> values);
// The median of the values present; nullopt when any is missing.
std::optional<double> Median(const std::vector<std::optional<double>>& values);
// The largest value; nullopt when any is missing.
std::optional<double> Worst(const std::vector<std::optional<double>>& values);
std::optional<double> Ratio(std::optional<double> numerator, std::optional<double> denominator);

} // namespace bench
