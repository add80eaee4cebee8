// Cost of one enforcement pass (1,000 rules, 50 gated programs) and of one process scan over about
// 500 processes, beside the time `ps -e` takes here.
#include "bench_mode.h"
#include "bench_support.h"
#include "channels/binary_messenger.h"
#include "channels/method_channel.h"
#include "json.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/desktop/linux_process_scan.h"
#include "platform/platform_caps.h"

#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The mean, not a median: the clock is read once after the whole loop and the span is divided by
// the runs, which must not be 0.
double microsSince(Clock::time_point start, int runs)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / runs;
}

// The programs are program0.exe to program999.exe; the measurements below ask about
// program999.exe, which belongs to the last rule in the list.
QString rulesJson()
{
    Json rules = Json::array();
    for (int i = 0; i < 1000; ++i)
        rules.push_back(Json{{"id", std::to_string(i)}, {"appPackageName", "program" + std::to_string(i) + ".exe"},
            {"appName", "Program"}, {"type", "usage"}, {"dailyLimitMinutes", 600}});
    return json::dump(rules);
}

// Takes the rules through the same JSON text that the engine is given, so the policy measured
// alone holds the same list. A failed parse would leave it empty.
QList<BlockingRule> benchmarkRules()
{
    const Json list = json::parse(rulesJson()).value_or(Json::array());
    QList<BlockingRule> rules;
    for (const Json &rule : list)
        rules.append(BlockingRule::fromJson(rule));
    return rules;
}

// None of these names matches the foreground program that the fake host reports.
QString gatesJson()
{
    Json gates = Json::array();
    for (int i = 0; i < 50; ++i)
        gates.push_back(Json{{"packageName", "gated" + std::to_string(i) + ".exe"}, {"dailyOpenLimit", 5}});
    return json::dump(gates);
}

// Sets up a fake host, then the engine, then its rules and gates, and only then starts the clock.
// The second half times the policy by itself, to show how much of a pass is the decision.
void benchmarkPass()
{
    const MethodChannel host(DesktopBlockingChannel::hostChannelName, BinaryMessenger::host());
    // Answers each foreground query with the same program and any other call with an empty
    // success, so that awaited host calls get a reply.
    host.setMethodCallHandler([](const MethodCall &call, MethodReply reply) {
        if (call.method == u"getForeground")
            reply.success(EncodableMap{{QStringLiteral("exe"), QStringLiteral("program999.exe")},
                {QStringLiteral("pid"), 4}, {QStringLiteral("hwnd"), 5}});
        else
            reply.success();
    });
    DesktopBlockingChannel::resetForTests();
    DesktopBlockingChannel &engine = DesktopBlockingChannel::instance();
    engine.setMethodCallHandler([](const MethodCall &) {});
    // The closure has a name because the coroutine reads its captures through it after suspending;
    // a temporary would be gone by then.
    const auto configure = [&]() -> QCoro::Task<> {
        QCoro::Task<MethodResult> rules = engine.invokeMethod(
            QStringLiteral("setBlockingRules"), EncodableMap{{QStringLiteral("rulesJson"), rulesJson()}});
        co_await rules;
        QCoro::Task<MethodResult> gates = engine.invokeMethod(
            QStringLiteral("setGateApps"), EncodableMap{{QStringLiteral("appsJson"), gatesJson()}});
        co_await gates;
    };
    runUntilDone(configure());

    const int runs = benchScaled(2000, 2);
    const auto start = Clock::now();
    // Each pass goes through runUntilDone(), so the cost of its event loop is part of the figure.
    for (int i = 0; i < runs; ++i)
        runUntilDone(engine.tick());
    std::printf("enforcement pass, 1000 rules, 50 gates: %.1f us (host calls over the in-process messenger)\n",
        microsSince(start, runs));

    DesktopBlockPolicy policy;
    policy.setRules(benchmarkRules());
    const QDateTime now = QDateTime::currentDateTime();
    const QHash<QString, int> usage{{QStringLiteral("program999.exe"), 5}};
    const auto decisionStart = Clock::now();
    int blocked = 0;
    // This count is not scaled down in the short mode. The answers are summed and printed, so the
    // results of the calls are used.
    for (int i = 0; i < 100'000; ++i)
        blocked += policy.reasonFor(QStringLiteral("program999.exe"), now, {}, usage).has_value();
    std::printf("block decision alone: %.2f us (%d blocked)\n", microsSince(decisionStart, 100'000), blocked);
    DesktopBlockingChannel::resetForTests();
    host.setMethodCallHandler({});
}

// Makes one process folder as /proc has it: an exe link, comm, and a status with parent 1 and this
// user's id in all four Uid fields. The link's target need not exist, as a symbolic link can
// dangle.
void addProcess(const QString &root, int pid)
{
    const QString folder = root + QLatin1Char('/') + QString::number(pid);
    QDir().mkpath(folder);
    QFile::link(QStringLiteral("/usr/bin/program%1").arg(pid), folder + QStringLiteral("/exe"));
    for (const auto &[name, text] : {std::pair{QStringLiteral("/comm"), QStringLiteral("program%1\n").arg(pid)},
             {QStringLiteral("/status"), QStringLiteral("PPid:\t1\nUid:\t%1\t%1\t%1\t%1\n").arg(getuid())}}) {
        QFile file(folder + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
}

void benchmarkScan()
{
    QTemporaryDir dir;
    // The ids 2 to 501 make 500 folders; 1 is left out because it is passed to the scan below, in
    // the place where the scan of /proc gets this process's own id.
    for (int pid = 2; pid < 502; ++pid)
        addProcess(dir.path(), pid);
    DesktopBlockPolicy policy;
    policy.setRules(benchmarkRules());
    const QDateTime now = QDateTime::currentDateTime();
    // Does nothing and reports false for each id. This must stay so, since the second scan below
    // walks the machine's real processes with the same callback.
    const auto refuse = [](qint64) { return false; };
    const auto decide = [&](const ScannedProcess &process) {
        return policy.reasonFor(process.exeName, now, {process.comm}, {}).has_value();
    };

    const int runs = benchScaled(200, 2);
    const LinuxProcessScan fake(dir.path(), 1, getuid(), refuse);
    auto start = Clock::now();
    for (int i = 0; i < runs; ++i)
        fake.endMatching(decide);
    std::printf("process scan, 500 processes, 1000 rules: %.0f us\n", microsSince(start, runs));

    const LinuxProcessScan real(QStringLiteral("/proc"), getpid(), getuid(), refuse);
    start = Clock::now();
    for (int i = 0; i < runs; ++i)
        real.endMatching(decide);
    std::printf("process scan of this machine's /proc: %.0f us\n", microsSince(start, runs));

    // Fewer runs than the scans, as each one starts a whole process; the start and the wait for
    // its end are both in the time.
    const int psRuns = benchScaled(20, 1);
    start = Clock::now();
    for (int i = 0; i < psRuns; ++i) {
        QProcess ps;
        ps.start(QStringLiteral("ps"), {QStringLiteral("-e")});
        ps.waitForFinished();
    }
    std::printf("ps -e on this machine: %.0f us\n", microsSince(start, psRuns));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set before the engine is first used, so the channel is created and run under the Windows
    // form, to which the .exe names belong.
    PlatformCaps::forceFormForTests(DesktopOs::windows);
    benchmarkPass();
    benchmarkScan();
    return 0;
}
