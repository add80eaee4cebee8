#pragma once

#include "ui_driver_client.h"
#include "xvfb_server.h"

#include <optional>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// A private desktop for one end-to-end run: an X server with a window manager, a GNOME session
// whose proxy setting lives in a key file of a temporary settings folder, a menu that offers the
// test's own program among others, and the children the test starts: the test back end, the real
// program with the widget driver loaded into it, and the test's own X client. Everything it
// started is ended when it goes.
class JourneyWorld final
{
public:
    // The test's own program: a small X client copied under its own name, with a menu entry.
    static inline const QString programName = QStringLiteral("Journey Pad");
    static inline const QString programExe = QStringLiteral("journeypad");

    enum class Form {
        desktop,
        phone, // the program started with UI_TEST set
    };

    // Screenshots and the program's log are saved under the name given.
    explicit JourneyWorld(QString name = QStringLiteral("journey"));
    ~JourneyWorld();
    JourneyWorld(const JourneyWorld &) = delete;
    JourneyWorld &operator=(const JourneyWorld &) = delete;

    // Empty when the world is ready, else what is missing.
    QString problem() const { return m_problem; }
    QString display() const { return m_x.display(); }
    // A folder for the test's own files, outside the program's data.
    QString filesDir() const { return root() + QStringLiteral("/files"); }

    // The test back end on a free port, which the program is then pointed at; empty text on
    // success. The build's own port may be held by a program a person is trying.
    QString startBackend();
    int backendPort() const { return m_backendPort; }
    // The last e-mail code the back end issued for this address.
    std::optional<QString> emailCode(const QString &email) const;

    // The program with the driver loaded; empty text on success.
    QString startProgram(Form form = Form::desktop);
    UiDriverClient &driver() { return m_driver; }
    QProcess &program() { return m_program; }
    // Ends the program (the quit signal) and waits for it; its exit code, or none if it hung.
    std::optional<int> stopProgram();

    bool startOwnProgram();
    QProcess &ownProgram() { return m_ownProgram; }
    // Asks the window manager to bring the own program's window to the front.
    bool activateOwnProgram();

    // A key of "org.gnome.system.proxy" as the gsettings tool prints it in this session.
    QString proxySetting(const QString &key) const;

    struct Fetch
    {
        int exitCode = -1;
        QByteArray output; // the body, or with -i the head and body
        QByteArray errors;
    };
    // Runs curl with these arguments (no proxy from the environment, 10 s at most).
    Fetch curl(const QStringList &arguments) const;

    // Saves a picture of the whole screen as <world name>-<name>.png for a person to look at.
    void screenshot(const QString &name);
    // The program's debug log and console output, saved beside the screenshots at the end.
    QString programLog() const;

private:
    QString root() const { return m_root.path(); }
    void writeMenu();
    QProcessEnvironment desktopEnvironment() const;
    static void end(QProcess &process);

    QString m_name;
    XvfbServer m_x{true};
    QTemporaryDir m_root;
    QString m_problem;
    QProcess m_backend;
    QByteArray m_backendOutput;
    int m_backendPort = 0;
    QProcess m_program;
    QByteArray m_programOutput;
    QProcess m_ownProgram;
    UiDriverClient m_driver;
};
