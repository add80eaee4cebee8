#pragma once

#include "auth_fixture.h"
#include "fake_cloud_identity.h"

#include <QLocale>

class AuthScreen;
class OtpVerificationScreen;

// The account screens in the phone form: the real account service over the fake cloud identity
// and Google client.
class PhoneAuthFixture : public AuthFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The sign-in screen as the first page, or pushed with a callback that records the routes
    // it found (the opener would close its page there).
    AuthScreen *openSignIn(bool withCallback = false);
    // From the sign-in screen's e-mail view to a code screen for the number.
    void requestCode(const QString &typed);
    // Picks the country in the country sheet that the country button opens.
    void pickCountry(const QString &isoCode);
    QString lastCode(const QString &number) const { return identity->lastSmsCode(number).value_or(QString()); }

    FakeCloudIdentity *identity = nullptr;
    FakeGoogleSignInClient *google = nullptr;
    QList<qsizetype> signedInCalls; // routes in the navigator when the callback ran

private:
    QLocale m_locale;
};
