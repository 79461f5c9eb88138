/*
 * Draws placed soundings on a flat plan, to one scale in both directions. SetPoints stores the
 * points and takes the middle of their latitude and longitude range as the centre. Local turns
 * each point into metres east and north of that centre, using the lengths of a degree at the
 * centre's latitude, and Scale fits the farthest point inside the widget less a margin. PointOf
 * maps a point to pixels, and painting and RowAt both go through it, so a click hits what is
 * drawn. Scale is recomputed from the current size on each call, so resizing needs no stored
 * state.
 */
#include "ui/site/SitePlanView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quarvex {

namespace {

constexpr double kMargin = 48;    // pixels left for labels round the points
constexpr double kPickRadius = 9; // pixels

// Metres per degree at a latitude (WGS 84, to a few parts in ten thousand).
double MetresPerDegreeLatitude(double lat)
{
    const double phi = lat * M_PI / 180;
    return 111132.954 - 559.822 * std::cos(2 * phi) + 1.175 * std::cos(4 * phi);
}

double MetresPerDegreeLongitude(double lat)
{
    const double phi = lat * M_PI / 180;
    return 111412.84 * std::cos(phi) - 93.5 * std::cos(3 * phi);
}

// A round length for the scale bar: 1, 2 or 5 times a power of ten, at most `most`.
double RoundLength(double most)
{
    // The negated test turns zero, negative and NaN lengths into 0, which paintEvent takes as no
    // scale bar.
    if (!(most > 0))
        return 0;
    // power is the largest power of ten not above most, and the first multiple that fits wins. For
    // most = 196, power is 100; 500 and 200 are too long, so 100 is returned.
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (const double f : {5.0, 2.0, 1.0})
        if (f * power <= most)
            return f * power;
    return power;
}

} // namespace

SitePlanView::SitePlanView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChtSitePlan"));
    setMinimumSize(220, 180);
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(QStringLiteral("Click a sounding to select its row"));
}

void SitePlanView::SetPoints(std::vector<PlanPoint> points)
{
    points_ = std::move(points);
    double latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
    for (std::size_t k = 0; k < points_.size(); ++k) {
        const PlanPoint& p = points_[k];
        // The first point starts each bound. With no points all four bounds stay 0 and the centre
        // is 0, 0.
        latMin = k == 0 ? p.latitude : std::min(latMin, p.latitude);
        latMax = k == 0 ? p.latitude : std::max(latMax, p.latitude);
        lonMin = k == 0 ? p.longitude : std::min(lonMin, p.longitude);
        lonMax = k == 0 ? p.longitude : std::max(lonMax, p.longitude);
    }
    // The centre is the middle of the bounding box, not the mean, so the extreme points on each
    // axis lie equally far from it.
    lat0_ = (latMin + latMax) / 2;
    lon0_ = (lonMin + lonMax) / 2;
    update();
}

void SitePlanView::SetSelected(std::optional<int> row)
{
    selected_ = row;
    update();
}

QPointF SitePlanView::Local(const PlanPoint& p) const
{
    return {(p.longitude - lon0_) * MetresPerDegreeLongitude(lat0_),
            (p.latitude - lat0_) * MetresPerDegreeLatitude(lat0_)};
}

double SitePlanView::Scale() const
{
    double east = 0, north = 0;
    for (const PlanPoint& p : points_) {
        const QPointF l = Local(p);
        east = std::max(east, std::fabs(l.x()));
        north = std::max(north, std::fabs(l.y()));
    }
    // Half the widget less the label margin, and at least one pixel even in a tiny widget. A 360
    // by 280 widget gives 132 and 92.
    const double w = std::max(1.0, width() / 2.0 - kMargin);
    const double h = std::max(1.0, height() / 2.0 - kMargin);
    // One point alone (or all on one spot) is drawn at 1 pixel per metre.
    if (east < 1e-6 && north < 1e-6)
        return 1;
    return std::min(east > 1e-6 ? w / east : 1e12, north > 1e-6 ? h / north : 1e12);
}

