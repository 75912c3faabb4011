#include "screens/location/location_panel.h"

#include "l10n/app_localizations.h"
#include "screens/shared/call_type_look.h"
#include "ui/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

const QColor green700 = QColor(0xFF388E3C);

// The call type's colour as a disc with its pictogram in white; an empty disc without one.
class CallTypeDisc : public QWidget {
public:
    CallTypeDisc(QColor color, std::optional<QString> pictogram, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_pictogram(std::move(pictogram))
    {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_pictogram) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color);
            painter.drawEllipse(disc);
            paintMaterialIcon(painter, *m_pictogram, disc.adjusted(10, 10, -10, -10), Qt::white);
        } else {
            painter.setPen(QPen(palette().color(QPalette::Dark), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(disc);
        }
    }

private:
    QColor m_color;
    std::optional<QString> m_pictogram;
};

QLabel* label(const QString& text, int pixelSize, int weight, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    return label(text, 22, QFont::Normal, parent);
}

QLabel* mutedLine(const QString& text, int pixelSize, QWidget* parent)
{
    QLabel* line = label(text, pixelSize, QFont::Normal, parent);
    QPalette muted = line->palette();
    muted.setColor(QPalette::WindowText, line->palette().color(QPalette::PlaceholderText));
    line->setPalette(muted);
    return line;
}

} // namespace

LocationPanel::LocationPanel(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedLayout(this))
    , m_empty(label(QString(), 16, QFont::Medium, this))
    , m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("openCallPanel"));
    m_empty->setObjectName(QStringLiteral("noOpenCalls"));
    m_empty->setAlignment(Qt::AlignCenter);
    QPalette muted = m_empty->palette();
    muted.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_empty->setPalette(muted);

    auto* card = new QWidget;
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    auto* frame = new QFrame(card);
    frame->setObjectName(QStringLiteral("openCallCard"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 8, 0, 8);
    frameLayout->addWidget(m_scroll);
    cardLayout->addWidget(frame);

    m_scroll->setObjectName(QStringLiteral("openCallScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);

    m_pages->addWidget(m_empty);
    m_pages->addWidget(card);
}

void LocationPanel::setCalls(const LocationCalls& calls, const std::optional<QString>& locationId,
    const QSet<QString>& busy, std::chrono::system_clock::time_point now)
{
    const AppLocalizations& t = texts();
    if (calls.waitingLoads.empty() && calls.openCalls.empty()) {
        m_empty->setText(t.noOpenCalls());
        m_pages->setCurrentIndex(0);
        if (QWidget* old = m_scroll->takeWidget())
            old->deleteLater();
        return;
    }

    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("openCallList"));
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(8);
    if (!calls.waitingLoads.empty()) {
        layout->addWidget(heading(t.waitingLoads(), list));
        for (const Call& call : calls.waitingLoads)
            layout->addWidget(
                waitingLoadCard(call, minutesSince(call.createdAt, now), busy.contains(call.id)));
        auto* divider = new QFrame(list);
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(24);
        layout->addWidget(divider);
    }
    layout->addWidget(heading(t.openCalls(), list));
    if (calls.openCalls.empty())
        layout->addWidget(label(t.noOpenCalls(), 16, QFont::Normal, list));
    for (const Call& call : calls.openCalls)
        layout->addWidget(openCallRow(
            call, locationId, minutesSince(call.createdAt, now), busy.contains(call.id)));
    layout->addStretch(1);

    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(list);
    m_pages->setCurrentIndex(1);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* LocationPanel::waitingLoadCard(const Call& call, int minutes, bool busy)
{
    const AppLocalizations& t = texts();
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("waitingLoad_") + call.id);
    // ".QFrame" leaves the labels inside, which are frames too, without a border.
    card->setStyleSheet(QStringLiteral(".QFrame { border: 2px solid %1; border-radius: 12px; }")
                            .arg(parseHex(call.callTypeColor).name()));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    layout->addWidget(label(t.fromLocation(call.locationName), 16, QFont::Medium, card));
    layout->addWidget(
        mutedLine(call.callTypeName + QStringLiteral(" · ") + t.minutesAgo(minutes), 14, card));

    auto* done = new QPushButton(t.stationDone(), card);
    done->setObjectName(QStringLiteral("stationDone_") + call.id);
    done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                       " border-radius: 20px; padding: 12px 16px; }")
                            .arg(green700.name()));
    auto* dismiss = new QPushButton(t.stationDismiss(), card);
    dismiss->setObjectName(QStringLiteral("stationDismiss_") + call.id);
    dismiss->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: 1px solid palette(dark);"
                       " border-radius: 20px; padding: 12px 16px; }"));
    connect(done, &QPushButton::clicked, this,
        [this, id = call.id]() { Q_EMIT stationRequested(id, true); });
    connect(dismiss, &QPushButton::clicked, this,
        [this, id = call.id]() { Q_EMIT stationRequested(id, false); });
    done->setEnabled(!busy);
    dismiss->setEnabled(!busy);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(done, 1);
    actions->addWidget(dismiss);
    layout->addLayout(actions);
    return card;
}

QWidget* LocationPanel::openCallRow(
    const Call& call, const std::optional<QString>& locationId, int minutes, bool busy)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("openCall_") + call.id);
    row->setMinimumHeight(72);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(16);
    layout->addWidget(
        new CallTypeDisc(parseHex(call.callTypeColor), callTypeIcon(call.callTypeIcon), row));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = label(openCallTitle(call), 18, QFont::Medium, row);
    title->setObjectName(QStringLiteral("openCallTitle"));
    QLabel* status = mutedLine(openCallStatus(call, locationId, minutes), 15, row);
    status->setObjectName(QStringLiteral("openCallStatus"));
    texts->addWidget(title);
    texts->addWidget(status);
    layout->addLayout(texts, 1);

    if (cancellable(call, locationId)) {
        auto* cancel = new QToolButton(row);
        cancel->setObjectName(QStringLiteral("cancelCall_") + call.id);
        cancel->setToolTip(kestrolan::texts().cancelCall());
        cancel->setIcon(materialIcon(QStringLiteral("close")));
        cancel->setIconSize(QSize(28, 28));
        cancel->setFixedSize(48, 48);
        cancel->setAutoRaise(true);
        cancel->setEnabled(!busy);
        connect(cancel, &QToolButton::clicked, this,
            [this, id = call.id]() { Q_EMIT cancelRequested(id); });
        layout->addWidget(cancel);
    }
    return row;
}

} // namespace kestrolan
