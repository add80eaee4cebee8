/*
 * Builds the sign-in and registration form and runs its e-mail roads. One set of widgets serves
 * both modes: handlers change members such as m_isSignUp, m_error or m_busy and then call
 * refresh(), which carries them into the widgets. The handlers that wait are coroutines, so after
 * a wait they test that the screen still exists and is shown before touching it again. A sign-in
 * that needs a confirmed address goes on through a pushed VerifyEmailScreen, and a password reset
 * returns the new password, with which the form signs in at once.
 */
#include "auth_screen.h"

#include "after_sign_in.h"
#include "auth_rules.h"
#include "password_strength_meter.h"
#include "phone_number_view.h"
#include "platform/platform_caps.h"
#include "reset_password_screen.h"
#include "services/auth_service.h"
#include "services/email_auth_exception.h"
#include "services/email_verification_required.h"
#include "ui/fonts.h"
#include "verify_email_screen.h"
#include "widgets/auth/auth_banner.h"
#include "widgets/auth/auth_brand_row.h"
#include "widgets/auth/auth_cross_fade.h"
#include "widgets/auth/auth_link_button.h"
#include "widgets/auth/auth_or_divider.h"
#include "widgets/auth/auth_page_body.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_route.h"
#include "widgets/auth/auth_screen_parts.h"
#include "widgets/auth/auth_social_button.h"
#include "widgets/auth/auth_style.h"
#include "widgets/auth/auth_text_field.h"
#include "widgets/auth/open_legal_url.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Static wording with links; the only rich text of the screen, none of it from outside.
QLabel *legalLine(const QString &html, const QColor &color, Qt::Alignment alignment)
{
    auto *label = new QLabel(html);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setFont(Fonts::text(12));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setLabelColor(label, color);
    return label;
}

QString link(const QString &target, const QString &text, const QColor &color)
{
    return u"<a href=\"%1\" style=\"color:%2; text-decoration: underline\">%3</a>"_s.arg(target, color.name(), text);
}
} // namespace

