#pragma once

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

enum class NotesFileType { missing, regular, directory, link, other };

// What lstat says of a path; links are reported as links, never followed.
struct NotesFileStatus
{
    NotesFileType type = NotesFileType::missing;
    qint64 size = 0;
    qint64 mtimeUs = 0; // microseconds since the epoch

    bool exists() const { return type != NotesFileType::missing; }
    // Whole milliseconds, rounded down: the form stored in the index and compared at load.
    qint64 mtimeMs() const;
};

// The vault's own small layer over POSIX calls: QFile hides errno, and a full disk (ENOSPC,
// EDQUOT) must be told apart from other failures. Every failure throws NotesFileError.
class NotesFileSystem final
{
public:
    NotesFileSystem() = delete;

    enum class Operation { write, rename, remove, syncDir, stat };
    // Test seam: answers an errno to fail the operation on that path with, or 0 to let it run. A
    // failed folder sync is skipped, as syncDir ignores its failures.
    using Fault = std::function<int(Operation, const QString &path)>;
    static void setFaultForTests(Fault fault);

    static bool isStorageFull(int code);
    // A full-storage exception, or a file error whose code says the storage is full.
    static bool isStorageFull(const std::exception_ptr &error);

    static NotesFileStatus status(const QString &path);
    // Creates the folder and its missing ancestors (mode 0700).
    static void makePath(const QString &dir);
    // Creates or truncates the file (mode 0600, never through a link), writes it whole and syncs it.
    static void writeFile(const QString &path, const QByteArray &bytes);
    // Copies only a regular file, never through a link at `from` itself.
    static void copyFile(const QString &from, const QString &to);
    static void rename(const QString &from, const QString &to);
    // Makes renames in the folder durable; best effort.
    static void syncDir(const QString &dir);
    // Removes a file or a link itself; false when nothing was there.
    static bool remove(const QString &path);
    // Removes a folder with its content; links inside are removed, never followed.
    static void removeTree(const QString &path);
    // Entry names in the order the system lists them, without "." and "..".
    static QStringList list(const QString &dir);
    // None when the file is missing or unreadable, or not a regular file reached without a link
    // below `base` (none: the file's own folder).
    static std::optional<QByteArray> readAll(const QString &path, const QString &base = {});
    static QByteArray readHead(const QString &path, qsizetype maxBytes);
    // The bytes of regular files below the folder, found without following links.
    static qint64 treeSize(const QString &dir);

    // The entries of a folder whose names end in one of the suffixes, listed in parts and looked up
    // inside the open folder rather than by a path walk each. A large folder's look-ups take longer
    // than its listing, so they begin while it goes on, part by part, on any threads.
    class Listing
    {
    public:
        // Opens the folder; nothing is listed yet.
        Listing(const QString &dir, std::initializer_list<QByteArrayView> suffixes);
        ~Listing();
        Listing(const Listing &) = delete;
        Listing &operator=(const Listing &) = delete;

        // Lists the whole folder, making its parts ready one by one; by one thread, once.
        void list();
        // Looks up the next part listed and not yet taken; false when there is none now. A failure
        // other than a vanished entry throws.
        bool lookUpNext();

        // Once the folder is listed and no lookUpNext runs any more, the parts from
        // partsLookedUp() on are looked up each by one thread with lookUp, several at once.
        qsizetype partsLookedUp() const { return m_taken; }
        void lookUp(qsizetype part) { lookUp(m_parts[size_t(part)]); }
        // The entries in the order the system listed them, at positions part * partSize on: each
        // part holds partSize positions, the last one too. Once looked up, an entry's name, valid
        // while the listing lives, and status; a position past the last entry, or an entry that
        // vanished meanwhile, has a status that does not exist.
        static constexpr qsizetype partSize = 64;
        qsizetype positions() const { return qsizetype(m_parts.size()) * partSize; }
        QStringView name(qsizetype position) const;
        const NotesFileStatus &status(qsizetype position) const { return found(position).status; }

    private:
        struct Found
        {
            qsizetype start = 0; // of the name in the part's text
            qsizetype length = 0;
            NotesFileStatus status;
        };
        struct Part
        {
            // Each name's bytes, ended by a zero byte; a plain string, as Qt's appends took a while.
            std::string names;
            std::vector<qsizetype> starts; // where each name starts in names
            // The names decoded, one after another: a text of each name took a good part of a load.
            QString text;
            std::vector<Found> found;
        };

        void lookUp(Part &part) const;
        const Found &found(qsizetype position) const
        {
            return m_parts[size_t(position / partSize)].found[size_t(position % partSize)];
        }

        QString m_dir;
        std::vector<QByteArray> m_suffixes;
        void *m_handle = nullptr; // the open folder (a DIR)
        std::deque<Part> m_parts; // grown under m_partsMutex
        std::mutex m_partsMutex;
        std::atomic<qsizetype> m_listed = 0; // parts ready to be looked up
        std::atomic<qsizetype> m_taken = 0; // parts taken to be looked up
    };

    // An open regular file for reading at offsets, reached without a link below `base` (none: the
    // file's own folder) as VaultPath opens it; closed when it goes away.
    class Reader
    {
    public:
        explicit Reader(const QString &path, const QString &base = {});
        ~Reader();
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;

        qint64 size() const { return m_size; }
        QByteArray readAt(qint64 offset, qint64 length);

    private:
        QString m_path;
        int m_fd = -1;
        qint64 m_size = 0;
    };
};
