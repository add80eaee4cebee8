#pragma once

#include "models/cognitive_domain.h"

#include <functional>
#include <optional>
#include <QWidget>

class CognitiveEngine;
class DeskButton;
class DeskStat;
class DeskTextLabel;
class VorezController;

// The Home page's brain-training summary: the training index once three games have a score, the
// domain to train next, and today's daily challenge.
class HomeBrainCard final : public QWidget
{
    Q_OBJECT

public:
    HomeBrainCard(std::function<void()> openProgress, std::function<void()> openGames, QWidget *parent = nullptr);

    void refresh(const VorezController &controller);

    // The index shown: only with at least three games scored.
    static std::optional<int> shownIndex(const CognitiveEngine &engine);
    // "Train next: Memory 62" for the weakest domain that has a score.
    static std::optional<QString> trainNextLine(const CognitiveEngine &engine);

private:
    std::function<void()> m_openGames;
    bool m_challengeDone = false;
    CognitiveDomain m_weakest = CognitiveDomain::vorez;
    DeskTextLabel *m_hint;
    DeskStat *m_index;
    DeskTextLabel *m_trainNext;
    DeskTextLabel *m_challengeLine;
    DeskButton *m_challengeButton;
};
