#pragma once

#include <cstddef>
#include <QString>
#include <string_view>

// A file's bytes mapped read-only, for a large file read once: its pages are those of the system's
// file cache, not a copy in the reader's memory. Only for files replaced by renaming, never
// rewritten in place while mapped.
class NotesMappedFile final
{
public:
    // Empty when the file is missing, empty or cannot be mapped, or is a link or not a regular file.
    explicit NotesMappedFile(const QString &path);
    ~NotesMappedFile();
    NotesMappedFile(const NotesMappedFile &) = delete;
    NotesMappedFile &operator=(const NotesMappedFile &) = delete;

    bool isEmpty() const { return m_size == 0; }
    std::string_view text() const { return {m_data, m_size}; }

private:
    char *m_data = nullptr;
    std::size_t m_size = 0;
};
