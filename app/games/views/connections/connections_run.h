#pragma once

#include "data/connections_puzzles.h"
#include "games/levels/level_random.h"
#include "models/cognitive_game_result.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

// What a submitted guess came to.
enum class ConnectionsGuess {
    solved,
    oneAway,
    notAGroup,
};

// The day's word puzzle without views: the board, the selection, the guesses and the end. The
// board's first order follows the day, so it repeats whenever the puzzle is opened that day.
class ConnectionsRun final
{
public:
    static constexpr int maxMistakes = 4;

    explicit ConnectionsRun(const QDate &today);

    // The local date as "2026-1-5": no leading zeros.
    static QString todayKey(const QDate &date);
    // Calendar days from 1970-01-01.
    static qint64 dayNumber(const QDate &date);
    static int scoreOf(int found, int mistakes);
    static int xpOf(int score);

    const QString &key() const { return m_key; }
    qint64 puzzleNumber() const { return m_day - 20000; }
    int puzzleIndex() const { return m_index; }
    const ConnectionsPuzzle &puzzle() const { return connectionsPuzzles().at(std::size_t(m_index)); }
    int groupOf(const QString &word) const;

    const QStringList &board() const { return m_board; }
    const QStringList &selection() const { return m_selection; }
    const QList<int> &solved() const { return m_solved; }
    const QList<QList<int>> &guesses() const { return m_guesses; }
    int mistakes() const { return m_mistakes; }
    int found() const { return m_found; }
    // Once over, nothing on the board takes a press.
    bool isOver() const { return m_over; }
    // Four groups found or the mistakes used up: the game must end.
    bool isComplete() const { return m_solved.size() == 4 || m_mistakes >= maxMistakes; }

    void toggle(const QString &word);
    void shuffle();
    void deselect();
    // None unless exactly four words are selected and the game is on.
    std::optional<ConnectionsGuess> submit();
    // Ends the game: the unsolved groups join the rows in group order, the board empties.
    void end();

    QString shareText() const;
    CognitiveGameResult result(qint64 timeMs) const;

private:
    QString m_key;
    qint64 m_day;
    int m_index;
    QStringList m_board;
    QStringList m_selection;
    QList<int> m_solved;
    QList<QList<int>> m_guesses;
    int m_mistakes = 0;
    int m_found = 0;
    bool m_over = false;
    SeededLevelRandom m_shuffler;
};
