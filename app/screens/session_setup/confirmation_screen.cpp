/*
 * Shows what is about to be blocked and starts the session once the user confirms. The constructor
 * builds the widgets once; refresh() then fills them from the controller and the strict switch,
 * and runs again whenever either changes. The start button runs startWithPermissions(), a
 * coroutine that asks the gate, starts the session and returns to the first page. It can outlive
 * the screen while it waits, so it checks after each wait that the screen still exists.
 */
#include "screens/session_setup/confirmation_screen.h"

#include "debug_log.h"
#include "navigation/navigator.h"
#include "screens/session_setup/session_setup_texts.h"
#include "screens/session_setup/session_start_gate.h"
#include "screens/session_setup/setup_parts.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/centred_scroll.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"
#include "widgets/glass_card.h"
#include "widgets/icon_view.h"
#include "widgets/logo_mark.h"
#include "widgets/toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The summary lists this many apps by name and counts the rest in one line.
constexpr int confirmationShownApps = 4;

QList<AppInfo> blockedAppsOf(const VorezController &controller)
{
    QList<AppInfo> blocked;
    for (const AppInfo &app : controller.apps()) {
        if (app.isBlocked)
            blocked.append(app);
    }
    return blocked;
}

// A session held by the controller counts only while it is effectively active; one that no longer
// is does not hold back a new start.
bool confirmationSessionActive(const VorezController &controller)
{
    return controller.activeSession() && controller.activeSession()->isEffectivelyActive();
}

QWidget *confirmationDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    // A plain frame paints no background of its own, so the fill and the Window colour together
    // make the line visible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Desk::hairline());
    line->setPalette(palette);
    return line;
}

// One blocked app of the summary: its icon, its name and a lock.
QWidget *confirmationAppRow(const AppInfo &app)
{
    auto *row = new QWidget;
    row->setObjectName(u"confirmation_app_"_s + app.packageName);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    line->addWidget(new AppIcon({app.packageName, app.iconEmoji, appCategoryIcon(app.category), 24, std::nullopt}));
    line->addWidget(setupLabel(app.name, 14, 600, &Desk::text), 1);
    line->addWidget(new IconView(MaterialIcons::lock, 16, Desk::mutedText()));
    return row;
}

} // namespace

ConfirmationScreen::ConfirmationScreen(VorezController &controller, int minutes, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_minutes(minutes)
    , m_goal(SessionSetupTexts::goalFor(controller.learningTrack()))
{
    setObjectName(u"confirmation_screen"_s);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(setupAppBar(QString()));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(16);

    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(8);
    headerColumn->addWidget(new LogoMark(52, 14, false), 0, Qt::AlignHCenter);
    auto *title = setupLabel(u"Ready to Lock In"_s, 24, 900, &Desk::text);
    title->setAlignment(Qt::AlignHCenter);
    headerColumn->addWidget(title);
    auto *line
        = setupLabel(u"The apps you picked will be blocked until the timer ends."_s, 14, 400, &Desk::mutedText, true);
    line->setAlignment(Qt::AlignHCenter);
    headerColumn->addWidget(line);
    column->addWidget(new GlassCard(header, QMargins(20, 20, 20, 20)));
    column->addWidget(new GlassCard(buildSummary(), QMargins(18, 16, 18, 16)));

    const QString length = SessionSetupTexts::formatDuration(m_minutes);
    // The length in the button's text is set once, as the minutes cannot change while this page is
    // open.
    m_start = new CustomButton(
        u"Start Vorez (%1)"_s.arg(length),
        [this] { guarded(startWithPermissions(), u"[ConfirmationScreen] start: "_s); }, MaterialIcons::lockClock);
    m_start->setObjectName(u"confirmation_start"_s);
    column->addWidget(m_start);
    m_footer = setupLabel(QString(), 13, 500, &Desk::mutedText, true);
    m_footer->setObjectName(u"confirmation_footer"_s);
    m_footer->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_footer);
    column->addStretch(1);

    QScrollArea *scroll = plainScroll(content);
    page->addWidget(scroll, 1);

    // Connected last, after every widget that refresh() writes to has been made. The call that
    // follows fills the labels, which were created empty.
    connect(&m_controller, &ChangeNotifier::changed, this, &ConfirmationScreen::refresh);
    refresh();
}

