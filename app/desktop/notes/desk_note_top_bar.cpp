/*
 * Places the chip, the pill and the buttons by hand, without a layout. place() sets all positions
 * after a resize, a font or style change, or a setter call, and records in m_fitting how many
 * actions found room; overflow() gives out the rest. heightForWidth() and place() both ask
 * chipRowAt() whether the chip needs a second row, so the height requested agrees with the rows
 * laid out.
 */
#include "desktop/notes/desk_note_top_bar.h"

#include "desktop/notes/desk_note_margins.h"
#include "widgets/notes/note_folder_chip.h"
#include "widgets/notes/vault_tile_look.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int barButtonSide = 36;
constexpr int barActionGap = 4;
constexpr int barGroupGap = 6;
constexpr int barRowGap = 4;

// The bar's text starts where the note's text does; the actions keep a narrower margin.
QMargins barMargins(int width)
{
    // The order is left, top, right, bottom. A pane 319 wide gets 16 at the left and 8 at the
    // right; one 320 wide is no longer narrow and gets 36 and 24.
    return {DeskNoteMargins::left(width), 10, DeskNoteMargins::narrow(width) ? 8 : 24, 4};
}

} // namespace

DeskNoteTopBar::DeskNoteTopBar(NoteFolderChip *folderChip, QLabel *archivedPill, const QList<QToolButton *> &actions,
    QToolButton *more, QWidget *parent)
    : QWidget(parent)
    , m_chip(folderChip)
    , m_pill(archivedPill)
    , m_actions(actions)
    , m_more(more)
{
    setObjectName(QStringLiteral("desk_note_top_bar"));
    // Ignored lets the pane set the bar's width whatever sizeHint() says; the height then follows
    // from heightForWidth().
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_chip->setParent(this);
    m_pill->setParent(this);
    for (QToolButton *button : std::as_const(m_actions)) {
        button->setParent(this);
        button->setFixedSize(barButtonSide, barButtonSide);
    }
    m_more->setParent(this);
    m_more->setFixedSize(barButtonSide, barButtonSide);
    m_pill->hide();
    // Until the first place() every action counts as fitting, so overflow() starts out empty.
    m_fitting = int(m_actions.size());
}

void DeskNoteTopBar::setFolder(const QList<NoteFolder> &path, bool chevron)
{
    m_chip->setPath(path, &folderAccent, chevron ? QStringLiteral("  ▾") : QString());
    // A longer label may move the chip to a row of its own.
    updateGeometry();
    place();
}

void DeskNoteTopBar::setArchived(bool archived)
{
    if (m_archived == archived)
        return;
    m_archived = archived;
    // The pill can push the chip onto a second row. place() cannot change the bar's height, so the
    // parent's layout is told to ask for it again.
    updateGeometry();
    place();
}

void DeskNoteTopBar::setActionsShown(bool shown)
{
    if (m_actionsShown == shown)
        return;
    m_actionsShown = shown;
    updateGeometry();
    place();
}

QList<QToolButton *> DeskNoteTopBar::overflow() const
{
    // The actions shown are a run from the front of the list, so with five actions and three
    // fitting this returns the last two.
    return m_actionsShown ? m_actions.mid(m_fitting) : QList<QToolButton *>();
}

int DeskNoteTopBar::leftGroupWidth() const
{
    return m_chip->sizeHint().width() + (m_archived ? barGroupGap + m_pill->sizeHint().width() : 0);
}

bool DeskNoteTopBar::chipRowAt(int width) const
{
    const int room = width - barMargins(width).left() - barMargins(width).right();
    // Only "More options" counts against the chip, since the other actions can leave the bar. At a
    // width of 320 the room is 320 - 36 - 24 = 260, so with the button shown the chip and pill may
    // take 260 - 6 - 36 = 218 before they get their own row.
    return leftGroupWidth() + barGroupGap + (m_actionsShown ? barButtonSide : 0) > room;
}

QSize DeskNoteTopBar::sizeHint() const
{
    const int actions = int(m_actions.size()) + 1;
    const QMargins margins = barMargins(DeskNoteMargins::narrowPane);
    const int width = margins.left() + leftGroupWidth() + barGroupGap + actions * barButtonSide
        + (actions - 1) * barActionGap + margins.right();
    return {width, heightForWidth(width)};
}

