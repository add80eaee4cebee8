/*
 * Shows the week's focus time, blocked distractions, brain skills, recent activity and all-time
 * totals. The constructor builds the cards once with empty labels; refresh then fills them from
 * the controller and runs again whenever the controller reports a change. On desktop a feed is
 * also loaded in the background and, if it has entries, takes the place of the local records in
 * the recent list. Lists of rows are rebuilt only when their content differs from what is shown,
 * and the skills card is replaced when the theme switches between dark and light.
 */
#include "screens/progress/progress_screen.h"

#include "models/minutes_text.h"
#include "models/week_summary.h"
#include "navigation/navigator.h"
#include "platform/platform_caps.h"
#include "screens/progress/activity_history_screen.h"
#include "screens/progress/activity_row_view.h"
#include "screens/progress/progress_texts.h"
#include "services/api_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/brain/cognitive_profile_card.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// ProgressCard and the palette of the skills card both use this fill, so the skills card matches
// the cards around it.
QColor progressCardFill()
{
    return AppColors::pick(0xFF111827, 0xFFFFFFFF);
}

// Besides the card outlines, this colours the dividers, the track of the share bars and the bars
// of days without minutes.
QColor progressBorder()
{
    return AppColors::pick(0xFF1E293B, 0xFFE2E8F0);
}

// The card every section sits on.
class ProgressCard final : public QWidget
{
public:
    ProgressCard(const QString &key, int padX, int padY)
    {
        setObjectName(key);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(padX, padY, padX, padY);
        column->setSpacing(0);
        // The colours are read anew in paintEvent, so a repaint is all a theme change needs.
        connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    }
    // The cast holds because the constructor installs a QVBoxLayout; giving a card another kind of
    // layout would break it.
    QVBoxLayout *column() const { return static_cast<QVBoxLayout *>(layout()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(progressBorder(), 1));
        painter.setBrush(progressCardFill());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }
};

// A thin red bar filled to a share over the border colour.
class ProgressShareBar final : public QWidget
{
public:
    // The share is expected between 0 and 1 and is not limited here; the caller divides by the
    // largest count to get it.
    explicit ProgressShareBar(double share)
        : m_share(share)
    {
        setFixedHeight(6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(progressBorder());
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        QColor red = QColor::fromRgba(0xFFEF4444);
        red.setAlphaF(0.8f);
        painter.setBrush(red);
        // The fill is drawn over the full-width track: a share of 0.5 on a bar 200 wide covers the
        // left 100.
        painter.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 4, 4);
    }

private:
    double m_share;
};

class ProgressDivider final : public QWidget
{
public:
    ProgressDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), progressBorder()); }
};

// The label starts without text and without a parent. The caller places it in a layout, which
// gives it its parent, and sets the text later.
DeskTextLabel *progressLabel(const QString &key, double size, int weight, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(QString(), Fonts::text(size, weight), std::move(color));
    label->setObjectName(key);
    return label;
}

// Gives counts the same signature as formatMinutes, so setDeltaLabel can take either as its
// format.
QString plainNumber(qint64 value)
{
    return QString::number(value);
}

// Shows how a value changed against an earlier one. The wording and the verdict come from
// ProgressTexts::delta; lowerIsBetter is passed on for values where a drop is the good result.
void setDeltaLabel(DeskTextLabel *label, qint64 current, qint64 previous, const std::function<QString(qint64)> &format,
    bool lowerIsBetter = false)
{
    // With both values at zero there is nothing to compare. A drop from 5 to 0 still shows.
    label->setVisible(current > 0 || previous > 0);
    const ProgressTexts::Delta delta = ProgressTexts::delta(current, previous, format, lowerIsBetter);
    label->setText(delta.text);
    label->setFont(Fonts::text(11.5, delta.good ? 700 : 400));
    // The delta is captured by value because the label keeps the function after this local is
    // gone; the colour is worked out when the function is called.
    label->setColor([delta] { return ProgressTexts::deltaColor(delta); });
}

} // namespace

