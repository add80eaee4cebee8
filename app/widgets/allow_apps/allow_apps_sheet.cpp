/*
 * Lets the user pick apps and hands the picks to the controller as allowed ones. The rows are
 * built once, in the constructor; after that refresh derives their visibility, their checks and
 * the confirm button from the search text, the controller and m_selection. A click goes through
 * toggle, which changes m_selection and refreshes. Confirming asks about distracting picks first,
 * then saves, closes the sheet and reports the outcome on the page below.
 */
#include "widgets/allow_apps/allow_apps_sheet.h"

#include "navigation/navigator.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/allow_apps/allow_app_row.h"
#include "widgets/allow_apps/allow_warning_dialog.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/filtered_rows.h"

#include <algorithm>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Gives a copy of the first match, or nullopt when the package is not in the list, so callers need
// a fallback.
std::optional<AppInfo> allowAppOf(const QList<AppInfo> &apps, const QString &package)
{
    for (const AppInfo &app : apps) {
        if (app.packageName == package)
            return app;
    }
    return std::nullopt;
}

} // namespace

AllowAppsSheet::AllowAppsSheet(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_search(makeSheetSearchField(u"Search apps"_s))
    , m_rows(new FilteredRows(u"No apps found"_s))
    , m_confirm(new CustomButton(QString(), {}, MaterialIcons::check))
{
    setObjectName(u"allow_apps_sheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    auto *title = new DeskTextLabel(u"Keep apps open"_s, Fonts::text(19, 800), &Desk::text);
    column->addWidget(title);
    auto *intro = new DeskTextLabel(
        u"When you block all apps, these stay open too. Pick only what you need, like ChatGPT for research."_s,
        Fonts::text(13.5), &Desk::mutedText);
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_search->setObjectName(u"allow_apps_search"_s);
    connect(m_search, &QLineEdit::textChanged, this, &AllowAppsSheet::refresh);
    column->addWidget(sheetSearchBox(m_search));

    // One row per app, in name order; the candidates of the moment are shown, the rest hidden.
    QList<AppInfo> apps = m_controller.apps();
    // Names are compared in lower case, and apps whose names compare equal keep the controller's
    // order.
    std::stable_sort(apps.begin(), apps.end(),
        [](const AppInfo &left, const AppInfo &right) { return left.name.toLower() < right.name.toLower(); });
    QSet<QString> seen;
    for (const AppInfo &app : std::as_const(apps)) {
        // A package listed twice gets one row, the first in name order; toggle and refresh
        // identify rows by package alone.
        if (seen.contains(app.packageName))
            continue;
        seen.insert(app.packageName);
        auto *row = new AllowAppRow(app);
        row->setObjectName(u"allow_apps_app_"_s + app.packageName);
        connect(row, &QAbstractButton::clicked, this, [this, package = app.packageName] { toggle(package); });
        m_rows->addRow(row);
        // Appended right along with the row, so index i means the same app in m_rowPackages and in
        // m_rows->rows(). refresh and candidates rely on this.
        m_rowPackages.append(app.packageName);
    }
    m_rows->setMinimumHeight(200);
    column->addWidget(m_rows, 1);
    m_confirm->setObjectName(u"allow_apps_confirm"_s);
    m_confirm->setFixedHeight(52);
    connect(
        m_confirm, &QAbstractButton::clicked, this, [this] { guarded(confirm(), u"[AllowAppsSheet] confirm: "_s); });
    column->addWidget(m_confirm);
    connect(&m_controller, &ChangeNotifier::changed, this, &AllowAppsSheet::refresh);
    // Has to come after the rows and the button are set up, since it reads and changes both.
    refresh();
}

QCoro::Task<void> AllowAppsSheet::show(QWidget *context, VorezController &controller)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    auto showing = navigator->showBottomSheet(new AllowAppsSheet(controller), {.maxHeightFactor = 0.88});
    co_await showing;
}

QStringList AllowAppsSheet::candidates() const
{
    QStringList shown;
    for (qsizetype index = 0; index < m_rowPackages.size(); ++index) {
        // isHidden looks at the row's own flag; isVisible would also be false while the sheet
        // itself is not on screen.
        if (!m_rows->rows().at(index)->isHidden())
            shown.append(m_rowPackages.at(index));
    }
    return shown;
}

void AllowAppsSheet::refresh()
{
    // A copy, so adding the allowed packages below leaves the controller's own set alone.
    QSet<QString> keptOpen = m_controller.essentialApps().packages;
    for (const QString &package : m_controller.phoneOnlyAllowedPackages())
        keptOpen.insert(package);
    const QString query = m_search->text().trimmed().toLower();
    m_rows->filter([&](qsizetype index) {
        const QString &package = m_rowPackages.at(index);
        if (keptOpen.contains(package))
            return false;
        // Matches any part of the name, ignoring case: " chat " finds "ChatGPT". The row sets its
        // accessible name to the app name.
        return query.isEmpty() || m_rows->rows().at(index)->accessibleName().toLower().contains(query);
    });
    // The only place where checks change. setChecked does not emit clicked, so this cannot run
    // toggle again. The cast holds because the constructor adds nothing but AllowAppRow.
    for (qsizetype index = 0; index < m_rowPackages.size(); ++index)
        static_cast<QAbstractButton *>(m_rows->rows().at(index))
            ->setChecked(m_selection.contains(m_rowPackages.at(index)));
    // Counts picks hidden by the search too, as filtering leaves m_selection untouched.
    const qsizetype count = m_selection.size();
    const QString label
        = count == 0 ? u"Pick an app"_s : u"Keep "_s + (count == 1 ? u"1 app"_s : u"%1 apps"_s.arg(count)) + u" open"_s;
    m_confirm->setText(label);
    m_confirm->setAccessibleName(label);
    m_confirm->setEnabled(count > 0 && !m_busy);
}

void AllowAppsSheet::toggle(const QString &package)
{
    if (m_selection.contains(package))
        m_selection.removeAll(package);
    else
        m_selection.append(package);
    refresh();
}

// One or two apps are named in full, as in "A and B"; three become "A and 2 more". A package
// without a known app is shown by its package name.
QString AllowAppsSheet::names(const QList<AppInfo> &apps, const QStringList &packages)
{
    QStringList shown;
    for (const QString &package : packages) {
        const std::optional<AppInfo> app = allowAppOf(apps, package);
        shown.append(app ? app->name : package);
    }
    if (shown.size() < 3)
        return shown.join(u" and "_s);
    return u"%1 and %2 more"_s.arg(shown.first()).arg(shown.size() - 1);
}

// The list is taken by value so that it lives as long as the coroutine. Nullopt means there was no
// answer, and confirm then stops.
QCoro::Task<std::optional<bool>> AllowAppsSheet::warn(QStringList packages)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new AllowWarningDialog(names(m_controller.apps(), packages), packages.size() == 1);
    auto asking = navigator->showDialog<bool>(dialog);
    co_return co_await asking;
}

