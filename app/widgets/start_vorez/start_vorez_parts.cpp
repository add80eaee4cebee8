/*
 * Draws the building blocks of the start card: a dashed box, an inset row with overlapping tiles,
 * two lines of text and a button, and a pill-shaped length chip. The row turns its StartTile
 * values into child widgets on a strip, while the chip paints itself from its text, check state
 * and pencil flag. Colours are read at paint time, so a repaint is enough to follow a change of
 * theme.
 */
#include "widgets/start_vorez/start_vorez_parts.h"

#include "desktop/elided_line.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/desk/desk.h"
#include "widgets/text_action_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr double dashedStroke = 1.5;
constexpr double dashedRadius = 14;
constexpr int startTileSide = 30;
constexpr int startTileRing = 2;
// Smaller than a tile view's 34 px side (30 plus a 2 px ring on both sides), so neighbours overlap
// by 12 px.
constexpr int startTileStep = 22;
constexpr char16_t startPencilGlyph = 0xe3c9;

// One tile with the ring of the box's colour around it; later tiles lie over earlier ones.
class StartTileView final : public QWidget
{
public:
    explicit StartTileView(const StartTile &tile, QWidget *parent)
        : QWidget(parent)
        , m_tile(tile)
    {
        setFixedSize(startTileSide + 2 * startTileRing, startTileSide + 2 * startTileRing);
        // A package gets an AppIcon child, which lies over what paintEvent draws. Its 26 px sit
        // centred in the 30 px square: 2 px of ring and 2 px of margin put it at 4.
        if (!tile.package.isEmpty()) {
            auto *icon = new AppIcon({tile.package, tile.emoji, MaterialIcons::apps, 26, 7.0}, this);
            icon->move(startTileRing + 2, startTileRing + 2);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Desk::sunkenFill());
        painter.drawRoundedRect(QRectF(rect()), 7 + startTileRing, 7 + startTileRing);
        const QRectF square(startTileRing, startTileRing, startTileSide, startTileSide);
        painter.setBrush(m_tile.package.isEmpty() ? QColor::fromRgba(m_tile.color) : Desk::surface());
        painter.drawRoundedRect(square, 7, 7);
        // One kind of content per tile, in this order: the app icon, then the text, then the
        // glyph. A tile with both text and glyph shows the text.
        if (!m_tile.package.isEmpty())
            return;
        if (!m_tile.text.isEmpty()) {
            painter.setPen(Qt::white);
            painter.setFont(Fonts::text(11, 800));
            painter.drawText(square, Qt::AlignCenter, m_tile.text);
            return;
        }
        MaterialIcons::paint(painter, square, m_tile.glyph, 17, Qt::white);
    }

private:
    StartTile m_tile;
};

} // namespace

DashedBox::DashedBox(QWidget *parent)
    : QWidget(parent)
{ }

QPen DashedBox::outlinePen(const QColor &color)
{
    QPen pen(color, dashedStroke);
    // Qt counts dash lengths in pen widths, so dividing by the stroke gives dashes of 5 px and
    // gaps of 4 px.
    pen.setDashPattern({5 / dashedStroke, 4 / dashedStroke});
    return pen;
}

void DashedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = dashedStroke / 2;
    painter.setPen(outlinePen(Desk::controlBorder()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), dashedRadius, dashedRadius);
}

StartInsetRow::StartInsetRow(const QString &buttonLabel, const QString &buttonKey, QWidget *parent)
    : QWidget(parent)
    , m_strip(new QWidget)
    , m_title(new ElidedLine(Fonts::text(14.5, 800), &Desk::text))
    , m_subtitle(new ElidedLine(Fonts::text(12.5), &Desk::mutedText))
    , m_button(new TextActionButton(buttonLabel))
{
    m_title->setObjectName(u"start_row_title"_s);
    m_subtitle->setObjectName(u"start_row_subtitle"_s);
    m_button->setObjectName(buttonKey);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);
    row->addWidget(m_strip);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addWidget(m_button);
}

void StartInsetRow::setTiles(const QList<StartTile> &tiles)
{
    // Spares rebuilding the icons at each refresh of the card. An empty list leaves the strip
    // without children and so always goes on, which also gives a new row its strip size.
    if (tiles == m_tiles && !m_strip->children().isEmpty())
        return;
    m_tiles = tiles;
    // Deleted at once, not later, so the old tiles are gone before the new ones are placed.
    // findChildren returns a list of its own, which the deletions do not disturb.
    qDeleteAll(m_strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    const int ringSide = startTileSide + 2 * startTileRing;
    for (qsizetype index = 0; index < tiles.size(); ++index) {
        auto *tile = new StartTileView(tiles.at(index), m_strip);
        tile->move(int(index) * startTileStep, 0);
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
    }
    const int count = int(tiles.size());
    // The first tile takes its full 34 px and each further one adds 22: three tiles give 34 + 44 =
    // 78. Zero needs its own case, as the formula would leave 12 px.
    m_strip->setFixedSize(count == 0 ? 0 : ringSide + startTileStep * (count - 1), ringSide);
}

void StartInsetRow::setTexts(const QString &title, const QString &subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
}

QString StartInsetRow::title() const
{
    return m_title->text();
}

QString StartInsetRow::subtitle() const
{
    return m_subtitle->text();
}

void StartInsetRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Desk::sunkenFill());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

StartLengthChip::StartLengthChip(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

// Sets the check state outright, replacing the toggle that a click on a checkable button makes by
// itself.
void StartLengthChip::setChip(const QString &label, bool selected, bool pencil)
{
    setText(label);
    setAccessibleName(label);
    setChecked(selected);
    m_pencil = pencil;
    update();
}

QSize StartLengthChip::sizeHint() const
{
    return {64, 44};
}

void StartLengthChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(Accent::blue);
    const bool selected = isChecked();
    QColor tint = accent;
    tint.setAlphaF(0.14);
    const double width = selected ? 1.5 : 1.0;
    const QRectF pill = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(selected ? accent : Desk::controlBorder(), width));
    painter.setBrush(selected ? tint : QColor(Qt::transparent));
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

    // A label that does not fit is scaled down, never cut.
    QFont font = Fonts::text(14, selected ? 800 : 600);
    const double glyphRoom = m_pencil ? 18 : 0;
    // Leaves 8 px on both sides, plus 18 px for the pencil. The lower bound of 1 keeps the scaling
    // below positive on a very narrow chip.
    const double room = qMax(1.0, this->width() - 16.0 - glyphRoom);
    const double natural = QFontMetricsF(font).horizontalAdvance(text());
    if (natural > room)
        font.setPixelSize(qMax(6, int(font.pixelSize() * room / natural)));
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
    // Centres pencil and text as one group. On a 100 px chip with 42 px of text, left is (100 - 42
    // - 18) / 2 = 20, so the pencil starts at 20 and the text at 38.
    const double left = (this->width() - textWidth - glyphRoom) / 2;
    const QColor content = selected ? Desk::accentText() : Desk::text();
    if (m_pencil)
        MaterialIcons::paint(painter, QRectF(left, 0, 16, height()), startPencilGlyph, 14, content);
    painter.setFont(font);
    painter.setPen(content);
    painter.drawText(QRectF(left + glyphRoom, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
