/*
 * Builds the location screen's overlay dialogs: a confirmation showing the call type's card, a
 * grid of destination tiles for transport types, and a removal question whose confirming button
 * Enter never presses. Each dialog closes through accept or reject. TargetDialog stores the tapped
 * target's id before it accepts, so a caller can read chosen() once the dialog was accepted.
 * DismissDialog and WithdrawCallDialog only give RemovalDialog their object names and texts.
 */
#include "screens/location/location_dialogs.h"

#include "l10n/app_localizations.h"
#include "screens/shared/filled_button.h"
#include "ui/contrast.h"
#include "ui/icons.h"
#include "ui/style.h"
#include "ui/text_lines.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrolan {

namespace {

constexpr int confirmWidth = 420;
constexpr int gridWidth = 520;
// The card's margins and the room of the grid's scroll bar beside it.
constexpr int cardSides = 64;
// The widest a tile may be before scaling; it sets how many columns the grid gets, and tiles only
// end up narrower than this.
constexpr int tileMaxWidth = 240;
// Width over height of a tile: a tile 240 wide is 100 high.
constexpr double tileAspect = 2.4;
constexpr int tileGap = 12;
constexpr int tilePadding = 8;

// A name gets at most three lines, and its type may shrink to 70 % of the button's before an
// ellipsis is accepted.
constexpr int tileLines = 3;
constexpr double smallestTileFont = 0.7;

// A destination: its name on up to three lines, in a smaller type when it needs that, and only
// then with an ellipsis: names that differ only at their end stay apart.
class TargetTile : public QPushButton {
public:
    // A button reads "&" as the mark of a shortcut key; a name from the server is only text.
    TargetTile(const QString& name, QWidget* parent)
        : QPushButton(QString(name).replace(u'&', QStringLiteral("&&")), parent)
        , m_name(name)
    {
    }

protected:
    // Draws the styled button with its text cleared, then paints the fitted lines itself, one
    // single-line item per line, as a block centred vertically in the padded area.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area = rect().adjusted(tilePadding, tilePadding, -tilePadding, -tilePadding);
        QFont type = font();
        QStringList lines = fitted(type, area);
        painter.setFont(type);
        const int lineHeight = QFontMetrics(type).lineSpacing();
        // Centres the block: in an area 60 high, two lines of 24 start (60 - 48) / 2 = 6 below its
        // top.
        int top = area.top() + (area.height() - int(lines.size()) * lineHeight) / 2;
        for (const QString& line : lines) {
            style()->drawItemText(&painter, QRect(area.left(), top, area.width(), lineHeight),
                Qt::AlignCenter | Qt::TextSingleLine, palette(), isEnabled(), line,
                QPalette::ButtonText);
            top += lineHeight;
        }
    }

private:
    // The name's lines in the largest type, down to 70 %, that shows it whole in `area`;
    // `type` is set to it.
    QStringList fitted(QFont& type, const QRect& area) const
    {
        // A font set in points reports a pixel size of -1, so the size it really has is taken from
        // QFontInfo.
        const int largest = type.pixelSize() > 0 ? type.pixelSize() : QFontInfo(type).pixelSize();
        const int smallest = static_cast<int>(std::lround(largest * smallestTileFont));
        QStringList lines;
        // Tries each pixel size from the largest down and stops at the first whose last line has
        // no ellipsis; from 20 px the smallest tried is lround(14.0) = 14. When even that one
        // needs an ellipsis, the lines at the smallest size are kept as they are.
        for (int pixels = largest; pixels >= smallest; --pixels) {
            type.setPixelSize(pixels);
            // As many lines as fit the height at this size, never fewer than one; the call below
            // takes at most three.
            const int room = std::max(1, area.height() / QFontMetrics(type).lineSpacing());
            lines = clampedLines(m_name, type, area.width(), std::min(room, tileLines));
            // An ellipsis (U+2026) ending the last line means the name was cut; an empty result
            // does not count as fitting either.
            if (!lines.isEmpty() && !lines.last().endsWith(QChar(0x2026)))
                break;
        }
        return lines;
    }

