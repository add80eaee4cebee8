#pragma once

#include "models/xp_item.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class DeskPrimaryButton;
class DeskTextLabel;
class QAbstractButton;
class QVBoxLayout;
class ShareBar;
class VorezController;

// The XP wallet and shop: XP ready to spend, the level from all XP ever earned, a video traded
// for XP, the ways to earn more, what XP buys and the recent XP history. The wallet is fetched
// when the screen opens, on "Try again" and when the list is pulled past its top; every
// notification of the state object redraws it in place. One purchase or video runs at a time.
class RewardsScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit RewardsScreen(VorezController &controller, QWidget *parent = nullptr);

    bool busy() const { return m_busy; }

    QCoro::Task<void> buy(XpItem item);
    QCoro::Task<void> watchForXp();
    QCoro::Task<void> reload();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildWalletCard();
    QWidget *buildUnavailable();
    QWidget *buildEarn();
    QWidget *section(const QString &title, QWidget *content);
    // Reloads the wallet, showing the spinner meanwhile only when none is known yet.
    QCoro::Task<void> refreshWallet();
    // The list pulled past its top: reloads the wallet with a line saying so.
    QCoro::Task<void> pullRefresh();
    void refresh();
    void refreshShop();
    void refreshHistory();
    void snack(const QString &text);
    void setBusy(bool busy);
    void openTab(const QString &route);
    void showInfo();

    VorezController &m_controller;
    bool m_loading = false;
    bool m_busy = false;
    bool m_showAllHistory = false;
    bool m_pulling = false;
    DeskTextLabel *m_pullHint = nullptr;
    DeskTextLabel *m_name = nullptr;
    QWidget *m_balanceBlock = nullptr;
    DeskTextLabel *m_balance = nullptr;
    DeskPrimaryButton *m_video = nullptr;
    DeskTextLabel *m_videosLeft = nullptr;
    DeskTextLabel *m_levelNumber = nullptr;
    DeskTextLabel *m_levelTitle = nullptr;
    DeskTextLabel *m_toNext = nullptr;
    ShareBar *m_levelBar = nullptr;
    DeskTextLabel *m_footer = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_unavailable = nullptr;
    QWidget *m_walletSections = nullptr;
    QWidget *m_shopSection = nullptr;
    QVBoxLayout *m_shopLayout = nullptr;
    QList<QAbstractButton *> m_buyButtons;
    QString m_shownShop;
    QVBoxLayout *m_historyLayout = nullptr;
    QString m_shownHistory;
};
