/*
 * Geometry for the plan view: fitting a plan into a view, shortening polylines at their ends,
 * cutting them into dashes, and building arrow heads and round-ended capsules as polygons. Every
 * function works in view pixels on polylines given as vectors of points.
 */
#include "screens/board/plan_geometry.h"

#include <cmath>

namespace kestrolan::plan {

namespace {

double length(QPointF from, QPointF to)
{
    return std::hypot(to.x() - from.x(), to.y() - from.y());
}

// Adds up segment lengths until it reaches the segment holding `distance`, then interpolates
// within it; zero-length segments are skipped, and a distance past the end gives the last point.
// The vector must not be empty.
QPointF pointAt(const std::vector<QPointF>& points, double distance)
{
    double walked = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double piece = length(points[i - 1], points[i]);
        if (piece > 0 && walked + piece >= distance) {
            const double f = (distance - walked) / piece;
            return points[i - 1] + (points[i] - points[i - 1]) * f;
        }
        walked += piece;
    }
    return points.back();
}

} // namespace

std::optional<Fit> fit(QSizeF view, double widthM, double heightM)
{
    // The negated comparisons also reject NaN sizes.
    if (!(widthM > 0) || !(heightM > 0))
        return std::nullopt;
    // The 20 is the 10 pixel margin on both sides, and the smaller ratio wins so both sides fit: a
    // 400 by 300 view and a 38 by 14 metre plan give min(10, 20) = 10 pixels a metre, with origin
    // (10, 80).
    const double scale = std::min((view.width() - 20) / widthM, (view.height() - 20) / heightM);
    // A view 20 pixels or less in either direction gets no fit.
    if (!(scale > 0))
        return std::nullopt;
    return Fit { scale,
        QPointF((view.width() - widthM * scale) / 2, (view.height() - heightM * scale) / 2) };
}

std::vector<QPointF> trim(const std::vector<QPointF>& points, double a, double b)
{
    if (points.size() < 2)
        return points;
    // along[i] is the distance from the first point to points[i].
    std::vector<double> along { 0 };
    for (std::size_t i = 1; i < points.size(); ++i)
        along.push_back(along.back() + length(points[i - 1], points[i]));
    const double total = along.back();
    if (total <= a + b)
        return { points.front(), points.back() };
    std::vector<QPointF> result { pointAt(points, a) };
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // Only corners strictly between the two cut points are kept.
        if (along[i] > a && along[i] < total - b)
            result.push_back(points[i]);
    }
    result.push_back(pointAt(points, total - b));
    return result;
}

std::vector<QLineF> dashed(
    const std::vector<QPointF>& points, double dash, double gap, double offset)
{
    std::vector<QLineF> pieces;
    const double period = dash + gap;
    if (!(period > 0))
        return pieces;
    // position is where the current dash starts, measured from the segment's start, and it is
    // brought into (-period, 0]: with dash 10, gap 5 and offset 4 it becomes -11, that dash ends
    // before 0, and the first drawn dash runs from 4 to 14.
    double position = std::fmod(offset, period);
    if (position < 0)
        position += period;
    if (position > 0)
        position -= period;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF from = points[i - 1];
        const QPointF to = points[i];
        const double g = length(from, to);
        // Coincident points are skipped without moving the pattern.
        if (g == 0)
            continue;
        const QPointF unit = (to - from) / g;
        // Dashes are clipped to the segment, so a dash that crosses a corner gives one piece on
        // each side.
        while (position < g) {
            const double start = std::max(position, 0.0);
            const double end = std::min(position + dash, g);
            if (end > start)
                pieces.emplace_back(from + unit * start, from + unit * end);
            position += period;
        }
        // After the loop, position is at or past g; subtracting g and one period turns the last
        // dash's start into the next segment's terms, so a dash that overran the corner continues
        // there.
        position = position - g - period;
    }
    return pieces;
}

std::optional<QPolygonF> arrowHead(const std::vector<QPointF>& points, double size)
{
    if (points.size() < 2)
        return std::nullopt;
    const QPointF end = points.back();
    const QPointF before = points[points.size() - 2];
    const double g = length(before, end);
    if (g == 0)
        return std::nullopt;
    const QPointF u = (end - before) / g;
    const QPointF n(-u.y(), u.x());
    // The tip is at the end point; the base lies `size` back along the segment and is `size` wide
    // across it.
    return QPolygonF({ end, end - size * u + size / 2 * n, end - size * u - size / 2 * n });
}

QPolygonF capsule(const QLineF& line, double halfWidth)
{
    QPolygonF outline;
    const double length = line.length();
    // A zero-length line gives an empty polygon, so nothing is filled.
    if (length == 0)
        return outline;
    // u runs along the line and n across it, both already halfWidth long. Each end gets a half
    // circle of 7 points: at p2 it turns from +n through the front to -n, and at p1 it mirrors
    // that, which closes the outline.
    const QPointF u = (line.p2() - line.p1()) / length * halfWidth;
    const QPointF n(-u.y(), u.x());
    for (const QPointF& turn : halfTurn<6>())
        outline << line.p2() + n * turn.x() + u * turn.y();
    for (const QPointF& turn : halfTurn<6>())
        outline << line.p1() - n * turn.x() - u * turn.y();
    return outline;
}

} // namespace kestrolan::plan
