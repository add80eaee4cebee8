#pragma once

#include "value_notifier.h"

#include <QWidget>

class BrainTrainingScreen;
class HubRewardsPill;
class HubSegment;
class QStackedWidget;
class VorezController;

// The phone form's Vorez tab: "Games" (brain training) and "Progress" under an app bar whose pill
// leads to the rewards. The shell and this page share the sub-tab notifier (0 games, 1 progress):
// a link that sets it switches the page, and a tap here sets it once. Both pages stay built.
class StellwickHubScreen final : public QWidget
{
    Q_OBJECT

public:
    StellwickHubScreen(VorezController &controller, ValueNotifier<int> &subTab, QWidget *parent = nullptr);

    int selectedSubTab() const { return m_selected; }
    // The Games page, which its host refreshes while it is shown.
    BrainTrainingScreen *brainTraining() const { return m_brain; }
    QString pillText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void switchSubTab(int index);
    void onSubTabNotifierChanged();
    void showSubTab(int index);
    void openRewards();

    VorezController &m_controller;
    ValueNotifier<int> &m_subTab;
    int m_selected;
    HubRewardsPill *m_pill;
    HubSegment *m_games;
    HubSegment *m_progress;
    QStackedWidget *m_pages;
    BrainTrainingScreen *m_brain;
};
