#pragma once

#include "models/cognitive_game_result.h"

#include <memory>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class FeedPill;
class LevelRandom;
class QPushButton;
class VorezController;
struct FeedGame;

// A full-screen feed of short brain games, one per page: a page plays its game in place, then
// turns into a result card from which the user swipes to the next game or plays it again. Pages
// move only while the current game is finished. The pill counts this visit's games and XP; the
// game views record their own results.
class StellwickFeedScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit StellwickFeedScreen(
        VorezController &controller, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~StellwickFeedScreen() override;

    int currentPage() const { return m_current; }
    // The game of page i; the feed grows as far as asked, never repeating the page before.
    const FeedGame &gameAt(int page);
    bool isCurrentFinished() const { return m_results.contains(m_current); }
    // Settles on the page when the current game is finished; false otherwise.
    bool goToPage(int page);
    void playAgain();
    int played() const { return int(m_results.size()); }
    int totalXp() const;
    QString pillText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showCurrentPage();
    QWidget *buildGame(int page);
    QWidget *buildCompletedCard(int page);
    void onGameComplete(int page, const CognitiveGameResult &result);
    // The current page fills the area under the header, moved by the drag; the neighbours'
    // previews wait above and below it.
    void placePages();

    VorezController &m_controller;
    std::unique_ptr<LevelRandom> m_random;
    QList<int> m_feed; // indexes into the pool
    int m_current = 0;
    QHash<int, CognitiveGameResult> m_results;
    QHash<int, int> m_attempts;
    int m_bankedXp = 0;
    QPointer<QWidget> m_pageView;
    QPointer<QWidget> m_previewAbove;
    QPointer<QWidget> m_previewBelow;
    int m_dragOffset = 0;
    QPushButton *m_close;
    FeedPill *m_pill;
    std::optional<double> m_pressY;
};
