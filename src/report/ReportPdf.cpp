/*
 * Turns a ReportDocument into PDF bytes in two passes. First a Layout walks the sections and their
 * blocks, measuring text with the writer's own font metrics, breaking pages, and recording for
 * each page a list of drawing closures. Then pages left empty are dropped, and each page is
 * painted with its header and footer frame before its closures run, so the footer can print "page
 * n of m". Graphs and plans are drawn by PaintGraph and PaintPlan inside those closures at paint
 * time. SaveCalculationReport designs the case, builds the report and hands the bytes to
 * WritePdfReplacing, which writes a replacement file and completes it only after a full write and
 * close.
 */
#include "report/ReportPdf.h"

#include "project/FileReplace.h"
#include "project/NumberText.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#ifndef QUARVEX_VERSION
// A build without a version definition reports "0" as the program version.
#define QUARVEX_VERSION "0"
#endif

namespace quarvex::report {

namespace {

// Project texts are bytes; a data file's title lines may be 8-bit.
bool IsUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte sets how many continuation bytes follow: below 0x80 none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three, and any other lead (a stray continuation byte, or 0xF8 and
        // above) means the text is not UTF-8; a Latin-1 "é" (0xE9) asks for two continuations and
        // fails unless two 10xxxxxx bytes follow it.
        const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A multi-byte sequence must end inside the string, so i + more must stay below the size;
        // the extra 1 for a single byte keeps this test from ever failing for ASCII.
        if (more < 0 || i + static_cast<std::size_t>(more) >= s.size() + (more == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 2)
                return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Each std::string reaches Qt through here, falling back to Latin-1 when the bytes are not UTF-8.
// CR LF and lone CR both become '\n' because the paragraph and working layouts split lines on '\n'
// alone.
QString Q(const std::string& s)
{
    QString t = IsUtf8(s) ? QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
                          : QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

QColor Colour(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

// Points on a page; the writer works at 72 dots per inch, so a dot is a point.
constexpr double kMargin = 50;
// The y where the header area ends; content starts 6 points below it, and PaintFrame draws the
// header rule above it, at 44.
constexpr double kHeaderBottom = 58;
// Measured up from the paper's bottom edge: PaintFrame draws the footer rule here, and content
// stops 8 points above it.
constexpr double kFooterTop = 48; // from the page's foot

// Sizes are in points, which equal dots on this writer; the bold and monospaced variants are
// chosen by the two flags.
QFont Font(double points, bool bold = false, bool mono = false)
{
    QFont f(mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    // Hinted advances would round to whole dots at 72 dpi.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // Shaped Latin text joins "fi" into one glyph, and a search for "file" in
    // the PDF would then find nothing.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

using Draw = std::function<void(QPainter&)>;

// Holds a cursor y_ down the current page and, for each page, the closures that will draw it.
// Laying out only measures and records, so the page count is known before anything is painted.
// Copying a Layout copies every recorded page, which LayBox relies on to measure a box on a
// throwaway copy.
class Layout {
public:
    Layout(QPaintDevice* device, QSizeF page) : device_(device), page_(page)
    {
        // Content ends 8 points above the footer rule: on A4 (about 842 points high) that is near
        // y 786.
        bottom_ = page_.height() - kFooterTop - 8;
        NewPage();
    }

    double Left() const { return kMargin; }
    double Width() const { return page_.width() - 2 * kMargin; }
    double Y() const { return y_; }
    double Remaining() const { return bottom_ - y_; }
    // The content height of a whole empty page; graphs and plans size themselves from it.
    double Usable() const { return bottom_ - kHeaderBottom - 6; }
    void Advance(double h) { y_ += h; }
    void NewPage()
    {
        pages_.emplace_back();
        y_ = kHeaderBottom + 6;
    }
    // Room for h more, on a new page when this one is short of it.
    void Ensure(double h)
    {
        // The second test keeps a block taller than a whole page from opening page after page: on
        // a page where nothing has been placed yet (y_ no more than a point below the content top)
        // the block is placed there anyway.
        if (h > Remaining() && y_ > kHeaderBottom + 7)
            NewPage();
    }
    // Closures always go to the last page, so blocks must be laid out in reading order.
    void Add(Draw d) { pages_.back().push_back(std::move(d)); }
    std::vector<std::vector<Draw>>& Pages() { return pages_; }

    // Words wrap; a word wider than the column (a digest) breaks where it must.
    int WrapFlags(const QFont& f, double width, const QString& text) const
    {
        // A single word wider than the column switches the whole text to wrapping anywhere, so a
        // long digest breaks mid-word instead of running past the column.
        const QFontMetricsF m(f, device_);
        for (const QString& word : text.split(QChar(' ')))
            if (m.horizontalAdvance(word) > width)
                return Qt::TextWrapAnywhere;
        return Qt::TextWordWrap;
    }
    QRectF TextBox(const QFont& f, double width, const QString& text) const
    {
        const QFontMetricsF m(f, device_);
        // The box is effectively unlimited in height (1e6 points) and uses the same flags that
        // Text draws with, so the measured height matches the drawn text.
        return m.boundingRect(QRectF(0, 0, width, 1e6), WrapFlags(f, width, text), text);
    }
    double TextWidth(const QFont& f, const QString& text) const
    {
        return QFontMetricsF(f, device_).horizontalAdvance(text);
    }
    double LineHeight(const QFont& f) const { return QFontMetricsF(f, device_).lineSpacing(); }

    // Wrapped text at (x, y) in a column of the given width; returns its height.
    double Text(double x, double width, const QFont& f, const QString& text, QColor colour = Qt::black)
    {
        const double h = TextBox(f, width, text).height();
        // The drawing box is a point taller than the measured height, but the returned height is
        // the measured one, and callers advance by that.
        const QRectF r(x, y_, width, h + 1);
        const int flags = WrapFlags(f, width, text);
        // The closure captures the font, box, flags and colour by value because it runs after this
        // call has returned.
        Add([=](QPainter& p) {
            p.setFont(f);
            p.setPen(colour);
            p.drawText(r, flags, text);
        });
        return h;
    }

private:
    QPaintDevice* device_;
    QSizeF page_;
    double y_ = 0;
    double bottom_ = 0;
    std::vector<std::vector<Draw>> pages_;
};

// --- graphs ------------------------------------------------------------------

double NiceStep(double range, int ticks)
{
    // A zero, negative, NaN or infinite range gets a step of 1.
    if (!(range > 0) || !std::isfinite(range))
        return 1;
    const double raw = range / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The smallest of 1, 2, 2.5, 5 or 10 times a power of ten that is at least range/ticks: a
    // range of 37 in 5 ticks gives raw 7.4 and step 10, 23 gives 4.6 and step 5, and 0.9 in 10
    // ticks gives 0.09 and step 0.1.
    for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= f * power)
            return f * power;
    return 10 * power;
}

QString TickText(double v)
{
    // Values within 1e-9 of zero print as 0, so a tick reached by repeated addition of steps shows
    // as 0 and not as a tiny remainder; the number is printed through float.
    return Q(GeneralForm(static_cast<float>(std::abs(v) < 1e-9 ? 0.0 : v)));
}

// The number of legend lines a graph shows under its plot.
int LegendRows(const Graph& g, double width)
{
    // Must agree with PaintGraph's legend rule (more than one curve or a marker; two columns above
    // five entries and 250 points of width), because LayGraphs reserves this space and PaintGraph
    // fills it: 7 entries 300 points wide give 2 columns and 4 rows.
    const std::size_t entries = g.curves.size() + (g.marker ? 1 : 0);
    if (g.curves.size() <= 1 && !g.marker)
        return 0;
    const std::size_t columns = entries > 5 && width > 250 ? 2 : 1;
    return static_cast<int>((entries + columns - 1) / columns);
}

// `legendRows`: the legend lines kept free under the plot, the same for graphs
// side by side so that their depth axes keep one scale.
void PaintGraph(QPainter& p, const QRectF& area, const Graph& g, int legendRows)
{
    const QFont titleFont = Font(7.5, true);
    const QFont small = Font(6.5);
    const QFontMetricsF sm(small, p.device());
    const QFontMetricsF tm(titleFont, p.device());

    // The legend under the graph: one line per curve (two columns when many).
    const bool legend = g.curves.size() > 1 || g.marker;
    std::vector<std::pair<QString, std::pair<QColor, bool>>> entries;
    for (const Curve& c : g.curves)
        entries.push_back({Q(c.legend), {Colour(c.colour), c.dashed}});
    if (g.marker)
        entries.push_back({Q(g.markerLegend), {Qt::black, true}});
    const int columns = entries.size() > 5 && area.width() > 250 ? 2 : 1;
    // Reserves the shared row count, which may be more lines than this graph's own legend needs
    // when a neighbour has more entries.
    const double legendHeight = legendRows > 0 ? legendRows * sm.lineSpacing() + 4 : 0;

    // The left edge leaves room for the rotated depth title and for the widest expected tick
    // label, "-00000"; only this rectangle's top-left corner is used, as the plot box's corner.
    const QRectF plot(area.left() + 2 * sm.lineSpacing() + sm.horizontalAdvance(QStringLiteral("-00000")),
                      area.top() + tm.lineSpacing() + 4, 0, 0);
    // Two lines for the value title: the screens' titles are long for a narrow graph.
    QRectF box(plot.topLeft(),
               QPointF(area.right() - 6, area.bottom() - 3 * sm.lineSpacing() - 6 - legendHeight));

    // Ranges from the data: depth from the shallowest to the deepest point,
    // values from 0 (or the lowest negative one) to the largest.
    double dMin = std::numeric_limits<double>::infinity(), dMax = -dMin, vMin = 0, vMax = 0;
    // Non-finite points do not widen the ranges. The value range always contains 0 because vMin
    // and vMax start there.
    for (const Curve& c : g.curves)
        for (const auto& [d, v] : c.points) {
            if (!std::isfinite(d) || !std::isfinite(v))
                continue;
            dMin = std::min(dMin, d);
            dMax = std::max(dMax, d);
            vMin = std::min(vMin, v);
            vMax = std::max(vMax, v);
        }
    // The marker widens the value range so that its line falls inside the plot.
    if (g.marker)
        vMax = std::max(vMax, *g.marker);
    // With no finite point the depth runs from 0 to 1, so the axes still draw.
    if (!std::isfinite(dMin)) {
        dMin = 0;
        dMax = 1;
    }
    // valueMax replaces the largest value outright, even when data exceed it; the clip below cuts
    // those parts off.
    if (g.valueMax)
        vMax = *g.valueMax;
    // A graph under 200 points wide gets 3 value ticks instead of 5. With values 0 to 37 on a wide
    // graph the step is 10 and the axis runs 0 to 40; taking the max with vMin + vStep keeps the
    // span non-zero when every value is 0.
    const double vStep = NiceStep(vMax - vMin, area.width() < 200 ? 3 : 5);
    vMin = std::floor(vMin / vStep) * vStep;
    vMax = std::max(vMin + vStep, std::ceil(vMax / vStep) * vStep);
    const double dStep = NiceStep(dMax - dMin, 10);
    dMin = std::floor(dMin / dStep) * dStep;
    // Depth is rounded the same way in 10 ticks: depths 1.2 to 18.7 give a range of 17.5, raw
    // 1.75, step 2, and an axis from 0 to 20.
    dMax = std::max(dMin + dStep, std::ceil(dMax / dStep) * dStep);

    // Depth runs down; elevation runs up.
    const auto yOf = [&](double d) {
        // t is 0 at dMin, which is at the top for depth and at the bottom for elevation.
        const double t = (d - dMin) / (dMax - dMin);
        return g.elevation ? box.bottom() - t * box.height() : box.top() + t * box.height();
    };
    const auto xOf = [&](double v) { return box.left() + (v - vMin) / (vMax - vMin) * box.width(); };

    p.save();
    p.setFont(titleFont);
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top(), area.width(), tm.lineSpacing()), Qt::AlignHCenter, Q(g.title));

    // Grid and labels.
    p.setFont(small);
    QPen grid(QColor(200, 200, 200), 0.4);
    // A thousandth of a step of tolerance lets the repeated addition still reach the last tick
    // despite rounding.
    for (double v = vMin; v <= vMax + vStep / 1000; v += vStep) {
        const double x = xOf(v);
        p.setPen(grid);
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - 30, box.bottom() + 1, 60, sm.lineSpacing()), Qt::AlignHCenter, TickText(v));
    }
    for (double d = dMin; d <= dMax + dStep / 1000; d += dStep) {
        const double y = yOf(d);
        p.setPen(grid);
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(box.left() - 60, y - sm.lineSpacing() / 2, 58, sm.lineSpacing()), Qt::AlignRight,
                   TickText(d));
    }
    p.drawText(
        QRectF(box.left() - 20, box.bottom() + sm.lineSpacing() + 1, box.width() + 40, 2 * sm.lineSpacing()),
        Qt::AlignHCenter | Qt::TextWordWrap, Q(g.valueTitle));
    p.save();
    // The depth title is turned a quarter turn anticlockwise about a point on the area's left edge
    // at the plot's middle height, so it reads upwards beside the tick labels.
    p.translate(area.left() + 1, box.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-box.height() / 2, 0, box.height(), sm.lineSpacing()), Qt::AlignHCenter,
               Q(g.depthTitle));
    p.restore();

