#pragma once

#include "models/notes/vault_file.h"
#include "services/notes/text_file_content.h"

#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>
#include <utility>

class GlyphButton;
class NotesService;
class QStackedWidget;
class TextChunkList;

// What reading a text file for viewing gave: its content, or none when it was too large.
struct TextFileLoad
{
    std::optional<TextFileContent> content;
    qint64 sizeOnDisk = 0;
};

// A stored text file of at most 5 MiB, read and decoded in a worker and shown selectable, chunk by
// chunk, monospaced for data formats. "Copy to new note" turns its text into a note.
class TextFileViewerScreen final : public QWidget
{
    Q_OBJECT

public:
    enum class State { loading, missing, tooLarge, failed, ready };

    static constexpr int maxCopyLength = 200'000;

    TextFileViewerScreen(NotesService &notes, VaultFile file, QWidget *parent = nullptr);
    ~TextFileViewerScreen() override;

    // In a worker, through one handle: a regular file of at most 5,242,880 bytes, decoded and
    // chunked. Throws when the file cannot be read.
    static QCoro::Task<TextFileLoad> readFile(QString path);
    // "UTF-8 · 1,234 lines · 3.1 KB"
    static QString headerLine(const TextFileContent &content, qint64 sizeOnDisk);
    static bool usesMonospace(const VaultFile &file);
    // The display name without its extension; a name whose only dot comes first stays whole.
    static QString copyTitle(const QString &displayName);
    // The note's body and whether it was cut: at most 200,000 code units, one fewer when the cut
    // would split a surrogate pair.
    static std::pair<QString, bool> copyBody(const QString &text);

    State state() const { return m_state; }
    std::shared_ptr<const TextFileContent> content() const { return m_content; }
    qint64 sizeOnDisk() const { return m_sizeOnDisk; }
    bool copying() const { return m_copying; }
    TextChunkList *chunkList() const { return m_chunks; }

    QCoro::Task<void> copyToNote();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> read(QString path);
    void showState(State state);
    QWidget *buildText();

    NotesService &m_notes;
    VaultFile m_file;
    State m_state = State::loading;
    std::shared_ptr<const TextFileContent> m_content;
    qint64 m_sizeOnDisk = 0;
    bool m_copying = false;
    GlyphButton *m_copyButton;
    QStackedWidget *m_body;
    TextChunkList *m_chunks = nullptr;
};
