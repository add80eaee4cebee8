#pragma once

#include "channels/method_call.h"
#include "channels/method_channel.h"
#include "models/notes/vault_file.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "notes_service_fixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

// The real notes store with files imported from its staging folder, and a window with a
// navigator whose first page opens the viewers, so pages, dialogs, menus and bars show as in
// the program.
class ViewerTest : public NotesServiceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Imports the bytes under the name, as the picker's copy in the staging folder would be.
    VaultFile store(const QString &name, const QByteArray &bytes);
    QString diskPath(const VaultFile &file) const { return *notes->fileOnDisk(file); }

    // Starts FileViewerScreen::open from the first page; it runs until the viewer closes.
    void openFile(const VaultFile &file);
    bool openEnded() const { return m_openEnded; }
    QWidget *topPage() const;
    template <typename T = QWidget> T *find(const QString &key) const { return window->findChild<T *>(key); }
    // A widget of the dialog or menu on top; none when a page is on top.
    template <typename T = QWidget> T *inDialog(const QString &key) const
    {
        const Route *top = navigator->topRoute();
        return top && top->kind() != RouteKind::page && top->content() ? top->content()->findChild<T *>(key) : nullptr;
    }
    QString snackText() const { return navigator->currentSnackBarText(); }
    void click(QWidget *widget);
    // The platform's side of the notes channel, as a phone answers it: every call is recorded.
    void answer(std::function<void(const MethodCall &, MethodReply)> handler);
    static void settle();

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    QWidget *home = nullptr;
    QList<MethodCall> calls;

private:
    QCoro::Task<void> runOpen(VaultFile file);

    int m_staged = 0;
    bool m_openEnded = false;
};
