#pragma once

#include <functional>
#include <QWidget>

class AuthProgressRing;
class QLabel;
class QPushButton;
class TabularLabel;

// "Resend code" once the cooldown is over, else "Resend code in m:ss". While busy the button is
// disabled and a ring stands where its icon was.
class AuthResendRow final : public QWidget
{
    Q_OBJECT

public:
    AuthResendRow(const QString &buttonKey, QWidget *parent = nullptr);

    void setSecondsLeft(int secondsLeft);
    // An empty action disables the button.
    void setOnResend(std::function<void()> onResend);
    void setBusy(bool busy);
    bool busy() const { return m_busy; }

    QPushButton *button() const { return m_button; }
    QString countdownText() const;
    bool countdownShown() const;

    // Whole minutes, a colon and two-digit seconds: 45 -> "0:45", 125 -> "2:05".
    static QString timeLabel(int seconds);

private:
    void refreshButton();

    QPushButton *m_button;
    AuthProgressRing *m_ring;
    QWidget *m_countdown;
    TabularLabel *m_time;
    std::function<void()> m_onResend;
    bool m_busy = false;
};
