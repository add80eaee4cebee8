/*
 * Builds the streak page once as a column of sections, then only rewrites the widgets it kept. The
 * build methods create the parts and store pointers to those that change, and refresh() fills them
 * from the controller and today's date, first at the end of the constructor and then at each
 * change the controller reports. refreshHero() picks the status shown and, from it, whether the
 * minute timer runs; that timer rewrites nothing but the time left. Leaving the page goes through
 * the navigator, which has to know a route for this widget.
 */
#include "screens/streak/streak_screen.h"

#include "clock.h"
#include "clock_timer.h"
#include "models/minutes_text.h"
#include "models/saturating_sum.h"
#include "navigation/navigator.h"
#include "platform/platform_caps.h"
#include "screens/session_setup/select_apps_screen.h"
#include "screens/streak/streak_calendar.h"
#include "screens/streak/streak_parts.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/page_card.h"
#include "widgets/share_bar.h"

#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Icons for the rules card, passed to StreakIconDisc::setIcon in the same way as the MaterialIcons
// constants.
constexpr char16_t streakCalendarGlyph = 0xe935;
constexpr char16_t streakWarningGlyph = 0xe002;
// Monday comes first, and the week row and the month grid both index by column. The letters
// repeat, so they can't name a day on their own; the full names below are what the week cells give
// to accessibility tools.
const std::array<QString, 7> streakLetters{u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
const std::array<QString, 7> streakWeekdays{
    u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s, u"Sunday"_s};
// Indexed with QDate::month() - 1, as months count from 1: March is month 3 and sits at index 2.
const std::array<QString, 12> streakMonths{u"January"_s, u"February"_s, u"March"_s, u"April"_s, u"May"_s, u"June"_s,
    u"July"_s, u"August"_s, u"September"_s, u"October"_s, u"November"_s, u"December"_s};

// The label comes back empty and without a parent: the caller must add it to a layout, and
// refresh() usually supplies its text. The colour is a function rather than a value. Wrapping is
// on by default, so labels that must stay on one line switch it off afterwards.
DeskTextLabel *streakLabel(const QString &key, double size, int weight, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(QString(), Fonts::text(size, weight), std::move(color));
    label->setObjectName(key);
    label->setWordWrap(true);
    return label;
}

// A title taking the room, with a count on one line at its right.
QHBoxLayout *streakCountRow(QWidget *title, QLabel *count)
{
    // Undoes the wrapping that streakLabel() turned on; with the title taking all the stretch, a
    // wrapping count could be squeezed onto several lines.
    count->setWordWrap(false);
    auto *row = new QHBoxLayout;
    row->addWidget(title, 1);
    row->addWidget(count);
    return row;
}

// Works on its own copy, so the caller's colour keeps its alpha. The alpha runs from 0 to 1, so
// 0.14 gives a faint fill behind an icon of the full colour.
QColor streakTint(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Only 1 takes the singular; 0 reads "0 days".
QString daysText(int days)
{
    return days == 1 ? u"1 day"_s : QString::number(days) + u" days"_s;
}

} // namespace

// The order of the steps matters: every section has to be built before refresh() runs, because
// refresh() uses the stored widget pointers without checking them. The order of the addWidget
// calls is also the order of the sections from top to bottom.
StreakScreen::StreakScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_minuteTick(new ClockTimer(this))
{
    setObjectName(u"streak_screen"_s);
    auto *column = new QWidget;
    auto *sections = new QVBoxLayout(column);
    sections->setContentsMargins(24, 16, 24, 40);
    sections->setSpacing(28);
    sections->addWidget(buildHeader());
    sections->addWidget(buildHero());
    sections->addWidget(buildWeek());
    sections->addWidget(buildMonth());
    sections->addWidget(buildMilestones());
    sections->addWidget(buildNumbers());
    sections->addWidget(buildRules());
    sections->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(plainScroll(centredColumn(column, 720, 0)));

    // One minute in milliseconds. The timer is only set up here; refreshHero() starts and stops
    // it.
    m_minuteTick->setInterval(60'000);
    m_minuteTick->setTimerType(Qt::CoarseTimer); // a wake-up shared with others is enough here
    connect(m_minuteTick, &ClockTimer::timeout, this, &StreakScreen::refreshTimeLeft);
    connect(&m_controller, &ChangeNotifier::changed, this, &StreakScreen::refresh);
    // QWidget::update has several overloads, and qOverload<>() picks the one without arguments.
    // The repaint makes paintEvent() ask for the page background again.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

QWidget *StreakScreen::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *back = new AuthBackButton([this] { closeSelf(); });
    back->setObjectName(u"streak_back"_s);
    row->addWidget(back);
    auto *title = new DeskTextLabel(u"Streak"_s, Fonts::text(17, 700), &Desk::text);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    // Fixed room opposite the back button. Without it the title would be centred in what is left
    // beside the button and so sit too far right.
    row->addSpacing(44);
    return header;
}

QWidget *StreakScreen::buildHero()
{
    auto *hero = new QWidget;
    auto *column = new QVBoxLayout(hero);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_flame = new StreakIconDisc(92, 54, true);
    column->addWidget(m_flame, 0, Qt::AlignHCenter);
    m_number = streakLabel(u"streak_number"_s, 64, 900, &Desk::text);
    m_number->setAlignment(Qt::AlignCenter);
    column->addWidget(m_number);
    auto *caption = new DeskTextLabel(u"day streak"_s, Fonts::text(15, 600), &Desk::mutedText);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    m_best = streakLabel(u"streak_best"_s, 14, 500, &Desk::mutedText);
    // refreshHero() writes the best streak between <b> tags, so the label must read its text as
    // rich text.
    m_best->setTextFormat(Qt::RichText);
    m_best->setAlignment(Qt::AlignCenter);
    column->addWidget(m_best);
    column->addSpacing(12);

    m_status = new PageCard(16);
    m_status->setObjectName(u"streak_status"_s);
    auto *box = new QVBoxLayout(m_status);
    box->setContentsMargins(16, 16, 16, 16);
    box->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_statusIcon = new StreakIconDisc(24, 22, true);
    titleRow->addWidget(m_statusIcon);
    m_statusTitle = streakLabel(u"streak_status_title"_s, 16, 700, &Desk::text);
    titleRow->addWidget(m_statusTitle, 1);
    // Shown only while the streak is at risk. refreshHero() decides that, and refreshTimeLeft()
    // supplies the text.
    m_timeLeft = new StreakTimeLeftChip;
    titleRow->addWidget(m_timeLeft);
    box->addLayout(titleRow);
    m_statusText = streakLabel(u"streak_status_text"_s, 14, 400, &Desk::mutedText);
    box->addWidget(m_statusText);
    // The label given here is only the first one: refreshHero() sets it again at each refresh and
    // hides the button once today is done.
    m_start = new DeskPrimaryButton(
        u"Start a vorez session"_s, MaterialIcons::playArrow, [this] { onStart(); }, std::nullopt, 50,
        StreakTone::blue());
    m_start->setObjectName(u"streak_start"_s);
    box->addWidget(m_start);
    column->addWidget(m_status);
    return hero;
}

QWidget *StreakScreen::buildWeek()
{
    auto *week = new QWidget;
    auto *column = new QVBoxLayout(week);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_weekCount = streakLabel(u"streak_week_count"_s, 13, 600, &Desk::mutedText);
    column->addLayout(
        streakCountRow(new DeskTextLabel(u"This week"_s, Fonts::text(16, 700), &Desk::text), m_weekCount));
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    // One index ties together the letter, the circle and the date that refresh() takes from
    // StreakCalendar::weekOf(), so all of them must start on the same weekday. The letters are
    // kept as members because refresh() changes the weight of today's letter.
    for (int index = 0; index < 7; ++index) {
        m_weekLetters[index] = streakLabel(u"streak_week_letter"_s, 12, 600, &Desk::mutedText);
        m_weekLetters[index]->setText(streakLetters[index]);
        m_weekLetters[index]->setAlignment(Qt::AlignCenter);
        m_weekDays[index] = new StreakDayCell(StreakDayCell::Look::weekCircle);
        m_weekDays[index]->setObjectName(u"streak_week_day"_s);
        grid->addWidget(m_weekLetters[index], 0, index, Qt::AlignHCenter);
        grid->addWidget(m_weekDays[index], 1, index, Qt::AlignHCenter);
    }
    column->addLayout(grid);
    return week;
}

QWidget *StreakScreen::buildMonth()
{
    auto *card = new PageCard(20);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    m_monthTitle = streakLabel(u"streak_month_title"_s, 16, 700, &Desk::text);
    m_monthCount = streakLabel(u"streak_month_count"_s, 13, 600, &Desk::mutedText);
    column->addLayout(streakCountRow(m_monthTitle, m_monthCount));
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    for (int index = 0; index < 7; ++index) {
        auto *letter = new DeskTextLabel(streakLetters[index], Fonts::text(12, 600), &Desk::mutedText);
        letter->setAlignment(Qt::AlignCenter);
        grid->addWidget(letter, 0, index);
    }
    // All 42 cells, six rows of seven, are made once and reused for whichever month is shown. Row
    // 0 holds the letters, so cells start at row 1: cell 9 lands in row 1 + 9 / 7 = 2 and column 9
    // % 7 = 2.
    for (int cell = 0; cell < int(m_monthDays.size()); ++cell) {
        m_monthDays[cell] = new StreakDayCell(StreakDayCell::Look::monthBox);
        m_monthDays[cell]->setObjectName(u"streak_month_day"_s);
        grid->addWidget(m_monthDays[cell], 1 + cell / 7, cell % 7);
    }
    column->addLayout(grid);
    auto *legend = new QHBoxLayout;
    legend->setSpacing(0);
    // Goes round twice, first for the filled mark of an active day and then for the outlined mark
    // of today. The 16 pixel gap is added only before the second entry, so the legend starts flush
    // with the card's left edge.
    for (const bool active : {true, false}) {
        if (!active)
            legend->addSpacing(16);
        auto *mark = new StreakLegendMark(active);
        mark->setObjectName(active ? u"streak_legend_active"_s : u"streak_legend_today"_s);
        legend->addWidget(mark);
        legend->addSpacing(6);
        legend->addWidget(new DeskTextLabel(active ? u"Active day"_s : u"Today"_s, Fonts::text(12), &Desk::mutedText));
    }
    legend->addStretch(1);
    column->addLayout(legend);
    return card;
}

QWidget *StreakScreen::buildMilestones()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new DeskTextLabel(u"Milestones"_s, Fonts::text(16, 700), &Desk::text));
    auto *card = new PageCard(16);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 14, 16, 14);
    cardColumn->setSpacing(10);
    m_next = streakLabel(u"streak_next"_s, 14, 700, &Desk::text);
    m_daysLeft = streakLabel(u"streak_days_left"_s, 13, 600, &Desk::mutedText);
    cardColumn->addLayout(streakCountRow(m_next, m_daysLeft));
    m_bar = new ShareBar(8, &StreakTone::border);
    m_bar->setObjectName(u"streak_bar"_s);
    cardColumn->addWidget(m_bar);
    column->addWidget(card);
    auto *badges = new QGridLayout;
    badges->setSpacing(10);
    // The badge at an index always stands for StreakCalendar::milestones at that index, here and
    // in refresh(), so that list needs an entry for each badge. Three go in a row: index 4 lands
    // in row 1, column 1.
    for (int index = 0; index < int(m_badges.size()); ++index) {
        auto *badge = new PageCard(16);
        badge->setObjectName(u"streak_badge"_s);
        // Left empty until refresh() sets the number of days and the status together.
        badge->setAccessibleName(QString());
        auto *inner = new QVBoxLayout(badge);
        inner->setContentsMargins(10, 12, 10, 12);
        inner->setSpacing(4);
        m_badgeIcons[index] = new StreakIconDisc(44, 24, true);
        inner->addWidget(m_badgeIcons[index], 0, Qt::AlignHCenter);
        auto *days = new DeskTextLabel(
            QString::number(StreakCalendar::milestones[index]) + u" days"_s, Fonts::text(14, 700), &Desk::text);
        days->setAlignment(Qt::AlignCenter);
        inner->addWidget(days);
        m_badgeStatus[index] = streakLabel(u"streak_badge_status"_s, 12, 600, &Desk::mutedText);
        m_badgeStatus[index]->setAlignment(Qt::AlignCenter);
        inner->addWidget(m_badgeStatus[index]);
        m_badges[index] = badge;
        badges->addWidget(badge, index / 3, index % 3);
    }
    column->addLayout(badges);
    return section;
}

