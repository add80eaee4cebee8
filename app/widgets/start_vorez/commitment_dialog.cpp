/*
 * Builds the card that asks for a last confirmation before a session: a badge, a title, a summary,
 * an amber notice and two buttons. The texts are worked out once in the constructor. Both buttons
 * close the dialog by popping the Navigator, but only confirm() goes on to run the callback. The
 * content lies in a scroll area, so sizeHint and heightForWidth measure m_content itself and add
 * the card's padding.
 */
#include "widgets/start_vorez/commitment_dialog.h"

#include "clock.h"
#include "models/session_clock_text.h"
#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/centred_scroll.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/glass_card.h"
#include "widgets/icon_view.h"
#include "widgets/text_action_button.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int commitmentMaxWidth = 520;
constexpr int commitmentPadding = 24;

// Plain text format keeps a value such as the learning topic from being read as markup. Wrapping
// is on from the start; a caller that needs one line turns it off.
DeskTextLabel *commitmentLabel(const QString &text, double size, int weight, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(text, Fonts::text(size, weight), std::move(color));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The round tinted badge with the lock-and-clock glyph.
class CommitmentBadge final : public QWidget
{
public:
    CommitmentBadge() { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = QColor::fromRgba(Accent::blue);
        tint.setAlphaF(0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()), MaterialIcons::lockClock, 30, QColor::fromRgba(Accent::blue));
    }
};

// A rounded box with a fill; the summary and the amber notice sit on one.
class CommitmentBox final : public QWidget
{
public:
    // Both colours are functions called at each paint, so a colour that depends on the theme is
    // current whenever the box repaints.
    explicit CommitmentBox(std::function<QColor()> fill, std::function<QColor()> border)
        : m_fill(std::move(fill))
        , m_border(std::move(border))
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border(), 1));
        painter.setBrush(m_fill());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    std::function<QColor()> m_fill;
    std::function<QColor()> m_border;
};

// The value stays on one line at its own width, while the label has the stretch, takes the rest
// and wraps if it must. The key becomes the value's object name, by which it can be found.
QWidget *commitmentSummaryRow(const QString &label, const QString &value, const QString &key)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->addWidget(commitmentLabel(label, 13, 500, &Desk::mutedText), 1);
    auto *shown = commitmentLabel(value, 14, 800, &Desk::text);
    shown->setObjectName(key);
    shown->setWordWrap(false);
    line->addWidget(shown);
    return row;
}

// A hairline on the summary's sunken fill that takes the theme's colour at each paint, so a theme
// switch while open follows.
class CommitmentDivider final : public QWidget
{
public:
    CommitmentDivider()
    {
        setObjectName(u"commitment_divider"_s);
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Desk::sunkenHairline()); }
};

// A function rather than a constant, since CommitmentBox takes its fill as one.
QColor amberTint()
{
    QColor tint = QColor::fromRgba(Accent::amber);
    tint.setAlphaF(0.12);
    return tint;
}

} // namespace

