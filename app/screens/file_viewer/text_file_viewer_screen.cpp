/*
 * Shows one stored text file by checking it, reading it in a worker and swapping the single page
 * of a stacked widget to match the outcome. The constructor settles missing, unreadable and
 * oversized files at once and otherwise starts read(), which fills m_content and m_sizeOnDisk
 * before showState() builds a page from them. Copying to a note works on the same m_content, so it
 * does nothing until a read has succeeded. read() and copyToNote() can outlive the screen, so each
 * holds a QPointer across its wait and tests it before touching members.
 */
#include "screens/file_viewer/text_file_viewer_screen.h"

#include "data/vault_file_types.h"
#include "debug_log.h"
#include "error_text.h"
#include "screens/file_viewer/file_viewer_glyphs.h"
#include "screens/file_viewer/file_viewer_message.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "screens/file_viewer/text_chunk_list.h"
#include "screens/notes/note_editor_screen.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_service.h"
#include "services/notes/notes_worker.h"
#include "services/notes/text_file_read.h"
#include "ui/fonts.h"
#include "widgets/accent.h"
#include "widgets/auth/auth_progress_ring.h"
#include "widgets/clamped_text.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"
#include "widgets/notes/notes_feedback.h"

#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Runs off the UI thread and so touches no widget. Empty content stands for a file over the limit;
// the size is passed on even then, because the message names it.
TextFileLoad loadTextFile(const QString &path)
{
    TextFileRead read = TextFileRead::read(path, FileViewerScreen::maxTextBytes);
    if (read.tooLarge)
        return {std::nullopt, read.sizeOnDisk};
    return {TextFileContent::fromBytes(read.bytes), read.sizeOnDisk};
}

QFont textViewerFont(bool monospace)
{
    QFont font = Fonts::text(monospace ? 13.5 : 15);
    if (monospace) {
        font.setFamilies({QStringLiteral("monospace")});
        // The hint steers font matching to a fixed-pitch font where no family has the name above.
        font.setStyleHint(QFont::Monospace);
    }
    return font;
}

} // namespace

TextFileViewerScreen::TextFileViewerScreen(NotesService &notes, VaultFile file, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
    , m_file(std::move(file))
    , m_copyButton(new GlyphButton(
          FileViewerGlyph::noteAdd, QStringLiteral("Copy to new note"), [this] { copyToNote(); }, 44))
    , m_body(new QStackedWidget)
{
    setObjectName(QStringLiteral("text_viewer_screen"));
    m_copyButton->setObjectName(QStringLiteral("text_viewer_copy"));
    // Hidden from the start, since showState() reveals it just for the ready state.
    m_copyButton->hide();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FileViewerScreen::appBar(this, m_notes, m_file, {m_copyButton}));
    column->addWidget(m_body, 1);

    const std::optional<QString> path = FileViewerScreen::pathOf(m_notes, m_file);
    if (!path) {
        showState(State::missing);
        return;
    }
    // The file may change or become unreachable after the check above: a failed look-up is a file
    // that cannot be read, never an error out of the page.
    NotesFileStatus status;
    try {
        status = NotesFileSystem::status(*path);
    } catch (...) {
        debugLog(QStringLiteral("[TextFileViewer] read failed: ") + errorText(std::current_exception()));
    }
    // Also turns away folders and whatever else is not a regular file.
    if (status.type != NotesFileType::regular) {
        showState(State::failed);
        return;
    }
    // Stored before showState(), which prints it in the message for a file that is too large.
    // Checking here spares the worker a read that loadTextFile() would refuse anyway; the limit is
    // applied there again because the file may have grown.
    m_sizeOnDisk = status.size;
    if (m_sizeOnDisk > FileViewerScreen::maxTextBytes) {
        showState(State::tooLarge);
        return;
    }
    showState(State::loading);
    // The returned task is dropped and the coroutine runs on by itself. Nothing awaits it, so it
    // has to catch read errors on its own.
    read(*path);
}

TextFileViewerScreen::~TextFileViewerScreen() = default;

