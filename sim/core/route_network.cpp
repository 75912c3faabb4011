/*
 * Builds an undirected graph from plan shapes of type "route", reading each flat points array as
 * x,y pairs. A corner within junctionTolerance of an existing node reuses that node, which is how
 * routes meeting at a point become joined. path() projects both endpoints onto their nearest
 * segment and runs Dijkstra from the two ends of the start segment. It then keeps the cheaper end
 * of the goal segment and returns a polyline from the start point to the end point with
 * near-duplicate points merged.
 */
#include "core/route_network.h"

#include <QLineF>
#include <queue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrolan::sim {

namespace {

// Corners closer than this are one and the same junction.
constexpr double junctionTolerance = 0.05;

} // namespace

RouteNetwork::RouteNetwork(const nlohmann::json& shapes)
{
    for (const auto& shape : shapes) {
        // Non-objects and shapes of any other type are skipped silently.
        if (!shape.is_object() || shape.value("type", std::string()) != "route")
            continue;
        const auto points = shape.find("points");
        if (points == shape.end() || !points->is_array())
            continue;
        int previous = -1;
        // Reads pairs, so an odd trailing coordinate is ignored. The first non-numeric pair ends
        // that route but keeps the segments already added.
        for (std::size_t i = 0; i + 1 < points->size(); i += 2) {
            if (!(*points)[i].is_number() || !(*points)[i + 1].is_number())
                break;
            const int node
                = nodeAt(QPointF((*points)[i].get<double>(), (*points)[i + 1].get<double>()));
            // Two consecutive points merged into one node would make a zero-length self edge;
            // skipping them still carries the chain on from that node.
            if (previous >= 0 && previous != node) {
                const double length = QLineF(m_nodes[previous], m_nodes[node]).length();
                m_edges[previous].push_back({ node, length });
                m_edges[node].push_back({ previous, length });
                m_segments.push_back({ previous, node });
            }
            previous = node;
        }
    }
}

int RouteNetwork::nodeAt(QPointF point)
{
    // Linear scan where the first node within tolerance wins, so building is quadratic in the
    // number of corners.
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (QLineF(m_nodes[i], point).length() < junctionTolerance)
            return i;
    }
    m_nodes.append(point);
    m_edges.emplace_back();
    return int(m_nodes.size() - 1);
}

RouteNetwork::Access RouteNetwork::access(QPointF point) const
{
    Access best;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < int(m_segments.size()); ++i) {
        const QPointF a = m_nodes[m_segments[i].first];
        const QPointF b = m_nodes[m_segments[i].second];
        const QPointF ab = b - a;
        // t is the projection parameter clamped to the segment; e.g. a=(0,0), b=(10,0),
        // point=(4,3) gives t=0.4, onSegment (4,0) and distance 3. Segments join distinct nodes,
        // which nodeAt keeps at least junctionTolerance apart, so the denominator is not zero.
        const double t = std::clamp(
            QPointF::dotProduct(point - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
        const QPointF onSegment = a + t * ab;
        const double d = QLineF(onSegment, point).length();
        // Strict comparison keeps the earliest of equally close segments.
        if (d < bestDistance) {
            bestDistance = d;
            best = { i, onSegment };
        }
    }
    return best;
}

std::optional<QList<QPointF>> RouteNetwork::path(QPointF from, QPointF to) const
{
    const Access start = access(from);
    const Access goal = access(to);
    // The segment stays -1 only when the network has no segments at all.
    if (start.segment < 0 || goal.segment < 0)
        return std::nullopt;

    const auto length = [](QPointF a, QPointF b) { return QLineF(a, b).length(); };
    std::vector<double> distance(m_nodes.size(), std::numeric_limits<double>::infinity());
    std::vector<int> previous(m_nodes.size(), -1);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    // Seeding both ends of the start segment with their distance from the access point lets the
    // search leave that segment in either direction.
    for (const int end : { m_segments[start.segment].first, m_segments[start.segment].second }) {
        distance[end] = length(start.point, m_nodes[end]);
        queue.push({ distance[end], end });
    }
    while (!queue.empty()) {
        const auto [d, node] = queue.top();
        queue.pop();
        // Skips stale queue entries that were superseded by a shorter distance pushed later.
        if (d > distance[node])
            continue;
        for (const Edge& edge : m_edges[node]) {
            if (d + edge.length < distance[edge.to]) {
                distance[edge.to] = d + edge.length;
                previous[edge.to] = node;
                queue.push({ distance[edge.to], edge.to });
            }
        }
    }

    QList<QPointF> corners;
    // On a shared segment the direct walk along it is the baseline, so corners stay empty unless a
    // detour through nodes is shorter.
    double best = start.segment == goal.segment ? length(start.point, goal.point)
                                                : std::numeric_limits<double>::infinity();
    for (const int end : { m_segments[goal.segment].first, m_segments[goal.segment].second }) {
        const double viaEnd = distance[end] + length(m_nodes[end], goal.point);
        if (viaEnd < best) {
            best = viaEnd;
            corners.clear();
            // Walks the previous links back until a node that was never relaxed, which is a seed
            // end of the start segment.
            for (int node = end; node >= 0; node = previous[node])
                corners.prepend(m_nodes[node]);
        }
    }
    // Still infinite means neither goal end was reached and the points lie on different segments:
    // the two are not connected.
    if (std::isinf(best))
        return std::nullopt;

    QList<QPointF> route { from };
    for (const QPointF& p :
        QList<QPointF> { start.point } + corners + QList<QPointF> { goal.point, to }) {
        // Points within tolerance of the last kept point are dropped, e.g. the access point when
        // the start point already lies on a route.
        if (QLineF(route.last(), p).length() >= junctionTolerance)
            route.append(p);
    }
    // When both ends coincide everything collapses to one point; the end point is appended so the
    // result always has at least two points.
    if (route.size() < 2)
        route.append(to);
    return route;
}

} // namespace kestrolan::sim