    // Curves, clipped to the plot; a point that is not a number breaks its line.
    p.save();
    // Clipping to the box keeps curve parts outside the rounded ranges, or above a given valueMax,
    // off the labels.
    p.setClipRect(box);
    for (const Curve& c : g.curves) {
        QPainterPath path;
        bool open = false;
        // A non-finite point ends the current subpath; the next finite one starts a new subpath
        // with moveTo instead of joining across the gap.
        for (const auto& [d, v] : c.points) {
            if (!std::isfinite(d) || !std::isfinite(v)) {
                open = false;
                continue;
            }
            const QPointF at(xOf(v), yOf(d));
            if (open)
                path.lineTo(at);
            else
                path.moveTo(at);
            open = true;
        }
        QPen pen(Colour(c.colour), c.dashed ? 0.8 : 0.9);
        if (c.dashed)
            pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    if (g.marker) {
        // Dash-dot keeps the marker distinct from dashed curves, which use plain dashes.
        QPen pen(Qt::black, 0.9, Qt::DashDotLine);
        p.setPen(pen);
        p.drawLine(QPointF(xOf(*g.marker), box.top()), QPointF(xOf(*g.marker), box.bottom()));
    }
    p.restore();
    p.setPen(QPen(Qt::black, 0.6));
    p.drawRect(box);

    if (legend) {
        // The legend starts below the tick labels and the two lines kept for the value title.
        const double top = box.bottom() + 3 * sm.lineSpacing() + 6;
        const double colWidth = (area.width() - 10) / columns;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // Entries fill across before down: with 2 columns, entries 0 and 1 share row 0,
            // entries 2 and 3 row 1.
            const double x =
                area.left() + 10 + static_cast<double>(k % static_cast<std::size_t>(columns)) * colWidth;
            // Entries fill a row of columns, then the next row.
            const std::size_t row = k / static_cast<std::size_t>(columns);
            const double y = top + static_cast<double>(row) * sm.lineSpacing();
            QPen pen(entries[k].second.first, 1.2);
            if (entries[k].second.second)
                pen.setStyle(Qt::DashLine);
            p.setPen(pen);
            p.drawLine(QPointF(x, y + sm.lineSpacing() / 2), QPointF(x + 18, y + sm.lineSpacing() / 2));
            p.setPen(Qt::black);
            p.drawText(QRectF(x + 22, y, colWidth - 24, sm.lineSpacing()), Qt::AlignLeft, entries[k].first);
        }
    }
    p.restore();
}

// --- blocks ------------------------------------------------------------------

void LayFields(Layout& l, const Block& b, double inset = 0)
{
    const QFont label = Font(8.5, true);
    const QFont value = Font(8.5);
    // The label column is at most 170 points or 38% of the width; the value column takes the rest,
    // less an 8-point gap.
    const double labelWidth = std::min(170.0, (l.Width() - 2 * inset) * 0.38);
    const double x = l.Left() + inset;
    const double valueWidth = l.Width() - 2 * inset - labelWidth - 8;
    for (const auto& [name, text] : b.fields) {
        const QString n = Q(name);
        const QString v = Q(text);
        const double h =
            std::max(l.TextBox(label, labelWidth, n).height(), l.TextBox(value, valueWidth, v).height());
        // Each label and its value move to a new page together; the row is as tall as the taller
        // of the two.
        l.Ensure(h + 2);
        l.Text(x, labelWidth, label, n);
        l.Text(x + labelWidth + 8, valueWidth, value, v);
        l.Advance(h + 2);
    }
}

void LayTable(Layout& l, const Block& b, double inset = 0)
{
    const QFont head = Font(7.5, true);
    const QFont body = Font(7.5);
    const QFont bold = Font(7.5, true);
    const std::size_t n = b.columns.size();
    // With no columns nothing is drawn, rows included.
    if (n == 0)
        return;
    const double width = l.Width() - 2 * inset;
    // Columns as wide as their widest cell, shrunk in proportion to fit.
    std::vector<double> natural(n, 20);
    // A heading may wrap between its words, but never inside one.
    for (std::size_t k = 0; k < n; ++k) {
        double word = 0;
        for (const QString& w : Q(b.columns[k]).split(QChar(' ')))
            word = std::max(word, l.TextWidth(head, w));
        // A heading's natural width is its longest word, or half the whole heading if that is
        // more, capped at 120 points, plus 8 of padding; 20 is the floor.
        natural[k] = std::max(natural[k],
                              std::min(std::max(word, l.TextWidth(head, Q(b.columns[k])) * 0.5), 120.0) + 8);
    }
    for (const auto& row : b.rows)
        for (std::size_t k = 0; k < n && k < row.size(); ++k)
            natural[k] = std::max(natural[k], std::min(l.TextWidth(body, Q(row[k])), 330.0) + 8);
    double total = 0;
    for (double w : natural)
        total += w;
    std::vector<double> widths = natural;
    // Widths are scaled to fill the width exactly, up or down: naturals of 100 and 300 in 495
    // points become 123.75 and 371.25.
    for (double& w : widths)
        w *= width / total;

    const auto rowHeight = [&](const std::vector<std::string>& row, const QFont& f) {
        double h = 0;
        for (std::size_t k = 0; k < n && k < row.size(); ++k)
            h = std::max(h, l.TextBox(f, widths[k] - 6, Q(row[k])).height());
        // Three points of padding per row; a row with no cells is 3 points tall.
        return h + 3;
    };
    const auto drawRow = [&](const std::vector<std::string>& row, const QFont& f, double h, bool shaded) {
        double x = l.Left() + inset;
        const double y = l.Y();
        // The shading is added before the cell texts so it paints beneath them, closures running
        // in the order they were added.
        if (shaded)
            l.Add([=](QPainter& p) { p.fillRect(QRectF(x, y, width, h), QColor(228, 232, 240)); });
        for (std::size_t k = 0; k < n; ++k) {
            // A row shorter than the headings gets empty cells.
            const QString text = k < row.size() ? Q(row[k]) : QString();
            const QRectF r(x + 3, y + 1.5, widths[k] - 6, h);
            l.Add([=](QPainter& p) {
                p.setFont(f);
                p.setPen(Qt::black);
                p.drawText(r, Qt::TextWordWrap, text);
            });
            x += widths[k];
        }
        const double x0 = l.Left() + inset;
        l.Add([=](QPainter& p) {
            p.setPen(QPen(QColor(170, 170, 170), 0.4));
            p.drawLine(QPointF(x0, y + h), QPointF(x0 + width, y + h));
        });
        l.Advance(h);
    };
    const double headHeight = rowHeight(b.columns, head);
    const double firstRow = b.rows.empty() ? 0 : rowHeight(b.rows.front(), body);
    // The heading row and the first body row go to a new page together, so a heading never ends a
    // page alone.
    l.Ensure(headHeight + firstRow);
    drawRow(b.columns, head, headHeight, true);
    for (std::size_t r = 0; r < b.rows.size(); ++r) {
        const bool strong = std::find(b.boldRows.begin(), b.boldRows.end(), r) != b.boldRows.end();
        const double h = rowHeight(b.rows[r], strong ? bold : body);
        // Each later row is checked against the room left; when it does not fit, it goes to a new
        // page under a repeated heading row. A row whose index is in boldRows is measured and
        // drawn bold.
        if (h > l.Remaining()) {
            // The heading row again on the next page.
            l.NewPage();
            drawRow(b.columns, head, headHeight, true);
        }
        drawRow(b.rows[r], strong ? bold : body, h, false);
    }
}

void LayParagraph(Layout& l, const std::string& text, double inset = 0)
{
    const QFont f = Font(8.5);
    const double width = l.Width() - 2 * inset;
    // Paragraph by paragraph, so that long notes continue on the next page.
    QStringList parts = Q(text).split(QChar('\n'));
    for (const QString& part : parts) {
        // An empty line is measured as a space so it keeps the height of a blank line.
        const double h = l.TextBox(f, width, part.isEmpty() ? QStringLiteral(" ") : part).height();
        l.Ensure(h);
        l.Text(l.Left() + inset, width, f, part);
        l.Advance(h);
    }
    l.Advance(4);
}

void LayWorking(Layout& l, const std::string& text)
{
    const QFont f = Font(6.5, false, true);
    const double line = l.LineHeight(f);
    // Each line is one fixed-height row without wrapping, so a page break can fall between any two
    // lines of the working.
    for (const QString& row : Q(text).split(QChar('\n'))) {
        l.Ensure(line);
        const QRectF r(l.Left(), l.Y(), l.Width(), line);
        l.Add([=](QPainter& p) {
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignLeft | Qt::TextSingleLine, row);
        });
        l.Advance(line);
    }
}

