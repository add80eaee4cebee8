/*
 * Edits one blocking rule in a bottom sheet: the app, a start and end time, and the active days.
 * The choices live in m_app, m_start, m_end and m_days; each handler changes one of them and calls
 * refresh, which derives the labels, notices, selection and save handler from them. The pickers
 * and the save are coroutines run through guarded, and they check after each wait that the sheet
 * still exists. save builds a fresh rule, hands it to the controller as an update or an addition,
 * then removes the sheet's own route.
 */
#include "screens/limits/add_rule_sheet.h"

#include "clock.h"
#include "models/vorez_schedule.h"
#include "navigation/navigator.h"
#include "screens/limits/limit_parts.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/app_row.h"
#include "widgets/blocking/limit_glyphs.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/filtered_rows.h"
#include "widgets/icon_square.h"
#include "widgets/icon_view.h"
#include "widgets/pickers/time_picker_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString ruleErrorPrefix = u"[AddRule] "_s;
// Monday first; the position is the day index shared by m_days, m_dayChoices and the rule's
// activeDays.
const QStringList ruleDayLetters{u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};

// The rule sheet's own app picker: every app of the list, searched by name with the query as
// typed (not trimmed), each with its category; the field takes the keyboard at once.
class RuleAppPicker final : public QWidget
{
public:
    explicit RuleAppPicker(QList<AppInfo> apps)
        : m_apps(std::move(apps))
        , m_search(makeSheetSearchField(u"Search apps\u2026"_s))
        , m_rows(new FilteredRows(u"No apps found"_s))
    {
        setObjectName(u"rule_app_picker"_s);
        m_search->setObjectName(u"rule_app_search"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 10, 16, 16);
        column->setSpacing(12);
        column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
        column->addWidget(sheetSearchBox(m_search));
        // Rows are added in the order of m_apps, and the filter below relies on it: row index i is
        // tested against m_apps.at(i). Sorting or skipping rows here would make the search hide
        // the wrong apps.
        for (const AppInfo &app : std::as_const(m_apps)) {
            auto *row = new AppRow(app, {.iconSize = 32, .iconRadius = 8, .categoryGlyph = true, .categoryLine = true});
            row->setObjectName(u"rule_app_"_s + app.packageName);
            // The app is captured by value and becomes the result of the sheet's route, which
            // pickApp receives from its wait.
            connect(row, &QAbstractButton::clicked, this, [this, app] {
                if (Navigator *navigator = Navigator::of(this))
                    navigator->pop(app);
            });
            m_rows->addRow(row);
        }
        // A fixed height keeps the sheet from changing size as the search shortens the list.
        m_rows->setFixedHeight(320);
        column->addWidget(m_rows);
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString &query) {
            // Both sides are lowercased, so "MAIL" finds "Gmail". An empty query is contained in
            // every name and brings the full list back.
            const QString needle = query.toLower();
            m_rows->filter([&](qsizetype index) { return m_apps.at(index).name.toLower().contains(needle); });
        });
    }

    QLineEdit *search() const { return m_search; }

protected:
    void paintEvent(QPaintEvent *) override { paintSheetSurface(this, 24); }

private:
    QList<AppInfo> m_apps;
    QLineEdit *m_search;
    FilteredRows *m_rows;
};

QWidget *ruleNotice(const QString &key, char16_t glyph, QRgb color, const QString &text)
{
    auto *notice = new QWidget;
    notice->setObjectName(key);
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new IconView(glyph, 18, QColor::fromRgba(color)), 0, Qt::AlignTop);
    row->addWidget(limitLabel(
                       text, Fonts::text(13, 600), [color] { return AppColors::ink(color); }, true),
        1);
    // A plain QWidget paints no background of its own; auto-fill makes it paint the palette's
    // Window colour, which is set to the 12% tint below.
    notice->setAutoFillBackground(true);
    QPalette palette = notice->palette();
    QColor tint = QColor::fromRgba(color);
    tint.setAlphaF(0.12);
    palette.setColor(QPalette::Window, tint);
    notice->setPalette(palette);
    return notice;
}

} // namespace

