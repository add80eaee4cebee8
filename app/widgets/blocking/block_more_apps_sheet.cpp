/*
 * Adds apps to the running session in two steps on one bottom sheet: pick the apps, then pick how
 * long. Taps write to a few members (selected packages, preset or custom length, busy flag), and
 * refresh() derives the look of both steps from them, so a handler changes the state first and
 * calls refresh() after. The summary and confirm() both take the length from chosenMinutes().
 * Confirming hands the selection to the controller, waits for it, closes the sheet and reports a
 * success in a snack bar.
 */
#include "widgets/blocking/block_more_apps_sheet.h"

#include "clock.h"
#include "models/hours_minutes_text.h"
#include "models/session_clock_text.h"
#include "navigation/navigator.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/app_row.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/filtered_rows.h"
#include "widgets/glyph_button.h"
#include "widgets/icon_view.h"

#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A marker kept in place of a preset's minutes. It must stay outside the real lengths, since
// chosenMinutes() swaps it for the time left in the session.
constexpr int untilAllUnlock = -1;
constexpr int customShortest = 15;
constexpr int customLongest = 720;
// The shortest and longest lengths must lie a whole number of steps apart, or the slider could not
// reach the longest one.
constexpr int customStep = 15;

const QList<std::pair<int, QString>> &blockMorePresets()
{
    static const QList<std::pair<int, QString>> presets{
        {30, u"30 min"_s}, {60, u"1 hour"_s}, {120, u"2 hours"_s}, {240, u"4 hours"_s}, {360, u"6 hours"_s}};
    return presets;
}

// The local time that many minutes from now, as the session views write clock times.
QString clockIn(int minutes)
{
    // Widened before multiplying, because the milliseconds of more than 35,791 minutes don't fit a
    // 32-bit int.
    return sessionClockText(Clock::nowMs() + qint64(minutes) * 60'000);
}

DeskTextLabel *wrappedLine(const QString &text, const QFont &font, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(text, font, std::move(color));
    label->setWordWrap(true);
    return label;
}

} // namespace

BlockMoreAppsSheet::BlockMoreAppsSheet(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(u"block_more_sheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    m_steps = new QStackedLayout;
    m_steps->addWidget(buildPickStep());
    m_steps->addWidget(buildTimeStep());
    column->addLayout(m_steps, 1);
    // Writes to widgets of both steps, so it can run only after both have been built.
    refresh();
}

QWidget *BlockMoreAppsSheet::buildPickStep()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new DeskTextLabel(u"Block another app"_s, Fonts::text(19, 800), &Desk::text));
    column->addWidget(wrappedLine(
        u"It joins this session. Apps already blocked keep their own timers."_s, Fonts::text(13.5), &Desk::mutedText));

    m_search = makeSheetSearchField(u"Search apps"_s);
    m_search->setObjectName(u"block_more_search"_s);
    column->addWidget(sheetSearchBox(m_search));
    connect(m_search, &QLineEdit::textChanged, this, &BlockMoreAppsSheet::refresh);

    // Every known program gets its row once, in name order; a search or a session change only
    // shows and hides them.
    QList<AppInfo> apps = m_controller.apps();
    // Compares without case; the stable sort leaves apps of the same name in the controller's
    // order.
    std::stable_sort(apps.begin(), apps.end(),
        [](const AppInfo &left, const AppInfo &right) { return left.name.toLower() < right.name.toLower(); });
    m_rows = new FilteredRows(u"No apps found"_s);
    m_rows->setMinimumHeight(220);
    for (const AppInfo &app : std::as_const(apps)) {
        auto *row = new AppRow(app, {.iconSize = 32, .iconRadius = 8, .categoryGlyph = true, .checkBox = true});
        row->setObjectName(u"block_more_app_"_s + app.packageName);
        connect(row, &QAbstractButton::clicked, this, [this, package = app.packageName] { toggle(package); });
        m_rows->addRow(row);
        // Kept in the same order as the rows in m_rows, because the filter in refresh() looks an
        // app up here by its row index.
        m_appRows.append(row);
    }
    column->addWidget(m_rows, 1);

    // Has no action yet; refresh() gives it one while at least one app is picked.
    m_next = new DeskPrimaryButton(
        u"Pick an app"_s, MaterialIcons::chevronRight, {}, std::nullopt, 48, QColor::fromRgba(Accent::blue));
    m_next->setObjectName(u"block_more_next"_s);
    column->addWidget(m_next);
    return step;
}

