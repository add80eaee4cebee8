/*
 * Builds a red-tinted card that explains why a rule is blocking. The constructor reads the status
 * once and decides which of two parts to add, schedulePart() and limitPart(), both assembled from
 * the small label and icon-row helpers. The card has no update path: a changed status needs a new
 * card. paintEvent() draws the rounded frame behind the parts.
 */
#include "screens/block/rule_detail_card.h"

#include "screens/block/block_situation.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QColor redColor()
{
    return QColor::fromRgba(Accent::red);
}

DeskTextLabel *text(const QString &name, const QString &value, const QFont &font, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(value, font, std::move(color));
    label->setObjectName(name);
    return label;
}

// The row is returned without a parent; the caller's addLayout() takes ownership. Stretch 1 gives
// the label all the width the icon leaves.
QHBoxLayout *glyphRow(char16_t icon, QWidget *label)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new IconView(icon, 18, redColor()));
    row->addWidget(label, 1);
    return row;
}

} // namespace

RuleDetailCard::RuleDetailCard(const RuleBlockStatus &status, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"rule_detail_card"_s);
    // Without a rule the constructor stops before creating a layout, and the Ignored policy keeps
    // the size hint from claiming room.
    if (!status.rule) {
        hide();
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        return;
    }
    const BlockingRule &rule = *status.rule;
    // A reason alone is not enough: the matching value must be present too. With reason both but
    // no daily limit, just the schedule part is built.
    const bool scheduled = (status.reason == RuleBlockReason::scheduleActive || status.reason == RuleBlockReason::both)
        && rule.startTime.has_value();
    const bool limited = (status.reason == RuleBlockReason::usageLimitReached || status.reason == RuleBlockReason::both)
        && rule.dailyLimitMinutes.has_value();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(0);
    if (scheduled)
        layout->addWidget(schedulePart(rule));
    // The gap belongs between the parts, so a card with a single part gets none.
    if (scheduled && limited)
        layout->addSpacing(12);
    if (limited)
        layout->addWidget(limitPart(rule, status.usedMinutes));
}

QWidget *RuleDetailCard::schedulePart(const BlockingRule &rule)
{
    auto *part = new QWidget;
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(glyphRow(MaterialIcons::schedule,
        text(u"rule_schedule"_s, u"Schedule: "_s + rule.scheduleLabel(), Fonts::text(14, 600), &Desk::text)));
    layout->addWidget(text(u"rule_days"_s, rule.daysLabel(), Fonts::text(12), &Desk::mutedText));
    return part;
}

// Call this only when dailyLimitMinutes holds a value, since it is dereferenced unchecked below;
// the constructor's limited flag ensures that.
QWidget *RuleDetailCard::limitPart(const BlockingRule &rule, int usedMinutes)
{
    auto *part = new QWidget;
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(glyphRow(
        MaterialIcons::timer, text(u"rule_limit"_s, u"Daily limit reached"_s, Fonts::text(14, 600), &Desk::text)));
    auto *figures = new QHBoxLayout;
    figures->addWidget(
        text(u"rule_used"_s, u"Used  "_s + formatRuleMinutes(usedMinutes), Fonts::text(13), &Desk::mutedText));
    figures->addStretch();
    figures->addWidget(text(u"rule_allowed"_s, u"Limit  "_s + formatRuleMinutes(*rule.dailyLimitMinutes),
        Fonts::text(13), &Desk::mutedText));
    layout->addLayout(figures);
    auto *bar = new QWidget;
    bar->setFixedHeight(6);
    // A plain QWidget does not fill its background by itself, so without this the palette colour
    // below would not show.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, redColor());
    bar->setPalette(palette);
    layout->addWidget(bar);
    auto *again = text(u"rule_try_again"_s, u"Try again tomorrow."_s, Fonts::text(13, 600), &redColor);
    again->setAlignment(Qt::AlignCenter);
    layout->addWidget(again);
    return part;
}

void RuleDetailCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = redColor();
    fill.setAlphaF(0.08f);
    QColor border = redColor();
    border.setAlphaF(0.4f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // A 1-pixel pen is centred on its path. Insetting by half a pixel, so a 200-wide card is
    // outlined from 0.5 to 199.5, keeps the stroke inside the widget instead of clipping its outer
    // half.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}
