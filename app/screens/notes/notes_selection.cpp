/*
 * Keeps the ids picked on a screen of entries, the bar that acts on them and the actions
 * themselves. A pick changes the id set and emits changed; the screen's redraw then calls prune()
 * and refreshBar() with what it lists, and the latter stores the picked entries for the buttons.
 * An action takes what it needs from those entries, clears the selection, calls the service and
 * reports on a message host that can outlast the screen. Actions that wait for a menu or sheet
 * check afterwards that the screen still exists.
 */
#include "screens/notes/notes_selection.h"

#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "navigation/route.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "screens/notes/note_editor_screen.h"
#include "services/notes/notes_service.h"
#include "services/notes/stored_file.h"
#include "services/notes/vault_platform.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"
#include "widgets/notes/folder_picker_sheet.h"
#include "widgets/notes/note_color_sheet.h"
#include "widgets/notes/notes_feedback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr char16_t selectionPinGlyph = 0xf10d;
constexpr char16_t selectionPaletteGlyph = 0xe40a;
constexpr char16_t selectionMoveGlyph = 0xe2c8;
constexpr char16_t selectionDeleteGlyph = 0xe872;
constexpr char16_t selectionMoreGlyph = 0xe5d4;
constexpr char16_t selectionArchiveGlyph = 0xe149;
constexpr char16_t selectionShareGlyph = 0xe80d;

enum class SelectionMenuItem { move, archive, share };

// The bar's surface: the notes screens' card colour.
class SelectionBarSurface final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    }
};

QStringList idsOf(const QList<VaultEntry> &entries)
{
    QStringList ids;
    for (const VaultEntry &entry : entries)
        ids.append(entry.id());
    return ids;
}

} // namespace

// Messages go on the content of the navigator's first route, at the bottom of the stack, so they
// can stay up when the page that caused them closes. Without a navigator, a route or its content,
// the screen itself is used.
QWidget *notesMessageHost(QWidget *screen)
{
    Navigator *navigator = Navigator::of(screen);
    if (!navigator || navigator->routes().isEmpty())
        return screen;
    QWidget *first = navigator->routes().first()->content();
    return first ? first : screen;
}

NotesSelection::NotesSelection(QWidget *screen, NotesService &notes)
    : QObject(screen)
    , m_screen(screen)
    , m_notes(notes)
{
    // Created without a parent. The frame that puts bar() in its layout becomes its parent and so
    // its owner.
    m_bar = new SelectionBarSurface;
    m_bar->setObjectName(QStringLiteral("notes_selection_bar"));
    // The surface and the glyphs read the theme when they paint.
    connect(&AppColors::instance(), &AppColors::changed, m_bar, qOverload<>(&QWidget::update));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(2);
    auto *cancel = new GlyphButton(
        MaterialIcons::close, QStringLiteral("Cancel selection"), [this] { clear(); }, 40);
    cancel->setObjectName(QStringLiteral("selection_cancel"));
    row->addWidget(cancel);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("selection_title"));
    m_title->setFont(Fonts::text(18, 800));
    m_title->setTextFormat(Qt::PlainText);
    ThemedColor::follow(m_title, QPalette::WindowText, &Desk::text);
    // A label without word wrap otherwise needs at least the width of its text. The lower minimum
    // lets the title shrink before the buttons run out of room on a narrow screen.
    m_title->setMinimumWidth(40);
    row->addWidget(m_title, 1);
    m_pin = new GlyphButton(
        selectionPinGlyph, QStringLiteral("Pin"),
        [this] {
            // Pins unless every entry is pinned already: two pinned and one not gives three
            // pinned, and a second press unpins all three. refreshBar() uses the same rule for the
            // tooltip, so change both together.
            bool allPinned = !m_shown.isEmpty();
            for (const VaultEntry &entry : std::as_const(m_shown))
                allPinned = allPinned && entry.pinned();
            pinSelected(m_shown, !allPinned);
        },
        40);
    m_pin->setObjectName(QStringLiteral("selection_pin"));
    m_color = new GlyphButton(
        selectionPaletteGlyph, QStringLiteral("Colour"), [this] { colorSelected(m_shown); }, 40);
    m_color->setObjectName(QStringLiteral("selection_color"));
    m_move = new GlyphButton(
        selectionMoveGlyph, QStringLiteral("Move"), [this] { moveSelected(m_shown); }, 40);
    m_move->setObjectName(QStringLiteral("selection_move"));
    auto *trash = new GlyphButton(
        selectionDeleteGlyph, QStringLiteral("Move to Trash"), [this] { trashSelected(m_shown); }, 40);
    trash->setObjectName(QStringLiteral("selection_trash"));
    m_more = new GlyphButton(
        selectionMoreGlyph, QStringLiteral("More"), [this] { openMenu(); }, 40);
    m_more->setObjectName(QStringLiteral("selection_more"));
    for (QWidget *button : {static_cast<QWidget *>(m_pin), static_cast<QWidget *>(m_color),
             static_cast<QWidget *>(m_move), static_cast<QWidget *>(trash), static_cast<QWidget *>(m_more)})
        row->addWidget(button);
    m_bar->hide();
}