// Widgets are created in the initializer list with empty or first texts; the body then places them
// from top to bottom, connects their signals and lets refresh() fill in what depends on the mode.
// startInSignIn is stored inverted: true opens the form with m_isSignUp false.
AuthScreen::AuthScreen(bool startInSignIn, std::function<void()> onSignedIn, QWidget *parent)
    : QWidget(parent)
    , m_onSignedIn(std::move(onSignedIn))
    , m_isSignUp(!startInSignIn)
    , m_title(authTitle(QString(), u"auth_title"_s))
    , m_subtitle(authSubtitle())
    , m_errorBanner(new AuthBanner(true))
    , m_noticeBanner(new AuthBanner(false))
    , m_name(new AuthTextField({u"Full name"_s, u"Your name"_s, AuthKeyboard::name, false, {u"name"_s}, true, 16}))
    , m_email(
          new AuthTextField({u"Email"_s, u"you@example.com"_s, AuthKeyboard::email, false, {u"email"_s}, false, 16}))
    , m_password(new AuthTextField({u"Password"_s, QString(), AuthKeyboard::text, true, {}, false, 16}))
    , m_toggle(new AuthObscureToggle)
    , m_forgot(new AuthLinkButton(
          u"Forgot password?"_s, [this]() { auto run = handleForgotPassword(); }, 13))
    , m_strength(new PasswordStrengthMeter)
    , m_submit(new AuthPrimaryButton(QString()))
    , m_terms(
          legalLine(u"By continuing you agree to our %1 and %2."_s.arg(link(u"terms"_s, u"Terms"_s, AuthColors::link()),
                        link(u"privacy"_s, u"Privacy Policy"_s, AuthColors::link())),
              AuthColors::muted(), Qt::AlignHCenter))
    , m_modeQuestion(authLabel(QString(), Fonts::text(14), AuthColors::secondary()))
    , m_modeLink(new AuthLinkButton(QString(), [this]() { toggleEmailMode(); }))
    , m_secureFooter(new QWidget)
    , m_views(new AuthCrossFade)
    , m_emailView(new AuthPageBody)
{
    setObjectName(u"auth_screen"_s);
    AuthPageBody *body = m_emailView;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_views);
    m_views->addWidget(m_emailView);

    body->addChild(new AuthBrandRow);
    body->addChild(m_title, 28);
    body->addChild(m_subtitle, 8);
    m_errorBanner->setObjectName(u"auth_error"_s);
    m_noticeBanner->setObjectName(u"auth_notice"_s);
    body->addChild(m_errorBanner, 16);
    body->addChild(m_noticeBanner, 12);
    body->addChild(buildAlternatives(), 16);
    m_name->lineEdit()->setObjectName(u"auth_name"_s);
    m_email->lineEdit()->setObjectName(u"auth_email"_s);
    m_password->lineEdit()->setObjectName(u"auth_password"_s);
    m_forgot->setObjectName(u"auth_forgot_password"_s);
    m_password->setTrailing(m_forgot);
    m_password->setSuffix(m_toggle);
    body->addChild(m_name, 20);
    body->addChild(m_email, 16);
    body->addChild(m_password, 16);
    body->addChild(m_strength, 10);
    m_submit->setObjectName(u"auth_submit"_s);
    // The coroutine starts at once and runs on after run, its task handle, is destroyed at the end
    // of the lambda, so the button press does not wait for the answer.
    m_submit->setOnPressed([this]() { auto run = handleEmailAuth(); });
    body->addChild(m_submit, 24);
    m_terms->setObjectName(u"auth_terms"_s);
    body->addChild(m_terms, 14);

    m_modeLink->setObjectName(u"auth_toggle_mode"_s);
    body->addFooter(authLinkRow(m_modeQuestion, m_modeLink));
    auto *secureLayout = new QHBoxLayout(m_secureFooter);
    secureLayout->setContentsMargins(0, 12, 0, 0);
    secureLayout->setSpacing(6);
    secureLayout->addStretch(1);
    secureLayout->addWidget(new IconView(AuthIcons::shield, 14, AuthColors::muted()));
    QLabel *secureLinks = legalLine(u"Secure sign-in · %1 · %2"_s.arg(link(u"terms"_s, u"Terms"_s, AuthColors::muted()),
                                        link(u"privacy"_s, u"Privacy"_s, AuthColors::muted())),
        AuthColors::muted(), Qt::AlignLeft);
    // One short line between stretches: wrapping would squeeze it onto two.
    secureLinks->setWordWrap(false);
    secureLayout->addWidget(secureLinks);
    secureLayout->addStretch(1);
    body->addFooter(m_secureFooter);

    for (QLabel *legal : {m_terms, secureLinks}) {
        connect(legal, &QLabel::linkActivated, this, [this](const QString &target) {
            auto run = openLegalUrl(this, legalAddress(target == u"terms"_s ? u"/terms"_s : u"/privacy"_s));
        });
    }
    for (AuthTextField *field : {m_name, m_email, m_password})
        connect(field, &AuthTextField::changed, this, [this]() { clearFeedback(); });
    connect(m_password, &AuthTextField::changed, m_strength, &PasswordStrengthMeter::setPassword);
    // handleEmailAuth() does not test m_busy itself, so a submit from the field is held back here
    // while a request runs.
    connect(m_password, &AuthTextField::submitted, this, [this]() {
        if (!m_busy) {
            auto run = handleEmailAuth();
        }
    });
    connect(m_toggle, &QAbstractButton::clicked, this, [this]() {
        m_obscure = !m_obscure;
        refresh();
    });
    refresh();
}

// Returns what stands between the banners and the fields. Without Firebase that is a hint alone,
// and m_google, m_orDivider and m_phoneView stay null. With it the three are created together, and
// the phone view joins the e-mail view in m_views.
QWidget *AuthScreen::buildAlternatives()
{
    if (!PlatformCaps::hasFirebase())
        return authLabel(
            u"Signed up with Google or your phone? Set a password with Forgot password, then sign in here."_s,
            Fonts::text(13), AuthColors::secondary());
    m_country = Country::fromDeviceLocale();
    m_google = new AuthSocialButton(
        AuthSocialButton::Look::white, AuthIcons::accountCircle, u"Google"_s, u"Continue with Google"_s);
    m_google->setObjectName(u"auth_google"_s);
    connect(m_google, &QAbstractButton::clicked, this, [this]() { auto run = handleGoogleSignIn(); });
    auto *phone = new AuthSocialButton(
        AuthSocialButton::Look::outlined, AuthIcons::phone, u"Phone"_s, u"Continue with phone number"_s);
    phone->setObjectName(u"auth_phone"_s);
    connect(phone, &QAbstractButton::clicked, this, [this]() { openPhone(); });
    m_orDivider = new AuthOrDivider;
    m_orDivider->setObjectName(u"auth_or_divider"_s);

    auto *alternatives = new QWidget;
    auto *column = new QVBoxLayout(alternatives);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_google, 1);
    buttons->addWidget(phone, 1);
    column->addLayout(buttons);
    column->addWidget(m_orDivider);

    m_phoneView = new PhoneNumberView;
    m_views->addWidget(m_phoneView);
    connect(m_phoneView, &PhoneNumberView::backRequested, this, [this]() { backToEmail(); });
    connect(m_phoneView, &PhoneNumberView::countryRequested, this, [this]() { auto run = pickCountry(); });
    connect(m_phoneView, &PhoneNumberView::numberEdited, this, [this]() { clearFeedback(); });
    connect(m_phoneView, &PhoneNumberView::sendRequested, this, [this]() {
        if (!m_sending) {
            auto run = handleSendOtp();
        }
    });
    return alternatives;
}