    QString m_name;
};

// A line on the call type's card, in the ink that reads on the type's colour.
QLabel* cardLabel(const QString& text, int size, int weight, QColor ink, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text, so a name coming from the server is shown exactly as written and never read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(ink.name())
                             .arg(scaledSize(size))
                             .arg(weight));
    return label;
}

} // namespace

CallConfirmDialog::CallConfirmDialog(const CallType& type, QColor color,
    std::optional<QString> pictogram, std::optional<QString> destination, QWidget* parent)
    : OverlayDialog(parent, confirmWidth)
{
    setObjectName(QStringLiteral("confirmCallDialog"));
    title()->setText(texts().confirmCallTitle());

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("confirmCallCard"));
    card->setMinimumWidth(scaledSize(280));
    card->setMaximumWidth(scaledSize(420));
    card->setStyleSheet(QStringLiteral("#confirmCallCard { background: %1; border-radius: 16px; }")
                            .arg(color.name()));
    // White fails on light call-type colours; the call buttons' rule picks what reads.
    const QColor ink = readableInk(color);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 20, 16, 20);
    cardLayout->setSpacing(8);
    // Without a pictogram the card opens with the call type's name.
    if (pictogram) {
        auto* icon = new QLabel(card);
        icon->setAlignment(Qt::AlignCenter);
        const int side = scaledSize(44);
        icon->setPixmap(materialIcon(*pictogram, ink).pixmap(side, side));
        cardLayout->addWidget(icon);
    }
    cardLayout->addWidget(cardLabel(type.name, 26, 600, ink, card));
    // The destination line appears only when a destination is given.
    if (destination)
        cardLayout->addWidget(cardLabel(QStringLiteral("→ ") + *destination, 18, 400, ink, card));

    auto* cancel = new QPushButton(texts().cancel(), this);
    cancel->setObjectName(QStringLiteral("confirmCallCancel"));
    cancel->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: 1px solid palette(dark);"
                       " border-radius: 20px; font-size: %1px; padding: %2px 16px; }")
            .arg(scaledSize(18))
            .arg(scaledSize(18)));
    // With auto-default off, Cancel never becomes the default button when it takes focus, so Enter
    // keeps pressing Call.
    cancel->setAutoDefault(false);
    auto* call = new QPushButton(texts().callNow(), this);
    call->setObjectName(QStringLiteral("confirmCallNow"));
    setFilledLook(call, { .background = color });
    call->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(call, &QPushButton::clicked, this, &QDialog::accept);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addWidget(cancel, 1);
    actions->addWidget(call, 1);

    body()->addWidget(card);
    body()->addLayout(actions);
    setInitialFocus(call);
}

