/*
 * Lets the user see and change the daily screen-time budget, on cards that are built once and then
 * refilled. An action copies the controller's current budget, changes a field and passes the copy
 * to save(), which stores it and reloads today's status. refresh() reads the budget from the
 * controller again and joins it with the loaded m_status and m_history. It runs on the
 * controller's change signal and after a load, so the widgets must exist before its first call.
 * The waiting work is done in coroutines that hold a QPointer, because the screen can be deleted
 * while they are suspended.
 */
#include "screens/limits/daily_limit_screen.h"

#include "app_lifecycle.h"
#include "clock_timer.h"
#include "desktop/elided_line.h"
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
#include "widgets/desk/desk_choice.h"
#include "widgets/glyph_button.h"
#include "widgets/icon_view.h"
#include "widgets/toggle_switch.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One minute in milliseconds, the time between two timed reloads of today's status.
constexpr int limitReloadMs = 60'000;
// Minutes per press of a stepper button. A limit of 60 becomes 75, which equals no preset, so no
// chip is selected after that press.
constexpr int limitStep = 15;
// In minutes, so one to five hours. A tap passes through the same clamp in setLimit() as the
// stepper does.
const QList<int> limitPresets{60, 120, 180, 240, 300};
const QString limitErrorPrefix = u"[DailyLimit] "_s;

// A function and not a constant because limitLabel() is given a pointer to a colour function, as
// with Desk::text.
QColor whiteText()
{
    return Qt::white;
}

// White at an alpha of 200 out of 255, about 78 percent. It is passed to labels as a function and
// called directly where an icon needs the colour itself.
QColor faintWhite()
{
    return QColor(255, 255, 255, 200);
}

// One program that never counts: its icon, its name and the × that counts it again.
class AllowedRow final : public QWidget
{
public:
    // The row starts with an empty name and no emoji, so set() has to follow before it is shown.
    // The click handler reads m_id from the row when pressed, and hands it to onRemove; the row
    // does not remove itself, it goes when a later refresh no longer finds its id in the budget.
    AllowedRow(const QString &id, std::function<void(const QString &)> onRemove)
        : m_id(id)
        , m_icon(new AppIcon({id, QString(), std::nullopt, 32, 8}))
        , m_name(new ElidedLine(Fonts::text(14, 600), &Desk::text))
        , m_remove(new GlyphButton(
              MaterialIcons::close, QString(), [this, onRemove = std::move(onRemove)] { onRemove(m_id); }))
    {
        setObjectName(u"daily_limit_allowed_"_s + id);
        m_remove->setObjectName(u"daily_limit_count_again_"_s + id);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(12);
        row->addWidget(m_icon);
        row->addWidget(m_name, 1);
        row->addWidget(m_remove);
    }

    const QString &id() const { return m_id; }

    // Called at every refresh for new and reused rows alike, because the name and emoji come from
    // the controller's app list and can differ from the last time. The button's tip holds the name
    // too, so it is rebuilt here.
    void set(const QString &name, const QString &emoji)
    {
        m_icon->setDescription({m_id, emoji, std::nullopt, 32, 8});
        m_name->setText(name);
        const QString tip = u"Count "_s + name + u" again"_s;
        m_remove->setToolTip(tip);
        m_remove->setAccessibleName(tip);
    }

private:
    QString m_id;
    AppIcon *m_icon;
    ElidedLine *m_name;
    GlyphButton *m_remove;
};

} // namespace

