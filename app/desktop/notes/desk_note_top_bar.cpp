#include "desktop/notes/desk_note_top_bar.h"

#include "widgets/notes/note_folder_chip.h"
#include "widgets/notes/vault_tile_look.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace {

// The bar's text starts where the note's text does; the actions keep a narrower margin.
constexpr QMargins barMargins(36, 10, 24, 4);
constexpr int barButtonSide = 36;
constexpr int barActionGap = 4;
constexpr int barGroupGap = 6;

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
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_chip->setParent(this);
    m_pill->setParent(this);
    for (QToolButton *button : std::as_const(m_actions)) {
        button->setParent(this);
        button->setFixedSize(barButtonSide, barButtonSide);
    }
    m_more->setParent(this);
    m_more->setFixedSize(barButtonSide, barButtonSide);
    m_pill->hide();
    m_fitting = int(m_actions.size());
}

void DeskNoteTopBar::setFolder(const QList<NoteFolder> &path, bool chevron)
{
    m_chip->setPath(path, &folderAccent, chevron ? QStringLiteral("  ▾") : QString());
    place();
}

void DeskNoteTopBar::setArchived(bool archived)
{
    if (m_archived == archived)
        return;
    m_archived = archived;
    place();
}

void DeskNoteTopBar::setActionsShown(bool shown)
{
    if (m_actionsShown == shown)
        return;
    m_actionsShown = shown;
    place();
}

QList<QToolButton *> DeskNoteTopBar::overflow() const
{
    return m_actionsShown ? m_actions.mid(m_fitting) : QList<QToolButton *>();
}

QSize DeskNoteTopBar::sizeHint() const
{
    const int actions = int(m_actions.size()) + 1;
    const int width = barMargins.left() + m_chip->sizeHint().width() + barGroupGap + actions * barButtonSide
        + (actions - 1) * barActionGap + barMargins.right();
    const int height = std::max(barButtonSide, m_chip->sizeHint().height());
    return {width, barMargins.top() + height + barMargins.bottom()};
}

QSize DeskNoteTopBar::minimumSizeHint() const
{
    return {barMargins.left() + barButtonSide + barMargins.right(), sizeHint().height()};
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

void DeskNoteTopBar::place()
{
    const QRect area = rect().marginsRemoved(barMargins);
    const int middle = area.top() + area.height() / 2;
    int right = area.right() + 1;
    m_more->setVisible(m_actionsShown);
    if (m_actionsShown) {
        right -= barButtonSide;
        m_more->move(right, middle - barButtonSide / 2);
        right -= barActionGap;
    }
    const int pillWidth = m_archived ? m_pill->sizeHint().width() : 0;
    const int fullChip = m_chip->sizeHint().width();
    const int chipFloor = m_chip->minimumSizeHint().width();
    const int leftNeeds = chipFloor + (m_archived ? barGroupGap + pillWidth : 0) + barGroupGap;

    // The actions that fit beside the shortest chip, in their order.
    m_fitting = 0;
    int actionsWidth = 0;
    if (m_actionsShown) {
        for (qsizetype index = 0; index < m_actions.size(); ++index) {
            const int next = actionsWidth + barButtonSide + barActionGap;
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

    // The chip takes what is left, up to its whole label.
    const int leftEnd = right + barActionGap - actionsWidth - barGroupGap - (m_archived ? pillWidth + barGroupGap : 0);
    const int chipWidth = std::max(0, std::min(fullChip, leftEnd - area.left()));
    const int chipHeight = m_chip->sizeHint().height();
    m_chip->setGeometry(area.left(), middle - chipHeight / 2, chipWidth, chipHeight);
    m_pill->setVisible(m_archived);
    if (m_archived) {
        const QSize pill = m_pill->sizeHint();
        m_pill->setGeometry(
            area.left() + chipWidth + barGroupGap, middle - pill.height() / 2, pill.width(), pill.height());
    }
}