void LayGraphs(Layout& l, const Block& b)
{
    // The graphs take the rest of the page, and at least most of a page.
    const double want = l.Usable() * 0.72;
    l.Ensure(want);
    // When the page has more room than that, the graphs stretch down to its bottom.
    const double h = std::max(want, l.Remaining() - 4);
    const double w = l.Width() / static_cast<double>(b.graphs.size());
    int legendRows = 0;
    for (const Graph& g : b.graphs)
        legendRows = std::max(legendRows, LegendRows(g, w - 4));
    for (std::size_t k = 0; k < b.graphs.size(); ++k) {
        const QRectF area(l.Left() + static_cast<double>(k) * w, l.Y(), w - 4, h);
        // The closure holds its own copy of the graph and the area.
        const Graph g = b.graphs[k];
        l.Add([area, g, legendRows](QPainter& p) { PaintGraph(p, area, g, legendRows); });
    }
    l.Advance(h + 4);
}

// The soundings' places on a square plan, east to the right and north up; a
// degree of longitude shrinks with the cosine of the latitude.
void PaintPlan(QPainter& p, const QRectF& area, const std::vector<Block::Place>& places)
{
    const QFont small = Font(6.5);
    const QFontMetricsF sm(small, p.device());
    double lonMin = 1e9, lonMax = -1e9, latMin = 1e9, latMax = -1e9;
    for (const Block::Place& q : places) {
        lonMin = std::min(lonMin, q.longitude);
        lonMax = std::max(lonMax, q.longitude);
        latMin = std::min(latMin, q.latitude);
        latMax = std::max(latMax, q.latitude);
    }
    // The shrink uses the mean latitude: at 60° the cosine is 0.5, so a degree of longitude counts
    // as about 55.7 km against about 111.3 km for a degree of latitude.
    const double shrink = std::cos((latMin + latMax) / 2 * 3.14159265358979 / 180);
    // Metres east and north of the south-west corner.
    const auto east = [&](double lon) { return (lon - lonMin) * shrink * 111320.0; };
    const auto north = [&](double lat) { return (lat - latMin) * 111320.0; };
    // The span is the larger of the east and north extents, at least 10 m, plus 15%; the box is
    // square and one scale serves both axes, so distances keep their proportions.
    const double span = std::max({east(lonMax), north(latMax), 10.0}) * 1.15;
    const QRectF box(area.left() + 40, area.top() + 4, std::min(area.width() - 50, area.height() - 30),
                     std::min(area.width() - 50, area.height() - 30));
    // A margin of 7.5% of the extent is added on each side, which together with the extent makes
    // up the 1.15 span.
    const double margin = (span / 1.15) * 0.075;
    const auto xOf = [&](double lon) { return box.left() + (east(lon) + margin) / span * box.width(); };
    const auto yOf = [&](double lat) { return box.bottom() - (north(lat) + margin) / span * box.height(); };
    p.save();
    p.setPen(QPen(Qt::black, 0.6));
    p.drawRect(box);
    p.setFont(small);
    const double step = NiceStep(span, 5);
    QPen grid(QColor(210, 210, 210), 0.4);
    // The grid and labels count metres from the box's corner, at a nice step of the span in 5
    // ticks.
    for (double d = 0; d <= span; d += step) {
        const double x = box.left() + d / span * box.width();
        const double y = box.bottom() - d / span * box.height();
        p.setPen(grid);
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - 30, box.bottom() + 1, 60, sm.lineSpacing()), Qt::AlignHCenter, TickText(d));
        p.drawText(QRectF(box.left() - 42, y - sm.lineSpacing() / 2, 40, sm.lineSpacing()), Qt::AlignRight,
                   TickText(d));
    }
    // The caption gives the corner's position, the south-west place less the margin, converted
    // back into degrees.
    p.drawText(QRectF(box.left(), box.bottom() + sm.lineSpacing() + 2, box.width(), sm.lineSpacing()),
               Qt::AlignHCenter,
               Q("m east of " + ShortestForm(static_cast<float>(lonMin - margin / shrink / 111320.0)) +
                 "\xC2\xB0, " + "north of " + ShortestForm(static_cast<float>(latMin - margin / 111320.0)) +
                 "\xC2\xB0 (WGS 84)"));
    for (const Block::Place& q : places) {
        const QPointF at(xOf(q.longitude), yOf(q.latitude));
        p.setPen(QPen(QColor(20, 40, 100), 1));
        p.setBrush(QColor(20, 40, 100));
        p.drawEllipse(at, 2.2, 2.2);
        p.setPen(Qt::black);
        p.drawText(QRectF(at.x() + 4, at.y() - sm.lineSpacing(), 150, sm.lineSpacing()), Qt::AlignLeft,
                   Q(q.name));
    }
    p.restore();
}

