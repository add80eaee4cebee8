/*
 * Takes a line of text, saves it as a note tied to the running session, and lists the notes parked
 * so far. Return and the button both start park(), which suspends while the service saves. The
 * service's change signal leads to refresh(), which sets whether the field can be used and makes
 * the rows again if they differ from m_parkedShown. m_saving keeps a second save from starting
 * while one is pending.
 */
#include "desktop/session/park_thought_card.h"

#include "debug_log.h"
#include "navigation/app_keys.h"
#include "navigation/navigator.h"
#include "services/notes/notes_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/clamped_text.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/desk/key_cap.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Also the width and height of the button, so the two line up in their row.
constexpr int fieldHeight = 40;
const QString readyHint = u"Reply to Sam about the slides…"_s;
const QString loadingHint = u"Notes are loading…"_s;

// The return-key button at the end of the field.
class ParkButton final : public QToolButton
{
public:
    ParkButton()
    {
        setObjectName(u"session_park_button"_s);
        setToolTip(u"Park it"_s);
        setAccessibleName(u"Park it"_s);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(fieldHeight, fieldHeight);
        setAutoRaise(true);
    }

protected:
    // Replaces the tool button's own drawing, so its states are drawn here: an overlay of 0.1
    // while pressed, 0.05 while hovered, and an icon at half opacity without overlay when
    // disabled.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isEnabled() && (underMouse() || isDown())) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::overlay(isDown() ? 0.1 : 0.05));
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        QColor color = isEnabled() ? Desk::accentText() : Desk::mutedText();
        if (!isEnabled())
            color.setAlphaF(0.5f);
        MaterialIcons::paint(painter, QRectF(rect()), MaterialIcons::keyboardReturn, 20, color);
    }
};

// Narrows the session's notes to these two origins; a linked note of another origin is neither
// listed nor counted.
bool isParked(const Note &note)
{
    return note.origin == NoteOrigin::sessionCapture || note.origin == NoteOrigin::distraction;
}
} // namespace

ParkThoughtCard::ParkThoughtCard(NotesService &notes, VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_controller(controller)
    , m_field(new QLineEdit)
    , m_parkButton(new ParkButton)
    , m_more(new DeskTextLabel(QString(), Fonts::text(12.5), &Desk::mutedText))
{
    setObjectName(u"session_park_card"_s);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *intro = new DeskTextLabel(
        u"Something came up? Write it down and deal with it after the session."_s, Fonts::text(13.5), &Desk::mutedText);
    intro->setWordWrap(true);
    column->addWidget(intro);

    m_field->setObjectName(u"session_park_field"_s);
    m_field->setFont(Fonts::text(14));
    m_field->setFixedHeight(fieldHeight);
    m_field->setAccessibleName(u"Park a thought"_s);
    auto *entry = new QHBoxLayout;
    entry->setSpacing(6);
    entry->addWidget(m_field, 1);
    entry->addWidget(m_parkButton);
    column->addLayout(entry);

    m_parkedLayout = new QVBoxLayout;
    m_parkedLayout->setSpacing(8);
    column->addLayout(m_parkedLayout);
    m_more->setObjectName(u"session_parked_more"_s);
    column->addWidget(m_more);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DeskCard(body, u"Park a thought"_s, new KeyCap(u"Ctrl N"_s, false)));

    // The task is not awaited here; park() itself handles a failed save.
    const auto parkNow = [this] { park(); };
    connect(m_field, &QLineEdit::returnPressed, this, parkNow);
    connect(m_parkButton, &QAbstractButton::clicked, this, parkNow);
    connect(&m_notes, &ChangeNotifier::changed, this, &ParkThoughtCard::refresh);
    connect(&AppColors::instance(), &AppColors::changed, this, &ParkThoughtCard::refreshColors);
    // Both calls need the finished layout: refreshColors() also goes through refreshParked(),
    // which uses m_parkedLayout and m_more.
    refreshColors();
    refreshField();
}

void ParkThoughtCard::focusField()
{
    m_field->setFocus(Qt::ShortcutFocusReason);
}

void ParkThoughtCard::refresh()
{
    refreshField();
    refreshParked();
}

// Text can be entered only while the notes service is ready. park() tests the status again, since
// it can also be called directly.
void ParkThoughtCard::refreshField()
{
    const bool ready = m_notes.status() == NotesStatus::ready;
    m_field->setEnabled(ready);
    m_parkButton->setEnabled(ready);
    m_field->setPlaceholderText(ready ? readyHint : loadingHint);
}

