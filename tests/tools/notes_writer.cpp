// Saves notes in a burst until killed, printing "saved <id> <title>" once each save has finished;
// the crash-safety test kills it with SIGKILL and opens what it left.
#include "app_paths.h"
#include "services/notes/notes_service.h"

#include <cstdio>
#include <QCoreApplication>
#include <QCoro/QCoroTask>

namespace {

void report(const char *text)
{
    std::puts(text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    AppPaths::setTestRoot(QString::fromLocal8Bit(argv[1]));
    const QString key = QString::fromLocal8Bit(argv[2]);
    NotesService notes;
    auto body = [&]() -> QCoro::Task<void> {
        auto opening = notes.openAccount(key);
        co_await opening;
        report("started");
        QList<Note> written;
        for (int i = 0;; ++i) {
            // Every third save changes a note saved before; the rest are new notes.
            Note note = i % 3 == 2 ? written[(i * 7) % written.size()]
                                   : notes.newDraft({.body = QString(500 + i % 700, u'x')});
            note.title = QStringLiteral("title %1").arg(i);
            auto saving = notes.saveNote(note);
            co_await saving;
            if (i % 3 != 2)
                written.append(note);
            report(QStringLiteral("saved %1 %2").arg(note.id, note.title).toUtf8().constData());
            if (i % 10 == 9) {
                auto flushing = notes.flush();
                co_await flushing;
            }
        }
    };
    auto run = body();
    return app.exec();
}
