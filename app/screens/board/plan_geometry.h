#pragma once

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace kestrolan::plan {

// Where the plan sits in a view: `scale` pixels per metre, `origin` the plan's top left
// corner. A plan without area, or a view too small for one, gets no plan at all.
struct Fit {
    double scale = 0;
    QPointF origin;

    friend bool operator==(const Fit&, const Fit&) = default;
};

// The plan of `widthM` by `heightM` metres as large as the view allows with 10 pixels free on
// every side, centred.
std::optional<Fit> fit(QSizeF view, double widthM, double heightM);

// The polyline shortened by `a` pixels at its start and `b` at its end, keeping the corners in
// between; a polyline not longer than a + b becomes the straight line from its first point to
// its last.
std::vector<QPointF> trim(const std::vector<QPointF>& points, double a, double b);

// The pieces of a dashed polyline: dashes of `dash` with gaps of `gap`, the pattern shifted by
// `offset` along the line and running on unbroken round its corners.
std::vector<QLineF> dashed(
    const std::vector<QPointF>& points, double dash, double gap, double offset);

// The triangle of an arrow of `size` pointing along the last segment, its tip at the last
// point; none when the last two points coincide.
std::optional<QPolygonF> arrowHead(const std::vector<QPointF>& points, double size);

} // namespace kestrolan::plan
