/*
 * Opens, measures and maps the file in the constructor and unmaps it in the destructor; a failure
 * at any step leaves both fields at their empty defaults.
 */
#include "services/notes/notes_mapped_file.h"

#include "services/notes/notes_file_error.h"
#include "services/notes/vault_path.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

NotesMappedFile::NotesMappedFile(const QString &path)
{
    int fd = -1;
    try {
        fd = VaultPath::openForReading(path);
    } catch (const NotesFileError &) {
        return;
    }
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        // The mapping stays valid after the descriptor is closed below.
        void *data = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            m_data = static_cast<char *>(data);
            m_size = std::size_t(info.st_size);
        }
    }
    ::close(fd);
}

NotesMappedFile::~NotesMappedFile()
{
    if (m_data)
        ::munmap(m_data, m_size);
}