// Writes the state to the widgets of both views, so a handler need not know which of them its
// change touches. Code that changes a member shown on the page must call this afterwards, or the
// page keeps its old look.
void AuthScreen::refresh()
{
    m_title->setText(m_isSignUp ? u"Create your account"_s : u"Welcome back"_s);
    setAuthSubtitle(m_subtitle,
        m_isSignUp ? u"Lock distractions and build deep vorez, one session at a time."_s
                   : u"Sign in to pick up where your vorez left off."_s,
        {}, {});
    // Both views share m_error. While the phone view is up the e-mail banners get empty texts and
    // the error goes to m_phoneView below, so a message appears in one place; the notice belongs
    // to the e-mail view alone.
    const bool phone = m_view == View::phone;
    m_errorBanner->setText(phone ? QString() : m_error);
    m_noticeBanner->setText(phone ? QString() : m_notice);
    m_name->setVisible(m_isSignUp);
    m_password->setHint(m_isSignUp ? u"At least 8 characters"_s : u"Enter your password"_s);
    m_password->lineEdit()->setProperty("autofillHints", QStringList{m_isSignUp ? u"newPassword"_s : u"password"_s});
    m_password->setObscure(m_obscure);
    m_toggle->setObscured(m_obscure);
    m_forgot->setVisible(!m_isSignUp);
    m_strength->setVisible(m_isSignUp);
    m_submit->setLabel(m_isSignUp ? u"Create account"_s : u"Sign in"_s);
    m_submit->setLoading(m_busy);
    m_terms->setVisible(m_isSignUp);
    m_modeQuestion->setText(m_isSignUp ? u"Already have an account?"_s : u"New to Stellwick?"_s);
    m_modeLink->setText(m_isSignUp ? u"Sign in"_s : u"Create an account"_s);
    m_modeLink->setAccessibleName(m_modeLink->text());
    m_secureFooter->setVisible(!m_isSignUp);
    // m_phoneView stands for all three pointers of the phone form: buildAlternatives() sets them
    // together or not at all.
    if (m_phoneView) {
        m_google->setBusy(m_googleBusy);
        m_orDivider->setText(m_isSignUp ? u"or sign up with email"_s : u"or sign in with email"_s);
        m_phoneView->setError(phone ? m_error : QString());
        m_phoneView->setCountry(m_country);
        m_phoneView->setSending(m_sending);
    }
}

// Runs at every reported edit, so it returns early when there is nothing to clear and spares the
// full refresh().
void AuthScreen::clearFeedback()
{
    if (m_error.isEmpty() && m_notice.isEmpty())
        return;
    m_error.clear();
    m_notice.clear();
    refresh();
}

// Switches between registration and sign-in in place. The fields keep their text, so an address
// typed in one mode is still there in the other.
void AuthScreen::toggleEmailMode()
{
    m_isSignUp = !m_isSignUp;
    m_error.clear();
    m_notice.clear();
    refresh();
}