QWidget *ConfirmationScreen::buildSummary()
{
    auto *summary = new QWidget;
    auto *column = new QVBoxLayout(summary);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    m_blockedTitle = setupLabel(QString(), 15, 800, &Desk::text);
    m_blockedTitle->setObjectName(u"confirmation_blocked_title"_s);
    head->addWidget(m_blockedTitle, 1);
    auto *length = setupLabel(SessionSetupTexts::formatDuration(m_minutes), 15, 800, &Desk::accentText);
    length->setObjectName(u"confirmation_length"_s);
    head->addWidget(length);
    column->addLayout(head);
    m_appColumn = new QVBoxLayout;
    m_appColumn->setSpacing(6);
    column->addLayout(m_appColumn);
    m_more = setupLabel(QString(), 13, 600, &Desk::mutedText);
    m_more->setObjectName(u"confirmation_more"_s);
    column->addWidget(m_more);
    column->addWidget(confirmationDivider());

    auto *strictRow = new QHBoxLayout;
    strictRow->setSpacing(12);
    strictRow->addWidget(new IconView(MaterialIcons::bolt, 22, QColor::fromRgba(Accent::amber)), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(setupLabel(u"Strict mode: no early exit"_s, 14.5, 700, &Desk::text, true));
    texts->addWidget(
        setupLabel(u"You can't unlock an app or stop early until the timer ends"_s, 12.5, 400, &Desk::mutedText, true));
    strictRow->addLayout(texts, 1);
    m_strict = new ToggleSwitch;
    m_strict->setObjectName(u"confirmation_strict"_s);
    // Strict mode is the default. The switch is set before its signal is connected because
    // refresh() also writes to the footer, which the constructor creates only after this summary;
    // a signal at this point would reach a null label.
    m_strict->setChecked(true);
    connect(m_strict, &QAbstractButton::toggled, this, &ConfirmationScreen::refresh);
    strictRow->addWidget(m_strict, 0, Qt::AlignVCenter);
    column->addLayout(strictRow);
    return summary;
}

bool ConfirmationScreen::strict() const
{
    return m_strict->isChecked();
}

void ConfirmationScreen::refresh()
{
    const QList<AppInfo> blocked = blockedAppsOf(m_controller);
    m_blockedTitle->setText(u"Blocked Apps (%1)"_s.arg(blocked.size()));
    // The rows are made again only when the first apps change (picked elsewhere meanwhile).
    QStringList shown;
    // Only the packages of the rows on view are compared, so a change further down the list
    // updates the counts but leaves the rows alone.
    for (qsizetype index = 0; index < qMin<qsizetype>(blocked.size(), confirmationShownApps); ++index)
        shown.append(blocked.at(index).packageName);
    if (shown != m_shownApps) {
        m_shownApps = shown;
        // Deleting a row also takes it out of the layout. The list must be cleared with it, or the
        // next change would delete the same rows twice.
        qDeleteAll(m_appRows);
        m_appRows.clear();
        for (qsizetype index = 0; index < shown.size(); ++index) {
            // The index fits both lists, since the shown packages were copied from the front of
            // the blocked apps.
            QWidget *row = confirmationAppRow(blocked.at(index));
            m_appColumn->addWidget(row);
            m_appRows.append(row);
        }
    }
    // With 6 blocked apps this reads "+ 2 more apps protected". With 4 or fewer the number would
    // be zero or negative, and the next line hides the label.
    m_more->setText(u"+ %1 more apps protected"_s.arg(blocked.size() - confirmationShownApps));
    m_more->setVisible(blocked.size() > confirmationShownApps);
    m_footer->setText(strict() ? u"Strict Mode enabled: apps will remain locked for the full duration."_s
                               : u"Standard Mode: you can solve a micro-puzzle to exit."_s);
}

// Flag and button change together: the disabled button stops further clicks, and the flag stops
// direct calls of startWithPermissions().
void ConfirmationScreen::setStarting(bool starting)
{
    m_starting = starting;
    m_start->setEnabled(!starting);
}

QCoro::Task<void> ConfirmationScreen::startWithPermissions()
{
    if (m_starting)
        co_return;
    // Set before the first wait, so that a second call made while the gate is asking returns at
    // once. Every later way out that leaves the screen alive has to reset it, or the button would
    // stay disabled.
    setStarting(true);
    // The screen can be closed during a wait, after which no member may be touched. The guarded
    // pointer shows whether it is gone, and the local reference reaches the controller without
    // going through the screen.
    const QPointer<ConfirmationScreen> self(this);
    VorezController &controller = m_controller;
    try {
        // The apps are collected before the gate asks, so the session blocks those chosen at the
        // time of the tap, even if the selection changes during the wait. Strict mode is read only
        // afterwards, from the switch.
        const QList<AppInfo> blocked = blockedAppsOf(controller);
        auto asking = SessionStartGate::ask(controller);
        const bool allowed = co_await asking;
        if (!self)
            co_return;
        // A refusal keeps the page open with the button enabled, so the user can try again.
        if (!allowed) {
            setStarting(false);
            co_return;
        }
        // A running session is never replaced from here: that would drop it unrecorded and
        // could swap a strict session for one that can be left. The flow ends as a start would.
        if (!confirmationSessionActive(controller)) {
            QStringList packages;
            for (const AppInfo &app : blocked)
                packages.append(app.packageName);
            auto starting = controller.startSession(SessionSetupTexts::activityFor(m_goal), packages, m_minutes,
                strict() ? VorezMode::force : VorezMode::normal, m_goal);
            co_await starting;
            if (!self)
                co_return;
        }
    } catch (const std::exception &error) {
        // Logging needs nothing from the screen, so a failure is recorded even when the page has
        // been closed; only the button's reset depends on it.
        debugLog(u"[ConfirmationScreen] start failed: "_s + QString::fromUtf8(error.what()));
        if (self)
            setStarting(false);
        co_return;
    }
    // Reached after a start and also when a session was already running. The screen is known to
    // exist here, because nothing has waited since the last check.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popToFirst();
    // Going back to the first page can destroy this screen, so it is checked once more before the
    // flag is reset.
    if (self)
        setStarting(false);
}

void ConfirmationScreen::paintEvent(QPaintEvent *)
{
    paintSetupBackground(this);
}
