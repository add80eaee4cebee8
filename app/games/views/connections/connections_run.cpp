/*
 * Keeps one day's word-grouping puzzle as plain state: the date picks the puzzle and the first
 * board order, toggles build a selection, and submit() turns four words into a solved group or a
 * mistake. Nothing here ends the game by itself. Once isComplete() holds, the caller has to call
 * end(), which fixes the found count that shareText() and result() read, so both belong after it.
 */
#include "games/views/connections/connections_run.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString connectionsSquares[4] = {u"🟨"_s, u"🟩"_s, u"🟦"_s, u"🟪"_s};

} // namespace

// The double modulo keeps the index within 0 to 11 for days before 1970 too: day -1 gives -1, then
// 11, then 11. The index must be set before the body runs, since puzzle() reads it.
ConnectionsRun::ConnectionsRun(const QDate &today)
    : m_key(todayKey(today))
    , m_day(dayNumber(today))
    , m_index(int(((m_day % 12) + 12) % 12))
{
    for (const ConnectionsGroup &group : puzzle().groups)
        m_board += group.words;
    SeededLevelRandom dayOrder(static_cast<unsigned int>(m_day));
    dayOrder.shuffle(m_board);
}

QString ConnectionsRun::todayKey(const QDate &date)
{
    return u"%1-%2-%3"_s.arg(date.year()).arg(date.month()).arg(date.day());
}

qint64 ConnectionsRun::dayNumber(const QDate &date)
{
    return QDate(1970, 1, 1).daysTo(date);
}

// Four groups with one mistake give 800 - 50 + 200 = 950; no groups with four mistakes give 0,
// raised to 120.
int ConnectionsRun::scoreOf(int found, int mistakes)
{
    return std::clamp(200 * found - 50 * mistakes + 200, 120, 1000);
}

int ConnectionsRun::xpOf(int score)
{
    return int(std::lround(score / 20.0)) + 25;
}

// Returns -1 for a word in no group. submit() counts on never getting that, because perGroup.at()
// would throw on it.
int ConnectionsRun::groupOf(const QString &word) const
{
    for (int i = 0; i < 4; ++i) {
        if (puzzle().groups.at(std::size_t(i)).words.contains(word))
            return i;
    }
    return -1;
}

void ConnectionsRun::toggle(const QString &word)
{
    if (m_over || !m_board.contains(word))
        return;
    // Removal comes before the size check, so a chosen word can be released even when four are
    // selected; a fifth word is ignored.
    if (m_selection.removeOne(word))
        return;
    if (m_selection.size() < 4)
        m_selection.append(word);
}

void ConnectionsRun::shuffle()
{
    if (!m_over)
        m_shuffler.shuffle(m_board);
}

void ConnectionsRun::deselect()
{
    if (!m_over)
        m_selection.clear();
}

std::optional<ConnectionsGuess> ConnectionsRun::submit()
{
    if (m_over || m_selection.size() != 4 || isComplete())
        return std::nullopt;
    QList<int> guess;
    std::array<int, 4> perGroup{};
    for (const QString &word : std::as_const(m_selection)) {
        const int group = groupOf(word);
        guess.append(group);
        ++perGroup.at(std::size_t(group));
    }
    m_guesses.append(guess);
    // Groups 2, 2, 0, 2 count up to {1, 0, 3, 0}, so the largest is 3 and the guess is one away.
    const auto largest = std::max_element(perGroup.begin(), perGroup.end());
    if (*largest == 4) {
        m_solved.append(int(largest - perGroup.begin()));
        for (const QString &word : std::as_const(m_selection))
            m_board.removeOne(word);
        m_selection.clear();
        return ConnectionsGuess::solved;
    }
    // The selection stays after a wrong guess, so one word can be swapped; submitting the same
    // four again costs another mistake.
    ++m_mistakes;
    return *largest == 3 ? ConnectionsGuess::oneAway : ConnectionsGuess::notAGroup;
}

void ConnectionsRun::end()
{
    if (m_over)
        return;
    m_over = true;
    // Counted before the loop below fills m_solved up to four, or each game would read as fully
    // solved.
    m_found = int(m_solved.size());
    for (int group = 0; group < 4; ++group) {
        if (!m_solved.contains(group))
            m_solved.append(group);
    }
}

QString ConnectionsRun::shareText() const
{
    QString text = u"Stellwick Connections #%1\n"_s.arg(puzzleNumber());
    for (const QList<int> &guess : m_guesses) {
        for (int group : guess)
            text += connectionsSquares[group];
        text += u'\n';
    }
    if (m_found == 4)
        text += u"Solved with %1 mistake%2 🧠"_s.arg(m_mistakes).arg(m_mistakes == 1 ? QString() : u"s"_s);
    else
        text += u"Found %1/4 groups"_s.arg(m_found);
    return text;
}

// Without guesses the accuracy is 0 and the whole time stands as the mean, which avoids a division
// by zero.
CognitiveGameResult ConnectionsRun::result(qint64 timeMs) const
{
    const int guesses = int(m_guesses.size());
    const int score = scoreOf(m_found, m_mistakes);
    return CognitiveGameResult{.gameType = CognitiveGameType::stellwickConnections,
        .gameName = displayName(CognitiveGameType::stellwickConnections),
        .gameCode = code(CognitiveGameType::stellwickConnections),
        .score = score,
        .accuracy = guesses > 0 ? double(m_found) / guesses : 0.0,
        .meanReactionTimeMs = int(guesses > 0 ? std::llround(double(timeMs) / guesses) : timeMs),
        .difficultyLevel = 8,
        .xpEarned = xpOf(score),
        .insight = m_found == 4 ? u"Sharp categorical thinking! You resisted the red herrings."_s
                                : u"Some words fit two groups on purpose. Solve the group you're most sure of first."_s,
        .metrics = Json{{"puzzleNumber", puzzleNumber()}, {"groupsSolved", m_found}, {"mistakes", m_mistakes},
            {"guesses", guesses}, {"totalTimeMs", timeMs}}};
}
