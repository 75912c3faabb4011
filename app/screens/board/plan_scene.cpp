/*
 * Lays out the board's floor plan once for each data snapshot, then paints it from that layout.
 * The constructor fits the plan to the view and turns shapes into zones, strokes and labels. It
 * turns calls into trimmed paths with arrow heads and locations into markers, then places zone
 * names and location names away from markers and from each other. It also collects the regions
 * that change every frame, active lines and pulsing rings, and their indices, so paintLines can
 * repaint just those between the static base and the marker layer above. Without a fit nothing is
 * laid out, and only the background is painted.
 */
#include "screens/board/plan_scene.h"

#include "screens/shared/call_type_look.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrolan {

namespace {

// A key of a shape: its default when absent or null; none when it holds another type, which
// leaves the shape undrawn.
std::optional<double> numberKey(const nlohmann::json& raw, const char* key)
{
    const auto found = raw.find(key);
    if (found == raw.end() || found->is_null())
        return 0.0;
    // Any other type gives no value, and the caller skips the shape.
    if (!found->is_number())
        return std::nullopt;
    return found->get<double>();
}

// Works like numberKey for strings: absent or null gives `fallback`, and a value that is not a
// string gives none.
std::optional<QString> textKey(const nlohmann::json& raw, const char* key, const QString& fallback)
{
    const auto found = raw.find(key);
    if (found == raw.end() || found->is_null())
        return fallback;
    if (!found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// Orders statuses for picking one per location, lowest first, so a pending call wins over an
// arrived one; statuses not listed rank 9, after all four.
int rank(CallStatus status)
{
    switch (status) {
    case CallStatus::pending:
        return 0;
    case CallStatus::accepted:
        return 1;
    case CallStatus::inProgress:
        return 2;
    case CallStatus::arrived:
        return 3;
    default:
        return 9;
    }
}

QColor withAlpha(QRgb rgb, double alpha)
{
    QColor colour = QColor::fromRgba(rgb);
    colour.setAlphaF(float(alpha));
    return colour;
}

// Needs at least one point.
QPainterPath polyline(const std::vector<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

// Each line is its own subpath, so the pen draws no joins between dashes.
QPainterPath pieces(const std::vector<QLineF>& lines)
{
    QPainterPath path;
    for (const QLineF& line : lines) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    return path;
}

// A circle of `width` round `centre`, as a pen strokes it, for the same reason.
QPainterPath ring(QPointF centre, double radius, double width)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // An outer and an inner circle of 66 points each; odd-even fill leaves the inner one empty,
    // and an inner radius below 0 is clamped to 0.
    for (const double edge : { radius + width / 2, std::max(0.0, radius - width / 2) }) {
        QPolygonF circle;
        for (const QPointF& turn : plan::halfTurn<32>())
            circle << centre + turn * edge;
        for (const QPointF& turn : plan::halfTurn<32>())
            circle << centre - turn * edge;
        path.addPolygon(circle);
        path.closeSubpath();
    }
    return path;
}

// Covers a stroke of `width` along the polyline closely, in short pieces, so that a long
// diagonal line does not claim the whole rectangle it spans.
QRegion strokeRegion(const std::vector<QPointF>& points, double width)
{
    // Pieces of 24 pixels: a 100 pixel segment becomes ceil(100 / 24) = 5 boxes, each padded by
    // half the width plus 2.
    constexpr double piece = 24;
    const double pad = width / 2 + 2;
    QRegion region;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF from = points[i - 1];
        const QPointF to = points[i];
        // The max with 1 keeps a zero-length segment as a single box.
        const int steps = std::max(1, int(std::ceil(QLineF(from, to).length() / piece)));
        for (int step = 0; step < steps; ++step) {
            const QPointF a = from + (to - from) * (double(step) / steps);
            const QPointF b = from + (to - from) * (double(step + 1) / steps);
            // toAlignedRect rounds outward to whole pixels, so the region also covers antialiased
            // edges.
            region += QRectF(a, b).normalized().adjusted(-pad, -pad, pad, pad).toAlignedRect();
        }
    }
    return region;
}

} // namespace

PlanScene::PlanScene(const BoardData& data, QSize size, double uiScale, const QImage& image,
    QFont font, const QSet<QString>& lateLocations, qreal devicePixelRatio)
    : m_size(size)
    , m_uiScale(uiScale)
    , m_fit(plan::fit(size, data.widthM, data.heightM))
    , m_image(image)
    , m_font(std::move(font))
    , m_sprites(uiScale, devicePixelRatio)
    , m_dashes(dashLength(uiScale), devicePixelRatio)
{
    // Without a fit the layout stays empty, and paintBase draws only the background.
    if (!m_fit)
        return;
    m_planRect = QRectF(m_fit->origin, QSizeF(data.widthM, data.heightM) * m_fit->scale);
    layOutShapes(data);
    layOutCalls(data);
    // m_moving is taken from the active lines' region here, before layOutMarkers adds each pulsing
    // ring's bounds to it.
    m_moving = m_linesRegion;
    layOutMarkers(data, lateLocations);
    // Zone names are placed first, so that location names, checked through isFree, avoid the zone
    // names already settled.
    placeZoneNames();
    placeLocationNames();
    // The marker, name and zone-name boxes, each grown by one pixel, make up m_markersRegion.
    for (const QRectF& box : markerBoxes())
        m_markersRegion += box.adjusted(-1, -1, 1, 1).toAlignedRect();
    for (const QRectF& box : nameBoxes())
        m_markersRegion += box.adjusted(-1, -1, 1, 1).toAlignedRect();
    for (const QRectF& box : zoneNameBoxes())
        m_markersRegion += box.adjusted(-1, -1, 1, 1).toAlignedRect();
    // Indices of active lines and pulsing markers let each frame visit only the parts that move.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].active)
            m_movingLines.push_back(i);
    }
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        if (m_markers[i].pulses())
            m_rings.push_back(i);
    }
}