void LayPlan(Layout& l, const Block& b)
{
    // A plan is no taller than the width and no more than 70% of an empty page.
    const double h = std::min(l.Width(), l.Usable() * 0.7);
    l.Ensure(h);
    const QRectF area(l.Left(), l.Y(), l.Width(), h);
    const std::vector<Block::Place> places = b.places;
    l.Add([area, places](QPainter& p) { PaintPlan(p, area, places); });
    l.Advance(h + 4);
}

void LayBox(Layout& l, const Block& b)
{
    // The decision stays on one page inside its frame.
    constexpr double inset = 8;
    // The box is first laid out on a copy of the layout on a fresh page, only to measure its
    // height; Ensure then keeps the whole frame on one page when it fits.
    Layout measure = l;
    // The copy's recorded pages are discarded; only its cursor is read.
    measure.Pages().clear();
    measure.NewPage();
    const double start = measure.Y();
    LayFields(measure, b, inset);
    measure.Advance(4);
    Block table = b;
    LayTable(measure, table, inset);
    measure.Advance(4);
    LayParagraph(measure, b.text, inset);
    // The height adds the inset at top and bottom and 16 points for the title line.
    const double height = measure.Y() - start + 2 * inset + 16;
    l.Ensure(height);
    const QRectF frame(l.Left(), l.Y(), l.Width(), height);
    const QString title = Q(b.title);
    // The frame closure is added before the content, so its fill paints beneath the fields, table
    // and text.
    l.Add([=](QPainter& p) {
        p.fillRect(frame, QColor(246, 248, 252));
        p.setPen(QPen(QColor(40, 60, 120), 1.2));
        p.drawRect(frame);
        p.setFont(Font(9.5, true));
        p.drawText(QRectF(frame.left() + inset, frame.top() + 4, frame.width(), 14), Qt::AlignLeft, title);
    });
    // The content starts below the title, which is drawn inside the frame rather than as a
    // sub-heading.
    l.Advance(inset + 16);
    LayFields(l, b, inset);
    l.Advance(4);
    LayTable(l, table, inset);
    l.Advance(4);
    LayParagraph(l, b.text, inset);
    l.Advance(inset);
}

