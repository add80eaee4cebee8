// The stand-in back end as a program: stellwick_test_backend --port N
#include "test_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in back end on loopback; prints e-mail codes to its log."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Loopback port (0: any free one)."),
        QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(portOption);
    // Ends the program itself for --help or an unknown option, so the code below sees only
    // accepted options.
    parser.process(app);

    bool valid = false;
    const uint port = parser.value(portOption).toUInt(&valid);
    TestBackend backend;
    // The range is checked before the cast: 65536 would wrap to 0 and quietly ask for any free
    // port.
    if (!valid || port > 65535 || !backend.listenOn(quint16(port))) {
        qCritical().noquote()
            << QStringLiteral("[test back end] cannot listen on 127.0.0.1:%1").arg(parser.value(portOption));
        return 1;
    }
    // With port 0 this line is how the caller learns which port was chosen.
    qInfo().noquote() << QStringLiteral("[test back end] listening on %1").arg(backend.baseUrl());
    return app.exec();
}
