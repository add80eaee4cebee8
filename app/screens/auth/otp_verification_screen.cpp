/*
 * Takes the six-digit SMS code and exchanges it for a sign-in. A completed code starts the check
 * by itself, and the Verify button starts the same one. Handlers change members and call
 * refresh(), as do changes of the resend countdown. A resend replaces the verification id against
 * which the next code is checked. Both a correct code and a verification reported by the service
 * end in navigateAfterAuth(), which acts once only.
 */
#include "otp_verification_screen.h"

#include "after_sign_in.h"
#include "services/auth_service.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/auth/auth_code_boxes.h"
#include "widgets/auth/auth_error_line.h"
#include "widgets/auth/auth_page_body.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_resend_row.h"
#include "widgets/auth/auth_route.h"
#include "widgets/auth/auth_screen_parts.h"
#include "widgets/auth/auth_style.h"
#include "widgets/auth/resend_cooldown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

// The id and token belong to a code that has already been sent, so the countdown starts at once
// and the first resend has to wait for it too.
OtpVerificationScreen::OtpVerificationScreen(QString phoneNumber, QString verificationId,
    std::optional<int> resendToken, std::function<void()> onSignedIn, QWidget *parent)
    : QWidget(parent)
    , m_phoneNumber(std::move(phoneNumber))
    , m_currentVerificationId(std::move(verificationId))
    , m_resendToken(resendToken)
    , m_onSignedIn(std::move(onSignedIn))
    , m_code(new AuthCodeBoxes(u"otp_code_field"_s, u"6-digit verification code"_s))
    , m_errorLine(new AuthErrorLine)
    , m_resend(new AuthResendRow(u"otp_resend"_s))
    , m_verify(new AuthPrimaryButton(u"Verify"_s))
    , m_cooldown(new ResendCooldown(this))
{
    setObjectName(u"otp_verification_screen"_s);
    AuthPageBody *body = AuthPageBody::filling(this);

    // Back and "Change" return to the number entry; nothing is sent.
    const auto leaving = [this]() { leave(); };
    auto *back = new AuthBackButton(leaving);
    back->setObjectName(u"otp_back"_s);
    body->addChild(authHeaderRow(back, authStepIndicator(2, 2)));
    body->addChild(authTitle(u"Enter the code"_s, u"otp_title"_s), 24);
    body->addChild(authSentToRow(m_phoneNumber, u"otp_change"_s, u"Change phone number"_s, leaving), 8);
    body->addChild(m_code, 28);
    m_errorLine->setObjectName(u"otp_error"_s);
    body->addChild(m_errorLine, 12);
    body->addChild(m_resend, 12);
    m_verify->setObjectName(u"otp_verify"_s);
    body->addFooter(m_verify);
    body->addFooter(authIconNote(AuthIcons::shield, u"Your number stays private and encrypted"_s), 12);

    connect(m_code, &AuthCodeBoxes::changed, this, [this](const QString &code) {
        m_error.clear();
        refresh();
        // The error was cleared first, so the message about a failed code does not stay while its
        // replacement is typed or checked.
        if (code.size() == AuthCodeBoxes::length) {
            auto run = handleVerifyOtp();
        }
    });
    connect(m_cooldown, &ResendCooldown::changed, this, [this]() { refresh(); });
    startTimer();
}

void OtpVerificationScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    // Focus is set from the event loop, after this show event has been handled; with this as
    // context the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this]() { m_code->field()->setFocus(); });
}

void OtpVerificationScreen::refresh()
{
    m_code->setHasError(!m_error.isEmpty());
    m_errorLine->setText(m_error);
    m_resend->setSecondsLeft(m_cooldown->secondsLeft());
    m_resend->setBusy(m_resending);
    m_resend->setOnResend([this]() { auto run = handleResendCode(); });
    m_verify->setLoading(m_verifying);
    // With an incomplete code the button gets an empty function, so it has nothing to run.
    m_verify->setOnPressed(m_code->code().size() == AuthCodeBoxes::length ? [this]() { auto run = handleVerifyOtp(); }
                                                                          : std::function<void()>());
}

