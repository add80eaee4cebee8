/*
 * Builds the home page once and afterwards rewrites its changing parts in place. The constructor
 * lays out the sections and keeps pointers to the labels, chip, dots and cards; refresh() reads
 * the controller, its cognitive engine and the clock, and pushes the values into them. Changes in
 * the controller, the schedule service or the colours lead back to refresh(), which uses those
 * pointers unchecked, so the builders must have run before it. The streak chip and the week dots
 * are painted by hand from the last values they were given.
 */
#include "screens/home/home_screen.h"

#include "clock.h"
#include "models/cognitive_domain.h"
#include "models/minutes_text.h"
#include "models/precise_date_time.h"
#include "models/skill_map_scores.h"
#include "navigation/navigator.h"
#include "screens/brain/daily_challenge_screen.h"
#include "screens/home/phone_home_texts.h"
#include "screens/streak/streak_screen.h"
#include "services/cognitive_engine.h"
#include "services/vorez_schedule_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/blocking/next_vorez_card.h"
#include "widgets/brain/skill_map.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/domain_colors.h"
#include "widgets/home_greetings.h"
#include "widgets/icon_view.h"
#include "widgets/page_card.h"
#include "widgets/profile_avatar_button/profile_avatar_button.h"
#include "widgets/start_vorez/start_vorez_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// That is 1,209,600 seconds; refresh() compares the brain score of now with the one from two weeks
// earlier.
constexpr qint64 homeTrendSeconds = 14LL * 24 * 3600;

QColor homeAmber()
{
    return QColor::fromRgba(0xFFF59E0B);
}

QColor homeGreen()
{
    return QColor::fromRgba(0xFF10B981);
}

QWidget *homeCard(const QString &key)
{
    auto *card = new PageCard;
    card->setObjectName(key);
    return card;
}

// The app's mark: a white shield on a blue gradient.
class HomeLogo final : public QWidget
{
public:
    HomeLogo() { setFixedSize(36, 36); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient's end point repeats the fixed size of 36, so it runs from corner to corner;
        // the two numbers have to change together.
        QLinearGradient fill(QPointF(0, 0), QPointF(36, 36));
        fill.setColorAt(0, QColor::fromRgba(0xFF00D2FF));
        fill.setColorAt(1, QColor::fromRgba(0xFF0066FF));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        MaterialIcons::paint(painter, QRectF(rect()), MaterialIcons::shield, 20, Qt::white);
    }
};

// Labels start empty and get their text from refresh(). Plain text makes a "<" or "&" in a value
// appear as written; the one label that needs markup switches the format back for itself.
DeskTextLabel *homeLabel(const QString &key, double size, int weight, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(QString(), Fonts::text(size, weight), std::move(color));
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *homeButton(const QString &text, const QString &key)
{
    auto *button = new QPushButton(text);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    button->setFont(Fonts::text(14, 700));
    // The colours are fixed in the style sheet, so these buttons look the same in light and dark
    // themes.
    button->setStyleSheet(u"QPushButton { color: white; background: #0066FF; border: none; border-radius: 12px;"
                          u" padding: 0 16px; }"_s);
    return button;
}

} // namespace