// Filters the session's notes in the order the service gives them, lists the first listedNotes of
// them and counts the rest. Without a session the result is empty.
void ParkThoughtCard::refreshParked()
{
    const std::optional<VorezSession> &session = m_controller.activeSession();
    QList<Note> parked;
    if (session) {
        for (const Note &note : m_notes.notesForSession(session->id)) {
            if (isParked(note))
                parked.append(note);
        }
    }
    QList<std::pair<QString, QString>> shown;
    // The text is stored beside the id, so renaming a listed note also makes the rows again. An
    // untitled note is shown by its preview.
    for (const Note &note : parked.mid(0, listedNotes))
        shown.append({note.id, note.title.isEmpty() ? note.preview() : note.title});
    // With 7 parked notes, 5 are listed and the line reads "and 2 more in Notes"; with 5 or fewer
    // the line is hidden.
    const qsizetype hidden = parked.size() - shown.size();
    m_more->setText(hidden > 0 ? u"and "_s + QString::number(hidden) + u" more in Notes"_s : QString());
    m_more->setVisible(hidden > 0);
    // Comes after the "more" line is set, because that count can change while the listed notes
    // stay the same. Unchanged rows are kept, so the page's regular refreshes do not recreate
    // them.
    if (shown == m_parkedShown)
        return;
    m_parkedShown = shown;
    qDeleteAll(m_parkedRows);
    m_parkedRows.clear();
    for (const auto &[id, text] : shown) {
        auto *row = new QWidget;
        row->setObjectName(u"session_parked_note"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new IconView(MaterialIcons::notes, 16, Desk::mutedText()), 0, Qt::AlignTop);
        auto *label = new ClampedText(text, 2, Fonts::text(13.5), &Desk::text);
        label->setObjectName(u"session_parked_text"_s);
        line->addWidget(label, 1);
        m_parkedLayout->addWidget(row);
        // The card may already be on screen, where a newly added row needs an explicit show to
        // appear at once.
        row->show();
        m_parkedRows.append(row);
    }
}

void ParkThoughtCard::refreshColors()
{
    m_field->setStyleSheet(u"QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                           u"padding: 0 12px; } QLineEdit:disabled { color: %4; }"_s.arg(Desk::controlFill().name(),
                               Desk::text().name(), Desk::controlBorder().name(), Desk::mutedText().name()));
    // The style sheet names no placeholder colour, so the palette carries it.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, Desk::mutedText());
    m_field->setPalette(palette);
    // The listed notes' icons take the new colours when they are made again.
    m_parkedShown.clear();
    refreshParked();
}

QCoro::Task<void> ParkThoughtCard::park()
{
    const QString text = m_field->text().trimmed();
    // Text made of spaces alone is empty after trimming and is ignored.
    if (text.isEmpty())
        co_return;
    const std::optional<VorezSession> &session = m_controller.activeSession();
    // A second Return while a save is pending stops here, so the same text is not stored twice.
    if (!session || m_saving || m_notes.status() != NotesStatus::ready)
        co_return;

    // The card may be destroyed while the save is pending. After the wait, no member may be
    // touched until self has been tested.
    const QPointer<ParkThoughtCard> self(this);
    m_saving = true;
    bool saved = false;
    try {
        // The session link is taken before the wait, so the note stays tied to the session it was
        // written in even if that one ends during the save.
        const Note draft = m_notes.newDraft({
            .body = text,
            .origin = NoteOrigin::sessionCapture,
            .session = NoteSessionLink::fromSession(*session),
        });
        auto saving = m_notes.saveNote(draft);
        // saved becomes true only if this wait ends without an exception. The draft stays in scope
        // until then.
        co_await saving;
        saved = true;
    } catch (const std::exception &error) {
        debugLog(u"[DesktopSessionPage] park error: "_s + QString::fromUtf8(error.what()));
    }
    // A failure is reported even when the card is gone, through the application's own navigator
    // instead of the card's.
    if (!saved) {
        Navigator *navigator = self ? Navigator::of(self) : AppKeys::navigator();
        if (navigator)
            navigator->showSnackBar({u"Couldn't save the note. Your disk may be full."_s, {}, 4000});
    }
    if (!self)
        co_return;
    if (saved)
        m_field->clear();
    // Reached after success and failure alike; if the flag stayed set, the card would accept no
    // further notes.
    m_saving = false;
    focusField();
}