QColor PlanScene::statusColour(CallStatus status)
{
    switch (status) {
    case CallStatus::pending:
        return QColor::fromRgba(pending);
    case CallStatus::arrived:
        return QColor::fromRgba(arrived);
    default:
        return QColor::fromRgba(working);
    }
}

// A location with no call is idle, and lateness counts only for a pending call.
PlanScene::MarkerState PlanScene::markerState(std::optional<CallStatus> status, bool late)
{
    if (!status)
        return MarkerState::idle;
    switch (*status) {
    case CallStatus::pending:
        return late ? MarkerState::late : MarkerState::waiting;
    case CallStatus::arrived:
        return MarkerState::arrived;
    default:
        return MarkerState::working;
    }
}

QColor PlanScene::stateColour(MarkerState state)
{
    switch (state) {
    case MarkerState::idle:
        return QColor::fromRgba(border);
    case MarkerState::waiting:
        return QColor::fromRgba(pending);
    case MarkerState::late:
        return QColor::fromRgba(boardColors::red);
    case MarkerState::working:
        return QColor::fromRgba(working);
    case MarkerState::arrived:
        return QColor::fromRgba(arrived);
    }
    return QColor::fromRgba(border);
}

// At t 0 the ring has radius r and full opacity; at t 1 it has radius 3.4 r and opacity 0.
PlanScene::Pulse PlanScene::pulse(double t, double r)
{
    return { (1 + 2.4 * t) * r, 1 - t };
}

// The disc's radius is 8 s, plus s for the outer half of its 2 s white outline.
double PlanScene::markerReach(MarkerState state, double s)
{
    // A late marker is a diamond, half as far again from its centre as a disc's edge.
    return (state == MarkerState::late ? lateReach : 1.0) * 8 * s + s;
}

