#pragma once

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>

#include <array>
#include <cmath>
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

// Points round half a circle of radius 1, from (1, 0) through (0, 1) to (-1, 0).
template <int steps> const std::array<QPointF, steps + 1>& halfTurn()
{
    static const auto turn = [] {
        std::array<QPointF, steps + 1> made;
        for (int i = 0; i <= steps; ++i)
            made[i] = QPointF(std::cos(M_PI * i / steps), std::sin(M_PI * i / steps));
        return made;
    }();
    return turn;
}

// A dash with round ends, as a pen with round caps strokes it, `halfWidth` from its line. Cut
// by hand because the pen costs twenty times as much.
QPolygonF capsule(const QLineF& line, double halfWidth);

} // namespace kestrolan::plan
