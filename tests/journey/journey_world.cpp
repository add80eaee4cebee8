/*
 * Builds a throwaway desktop in one temporary folder and runs the back end, the program and a
 * renamed xterm on its X display. The constructor prepares the folders and the menu, or leaves the
 * reason it could not in m_problem. startBackend() has to come before startProgram(), which hands
 * on the port read from the back end's output. Handlers on readyRead gather what both children
 * print, and emailCode() and programLog() search or return that text. The program and the helper
 * tools share desktopEnvironment(), so gsettings looks at the same settings as the program.
 */
#include "journey_world.h"

#include "await.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace std::chrono_literals;

namespace {

const QString screenshotDir = QStringLiteral(APP_OUT_DIR "/screenshots");
// The schemas of the system, named on their own since XDG_DATA_DIRS names only the test's menu.
const QString schemaDir = QStringLiteral("/usr/share/glib-2.0/schemas");

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // write() returns the number of bytes taken or -1, so a short write and an error both fail the
    // comparison.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray menuEntry(const QString &name, const QString &exec, const QString &windowClass = {})
{
    QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec.toUtf8() + '\n';
    if (!windowClass.isEmpty())
        entry += "StartupWMClass=" + windowClass.toUtf8() + '\n';
    return entry;
}

} // namespace

