/*
 * Draws the bar and its four items by hand and reports clicks by page index. A click changes no
 * selection itself: it runs the callback, and the owner answers with setSelectedIndex, which
 * updates all items. Items and bar also listen for colour changes, so a theme switch repaints them
 * without a new selection.
 */
#include "navigation/phone_nav_bar.h"

#include "navigation/snack_bar_clearance.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/nav_icon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

struct Entry
{
    NavGlyph glyph;
    const char16_t *label;
    const char16_t *key;
};

// The position here is the page index given to the callback, and the count must match the size of
// m_items.
constexpr Entry entries[] = {
    {NavGlyph::home, u"Home", u"home"},
    {NavGlyph::schedule, u"Schedule", u"schedule"},
    {NavGlyph::vorez, u"Vorez", u"vorez"},
    {NavGlyph::notes, u"Notes", u"notes"},
};

constexpr int glyphSize = 24;
constexpr QSize highlight{56, 32};

// The grey of the items not selected: on the light bar the light grey would hardly read, so it
// takes its own hue's shade that does.
QColor greyed()
{
    return AppColors::isDark() ? QColor::fromRgba(0xFF64748B) : AppColors::ink(0xFF94A3B8);
}

// One item: the icon on a rounded highlight when selected, above its label.
class PhoneNavItem final : public QAbstractButton
{
public:
    PhoneNavItem(const Entry &entry)
        : m_icon(new NavIcon(entry.glyph, greyed(), glyphSize, this))
    {
        setText(QString::fromUtf16(entry.label));
        setObjectName(QStringLiteral("phone_nav_") + QString::fromUtf16(entry.key));
        setAccessibleName(text());
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(64);
        // Clicks on the icon would otherwise land on the child widget instead of the button.
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&AppColors::instance(), &AppColors::changed, this, &PhoneNavItem::refresh);
    }

    void setSelected(bool selected)
    {
        setChecked(selected);
        refresh();
    }

protected:
    // Empty on purpose: a click would otherwise toggle the checked state, and the highlight could
    // differ from the page shown.
    void nextCheckState() override { }

    void resizeEvent(QResizeEvent *) override
    {
        // Centres the icon in the highlight, whose top is at 8: 8 + (32 - 24) / 2 puts it at 12.
        // In an item 90 wide, its left edge is at 33.
        m_icon->move((width() - glyphSize) / 2, 8 + (highlight.height() - glyphSize) / 2);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QColor fill = AppColors::pick(0xFF1E3A8A, 0xFFDBEAFE);
            if (AppColors::isDark())
                fill.setAlphaF(0.7f);
            const QRectF box((width() - highlight.width()) / 2.0, 8, highlight.width(), highlight.height());
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            // A radius of half the height, 16, makes both ends full half-circles.
            painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        }
        painter.setFont(Fonts::text(11, isChecked() ? 700 : 500));
        painter.setPen(isChecked() ? AppColors::pick(0xFF60A5FA, 0xFF0066FF) : greyed());
        // The label starts at 8 + 32 + 2 = 42 and is 16 high, so it ends at 58 within the fixed
        // height of 64.
        painter.drawText(QRectF(0, 8 + highlight.height() + 2, width(), 16), Qt::AlignHCenter | Qt::AlignTop, text());
    }

private:
    // The icon holds its own colour and must be told of a change; the label and highlight read
    // theirs while painting.
    void refresh()
    {
        m_icon->setColor(isChecked() ? AppColors::pick(0xFFFFFFFF, 0xFF0066FF) : greyed());
        update();
    }

    NavIcon *m_icon;
};

} // namespace

PhoneNavBar::PhoneNavBar(std::function<void(int pageIndex)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("phone_nav_bar"));
    SnackBarClearance::keepClearOf(this);
    auto *row = new QHBoxLayout(this);
    // The top pixel stays free for the line that paintEvent draws, which the items would otherwise
    // cover.
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(0);
    for (int index = 0; index < static_cast<int>(m_items.size()); ++index) {
        auto *item = new PhoneNavItem(entries[index]);
        connect(item, &QAbstractButton::clicked, this, [onSelect, index] {
            if (onSelect)
                onSelect(index);
        });
        m_items[index] = item;
        row->addWidget(item, 1);
    }
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    // Also gives each icon its first colour for its state.
    setSelectedIndex(0);
}

void PhoneNavBar::setSelectedIndex(int index)
{
    // An index outside the range leaves no item selected. The cast holds because the constructor
    // fills the array with PhoneNavItem alone.
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        static_cast<PhoneNavItem *>(m_items[i])->setSelected(i == index);
}

void PhoneNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Desk::surface());
    painter.fillRect(QRect(0, 0, width(), 1), Desk::hairline());
}
