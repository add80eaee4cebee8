/*
 * Opens, fills and closes the bottom sheet for a streak milestone, and paints the badge and the
 * track on it. show() puts a new sheet on the navigator and waits until it closes. Both buttons
 * end in close(), which looks up the sheet's own route and removes it; the streak button also has
 * the caller's callback run afterwards. The day count given at construction drives the texts, the
 * badge and the track.
 */
#include "screens/streak/streak_milestone_sheet.h"

#include "navigation/navigator.h"
#include "screens/streak/streak_calendar.h"
#include "screens/streak/streak_parts.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_style.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used for the sheet's background and for the ring around the badge's chip, so the ring looks like
// a gap between chip and disc. The two must stay the same colour for that.
QColor sheetSurface()
{
    return AppColors::pick(0xFF0F172A, 0xFFFFFFFF);
}

// The flame on an amber disc with the day count on a blue chip at its lower right.
class MilestoneBadge final : public QWidget
{
public:
    explicit MilestoneBadge(int days)
        : m_days(days)
    {
        setFixedSize(128, 128);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The alpha is set on a copy, so the flame below is still drawn in full amber.
        QColor tint = StreakTone::amber();
        tint.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()), MaterialIcons::localFireDepartment, 76, StreakTone::amber());
        const QString text = QString::number(m_days);
        const QFont font = Fonts::text(16, 900);
        // The chip is at least 42 wide, which makes it square for short numbers, and grows with
        // the text: a text 30 pixels wide gives 50.
        const double width = std::max(42.0, QFontMetricsF(font).horizontalAdvance(text) + 20);
        // The right and bottom edges stay 4 pixels inside the 128-pixel badge, so a wider chip
        // grows to the left: at a width of 50 it starts at 74.
        const QRectF chip(128 - 4 - width, 128 - 4 - 42, width, 42);
        painter.setPen(QPen(sheetSurface(), 3));
        painter.setBrush(StreakTone::blue());
        // Half of the 3-pixel pen lies outside the path, so the inset of 1.5 keeps the ring within
        // the chip's box.
        painter.drawRoundedRect(chip.adjusted(1.5, 1.5, -1.5, -1.5), 14, 14);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(chip, Qt::AlignCenter, text);
    }

private:
    int m_days;
};

} // namespace

// The callback is kept until close() needs it. The widgets made here get the sheet as parent when
// they join the column, so they are deleted with it.
StreakMilestoneSheet::StreakMilestoneSheet(int milestoneDays, std::function<void()> onViewStreak, QWidget *parent)
    : QWidget(parent)
    , m_onViewStreak(std::move(onViewStreak))
{
    setObjectName(u"streak_milestone_sheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(12);
    // With the top margin of 8 this ends at 12, the lower edge of the handle that paintEvent draws
    // from 8 to 12. Change these numbers together.
    column->addSpacing(4); // the drag handle is painted here
    column->addWidget(new MilestoneBadge(milestoneDays), 0, Qt::AlignHCenter);
    auto *kicker = new DeskTextLabel(u"NEW BADGE"_s, Fonts::text(13, 700, 1), &StreakTone::amberText);
    kicker->setAlignment(Qt::AlignCenter);
    column->addWidget(kicker);
    QFont titleFont = AuthText::title();
    titleFont.setPixelSize(28);
    auto *title
        = new DeskTextLabel(QString::number(milestoneDays) + u"-day streak"_s, titleFont, &AuthColors::titleColor);
    title->setObjectName(u"milestone_title"_s);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *line = new DeskTextLabel(nextLine(milestoneDays), AuthText::subtitle(), &AuthColors::muted);
    line->setObjectName(u"milestone_line"_s);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    column->addWidget(new MilestoneTrack(milestoneDays));
    auto *keepGoing = new AuthPrimaryButton(u"Keep going"_s);
    keepGoing->setObjectName(u"milestone_keep_going"_s);
    keepGoing->setOnPressed([this] { close(false); });
    column->addWidget(keepGoing);
    column->addSpacing(-4);
    auto *view = new QPushButton(u"View my streak"_s);
    view->setObjectName(u"milestone_view_streak"_s);
    view->setFlat(true);
    view->setCursor(Qt::PointingHandCursor);
    view->setFixedHeight(44);
    view->setFont(Fonts::text(15, 600));
    view->setStyleSheet(u"QPushButton { color: #0066FF; border: none; background: transparent; }"_s);
    // The one path on which the callback runs; "Keep going" passes false.
    connect(view, &QPushButton::clicked, this, [this] { close(true); });
    column->addWidget(view);
}

// For 7 the text ends in "Next badge at 14 days."; for 100 nextMilestone() gives 0 and the text
// says that every badge is earned.
QString StreakMilestoneSheet::nextLine(int milestoneDays)
{
    const int next = StreakCalendar::nextMilestone(milestoneDays);
    const QString start = u"You focused "_s + QString::number(milestoneDays) + u" days in a row. "_s;
    if (next == 0)
        return start + u"That\u2019s every badge."_s;
    return start + u"Next badge at "_s + QString::number(next) + u" days."_s;
}

QCoro::Task<void> StreakMilestoneSheet::show(QWidget *context, int milestoneDays, std::function<void()> onViewStreak)
{
    // Without a context or a navigator the task completes at once: no sheet opens and the callback
    // is dropped.
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    // The context is not used after this point, so the task doesn't need it to outlive the wait.
    // The callback moves into the sheet, which decides at closing whether it runs.
    auto closing = navigator->showBottomSheet(
        new StreakMilestoneSheet(milestoneDays, std::move(onViewStreak)), {.maxHeightFactor = 0.95});
    co_await std::move(closing);
}

void StreakMilestoneSheet::close(bool viewStreak)
{
    Navigator *navigator = Navigator::of(this);
    Route *route = navigator ? navigator->routeOf(this) : nullptr;
    // If the sheet has no route, there is nothing to close, and the callback doesn't run either.
    if (!route)
        return;
    // The action runs after the sheet is gone, on the screen that was under it.
    std::function<void()> action = viewStreak ? m_onViewStreak : std::function<void()>();
    // Removing the route may delete this sheet, so the callback was copied to a local beforehand
    // and no member may be used from here on.
    navigator->removeRoute(route);
    if (action)
        action();
}

void StreakMilestoneSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF box(rect());
    // The shape reaches 28 pixels below the widget, where its lower corners are cut off. Just the
    // top corners look round, and the sheet meets the bottom edge squarely.
    shape.addRoundedRect(box.adjusted(0, 0, 0, 28), 28, 28);
    painter.fillPath(shape, sheetSurface());
    // Centred across the sheet: at a width of 400 the handle runs from 178 to 222.
    const QRectF handle((width() - 44) / 2.0, 8, 44, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::pick(0xFF334155, 0xFFCBD5E1));
    painter.drawRoundedRect(handle, 2, 2);
}