JourneyWorld::JourneyWorld(QString name)
    : m_name(std::move(name))
{
    // Gathers everything that is absent before giving up, so one run names it all, as in "missing:
    // xterm, curl".
    QStringList missing;
    for (const char *tool : {"xterm", "xdotool", "gsettings", "curl", "openbox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing.append(QString::fromLatin1(tool));
    }
    if (!QFile::exists(schemaDir + QStringLiteral("/org.gnome.system.proxy.gschema.xml")))
        missing.append(QStringLiteral("the org.gnome.system.proxy schema"));
    if (!missing.isEmpty())
        m_problem = QStringLiteral("missing: ") + missing.join(QStringLiteral(", "));
    else if (!m_x.isRunning())
        m_problem = QStringLiteral("Xvfb did not start");
    else if (!m_root.isValid())
        m_problem = QStringLiteral("no temporary folder");
    if (!m_problem.isEmpty())
        return;
    // These must exist before writeMenu(), since neither QFile::copy() nor opening a file creates
    // parent folders.
    for (const char *dir : {"home", "config", "run", "share/applications", "bin", "files"})
        QDir(root()).mkpath(QString::fromLatin1(dir));
    // The XDG base directory rules want the runtime folder open to its owner alone (mode 0700).
    QFile::setPermissions(root() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Pictures of an earlier run would mix with this one's.
    QDir pictures(screenshotDir);
    pictures.mkpath(QStringLiteral("."));
    // The dash after the name keeps runs apart: "journey-*" matches journey-06-home.png but not
    // phone-journey-06-home.png.
    for (const QString &old : pictures.entryList({m_name + QStringLiteral("-*")}, QDir::Files))
        pictures.remove(old);
    writeMenu();
}

JourneyWorld::~JourneyWorld()
{
    // The children end before the log is saved, so it includes what the program prints while
    // quitting. It also has to happen here in the body: members are destroyed in reverse order,
    // which takes the output arrays away before the processes whose handlers append to them.
    end(m_ownProgram);
    end(m_program);
    end(m_backend);
    if (!m_root.path().isEmpty())
        writeFile(screenshotDir + u'/' + m_name + QStringLiteral("-program.log"), programLog().toUtf8());
}

void JourneyWorld::end(QProcess &process)
{
    // A process that was never started is NotRunning too, so the destructor can pass all three
    // whatever the test got to.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// More entries than the default program list holds, so the installed list replaces it.
void JourneyWorld::writeMenu()
{
    const QString own = root() + QStringLiteral("/bin/") + programExe;
    if (!QFile::copy(QStandardPaths::findExecutable(QStringLiteral("xterm")), own)) {
        m_problem = QStringLiteral("cannot copy xterm");
        return;
    }
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString menu = root() + QStringLiteral("/share/applications/");
    bool written = writeFile(
        menu + programExe + QStringLiteral(".desktop"), menuEntry(programName, own, QStringLiteral("Journeypad")));
    // The fillers exist only to be listed; their Exec paths name no file. After a first failed
    // write the && skips the remaining ones.
    for (int i = 1; i <= 8; ++i) {
        const QString id = QStringLiteral("journeyfiller%1").arg(i);
        written = written
            && writeFile(menu + id + QStringLiteral(".desktop"),
                menuEntry(QStringLiteral("Journey Filler %1").arg(i), root() + QStringLiteral("/bin/") + id));
    }
    if (!written)
        m_problem = QStringLiteral("cannot write the menu entries");
}

QProcessEnvironment JourneyWorld::desktopEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited values would tie the run to the outer session: its message bus, or a proxy that
    // curl would obey. startProgram() sets UI_TEST (phone form only) and LD_PRELOAD afresh after
    // this.
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "UI_TEST", "LD_PRELOAD", "http_proxy", "https_proxy",
             "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), display());
    env.insert(QStringLiteral("HOME"), root() + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root() + QStringLiteral("/home/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root() + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), root() + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    // The keyfile backend keeps settings in a plain file under XDG_CONFIG_HOME, which lets a
    // separate gsettings process read what another one stored.
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    env.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), schemaDir);
    return env;
}

QString JourneyWorld::startBackend()
{
    m_backend.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_backend, &QProcess::readyRead, &m_backend, [this] { m_backendOutput += m_backend.readAll(); });
    // Port 0 lets the system pick a free port, so the real number is known only from the line the
    // back end prints.
    m_backend.start(
        QStringLiteral(APP_OUT_DIR "/stellwick_test_backend"), {QStringLiteral("--port"), QStringLiteral("0")});
    const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/api"));
    QRegularExpressionMatch match;
    waitUntil([&] {
        match = listening.match(QString::fromUtf8(m_backendOutput));
        return match.hasMatch() || m_backend.state() == QProcess::NotRunning;
    });
    if (match.hasMatch() && m_backend.state() == QProcess::Running) {
        m_backendPort = match.captured(1).toInt();
        return {};
    }
    return QStringLiteral("the test back end did not start: ") + QString::fromUtf8(m_backendOutput);
}

std::optional<QString> JourneyWorld::emailCode(const QString &email) const
{
    // The address is escaped so that its dots match only dots. The loop overwrites code on each
    // match, so after a second request the newer code wins.
    const QRegularExpression line(QStringLiteral("code for %1: (\\d{6})").arg(QRegularExpression::escape(email)));
    QString code;
    for (auto it = line.globalMatch(QString::fromUtf8(m_backendOutput)); it.hasNext();)
        code = it.next().captured(1);
    return code.isEmpty() ? std::nullopt : std::optional(code);
}

QString JourneyWorld::startProgram(Form form)
{
    QProcessEnvironment env = desktopEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (form == Form::phone)
        env.insert(QStringLiteral("UI_TEST"), QStringLiteral("1"));
    const QString host = QStringLiteral("http://127.0.0.1:%1").arg(m_backendPort);
    env.insert(QStringLiteral("STELLWICK_BACKEND_URL"), host + QStringLiteral("/api"));
    env.insert(QStringLiteral("STELLWICK_TOKEN_HOST"), host);
    const QString socket = root() + QStringLiteral("/driver.socket");
    env.insert(QStringLiteral("STELLWICK_UI_DRIVER"), socket);
    // The sanitizer's runtime must come first among the loaded libraries.
    const QString runtime = QStringLiteral(JOURNEY_ASAN_RUNTIME);
    env.insert(QStringLiteral("LD_PRELOAD"),
        (runtime.isEmpty() ? QString() : runtime + u':') + QStringLiteral(UI_DRIVER_PATH));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_program, &QProcess::readyRead, &m_program, [this] { m_programOutput += m_program.readAll(); });
    m_program.start(QStringLiteral(APP_OUT_DIR "/stellwick_app"), {});
    // This only shows that the executable was launched; the connection below shows that the driver
    // inside it is listening.
    if (!m_program.waitForStarted())
        return QStringLiteral("stellwick_app did not start");
    if (!m_driver.connectTo(socket, 30s))
        return QStringLiteral("the widget driver did not answer; the program said: ") + programLog();
    return {};
}