// Order matters here: the build methods create the labels and layouts that refresh writes to, so
// all sections must exist before it is called. Either callback may be empty, in which case its
// button does nothing.
ProgressScreen::ProgressScreen(VorezController &controller, std::function<void()> onStartSession,
    std::function<void()> onOpenGames, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_onStartSession(std::move(onStartSession))
    , m_onOpenGames(std::move(onOpenGames))
{
    setObjectName(u"progress_screen"_s);
    auto *column = new QWidget;
    auto *sections = new QVBoxLayout(column);
    sections->setContentsMargins(20, 12, 20, 30);
    sections->setSpacing(20);
    sections->addWidget(section(u"This week"_s, buildWeekCard()));
    sections->addWidget(section(u"What pulled you in"_s, buildDistractionsCard()));
    auto *skills = new QWidget;
    skills->setObjectName(u"progress_brain_skills"_s);
    // placeSkillsCard adds its card to this layout, so the slot has to exist before that call.
    m_skillsSlot = new QVBoxLayout(skills);
    m_skillsSlot->setContentsMargins(0, 0, 0, 0);
    placeSkillsCard();
    sections->addWidget(section(u"Brain skills"_s, skills));
    m_seeAll = new QPushButton(u"See all"_s);
    m_seeAll->setObjectName(u"progress_see_all"_s);
    m_seeAll->setFont(Fonts::text(13, 700));
    m_seeAll->setMinimumHeight(28);
    m_seeAll->setCursor(Qt::PointingHandCursor);
    m_seeAll->setStyleSheet(u"QPushButton { color: #0066FF; border: none; background: transparent; }"_s);
    // The button is made here rather than in buildRecent because it belongs in the section's
    // heading line, and refreshRecent needs the pointer to hide it.
    connect(m_seeAll, &QAbstractButton::clicked, this, &ProgressScreen::openHistory);
    sections->addWidget(section(u"Recent activity"_s, buildRecent(), m_seeAll));
    sections->addWidget(section(u"All time"_s, buildAllTime()));
    sections->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(plainScroll(column));

    connect(&m_controller, &ChangeNotifier::changed, this, &ProgressScreen::refresh);
    connect(&AppColors::instance(), &AppColors::changed, this, &ProgressScreen::placeSkillsCard);
    // Fills the page from local data at once, so it is complete before the feed arrives, or if it
    // never does.
    refresh();
    // Elsewhere m_feed stays empty, and the recent list keeps to the local session records.
    if (PlatformCaps::isDesktop())
        guarded(loadActivityFeed(), u"[Progress] activity feed: "_s);
}

// Puts a heading line above the content. The title takes the stretch, which pushes the optional
// trailing widget to the right end; a null trailing leaves the title alone on the line. Both
// widgets become children of the returned box.
QWidget *ProgressScreen::section(const QString &title, QWidget *content, QWidget *trailing)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(4, 0, 0, 0);
    line->addWidget(new DeskTextLabel(title.toUpper(), Fonts::text(11.5, 900, 1.2), &Desk::mutedText), 1);
    if (trailing)
        line->addWidget(trailing);
    column->addLayout(line);
    column->addWidget(content);
    return box;
}

QWidget *ProgressScreen::buildWeekCard()
{
    auto *card = new ProgressCard(u"progress_week_card"_s, 16, 16);
    QVBoxLayout *column = card->column();
    auto *top = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_weekMinutes = progressLabel(u"progress_week_minutes"_s, 28, 900, &Desk::text);
    texts->addWidget(m_weekMinutes);
    texts->addWidget(new DeskTextLabel(u"focused this week"_s, Fonts::text(12), &Desk::mutedText));
    top->addLayout(texts, 1);
    m_weekDelta = progressLabel(u"progress_week_delta"_s, 11.5, 700, &Desk::mutedText);
    top->addWidget(m_weekDelta, 0, Qt::AlignBottom);
    column->addLayout(top);
    column->addSpacing(14);
    m_bars = new ProgressWeekBars;
    column->addWidget(m_bars);
    auto *start = new QPushButton(u"Start a vorez session"_s);
    start->setObjectName(u"progress_start_vorez"_s);
    start->setCursor(Qt::PointingHandCursor);
    start->setMinimumHeight(40);
    start->setFont(Fonts::text(14, 600));
    start->setStyleSheet(u"QPushButton { color: #0066FF; border: 1px solid rgba(0,102,255,128); border-radius: 12px;"
                         u" background: transparent; }"_s);
    connect(start, &QAbstractButton::clicked, this, [this] {
        if (m_onStartSession)
            m_onStartSession();
    });
    // Kept so that refresh can hide the button once the week has some minutes.
    m_start = start;
    column->addSpacing(10);
    column->addWidget(start);
    column->addSpacing(12);
    column->addWidget(new ProgressDivider);
    column->addSpacing(12);
    auto *minis = new QHBoxLayout;
    // Values and labels alternate in m_minis: cell 1 holds its value at index 2 and its label at
    // index 3. refresh writes by these fixed indices, so both places must change together.
    for (int cell = 0; cell < 3; ++cell) {
        auto *mini = new QVBoxLayout;
        mini->setSpacing(0);
        m_minis[2 * cell] = progressLabel(u"progress_mini_value"_s, 16, 900, &Desk::text);
        m_minis[2 * cell + 1] = progressLabel(u"progress_mini_label"_s, 11, 400, &Desk::mutedText);
        mini->addWidget(m_minis[2 * cell]);
        mini->addWidget(m_minis[2 * cell + 1]);
        minis->addLayout(mini, 1);
    }
    column->addLayout(minis);
    return card;
}

