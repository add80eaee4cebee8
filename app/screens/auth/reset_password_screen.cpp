/*
 * Runs a password reset on one page: a code is requested and checked, then the new password is
 * saved with that same code. Handlers and coroutines change a few flags and two message strings,
 * and refresh() derives the widgets from them, so a change of state needs a refresh() to become
 * visible. The coroutines await the account service and touch the page afterwards only if it still
 * exists and is shown. If the save reports the code as wrong or in need of a resend, the page
 * returns to the code step.
 */
#include "reset_password_screen.h"

#include "services/auth_service.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/auth/auth_banner.h"
#include "widgets/auth/auth_code_boxes.h"
#include "widgets/auth/auth_page_body.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_progress_ring.h"
#include "widgets/auth/auth_resend_row.h"
#include "widgets/auth/auth_route.h"
#include "widgets/auth/auth_screen_parts.h"
#include "widgets/auth/auth_style.h"
#include "widgets/auth/auth_text_field.h"
#include "widgets/auth/email_code_answers.h"
#include "widgets/auth/resend_cooldown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds both steps at once and leaves it to refresh() to show one of them. The last line requests
// a code, so opening the screen is enough to start the process.
ResetPasswordScreen::ResetPasswordScreen(QString email, QWidget *parent)
    : QWidget(parent)
    , m_email(std::move(email))
    , m_title(authTitle(QString(), u"reset_password_title"_s))
    , m_subtitle(authSubtitle())
    , m_codeStep(new QWidget)
    , m_code(new AuthCodeBoxes(u"reset_password_code_field"_s, u"6-digit email code"_s))
    , m_codeRing(new AuthProgressRing(28, 3, QColor::fromRgba(AuthColors::primary)))
    , m_resend(new AuthResendRow(u"reset_password_resend"_s))
    , m_codeNote(authNote(u"No email? Check spam, or go back and check the address."_s))
    , m_passwordStep(new QWidget)
    , m_newPassword(new AuthTextField(
          {u"New password"_s, u"At least 8 characters"_s, AuthKeyboard::text, true, {u"newPassword"_s}, false, 15}))
    , m_confirmPassword(new AuthTextField(
          {u"Confirm new password"_s, u"Type it again"_s, AuthKeyboard::text, true, {u"newPassword"_s}, false, 15}))
    , m_toggle(new AuthObscureToggle)
    , m_errorBanner(new AuthBanner(true))
    , m_noticeBanner(new AuthBanner(false))
    , m_continue(new AuthPrimaryButton(u"Continue"_s))
    , m_save(new AuthPrimaryButton(u"Save new password"_s))
    , m_cooldown(new ResendCooldown(this))
{
    setObjectName(u"reset_password_screen"_s);
    AuthPageBody *body = AuthPageBody::filling(this);

    body->addChild(authHeaderRow(new AuthBackButton([this]() { closeScreen(this); })));
    body->addChild(m_title, 24);
    body->addChild(m_subtitle, 8);

    auto *codeColumn = new QVBoxLayout(m_codeStep);
    codeColumn->setContentsMargins(0, 28, 0, 0);
    codeColumn->setSpacing(12);
    codeColumn->addWidget(m_code);
    codeColumn->addWidget(m_codeRing, 0, Qt::AlignHCenter);
    codeColumn->addWidget(m_resend);
    codeColumn->addWidget(m_codeNote);
    body->addChild(m_codeStep);

    auto *passwordColumn = new QVBoxLayout(m_passwordStep);
    passwordColumn->setContentsMargins(0, 28, 0, 0);
    passwordColumn->setSpacing(16);
    m_newPassword->lineEdit()->setObjectName(u"reset_password_new"_s);
    m_confirmPassword->lineEdit()->setObjectName(u"reset_password_confirm"_s);
    m_newPassword->setSuffix(m_toggle);
    passwordColumn->addWidget(m_newPassword);
    passwordColumn->addWidget(m_confirmPassword);
    body->addChild(m_passwordStep);

    m_errorBanner->setObjectName(u"reset_password_error"_s);
    body->addChild(m_errorBanner, 16);
    body->addChild(m_noticeBanner, 16);
    m_continue->setObjectName(u"reset_password_continue"_s);
    m_save->setObjectName(u"reset_password_save"_s);
    body->addFooter(m_continue);
    body->addFooter(m_save);

    connect(m_code, &AuthCodeBoxes::changed, this, [this](const QString &code) {
        clearError();
        refresh();
        if (code.size() == AuthCodeBoxes::length) {
            // The last digit starts the check without a press of Continue. A QCoro task starts at
            // once and goes on after its handle is destroyed, so the local may go out of scope
            // here.
            auto run = checkCode();
        }
    });
    connect(m_toggle, &QAbstractButton::clicked, this, [this]() {
        m_obscure = !m_obscure;
        refresh();
    });
    connect(m_newPassword, &AuthTextField::changed, this, [this]() { clearError(); });
    connect(m_confirmPassword, &AuthTextField::changed, this, [this]() { clearError(); });
    connect(m_confirmPassword, &AuthTextField::submitted, this, [this]() {
        // Submitting from the field bypasses the button's loading state, and savePassword() does
        // not test m_busy itself, so the test has to be here.
        if (!m_busy) {
            auto run = savePassword();
        }
    });
    connect(m_newPassword, &AuthTextField::submitted, this, [this]() { m_confirmPassword->lineEdit()->setFocus(); });
    connect(m_cooldown, &ResendCooldown::changed, this, [this]() { refresh(); });
    m_save->setOnPressed([this]() { auto run = savePassword(); });
    // send() runs up to its first await inside this call, including its refresh(), so the widgets
    // match the state before the constructor returns.
    auto run = send();
}

