/*
 * Shows the gated programs with today's opens and skips, and lets the user add or remove a program
 * and change its two daily limits. The controller owns the list; the screen holds only the last
 * loaded counts and minutes, and refresh() joins both into one tile per program. Tiles know
 * nothing of the controller: their buttons call back into the screen, which starts a coroutine
 * through run(). Saved changes come back through the controller's change signal, which leads to
 * refresh(), while loadStats() fetches new counts first and then refreshes. The coroutines hold a
 * QPointer to the screen and check it after a wait before they touch members again.
 */
#include "screens/limits/open_pause_screen.h"

#include "app_lifecycle.h"
#include "desktop/elided_line.h"
#include "models/daily_budget.h"
#include "navigation/popup_menu.h"
#include "platform/platform_caps.h"
#include "screens/limits/limit_parts.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/blocking/app_picker_sheet.h"
#include "widgets/blocking/limit_glyphs.h"
#include "widgets/blocking_permissions.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/glyph_button.h"
#include "widgets/icon_view.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString pauseErrorPrefix = u"[OpenPause] "_s;
// Menu value for "no limit". The real choices are all positive, so it cannot clash with one;
// chooseLimit() turns a negative choice into an empty optional before saving, and -1 itself is not
// stored.
constexpr int noLimit = -1;
const QList<int> openLimitChoices{3, 5, 10, 15, 20};
const QList<int> timeLimitChoices{10, 15, 30, 45, 60, 90, 120, 180};

QColor pauseWhite()
{
    return Qt::white;
}

QColor pauseFaintWhite()
{
    return QColor(255, 255, 255, 210);
}

QList<MenuItem> limitMenu(const QString &noneText, const QList<int> &choices, const std::function<QString(int)> &text,
    std::optional<int> current, const QString &key)
{
    // An empty current limit checks this first entry. In the loop an empty optional equals no
    // choice, so nothing else is checked then. A limit that is not among the choices, such as 7
    // opens, leaves the whole menu unchecked.
    QList<MenuItem> items{{.value = noLimit, .text = noneText, .checked = !current, .key = key + u"_none"_s}};
    for (int choice : choices) {
        items.append({.value = choice,
            .text = text(choice),
            .checked = current == choice,
            .key = key + u'_' + QString::number(choice)});
    }
    return items;
}

QList<MenuItem> pauseLimitMenu(std::optional<int> GatedApp::*limit, std::optional<int> current)
{
    // The member pointer says which limit is being edited, so one chooseLimit() serves both; a
    // pointer other than dailyOpenLimit gets the time menu.
    if (limit == &GatedApp::dailyOpenLimit) {
        return limitMenu(
            u"No open limit"_s, openLimitChoices,
            [](int opens) -> QString { return QString::number(opens) + u" opens a day"_s; }, current,
            u"open_pause_opens_item"_s);
    }
    return limitMenu(
        u"No time limit"_s, timeLimitChoices,
        [](int minutes) -> QString { return DailyBudget::format(minutes) + u" a day"_s; }, current,
        u"open_pause_time_item"_s);
}

} // namespace

