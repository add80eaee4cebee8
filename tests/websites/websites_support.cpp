/*
 * Lets tests run programs and raw socket exchanges from the thread that also hosts the servers
 * under test. runTool suspends its coroutine and exchange spins a nested event loop, so those
 * servers go on answering meanwhile. evaluatePac blocks until its Python child exits, so nothing
 * else on the thread is served during that time. The waits are capped at 20 seconds.
 */
#include "websites_support.h"

#include "signal_wait.h"

#include <chrono>
#include <QEventLoop>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

QCoro::Task<ToolResult> runTool(QString program, QStringList arguments, QByteArray input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(20'000))
        co_return ToolResult{};
    // Set up before the input goes out, so it is in place before the program can see the end of
    // its input and exit.
    SignalWait finished(&process, &QProcess::finished, std::chrono::seconds(20));
    process.write(input);
    process.closeWriteChannel();
    if (!co_await finished)
        co_return ToolResult{};
    co_return ToolResult{process.exitCode(), process.readAllStandardOutput()};
}

QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QTimer::singleShot(20'000, &loop, [&] {
        ADD_FAILURE() << "no answer within 20 s";
        loop.quit();
    });
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    // Adds what is still unread when the loop quits. After a timeout this is the partial answer.
    return answer + socket.readAll();
}

QStringList evaluatePac(const QString &script, const QStringList &hosts)
{
    static const QString evaluator = QStringLiteral("import sys, pacparser\n"
                                                    "pacparser.init()\n"
                                                    "pacparser.parse_pac_string(sys.stdin.read())\n"
                                                    "for host in sys.argv[1:]:\n"
                                                    "    print(pacparser.find_proxy('http://' + host + '/', host))\n");
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), evaluator} + hosts);
    process.write(script.toUtf8());
    // The evaluator reads its input to the end, so it would hang without this.
    process.closeWriteChannel();
    if (!process.waitForFinished(20'000) || process.exitCode() != 0) {
        ADD_FAILURE() << "PAC engine failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
