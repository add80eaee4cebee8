/*
 * Shows how saving a note stands, together with its counts, at the foot of the editor. The owner
 * calls refresh() with the lengths and flags, and the save state itself is read from the draft
 * controller at that moment. Texts, icon and colours are set first, and placeCounts() then decides
 * from their new widths whether the counts fit beside the status. A resize runs the same placement
 * again, and m_countsBeside remembers the current one.
 */
#include "desktop/notes/note_editor_footer.h"

#include "desktop/notes/desk_notes_texts.h"
#include "services/notes/notes_service.h"
#include "state/notes/note_draft_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/icon_view.h"
#include "widgets/notes/note_editing.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// The draft is held by reference and read at each refresh, so it must outlive the footer. Nothing
// here connects to it: the texts stay empty until the owner calls refresh().
NoteEditorFooter::NoteEditorFooter(const NoteDraftController &draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_problemBox(new QWidget)
    , m_problem(NoteEditing::plainLabel(QStringLiteral("note_save_problem"), Fonts::text(13, 600)))
    , m_status(NoteEditing::plainLabel(QStringLiteral("note_save_status"), Fonts::text(13, 500)))
    , m_statusIcon(NoteEditing::plainLabel(QStringLiteral("note_save_icon"), Fonts::icons(16)))
    , m_characters(NoteEditing::plainLabel(QStringLiteral("note_character_count"), Fonts::text(13)))
    , m_words(NoteEditing::plainLabel(QStringLiteral("note_word_count"), Fonts::text(13)))
    , m_counts(new QWidget)
    , m_row(new QGridLayout)
{
    setObjectName(QStringLiteral("note_editor_footer"));
    m_problem->setWordWrap(true);
    // In a narrow pane "Saved once you start writing" takes a second line rather than losing its end.
    m_status->setWordWrap(true);
    // The red-tinted box: its error icon, then the text.
    m_problemBox->setObjectName(QStringLiteral("note_save_problem_box"));
    // Without this Qt would not paint the Window colour that refresh() puts into the box's
    // palette.
    m_problemBox->setAutoFillBackground(true);
    auto *problemRow = new QHBoxLayout(m_problemBox);
    problemRow->setContentsMargins(12, 10, 12, 10);
    problemRow->setSpacing(10);
    auto *problemIcon = new IconView(0xe000, 18, QColor::fromRgba(0xFFEF4444)); // error
    problemIcon->setObjectName(QStringLiteral("note_save_problem_icon"));
    problemRow->addWidget(problemIcon, 0, Qt::AlignTop);
    problemRow->addWidget(m_problem, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(36, 10, 36, 10);
    column->setSpacing(8);
    column->addWidget(m_problemBox);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(m_statusIcon);
    statusRow->addWidget(m_status, 1);
    auto *countsRow = new QHBoxLayout(m_counts);
    countsRow->setContentsMargins(0, 0, 0, 0);
    countsRow->setSpacing(14);
    countsRow->addWidget(m_characters);
    countsRow->addWidget(m_words);
    m_row->setHorizontalSpacing(14);
    m_row->setVerticalSpacing(4);
    m_row->addLayout(statusRow, 0, 0);
    m_row->setColumnStretch(0, 1);
    // The lower row matches the initial false of m_countsBeside. The two must agree, because
    // placeCounts() moves the counts only when its answer differs from that flag.
    m_row->addWidget(m_counts, 1, 0, Qt::AlignLeft);
    column->addLayout(m_row);
    // The word count keeps one colour, so it is set once here. The other labels depend on the save
    // state or the length and get theirs in refresh().
    NoteEditing::setTextColor(m_words, &Desk::mutedText);
}

void NoteEditorFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCounts();
}

// Compares the width the status needs on a single line with the room between the side margins. At
// a width of 400 the room is 400 - 36 - 36 = 328; a status of 100, an icon of 16 with its gap of
// 6, the spacing of 14 and counts of 150 make 286, so they stand side by side. At a width of 350
// the room is 278 and the counts go below.
void NoteEditorFooter::placeCounts()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    // Measured from the text and not from the label's size hint, because the label wraps and its
    // hint need not be the width of one line.
    int status = m_status->fontMetrics().horizontalAdvance(m_status->text());
    // isHidden() tells the icon's own flag, so the measure also holds while the footer's parent is
    // hidden. The 6 repeats the spacing of the status row and must change with it.
    if (!m_statusIcon->isHidden())
        status += m_statusIcon->sizeHint().width() + 6;
    const bool beside = status + m_row->horizontalSpacing() + m_counts->sizeHint().width() <= room;
    // Leaving the grid alone when nothing changes spares a new layout pass on each step of a
    // resize.
    if (beside == m_countsBeside)
        return;
    m_countsBeside = beside;
    // This takes the counts out of the grid but leaves them a child of the footer, so they can go
    // straight into the other cell.
    m_row->removeWidget(m_counts);
    if (beside)
        m_row->addWidget(m_counts, 0, 1, Qt::AlignRight);
    else
        m_row->addWidget(m_counts, 1, 0, Qt::AlignLeft);
}