HomeScreen::HomeScreen(VorezController &controller, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_actions(std::move(actions))
{
    setObjectName(u"home_screen"_s);
    auto *column = new QWidget;
    auto *sections = new QVBoxLayout(column);
    sections->setContentsMargins(20, 12, 20, 24);
    sections->setSpacing(16);
    sections->addWidget(buildHeader());
    auto *greetings = new QVBoxLayout;
    greetings->setSpacing(2);
    m_greeting = homeLabel(u"home_greeting"_s, 20, 900, &Desk::text);
    m_tagline = homeLabel(u"home_greeting_line"_s, 14, 400, &Desk::mutedText);
    greetings->addWidget(m_greeting);
    greetings->addWidget(m_tagline);
    sections->addLayout(greetings);
    m_status = homeLabel(u"home_status_line"_s, 13, 500, &Desk::mutedText);
    m_status->setWordWrap(true);
    sections->addWidget(m_status);
    sections->addWidget(new StartVorezCard(m_controller, m_actions.openSetup));
    sections->addWidget(buildToday());
    sections->addWidget(buildWorkout());
    sections->addWidget(buildBrain());
    m_next = new NextVorezCard(m_controller,
        {.card = &Desk::surface, .border = &Desk::hairline, .title = &Desk::text, .muted = &Desk::mutedText}, [this] {
            // An action may be left unset, so it is tested before the call, as in the other
            // handlers of this class.
            if (m_actions.openSchedule)
                m_actions.openSchedule();
        });
    sections->addWidget(m_next);
    // Takes up spare height, so the sections stay together at the top of a tall window.
    sections->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(plainScroll(column));

    // Connected after the last section is built, because refresh() writes to widgets from all of
    // them. Having this as the receiver ends the connections when the screen is destroyed.
    connect(&m_controller, &ChangeNotifier::changed, this, &HomeScreen::refresh);
    connect(&m_controller.scheduleService(), &ChangeNotifier::changed, this, &HomeScreen::refresh);
    // The skill map takes its look as a value, so a theme change is a refresh.
    connect(&AppColors::instance(), &AppColors::changed, this, [this] {
        refresh();
        // Needed besides refresh(), since the page background is picked in paintEvent() and
        // belongs to no child widget.
        update();
    });
    // Fills the page for the first time; until here the labels are blank.
    refresh();
}

QWidget *HomeScreen::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new HomeLogo);
    // The stretch gives the name all spare width and so pushes the chip and the avatar to the
    // right edge.
    row->addWidget(new DeskTextLabel(u"Stellwick"_s, Fonts::text(19, 900), &Desk::text), 1);
    m_streak = new PhoneStreakChip;
    connect(m_streak, &QAbstractButton::clicked, this, &HomeScreen::openStreak);
    row->addWidget(m_streak);
    row->addWidget(new ProfileAvatarButton(m_controller, 36));
    return header;
}

QWidget *HomeScreen::buildToday()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *title = new QHBoxLayout;
    title->addWidget(new DeskTextLabel(u"Today"_s, Fonts::text(16, 700), &Desk::text), 1);
    m_todayLabel = homeLabel(u"home_today_label"_s, 13, 600, &Desk::mutedText);
    title->addWidget(m_todayLabel);
    column->addLayout(title);
    auto *card = homeCard(u"home_today_card"_s);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 14, 16, 14);
    inner->setSpacing(12);
    m_dots = new PhoneWeekDots;
    inner->addWidget(m_dots);
    auto *metrics = new QHBoxLayout;
    // Captions, object names and m_metrics share one index, and refresh() writes entries 0, 1 and
    // 2 in this same order, so a reordering has to be made there as well.
    const std::array<QString, 3> captions{u"Vorez today"_s, u"Blocked today"_s, u"Top distraction"_s};
    const std::array<QString, 3> keys{u"home_vorez_today"_s, u"home_blocked_today"_s, u"home_top_distraction"_s};
    for (int index = 0; index < 3; ++index) {
        auto *metric = new QVBoxLayout;
        metric->setSpacing(2);
        metric->addWidget(new DeskTextLabel(captions[index], Fonts::text(11.5), &Desk::mutedText));
        // The third entry holds a text rather than a number, so it is set at 14 instead of 20 to
        // fit its third of the row.
        m_metrics[index] = homeLabel(keys[index], index == 2 ? 14 : 20, 800, &Desk::text);
        metric->addWidget(m_metrics[index]);
        metrics->addLayout(metric, 1);
    }
    inner->addLayout(metrics);
    column->addWidget(card);
    return box;
}