// Without a rule to edit, the sheet starts at 22:00 to 07:00 with all seven days on; a stored rule
// supplies its own times, and a missing time takes the same default. The initialisers read
// m_editing because editingRule has been moved from by then, so m_editing must stay declared
// before m_start and m_end in the class.
AddRuleSheet::AddRuleSheet(
    VorezController &controller, std::optional<AppInfo> app, std::optional<BlockingRule> editingRule, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_app(std::move(app))
    , m_editing(std::move(editingRule))
    , m_start(m_editing && m_editing->startTime ? *m_editing->startTime : QTime(22, 0))
    , m_end(m_editing && m_editing->endTime ? *m_editing->endTime : QTime(7, 0))
    , m_appSelector(new QStackedWidget)
    , m_appName(limitLabel(QString(), Fonts::text(15, 700), &Desk::text))
    , m_appCategory(limitLabel(QString(), Fonts::text(12.5), &Desk::mutedText))
    , m_appIcon(new AppIcon({}))
    , m_startButton(new DeskButton(
          QString(), std::nullopt, [this] { guarded(pickTime(true), ruleErrorPrefix); }, std::nullopt, std::nullopt,
          44))
    , m_endButton(new DeskButton(
          QString(), std::nullopt, [this] { guarded(pickTime(false), ruleErrorPrefix); }, std::nullopt, std::nullopt,
          44))
    , m_emptyNotice(ruleNotice(u"rule_empty_window_notice"_s, LimitGlyphs::error, Accent::red,
          u"Start and end are the same time, so this rule would never block. Pick a different end time."_s))
    , m_midnightNotice(ruleNotice(u"rule_midnight_notice"_s, LimitGlyphs::moon, Accent::amber,
          u"Crosses midnight \u2014 blocks until next morning"_s))
    , m_saveButton(new DeskPrimaryButton(
          u"Save Rule"_s, MaterialIcons::check, {}, std::nullopt, 50, QColor::fromRgba(Accent::blue)))
{
    setObjectName(u"add_rule_sheet"_s);
    // A day absent from the stored list counts as active: a list of five entries leaves Saturday
    // and Sunday on.
    for (qsizetype day = 0; day < 7; ++day)
        m_days[day] = m_editing ? m_editing->activeDays.value(day, true) : true;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *headerIcon = new IconSquare(
        MaterialIcons::schedule, 44, {.fill = IconSquareLook::Fill::blueGradient, .iconSize = 24, .radius = 12});
    headerIcon->setObjectName(u"add_rule_header_icon"_s);
    header->addWidget(headerIcon);
    auto *title = limitLabel(m_editing ? u"Edit Rule"_s : u"Add Block Rule"_s, Fonts::text(20, 800), &Desk::text);
    title->setObjectName(u"add_rule_title"_s);
    header->addWidget(title, 1);
    column->addLayout(header);

    column->addWidget(limitHeading(u"APP"_s));
    auto *choose = new DeskButton(
        u"Select an app\u2026"_s, LimitGlyphs::addCircle, [this] { guarded(pickApp(), ruleErrorPrefix); }, std::nullopt,
        std::nullopt, 52);
    choose->setObjectName(u"rule_select_app"_s);
    auto *tile = new DeskButton(
        QString(), std::nullopt, [this] { guarded(pickApp(), ruleErrorPrefix); }, std::nullopt, std::nullopt, 60);
    tile->setObjectName(u"rule_app_tile"_s);
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(12, 0, 12, 0);
    tileRow->setSpacing(12);
    m_appIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    tileRow->addWidget(m_appIcon);
    auto *tileLines = new QVBoxLayout;
    tileLines->setSpacing(2);
    m_appName->setObjectName(u"rule_app_name"_s);
    tileLines->addWidget(m_appName);
    tileLines->addWidget(m_appCategory);
    tileRow->addLayout(tileLines, 1);
    tileRow->addWidget(new IconView(LimitGlyphs::swap, 20, Desk::mutedText()));
    // The labels and icons lie on top of the button and would take the clicks meant for it, so
    // mouse events pass through them to the tile. The loop has to follow the layout calls, because
    // those make the parts children of the tile.
    for (QWidget *part : tile->findChildren<QWidget *>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stack order is used by refresh: index 0 is the prompt to select an app, index 1 the tile
    // of the chosen one.
    m_appSelector->addWidget(choose);
    m_appSelector->addWidget(tile);
    column->addWidget(m_appSelector);

    column->addWidget(limitHeading(u"SCHEDULE"_s));
    auto *times = new QHBoxLayout;
    times->setSpacing(10);
    const auto timeColumn = [](const QString &caption, DeskButton *button, const QString &key) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(limitLabel(caption, Fonts::text(12, 600), &Desk::mutedText));
        button->setObjectName(key);
        box->addWidget(button);
        return box;
    };
    times->addLayout(timeColumn(u"Start"_s, m_startButton, u"rule_start_time"_s), 1);
    times->addWidget(limitLabel(u"\u2192"_s, Fonts::text(18, 700), &Desk::mutedText), 0, Qt::AlignBottom);
    times->addLayout(timeColumn(u"End"_s, m_endButton, u"rule_end_time"_s), 1);
    column->addLayout(times);
    column->addWidget(m_emptyNotice);
    column->addWidget(m_midnightNotice);

    column->addWidget(limitHeading(u"ACTIVE DAYS"_s));
    auto *days = new QHBoxLayout;
    days->setSpacing(6);
    for (int day = 0; day < 7; ++day) {
        // The handler flips the entry in m_days, and refresh then sets the button from it. A full
        // refresh is needed because switching off the last active day also makes the rule invalid.
        m_dayChoices[day] = new DeskChoice(ruleDayLetters.at(day), m_days[day], [this, day] {
            m_days[day] = !m_days[day];
            refresh();
        });
        m_dayChoices[day]->setObjectName(u"rule_day_"_s + QString::number(day));
        days->addWidget(m_dayChoices[day], 1);
    }
    column->addLayout(days);
    column->addStretch(1);
    m_saveButton->setObjectName(u"rule_save"_s);
    column->addWidget(m_saveButton);
    // Comes last because refresh reaches into every day button and both notices, which must exist
    // by then.
    refresh();
}

// Finishes when the sheet closes, whether the rule was saved or not; the result is not reported.
// Without a navigator around the context it returns before creating a sheet.
QCoro::Task<void> AddRuleSheet::show(
    QWidget *context, std::optional<AppInfo> app, VorezController &controller, std::optional<BlockingRule> editingRule)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    auto *sheet = new AddRuleSheet(controller, std::move(app), std::move(editingRule));
    auto closing = navigator->showBottomSheet(sheet, {.heightFactor = 0.88, .maxHeightFactor = 0.95});
    co_await std::move(closing);
}

