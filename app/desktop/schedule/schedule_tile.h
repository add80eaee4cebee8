#pragma once

#include "desktop/schedule/desk_schedule_hue.h"
#include "desktop/schedule/schedule_box_pixmap.h"
#include "desktop/schedule/schedule_tile_rules.h"
#include "models/vorez_schedule.h"
#include "widgets/schedule_row/schedule_row_controls.h"

#include <array>
#include <QDateTime>
#include <QWidget>

class DeskTextLabel;
class QAbstractButton;
class QLabel;
class ToggleSwitch;

// One schedule in the page's list: icon, time range, name and days, the live status, the on/off
// switch and the "More actions" button. The page fills it again at each refresh.
class ScheduleTile final : public QWidget
{
    Q_OBJECT

public:
    using Actions = ScheduleRowActions;

    explicit ScheduleTile(const Actions &actions, QWidget *parent = nullptr);

    void setSchedule(const VorezSchedule &schedule, const DeskScheduleHue &hue, const QDateTime &now);
    const VorezSchedule &schedule() const { return m_schedule; }

    QString timeText() const;
    QString nameText() const;
    QString statusText() const;
    ScheduleTileStatus::Tone statusTone() const { return m_status.tone; }
    ToggleSwitch *toggle() const { return m_switch; }
    QAbstractButton *menuButton() const { return m_menu; }
    QAbstractButton *mainArea() const { return m_main; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideLines();

    // What a line was last elided from: eliding shapes the whole text, and most refreshes give a
    // line the text and room it already has.
    struct ElidedFrom
    {
        QString text;
        int width = -1;
    };
    static void setElided(QLabel *label, const QString &text, ElidedFrom &from);

    VorezSchedule m_schedule;
    DeskScheduleHue m_hue{};
    ScheduleTileStatus m_status;
    ScheduleRowArea *m_main;
    QWidget *m_icon;
    DeskTextLabel *m_time;
    DeskTextLabel *m_name;
    DeskTextLabel *m_statusLine;
    ToggleSwitch *m_switch;
    QAbstractButton *m_menu;
    ScheduleBoxPixmap m_card;
    std::array<ElidedFrom, 3> m_elidedFrom;
};
