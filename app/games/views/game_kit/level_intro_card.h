#pragma once

#include <functional>
#include <optional>
#include <QColor>
#include <QList>
#include <QWidget>

// One descriptive line of a level: an icon and its text.
struct LevelIntroLine
{
    char16_t icon = 0;
    QString text;
};

// What a campaign game shows before a level starts; it displays only what the game gives it.
class LevelIntroCard final : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        int level = 1;
        bool isBoss = false;
        QColor accent;
        QStringList newRules;
        QList<LevelIntroLine> lines;
        std::optional<QString> best;
        std::function<void()> onStart;
    };

    explicit LevelIntroCard(Content content, QWidget *parent = nullptr);

    static QString heading(int level);
    // A count of stars as the best lines give it: "1 star", "2 stars".
    static QString starCount(int stars);
    // "Your best: 2 stars"; nothing while the level has no star.
    static std::optional<QString> bestStarsLine(int stars);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_boss;
};
