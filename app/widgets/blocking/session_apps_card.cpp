/*
 * Lists the apps of the running session and rebuilds what it shows from the controller on each
 * refresh. The card decides which of its parts are visible, matches existing rows to apps by
 * package, fills each through SessionAppRow::set and puts them in the order of the app list. Rows
 * hold no session logic: they show or hide their parts from the values handed to them. The card
 * paints its own background and the dividers between rows, so it repaints after the rows change.
 */
#include "widgets/blocking/session_apps_card.h"

#include "desktop/elided_line.h"
#include "models/format_countdown.h"
#include "models/session_app.h"
#include "models/session_clock_text.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/blocking/block_more_apps_sheet.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"
#include "widgets/share_bar.h"
#include "widgets/text_action_button.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int collapsedRows = 4;

} // namespace

// Creates the parts for both the plain and the timed look once; set later only switches their
// visibility and content, so a row can change its look without being rebuilt.
SessionAppRow::SessionAppRow(const QString &package, QWidget *parent)
    : QWidget(parent)
    , m_package(package)
    , m_icon(new AppIcon({package, QString(), std::nullopt, 24, std::nullopt}))
    , m_name(new ElidedLine(Fonts::text(14.5, 600), &Desk::text))
    , m_unlock(new DeskTextLabel(QString(), Fonts::text(12), &Desk::mutedText))
    , m_countdown(new DeskTextLabel(QString(), Fonts::text(14, 700), &Desk::text))
    , m_lock(new IconView(MaterialIcons::lock, 18, Desk::mutedText()))
    , m_unlocked(new QLabel(u"\u2713 Unlocked"_s))
    , m_bar(new ShareBar(3, &Desk::sunkenFill))
    , m_fade(new QGraphicsOpacityEffect(this))
{
    setObjectName(u"session_app_"_s + package);
    m_unlocked->setFont(Fonts::text(12, 700));
    ThemedColor::follow(m_unlocked, QPalette::WindowText, [] { return AppColors::ink(Accent::green); });
    m_fade->setOpacity(0.55);
    m_fade->setEnabled(false);
    // The effect stays installed on the icon for the row's life, and set only enables or disables
    // it.
    m_icon->setGraphicsEffect(m_fade);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_icon);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_name);
    lines->addWidget(m_unlock);
    row->addLayout(lines, 1);
    row->addWidget(m_countdown);
    row->addWidget(m_unlocked);
    row->addWidget(m_lock);
    column->addLayout(row);
    column->addWidget(m_bar);
}

// Three looks come out of two flags. Not timed: a 24-pixel icon, the name and a lock. Timed and
// locked: a 32-pixel icon, unlock line, countdown, lock and bar. Timed and unlocked: a faded icon,
// the unlock line and the "Unlocked" label in place of countdown, lock and bar.
void SessionAppRow::set(const Shown &shown)
{
    m_timed = shown.timed;
    const double size = shown.timed ? 32 : 24;
    m_icon->setDescription({m_package, shown.emoji, appCategoryIcon(shown.category), size, std::nullopt});
    m_fade->setEnabled(shown.timed && !shown.locked);
    m_name->setText(shown.name);
    m_unlock->setVisible(shown.timed);
    m_unlock->setText(shown.unlockLine);
    m_countdown->setVisible(shown.timed && shown.locked);
    m_countdown->setText(shown.countdown);
    m_unlocked->setVisible(shown.timed && !shown.locked);
    // The exact opposite of the condition for m_unlocked, so a row shows either the lock or the
    // "Unlocked" label and never both.
    m_lock->setVisible(!shown.timed || shown.locked);
    m_bar->setVisible(shown.timed && shown.locked);
    m_bar->set(shown.remaining, QColor::fromRgba(Accent::blue));
}

QString SessionAppRow::name() const
{
    return m_name->text();
}

