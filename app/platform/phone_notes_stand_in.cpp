/*
 * Serves the notes channel with the file functions handed to install. Opening and sharing reply
 * directly with what those functions return. A pick takes several steps: the chooser hands over
 * paths, a worker copies the files into the staging folder, and a continuation turns the outcome
 * into the reply. Unknown methods are reported as not implemented.
 */
#include "platform/phone_notes_stand_in.h"

#include "channels/binary_messenger.h"
#include "security/secure_random.h"
#include "services/notes/vault_platform.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

std::unique_ptr<PhoneNotesStandIn> &notesStandInSlot()
{
    static std::unique_ptr<PhoneNotesStandIn> standIn;
    return standIn;
}

// The path points at the staged copy with its prefixed name, while name stays the file's own name
// for display.
struct StagedFile
{
    QString path;
    QString name;
    QString mimeType;
};

// Each chosen file ends up in exactly one of the two lists, so one bad file does not fail the
// whole pick.
struct Staging
{
    QList<StagedFile> files;
    QList<std::pair<QString, QString>> rejected; // name, reason
};

// Runs in a worker: plain copies in, plain records out.
Staging stageFiles(
    const QStringList &chosen, const QStringList &stagedNames, const QString &stagingDir, qint64 maxBytes)
{
    Staging staging;
    // If the folder cannot be made, the copies below fail and each file is reported as rejected.
    QDir().mkpath(stagingDir);
    const QMimeDatabase types;
    // The two lists are paired by index, so stagedNames needs at least as many entries as chosen.
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        const QFileInfo source(chosen[i]);
        const QString name = source.fileName();
        // This turns away folders as well as paths that no longer exist.
        if (!source.isFile()) {
            staging.rejected.append({name, QStringLiteral("Could not be read")});
            continue;
        }
        // A file of exactly maxBytes is still accepted.
        if (source.size() > maxBytes) {
            staging.rejected.append({name, QStringLiteral("Too large (over 100 MB)")});
            continue;
        }
        const QString target = stagingDir + u'/' + stagedNames[i] + u'_' + name;
        if (!QFile::copy(source.filePath(), target)) {
            staging.rejected.append({name, QStringLiteral("Could not be read")});
            continue;
        }
        staging.files.append({target, name, types.mimeTypeForFile(source).name()});
    }
    return staging;
}

// Both lists are present in the reply even when empty, so a pick where everything was rejected
// still explains why.
EncodableValue pickReply(const Staging &staging)
{
    EncodableList files;
    for (const StagedFile &file : staging.files)
        files.push_back(EncodableMap{{QStringLiteral("path"), file.path}, {QStringLiteral("name"), file.name},
            {QStringLiteral("mimeType"), file.mimeType}});
    EncodableList rejected;
    for (const auto &[name, reason] : staging.rejected)
        rejected.push_back(EncodableMap{{QStringLiteral("name"), name}, {QStringLiteral("reason"), reason}});
    return EncodableMap{{QStringLiteral("files"), files}, {QStringLiteral("rejected"), rejected}};
}

QString textArgument(const EncodableValue &arguments, QStringView key)
{
    return arguments[key].asString().value_or(QString());
}

} // namespace

void PhoneNotesStandIn::install(DesktopFileHands hands)
{
    notesStandInSlot().reset(new PhoneNotesStandIn(std::move(hands)));
}

void PhoneNotesStandIn::resetForTests()
{
    notesStandInSlot().reset();
}

PhoneNotesStandIn::PhoneNotesStandIn(DesktopFileHands hands)
    : m_hands(std::move(hands))
    , m_channel(VaultPlatform::channelName, BinaryMessenger::host())
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodReply reply) { answer(call, reply); });
}

PhoneNotesStandIn::~PhoneNotesStandIn()
{
    // The handler captures this and has to be gone before the members it uses are destroyed.
    m_channel.setMethodCallHandler({});
}

void PhoneNotesStandIn::answer(const MethodCall &call, const MethodReply &reply)
{
    const EncodableValue &arguments = call.arguments;
    if (call.method == u"pickFiles") {
        pickFiles(arguments, reply);
        return;
    }
    if (call.method == u"openFile") {
        reply.success(
            m_hands.openFile(textArgument(arguments, u"path")) ? QStringLiteral("opened") : QStringLiteral("no_app"));
        return;
    }
    if (call.method == u"shareText") {
        reply.success(m_hands.share(textArgument(arguments, u"text"), {}));
        return;
    }
    if (call.method == u"shareFiles") {
        QStringList paths;
        if (const EncodableList *listed = arguments[u"paths"].asList()) {
            for (const EncodableValue &path : *listed)
                paths.append(path.asString().value_or(QString()));
        }
        // Entries that were not text were added as empty strings above; they are dropped here so
        // that share gets no empty path.
        paths.removeAll(QString());
        reply.success(m_hands.share(textArgument(arguments, u"text"), paths));
        return;
    }
    reply.notImplemented();
}

void PhoneNotesStandIn::pickFiles(const EncodableValue &arguments, const MethodReply &reply)
{
    const QString stagingDir = textArgument(arguments, u"stagingDir");
    const qint64 maxBytes = arguments[u"maxBytes"].asInt().value_or(VaultPlatform::maxPickBytes);
    // Checked before the chooser opens, so the user is not asked to pick files that could not be
    // staged.
    if (stagingDir.isEmpty()) {
        reply.error(QStringLiteral("bad-arguments"), QStringLiteral("No staging folder was named."));
        return;
    }
    // The callback may run after this call has returned, so it holds copies of the reply and the
    // arguments, and a QPointer that turns null if the object is destroyed.
    m_hands.chooseFiles(
        [self = QPointer<PhoneNotesStandIn>(this), reply, stagingDir, maxBytes](std::optional<QStringList> chosen) {
            // A cancelled or empty pick, or a destroyed object, is answered with an empty success
            // so that the caller is not left waiting.
            if (!self || !chosen || chosen->isEmpty()) {
                reply.success();
                return;
            }
            // Each staged copy gets a fresh name, so two picks of one file never meet.
            QStringList stagedNames;
            for (qsizetype i = 0; i < chosen->size(); ++i)
                stagedNames.append(SecureRandom::hexId(8));
            // The worker gets its own copies of the arguments and touches no member. Passing self
            // as the context makes the continuation, and so the reply, run on that object's thread
            // instead of the worker's.
            QtConcurrent::run(stageFiles, *chosen, stagedNames, stagingDir, maxBytes)
                .then(self.data(), [reply](const Staging &staging) { reply.success(pickReply(staging)); });
        });
}
