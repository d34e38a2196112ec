// SPDX-License-Identifier: MIT
#include "ComparisonChart.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>

namespace bench {
namespace {

// Lays out the whole chart from fixed pixel sizes and paints it into one image. DrawComparison
// collects the picture names, derives the row pitch and image height from their count, then paints
// header, rows and footer with a single painter. Each row looks up its own values panel by panel,
// so a gap in the table costs one bar or ratio and not the row. The helpers share the painter's
// pen and font, and each sets what it needs before it draws text.
struct Panel {
    QString title;
    QString section; // as the harness names it in the table
    QString unit;
};

constexpr int kPanelCount = 4;
// The section strings are lookup keys and must equal the table's titles character for character. A
// title changed on one side only leaves that panel reading "not measured" in every row.
const std::array<Panel, kPanelCount> kPanels = {{
    {"Click to picture, cold", "click to picture on screen, cold, median (ms)", "ms"},
    {"Click to picture, warm", "click to picture on screen, warm, median (ms)", "ms"},
    {"Peak memory (VmHWM)", "VmHWM after the click, median (MB)", "MB"},
    {"Memory added, warm", "VmRSS the picture added, warm, median (MB)", "MB"},
}};

// The first two names serve both as column keys in the table and as the legend's labels; kRatio is
// a key only.
const QString kMine = "clipview";
const QString kTheirs = "plain Qt";
const QString kRatio = "clipview/Qt";
const QColor kMineColour(0xC0306A);
const QColor kTheirsColour(0x3C78D8);
const QColor kShade(0xF1F3F6);
const QColor kQuiet(0x666666);

// Fixed sizes in pixels; the rows share what is left of the height, up to kRowPitch each.
constexpr int kWidth = 1900;
constexpr int kMaxHeight = 1600;
constexpr int kMargin = 28;
constexpr int kLabelWidth = 320;
constexpr int kPanelGap = 36;
// With four panels this is (1900 - 56 - 320 - 108) / 4 = 354 pixels. The ratio and value columns
// come off that, which leaves 194 for the longest bar.
constexpr int kPanelWidth = (kWidth - 2 * kMargin - kLabelWidth - (kPanelCount - 1) * kPanelGap) / kPanelCount;
constexpr int kRatioWidth = 72;
constexpr int kValueWidth = 88;
constexpr int kBarSpace = kPanelWidth - kRatioWidth - kValueWidth;
constexpr int kRowsTop = 206;
constexpr int kFooter = 108;
// The upper limit for a row's height; DrawComparison goes below it when there are many pictures.
constexpr int kRowPitch = 52;
constexpr int kRowPadding = 14;

// Sizes are set in pixels, not points, so the text keeps its proportion to the fixed layout
// whatever the device's resolution.
QFont Font(int pixels, bool bold = false)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The pictures in the order the harness ran them, from whichever panels hold them.
QStringList Pictures(const BenchTable& table)
{
    QStringList pictures;
    // The first panel sets the order; a picture found only in a later panel is appended after
    // those already listed.
    for (const Panel& panel : kPanels)
        for (const QString& row : table.Rows(panel.section))
            if (!pictures.contains(row))
                pictures << row;
    return pictures;
}

// Prefers the ratio the table already holds, and divides the two values only when that cell is
// missing. With a side missing, or a plain Qt value of 0, there is no ratio and DrawRow prints a
// dash.
std::optional<double> Ratio(const BenchTable& table, const Panel& panel, const QString& picture)
{
    if (const auto ratio = table.Value(panel.section, picture, kRatio))
        return ratio->number;
    const auto mine = table.Value(panel.section, picture, kMine);
    const auto theirs = table.Value(panel.section, picture, kTheirs);
    if (mine && theirs && theirs->number > 0)
        return mine->number / theirs->number;
    return std::nullopt;
}

void DrawHeader(QPainter& painter)
{
    painter.setPen(Qt::black);
    painter.setFont(Font(26, true));
    painter.drawText(kMargin, 52, "clipview against plain Qt, picture by picture");
    painter.setFont(Font(17));
    painter.drawText(kMargin, 84,
                     "Medians. Each picture's two bars are drawn to the larger of the two; the "
                     "ratio clipview / plain Qt stands at the right. Smaller is better.");
    int x = kMargin;
    painter.setFont(Font(17));
    for (const auto& [name, colour] : {std::pair{kMine, kMineColour}, std::pair{kTheirs, kTheirsColour}}) {
        painter.fillRect(x, 104, 22, 22, colour);
        painter.drawText(x + 30, 122, name);
        // The step is 30 for the swatch and its gap, the name's width in the font now set, and 36
        // before the next entry.
        x += 30 + QFontMetrics(painter.font()).horizontalAdvance(name) + 36;
    }
    for (std::size_t p = 0; p < kPanels.size(); ++p) {
        const int left = kMargin + kLabelWidth + int(p) * (kPanelWidth + kPanelGap);
        painter.setFont(Font(20, true));
        painter.drawText(left, 168, kPanels[p].title);
        painter.setFont(Font(15));
        painter.setPen(kQuiet);
        painter.drawText(left, 192, kPanels[p].unit + ", median");
        // The box starts 20 pixels left of the ratio column to give the heading room, but ends at
        // the same right edge, so heading and figures line up.
        painter.drawText(QRect(left + kPanelWidth - kRatioWidth - 20, 176, kRatioWidth + 20, 20),
                         Qt::AlignRight | Qt::AlignVCenter, "clipview / Qt");
        // The next panel's title is drawn with whatever pen is left here, so black has to be
        // restored.
        painter.setPen(Qt::black);
    }
}

// One bar with its value after it, or a note where the harness has no value.
void DrawBar(QPainter& painter, QRect space, std::optional<TableValue> value, double largest,
             const QColor& colour, const QString& unit)
{
    // Thin bars, as a run of many pictures draws them, take smaller text that keeps to its bar.
    painter.setFont(Font(std::clamp(space.height(), 9, 15)));
    if (!value) {
        painter.setPen(kQuiet);
        painter.drawText(space, Qt::AlignLeft | Qt::AlignVCenter, "not measured");
        return;
    }
    // Rounds to the nearest pixel: 30 against a largest of 120 gives 0.25 * 194 + 0.5 = 49. The
    // minimum of 2 keeps a tiny value visible, and a largest of 0 skips the division.
    const int length = largest > 0 ? std::max(2, int(value->number / largest * kBarSpace + 0.5)) : 2;
    painter.fillRect(space.left(), space.top(), length, space.height(), colour);
    painter.setPen(Qt::black);
    painter.drawText(QRect(space.left() + length + 6, space.top(), kValueWidth, space.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, value->text + " " + unit);
}

void DrawRow(QPainter& painter, const BenchTable& table, const QString& picture, int top, int pitch)
{
    // At the full pitch of 52 each bar is (52 - 14 - 2) / 2 = 18 high and starts 7 below the row's
    // top: 7 + 18 + 2 + 18 + 7 = 52. Tight rows stop shrinking their bars at 4 pixels.
    const int barHeight = std::max(4, (pitch - kRowPadding - 2) / 2);
    const int barsTop = top + (pitch - 2 * barHeight - 2) / 2;
    painter.setPen(Qt::black);
    painter.setFont(Font(std::min(17, pitch - 6)));
    // Long names are shortened to 304 pixels, which keeps them clear of the first panel.
    const QString label = QFontMetrics(painter.font()).elidedText(picture, Qt::ElideRight, kLabelWidth - 16);
    painter.drawText(QRect(kMargin, top, kLabelWidth - 16, pitch), Qt::AlignLeft | Qt::AlignVCenter, label);
    for (std::size_t p = 0; p < kPanels.size(); ++p) {
        const Panel& panel = kPanels[p];
        const int left = kMargin + kLabelWidth + int(p) * (kPanelWidth + kPanelGap);
        const auto mine = table.Value(panel.section, picture, kMine);
        const auto theirs = table.Value(panel.section, picture, kTheirs);
        // The scale belongs to this picture and panel alone, so bar lengths cannot be compared
        // between rows. A missing side counts as 0, and the side that is present then fills the
        // bar space.
        const double largest = std::max(mine ? mine->number : 0.0, theirs ? theirs->number : 0.0);
        DrawBar(painter, QRect(left, barsTop, kBarSpace, barHeight), mine, largest, kMineColour, panel.unit);
        DrawBar(painter, QRect(left, barsTop + barHeight + 2, kBarSpace, barHeight), theirs, largest,
                kTheirsColour, panel.unit);
        const auto ratio = Ratio(table, panel, picture);
        painter.setPen(ratio ? Qt::black : kQuiet);
        painter.setFont(Font(std::min(19, pitch - 4), true));
        painter.drawText(QRect(left + kPanelWidth - kRatioWidth, top, kRatioWidth, pitch),
                         Qt::AlignRight | Qt::AlignVCenter,
                         ratio ? QString::number(*ratio, 'f', 2) + QChar(0x00D7) : QString("-"));
    }
}

void DrawFooter(QPainter& painter, int top)
{
    painter.setPen(kQuiet);
    painter.setFont(Font(15));
    painter.drawText(kMargin, top + 30,
                     "cold: the program sat idle before the click, its memory untouched.   warm: "
                     "512 MB were touched and freed just before the click.");
    painter.drawText(kMargin, top + 54,
                     "VmHWM: the most memory the process held at once. Memory added: VmRSS after the "
                     "click less the idle window's just before it. The floor, the steps and every");
    painter.drawText(kMargin, top + 78, "other figure of the run are in the text table beside this chart.");
}

} // namespace

QImage DrawComparison(const BenchTable& table)
{
    const QStringList pictures = Pictures(table);
    // Besides giving the caller its null image, this return keeps the division by count below from
    // dividing by zero.
    if (pictures.isEmpty())
        return {};
    const int count = int(pictures.size());
    // The rows have 1600 - 206 - 108 = 1286 pixels to share. Up to 24 pictures keep the pitch of
    // 52; 25 get 1286 / 25 = 51.
    const int pitch = std::min(kRowPitch, (kMaxHeight - kRowsTop - kFooter) / count);
    const int height = kRowsTop + count * pitch + kFooter;
    QImage chart(kWidth, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill has to come before any painting.
    chart.fill(Qt::white);
    QPainter painter(&chart);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawHeader(painter);
    for (int i = 0; i < count; ++i) {
        const int top = kRowsTop + i * pitch;
        if (i % 2 == 0)
            painter.fillRect(kMargin - 8, top, kWidth - 2 * kMargin + 16, pitch, kShade);
        // Drawn after the shading of even rows, which would otherwise cover it.
        DrawRow(painter, table, pictures[i], top, pitch);
    }
    DrawFooter(painter, kRowsTop + count * pitch);
    return chart;
}

} // namespace bench
