/*
 * Turns the service's answers about e-mail codes into screen text, cooldown starts and emptied
 * boxes, for sending a code and for checking one.
 */
#include "widgets/auth/email_code_answers.h"

#include "models/email_code_check_result.h"
#include "models/email_code_send_result.h"
#include "widgets/auth/auth_code_boxes.h"
#include "widgets/auth/resend_cooldown.h"

using namespace Qt::StringLiterals;

void takeEmailCodeSend(const EmailCodeSendResult &result, ResendCooldown *cooldown, QString &error, QString &notice)
{
    // A sent code writes neither message, so text from an earlier answer stays unless the caller
    // clears it.
    switch (result.status) {
    case EmailCodeSendStatus::sent:
        cooldown->start(result.retryAfter.value_or(60));
        break;
    case EmailCodeSendStatus::tooSoon:
        notice = result.error.value_or(u"A code was sent a moment ago. Check your inbox."_s);
        cooldown->start(result.retryAfter.value_or(60));
        break;
    // The cooldown is left alone here and on failure, so a retry need not wait for a new
    // countdown.
    case EmailCodeSendStatus::offline:
        error = u"No internet connection. Connect and tap Resend."_s;
        break;
    case EmailCodeSendStatus::failed:
    case EmailCodeSendStatus::alreadyVerified:
        error = result.error.value_or(u"We couldn't send the email. Tap Resend to try again."_s);
        break;
    }
}

QString refuseEmailCode(const EmailCodeCheckResult &result, AuthCodeBoxes *code)
{
    switch (result.status) {
    case EmailCodeCheckStatus::wrong:
        code->clear();
        return result.error.value_or(u"That code isn't right."_s);
    case EmailCodeCheckStatus::mustResend:
        code->clear();
        return result.error.value_or(u"This code no longer works. Send a new one."_s);
    case EmailCodeCheckStatus::offline:
        return u"No internet connection. Connect and try again."_s;
    // Every status left over shares the general message below. The boxes keep their digits, as
    // they do when offline, so the same code can be tried again.
    case EmailCodeCheckStatus::verified:
    case EmailCodeCheckStatus::failed:
        break;
    }
    return result.error.value_or(u"Something went wrong. Try again."_s);
}