MilestoneTrack::MilestoneTrack(int milestoneDays, QWidget *parent)
    : QWidget(parent)
    , m_days(milestoneDays)
{
    setObjectName(u"milestone_track"_s);
    setMinimumHeight(48);
    // The track is painted without child widgets, so the accessible name has to carry its content.
    // A count of 14 gives 3 earned: 3, 7 and 14.
    int earned = 0;
    for (const int milestone : StreakCalendar::milestones)
        earned += milestone <= milestoneDays ? 1 : 0;
    setAccessibleName(u"Milestones 3 to 100 days, "_s + QString::number(earned) + u" earned"_s);
}

void MilestoneTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &milestones = StreakCalendar::milestones;
    const int count = int(milestones.size());
    const double dot = 22;
    // Spreads the dots so that the first touches the left edge and the last the right: at a width
    // of 320 the step is 298 / 5 = 59.6, and the last dot runs from 298 to 320.
    const double step = (width() - dot) / (count - 1);
    for (int index = 0; index < count; ++index) {
        const int milestone = milestones[index];
        const bool reached = m_days >= milestone;
        const double x = index * step;
        // Each line belongs to the dot on its right and takes its colour, so the amber ends at the
        // last milestone reached. It leaves 2 pixels free at both dots: with a step of 59.6 it is
        // 33.6 long.
        if (index > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(reached ? StreakTone::amber() : StreakTone::border());
            painter.drawRoundedRect(QRectF(x - step + dot + 2, dot / 2 - 1.5, step - dot - 4, 3), 2, 2);
        }
        const QRectF circle(x, 0, dot, dot);
        // The halo is painted before its dot, so just the outer 4 pixels show. A day count that is
        // no milestone gets no halo.
        if (milestone == m_days) {
            QColor glow = StreakTone::amber();
            glow.setAlphaF(0.25f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(circle.adjusted(-4, -4, 4, 4));
        }
        if (reached) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(StreakTone::amber());
            painter.drawEllipse(circle);
            MaterialIcons::paint(painter, circle, MaterialIcons::check, 14, QColor::fromRgba(0xFF111827));
        } else {
            painter.setPen(QPen(StreakTone::grey(), 2));
            painter.setBrush(Qt::NoBrush);
            // An inset of half the pen width makes the open circle as large as the filled ones.
            painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
        painter.setFont(Fonts::text(12, milestone == m_days ? 900 : 600));
        painter.setPen(milestone == m_days ? Desk::text() : Desk::mutedText());
        // The text box is 10 pixels wider than the dot on both sides, which centres the number
        // under it and leaves room for "100". It ends at 46, within the minimum height of 48.
        painter.drawText(QRectF(x - 10, dot + 6, dot + 20, 18), Qt::AlignCenter, QString::number(milestone));
    }
}
