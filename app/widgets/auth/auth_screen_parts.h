#pragma once

#include <functional>
#include <QString>

class AuthLinkButton;
class QLabel;
class QWidget;

// Pieces every account screen lays out the same way.

// The header row: the back button at the left and, when given, a widget at the right.
QWidget *authHeaderRow(QWidget *backButton, QWidget *right = nullptr);
// The title in the kit's style.
QLabel *authTitle(const QString &text, const QString &key = {});
// A subtitle in the kit's style; "<lead><address in semi-bold><tail>", the address escaped.
QLabel *authSubtitle(const QString &lead = {}, const QString &address = {}, const QString &tail = {});
void setAuthSubtitle(QLabel *label, const QString &lead, const QString &address, const QString &tail);
// A centred quiet note.
QLabel *authNote(const QString &text, double size = 13);
// An icon and a quiet 12-point note side by side, centred (under the primary button).
QWidget *authIconNote(char16_t icon, const QString &text);
// "Step <current> of <total>" beside the kit's step bars, for the right of a header row.
QWidget *authStepIndicator(int current, int total);
// A question and its link, centred on one row ("New to Stellwick?" "Create an account").
QWidget *authLinkRow(QLabel *question, AuthLinkButton *link);
// "We sent a 6-digit code to <address>. " and a "Change" link after it, which runs onChange.
QWidget *authSentToRow(
    const QString &address, const QString &changeKey, const QString &changeLabel, std::function<void()> onChange);