QString SessionAppRow::unlockLine() const
{
    // isHidden reports the row's own choice from set. isVisible would also be false while the card
    // or its window is not on screen, and the line would then read as missing.
    return m_unlock->isHidden() ? QString() : m_unlock->text();
}

QString SessionAppRow::countdown() const
{
    return m_countdown->isHidden() ? QString() : m_countdown->text();
}

bool SessionAppRow::barShown() const
{
    return !m_bar->isHidden();
}

SessionAppsCard::SessionAppsCard(VorezController &controller, std::function<void()> onViewAllowed, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_count(new DeskTextLabel(QString(), Fonts::text(12.5, 600), &Desk::mutedText))
    , m_allRow(new QWidget)
    , m_allText(new DeskTextLabel(QString(), Fonts::text(13.5), &Desk::text))
    , m_rowColumn(new QVBoxLayout)
    , m_more(new TextActionButton(QString()))
    , m_blockMore(new DeskButton(
          u"Block another app"_s, MaterialIcons::add,
          [this] { guarded(BlockMoreAppsSheet::show(this, m_controller), u"[SessionApps] add error: "_s); },
          std::nullopt, std::nullopt, 44))
{
    setObjectName(u"session_apps_card"_s);
    m_count->setObjectName(u"session_apps_locked_count"_s);
    m_more->setObjectName(u"session_apps_more"_s);
    m_blockMore->setObjectName(u"block_another_app"_s);
    m_allRow->setObjectName(u"phone_only_session_row"_s);
    m_allText->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new DeskTextLabel(u"Blocked Apps"_s, Fonts::text(16, 800), &Desk::text), 1);
    heading->addWidget(m_count);
    column->addLayout(heading);

    auto *allLine = new QHBoxLayout(m_allRow);
    allLine->setContentsMargins(0, 0, 0, 0);
    allLine->setSpacing(10);
    allLine->addWidget(new IconView(MaterialIcons::phone, 20, Desk::mutedText()));
    allLine->addWidget(m_allText, 1);
    auto *view = new DeskButton(u"View"_s, std::nullopt, std::move(onViewAllowed), std::nullopt, std::nullopt, 32);
    view->setObjectName(u"phone_only_session_view"_s);
    allLine->addWidget(view);
    column->addWidget(m_allRow);

    // The rows bring their own 8-pixel margins above and below, so they touch each other and a
    // divider can sit exactly on a row's top edge.
    m_rowColumn->setSpacing(0);
    column->addLayout(m_rowColumn);
    connect(m_more, &QAbstractButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        refresh();
    });
    column->addWidget(m_more, 0, Qt::AlignLeft);
    column->addWidget(m_blockMore);
    // Runs last because it shows and hides widgets created without a parent. By now the layouts
    // have adopted them; shown earlier, they would open as windows of their own.
    refresh();
}