QWidget *BlockMoreAppsSheet::buildTimeStep()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *back = new GlyphButton(MaterialIcons::arrowBack, u"Back"_s, [this] { setStep(false); });
    back->setObjectName(u"block_more_back"_s);
    header->addWidget(back);
    header->addWidget(new DeskTextLabel(u"Block for how long?"_s, Fonts::text(19, 800), &Desk::text), 1);
    column->addLayout(header);

    m_chips = new QHBoxLayout;
    m_chips->setSpacing(8);
    // This stretch stays the last item and pushes the chips to the left. rebuildChips() counts on
    // it being there.
    m_chips->addStretch(1);
    column->addLayout(m_chips);

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    int cell = 0;
    for (const auto &[minutes, label] : blockMorePresets()) {
        auto *choice = new DeskChoice(label, false, [this, minutes] { choosePreset(minutes); });
        choice->setObjectName(u"block_more_minutes_"_s + QString::number(minutes));
        // Fills three columns row by row: the five presets take cells 0 to 4, and Custom follows
        // in cell 5, which is row 1, column 2.
        grid->addWidget(choice, cell / 3, cell % 3);
        m_presets.append({minutes, choice});
        ++cell;
    }
    // Leaves the preset value as it is; m_custom takes precedence over it until a preset is chosen
    // again.
    m_customChoice = new DeskChoice(u"Custom"_s, false, [this] {
        m_custom = true;
        refresh();
    });
    m_customChoice->setObjectName(u"block_more_custom"_s);
    grid->addWidget(m_customChoice, cell / 3, cell % 3);
    column->addLayout(grid);

    m_customRow = new QWidget;
    auto *customLine = new QHBoxLayout(m_customRow);
    customLine->setContentsMargins(0, 0, 0, 0);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(u"block_more_custom_slider"_s);
    // The slider counts steps, not minutes: (720 - 15) / 15 gives positions 0 to 47.
    m_slider->setRange(0, (customLongest - customShortest) / customStep);
    // Set before the signal is connected. Otherwise a change here would call refresh() while the
    // labels and buttons below don't exist yet.
    m_slider->setValue((m_customMinutes - customShortest) / customStep);
    connect(m_slider, &QSlider::valueChanged, this, [this](int division) {
        // Position 3 gives 15 + 3 * 15 = 60 minutes.
        m_customMinutes = customShortest + division * customStep;
        refresh();
    });
    customLine->addWidget(m_slider, 1);
    m_customText = new DeskTextLabel(QString(), Fonts::text(14, 700), &Desk::text);
    m_customText->setObjectName(u"block_more_custom_text"_s);
    m_customText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_customText->setMinimumWidth(64);
    customLine->addWidget(m_customText);
    column->addWidget(m_customRow);

    m_untilEnd = new DeskChoice(u"Until all apps unlock"_s, false, [this] { choosePreset(untilAllUnlock); });
    m_untilEnd->setObjectName(u"block_more_until_end"_s);
    column->addWidget(m_untilEnd);

    auto *summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(10);
    summaryRow->addWidget(new IconView(MaterialIcons::schedule, 20, Desk::mutedText()), 0, Qt::AlignTop);
    auto *summaryLines = new QVBoxLayout;
    summaryLines->setSpacing(2);
    m_summary = wrappedLine(QString(), Fonts::text(14, 700), &Desk::text);
    m_summary->setObjectName(u"block_more_summary"_s);
    summaryLines->addWidget(m_summary);
    summaryLines->addWidget(
        wrappedLine(u"Once added, it can't be unblocked early on its own."_s, Fonts::text(12.5), &Desk::mutedText));
    summaryRow->addLayout(summaryLines, 1);
    column->addLayout(summaryRow);
    column->addStretch(1);

    // The label stays empty until refresh() writes it from the picked names.
    m_confirm
        = new DeskPrimaryButton(QString(), MaterialIcons::lock, {}, std::nullopt, 48, QColor::fromRgba(Accent::blue));
    m_confirm->setObjectName(u"block_more_confirm"_s);
    column->addWidget(m_confirm);
    return step;
}

