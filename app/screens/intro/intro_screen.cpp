/*
 * Shows a welcome before first use: a pager whose pages slide sideways by swipe or by the main
 * button, a row of pills and a Skip button. The pager owns the current page and calls
 * IntroScreen::follow whenever it changes. follow fades Skip out on the last page, animates the
 * pills and relabels the main button, which then ends the intro through onDone instead of turning
 * the page. Each page stacks the words of every page, so the pictures line up across pages.
 */
#include "screens/intro/intro_screen.h"

#include "l10n/app_localizations.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/scroll_column.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <array>

namespace kestrolan {

namespace {

const QColor amber(0xFFFFB300);
const QColor orange(0xFFFF8A00);
const QColor darkBlue(0xFF1E324A);
// Both the page column and the main button are capped at this width, so the two line up.
constexpr int columnWidth = 420;
constexpr int slideMs = 300;
constexpr int fadeMs = 200;
constexpr int indicatorMs = 250;
// A sideways drag longer than this turns the page.
constexpr int swipeDistance = 48;

// One page's content: icon names for the disc and the badge, and pointers to the AppLocalizations
// getters for its title and text, so the words are read anew in the current language on every
// retranslate.
struct Page {
    QString icon;
    QString badge;
    QString (AppLocalizations::*title)() const;
    QString (AppLocalizations::*text)() const;
};

// Indexed by page number; IntroPage takes its picture from its own entry and the words of every
// entry.
const std::array<Page, IntroScreen::pageCount> pages { {
    { QStringLiteral("touch_app"), QStringLiteral("place"), &AppLocalizations::intro1Title,
        &AppLocalizations::intro1Text },
    { QStringLiteral("forklift"), QStringLiteral("notifications_active"),
        &AppLocalizations::intro2Title, &AppLocalizations::intro2Text },
    { QStringLiteral("tablet_android"), QStringLiteral("link"), &AppLocalizations::intro3Title,
        &AppLocalizations::intro3Text },
} };

// The page's picture: a soft amber glow, the main disc with its pictogram, and a small dark
// badge overlapping the disc at the lower right.
class Illustration : public QWidget {
public:
    Illustration(const Page& page, QWidget* parent)
        : QWidget(parent)
        , m_icon(materialIcon(page.icon, QColor(Qt::white)))
        , m_badge(materialIcon(page.badge, QColor(Qt::white)))
    {
        setObjectName(QStringLiteral("introPicture"));
        setFixedSize(240, 240);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawing centres on the fixed 240 by 240 widget: the glow's radius of 120 fills it, and
        // the disc is 168 across.
        const QPointF centre = QRectF(rect()).center();

        QRadialGradient glow(centre, 120);
        QColor inner = amber;
        inner.setAlphaF(0.25f);
        QColor outer = amber;
        outer.setAlphaF(0.02f);
        glow.setColorAt(0, inner);
        glow.setColorAt(1, outer);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, 120, 120);

        const QRectF disc(centre - QPointF(84, 84), QSizeF(168, 168));
        QColor shadow = orange;
        // There are six rings, each one pixel wider than the next, shifted 8 down and drawn at
        // alpha 0.05. Where they overlap the alpha adds up, so the shadow is darkest under the
        // disc and fades over its outer six pixels.
        for (int step = 6; step > 0; --step) {
            shadow.setAlphaF(0.05f);
            painter.setBrush(shadow);
            painter.drawEllipse(disc.translated(0, 8).adjusted(-step, -step, step, step));
        }
        QLinearGradient fill(disc.topLeft(), disc.bottomRight());
        fill.setColorAt(0, amber);
        fill.setColorAt(1, orange);
        painter.setBrush(fill);
        painter.drawEllipse(disc);
        m_icon.paint(&painter, QRectF(centre - QPointF(44, 44), QSizeF(88, 88)).toRect());

