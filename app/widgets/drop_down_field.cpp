/*
 * Turns a combo box into a self-painted field with a self-painted list. addEntry stores each glyph
 * beside its text in the item data; the closed field and the list's row delegate read it back and
 * draw through the same paintEntry. showPopup lets the base class open the list and then sets its
 * geometry, while eventFilter paints the surface behind the rows. The row height, the list inset
 * and the gap are shared by the drawing and the geometry, so they have to change together.
 */
#include "widgets/drop_down_field.h"

#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

// addItem keeps the caller's data under Qt::UserRole, so the glyph needs a role of its own.
constexpr int dropDownGlyphRole = Qt::UserRole + 40;
constexpr char16_t dropDownChevron = 0xe5cf; // expand_more
constexpr int dropDownPadding = 14;
constexpr double dropDownGlyphSize = 20;
constexpr double dropDownGlyphGap = 10;
constexpr int dropDownRowHeight = 40;
// Between the list's surface and its rows, and between the field and the list.
constexpr int dropDownListInset = 6;
constexpr int dropDownGap = 4;

// A glyph, if any, and a text after it, left in the box and centred up and down.
void paintEntry(QPainter &painter, const QRectF &box, char16_t glyph, const QColor &glyphColor, const QString &text,
    const QColor &textColor)
{
    // A glyph of 0 means none, and the text then starts at the box's left edge instead of 30
    // further in. The text is cut with the painter's current font, so callers set the font first.
    qreal left = box.left();
    if (glyph) {
        MaterialIcons::paint(painter,
            QRectF(left, box.center().y() - dropDownGlyphSize / 2, dropDownGlyphSize, dropDownGlyphSize), glyph,
            dropDownGlyphSize, glyphColor);
        left += dropDownGlyphSize + dropDownGlyphGap;
    }
    const QRectF textBox(left, box.top(), box.right() - left, box.height());
    painter.setPen(textColor);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(text, Qt::ElideRight, int(textBox.width())));
}

// A row of the open list: tinted when under the pointer or the keyboard, tinted in the accent
// with the accent's ink when it is the chosen entry.
class DropDownRow final : public QStyledItemDelegate
{
public:
    explicit DropDownRow(DropDownField *field)
        : QStyledItemDelegate(field)
        , m_field(field)
    { }

    // showPopup multiplies the number of rows by this same height, so rows of differing heights
    // would not fit its geometry.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {0, dropDownRowHeight}; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(option.rect).adjusted(0, 1, 0, -1);
        // The chosen row is the field's current index. State_Selected marks only the row the
        // keyboard or pointer has reached, so it counts as hovering.
        const bool chosen = index.row() == m_field->currentIndex();
        const bool hovered = option.state & (QStyle::State_MouseOver | QStyle::State_Selected);
        QColor tint = chosen ? QColor::fromRgba(m_field->accent()) : AppColors::overlay(1);
        // A plain row gets an alpha of 0, so its fill leaves the list's surface as it is.
        tint.setAlphaF(chosen ? (hovered ? 0.26 : 0.18) : (hovered ? 0.07 : 0));
        QPainterPath shape;
        shape.addRoundedRect(row, 8, 8);
        painter->fillPath(shape, tint);
        const QColor ink = AppColors::ink(m_field->accent());
        painter->setFont(m_field->font());
        const auto glyph = char16_t(index.data(dropDownGlyphRole).toInt());
        // An entry without a glyph keeps its text in line with the others' texts.
        const qreal indent = !glyph && m_field->hasGlyphs() ? dropDownGlyphSize + dropDownGlyphGap : 0;
        // Both cases put the text 40 from the row's left edge: 10 plus the indent of 30, or 10
        // plus the glyph's 20 and its gap of 10.
        paintEntry(*painter, row.adjusted(10 + indent, 0, -10, 0), glyph, chosen ? ink : Desk::mutedText(),
            index.data(Qt::DisplayRole).toString(), chosen ? ink : Desk::text());
        painter->restore();
    }

private:
    DropDownField *m_field;
};