// The initialiser of m_page reads m_phone, which works because m_phone is declared first in the
// class; keep that order. The build methods must all run before refresh(), since it uses the
// widget pointers they fill in. The first refresh() shows the budget at once, and the two loads
// started after it fill in the status and the history when they finish.
DailyLimitScreen::DailyLimitScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_reload(new ClockTimer(this))
    , m_phone(!PlatformCaps::isDesktop())
    , m_page(new LimitPage(m_phone ? u"Daily phone limit"_s : u"Daily limit"_s))
{
    setObjectName(u"daily_limit_screen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    QVBoxLayout *column = m_page->column();
    column->addWidget(buildToday());
    column->addWidget(buildSwitch());
    column->addWidget(buildLimit());
    column->addWidget(buildStrict());
    column->addWidget(buildNeverCounted());
    column->addWidget(buildWeek());
    column->addWidget(buildHowItWorks());
    column->addStretch(1);

    // A change signal only redraws with the status already held. Fresh minutes come from
    // loadStatus(), which save(), the timer and a resume start themselves.
    connect(&m_controller, &ChangeNotifier::changed, this, &DailyLimitScreen::refresh);
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            run(loadStatus());
    });
    connect(m_reload, &ClockTimer::timeout, this, [this] { run(loadStatus()); });
    m_reload->setTimerType(Qt::CoarseTimer); // a wake-up shared with others is enough here
    m_reload->start(limitReloadMs);
    refresh();
    run(loadStatus());
    run(loadHistory());
}

// Starts a coroutine from code that cannot wait, such as a click handler or the constructor. A
// coroutine that is itself awaited, like save() inside setLimitEnabled(), needs no run() of its
// own: its exception passes through the co_await to the outer task.
void DailyLimitScreen::run(QCoro::Task<void> task)
{
    guarded(std::move(task), limitErrorPrefix);
}

// The labels start empty and are filled by refresh(). They use the two white colour functions
// because the gradient behind them is a fixed pair of blues.
QWidget *DailyLimitScreen::buildToday()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new IconView(LimitGlyphs::hourglass, 16, faintWhite()));
    header->addWidget(limitLabel(u"TODAY"_s, Fonts::text(11, 900, 1.1), &faintWhite), 1);
    column->addLayout(header);
    m_todayTitle = limitLabel(QString(), Fonts::text(26, 800), &whiteText, true);
    m_todayTitle->setObjectName(u"daily_limit_today_title"_s);
    column->addWidget(m_todayTitle);
    m_todayBody = limitLabel(QString(), Fonts::text(13.5), &faintWhite, true);
    m_todayBody->setObjectName(u"daily_limit_today_body"_s);
    column->addWidget(m_todayBody);
    m_todayBar = new ShareBar(8, QColor(255, 255, 255, 50));
    m_todayBar->setObjectName(u"daily_limit_today_bar"_s);
    column->addWidget(m_todayBar);
    return new GradientCard(0xFF0066FF, 0xFF2563EB, content);
}

QWidget *DailyLimitScreen::buildSwitch()
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconView(MaterialIcons::timer, 24, QColor::fromRgba(Accent::blue)));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_switchTitle
        = limitLabel(u"Limit my "_s + PlatformCaps::deviceNoun() + u" time"_s, Fonts::text(15, 700), &Desk::text, true);
    m_switchSubtitle = limitLabel(QString(), Fonts::text(13), &Desk::mutedText, true);
    m_switchSubtitle->setObjectName(u"daily_limit_switch_subtitle"_s);
    lines->addWidget(m_switchTitle);
    lines->addWidget(m_switchSubtitle);
    row->addLayout(lines, 1);
    m_switch = new ToggleSwitch;
    m_switch->setObjectName(u"daily_limit_switch"_s);
    m_switch->setAccessibleName(m_switchTitle->text());
    // Uses clicked, which a button emits for a user's press but not for setChecked(). With
    // toggled, the setChecked() in refresh() would start a save of its own.
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) { run(setLimitEnabled(on)); });
    row->addWidget(m_switch);
    return new DeskCard(content);
}