QCoro::Task<void> AllowAppsSheet::confirm()
{
    if (m_selection.isEmpty() || m_busy)
        co_return;
    // The sheet can be destroyed during either wait below, so members are used after a wait only
    // once self has been checked.
    const QPointer<AllowAppsSheet> self(this);
    // Looked up before the save: the message shows on the page below once the sheet is closed.
    const QPointer<Navigator> navigator = Navigator::of(this);
    VorezController &controller = m_controller;
    QStringList picked = m_selection;
    QStringList distracting;
    for (const QString &package : std::as_const(picked)) {
        const std::optional<AppInfo> app = allowAppOf(controller.apps(), package);
        if (app && VorezController::isDistractingApp(*app))
            distracting.append(package);
    }
    if (!distracting.isEmpty()) {
        auto warning = warn(distracting);
        const std::optional<bool> allow = co_await warning;
        // No answer, or the sheet is gone: nothing is saved, and an open sheet keeps its
        // selection.
        if (!allow || !self)
            co_return;
        // Declining drops just the distracting picks: of A, B and C with B distracting, A and C
        // are still saved.
        if (!*allow) {
            for (const QString &package : std::as_const(distracting))
                picked.removeAll(package);
        }
    }
    // Each pick was distracting and declined, so the sheet closes without a save or a message.
    if (picked.isEmpty()) {
        if (navigator && navigator->routeOf(this))
            navigator->removeRoute(navigator->routeOf(this));
        co_return;
    }
    // Set before the save starts: the refresh disables the button, and the check at the top turns
    // away a second run.
    m_busy = true;
    refresh();
    // Put together before the wait, while the sheet's members can still be used.
    const QString named = names(controller.apps(), picked);
    auto adding = controller.addPhoneOnlyAllowed(picked);
    const bool added = co_await adding;
    if (!navigator)
        co_return;
    // If the sheet is already gone there is no route to remove, but the message below still
    // appears.
    if (self && navigator->routeOf(this))
        navigator->removeRoute(navigator->routeOf(this));
    navigator->showSnackBar(SnackBar{.text = added ? named + u" will stay open when you block all apps"_s
                                                   : u"You can add apps once this session ends."_s});
}

void AllowAppsSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}
