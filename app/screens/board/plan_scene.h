#pragma once

#include "api/board_data.h"
#include "screens/board/board_look.h"
#include "screens/board/dash_sprites.h"
#include "screens/board/plan_geometry.h"
#include "screens/board/ring_sprites.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QRegion>
#include <QSet>
#include <QSize>
#include <QStaticText>

#include <optional>
#include <vector>

class QPainter;

namespace kestrolan {

// One snapshot laid out in one view size: every shape, call line and marker turned into
// pixels once, so that a frame only strokes what it needs. Drawing comes in three layers, from
// the bottom: the base (backgrounds, image, border, shapes, the still lines of waiting calls);
// the moving (the running lines of calls being worked on, then the rings round markers with a
// waiting call); the markers, then every name over them (zone and location names).
// Base and markers do not change with the animation's phase t, so a view draws them once per
// snapshot and size; of the middle layer, the running dashes of calls being worked on and the
// rings move, and `movingRegion` covers them at every phase. Rings are laid from images made
// once per phase step (`RingSprites`), so they move in steps, 30 a second, while the dashes run
// with every frame.
class PlanScene {
public:
    // The colours of the plan, ARGB.
    static constexpr QRgb viewBackground = 0xFFE2E8F0;
    static constexpr QRgb planBackground = 0xFFF8FAFC;
    static constexpr QRgb border = boardColors::muted;
    static constexpr QRgb pending = boardColors::amber;
    static constexpr QRgb arrived = boardColors::green;
    static constexpr QRgb working = boardColors::blue;
    static constexpr QRgb wall = 0xFF334155;
    static constexpr QRgb label = 0xFF475569;
    static constexpr QRgb route = 0xFF0891B2;
    static constexpr QRgb name = 0xFF0F172A;
    // What shows round the view's rounded corners: the board's page.
    static constexpr QRgb page = boardColors::page;
    static constexpr double cornerRadius = 10;
    // A late marker's diamond reaches this many disc radii from its centre.
    static constexpr double lateReach = 1.35;

    // What a location's marker says, by its most urgent call. Each state has a shape of its
    // own besides its colour, so that a board is read in any light and by colour-blind eyes.
    enum class MarkerState { idle, waiting, late, working, arrived };

    // A pulsing ring at phase t, round a marker of radius r.
    struct Pulse {
        double radius;
        double opacity;
    };

    // `image` is the plan's background picture, null for none; `lateLocations` are the ids of
    // the locations with a late call; the rings are made for a device of `devicePixelRatio`.
    PlanScene(const BoardData& data, QSize size, double uiScale, const QImage& image, QFont font,
        const QSet<QString>& lateLocations = {}, qreal devicePixelRatio = 1);

    QSize size() const { return m_size; }
    const std::optional<plan::Fit>& fit() const { return m_fit; }
    const QRegion& movingRegion() const { return m_moving; }
    bool moves() const { return !m_moving.isEmpty(); }
    // The strips of the running lines, which change with every frame; empty when none runs.
    const QRegion& linesRegion() const { return m_linesRegion; }
    // About how many dashes and pieces of dashes the running lines draw in a frame.
    int runningDashes() const { return m_runningDashes; }
    // Where the rings change between ring steps `from` and `to`: the squares of the larger.
    QRegion ringRegion(int from, int to) const;
    // Where the marker layer holds anything: its markers and names. A frame lays the layer
    // there alone, not over the length of every running line.
    const QRegion& markersRegion() const { return m_markersRegion; }
    QRectF planRect() const { return m_planRect; }
    // The boxes of the names drawn, and of the markers. A zone's name lies over a marker only
    // when no place inside its zone is free.
    std::vector<QRectF> zoneNameBoxes() const;
    std::vector<QRectF> nameBoxes() const;
    std::vector<QRectF> markerBoxes() const;
    // Whether the location's name found a free place and is drawn.
    bool namesLocation(const QString& locationId) const;

