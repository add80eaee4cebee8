/*
 * Each test runs a document store on one real file and judges it by the answers of a store opened
 * on the same path. The first ends the writing store's scope before it reads back, the second puts
 * broken bytes in place before the store opens, and the third plants valid JSON in which some
 * entries are not objects. Calls are awaited one at a time, so each sees what the earlier ones
 * did.
 */
#include "await.h"
#include "platform/local_cloud_document_store.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class LocalCloudDocuments : public TestEnvironment
{
protected:
    QString path() const { return dataDir() + u'/' + LocalCloudDocumentStore::fileName; }
};

TEST_F(LocalCloudDocuments, AStoreMadeLaterReadsWhatTheLastOneKept)
{
    {
        LocalCloudDocumentStore store(path());
        awaitOrFail(store.set(u"users/a"_s, Json{{"name", "Ada"}}, false));
        // True as the last argument merges: the reread document holds the name written above
        // beside isOnboarded.
        awaitOrFail(store.set(u"users/a"_s, Json{{"isOnboarded", true}}, true));
        awaitOrFail(store.set(u"users/a/sessions/s1"_s, Json{{"minutes", 25}}, false));
        awaitOrFail(store.set(u"users/b"_s, Json{{"name", "Kit"}}, false));
        awaitOrFail(store.remove(u"users/b"_s));
    }
    LocalCloudDocumentStore reread(path());
    EXPECT_EQ(awaitOrFail(reread.get(u"users/a"_s)), (Json{{"name", "Ada"}, {"isOnboarded", true}}));
    EXPECT_EQ(awaitOrFail(reread.list(u"users/a/sessions"_s)), QStringList{u"s1"_s});
    EXPECT_FALSE(awaitOrFail(reread.get(u"users/b"_s)).has_value());
    EXPECT_EQ(
        QFile(path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
        << "the documents hold the user's profile";
}

TEST_F(LocalCloudDocuments, UnreadableDocumentsAreSetAsideNotOverwritten)
{
    // JSON cut off inside a word, valid JSON whose root is an array, and bytes that are not UTF-8.
    const QByteArray cases[]
        = {QByteArray("{\"users/a\": {\"isOnboarded\": tr"), QByteArray("[1, 2]"), QByteArray("\xff\xfe")};
    for (const QByteArray &bytes : cases) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        {
            LocalCloudDocumentStore store(path());
            EXPECT_FALSE(awaitOrFail(store.get(u"users/a"_s)).has_value());
            // This write goes to the original path, so the old bytes survive only if they were
            // moved away first.
            awaitOrFail(store.set(u"users/b"_s, Json{{"name", "Kit"}}, true));
        }
        const QStringList aside = QDir(dataDir()).entryList({LocalCloudDocumentStore::fileName + u".corrupt-*"_s});
        ASSERT_EQ(aside.size(), 1) << bytes.toStdString();
        QFile kept(dataDir() + u'/' + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        // The next case must again find exactly one file that matches the pattern.
        kept.remove();
        LocalCloudDocumentStore reread(path());
        EXPECT_EQ(awaitOrFail(reread.get(u"users/b"_s)), (Json{{"name", "Kit"}}));
    }
    EXPECT_TRUE(loggedStartingWith(u"[LocalCloudDocumentStore] unreadable documents moved aside to "_s));
}

// A document that is not an object is dropped, the others kept.
TEST_F(LocalCloudDocuments, EntriesThatAreNotDocumentsAreDropped)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"users/a": {"name": "Ada"}, "users/b": "text", "users/c": null, "users/d": [1]})");
    file.close();
    LocalCloudDocumentStore store(path());
    EXPECT_EQ(awaitOrFail(store.list(u"users"_s)), QStringList{u"a"_s});
}

} // namespace
