#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace kestrolan {

// Every open-source component the program ships, each with its copyright and licence text,
// under the program's own legal notice. The list comes first; a component opens its text, and
// the back action returns from the text to the list before it leaves the page.
class LicensesPage : public QWidget {
    Q_OBJECT
public:
    struct Component {
        QString name;
        QString license;
        // The licence text as shipped, copyright lines first.
        QString file;
    };
    static const QList<Component>& components();

    explicit LicensesPage(QWidget* parent = nullptr);

    // The licence text of the component at `index` in components().
    void showComponent(int index);

Q_SIGNALS:
    void backRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The program's own notice over the list of components.
    QWidget* buildListPage();
    void fillList();
    // The text of the component shown.
    QWidget* buildTextPage();
    void back();
    void retranslate();

    QToolButton* m_back;
    QLabel* m_title;
    QStackedWidget* m_content;
    QListWidget* m_list;
    QLabel* m_componentName;
    QPlainTextEdit* m_text;
};

} // namespace kestrolan
