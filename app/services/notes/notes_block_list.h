#pragma once

#include <cstddef>
#include <memory>
#include <QtGlobal>
#include <vector>

// A list grown at its end by one thread while other threads use the elements it already holds:
// elements sit in blocks that never move, and the table of blocks is made once for the most
// elements the list may ever hold. What makes a new element visible to another thread (such as a
// count published with release) is up to the caller.
template <typename T> class NotesBlockList
{
public:
    static constexpr qsizetype blockSize = 1024;

    NotesBlockList() = default;
    explicit NotesBlockList(qsizetype capacity)
        : m_blocks(size_t((capacity + blockSize - 1) / blockSize))
    { }

    qsizetype size() const { return m_size; }
    // By the growing thread only, never past the capacity.
    T &append()
    {
        auto &block = m_blocks[size_t(m_size / blockSize)];
        if (!block)
            block = std::make_unique<T[]>(size_t(blockSize));
        return block[size_t(m_size++ % blockSize)];
    }
    T &operator[](qsizetype at) { return m_blocks[size_t(at / blockSize)][size_t(at % blockSize)]; }
    const T &operator[](qsizetype at) const { return m_blocks[size_t(at / blockSize)][size_t(at % blockSize)]; }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    qsizetype m_size = 0;
};