void NotesSelection::clear()
{
    // Staying silent when nothing is selected lets a redraw call clear() without starting an
    // endless round of signals.
    if (m_ids.isEmpty())
        return;
    m_ids.clear();
    Q_EMIT changed();
}

void NotesSelection::toggle(const QString &id)
{
    // remove() returns false if the id wasn't in the set, and only then is it added.
    if (!m_ids.remove(id))
        m_ids.insert(id);
    Q_EMIT changed();
}

// Keeps only the selected ids that are still listed. It doesn't emit changed, because the screen
// calls it in the middle of the redraw which that signal would start again.
void NotesSelection::prune(const QList<VaultEntry> &entries)
{
    if (m_ids.isEmpty())
        return;
    QSet<QString> kept;
    for (const VaultEntry &entry : entries) {
        if (m_ids.contains(entry.id()))
            kept.insert(entry.id());
    }
    m_ids = kept;
}

void NotesSelection::onEntryTap(const VaultEntry &entry)
{
    if (selecting()) {
        toggle(entry.id());
        return;
    }
    if (entry.isNote())
        guarded(NoteEditorScreen::open(m_screen, m_notes, entry.note().id), QStringLiteral("[Notes] open: "));
    else
        guarded(FileViewerScreen::open(m_screen, m_notes, entry.file()), QStringLiteral("[Notes] open file: "));
}

// The first long press starts a selection; during one it adds or removes, just as a tap does.
void NotesSelection::onEntryLongPress(const VaultEntry &entry)
{
    toggle(entry.id());
}

// Changes what "back" does on the route: the first one clears a selection, the next one closes the
// page. The handler takes the place of the usual pop, so it has to remove the route itself.
void NotesSelection::guardRoute(Route *route)
{
    if (!route)
        return;
    const QPointer<Route> guardedRoute(route);
    route->setPopHandler([this, guardedRoute] {
        if (selecting()) {
            clear();
            return;
        }
        Navigator *navigator = Navigator::of(m_screen);
        if (navigator && guardedRoute)
            navigator->removeRoute(guardedRoute);
    });
}

// The result follows the order of the list, not the order of picking, which a set doesn't keep.
// That decides which colour colorSelected() starts with and the order of shared texts.
QList<VaultEntry> NotesSelection::selectedOf(const QList<VaultEntry> &entries) const
{
    QList<VaultEntry> selected;
    for (const VaultEntry &entry : entries) {
        if (m_ids.contains(entry.id()))
            selected.append(entry);
    }
    return selected;
}

