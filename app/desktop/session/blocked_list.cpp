/*
 * Turns the controller's current session into a card that holds either one line of text or a row
 * per blocked program. The constructor builds the fixed widgets once; refresh() then reads the
 * session, picks the line or the entries, and hands the entries to the rows together with today's
 * counts. Rows are kept between calls as long as the packages and their order stay the same, so an
 * ordinary tick only changes their contents.
 */
#include "desktop/session/blocked_list.h"

#include "clock.h"
#include "desktop/session/blocked_list_row.h"
#include "models/day_key.h"
#include "models/session_app.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/blocking/block_more_apps_sheet.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_text_label.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BlockedList::BlockedList(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_message(new DeskTextLabel(QString(), Fonts::text(13.5), &Desk::mutedText))
{
    setObjectName(u"session_blocked_list"_s);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_message->setObjectName(u"session_blocked_message"_s);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(14);
    column->addLayout(m_rowsLayout);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_add = new DeskButton(
        u"Add"_s, MaterialIcons::add,
        [this] { guarded(BlockMoreAppsSheet::show(this, m_controller), u"[BlockedList] add error: "_s); }, std::nullopt,
        std::nullopt, 32);
    m_add->setObjectName(u"session_blocked_add"_s);
    layout->addWidget(new DeskCard(body, u"Blocked right now"_s, m_add));
    // Runs last because refresh() uses the message, the rows layout and the Add button.
    refresh();
}

void BlockedList::refresh()
{
    const std::optional<VorezSession> &session = m_controller.activeSession();
    QList<SessionApp> entries;
    QString message;
    // Tested before the empty list, so a session that blocks everything is not described as having
    // no programs.
    if (session && session->blockAllApps)
        message = u"Every program except Stellwick is blocked."_s;
    else if (session && session->blockedPackageNames.isEmpty())
        message = u"No programs in this session. Websites are still blocked in Chrome."_s;
    else if (session)
        entries = SessionApp::of(*session, m_controller.apps());
    // A session of every program takes no more.
    m_add->setVisible(session && !session->blockAllApps);
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());

    QStringList packages;
    for (const SessionApp &entry : entries)
        packages.append(entry.packageName);
    // Rows are made again only when the programs or their order change, not every second.
    if (packages != m_rowPackages) {
        // Deleting a row also takes it out of the layout. m_rows and m_rowPackages change together
        // here, because the last loop indexes m_rows by entry.
        qDeleteAll(m_rows);
        m_rows.clear();
        for (qsizetype index = 0; index < entries.size(); ++index) {
            auto *row = new BlockedListRow;
            m_rowsLayout->addWidget(row);
            row->show();
            m_rows.append(row);
        }
        m_rowPackages = packages;
    }
    const OrderedCounts today = m_controller.stats().blockedAppsByDay.value(dayKey(Clock::today()));
    const bool perProgramTimes = session && session->hasPerAppTimes();
    // Equal package lists have equal lengths, so each entry has its row. Counts are looked up by
    // display name, not by package.
    for (qsizetype index = 0; index < entries.size(); ++index)
        m_rows[index]->set(entries[index], today.value(entries[index].displayName()), perProgramTimes);
}