QWidget *HomeScreen::buildWorkout()
{
    auto *card = homeCard(u"home_workout_card"_s);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(new IconView(MaterialIcons::psychology, 26, QColor::fromRgba(0xFF8B5CF6)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new DeskTextLabel(u"Today's 2-min workout"_s, Fonts::text(15, 700), &Desk::text));
    m_workoutStatus = homeLabel(u"home_workout_status"_s, 12.5, 600, &Desk::mutedText);
    texts->addWidget(m_workoutStatus);
    row->addLayout(texts, 1);
    m_workoutButton = homeButton(u"Start"_s, u"home_workout_button"_s);
    // One handler serves both button texts; openWorkout() chooses by m_workoutDone, which
    // refresh() sets together with the text.
    connect(m_workoutButton, &QAbstractButton::clicked, this, &HomeScreen::openWorkout);
    row->addWidget(m_workoutButton);
    return card;
}

QWidget *HomeScreen::buildBrain()
{
    auto *card = homeCard(u"home_brain_card"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    m_skillMap = new SkillMap(false);
    m_skillMap->setObjectName(u"home_skill_map"_s);
    m_skillMap->setFixedSize(88, 88);
    row->addWidget(m_skillMap, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new DeskTextLabel(u"Your brain"_s, Fonts::text(12, 600), &Desk::mutedText));
    auto *scoreRow = new QHBoxLayout;
    // The font given here is replaced on each refresh: 30 for a score, 13 for the sentence that
    // asks for more games. That sentence is also why the label wraps.
    m_brainScore = homeLabel(u"home_brain_score"_s, 15, 700, &Desk::text);
    m_brainScore->setWordWrap(true);
    scoreRow->addWidget(m_brainScore);
    m_brainTrend = homeLabel(u"home_brain_trend"_s, 13, 700, &Desk::mutedText);
    scoreRow->addWidget(m_brainTrend);
    scoreRow->addStretch(1);
    texts->addLayout(scoreRow);
    m_brainNext = homeLabel(u"home_brain_next"_s, 12.5, 600, &Desk::mutedText);
    // refresh() puts a coloured span into this label, which plain text would show as raw markup.
    m_brainNext->setTextFormat(Qt::RichText);
    texts->addWidget(m_brainNext);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    column->addLayout(row);
    auto *progress = homeButton(u"See progress"_s, u"home_brain_progress_button"_s);
    connect(progress, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openProgress)
            m_actions.openProgress();
    });
    column->addWidget(progress);
    return card;
}

