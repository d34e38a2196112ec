// SPDX-License-Identifier: MIT
#include "BenchTable.h"

#include <QFile>

namespace bench {

// Loads the harness's lines into two maps that the lookups then share: row labels grouped by
// section, and values keyed by section, row and column. Read fills both from the same line, so a
// listed row has at least one value. Both lookups answer an unknown key with an empty result and
// insert nothing.
std::optional<BenchTable> BenchTable::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    BenchTable table;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split('\t');
        if (fields.size() != 4)
            continue;
        bool isNumber = false;
        const double number = fields[3].toDouble(&isNumber);
        if (!isNumber)
            continue;
        QStringList& rows = table.rows_[fields[0]];
        // The map sorts its keys, so this list is what keeps the harness's order; each label
        // enters once, at its first cell.
        if (!rows.contains(fields[1]))
            rows << fields[1];
        // A repeated cell replaces the earlier one.
        table.values_[{fields[0], fields[1], fields[2]}] = {number, fields[3]};
    }
    return table;
}

QStringList BenchTable::Rows(const QString& section) const
{
    const auto found = rows_.find(section);
    return found == rows_.end() ? QStringList{} : found->second;
}

std::optional<TableValue> BenchTable::Value(const QString& section, const QString& row,
                                            const QString& column) const
{
    const auto found = values_.find({section, row, column});
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

} // namespace bench
