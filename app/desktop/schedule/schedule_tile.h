#pragma once

#include "desktop/schedule/desk_schedule_hue.h"
#include "desktop/schedule/schedule_box_pixmap.h"
#include "widgets/schedule_row/schedule_row.h"

#include <array>
#include <QDateTime>

class DeskTextLabel;
class QLabel;

// One schedule in the page's list: icon, time range, name and days, the live status, the on/off
// switch and the "More actions" button. The page fills it again at each refresh.
class ScheduleTile final : public ScheduleRow
{
    Q_OBJECT

public:
    explicit ScheduleTile(const Actions &actions, QWidget *parent = nullptr);

    void setSchedule(const VorezSchedule &schedule, const DeskScheduleHue &hue, const QDateTime &now);

    QString timeText() const;
    QString nameText() const;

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

    DeskScheduleHue m_hue{};
    QWidget *m_icon;
    DeskTextLabel *m_time;
    DeskTextLabel *m_name;
    DeskTextLabel *m_statusLine;
    ScheduleBoxPixmap m_card;
    std::array<ElidedFrom, 3> m_elidedFrom;
};
