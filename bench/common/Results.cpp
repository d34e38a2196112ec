// SPDX-License-Identifier: MIT
#include "Results.h"

#include <algorithm>
#include <cstdio>

namespace bench {

// Collects the measured cells by section and row and renders them twice: aligned text for people
// and tab-separated lines for the chart. Section must be called before the first Row, since a row
// joins the section added last. The free functions reduce repeated runs to one figure and pass a
// missing value on as nullopt, which then shows up as an incomplete cell.
void Results::Section(const std::string& title, const std::vector<std::string>& columns)
{
    sections_.push_back({title, columns, {}});
}

void Results::Row(const std::string& label, const std::vector<Cell>& cells)
{
    sections_.back().rows.push_back({label, cells});
}

bool Results::Complete() const
{
    for (const TableSection& section : sections_)
        for (const TableRow& row : section.rows)
            for (const Cell& cell : row.cells)
                if (cell.applies && !cell.value)
                    return false;
    return true;
}

std::string Results::Text() const
{
    std::string text;
    // Bounds each formatted piece: anything past 63 characters is cut.
    char field[64];
    for (const TableSection& section : sections_) {
        std::snprintf(field, sizeof field, "%-46s", section.title.c_str());
        text += field;
        for (const std::string& column : section.columns) {
            std::snprintf(field, sizeof field, "%15s", column.c_str());
            text += field;
        }
        text += '\n';
        for (const TableRow& row : section.rows) {
            // Two spaces and 44 characters equal the title's 46, so the values stand under their
            // column names.
            std::snprintf(field, sizeof field, "  %-44s", row.label.c_str());
            text += field;
            for (const Cell& cell : row.cells) {
                if (cell.value)
                    std::snprintf(field, sizeof field, "%15.*f", cell.decimals, *cell.value);
                else
                    std::snprintf(field, sizeof field, "%15s",
                                  cell.applies ? "-" : cell.note.empty() ? "n/a" : cell.note.c_str());
                text += field;
            }
            text += '\n';
        }
        text += '\n';
    }
    return text;
}

std::string Results::Tsv() const
{
    std::string tsv;
    char value[32];
    // Cells pair with column names by position, stopping at the shorter list.
    for (const TableSection& section : sections_)
        for (const TableRow& row : section.rows)
            for (std::size_t i = 0; i < row.cells.size() && i < section.columns.size(); ++i) {
                if (!row.cells[i].value)
                    continue;
                std::snprintf(value, sizeof value, "%.*f", row.cells[i].decimals, *row.cells[i].value);
                // BenchTable::Read skips lines without exactly four fields, so titles, labels and
                // column names must not contain tabs.
                tsv += section.title + '\t' + row.label + '\t' + section.columns[i] + '\t' + value + '\n';
            }
    return tsv;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. For 4, 1,
// 3, 2 the middle pair is 2 and 3, giving 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::optional<double> Median(const std::vector<std::optional<double>>& values)
{
    std::vector<double> present;
    for (const auto& value : values) {
        // One failed run voids the median, so it never rests on fewer runs than were asked for.
        if (!value)
            return std::nullopt;
        present.push_back(*value);
    }
    if (present.empty())
        return std::nullopt;
    return Median(present);
}

std::optional<double> Worst(const std::vector<std::optional<double>>& values)
{
    std::optional<double> worst;
    for (const auto& value : values) {
        if (!value)
            return std::nullopt;
        // Starts from 0, so the result is never negative; an empty list gives nullopt.
        worst = std::max(worst.value_or(0), *value);
    }
    return worst;
}

std::optional<double> Ratio(std::optional<double> numerator, std::optional<double> denominator)
{
    if (!numerator || !denominator || *denominator <= 0)
        return std::nullopt;
    return *numerator / *denominator;
}

} // namespace bench
