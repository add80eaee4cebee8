/*
 * Builds the home page's greeting from two fixed tables. One number selects a pair: at splits it
 * into a row for the greeting and a column for the tagline, then fits the name in before the
 * closing mark. forLaunch draws that number once and hands it to at on each call, so the pair
 * stays the same for the whole run even if the name changes. firstName cuts a full name down to
 * the word that the other two expect.
 */
#include "widgets/home_greetings.h"

#include <algorithm>
#include <array>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringView>

using namespace Qt::StringLiterals;

namespace {

// Entries carry no full stop, because at adds it after the name; a question mark is written here
// and moved behind the name.
constexpr std::array<QStringView, 75> greetings{u"Hey", u"Hi", u"Hello", u"Hello again", u"Hey again", u"Hey there",
    u"Hi there", u"Hey hey", u"Howdy", u"Greetings", u"Ahoy", u"Yo", u"Welcome", u"Welcome back", u"Welcome aboard",
    u"Good to see you", u"Nice to see you", u"Great to see you", u"Glad you're here", u"So glad you're back",
    u"Great to have you back", u"Look who's here", u"There you are", u"You're back", u"Back at it", u"Back for more?",
    u"Good timing", u"Right on time", u"Perfect timing", u"Ready to vorez?", u"Ready when you are", u"Ready for this?",
    u"Ready to roll?", u"Ready to dive in?", u"All set?", u"Feeling focused?", u"Big day ahead?", u"Here we go",
    u"Let's go", u"Let's do this", u"Let's get going", u"Let's begin", u"Let's lock in", u"Let's get to work",
    u"Let's build momentum", u"Let's crush it", u"Game on", u"Lock in", u"Time to vorez", u"Time to shine",
    u"Time to get after it", u"Deep breath", u"Fresh start", u"Fresh chance", u"New day", u"Clear mind",
    u"Calm and focused", u"Quiet the noise", u"Mind over phone", u"Make room for vorez", u"Eyes on the goal",
    u"Stay sharp", u"Keep going", u"Head up", u"Chin up", u"Steady now", u"Easy does it", u"Vorez time",
    u"Here's to vorez", u"Today is yours", u"The day is yours", u"Your move", u"Proud of you", u"One more step",
    u"Big things today"};

// Taglines are shown as they stand, so each brings its own closing mark.
constexpr std::array<QStringView, 40> taglines{u"Let's make today count.", u"One thing at a time.",
    u"Small steps add up.", u"Your vorez is a superpower.", u"Phone down, goals up.", u"Progress beats perfection.",
    u"Deep work starts now.", u"Distractions can wait.", u"You've got this.", u"Start small, stay steady.",
    u"Vorez is a habit.", u"Make this hour matter.", u"Protect your attention.", u"Do the hard thing first.",
    u"Less scrolling, more living.", u"Every minute counts.", u"Build the streak.", u"Calm mind, clear goals.",
    u"Stay with it.", u"The noise can wait.", u"Show up for yourself.", u"Keep the momentum.", u"Make it a good one.",
    u"Your future self says thanks.", u"Vorez now, relax later.", u"Be where your feet are.", u"One session at a time.",
    u"Let's get it done.", u"Attention is your edge.", u"Choose what matters.", u"Quiet phone, loud results.",
    u"Win the next 25 minutes.", u"Start before you're ready.", u"Consistency wins.", u"Little by little.",
    u"Breathe, then begin.", u"Finish what you start.", u"Own your time.", u"Less noise, more you.",
    u"Momentum starts here."};

// Changing a table's size means changing pairCount with it, or the build stops. The check sees the
// declared sizes, not the entries: a size larger than the list would leave empty views at the end.
static_assert(greetings.size() * taglines.size() == HomeGreetings::pairCount);

} // namespace

HomeGreeting HomeGreetings::forLaunch(const QString &firstName)
{
    // A static local is set on the first call only. bounded leaves out its upper limit, so the
    // draw runs from 0 to 2999.
    static const int launchPick = int(QRandomGenerator::global()->bounded(pairCount));
    return at(launchPick, firstName);
}

HomeGreeting HomeGreetings::at(int pick, const QString &firstName)
{
    // Keeps both table lookups in range: -5 becomes 0 and 3000 becomes 2999.
    pick = std::clamp(pick, 0, pairCount - 1);
    // Pick 1002 gives greeting 25, "Back for more?", and tagline 2, "Small steps add up." With the
    // name Sam the greeting becomes "Back for more, Sam?", and without a name it gets its question
    // mark back unchanged.
    QString greeting = greetings[pick / int(taglines.size())].toString();
    const bool question = greeting.endsWith(u'?');
    if (question)
        greeting.chop(1);
    if (!firstName.isEmpty())
        greeting += u", "_s + firstName;
    greeting += question ? u'?' : u'.';
    return {greeting, taglines[pick % int(taglines.size())].toString()};
}

QString HomeGreetings::firstName(const QString &fullName)
{
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    // A blank name splits into an empty list, for which value(0) returns an empty string where
    // indexing would be out of range.
    return fullName.trimmed().split(whiteSpace, Qt::SkipEmptyParts).value(0);
}