void LaySection(Layout& l, const Section& s, bool newPage)
{
    const QFont heading = Font(13, true);
    const QFont sub = Font(9.5, true);
    if (newPage)
        l.NewPage();
    // A section heading needs room for 60 points of content after it, or it moves to a new page.
    l.Ensure(l.LineHeight(heading) + 60);
    const double hh = l.Text(l.Left(), l.Width(), heading, Q(s.title), QColor(20, 40, 100));
    l.Advance(hh + 6);
    for (const Block& b : s.blocks) {
        // A box draws its own title inside its frame, so it gets no sub-heading here.
        if (!b.title.empty() && b.kind != Block::Kind::Box) {
            const double sh = l.TextBox(sub, l.Width(), Q(b.title)).height();
            // A sub-heading needs 40 points of room after it, so it does not end a page alone.
            l.Ensure(sh + 40);
            l.Text(l.Left(), l.Width(), sub, Q(b.title));
            l.Advance(sh + 2);
        }
        switch (b.kind) {
        case Block::Kind::Paragraph:
            LayParagraph(l, b.text);
            break;
        case Block::Kind::Fields:
            LayFields(l, b);
            break;
        case Block::Kind::Table:
            LayTable(l, b);
            break;
        case Block::Kind::Graphs:
            LayGraphs(l, b);
            break;
        case Block::Kind::Working:
            LayWorking(l, b.text);
            break;
        case Block::Kind::Box:
            LayBox(l, b);
            break;
        case Block::Kind::Plan:
            LayPlan(l, b);
            break;
        }
        // Eight points between blocks.
        l.Advance(8);
    }
}

