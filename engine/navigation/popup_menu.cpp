/*
 * Builds a column of button rows from a list of items, shows it as a menu route and gives back the
 * value of the row chosen. open() finds the navigator, pushes the menu, focuses a row and suspends
 * on the route's completion. A click, Space or Enter ends in choose(), which pops the navigator
 * with the item's value. m_items and m_rows run in parallel, so one index names both an item and
 * its button; dividers are in neither list.
 */
#include "popup_menu.h"

#include "navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <algorithm>
#include <cmath>
#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int rowHeight = 48;
constexpr int subtitledRowHeight = 58;
// 4 pixels above the line, 1 for the line itself and 4 below it.
constexpr int dividerHeight = 9;
constexpr int padding = 6; // around the rows
constexpr int inset = 14; // inside a row, before its content and after its text
constexpr int glyphSize = 20;
constexpr int iconGap = 12;
// The 20-pixel check mark ends 14 pixels from the row's edge, which leaves 6 pixels between the
// text and the mark.
constexpr int checkColumn = 40;
constexpr int minWidth = 200;
constexpr int menuMaxWidth = 360;
constexpr int anchorGap = 6; // between an anchor widget and its menu

// Both sizeHint() and paintEvent() take the font from here, so a checked row is measured in the
// bolder weight it is drawn in.
QFont rowFont(bool checked)
{
    return Fonts::text(14, checked ? 700 : 600);
}

QFont subtitleFont()
{
    return Fonts::text(12, 400);
}

// The colours follow the desk palette.
QColor textColor()
{
    return AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
}

QColor mutedColor()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
}

QColor accentColor()
{
    return AppColors::pick(0xFF60A5FA, 0xFF0047D4);
}

QColor destructiveColor()
{
    return AppColors::pick(0xFFF87171, 0xFFB91C1C);
}

// One row: the icon, the text and, on a checked row, a check mark at the end. Moving the pointer
// over an enabled row gives it the focus, so the pointer and the keys share one highlight.
class MenuRow final : public QAbstractButton
{
public:
    // In a menu where some rows have icons or checks, every row keeps their columns free.
    MenuRow(const MenuItem &item, bool withIcons, bool withChecks)
        : m_subtitle(item.subtitle)
        , m_icon(item.icon)
        , m_iconColor(item.iconColor)
        , m_destructive(item.destructive)
        , m_withIcons(withIcons)
        , m_withChecks(withChecks)
    {
        setObjectName(item.key);
        setText(item.text);
        setAccessibleName(item.text);
        setEnabled(item.enabled);
        // In a menu with check marks every row says whether it is the checked one.
        setCheckable(withChecks);
        // Qt ignores setChecked() on a button that is not checkable, so this has to follow
        // setCheckable().
        setChecked(item.checked);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(m_subtitle.isEmpty() ? rowHeight : subtitledRowHeight);
        if (!m_subtitle.isEmpty())
            setAccessibleDescription(m_subtitle);
    }

    QSize sizeHint() const override
    {
        // Whole pixels rounded up: a text rounded down to its width would be cut with an ellipsis.
        const auto advance = [](const QFont &font, const QString &text) {
            return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
        };
        const int textWidth = std::max(
            advance(rowFont(isChecked()), text()), m_subtitle.isEmpty() ? 0 : advance(subtitleFont(), m_subtitle));
        // With icons and checks, a text 100.2 wide asks for 46 + 101 + 40 = 187 pixels.
        return {contentLeft() + textWidth + (m_withChecks ? checkColumn : inset), height()};
    }

protected:
    // The check mark shows a state the menu was opened with; choosing the row does not toggle it.
    void nextCheckState() override { }

