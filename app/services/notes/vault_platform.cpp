/*
 * Turns requests to pick, open and share files into method-channel calls and their replies into
 * plain results. Each request builds an argument map, sends it through a channel made for that
 * call and awaits the answer. A picker reply is unpacked into accepted and rejected files, while
 * opening ends in an enum value and sharing in a bool. A picker reply of the wrong shape throws to
 * the caller, whereas the open and share calls catch standard exceptions, log them and answer with
 * their failure value.
 */
#include "services/notes/vault_platform.h"

#include "channels/binary_messenger.h"
#include "channels/method_channel.h"
#include "debug_log.h"

#include <stdexcept>

namespace {

MethodChannel channel()
{
    return MethodChannel(VaultPlatform::channelName, BinaryMessenger::app());
}

void logFailure(const QString &method, const QString &text)
{
    debugLog(QStringLiteral("[VaultPlatform] ") + method + QStringLiteral(": ") + text);
}

// Expects a result that is not a success: whatever is not an error is worded as a missing handler.
QString failureText(const QString &method, const MethodResult &result)
{
    if (result.isError())
        return result.errorCode() + u' ' + result.errorMessage();
    return QStringLiteral("no handler for ") + method + QStringLiteral(" on ") + VaultPlatform::channelName;
}

// Marked noreturn, so the checks that call it need no return of their own. The exception passes
// through readPicked and the pickFiles coroutine to whoever awaits it.
[[noreturn]] void wrongShape(const char *what)
{
    throw std::runtime_error(std::string("pickFiles reply: ") + what);
}

// A member that may be missing or null, else must be text.
std::optional<QString> optionalVaultText(const EncodableMap &map, QStringView key)
{
    const EncodableValue *value = map.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    const auto text = value->asString();
    if (!text)
        wrongShape("a name, type or reason that is not text");
    return text;
}

// A member that may be missing, else must be a list.
const EncodableList *optionalList(const EncodableMap &map, QStringView key)
{
    const EncodableValue *value = map.find(key);
    // Null counts as missing here too, so readPicked skips the loop instead of throwing.
    if (!value || value->isNull())
        return nullptr;
    if (!value->asList())
        wrongShape("a list that is not a list");
    return value->asList();
}

PickedFiles readPicked(const EncodableMap &reply)
{
    PickedFiles picked;
    if (const EncodableList *files = optionalList(reply, u"files")) {
        for (const EncodableValue &element : *files) {
            const EncodableMap *file = element.asMap();
            const EncodableValue *pathValue = file ? file->find(QStringView(u"path")) : nullptr;
            // An element that is not a map, or whose path is missing or null, is passed over and
            // the rest are still read. A path of another type throws instead, which discards the
            // files gathered so far.
            if (!pathValue || pathValue->isNull())
                continue;
            const auto path = pathValue->asString();
            if (!path)
                wrongShape("a path that is not text");
            // Without a name the last path segment stands in: "/staging/a.pdf" gives "a.pdf". A
            // name that is present but empty is kept as it is.
            const QString name = optionalVaultText(*file, u"name").value_or(path->section(u'/', -1));
            picked.files.append(IncomingFile{*path, name, optionalVaultText(*file, u"mimeType")});
        }
    }
    if (const EncodableList *rejected = optionalList(reply, u"rejected")) {
        for (const EncodableValue &element : *rejected) {
            const EncodableMap *entry = element.asMap();
            if (!entry)
                continue;
            // A rejected entry that lacks a name or reason is still reported, under these fallback
            // texts.
            picked.rejected.insert(optionalVaultText(*entry, u"name").value_or(QStringLiteral("file")),
                optionalVaultText(*entry, u"reason").value_or(QStringLiteral("Could not be read")));
        }
    }
    return picked;
}

} // namespace

VaultPlatform &VaultPlatform::instance()
{
    // Created on first use. The object holds no data of its own, so one instance can serve all
    // callers.
    static VaultPlatform platform;
    return platform;
}

QCoro::Task<std::optional<PickedFiles>> VaultPlatform::pickFiles(QString stagingDir) const
{
    const EncodableMap arguments{{u"stagingDir", stagingDir}, {u"maxBytes", maxPickBytes}};
    auto calling = channel().invokeMethod(QStringLiteral("pickFiles"), arguments);
    const MethodResult result = co_await calling;
    if (result.isNotImplemented())
        co_return std::nullopt;
    // A platform error becomes a result with no files and one rejection under a null name, so the
    // caller gets a message to show and does not mistake the failure for a cancelled pick.
    if (result.isError()) {
        logFailure(QStringLiteral("pickFiles"), failureText(QStringLiteral("pickFiles"), result));
        co_return PickedFiles{{}, {{QString(), QStringLiteral("The file picker could not be opened")}}};
    }
    // A successful reply holding null gives the same empty optional as an absent handler, so the
    // caller cannot tell the two apart.
    if (result.value().isNull())
        co_return std::nullopt;
    const EncodableMap *reply = result.value().asMap();
    if (!reply)
        wrongShape("not a map");
    co_return readPicked(*reply);
}

QCoro::Task<OpenFileResult> VaultPlatform::openFile(QString path, QString mimeType) const
{
    const QString method = QStringLiteral("openFile");
    try {
        auto calling = channel().invokeMethod(method, EncodableMap{{u"path", path}, {u"mimeType", mimeType}});
        const MethodResult result = co_await calling;
        if (!result.isSuccess()) {
            logFailure(method, failureText(method, result));
            co_return OpenFileResult::error;
        }
        const auto answer = result.value().asString();
        // An answer that is not text is an empty optional and equals neither word, so it falls
        // through to the error at the end, as an unknown word does.
        if (answer == u"opened")
            co_return OpenFileResult::opened;
        if (answer == u"no_app")
            co_return OpenFileResult::noApp;
    } catch (const std::exception &error) {
        logFailure(method, QString::fromStdString(error.what()));
    }
    co_return OpenFileResult::error;
}

// Both parameters are taken by value so that they live in the coroutine frame across the wait,
// whatever the caller does with its own copies.
QCoro::Task<bool> VaultPlatform::invokeShare(QString method, EncodableMap arguments) const
{
    try {
        auto calling = channel().invokeMethod(method, arguments);
        const MethodResult result = co_await calling;
        // A success whose value is not a bool counts as not shared.
        if (result.isSuccess())
            co_return result.value().asBool().value_or(false);
        logFailure(method, failureText(method, result));
    } catch (const std::exception &error) {
        logFailure(method, QString::fromStdString(error.what()));
    }
    co_return false;
}

QCoro::Task<bool> VaultPlatform::shareText(QString text, std::optional<QString> subject) const
{
    const QString method = QStringLiteral("shareText");
    EncodableMap arguments{{u"text", text}};
    // Without a subject the key is left out, not sent as null; shareFiles treats its text the same
    // way.
    if (subject)
        arguments.insert(u"subject", *subject);
    auto sharing = invokeShare(method, std::move(arguments));
    co_return co_await sharing;
}

QCoro::Task<bool> VaultPlatform::shareFiles(QStringList paths, QStringList mimeTypes, std::optional<QString> text) const
{
    const QString method = QStringLiteral("shareFiles");
    EncodableMap arguments{{u"paths", paths}, {u"mimeTypes", mimeTypes}};
    if (text)
        arguments.insert(u"text", *text);
    auto sharing = invokeShare(method, std::move(arguments));
    co_return co_await sharing;
}
