/*
 * Builds and takes down the window in which the viewer tests run, and gives them ways to import
 * files, open them and let pending work finish. Opening is a coroutine that lasts as long as the
 * viewer, so it is started without being awaited, and a flag tells when it has ended. Much of the
 * interface works through posted events, which is why most steps end by settling.
 */
#include "viewer_fixture.h"

#include "channels/binary_messenger.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "services/notes/vault_platform.h"

#include <QApplication>
#include <QTest>

void ViewerTest::SetUp()
{
    NotesServiceTest::SetUp();
    // Sizes and counts are compared as text such as "1,234 lines", so the locale must not come
    // from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    open();
    window = std::make_unique<QWidget>();
    window->resize(1000, 760);
    navigator = new Navigator(window.get());
    navigator->resize(window->size());
    home = new QWidget;
    home->setObjectName(QStringLiteral("viewer_test_home"));
    navigator->setHome(home);
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
}

void ViewerTest::TearDown()
{
    // The window goes first, taking its navigator and pages along, and settling then runs what
    // they left queued while the messenger and the store still exist.
    window.reset();
    settle();
    BinaryMessenger::resetForTests();
    QLocale::setDefault(QLocale::c());
    NotesServiceTest::TearDown();
}

VaultFile ViewerTest::store(const QString &name, const QByteArray &bytes)
{
    // The running number keeps two files of one name apart in the staging folder, while the import
    // below gets the plain name.
    const QString path = *notes->stagingDir() + QStringLiteral("/") + QString::number(++m_staged) + u'_' + name;
    notes_files::write(path, bytes);
    const ImportResult result = awaitOk(notes->importFiles({IncomingFile{path, name, std::nullopt}}, std::nullopt,
        [](const VaultFile &, const IncomingFile &) -> QCoro::Task<DuplicateChoice> {
            co_return DuplicateChoice::keepBoth;
        }));
    EXPECT_EQ(result.saved.size(), 1) << name.toStdString();
    return result.saved.value(0);
}

// The file is taken by value because the coroutine outlives the caller's argument.
QCoro::Task<void> ViewerTest::runOpen(VaultFile file)
{
    m_openEnded = false;
    auto opening = FileViewerScreen::open(home, *notes, file);
    co_await std::move(opening);
    m_openEnded = true;
}

void ViewerTest::openFile(const VaultFile &file)
{
    runOpen(file);
    settle();
}

QWidget *ViewerTest::topPage() const
{
    const QList<Route *> routes = navigator->routes();
    // Walks from the top down and passes over dialogs and menus, so the page beneath an open
    // dialog is still found.
    for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
        if ((*it)->kind() == RouteKind::page)
            return (*it)->content();
    }
    return nullptr;
}

void ViewerTest::click(QWidget *widget)
{
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

void ViewerTest::answer(std::function<void(const MethodCall &, MethodReply)> handler)
{
    MethodChannel(VaultPlatform::channelName, BinaryMessenger::host())
        .setMethodCallHandler([this, handler](const MethodCall &call, MethodReply reply) {
            // Recorded before the handler runs, so the call is listed even if no reply is given.
            calls.append(call);
            handler(call, std::move(reply));
        });
}

void ViewerTest::settle()
{
    // Handling one event may post others, hence several rounds. Deferred deletes are sent
    // explicitly, as processEvents() alone may leave them waiting outside a running event loop.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
