#pragma once

#include <functional>
#include <QAbstractButton>
#include <QColor>

class IconView;
class LevelProgress;

// One level of the campaign map, drawn by its state.
class LevelMapCell final : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Kind { current, cleared, boss, other };

    LevelMapCell(int level, QColor accent, std::function<void(int)> onTap, QWidget *parent = nullptr);

    // The first matching state of the level under the progress.
    static Kind kindOf(const LevelProgress &progress, int level);
    // An unreached level among the next two after the current one.
    static bool isNear(const LevelProgress &progress, int level);

    void setState(const LevelProgress &progress, QColor tierColor);
    Kind kind() const { return m_kind; }
    bool near() const { return m_near; }
    int stars() const { return m_stars; }
    int level() const { return m_level; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTrophy();

    int m_level;
    QColor m_accent;
    QColor m_tierColor;
    Kind m_kind = Kind::other;
    bool m_near = false;
    int m_stars = 0;
    IconView *m_trophy = nullptr;
};
