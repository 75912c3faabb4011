#pragma once

#include "session/diagnostics_source.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

class QLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kestrolan {

class AboutRow;

// What a support call asks about the device: the program, the device, the server and how it
// answers, the live channel, the log folder and the latest warnings. Reached from About; it
// reads its source anew every second while open and keeps nothing itself.
class DiagnosticsPage : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<DiagnosticsSnapshot()>;
    static constexpr std::chrono::seconds refreshPeriod { 1 };

    explicit DiagnosticsPage(Source source, QWidget* parent = nullptr);

    // Shows what the source says now.
    void refresh();

Q_SIGNALS:
    void backRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* buildCard(const std::vector<AboutRow*>& rows);
    QWidget* buildWarnings();
    void showWarnings(const std::vector<LogEntry>& warnings);
    void retranslate();

    Source m_source;
    QTimer* m_timer;
    QToolButton* m_back;
    QLabel* m_title;
    AboutRow* m_version;
    AboutRow* m_build;
    AboutRow* m_kind;
    AboutRow* m_name;
    AboutRow* m_id;
    AboutRow* m_server;
    AboutRow* m_serverSource;
    AboutRow* m_api;
    AboutRow* m_lastAnswer;
    AboutRow* m_channel;
    AboutRow* m_channelSince;
    AboutRow* m_lastList;
    AboutRow* m_logFolder;
    QLabel* m_warningsTitle;
    QLabel* m_noWarnings;
    QVBoxLayout* m_warningRows;
    std::vector<QLabel*> m_warnings;
};

} // namespace kestrolan
