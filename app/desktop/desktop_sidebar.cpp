/*
 * Builds the sidebar column once and afterwards only refreshes it: the constructor lays out the
 * brand, the navigation entries, the warning card and the profile row, and setValues() pushes a
 * whole set of values into those widgets. A click on an entry reports its index through onSelect;
 * the highlight moves when setValues() next brings that index. The gear button stays hidden until
 * setSettingsPage() supplies a factory, which openSettings() calls for the page it pushes. Colours
 * are read from the Desk palette at paint time, hence the repaints on AppColors::changed.
 */
#include "desktop/desktop_sidebar.h"

#include "desktop/elided_line.h"
#include "desktop/sidebar_nav_item.h"
#include "desktop/sidebar_text.h"
#include "desktop/website_status/website_warning_card.h"
#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/logo_mark.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One navigation row. The label is the text shown, while the key only becomes part of the item's
// object name.
struct SidebarEntry
{
    NavGlyph glyph;
    const char16_t *label;
    const char16_t *key;
};

// A row's position is the page index handed to onSelect and compared with selectedIndex, so
// reordering rows changes which page each one opens. The constructor reads one row per slot of
// m_items, so the two sizes must agree. Home has to stay first, because setValues() gives the
// countdown to index 0.
constexpr SidebarEntry sidebarEntries[] = {
    {NavGlyph::home, u"Home", u"home"},
    {NavGlyph::schedule, u"Schedule", u"schedule"},
    {NavGlyph::vorez, u"Games & progress", u"vorez"},
    {NavGlyph::notes, u"Notes", u"notes"},
};

class Hairline final : public QWidget
{
public:
    Hairline()
    {
        setFixedHeight(1);
        connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Desk::hairline()); }
};

// The compact gear button of the profile row.
class GearButton final : public QToolButton
{
public:
    GearButton()
    {
        setObjectName(QStringLiteral("sidebar_settings"));
        setToolTip(QStringLiteral("Settings"));
        setAccessibleName(QStringLiteral("Settings"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
        // With auto-raise on, QToolButton repaints as the pointer enters and leaves, which keeps
        // the hover disc current.
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::overlay(isDown() ? 0.1 : 0.05));
            painter.drawEllipse(QRectF(rect()));
        }
        MaterialIcons::paint(painter, QRectF(rect()), MaterialIcons::settings, 20, Desk::mutedText());
    }
};

} // namespace

DesktopSidebar::DesktopSidebar(std::function<void(int pageIndex)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktop_sidebar"));
    setFixedWidth(sidebarWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 22, 12, 16);
    column->setSpacing(0);

    auto *brand = new QHBoxLayout;
    brand->setContentsMargins(8, 0, 8, 0);
    brand->setSpacing(10);
    auto *logo = new LogoMark(32, 8, false);
    logo->setObjectName(QStringLiteral("sidebar_logo"));
    brand->addWidget(logo);
    brand->addWidget(new DeskTextLabel(QStringLiteral("Stellwick"), Fonts::text(19, 800, -0.3), &Desk::text), 1);
    column->addLayout(brand);
    column->addSpacing(26);

    for (int index = 0; index < static_cast<int>(m_items.size()); ++index) {
        const SidebarEntry &entry = sidebarEntries[index];
        auto *item = new SidebarNavItem(entry.glyph, QString::fromUtf16(entry.label), index);
        item->setObjectName(QStringLiteral("sidebar_item_") + QString::fromUtf16(entry.key));
        // Each item keeps its own copy of onSelect and its index, so nothing refers to the
        // constructor's parameter after it returns. With an empty function the click does nothing.
        connect(item, &QAbstractButton::clicked, this, [onSelect, index] {
            if (onSelect)
                onSelect(index);
        });
        m_items[index] = item;
        column->addWidget(item);
        column->addSpacing(4);
    }
    // The stretch takes the spare height, holding the entries at the top and the card and profile
    // row at the bottom.
    column->addStretch(1);
    column->addWidget(new WebsiteWarningCard);
    column->addWidget(new Hairline);
    column->addSpacing(12);
    column->addWidget(buildProfileRow());

    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    // Default values give the widgets a defined state before the first refresh. This has to follow
    // buildProfileRow(), which creates the m_name and m_streak that setValues() writes to.
    setValues({});
}

QWidget *DesktopSidebar::buildProfileRow()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("sidebar_profile"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The account picture's place, filled by the shell.
    m_avatarSlot = new QWidget;
    m_avatarSlot->setObjectName(QStringLiteral("sidebar_avatar_slot"));
    // Holds the place until setAvatar() resizes the slot to the picture's size hint.
    m_avatarSlot->setFixedSize(36, 36);
    layout->addWidget(m_avatarSlot);
    layout->addSpacing(10);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_name = new ElidedLine(Fonts::text(14, 600), &Desk::text);
    m_name->setObjectName(QStringLiteral("sidebar_user_name"));
    m_streak = new ElidedLine(Fonts::text(12), &Desk::mutedText);
    m_streak->setObjectName(QStringLiteral("sidebar_streak"));
    lines->addWidget(m_name);
    lines->addWidget(m_streak);
    layout->addLayout(lines, 1);
    m_settings = new GearButton;
    // An explicit hide survives the sidebar being shown, so the button waits for
    // setSettingsPage().
    m_settings->hide();
    connect(m_settings, &QAbstractButton::clicked, this, &DesktopSidebar::openSettings);
    layout->addWidget(m_settings);
    return row;
}

void DesktopSidebar::setValues(const SidebarValues &values)
{
    for (int index = 0; index < static_cast<int>(m_items.size()); ++index) {
        // An index outside 0 to 3 matches no item and leaves them all unselected.
        m_items[index]->setSelected(index == values.selectedIndex);
        m_items[index]->setCountdown(index == 0 ? SidebarText::countdown(values.sessionRemainingMs) : std::nullopt);
    }
    m_name->setText(SidebarText::displayName(values.userName));
    m_streak->setText(SidebarText::streakLine(values.streakDays, values.xp));
}

void DesktopSidebar::setSettingsPage(std::function<QWidget *()> makePage)
{
    m_settingsPage = std::move(makePage);
    // Passing an empty function hides the button again.
    m_settings->setVisible(static_cast<bool>(m_settingsPage));
}

void DesktopSidebar::setAvatar(QWidget *avatar)
{
    // A widget holds one layout, so call this once per sidebar, with a non-null picture. Adding
    // the picture to the layout makes the slot its parent and so its owner.
    auto *holder = new QHBoxLayout(m_avatarSlot);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(avatar);
    m_avatarSlot->setFixedSize(avatar->sizeHint());
}

void DesktopSidebar::openSettings()
{
    // Looked up at the click, when the sidebar already sits in its window. The factory runs at
    // each opening, so it is asked for a page every time.
    Navigator *navigator = Navigator::of(this);
    if (navigator && m_settingsPage)
        navigator->pushRoute(RouteKind::page, m_settingsPage());
}

void DesktopSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Desk::surface());
    // Drawn after the fill so that it stays visible: the last pixel column, x = 231 at the fixed
    // width of 232.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), Desk::hairline());
}
