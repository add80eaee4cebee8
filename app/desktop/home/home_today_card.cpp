/*
 * Presents the day's figures and the week's activity as they were at the last refresh(). The card
 * does not listen to the controller, so its owner has to call refresh() whenever the numbers may
 * have changed. That call pushes the values into the stat widgets, hides the most-blocked line
 * when there is nothing to name, and hands the week to WeekDots. WeekDots keeps the array and
 * today's index and reads its colours while painting, so a colour change needs only a repaint.
 */
#include "desktop/home/home_today_card.h"

#include "clock.h"
#include "desktop/elided_line.h"
#include "desktop/home/home_texts.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_stat.h"
#include "widgets/desk/desk_text.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double dot = 22;
constexpr std::array<char16_t, 7> letters{u'M', u'T', u'W', u'T', u'F', u'S', u'S'};
} // namespace

HomeTodayCard::HomeTodayCard(QWidget *parent)
    : QWidget(parent)
    , m_minutes(new DeskStat(QString(), QStringLiteral("focused today"), 30))
    , m_sessions(new DeskStat(QString(), QString(), 28))
    , m_blocked(new DeskStat(QString(), QStringLiteral("opens stopped"), 28))
    , m_mostBlocked(new ElidedLine(Fonts::text(13), &Desk::mutedText))
    , m_week(new WeekDots)
{
    m_minutes->setObjectName(QStringLiteral("home_today_minutes"));
    m_sessions->setObjectName(QStringLiteral("home_today_sessions"));
    m_blocked->setObjectName(QStringLiteral("home_today_blocked"));
    m_mostBlocked->setObjectName(QStringLiteral("home_today_most_blocked"));
    m_week->setObjectName(QStringLiteral("home_today_week"));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_minutes);
    // Has no parent yet: the two stats are adopted by body when this row joins the column.
    auto *pair = new QHBoxLayout;
    pair->setSpacing(20);
    pair->addWidget(m_sessions, 1);
    pair->addWidget(m_blocked, 1);
    column->addLayout(pair);
    column->addWidget(m_mostBlocked);
    column->addWidget(m_week);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new DeskCard(body, QStringLiteral("Today"));
    card->setObjectName(QStringLiteral("home_today_card"));
    layout->addWidget(card);
}

void HomeTodayCard::refresh(const VorezController &controller)
{
    m_minutes->setValue(deskMinutes(controller.todayVorezMinutes()));
    const int sessions = controller.sessionsCompletedToday();
    m_sessions->setValue(QString::number(sessions));
    m_sessions->setCaption(sessions == 1 ? QStringLiteral("session") : QStringLiteral("sessions"));
    m_blocked->setValue(QString::number(controller.blockedTodayCount()));
    const auto top = controller.topDistractionToday();
    m_mostBlocked->setText(top ? HomeTexts::mostBlockedLine(top->first, top->second) : QString());
    // A hidden widget takes no room in the layout, so a day without a top distraction leaves no
    // empty line.
    m_mostBlocked->setHidden(!top);
    // Qt numbers the days from Monday as 1 to Sunday as 7, so a Wednesday (3) becomes index 2.
    m_week->setWeek(controller.weekActivity(), Clock::today().dayOfWeek() - 1);
}

WeekDots::WeekDots(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    // Sets the accessible name to zero active days, so it is not empty before the first refresh.
    setWeek({}, 0);
}

void WeekDots::setWeek(const std::array<bool, 7> &active, int todayIndex)
{
    m_active = active;
    m_today = todayIndex;
    const auto count = std::count(active.begin(), active.end(), true);
    setAccessibleName(QStringLiteral("This week: ") + QString::number(count) + QStringLiteral(" active days"));
    update();
}

QSize WeekDots::sizeHint() const
{
    // Must agree with paintEvent: 2 above the dot, 22 for the dot and 6 below it put the letters
    // at 30, and one line of the font follows.
    return {7 * 34, static_cast<int>(dot) + 6 + QFontMetrics(Fonts::text(11, 600)).height() + 2};
}

void WeekDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double cell = width() / 7.0;
    const QFont font = Fonts::text(11, 600);
    const double letterTop = dot + 2 + 6;
    for (int day = 0; day < 7; ++day) {
        // At the hinted width of 238 a cell is 34 wide, so Monday's centre is 17 and its dot runs
        // from 6 to 28.
        const double centre = cell * day + cell / 2;
        const QRectF circle(centre - dot / 2, 2, dot, dot);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_active.at(day) ? QColor::fromRgba(Accent::green) : Desk::sunkenFill());
        painter.drawEllipse(circle);
        if (day == m_today) {
            painter.setBrush(Qt::NoBrush);
            // The ring's path starts at y = 1 and half of its 2 px pen reaches y = 0, which is why
            // the dots start at 2: any higher and the ring would be cut off.
            painter.setPen(QPen(Desk::text(), 2));
            painter.drawEllipse(circle.adjusted(-1, -1, 1, 1));
        }
        painter.setFont(font);
        painter.setPen(day == m_today ? Desk::text() : Desk::mutedText());
        painter.drawText(QRectF(centre - cell / 2, letterTop, cell, height() - letterTop),
            Qt::AlignHCenter | Qt::AlignTop, QString(QChar(letters.at(day))));
    }
}