// Builds the tile once with blank texts, which set() fills in later. The callbacks are copied out
// of the actions, so the caller's struct may go away after construction. The status colour is a
// function that reads m_warns each time it is asked, which is why set() can switch it without a
// new label.
GatedAppTile::GatedAppTile(const QString &package, const Actions &actions, QWidget *parent)
    : QWidget(parent)
    , m_package(package)
    , m_icon(new AppIcon({package, QString(), std::nullopt, 40, 10}))
    , m_name(new ElidedLine(Fonts::text(15, 700), &Desk::text))
    , m_status(new DeskTextLabel(QString(), Fonts::text(12.5),
          [this] { return m_warns ? QColor::fromRgba(Accent::amber) : Desk::mutedText(); }))
    , m_openLimit(new DeskButton(QString(), MaterialIcons::arrowDropDown, {}, std::nullopt, std::nullopt, 30))
    , m_timeLimit(new DeskButton(QString(), MaterialIcons::arrowDropDown, {}, std::nullopt, std::nullopt, 30))
    , m_remove(new GlyphButton(MaterialIcons::close, QString(), [this, remove = actions.remove] { remove(m_package); }))
{
    setObjectName(u"open_pause_tile_"_s + package);
    m_status->setObjectName(u"open_pause_status"_s);
    m_status->setWordWrap(true);
    m_openLimit->setObjectName(u"open_pause_open_limit"_s);
    m_openLimit->setToolTip(u"Daily open limit"_s);
    // The button passes itself as the anchor, so the menu opens under the button that was pressed.
    m_openLimit->setOnPressed([this, open = actions.openLimit] { open(m_package, m_openLimit); });
    m_timeLimit->setObjectName(u"open_pause_time_limit"_s);
    m_timeLimit->setToolTip(u"Daily time limit"_s);
    m_timeLimit->setOnPressed([this, open = actions.timeLimit] { open(m_package, m_timeLimit); });
    m_remove->setObjectName(u"open_pause_remove"_s);

    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(m_name);
    lines->addWidget(m_status);
    auto *menus = new QHBoxLayout;
    menus->setSpacing(8);
    menus->addWidget(m_openLimit);
    menus->addWidget(m_timeLimit);
    menus->addStretch(1);
    lines->addLayout(menus);
    row->addLayout(lines, 1);
    row->addWidget(m_remove, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DeskCard(body, std::nullopt, nullptr, QMargins(16, 16, 12, 16)));
}

void GatedAppTile::set(const GatedApp &app, const QString &emoji, const QString &status, bool usedUp)
{
    // Most notifications (one a second in a session) change nothing here: skip the relayouts.
    const Shown shown{app.appName, app.dailyOpenLimit, app.dailyMinutesLimit, emoji, status, usedUp};
    // m_shown is empty before the first call, so a new tile is filled in whatever the values are.
    // A value drawn below has to be part of Shown as well; otherwise a change in that value alone
    // would be skipped here.
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_icon->setDescription({m_package, emoji, std::nullopt, 40, 10});
    m_name->setText(app.appName);
    m_status->setText(status);
    // Font and colour change only when the warning flips. m_warns has to be set before
    // refreshColor(), because the label's colour function reads it.
    if (usedUp != m_warns) {
        m_warns = usedUp;
        m_status->setFont(Fonts::text(12.5, usedUp ? 700 : 400));
        m_status->refreshColor();
    }
    m_openLimit->setLabel(OpenPauseScreen::openLimitLabel(app.dailyOpenLimit));
    m_timeLimit->setLabel(OpenPauseScreen::timeLimitLabel(app.dailyMinutesLimit));
    const QString tip = u"Stop pausing "_s + app.appName;
    // The button shows only a glyph, so the accessible name is what tells a screen reader which
    // program it removes.
    m_remove->setToolTip(tip);
    m_remove->setAccessibleName(tip);
}

QString GatedAppTile::status() const
{
    return m_status->text();
}