QCoro::Task<TextFileLoad> TextFileViewerScreen::readFile(QString path)
{
    auto reading = runInWorker(&loadTextFile, path);
    co_return co_await std::move(reading);
}

QCoro::Task<void> TextFileViewerScreen::read(QString path)
{
    // Turns null if the screen is destroyed while the worker is still reading.
    QPointer<TextFileViewerScreen> self(this);
    std::exception_ptr failure;
    TextFileLoad load;
    try {
        auto reading = readFile(path);
        load = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The failure is logged even when the screen has gone; the page changes just if it is
        // still there.
        debugLog(QStringLiteral("[TextFileViewer] read failed: ") + errorText(failure));
        if (self)
            self->showState(State::failed);
        co_return;
    }
    // Past this test the members can be used again; before it, this may point to a destroyed
    // screen.
    if (!self)
        co_return;
    // The size found by the read replaces the one from the constructor, so the header and the
    // message match what was really read.
    m_sizeOnDisk = load.sizeOnDisk;
    if (!load.content) {
        showState(State::tooLarge);
        co_return;
    }
    // Held by shared pointer so that the chunk list uses the same text without a copy and keeps it
    // alive for itself.
    m_content = std::make_shared<const TextFileContent>(std::move(*load.content));
    showState(State::ready);
}

// Builds the page for the state, then replaces the old one with it. Sizes and content must be set
// beforehand: tooLarge reads m_sizeOnDisk, and ready dereferences m_content.
void TextFileViewerScreen::showState(State state)
{
    m_state = state;
    // A lambda, so the button is created just for the two states that offer it, tooLarge and
    // failed.
    const auto openElsewhere
        = [this] { return QList<QWidget *>{FileViewerMessage::openElsewhereButton(this, m_notes, m_file)}; };
    QWidget *view = nullptr;
    switch (state) {
    case State::loading: {
        view = new QWidget;
        auto *centre = new QVBoxLayout(view);
        auto *spinner = new AuthProgressRing(36, 3, QColor::fromRgba(Accent::blue));
        spinner->setObjectName(QStringLiteral("text_viewer_spinner"));
        centre->addWidget(spinner, 0, Qt::AlignCenter);
        break;
    }
    case State::missing:
        view = new FileViewerMessage(FileViewerGlyph::searchOff, QStringLiteral("This file is missing"),
            QStringLiteral("It is no longer on this phone."));
        break;
    case State::tooLarge:
        view = new FileViewerMessage(FileViewerGlyph::description,
            QStringLiteral("This text file is too large to show here"),
            QStringLiteral("It is ") + VaultFileTypes::formatSize(m_sizeOnDisk)
                + QStringLiteral(". Stellwick shows text files up to ")
                + VaultFileTypes::formatSize(FileViewerScreen::maxTextBytes) + u'.',
            openElsewhere(), QColor::fromRgba(Accent::amber));
        break;
    case State::failed:
        view = new FileViewerMessage(FileViewerGlyph::error, QStringLiteral("This file couldn't be read"), QString(),
            openElsewhere(), QColor::fromRgba(Accent::red));
        break;
    case State::ready:
        // An empty file still counts as ready, so its copy button shows and makes a note with an
        // empty body.
        view = m_content->text.isEmpty()
            ? new FileViewerMessage(FileViewerGlyph::description, QStringLiteral("This file is empty"))
            : buildText();
        break;
    }
    m_copyButton->setVisible(state == State::ready);
    // removeWidget() takes a page out of the stack without deleting it, hence the deleteLater().
    while (QWidget *old = m_body->widget(0)) {
        m_body->removeWidget(old);
        old->deleteLater();
    }
    m_body->addWidget(view);
}

