/*
 * Builds the completion screen from hand-made sessions and reads it back through its widgets'
 * object names. One test covers the title and the summary rows, the other the two buttons and the
 * callbacks they were given.
 */
#include "screens/completion/completion_screen.h"
#include "services/notes/notes_service.h"
#include "test_environment.h"
#include "widgets/custom_button.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class CompletionScreenTest : public TestEnvironment
{
protected:
    // Sets no start or end time, so the 25 and 50 minutes on the screen can come only from
    // durationMinutes.
    static VorezSession session(int minutes, int learning, int challenges, int blocked)
    {
        VorezSession session;
        session.id = u"s1"_s;
        session.durationMinutes = minutes;
        session.learningMinutes = learning;
        session.challengesSolved = challenges;
        session.distractionsBlockedCount = blocked;
        session.creditMinutes = 0;
        return session;
    }
    static QList<std::pair<QString, QString>> rows(const CompletionScreen &screen)
    {
        // Collects label and value pairs in child order, so the comparisons check the order of the
        // rows as well as their text. A row must contain both named labels, since the results are
        // used without a null check.
        QList<std::pair<QString, QString>> list;
        for (QWidget *row : screen.findChildren<QWidget *>(u"completion_row"_s))
            list.append({row->findChild<QLabel *>(u"completion_row_label"_s)->text(),
                row->findChild<QLabel *>(u"completion_row_value"_s)->text()});
        return list;
    }

    // Closed: the reflection card stays hidden.
    NotesService notes;
};

TEST_F(CompletionScreenTest, SumsUpThePlannedLengthAndShowsOnlyRowsWithSomething)
{
    // Zero learning minutes and zero challenges drop their rows, while zero blocked attempts still
    // shows "0".
    const CompletionScreen plain(session(25, 0, 0, 0), notes, {}, {}, {});
    EXPECT_EQ(plain.findChild<QLabel *>(u"completion_title"_s)->text(), u"You protected 25 minutes."_s);
    EXPECT_EQ(plain.findChild<QLabel *>(u"completion_kicker"_s)->text(), u"VOREZ SESSION COMPLETE"_s);
    EXPECT_EQ(rows(plain),
        (QList<std::pair<QString, QString>>{
            {u"Vorez Protected"_s, u"25 min"_s}, {u"Distraction Attempts Blocked"_s, u"0"_s}}));

    const CompletionScreen full(session(50, 12, 3, 7), notes, {}, {}, {});
    EXPECT_EQ(rows(full),
        (QList<std::pair<QString, QString>>{{u"Vorez Protected"_s, u"50 min"_s}, {u"Learning Time"_s, u"12 min"_s},
            {u"Challenges Solved"_s, u"3"_s}, {u"Distraction Attempts Blocked"_s, u"7"_s}}));
}

TEST_F(CompletionScreenTest, ButtonsRunTheOpenersCallbacks)
{
    // Declared before the screen because the callbacks hold a reference to it and must not outlive
    // it. The final comparison also proves that each button ran its own callback once.
    QStringList pressed;
    CompletionScreen screen(
        session(25, 0, 0, 1), notes, [&] { pressed.append(u"another"_s); }, [&] { pressed.append(u"progress"_s); }, {});
    auto *another = screen.findChild<CustomButton *>(u"completion_start_another"_s);
    auto *progress = screen.findChild<CustomButton *>(u"completion_view_progress"_s);
    EXPECT_EQ(another->text(), u"Start Another Session"_s);
    EXPECT_EQ(progress->text(), u"View Progress & Summary"_s);
    EXPECT_TRUE(progress->isSecondary());
    another->click();
    progress->click();
    EXPECT_EQ(pressed, (QStringList{u"another"_s, u"progress"_s}));
}

} // namespace