// Stores the entries that the buttons will act on, so it must run after each change of the list or
// the selection. Both flags start as false for an empty selection; otherwise "all pinned" would
// hold for nothing and the button would say "Unpin".
void NotesSelection::refreshBar(const QList<VaultEntry> &entries)
{
    m_shown = selectedOf(entries);
    bool allNotes = !m_shown.isEmpty();
    bool allPinned = !m_shown.isEmpty();
    for (const VaultEntry &entry : std::as_const(m_shown)) {
        allNotes = allNotes && entry.isNote();
        allPinned = allPinned && entry.pinned();
    }
    // Below 360 pixels the Move button gives up its place and openMenu() offers Move instead. Both
    // places test the same width and must agree, or Move would show twice or not at all.
    const bool narrow = m_screen->width() < 360;
    m_title->setText(QString::number(m_shown.size()) + QStringLiteral(" selected"));
    m_pin->setToolTip(allPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"));
    m_pin->setAccessibleName(m_pin->toolTip());
    m_color->setVisible(allNotes);
    m_move->setVisible(!narrow);
}

QCoro::Task<void> NotesSelection::openMenu()
{
    // A redraw can replace m_shown while the menu is open. The copy makes the choice apply to what
    // was selected when the menu opened.
    const QList<VaultEntry> selected = m_shown;
    bool allNotes = !selected.isEmpty();
    for (const VaultEntry &entry : selected)
        allNotes = allNotes && entry.isNote();
    QList<MenuItem> items;
    if (m_screen->width() < 360)
        items.append({SelectionMenuItem::move, QStringLiteral("Move"), selectionMoveGlyph, true, false, false,
            QStringLiteral("selection_menu_move")});
    if (allNotes)
        items.append({SelectionMenuItem::archive, QStringLiteral("Archive"), selectionArchiveGlyph, true, false, false,
            QStringLiteral("selection_menu_archive")});
    items.append({SelectionMenuItem::share, QStringLiteral("Share"), selectionShareGlyph, true, false, false,
        QStringLiteral("selection_menu_share")});
    // This object is a child of the screen, so if the screen is still there after the wait, so is
    // "this".
    const QPointer<QWidget> screen(m_screen);
    auto choosing = PopupMenu::showUnder<SelectionMenuItem>(m_more, items, QStringLiteral("selection_menu"));
    const std::optional<SelectionMenuItem> choice = co_await std::move(choosing);
    if (!choice || !screen)
        co_return;
    switch (*choice) {
    case SelectionMenuItem::move:
        moveSelected(selected);
        break;
    case SelectionMenuItem::archive:
        archiveSelected(selected);
        break;
    case SelectionMenuItem::share:
        shareSelected(selected);
        break;
    }
}

// From the bar, the list passed in is m_shown itself and is read after clear(). It is still whole
// then, because the frame doesn't refresh the bar once nothing is selected.
void NotesSelection::pinSelected(const QList<VaultEntry> &selected, bool pinned)
{
    QWidget *host = notesMessageHost(m_screen);
    clear();
    NotesFeedback::run(host, m_notes.setPinned(idsOf(selected), pinned));
}

// Takes the list by value, as the other waiting actions do: a reference could point to a list that
// has changed or gone by the time the coroutine resumes.
QCoro::Task<void> NotesSelection::colorSelected(QList<VaultEntry> selected)
{
    const QPointer<QWidget> host(notesMessageHost(m_screen));
    QStringList ids;
    QString firstColor;
    for (const VaultEntry &entry : selected) {
        if (!entry.isNote())
            continue;
        // No ids yet means this is the first note, and its colour is what the sheet starts with. A
        // blue note listed above a red one opens it on blue.
        if (ids.isEmpty())
            firstColor = entry.note().colorKey;
        ids.append(entry.id());
    }
    if (ids.isEmpty())
        co_return;
    const QPointer<QWidget> screen(m_screen);
    NotesService &notes = m_notes;
    auto picking = NoteColorSheet::show(m_screen, firstColor);
    const std::optional<QString> key = co_await std::move(picking);
    if (!key || !screen)
        co_return;
    // Cleared only after a colour was picked, so closing the sheet without a choice leaves the
    // selection as it was.
    clear();
    NotesFeedback::run(host, notes.setColor(ids, *key));
}

QCoro::Task<void> NotesSelection::moveSelected(QList<VaultEntry> selected)
{
    const QPointer<QWidget> host(notesMessageHost(m_screen));
    // Collects the different folders the entries lie in. Three entries from one folder give one
    // place, which the picker gets as the current folder. Entries from two folders, or one inside
    // a folder and one outside, give two places and so no current folder.
    QSet<std::optional<QString>> places;
    for (const VaultEntry &entry : selected)
        places.insert(entry.folderId());
    const std::optional<QString> current = places.size() == 1 ? *places.begin() : std::nullopt;
    const QPointer<QWidget> screen(m_screen);
    NotesService &notes = m_notes;
    auto picking = FolderPickerSheet::show(m_screen, notes, current);
    const std::optional<FolderChoice> choice = co_await std::move(picking);
    if (!choice || !screen)
        co_return;
    const QStringList ids = idsOf(selected);
    clear();
    NotesFeedback::run(host, notes.move(ids, choice->folderId));
    // One entry put in the folder Work gives "Moved to Work"; three taken out of their folders
    // give "Moved 3 items out of folders".
    QString message = ids.size() == 1
        ? QStringLiteral("Moved")
        : QString(QStringLiteral("Moved ") + QString::number(ids.size()) + QStringLiteral(" items"));
    const std::optional<NoteFolder> folder = notes.folderById(choice->folderId);
    message += folder ? QString(QStringLiteral(" to ") + folder->name) : QStringLiteral(" out of folders");
    NotesFeedback::show(host, message);
}

void NotesSelection::trashSelected(const QList<VaultEntry> &selected)
{
    const QStringList ids = idsOf(selected);
    if (ids.isEmpty())
        return;
    // The pinned ids are noted before the entries go to the trash, so that undo can pin the same
    // ones again.
    QStringList pinnedIds;
    for (const VaultEntry &entry : selected) {
        if (entry.pinned())
            pinnedIds.append(entry.id());
    }
    const QPointer<QWidget> host(notesMessageHost(m_screen));
    // Undo may be tapped when the screen and this object are gone, so it captures the service and
    // a weak host, and not "this".
    NotesService *notes = &m_notes;
    clear();
    NotesFeedback::run(host, notes->trash(ids));
    NotesFeedback::show(host,
        ids.size() == 1
            ? QStringLiteral("Moved to Trash")
            : QString(QStringLiteral("Moved ") + QString::number(ids.size()) + QStringLiteral(" items to Trash")),
        [host, notes, ids, pinnedIds] {
            // The coroutine lambda captures nothing and gets its values as parameters. Parameters
            // are copied into the coroutine and last until it ends, while captures would live in
            // the lambda object, which is gone after this statement.
            NotesFeedback::run(
                host, [](NotesService *service, QStringList restored, QStringList pinned) -> QCoro::Task<void> {
                    auto restoring = service->restore(restored);
                    // Pinning waits for the restore to finish, so it works on entries that are
                    // back in place.
                    co_await std::move(restoring);
                    if (!pinned.isEmpty()) {
                        auto pinning = service->setPinned(pinned, true);
                        co_await std::move(pinning);
                    }
                }(notes, ids, pinnedIds));
        });
}

// Files are passed over, so the message counts notes only. If no note is left, it returns before
// clear() and the selection stays.
void NotesSelection::archiveSelected(const QList<VaultEntry> &selected)
{
    QStringList noteIds;
    QStringList pinnedIds;
    for (const VaultEntry &entry : selected) {
        if (!entry.isNote())
            continue;
        noteIds.append(entry.id());
        if (entry.pinned())
            pinnedIds.append(entry.id());
    }
    if (noteIds.isEmpty())
        return;
    const QPointer<QWidget> host(notesMessageHost(m_screen));
    NotesService *notes = &m_notes;
    clear();
    NotesFeedback::run(host, notes->setArchived(noteIds, true));
    NotesFeedback::show(host,
        noteIds.size() == 1 ? QStringLiteral("Note archived")
                            : QString(QString::number(noteIds.size()) + QStringLiteral(" notes archived")),
        [host, notes, noteIds, pinnedIds] {
            // Built like the undo in trashSelected(): values go in as parameters, and the pins are
            // set again only after unarchiving has finished.
            NotesFeedback::run(
                host, [](NotesService *service, QStringList ids, QStringList pinned) -> QCoro::Task<void> {
                    auto unarchiving = service->setArchived(ids, false);
                    co_await std::move(unarchiving);
                    if (!pinned.isEmpty()) {
                        auto pinning = service->setPinned(pinned, true);
                        co_await std::move(pinning);
                    }
                }(notes, noteIds, pinnedIds));
        });
}

// Sorts the selection into note texts and file paths, then opens the share menu that fits. Notes
// with nothing but white space are left out.
QCoro::Task<void> NotesSelection::shareSelected(QList<VaultEntry> selected)
{
    const QPointer<QWidget> host(notesMessageHost(m_screen));
    QStringList texts;
    QStringList paths;
    QStringList types;
    for (const VaultEntry &entry : selected) {
        if (entry.isNote()) {
            const QString text = entry.note().plainText();
            if (!text.trimmed().isEmpty())
                texts.append(text);
        } else if (const std::optional<QString> path = StoredFile::handOver(m_notes.fileOnDisk(entry.file()))) {
            // Both lists grow together, so the type at an index belongs to the path at that index.
            // A file that can't be handed over is missing from both.
            paths.append(*path);
            types.append(entry.file().mimeType);
        }
    }
    // From here on the code uses only its own copies, the weak host and the platform object, so
    // the screen may close while the share menu is open.
    clear();
    // Texts are joined with an empty line between them. No value at all, unlike an empty string,
    // means there is no text to share.
    const std::optional<QString> text
        = texts.isEmpty() ? std::nullopt : std::optional<QString>(texts.join(QStringLiteral("\n\n")));
    bool shared = false;
    // One file is enough to share as files, with any note text sent along. Without files, text is
    // shared as text, and with neither the user is told so and no menu opens.
    if (!paths.isEmpty()) {
        auto sharing = VaultPlatform::instance().shareFiles(paths, types, text);
        shared = co_await std::move(sharing);
    } else if (!text) {
        NotesFeedback::show(host, QStringLiteral("Nothing to share yet"));
        co_return;
    } else {
        std::optional<QString> subject;
        // Only a single note with a title gives a subject. For several notes no one title would
        // fit the joined text.
        if (selected.size() == 1 && selected.first().isNote() && !selected.first().note().title.trimmed().isEmpty())
            subject = selected.first().note().title.trimmed();
        auto sharing = VaultPlatform::instance().shareText(*text, subject);
        shared = co_await std::move(sharing);
    }
    if (!shared)
        NotesFeedback::show(host, QStringLiteral("Couldn't open the share menu"));
}
