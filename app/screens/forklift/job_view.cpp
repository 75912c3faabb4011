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

namespace kestrolan {

namespace {

const QColor green700 = QColor(0xFF388E3C);
constexpr int displaySmall = 36;
constexpr int titleLarge = 22;

// The pick-up and delivery lines swap sizes once the load is on the forks; the pick-up line
// is struck through then.
void setStage(ElidedLabel* label, bool leading, bool done)
{
    QFont font = typeFont(label, leading ? displaySmall : titleLarge);
    font.setStrikeOut(done);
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
    , m_note(twoLineLabel(16, QFont::Normal, this))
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
    setStage(m_pickup, !loaded, loaded);
    setStage(m_delivery, loaded, false);
    m_note->setVisible(job.note.has_value());
    m_note->setText(job.note.value_or(QString()));

    m_waiting->setText(t.callsWaiting(waiting));

    const JobStep step = nextStep(job);
    m_stepAction = step.action;
    m_step->setText(stepText(step.label));
    FilledLook look = step.green ? FilledLook { .background = green700 } : primaryLook(palette());
    look.radius = 28;
    look.fontSize = 24;
    look.paddingX = 24;
    look.paddingY = 24;
    setFilledLook(m_step, look);
    m_step->setEnabled(!busy);
    m_release->setText(t.release());
    m_release->setVisible(releasable(job));
    m_release->setEnabled(!busy);
}

} // namespace kestrolan