QWidget *TextFileViewerScreen::buildText()
{
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new ClampedText(headerLine(*m_content, m_sizeOnDisk), 2, Fonts::text(12, 600), &Desk::mutedText);
    header->setObjectName(QStringLiteral("text_viewer_header"));
    // The clamped line paints over its whole rectangle, so the inset comes from the layout.
    auto *headerRow = new QVBoxLayout;
    headerRow->setContentsMargins(16, 10, 16, 6);
    headerRow->addWidget(header);
    column->addLayout(headerRow);
    // m_chunks stays null unless this runs, so chunkList() gives null for an empty file and in the
    // other states.
    m_chunks = new TextChunkList(m_content, textViewerFont(usesMonospace(m_file)));
    column->addWidget(m_chunks, 1);
    return view;
}

QString TextFileViewerScreen::headerLine(const TextFileContent &content, qint64 sizeOnDisk)
{
    const QString separator = QStringLiteral(" · ");
    // The number is grouped by the default locale, and a count of 0 takes the plural. The size is
    // that of the file on disk, not of the decoded text.
    return content.encoding + separator + QLocale().toString(content.lineCount) + u' '
        + (content.lineCount == 1 ? QStringLiteral("line") : QStringLiteral("lines")) + separator
        + VaultFileTypes::formatSize(sizeOnDisk);
}

bool TextFileViewerScreen::usesMonospace(const VaultFile &file)
{
    static const QStringList dataFormats{QStringLiteral("json"), QStringLiteral("xml"), QStringLiteral("csv"),
        QStringLiteral("tsv"), QStringLiteral("log"), QStringLiteral("yaml"), QStringLiteral("yml"),
        QStringLiteral("ini"), QStringLiteral("html"), QStringLiteral("htm")};
    // The comparison is case-sensitive, so an extension matches just in lower case and without its
    // dot.
    return dataFormats.contains(file.extension());
}

QString TextFileViewerScreen::copyTitle(const QString &displayName)
{
    const qsizetype dot = displayName.lastIndexOf(u'.');
    // "notes.tar.gz" becomes "notes.tar"; ".env" has its dot at 0 and "README" has none, so both
    // stay whole.
    return dot > 0 ? displayName.first(dot) : displayName;
}

std::pair<QString, bool> TextFileViewerScreen::copyBody(const QString &text)
{
    if (text.size() <= maxCopyLength)
        return {text, false};
    // The early return guarantees that this index exists. With a high surrogate at index 199,999,
    // the copy ends before it and holds 199,999 units.
    const qsizetype length
        = QChar::isHighSurrogate(text.at(maxCopyLength - 1).unicode()) ? maxCopyLength - 1 : maxCopyLength;
    return {text.first(length), true};
}

QCoro::Task<void> TextFileViewerScreen::copyToNote()
{
    // The button is disabled during a save, but this method is public, so the flag also stops a
    // second call made from code.
    if (!m_content || m_copying)
        co_return;
    m_copying = true;
    m_copyButton->setEnabled(false);
    // The body and title are taken before the wait, so the note does not depend on the screen
    // surviving the save.
    const auto [body, cut] = copyBody(m_content->text);
    NoteDraftOptions options;
    options.title = copyTitle(m_file.displayName);
    options.body = body;
    const Note draft = m_notes.newDraft(options);
    QPointer<TextFileViewerScreen> self(this);
    try {
        auto saving = m_notes.saveNote(draft);
        co_await std::move(saving);
    } catch (...) {
        // A failed save is logged and the flow goes on: the editor below is handed the draft
        // itself along with its id.
        debugLog(QStringLiteral("[TextFileViewer] copy to note: ") + errorText(std::current_exception()));
    }
    if (!self)
        co_return;
    // Released before the editor is awaited, so another copy need not wait for that task to end.
    // No member is used after that last wait, so the pointer is not tested again.
    m_copying = false;
    m_copyButton->setEnabled(true);
    if (cut)
        NotesFeedback::showBar(this,
            SnackBar{QStringLiteral("Only the first ") + QLocale().toString(maxCopyLength)
                + QStringLiteral(" characters were copied.")});
    auto editing = NoteEditorScreen::open(this, m_notes, draft.id, draft);
    co_await std::move(editing);
}

void TextFileViewerScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Desk::pageBackground());
}
