#pragma once

#include "value_notifier.h"

#include <functional>
#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class DeskPill;
class DeskPageHeader;
class HomeBrainCard;
class HomeStartCard;
class HomeTodayCard;
class NextVorezCard;
class QAbstractButton;
class VorezController;

// The first desktop page while no session runs: greeting, streak and XP, the start card and a
// side column with today's numbers and the brain score. It keeps only whether a start is in
// progress; everything else is read from the controller at each refresh.
class DesktopHomePage final : public QWidget
{
    Q_OBJECT

public:
    DesktopHomePage(VorezController &controller, ValueNotifier<int> &startRequest, std::function<void()> openSchedule,
        std::function<void()> openGames, std::function<void()> openProgress, QWidget *parent = nullptr);

    // Follows another start-request notifier from now on.
    void setStartRequest(ValueNotifier<int> &startRequest);

    // Confirms with the start dialog, then starts a session with the quick-start settings.
    QCoro::Task<void> start();
    bool starting() const { return m_starting; }

    HomeStartCard *startCard() const { return m_startCard; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshIfShown();
    void refresh();
    void onStartRequest();

    VorezController &m_controller;
    QPointer<ValueNotifierBase> m_startRequest;
    QMetaObject::Connection m_startSubscription;
    std::function<void()> m_openSchedule; // the next-vorez card's tap

    bool m_starting = false;
    bool m_stale = false;
    DeskPageHeader *m_header = nullptr;
    QAbstractButton *m_streak;
    DeskPill *m_xp;
    HomeStartCard *m_startCard;
    HomeTodayCard *m_today;
    NextVorezCard *m_next;
    HomeBrainCard *m_brain;
};
