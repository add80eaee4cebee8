/*
 * Sets up and takes down what the page tests share, on top of the store fixture: the locale, the
 * filter request and a window holding a navigator with the page. The page keeps using the store
 * and the filter by reference, so the window has to go before either of them.
 */
#include "notes_page_fixture.h"

#include "desktop/notes/desktop_note_editor.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

void NotesPageTest::SetUp()
{
    NotesServiceTest::SetUp();
    // Fixes the number and date formats, so that expected texts do not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    filter = std::make_unique<NotesFilterRequest>();
}

void NotesPageTest::TearDown()
{
    window.reset();
    // Runs the deletions still pending while the store and the filter exist.
    settle();
    filter.reset();
    QLocale::setDefault(QLocale::c());
    NotesServiceTest::TearDown();
}

QList<Note> NotesPageTest::savedInTurn(int count)
{
    QList<Note> stored;
    for (int note = 0; note < count; ++note) {
        stored.append(saved(QStringLiteral("note %1").arg(note)));
        clock->advance(1000);
    }
    return stored;
}

void NotesPageTest::showPage(int width)
{
    window = std::make_unique<QWidget>();
    window->resize(width, 800);
    navigator = new Navigator(window.get());
    navigator->resize(window->size());
    page = new DesktopNotesPage(*notes, *filter);
    navigator->setHome(page);
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
}

QString NotesPageTest::labelText(const QString &key) const
{
    // A hidden label gives an empty text, just like a missing one.
    const auto *label = find<QLabel>(key);
    return label && label->isVisibleTo(window.get()) ? label->text() : QString();
}

void NotesPageTest::typeText(const QString &text)
{
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused) << "nothing has the keyboard focus";
    QTest::keyClicks(focused, text);
}

void NotesPageTest::flushEditor()
{
    ASSERT_TRUE(editor());
    awaitOrFail(editor()->flushNow());
}

void NotesPageTest::settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        // processEvents() alone does not run these deletions here, and handling one event may post
        // another, hence the rounds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
