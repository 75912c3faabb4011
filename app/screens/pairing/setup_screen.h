#pragma once

#include "api/models.h"
#include "ui/text_size.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QColor;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kestrolan {

class BusyButton;
class ChoiceCard;
class SegmentedButton;

// Where the user says what this device is: a location, a forklift or a board, which one of
// the facility's, and its name. It sends nothing itself: the caller's save action does, and
// the screen shows that action's failure. With a disconnect action it edits a paired device,
// and with a text size it offers the device's text size too (read by the caller on saving).
class SetupScreen : public QWidget {
    Q_OBJECT
public:
    using SaveAction = std::function<QCoro::Task<>(Assignment, QString)>;

    SetupScreen(SetupOptions options, QString name, SaveAction onSave,
        std::function<void()> onDisconnect = {}, std::optional<TextSize> textSize = std::nullopt,
        QWidget* parent = nullptr);

    DeviceKind kind() const { return m_kind; }
    std::optional<TextSize> textSize() const { return m_textSize; }
    std::optional<QString> selected() const { return m_selected; }
    bool busy() const { return m_busy; }

    QCoro::Task<> _save();

Q_SIGNALS:
    // The back action of the top bar: the caller closes the page without a result.
    void backRequested();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool _editing() const { return bool(m_onDisconnect); }
    bool _board() const { return m_kind == DeviceKind::board; }
    const std::vector<SetupChoice>& _choices() const;
    // The parts of the screen, top to bottom: the bar, the facility and title, the kinds, the
    // choices of the kind (with the gutter their scroll bar needs), the name, the text size
    // when editing (or in the bar) and the actions.
    QHBoxLayout* buildBar(const QColor& ink);
    void setUpHeading();
    void setUpRoles();
    void setUpTextSizes();
    void placeTextSize();
    int setUpChoiceArea(const QColor& ink);
    QHBoxLayout* buildButtons();
    QWidget* buildColumn(int gutter, QHBoxLayout* buttons);
    void connectActions();
    bool selectionValid() const;
    void chooseKind(DeviceKind kind);
    void rebuild();
    void rebuildList();
    void updateButtons();
    void setBusy(bool busy);
    void retranslate();

    SetupOptions m_options;
    SaveAction m_onSave;
    std::function<void()> m_onDisconnect;
    std::optional<TextSize> m_textSize;
    DeviceKind m_kind;
    std::optional<QString> m_selected;
    bool m_busy = false;

    QToolButton* m_back;
    QLabel* m_barTitle;
    QLabel* m_project;
    QLabel* m_title;
    SegmentedButton* m_roles;
    QLabel* m_roleHint;
    QLineEdit* m_search;
    QStackedWidget* m_choiceArea;
    QLabel* m_boardIcon;
    QLabel* m_noChoices;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QLabel* m_nameLabel;
    QLineEdit* m_name;
    QWidget* m_textSizeBox;
    QLabel* m_textSizeLabel;
    SegmentedButton* m_textSizes;
    QHBoxLayout* m_bar = nullptr;
    QGridLayout* m_content = nullptr;
    int m_textSizeRow = 0;
    bool m_textSizeInBar = false;
    QPushButton* m_disconnect;
    BusyButton* m_main;
};

} // namespace kestrolan