        // The badge sits 30 pixels in from the right and bottom edges, so at 240 wide it spans 146
        // to 210 and overlaps the disc, which ends at 204.
        const QRectF badge(width() - 30 - 64, height() - 30 - 64, 64, 64);
        painter.setBrush(darkBlue);
        painter.drawEllipse(badge);
        m_badge.paint(&painter, QRectF(badge.center() - QPointF(15, 15), QSizeF(30, 30)).toRect());
    }

private:
    QIcon m_icon;
    QIcon m_badge;
};

// A page's headline and text.
class IntroWords : public QWidget {
public:
    IntroWords(const Page& page, QWidget* parent)
        : QWidget(parent)
        , m_page(page)
        , m_title(new QLabel(this))
        , m_text(new QLabel(this))
    {
        // Both sizes scale the label's own inherited font: the title by 1.8, the text by 1.15.
        QFont headline = scaledFont(m_title->font(), 1.8);
        headline.setBold(true);
        m_title->setFont(headline);
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setWordWrap(true);
        m_text->setFont(scaledFont(m_text->font(), 1.15));
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setWordWrap(true);
        m_text->setTextFormat(Qt::RichText);
        // The text is the page's dark blue at 70 percent opacity, lighter than the title.
        QPalette lighter = m_text->palette();
        QColor shade = darkBlue;
        shade.setAlphaF(0.7f);
        lighter.setColor(QPalette::WindowText, shade);
        m_text->setPalette(lighter);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(m_title);
        layout->addWidget(m_text);
        layout->addStretch();
        retranslate();
    }

    void retranslate()
    {
        const AppLocalizations& t = texts();
        m_title->setText((t.*m_page.title)());
        // Rich text only for the generous line spacing; the text itself is escaped.
        m_text->setText(QStringLiteral("<div style=\"line-height:145%\">%1</div>")
                            .arg((t.*m_page.text)().toHtmlEscaped()));
    }

private:
    // This refers into the pages array, which is namespace-scope and so outlives every block that
    // holds it.
    const Page& m_page;
    QLabel* m_title;
    QLabel* m_text;
};

// One page: the illustration, the headline and the text, centred in a column that scrolls
// when the window is too low.
class IntroPage : public QScrollArea {
public:
    IntroPage(std::size_t index, QWidget* parent)
        : QScrollArea(parent)
    {
        makeScrollColumn(*this);
        auto* column = new QWidget;
        column->setMaximumWidth(columnWidth);
        auto* layout = new QVBoxLayout(column);
        layout->addStretch();
        layout->addWidget(new Illustration(pages[index], column), 0, Qt::AlignHCenter);
        layout->addSpacing(24);
        // The words of every page lie stacked here, this page's on top: the block is as high
        // as the longest page's, so the picture stands at the same place on every page.
        auto* words = new QStackedLayout;
        for (const Page& page : pages) {
            auto* block = new IntroWords(page, column);
            words->addWidget(block);
            m_words.push_back(block);
        }
        words->setCurrentIndex(int(index));
        layout->addLayout(words);
        layout->addStretch();
        // The column sits between stretches of 1 and 100, so it takes nearly all the width up to
        // columnWidth and stays centred in a wider window.
        auto* content = new QWidget;
        auto* centring = new QHBoxLayout(content);
        centring->addStretch(1);
        centring->addWidget(column, 100);
        centring->addStretch(1);
        setWidget(content);
    }

    void retranslate()
    {
        for (IntroWords* block : m_words)
            block->retranslate();
    }

private:
    std::vector<IntroWords*> m_words;
};

} // namespace