// Builds the list of top distractions and the sentence for an empty week side by side; refresh
// shows one of the two, depending on whether there are any.
QWidget *ProgressScreen::buildDistractionsCard()
{
    auto *card = new ProgressCard(u"progress_distractions_card"_s, 16, 16);
    QVBoxLayout *column = card->column();
    auto *top = new QHBoxLayout;
    m_blocked = progressLabel(u"progress_blocked"_s, 15, 800, &Desk::text);
    top->addWidget(m_blocked, 1);
    m_blockedDelta = progressLabel(u"progress_blocked_delta"_s, 11.5, 700, &Desk::mutedText);
    top->addWidget(m_blockedDelta);
    column->addLayout(top);
    column->addSpacing(10);
    m_topRows = new QWidget;
    m_topLayout = new QVBoxLayout(m_topRows);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    m_topLayout->setSpacing(0);
    column->addWidget(m_topRows);
    m_nothingBlocked = progressLabel(u"progress_nothing_blocked"_s, 12, 400, &Desk::mutedText);
    m_nothingBlocked->setText(u"Nothing blocked this week. When a blocked app is opened, it shows up here."_s);
    m_nothingBlocked->setWordWrap(true);
    column->addWidget(m_nothingBlocked);
    return card;
}

QWidget *ProgressScreen::buildRecent()
{
    auto *box = new QWidget;
    m_recentLayout = new QVBoxLayout(box);
    m_recentLayout->setContentsMargins(0, 0, 0, 0);
    m_recentLayout->setSpacing(10);
    // This card stays in the layout for good and is only shown or hidden. The activity rows are
    // added after it and tracked separately, so clearing them leaves it alone.
    auto *empty = new ProgressCard(u"progress_recent_empty"_s, 16, 16);
    auto *text = new DeskTextLabel(
        u"Nothing yet. Vorez sessions and games will show up here."_s, Fonts::text(12.5), &Desk::mutedText);
    text->setWordWrap(true);
    empty->column()->addWidget(text);
    m_recentEmpty = empty;
    m_recentLayout->addWidget(empty);
    return box;
}

QWidget *ProgressScreen::buildAllTime()
{
    auto *card = new ProgressCard(u"progress_all_time"_s, 16, 12);
    auto *cells = new QHBoxLayout;
    // The order must match the indices refresh writes to m_allTime: 0 minutes, 1 sessions, 2
    // blocked, 3 XP.
    const std::array<QString, 4> labels{u"focused"_s, u"sessions"_s, u"blocked"_s, u"XP"_s};
    for (int cell = 0; cell < 4; ++cell) {
        auto *mini = new QVBoxLayout;
        mini->setSpacing(0);
        m_allTime[cell] = progressLabel(u"progress_all_time_value"_s, 16, 900, &Desk::text);
        mini->addWidget(m_allTime[cell]);
        mini->addWidget(new DeskTextLabel(labels[cell], Fonts::text(11), &Desk::mutedText));
        cells->addLayout(mini, 1);
    }
    card->column()->addLayout(cells);
    return card;
}

// The brain-skills card takes its colours when it is built, so a theme switch replaces it; it holds
// nothing the user typed or scrolled.
void ProgressScreen::placeSkillsCard()
{
    const bool dark = AppColors::isDark();
    // A change signal that leaves the dark flag as it was keeps the present card; the null test
    // lets the first call through.
    if (m_skills && dark == m_skillsDark)
        return;
    // Deleting the widget also takes it out of its layout, so the new card finds the slot empty.
    delete m_skills;
    m_skillsDark = dark;
    const CognitiveProfileCard::Palette palette{progressCardFill(), progressBorder(),
        AppColors::pick(0xFFFFFFFF, 0xFF0F172A), AppColors::pick(0xFF94A3B8, 0xFF64748B)};
    m_skills = new CognitiveProfileCard(m_controller.cognitiveEngine(), dark, palette, [this] {
        if (m_onOpenGames)
            m_onOpenGames();
    });
    m_skillsSlot->addWidget(m_skills);
}

