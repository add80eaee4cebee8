#pragma once

// The notes the notes benchmarks measure: made from a fixed seed, and written straight to disk, as
// saving them one by one through the store is not what is measured.
#include "clock.h"
#include "models/notes/note.h"
#include "models/notes/notes_ids.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace BenchNotes {

inline QString words(QRandomGenerator &random, int count)
{
    static const QStringList vocabulary = QStringLiteral(
        "focus study chapter physics maths essay draft plan review lecture notes idea project deadline meeting "
        "reading summary question answer exam practice topic outline research source quote detail")
                                              .split(u' ');
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(vocabulary[random.bounded(vocabulary.size())]);
    return out.join(u' ');
}

// The i-th note: a title of four words, a body of 40 to 159, and every fifth a checklist of five.
inline Note note(QRandomGenerator &random, int i)
{
    Note note;
    note.id = QStringLiteral("note_%1_%2").arg(1'700'000'000'000 + i).arg(i % 1000, 4, 10, QLatin1Char('0'));
    note.title = words(random, 4);
    note.body = words(random, 40 + random.bounded(120));
    if (i % 5 == 0) {
        note.kind = NoteKind::checklist;
        for (int k = 0; k < 5; ++k)
            note.items.append(
                ChecklistItem{QStringLiteral("item_%1_%2").arg(i).arg(k), words(random, 3), k % 2 == 0, {}});
    }
    note.createdAt = 1'700'000'000'000 + i;
    note.updatedAt = note.createdAt;
    return note;
}

// A new text note of `length` characters in lines of twelve words, as long notes are typed.
inline Note longNote(int length)
{
    QRandomGenerator random(7);
    Note note;
    note.id = NotesIds::next(QStringLiteral("note"));
    note.title = QStringLiteral("A long one");
    while (note.body.size() < length)
        note.body += words(random, 12) + u'\n';
    note.body.truncate(length);
    note.createdAt = Clock::nowMs();
    note.updatedAt = note.createdAt;
    return note;
}

// Writes the note's file into the folder and answers its name.
inline QString write(const QString &notesDir, const Note &note)
{
    const QString name = note.id + QStringLiteral(".json");
    QFile file(notesDir + u'/' + name);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    file.write(QByteArray::fromStdString(note.toJson().dump()));
    return name;
}

} // namespace BenchNotes
