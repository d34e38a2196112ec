// SPDX-License-Identifier: MIT
// button-face: prints the colour of the Button role in the palette a Qt Widgets program gets on
// this display, as #rrggbb. It starts Qt as any such program does, so the platform theme and the
// style are the ones the program under test gets from the same environment.
#include <QApplication>
#include <QPalette>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::printf("%s\n", qPrintable(QApplication::palette().color(QPalette::Button).name()));
    return 0;
}