TargetDialog::TargetDialog(const CallType& type, QColor color, QWidget* parent)
    : OverlayDialog(parent, gridWidth + cardSides)
{
    setObjectName(QStringLiteral("chooseTargetDialog"));
    title()->setText(texts().chooseTarget());

    // The tiles fill the card the window and the text size gave it.
    const int gridWidth = cardWidth() - cardSides;
    // Takes as many columns as tiles of the widest size, each with a gap, need to cover the grid.
    // If scaledSize leaves 240 as it is, a 520 grid gets ceil(520 / 252) = 3 columns, tiles (520 -
    // 2 × 12) / 3 ≈ 165.3 wide and lround(165.3 / 2.4) = 69 high.
    const int columns = static_cast<int>(
        std::ceil(double(gridWidth) / double(scaledSize(tileMaxWidth) + tileGap)));
    const double tileWidth = double(gridWidth - tileGap * (columns - 1)) / columns;
    const int tileHeight = static_cast<int>(std::lround(tileWidth / tileAspect));

    auto* tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("targetTiles"));
    auto* grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(tileGap);
    for (std::size_t i = 0; i < type.targets.size(); ++i) {
        const Target& target = type.targets[i];
        auto* tile = new TargetTile(target.name, tiles);
        tile->setObjectName(QStringLiteral("targetTile_") + target.id);
        tile->setFixedHeight(tileHeight);
        // Fixed height with the width ignored: the equal column stretches, not the length of a
        // name, decide how wide each tile is.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFilledLook(tile,
            { .background = color,
                .text = readableInk(color),
                .radius = 14,
                .fontSize = 20,
                .paddingX = tilePadding,
                .paddingY = tilePadding });
        tile->setAutoDefault(false);
        // The lambda holds its own copy of the id, and the id is stored before accept closes the
        // dialog, so chosen() is set once it is accepted.
        connect(tile, &QPushButton::clicked, this, [this, id = target.id]() {
            m_chosen = id;
            accept();
        });
        const int index = static_cast<int>(i);
        // Tiles fill row by row: with 3 columns the fifth tile (index 4) lands in row 1, column 1.
        grid->addWidget(tile, index / columns, index % columns);
    }
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);
    tiles->setFixedWidth(gridWidth);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("targetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(tiles);
    // The tiles keep the fixed size set here; the scroll area only scrolls them vertically.
    scroll->setWidgetResizable(false);
    // Rounds up: 7 targets in 3 columns make 3 rows.
    const int rows = (static_cast<int>(type.targets.size()) + columns - 1) / columns;
    // With no targets rows is 0, and the max keeps the height from becoming 0 × 69 - 12 = -12.
    tiles->setFixedHeight(std::max(0, rows * tileHeight + (rows - 1) * tileGap));
    // Leaves room for the vertical scroll bar, so it never covers the last column.
    scroll->setFixedWidth(gridWidth + scroll->verticalScrollBar()->sizeHint().width());
    // At least two rows stay visible, or the whole grid when it is shorter; the area may shrink to
    // scroll but never grows past the tiles.
    scroll->setMinimumHeight(std::min(tiles->height(), 2 * tileHeight + tileGap));
    scroll->setMaximumHeight(tiles->height());

    auto* cancel = new QPushButton(texts().cancel(), this);
    cancel->setObjectName(QStringLiteral("chooseTargetCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    body()->addWidget(scroll);
    body()->addWidget(cancel, 0, Qt::AlignRight);
    // Focus starts on Cancel rather than on a tile, and auto-default is off on each tile, so no
    // tile becomes the default button by taking focus.
    setInitialFocus(cancel);
}

RemovalDialog::RemovalDialog(const QString& name, const QString& prefix, const QString& title,
    const QString& text, const QString& confirmText, QWidget* parent)
    : OverlayDialog(parent, confirmWidth)
{
    setObjectName(name);
    this->title()->setText(title);

    auto* question = new QLabel(text, this);
    question->setWordWrap(true);
    auto* cancel = new QPushButton(texts().cancel(), this);
    cancel->setObjectName(prefix + QStringLiteral("Cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    // What it takes away is gone for good: drawn as such, and never what Enter presses.
    auto* confirm = new QPushButton(confirmText, this);
    confirm->setObjectName(prefix + QStringLiteral("Confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    confirm->setProperty("tone", QStringLiteral("error"));
    confirm->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    body()->addWidget(question);
    body()->addLayout(actions);
    // Focus starts on Cancel, and neither button is auto-default, so taking focus never makes the
    // confirming button the default one.
    setInitialFocus(cancel);
}

DismissDialog::DismissDialog(QWidget* parent)
    : RemovalDialog(QStringLiteral("dismissConfirmDialog"), QStringLiteral("dismiss"),
        texts().stationDismiss(), texts().dismissConfirm(), texts().confirm(), parent)
{
}

WithdrawCallDialog::WithdrawCallDialog(QWidget* parent)
    : RemovalDialog(QStringLiteral("withdrawCallDialog"), QStringLiteral("withdraw"),
        texts().withdrawCallTitle(), texts().withdrawCallText(), texts().withdrawCall(), parent)
{
}

} // namespace kestrolan