void SessionAppsCard::refresh()
{
    const std::optional<VorezSession> &session = m_controller.activeSession();
    const QString sessionId = session ? session->id : QString();
    // The expanded state belongs to one session. A different id, or the end of the session,
    // collapses the list, while refreshes within the same session leave the user's choice alone.
    if (sessionId != m_sessionId) {
        m_sessionId = sessionId;
        m_expanded = false;
    }
    const bool blockAll = session && session->blockAllApps;
    const bool perApp = session && session->hasPerAppTimes();
    const QList<SessionApp> apps = session ? SessionApp::of(*session, m_controller.apps()) : QList<SessionApp>();
    // Counts over all apps of the session, not just the rows shown: with six apps of which two are
    // unlocked, the heading says "4 of 6 locked" even while the list is collapsed to four rows.
    const auto locked = std::count_if(apps.begin(), apps.end(), [](const SessionApp &app) { return app.isLocked(); });
    m_count->setVisible(perApp && !blockAll);
    m_count->setText(QString::number(locked) + u" of "_s + QString::number(apps.size()) + u" locked"_s);

    m_allRow->setVisible(blockAll);
    m_allText->setText(m_controller.phoneOnlyAllowedPackages().isEmpty()
            ? u"All apps blocked except Phone, Camera and payment apps"_s
            : u"All apps blocked except Phone, Camera, payment apps and yours"_s);
    m_blockMore->setVisible(!blockAll);

    // A session of every app shows no rows, so the rows left from before are all deleted below.
    // Otherwise four apps show as four rows, and five show as four rows with "+1 more" until
    // expanded.
    const qsizetype shown = blockAll ? 0 : (m_expanded || apps.size() <= collapsedRows ? apps.size() : collapsedRows);
    m_more->setVisible(!blockAll && apps.size() > collapsedRows);
    // With four apps or fewer the number would be zero or negative, but the button is hidden then.
    m_more->setText(m_expanded ? u"Show less"_s : u"+"_s + QString::number(apps.size() - collapsedRows) + u" more"_s);

    // Rows stay with their app as the order follows the clock.
    QList<SessionAppRow *> spare = m_rows;
    QList<SessionAppRow *> rows;
    for (qsizetype index = 0; index < shown; ++index) {
        const SessionApp &app = apps.at(index);
        // A matched row is taken out of spare, so it is used once and survives the deletion below.
        // An app without a row gets a new one.
        const auto found = std::find_if(
            spare.begin(), spare.end(), [&app](SessionAppRow *row) { return row->package() == app.packageName; });
        SessionAppRow *row = found != spare.end() ? *found : new SessionAppRow(app.packageName);
        if (found != spare.end())
            spare.erase(found);
        const bool isLocked = app.isLocked();
        // Adding 999 before dividing rounds the countdown up to whole seconds: 1 ms left counts as
        // 1 second, 1001 ms as 2, and 0 stays 0. A locked app therefore does not show zero while
        // time is left.
        row->set({.name = app.displayName(),
            .emoji = app.app ? app.app->iconEmoji : QString(),
            .category = app.app ? app.app->category : QString(),
            .timed = perApp,
            .locked = isLocked,
            .unlockLine = (isLocked ? u"Unlocks at "_s : u"Unlocked at "_s) + sessionClockText(app.unlocksAt),
            .countdown = formatCountdown((app.remainingMs() + 999) / 1000),
            .remaining = app.remainingFraction()});
        rows.append(row);
    }
    // What is still in spare belongs to apps no longer shown. Deleting a widget also takes it out
    // of the layout, so the positions checked next count only rows that stay.
    qDeleteAll(spare);
    for (int index = 0; index < rows.size(); ++index) {
        // Going from the front, each pass settles one position, and rows already in place are not
        // touched. From A, B, C to B, A, C only B moves: after it is inserted at 0, A is at 1 and
        // C at 2. A new row has index -1, so it is inserted here and becomes a child of the card.
        if (m_rowColumn->indexOf(rows.at(index)) != index) {
            m_rowColumn->removeWidget(rows.at(index));
            m_rowColumn->insertWidget(index, rows.at(index));
        }
    }
    m_rows = rows;
    // The dividers are painted by the card, not by the rows, so a change of order or of the timed
    // look needs a repaint of the card.
    update();
}

QString SessionAppsCard::lockedCount() const
{
    return m_count->isHidden() ? QString() : m_count->text();
}

QList<SessionAppRow *> SessionAppsCard::shownRows() const
{
    return m_rows;
}

void SessionAppsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Desk::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    // A divider above every timed row but the first.
    for (qsizetype index = 1; index < m_rows.size(); ++index) {
        if (!m_rows.at(index)->timed())
            continue;
        // Rows are direct children of the card, so their geometry is already in the coordinates
        // the painter uses.
        const QRect row = m_rows.at(index)->geometry();
        painter.fillRect(QRect(row.left(), row.top(), row.width(), 1), Desk::hairline());
    }
}
