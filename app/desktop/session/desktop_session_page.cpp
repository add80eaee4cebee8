/*
 * Keeps the page in step with the running session by comparing a small snapshot with the one the
 * current frame was built from. refresh() makes the snapshot, calls build() when it differs, then
 * refreshes the timer, the list and the park card. build() begins with dropFrame(), so at most one
 * frame exists, and m_page, m_timer, m_blocked and m_frame are set and cleared together. The park
 * card belongs to the page and is only lent to the frame.
 */
#include "desktop/session/desktop_session_page.h"

#include "desktop/session/blocked_list.h"
#include "desktop/session/park_thought_card.h"
#include "desktop/session/session_timer_card.h"
#include "models/session_title.h"
#include "platform/clock_format.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/blocking/browser_block_notice.h"
#include "widgets/blocking_paused_banner.h"
#include "widgets/desk/desk_columns.h"
#include "widgets/desk/desk_page.h"
#include "widgets/desk/desk_pill.h"
#include "widgets/desk/desk_text.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Text and colours are fixed when the pill is made, which is why blockAllApps and the theme are
// part of Frame.
DeskPill *blockingPill(bool blockAllApps)
{
    QColor tint = QColor::fromRgba(Accent::green);
    tint.setAlphaF(AppColors::isDark() ? 0.12f : 0.08f);
    auto *pill = new DeskPill(blockAllApps ? u"Everything is blocked"_s : u"Blocking is on"_s,
        {.dotColor = QColor::fromRgba(Accent::green),
            .background = tint,
            .textColor = AppColors::pick(0xFF34D399, 0xFF047857)});
    pill->setObjectName(u"session_blocking_pill"_s);
    return pill;
}

DeskPill *strictPill()
{
    auto *pill = new DeskPill(u"Strict"_s, {.icon = MaterialIcons::lock, .iconColor = QColor::fromRgba(Accent::amber)});
    pill->setObjectName(u"session_strict_pill"_s);
    return pill;
}
} // namespace

DesktopSessionPage::DesktopSessionPage(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_park(new ParkThoughtCard(controller.notes(), controller, this))
{
    setObjectName(u"desktop_session_page"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Until a frame takes it in, the card has no place in the page's layout.
    m_park->hide();
    connect(&m_controller, &ChangeNotifier::changed, this, &DesktopSessionPage::refresh);
    connect(&AppColors::instance(), &AppColors::changed, this, &DesktopSessionPage::refresh);
    connect(&ClockFormat::instance(), &ClockFormat::changed, this, &DesktopSessionPage::refresh);
    // Does nothing while the page is not yet visible; the first frame then comes from showEvent().
    refresh();
}

void DesktopSessionPage::focusParkField()
{
    m_park->focusField();
}

void DesktopSessionPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // isVisible() is already true inside the show event, so this call does not return early.
    refresh();
}

void DesktopSessionPage::refresh()
{
    // A hidden page (another tab, the window in the tray) catches up when it is shown.
    if (!isVisible())
        return;
    const std::optional<VorezSession> &session = m_controller.activeSession();
    if (!session) {
        dropFrame();
        return;
    }
    const Frame frame{
        .title = sessionTitle(*session),
        .subtitle = u"Started "_s + deskClock(session->startedAt) + u" · ends "_s + deskClock(session->expiresAt),
        .blockAllApps = session->blockAllApps,
        .strict = m_controller.isForceVorezActive(),
        .dark = AppColors::isDark(),
    };
    // An empty m_frame is unequal to a Frame, so the first call builds, and so does the next one
    // after dropFrame().
    if (frame != m_frame)
        build(frame);
    m_timer->refresh();
    m_blocked->refresh();
    m_park->refresh();
}

// The argument must not refer to the value inside m_frame, because dropFrame() resets that before
// the fields are read.
void DesktopSessionPage::build(const Frame &frame)
{
    dropFrame();
    auto *side = new QWidget;
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    // A hidden notice takes no spacing.
    sideColumn->setSpacing(20);
    sideColumn->addWidget(new BrowserBlockNotice);
    m_blocked = new BlockedList(m_controller);
    sideColumn->addWidget(m_blocked);
    sideColumn->addWidget(m_park);
    // The card was hidden explicitly and would stay hidden in its new parent.
    m_park->show();

    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(new BlockingPausedBanner(m_controller));
    m_timer = new SessionTimerCard(m_controller, frame.strict);
    bodyColumn->addWidget(new DeskColumns(m_timer, side, sideWidth));

    QList<QWidget *> pills{blockingPill(frame.blockAllApps)};
    if (frame.strict)
        pills.append(strictPill());
    m_page = new DeskPage(frame.title, frame.subtitle, pills, body, true);
    layout()->addWidget(m_page);
    // The page is already on screen, so a child added now needs an explicit show to appear at
    // once.
    m_page->show();
    m_frame = frame;
}

void DesktopSessionPage::dropFrame()
{
    if (!m_page)
        return;
    // The park card outlives the frame, with the text typed into it.
    m_park->hide();
    // Has to come before the delete, since Qt destroys a widget's children along with it.
    m_park->setParent(this);
    delete m_page;
    // The timer card and the list were destroyed with the page, so their pointers are cleared too.
    // The empty m_frame makes the next refresh() with a session build again.
    m_page = nullptr;
    m_timer = nullptr;
    m_blocked = nullptr;
    m_frame.reset();
}
