#pragma once

#include "channels/method_channel.h"
#include "local_time_zone.h"
#include "models/notes/notes_filter.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "notes_service_fixture.h"
#include "screens/notes/notes_filter_request.h"
#include "screenshots.h"

#include <functional>
#include <memory>
#include <QWidget>

class NotesHomeScreen;
class VaultEntrySlivers;

// The phone notes home on the real store, in a phone-sized window with a navigator, so sheets,
// menus, dialogs and message bars show as in the program. The notes channel answers through
// `answer` when a test gives it a handler.
class NotesHomeTest : public NotesServiceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void showHome(int width = 400);
    template <typename T = QWidget> T *find(const QString &key) const { return window->findChild<T *>(key); }
    // A widget of the layer on top (page, sheet, dialog or menu).
    template <typename T = QWidget> T *onTop(const QString &key) const
    {
        const Route *top = navigator->topRoute();
        return top && top->content() ? top->content()->findChild<T *>(key) : nullptr;
    }
    QString snackText() const { return navigator->currentSnackBarText(); }
    void click(QWidget *widget);
    // The entry list of the page on top.
    VaultEntrySlivers *list() const;
    void tap(const QString &entryId);
    void longPress(const QString &entryId);
    void typeSearch(const QString &text);
    void answer(std::function<void(const MethodCall &, MethodReply)> handler);
    static void settle();

    std::unique_ptr<LocalTimeZone> zone;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    NotesHomeScreen *home = nullptr;
    std::unique_ptr<NotesFilterRequest> filterRequests;
    QList<MethodCall> calls;
};