QSize DeskNoteTopBar::minimumSizeHint() const
{
    // Width 0 counts as narrow, so the least width is 16 + 36 + 8 = 60, and the height includes
    // the chip's own row.
    const QMargins margins = barMargins(0);
    return {margins.left() + barButtonSide + margins.right(), heightForWidth(0)};
}

bool DeskNoteTopBar::hasHeightForWidth() const
{
    return true;
}

int DeskNoteTopBar::heightForWidth(int width) const
{
    const QMargins margins = barMargins(width);
    const int row = std::max(barButtonSide, m_chip->sizeHint().height());
    // With a chip 28 high, one row needs 10 + 36 + 4 = 50 pixels and two rows need 4 + 28 more,
    // 82.
    const int chipRow = chipRowAt(width) ? barRowGap + m_chip->sizeHint().height() : 0;
    return margins.top() + row + chipRow + margins.bottom();
}

void DeskNoteTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void DeskNoteTopBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        place();
}

// Works from the right: "More options" first, then the actions that fit, then the chip and pill in
// what remains. Each step uses the edge left by the one before, so the order matters.
void DeskNoteTopBar::place()
{
    const QRect area = rect().marginsRemoved(barMargins(width()));
    // Where the whole chip does not fit beside "More options", it takes a row of its own under
    // the actions.
    const bool chipRow = chipRowAt(width());
    const int row = std::max(barButtonSide, m_chip->sizeHint().height());
    const int middle = area.top() + row / 2;
    // QRect::right() is the last pixel inside the area; the edge that widths are subtracted from
    // lies one further.
    int right = area.right() + 1;
    m_more->setVisible(m_actionsShown);
    if (m_actionsShown) {
        right -= barButtonSide;
        m_more->move(right, middle - barButtonSide / 2);
        right -= barActionGap;
    }
    const int pillWidth = m_archived ? m_pill->sizeHint().width() : 0;
    const int leftNeeds = chipRow ? 0 : leftGroupWidth() + barGroupGap;

    // The actions that fit beside the whole chip, in their order: the rest are offered by "More
    // options", while a folder cut short could not be read anywhere else.
    m_fitting = 0;
    int actionsWidth = 0;
    if (m_actionsShown) {
        for (qsizetype index = 0; index < m_actions.size(); ++index) {
            const int next = actionsWidth + barButtonSide + barActionGap;
            // Each action's width includes a gap after it, and the last one's gap is the one
            // already taken off before "More options", hence the gap added back. In a bar 400 wide
            // with a chip group of 150, the actions start no further left than 36 + 156 = 192 and
            // the limit is 340: three take 120 and fit, a fourth would need 160. They then stand
            // at 220, 260 and 300.
            if (area.left() + leftNeeds + next > right + barActionGap)
                break;
            actionsWidth = next;
            ++m_fitting;
        }
    }
    int x = right + barActionGap - actionsWidth;
    for (qsizetype index = 0; index < m_actions.size(); ++index) {
        QToolButton *button = m_actions[index];
        const bool shows = m_actionsShown && index < m_fitting;
        button->setVisible(shows);
        if (shows) {
            button->move(x, middle - barButtonSide / 2);
            x += barButtonSide + barActionGap;
        }
    }

    // The chip takes what is left, up to its whole label: less only when its row holds no more.
    const int chipHeight = m_chip->sizeHint().height();
    const int chipMiddle = chipRow ? area.top() + row + barRowGap + chipHeight / 2 : middle;
    const int leftEnd = chipRow
        ? area.right() + 1 - (m_archived ? pillWidth + barGroupGap : 0)
        : right + barActionGap - actionsWidth - barGroupGap - (m_archived ? pillWidth + barGroupGap : 0);
    // A pane narrower than the margins and the pill would give a negative width, so it stops at 0.
    const int chipWidth = std::max(0, std::min(m_chip->sizeHint().width(), leftEnd - area.left()));
    m_chip->setGeometry(area.left(), chipMiddle - chipHeight / 2, chipWidth, chipHeight);
    m_pill->setVisible(m_archived);
    if (m_archived) {
        const QSize pill = m_pill->sizeHint();
        m_pill->setGeometry(
            area.left() + chipWidth + barGroupGap, chipMiddle - pill.height() / 2, pill.width(), pill.height());
    }
}
