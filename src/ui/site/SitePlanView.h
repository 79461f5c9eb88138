#pragma once
// The site plan: each placed sounding as a labelled point, to one scale in
// both directions (a local projection about the site's middle, well within a
// metre over a site's few hundred metres), north up, with a scale bar. A click
// on a point selects its sounding.

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace quarvex {

struct PlanPoint {
    QString name;
    double latitude = 0;
    double longitude = 0;
    int row = 0; // the caller's index of the sounding
};

class SitePlanView : public QWidget {
    Q_OBJECT
public:
    explicit SitePlanView(QWidget* parent = nullptr);

    void SetPoints(std::vector<PlanPoint> points);
    void SetSelected(std::optional<int> row);
    const std::vector<PlanPoint>& Points() const { return points_; }
    std::optional<int> Selected() const { return selected_; }
    // Where a sounding's point is drawn now, in the widget's pixels.
    std::optional<QPointF> PointOf(int row) const;
    // The sounding whose point is nearest `at`, within a few pixels.
    std::optional<int> RowAt(const QPointF& at) const;

    QSize sizeHint() const override { return {360, 280}; }

signals:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Metres east and north of the site's middle.
    QPointF Local(const PlanPoint& p) const;
    // The scale (pixels per metre) and the middle of the drawing.
    double Scale() const;

    std::vector<PlanPoint> points_;
    std::optional<int> selected_;
    double lat0_ = 0;
    double lon0_ = 0;
};

} // namespace quarvex
