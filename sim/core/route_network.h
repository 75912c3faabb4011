#pragma once

#include <QList>
#include <QPointF>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace kestrolan::sim {

// The drivable network made of the plan's marked routes. Routes that share a corner point
// are joined there; a location joins the network at the closest point of any route.
class RouteNetwork {
public:
    explicit RouteNetwork(const nlohmann::json& shapes);

    // The shortest way along the routes from one point to another, both ends included, or
    // none when the plan has no routes or the two access points are not connected.
    std::optional<QList<QPointF>> path(QPointF from, QPointF to) const;

private:
    // Where a point joins the network: the closest point on any route segment.
    struct Access {
        int segment = -1;
        QPointF point;
    };
    int nodeAt(QPointF point);
    Access access(QPointF point) const;

    struct Edge {
        int to;
        double length;
    };
    QList<QPointF> m_nodes;
    std::vector<std::vector<Edge>> m_edges;
    std::vector<std::pair<int, int>> m_segments;
};

} // namespace kestrolan::sim