QWidget *StreakScreen::buildNumbers()
{
    auto *section = new QWidget;
    auto *grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    // The order is shared with the end of refresh(), which writes m_numbers by position. Moving a
    // caption here without moving its value there would put a number under the wrong heading.
    const std::array<QString, 4> captions{
        u"Vorez, last 7 days"_s, u"Sessions, last 7 days"_s, u"Total vorez time"_s, u"Total XP"_s};
    for (int index = 0; index < 4; ++index) {
        auto *card = new PageCard(16);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(14, 12, 14, 12);
        inner->setSpacing(4);
        inner->addWidget(new DeskTextLabel(captions[index], Fonts::text(12, 500), &Desk::mutedText));
        m_numbers[index] = streakLabel(u"streak_number_value"_s, 22, 900, &Desk::text);
        m_numbers[index]->setWordWrap(false);
        inner->addWidget(m_numbers[index]);
        grid->addWidget(card, index / 2, index % 2);
    }
    return section;
}

QWidget *StreakScreen::buildRules()
{
    auto *card = new PageCard(20);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(new DeskTextLabel(u"How streaks work"_s, Fonts::text(16, 700), &Desk::text));
    // Fixed texts with nothing stored in members, so refresh() never touches this card. Each
    // entry's colour serves twice, in full for the icon and at 14 percent for the disc behind it.
    const struct
    {
        char16_t icon;
        QColor color;
        QString title;
        QString text;
    } rules[] = {{MaterialIcons::timer, StreakTone::blue(), u"One activity a day"_s,
                     u"Finish a vorez session, a brain game or a quiz each day to add a day."_s},
        {streakCalendarGlyph, StreakTone::blue(), u"Your calendar day"_s,
            u"The day ends at midnight in your time zone."_s},
        {streakWarningGlyph, StreakTone::amber(), u"Ending early resets it"_s,
            u"Using the emergency exit costs 50 XP and resets your streak."_s}};
    for (const auto &rule : rules) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *disc = new StreakIconDisc(36, 20, false);
        disc->setIcon(rule.icon, rule.color, streakTint(rule.color, 0.14));
        row->addWidget(disc, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskTextLabel(rule.title, Fonts::text(14, 700), &Desk::text));
        auto *text = new DeskTextLabel(rule.text, Fonts::text(13), &Desk::mutedText);
        text->setWordWrap(true);
        texts->addWidget(text);
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    return card;
}

