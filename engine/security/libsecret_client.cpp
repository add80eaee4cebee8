/*
 * Keeps one key in the Secret Service as base64 text, found again by a fixed schema and attribute.
 * Look-up and storing both check for a bus, tie the stop token to a cancellable, make one blocking
 * call and turn its GError into text. Stored text that is not base64 counts as not stored, so that
 * a caller may replace it, while a service error is reported as failed.
 */
#include "security/libsecret_client.h"

#include <libsecret/secret.h>
#include <QFileInfo>
#include <stop_token>

namespace {

const char *const purposeAttribute = "purpose";
const char *const purposeValue = "credential-key";

const SecretSchema *keySchema()
{
    // The schema name takes part in the match, so changing it or the attribute would hide a key
    // already stored. The null name ends the attribute list.
    static const SecretSchema schema = {"com.brindlecot.Stellwick.CredentialKey", SECRET_SCHEMA_NONE,
        {{purposeAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    return &schema;
}

bool sessionBusConfigured()
{
    // Either sign is enough. With a runtime folder of /run/user/1000, the socket looked for is
    // /run/user/1000/bus.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

const QString noBus = QStringLiteral("no session bus");

// A GCancellable that follows a stop token for the length of one call.
class Cancellation final
{
public:
    // If the stop was requested earlier, the callback runs during construction and the call starts
    // out cancelled.
    explicit Cancellation(std::stop_token stop)
        : m_cancellable(g_cancellable_new())
        , m_callback(std::move(stop), [c = m_cancellable] { g_cancellable_cancel(c); })
    { }
    ~Cancellation() { g_object_unref(m_cancellable); }
    Cancellation(const Cancellation &) = delete;
    Cancellation &operator=(const Cancellation &) = delete;

    GCancellable *get() const { return m_cancellable; }

private:
    // Must stay declared before the callback, whose initialiser copies this pointer.
    GCancellable *m_cancellable;
    std::stop_callback<std::function<void()>> m_callback;
};

QString takeError(GError *error)
{
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

} // namespace

SecretServiceClient::Lookup LibsecretClient::lookupKey(std::stop_token stop)
{
    if (!sessionBusConfigured())
        return {Outcome::failed, {}, noBus};
    const Cancellation cancellation(std::move(stop));
    GError *error = nullptr;
    gchar *password
        = secret_password_lookup_sync(keySchema(), cancellation.get(), &error, purposeAttribute, purposeValue, nullptr);
    // Tested before the null check: a null password means nothing is stored only when there is no
    // error.
    if (error)
        return {Outcome::failed, {}, takeError(error)};
    if (!password)
        return {Outcome::notStored, {}, {}};
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray(password), QByteArray::AbortOnBase64DecodingErrors);
    secret_password_free(password);
    if (!decoded)
        return {Outcome::notStored, {}, {}};
    return {Outcome::found, decoded.decoded, {}};
}

QString LibsecretClient::storeKey(const QByteArray &key, std::stop_token stop)
{
    if (!sessionBusConfigured())
        return noBus;
    const Cancellation cancellation(std::move(stop));
    GError *error = nullptr;
    secret_password_store_sync(keySchema(), SECRET_COLLECTION_DEFAULT, "Stellwick credential key",
        key.toBase64().constData(), cancellation.get(), &error, purposeAttribute, purposeValue, nullptr);
    return error ? takeError(error) : QString();
}