void ResetPasswordScreen::refresh()
{
    m_title->setText(m_codeVerified ? u"Set a new password"_s : u"Reset your password"_s);
    if (m_codeVerified)
        setAuthSubtitle(m_subtitle, u"Pick a new password for "_s + m_email + u"."_s, {}, {});
    else
        setAuthSubtitle(
            m_subtitle, m_sending ? u"Sending a code to "_s : u"Enter the 6-digit code we sent to "_s, m_email, u"."_s);
    m_codeStep->setVisible(!m_codeVerified);
    m_passwordStep->setVisible(m_codeVerified);
    m_code->setVisible(!m_sending);
    m_codeRing->setVisible(m_sending);
    m_codeNote->setVisible(!m_sending);
    m_code->setHasError(!m_error.isEmpty());
    m_resend->setSecondsLeft(m_cooldown->secondsLeft());
    // An empty function withdraws the resend action while a send is running, so this row cannot
    // start a second one.
    m_resend->setOnResend(m_sending ? std::function<void()>() : [this]() { auto run = send(); });
    m_newPassword->setObscure(m_obscure);
    m_confirmPassword->setObscure(m_obscure);
    m_toggle->setObscured(m_obscure);
    m_errorBanner->setText(m_error);
    // An error holds the notice back without erasing it; a notice still stored shows again once
    // the error is cleared.
    m_noticeBanner->setText(m_error.isEmpty() ? m_notice : QString());
    m_continue->setVisible(!m_codeVerified);
    m_save->setVisible(m_codeVerified);
    m_continue->setLoading(m_busy);
    m_save->setLoading(m_busy);
    // One digit short, or with a send still running, Continue gets an empty action.
    const bool canCheck = m_code->code().size() == AuthCodeBoxes::length && !m_sending;
    m_continue->setOnPressed(canCheck ? [this]() { auto run = checkCode(); } : std::function<void()>());
}

// Returns early without an error, so ordinary typing in the password fields does not refresh the
// page on each key.
void ResetPasswordScreen::clearError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    refresh();
}

QCoro::Task<void> ResetPasswordScreen::send()
{
    // The screen can be closed and deleted during the await, so the guarded pointer is made before
    // it and tested before a member is touched again.
    QPointer<ResetPasswordScreen> self(this);
    m_sending = true;
    m_error.clear();
    m_notice.clear();
    refresh();
    auto asking = AuthService::instance().sendPasswordResetCode(m_email);
    const EmailCodeSendResult result = co_await asking;
    if (!self || !isScreenShown(this))
        co_return;
    m_sending = false;
    if (result.status == EmailCodeSendStatus::sent) {
        // The boxes were hidden during the send. With m_sending already false, the refresh() below
        // shows them before they are given the focus.
        m_code->clear();
        refresh();
        m_code->field()->setFocus();
    }
    // The countdown and both messages may change here, so another refresh() has to follow.
    takeEmailCodeSend(result, m_cooldown, m_error, m_notice);
    refresh();
}

QCoro::Task<void> ResetPasswordScreen::checkCode()
{
    const QString code = m_code->code();
    // The last digit and Continue can both ask for a check; while one is running, the second call
    // ends here.
    if (code.size() != AuthCodeBoxes::length || m_busy)
        co_return;
    QPointer<ResetPasswordScreen> self(this);
    m_busy = true;
    m_error.clear();
    m_notice.clear();
    refresh();
    auto checking = AuthService::instance().checkPasswordResetCode(m_email, code);
    const EmailCodeCheckResult result = co_await checking;
    if (!self || !isScreenShown(this))
        co_return;
    m_busy = false;
    if (result.status == EmailCodeCheckStatus::verified) {
        // The flag makes refresh() swap the steps, so the password field is visible before it gets
        // the focus. The digits stay in the hidden boxes, because savePassword() sends them again.
        m_codeVerified = true;
        refresh();
        m_newPassword->lineEdit()->setFocus();
        co_return;
    }
    showCodeError(result);
}

// Serves a refused check and a refused save alike. Resetting m_codeVerified is what brings the
// code step back when the user was already at the password.
void ResetPasswordScreen::showCodeError(const EmailCodeCheckResult &result)
{
    m_codeVerified = false;
    m_error = refuseEmailCode(result, m_code);
    if (result.status == EmailCodeCheckStatus::wrong) {
        // After a save the boxes are still hidden, so the page is refreshed before the focus moves
        // to them.
        refresh();
        m_code->field()->setFocus();
    }
    refresh();
}

QCoro::Task<void> ResetPasswordScreen::savePassword()
{
    const QString password = m_newPassword->text();
    // Both local tests come before m_busy is set, so an early return has no busy state to undo and
    // sends no request.
    if (password.size() < 8) {
        m_error = u"Use at least 8 characters."_s;
        refresh();
        co_return;
    }
    if (password != m_confirmPassword->text()) {
        m_error = u"The passwords don't match."_s;
        refresh();
        co_return;
    }
    QPointer<ResetPasswordScreen> self(this);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_busy = true;
    m_error.clear();
    refresh();
    auto saving = AuthService::instance().resetPasswordWithCode(m_email, m_code->code(), password);
    const EmailCodeCheckResult result = co_await saving;
    if (!self || !isScreenShown(this))
        co_return;
    m_busy = false;
    if (result.status == EmailCodeCheckStatus::verified) {
        // The password is the screen's result for its opener; a return by the back button passes
        // none.
        closeScreen(this, password);
        co_return;
    }
    if (result.status == EmailCodeCheckStatus::wrong || result.status == EmailCodeCheckStatus::mustResend) {
        showCodeError(result);
        co_return;
    }
    // Other failures leave m_codeVerified set, so the user stays at the password step and can save
    // again with the same code.
    m_error = refuseEmailCode(result, m_code);
    refresh();
}
