// SPDX-License-Identifier: MIT
// clipview_bench_chart: draws the harness's table (its tab-separated form) as one chart that
// reads at a glance: clipview beside plain Qt, picture by picture, for the click cold and warm
// and for peak memory. Usage: clipview_bench_chart TABLE.tsv CHART.png
#include "BenchTable.h"
#include "ComparisonChart.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipview_bench_chart TABLE.tsv CHART.png\n");
        return 2;
    }
    const auto table = bench::BenchTable::Read(QString::fromLocal8Bit(argv[1]));
    if (!table) {
        std::fprintf(stderr, "clipview_bench_chart: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage chart = bench::DrawComparison(*table);
    if (chart.isNull()) {
        std::fprintf(stderr, "clipview_bench_chart: %s holds no click or memory rows\n", argv[1]);
        return 1;
    }
    if (!chart.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "clipview_bench_chart: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
