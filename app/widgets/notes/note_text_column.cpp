#include "widgets/notes/note_text_column.h"

#include "widgets/centred_scroll.h"
#include "widgets/notes/note_body_field.h"

#include <optional>
#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The empty area under the body: a click there moves into the body, as a click under the last
// line of a page would.
class BelowBodyArea final : public QWidget
{
public:
    explicit BelowBodyArea(std::function<void()> onClick)
        : m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("note_body_tap_area"));
        // Below a short note it also takes the rest of the view, so a click anywhere under the
        // text lands in the body.
        setMinimumHeight(NoteTextColumn::belowBodyHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// The slider action of a key that scrolls a read-only body's column, if it is one.
std::optional<QAbstractSlider::SliderAction> scrollAction(QKeyEvent *event)
{
    if (event->matches(QKeySequence::MoveToNextPage))
        return QAbstractSlider::SliderPageStepAdd;
    if (event->matches(QKeySequence::MoveToPreviousPage))
        return QAbstractSlider::SliderPageStepSub;
    if (event->matches(QKeySequence::MoveToNextLine))
        return QAbstractSlider::SliderSingleStepAdd;
    if (event->matches(QKeySequence::MoveToPreviousLine))
        return QAbstractSlider::SliderSingleStepSub;
    if (event->matches(QKeySequence::MoveToStartOfDocument) || event->key() == Qt::Key_Home)
        return QAbstractSlider::SliderToMinimum;
    if (event->matches(QKeySequence::MoveToEndOfDocument) || event->key() == Qt::Key_End)
        return QAbstractSlider::SliderToMaximum;
    return std::nullopt;
}

} // namespace

NoteTextColumn::NoteTextColumn(const QList<QWidget *> &header, NoteBodyField *body, std::function<void()> onClickBelow,
    int spacing, QWidget *parent)
    : QWidget(parent)
    , m_body(body)
    , m_content(new QWidget)
    , m_scroll(nullptr)
{
    setObjectName(QStringLiteral("note_text_column"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget *field : header) {
        m_header.append(field);
        column->addWidget(field);
    }
    column->addWidget(body);
    column->addWidget(new BelowBodyArea([this, onClickBelow = std::move(onClickBelow)] {
        onClickBelow();
        if (m_body->hasFocus())
            showCaret();
    }));
    // The header fields may be lent to a checklist and come back: only here do they keep the
    // text's width.
    m_content->installEventFilter(this);
    m_scroll = plainScroll(m_content);
    m_scroll->setObjectName(QStringLiteral("note_text_scroll"));
    m_scroll->setParent(this);
    // The fields take the keyboard; the area itself is no stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    body->installEventFilter(this);
    connect(body, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_body->hasFocus())
            return;
        m_followCaret = true;
        showCaret();
    });
    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::actionTriggered, this, [this] { m_followCaret = false; });
    // The body grows a turn of the loop after the keystroke that lengthened it.
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        if (m_followCaret && m_body->hasFocus())
            showCaret();
    });
}

void NoteTextColumn::setTextMargins(int left, int top, int right, int maxTextWidth)
{
    m_left = left;
    m_right = right;
    m_maxTextWidth = maxTextWidth;
    content()->layout()->setContentsMargins(left, top, 0, 0);
    fitTextWidth();
}

void NoteTextColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The text's width first, so the body is laid out once at its new width, not again when the
    // scroll area passes the new width down.
    fitTextWidth();
    m_scroll->setGeometry(rect());
}

void NoteTextColumn::fitTextWidth()
{
    const int textWidth = std::max(0, std::min(width() - m_left - m_right, m_maxTextWidth));
    for (QWidget *field : std::as_const(m_header)) {
        if (field && field->parentWidget() == content())
            field->setMaximumWidth(textWidth);
    }
    m_body->setMaximumWidth(textWidth);
}

void NoteTextColumn::showCaret()
{
    const QRect caret = m_body->cursorRect();
    const QPoint centre = m_body->viewport()->mapTo(content(), caret.center());
    // On the body's first line the fields above it come into view with it, as the top of a page.
    if (caret.top() < caret.height() && centre.y() + caret.height() <= m_scroll->viewport()->height()) {
        m_scroll->verticalScrollBar()->setValue(0);
        return;
    }
    m_scroll->ensureVisible(0, centre.y(), 0, caret.height());
}

bool NoteTextColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == content()) {
        if (event->type() == QEvent::ChildAdded) {
            fitTextWidth();
        } else if (event->type() == QEvent::ChildRemoved) {
            // Still whole: a field that is being deleted has already cleared its pointer.
            QObject *child = static_cast<QChildEvent *>(event)->child();
            for (const QPointer<QWidget> &field : std::as_const(m_header)) {
                if (field && field == child)
                    field->setMaximumWidth(QWIDGETSIZE_MAX);
            }
        }
        return false;
    }
    if (watched != m_body)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusIn) {
        // A click puts the caret where it lands, and a window coming back keeps the view; the
        // keyboard and the editor's own moves into the body bring the caret into view.
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            m_followCaret = true;
            showCaret();
            break;
        default:
            break;
        }
    }
    return false;
}

bool NoteTextColumn::handleKey(QKeyEvent *event)
{
    if (m_body->isReadOnly()) {
        const std::optional<QAbstractSlider::SliderAction> action = scrollAction(event);
        if (!action)
            return false;
        m_scroll->verticalScrollBar()->triggerAction(*action);
        return true;
    }
    if (event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage)) {
        turnPage(true, event->matches(QKeySequence::SelectNextPage));
        return true;
    }
    if (event->matches(QKeySequence::MoveToPreviousPage) || event->matches(QKeySequence::SelectPreviousPage)) {
        turnPage(false, event->matches(QKeySequence::SelectPreviousPage));
        return true;
    }
    return false;
}

void NoteTextColumn::turnPage(bool down, bool select)
{
    // The body is as tall as its text, so its own paging would jump to an end: a page is what the
    // column shows, and the caret keeps its place on the screen.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int step = down ? bar->pageStep() : -bar->pageStep();
    const QRect caret = m_body->cursorRect();
    const int target = caret.center().y() + step;
    const QTextCursor::MoveMode mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor cursor = m_body->textCursor();
    if (target < 0)
        cursor.movePosition(QTextCursor::Start, mode);
    else if (target >= m_body->viewport()->height())
        cursor.movePosition(QTextCursor::End, mode);
    else
        cursor.setPosition(m_body->cursorForPosition(QPoint(caret.x(), target)).position(), mode);
    bar->setValue(bar->value() + step);
    m_body->setTextCursor(cursor);
}
