/*
 * Draws a card with two clickable rows whose subtitles sum up the pause and the daily limit.
 * refresh() takes both values from the controller, turns them into text and hands each to its row,
 * which then asks the layout for a new height. Measuring and painting a row share the same width
 * and height helpers, so the text wraps in the paint as it was measured. The card itself paints
 * only the frame and the line between the rows.
 */
#include "desktop/schedule/schedule_limits_card.h"

#include "desktop/schedule/desk_schedule_texts.h"
#include "desktop/schedule/schedule_glyphs.h"
#include "platform/platform_caps.h"
#include "state/vorez_controller.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"

#include <algorithm>
#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A row: tinted icon square, bold title, muted subtitle and a chevron. The subtitle wraps, and the
// row grows with it, so a narrow side column still shows it whole.
class ScheduleLimitRow final : public QAbstractButton
{
public:
    ScheduleLimitRow(const QString &key, const QString &title, char16_t icon, QRgb color)
        : m_icon(icon)
        , m_color(color)
    {
        setObjectName(key);
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        // Without the height-for-width flag in the policy the layout would not ask
        // heightForWidth(), and a wrapped subtitle would get no extra room.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setSubtitle(const QString &subtitle)
    {
        if (subtitle == m_subtitle)
            return;
        m_subtitle = subtitle;
        setAccessibleDescription(subtitle);
        // A new subtitle may wrap to another number of lines, so the layout has to ask for the
        // height again; update() alone would repaint at the old one.
        updateGeometry();
        update();
    }
    QString subtitle() const { return m_subtitle; }

    bool hasHeightForWidth() const override { return true; }
    // A row 300 wide leaves 300 - 48 - 28 = 224 for the text. The height is that of the title, the
    // gap and the wrapped subtitle plus 20 of padding, but at least 60.
    int heightForWidth(int width) const override
    {
        return std::max(minimumRowHeight, textHeight(textWidth(width)) + 2 * verticalPadding);
    }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }
    // The narrowest row is 48 + 28 + 60 = 136, which leaves 60 for the text. The height here is
    // only the floor; the real one comes from heightForWidth().
    QSize minimumSizeHint() const override { return {textLeft + chevronLane + 60, minimumRowHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = QColor::fromRgba(m_color);
        tint.setAlphaF(0.14F);
        const QRectF square(0, (height() - 36) / 2.0, 36, 36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(square, 10, 10);
        MaterialIcons::paint(painter, square, m_icon, 20, QColor::fromRgba(m_color));
        const int width = textWidth(this->width());
        const int titleHeight = QFontMetrics(titleFont()).height();
        // The text block is centred as a whole, so a row held at the minimum height has equal room
        // above and below it.
        const int top = (height() - textHeight(width)) / 2;
        painter.setFont(titleFont());
        painter.setPen(Desk::text());
        // The title is cut to one line rather than wrapped, because textHeight() counts a single
        // line for it.
        painter.drawText(QRect(textLeft, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(titleFont()).elidedText(text(), Qt::ElideRight, width));
        painter.setFont(subtitleFont());
        painter.setPen(Desk::mutedText());
        // The box is taller than the room left under the title; as the text is aligned to the top,
        // the surplus does not move it.
        painter.drawText(QRect(textLeft, top + titleHeight + lineGap, width, height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_subtitle);
        MaterialIcons::paint(painter, QRectF(this->width() - 22, (height() - 20) / 2.0, 20, 20),
            MaterialIcons::chevronRight, 20, Desk::mutedText());
    }

private:
    static constexpr int textLeft = 48;
    static constexpr int chevronLane = 28;
    static constexpr int lineGap = 2;
    static constexpr int verticalPadding = 10;
    static constexpr int minimumRowHeight = 60;

    static QFont titleFont() { return deskButtonText(700, 14); }
    static QFont subtitleFont() { return deskButtonText(400, 12); }
    // Kept at 1 or more, so a row narrower than the 76 taken by icon and chevron still gives a
    // valid width to wrap in.
    static int textWidth(int rowWidth) { return std::max(1, rowWidth - textLeft - chevronLane); }
    int textHeight(int width) const
    {
        // The width alone decides the wrapping; the height of 100000 just keeps the measuring box
        // from being a limit.
        const QRect wrapped
            = QFontMetrics(subtitleFont())
                  .boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap, m_subtitle);
        return QFontMetrics(titleFont()).height() + lineGap + wrapped.height();
    }

    QString m_subtitle;
    char16_t m_icon;
    QRgb m_color;
};

} // namespace

// The members are plain QAbstractButton pointers because the row type is local to this source.
// Both are created here as ScheduleLimitRow and not replaced later, which is what the casts in
// refresh() rely on. The layout makes the card their parent.
ScheduleLimitsCard::ScheduleLimitsCard(QWidget *parent)
    : QWidget(parent)
    , m_pause(new ScheduleLimitRow(
          u"schedule_limits_pause"_s, u"Pause before opening"_s, MaterialIcons::selfImprovement, Accent::sky))
    , m_limit(
          new ScheduleLimitRow(u"schedule_limits_daily"_s, u"Daily limit"_s, ScheduleGlyphs::hourglass, Accent::amber))
{
    setObjectName(u"schedule_limits_card"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    // The divider in paintEvent is placed for this gap of 9; change the two together.
    column->setSpacing(9);
    column->addWidget(m_pause);
    column->addWidget(m_limit);
}

void ScheduleLimitsCard::refresh(const VorezController &controller)
{
    const QString noun = PlatformCaps::programNoun();
    static_cast<ScheduleLimitRow *>(m_pause)->setSubtitle(
        DeskScheduleTexts::pauseSubtitle(int(controller.gatedApps().size()), noun));
    const DailyBudget &budget = controller.dailyBudget();
    static_cast<ScheduleLimitRow *>(m_limit)->setSubtitle(
        DeskScheduleTexts::dailyLimitSubtitle(budget.enabled, budget.limitMinutes, noun));
    update();
}

void ScheduleLimitsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Desk::surface());
    // Inset by half a pixel so that the 1-wide pen covers whole pixels and is not cut off at the
    // widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    // QRect::bottom() is the last row inside the rectangle. A pause row from 8 with height 60 has
    // its bottom at 67, the gap covers 68 to 76, and 67 + 5 = 72 is its middle.
    const double middle = m_pause->geometry().bottom() + 5;
    painter.fillRect(QRectF(16, middle, width() - 32, 1), Desk::hairline());
}
