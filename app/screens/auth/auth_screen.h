#pragma once

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class AuthBanner;
class AuthLinkButton;
class AuthObscureToggle;
class AuthPrimaryButton;
class AuthTextField;
class EmailVerificationRequired;
class PasswordStrengthMeter;
class QLabel;

// Sign-in and registration with e-mail and password. After a sign-in it leads to onboarding,
// back to the first page, or (with onSignedIn) back to the opener's page and the callback.
class AuthScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit AuthScreen(bool startInSignIn, std::function<void()> onSignedIn = {}, QWidget *parent = nullptr);

    bool isSignUp() const { return m_isSignUp; }

private:
    void clearFeedback();
    void toggleEmailMode();
    QCoro::Task<void> handleEmailAuth();
    QCoro::Task<void> confirmEmail(QString email, QString password, int retryAfter, bool isNewAccount);
    QCoro::Task<void> handleForgotPassword();
    void navigateAfterAuth();
    void refresh();

    std::function<void()> m_onSignedIn;
    bool m_isSignUp;
    bool m_obscure = true;
    bool m_busy = false;
    bool m_keepNotice = false; // the sign-in right after a reset keeps its notice
    QString m_error;
    QString m_notice;

    QLabel *m_title;
    QLabel *m_subtitle;
    AuthBanner *m_errorBanner;
    AuthBanner *m_noticeBanner;
    AuthTextField *m_name;
    AuthTextField *m_email;
    AuthTextField *m_password;
    AuthObscureToggle *m_toggle;
    AuthLinkButton *m_forgot;
    PasswordStrengthMeter *m_strength;
    AuthPrimaryButton *m_submit;
    QLabel *m_terms;
    QLabel *m_modeQuestion;
    AuthLinkButton *m_modeLink;
    QWidget *m_secureFooter;
};
