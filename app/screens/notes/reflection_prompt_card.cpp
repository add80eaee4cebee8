/*
 * Shows a card for one session with a row that opens its reflection and, when thoughts were
 * parked, a second row that leads to them. Both rows are filled by refresh, which runs once at
 * construction and again on each change the notes service reports. Opening the editor brings no
 * result back here, so a saved reflection reaches the card only through that signal.
 */
#include "screens/notes/reflection_prompt_card.h"

#include "desktop/notes/desk_notes_texts.h"
#include "screens/notes/note_editor_screen.h"
#include "services/notes/notes_service.h"
#include "state/notes/session_notes.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/notes/session_card_look.h"
#include "widgets/notes/session_notes_row.h"

#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr char16_t reflectionEditIcon = 0xe3c9; // edit_note
constexpr char16_t parkedBulbIcon = 0xe0f0; // lightbulb

} // namespace

ReflectionPromptCard::ReflectionPromptCard(
    NotesService &notes, VorezSession session, std::function<void()> onReviewParked, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_session(std::move(session))
    , m_reflect(new SessionNotesRow(QStringLiteral("reflect_on_session"), reflectionEditIcon,
          MaterialIcons::chevronRight, [this] { openReflection(); }))
    , m_divider(new QWidget)
    , m_parked(new SessionNotesRow(QStringLiteral("review_parked_thoughts"), parkedBulbIcon,
          MaterialIcons::chevronRight, std::move(onReviewParked)))
{
    setObjectName(QStringLiteral("reflection_prompt_card"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    column->addWidget(m_reflect);
    // A bare spacer one pixel high that holds the place of the line; paintEvent of the card draws
    // the line itself.
    m_divider->setFixedHeight(1);
    column->addWidget(m_divider);
    column->addWidget(m_parked);
    connect(&m_notes, &NotesService::changed, this, &ReflectionPromptCard::refresh);
    refresh();
}

Note ReflectionPromptCard::reflectionDraft(const NotesService &notes, const VorezSession &session)
{
    const QLocale locale;
    // The day is that of the start in local time, so a session begun at 23:50 keeps that date even
    // if it ended after midnight.
    const QDate day = QDateTime::fromMSecsSinceEpoch(session.startedAt).date();
    NoteDraftOptions options;
    options.origin = NoteOrigin::reflection;
    options.session = NoteSessionLink::fromSession(session);
    options.title = QStringLiteral("Reflection · ") + locale.toString(day, DeskNotesTexts::monthDayPattern(locale))
        + QStringLiteral(" · %1 min").arg(session.durationMinutes);
    options.body = QStringLiteral("What did I finish?\n\n\nWhat pulled my attention?\n\n\nNext step:\n");
    return notes.newDraft(options);
}

void ReflectionPromptCard::refresh()
{
    const bool ready = m_notes.status() == NotesStatus::ready;
    setVisible(ready);
    // While the store is not ready the notes are not queried, and the rows keep their last texts
    // behind the hidden card.
    if (!ready)
        return;
    if (SessionNotes::reflection(m_notes, m_session.id))
        m_reflect->setTexts(QStringLiteral("Edit your reflection"), QStringLiteral("Saved in Notes"));
    else
        m_reflect->setTexts(QStringLiteral("Reflect on this session"),
            QStringLiteral("Two minutes: what went well, what pulled you away"));
    // With 0 parked thoughts the divider and the row both go; 1 gives "You parked 1 thought", 3
    // gives "You parked 3 thoughts".
    const int parked = SessionNotes::parkedCount(m_notes, m_session.id);
    m_divider->setVisible(parked > 0);
    m_parked->setVisible(parked > 0);
    m_parked->setTexts(QStringLiteral("You parked %1 %2")
                           .arg(parked)
                           .arg(parked == 1 ? QStringLiteral("thought") : QStringLiteral("thoughts")),
        QStringLiteral("Review them now"));
}

QCoro::Task<void> ReflectionPromptCard::openReflection()
{
    // Looked up again at the click, so an existing reflection is reopened instead of a second
    // draft being started.
    if (const std::optional<Note> reflection = SessionNotes::reflection(m_notes, m_session.id)) {
        auto editing = NoteEditorScreen::open(this, m_notes, reflection->id);
        co_await std::move(editing);
        co_return;
    }
    auto editing = NoteEditorScreen::open(this, m_notes, std::nullopt, reflectionDraft(m_notes, m_session));
    co_await std::move(editing);
}

void ReflectionPromptCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSessionCard(painter, rect());
    // The divider is a direct child, so its geometry is already in the card's coordinates.
    if (m_divider->isVisible())
        painter.fillRect(m_divider->geometry(), AppColors::pick(0xFF1E293B, 0xFFE2E8F0));
}