    // Everything at phase t, nothing cached: what every frame must look like.
    void paint(QPainter& painter, double t) const;
    void paintBase(QPainter& painter) const;
    // The running lines and rings that reach into `region`, clipped to it.
    void paintLines(QPainter& painter, double t, const QRegion& region) const;
    // The markers, on a transparent layer of the view's size: laid over the lines as a
    // whole, so that a frame has no marker or name to draw.
    QImage markerLayer(qreal devicePixelRatio) const;

    // The colour a call of `status` has on the plan.
    static QColor statusColour(CallStatus status);
    static MarkerState markerState(std::optional<CallStatus> status, bool late);
    static QColor stateColour(MarkerState state);
    static Pulse pulse(double t, double r);
    static double ringWidth(double s) { return 2.5 * s; }
    // A call line's dash, not counting its round ends.
    static double dashLength(double s) { return 14 * s; }
    // The ring at phase t round `centre` of a marker at size factor s, in `colour` faded by the
    // phase.
    static void paintRing(QPainter& painter, QRgb colour, QPointF centre, double t, double s);
    // A marker of `state` round `centre`, as the plan and its legend draw it.
    static void paintMarkerShape(QPainter& painter, MarkerState state, QPointF centre, double s);
    // How far a marker of `state` reaches from its centre, its outline included.
    static double markerReach(MarkerState state, double s);
    // Each location's most urgent call, by location id: waiting before accepted before in
    // progress before arrived before the rest; the earlier of two equal ones.
    static QHash<QString, CallStatus> locationStatuses(const std::vector<Call>& calls);

private:
    struct Text {
        QStaticText text;
        QFont font;
        QPointF position;
        QColor colour;
        bool background = false;
        QRectF box;
    };
    struct Zone {
        QRectF rect;
        QColor colour;
    };
    struct Stroke {
        QPainterPath path;
        QColor colour;
        double width = 0;
        Qt::PenCapStyle cap = Qt::RoundCap;
    };
    struct CallLine {
        std::vector<QPointF> path;
        QColor colour;
        bool active = false;
        std::optional<QPolygonF> arrow;
        QRegion region;
    };
    struct Marker {
        QString locationId;
        QPointF centre;
        MarkerState state = MarkerState::idle;
        std::optional<Text> name;
        // The square of its largest ring.
        QRect ring;
        bool pulses() const { return state == MarkerState::waiting || state == MarkerState::late; }
        QRectF box(double s) const;
    };
    enum class Layer { zone, stroke, text };
    struct Shape {
        Layer layer;
        std::size_t index;
    };

    void layOutShapes(const BoardData& data);
    void layOutCalls(const BoardData& data);
    void layOutMarkers(const BoardData& data, const QSet<QString>& lateLocations);
    void placeZoneNames();
    void placeLocationNames();
    std::optional<Text> freePlace(Text name, const Marker& marker) const;
    bool isFree(const QRectF& box) const;
    std::optional<Text> text(const QString& content, QPointF position, QColor colour, double size,
        int weight, bool background = false, bool centre = false,
        std::optional<double> maxWidth = std::nullopt) const;
    QPointF toView(double x, double y) const;
    void paintLine(QPainter& painter, const CallLine& line, double t) const;
    static void paintText(QPainter& painter, const Text& text);

    QSize m_size;
    double m_uiScale;
    std::optional<plan::Fit> m_fit;
    QRectF m_planRect;
    QImage m_image;
    QFont m_font;
    std::vector<Zone> m_zones;
    // Zone names, laid over the markers with the location names so that none lies hidden.
    std::vector<Text> m_zoneNames;
    std::vector<Stroke> m_strokes;
    std::vector<Text> m_texts;
    std::vector<Shape> m_shapes;
    std::vector<CallLine> m_lines;
    std::vector<Marker> m_markers;
    RingSprites m_sprites;
    DashSprites m_dashes;
    QRegion m_moving;
    QRegion m_linesRegion;
    QRegion m_markersRegion;
    int m_runningDashes = 0;
    // The running lines and the rings, in drawing order.
    std::vector<std::size_t> m_movingLines;
    std::vector<std::size_t> m_rings;
};

} // namespace kestrolan
