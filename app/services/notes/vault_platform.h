#pragma once

#include "channels/encodable_value.h"
#include "services/notes/open_file_result.h"
#include "services/notes/picked_files.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QStringList>

// Client of the notes channel, through which the vault asks the platform to pick, open and share
// files. In the desktop form nothing answers the channel: those calls fail and are caught here. In
// the phone form PhoneNotesStandIn answers it.
class VaultPlatform final
{
public:
    static inline const QString channelName = QStringLiteral("com.kestrova.app/notes");
    static constexpr qint64 maxPickBytes = 104'857'600;

    static VaultPlatform &instance();

    // None when the user picked nothing or nothing answers; a reply of the wrong shape throws.
    QCoro::Task<std::optional<PickedFiles>> pickFiles(QString stagingDir) const;
    QCoro::Task<OpenFileResult> openFile(QString path, QString mimeType) const;
    QCoro::Task<bool> shareText(QString text, std::optional<QString> subject = std::nullopt) const;
    QCoro::Task<bool> shareFiles(
        QStringList paths, QStringList mimeTypes, std::optional<QString> text = std::nullopt) const;

private:
    VaultPlatform() = default;

    // A share call's answer; any failure is logged and counts as not shared.
    QCoro::Task<bool> invokeShare(QString method, EncodableMap arguments) const;
};
