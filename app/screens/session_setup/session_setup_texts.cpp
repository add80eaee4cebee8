/*
 * Holds the fixed lists and the value rules behind the setup pages: filtering apps, wording counts
 * and lengths, and turning a goal into an activity type. The functions keep no state besides the
 * two lists, which are built on first use and returned by reference.
 */
#include "screens/session_setup/session_setup_texts.h"

#include "models/app_info.h"

using namespace Qt::StringLiterals;

namespace SessionSetupTexts {

const QStringList &categoryChips()
{
    static const QStringList chips{u"All"_s, u"Social"_s, u"Entertainment"_s, u"Games"_s};
    return chips;
}

// An app has to pass both the search and the chip. An empty search lets every app through to the
// chip test.
bool showsApp(const AppInfo &app, const QString &search, const QString &chip)
{
    if (!search.isEmpty()) {
        const QString needle = search.toLower();
        if (!app.name.toLower().contains(needle) && !app.packageName.toLower().contains(needle))
            return false;
    }
    const QString &category = app.category;
    if (chip == u"Social"_s)
        return category.contains(u"Social"_s);
    if (chip == u"Entertainment"_s)
        return category.contains(u"Entertainment"_s) || category.contains(u"Video"_s);
    if (chip == u"Games"_s)
        return category.contains(u"Gaming"_s) || category.contains(u"Games"_s);
    // "All" ends here, as would a chip text that has no rule above.
    return true;
}

QString selectedCountText(int count)
{
    return count == 1 ? u"1 app selected"_s : u"%1 apps selected"_s.arg(count);
}

QString formatDuration(int minutes)
{
    if (minutes < 60)
        return u"%1 minutes"_s.arg(minutes);
    // 90 gives 1 and 30, so "1 hour 30 min"; 120 gives 2 and 0, so "2 hours". Lengths below 60
    // have returned already.
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest > 0)
        return u"%1 hour %2 min"_s.arg(hours).arg(rest);
    return hours == 1 ? u"1 hour"_s : u"%1 hours"_s.arg(hours);
}

const QStringList &goals()
{
    static const QStringList list{u"System Design"_s, u"Backend (Node/Postgres)"_s, u"Frontend (React/Vue)"_s,
        u"DSA & Algorithms"_s, u"Problem Solving & Logic"_s, u"General Deep Work"_s};
    return list;
}

QString goalFor(const QString &track)
{
    return goals().contains(track) ? track : u"General Deep Work"_s;
}

VorezActivityType activityFor(const QString &goal)
{
    // The tests run in order and the first match wins: "General Deep Work" gives deepWork,
    // "Problem Solving & Logic" gives brainTraining, and the other four goals fall through to
    // aiLearning.
    const QString lower = goal.toLower();
    if (lower.contains(u"deep work"_s) || lower.contains(u"general"_s))
        return VorezActivityType::deepWork;
    if (lower.contains(u"logic"_s) || lower.contains(u"problem solving"_s))
        return VorezActivityType::brainTraining;
    return VorezActivityType::aiLearning;
}

} // namespace SessionSetupTexts
