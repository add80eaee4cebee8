#pragma once

#include "value_notifier.h"

#include <array>
#include <memory>
#include <optional>
#include <QWidget>

class BrainScoreCard;
class BrainTrainingScreen;
class HubSwitch;
class QStackedWidget;
class SessionsTable;
class StatTiles;
class VorezController;
class VorezWeekChart;
class XpButton;
struct ProgressData;
struct ProgressDataKey;

// The desktop Games and progress page: the brain-training hub, or the week's numbers, the last
// seven days, the brain score and the recent sessions. Which one shows is the shell's Vorez
// sub-tab (1 Progress, anything else Games), which the page's switch also sets. Both views are
// built once and refreshed in place while the page is shown; what the Progress view derives from
// the history is built again only when its key changes.
class DesktopStellwickHubPage final : public QWidget
{
    Q_OBJECT

public:
    DesktopStellwickHubPage(VorezController &controller, ValueNotifier<int> &subTab, QWidget *parent = nullptr);
    ~DesktopStellwickHubPage() override;

    // 1 when the sub-tab holds 1, else 0.
    int tab() const;
    // Shows the view; fromPage is the view whose switch was used. A keyboard choice moves the
    // focus to the same segment of the newly shown view's switch.
    void select(int index, std::optional<int> fromPage = std::nullopt);
    void refresh();

    // The data the Progress view shows: the cached object while its key holds.
    std::shared_ptr<const ProgressData> progressData();

    HubSwitch *hubSwitch(int page) const { return m_switches.at(std::size_t(page)); }
    XpButton *xpButton(int page) const { return m_xpButtons.at(std::size_t(page)); }
    BrainTrainingScreen *hub() const { return m_hub; }
    StatTiles *statTiles() const { return m_tiles; }
    VorezWeekChart *weekChart() const { return m_chart; }
    BrainScoreCard *brainCard() const { return m_brain; }
    SessionsTable *sessionsTable() const { return m_sessions; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildGames();
    QWidget *buildProgress();
    QList<QWidget *> actions(int page);
    void refreshProgress(const ProgressData &data);
    void startVorez();
    void openRewards();

    VorezController &m_controller;
    ValueNotifier<int> &m_subTab;
    std::array<HubSwitch *, 2> m_switches{};
    std::array<XpButton *, 2> m_xpButtons{};
    QStackedWidget *m_views = nullptr;
    BrainTrainingScreen *m_hub = nullptr;
    StatTiles *m_tiles = nullptr;
    VorezWeekChart *m_chart = nullptr;
    BrainScoreCard *m_brain = nullptr;
    SessionsTable *m_sessions = nullptr;
    std::shared_ptr<const ProgressData> m_data;
    std::unique_ptr<ProgressDataKey> m_key;
};