// Builds the stepper, the preset chips and the suggestion box. All three ways to choose a limit
// end in setLimit(), so the range is enforced in one place.
QWidget *DailyLimitScreen::buildLimit()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(limitHeading(u"DAILY LIMIT"_s));
    auto *stepper = new QHBoxLayout;
    // The limit is read from the controller at the moment of the press, not from the label or a
    // captured value, so presses after a change elsewhere start from the current limit.
    m_less = new GlyphButton(
        LimitGlyphs::remove, u"Less time"_s, [this] { setLimit(m_controller.dailyBudget().limitMinutes - limitStep); },
        44);
    m_less->setObjectName(u"daily_limit_less"_s);
    m_more = new GlyphButton(
        MaterialIcons::add, u"More time"_s, [this] { setLimit(m_controller.dailyBudget().limitMinutes + limitStep); },
        44);
    m_more->setObjectName(u"daily_limit_more"_s);
    m_limitValue = limitLabel(QString(), Fonts::text(30, 800), &Desk::text);
    m_limitValue->setObjectName(u"daily_limit_value"_s);
    m_limitValue->setAlignment(Qt::AlignCenter);
    stepper->addWidget(m_less);
    stepper->addWidget(m_limitValue, 1);
    stepper->addWidget(m_more);
    column->addLayout(stepper);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (int minutes : limitPresets) {
        // The minutes are captured by value because the loop variable is gone by the time the chip
        // is pressed.
        auto *chip = new DeskChoice(DailyBudget::format(minutes), false, [this, minutes] { setLimit(minutes); });
        chip->setObjectName(u"daily_limit_preset_"_s + QString::number(minutes));
        chips->addWidget(chip);
        // Keeps the minutes beside the chip so that refresh() can select the one that equals the
        // limit.
        m_presets.append({minutes, chip});
    }
    chips->addStretch(1);
    column->addLayout(chips);

    m_suggestion = new QWidget;
    m_suggestion->setObjectName(u"daily_limit_suggestion"_s);
    auto *suggestion = new QVBoxLayout(m_suggestion);
    suggestion->setContentsMargins(14, 12, 14, 12);
    m_suggestionText = limitLabel(QString(), Fonts::text(13.5), &Desk::text, true);
    m_suggestionText->setObjectName(u"daily_limit_suggestion_text"_s);
    suggestion->addWidget(m_suggestionText);
    // Has no label and no action yet. refresh() sets both, and shows the button only when there is
    // a suggestion that differs from the present limit.
    m_useSuggestion = new DeskButton(QString(), std::nullopt, {}, QColor::fromRgba(Accent::green), std::nullopt, 34);
    m_useSuggestion->setObjectName(u"daily_limit_use_suggestion"_s);
    suggestion->addWidget(m_useSuggestion, 0, Qt::AlignLeft);
    // A plain child widget does not paint its palette's Window colour unless this is on; without
    // it the green tint set below would not show.
    m_suggestion->setAutoFillBackground(true);
    QPalette tint = m_suggestion->palette();
    QColor green = QColor::fromRgba(Accent::green);
    green.setAlphaF(0.12);
    tint.setColor(QPalette::Window, green);
    m_suggestion->setPalette(tint);
    column->addWidget(m_suggestion);
    m_limitCard = new DeskCard(content);
    return m_limitCard;
}

// The card is kept in m_strictCard so that refresh() can hide it while the limit is off. The
// strict setting itself stays in the budget meanwhile.
QWidget *DailyLimitScreen::buildStrict()
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconView(MaterialIcons::lock, 24, QColor::fromRgba(Accent::amber)));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(limitLabel(u"Strict"_s, Fonts::text(15, 700), &Desk::text));
    lines->addWidget(limitLabel(
        u"No extra time once it's used up. It starts again at midnight."_s, Fonts::text(13), &Desk::mutedText, true));
    row->addLayout(lines, 1);
    m_strict = new ToggleSwitch;
    m_strict->setObjectName(u"daily_limit_strict"_s);
    m_strict->setAccessibleName(u"Strict"_s);
    connect(m_strict, &QAbstractButton::clicked, this, [this](bool on) {
        // The whole budget is saved at once, so a copy of the current one is taken and only this
        // field is changed. Starting from a new DailyBudget would lose the limit and the allowed
        // programs.
        DailyBudget budget = m_controller.dailyBudget();
        budget.strict = on;
        run(save(budget));
    });
    row->addWidget(m_strict);
    m_strictCard = new DeskCard(content);
    return m_strictCard;
}

