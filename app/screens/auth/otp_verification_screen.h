#pragma once

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class AuthCodeBoxes;
class AuthErrorLine;
class AuthPrimaryButton;
class AuthResendRow;
class ResendCooldown;

// Step 2 of a phone-number sign-in: takes the six-digit SMS code, verifies it through the account
// service, offers a new code 45 seconds after the last, and leads the signed-in user to
// onboarding, back to the first page, or to the opener's callback. Returns no value.
class OtpVerificationScreen final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int resendWait = 45;

    OtpVerificationScreen(QString phoneNumber, QString verificationId, std::optional<int> resendToken,
        std::function<void()> onSignedIn = {}, QWidget *parent = nullptr);

    ResendCooldown *cooldown() const { return m_cooldown; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> handleVerifyOtp();
    QCoro::Task<void> handleResendCode();
    void startTimer();
    void navigateAfterAuth();
    void leave();
    void refresh();

    QString m_phoneNumber;
    QString m_currentVerificationId;
    std::optional<int> m_resendToken;
    std::function<void()> m_onSignedIn;
    bool m_verifying = false;
    bool m_resending = false;
    bool m_done = false;
    bool m_focusedOnce = false;
    QString m_error;

    AuthCodeBoxes *m_code;
    AuthErrorLine *m_errorLine;
    AuthResendRow *m_resend;
    AuthPrimaryButton *m_verify;
    ResendCooldown *m_cooldown;
};