// Builds the fixed parts once: intro card, today card, an empty tile column and the add button.
// The labels and the column must exist before the refresh() at the end, which writes to them
// without null checks.
OpenPauseScreen::OpenPauseScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_page(new LimitPage(u"Pause before opening"_s))
{
    setObjectName(u"open_pause_screen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    QVBoxLayout *column = m_page->column();

    auto *intro = new QWidget;
    auto *introRow = new QHBoxLayout(intro);
    introRow->setContentsMargins(0, 0, 0, 0);
    introRow->setSpacing(14);
    introRow->addWidget(new IconView(LimitGlyphs::pause, 26, QColor::fromRgba(0xFF14B8A6)), 0, Qt::AlignTop);
    auto *introLines = new QVBoxLayout;
    introLines->setSpacing(4);
    introLines->addWidget(limitLabel(u"A moment before you scroll"_s, Fonts::text(16, 800), &Desk::text));
    auto *introText = limitLabel(u"Every time one of these "_s + PlatformCaps::programNoun()
            + u" opens, Stellwick asks first, even when no session is running. Go back, open it for 5 min after a "
              u"short breath, or earn 10 min by solving one puzzle. Give an app a daily time limit and it closes for "
              u"the day once the time is used, even in the middle of an open."_s,
        Fonts::text(13.5), &Desk::mutedText, true);
    introText->setObjectName(u"open_pause_intro"_s);
    introLines->addWidget(introText);
    introRow->addLayout(introLines, 1);
    column->addWidget(new DeskCard(intro));

    auto *today = new QWidget;
    auto *halves = new QHBoxLayout(today);
    halves->setContentsMargins(0, 0, 0, 0);
    // Makes one half of the today card. The pointers are taken by reference so that the new labels
    // land in the screen's members; the key names the number, and the key with "_caption" names
    // the line under it.
    const auto half = [&halves](QLabel *&number, QLabel *&caption, const QString &key) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        number = limitLabel(QString(), Fonts::text(30, 800), &pauseWhite);
        number->setObjectName(key);
        caption = limitLabel(QString(), Fonts::text(13), &pauseFaintWhite);
        caption->setObjectName(key + u"_caption"_s);
        box->addWidget(number);
        box->addWidget(caption);
        halves->addLayout(box, 1);
    };
    half(m_skips, m_skipsCaption, u"open_pause_skips"_s);
    auto *divider = new QWidget;
    divider->setFixedWidth(1);
    // A plain child widget paints its Window colour only with auto fill on; without it the one
    // pixel line would not show.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, QColor(255, 255, 255, 70));
    divider->setPalette(dividerPalette);
    halves->addWidget(divider);
    halves->addSpacing(16);
    half(m_opens, m_opensCaption, u"open_pause_opens"_s);
    m_todayCard = new GradientCard(0xFF0D9488, 0xFF0891B2, today);
    m_todayCard->setObjectName(u"open_pause_today"_s);
    column->addWidget(m_todayCard);

    m_tileColumn = new QVBoxLayout;
    m_tileColumn->setSpacing(12);
    column->addLayout(m_tileColumn);

    auto *add = new DeskButton(
        PlatformCaps::programNoun() == u"programs"_s ? u"Add a program"_s : u"Add an app"_s, MaterialIcons::add,
        [this] { run(pickApp()); }, std::nullopt, std::nullopt, 52);
    add->setObjectName(u"open_pause_add"_s);
    column->addWidget(add);
    column->addStretch(1);

    // A change in the controller redraws from the counts already held; it does not load them
    // again. With this screen as the context object, the connection ends when the screen is
    // destroyed.
    connect(&m_controller, &ChangeNotifier::changed, this, &OpenPauseScreen::refresh);
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        // Coming back to the app reloads the counts, since refresh() alone would go on showing the
        // numbers from the last load.
        if (state == AppLifecycleState::resumed)
            run(loadStats());
    });
    // Draws the list at once with the counts still at their defaults; loadStats() refreshes again
    // when the real numbers arrive.
    refresh();
    run(loadStats());
}

// Picks one of three lines. With 4 opens, 2 skips and no time limit, or no known minutes, it reads
// "Today: opened 4 · skipped 2". With 12 minutes used of a limit of 30, "12 of" and the formatted
// limit come before the counts. At 30 used, the limit itself included, the counts give way to the
// used-up line.
QString OpenPauseScreen::statusLine(const GatedApp &app, int opened, int skipped, std::optional<int> used)
{
    const QString counts = u"opened "_s + QString::number(opened) + u" \u00b7 skipped "_s + QString::number(skipped);
    if (!app.dailyMinutesLimit || !used)
        return u"Today: "_s + counts;
    if (*used >= *app.dailyMinutesLimit)
        return u"Time used up today \u00b7 opens again tomorrow"_s;
    return u"Today: "_s + QString::number(*used) + u" of "_s + DailyBudget::format(*app.dailyMinutesLimit)
        + u" \u00b7 "_s + counts;
}

QString OpenPauseScreen::openLimitLabel(std::optional<int> limit)
{
    return limit ? u"Opens: "_s + QString::number(*limit) + u"/day"_s : u"Opens: no limit"_s;
}

QString OpenPauseScreen::timeLimitLabel(std::optional<int> limit)
{
    return limit ? u"Time: "_s + DailyBudget::format(*limit) + u"/day"_s : u"Time: no limit"_s;
}