// Rewrites all the changing parts from the controller's present state, without remembering what
// was shown before. It can therefore run at any time after the build, and each widget must be set
// in both outcomes of a condition, or it would keep a value from an earlier run.
void StreakScreen::refresh()
{
    // Read once and used for the week, the month and the session count, so these can't disagree if
    // midnight passes during the refresh.
    const QDate today = Clock::today();
    const int streak = m_controller.displayStreakDays();
    const int best = m_controller.bestStreakDays();
    const bool activeToday = m_controller.activeToday();
    const QSet<QDate> active = m_controller.activeDays();
    refreshHero(streak, best, activeToday);

    const std::array<QDate, 7> week = StreakCalendar::weekOf(today);
    int weekActive = 0;
    for (int index = 0; index < 7; ++index) {
        const bool isActive = active.contains(week[index]);
        weekActive += isActive ? 1 : 0;
        m_weekDays[index]->setDay(week[index], today, isActive);
        // An active day is checked before today, so a finished today reads "Monday, active day"
        // and only an unfinished one reads "Monday, today, not done yet". Other days are given by
        // name alone.
        QString spoken = streakWeekdays[index];
        if (isActive)
            spoken += u", active day"_s;
        else if (week[index] == today)
            spoken += u", today, not done yet"_s;
        m_weekDays[index]->setAccessibleName(spoken);
        // Set on all seven letters each time, so that yesterday's letter loses its heavy weight
        // when the day has changed.
        QFont letterFont = Fonts::text(12, week[index] == today ? 800 : 600);
        m_weekLetters[index]->setFont(letterFont);
    }
    m_weekCount->setText(QString::number(weekActive) + u" of 7 days"_s);

    const StreakCalendar::MonthGrid grid = StreakCalendar::monthGrid(today.year(), today.month());
    m_monthRows = grid.rows;
    m_monthTitle->setText(streakMonths[today.month() - 1] + u' ' + QString::number(today.year()));
    int monthActive = 0;
    // The set can hold days from other months, and the year is compared too, so a day in the same
    // month of another year isn't counted.
    for (const QDate &day : active)
        monthActive += day.year() == today.year() && day.month() == today.month() ? 1 : 0;
    m_monthCount->setText(monthActive == 1 ? u"1 active day"_s : QString::number(monthActive) + u" active days"_s);
    for (int cell = 0; cell < int(m_monthDays.size()); ++cell) {
        // Turns a cell index into a day of the month. With 2 leading blanks, cells 0 and 1 give -1
        // and 0 and stay empty, and cell 2 gives 1, the first day.
        const int number = cell + 1 - grid.leadingBlanks;
        StreakDayCell *dayCell = m_monthDays[cell];
        // Hides the rows the month doesn't need: with 5 rows, cells 35 to 41 disappear.
        dayCell->setVisible(cell < grid.rows * 7);
        if (number < 1 || number > grid.daysInMonth) {
            // The cell may have shown a real day in the month before, so its date, active state
            // and spoken name are all cleared. Skipping the rest also keeps numbers such as 0 from
            // being made into a date.
            dayCell->setDay(QDate(), today, false);
            dayCell->setAccessibleName(QString());
            continue;
        }
        const QDate day(today.year(), today.month(), number);
        const bool isActive = active.contains(day);
        dayCell->setDay(day, today, isActive);
        dayCell->setAccessibleName(streakMonths[today.month() - 1] + u' ' + QString::number(number)
            + (isActive ? u", active day"_s : QString()));
    }

    // A result of 0 means that no milestone is left. That case has its own title, hides the days
    // left and fills the bar.
    const int next = StreakCalendar::nextMilestone(streak);
    const bool allEarned = next == 0;
    m_next->setText(allEarned ? u"Every badge earned"_s : u"Next: "_s + QString::number(next) + u"-day badge"_s);
    m_daysLeft->setVisible(!allEarned);
    if (!allEarned) {
        const int left = saturating::sub(next, streak);
        m_daysLeft->setText(left == 1 ? u"1 day left"_s : QString::number(left) + u" days left"_s);
    }
    // Testing allEarned first also avoids dividing by a next of 0. The cast keeps the fraction: a
    // streak of 3 towards a milestone of 10 gives 0.3, where whole numbers would give 0. The clamp
    // holds the share between 0 and 1.
    m_bar->set(std::clamp(allEarned ? 1.0 : double(streak) / next, 0.0, 1.0), StreakTone::blue());
    for (int index = 0; index < int(m_badges.size()); ++index) {
        const int milestone = StreakCalendar::milestones[index];
        // Compared with the streak shown now and not with the best one, so a badge goes back to
        // Locked when the streak falls below its number.
        const bool earned = streak >= milestone;
        const bool isNext = !allEarned && milestone == next;
        QString status = u"Locked"_s;
        std::function<QColor()> color = &StreakTone::grey;
        if (earned) {
            status = u"Earned"_s;
            color = &StreakTone::amber;
            m_badgeIcons[index]->setIcon(
                MaterialIcons::localFireDepartment, StreakTone::amber(), streakTint(StreakTone::amber(), 0.14));
        } else {
            m_badgeIcons[index]->setIcon(MaterialIcons::lock, StreakTone::grey(), streakTint(StreakTone::grey(), 0.18));
            // Of the locked badges only the next one counts down: at a streak of 3, a next badge
            // of 10 days reads "7 to go" while later ones stay at Locked.
            if (isNext) {
                status = QString::number(saturating::sub(milestone, streak)) + u" to go"_s;
                color = &StreakTone::blue;
            }
        }
        m_badgeStatus[index]->setText(status);
        // Starts from the label's own palette, so that only its text colour changes.
        QPalette palette = m_badgeStatus[index]->palette();
        palette.setColor(QPalette::WindowText, color());
        m_badgeStatus[index]->setPalette(palette);
        // Called for every badge, also with no tone, so that a card which was next at the last
        // refresh doesn't stay blue after the next one has moved on.
        m_badges[index]->setTone(isNext ? std::optional(StreakTone::blue()) : std::nullopt);
        m_badges[index]->setAccessibleName(QString::number(milestone) + u"-day badge, "_s + status);
    }

    const std::array<int, 7> minutes = m_controller.vorezMinutesLast7Days();
    const ProgressStats &stats = m_controller.stats();
    m_numbers[0]->setText(formatMinutes(saturating::sum<int>(minutes)));
    m_numbers[1]->setText(QString::number(StreakCalendar::sessionsLast7Days(stats.sessionHistory, today)));
    m_numbers[2]->setText(formatMinutes(stats.totalVorezMinutes));
    m_numbers[3]->setText(StreakCalendar::formatThousands(stats.totalXp));
}