QCoro::Task<void> ProgressScreen::loadActivityFeed()
{
    // The screen can be destroyed while the request is under way. The guarded pointer then turns
    // null, whereas this would dangle, so no member may be touched after the await before the
    // check below.
    const QPointer<ProgressScreen> self(this);
    auto loading = ApiService::instance().getActivityFeed();
    QList<Json> feed = co_await loading;
    if (!self)
        co_return;
    m_feed = std::move(feed);
    // The feed feeds no other section, so the rest of the page is left as it is.
    refreshRecent();
}

// Runs at construction and on each change of the controller. It rewrites the labels every time but
// leaves the distraction and activity rows in place unless their content changed.
void ProgressScreen::refresh()
{
    const ProgressStats &stats = m_controller.stats();
    const WeekSummary week = WeekSummary::from(m_controller.cognitiveEngine().history(), stats);
    m_skills->refresh();

    m_weekMinutes->setText(formatMinutes(week.minutesThisWeek));
    setDeltaLabel(m_weekDelta, week.minutesThisWeek, week.minutesLastWeekSoFar, formatMinutes);
    m_bars->setWeek(week.minutesByDay, week.todayIndex);
    // The offer to start a session appears only while the week has no focus minutes.
    m_start->setVisible(week.minutesThisWeek == 0);
    m_minis[0]->setText(stats.streakDays == 1 ? u"1 day"_s : QString::number(stats.streakDays) + u" days"_s);
    m_minis[1]->setText(u"streak"_s);
    m_minis[2]->setText(QString::number(week.sessionsThisWeek));
    m_minis[3]->setText(week.sessionsThisWeek == 1 ? u"session"_s : u"sessions"_s);
    m_minis[4]->setText(QString::number(week.gamesThisWeek));
    m_minis[5]->setText(week.gamesThisWeek == 1 ? u"game played"_s : u"games played"_s);

    m_blocked->setText(week.blockedThisWeek == 1 ? u"1 blocked attempt"_s
                                                 : QString::number(week.blockedThisWeek) + u" blocked attempts"_s);
    // The final argument marks fewer blocked attempts as the better result, the reverse of the
    // minutes above.
    setDeltaLabel(m_blockedDelta, week.blockedThisWeek, week.blockedLastWeekSoFar, plainNumber, true);
    m_nothingBlocked->setVisible(week.topDistractions.isEmpty());
    m_topRows->setVisible(!week.topDistractions.isEmpty());
    // The controller can report changes often; comparing with the list last shown avoids deleting
    // and building the same rows again.
    if (week.topDistractions != m_shownTop) {
        m_shownTop = week.topDistractions;
        // takeAt hands over the layout item but not the widget's lifetime, so both are deleted
        // here. The loop ends when the layout is empty and takeAt returns null.
        while (QLayoutItem *item = m_topLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // Bars are scaled to the first entry, which has to hold the largest count for the shares
        // to stay within 1: counts of 8, 4 and 2 give 1, 0.5 and 0.25. The minimum of 1 rules out
        // a division by zero, and the double type keeps the fractions.
        const double most = m_shownTop.isEmpty() ? 1 : std::max(1, m_shownTop.first().second);
        for (const auto &[name, count] : m_shownTop) {
            auto *row = new QWidget;
            row->setObjectName(u"progress_top_row"_s);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 4, 0, 4);
            line->setSpacing(10);
            auto *label = new DeskTextLabel(name, Fonts::text(12.5), &Desk::text);
            label->setTextFormat(Qt::PlainText);
            // Fixed widths for the name and the number make the bars start and end at the same
            // place in all rows, so their lengths can be compared.
            label->setFixedWidth(96);
            line->addWidget(label);
            line->addWidget(new ProgressShareBar(count / most), 1);
            auto *number = new DeskTextLabel(QString::number(count), Fonts::text(12.5, 800), &Desk::text);
            number->setFixedWidth(34);
            number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(number);
            m_topLayout->addWidget(row);
        }
    }
    refreshRecent();

    m_allTime[0]->setText(formatMinutes(stats.totalVorezMinutes));
    m_allTime[1]->setText(QString::number(stats.totalSessions));
    m_allTime[2]->setText(QString::number(stats.distractionsBlocked));
    m_allTime[3]->setText(QString::number(stats.totalXp));
}

