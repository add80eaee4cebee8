#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <QIODevice>

class QString;

// A stored file opened for a viewer or a picture: through one handle, only a regular file, never
// through a link, neither at the file nor at its folders in the vault (VaultPath). A link there
// would show a file from outside the vault, and a pipe or device put there would hold its reader
// until something writes to it.
//
// Every read goes through that handle at the device's own position, so another reader of the same
// handle (a process it is handed to) cannot move it. Once `cancelled` is set, from any thread,
// every read fails: a decoder reading it stops within a read's worth of work.
class StoredFile final : public QIODevice
{
    Q_OBJECT

public:
    // The path is <account>/files/<id>/<name>. Throws NotesFileError when it cannot be opened, or
    // leads through a link or to anything but a regular file.
    static std::unique_ptr<StoredFile> open(const QString &path, const std::atomic<bool> *cancelled = nullptr);
    // The path handed to another program: only while the vault's own regular file is there, not
    // what a link or a pipe in its place, or a link in place of its folder, leads to.
    static std::optional<QString> handOver(const std::optional<QString> &path);
    ~StoredFile() override;

    int handle() const { return m_fd; }
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool wasCancelled() const { return m_cancelled && m_cancelled->load(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    StoredFile(int fd, const std::atomic<bool> *cancelled);

    int m_fd;
    const std::atomic<bool> *m_cancelled;
};
