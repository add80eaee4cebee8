/*
 * Turns numbers and quick-start settings into the short texts of the Home page. The functions keep
 * no state and depend only on their arguments and the preset list, so the cards can call them at
 * each refresh. isPresetLength decides both the custom choice's label and whether the start card
 * selects it, which keeps the two in agreement.
 */
#include "desktop/home/home_texts.h"

#include "desktop/start_dialog/length_label.h"

#include <algorithm>
#include <cmath>
#include <QStringList>

namespace {

// Only exactly 1 takes the singular. Zero would give the plural, but startButtonLabel leaves out
// empty parts before calling this.
QString counted(int count, const QString &one, const QString &many)
{
    if (count == 1)
        return QStringLiteral("1 ") + one;
    return QString::number(count) + QLatin1Char(' ') + many;
}

} // namespace

QString HomeTexts::startButtonLabel(int programs, int sites, int minutes)
{
    QStringList parts;
    if (programs > 0)
        parts.append(counted(programs, QStringLiteral("program"), QStringLiteral("programs")));
    if (sites > 0)
        parts.append(counted(sites, QStringLiteral("site"), QStringLiteral("sites")));
    if (parts.isEmpty())
        return QStringLiteral("Pick a program or website to block");
    // With 3 programs and 1 site the text begins "Block 3 programs and 1 site for", followed by
    // the length. If one kind is missing, the join adds no "and".
    return QStringLiteral("Block ") + parts.join(QStringLiteral(" and ")) + QStringLiteral(" for ")
        + lengthLabel(minutes);
}

QString HomeTexts::streakLabel(int days)
{
    // The hyphenated form reads the same for 1 and for 12, so no plural is needed.
    return QString::number(days) + QStringLiteral("-day streak");
}

QString HomeTexts::pickedLabel(int count)
{
    return count > 0 ? QString::number(count) + QStringLiteral(" picked") : QStringLiteral("None picked");
}

QString HomeTexts::activityLabel(const QuickStartSettings &settings)
{
    switch (settings.activityType) {
    case VorezActivityType::deepWork:
        return QStringLiteral("Deep Work");
    case VorezActivityType::silentVorez:
        return QStringLiteral("Silent Vorez");
    case VorezActivityType::brainTraining:
        return QStringLiteral("Brain Training");
    // This case leaves the switch to reach the topic lookup below, which also gives a text for a
    // value outside the listed ones.
    case VorezActivityType::aiLearning:
        break;
    }
    // An empty topic is treated like a missing one, so the activity button is not left blank.
    return settings.learningTopic && !settings.learningTopic->isEmpty() ? *settings.learningTopic
                                                                        : QStringLiteral("AI Learning");
}

bool HomeTexts::isPresetLength(int minutes)
{
    return std::find(presetLengths.begin(), presetLengths.end(), minutes) != presetLengths.end();
}

QString HomeTexts::customChoiceLabel(int minutes)
{
    if (isPresetLength(minutes))
        return QStringLiteral("Custom");
    return QStringLiteral("Custom · ") + lengthLabel(minutes);
}

int HomeTexts::customLengthStart(int minutes)
{
    // Clamping comes first, and both limits are multiples of 5, so the rounding cannot leave the
    // range. For example, 52 gives 10.4, then 10, then 50; 53 gives 55; 2 is raised to 5.
    const int clamped = std::clamp(minutes, 5, 480);
    return static_cast<int>(std::lround(clamped / 5.0)) * 5;
}

QString HomeTexts::mostBlockedLine(const QString &name, int count)
{
    return QStringLiteral("Most blocked: ") + name + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}
