/*
 * Builds identifiers from a prefix, the clock time and a random suffix; ids made in the same
 * millisecond with one prefix differ only by chance.
 */
#include "models/notes/notes_ids.h"

#include "clock.h"
#include "security/secure_random.h"

namespace {

// Must keep 36 characters to match the range of drawIndex().
constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// A uniform draw of 0..35 from the secure random source.
int drawIndex()
{
    return int(SecureRandom::below(36));
}

} // namespace

QString NotesIds::next(const QString &prefix)
{
    const qint64 now = Clock::nowMs();
    QString suffix;
    for (int i = 0; i < 4; ++i)
        suffix += QLatin1Char(alphabet[drawIndex()]);
    return prefix + u'_' + QString::number(now) + u'_' + suffix;
}
