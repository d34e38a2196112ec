// SPDX-License-Identifier: MIT
// The harness's table as its tab-separated form gives it: one "section, row, column, value" line
// per measured cell (bench/common/Results.cpp writes them). A cell that failed has no line.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <tuple>

namespace bench {

struct TableValue {
    double number = 0;
    QString text; // as the harness printed it, with its own number of decimals
};

class BenchTable {
public:
    // Reads path; nullopt when it cannot be opened. Lines without four fields are skipped.
    static std::optional<BenchTable> Read(const QString& path);

    // The section's row labels, in the order the harness wrote them.
    QStringList Rows(const QString& section) const;
    std::optional<TableValue> Value(const QString& section, const QString& row,
                                    const QString& column) const;

private:
    std::map<QString, QStringList> rows_;
    std::map<std::tuple<QString, QString, QString>, TableValue> values_;
};

} // namespace bench