std::optional<int> JourneyWorld::stopProgram()
{
    m_program.terminate();
    if (!waitUntil([&] { return m_program.state() == QProcess::NotRunning; }, 30s))
        return std::nullopt;
    // A crash gives -1, which tells it from an ordinary exit code. After a time-out above the
    // process may still be running, and end() deals with it in the destructor.
    return m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
}

bool JourneyWorld::startOwnProgram()
{
    QProcessEnvironment env = desktopEnvironment();
    m_ownProgram.setProcessEnvironment(env);
    // The class given here equals StartupWMClass in the menu entry, and the title is what
    // activateOwnProgram() searches for. xterm closes when its command ends, so the sleep keeps
    // the window open for up to ten minutes.
    m_ownProgram.start(root() + QStringLiteral("/bin/") + programExe,
        {QStringLiteral("-name"), programExe, QStringLiteral("-class"), QStringLiteral("Journeypad"),
            QStringLiteral("-title"), programName, QStringLiteral("-e"), QStringLiteral("sleep"),
            QStringLiteral("600")});
    return m_ownProgram.waitForStarted();
}

bool JourneyWorld::activateOwnProgram()
{
    QProcess tool;
    tool.setProcessEnvironment(desktopEnvironment());
    // xdotool reads the name as a regular expression; the anchors restrict it to windows with
    // exactly this title.
    tool.start(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--name"), u'^' + programName + u'$',
            QStringLiteral("windowactivate")});
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

QString JourneyWorld::proxySetting(const QString &key) const
{
    QProcess tool;
    tool.setProcessEnvironment(desktopEnvironment());
    tool.start(QStringLiteral("gsettings"), {QStringLiteral("get"), QStringLiteral("org.gnome.system.proxy"), key});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    // Only the line end is trimmed. gsettings prints strings in single quotes, so callers compare
    // with 'auto', quotes included.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

JourneyWorld::Fetch JourneyWorld::curl(const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(desktopEnvironment());
    tool.start(QStringLiteral("curl"),
        QStringList{QStringLiteral("--silent"), QStringLiteral("--show-error"), QStringLiteral("--max-time"),
            QStringLiteral("10")}
            + arguments);
    Fetch fetch;
    // Longer than curl's own 10 s limit, so curl normally reports its time-out itself. If it does
    // not finish, exitCode stays -1.
    if (!tool.waitForFinished(20000))
        return fetch;
    fetch.exitCode = tool.exitCode();
    fetch.output = tool.readAllStandardOutput();
    fetch.errors = tool.readAllStandardError();
    return fetch;
}

void JourneyWorld::screenshot(const QString &name)
{
    // The answer is ignored, so a picture that could not be taken does not fail the test.
    m_driver.send({QStringLiteral("screen"), screenshotDir + u'/' + m_name + u'-' + name + QStringLiteral(".png")});
}

QString JourneyWorld::programLog() const
{
    // The path follows from XDG_DATA_HOME in desktopEnvironment(). If the file cannot be opened,
    // its section stays empty and the console output still follows.
    QFile log(root() + QStringLiteral("/home/data/Brindlecot/Stellwick/stellwick.log"));
    const QByteArray debugLog = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    return QStringLiteral("--- debug log\n") + QString::fromUtf8(debugLog) + QStringLiteral("--- console\n")
        + QString::fromUtf8(m_programOutput);
}