// The pages side by side; a sideways swipe or `slideTo` slides to another one.
class IntroPager : public QWidget {
public:
    IntroPager(std::function<void(int)> onChanged, QWidget* parent)
        : QWidget(parent)
        , m_onChanged(std::move(onChanged))
        , m_slide(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("introPages"));
        // The pages are children placed by hand in place(), outside any layout, so the offset
        // alone decides which one shows.
        for (std::size_t index = 0; index < pages.size(); ++index)
            m_pages.push_back(new IntroPage(index, this));
        m_slide->setDuration(slideMs);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_offset = value.toDouble();
            place();
        });
    }

    int current() const { return m_current; }

    void slideTo(int index)
    {
        // A target out of range clamps to the first or last page, so a swipe past either end
        // slides back to that page.
        index = std::clamp(index, 0, IntroScreen::pageCount - 1);
        // The slide starts from the current offset rather than a page boundary, so it can begin
        // mid-drag or mid-slide without a jump. It ends at the page index times the width, for
        // example 800 for page 2 at 400 wide.
        m_slide->stop();
        m_slide->setStartValue(m_offset);
        m_slide->setEndValue(double(index * width()));
        m_slide->start();
        // The callback fires only on a real page change, as soon as the slide starts.
        if (index != m_current) {
            m_current = index;
            m_onChanged(index);
        }
    }

    void retranslate()
    {
        for (IntroPage* page : m_pages)
            page->retranslate();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // A resize stops any slide and snaps to the current page, because the old offset was
        // counted in pixels of the old width.
        m_slide->stop();
        m_offset = m_current * width();
        place();
    }

    // Presses on the page's own widgets reach the pager too: nothing on a page takes clicks.
    void mousePressEvent(QMouseEvent* event) override
    {
        // The press records where the drag began and the offset at that moment, and it stops any
        // slide, so the drag goes on from where the pages stand.
        m_dragFrom = event->position().x();
        m_dragOffset = m_offset;
        m_slide->stop();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragFrom)
            return;
        const double last = (IntroScreen::pageCount - 1) * width();
        // Dragging left raises the offset, which is clamped between the first and the last page.
        // For example, at 400 wide, an offset of 400 and a drag of 100 pixels to the left give
        // 500.
        m_offset = std::clamp(m_dragOffset - (event->position().x() - *m_dragFrom), 0.0, last);
        place();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_dragFrom)
            return;
        // Only the whole gesture's distance counts: 48 pixels or more to the left turns forward,
        // as far to the right turns back, and anything shorter slides back to the current page.
        const double moved = event->position().x() - *m_dragFrom;
        m_dragFrom.reset();
        if (moved <= -swipeDistance)
            slideTo(m_current + 1);
        else if (moved >= swipeDistance)
            slideTo(m_current - 1);
        else
            slideTo(m_current);
    }

private:
    // Page i sits at i times the width minus the offset: at width 400 and offset 400, page 1 is at
    // 0 and page 0 at -400.
    void place()
    {
        for (std::size_t index = 0; index < m_pages.size(); ++index)
            m_pages[index]->setGeometry(int(index) * width() - int(m_offset), 0, width(), height());
    }

    std::function<void(int)> m_onChanged;
    std::vector<IntroPage*> m_pages;
    QVariantAnimation* m_slide;
    int m_current = 0;
    double m_offset = 0;
    // This is set only between a press and its release; empty means no drag is under way.
    std::optional<double> m_dragFrom;
    double m_dragOffset = 0;
};

// One pill per page; the current one long and orange, the others short and faint.
class IntroIndicator : public QWidget {
public:
    explicit IntroIndicator(QWidget* parent)
        : QWidget(parent)
        , m_move(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("introIndicator"));
        setFixedHeight(8);
        // There is room for one long pill of 24, the short pills of 8 each, and the 8 pixel gaps
        // between them.
        setMinimumWidth(24 + (IntroScreen::pageCount - 1) * 8 + (IntroScreen::pageCount - 1) * 8);
        m_move->setDuration(indicatorMs);
        m_move->setStartValue(0.0);
        m_move->setEndValue(1.0);
        connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toDouble();
            update();
        });
    }

    // Each change animates from the previous page's pill to the new one, restarting the progress
    // at 0.
    void setCurrent(int index)
    {
        m_previous = m_current;
        m_current = index;
        m_progress = 0;
        m_move->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor faint = darkBlue;
        faint.setAlphaF(0.2f);
        std::array<double, IntroScreen::pageCount> widths {};
        double total = 0;
        for (int index = 0; index < IntroScreen::pageCount; ++index) {
            // A pill's width runs from 24 if it was current, else 8, to 24 if it is current now,
            // else 8. Halfway through a move, the old and the new pill are both 16.
            const double from = index == m_previous ? 24 : 8;
            const double to = index == m_current ? 24 : 8;
            widths[index] = from + (to - from) * m_progress;
            total += widths[index];
        }
        // The row is centred: the pills' total width plus the gaps is taken from the widget's
        // width and halved.
        double x = (width() - total - (IntroScreen::pageCount - 1) * 8) / 2;
        for (int index = 0; index < IntroScreen::pageCount; ++index) {
            // The width maps to a colour weight, from 0 at 8 to 1 at 24, so a pill blends from
            // faint to orange as it grows; at 16 the weight is 0.5.
            const double weight = (widths[index] - 8) / 16;
            const QColor colour
                = QColor::fromRgbF(float(faint.redF() + (orange.redF() - faint.redF()) * weight),
                    float(faint.greenF() + (orange.greenF() - faint.greenF()) * weight),
                    float(faint.blueF() + (orange.blueF() - faint.blueF()) * weight),
                    float(faint.alphaF() + (1 - faint.alphaF()) * weight));
            painter.setBrush(colour);
            painter.drawRoundedRect(QRectF(x, 0, widths[index], 8), 4, 4);
            x += widths[index] + 8;
        }
    }

