/*
 * Shows the start-at-sign-in setting, a note about the tray and the websites section in one
 * column. The constructor builds the rows with the switch disabled, then starts readStartState(),
 * which asks the host and passes the result to showStartState(). Later presses on the switch or
 * the row go through toggle(), and m_launchAtStartup changes only when the host reports success.
 * Both coroutines may outlive the widget, so they check a QPointer after waiting and before
 * touching a member.
 */
#include "widgets/settings_list/desktop_protection_tiles.h"

#include "navigation/navigator.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/platform_caps.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "widgets/settings_list/desktop_websites_tiles.h"
#include "widgets/settings_list/settings_tile.h"
#include "widgets/toggle_switch.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr char16_t protectionPowerGlyph = 0xe8ac;
constexpr char16_t protectionTrayGlyph = 0xe30c;
const QString protectionLogPrefix = QStringLiteral("[Settings] start at sign-in: ");

// The 1 px line between rows, indented past the icon squares.
class ProtectionDivider final : public QWidget
{
public:
    ProtectionDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The first 70 px stay bare, so a 400 px wide row gets a 330 px line. That matches the
        // text start in the websites section: 16 margin + 40 square + 14 spacing.
        QPainter(this).fillRect(QRect(70, 0, width() - 70, 1), AppColors::pick(0xFF1E293B, 0xFFE2E8F0));
    }
};

} // namespace

DesktopProtectionTiles::DesktopProtectionTiles(QWidget *parent)
    : QWidget(parent)
    , m_switch(new ToggleSwitch)
{
    setObjectName(QStringLiteral("desktop_protection_tiles"));
    m_switch->setObjectName(QStringLiteral("settings_start_switch"));
    m_switch->setCheckable(true);
    // Stays disabled until showStartState() knows the current value.
    m_switch->setEnabled(false);
    // The switch shows what the host said; a press only asks for the other value.
    connect(m_switch, &QAbstractButton::clicked, this, [this] {
        // The click has already flipped the switch, so this restores the last known value. With
        // false known, a press goes back to off and asks for true; a second press before the
        // answer asks for true again.
        m_switch->setChecked(m_launchAtStartup.value_or(false));
        if (m_launchAtStartup)
            guarded(toggle(!*m_launchAtStartup), protectionLogPrefix);
    });
    m_start = new SettingsTile(
        protectionPowerGlyph, [] { return QColor::fromRgba(0xFF00D2FF); }, PlatformCaps::startAtLoginLabel(),
        QStringLiteral("Keeps schedules and block rules working after a restart. Stellwick starts in the tray."),
        std::nullopt, m_switch);
    m_start->setObjectName(QStringLiteral("settings_start_at_login"));
    auto *tray = new SettingsTile(
        protectionTrayGlyph, [] { return QColor::fromRgba(0xFF10B981); }, QStringLiteral("Runs in the tray"),
        QStringLiteral("Closing the window keeps Stellwick running. Quit from the tray icon, except during a "
                       "Strict session."));
    tray->setObjectName(QStringLiteral("settings_runs_in_tray"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_start);
    column->addWidget(new ProtectionDivider);
    column->addWidget(tray);
    column->addWidget(new ProtectionDivider);
    column->addWidget(new DesktopWebsitesTiles);
    // Comes last because a QCoro task starts running at once, and its result is shown through
    // m_start and m_switch, which must exist by then.
    guarded(readStartState(), protectionLogPrefix);
}

QCoro::Task<void> DesktopProtectionTiles::readStartState()
{
    // Lives in the coroutine's own frame, so it can still be read after the widget is gone.
    const QPointer<DesktopProtectionTiles> self(this);
    auto checking = DesktopBlockingChannel::isStoreInstall();
    const bool store = co_await checking;
    bool enabled = false;
    // A store install skips the second question and leaves enabled false; showStartState() then
    // hides the switch, so that value isn't displayed.
    if (!store) {
        auto reading = DesktopBlockingChannel::getLaunchAtStartup();
        enabled = co_await reading;
    }
    if (!self)
        co_return;
    m_storeInstall = store;
    m_launchAtStartup = enabled;
    showStartState();
}

// Needs m_launchAtStartup to be set, since the ordinary path dereferences it; readStartState()
// fills it just before the call.
void DesktopProtectionTiles::showStartState()
{
    if (m_storeInstall) {
        m_start->setTitle(QStringLiteral("Start with Windows"));
        m_start->setSubtitle(QStringLiteral("Turn on Stellwick in Windows Settings > Apps > Startup to keep schedules "
                                            "and block rules working after a restart."));
        m_switch->hide();
        // Removes the tap handler, leaving the row as a plain notice.
        m_start->setOnTap({});
        return;
    }
    m_switch->setEnabled(true);
    m_switch->setChecked(*m_launchAtStartup);
    // A tap on the row asks for the opposite value just as the switch does, but there is no flip
    // to undo.
    m_start->setOnTap([this] {
        if (m_launchAtStartup)
            guarded(toggle(!*m_launchAtStartup), protectionLogPrefix);
    });
}

QCoro::Task<void> DesktopProtectionTiles::toggle(bool value)
{
    const QPointer<DesktopProtectionTiles> self(this);
    auto changing = DesktopBlockingChannel::setLaunchAtStartup(value);
    const bool changed = co_await changing;
    if (!self)
        co_return;
    // On failure nothing needs restoring: the switch still shows the old value and
    // m_launchAtStartup was never changed. Only the message is left to show, if a navigator is
    // found.
    if (changed) {
        m_launchAtStartup = value;
        m_switch->setChecked(value);
        co_return;
    }
    if (Navigator *navigator = Navigator::of(this))
        auto shown
            = navigator->showSnackBar(SnackBar{QStringLiteral("Couldn't change that setting. Try again."), {}, 4000});
}