QString OpenPauseScreen::skipsCaption(int skips)
{
    // Only exactly 1 takes the singular, so 0 reads "opens skipped today".
    return skips == 1 ? u"open skipped today"_s : u"opens skipped today"_s;
}

QString OpenPauseScreen::opensCaption(int opens)
{
    return opens == 1 ? u"time opened"_s : u"times opened"_s;
}

void OpenPauseScreen::run(QCoro::Task<void> task)
{
    // Button and signal handlers are not coroutines and cannot await, so they start their tasks
    // here, all with the same error prefix.
    guarded(std::move(task), pauseErrorPrefix);
}

// Looks the program up in the controller's list at the moment of the call and returns a copy,
// which stays valid when the list changes during a later wait. Empty means that the program is no
// longer gated.
std::optional<GatedApp> OpenPauseScreen::current(const QString &package) const
{
    for (const GatedApp &app : m_controller.gatedApps()) {
        if (app.packageName == package)
            return app;
    }
    return std::nullopt;
}

// Brings the tiles in line with the controller's list: a tile whose package is still gated is
// reused, a missing one is made, and leftovers are deleted. The today card is hidden while nothing
// is gated.
void OpenPauseScreen::refresh()
{
    const QList<GatedApp> gated = m_controller.gatedApps();
    m_todayCard->setVisible(!gated.isEmpty());
    const int skips = m_stats.totalSkips();
    const int opens = m_stats.totalOpens();
    m_skips->setText(QString::number(skips));
    m_skipsCaption->setText(skipsCaption(skips));
    m_opens->setText(QString::number(opens));
    m_opensCaption->setText(opensCaption(opens));

    // Tiles stay with their program (and its icon) while it stays gated.
    QList<GatedAppTile *> spare = m_tiles;
    QList<GatedAppTile *> tiles;
    const GatedAppTile::Actions actions{
        .openLimit = [this](const QString &package, QWidget *anchor) { run(chooseOpenLimit(package, anchor)); },
        .timeLimit = [this](const QString &package, QWidget *anchor) { run(chooseTimeLimit(package, anchor)); },
        .remove = [this](const QString &package) { run(m_controller.removeGatedApp(package)); },
    };
    for (const GatedApp &app : gated) {
        // A matched tile is taken out of spare, so what remains there after the loop belongs to
        // programs that are no longer gated.
        const auto found = std::find_if(
            spare.begin(), spare.end(), [&app](GatedAppTile *tile) { return tile->package() == app.packageName; });
        GatedAppTile *tile = nullptr;
        if (found != spare.end()) {
            tile = *found;
            spare.erase(found);
        } else {
            tile = new GatedAppTile(app.packageName, actions);
        }
        // Shown when the controller's app list has no entry for this package.
        QString emoji = u"📱"_s;
        for (const AppInfo &known : m_controller.apps()) {
            if (known.packageName == app.packageName) {
                emoji = known.iconEmoji;
                break;
            }
        }
        // A package missing from the map stays "unknown" instead of 0, so the status line leaves
        // the minutes out rather than claiming 0 used.
        const std::optional<int> used
            = m_minutes.contains(app.packageName) ? std::optional(m_minutes.value(app.packageName)) : std::nullopt;
        // The same test as in statusLine(), so the bold amber style and the used-up text appear
        // together. Change both or neither.
        const bool usedUp = app.dailyMinutesLimit && used && *used >= *app.dailyMinutesLimit;
        tile->set(app, emoji,
            statusLine(app, m_stats.opens.value(app.packageName), m_stats.skips.value(app.packageName), used), usedUp);
        tiles.append(tile);
    }
    // Deleting comes before the index pass: a deleted widget leaves its layout, and the positions
    // compared below then count only living tiles.
    qDeleteAll(spare);
    for (int index = 0; index < tiles.size(); ++index) {
        // Moves only what is out of place. With A B C on screen and C A B wanted, C goes from 2 to
        // 0, after which A and B already match. A new tile has index -1 and is inserted.
        if (m_tileColumn->indexOf(tiles.at(index)) != index) {
            m_tileColumn->removeWidget(tiles.at(index));
            m_tileColumn->insertWidget(index, tiles.at(index));
        }
    }
    m_tiles = tiles;
}

