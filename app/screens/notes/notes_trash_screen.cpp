/*
 * Lists the trash and keeps the page in step with the service. Each changed signal runs refresh(),
 * which gives the keyed list its keys and then hands every row its current entry. The empty state
 * and the list share the space below the bar, and one of the two is shown at a time. The rows and
 * emptyTrash() act on the service and do not touch the list themselves.
 */
#include "screens/notes/notes_trash_screen.h"

#include "clock.h"
#include "navigation/navigator.h"
#include "screens/notes/notes_trash_row.h"
#include "services/notes/notes_service.h"
#include "state/guarded_task.h"
#include "ui/fonts.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/keyed_row_list.h"
#include "widgets/notes/notes_confirm_dialog.h"
#include "widgets/notes/notes_empty_state.h"
#include "widgets/notes/notes_feedback.h"
#include "widgets/notes/notes_page_bar.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint64 trashDayMs = 86'400'000;

// Used twice in a refresh, to set the rows and to find them again, so it rests on the id alone and
// not on anything that can change. Folders and items share one prefix, so their ids must not
// clash.
QString trashKeyOf(const TrashEntry &entry)
{
    return QStringLiteral("trash-") + (entry.isFolder() ? entry.folder().folder.id : entry.item().entry.id());
}

} // namespace

NotesTrashScreen::NotesTrashScreen(NotesService &service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
{
    setObjectName(QStringLiteral("notes_trash"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_emptyButton = new QPushButton(QStringLiteral("Empty trash"));
    m_emptyButton->setObjectName(QStringLiteral("trash_empty_all"));
    m_emptyButton->setFlat(true);
    m_emptyButton->setCursor(Qt::PointingHandCursor);
    m_emptyButton->setFont(Fonts::text(14, 700));
    QPalette palette = m_emptyButton->palette();
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(0xFFEF4444));
    m_emptyButton->setPalette(palette);
    connect(m_emptyButton, &QPushButton::clicked, this,
        [this] { guarded(emptyTrash(), QStringLiteral("[NotesTrash] empty: ")); });
    column->addWidget(notesPageBar(this, QStringLiteral("trash"), QStringLiteral("Trash"), m_emptyButton));

    m_empty = new NotesEmptyState(0xe92e, QStringLiteral("Trash is empty"),
        QStringLiteral("Deleted notes, files and folders stay here for 30 days before they are gone for good."));
    m_empty->setObjectName(QStringLiteral("trash_empty"));
    column->addWidget(m_empty, 1);
    auto *caption = new QLabel(QStringLiteral("Items are deleted for good after 30 days."));
    caption->setObjectName(QStringLiteral("trash_caption"));
    caption->setFont(Fonts::text(12.5));
    ThemedColor::follow(caption, QPalette::WindowText, &Desk::mutedText);
    m_list = new KeyedRowList(10, caption);
    m_list->setObjectName(QStringLiteral("trash_list"));
    column->addWidget(m_list, 1);
    connect(&m_service, &ChangeNotifier::changed, this, &NotesTrashScreen::refresh);
    // Fills the page at once, since the signal only reports later changes.
    refresh();
}

QCoro::Task<void> NotesTrashScreen::open(QWidget *context, NotesService &service)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    co_await navigator->push(new NotesTrashScreen(service));
}

QString NotesTrashScreen::deletedLabel(qint64 trashedAtMs)
{
    // Whole division drops the part day: 23 hours gives 0 and "Deleted today", 47 hours gives 1
    // and "Deleted yesterday", 49 hours gives 2. A time ahead of the clock also reads as today.
    const qint64 days = (Clock::nowMs() - trashedAtMs) / trashDayMs;
    if (days < 1)
        return QStringLiteral("Deleted today");
    if (days == 1)
        return QStringLiteral("Deleted yesterday");
    return QStringLiteral("Deleted %1 days ago").arg(days);
}

QString NotesTrashScreen::daysLeftLabel(int days)
{
    if (days < 1)
        return QStringLiteral("deleted soon");
    if (days == 1)
        return QStringLiteral("1 day left");
    return QStringLiteral("%1 days left").arg(days);
}

void NotesTrashScreen::refresh()
{
    // The trash is read only once the service is ready; until then the page shows its empty state.
    const QList<TrashEntry> entries
        = m_service.status() == NotesStatus::ready ? m_service.trashEntries() : QList<TrashEntry>();
    m_emptyButton->setVisible(!entries.isEmpty());
    m_empty->setVisible(entries.isEmpty());
    m_list->setVisible(!entries.isEmpty());
    QStringList keys;
    for (const TrashEntry &entry : entries)
        keys.append(trashKeyOf(entry));
    // The factory ignores the key: a new row starts blank and the loop below fills it.
    m_list->setRows(keys, [this](const QString &) { return new NotesTrashRow(m_service); });
    // Runs after setRows(), when each key has its row. The cast holds because the factory above
    // makes nothing but NotesTrashRow.
    for (const TrashEntry &entry : entries)
        static_cast<NotesTrashRow *>(m_list->row(trashKeyOf(entry)))->setEntry(entry);
}

QCoro::Task<void> NotesTrashScreen::emptyTrash()
{
    const QPointer<NotesTrashScreen> self(this);
    auto asking = NotesConfirmDialog::show(this, QStringLiteral("Empty trash?"),
        QStringLiteral("Everything in the trash will be deleted for good. This can't be undone."),
        QStringLiteral("Empty trash"));
    const bool confirmed = co_await std::move(asking);
    // The screen may be gone or hidden by the time the answer comes. The pointer is tested before
    // anything is read through this, and a hidden screen deletes nothing.
    if (!confirmed || !self || !self->isVisible())
        co_return;
    NotesFeedback::run(this, m_service.emptyTrash());
}
