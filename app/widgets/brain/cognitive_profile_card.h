#pragma once

#include "models/cognitive_domain.h"

#include <array>
#include <functional>
#include <optional>
#include <QColor>
#include <QWidget>

class CognitiveEngine;
class QLabel;
class QAbstractButton;
class SkillMap;

// The brain-skills card of the progress screen: the brain score and its change over two weeks,
// the labelled skill map over the one of two weeks ago, a row per domain and the domain to train
// next. It only reads the engine; refresh takes the engine's current state in place.
class CognitiveProfileCard final : public QWidget
{
    Q_OBJECT

public:
    struct Palette
    {
        QColor background;
        QColor border;
        QColor text;
        QColor muted;
    };

    CognitiveProfileCard(const CognitiveEngine &engine, bool dark, Palette palette,
        std::function<void()> onTrainWeakest, QWidget *parent = nullptr);

    void refresh();

    // "▲ 12 in 2 weeks" or "▼ 12 in 2 weeks"; none without a change.
    static std::optional<QString> changeText(std::optional<int> change);
    // The rounded trend with its sign; none below a size of 5.
    static std::optional<QString> trendText(std::optional<double> trend);
    static QString infoLine(int played, int axes, bool hasScore, bool anyTrend);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct DomainRow
    {
        QLabel *score = nullptr;
        QLabel *trend = nullptr;
        QWidget *badge = nullptr;
    };

    const CognitiveEngine &m_engine;
    bool m_dark;
    Palette m_palette;
    QLabel *m_score;
    QLabel *m_caption;
    QLabel *m_change;
    SkillMap *m_map;
    QLabel *m_placeholder;
    QWidget *m_legend;
    QWidget *m_earlierLegend;
    std::array<DomainRow, 4> m_rows;
    QLabel *m_info;
    QAbstractButton *m_train;
};
