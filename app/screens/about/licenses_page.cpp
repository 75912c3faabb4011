#include "screens/about/licenses_page.h"

#include "l10n/app_localizations.h"
#include "screens/about/about_screen.h"
#include "screens/shared/page_stack.h"
#include "ui/fonts.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrolan {

namespace {

// Whoever holds the rights in the program itself.
const QString companyName = QStringLiteral("Kestrolan");

// The whole file is read as UTF-8. A file that cannot be opened gives an empty string, so the text
// page then shows nothing.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

const QList<LicensesPage::Component>& LicensesPage::components()
{
    // Built once, on the first call, and shared by every page after that. fillList adds items in
    // this order, so an item's row in the list is its index here, which showComponent relies on.
    static const QList<Component> shipped {
        { QStringLiteral("Qt"), QStringLiteral("LGPL-3.0"),
            QStringLiteral(":/assets/licenses/qt.txt") },
        { QStringLiteral("Qt Keychain"), QStringLiteral("BSD-2-Clause"),
            QStringLiteral(":/assets/licenses/qtkeychain.txt") },
        { QStringLiteral("QCoro"), QStringLiteral("MIT"),
            QStringLiteral(":/assets/licenses/qcoro.txt") },
        { QStringLiteral("JSON for Modern C++ (nlohmann/json)"), QStringLiteral("MIT"),
            QStringLiteral(":/assets/licenses/nlohmann_json.txt") },
        { QStringLiteral("OpenSSL"), QStringLiteral("Apache-2.0"),
            QStringLiteral(":/assets/licenses/openssl.txt") },
        { QStringLiteral("Roboto"), QStringLiteral("Apache-2.0"),
            QStringLiteral(":/assets/licenses/roboto.txt") },
        { QStringLiteral("Material Icons, Material Symbols"), QStringLiteral("Apache-2.0"),
            QStringLiteral(":/assets/licenses/material_icons.txt") },
    };
    return shipped;
}

// The list, name and text widgets are made without a parent. They get one when the build methods
// below put them into layouts and the stack.
LicensesPage::LicensesPage(QWidget* parent)
    : QWidget(parent)
    , m_back(pageBackButton(this, QStringLiteral("licensesBack")))
    , m_title(new QLabel(this))
    , m_content(new QStackedWidget(this))
    , m_list(new QListWidget)
    , m_componentName(new QLabel)
    , m_text(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("licensesPage"));
    setAutoFillBackground(true);
    connect(m_back, &QToolButton::clicked, this, &LicensesPage::back);
    m_title->setObjectName(QStringLiteral("licensesTitle"));
    m_title->setFont(pixelFont(font(), 22));

    // The list page is added first so that it is index 0, the page back() returns to. The text
    // page becomes index 1, which showComponent turns to.
    QWidget* listPage = buildListPage();
    QWidget* textPage = buildTextPage();
    m_content->setObjectName(QStringLiteral("licensesContent"));
    m_content->addWidget(listPage);
    m_content->addWidget(textPage);
    layOutPage(*this, m_back, m_title, m_content);
    // Sets the title and the back button's texts, which stay empty until this call.
    retranslate();
}

QWidget* LicensesPage::buildListPage()
{
    auto* product = new QLabel(QStringLiteral("Kestrolan"));
    product->setObjectName(QStringLiteral("licensesProduct"));
    product->setAlignment(Qt::AlignCenter);
    product->setFont(pixelFont(font(), 24));
    auto* version = new QLabel(appVersionText());
    version->setObjectName(QStringLiteral("licensesVersion"));
    version->setAlignment(Qt::AlignCenter);
    auto* legalese = new QLabel(copyrightLine(companyName));
    legalese->setObjectName(QStringLiteral("licensesLegalese"));
    legalese->setAlignment(Qt::AlignCenter);
    legalese->setForegroundRole(QPalette::PlaceholderText);
    // The list is filled and styled here, before it is placed in the centring row below.
    fillList();

    auto* listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 16, 0, 0);
    listLayout->setSpacing(4);
    listLayout->addWidget(product);
    listLayout->addWidget(version);
    listLayout->addWidget(legalese);
    listLayout->addSpacing(16);
    // A readable column on wide screens, the whole width on narrow ones.
    auto* centring = new QHBoxLayout;
    centring->setContentsMargins(16, 0, 16, 0);
    centring->addStretch(1);
    // Stretches of 1, 6 and 1 give the list about six eighths of the row, and fillList caps it at
    // 720 px. For example, a row 1000 px wide has 968 px inside its 16 px margins; the list's
    // share would be about 726, so it gets 720 and the stretches share the rest.
    centring->addWidget(m_list, 6);
    centring->addStretch(1);
    listLayout->addLayout(centring, 1);
    return listPage;
}

void LicensesPage::fillList()
{
    m_list->setObjectName(QStringLiteral("licenseList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setMaximumWidth(720);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 0 16px; }"));
    for (const Component& component : components()) {
        // Each item shows the name on one line and the licence under it.
        auto* item = new QListWidgetItem(component.name + QLatin1Char('\n') + component.license);
        // Every item is 64 px high, in line with setUniformItemSizes above.
        item->setSizeHint(QSize(0, 64));
        m_list->addItem(item);
    }
    // Both a click and an activation, for instance by keyboard, open the component. When both
    // arrive for one tap, the same text is simply set again.
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { showComponent(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { showComponent(m_list->row(item)); });
}

QWidget* LicensesPage::buildTextPage()
{
    m_componentName->setObjectName(QStringLiteral("licenseName"));
    m_componentName->setFont(pixelFont(font(), 18, QFont::Medium));
    m_componentName->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("licenseText"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* textPage = new QWidget;
    auto* textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(16, 8, 16, 0);
    textLayout->addWidget(m_componentName);
    textLayout->addWidget(m_text, 1);
    return textPage;
}

void LicensesPage::showComponent(int index)
{
    // An index outside components() is ignored, such as -1 from row() for an item that is not in
    // the list.
    if (index < 0 || index >= components().size())
        return;
    const Component& component = components()[index];
    m_componentName->setText(component.name);
    // The file is read on each opening and not kept. An unreadable file leaves the text empty.
    m_text->setPlainText(readText(component.file));
    // Index 1 is the text page added in the constructor.
    m_content->setCurrentIndex(1);
}

void LicensesPage::changeEvent(QEvent* event)
{
    // Only a language change needs handling here; the base class still receives every event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LicensesPage::back()
{
    // From the text page, back returns to the list and stays on this page. Only from the list does
    // it ask to leave.
    if (m_content->currentIndex() != 0) {
        m_content->setCurrentIndex(0);
        return;
    }
    Q_EMIT backRequested();
}

void LicensesPage::retranslate()
{
    retranslateBackButton(*m_back);
    m_title->setText(texts().aboutLicenses());
}

} // namespace kestrolan