private:
    QVariantAnimation* m_move;
    int m_previous = 0;
    int m_current = 0;
    // The progress starts at 1, so the first paint shows page 0 as fully current without an
    // animation.
    double m_progress = 1;
};

IntroScreen::IntroScreen(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent)
    , m_onDone(std::move(onDone))
    , m_skip(new QPushButton(this))
    , m_skipOpacity(new QGraphicsOpacityEffect(m_skip))
    , m_skipFade(new QPropertyAnimation(m_skipOpacity, "opacity", this))
    , m_pager(new IntroPager([this](int index) { follow(index); }, this))
    , m_indicator(new IntroIndicator(this))
    , m_main(new QPushButton(this))
{
    setObjectName(QStringLiteral("introScreen"));
    // The screen paints its own white background and dark blue text, whatever the colour scheme.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, darkBlue);
    setPalette(white);

    m_skip->setObjectName(QStringLiteral("introSkip"));
    m_skip->setFlat(true);
    m_skip->setMinimumHeight(48);
    // The page is white in the dark scheme too: the scheme's text button colour would fade.
    m_skip->setStyleSheet(QStringLiteral("QPushButton { color: #1E324A; background: transparent; "
                                         "border: none; padding: 0 12px; font-weight: 500; }"));
    m_skipOpacity->setOpacity(1);
    m_skip->setGraphicsEffect(m_skipOpacity);
    m_skipFade->setDuration(fadeMs);

    m_main->setObjectName(QStringLiteral("introMain"));
    m_main->setMaximumWidth(columnWidth);
    m_main->setMinimumHeight(52);
    m_main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_main->setStyleSheet(QStringLiteral("QPushButton { background: #1E324A; color: white; "
                                         "border: none; border-radius: 26px; font-weight: 600; }"));

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(m_skip);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pager, 1);
    layout->addSpacing(16);
    layout->addWidget(m_indicator, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    auto* mainRow = new QHBoxLayout;
    mainRow->addStretch(1);
    mainRow->addWidget(m_main, 100);
    mainRow->addStretch(1);
    layout->addLayout(mainRow);
    layout->addSpacing(24);

    connect(m_skip, &QPushButton::clicked, this, [this]() { m_onDone(); });
    connect(m_main, &QPushButton::clicked, this, [this]() {
        // On the last page the main button ends the intro; elsewhere it turns to the next page,
        // and the pager then calls follow.
        if (currentPage() == pageCount - 1)
            m_onDone();
        else
            m_pager->slideTo(currentPage() + 1);
    });
    retranslate();
}

int IntroScreen::currentPage() const
{
    return m_pager->current();
}

void IntroScreen::follow(int index)
{
    const bool last = index == pageCount - 1;
    // Disabling Skip stops taps on the faded button, which an opacity of 0 alone would still
    // receive.
    m_skip->setEnabled(!last);
    m_skipFade->stop();
    // The fade starts from the current opacity, so a quick change back during a fade reverses it
    // smoothly.
    m_skipFade->setStartValue(m_skipOpacity->opacity());
    m_skipFade->setEndValue(last ? 0.0 : 1.0);
    m_skipFade->start();
    m_indicator->setCurrent(index);
    retranslate();
}

void IntroScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Only a language change renews the pages' words; a page turn relabels just the buttons.
        m_pager->retranslate();
    }
    QWidget::changeEvent(event);
}

void IntroScreen::retranslate()
{
    const AppLocalizations& t = texts();
    m_skip->setText(t.introSkip());
    m_main->setText(currentPage() == pageCount - 1 ? t.introStart() : t.next());
}

} // namespace kestrolan
