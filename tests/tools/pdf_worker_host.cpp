// Hosts a document's process as the PDF viewer does, with the program named by the first argument
// in place of the worker, opening the file named by the second; prints the process's number, then
// runs until it is killed. It holds a copy of its output without close-on-exec, as a program started
// by a shell may hold the shell's pipe.
#include "screens/file_viewer/pdf_worker_process.h"

#include <cstdio>
#include <fcntl.h>
#include <QCoreApplication>
#include <QProcess>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    PdfWorkerProcess::setProgramPathForTests(QString::fromLocal8Bit(argv[1]));
    const int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 2;
    if (::dup(STDOUT_FILENO) < 0)
        return 2;
    PdfWorkerProcess worker(fd);
    worker.open(std::nullopt);
    std::printf("%lld\n", static_cast<long long>(worker.findChild<QProcess *>()->processId()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