    void enterEvent(QEnterEvent *event) override
    {
        // Nothing undoes this when the pointer leaves: the row keeps the focus, so Enter still has
        // a row to choose.
        if (isEnabled())
            setFocus(Qt::MouseFocusReason);
        QAbstractButton::enterEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hasFocus()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::overlay(0.06));
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        QColor color = m_destructive ? destructiveColor() : isChecked() ? accentColor() : textColor();
        // Destructive wins over checked, and both win over the item's own icon colour, so icon and
        // text match on such rows. The disabled look below overrides them all.
        QColor iconColor = m_destructive || isChecked() ? color : m_iconColor.isValid() ? m_iconColor : mutedColor();
        if (!isEnabled()) {
            color = mutedColor();
            color.setAlphaF(0.6F);
            iconColor = color;
        }
        if (m_icon != 0)
            MaterialIcons::paint(painter, QRectF(inset, (height() - glyphSize) / 2.0, glyphSize, glyphSize), m_icon,
                glyphSize, iconColor);
        const int left = contentLeft();
        const int right = width() - (m_withChecks ? checkColumn : inset);
        painter.setFont(rowFont(isChecked()));
        painter.setPen(color);
        const int textWidth = qMax(0, right - left);
        const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, textWidth);
        if (m_subtitle.isEmpty()) {
            painter.drawText(QRect(left, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        } else {
            // In a 58-high row the text sits on the bottom of 0 to 31 and the subtitle starts at
            // 33, so the pair stays centred around the middle.
            painter.drawText(QRect(left, 0, textWidth, height() / 2 + 2), Qt::AlignLeft | Qt::AlignBottom, shown);
            painter.setFont(subtitleFont());
            painter.setPen(isEnabled() ? mutedColor() : color);
            painter.drawText(QRect(left, height() / 2 + 4, textWidth, height() / 2 - 4), Qt::AlignLeft | Qt::AlignTop,
                painter.fontMetrics().elidedText(m_subtitle, Qt::ElideRight, textWidth));
        }
        if (isChecked())
            MaterialIcons::paint(painter, QRectF(width() - 34, (height() - glyphSize) / 2.0, glyphSize, glyphSize),
                MaterialIcons::check, glyphSize, color);
    }

private:
    // 14 without icons, 14 + 20 + 12 = 46 with them, even on a row that has no icon of its own, so
    // the texts line up.
    int contentLeft() const { return inset + (m_withIcons ? glyphSize + iconGap : 0); }

    QString m_subtitle;
    char16_t m_icon;
    QColor m_iconColor;
    bool m_destructive;
    bool m_withIcons;
    bool m_withChecks;
};

// The line that sets a group of rows apart.
class MenuDivider final : public QWidget
{
public:
    MenuDivider() { setFixedHeight(dividerHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(
            QRectF(inset, dividerHeight / 2, width() - 2 * inset, 1), AppColors::pick(0xFF334155, 0xFFE2E8F0));
    }
};

} // namespace

PopupMenu::PopupMenu(QList<MenuItem> items)
    : m_items(std::move(items))
{
    setObjectName(QStringLiteral("popup_menu"));
    const bool withIcons
        = std::any_of(m_items.cbegin(), m_items.cend(), [](const MenuItem &item) { return item.icon != 0; });
    const bool withChecks
        = std::any_of(m_items.cbegin(), m_items.cend(), [](const MenuItem &item) { return item.checked; });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).dividerBefore)
            column->addWidget(new MenuDivider);
        auto *row = new MenuRow(m_items.at(i), withIcons, withChecks);
        // The captured index is used when the click comes, so m_items must keep its order and
        // length after construction.
        connect(row, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        // The row was made without a parent; adding it to the menu's layout makes the menu its
        // owner.
        column->addWidget(row);
        m_rows.append(row);
    }
}

QSize PopupMenu::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    // A hint of 187 becomes 200 and one of 500 becomes 360, where the rows cut their texts with an
    // ellipsis.
    return {qBound(minWidth, hint.width(), menuMaxWidth), hint.height()};
}

void PopupMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::pick(0xFF334155, 0xFFCBD5E1), 1));
    painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    // Moved in by half a pixel, the 1-pixel outline falls on whole pixels instead of being smeared
    // over two or clipped at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void PopupMenu::keyPressEvent(QKeyEvent *event)
{
    // -1 when no row has the focus; Down then starts at the first row and Up at the last.
    const qsizetype current = m_rows.indexOf(focusWidget());
    const qsizetype count = m_rows.size();
    switch (event->key()) {
    case Qt::Key_Down:
        focusFrom(current < 0 ? count - 1 : current, 1);
        break;
    case Qt::Key_Up:
        focusFrom(current < 0 ? 0 : current, -1);
        break;
    case Qt::Key_Home:
        // Starting on the last row and stepping forward wraps to row 0, or to the first enabled
        // row after it. End mirrors this.
        focusFrom(count - 1, 1);
        break;
    case Qt::Key_End:
        focusFrom(0, -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Space is not handled here: a focused row turns it into a click by itself.
        if (current >= 0)
            choose(current);
        break;
    default:
        // Escape goes on to the navigator, which closes the menu like any dismissible layer.
        QWidget::keyPressEvent(event);
        // Leaves before accept(), which would keep the ignored event from reaching the parent.
        return;
    }
    event->accept();
}

bool PopupMenu::focusNextPrevChild(bool next)
{
    // Tab stays inside the menu instead of reaching the page beneath it.
    const qsizetype current = m_rows.indexOf(focusWidget());
    // Tab moves like Down and Shift+Tab like Up, with the same start when no row has the focus.
    focusFrom(current < 0 ? (next ? m_rows.size() - 1 : 0) : current, next ? 1 : -1);
    return true;
}

void PopupMenu::focusFrom(qsizetype from, int step)
{
    const qsizetype count = m_rows.size();
    // Counting up to count tries from itself last, so a sole enabled row is found again. With all
    // rows disabled the focus stays put, and with no rows the modulo by zero is never reached.
    for (qsizetype i = 1; i <= count; ++i) {
        // C++ keeps the sign of a remainder, hence the second step: from 0 by -1 among 5 rows
        // gives -1, then 4.
        QAbstractButton *row = m_rows.at(((from + step * i) % count + count) % count);
        if (row->isEnabled()) {
            row->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void PopupMenu::choose(qsizetype row)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(m_items.at(row).value);
}

QRect PopupMenu::anchorRect(const QWidget *anchor)
{
    if (!anchor)
        return {};
    const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // The gap is added on both sides, as the menu may open above: an anchor at y 100, 40 high,
    // becomes y 94, 52 high.
    return global.adjusted(0, -anchorGap, 0, anchorGap);
}

QCoro::Task<Completion::Result> PopupMenu::open(
    QWidget *context, QRect globalAnchor, QList<MenuItem> items, QString key)
{
    // Guarded because the navigator can be destroyed while this coroutine is suspended. The raw
    // context pointer is used only before the suspension.
    QPointer<Navigator> navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    // Read before the push, since focusing a row below replaces it.
    QPointer<QWidget> focusedBefore = navigator->window()->focusWidget();
    auto *menu = new PopupMenu(std::move(items));
    if (!key.isEmpty())
        menu->setObjectName(key);
    const QRect anchor(navigator->mapFromGlobal(globalAnchor.topLeft()), globalAnchor.size());
    Route *route = navigator->pushRoute(RouteKind::menu, menu, {.anchor = anchor});
    // Starts on the last row, so the first one tried is row 0.
    menu->focusFrom(menu->m_rows.size() - 1, 1);
    Completion::Awaiter closing{route->completion()};
    // The menu and its route may be gone once this resumes, so nothing below touches them. A route
    // destroyed without a choice resumes it too, with no value.
    const Completion::Result result = co_await closing;
    // Back to where the keys were, unless another layer has come up meanwhile.
    if (navigator && focusedBefore && navigator->routeOf(focusedBefore) == navigator->topRoute())
        focusedBefore->setFocus(Qt::PopupFocusReason);
    co_return result;
}
