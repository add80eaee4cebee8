#include "widgets/notes/note_editing.h"

#include "services/notes/notes_service.h"
#include "state/notes/checklist_items.h"
#include "state/notes/note_draft_controller.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/note_text_stats.h"
#include "widgets/notes/notes_confirm_dialog.h"

#include "ui/fonts.h"
#include "ui/themed_color.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

bool NoteEditing::isTooLong(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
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
    return note.items.isEmpty() ? QList<ChecklistItem>{ChecklistItem::create()} : note.items;
}

QString NoteEditing::fieldText(const QPlainTextEdit *field)
{
    QString text = field->document()->toRawText();
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // a frame's start and end marks
        case 0xfdd1:
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}

QString NoteEditing::keepBodyWithinLimit(QPlainTextEdit *body)
{
    QString text = fieldText(body);
    if (text.size() <= NotesService::maxBodyLength)
        return text;
    text = ChecklistItems::cut(text, NotesService::maxBodyLength);
    const QSignalBlocker quiet(body);
    body->setPlainText(text);
    body->moveCursor(QTextCursor::End);
    return text;
}

bool NoteEditing::cutBodyOverLimit(QPlainTextEdit *body, const NoteTextStats &stats)
{
    if (stats.characters() <= NotesService::maxBodyLength)
        return false;
    keepBodyWithinLimit(body);
    return true;
}

void NoteEditing::takeFields(Note &note, const QString &title, const QString &body, const QList<ChecklistItem> &items)
{
    note.title = title;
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
    for (QWidget *field : fields)
        column->addWidget(field);
    return header;
}

void NoteEditing::dropChecklist(ChecklistEditor *&checklist, QWidget *textContent, const QList<QWidget *> &fields)
{
    if (!checklist)
        return;
    auto *text = static_cast<QVBoxLayout *>(textContent->layout());
    for (qsizetype index = 0; index < fields.size(); ++index)
        text->insertWidget(int(index), fields[index]);
    checklist->hide();
    checklist->deleteLater();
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
    const DraftSaveState state = draft.state();
    return (state == DraftSaveState::storageFull || state == DraftSaveState::error)
        && (draft.dirty() || draft.savesInFlight() > 0);
}

QString NoteEditing::saveProblem(const NoteDraftController &draft, const QString &storageFullText)
{
    if (draft.state() == DraftSaveState::storageFull)
        return storageFullText;
    if (isTooLong(draft.lastError()))
        return QStringLiteral("Not saved: this note is too long.");
    return QStringLiteral("Not saved. Stellwick tries again when you keep typing.");
}

QCoro::Task<bool> NoteEditing::askToLeaveUnsaved(
    QWidget *context, const NoteDraftController &draft, const QString &storageFullText)
{
    return NotesConfirmDialog::show(context, QStringLiteral("Leave without saving?"),
        draft.state() == DraftSaveState::storageFull
            ? storageFullText
            : QStringLiteral(
                "Your latest changes to this note could not be saved. If you leave now, they will be lost."),
        QStringLiteral("Leave"), QStringLiteral("Stay"));
}
