// Opens the PDF document at file descriptor 3 as the viewer is about to, in a process of its own,
// and tells how that went on its standard output: "ready", "password" or "failed". A document
// that PDFium never finishes opening then holds this process, which the viewer ends after its
// time limit, rather than the window. With --password the password is read from standard input.

#include <cstdio>
#include <QByteArray>
#include <QFile>
#include <QPdfDocument>
#include <QString>

namespace {

constexpr int documentHandle = 3;

const char *probe(bool withPassword)
{
    QFile document;
    if (!document.open(documentHandle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "failed";
    QPdfDocument pdf;
    if (withPassword) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            return "failed";
        pdf.setPassword(QString::fromUtf8(input.readAll()));
    }
    pdf.load(&document);
    if (pdf.error() == QPdfDocument::Error::IncorrectPassword)
        return "password";
    if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
        return "failed";
    // The viewer reads every page's size on opening: those must answer too.
    for (int page = 0; page < pdf.pageCount(); ++page)
        pdf.pagePointSize(page);
    return "ready";
}

} // namespace

int main(int argc, char **argv)
{
    const bool withPassword = argc > 1 && QByteArray(argv[1]) == "--password";
    std::puts(probe(withPassword));
    std::fflush(stdout);
    return 0;
}