// Stops at the first failed check with a message, else registers or signs in. The outcome is
// gathered in locals and acted on after the exception handlers: signedIn leads on, required opens
// the address check, and an error waits in m_error for the last refresh().
QCoro::Task<void> AuthScreen::handleEmailAuth()
{
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    const QString name = m_name->text().trimmed();
    if (m_isSignUp && name.size() < 2) {
        m_error = u"Please enter your name (at least 2 characters)."_s;
        refresh();
        co_return;
    }
    if (!AuthRules::isValidEmail(email)) {
        m_error = u"Please enter a valid email address."_s;
        refresh();
        co_return;
    }
    // The password is taken untrimmed, so spaces count, and the limit holds in both modes: 7
    // characters are refused without a request.
    if (password.size() < 8) {
        m_error = u"Password must be at least 8 characters."_s;
        refresh();
        co_return;
    }
    // QPointer turns null when the widget is destroyed, which can happen during the waits below;
    // after them, self must be tested before a member is used.
    QPointer<AuthScreen> self(this);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_busy = true;
    m_error.clear();
    // After a reset the "Signing you in" notice outlives this one clearing; the flag is then used
    // up, so the next attempt clears as usual.
    if (!m_keepNotice)
        m_notice.clear();
    m_keepNotice = false;
    refresh();
    // A coroutine cannot wait inside a handler: note the verification and confirm after it.
    std::optional<EmailVerificationRequired> required;
    // Stays false after a registration that returns without an exception: that road has no
    // navigation of its own and only ends the busy state.
    bool signedIn = false;
    try {
        if (m_isSignUp) {
            auto registering = AuthService::instance().registerWithEmailPassword(email, name, password);
            co_await registering;
        } else {
            auto signingIn = AuthService::instance().signInWithEmailPassword(email, password);
            co_await signingIn;
            signedIn = true;
        }
    } catch (const EmailVerificationRequired &verification) {
        required.emplace(verification);
    } catch (const EmailAuthException &error) {
        if (self)
            m_error = error.message;
    } catch (const std::exception &) {
        if (self)
            m_error = u"An error occurred. Please try again later."_s;
    }
    if (!self || !isScreenShown(this))
        co_return;
    if (signedIn) {
        navigateAfterAuth();
    } else if (required) {
        auto confirming
            = confirmEmail(required->email, required->password, required->retryAfter, required->isNewAccount);
        co_await confirming;
    }
    // Tested a second time, because navigateAfterAuth() or the wait in confirmEmail() may have
    // removed the screen.
    if (self && isScreenShown(this)) {
        m_busy = false;
        refresh();
    }
}

// Pushes the address check over this screen and waits for its answer. The strings come by value,
// so the coroutine keeps its own copies across the wait.
QCoro::Task<void> AuthScreen::confirmEmail(QString email, QString password, int retryAfter, bool isNewAccount)
{
    QPointer<AuthScreen> self(this);
    m_busy = false;
    refresh();
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto *verify = new VerifyEmailScreen(email, password, retryAfter, [self]() {
        if (self && isScreenShown(self))
            self->navigateAfterAuth();
    });
    auto showing = navigator->push<bool>(verify);
    const std::optional<bool> verified = co_await showing;
    // An empty result also differs from true, so no answer counts like false. Only a new account
    // gets the notice; an unfinished check at sign-in leaves the form as it was.
    if (verified != true && self && isScreenShown(this) && isNewAccount) {
        m_notice = u"No account was created. Check the email address and try again."_s;
        refresh();
    }
}

// Needs a valid address in the e-mail field, hands it to the reset page and waits for the new
// password. An empty result ends the road there, with no sign-in.
QCoro::Task<void> AuthScreen::handleForgotPassword()
{
    const QString email = m_email->text().trimmed();
    if (!AuthRules::isValidEmail(email)) {
        m_error = u"Enter your email above to get a reset code."_s;
        refresh();
        co_return;
    }
    QPointer<AuthScreen> self(this);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_error.clear();
    m_notice.clear();
    refresh();
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto showing = navigator->push<QString>(new ResetPasswordScreen(email));
    const std::optional<QString> password = co_await showing;
    if (!password || !self || !isScreenShown(this))
        co_return;
    // handleEmailAuth() reads the password from the field, so it must be filled first. The notice
    // follows the text, so that a changed signal from the field cannot clear it.
    m_password->setText(*password);
    m_notice = u"Password changed. Signing you in..."_s;
    // Set before the call, or handleEmailAuth() would clear the notice just written.
    m_keepNotice = true;
    refresh();
    auto signingIn = handleEmailAuth();
    co_await signingIn;
}

// The leading :: is needed to reach the free function; without it the name would find this member,
// which takes no arguments, and the call would not compile.
void AuthScreen::navigateAfterAuth()
{
    ::navigateAfterAuth(this, m_onSignedIn, SignedInFrom::signInScreen);
}
