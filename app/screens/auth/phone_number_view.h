#pragma once

#include "data/countries.h"

#include <QWidget>

class AuthBanner;
class AuthPrimaryButton;
class PhoneNumberBox;

// The sign-in screen's phone-number view, step 1 of 2 of a sign-in by SMS code. It draws what
// the screen tells it and reports the user's intents; the screen owns the rules.
class PhoneNumberView final : public QWidget
{
    Q_OBJECT

public:
    explicit PhoneNumberView(QWidget *parent = nullptr);

    PhoneNumberBox *numberBox() const { return m_number; }
    QString number() const;
    void setError(const QString &error);
    void setCountry(const Country &country);
    // While a code is requested "Send code" is busy and the country cannot change.
    void setSending(bool sending);

Q_SIGNALS:
    void backRequested();
    void countryRequested();
    // "Send code" or the keyboard's done action.
    void sendRequested();
    void numberEdited();

private:
    AuthBanner *m_error;
    PhoneNumberBox *m_number;
    AuthPrimaryButton *m_send;
};
