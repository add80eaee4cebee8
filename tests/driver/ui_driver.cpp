// Loaded into the program under test with LD_PRELOAD. Once the application object exists it
// answers line commands on the local socket named by STELLWICK_UI_DRIVER, so an end-to-end test
// presses, types and looks at the real program without any test code inside the program.
//
// A command is one line of tab-separated fields; the answer is one line, "ok" or "error", a tab
// and a text (line feeds in it written as "\n"). Selectors are an objectName or a shown text
// (widgetLookup::find).
//   find <selector>            the widget's description
//   text <selector>            its text (button, label or field)
//   click <selector>           a left click in its middle
//   check <selector>           a click on the checkable control of its row
//   type <selector> <text>     key presses of the text
//   key <selector> <key>       one key, named as QKeySequence names it ("Return", "Escape")
//   rect <selector>            its place in its window: "x y width height"
//   clickat <x> <y>            a left click on whatever the main window shows at that point of it,
//                              for views that paint their items instead of holding widgets
//   fire <name>                the timeout of the timer with this objectName, as if it were due,
//                              so a test never waits out a long delay
//   shot <path>                a PNG of the main window
//   screen <path>              a PNG of the whole screen
//   list                       every visible widget, topmost last

#include "widget_lookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class UiDriver final : public QObject
{
public:
    explicit UiDriver(const QString &socketName)
        : QObject(qApp)
    {
        QLocalServer::removeServer(socketName);
        if (!m_server.listen(socketName)) {
            qWarning("ui driver: cannot listen on %s", qPrintable(socketName));
            return;
        }
        connect(&m_server, &QLocalServer::newConnection, this, &UiDriver::accept);
    }

private:
    void accept()
    {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void readLines(QLocalSocket *socket)
    {
        while (socket->canReadLine()) {
            const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
            const QString answer = run(line.split(u'\t'));
            socket->write(QString(answer).replace(u'\n', u"\\n"_s).toUtf8() + '\n');
            socket->flush();
        }
    }

    // Presses and keys run on a later turn of the loop, after the answer has gone: a press that
    // opens a nested loop must not hold the answer back.
    template <typename Action> QString later(QWidget *widget, Action action)
    {
        QMetaObject::invokeMethod(
            this,
            [target = QPointer<QWidget>(widget), action] {
                if (target)
                    action(target.data());
            },
            Qt::QueuedConnection);
        return ok(widgetLookup::describe(widget));
    }

    static QString ok(const QString &text = {}) { return u"ok\t"_s + text; }
    static QString error(const QString &text) { return u"error\t"_s + text; }

    static QString textOf(const QWidget *widget)
    {
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            return button->text();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            return label->text();
        if (const auto *field = qobject_cast<const QLineEdit *>(widget))
            return field->text();
        return widget->accessibleName();
    }

    static QString save(const QPixmap &pixmap, const QString &path)
    {
        return !pixmap.isNull() && pixmap.save(path, "PNG") ? ok(path) : error(u"cannot save "_s + path);
    }

    // Any timer with a timeout signal: QTimer, or the program's own timers that follow its clock.
    QString fire(const QString &name)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QObject *timer : top->findChildren<QObject *>(name)) {
                if (timer->metaObject()->indexOfSignal("timeout()") < 0)
                    continue;
                QMetaObject::invokeMethod(timer, "timeout", Qt::QueuedConnection);
                return ok(name);
            }
        }
        return error(u"no timer named "_s + name);
    }

    QString clickAt(QPoint point)
    {
        QWidget *window = widgetLookup::mainWindow();
        QWidget *target = window ? window->childAt(point) : nullptr;
        if (!target)
            return error(u"nothing at %1,%2"_s.arg(point.x()).arg(point.y()));
        const QPoint local = target->mapFrom(window, point);
        QMetaObject::invokeMethod(
            this,
            [target = QPointer<QWidget>(target), local] {
                if (target)
                    QTest::mouseClick(target, Qt::LeftButton, {}, local);
            },
            Qt::QueuedConnection);
        return ok(widgetLookup::describe(target));
    }

    QString run(const QStringList &fields)
    {
        const QString command = fields.value(0);
        if (command == u"list") {
            QStringList lines;
            for (const QWidget *widget : widgetLookup::visibleWidgets())
                lines.append(widgetLookup::describe(widget));
            return ok(lines.join(u'\n'));
        }
        if (command == u"shot") {
            QWidget *window = widgetLookup::mainWindow();
            return window ? save(window->grab(), fields.value(1)) : error(u"no visible window"_s);
        }
        if (command == u"screen") {
            QScreen *screen = QGuiApplication::primaryScreen();
            return screen ? save(screen->grabWindow(0), fields.value(1)) : error(u"no screen"_s);
        }

        if (command == u"fire")
            return fire(fields.value(1));
        if (command == u"clickat")
            return clickAt(QPoint(fields.value(1).toInt(), fields.value(2).toInt()));

        QWidget *widget = widgetLookup::find(fields.value(1));
        if (!widget)
            return error(u"no visible widget named or showing \""_s + fields.value(1) + u'"');
        if (command == u"find")
            return ok(widgetLookup::describe(widget));
        if (command == u"text")
            return ok(textOf(widget));
        if (command == u"rect") {
            const QRect place(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
            return ok(u"%1 %2 %3 %4"_s.arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height()));
        }
        if (command == u"click")
            return later(widget, [](QWidget *target) { QTest::mouseClick(target, Qt::LeftButton); });
        if (command == u"check") {
            QAbstractButton *box = widgetLookup::checkableOf(widget);
            if (!box)
                return error(u"nothing checkable holds "_s + widgetLookup::describe(widget));
            return later(box, [](QWidget *target) { QTest::mouseClick(target, Qt::LeftButton); });
        }
        if (command == u"type") {
            const QString text = fields.value(2);
            return later(widget, [text](QWidget *target) { QTest::keyClicks(target, text); });
        }
        if (command == u"key") {
            const QKeySequence sequence = QKeySequence::fromString(fields.value(2));
            if (sequence.isEmpty())
                return error(u"unknown key "_s + fields.value(2));
            const QKeyCombination key = sequence[0];
            return later(
                widget, [key](QWidget *target) { QTest::keyClick(target, key.key(), key.keyboardModifiers()); });
        }
        return error(u"unknown command "_s + command);
    }

    QLocalServer m_server;
};

void startDriver()
{
    const QString socketName = qEnvironmentVariable("STELLWICK_UI_DRIVER");
    if (socketName.isEmpty())
        return;
    // The driver (and the sanitizer runtime preloaded before it) belongs to this process only:
    // the tools the program runs, such as gsettings, must start without them.
    qunsetenv("LD_PRELOAD");
    qunsetenv("STELLWICK_UI_DRIVER");
    // The application object is still being built: listen once its loop runs.
    QMetaObject::invokeMethod(
        qApp, [socketName] { new UiDriver(socketName); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