// Shows up to three entries, from the feed if it has any and from the local history otherwise.
// While collecting them it builds a key from their content, which tells whether the rows on screen
// are still right.
void ProgressScreen::refreshRecent()
{
    const QList<SessionRecord> &history = m_controller.stats().sessionHistory;
    QList<ActivityRow> rows;
    QString key;
    if (!m_feed.isEmpty()) {
        for (qsizetype index = 0; index < std::min<qsizetype>(3, m_feed.size()); ++index) {
            rows.append(feedEntryRow(m_feed[index]));
            // The whole entry goes into the key, so a change in any of its fields rebuilds the
            // rows.
            key += QString::fromStdString(m_feed[index].dump());
        }
    } else {
        for (qsizetype index = 0; index < std::min<qsizetype>(3, history.size()); ++index) {
            rows.append(sessionRecordRow(history[index]));
            // A local record is recognised by its id and minutes.
            key += history[index].id + QString::number(history[index].durationMinutes);
        }
    }
    // Both visibilities are set before the early return. With no entries the key is empty and can
    // equal the initial one, and the empty card must still appear then.
    m_seeAll->setVisible(!m_feed.isEmpty() || !history.isEmpty());
    m_recentEmpty->setVisible(rows.isEmpty());
    if (key == m_shownRecentKey)
        return;
    m_shownRecentKey = key;
    qDeleteAll(m_recentRows);
    // The pointers are invalid once the views are deleted; keeping them would delete the same
    // views twice at the next rebuild.
    m_recentRows.clear();
    for (const ActivityRow &row : rows) {
        auto *view = new ActivityRowView(row);
        m_recentLayout->addWidget(view);
        m_recentRows.append(view);
    }
}

// Hands over the feed as it stands, so the history page draws on the same source as the short list
// here: the feed if it has entries, the local records if not. Outside a navigator nothing happens.
void ProgressScreen::openHistory()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRoute(RouteKind::page, new ActivityHistoryScreen(m_controller, m_feed));
}

ProgressWeekBars::ProgressWeekBars(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"progress_week_bars"_s);
    // Of the 86, the day letters take 14 and the gap above them 5, which leaves 67 for the bars.
    setFixedHeight(86);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

// Heights are worked out here, once for each new week, so painting just reads them. Index 0 is
// Monday, as in the row of initials, and todayIndex counts the same way.
void ProgressWeekBars::setWeek(const std::array<int, 7> &minutesByDay, int todayIndex)
{
    m_minutes = minutesByDay;
    m_today = todayIndex;
    m_heights = ProgressTexts::barHeights(minutesByDay);
    update();
}

void ProgressWeekBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    static const std::array<QString, 7> initials{u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
    const double columnWidth = width() / 7.0;
    const double labelTop = height() - 14;
    for (int day = 0; day < 7; ++day) {
        // The middle of the day's column: at a width of 350 the columns are 50 wide, so day 2 is
        // centred at 125 and its bar runs from 114 to 136.
        const double centre = columnWidth * day + columnWidth / 2;
        const double barHeight = m_heights[day];
        // Bars share a baseline 5 above the letters and grow upwards: in the 86-high widget the
        // baseline is at 67, so a bar of 40 starts at 27.
        const QRectF bar(centre - 11, labelTop - 5 - barHeight, 22, barHeight);
        QColor fill = m_minutes[day] > 0 ? QColor::fromRgba(0xFF0066FF) : progressBorder();
        // Fades days with minutes other than today, so today's bar stands out; days without
        // minutes keep the plain border colour.
        if (m_minutes[day] > 0 && day != m_today)
            fill.setAlphaF(0.45f);
        QPainterPath path;
        // The radius is held to half the bar's height so that a short bar keeps a proper shape: a
        // height of 4 gets a radius of 2 instead of 5.
        path.addRoundedRect(bar, std::min(5.0, barHeight / 2), std::min(5.0, barHeight / 2));
        painter.fillPath(path, fill);
        painter.setFont(Fonts::text(10, day == m_today ? 800 : 600));
        painter.setPen(day == m_today ? Desk::text() : Desk::mutedText());
        painter.drawText(QRectF(centre - 10, labelTop, 20, 14), Qt::AlignCenter, initials[day]);
    }
}
