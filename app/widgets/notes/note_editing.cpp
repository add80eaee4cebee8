/*
 * Holds the field and autosave helpers that the note editors call. Text passes between a note and
 * its field through setFieldText and fieldText, which work as a pair: the first records each line
 * break in the state of the paragraph after it, the second turns those states back into the same
 * characters. The length cut goes through the same pair, so it keeps the breaks too. The rest
 * moves fields between the text and checklist layouts, styles small widgets, and words what is
 * said after a failed save.
 */
#include "widgets/notes/note_editing.h"

#include "services/notes/notes_service.h"
#include "state/notes/checklist_items.h"
#include "state/notes/note_draft_controller.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/note_text_stats.h"
#include "widgets/notes/notes_confirm_dialog.h"

#include "ui/fonts.h"
#include "ui/themed_color.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

bool NoteEditing::isTooLong(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        // An exception_ptr can't be inspected directly, so it is thrown again and sorted by type;
        // the catch-all keeps every other error from leaving this function.
        std::rethrow_exception(error);
    } catch (const std::invalid_argument &) {
        return true;
    } catch (...) {
        return false;
    }
}

QList<ChecklistItem> NoteEditing::itemsToEdit(const Note &note)
{
    if (note.kind != NoteKind::checklist)
        return {};
    // The empty item exists only in the returned list; the note itself is left unchanged.
    return note.items.isEmpty() ? QList<ChecklistItem>{ChecklistItem::create()} : note.items;
}

namespace {

// The line breaks a document turns into paragraph breaks, as its paragraphs remember them; a
// paragraph after a plain "\n", or after a break typed in the field, remembers none.
enum class BreakMark : int { none = -1, paragraph = 1, crlf, cr, frameStart, frameEnd };

// The break that starts at `at`, and how many characters it takes; none when no break starts there.
std::pair<BreakMark, int> breakAt(const QString &text, qsizetype at)
{
    switch (text[at].unicode()) {
    case u'\n':
        return {BreakMark::none, 1};
    case u'\r':
        // "\r\n" has to be seen as one break of two characters. Taken as two, it would step over
        // two paragraphs where the document made one, and every later mark would land too far
        // down.
        return at + 1 < text.size() && text[at + 1] == u'\n' ? std::pair{BreakMark::crlf, 2}
                                                             : std::pair{BreakMark::cr, 1};
    case QChar::ParagraphSeparator:
        return {BreakMark::paragraph, 1};
    case 0xfdd0: // a frame's start and end marks
        return {BreakMark::frameStart, 1};
    case 0xfdd1:
        return {BreakMark::frameEnd, 1};
    default:
        return {BreakMark::none, 0};
    }
}

QStringView breakText(int mark)
{
    switch (BreakMark(mark)) {
    case BreakMark::paragraph:
        return u"\u2029";
    case BreakMark::crlf:
        return u"\r\n";
    case BreakMark::cr:
        return u"\r";
    case BreakMark::frameStart:
        return u"\ufdd0";
    case BreakMark::frameEnd:
        return u"\ufdd1";
    case BreakMark::none:
        break;
    }
    return u"\n";
}

// Shift+Enter would put a line separator (U+2028) into the text; in a note field it breaks the
// line as Enter does.
class PlainLineBreaks final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = qobject_cast<QPlainTextEdit *>(watched);
        // Read-only fields are passed over because the cursor below would edit the document even
        // so.
        if (!field || event->type() != QEvent::KeyPress || field->isReadOnly())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        QTextCursor cursor = field->textCursor();
        cursor.insertBlock();
        field->setTextCursor(cursor);
        // Marks the key as handled; otherwise the field would add its own line separator after the
        // new paragraph.
        return true;
    }
};

} // namespace

QString NoteEditing::fieldText(const QPlainTextEdit *field)
{
    // Every paragraph break of the raw text is U+2029; a U+2028 in it is the note's own.
    const QTextDocument *document = field->document();
    const QString raw = document->toRawText();
    QString text;
    text.reserve(raw.size());
    qsizetype from = 0;
    // Starts at the second block, since a break belongs to the paragraph after it. For "a\r\nb"
    // the second block begins at 2, so its break is at 1: "a" is copied, "\r\n" is written for the
    // one raw character, and "b" follows after the loop.
    for (QTextBlock block = document->begin().next(); block.isValid(); block = block.next()) {
        const qsizetype at = block.position() - 1;
        text.append(QStringView(raw).mid(from, at - from));
        text.append(breakText(block.userState()));
        from = at + 1;
    }
    text.append(QStringView(raw).mid(from));
    return text;
}

