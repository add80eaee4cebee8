#pragma once

#include "screens/progress/activity_rows.h"

#include <QWidget>

class DeskTextLabel;

// One activity row on a card: the icon on a tinted circle, the title over the subtitle, and the
// badge at the right end.
class ActivityRowView final : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityRowView(const ActivityRow &row, QWidget *parent = nullptr);

    const ActivityRow &row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ActivityRow m_row;
};