void HomeScreen::refresh()
{
    // The status line, the date label and the week dots share this one reading, so they cannot
    // fall on different days around midnight.
    const QDateTime now = Clock::now();
    const std::optional<UserProfile> user = m_controller.user();
    // Without a user, an empty name goes through the same path.
    const HomeGreeting greeting = HomeGreetings::forLaunch(HomeGreetings::firstName(user ? user->name : QString()));
    m_greeting->setText(greeting.greeting);
    m_tagline->setText(greeting.tagline);

    const int streak = m_controller.displayStreakDays();
    const bool doneToday = m_controller.activeToday();
    m_streak->setStreak(streak, doneToday);
    // The chip paints just a number and a flame, so its meaning is given in words for screen
    // readers.
    m_streak->setAccessibleName(PhoneHomeTexts::streakChipLabel(streak, doneToday));

    // Kept as a member because openWorkout() reads it on a later click; the action then matches
    // the text the button shows, even if the controller has moved on.
    m_workoutDone = m_controller.isDailyChallengeDone();
    const std::optional<VorezScheduleService::Occurrence> next = m_controller.nextScheduledVorez();
    // Both optional times come from the same occurrence, so they are either both set or both
    // empty.
    m_status->setText(PhoneHomeTexts::statusLine(m_controller.sessionsCompletedToday(), m_workoutDone,
        next ? std::optional(next->start) : std::nullopt, next ? std::optional(next->schedule.start) : std::nullopt,
        now));

    m_todayLabel->setText(PhoneHomeTexts::todayLabel(now.date()));
    // Qt counts Monday as 1 and Sunday as 7, while the dots count from 0: Wednesday is 3 and
    // becomes index 2.
    m_dots->setWeek(m_controller.weekActivity(), now.date().dayOfWeek() - 1);
    m_metrics[0]->setText(formatMinutes(m_controller.todayVorezMinutes()));
    m_metrics[1]->setText(QString::number(m_controller.blockedTodayCount()));
    m_metrics[2]->setText(PhoneHomeTexts::topDistraction(m_controller.topDistractionToday()));

    m_workoutStatus->setText(m_workoutDone ? u"Done today · bonus round in Train"_s : u"Not done yet · +100 XP"_s);
    // The colour follows the state, so it is set again on each refresh, which also covers a change
    // of theme.
    QPalette palette = m_workoutStatus->palette();
    palette.setColor(QPalette::WindowText, AppColors::ink(m_workoutDone ? homeGreen() : homeAmber()));
    m_workoutStatus->setPalette(palette);
    m_workoutButton->setText(m_workoutDone ? u"Train"_s : u"Start"_s);

    m_next->refresh();

    const CognitiveEngine &engine = m_controller.cognitiveEngine();
    m_skillMap->setValues(engine.gameScores(), std::nullopt, AppColors::isDark());
    const std::optional<int> index = engine.trainingIndexAt();
    // Two conditions: the game scores must be enough for a map, and an index must exist. The
    // dereferences of index below rely on the second.
    const bool canDraw = SkillMapScores::canDraw(engine.gameScores()) && index;
    // Both labels are hidden first and shown again just where a value is found, so no path leaves
    // an old trend or hint on screen.
    m_brainTrend->setVisible(false);
    m_brainNext->setVisible(false);
    if (!canDraw) {
        m_brainScore->setFont(Fonts::text(13, 600));
        m_brainScore->setText(u"Play 3 different games to draw your skill map"_s);
        // What follows needs a score, so updates that do not depend on one belong above this
        // return.
        return;
    }
    m_brainScore->setFont(Fonts::text(30, 900));
    m_brainScore->setText(QString::number(*index));
    const std::optional<int> before = engine.trainingIndexAt(PreciseDateTime::now().addSecs(-homeTrendSeconds));
    // No arrow appears without an earlier score or when nothing changed. From 58 to 62 the label
    // reads "▲ 4" in green; from 62 to 58 it reads "▼ 4" in red, the arrow taking the place of the
    // minus sign.
    if (before && *before != *index) {
        const int change = *index - *before;
        m_brainTrend->setText((change > 0 ? u"▲ "_s : u"▼ "_s) + QString::number(std::abs(change)));
        QPalette trend = m_brainTrend->palette();
        trend.setColor(QPalette::WindowText, AppColors::ink(change > 0 ? homeGreen() : QColor::fromRgba(0xFFEF4444)));
        m_brainTrend->setPalette(trend);
        m_brainTrend->setVisible(true);
    }
    const std::optional<CognitiveDomain> weakest = engine.weakestDomain();
    // The score is looked up just when there is a weakest domain; without both, the hint stays
    // hidden.
    const std::optional<double> weakestScore = weakest ? engine.domainScore(*weakest) : std::nullopt;
    if (weakest && weakestScore) {
        // The label is rich text, so the domain's name is escaped before it goes in. The three
        // values are filled in by one arg() call, which does not search inserted text for further
        // place markers. A score of 61.5 is shown as 62.
        m_brainNext->setText(u"Train next: <span style=\"color:%1\">%2 %3</span>"_s.arg(domainColor(*weakest).name(),
            label(*weakest).toHtmlEscaped(), QString::number(std::lround(*weakestScore))));
        m_brainNext->setVisible(true);
    }
}

void HomeScreen::openWorkout()
{
    // Uses the state of the last refresh: an open workout starts the daily challenge, a finished
    // one leads to training if that action is set.
    if (!m_workoutDone) {
        DailyChallengeScreen::open(this, m_controller, false);
        return;
    }
    if (m_actions.openTraining)
        m_actions.openTraining();
}

void HomeScreen::openStreak()
{
    // The screen is created just when a navigator is found; otherwise the click does nothing and
    // no ownerless widget is left behind.
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRoute(RouteKind::page, new StreakScreen(m_controller));
}

void HomeScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}