// The content is kept as a member because heightForWidth still has to measure it after it has gone
// into the scroll area.
CommitmentDialog::CommitmentDialog(int minutes, int blockedApps, VorezActivityType activity,
    std::optional<QString> learningTopic, std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent)
    , m_onConfirm(std::move(onConfirm))
    , m_content(new QWidget)
{
    setObjectName(u"commitment_dialog"_s);
    QWidget *content = m_content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new CommitmentBadge, 0, Qt::AlignHCenter);
    auto *title = commitmentLabel(u"READY TO COMMIT?"_s, 20, 900, &Desk::text);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);

    auto *summary = new CommitmentBox(&Desk::sunkenFill, &Desk::hairline);
    auto *rows = new QVBoxLayout(summary);
    rows->setContentsMargins(0, 2, 0, 2);
    rows->setSpacing(0);
    rows->addWidget(commitmentSummaryRow(u"Duration"_s, u"%1 minutes"_s.arg(minutes), u"commitment_duration"_s));
    rows->addWidget(new CommitmentDivider);
    rows->addWidget(commitmentSummaryRow(u"Unlocks At"_s, unlocksAt(minutes), u"commitment_unlocks_at"_s));
    rows->addWidget(new CommitmentDivider);
    // Only exactly 1 takes the singular; 0 reads "0 apps locked".
    rows->addWidget(commitmentSummaryRow(u"Blocked Apps"_s,
        blockedApps == 1 ? u"1 app locked"_s : u"%1 apps locked"_s.arg(blockedApps), u"commitment_apps"_s));
    rows->addWidget(new CommitmentDivider);
    rows->addWidget(
        commitmentSummaryRow(u"Vorez Activity"_s, activityText(activity, learningTopic), u"commitment_activity"_s));
    column->addWidget(summary);

    auto *notice = new CommitmentBox(&amberTint, [] { return QColor::fromRgba(Accent::amber); });
    notice->setObjectName(u"commitment_notice"_s);
    auto *noticeRow = new QHBoxLayout(notice);
    noticeRow->setContentsMargins(14, 12, 14, 12);
    noticeRow->setSpacing(10);
    noticeRow->addWidget(new IconView(MaterialIcons::info, 20, QColor::fromRgba(Accent::amber)), 0, Qt::AlignTop);
    noticeRow->addWidget(
        commitmentLabel(
            u"Important: Once Vorez Mode starts, no exit or cancel button is available until the timer ends."_s, 13,
            600, &Desk::amberText),
        1);
    column->addWidget(notice);

    auto *start = new CustomButton(
        u"START %1 MINUTE VOREZ"_s.arg(minutes), [this] { confirm(); }, MaterialIcons::lock);
    start->setObjectName(u"commitment_start"_s);
    // At a phone's width the card leaves too little room for the label on one line.
    start->setLabelWraps(true);
    column->addWidget(start);
    auto *change = new TextActionButton(u"Change Settings"_s);
    change->setObjectName(u"commitment_change"_s);
    // Leaves without running the callback; if no navigator is found, the tap does nothing.
    connect(change, &QAbstractButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    column->addWidget(change, 0, Qt::AlignHCenter);

    // A window too low for the whole card scrolls its content rather than squeezing its rows.
    auto *card = new GlassCard(plainScroll(content),
        QMargins(commitmentPadding, commitmentPadding, commitmentPadding, commitmentPadding), std::nullopt,
        QPen(QColor::fromRgba(Accent::blue), 1.5));
    // heightForWidth limits its width by the same constant. The two must stay equal, or the text
    // would be measured at a width the card does not have.
    card->setMaximumWidth(commitmentMaxWidth);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

void CommitmentDialog::confirm()
{
    // A second tap while the dialog is closing finds another route on top and does nothing.
    Navigator *navigator = Navigator::of(this);
    if (!navigator || navigator->routeOf(this) != navigator->topRoute())
        return;
    // Copied to a local so that nothing after pop() reads a member, even if popping ends the
    // dialog.
    const std::function<void()> onConfirm = m_onConfirm;
    // The pop comes before the callback, so a route that the callback pushes is not the one
    // removed here.
    navigator->pop();
    if (onConfirm)
        onConfirm();
}

QSize CommitmentDialog::sizeHint() const
{
    // The card at its widest; the dialog layer narrows it to the room there is.
    constexpr int widest = commitmentMaxWidth;
    return {widest, heightForWidth(widest)};
}

// The width is capped first and the padding on both sides taken off: 600 becomes 520 and leaves
// 472 for the content, while 360 leaves 312. If the content needs 500 at that width, the result is
// 548.
int CommitmentDialog::heightForWidth(int width) const
{
    // The content's own height: the scroll area around it would offer only its small hint.
    const int inner = std::min(width, commitmentMaxWidth) - 2 * commitmentPadding;
    const int content = m_content->heightForWidth(inner);
    // A negative answer means that the content's height does not depend on its width, so its size
    // hint is used instead.
    return (content >= 0 ? content : m_content->sizeHint().height()) + 2 * commitmentPadding;
}

QString CommitmentDialog::activityText(VorezActivityType activity, const std::optional<QString> &learningTopic)
{
    switch (activity) {
    case VorezActivityType::aiLearning:
        // A missing topic and an empty one both fall back to the general name.
        return learningTopic && !learningTopic->isEmpty() ? *learningTopic : u"Interactive Learning"_s;
    case VorezActivityType::brainTraining:
        return u"Brain Training"_s;
    // Named without a default, so that a compiler can warn when a new activity is added to the
    // enum; both of these end at the return below the switch.
    case VorezActivityType::deepWork:
    case VorezActivityType::silentVorez:
        break;
    }
    return u"Deep Vorez"_s;
}

// The time is taken once, as the dialog is built, so the row does not move on while the dialog
// stays open. minutes is widened before the multiplication because an int product would overflow
// above 35,791 minutes; 25 minutes adds 1,500,000 ms.
QString CommitmentDialog::unlocksAt(int minutes)
{
    return sessionClockText(Clock::nowMs() + qint64(minutes) * 60'000);
}