std::optional<QPointF> SitePlanView::PointOf(int row) const
{
    const double scale = Scale();
    for (const PlanPoint& p : points_)
        if (p.row == row) {
            const QPointF l = Local(p);
            // Widget y grows downward, so north is subtracted to keep north up.
            return QPointF(width() / 2.0 + l.x() * scale, height() / 2.0 - l.y() * scale);
        }
    return std::nullopt;
}

std::optional<int> SitePlanView::RowAt(const QPointF& at) const
{
    std::optional<int> best;
    // Starting at the pick radius ignores points farther than 9 pixels away. The <= lets a later
    // point at the same distance win.
    double bestDistance = kPickRadius;
    for (const PlanPoint& p : points_) {
        // Every p.row comes from points_, so PointOf finds a point for it.
        const QPointF d = *PointOf(p.row) - at;
        const double distance = std::hypot(d.x(), d.y());
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = p.row;
        }
    }
    return best;
}

void SitePlanView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QColor text = palette().color(QPalette::Text);
    if (points_.empty()) {
        painter.setPen(text);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("No sounding with a known place"));
        return;
    }

    // North arrow.
    painter.setPen(QPen(text, 1.5));
    const QPointF arrow(width() - 20.0, 34.0);
    painter.drawLine(arrow, arrow - QPointF(0, 18));
    painter.drawLine(arrow - QPointF(0, 18), arrow - QPointF(4, 11));
    painter.drawLine(arrow - QPointF(0, 18), arrow - QPointF(-4, 11));
    painter.drawText(QRectF(arrow.x() - 10, arrow.y() - 34, 20, 14), Qt::AlignCenter, QStringLiteral("N"));

    // Scale bar: a round length of at most a quarter of the width.
    const double scale = Scale();
    // The quarter width is turned into metres before rounding. A 360 pixel widget at 0.92 pixels
    // per metre allows 97.8 m, which rounds down to 50 m and is drawn 46 pixels long.
    const double length = RoundLength(width() / 4.0 / scale);
    if (length > 0) {
        const double px = length * scale;
        const QPointF start(12, height() - 14.0);
        painter.drawLine(start, start + QPointF(px, 0));
        painter.drawLine(start - QPointF(0, 4), start + QPointF(0, 4));
        painter.drawLine(start + QPointF(px, -4), start + QPointF(px, 4));
        // Lengths of 1000 m and more are labelled in km, with up to six significant digits.
        const QString label = length >= 1000 ? QString::number(length / 1000, 'g', 6) + QStringLiteral(" km")
                                             : QString::number(length, 'g', 6) + QStringLiteral(" m");
        // The label box is at least 60 pixels wide, so a short bar still shows its whole label.
        painter.drawText(QRectF(start.x(), start.y() - 18, std::max(px, 60.0), 14), Qt::AlignLeft, label);
    }

    for (const PlanPoint& p : points_) {
        const QPointF at = *PointOf(p.row);
        // With no selection, no point is drawn as chosen.
        const bool chosen = selected_ && *selected_ == p.row;
        painter.setPen(QPen(chosen ? QColor(200, 30, 30) : QColor(20, 60, 140), chosen ? 2.5 : 1.5));
        painter.setBrush(chosen ? QColor(240, 120, 100) : QColor(120, 160, 220));
        painter.drawEllipse(at, chosen ? 6.0 : 4.5, chosen ? 6.0 : 4.5);
        painter.setPen(text);
        painter.drawText(at + QPointF(7, -6), p.name);
    }
}

void SitePlanView::mousePressEvent(QMouseEvent* event)
{
    // A click away from every point leaves the selection as it was and emits nothing. The event
    // still goes on to QWidget.
    if (const auto row = RowAt(event->position())) {
        SetSelected(row);
        emit rowClicked(*row);
    }
    QWidget::mousePressEvent(event);
}

} // namespace quarvex
