// SPDX-License-Identifier: MIT
// clipview_bench_viewer: the programs clipview is compared with.
// Usage: clipview_bench_viewer bare|plain|floor [RRGGBB]   (the floor's picture colour)
#include "ViewerWindow.h"

#include <QApplication>
#include <QImageReader>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Qt refuses pictures over 128 MB by default, and a 48 MP photo takes 183 MB: a viewer meant
    // for photos lifts the limit to clipview's own, 16384 x 16384 pixels.
    QImageReader::setAllocationLimit(1024);
    const char* name = argc > 1 ? argv[1] : "";
    bench::ViewerMode mode = bench::ViewerMode::Bare;
    if (std::strcmp(name, "plain") == 0)
        mode = bench::ViewerMode::Plain;
    else if (std::strcmp(name, "floor") == 0)
        mode = bench::ViewerMode::Floor;
    else if (std::strcmp(name, "bare") != 0) {
        std::fprintf(stderr, "usage: clipview_bench_viewer bare|plain|floor [RRGGBB]\n");
        return 2;
    }
    const QRgb colour = argc > 2 ? QRgb(std::strtoul(argv[2], nullptr, 16)) : 0xFF00FF;
    try {
        bench::ViewerWindow window(mode, 0xFF000000u | colour);
        window.show();
        return application.exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "clipview_bench_viewer: %s\n", error.what());
        return 1;
    }
}