QWidget *DailyLimitScreen::buildNeverCounted()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(limitHeading(u"NEVER COUNTED"_s));
    m_neverText = limitLabel(QString(), Fonts::text(13.5), &Desk::mutedText, true);
    m_neverText->setObjectName(u"daily_limit_never_counted_text"_s);
    column->addWidget(m_neverText);
    // May hold AllowedRow widgets only. refreshAllowedRows() casts each item's widget without a
    // check, so a label, spacer or stretch added here would break it.
    m_allowedColumn = new QVBoxLayout;
    m_allowedColumn->setSpacing(4);
    column->addLayout(m_allowedColumn);
    auto *add = new DeskButton(
        m_phone ? u"Add an app that never counts"_s : u"Add a program that never counts"_s, MaterialIcons::add,
        [this] { run(addAllowed()); }, std::nullopt, std::nullopt, 40);
    add->setObjectName(u"daily_limit_add_allowed"_s);
    column->addWidget(add, 0, Qt::AlignLeft);
    m_neverCard = new DeskCard(content);
    return m_neverCard;
}

// The title and summary are empty and the chart has no bars until refresh() sets them from
// m_history. The card stays hidden as long as the history has no day with minutes.
QWidget *DailyLimitScreen::buildWeek()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_weekTitle = limitHeading(QString());
    m_weekTitle->setObjectName(u"daily_limit_week_title"_s);
    column->addWidget(m_weekTitle);
    m_weekSummary = limitLabel(QString(), Fonts::text(14, 700), &Desk::text, true);
    m_weekSummary->setObjectName(u"daily_limit_week_summary"_s);
    column->addWidget(m_weekSummary);
    m_chart = new WeekChart;
    m_chart->setObjectName(u"daily_limit_week_chart"_s);
    column->addWidget(m_chart);
    m_weekCard = new DeskCard(content);
    m_weekCard->setObjectName(u"daily_limit_week"_s);
    return m_weekCard;
}

QWidget *DailyLimitScreen::buildHowItWorks()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(4, 4, 4, 0);
    column->setSpacing(8);
    column->addWidget(limitHeading(u"HOW IT WORKS"_s));
    for (const QString &line : DailyLimitTexts::howItWorks(m_phone))
        column->addWidget(limitLabel(u"\u2022  "_s + line, Fonts::text(13.5), &Desk::mutedText, true));
    return box;
}

// Refills every changing widget and saves nothing. It may run before either load has finished: it
// then shows what DailyLimitTexts makes of the initial status and an empty history. Being cheap to
// repeat matters less than being complete, so a new widget that depends on the budget, status or
// history must be updated here.
void DailyLimitScreen::refresh()
{
    const DailyBudget &budget = m_controller.dailyBudget();
    const DailyLimitTexts::Today today = DailyLimitTexts::today(budget, m_status, m_phone);
    m_todayTitle->setText(today.title);
    m_todayBody->setText(today.body);
    // A fill is present only with the limit on and today's time known. In the other cases the bar
    // is hidden, and the 0 passed below is just a placeholder.
    m_todayBar->setVisible(today.fill.has_value());
    m_todayBar->set(today.fill.value_or(0), QColor::fromRgba(today.barColor));

    m_switchSubtitle->setText(budget.enabled ? QString(DailyBudget::format(budget.limitMinutes) + u" a day for all "_s
                                  + PlatformCaps::programNoun() + u" together"_s)
                                             : u"Set one daily limit for all your "_s + PlatformCaps::programNoun());
    // Also undoes a press that was not carried out: the switch flips by itself when clicked, and
    // this sets it back to the stored value.
    m_switch->setChecked(budget.enabled);

    m_limitCard->setVisible(budget.enabled);
    m_strictCard->setVisible(budget.enabled);
    m_neverCard->setVisible(budget.enabled);
    m_limitValue->setText(DailyBudget::format(budget.limitMinutes));
    // At either end the matching button is disabled. Between the ends a step may still overshoot,
    // and setLimit() then stops it at the bound.
    m_less->setEnabled(budget.limitMinutes > DailyBudget::minLimit);
    m_more->setEnabled(budget.limitMinutes < DailyBudget::maxLimit);
    // as_const keeps the range loop from detaching the Qt list, which a non-const begin() can do.
    for (const auto &[minutes, chip] : std::as_const(m_presets))
        chip->setSelected(minutes == budget.limitMinutes);
    const std::optional<QString> suggestionText = DailyLimitTexts::suggestionText(m_history);
    // The text shows the average and the button offers the suggested limit, so they are two
    // separate numbers. The box can be visible without its button, when the suggestion is already
    // the limit in use.
    const std::optional<int> suggestion = DailyBudget::suggestFrom(m_history);
    m_suggestion->setVisible(suggestionText.has_value());
    m_suggestionText->setText(suggestionText.value_or(QString()));
    const bool offerUse = suggestion && *suggestion != budget.limitMinutes;
    m_useSuggestion->setVisible(offerUse);
    if (offerUse) {
        m_useSuggestion->setLabel(u"Use "_s + DailyBudget::format(*suggestion));
        // The handler is replaced at each refresh that offers a suggestion, with the minutes
        // captured by value, so the press applies the same number the label shows.
        m_useSuggestion->setOnPressed([this, minutes = *suggestion] { setLimit(minutes); });
    }
    m_strict->setChecked(budget.strict);

    QStringList payments;
    for (const EssentialApp &app : m_controller.essentialApps().payments)
        payments.append(app.name);
    m_neverText->setText(DailyLimitTexts::neverCountedText(m_phone, payments));
    refreshAllowedRows(budget);

    m_weekCard->setVisible(DailyLimitTexts::hasCountedDay(m_history));
    m_weekTitle->setText(DailyLimitTexts::weekTitle(m_history));
    m_weekSummary->setText(DailyLimitTexts::weekSummary(budget, m_history));
    m_chart->setBars(DailyLimitTexts::weekBars(budget, m_history));
}

