#pragma once

#include <functional>
#include <QObject>

class QAbstractScrollArea;

// The desktop form of pulling a list down from its top to reload it: wheel or touchpad scrolling
// that goes on upwards once the area is already at its top asks for a reload. A scroll that only
// reaches the top, a fling's coasting or a turn downwards asks for nothing.
class PullToRefresh final : public QObject
{
    Q_OBJECT

public:
    // Two wheel notches past the top, in the wheel's eighths of a degree.
    static constexpr int pullDistance = 240;

    PullToRefresh(QAbstractScrollArea *area, std::function<void()> onPull);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractScrollArea *m_area;
    std::function<void()> m_onPull;
    int m_pulled = 0;
};
