#pragma once

#include <chrono>
#include <QLocalSocket>
#include <QString>
#include <QStringList>

// The test's end of the widget driver loaded into the program (tests/driver): one command line
// out, one answer line back.
class UiDriverClient final
{
public:
    struct Answer
    {
        bool ok = false;
        QString text; // the value, or why it failed
    };

    // Connects to the driver's socket, retrying until the program has started listening.
    bool connectTo(const QString &socketPath, std::chrono::milliseconds deadline);

    Answer send(const QStringList &fields);

    // Waits until a visible widget has this objectName or shown text.
    bool waitFor(const QString &selector, std::chrono::milliseconds deadline = std::chrono::seconds(20));
    bool waitUntilGone(const QString &selector, std::chrono::milliseconds deadline = std::chrono::seconds(20));
    // Waits for the widget, then presses it (or its row's checkable control, or types into it).
    Answer click(const QString &selector);
    Answer check(const QString &selector);
    Answer type(const QString &selector, const QString &text);
    Answer key(const QString &selector, const QString &key);
    QString text(const QString &selector);
    // Every visible widget, one per line: the first thing to read when a step fails.
    QString listing();

private:
    QLocalSocket m_socket;
};
