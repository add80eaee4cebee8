/*
 * Shows seven days one below the other, each with a heading and either its scheduled rows or a
 * line saying there are none. The constructor builds the seven fixed day blocks and keeps their
 * changing parts in m_days, and setWeek refills them on each call. Row widgets are pooled per day
 * and reused, so a row can stand for different schedules over time. A click passes the schedule
 * the row holds at that moment to m_onOpen.
 */
#include "desktop/schedule/desk_schedule_agenda.h"

#include "desktop/schedule/desk_schedule_geometry.h"
#include "desktop/schedule/desk_schedule_texts.h"
#include "desktop/schedule/schedule_agenda_row.h"
#include "ui/app_colors.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"
#include "widgets/shown_widgets.h"

#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The 6 px dot after today's date, in the colour of today's date.
class AgendaTodayDot final : public QWidget
{
public:
    AgendaTodayDot()
    {
        setObjectName(u"schedule_agenda_today_dot"_s);
        setFixedSize(6, 6);
        // The colour is read while painting, so a theme change needs a repaint to become visible.
        connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Desk::accentText());
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

DeskScheduleAgenda::DeskScheduleAgenda(std::function<void(const VorezSchedule &)> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
{
    setObjectName(u"schedule_agenda"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        if (i > 0) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            // The column has no spacing of its own, so the divider's height also provides the
            // space between two days.
            divider->setFixedHeight(20);
            ThemedColor::follow(divider, QPalette::WindowText, &Desk::hairline);
            column->addWidget(divider);
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *heading = new QWidget;
        // The same heading width for every day makes all the rows start at the same horizontal
        // position.
        heading->setFixedWidth(96);
        auto *headingRow = new QHBoxLayout(heading);
        headingRow->setContentsMargins(0, 0, 0, 0);
        headingRow->setSpacing(6);
        auto *header = new QLabel;
        header->setObjectName(u"schedule_agenda_day"_s);
        header->setFont(deskButtonText(700, 14));
        header->setTextFormat(Qt::PlainText);
        headingRow->addWidget(header);
        auto *dot = new AgendaTodayDot;
        headingRow->addWidget(dot, 0, Qt::AlignVCenter);
        headingRow->addStretch(1);
        // Keeps the heading level with the first row when a day has several.
        row->addWidget(heading, 0, Qt::AlignTop);
        auto *rows = new QVBoxLayout;
        rows->setSpacing(4);
        auto *empty = new QLabel(u"Nothing scheduled"_s);
        empty->setObjectName(u"schedule_agenda_empty"_s);
        empty->setFont(deskButtonText(400, 13));
        ThemedColor::follow(empty, QPalette::WindowText, &Desk::mutedText);
        rows->addWidget(empty);
        row->addLayout(rows, 1);
        column->addLayout(row);
        m_days.append({header, dot, empty, rows, {}});
    }
}

void DeskScheduleAgenda::setWeek(const QList<VorezSchedule> &schedules, const QDate &weekStart, const QDateTime &now,
    const QHash<QString, DeskScheduleHue> &hues)
{
    const QList<QDate> dates = DeskScheduleGeometry::weekDays(weekStart);
    for (int i = 0; i < 7; ++i) {
        Day &day = m_days[i];
        const QDate date = dates.at(i);
        const bool today = date == now.date();
        day.header->setText(DeskScheduleTexts::shortWeekday(date) + u' ' + QString::number(date.day()));
        day.todayDot->setVisible(today);
        day.header->setAccessibleName(DeskScheduleTexts::dayLabel(date, today));
        // Set on every call because a block that was today in one week may be an ordinary day in
        // the next.
        ThemedColor::follow(day.header, QPalette::WindowText, today ? &Desk::accentText : &Desk::text);

        QList<VorezSchedule> running;
        // A schedule is tested against each date separately, so one that runs on three days of
        // this week gets a row in each of the three blocks.
        for (const VorezSchedule &schedule : schedules) {
            if (schedule.runsOn(date))
                running.append(schedule);
        }
        // The sort is stable, so schedules with the same start time keep their order from the
        // given list.
        std::stable_sort(running.begin(), running.end(), [](const VorezSchedule &a, const VorezSchedule &b) {
            return VorezSchedule::minutesOf(a.start) < VorezSchedule::minutesOf(b.start);
        });
        // The pool only grows: a day that had 4 rows and now needs 2 keeps all four, and the loop
        // below hides the last two.
        while (day.pool.size() < running.size()) {
            auto *row = new ScheduleAgendaRow;
            // Captures the row instead of a schedule, because a later setWeek can give the same
            // row another schedule. The connection is made once, when the row is created, so reuse
            // does not add further calls.
            connect(row, &QAbstractButton::clicked, this, [this, row] {
                if (m_onOpen)
                    m_onOpen(row->schedule());
            });
            day.rows->addWidget(row);
            day.pool.append(row);
        }
        for (qsizetype r = 0; r < day.pool.size(); ++r) {
            if (r < running.size()) {
                const VorezSchedule &schedule = running.at(r);
                // The start time is combined with this block's date, so the same schedule stands
                // for a different occurrence in each day.
                day.pool.at(r)->setOccurrence(schedule, VorezSchedule::localDateTime(date, schedule.start),
                    DeskScheduleHue::of(hues, schedule.id));
            }
            day.pool.at(r)->setVisible(r < running.size());
        }
        day.empty->setVisible(running.isEmpty());
    }
}

// The day is an index from 0 to 6, counted from the start of the week. The pool may also hold
// hidden rows from a fuller week, which is why it is not returned directly.
QList<ScheduleAgendaRow *> DeskScheduleAgenda::rowsOf(int day) const
{
    return shownWidgets(m_days.at(day).pool);
}
