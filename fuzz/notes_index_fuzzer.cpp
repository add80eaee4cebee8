// The notes index file on any bytes: it must read exactly as one parse of the whole document reads,
// element by element. The first byte chooses the file: the rest as it stands, or a list of notes
// large enough to be read in parts side by side, in which the rest is every other element, so the
// parts' guessed starts land on and inside it.
#include "clock.h"
#include "json.h"
#include "services/notes/notes_index.h"
#include "services/notes/notes_index_element.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

// A few of the reader's parts, whose size is 64 KiB, in long notes, so that a run stays quick.
constexpr size_t largeListBytes = 200 * 1024;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QTemporaryDir &dataRoot()
{
    static QTemporaryDir root;
    return root;
}

// A note in the form the index is written in, with an id of its own.
std::string writtenElement(int i)
{
    Note note;
    note.id = QStringLiteral("w%1").arg(i);
    note.title = QStringLiteral("note ,{\"id\":\"fake\"}");
    note.body = QString(900 + i % 90, u'x');
    note.createdAt = i;
    Json element = note.toJson();
    element["_mtime"] = i;
    return element.dump();
}

std::string largeList(const std::string &element)
{
    static std::vector<std::string> written;
    std::string text = R"({"v":1,"notes":[)";
    for (size_t i = 0; text.size() < largeListBytes; ++i) {
        if (i == written.size())
            written.push_back(writtenElement(int(i)));
        text += (i == 0 ? "" : ",") + element + ',' + written[i];
    }
    return text + "]}";
}

// An item stored without an id is given a new one, made from the present and chance, on every read:
// those are left out of the comparison.
Note withoutNewItemIds(Note note)
{
    const QString made = QStringLiteral("item_%1_").arg(Clock::nowMs());
    for (ChecklistItem &item : note.items) {
        if (item.id.startsWith(made))
            item.id.clear();
    }
    return note;
}

// The entries one parse of the whole gives: none when it is no index of version 1.
std::optional<std::vector<std::optional<NotesIndexEntry>>> expectedEntries(const std::string &text)
{
    const std::optional<Json> whole = json::parse(QByteArray::fromStdString(text));
    if (!whole || !whole->is_object())
        return std::nullopt;
    const Json *version = json::member(*whole, "v");
    const Json *notes = json::member(*whole, "notes");
    if (!version || json::asInt(*version) != 1 || !notes || !notes->is_array())
        return std::nullopt;
    std::vector<std::optional<NotesIndexEntry>> entries;
    for (const Json &element : *notes) {
        NotesIndexElement::Reading reading = NotesIndexElement::readDocument(element.dump());
        require(reading.wellFormed);
        entries.push_back(std::move(reading.entry));
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // A note without a creation time is given the present one: both reads must see the same.
    static const ManualClock clock(QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC));
    Clock::setSource(&clock);
    require(dataRoot().isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::string text = data[0] % 2 == 0 ? rest : largeList(rest);
    const QString path = dataRoot().path() + QStringLiteral("/index.json");
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(text.data(), qint64(text.size())) == qint64(text.size()));
    file.close();

    const NotesIndexEntries index = NotesIndex::read(path);
    const auto expected = expectedEntries(text);
    if (!expected) {
        require(index.size() == 0);
        return 0;
    }
    require(index.size() == qsizetype(expected->size()));
    for (qsizetype at = 0; at < index.size(); ++at) {
        const std::optional<NotesIndexEntry> &read = index.entry(at);
        const std::optional<NotesIndexEntry> &whole = (*expected)[size_t(at)];
        require(read.has_value() == whole.has_value());
        if (!read)
            continue;
        require(withoutNewItemIds(read->note) == withoutNewItemIds(whole->note) && read->mtime == whole->mtime);
        require(read->searchText == NoteSearchText(read->note));
    }
    // Each id is found at its last entry.
    QSet<QString> later;
    for (qsizetype at = index.size() - 1; at >= 0; --at) {
        if (const std::optional<NotesIndexEntry> &each = index.entry(at)) {
            const qsizetype found = index.positionOf(each->note.id);
            require(later.contains(each->note.id) ? found > at : found == at);
            later.insert(each->note.id);
        }
    }
    return 0;
}
