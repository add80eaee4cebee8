#pragma once

#include <QString>

class AuthCodeBoxes;
class ResendCooldown;
struct EmailCodeCheckResult;
struct EmailCodeSendResult;

// The part of a request for a new e-mail code that every code screen takes alike: a sent code and
// a request too soon start the cooldown (the service's wait, or a minute); a request too soon
// sets the notice; any other answer sets the error. The service's own text wins where it gave one.
void takeEmailCodeSend(const EmailCodeSendResult &result, ResendCooldown *cooldown, QString &error, QString &notice);

// The message for a code the service did not accept. A wrong or spent code is emptied from the
// boxes first: a change of the code clears the message, so it must come after.
QString refuseEmailCode(const EmailCodeCheckResult &result, AuthCodeBoxes *code);