// The list drops under the field as a list: never laid over it as a menu, as some platform styles
// prefer, with scroll arrows at its edges.
class DropDownListStyle final : public QProxyStyle
{
public:
    int styleHint(
        StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returned) const override
    {
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle *dropDownListStyle()
{
    // All fields share one style. setStyle does not take ownership, so the application object owns
    // it, and the guarded pointer turns null if it is deleted, after which the next call makes a
    // new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownListStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

DropDownField::DropDownField(QRgb accent, RoundedFieldLook look, QWidget *parent)
    : QComboBox(parent)
    , m_accent(accent)
    , m_look(look)
{
    setStyle(dropDownListStyle());
    // Strong focus takes in Tab and clicks but not the wheel, which the focus test in wheelEvent
    // depends on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto *list = new QListView;
    list->setItemDelegate(new DropDownRow(this));
    list->setFrameShape(QFrame::NoFrame);
    list->setMouseTracking(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list has no parent until setView places it in the combo box's popup, so the surface can
    // be fetched only after this call.
    setView(list);
    // A filled viewport would hide the rounded surface that eventFilter paints behind it.
    list->viewport()->setAutoFillBackground(false);
    // The list's window paints the rounded surface itself; what lies outside its corners stays clear.
    QWidget *surface = list->parentWidget();
    surface->setAttribute(Qt::WA_TranslucentBackground);
    surface->installEventFilter(this);
    if (QLayout *layout = surface->layout())
        layout->setContentsMargins(dropDownListInset, dropDownListInset, dropDownListInset, dropDownListInset);
    // The list lives in a window of its own, so updating the field alone would leave its rows in
    // the old colours.
    connect(&AppColors::instance(), &AppColors::changed, this, [this] {
        update();
        view()->viewport()->update();
    });
}

void DropDownField::addEntry(const QString &text, char16_t glyph, const QVariant &data)
{
    addItem(text, data);
    // addItem appends, so the new entry is the last one.
    setItemData(count() - 1, int(glyph), dropDownGlyphRole);
    // The flag only ever turns on: one entry with a glyph is enough to indent those without.
    m_hasGlyphs = m_hasGlyphs || glyph;
}

char16_t DropDownField::glyphAt(int index) const
{
    // An index without an item, such as -1 in an empty field, gives an invalid variant that
    // converts to 0, so paintEvent then draws no glyph.
    return char16_t(itemData(index, dropDownGlyphRole).toInt());
}

void DropDownField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box(rect());
    paintRoundedFieldBox(painter, box, m_look, hasFocus());
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor muted = Desk::mutedText();
    const QRectF chevron(box.right() - dropDownPadding - dropDownGlyphSize, box.center().y() - dropDownGlyphSize / 2,
        dropDownGlyphSize, dropDownGlyphSize);
    MaterialIcons::paint(painter, chevron, dropDownChevron, dropDownGlyphSize, muted);
    painter.setFont(font());
    // In a field 200 wide the chevron starts at 200 - 14 - 20 = 166, and the entry runs from 14 to
    // 158, which leaves 8 between them.
    const QRectF entry(box.left() + dropDownPadding, box.top(), chevron.left() - 8 - dropDownPadding, box.height());
    paintEntry(painter, entry, glyphAt(currentIndex()), isEnabled() ? AppColors::ink(m_accent) : muted, currentText(),
        isEnabled() ? Desk::text() : muted);
}

void DropDownField::showPopup()
{
    // The base class has to open the popup first, since it sets a geometry of its own that the
    // code below replaces.
    QComboBox::showPopup();
    // The list drops under the field at its width, or rises over it when the screen ends first.
    QWidget *popup = view()->window();
    if (popup == window())
        return;
    const int rows = std::min(count(), maxVisibleItems());
    const auto *frame = qobject_cast<const QFrame *>(popup);
    // Three entries in a frame without width need 3 * 40 + 2 * 6 = 132. Beyond maxVisibleItems the
    // height stops growing and the list scrolls.
    const int height = rows * dropDownRowHeight + 2 * (dropDownListInset + (frame ? frame->frameWidth() : 0));
    QPoint at = mapToGlobal(QPoint(0, this->height() + dropDownGap));
    if (const QScreen *shown = screen()) {
        const QRect room = shown->availableGeometry();
        const int above = mapToGlobal(QPoint()).y() - dropDownGap - height;
        // The list rises only if it also fits above; otherwise it stays below. With the field's
        // top at 900, a height of 40 and the screen ending at 999, a list of 132 would reach 944 +
        // 132 = 1076, so it moves to 900 - 4 - 132 = 764.
        if (at.y() + height > room.bottom() && above >= room.top())
            at.setY(above);
    }
    popup->setGeometry(QRect(at, QSize(width(), height)));
    // The new geometry can leave the current row out of sight, so it is scrolled into view last.
    view()->scrollTo(view()->currentIndex());
}

void DropDownField::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        // An ignored event goes on to the parent, so a page scrolled across the field keeps
        // scrolling and the choice stays put.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

bool DropDownField::eventFilter(QObject *watched, QEvent *event)
{
    auto *surface = qobject_cast<QWidget *>(watched);
    // Only the paint events of the list's surface are taken over; all others go to the base class.
    if (event->type() != QEvent::Paint || !surface || surface != view()->parentWidget())
        return QComboBox::eventFilter(watched, event);
    QPainter painter(surface);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(surface->rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius, m_look.radius);
    painter.fillPath(shape, Desk::surface());
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.drawPath(shape);
    // Returning true stops the popup from painting its own background over the card. The rows are
    // child widgets and still paint on top.
    return true;
}