bool AddRuleSheet::isValid() const
{
    // A rule needs an app, at least one active day and two different times. An end earlier than
    // the start is allowed and means a window across midnight.
    return m_app && std::find(m_days.begin(), m_days.end(), true) != m_days.end() && m_start != m_end;
}

// Brings the widgets in line with the members; call it after changing any of them, m_saving
// included.
void AddRuleSheet::refresh()
{
    m_appSelector->setCurrentIndex(m_app ? 1 : 0);
    if (m_app) {
        m_appIcon->setDescription(
            {m_app->packageName, m_app->iconEmoji, appCategoryIcon(m_app->category), 36, std::nullopt});
        m_appName->setText(m_app->name);
        m_appCategory->setText(m_app->category);
    }
    m_startButton->setLabel(VorezSchedule::formatTime(m_start));
    m_endButton->setLabel(VorezSchedule::formatTime(m_end));
    const int startMinute = m_start.hour() * 60 + m_start.minute();
    const int endMinute = m_end.hour() * 60 + m_end.minute();
    // Minutes since midnight decide which notice shows. The default 22:00 to 07:00 gives 1320 and
    // 420, so the midnight notice appears; 09:00 to 17:00 gives 540 and 1020 and shows neither;
    // equal values show the empty-window notice. The two conditions exclude each other.
    m_emptyNotice->setVisible(startMinute == endMinute);
    m_midnightNotice->setVisible(endMinute < startMinute);
    for (int day = 0; day < 7; ++day)
        m_dayChoices[day]->setSelected(m_days[day]);
    // The handler stays empty while the rule is invalid or a save is running, so a press has
    // nothing to start.
    std::function<void()> onSave;
    if (isValid() && !m_saving)
        onSave = [this] { guarded(save(), ruleErrorPrefix); };
    m_saveButton->setOnPressed(onSave);
}

