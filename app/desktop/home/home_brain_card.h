#pragma once

#include "models/cognitive_domain.h"

#include <functional>
#include <optional>
#include <QWidget>

class CognitiveEngine;
class DeskButton;
class DeskStat;
class DeskTextLabel;
class SkillMap;
class VorezController;

// The Home page's brain-training summary: the training index and a small skill map once three
// games have a score, the domain to train next, and today's daily challenge.
class HomeBrainCard final : public QWidget
{
    Q_OBJECT

public:
    // openChallenge opens today's daily challenge; the button offers it until the day is done.
    HomeBrainCard(std::function<void()> openProgress, std::function<void()> openGames,
        std::function<void()> openChallenge, QWidget *parent = nullptr);

    void refresh(const VorezController &controller);

    // The index shown: only with at least three games scored.
    static std::optional<int> shownIndex(const CognitiveEngine &engine);
    // "Train next: Memory 62" for the weakest domain that has a score.
    static std::optional<QString> trainNextLine(const CognitiveEngine &engine);

private:
    std::function<void()> m_openGames;
    std::function<void()> m_openChallenge;
    bool m_challengeDone = false;
    CognitiveDomain m_weakest = CognitiveDomain::vorez;
    DeskTextLabel *m_hint;
    DeskStat *m_index;
    SkillMap *m_skillMap;
    DeskTextLabel *m_trainNext;
    DeskTextLabel *m_challengeLine;
    DeskButton *m_challengeButton;
};