// Header left sits in the first 60% of the width and header right, right-aligned, in the last 60%;
// the footer splits the width into thirds for the program name, the run time and the page number.
void PaintFrame(QPainter& p, const ReportDocument& d, QSizeF page, int number, int count)
{
    const QFont f = Font(7.5);
    const QFont fb = Font(7.5, true);
    const double w = page.width() - 2 * kMargin;
    p.setPen(Qt::black);
    p.setFont(fb);
    p.drawText(QRectF(kMargin, 28, w * 0.6, 12), Qt::AlignLeft | Qt::TextSingleLine, Q(d.headerLeft));
    p.setFont(f);
    p.drawText(QRectF(kMargin + w * 0.4, 28, w * 0.6, 12), Qt::AlignRight | Qt::TextSingleLine,
               Q(d.headerRight));
    p.setPen(QPen(QColor(20, 40, 100), 0.8));
    p.drawLine(QPointF(kMargin, 44), QPointF(kMargin + w, 44));
    const double foot = page.height() - kFooterTop;
    p.drawLine(QPointF(kMargin, foot), QPointF(kMargin + w, foot));
    p.setPen(Qt::black);
    p.drawText(QRectF(kMargin, foot + 4, w / 3, 12), Qt::AlignLeft, Q(d.programName));
    p.drawText(QRectF(kMargin + w / 3, foot + 4, w / 3, 12), Qt::AlignHCenter, Q(d.runTime));
    p.drawText(QRectF(kMargin + 2 * w / 3, foot + 4, w / 3, 12), Qt::AlignRight,
               Q("page " + IntegerText(number) + " of " + IntegerText(count)));
}

