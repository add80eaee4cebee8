/*
 * Shows whether the program starts at sign-in and lets the user change it, by a click on the
 * switch or anywhere on the card. read() and write() are coroutines that wait for the host, store
 * the outcome in m_on and m_packaged and call refresh(), which sets the widgets from those fields.
 * m_on stays empty until a first read ends, and until then canWrite() refuses changes. The write
 * counter and the busy flag keep a late read from overwriting a newer write.
 */
#include "desktop/schedule/schedule_startup_card.h"

#include "clock.h"
#include "desktop/schedule/desk_schedule_texts.h"
#include "navigation/navigator.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/platform_caps.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/themed_color.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString startupErrorPrefix = u"[SchedulePage] launch at sign-in error: "_s;

QColor startupAmber(double opacity)
{
    QColor color = QColor::fromRgba(0xFFF59E0B);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

ScheduleStartupCard::ScheduleStartupCard(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(PlatformCaps::startAtLoginLabel()))
    , m_text(new QLabel)
    , m_switch(new ToggleSwitch)
{
    setObjectName(u"schedule_startup_card"_s);
    m_title->setObjectName(u"schedule_startup_title"_s);
    m_title->setFont(deskButtonText(700, 14));
    m_text->setObjectName(u"schedule_startup_text"_s);
    m_text->setFont(deskButtonText(400, 12));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    ThemedColor::follow(m_title, QPalette::WindowText, &Desk::text);
    ThemedColor::follow(m_text, QPalette::WindowText, &Desk::mutedText);
    m_switch->setObjectName(u"schedule_startup_switch"_s);
    m_switch->setOnTrackColor(QColor::fromRgba(Accent::deepIndigo));
    m_switch->setAccessibleName(m_title->text());
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(m_title);
    lines->addWidget(m_text);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(12);
    row->addLayout(lines, 1);
    row->addWidget(m_switch, 0, Qt::AlignTop);
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool checked) {
        // The button has already flipped itself when clicked arrives, so it is put back first;
        // refresh() moves it once m_on has changed. setChecked does not emit clicked, so this does
        // not loop.
        m_switch->setChecked(!checked);
        guarded(write(checked), startupErrorPrefix);
    });
    refresh();
}

QString ScheduleStartupCard::text() const
{
    return DeskScheduleTexts::startupText(m_packaged, m_on == true, PlatformCaps::trayName());
}

void ScheduleStartupCard::rereadIfStale()
{
    // An empty m_readAt means that no read has begun, so the first call reads at once.
    if (!m_readAt || Clock::monotonicMs() - *m_readAt >= rereadAfterMs)
        guarded(read(), startupErrorPrefix);
}

QCoro::Task<void> ScheduleStartupCard::read()
{
    // The card may be deleted during a co_await; after one, members are reached only through this
    // pointer once it has been checked.
    QPointer<ScheduleStartupCard> self(this);
    // Set at the start, not the end, so notices that arrive while the host is still answering do
    // not each start another read.
    m_readAt = Clock::monotonicMs();
    const int writes = m_writes;
    auto storeCheck = DesktopBlockingChannel::isStoreInstall();
    const bool packaged = co_await std::move(storeCheck);
    bool on = false;
    // A packaged install is not asked for the setting; on stays false and refresh() hides the
    // switch.
    if (!packaged && self) {
        auto reading = DesktopBlockingChannel::getLaunchAtStartup();
        on = co_await std::move(reading);
    }
    // A changed count means a write began after this read did, even if it has ended by now. The
    // busy flag catches the other case, a read that began while a write was already running and so
    // saw the same count.
    if (!self || self->m_writes != writes || self->m_busy)
        co_return;
    // On the first read m_on is empty, which differs even from false, so refresh() runs and can
    // enable the switch.
    if (self->m_packaged == packaged && self->m_on == on)
        co_return;
    self->m_packaged = packaged;
    self->m_on = on;
    self->refresh();
}

QCoro::Task<void> ScheduleStartupCard::write(bool enabled)
{
    if (!canWrite())
        co_return;
    QPointer<ScheduleStartupCard> self(this);
    // Raised before the first suspension, so a read already under way finds the count changed when
    // it resumes.
    ++m_writes;
    m_busy = true;
    refresh();
    auto writing = DesktopBlockingChannel::setLaunchAtStartup(enabled);
    const bool ok = co_await std::move(writing);
    if (!self)
        co_return;
    self->m_busy = false;
    // After a failure m_on keeps its old value, and the refresh() below enables the switch again
    // in its former position.
    if (ok)
        self->m_on = enabled;
    self->refresh();
    if (!ok) {
        if (Navigator *navigator = Navigator::of(self))
            navigator->showSnackBar({.text = u"Couldn't change that setting. Try again."_s, .durationMs = 4000});
    }
}

void ScheduleStartupCard::refresh()
{
    m_text->setText(text());
    m_switch->setVisible(!m_packaged);
    m_switch->setChecked(m_on == true);
    m_switch->setEnabled(canWrite());
    setCursor(canWrite() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ScheduleStartupCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the card and released outside does nothing. canWrite() also
    // guarantees that m_on holds a value for the dereference below.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && canWrite())
        guarded(write(!*m_on), startupErrorPrefix);
}

void ScheduleStartupCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A setting not yet read counts as a warning too, since an empty m_on is not equal to true.
    const bool warn = warns();
    painter.setPen(QPen(warn ? startupAmber(0.35) : Desk::hairline(), 1));
    painter.setBrush(warn ? startupAmber(AppColors::isDark() ? 0.08 : 0.07) : Desk::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
