#pragma once

#include "channels/method_channel.h"

#include <functional>
#include <optional>
#include <QObject>
#include <QStringList>

// What the desktop does with files in a person's hands: lets them choose files, hands a file to
// the program the desktop opens it with, and passes text and files on (the clipboard).
struct DesktopFileHands
{
    // Answers once: the chosen paths, or none when the person cancelled.
    std::function<void(std::function<void(std::optional<QStringList>)> chosen)> chooseFiles;
    // False when no program takes the file.
    std::function<bool(const QString &path)> openFile;
    std::function<bool(const QString &text, const QStringList &paths)> share;
};

// The phone form's answerer of "com.kestrova.app/notes", standing in for the phone platform's
// file picker, opener and share sheet, which this build does not have: it answers the notes
// channel on the native side with the desktop's own hands, copying picked files into the staging
// folder away from the event loop.
class PhoneNotesStandIn final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhoneNotesStandIn)

public:
    ~PhoneNotesStandIn() override;

    // Installs the answerer on the native side of the messenger, once per process (or per reset).
    static void install(DesktopFileHands hands);
    static void resetForTests();

private:
    explicit PhoneNotesStandIn(DesktopFileHands hands);
    void answer(const MethodCall &call, const MethodReply &reply);
    void pickFiles(const EncodableValue &arguments, const MethodReply &reply);

    DesktopFileHands m_hands;
    MethodChannel m_channel;
};
