#pragma once

#include "models/skill_map_scores.h"

#include <memory>
#include <optional>
#include <QWidget>

class QPainter;
struct SkillMapGeometry;

// The radar figure of the per-game brain scores: one axis per game grouped by domain, the
// polygon of today's scores over an optional dashed one of earlier scores. It fills its box.
class SkillMap final : public QWidget
{
    Q_OBJECT

public:
    explicit SkillMap(bool labels, QWidget *parent = nullptr);
    ~SkillMap() override;

    // Repaints only when a value differs from the one painted.
    void setValues(const GameScores &scores, const std::optional<GameScores> &earlier, bool dark);

    const GameScores &scores() const { return m_scores; }
    const std::optional<GameScores> &earlier() const { return m_earlier; }

    static void paintMap(QPainter &painter, const SkillMapGeometry &geometry, bool labels, bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_labels;
    bool m_dark = true;
    GameScores m_scores;
    std::optional<GameScores> m_earlier;
    // Laid out again only when the values or the size change; fitting the labels measures text.
    std::unique_ptr<SkillMapGeometry> m_geometry;
};
