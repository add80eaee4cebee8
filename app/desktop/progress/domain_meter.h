#pragma once

#include "models/cognitive_domain.h"

#include <optional>
#include <QWidget>

class DeskTextLabel;
class DomainMeterBar;
class TabularLabel;

// One skill domain of the brain score: a dot and the name, "lowest" when marked, the score out of
// 1000 and the week's trend, over a bar filled to the score. Read as one element.
class DomainMeter final : public QWidget
{
    Q_OBJECT

public:
    explicit DomainMeter(CognitiveDomain domain, QWidget *parent = nullptr);

    // trendColumn: whether any meter shows a trend, so that all four keep one column for it.
    void setValues(std::optional<double> score, std::optional<int> trend, bool trendColumn, bool lowest);

    QString scoreText() const;
    QString trendText() const;
    QColor trendColor() const;
    bool lowestShown() const;
    bool trendColumnShown() const;

private:
    CognitiveDomain m_domain;
    DeskTextLabel *m_lowest;
    TabularLabel *m_score;
    TabularLabel *m_trend;
    DomainMeterBar *m_bar;
};