// Finishes when the sheet has closed, or at once without a navigator.
QCoro::Task<void> BlockMoreAppsSheet::show(QWidget *context, VorezController &controller)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    auto closing = navigator->showBottomSheet(new BlockMoreAppsSheet(controller), {.maxHeightFactor = 0.88});
    co_await std::move(closing);
}

// An empty result means that no length is picked. "Until all apps unlock" is worked out anew at
// each call, so it shrinks as the session runs and gives 0 once nothing is left.
std::optional<int> BlockMoreAppsSheet::chosenMinutes() const
{
    if (m_custom)
        return m_customMinutes;
    if (m_presetMinutes == untilAllUnlock)
        return sessionMinutesLeft();
    return m_presetMinutes;
}

int BlockMoreAppsSheet::sessionMinutesLeft() const
{
    const std::optional<VorezSession> &session = m_controller.activeSession();
    if (!session)
        return 0;
    const qint64 left = session->remainingMilliseconds();
    // Rounds up to whole minutes, so the time is not cut short: 61,000 ms gives 2 minutes, and a
    // single millisecond gives 1.
    return left <= 0 ? 0 : int((left + 59'999) / 60'000);
}

// Gives an empty string for a package the controller doesn't list. Callers supply their own
// fallback: names() says "App", a chip shows the package.
QString BlockMoreAppsSheet::nameOf(const QString &package) const
{
    for (const AppInfo &app : m_controller.apps()) {
        if (app.packageName == package)
            return app.name;
    }
    return {};
}

QString BlockMoreAppsSheet::names() const
{
    // An empty selection takes this branch too and reads "0 apps", so first() below has exactly
    // one element to return.
    if (m_selected.size() != 1)
        return QString::number(m_selected.size()) + u" apps"_s;
    const QString name = nameOf(m_selected.first());
    return name.isEmpty() ? u"App"_s : name;
}

QString BlockMoreAppsSheet::summary() const
{
    return m_summary->text();
}

QString BlockMoreAppsSheet::untilEndDetail() const
{
    // refresh() writes the detail even while the choice is hidden, so the hidden state has to be
    // checked first.
    return m_untilEnd->isHidden() ? QString() : m_untilEnd->detail();
}

bool BlockMoreAppsSheet::noAppsShown() const
{
    return m_rows->emptyShown();
}

QStringList BlockMoreAppsSheet::shownPackages() const
{
    QStringList shown;
    for (AppRow *row : m_appRows) {
        // Asks for the row's own hidden flag. isVisible() would be false for every row while the
        // time step covers this page.
        if (!row->isHidden())
            shown.append(row->app().packageName);
    }
    return shown;
}

void BlockMoreAppsSheet::toggle(const QString &package)
{
    // removeOne() reports whether the package was there, so one call both tests and unpicks. A
    // package is thus never listed twice, and the order of picking is kept for the chips.
    if (!m_selected.removeOne(package))
        m_selected.append(package);
    refresh();
}

void BlockMoreAppsSheet::setStep(bool timeStep)
{
    // Going back changes neither the picks nor the length, so both are still set on the next
    // visit.
    m_onTimeStep = timeStep;
    if (timeStep)
        rebuildChips();
    m_steps->setCurrentIndex(timeStep ? 1 : 0);
    refresh();
}

void BlockMoreAppsSheet::choosePreset(int minutes)
{
    m_custom = false;
    m_presetMinutes = minutes;
    refresh();
}

void BlockMoreAppsSheet::rebuildChips()
{
    // The picks are fixed while the time step shows, so the chips are made once per visit.
    while (m_chips->count() > 1) {
        // Takes chips from the front until only the stretch is left. Deleting a layout item
        // doesn't delete its widget, so the widget is deleted first, while the item can still name
        // it.
        QLayoutItem *item = m_chips->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const QString &package : std::as_const(m_selected)) {
        auto *chip = new QWidget;
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new AppIcon({package, QString(), MaterialIcons::apps, 20, std::nullopt}));
        const QString name = nameOf(package);
        line->addWidget(new DeskTextLabel(name.isEmpty() ? package : name, Fonts::text(13, 600), &Desk::text));
        // The rising index keeps the chips in picking order and ahead of the stretch.
        m_chips->insertWidget(at++, chip);
    }
}

