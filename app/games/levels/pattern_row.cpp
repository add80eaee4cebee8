/*
 * Writes sequence terms as text and invents believable wrong answers for one of them. The order of
 * those answers matters, because callers use the first few.
 */
#include "games/levels/pattern_row.h"

#include "games/levels/level_random.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

QString PatternRow::show(qsizetype i) const
{
    const qint64 value = values.at(i);
    return letters ? QString(QChar(static_cast<char16_t>(u'A' + value))) : QString::number(value);
}

OrderedTextMap PatternRow::near(LevelRandom &random, qsizetype i) const
{
    const qint64 answer = values.at(i);
    OrderedTextMap map;
    if (letters) {
        QList<int> offsets{1, -1, 2, -2};
        random.shuffle(offsets);
        // A and Z have just two neighbours within reach of 2, so the wider offsets supply the
        // third wrong letter. They come last to keep closer letters in front.
        offsets.append({3, -3, 4, -4});
        for (const int offset : offsets) {
            const qint64 letter = answer + offset;
            if (letter >= 0 && letter <= 25) {
                map.insertIfAbsent(
                    QString(QChar(static_cast<char16_t>(u'A' + letter))), u"Close: count the letters again."_s);
            }
        }
        return map;
    }
    qint64 gap = 2;
    qint64 sameGap = answer + 3;
    // After 5, 8, 12 the last gap is 4, so sameGap is 16 where a growing row expects 17. In a
    // plain adding row it equals the answer and is left out.
    if (i >= 2) {
        gap = std::llabs(values.at(i - 1) - values.at(i - 2));
        sameGap = values.at(i - 1) + (values.at(i - 1) - values.at(i - 2));
    }
    QList<std::pair<qint64, QString>> candidates;
    if (sameGap != answer) {
        candidates.append({sameGap, u"That keeps the last gap the same. Here the gap changes."_s});
    }
    const QString close = u"Close: recount the step."_s;
    QList<std::pair<qint64, QString>> nearby{
        {answer + 1, close}, {answer - 1, close}, {answer + 2, close}, {answer - 2, close}};
    // Gaps of 1 or 2 are already covered by the offsets above.
    if (gap >= 3) {
        nearby.append({answer + gap, u"One step too far."_s});
        nearby.append({answer - gap, u"One step too short."_s});
    }
    random.shuffle(nearby);
    // sameGap stays first, so its more telling feedback wins when a nearby number is the same.
    candidates.append(nearby);
    for (const auto &[candidate, feedback] : candidates) {
        if (candidate > 0 && candidate != answer) {
            map.insertIfAbsent(QString::number(candidate), feedback);
        }
    }
    return map;
}
