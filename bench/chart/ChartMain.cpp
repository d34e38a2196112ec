// SPDX-License-Identifier: MIT
// clipview_bench_chart: draws the harness's table (its tab-separated form) as horizontal bars,
// one group per row, each row scaled to its own largest value; ratios are written at the right.
// Usage: clipview_bench_chart TABLE.tsv CHART.png
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Bar {
    QString column;
    double value;
};

struct ChartRow {
    QString section;
    QString label;
    std::vector<Bar> bars;
    QStringList ratios;
};

std::vector<ChartRow> ReadRows(const QString& path)
{
    std::vector<ChartRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split('\t');
        if (fields.size() != 4)
            continue;
        if (rows.empty() || rows.back().section != fields[0] || rows.back().label != fields[1])
            rows.push_back({fields[0], fields[1], {}, {}});
        if (fields[2].contains('/'))
            rows.back().ratios << fields[2] + " " + fields[3];
        else
            rows.back().bars.push_back({fields[2], fields[3].toDouble()});
    }
    return rows;
}

QColor ColourOf(const QString& column)
{
    static const QStringList known = {"clipview", "plain Qt", "floor", "bare Qt", "transfer",
                                      "decode", "scale", "rest", "libdeflate", "Qt decode", "Qt transfer",
                                      "small pages", "huge pages", "wl-paste", "new picture",
                                      "first paint", "screen copy", "paint, median", "paint, worst"};
    static const QColor colours[] = {0xC0306A, 0x3C78D8, 0x888888, 0x3C78D8, 0x1FA05B,
                                     0xE69F00, 0x56B4E9, 0x999999, 0x555555, 0x3C78D8, 0x1FA05B,
                                     0xCC79A7, 0x009E73, 0x888888, 0x1FA05B,
                                     0xE69F00, 0x999999, 0x56B4E9, 0xC0306A};
    const int index = known.indexOf(column);
    return index >= 0 ? colours[index] : QColor(0x1FA05B);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipview_bench_chart TABLE.tsv CHART.png\n");
        return 2;
    }
    const std::vector<ChartRow> rows = ReadRows(QString::fromLocal8Bit(argv[1]));
    const int barHeight = 16, gap = 14, labelWidth = 260, barSpace = 400, width = 1100;
    int height = 20;
    QString lastSection;
    for (const ChartRow& row : rows) {
        height += int(row.bars.size()) * barHeight + gap + (row.section != lastSection ? 24 : 0);
        lastSection = row.section;
    }
    QImage chart(width, height, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter painter(&chart);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    int y = 10;
    QString section;
    for (const ChartRow& row : rows) {
        if (row.section != section) {
            section = row.section;
            QFont bold = font;
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(10, y + 14, section);
            painter.setFont(font);
            y += 24;
        }
        double largest = 0;
        for (const Bar& bar : row.bars)
            largest = std::max(largest, bar.value);
        painter.setPen(Qt::black);
        painter.drawText(QRect(20, y, labelWidth - 30, barHeight), Qt::AlignVCenter, row.label);
        painter.drawText(QRect(labelWidth + barSpace + 150, y, 300, barHeight), Qt::AlignVCenter,
                         row.ratios.join("   "));
        for (const Bar& bar : row.bars) {
            const int length = largest > 0 ? std::max(0, int(bar.value / largest * barSpace)) : 0;
            painter.fillRect(labelWidth, y + 1, std::max(length, 1), barHeight - 2, ColourOf(bar.column));
            painter.setPen(Qt::black);
            painter.drawText(labelWidth + length + 6, y + barHeight - 4,
                             bar.column + "  " + QString::number(bar.value));
            y += barHeight;
        }
        y += gap;
    }
    painter.end();
    return chart.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
