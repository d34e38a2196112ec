// SPDX-License-Identifier: MIT
// clipview_bench_qtsave: reads a picture and writes it again as PNG through Qt's own writer, as a
// Qt program that copies a picture encodes it for the clipboard.
// Usage: clipview_bench_qtsave IN OUT
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipview_bench_qtsave IN OUT\n");
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "clipview_bench_qtsave: cannot turn %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