PhoneStreakChip::PhoneStreakChip(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(u"home_streak_chip"_s);
    setCursor(Qt::PointingHandCursor);
    // A fixed policy holds the chip at its size hint, so the header row neither stretches nor
    // squeezes it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The colours are chosen while painting, so a repaint is enough for a new theme. The empty
    // qOverload picks the update() without arguments among its overloads.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void PhoneStreakChip::setStreak(int days, bool doneToday)
{
    m_days = days;
    m_doneToday = doneToday;
    setText(QString::number(days));
    // The size hint depends on the number's width, so the layout must ask again when, say, 9 turns
    // into 10.
    updateGeometry();
    update();
}

QSize PhoneStreakChip::sizeHint() const
{
    const QFontMetrics metrics(Fonts::text(14, 800));
    // The 44 covers the 30 pixels before the number and the space after it. A number 20 wide gives
    // a chip of 64, and paintEvent() leaves 64 - 38 = 26 for the text. The cap of 96 leaves 58,
    // however long the number is.
    return {std::min(96, 44 + metrics.horizontalAdvance(text())), 34};
}

// Three looks: a grey outline with no streak, an amber outline with a faint fill once today
// counts, and a thicker unfilled outline plus a corner dot while a running streak still waits for
// today.
void PhoneStreakChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn one pixel inside the widget, because a pen is centred on its path and half of it would
    // be cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor grey = Desk::mutedText();
    QColor tint = homeAmber();
    tint.setAlphaF(0.14f);
    if (m_days == 0) {
        painter.setPen(QPen(grey, 1));
        painter.setBrush(Qt::NoBrush);
    } else if (m_doneToday) {
        painter.setPen(QPen(homeAmber(), 1));
        painter.setBrush(tint);
    } else {
        painter.setPen(QPen(homeAmber(), 1.5));
        painter.setBrush(Qt::NoBrush);
    }
    // A radius of half the height rounds the ends into full half circles.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor flame = m_days == 0 ? grey : homeAmber();
    MaterialIcons::paint(painter, QRectF(8, 0, 20, height()), MaterialIcons::localFireDepartment, 18, flame);
    painter.setFont(Fonts::text(14, 800));
    painter.setPen(m_days == 0 ? grey : Desk::text());
    painter.drawText(QRectF(30, 0, width() - 38, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    // Drawn last so that it lies over the outline at the top right.
    if (m_days > 0 && !m_doneToday) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(homeAmber());
        painter.drawEllipse(QRectF(width() - 9, 1, 7, 7));
    }
}

PhoneWeekDots::PhoneWeekDots(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"home_week_dots"_s);
    // Matches the fixed positions in paintEvent(): circles from 2 to 22, letters from 26 to 42.
    setFixedHeight(44);
}

// Entry 0 is Monday, as in the letters painted below, and todayIndex counts the same way. An index
// outside 0 to 6 would simply highlight no day.
void PhoneWeekDots::setWeek(const std::array<bool, 7> &active, int todayIndex)
{
    m_active = active;
    m_today = todayIndex;
    update();
}

void PhoneWeekDots::paintEvent(QPaintEvent *)
{
    static const std::array<QString, 7> letters{u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Seven equal columns with the circle in the middle of each: at a width of 350 the step is 50
    // and the centres are 25, 75 and so on up to 325.
    const double step = width() / 7.0;
    for (int day = 0; day < 7; ++day) {
        const double centre = step * day + step / 2;
        const QRectF dot(centre - 10, 2, 20, 20);
        // The glow is painted before the circle, which covers its middle and leaves a ring 3
        // pixels wide. It marks today whether or not the day is active yet; the fill of the circle
        // tells that.
        if (day == m_today) {
            QColor glow = homeGreen();
            glow.setAlphaF(0.2f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(dot.adjusted(-3, -3, 3, 3));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_active[day] ? homeGreen() : AppColors::pick(0xFF1E293B, 0xFFE2E8F0));
        painter.drawEllipse(dot);
        painter.setFont(Fonts::text(11, day == m_today ? 800 : 500));
        painter.setPen(day == m_today ? Desk::text() : Desk::mutedText());
        painter.drawText(QRectF(centre - 10, 26, 20, 16), Qt::AlignCenter, letters[day]);
    }
}
