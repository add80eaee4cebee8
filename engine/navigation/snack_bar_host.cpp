/*
 * Queues messages and shows the front one at the foot of the parent until a timeout, the action
 * button or a caller closes it. enqueue() hands out a completion; closeCurrent() takes the front
 * bar off the queue, completes it with the reason and calls showNext() for the one behind it.
 * Text, colours and painting all read the front of m_queue, so they do nothing or hide the bar
 * when it is empty. Footers marked through SnackBarClearance push the bar upwards.
 */
#include "snack_bar_host.h"

#include "snack_bar_clearance.h"
#include "ui/app_colors.h"
#include "ui/contrast.h"
#include "ui/fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
constexpr int margin = 16;
constexpr int maxWidth = 560;
// Between a footer kept clear and the bar above it.
constexpr int footerGap = 8;
const char *const footerProperty = "snackBarKeepsClear";
} // namespace

SnackBarHost::SnackBarHost(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_action(new QPushButton(this))
{
    setObjectName(QStringLiteral("snack_bar"));
    m_label->setObjectName(QStringLiteral("snack_bar_text"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFont(Fonts::text(14, 500));
    m_label->setContentsMargins(0, 14, 8, 14);
    m_action->setObjectName(QStringLiteral("snack_bar_action"));
    m_action->setFont(Fonts::text(14, 600));
    m_action->setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click leaves the focus where the user was typing.
    m_action->setFocusPolicy(Qt::TabFocus);
    // Enter presses it too, as Space does, though it is not in a dialog.
    m_action->setAutoDefault(true);
    m_action->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 8, 0);
    layout->setSpacing(8);
    // The stretch gives the label all spare width, which keeps the action at the bar's end.
    layout->addWidget(m_label, 1);
    layout->addWidget(m_action);
    connect(m_action, &QPushButton::clicked, this, [this]() { closeCurrent(SnackBarClosedReason::action); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Records only a move into the action from outside the bar; old is null when the focus
        // comes from no widget of this application.
        if (now == m_action && old && !isAncestorOf(old))
            m_focusBefore = old;
    });
    // Recolours a bar that is already on screen when the palette changes.
    connect(&AppColors::instance(), &AppColors::changed, this, &SnackBarHost::applyColours);
    connect(&m_timer, &ClockTimer::timeout, this, [this]() { closeCurrent(SnackBarClosedReason::timeout); });
    // Lifted off the page it floats over, so it reads as a layer of its own.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 90));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(18);
    setGraphicsEffect(shadow);
    hide();
}

void SnackBarClearance::keepClearOf(QWidget *footer)
{
    // The mark lives on the footer as a dynamic property, so it goes away with the widget and
    // there is no list to maintain.
    footer->setProperty(footerProperty, true);
}

bool SnackBarClearance::keptClear(const QWidget &widget)
{
    // A widget never marked gives an invalid variant, which reads as false.
    return widget.property(footerProperty).toBool();
}

SnackBarHost::~SnackBarHost()
{
    // Covers the shown bar and those still waiting, so no caller is left awaiting a bar that can
    // no longer close.
    for (Entry &entry : m_queue)
        entry.completion->complete(std::any(SnackBarClosedReason::removed));
}

std::shared_ptr<Completion> SnackBarHost::enqueue(const SnackBar &bar)
{
    auto completion = std::make_shared<Completion>();
    m_queue.push_back({bar, completion});
    // A size of 1 means the queue was empty and nothing is shown. Otherwise the bar waits until
    // closeCurrent() reaches it.
    if (m_queue.size() == 1)
        showNext();
    return completion;
}

void SnackBarHost::hideCurrent()
{
    closeCurrent(SnackBarClosedReason::hidden);
}

void SnackBarHost::removeCurrent()
{
    closeCurrent(SnackBarClosedReason::removed);
}

QString SnackBarHost::currentText() const
{
    return m_queue.empty() ? QString() : m_queue.front().bar.text;
}

void SnackBarHost::closeCurrent(SnackBarClosedReason reason)
{
    if (m_queue.empty())
        return;
    // Without this the old bar's timeout could close the next one, above all one with no duration,
    // for which showNext() does not restart the timer.
    m_timer.stop();
    // Before the bar hides, or Qt would move the focus on to whatever follows it.
    if (m_action->hasFocus() && m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    // Copied out, because pop_front() destroys the entry. The entry goes first so that code run by
    // the completion no longer finds the closed bar at the front.
    const auto completion = m_queue.front().completion;
    m_queue.pop_front();
    completion->complete(std::any(reason));
    showNext();
}

void SnackBarHost::showNext()
{
    if (m_queue.empty()) {
        hide();
        return;
    }
    const SnackBar &bar = m_queue.front().bar;
    m_label->setText(bar.text);
    setAccessibleName(bar.text);
    m_action->setText(bar.actionLabel);
    m_action->setAccessibleName(bar.actionLabel);
    m_action->setAccessibleDescription(bar.text);
    m_action->setVisible(!bar.actionLabel.isEmpty());
    applyColours();
    // Comes after the text and the button's visibility are set, since both decide how the message
    // wraps and so the bar's height.
    place();
    show();
    raise();
    // The message is not focused, so a screen reader learns of it only from this.
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    // Tests whether a duration is given, not its value: 0 would still start the timer.
    if (bar.durationMs)
        m_timer.start(*bar.durationMs);
}

void SnackBarHost::applyColours()
{
    // A palette change can arrive while no bar is queued, and front() needs an entry.
    if (m_queue.empty())
        return;
    const QColor &background = m_queue.front().bar.background;
    const bool given = background.isValid();
    // A given background may be light (a neutral grey on the light theme): dark text reads there.
    const QColor onGiven = given ? Contrast::labelOn(background) : QColor();
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, given ? onGiven : AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    m_label->setPalette(palette);
    const QColor action = given ? onGiven : AppColors::pick(0xFF0066FF, 0xFF00D2FF);
    // The tint under the label on hover and focus is the action's colour at 16 %.
    m_action->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 4px; padding: 0 8px;"
                                           " min-height: 36px; color: %1; background: transparent; }"
                                           " QPushButton:hover, QPushButton:focus, QPushButton:pressed"
                                           " { background: rgba(%2, %3, %4, 41); }")
                                .arg(action.name())
                                .arg(action.red())
                                .arg(action.green())
                                .arg(action.blue()));
}

// Sizes the bar for the parent as it is now; a later change of the parent's size or of a footer
// takes effect at the next call.
void SnackBarHost::place()
{
    const QWidget *host = parentWidget();
    // A parent 400 wide gives 400 - 32 = 368, and one 1000 wide gives the full 560, centred at
    // 220.
    const int width = qMin(maxWidth, host->width() - 2 * margin);
    const int height = qMax(48, layout()->totalHeightForWidth(width));
    const int left = (host->width() - width) / 2;
    setGeometry(left, floor(left, width) - height, width, height);
}

int SnackBarHost::floor(int left, int width) const
{
    QWidget *host = parentWidget();
    int bottom = host->height() - margin;
    for (const QWidget *footer : host->findChildren<QWidget *>()) {
        // isVisible() is also false when an ancestor is hidden, so footers of hidden pages do not
        // lift the bar.
        if (!SnackBarClearance::keptClear(*footer) || !footer->isVisible())
            continue;
        const QRect box(footer->mapTo(host, QPoint(0, 0)), footer->size());
        // Only footers that share a column with the bar count, and the highest of them wins. In a
        // parent 800 high the edge starts at 784; a footer whose top is at 740 moves it to 732.
        if (box.right() >= left && box.left() < left + width)
            bottom = qMin(bottom, box.top() - footerGap);
    }
    return bottom;
}

void SnackBarHost::paintEvent(QPaintEvent *)
{
    if (m_queue.empty())
        return;
    const QColor given = m_queue.front().bar.background;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, given.isValid() ? given : AppColors::pick(0xFFE2E8F0, 0xFF1E293B));
}
