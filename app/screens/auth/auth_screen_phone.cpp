// The sign-in screen's roads of the phone form: the phone-number view, the SMS code request and
// the Google sign-in.

#include "auth_rules.h"
#include "auth_screen.h"
#include "google_sign_in_texts.h"
#include "otp_verification_screen.h"
#include "phone_number_view.h"
#include "services/auth_service.h"
#include "services/google_link_required_exception.h"
#include "widgets/auth/auth_cross_fade.h"
#include "widgets/auth/auth_page_body.h"
#include "widgets/auth/auth_route.h"
#include "widgets/auth/auth_text_field.h"
#include "widgets/country_picker_sheet.h"

#include <QPointer>

using namespace Qt::StringLiterals;

// Switching views drops any message, since m_error serves both. m_view must be set before
// refresh(), which reads it to decide where messages go.
void AuthScreen::showView(View view)
{
    m_view = view;
    m_error.clear();
    m_notice.clear();
    const bool phone = view == View::phone;
    m_views->fadeTo(phone ? static_cast<QWidget *>(m_phoneView) : m_emailView);
    // In the phone view the back action returns to the e-mail view and keeps the page.
    catchBackAction(this, phone ? std::function<void()>([this]() { backToEmail(); }) : std::function<void()>());
    refresh();
}

void AuthScreen::openPhone()
{
    showView(View::phone);
}

void AuthScreen::backToEmail()
{
    showView(View::email);
}

QCoro::Task<void> AuthScreen::pickCountry()
{
    QPointer<AuthScreen> self(this);
    auto picking = CountryPickerSheet::show(this, m_country);
    const std::optional<Country> picked = co_await picking;
    if (!picked || !self || !isScreenShown(this))
        co_return;
    m_country = *picked;
    // refresh() shows the new country. clearFeedback() cannot stand in for it, because it returns
    // early when there is no message.
    refresh();
    clearFeedback();
}

// Checks the number, marks the page as sending and hands four reactions to the account service.
// The return of the awaited call does not end the sending state; onCodeSent and onError do, and
// onVerified leads on from the page.
QCoro::Task<void> AuthScreen::handleSendOtp()
{
    const auto checked = AuthRules::normalizePhone(m_phoneView->number(), m_country);
    if (const auto *refused = std::get_if<AuthRules::PhoneError>(&checked)) {
        m_error = refused->message;
        refresh();
        co_return;
    }
    const QString number = std::get<AuthRules::PhoneNumber>(checked).international;
    m_sending = true;
    m_error.clear();
    m_notice.clear();
    refresh();
    // The reactions may come at any later time, after the screen has gone too.
    const QPointer<AuthScreen> self(this);
    PhoneOtpReactions reactions;
    reactions.onVerified = [self](CloudCredential) {
        if (self && isScreenShown(self))
            self->navigateAfterAuth();
    };
    // Nothing changes here on the timeout: the code page gets its first id from onCodeSent.
    reactions.onAutoRetrievalTimeout = [](QString) {};
    // number is captured by value, because this may run after the coroutine and its locals are
    // gone.
    reactions.onCodeSent = [self, number](QString verificationId, std::optional<int> resendToken) {
        if (!self || !isScreenShown(self))
            return;
        // Kept for the next send from this page, which passes it on; before the first code it is
        // empty.
        self->m_resendToken = resendToken;
        self->m_sending = false;
        self->refresh();
        if (Navigator *navigator = Navigator::of(self))
            navigator->pushRoute(
                RouteKind::page, new OtpVerificationScreen(number, verificationId, resendToken, self->m_onSignedIn));
    };
    reactions.onError = [self](QString message) {
        if (!self || !isScreenShown(self))
            return;
        self->m_error = message;
        self->m_sending = false;
        self->refresh();
    };
    auto sending = AuthService::instance().sendPhoneOtp(number, m_resendToken, std::move(reactions));
    co_await sending;
}

// Sorts the outcome into signedIn, linkRequired or failure and acts on it only after the screen
// has been tested. A false answer without an exception leaves failure empty: the page then just
// ends the busy state, with no message.
QCoro::Task<void> AuthScreen::handleGoogleSignIn()
{
    const QPointer<AuthScreen> self(this);
    m_googleBusy = true;
    m_error.clear();
    m_notice.clear();
    refresh();
    bool signedIn = false;
    std::optional<GoogleLinkRequiredException> linkRequired;
    QString failure;
    try {
        auto signingIn = AuthService::instance().signInWithGoogle();
        signedIn = co_await signingIn;
    } catch (const GoogleLinkRequiredException &existing) {
        linkRequired.emplace(existing);
    } catch (const std::exception &error) {
        failure = GoogleSignInTexts::forFailure(error);
    }
    if (!self || !isScreenShown(this))
        co_return;
    if (signedIn) {
        navigateAfterAuth();
        // Tested again, because navigateAfterAuth() may have removed this screen.
        if (!self || !isScreenShown(this))
            co_return;
    } else if (linkRequired) {
        // The account service keeps the Google credential and links it at the next password
        // sign-in of that address.
        const QString email = linkRequired->email.value_or(QString());
        // The form turns to sign-in with the address filled in, or empty if none came. The notice
        // is set after both fields, so that their changed signals cannot clear it.
        m_isSignUp = false;
        m_email->setText(email);
        m_password->setText(QString());
        m_notice = u"You already have a Stellwick account with %1. Sign in with your password once to connect "
                   u"Google. After that, either way works."_s.arg(email);
    } else {
        m_error = failure;
    }
    m_googleBusy = false;
    refresh();
}
