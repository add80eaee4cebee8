#pragma once

#include <optional>
#include <QObject>
#include <QString>

class ClockTimer;
class QProcess;

// Opens a PDF in a short-lived process of our own before the viewer opens it here. PDFium can
// take for ever over some documents (a page tree that lists itself) and cannot be interrupted, and
// every PDF call of the program waits on one lock while it runs: only a document that opened
// there, within the time limit, is opened in the program.
class PdfOpenProbe final : public QObject
{
    Q_OBJECT

public:
    enum class Answer { ready, password, failed };

    // On the engine's clock: a document that has not opened by then is taken as one that cannot
    // be shown.
    static constexpr int timeLimitMs = 5000;

    // Starts at once on a duplicate of the open file's handle, which stays the caller's; the
    // password, when given, goes to the process's input and nowhere else. `answered` follows
    // once, on the event loop; going away first ends the process.
    PdfOpenProbe(int fd, const std::optional<QString> &password, QObject *parent = nullptr);
    ~PdfOpenProbe() override;

    // The process's program, beside the running one.
    static QString programPath();

Q_SIGNALS:
    void answered(PdfOpenProbe::Answer answer);

private:
    void finish(Answer answer);

    QProcess *m_process;
    ClockTimer *m_limit;
    bool m_finished = false;
};