// Chooses one of four states, and the order of the tests matters. An active today wins over
// everything; a streak above 0 without activity today is at risk; with no streak, a best below 1
// means there has never been one, and anything else means it was reset.
void StreakScreen::refreshHero(int streak, int best, bool activeToday)
{
    if (streak > 0)
        m_flame->setIcon(
            MaterialIcons::localFireDepartment, StreakTone::amber(), streakTint(StreakTone::amber(), 0.14));
    else
        m_flame->setIcon(MaterialIcons::localFireDepartment, StreakTone::grey(), streakTint(StreakTone::grey(), 0.18));
    m_number->setText(QString::number(streak));
    m_best->setVisible(best >= 1);
    m_best->setText(u"Best: <b>"_s + daysText(best) + u"</b>"_s);

    QColor tone = StreakTone::grey();
    bool atRisk = false;
    QString startLabel = u"Start a vorez session"_s;
    if (activeToday) {
        tone = StreakTone::green();
        m_statusTitle->setText(u"Today is done"_s);
        // Today is already in the streak, so a streak of 4 promises 5 days for tomorrow.
        m_statusText->setText(
            u"Come back tomorrow to make it "_s + QString::number(saturating::add(streak, 1)) + u" days."_s);
    } else if (streak > 0) {
        tone = StreakTone::amber();
        atRisk = true;
        m_statusTitle->setText(u"Keep your streak alive"_s);
        m_statusText->setText(u"Finish a vorez session, brain game or quiz before midnight to keep your "_s
            + (streak == 1 ? u"1-day"_s : QString::number(streak) + u"-day"_s) + u" streak."_s);
    } else if (best < 1) {
        m_statusTitle->setText(u"Start your first streak"_s);
        m_statusText->setText(u"Finish a vorez session, brain game or quiz today and your streak begins."_s);
    } else {
        m_statusTitle->setText(u"Your streak reset"_s);
        m_statusText->setText(u"A missed day or an emergency exit resets it. A vorez session, brain game or quiz "
                              u"today starts a new one."_s);
        startLabel = u"Start a new streak"_s;
    }
    // Green when today is done, amber when at risk, and the initial grey for both states without a
    // streak.
    m_status->setTone(tone);
    m_statusIcon->setVisible(activeToday);
    m_statusIcon->setIcon(MaterialIcons::checkCircle, tone, Qt::transparent);
    m_start->setVisible(!activeToday);
    m_start->setLabel(startLabel);
    m_timeLeft->setVisible(atRisk);
    // Starts the timer only if it is stopped, so refreshes that come more often than once a minute
    // leave the running minute alone. When nothing is at risk the timer stops, as there is no time
    // left to show.
    if (atRisk && !m_minuteTick->isActive())
        m_minuteTick->start();
    else if (!atRisk)
        m_minuteTick->stop();
    // Must follow the setVisible call on the chip, because refreshTimeLeft() does nothing while
    // the chip is hidden. It also fills in the text at once instead of a minute later.
    refreshTimeLeft();
}

