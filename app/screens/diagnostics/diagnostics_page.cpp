/*
 * Shows the device's diagnostics by pulling a snapshot from m_source on each timer tick and on
 * each retranslate. The values go into labelled rows spread over two cards. A warnings card keeps
 * exactly one label per logged warning, newest first, and shows a placeholder when there are none.
 * A language change relabels every row and then refreshes the values, which carry localized words
 * too.
 */
#include "screens/diagnostics/diagnostics_page.h"

#include "l10n/app_localizations.h"
#include "screens/about/about_screen.h"
#include "screens/shared/page_stack.h"
#include "ui/fonts.h"
#include "ui/scroll_column.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSysInfo>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

// Wide enough for a Windows log folder and a warning on one line where the window allows.
constexpr int columnWidth = 720;
// An em dash stands for a value that is absent.
const QString none = QStringLiteral("\u2014");

// Reads the time point as milliseconds since the Unix epoch and formats it as local time. An
// absent time gives the fallback the caller chose: "never" for events, a dash otherwise.
QString timeText(const std::optional<Clock::TimePoint>& time, const QString& absent)
{
    if (!time)
        return absent;
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(time->time_since_epoch()).count())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString buildText()
{
    return QStringLiteral("Qt %1 \u00B7 %2 \u00B7 %3")
        .arg(QString::fromLatin1(qVersion()), QSysInfo::buildCpuArchitecture(),
            QSysInfo::prettyProductName());
}

QString kindText(const std::optional<DeviceKind>& kind)
{
    const AppLocalizations& t = texts();
    if (!kind)
        return t.diagNotSetUp();
    switch (*kind) {
    case DeviceKind::location:
        return t.roleLocation();
    case DeviceKind::forklift:
        return t.roleForklift();
    case DeviceKind::board:
        break;
    }
    // DeviceKind::board, like any value the switch does not name, ends here.
    return t.roleBoard();
}

QString sourceText(ServerConfig::Source source)
{
    switch (source) {
    case ServerConfig::Source::saved:
        return texts().diagSourceSaved();
    case ServerConfig::Source::installed:
        // An installed server address is named by its file, which is not translated.
        return QStringLiteral("server.txt");
    case ServerConfig::Source::builtIn:
        break;
    }
    return texts().diagSourceDefault();
}

QString apiText(const std::optional<bool>& answers)
{
    // Three states: not asked yet, answers, or silent.
    if (!answers)
        return texts().diagNotAskedYet();
    return *answers ? texts().diagApiAnswers() : texts().diagApiSilent();
}

QString warningText(const LogEntry& entry)
{
    // Two spaces separate the time from the category, and the text goes on the next line; an entry
    // without a time shows the dash.
    return timeText(entry.time, none) + QStringLiteral("  ") + entry.category + QLatin1Char('\n')
        + entry.text;
}

} // namespace

DiagnosticsPage::DiagnosticsPage(Source source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_timer(new QTimer(this))
    , m_back(pageBackButton(this, QStringLiteral("diagnosticsBack")))
    , m_title(new QLabel(this))
    , m_version(new AboutRow(QStringLiteral("diagVersionRow")))
    , m_build(new AboutRow(QStringLiteral("diagBuildRow")))
    , m_kind(new AboutRow(QStringLiteral("diagKindRow")))
    , m_name(new AboutRow(QStringLiteral("diagNameRow")))
    , m_id(new AboutRow(QStringLiteral("diagIdRow")))
    , m_server(new AboutRow(QStringLiteral("diagServerRow")))
    , m_serverSource(new AboutRow(QStringLiteral("diagServerSourceRow")))
    , m_api(new AboutRow(QStringLiteral("diagApiRow")))
    , m_lastAnswer(new AboutRow(QStringLiteral("diagLastAnswerRow")))
    , m_channel(new AboutRow(QStringLiteral("diagChannelRow")))
    , m_channelSince(new AboutRow(QStringLiteral("diagChannelSinceRow")))
    , m_lastList(new AboutRow(QStringLiteral("diagLastListRow")))
    , m_logFolder(new AboutRow(QStringLiteral("diagLogFolderRow")))
    , m_warningsTitle(new QLabel)
    , m_noWarnings(new QLabel)
    , m_warningRows(nullptr)
{
    setObjectName(QStringLiteral("diagnosticsPage"));
    setAutoFillBackground(true);
    connect(m_back, &QToolButton::clicked, this, &DiagnosticsPage::backRequested);
    m_title->setObjectName(QStringLiteral("diagnosticsTitle"));
    m_title->setFont(pixelFont(font(), 22));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("diagnosticsScroll"));
    // buildContent() also creates m_warningRows, which refresh() needs. It therefore has to run
    // before retranslate() triggers the first refresh.
    makeScrollColumn(*scroll, buildContent(), TouchDrag::on);
    layOutPage(*this, m_back, m_title, scroll);

    m_timer->setObjectName(QStringLiteral("diagnosticsTimer"));
    connect(m_timer, &QTimer::timeout, this, &DiagnosticsPage::refresh);
    m_timer->start(refreshPeriod);
    // This runs the first refresh, so the page is filled before the first timer tick.
    retranslate();
}