// A square with sides twice the reach, centred on the marker.
QRectF PlanScene::Marker::box(double s) const
{
    const double reach = markerReach(state, s);
    return QRectF(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
}

std::vector<QRectF> PlanScene::zoneNameBoxes() const
{
    std::vector<QRectF> boxes;
    for (const Text& name : m_zoneNames)
        boxes.push_back(name.box);
    return boxes;
}

std::vector<QRectF> PlanScene::nameBoxes() const
{
    std::vector<QRectF> boxes;
    for (const Marker& marker : m_markers) {
        if (marker.name)
            boxes.push_back(marker.name->box);
    }
    return boxes;
}

std::vector<QRectF> PlanScene::markerBoxes() const
{
    std::vector<QRectF> boxes;
    for (const Marker& marker : m_markers)
        boxes.push_back(marker.box(m_uiScale));
    return boxes;
}

// True when the location has a marker whose name kept a place during placement.
bool PlanScene::namesLocation(const QString& locationId) const
{
    return std::any_of(m_markers.begin(), m_markers.end(), [&locationId](const Marker& marker) {
        return marker.locationId == locationId && marker.name;
    });
}

// For each location, the status of its lowest-ranked call; on equal rank the first call seen
// stays, since the test is strict.
QHash<QString, CallStatus> PlanScene::locationStatuses(const std::vector<Call>& calls)
{
    QHash<QString, CallStatus> chosen;
    for (const Call& call : calls) {
        const auto current = chosen.constFind(call.locationId);
        if (current == chosen.constEnd() || rank(call.status) < rank(*current))
            chosen.insert(call.locationId, call.status);
    }
    return chosen;
}

// Metres to view pixels; m_fit must be set.
QPointF PlanScene::toView(double x, double y) const
{
    return m_fit->origin + QPointF(x, y) * m_fit->scale;
}

std::optional<PlanScene::Text> PlanScene::text(const QString& content, QPointF position,
    QColor colour, double size, int weight, bool background, bool centre,
    std::optional<double> maxWidth) const
{
    // Empty text, or a size under 4 pixels, is not laid out, so tiny labels vanish from a small
    // view.
    if (content.isEmpty() || size < 4)
        return std::nullopt;
    QFont font = m_font;
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(QFont::Weight(weight));
    const QFontMetricsF metrics(font);
    // With a maximum width the text is elided to it, as zone names are to their zone's width.
    const QString shown
        = maxWidth ? metrics.elidedText(content, Qt::ElideRight, *maxWidth) : content;
    const double width = metrics.horizontalAdvance(shown);
    // A centred text moves left by half its width, and position stays its top left corner for
    // drawing.
    if (centre)
        position.rx() -= width / 2;
    Text laid { QStaticText(shown), font, position, colour, background,
        QRectF(position, QSizeF(width, metrics.height())) };
    laid.text.setTextFormat(Qt::PlainText);
    laid.text.setPerformanceHint(QStaticText::AggressiveCaching);
    // Prepared once with its font, so each paint reuses the layout.
    laid.text.prepare(QTransform(), font);
    if (background)
        laid.box = laid.box.adjusted(-3, -1, 3, 1);
    return laid;
}

// Shapes are converted in data order; m_shapes records each shape's layer and its index into that
// layer's vector, so paintBase draws them in the same order.
void PlanScene::layOutShapes(const BoardData& data)
{
    const double k = m_fit->scale;
    const double s = m_uiScale;
    for (const PlanShape& shape : data.shapes) {
        const nlohmann::json& raw = shape.raw;
        if (shape.type == QLatin1String("zone")) {
            const auto x = numberKey(raw, "x"), y = numberKey(raw, "y");
            const auto w = numberKey(raw, "w"), h = numberKey(raw, "h");
            const auto colour = textKey(raw, "color", QStringLiteral("#94a3b8"));
            const auto name = textKey(raw, "name", QString());
            // A shape with any key of the wrong type is skipped entirely.
            if (!x || !y || !w || !h || !colour || !name)
                continue;
            const QRectF rect(toView(*x, *y), QSizeF(*w * k, *h * k));
            m_shapes.push_back({ Layer::zone, m_zones.size() });
            m_zones.push_back({ rect, parseHex(*colour) });
            // The name sits 4 scaled pixels below the zone's top, centred, at 14 scaled pixels or
            // a third of the zone's height if that is smaller, and elided to the zone's width; the
            // zone is kept even when its name is not laid out.
            if (auto laid = text(*name, QPointF(rect.center().x(), rect.top() + 4 * s),
                    QColor::fromRgba(wall), std::min(14 * s, rect.height() / 3), 600, false, true,
                    rect.width()))
                m_zoneNames.push_back(std::move(*laid));
        } else if (shape.type == QLatin1String("wall")) {
            const auto thickness = numberKey(raw, "thickness");
            // A wall needs exactly two points, given as four numbers.
            if (shape.points.size() != 4 || !thickness)
                continue;
            const std::vector<QPointF> ends { toView(shape.points[0], shape.points[1]),
                toView(shape.points[2], shape.points[3]) };
            m_shapes.push_back({ Layer::stroke, m_strokes.size() });
            // Walls are at least 1.5 pixels wide, with square caps.
            m_strokes.push_back({ polyline(ends), QColor::fromRgba(wall),
                std::max(1.5, *thickness * k), Qt::SquareCap });
        } else if (shape.type == QLatin1String("label")) {
            const auto x = numberKey(raw, "x"), y = numberKey(raw, "y"),
                       size = numberKey(raw, "size");
            const auto content = textKey(raw, "text", QString());
            if (!x || !y || !size || !content)
                continue;
            // The label's size is in metres and is scaled to pixels like every position.
            if (auto laid
                = text(*content, toView(*x, *y), QColor::fromRgba(label), *size * k, 600)) {
                m_shapes.push_back({ Layer::text, m_texts.size() });
                m_texts.push_back(std::move(*laid));
            }
        } else if (shape.type == QLatin1String("route")) {
            std::vector<QPointF> corners;
            // Points come as x, y pairs; an odd number left at the end is ignored.
            for (std::size_t i = 0; i + 1 < shape.points.size(); i += 2)
                corners.push_back(toView(shape.points[i], shape.points[i + 1]));
            if (corners.size() < 2)
                continue;
            const auto slow = raw.find("slow");
            // Only a true boolean marks a route slow. Slow routes become 10 by 7 scaled dashes and
            // other routes a solid line, both at 30% alpha.
            const bool isSlow = slow != raw.end() && slow->is_boolean() && slow->get<bool>();
            m_shapes.push_back({ Layer::stroke, m_strokes.size() });
            m_strokes.push_back(
                { isSlow ? pieces(plan::dashed(corners, 10 * s, 7 * s, 0)) : polyline(corners),
                    withAlpha(route, 0.3), 5 * s, Qt::RoundCap });
        }
    }
}

void PlanScene::layOutCalls(const BoardData& data)
{
    const double s = m_uiScale;
    QHash<QString, QPointF> centres;
    for (const PlanLocation& location : data.locations)
        centres.insert(location.id, toView(location.xM, location.yM));
    for (const Call& call : data.calls) {
        // A call with no target gets no line.
        if (!call.targetLocationId)
            continue;
        std::vector<QPointF> path;
        // A path from data.paths wins. Otherwise the line runs straight between the two locations'
        // centres, and only when both of them exist.
        if (const auto route = data.paths.find(call.id); route != data.paths.end()) {
            for (const Pt& point : route->second)
                path.push_back(toView(point.x, point.y));
        } else if (centres.contains(call.locationId) && centres.contains(*call.targetLocationId)) {
            path = { centres.value(call.locationId), centres.value(*call.targetLocationId) };
        }
        if (path.size() < 2)
            continue;
        // Every status but pending animates.
        const bool active = call.status != CallStatus::pending;
        const QColor colour = statusColour(call.status);
        // Trimming 12 scaled pixels at the start and 15 at the end keeps the line clear of the 9
        // pixel marker discs at both ends.
        CallLine line { plan::trim(path, 12 * s, 15 * s), colour, active, {}, {} };
        line.arrow = plan::arrowHead(line.path, 13 * s);
        // The repaint region is a corridor along the stroke, plus the arrow's box padded by 2
        // pixels.
        line.region = strokeRegion(line.path, (active ? 4 : 3) * s);
        if (line.arrow)
            line.region += line.arrow->boundingRect().adjusted(-2, -2, 2, 2).toAlignedRect();
        if (active) {
            m_linesRegion += line.region;
            // Each segment starts and ends a piece of its own besides its whole dashes.
            double length = 0;
            for (std::size_t i = 1; i < line.path.size(); ++i)
                length += QLineF(line.path[i - 1], line.path[i]).length();
            m_runningDashes += int(length / (22 * s)) + 2 * int(line.path.size() - 1);
        }
        m_lines.push_back(std::move(line));
    }
}

void PlanScene::layOutMarkers(const BoardData& data, const QSet<QString>& lateLocations)
{
    const double s = m_uiScale;
    const double r = 8 * s;
    const QHash<QString, CallStatus> statuses = locationStatuses(data.calls);
    for (const PlanLocation& location : data.locations) {
        const QPointF centre = toView(location.xM, location.yM);
        const auto status = statuses.constFind(location.id);
        const MarkerState state = markerState(
            status == statuses.constEnd() ? std::nullopt : std::optional<CallStatus>(*status),
            lateLocations.contains(location.id));
        // The name is offered right of the disc, 5 scaled pixels past its edge and raised 9, on a
        // white background; placeLocationNames may move or drop it.
        Marker marker { location.id, centre, state,
            text(location.name, centre + QPointF(r + 5 * s, -9 * s), QColor::fromRgba(name), 14 * s,
                700, true),
            {} };
        // A pulsing marker's repaint area is its ring's bounds at the last step, which is its
        // largest.
        if (marker.pulses()) {
            marker.ring = m_sprites.bounds(centre, RingSprites::steps - 1).toAlignedRect();
            m_moving += marker.ring;
        }
        m_markers.push_back(std::move(marker));
    }
}

// A box is free when it lies inside the plan and touches no marker, no zone name and no location
// name placed so far; names not yet placed are absent from the markers, because placeLocationNames
// takes them out first.
bool PlanScene::isFree(const QRectF& box) const
{
    if (!m_planRect.contains(box))
        return false;
    const double s = m_uiScale;
    const auto hits = [&box](const QRectF& other) { return box.intersects(other); };
    if (std::any_of(m_markers.begin(), m_markers.end(),
            [&hits, s](const Marker& marker) { return hits(marker.box(s)); }))
        return false;
    if (std::any_of(m_zoneNames.begin(), m_zoneNames.end(),
            [&hits](const Text& name) { return hits(name.box); }))
        return false;
    return std::none_of(m_markers.begin(), m_markers.end(),
        [&hits](const Marker& marker) { return marker.name && hits(marker.name->box); });
}

void PlanScene::placeZoneNames()
{
    // A zone's name stays inside its zone: at the middle of its top edge when no marker covers
    // it there, else at the free place inside the zone nearest to it.
    const double s = m_uiScale;
    std::vector<QRectF> placed;
    for (Text& name : m_zoneNames) {
        const QRectF top = name.box;
        // The zone that holds the name's centre; a name whose zone is not found keeps its place.
        const auto zone = std::find_if(m_zones.begin(), m_zones.end(),
            [&top](const Zone& candidate) { return candidate.rect.contains(top.center()); });
        // Only markers and earlier zone names count here, because no location name has been placed
        // yet.
        const auto free = [this, s, &placed](const QRectF& box) {
            return std::none_of(m_markers.begin(), m_markers.end(),
                       [&box, s](const Marker& marker) { return box.intersects(marker.box(s)); })
                && std::none_of(placed.begin(), placed.end(),
                    [&box](const QRectF& other) { return box.intersects(other); });
        };
        if (zone != m_zones.end() && !free(top)) {
            const QRectF area = zone->rect.adjusted(4 * s, 4 * s, -4 * s, -4 * s);
            // Candidate top left corners lie on a grid, a quarter of the name's width across and
            // half its height down, at least 4 pixels, inside the zone less a margin of 4 scaled
            // pixels.
            const double stepX = std::max(4.0, top.width() / 4);
            const double stepY = std::max(4.0, top.height() / 2);
            std::vector<QPointF> shifts;
            for (double y = area.top(); y + top.height() <= area.bottom(); y += stepY) {
                for (double x = area.left(); x + top.width() <= area.right(); x += stepX)
                    shifts.push_back(QPointF(x, y) - top.topLeft());
            }
            // Sorted by distance from the first place; stable_sort keeps row order among equal
            // distances.
            std::stable_sort(shifts.begin(), shifts.end(), [](QPointF a, QPointF b) {
                return QPointF::dotProduct(a, a) < QPointF::dotProduct(b, b);
            });
            const auto found = std::find_if(shifts.begin(), shifts.end(),
                [&top, &free](QPointF shift) { return free(top.translated(shift)); });
            // When no spot is free, the name stays at the top even though a marker covers it.
            if (found != shifts.end()) {
                name.box.translate(*found);
                name.position += *found;
            }
        }
        // Each placed name blocks the ones after it.
        placed.push_back(name.box);
    }
}

std::optional<PlanScene::Text> PlanScene::freePlace(Text name, const Marker& marker) const
{
    const double s = m_uiScale;
    const double r = 8 * s;
    const double reach = markerReach(marker.state, s);
    const QPointF c = marker.centre;
    // The box is the text's with its white margin.
    const QSizeF size = name.box.size();
    const double w = size.width();
    const double h = size.height();
    // Right of the marker, where the name stands when it has room; then left, above, below,
    // and the corners between.
    const double side = std::max(r + 5 * s - 3, reach + 1);
    // level sets the box's top to the default name's top less its 1 pixel margin.
    const double level = c.y() - 9 * s - 1;
    const double above = c.y() - reach - 2 - h;
    const double below = c.y() + reach + 2;
    // Twelve candidates, tried in order: right, left, centred above, centred below, then the four
    // corners, then those four a row further out.
    const std::array<QPointF, 12> corners { QPointF(c.x() + side, level),
        QPointF(c.x() - side - w, level), QPointF(c.x() - w / 2, above),
        QPointF(c.x() - w / 2, below), QPointF(c.x() + side, above), QPointF(c.x() + side, below),
        QPointF(c.x() - side - w, above), QPointF(c.x() - side - w, below),
        QPointF(c.x() + side, above - h), QPointF(c.x() + side, below + h),
        QPointF(c.x() - side - w, above - h), QPointF(c.x() - side - w, below + h) };
    for (const QPointF& corner : corners) {
        QRectF box(corner, size);
        // A name that would leave the plan goes inside it.
        box.moveLeft(std::clamp(box.left(), m_planRect.left(), m_planRect.right() - w));
        box.moveTop(std::clamp(box.top(), m_planRect.top(), m_planRect.bottom() - h));
        if (isFree(box)) {
            // position moves by the same shift as the box, so the text stays inside its margin.
            name.position += box.topLeft() - name.box.topLeft();
            name.box = box;
            return name;
        }
    }
    return std::nullopt;
}

void PlanScene::placeLocationNames()
{
    // Names of locations with open calls choose first, late before waiting before the rest;
    // a name that finds no free place is left out rather than drawn over another.
    const auto priority = [](MarkerState state) {
        switch (state) {
        case MarkerState::late:
            return 0;
        case MarkerState::waiting:
            return 1;
        case MarkerState::working:
        case MarkerState::arrived:
            return 2;
        case MarkerState::idle:
            break;
        }
        return 3;
    };
    std::vector<std::size_t> order(m_markers.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // stable_sort keeps data order within each priority.
    std::stable_sort(order.begin(), order.end(), [this, &priority](std::size_t a, std::size_t b) {
        return priority(m_markers[a].state) < priority(m_markers[b].state);
    });
    std::vector<std::optional<Text>> wanted(m_markers.size());
    // Every name is taken out first, so isFree sees only the names already placed, in priority
    // order.
    for (Marker& marker : m_markers)
        wanted[std::size_t(&marker - m_markers.data())] = std::exchange(marker.name, std::nullopt);
    for (const std::size_t i : order) {
        if (wanted[i])
            m_markers[i].name = freePlace(std::move(*wanted[i]), m_markers[i]);
    }
}

// A full frame: the base, then every moving line and ring across the whole view, then markers and
// names on top.
void PlanScene::paint(QPainter& painter, double t) const
{
    paintBase(painter);
    paintLines(painter, t, QRegion(QRect(QPoint(), m_size)));
    painter.drawImage(QPoint(), markerLayer(painter.device()->devicePixelRatioF()));
}

// Painted into a transparent image in device pixels: markers first, then zone names, then location
// names.
QImage PlanScene::markerLayer(qreal devicePixelRatio) const
{
    QImage layer(m_size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Marker& marker : m_markers)
        paintMarkerShape(painter, marker.state, marker.centre, m_uiScale);
    for (const Text& name : m_zoneNames)
        paintText(painter, name);
    for (const Marker& marker : m_markers) {
        if (marker.name)
            paintText(painter, *marker.name);
    }
    return layer;
}

void PlanScene::paintBase(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(), m_size), QColor::fromRgba(page));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(viewBackground));
    // The rounded view background over the page colour, which shows only at the corners.
    painter.drawRoundedRect(QRectF(QPointF(), m_size), cornerRadius, cornerRadius);
    if (!m_fit)
        return;
    painter.fillRect(m_planRect, QColor::fromRgba(planBackground));
    if (!m_image.isNull()) {
        // The image is drawn at 90% opacity over the plan background.
        painter.setOpacity(0.9);
        painter.drawImage(m_planRect, m_image);
        painter.setOpacity(1);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(border), 1.5));
    painter.drawRect(m_planRect);
    for (const Shape& shape : m_shapes) {
        switch (shape.layer) {
        case Layer::zone: {
            const Zone& zone = m_zones[shape.index];
            QColor fill = zone.colour;
            // Zones are filled at 22% of their colour, with a solid 1.5 pixel border.
            fill.setAlphaF(0.22f);
            painter.setBrush(fill);
            painter.setPen(QPen(zone.colour, 1.5));
            painter.drawRect(zone.rect);
            break;
        }
        case Layer::stroke: {
            const Stroke& stroke = m_strokes[shape.index];
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(stroke.colour, stroke.width, Qt::SolidLine, stroke.cap,
                stroke.cap == Qt::RoundCap ? Qt::RoundJoin : Qt::MiterJoin));
            painter.drawPath(stroke.path);
            break;
        }
        case Layer::text:
            paintText(painter, m_texts[shape.index]);
            break;
        }
    }
    // Pending lines do not animate, so they belong to the base and are drawn with t 0.
    for (const CallLine& line : m_lines) {
        if (!line.active)
            paintLine(painter, line, 0);
    }
}

