/*
 * Takes the code mailed to an address, has it checked together with the password, and closes with
 * true or false. Edits and the countdown lead to refresh(), which derives the widgets from the
 * flags and the two messages. verify() is the usual way to finish(); send() can reach it too,
 * through completeIfVerified(), when the service reports the address as already verified. Once
 * m_finished is set, verify() and leave() return at once.
 */
#include "verify_email_screen.h"

#include "debug_log.h"
#include "services/auth_service.h"
#include "services/email_auth_exception.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/auth/auth_banner.h"
#include "widgets/auth/auth_code_boxes.h"
#include "widgets/auth/auth_page_body.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_resend_row.h"
#include "widgets/auth/auth_route.h"
#include "widgets/auth/auth_screen_parts.h"
#include "widgets/auth/auth_style.h"
#include "widgets/auth/email_code_answers.h"
#include "widgets/auth/resend_cooldown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

VerifyEmailScreen::VerifyEmailScreen(
    QString email, QString password, int retryAfter, std::function<void()> onVerified, QWidget *parent)
    : QWidget(parent)
    , m_email(std::move(email))
    , m_password(std::move(password))
    , m_onVerified(std::move(onVerified))
    , m_code(new AuthCodeBoxes(u"verify_email_code_field"_s, u"6-digit email code"_s))
    , m_errorBanner(new AuthBanner(true))
    , m_noticeBanner(new AuthBanner(false))
    , m_resend(new AuthResendRow(u"verify_email_resend"_s))
    , m_submit(new AuthPrimaryButton(u"Verify"_s))
    , m_cooldown(new ResendCooldown(this))
{
    setObjectName(u"verify_email_screen"_s);
    AuthPageBody *body = AuthPageBody::filling(this);

    // Shared by the back arrow and "Change email"; showEvent() gives the back action the same
    // path, so each of these exits abandons the verification before closing.
    const auto leaving = [this]() { auto run = leave(); };
    body->addChild(authHeaderRow(new AuthBackButton(leaving)));
    body->addChild(authTitle(u"Check your email"_s, u"verify_email_title"_s), 24);
    body->addChild(authSentToRow(m_email, u"verify_email_change"_s, u"Change email"_s, leaving), 8);
    body->addChild(m_code, 28);
    m_errorBanner->setObjectName(u"verify_email_error"_s);
    m_noticeBanner->setObjectName(u"verify_email_notice"_s);
    body->addChild(m_errorBanner, 16);
    body->addChild(m_noticeBanner, 16);
    body->addChild(m_resend, 12);
    body->addChild(authNote(u"Can't find it? Check spam or promotions."_s), 4);
    m_submit->setObjectName(u"verify_email_submit"_s);
    body->addFooter(m_submit);
    body->addFooter(authIconNote(AuthIcons::lock, u"This keeps your account recoverable"_s), 12);

    connect(m_code, &AuthCodeBoxes::changed, this, [this](const QString &code) {
        if (!m_error.isEmpty())
            m_error.clear();
        // Updates the button, whose action exists only for a full code. A full code then starts
        // the check by itself.
        refresh();
        if (code.size() == AuthCodeBoxes::length) {
            auto run = verify();
        }
    });
    connect(m_cooldown, &ResendCooldown::changed, this, [this]() { refresh(); });
    // The constructor requests no code; it only starts the wait with the seconds passed by the
    // opener.
    m_cooldown->start(retryAfter);
    refresh();
}

void VerifyEmailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget is shown again; the flag keeps the back handler
    // and the first focus to a single run.
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    catchBackAction(this, [this]() { auto run = leave(); });
    // The zero timer puts the focus off until control is back in the event loop. With this as its
    // context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this]() { m_code->field()->setFocus(); });
}

void VerifyEmailScreen::refresh()
{
    m_code->setHasError(!m_error.isEmpty());
    m_errorBanner->setText(m_error);
    m_noticeBanner->setText(m_error.isEmpty() ? m_notice : QString());
    m_resend->setSecondsLeft(m_cooldown->secondsLeft());
    m_resend->setOnResend(m_sending ? std::function<void()>() : [this]() { auto run = send(); });
    m_submit->setLoading(m_verifying);
    m_submit->setOnPressed(
        m_code->code().size() == AuthCodeBoxes::length ? [this]() { auto run = verify(); } : std::function<void()>());
}