QWidget* DiagnosticsPage::buildContent()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("diagnosticsColumn"));
    // The 720 px column plus the 24 px side margins of the layout below.
    column->setMaximumWidth(columnWidth + 2 * 24);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(24, 16, 24, 24);
    items->setSpacing(16);
    items->addWidget(buildCard({ m_version, m_build, m_kind, m_name, m_id }));
    items->addWidget(buildCard({ m_server, m_serverSource, m_api, m_lastAnswer, m_channel,
        m_channelSince, m_lastList, m_logFolder }));
    items->addWidget(buildWarnings());
    items->addStretch(1);

    auto* content = new QWidget;
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addWidget(column);
    return content;
}

QWidget* DiagnosticsPage::buildCard(const std::vector<AboutRow*>& rows)
{
    auto* card = new QFrame;
    card->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);
    for (AboutRow* row : rows)
        layout->addWidget(row);
    return card;
}

QWidget* DiagnosticsPage::buildWarnings()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("diagWarnings"));
    card->setFrameShape(QFrame::StyledPanel);
    m_warningRows = new QVBoxLayout(card);
    m_warningRows->setContentsMargins(16, 12, 16, 12);
    m_warningRows->setSpacing(12);
    m_warningsTitle->setObjectName(QStringLiteral("diagWarningsTitle"));
    m_warningsTitle->setFont(pixelFont(font(), 16));
    m_noWarnings->setObjectName(QStringLiteral("diagNoWarnings"));
    m_noWarnings->setForegroundRole(QPalette::PlaceholderText);
    m_warningRows->addWidget(m_warningsTitle);
    m_warningRows->addWidget(m_noWarnings);
    return card;
}

void DiagnosticsPage::refresh()
{
    const AppLocalizations& t = texts();
    // A single snapshot is read per refresh, so every row reflects the same moment.
    const DiagnosticsSnapshot now = m_source();
    m_version->setValue(appVersionText());
    m_build->setValue(buildText());
    m_kind->setValue(kindText(now.kind));
    m_name->setValue(now.deviceName.value_or(none));
    m_id->setValue(now.deviceId.value_or(none));
    m_server->setValue(now.server);
    m_serverSource->setValue(sourceText(now.serverSource));
    m_api->setValue(apiText(now.apiAnswers));
    m_lastAnswer->setValue(timeText(now.lastAnswer, t.diagNever()));
    m_channel->setValue(now.channelUp ? t.diagChannelUp() : t.diagChannelDown());
    m_channelSince->setValue(timeText(now.channelSince, none));
    m_lastList->setValue(timeText(now.lastList, t.diagNever()));
    m_logFolder->setValue(
        now.logFolder.isEmpty() ? t.diagNoLog() : QDir::toNativeSeparators(now.logFolder));
    showWarnings(now.warnings);
}

void DiagnosticsPage::showWarnings(const std::vector<LogEntry>& warnings)
{
    // Labels are reused, and only the surplus or the shortfall is changed at the end. With 5
    // labels and 3 warnings, the last 2 labels are deleted. New labels go below the title and the
    // placeholder.
    while (m_warnings.size() > warnings.size()) {
        delete m_warnings.back();
        m_warnings.pop_back();
    }
    while (m_warnings.size() < warnings.size()) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("diagWarning"));
        // Warnings name what failed; they may carry a reader's or a file's name.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        m_warningRows->addWidget(label);
        m_warnings.push_back(label);
    }
    // The newest first: what went wrong last is what the call is about.
    for (std::size_t index = 0; index < warnings.size(); ++index)
        m_warnings[index]->setText(warningText(warnings[warnings.size() - 1 - index]));
    m_noWarnings->setVisible(warnings.empty());
}

void DiagnosticsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void DiagnosticsPage::retranslate()
{
    const AppLocalizations& t = texts();
    retranslateBackButton(*m_back);
    m_title->setText(t.diagnostics());
    m_version->setLabel(t.aboutVersion());
    m_build->setLabel(t.diagBuild());
    m_kind->setLabel(t.diagKind());
    m_name->setLabel(t.deviceName());
    m_id->setLabel(t.diagDeviceId());
    m_server->setLabel(t.aboutServer());
    m_serverSource->setLabel(t.diagServerSource());
    m_api->setLabel(t.diagApi());
    m_lastAnswer->setLabel(t.diagLastAnswer());
    m_channel->setLabel(t.diagChannel());
    m_channelSince->setLabel(t.diagChannelSince());
    m_lastList->setLabel(t.diagLastList());
    m_logFolder->setLabel(t.diagLogFolder());
    m_warningsTitle->setText(t.diagWarnings());
    m_noWarnings->setText(t.diagNoWarnings());
    // Refreshing after relabelling also updates the values that are localized words, such as
    // "never" and the channel state.
    refresh();
}

} // namespace kestrolan