QCoro::Task<void> AddRuleSheet::pickApp()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto *picker = new RuleAppPicker(m_controller.apps());
    // The sheet can be destroyed while the picker is open. The QPointer then turns null, and the
    // code after the wait leaves without touching any member.
    QPointer<AddRuleSheet> self(this);
    auto picking = navigator->showBottomSheet<AppInfo>(picker);
    // Focus is set between opening and waiting: the field must be on screen first, and the code
    // after the wait runs once the picker has closed.
    picker->search()->setFocus();
    const std::optional<AppInfo> picked = co_await std::move(picking);
    // An empty result means the picker was dismissed, and the earlier choice stays.
    if (!picked || !self)
        co_return;
    m_app = picked;
    refresh();
}

// Serves both time buttons: start selects which member seeds the dialog and receives the result.
// Hour and minute alone are copied, so picked times carry no seconds and the full comparison in
// isValid agrees with the minute comparison in refresh.
QCoro::Task<void> AddRuleSheet::pickTime(bool start)
{
    QPointer<AddRuleSheet> self(this);
    auto picking = TimePickerDialog::pick(this, start ? m_start : m_end);
    const std::optional<QTime> picked = co_await std::move(picking);
    if (!picked || !self)
        co_return;
    (start ? m_start : m_end) = QTime(picked->hour(), picked->minute());
    refresh();
}

QCoro::Task<void> AddRuleSheet::save()
{
    if (!isValid() || m_saving)
        co_return;
    // Set before the first wait, so a second press during the controller call finds m_saving true
    // and returns. The refresh that follows also takes the handler off the button.
    m_saving = true;
    refresh();
    // Starts from a default rule and not from a copy of m_editing, so a field that must survive an
    // edit has to be carried over explicitly, like the two below.
    BlockingRule rule;
    // An edited usage or combined rule keeps its kind and its limit: this sheet sets only the
    // window, and saving it as a plain schedule would turn a usage limit into a night window.
    if (m_editing) {
        rule.type = m_editing->type;
        rule.dailyLimitMinutes = m_editing->dailyLimitMinutes;
    }
    // An edit keeps its id so the controller can match it to the stored rule; a new rule gets one
    // from the current time in milliseconds.
    rule.id = m_editing ? m_editing->id : u"rule_"_s + QString::number(Clock::nowMs());
    // m_app can be read without a check here because isValid above has confirmed it is set.
    rule.appPackageName = m_app->packageName;
    rule.appName = m_app->name;
    rule.appEmoji = m_app->iconEmoji;
    rule.startTime = m_start;
    rule.endTime = m_end;
    rule.activeDays = QList<bool>(m_days.begin(), m_days.end());
    rule.isEnabled = true;
    rule.createdAt = Clock::now();
    QPointer<AddRuleSheet> self(this);
    VorezController &controller = m_controller;
    if (m_editing) {
        auto updating = controller.updateBlockingRule(rule);
        co_await std::move(updating);
    } else {
        auto adding = controller.addBlockingRule(rule);
        co_await std::move(adding);
    }
    // The sheet may have been closed during the wait. The rule has been handed over by then, and
    // just the closing step is skipped.
    if (!self)
        co_return;
    Navigator *navigator = Navigator::of(self);
    // Removes this sheet's own route, so that a route opened above it meanwhile is not closed in
    // its place. A missing navigator or route leaves nothing to do.
    if (Route *route = navigator ? navigator->routeOf(self) : nullptr)
        navigator->removeRoute(route);
}

void AddRuleSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}
