#pragma once

#include <cstddef>
#include <QString>
#include <string_view>

// A file's bytes mapped read-only, for a large file read once from start to end: the pages read so
// far can be let go as the reading moves on, so the whole file never sits in memory at once. Only
// for files replaced by renaming, never rewritten in place while mapped.
class NotesMappedFile final
{
public:
    // Empty when the file is missing, empty or cannot be mapped.
    explicit NotesMappedFile(const QString &path);
    ~NotesMappedFile();
    NotesMappedFile(const NotesMappedFile &) = delete;
    NotesMappedFile &operator=(const NotesMappedFile &) = delete;

    bool isEmpty() const { return m_size == 0; }
    std::string_view text() const { return {m_data, m_size}; }
    // Lets go of the pages wholly before end once they add up to a good step; a page touched again
    // is read back from the file.
    void releaseBefore(const char *end);

private:
    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_released = 0; // bytes from the start already let go, a whole number of pages
};