// An error of 0 gives the message without a reason in brackets.
std::string WhyNot(const std::string& path, int error)
{
    std::string why = "Could not write to file: " + path;
    if (error != 0)
        why += " (" + std::string(std::strerror(error)) + ")";
    return why;
}

} // namespace

std::string ProgramVersion()
{
    return QUARVEX_VERSION;
}

QByteArray ReportPdfBytes(const ReportDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch a layout unit is a point, matching the constants above.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(document.page == PageSize::Letter ? QPageSize::Letter : QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(Q(document.documentTitle));
    writer.setCreator(Q(document.programName));
    // The page size comes from the writer itself; with zero margins it is the full paper.
    const QSizeF page = writer.pageLayout().fullRectPoints().size();

    Layout layout(&writer, page);
    for (std::size_t k = 0; k < document.sections.size(); ++k)
        LaySection(layout, document.sections[k], k != 0 && document.sections[k].newPage);
    auto& pages = layout.Pages();
    // A page left empty by a section that opened its own.
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const auto& ops) { return ops.empty(); }),
                pages.end());
    // An empty document still gets one page, so the PDF has a page with its frame.
    if (pages.empty())
        pages.emplace_back();

    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int count = static_cast<int>(pages.size());
    for (int n = 0; n < count; ++n) {
        // The writer starts on its first page, so a new one is opened only before each later page.
        if (n > 0)
            writer.newPage();
        // The frame is painted first, then that page's closures in the order they were laid out.
        PaintFrame(painter, document, page, n + 1, count);
        for (const Draw& draw : pages[static_cast<std::size_t>(n)])
            draw(painter);
    }
    painter.end();
    return bytes;
}

