/*
 * Pins down the rules that turn account names and user-given file names into names fit for the
 * disk, and the checks that decide whether a name or path may be used. The functions are called
 * directly with literal input. The exact outputs matter because names already on disk depend on
 * them.
 */
#include "services/notes/notes_file_names.h"

#include "test_environment.h"

namespace {

class NotesFileNamesTest : public TestEnvironment
{
};

TEST_F(NotesFileNamesTest, AccountDirName)
{
    // A character other than an ASCII letter, digit, underscore or hyphen becomes one underscore,
    // dots and the at sign alike.
    EXPECT_EQ(accountDirName(QStringLiteral("ann.lee@mail.com")), u"ann_lee_mail_com");
    EXPECT_EQ(accountDirName(QStringLiteral("Ab_9-x")), u"Ab_9-x");
    EXPECT_EQ(accountDirName(QString()), u"account");
    EXPECT_EQ(accountDirName(QString(70, u'k')), QString(64, u'k'));
    // The emoji is two UTF-16 units, hence two underscores.
    EXPECT_EQ(accountDirName(QStringLiteral("a😀")), u"a__");
}

TEST_F(NotesFileNamesTest, SanitizeShortNames)
{
    // Separators and reserved characters become underscores, control characters vanish, and dots
    // and spaces are trimmed from both ends. If nothing is left the name is "file".
    for (const auto &[in, out] : {std::pair{"a/b:c?d.txt", "a_b_c_d.txt"}, {"  ..  .name.", "name"}, {"...", "file"},
             {"tab\there\x7f", "tabhere"}, {"x*y\"z<w>v|u\\t", "x_y_z_w_v_u_t"}, {"  ", "file"}}) {
        EXPECT_EQ(sanitizeFileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
}

TEST_F(NotesFileNamesTest, SanitizeLongNames)
{
    // The limit is 120 bytes and a short extension is kept: 116 letters plus ".pdf".
    EXPECT_EQ(
        sanitizeFileName(QString(200, u'a') + QStringLiteral(".pdf")), QString(116, u'a') + QStringLiteral(".pdf"));
    // An extension of 30 letters is too long to protect, so the name is cut plainly, leaving 100
    // a, the dot and 19 b.
    const QString longExtension = QString(100, u'a') + QStringLiteral(".") + QString(30, u'b');
    EXPECT_EQ(sanitizeFileName(longExtension), longExtension.left(120));
    // 3-byte characters: 40 fit in 120 bytes, a cut never splits one.
    const QString wide = QString(50, QChar(0x20AC));
    EXPECT_EQ(sanitizeFileName(wide), QString(40, QChar(0x20AC)));
    // Four bytes each, so 30 fit; the surrogate pairs stay whole.
    const QString emoji = QStringLiteral("😀").repeated(40);
    EXPECT_EQ(sanitizeFileName(emoji), QStringLiteral("😀").repeated(30));
    // The cut drops the b and leaves trailing spaces, so trimming must happen after it too.
    EXPECT_EQ(sanitizeFileName(QStringLiteral("a") + QString(130, u' ') + QStringLiteral("b")).size(), 1);
}

TEST_F(NotesFileNamesTest, UniqueDisplayName)
{
    const QStringList taken{QStringLiteral("Report.pdf"), QStringLiteral("report (2).PDF"), QStringLiteral(".env")};
    EXPECT_EQ(uniqueDisplayName(QStringLiteral("new.pdf"), taken), u"new.pdf");
    EXPECT_EQ(uniqueDisplayName(QStringLiteral("REPORT.pdf"), {QStringLiteral("Report.pdf")}), u"REPORT (2).pdf");
    // Comparison ignores case, so both the name and its "(2)" form are taken, while the spelling
    // asked for is kept.
    EXPECT_EQ(uniqueDisplayName(QStringLiteral("REPORT.pdf"), taken), u"REPORT (3).pdf");
    // A leading dot starts no extension, so the number goes at the end.
    EXPECT_EQ(uniqueDisplayName(QStringLiteral(".env"), taken), u".env (2)");
    // With the plain name and numbers 2 to 999 taken, the current time in milliseconds serves as
    // the number.
    QStringList all{QStringLiteral("a")};
    for (int n = 2; n <= 999; ++n)
        all.append(QStringLiteral("a (%1)").arg(n));
    EXPECT_EQ(uniqueDisplayName(QStringLiteral("a"), all), QStringLiteral("a (%1)").arg(clock->nowMs()));
}

TEST_F(NotesFileNamesTest, PathRules)
{
    for (const char *ok : {"note_1_abcd", "A-b_9"})
        EXPECT_TRUE(isPlainSegment(QString::fromUtf8(ok))) << ok;
    for (const char *bad : {"", "..", "../x", "a/b", "a.b", "a b", "é"})
        EXPECT_FALSE(isPlainSegment(QString::fromUtf8(bad))) << bad;

    EXPECT_TRUE(isSafeStoredName(QStringLiteral("Report (2).pdf")));
    for (const char *bad : {"../../x", "..", ".", "", "a/b", ".hidden", "a:b"})
        EXPECT_FALSE(isSafeStoredName(QString::fromUtf8(bad))) << bad;

    // An underscore is added to names that would clash with the record meta.json or look like
    // temporary or partial files, whatever their case.
    for (const auto &[display, stored] : {std::pair{"META.JSON", "META.JSON_"}, {"draft.TMP", "draft.TMP_"},
             {"x.partial", "x.partial_"}, {"meta.json.txt", "meta.json.txt"}, {"a/b.txt", "a_b.txt"}}) {
        EXPECT_EQ(storedNameFor(QString::fromUtf8(display)), QString::fromUtf8(stored)) << display;
    }

    EXPECT_TRUE(isInside(QStringLiteral("/r/acc"), QStringLiteral("/r/acc/notes/x.json")));
    // Begins with the folder's text but steps out through "..", so comparing prefixes is not
    // enough.
    EXPECT_FALSE(isInside(QStringLiteral("/r/acc"), QStringLiteral("/r/acc/../x")));
    // Shares only the start of a segment. The folder itself does not count as inside either.
    EXPECT_FALSE(isInside(QStringLiteral("/r/acc"), QStringLiteral("/r/account/x")));
    EXPECT_FALSE(isInside(QStringLiteral("/r/acc"), QStringLiteral("/r/acc")));
}

} // namespace
