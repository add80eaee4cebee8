#pragma once

#include <functional>
#include <QCoro/QCoroTask>
#include <QWidget>

class AuthBanner;
class AuthCodeBoxes;
class AuthPrimaryButton;
class AuthResendRow;
class ResendCooldown;

// Confirms a new or unverified address with a six-digit e-mail code. Closes with true after the
// account service has signed the user in, then calls onVerified; with false when left.
class VerifyEmailScreen final : public QWidget
{
    Q_OBJECT

public:
    VerifyEmailScreen(
        QString email, QString password, int retryAfter, std::function<void()> onVerified, QWidget *parent = nullptr);

    ResendCooldown *cooldown() const { return m_cooldown; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> verify();
    void finish();
    QCoro::Task<void> leave();
    QCoro::Task<void> send();
    QCoro::Task<void> completeIfVerified();
    void refresh();

    QString m_email;
    QString m_password; // never shown, logged or stored
    std::function<void()> m_onVerified;
    bool m_sending = false;
    bool m_verifying = false;
    bool m_finished = false;
    bool m_leaving = false;
    bool m_focusedOnce = false;
    QString m_error;
    QString m_notice;

    AuthCodeBoxes *m_code;
    AuthBanner *m_errorBanner;
    AuthBanner *m_noticeBanner;
    AuthResendRow *m_resend;
    AuthPrimaryButton *m_submit;
    ResendCooldown *m_cooldown;
};
