/*
 * Runs the account actions of the settings page as coroutines: editing the name, logging out and
 * deleting the account. The page can be destroyed while an action waits, so logging out and
 * deleting hold guarded pointers and check them after each wait. A sign-out error goes on to the
 * caller, while a failed deletion is turned into a snack bar.
 */
#include "navigation/app_keys.h"
#include "navigation/navigator.h"
#include "screens/settings/settings_dialogs.h"
#include "screens/settings/settings_screen.h"
#include "screens/settings/settings_texts.h"
#include "services/account_deletion_exception.h"
#include "services/auth_service.h"
#include "state/vorez_controller.h"
#include "widgets/profile_avatar_button/avatar_identity.h"

#include <QPointer>

QCoro::Task<void> SettingsScreen::showEditProfileDialog()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    const std::optional<UserProfile> user = m_controller.user();
    const QString name = user ? user->name.trimmed() : QString();
    auto closing = navigator->showDialog(new EditProfileDialog(m_controller, AvatarIdentity::of(m_controller), name));
    co_await closing;
}

QCoro::Task<void> SettingsScreen::logOut()
{
    if (m_signingOut)
        co_return;
    if (m_controller.isSessionActive()) {
        if (Navigator *navigator = Navigator::of(this))
            auto shown = navigator->showSnackBar(
                SnackBar{QStringLiteral("End your vorez session before logging out"), {}, 4000});
        co_return;
    }
    // Set before the first wait, so a second tap during the sign-out returns at the top.
    m_signingOut = true;
    const QPointer<SettingsScreen> self(this);
    // Looked up before the wait, since the page may be gone afterwards and could not be asked for
    // its navigator any more.
    const QPointer<Navigator> root(AppKeys::navigator() ? AppKeys::navigator() : Navigator::of(this));
    try {
        auto signingOut = AuthService::instance().signOut();
        co_await signingOut;
    } catch (...) {
        if (self)
            m_signingOut = false;
        throw;
    }
    if (root)
        root->popToFirst();
    // Going back to the first route can destroy this page, so the guard is tested again before the
    // member is written.
    if (self)
        m_signingOut = false;
}

QCoro::Task<void> SettingsScreen::confirmDeleteAccount()
{
    const QPointer<Navigator> navigator(Navigator::of(this));
    if (!navigator)
        co_return;
    const QPointer<SettingsScreen> self(this);
    auto asking = navigator->showDialog<bool>(new DeleteAccountConfirmDialog);
    const std::optional<bool> answer = co_await asking;
    // An empty answer counts as no, and the page or its navigator may have gone while the question
    // was open.
    if (!answer.value_or(false) || !self || !navigator)
        co_return;

    // The dialog's own route: whatever is pushed above it meanwhile, this one is the one to close.
    const QPointer<Route> progress(
        navigator->pushRoute(RouteKind::dialog, new DeletingAccountDialog, RouteOptions{.dismissible = false}));
    progress->setPopHandler([] {});
    QString failure;
    try {
        auto deleting = AuthService::instance().deleteAccount();
        co_await deleting;
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (navigator && progress)
        navigator->removeRoute(progress);
    if (!self || !isShown())
        co_return;
    // The marker is 11 characters long, so "Exception: no network" is shown as "no network"; a
    // message without it stays as it is.
    const qsizetype prefix = failure.indexOf(QStringLiteral("Exception: "));
    if (prefix >= 0)
        failure.remove(prefix, 11);
    if (navigator)
        auto shown = navigator->showSnackBar(SnackBar{failure, QColor::fromRgba(0xFFEF4444), 4000});
}