// Matches the rows in the layout to the allowed ids in three steps: gather the present rows by id,
// take or create one for each id in budget order, then delete the leftovers and put the rest in
// place. Reusing a row avoids building its icon anew at each refresh.
void DailyLimitScreen::refreshAllowedRows(const DailyBudget &budget)
{
    // Rows stay with their program (and its icon) for as long as it stays in the list.
    QMultiHash<QString, QWidget *> spare;
    // Only collects the rows; they stay in the layout for now, so the indexes do not shift during
    // the loop.
    for (int index = 0; index < m_allowedColumn->count(); ++index) {
        QWidget *row = m_allowedColumn->itemAt(index)->widget();
        spare.insert(static_cast<AllowedRow *>(row)->id(), row);
    }
    QList<AllowedRow *> rows;
    for (const QString &id : budget.allowedPackages) {
        AllowedRow *row = nullptr;
        if (const auto found = spare.find(id); found != spare.end()) {
            row = static_cast<AllowedRow *>(found.value());
            // A taken row must leave spare, or the qDeleteAll() below would delete a row that is
            // still in use.
            spare.erase(found);
        } else {
            // A new row has no parent until insertWidget() below adds it to the layout. Its
            // handler takes the budget as it is when pressed, and removeAll() drops every entry
            // with that id.
            row = new AllowedRow(id, [this](const QString &gone) {
                DailyBudget changed = m_controller.dailyBudget();
                changed.allowedPackages.removeAll(gone);
                run(save(changed));
            });
        }
        // The id serves as the name, with a phone emoji, when no app in the controller's list has
        // this package name.
        QString name = id;
        QString emoji = u"📱"_s;
        for (const AppInfo &app : m_controller.apps()) {
            if (app.packageName == id) {
                name = app.name;
                emoji = app.iconEmoji;
                break;
            }
        }
        row->set(name, emoji);
        rows.append(row);
    }
    // What is left in spare has no id in the budget any more. It goes before the placing loop, so
    // the indexes there count only rows that stay.
    qDeleteAll(spare);
    for (int index = 0; index < rows.size(); ++index) {
        // Moves a row only if it is out of place. With rows A and C in the layout and a wanted
        // order of A, D, C, A stays, D is not found (-1) and is inserted at 1, which pushes C to
        // 2, where it already belongs.
        if (m_allowedColumn->indexOf(rows.at(index)) != index) {
            m_allowedColumn->removeWidget(rows.at(index));
            m_allowedColumn->insertWidget(index, rows.at(index));
        }
    }
}