void OtpVerificationScreen::startTimer()
{
    m_cooldown->start(resendWait);
}

// Checks the code against the newest verification id. A false answer and an exception both become
// a text in failure, shown only if the page is still there.
QCoro::Task<void> OtpVerificationScreen::handleVerifyOtp()
{
    const QString code = m_code->code();
    if (code.size() < AuthCodeBoxes::length) {
        m_error = u"Please enter the complete 6-digit code"_s;
        refresh();
        co_return;
    }
    // A code completed again while one is checked waits for that answer instead of racing it.
    if (m_verifying || m_done)
        co_return;
    const QPointer<OtpVerificationScreen> self(this);
    m_verifying = true;
    m_error.clear();
    refresh();
    bool signedIn = false;
    QString failure;
    try {
        auto verifying = AuthService::instance().verifyOtp(code, m_currentVerificationId);
        signedIn = co_await verifying;
        if (!signedIn)
            failure = u"Invalid code. Please check and try again."_s;
    } catch (const std::exception &error) {
        failure = u"Verification error: "_s + QString::fromUtf8(error.what());
    }
    if (!self || !isScreenShown(this))
        co_return;
    m_verifying = false;
    if (signedIn) {
        // navigateAfterAuth() can delete this page, so work on members comes before it and the
        // coroutine ends right after.
        m_cooldown->start(0);
        navigateAfterAuth();
        co_return;
    }
    m_error = failure;
    refresh();
}

// Does nothing during the countdown, while a resend is under way or once the user is signed in.
// m_resending is ended by onCodeSent or onError, not by the return of sendPhoneOtp().
QCoro::Task<void> OtpVerificationScreen::handleResendCode()
{
    if (m_cooldown->secondsLeft() > 0 || m_resending || m_done)
        co_return;
    m_resending = true;
    m_error.clear();
    refresh();
    // Each reaction acts on the screen as it then is, and only while it is shown.
    const QPointer<OtpVerificationScreen> self(this);
    PhoneOtpReactions reactions;
    reactions.onCodeSent = [self](QString verificationId, std::optional<int> resendToken) {
        if (!self || !isScreenShown(self))
            return;
        // The next check reads this member when it starts, so from here on it is the new code that
        // counts.
        self->m_currentVerificationId = verificationId;
        self->m_resendToken = resendToken;
        self->m_resending = false;
        self->startTimer();
        self->refresh();
        if (Navigator *navigator = Navigator::of(self)) {
            auto shown
                = navigator->showSnackBar(SnackBar{u"A new 6-digit code has been sent to your phone."_s, {}, 4000});
        }
    };
    reactions.onError = [self](QString message) {
        if (!self || !isScreenShown(self))
            return;
        self->m_error = message;
        self->m_resending = false;
        self->refresh();
    };
    // The service can report the number verified without a typed code; the page then moves on as
    // after a correct one.
    reactions.onVerified = [self](CloudCredential) {
        if (self && isScreenShown(self))
            self->navigateAfterAuth();
    };
    reactions.onAutoRetrievalTimeout = [self](QString verificationId) {
        if (self && isScreenShown(self))
            self->m_currentVerificationId = verificationId;
    };
    auto sending = AuthService::instance().sendPhoneOtp(m_phoneNumber, m_resendToken, std::move(reactions));
    co_await sending;
}

void OtpVerificationScreen::navigateAfterAuth()
{
    // A typed code and onVerified may both succeed; the second call stops here, so the routes are
    // changed and the callback run once.
    if (m_done)
        return;
    m_done = true;
    ::navigateAfterAuth(this, m_onSignedIn, SignedInFrom::codeScreen);
}

void OtpVerificationScreen::leave()
{
    closeScreen(this);
}
