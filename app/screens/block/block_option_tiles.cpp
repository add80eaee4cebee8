/*
 * Shows a list of choices as cards, in one column or two depending on the width. An option becomes
 * a tile, a button that runs the option's action when clicked. The tiles are created once in list
 * order; a resize that crosses 520 pixels only moves them to other grid cells.
 */
#include "screens/block/block_option_tiles.h"

#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One choice: a card with a tinted glyph square, a title and a subtitle.
class OptionTile final : public QAbstractButton
{
public:
    explicit OptionTile(const BlockOptionTiles::Option &option)
        : m_accent(QColor::fromRgba(option.accent))
    {
        setObjectName(u"block_option"_s);
        // The button does not draw this text, since paintEvent() is replaced; the labels below
        // show the title.
        setText(option.title);
        setAccessibleName(option.title);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *square = new QWidget;
        square->setFixedSize(40, 40);
        auto *squareLayout = new QVBoxLayout(square);
        squareLayout->setContentsMargins(0, 0, 0, 0);
        squareLayout->addWidget(new IconView(option.icon, 22, m_accent), 0, Qt::AlignCenter);
        // Kept because paintEvent() draws the tint behind the icon at this widget's geometry.
        m_square = square;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskTextLabel(option.title, Fonts::text(15, 700), &Desk::text));
        texts->addWidget(new DeskTextLabel(option.subtitle, Fonts::text(13), &Desk::mutedText));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        row->addWidget(square);
        row->addLayout(texts, 1);
        connect(this, &QAbstractButton::clicked, this, option.action);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Desk::controlBorder(), 1));
        painter.setBrush(underMouse() ? Desk::controlFill() : Desk::surface());
        // The inset of half a pixel centres the 1-pixel border on whole pixels and keeps it inside
        // the tile.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        QColor tint = m_accent;
        tint.setAlphaF(0.15f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(m_square->geometry()), 10, 10);
    }

private:
    QColor m_accent;
    QWidget *m_square = nullptr;
};

} // namespace

BlockOptionTiles::BlockOptionTiles(const QList<Option> &options, QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    for (const Option &option : options)
        m_tiles.append(new OptionTile(option));
    // One column serves until the first resize event brings a width.
    arrange(1);
}

void BlockOptionTiles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() >= 520 ? 2 : 1);
}

void BlockOptionTiles::arrange(int columns)
{
    // A resize that keeps the column count leaves the grid untouched.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget *tile : m_tiles)
        m_grid->removeWidget(tile);
    // Fills row by row: with two columns, tile 3 goes to row 1, column 1; with one column, to row
    // 3, column 0.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    // Both columns are set each time. After a change from two to one, column 1 is empty, and a
    // stretch left on it could still claim part of the width.
    for (int column = 0; column < 2; ++column)
        m_grid->setColumnStretch(column, column < columns ? 1 : 0);
}