void StreakScreen::refreshTimeLeft()
{
    // Asks whether the chip would show if this page did. A plain isVisible() would be false during
    // the constructor's refresh, as the page isn't on screen yet, and the chip would appear
    // without text.
    if (m_timeLeft->isVisibleTo(this))
        m_timeLeft->setText(StreakCalendar::timeLeftText(Clock::now()));
}

// The desktop starts from the page that opened the streak; the phone opens the first step of a
// session over it, so the streak is still there when the user comes back.
void StreakScreen::onStart()
{
    if (PlatformCaps::isDesktop()) {
        closeSelf();
        return;
    }
    // The new screen is created only once a navigator is found, so none is left without an owner
    // when there isn't one.
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRoute(RouteKind::page, new SelectAppsScreen(m_controller));
}

// Removes the route that holds this page, whichever place it has. Without a navigator, or without
// a route for this widget, nothing happens.
void StreakScreen::closeSelf()
{
    Navigator *navigator = Navigator::of(this);
    if (Route *route = navigator ? navigator->routeOf(this) : nullptr)
        navigator->removeRoute(route);
}

void StreakScreen::paintEvent(QPaintEvent *)
{
    // The colour is fetched at each paint, so a repaint after a theme change is enough to bring in
    // the new background.
    QPainter(this).fillRect(rect(), Desk::pageBackground());
}