std::optional<std::string> SaveCalculationReport(const DesignCase& c, const ReportOptions& options,
                                                 const std::string& path)
{
    // The case is designed again here; the outcome passed to BuildReport is always this one.
    const CaseOutcome outcome = Design(c, DesignWrites{std::string(), false});
    // When the design did not complete or gave no project, the run's own message is returned if it
    // has one, otherwise a fixed text.
    if (!outcome.Completed() || !outcome.project)
        return outcome.run.message ? outcome.run.message->text
                                   : std::string("The design could not be completed; no report was written");
    return WritePdfReplacing(ReportPdfBytes(BuildReport(c, outcome, options, ProgramVersion())), path);
}

std::optional<std::string> WritePdfReplacing(const QByteArray& pdf, const std::string& path)
{
    // errno is cleared so that a planning failure which sets no error gives the message without a
    // stale reason.
    errno = 0;
    const auto plan = PlanReplacement(path);
    if (!plan)
        return WhyNot(path, errno);
    std::FILE* f = std::fopen(plan->writeName.c_str(), "wb");
    if (f == nullptr)
        return WhyNot(path, errno);
    const bool written = std::fwrite(pdf.constData(), 1, static_cast<std::size_t>(pdf.size()), f) ==
                         static_cast<std::size_t>(pdf.size());
    // The write error is kept before fclose, which may change errno.
    const int writeError = written ? 0 : errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        // A failed write reports the write's error; otherwise the close's error is reported.
        const int error = writeError != 0 ? writeError : errno;
        DropReplacement(*plan);
        return WhyNot(path, error);
    }
    // The replacement is completed only after the whole PDF was written and the file closed; a
    // failure at that step is reported with errno.
    if (!CompleteReplacement(*plan))
        return WhyNot(path, errno);
    return std::nullopt;
}

} // namespace quarvex::report
