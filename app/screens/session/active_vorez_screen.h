#pragma once

#include <functional>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class BrowserBlockNotice;
class CaptureThoughtCard;
class NextUnlockPill;
class PhoneSessionRing;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SessionAppsCard;
class VorezController;

// The phone form's page for a running session: the countdown ring with per-app unlock dots, the
// next unlock, the apps card, an invitation to brain training, and the way out of a normal session
// (a puzzle, at a price) or the notice that a strict one cannot be left. Built once; each
// notification of the controller refreshes it in place.
class ActiveVorezScreen final : public QWidget
{
    Q_OBJECT

public:
    ActiveVorezScreen(VorezController &controller, std::function<void()> onStartBrainDrills, QWidget *parent = nullptr);

    void refresh();

    QString countdown() const;
    int countdownSize() const;
    QString ringLabel() const;
    // The progress arc's share: the part of the session still ahead.
    double arcShare() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *header();
    QWidget *brainCard();
    QWidget *exitBanner();
    QCoro::Task<void> askEmergencyExit();
    void openExitPuzzle();

    VorezController &m_controller;
    std::function<void()> m_onStartBrainDrills;
    PhoneSessionRing *m_ring;
    NextUnlockPill *m_pill;
    BrowserBlockNotice *m_browserNotice;
    SessionAppsCard *m_appsCard;
    // The thought-capture card belongs to one session: a new session gets a new card.
    QVBoxLayout *m_captureSlot;
    QPointer<CaptureThoughtCard> m_capture;
    QString m_captureSessionId;
    QWidget *m_exitBanner;
    QWidget *m_strictNotice;
    QLabel *m_strictText;
};