void NoteEditing::setFieldText(QPlainTextEdit *field, const QString &text)
{
    field->setPlainText(text);
    QTextBlock block = field->document()->begin();
    // Walks the text and the blocks together, one block further for each break. In "a\r\nb\nc" the
    // second paragraph is marked crlf and the third none. This relies on breakAt naming the same
    // characters that the document splits at.
    for (qsizetype at = 0; at < text.size() && block.isValid();) {
        const auto [mark, length] = breakAt(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        block = block.next();
        if (block.isValid())
            block.setUserState(int(mark));
        at += length;
    }
}

void NoteEditing::breakLinesPlainly(QPlainTextEdit *field)
{
    // The field is the filter's parent, so the filter is deleted along with it.
    field->installEventFilter(new PlainLineBreaks(field));
}

QString NoteEditing::keepBodyWithinLimit(QPlainTextEdit *body)
{
    QString text = fieldText(body);
    if (text.size() <= NotesService::maxBodyLength)
        return text;
    text = ChecklistItems::cut(text, NotesService::maxBodyLength);
    // Covers the refill and the caret move, so listeners on the field hear of neither; the caller
    // has to work on from the returned text. Refilling also clears the field's undo history.
    const QSignalBlocker quiet(body);
    setFieldText(body, text);
    body->moveCursor(QTextCursor::End);
    return text;
}

bool NoteEditing::cutBodyOverLimit(QPlainTextEdit *body, const NoteTextStats &stats)
{
    // The counts must already match the body's current text, since they alone decide whether it is
    // read.
    if (stats.characters() <= NotesService::maxBodyLength)
        return false;
    keepBodyWithinLimit(body);
    return true;
}

void NoteEditing::takeFields(Note &note, const QString &title, const QString &body, const QList<ChecklistItem> &items)
{
    note.title = title;
    // The kind is read, not set, so it must be right beforehand. A text note loses its items,
    // while a checklist keeps the body it had.
    if (note.kind == NoteKind::text) {
        note.body = body;
        note.items.clear();
    } else {
        note.items = items;
    }
}

void NoteEditing::focusContent(NoteKind kind, QPlainTextEdit *body, ChecklistEditor *checklist)
{
    if (kind == NoteKind::checklist) {
        if (checklist)
            checklist->focusFirstItem();
        return;
    }
    body->setFocus(Qt::OtherFocusReason);
    body->moveCursor(QTextCursor::End);
}

QWidget *NoteEditing::checklistHeader(const QList<QWidget *> &fields, const QMargins &margins, int spacing)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(margins);
    if (spacing >= 0)
        column->setSpacing(spacing);
    // Adding a field to the column makes the header its parent, so the fields are deleted with the
    // header unless dropChecklist moves them out first.
    for (QWidget *field : fields)
        column->addWidget(field);
    return header;
}

void NoteEditing::dropChecklist(ChecklistEditor *&checklist, QWidget *textContent, const QList<QWidget *> &fields)
{
    if (!checklist)
        return;
    // The layout of textContent must be a QVBoxLayout, as the cast isn't checked. Inserting the
    // fields takes them away from the checklist before it is deleted; left there, they would go
    // with it.
    auto *text = static_cast<QVBoxLayout *>(textContent->layout());
    for (qsizetype index = 0; index < fields.size(); ++index)
        text->insertWidget(int(index), fields[index]);
    checklist->hide();
    checklist->deleteLater();
    // The caller's own pointer is cleared through the reference, so it doesn't outlive the editor
    // and a second call does nothing.
    checklist = nullptr;
}

void NoteEditing::seeThrough(QPlainTextEdit *field)
{
    field->setFrameShape(QFrame::NoFrame);
    field->viewport()->setAutoFillBackground(false);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
}

QLabel *NoteEditing::plainLabel(const QString &key, const QFont &font)
{
    auto *label = new QLabel;
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

void NoteEditing::setTextColor(QLabel *label, const QColor &color)
{
    ThemedColor::fix(label, QPalette::WindowText, color);
}

void NoteEditing::setTextColor(QLabel *label, std::function<QColor()> color)
{
    ThemedColor::follow(label, QPalette::WindowText, std::move(color));
}

void NoteEditing::setFittedText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setFixedSize(label->sizeHint());
}

QToolButton *NoteEditing::iconButton(char16_t icon, const QString &key, const QString &tip, int iconSize, int side)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setFont(Fonts::icons(iconSize));
    button->setText(QString(QChar(icon)));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(side, side);
    return button;
}

bool NoteEditing::unsavedAfterFailure(const NoteDraftController &draft)
{
    // A failed state isn't enough: with nothing dirty and no save in flight there is nothing to
    // lose, and this returns false.
    const DraftSaveState state = draft.state();
    return (state == DraftSaveState::storageFull || state == DraftSaveState::error)
        && (draft.dirty() || draft.savesInFlight() > 0);
}

QString NoteEditing::saveProblem(const NoteDraftController &draft, const QString &storageFullText)
{
    // Meant for use after a failure, as any state other than a full disk ends in one of the two
    // "Not saved" texts. The disk is tested first, so its wording wins over whatever the last
    // error was.
    if (draft.state() == DraftSaveState::storageFull)
        return storageFullText;
    if (isTooLong(draft.lastError()))
        return QStringLiteral("Not saved: this note is too long.");
    return QStringLiteral("Not saved. Stellwick tries again when you keep typing.");
}

QCoro::Task<bool> NoteEditing::askToLeaveUnsaved(
    QWidget *context, const NoteDraftController &draft, const QString &storageFullText)
{
    // The wording is picked from the draft's state at the moment of the call; a save that ends
    // while the question is open doesn't change it.
    return NotesConfirmDialog::show(context, QStringLiteral("Leave without saving?"),
        draft.state() == DraftSaveState::storageFull
            ? storageFullText
            : QStringLiteral(
                "Your latest changes to this note could not be saved. If you leave now, they will be lost."),
        QStringLiteral("Leave"), QStringLiteral("Stay"));
}
