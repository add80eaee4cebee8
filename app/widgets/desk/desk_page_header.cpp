/*
 * Lays out a title block and a set of action widgets by hand, with no layout on the header itself.
 * Width decides the shape: actionsBesideTitle compares the text and action widths with the room
 * between the paddings, heightForWidth measures the resulting shape and place applies it, so the
 * two have to keep the same arithmetic. Both a resize and a text change end in keepHeightForWidth
 * followed by place. The actions are sized from their size hints.
 */
#include "desk_page_header.h"

#include "desk.h"
#include "desk_text_label.h"
#include "ui/fonts.h"

#include <QVBoxLayout>

namespace {
constexpr int padLeft = 32;
constexpr int padRight = 32;
constexpr int padTop = 28;
constexpr int padBottom = 24;
constexpr int runGap = 16;
constexpr int runSpacing = 12;
constexpr int actionGap = 10;
} // namespace

DeskPageHeader::DeskPageHeader(
    const QString &title, const std::optional<QString> &subtitle, const QList<QWidget *> &actions, QWidget *parent)
    : QWidget(parent)
    , m_titleBlock(new QWidget(this))
    , m_actions(actions)
{
    auto *block = new QVBoxLayout(m_titleBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(4);
    m_title = new DeskTextLabel(title, Fonts::text(26, 800, -0.4), &Desk::text, m_titleBlock);
    m_title->setObjectName(QStringLiteral("desk_page_title"));
    m_title->setAccessibleName(title);
    block->addWidget(m_title);
    if (subtitle) {
        m_subtitle = new DeskTextLabel(*subtitle, Fonts::text(14), &Desk::mutedText, m_titleBlock);
        m_subtitle->setObjectName(QStringLiteral("desk_page_subtitle"));
        m_subtitle->setWordWrap(true);
        block->addWidget(m_subtitle);
    }
    // Reparenting hands the actions to the header, which then deletes them with itself, and makes
    // their coordinates relative to it, as place expects.
    for (QWidget *action : m_actions)
        action->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int DeskPageHeader::titleBlockWidth() const
{
    // A word-wrapped label's size hint is narrower than its text: measure the text itself.
    int width = m_title->sizeHint().width();
    // The advance is a whole number of pixels, so one more is added: a text whose real advance was
    // rounded down would otherwise wrap at this width.
    if (m_subtitle)
        width = qMax(width, m_subtitle->fontMetrics().horizontalAdvance(m_subtitle->text()) + 1);
    return width;
}

int DeskPageHeader::actionsWidth() const
{
    // The gap is added only once something stands to the left: hints of 100 and 80 give 100 + (80
    // + 10) = 190.
    int width = 0;
    for (const QWidget *action : m_actions)
        width += action->sizeHint().width() + (width > 0 ? actionGap : 0);
    return width;
}

bool DeskPageHeader::actionsBesideTitle(int width) const
{
    // With a title block of 300 and actions of 190 the run needs 300 + 16 + 190 = 506, so the
    // actions stay beside the title from a width of 506 + 64 = 570 upwards.
    const int room = width - padLeft - padRight;
    return m_actions.isEmpty() || titleBlockWidth() + runGap + actionsWidth() <= room;
}

// Measures and places with one loop, so the height that heightForWidth reports is the one place
// fills; with apply false no widget is touched. In a width of 200, actions 100, 80 and 60 wide and
// 36 high put the first two in one run (110 + 80 = 190) and the third in a second run at 46, which
// returns 82.
int DeskPageHeader::flowActions(int left, int top, int width, bool apply) const
{
    int x = left;
    int y = top;
    int runHeight = 0;
    QList<QWidget *> run;
    // Centring needs the tallest action of the run, known only when the run ends. Until then the
    // action has just its x from the move below, which is read back here.
    const auto closeRun = [&]() {
        if (apply) {
            for (QWidget *action : run) {
                const QSize hint = action->sizeHint();
                action->setGeometry(action->x(), y + (runHeight - hint.height()) / 2, hint.width(), hint.height());
            }
        }
        run.clear();
    };
    for (QWidget *action : m_actions) {
        const QSize hint = action->sizeHint();
        // An action wider than the whole width still gets a run of its own; without the empty
        // check it would first close a run that holds nothing and leave a gap above itself.
        if (!run.isEmpty() && x + hint.width() > left + width) {
            closeRun();
            x = left;
            y += runHeight + actionGap;
            runHeight = 0;
        }
        if (apply)
            action->move(x, y);
        run.append(action);
        runHeight = qMax(runHeight, hint.height());
        x += hint.width() + actionGap;
    }
    closeRun();
    return m_actions.isEmpty() ? 0 : y + runHeight - top;
}

int DeskPageHeader::heightForWidth(int width) const
{
    // Without a wrapping subtitle the title block has no height for width and answers -1, so its
    // size hint is used instead.
    const int room = width - padLeft - padRight;
    const int titleHeight = m_titleBlock->heightForWidth(room) > 0 ? m_titleBlock->heightForWidth(room)
                                                                   : m_titleBlock->sizeHint().height();
    if (actionsBesideTitle(width)) {
        int actionsHeight = 0;
        for (const QWidget *action : m_actions)
            actionsHeight = qMax(actionsHeight, action->sizeHint().height());
        return padTop + qMax(titleHeight, actionsHeight) + padBottom;
    }
    return padTop + titleHeight + runSpacing + flowActions(0, 0, room, false) + padBottom;
}

QSize DeskPageHeader::sizeHint() const
{
    // This is exactly the width at which actionsBesideTitle still holds, so the hinted height is
    // that of the single run.
    const int width = padLeft + titleBlockWidth() + runGap + actionsWidth() + padRight;
    return QSize(width, heightForWidth(width));
}

void DeskPageHeader::place()
{
    const int room = width() - padLeft - padRight;
    // Capping at the text's own width does not change the height: the subtitle fits on one line
    // there, just as it would in the wider room that heightForWidth measures with.
    const int titleWidth = qMin(room, titleBlockWidth());
    const int titleHeight = m_titleBlock->heightForWidth(titleWidth) > 0 ? m_titleBlock->heightForWidth(titleWidth)
                                                                         : m_titleBlock->sizeHint().height();
    if (actionsBesideTitle(width())) {
        int rowHeight = titleHeight;
        for (const QWidget *action : m_actions)
            rowHeight = qMax(rowHeight, action->sizeHint().height());
        m_titleBlock->setGeometry(padLeft, padTop, titleWidth, titleHeight);
        // Starting from the total width of the actions makes the last one end at the right
        // padding.
        int x = width() - padRight - actionsWidth();
        for (QWidget *action : m_actions) {
            const QSize hint = action->sizeHint();
            action->setGeometry(x, padTop + (rowHeight - hint.height()) / 2, hint.width(), hint.height());
            x += hint.width() + actionGap;
        }
        return;
    }
    m_titleBlock->setGeometry(padLeft, padTop, room, titleHeight);
    flowActions(padLeft, padTop + titleHeight + runSpacing, room, true);
}

void DeskPageHeader::resizeEvent(QResizeEvent *)
{
    keepHeightForWidth();
    place();
}

void DeskPageHeader::keepHeightForWidth()
{
    // Layouts squeezed for height fall back on the minimum, and a scroll area sizes its column
    // before its bar takes width: either would give the header its one-run height while its
    // actions wrap under the title.
    const int needed = heightForWidth(width());
    // Setting a minimum can resize the header and come back here through resizeEvent. The needed
    // height depends on the width alone, so the second pass finds it unchanged and stops.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

void DeskPageHeader::setTitle(const QString &title)
{
    if (m_title->text() == title)
        return;
    m_title->setText(title);
    m_title->setAccessibleName(title);
    relayout();
}

void DeskPageHeader::setSubtitle(const QString &subtitle)
{
    // A header built without a subtitle has no label to fill, so the call does nothing.
    if (!m_subtitle || m_subtitle->text() == subtitle)
        return;
    m_subtitle->setText(subtitle);
    relayout();
}

void DeskPageHeader::relayout()
{
    // The parent's layout may answer with the same size, and then no resizeEvent follows. The
    // minimum height and the placement are therefore redone here directly.
    updateGeometry();
    keepHeightForWidth();
    place();
}
