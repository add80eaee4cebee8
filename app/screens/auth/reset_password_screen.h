#pragma once

#include "models/email_code_check_result.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class AuthBanner;
class AuthCodeBoxes;
class AuthObscureToggle;
class AuthPrimaryButton;
class AuthProgressRing;
class AuthResendRow;
class AuthTextField;
class QLabel;
class ResendCooldown;

// Sets a new password with a six-digit e-mail code: the code step, then the password step.
// Closes with the new password after a successful change, with nothing when left.
class ResetPasswordScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit ResetPasswordScreen(QString email, QWidget *parent = nullptr);

    ResendCooldown *cooldown() const { return m_cooldown; }

private:
    QCoro::Task<void> send();
    QCoro::Task<void> checkCode();
    void showCodeError(const EmailCodeCheckResult &result);
    void clearError();
    QCoro::Task<void> savePassword();
    void refresh();

    QString m_email;
    bool m_sending = true;
    bool m_busy = false;
    bool m_codeVerified = false;
    bool m_obscure = true;
    QString m_error;
    QString m_notice;

    QLabel *m_title;
    QLabel *m_subtitle;
    QWidget *m_codeStep;
    AuthCodeBoxes *m_code;
    AuthProgressRing *m_codeRing;
    AuthResendRow *m_resend;
    QLabel *m_codeNote;
    QWidget *m_passwordStep;
    AuthTextField *m_newPassword;
    AuthTextField *m_confirmPassword;
    AuthObscureToggle *m_toggle;
    AuthBanner *m_errorBanner;
    AuthBanner *m_noticeBanner;
    AuthPrimaryButton *m_continue;
    AuthPrimaryButton *m_save;
    ResendCooldown *m_cooldown;
};
