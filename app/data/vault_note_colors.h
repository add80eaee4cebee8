#pragma once

#include <QList>
#include <QString>

// One row of the colour table of notes and folders; colours are 32-bit ARGB.
struct NoteColor
{
    QString key;
    QString label;
    quint32 light = 0;
    quint32 dark = 0;
    quint32 accent = 0;
};

class NoteColors final
{
public:
    NoteColors() = delete;

    static const QList<NoteColor> &all(); // in table order, "default" first
    // The key itself when a row has it, else "default".
    static QString normalize(const QString &key);
    static const NoteColor &of(const QString &key);
};