QString NoteEditorFooter::statusText() const
{
    return m_status->text();
}

// stored matters in the idle state alone, where it tells a note already kept from a new one
// without content. isText switches the character count; the word count is shown either way.
void NoteEditorFooter::refresh(bool stored, int bodyLength, int words, bool isText)
{
    const QColor red = QColor::fromRgba(0xFFEF4444);
    const DraftSaveState state = m_draft.state();
    const bool failed = state == DraftSaveState::storageFull || state == DraftSaveState::error;
    m_problem->setText(NoteEditing::saveProblem(m_draft,
        QStringLiteral("Not saved: this computer is out of space. Free up some space; Stellwick tries again when you "
                       "keep typing.")));
    QPalette problem = m_problemBox->palette();
    QColor wash = red;
    // The wash is the same red at 12 % opacity, so the full red text stays readable on it.
    wash.setAlphaF(0.12);
    problem.setColor(QPalette::Window, wash);
    m_problemBox->setPalette(problem);
    NoteEditing::setTextColor(m_problem, red);
    m_problemBox->setVisible(failed);

    QString status;
    // Zero stands for no icon and hides the icon label further down, which also frees its width in
    // placeCounts().
    char16_t icon = 0;
    switch (state) {
    case DraftSaveState::idle:
        status = stored ? QStringLiteral("Saved") : QStringLiteral("Saved once you start writing");
        icon = stored ? MaterialIcons::checkCircle : 0;
        break;
    case DraftSaveState::saving:
        status = QStringLiteral("Saving…");
        icon = 0xe627; // sync
        break;
    case DraftSaveState::saved:
        status = QStringLiteral("Saved");
        icon = MaterialIcons::checkCircle;
        break;
    case DraftSaveState::storageFull:
    case DraftSaveState::error:
        status = QStringLiteral("Not saved");
        icon = 0xe000; // error
        break;
    }
    m_status->setText(status);
    m_status->setAccessibleName(status);
    // The colour goes in as a function, so Desk::mutedText() is read when that function is called.
    // failed and red are captured by value because these locals end with refresh().
    NoteEditing::setTextColor(m_status, [failed, red] { return failed ? red : Desk::mutedText(); });
    m_statusIcon->setText(icon ? QString(QChar(icon)) : QString());
    m_statusIcon->setVisible(icon != 0);
    // Failure is tested first, then the check mark, which covers both the saved state and an idle
    // stored note. The saving icon falls through to the muted colour.
    NoteEditing::setTextColor(m_statusIcon, [failed, red, done = icon == MaterialIcons::checkCircle] {
        return failed ? red : (done ? AppColors::ink(Accent::green) : Desk::mutedText());
    });

    // An empty text hides the label, which is how a note that is not text loses its character
    // count.
    const QString characters = isText ? DeskNotesTexts::characterCount(bodyLength) : QString();
    NoteEditing::setFittedText(m_characters, characters);
    m_characters->setVisible(!characters.isEmpty());
    // Reaching the limit already counts as full: a length equal to maxBodyLength is red, one less
    // is amber.
    NoteEditing::setTextColor(m_characters,
        [red, full = bodyLength >= NotesService::maxBodyLength] { return full ? red : Desk::amberText(); });
    NoteEditing::setFittedText(m_words, DeskNotesTexts::wordCount(words));
    // Must come after the texts and the icon are set, since their widths can change without a
    // resize event.
    placeCounts();
}

void NoteEditorFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), Desk::hairline());
}
