/*
 * Builds and drives the window that the notes home tests share. SetUp fixes the time zone and
 * locale, showHome puts a new home screen in a navigator, and the remaining helpers send input to
 * it or find the list on the top page. The window borrows the store and the filter requests, so it
 * has to go before either of them.
 */
#include "notes_home_fixture.h"

#include "channels/binary_messenger.h"
#include "screens/notes/folder_screen.h"
#include "screens/notes/notes_home_screen.h"
#include "widgets/notes/vault_entry_slivers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

void NotesHomeTest::SetUp()
{
    // Set before the base SetUp and released after the base TearDown, so the store's whole life
    // falls within one time zone.
    zone = std::make_unique<LocalTimeZone>("Europe/Berlin");
    NotesServiceTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    filterRequests = std::make_unique<NotesFilterRequest>();
}

void NotesHomeTest::TearDown()
{
    // The home screen was given a reference to filterRequests, so the window goes first, and
    // settle then runs deletions still queued.
    window.reset();
    settle();
    filterRequests.reset();
    BinaryMessenger::resetForTests();
    QLocale::setDefault(QLocale::c());
    NotesServiceTest::TearDown();
    zone.reset();
}

void NotesHomeTest::showHome(int width)
{
    window = std::make_unique<QWidget>();
    window->resize(width, 860);
    // The window owns the navigator, so this pointer is stale after window.reset() until showHome
    // runs again.
    navigator = new Navigator(window.get());
    navigator->resize(window->size());
    home = new NotesHomeScreen(*notes, *filterRequests);
    navigator->setHome(home);
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
}

void NotesHomeTest::click(QWidget *widget)
{
    ASSERT_TRUE(widget);
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->click();
    else
        QTest::mouseClick(widget, Qt::LeftButton);
    settle();
}

VaultEntrySlivers *NotesHomeTest::list() const
{
    const Route *top = navigator->topRoute();
    // Only a folder page itself counts: with a sheet or dialog above it, the home's list is
    // returned.
    if (auto *folder = top ? qobject_cast<FolderScreen *>(top->content()) : nullptr)
        return folder->findChild<VaultEntrySlivers *>();
    return home->findChild<VaultEntrySlivers *>();
}

void NotesHomeTest::tap(const QString &entryId)
{
    const QRect rect = list()->entryRect(entryId);
    ASSERT_FALSE(rect.isNull()) << entryId.toStdString();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    settle();
}

void NotesHomeTest::longPress(const QString &entryId)
{
    const QRect rect = list()->entryRect(entryId);
    ASSERT_FALSE(rect.isNull()) << entryId.toStdString();
    // A right click stands in for the long press.
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, rect.center());
    settle();
}

void NotesHomeTest::typeSearch(const QString &text)
{
    auto *field = find<QLineEdit>(QStringLiteral("notes-search"));
    ASSERT_TRUE(field);
    field->setFocus();
    // Keys are added to the text already there, and the clock stays put: callers clear the field
    // first and advance the clock to make the search run.
    QTest::keyClicks(field, text);
}

void NotesHomeTest::answer(std::function<void(const MethodCall &, MethodReply)> handler)
{
    MethodChannel(QStringLiteral("com.kestrova.app/notes"), BinaryMessenger::host())
        .setMethodCallHandler([this, handler](const MethodCall &call, MethodReply reply) {
            calls.append(call);
            handler(call, std::move(reply));
        });
}

void NotesHomeTest::settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        // processEvents alone leaves deleteLater objects waiting when no event loop runs, so they
        // are flushed here. Further rounds catch events posted by the earlier ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
