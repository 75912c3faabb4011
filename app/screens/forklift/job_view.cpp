#include "screens/forklift/job_view.h"

#include "l10n/app_localizations.h"
#include "screens/shared/call_type_disc.h"
#include "screens/shared/call_type_look.h"
#include "screens/shared/filled_button.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrolan {

namespace {

const QColor green700 = QColor(0xFF388E3C);
constexpr int displaySmall = 36;
constexpr int titleLarge = 22;

constexpr int noteSize = 16;
constexpr int stepSize = 24;
// Above the standard size the growing lines may become this much larger again; growth is
// tried in steps, from the most down to none.
constexpr double maxGrowth = 2.0;
constexpr double growthStep = 0.05;

void setSize(ElidedLabel* label, double pixels, bool struck = false)
{
    QFont font = typeFont(label, pixels);
    font.setStrikeOut(struck);
    if (font != label->font())
        label->setFont(font);
}

QString stepText(JobStep::Label label)
{
    const AppLocalizations& t = texts();
    switch (label) {
    case JobStep::Label::arrived:
        return t.arrived();
    case JobStep::Label::pickedUp:
        return t.pickedUp();
    case JobStep::Label::droppedOff:
        return t.droppedOff();
    }
    return {};
}

} // namespace

JobView::JobView(QWidget* parent)
    : QWidget(parent)
    , m_heading(new QLabel(this))
    , m_pictogram(new CallTypeDisc(this))
    , m_type(twoLineLabel(22, QFont::Normal, this))
    , m_place(twoLineLabel(displaySmall, QFont::Normal, this))
    , m_pickup(twoLineLabel(displaySmall, QFont::Normal, this))
    , m_delivery(twoLineLabel(titleLarge, QFont::Normal, this))
    , m_note(twoLineLabel(noteSize, QFont::Normal, this))
    , m_waiting(new QLabel(this))
    , m_step(new QPushButton(this))
    , m_release(new QPushButton(this))
{
    setObjectName(QStringLiteral("currentJob"));
    m_heading->setFont(typeFont(m_heading, 16, QFont::Medium));
    m_type->setObjectName(QStringLiteral("jobType"));
    m_pictogram->setObjectName(QStringLiteral("jobTypeDisc"));
    m_pictogram->setDiameter(36, 22);
    m_place->setObjectName(QStringLiteral("jobPlace"));
    m_pickup->setObjectName(QStringLiteral("jobPickup"));
    m_delivery->setObjectName(QStringLiteral("jobDelivery"));
    m_note->setObjectName(QStringLiteral("jobNote"));
    // The job fills the screen: where to go and the note may take a third line before they
    // are cut, which larger text sizes need.
    for (ElidedLabel* line : { m_place, m_pickup, m_delivery, m_note })
        line->setMaximumLines(3);
    m_waiting->setObjectName(QStringLiteral("callsWaiting"));
    m_waiting->setFont(typeFont(m_waiting, 16, QFont::Medium));
    m_step->setObjectName(QStringLiteral("jobStep"));
    m_release->setObjectName(QStringLiteral("jobRelease"));
    m_release->setProperty("variant", QStringLiteral("outlined"));
    m_release->setFont(typeFont(m_release, 18, QFont::Medium));
    m_release->setMinimumHeight(scaledSize(56));
    connect(m_step, &QPushButton::clicked, this,
        [this] { Q_EMIT actionRequested(m_jobId, m_stepAction); });
    connect(m_release, &QPushButton::clicked, this,
        [this] { Q_EMIT actionRequested(m_jobId, CallAction::release); });

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_pictogram);
    header->addWidget(m_type, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addWidget(m_heading);
    layout->addSpacing(8);
    layout->addLayout(header);
    layout->addSpacing(12);
    layout->addWidget(m_place);
    layout->addWidget(m_pickup);
    layout->addSpacing(6);
    layout->addWidget(m_delivery);
    layout->addWidget(m_note);
    layout->addStretch(1);
    // Whether to hurry back for more, at a glance after the job.
    layout->addWidget(m_waiting);
    layout->addSpacing(8);
    layout->addWidget(m_step);
    layout->addSpacing(12);
    layout->addWidget(m_release);
}

void JobView::setJob(const Call& job, int waiting, bool busy)
{
    const AppLocalizations& t = texts();
    m_jobId = job.id;
    m_heading->setText(t.currentJob());

    // The colour goes on the disc; the name stays in the text colour, readable on its own.
    m_pictogram->setLook(parseHex(job.callTypeColor), callTypeIcon(job.callTypeIcon));
    m_type->setText(job.callTypeName);

    const bool transport = job.flow == CallFlow::transport;
    const bool loaded = job.status == CallStatus::arrived;
    m_place->setVisible(!transport);
    m_pickup->setVisible(transport);
    m_delivery->setVisible(transport);
    m_place->setText(job.locationName);
    m_pickup->setText(t.pickupAt(job.locationName));
    m_delivery->setText(t.deliverTo(job.targetLocationName.value_or(QStringLiteral("—"))));
    m_loaded = loaded;
    m_note->setVisible(job.note.has_value());
    m_note->setText(job.note.value_or(QString()));

    m_waiting->setText(t.callsWaiting(waiting));

    const JobStep step = nextStep(job);
    m_stepAction = step.action;
    m_step->setText(stepText(step.label));
    m_greenStep = step.green;
    m_step->setEnabled(!busy);
    m_release->setText(t.release());
    m_release->setVisible(releasable(job));
    m_release->setEnabled(!busy);
    fitGrowth();
}

void JobView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitGrowth();
}

void JobView::applyGrowth(double growth)
{
    // The pick-up and delivery lines swap sizes once the load is on the forks; the pick-up
    // line is struck through then.
    setSize(m_place, displaySmall * growth);
    setSize(m_pickup, (m_loaded ? titleLarge : displaySmall) * growth, m_loaded);
    setSize(m_delivery, (m_loaded ? displaySmall : titleLarge) * growth);
    setSize(m_note, noteSize * growth);
    FilledLook look = m_greenStep ? FilledLook { .background = green700 } : primaryLook(palette());
    look.radius = 28;
    look.fontSize = int(std::lround(stepSize * growth));
    look.paddingX = 24;
    look.paddingY = 24;
    setFilledLook(m_step, look);
    m_growth = growth;
}

void JobView::fitGrowth()
{
    // The standard size keeps its own type; larger sizes fill what a glance from the seat
    // would otherwise find empty.
    double growth = sizeFactor() > 1.0 ? maxGrowth : 1.0;
    while (growth > 1.0) {
        applyGrowth(growth);
        layout()->invalidate();
        const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                         : layout()->totalMinimumSize().height();
        if (needed <= height())
            return;
        growth = std::max(1.0, growth - growthStep);
    }
    applyGrowth(1.0);
}

} // namespace kestrolan
