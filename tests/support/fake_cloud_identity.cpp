/*
 * Keeps users, tokens and phone verifications in maps and plays the identity service from them.
 * Each kind of sign-in first turns its token or credential into a uid, and signInAs then makes
 * that uid the current user. One serial number feeds the uids, tokens and verification ids, so
 * generated values do not repeat within a fake. Scripted failures are checked at the start of the
 * asynchronous operations, before any state changes apart from the call record.
 */
#include "fake_cloud_identity.h"

#include <QRandomGenerator>
#include <QTimer>
#include <utility>

namespace {

CloudIdentityException noUser()
{
    return CloudIdentityException(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
}

} // namespace

std::optional<CloudIdentityUser> FakeCloudIdentity::currentUser() const
{
    // This is a plain runtime_error and not a CloudIdentityException, so handlers for identity
    // errors alone do not catch it.
    if (unavailable)
        throw std::runtime_error("the identity service cannot be reached");
    // signIn() accepts a uid without checking it, so one that has no entry in users counts as
    // signed out here.
    if (!m_signedIn || !users.contains(*m_signedIn))
        return std::nullopt;
    return users.at(*m_signedIn);
}

QCoro::Task<QString> FakeCloudIdentity::idToken(bool forceRefresh)
{
    // Recording comes before the scripted failure, so failed attempts show up in calls too.
    calls.append(forceRefresh ? QStringLiteral("idToken forced") : QStringLiteral("idToken"));
    throwIfScripted(QStringLiteral("idToken"));
    if (!m_signedIn)
        throw noUser();
    // The serial makes each token new, forced or not. With uid-1 as the first generated value, the
    // next token is fake-id-token-uid-1-2.
    co_return QStringLiteral("fake-id-token-%1-%2").arg(*m_signedIn).arg(++m_serial);
}

QCoro::Task<std::optional<CloudIdentityUser>> FakeCloudIdentity::signInWithCustomToken(QString token)
{
    throwIfScripted(QStringLiteral("signInWithCustomToken"));
    // The token stays in the map after use, so it can sign in again.
    const auto found = m_customTokens.find(token);
    if (found == m_customTokens.end())
        throw CloudIdentityException(
            QStringLiteral("invalid-custom-token"), QStringLiteral("The custom token format is incorrect."));
    co_return signInAs(found->second);
}

QCoro::Task<std::optional<CloudIdentityUser>> FakeCloudIdentity::signInWithCredential(CloudCredential credential)
{
    throwIfScripted(QStringLiteral("signInWithCredential"));
    // The credential is resolved first, so a bad one throws, and a new user may be added, even
    // when signInGivesNoUser is set.
    co_return signInAs(userFor(credential));
}

QCoro::Task<void> FakeCloudIdentity::verifyPhoneNumber(
    QString phoneNumber, std::optional<int>, PhoneVerificationHandlers handlers)
{
    throwIfScripted(QStringLiteral("verifyPhoneNumber"));
    // A refusal reaches the caller through its handler, unlike a failNext error, which is thrown.
    // Taking it out with exchange means the following attempt sends a code again.
    if (phoneRefusal) {
        const CloudIdentityException refusal = *std::exchange(phoneRefusal, std::nullopt);
        // The zero timer runs the handler on a later turn of the event loop. With m_context as
        // receiver, the reaction is dropped if the fake is destroyed first.
        QTimer::singleShot(0, &m_context, [handlers, refusal] { handlers.verificationFailed(refusal); });
        co_return;
    }
    const QString verificationId = QStringLiteral("verification-%1").arg(++m_serial);
    // The upper bound is exclusive, so codes run from 100000 to 999999 and have six digits.
    const QString code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
    m_verifications[verificationId] = {phoneNumber, code};
    // A second verification of the same number replaces this entry, while the older id stays valid
    // with its own code.
    m_lastCodes[phoneNumber] = code;
    const int resendToken = m_serial;
    // The outcome is copied now, so changing phoneOutcome before the timer fires does not affect
    // this verification.
    const PhoneOutcome outcome = phoneOutcome;
    QTimer::singleShot(0, &m_context, [handlers, verificationId, code, resendToken, outcome] {
        // codeSent comes first in each outcome, so the caller knows the verification id before the
        // verified or timeout reaction.
        handlers.codeSent(verificationId, resendToken);
        if (outcome == PhoneOutcome::autoVerified)
            handlers.verificationCompleted(CloudCredential::phone(verificationId, code));
        else if (outcome == PhoneOutcome::autoRetrievalTimeout)
            handlers.codeAutoRetrievalTimeout(verificationId);
    });
    co_return;
}

QCoro::Task<void> FakeCloudIdentity::linkWithCredential(CloudCredential credential)
{
    calls.append(QStringLiteral("link ") + credential.providerId);
    throwIfScripted(QStringLiteral("linkWithCredential"));
    if (!m_signedIn)
        throw noUser();
    // The credential's token or code is not checked here, and linking the same provider twice
    // lists it twice.
    users[*m_signedIn].providerIds.append(credential.providerId);
    co_return;
}

QCoro::Task<void> FakeCloudIdentity::deleteCurrentUser()
{
    calls.append(QStringLiteral("deleteCurrentUser"));
    throwIfScripted(QStringLiteral("deleteCurrentUser"));
    if (!m_signedIn)
        throw noUser();
    // The user is erased before m_signedIn is cleared, because the uid is read from it.
    users.erase(*m_signedIn);
    m_signedIn.reset();
    co_return;
}

QCoro::Task<void> FakeCloudIdentity::signOut()
{
    calls.append(QStringLiteral("signOut"));
    throwIfScripted(QStringLiteral("signOut"));
    m_signedIn.reset();
    co_return;
}

QString FakeCloudIdentity::addUser(CloudIdentityUser user)
{
    // A given uid is kept and replaces the user stored under it; an empty one gets the next
    // serial, such as uid-1.
    if (user.uid.isEmpty())
        user.uid = QStringLiteral("uid-%1").arg(++m_serial);
    // The uid is copied out because the user is moved into the map on the next line.
    const QString uid = user.uid;
    users[uid] = std::move(user);
    return uid;
}

QString FakeCloudIdentity::issueCustomToken(const QString &uid)
{
    const QString token = QStringLiteral("custom-token-%1").arg(++m_serial);
    // The uid is not checked here; it must be in users by the time the token is used, or signInAs
    // throws.
    m_customTokens[token] = uid;
    return token;
}

GoogleAccount FakeCloudIdentity::googleAccount(const QString &email, const QString &name)
{
    const QString idToken = QStringLiteral("google-id-token-%1").arg(++m_serial);
    m_googleTokens[idToken] = {email, name};
    // Both tokens carry the same number, but userFor looks up the ID token alone.
    return GoogleAccount{email, name, idToken, QStringLiteral("google-access-token-%1").arg(m_serial)};
}

std::optional<QString> FakeCloudIdentity::lastSmsCode(const QString &phoneNumber) const
{
    const auto found = m_lastCodes.find(phoneNumber);
    return found == m_lastCodes.end() ? std::nullopt : std::optional<QString>(found->second);
}

void FakeCloudIdentity::failNext(const QString &operation, CloudIdentityException error)
{
    // Scripting the same operation twice keeps the later error, and it still fails once. The name
    // must match the operation's exactly, or the error is not thrown.
    m_failures.insert_or_assign(operation, std::move(error));
}

void FakeCloudIdentity::throwIfScripted(const QString &operation)
{
    const auto found = m_failures.find(operation);
    if (found == m_failures.end())
        return;
    // The error is copied before the erase, which destroys the stored one. Erasing it makes the
    // next call succeed.
    const CloudIdentityException error = found->second;
    m_failures.erase(found);
    throw error;
}

std::optional<CloudIdentityUser> FakeCloudIdentity::signInAs(const QString &uid)
{
    // An earlier sign-in stays in force in this case, since m_signedIn is not touched.
    if (signInGivesNoUser)
        return std::nullopt;
    m_signedIn = uid;
    return users.at(uid);
}

QString FakeCloudIdentity::userFor(const CloudCredential &credential)
{
    if (credential.providerId == CloudCredential::phoneProvider) {
        const auto found = m_verifications.find(credential.verificationId);
        if (found == m_verifications.end())
            throw CloudIdentityException(QStringLiteral("invalid-verification-id"),
                QStringLiteral("The verification ID used to create the phone auth credential is invalid."));
        if (found->second.code != credential.smsCode)
            throw CloudIdentityException(QStringLiteral("invalid-verification-code"),
                QStringLiteral("The SMS verification code used to create the phone auth credential is invalid."));
        // A known number signs in its existing user; otherwise a user with the phone provider is
        // added.
        for (const auto &[uid, user] : users) {
            if (user.phoneNumber == found->second.phoneNumber)
                return uid;
        }
        return addUser({{}, std::nullopt, std::nullopt, found->second.phoneNumber, std::nullopt,
            {CloudCredential::phoneProvider}});
    }
    const auto google = m_googleTokens.find(credential.idToken);
    // An unknown provider and an unknown ID token give the same error.
    if (credential.providerId != CloudCredential::googleProvider || google == m_googleTokens.end())
        throw CloudIdentityException(
            QStringLiteral("invalid-credential"), QStringLiteral("The supplied auth credential is malformed."));
    const auto &[email, name] = google->second;
    for (const auto &[uid, user] : users) {
        if (user.email != email)
            continue;
        // The error carries the credential and e-mail, so the caller can sign in another way and
        // link. Once linkWithCredential has added the Google provider to that user, the same
        // credential passes this check.
        if (!user.providerIds.contains(CloudCredential::googleProvider))
            throw CloudIdentityException(QStringLiteral("account-exists-with-different-credential"),
                QStringLiteral("An account already exists with the same email address but different sign-in "
                               "credentials."),
                credential, email);
        return uid;
    }
    // The photo number is read before addUser raises the serial: with a first account at serial 1,
    // the photo is 1.png and the user uid-2.
    return addUser({{}, email, name, std::nullopt, QStringLiteral("https://photos.example/%1.png").arg(m_serial),
        {CloudCredential::googleProvider}});
}

QCoro::Task<std::optional<GoogleAccount>> FakeGoogleSignInClient::signIn()
{
    calls.append(QStringLiteral("signIn"));
    // The failure is cleared as it is thrown, so the next sign-in gives nextAccount.
    if (failure)
        throw *std::exchange(failure, std::nullopt);
    co_return std::optional<GoogleAccount>(nextAccount); // a copy: QCoro moves from a returned member
}

QCoro::Task<void> FakeGoogleSignInClient::signOut()
{
    calls.append(QStringLiteral("signOut"));
    co_return;
}

QCoro::Task<void> FakeGoogleSignInClient::disconnect()
{
    calls.append(QStringLiteral("disconnect"));
    co_return;
}