// Loads the counts and then the minutes, one after the other. The screen can be closed during
// either wait, so the pointer is checked after both.
QCoro::Task<void> OpenPauseScreen::loadStats()
{
    QPointer<OpenPauseScreen> self(this);
    VorezController &controller = m_controller;
    auto counting = controller.gateStatsToday();
    const GateStats stats = co_await std::move(counting);
    if (!self)
        co_return;
    auto timing = controller.gatedAppMinutesToday();
    const QMap<QString, int> minutes = co_await std::move(timing);
    if (!self)
        co_return;
    // Stored only when both results are in, so a refresh in between does not mix new counts with
    // old minutes.
    m_stats = stats;
    m_minutes = minutes;
    refresh();
}

// Adds a program in three steps: pick, permissions, save. Closing the picker or not getting the
// permissions ends it with nothing saved. The new tile is not made here; it comes with a later
// refresh().
QCoro::Task<void> OpenPauseScreen::pickApp()
{
    QList<AppInfo> candidates;
    for (const AppInfo &app : m_controller.apps()) {
        if (!m_controller.isGated(app.packageName))
            candidates.append(app);
    }
    // Sorts without regard to case, so "apple" comes before "Zoom". Being stable, it leaves apps
    // with equal names in the controller's order.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const AppInfo &left, const AppInfo &right) { return left.name.toLower() < right.name.toLower(); });
    QPointer<OpenPauseScreen> self(this);
    VorezController &controller = m_controller;
    auto picking = AppPickerSheet::show(this, std::move(candidates));
    const std::optional<AppInfo> picked = co_await std::move(picking);
    if (!picked || !self)
        co_return;
    auto permitting = ensureBlockingPermissions(controller);
    const bool permitted = co_await std::move(permitting);
    if (!permitted || !self)
        co_return;
    // Only package and name are given; the other fields, the two limits among them, keep the
    // defaults of GatedApp.
    auto saving = controller.saveGatedApp({.packageName = picked->packageName, .appName = picked->name});
    co_await std::move(saving);
}

QCoro::Task<void> OpenPauseScreen::chooseOpenLimit(QString package, QWidget *anchor)
{
    // The result is dropped because today's counts do not depend on the open limit; only the time
    // limit needs a reload.
    auto choosing = chooseLimit(std::move(package), anchor, &GatedApp::dailyOpenLimit);
    co_await std::move(choosing);
}

QCoro::Task<void> OpenPauseScreen::chooseTimeLimit(QString package, QWidget *anchor)
{
    QPointer<OpenPauseScreen> self(this);
    auto choosing = chooseLimit(std::move(package), anchor, &GatedApp::dailyMinutesLimit);
    const bool saved = co_await std::move(choosing);
    // A dismissed menu, or a program that has gone meanwhile, saves nothing and so needs no
    // reload.
    if (!saved || !self)
        co_return;
    auto loading = loadStats();
    co_await std::move(loading);
}

// The package is taken by value because the coroutine outlives the call that started it. The
// program is looked up twice: now for the menu's check mark, and after the wait for the record to
// save.
QCoro::Task<bool> OpenPauseScreen::chooseLimit(QString package, QWidget *anchor, std::optional<int> GatedApp::*limit)
{
    const std::optional<GatedApp> shown = current(package);
    if (!shown)
        co_return false;
    QPointer<OpenPauseScreen> self(this);
    VorezController &controller = m_controller;
    auto choosing = PopupMenu::showUnder<int>(anchor, pauseLimitMenu(limit, (*shown).*limit));
    const std::optional<int> choice = co_await std::move(choosing);
    // An empty choice means that the menu gave no value. The screen is checked before current() is
    // called on it.
    if (!choice || !self)
        co_return false;
    // The controller's record of this moment, so the other limit is kept as it is now.
    std::optional<GatedApp> record = current(package);
    // The program may have been removed while the menu was open; saving the earlier copy would
    // hand it back to the controller.
    if (!record)
        co_return false;
    (*record).*limit = *choice < 0 ? std::nullopt : std::optional(*choice);
    auto saving = controller.saveGatedApp(*record);
    co_await std::move(saving);
    co_return true;
}