// Clamps to the allowed range, then saves. The label and chips are not touched here; they follow
// from the refresh.
void DailyLimitScreen::setLimit(int minutes)
{
    DailyBudget budget = m_controller.dailyBudget();
    budget.limitMinutes = std::clamp(minutes, DailyBudget::minLimit, DailyBudget::maxLimit);
    run(save(budget));
}

// Loads into a local first and writes m_status only after the check that the screen still exists.
// If the load throws, m_status keeps its last value and no refresh follows.
QCoro::Task<void> DailyLimitScreen::loadStatus()
{
    QPointer<DailyLimitScreen> self(this);
    auto loading = m_controller.dailyBudgetStatusToday();
    const DailyBudgetStatus status = co_await std::move(loading);
    if (!self)
        co_return;
    m_status = status;
    refresh();
}

// Started once, by the constructor, so the chart and the suggestion rest on the same history for
// as long as the screen is open.
QCoro::Task<void> DailyLimitScreen::loadHistory()
{
    QPointer<DailyLimitScreen> self(this);
    auto loading = m_controller.recentDailyScreenTime();
    const QList<DayScreenTime> history = co_await std::move(loading);
    if (!self)
        co_return;
    m_history = history;
    refresh();
}

// Takes the budget by value, so the coroutine owns its copy while suspended and the caller's local
// may go out of scope. The status is reloaded after the save because what is left today depends on
// the limit. If saving throws, that reload is skipped.
QCoro::Task<void> DailyLimitScreen::save(DailyBudget budget)
{
    QPointer<DailyLimitScreen> self(this);
    auto saving = m_controller.saveDailyBudget(std::move(budget));
    co_await std::move(saving);
    if (self)
        run(loadStatus());
}

// Turning the limit on needs the blocking permissions first; turning it off skips that step and
// the wait.
QCoro::Task<void> DailyLimitScreen::setLimitEnabled(bool enabled)
{
    QPointer<DailyLimitScreen> self(this);
    VorezController &controller = m_controller;
    if (enabled) {
        auto permitting = ensureBlockingPermissions(controller);
        const bool permitted = co_await std::move(permitting);
        if (!self)
            co_return;
        if (!permitted) {
            refresh(); // the switch goes back
            co_return;
        }
    }
    // Read after the permission step, not before it, so that a change made during the wait is not
    // overwritten by an older copy.
    DailyBudget budget = controller.dailyBudget();
    budget.enabled = enabled;
    auto saving = save(budget);
    co_await std::move(saving);
}

// Offers the apps that are neither essential nor already allowed, and adds the picked one to the
// budget. Nothing is saved when the picker returns no app.
QCoro::Task<void> DailyLimitScreen::addAllowed()
{
    // A copy of the essential set, so the allowed ids can be added to it without changing the
    // controller's data.
    QSet<QString> excluded = m_controller.essentialApps().packages;
    for (const QString &id : m_controller.dailyBudget().allowedPackages)
        excluded.insert(id);
    QList<AppInfo> candidates;
    for (const AppInfo &app : m_controller.apps()) {
        if (!excluded.contains(app.packageName))
            candidates.append(app);
    }
    // Sorts by name without regard to case. Apps whose names are equal that way keep the
    // controller's order, so the list does not shuffle between openings.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const AppInfo &left, const AppInfo &right) { return left.name.toLower() < right.name.toLower(); });
    QPointer<DailyLimitScreen> self(this);
    auto picking = AppPickerSheet::show(this, std::move(candidates));
    const std::optional<AppInfo> picked = co_await std::move(picking);
    // Both checks are needed: the picker may return nothing, and the screen may have been deleted
    // while it was open.
    if (!picked || !self)
        co_return;
    // The budget of this moment: it may have changed while the picker was open.
    DailyBudget budget = m_controller.dailyBudget();
    budget.allowedPackages.append(picked->packageName);
    auto saving = save(budget);
    co_await std::move(saving);
}