// Brings every widget in line with the current state and can be called at any time after
// construction. Session data is read afresh on each call, so locked apps drop out of the list and
// the end time moves along.
void BlockMoreAppsSheet::refresh()
{
    const QStringList locked = m_controller.sessionLockedPackages();
    const QString needle = m_search->text().trimmed().toLower();
    m_rows->filter([&](qsizetype index) {
        const AppInfo &app = m_appRows.at(index)->app();
        // Apps the session already locks are left out even when the search matches them.
        return !locked.contains(app.packageName) && (needle.isEmpty() || app.name.toLower().contains(needle));
    });
    for (AppRow *row : std::as_const(m_appRows))
        row->setChecked(m_selected.contains(row->app().packageName));
    const bool picked = !m_selected.isEmpty();
    m_next->setLabel(picked ? u"Next \u00b7 choose time"_s : u"Pick an app"_s);
    // With nothing picked the button gets an empty function, so the time step can't be opened
    // without a selection.
    m_next->setOnPressed(picked ? std::function<void()>([this] { setStep(true); }) : std::function<void()>());

    for (const auto &[minutes, choice] : std::as_const(m_presets))
        choice->setSelected(!m_custom && m_presetMinutes == minutes);
    m_customChoice->setSelected(m_custom);
    m_customRow->setVisible(m_custom);
    m_customText->setText(hoursMinutesText(m_customMinutes));
    const int left = sessionMinutesLeft();
    // Offered only while the session has time left.
    m_untilEnd->setVisible(left > 0);
    m_untilEnd->setSelected(!m_custom && m_presetMinutes == untilAllUnlock);
    m_untilEnd->setDetail(hoursMinutesText(left) + u" \u00b7 ends at "_s + clockIn(left));
    const std::optional<int> chosen = chosenMinutes();
    m_summary->setText(chosen ? names() + u" stays blocked until "_s + clockIn(*chosen) : u"Pick how long"_s);
    m_confirm->setLabel(u"Block "_s + names());
    std::function<void()> onConfirm;
    // The action is withheld while an add is under way, so a second tap can't send the same apps
    // twice.
    if (chosen && !m_busy)
        onConfirm = [this] { guarded(confirm(), u"[BlockMoreApps] add error: "_s); };
    m_confirm->setOnPressed(onConfirm);
}

QCoro::Task<void> BlockMoreAppsSheet::confirm()
{
    // Checked again because time passes after the last refresh(): a session that has run out
    // meanwhile turns "until all apps unlock" into 0 minutes, which is refused here.
    const std::optional<int> minutes = chosenMinutes();
    if (!minutes || *minutes <= 0 || m_selected.isEmpty() || m_busy)
        co_return;
    // Set before the wait, and shown by refresh(), which takes the action off the button.
    m_busy = true;
    refresh();
    // Counted from the moment of confirming, before the wait.
    const QString message = names() + u" blocked until "_s + clockIn(*minutes);
    // The sheet can be dismissed and destroyed during the wait. Past that point the code uses only
    // these guarded pointers and the local message, not the sheet's members.
    QPointer<BlockMoreAppsSheet> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    auto adding = m_controller.addAppsToSession(m_selected, *minutes);
    const bool added = co_await std::move(adding);
    if (self && navigator) {
        // Removes the sheet's own route, since another one may have come on top during the wait
        // and a pop would take that instead. This happens whether or not the apps were added.
        if (Route *route = navigator->routeOf(self))
            navigator->removeRoute(route);
    }
    // Needs only the navigator, so the message also appears if the user closed the sheet before
    // the add finished.
    if (added && navigator) {
        auto showing = navigator->showSnackBar({.text = message});
        Q_UNUSED(showing);
    }
}

void BlockMoreAppsSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}
