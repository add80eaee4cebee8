#pragma once

#include "data/countries.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class AuthBanner;
class AuthCrossFade;
class AuthLinkButton;
class AuthObscureToggle;
class AuthOrDivider;
class AuthPageBody;
class AuthPrimaryButton;
class AuthSocialButton;
class AuthTextField;
class EmailVerificationRequired;
class PasswordStrengthMeter;
class PhoneNumberView;
class QLabel;

// Sign-in and registration with e-mail and password; in the phone form also with Google and
// with a phone number and an SMS code (auth_screen_phone.cpp). After a sign-in it leads to
// onboarding, back to the first page, or (with onSignedIn) back to the opener's page and the
// callback.
class AuthScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit AuthScreen(bool startInSignIn, std::function<void()> onSignedIn = {}, QWidget *parent = nullptr);

    bool isSignUp() const { return m_isSignUp; }
    bool phoneViewShown() const { return m_view == View::phone; }

private:
    enum class View { email, phone };

    void clearFeedback();
    void toggleEmailMode();
    QCoro::Task<void> handleEmailAuth();
    QCoro::Task<void> confirmEmail(QString email, QString password, int retryAfter, bool isNewAccount);
    QCoro::Task<void> handleForgotPassword();
    void navigateAfterAuth();
    void refresh();
    QWidget *buildAlternatives();

    // Phone form.
    void showView(View view);
    void openPhone();
    void backToEmail();
    QCoro::Task<void> pickCountry();
    QCoro::Task<void> handleSendOtp();
    QCoro::Task<void> handleGoogleSignIn();

    std::function<void()> m_onSignedIn;
    bool m_isSignUp;
    bool m_obscure = true;
    bool m_busy = false;
    bool m_keepNotice = false; // the sign-in right after a reset keeps its notice
    QString m_error;
    QString m_notice;
    View m_view = View::email;
    Country m_country;
    bool m_sending = false;
    std::optional<int> m_resendToken;
    bool m_googleBusy = false;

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
    AuthCrossFade *m_views;
    AuthPageBody *m_emailView;
    // Phone form only; null in the desktop form.
    AuthSocialButton *m_google = nullptr;
    AuthOrDivider *m_orDivider = nullptr;
    PhoneNumberView *m_phoneView = nullptr;
};
