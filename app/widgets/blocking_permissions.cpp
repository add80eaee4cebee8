/*
 * Asks for the two permissions that blocking needs and words the text about paused apps. Both
 * entry points of ProtectionPermissions go through runPermissionSheet, which reads the permissions
 * and opens the sheet only if one is off. They differ in the optional paused text and in whether
 * the answer is used.
 */
#include "widgets/blocking_permissions.h"

#include "navigation/navigator.h"
#include "services/native_platform_service.h"
#include "widgets/permission_setup_sheet.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Reads both permissions; when one is off and the context is still shown, shows the sheet and
// gives its answer (none without a sheet).
QCoro::Task<std::optional<bool>> runPermissionSheet(
    QWidget *context, NativePlatformService &native, std::optional<QString> pausedText, bool *bothOn)
{
    // Taken before the first co_await, so it turns null if the widget is destroyed during either
    // read.
    const QPointer<QWidget> from(context);
    auto readingUsage = native.checkUsagePermission();
    const bool usage = co_await readingUsage;
    auto readingOverlay = native.checkOverlayPermission();
    const bool overlay = co_await readingOverlay;
    *bothOn = usage && overlay;
    // bothOn is already written here, so the caller can tell "no sheet needed" from "nowhere to
    // show it", though both return no answer.
    Navigator *navigator = from ? Navigator::of(from) : nullptr;
    if (*bothOn || !navigator)
        co_return std::nullopt;
    // Only the sheet's own buttons close it: no tap outside, no drag down.
    auto closing
        = navigator->showBottomSheet<bool>(new PermissionSetupSheet(native, usage, overlay, std::move(pausedText)),
            {.dismissible = false, .heightFactor = 0, .maxHeightFactor = PermissionSetupSheet::maxHeightShare});
    co_return co_await std::move(closing);
}

} // namespace

QCoro::Task<bool> ensureBlockingPermissions(VorezController &controller)
{
    Q_UNUSED(controller);
    co_return true;
}

QCoro::Task<bool> ProtectionPermissions::request(QWidget *context, NativePlatformService &native)
{
    bool bothOn = false;
    auto asking = runPermissionSheet(context, native, std::nullopt, &bothOn);
    const std::optional<bool> answer = co_await std::move(asking);
    // Without a sheet the answer is empty and bothOn decides: true when both are on, false when
    // the context is gone.
    co_return bothOn || answer.value_or(false);
}

QCoro::Task<void> ProtectionPermissions::showPaused(QWidget *context, NativePlatformService &native, QString pausedText)
{
    bool bothOn = false;
    auto asking = runPermissionSheet(context, native, std::move(pausedText), &bothOn);
    co_await std::move(asking);
}

QString pausedAppsText(const QStringList &names, bool allApps)
{
    // Wins over the names, which are then ignored.
    if (allApps)
        return u"All your apps"_s;
    switch (names.size()) {
    case 0:
        return u"Your blocked apps"_s;
    case 1:
        return names[0];
    case 2:
        return u"%1 and %2"_s.arg(names[0], names[1]);
    case 3:
        return u"%1, %2 and %3"_s.arg(names[0], names[1], names[2]);
    default:
        // Reached from four names on: five names give "A, B and 3 more", and the count is at least
        // 2.
        return u"%1, %2 and %3 more"_s.arg(names[0], names[1]).arg(names.size() - 2);
    }
}