void PlanScene::paintLines(QPainter& painter, double t, const QRegion& region) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRegion(region);
    // When the region lies wholly inside the moving area, every moving line is drawn without
    // tests; otherwise each line is tested against its bounding box first, then exactly.
    if (region.subtracted(m_moving).isEmpty()) {
        for (const std::size_t i : m_movingLines)
            paintLine(painter, m_lines[i], t);
    } else {
        const QRect reach = region.boundingRect();
        for (const std::size_t i : m_movingLines) {
            const CallLine& line = m_lines[i];
            if (line.region.boundingRect().intersects(reach) && line.region.intersects(region))
                paintLine(painter, line, t);
        }
    }
    // All rings share the sprite step for phase t, and each is drawn only where its bounds at that
    // step meet the region.
    const int step = RingSprites::stepAt(t);
    for (const std::size_t i : m_rings) {
        const Marker& marker = m_markers[i];
        if (region.intersects(m_sprites.bounds(marker.centre, step).toAlignedRect()))
            m_sprites.paint(painter, stateColour(marker.state).rgba(), marker.centre, step);
    }
    painter.restore();
}

QRegion PlanScene::ringRegion(int from, int to) const
{
    // A ring grows through its cycle: the square of the later step holds the earlier's, but
    // for the turn from the last step back to the first.
    const int larger = std::max(from, to);
    QRegion region;
    for (const std::size_t i : m_rings)
        region += m_sprites.bounds(m_markers[i].centre, larger).toAlignedRect();
    return region;
}