QCoro::Task<void> VerifyEmailScreen::verify()
{
    const QString code = m_code->code();
    // The last digit and the button can both ask for a check, so a second call during the first
    // ends here, as does one after the screen has finished.
    if (code.size() != AuthCodeBoxes::length || m_verifying || m_finished)
        co_return;
    QPointer<VerifyEmailScreen> self(this);
    m_verifying = true;
    m_error.clear();
    m_notice.clear();
    refresh();
    EmailCodeCheckResult result;
    try {
        auto checking = AuthService::instance().verifyEmailCode(m_email, m_password, code);
        result = co_await checking;
    } catch (const std::exception &error) {
        // The sign-in inside the check may fail unexpectedly: show a plain message.
        debugLog(u"[VerifyEmailScreen] Verification failed: "_s + QString::fromUtf8(typeid(error).name()));
        // An exception becomes an ordinary failed result, so it takes the same path below as a
        // refusal by the service.
        result = EmailCodeCheckResult{EmailCodeCheckStatus::failed, u"Something went wrong. Try again."_s};
    }
    // Reached after an exception too. The catch block touches no member, so a screen deleted
    // during the await is noticed here first.
    if (!self || !isScreenShown(this))
        co_return;
    m_verifying = false;
    if (result.status == EmailCodeCheckStatus::verified) {
        finish();
        co_return;
    }
    m_error = refuseEmailCode(result, m_code);
    if (result.status == EmailCodeCheckStatus::wrong)
        m_code->field()->setFocus();
    refresh();
}

void VerifyEmailScreen::finish()
{
    m_finished = true;
    m_cooldown->start(0);
    // Closing may delete the screen and m_onVerified with it, so the callback is copied to a local
    // first. It runs last, after the screen has been told to close, and an empty one is skipped
    // because calling it would throw.
    const std::function<void()> onVerified = m_onVerified;
    closeScreen(this, true);
    if (onVerified)
        onVerified();
}

// Contains no co_await, so it runs to its end within the call. m_leaving stops a second tap from
// abandoning and closing again.
QCoro::Task<void> VerifyEmailScreen::leave()
{
    if (m_finished || m_leaving)
        co_return;
    m_leaving = true;
    try {
        AuthService::instance().abandonEmailVerification();
    } catch (const std::exception &error) {
        // A failure is only logged, so the user can leave even when the service throws.
        debugLog(u"[VerifyEmailScreen] Could not abandon the verification: "_s + QString::fromUtf8(error.what()));
    }
    closeScreen(this, false);
    co_return;
}

QCoro::Task<void> VerifyEmailScreen::send()
{
    QPointer<VerifyEmailScreen> self(this);
    m_sending = true;
    m_error.clear();
    m_notice.clear();
    refresh();
    auto asking = AuthService::instance().sendEmailVerificationCode(m_email, m_password);
    const EmailCodeSendResult result = co_await asking;
    if (!self || !isScreenShown(this))
        co_return;
    m_sending = false;
    // No code is needed any more, so the screen goes on to sign in. Nothing touches a member after
    // the inner await, so self needs no second test.
    if (result.status == EmailCodeSendStatus::alreadyVerified) {
        refresh();
        auto completing = completeIfVerified();
        co_await completing;
        co_return;
    }
    if (result.status == EmailCodeSendStatus::sent) {
        // Digits typed for an earlier code are removed before the user enters the new one.
        m_code->clear();
        m_code->field()->setFocus();
    }
    takeEmailCodeSend(result, m_cooldown, m_error, m_notice);
    refresh();
}

QCoro::Task<void> VerifyEmailScreen::completeIfVerified()
{
    QPointer<VerifyEmailScreen> self(this);
    m_verifying = true;
    refresh();
    try {
        auto signingIn = AuthService::instance().signInWithEmailPassword(m_email, m_password);
        co_await signingIn;
        // If the screen was left during the sign-in, control falls through to the test after the
        // catch blocks and ends without finish().
        if (self && isScreenShown(this)) {
            m_verifying = false;
            finish();
            co_return;
        }
    } catch (const EmailAuthException &error) {
        // A catch block can also run after the await has resumed, so the screen is tested before
        // m_error is written. This error brings its own text; the block below uses a fixed one.
        if (self && isScreenShown(this))
            m_error = error.message;
    } catch (const std::exception &) {
        if (self && isScreenShown(this))
            m_error = u"Couldn't finish signing in. Try again."_s;
    }
    if (!self || !isScreenShown(this))
        co_return;
    m_verifying = false;
    refresh();
}
