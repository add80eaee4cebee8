#pragma once

#include <array>
#include <functional>
#include <QWidget>

class DeskButton;
class DeskTextLabel;
class DomainMeter;
class DomainTrainButton;
class TabularLabel;
struct ProgressData;

// The brain score out of 1000 (or how many games are still to play), one meter per skill domain
// and the way into Games: the weakest domain's train button, else "Go to Games".
class BrainScoreCard final : public QWidget
{
    Q_OBJECT

public:
    explicit BrainScoreCard(std::function<void()> onTrain, QWidget *parent = nullptr);

    void setData(const ProgressData &data);

    DomainMeter *meter(int index) const { return m_meters.at(std::size_t(index)); }

private:
    QWidget *m_noScore;
    DeskTextLabel *m_played;
    QWidget *m_scoreRow;
    TabularLabel *m_score;
    std::array<DomainMeter *, 4> m_meters{};
    DeskButton *m_goToGames;
    DomainTrainButton *m_train;
};