void PlanScene::paintLine(QPainter& painter, const CallLine& line, double t) const
{
    const double s = m_uiScale;
    QColor colour = line.colour;
    colour.setAlphaF(line.active ? 0.95f : 0.6f);
    // Active lines shift their pattern toward the path's start by 44 scaled pixels for each unit
    // of t.
    const double offset = line.active ? -2 * 22 * s * t : 0;
    for (const QLineF& dash : plan::dashed(line.path, dashLength(s), 8 * s, offset))
        m_dashes.paint(painter, dash, colour.rgba(), (line.active ? 2 : 1.5) * s);
    if (line.arrow) {
        painter.setPen(Qt::NoPen);
        // The arrow uses the line's colour at full alpha.
        painter.setBrush(line.colour);
        painter.drawPolygon(*line.arrow);
    }
}

// Draws one ring frame directly at phase t: the radius and opacity come from pulse(), and the
// width from ringWidth.
void PlanScene::paintRing(QPainter& painter, QRgb colour, QPointF centre, double t, double s)
{
    const Pulse now = pulse(t, 8 * s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(colour, now.opacity));
    painter.drawPath(ring(centre, now.radius, ringWidth(s)));
}

void PlanScene::paintMarkerShape(QPainter& painter, MarkerState state, QPointF c, double s)
{
    const double r = 8 * s;
    const QColor colour = stateColour(state);
    // A white outline 2 scaled pixels wide, drawn over the fill.
    const QPen outline(Qt::white, 2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (state == MarkerState::late) {
        // The diamond's corners lie lateReach × r from the centre.
        const double d = lateReach * r;
        const QPolygonF diamond { c + QPointF(0, -d), c + QPointF(d, 0), c + QPointF(0, d),
            c + QPointF(-d, 0) };
        painter.drawPolygon(diamond);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(outline);
        painter.drawPolygon(diamond);
        // An exclamation mark: a bar and a dot.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(
            QRectF(c + QPointF(-0.14 * r, -0.7 * r), QSizeF(0.28 * r, 0.8 * r)), 0.1 * r, 0.1 * r);
        painter.drawEllipse(c + QPointF(0, 0.42 * r), 0.16 * r, 0.16 * r);
        return;
    }
    painter.drawEllipse(c, r, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(outline);
    painter.drawEllipse(c, r, r);
    // The inner mark follows the state: a dark dot for waiting, a right-pointing white triangle
    // for working, a white tick for arrived, and nothing for idle.
    switch (state) {
    case MarkerState::waiting:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(name));
        painter.drawEllipse(c, 0.4 * r, 0.4 * r);
        break;
    case MarkerState::working:
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF { c + QPointF(0.55 * r, 0), c + QPointF(-0.35 * r, -0.5 * r),
            c + QPointF(-0.35 * r, 0.5 * r) });
        break;
    case MarkerState::arrived:
        painter.setPen(QPen(Qt::white, 0.3 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF { c + QPointF(-0.45 * r, 0.02 * r),
            c + QPointF(-0.12 * r, 0.35 * r), c + QPointF(0.45 * r, -0.32 * r) });
        break;
    case MarkerState::idle:
    case MarkerState::late:
        break;
    }
}

void PlanScene::paintText(QPainter& painter, const Text& text)
{
    if (text.background) {
        painter.setPen(Qt::NoPen);
        // A text with a background gets a white rounded box at alpha 217, about 85%, behind it.
        painter.setBrush(QColor(255, 255, 255, 217));
        painter.drawRoundedRect(text.box, 4, 4);
    }
    painter.setFont(text.font);
    painter.setPen(text.colour);
    painter.drawStaticText(text.position, text.text);
}

} // namespace kestrolan
