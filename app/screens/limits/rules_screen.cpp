/*
 * Lists the blocking rules grouped by app and lets the user add, edit, switch and delete them.
 * refresh() reads the rules from the controller, sorts them into one group card per app and adds
 * the app's used minutes from the rules service. A group card passes presses on through its
 * callbacks, and the screen answers each with a coroutine started by run(). When its sheet, dialog
 * or controller call is done, the coroutine calls refresh() itself, provided the screen still
 * exists. Group cards are kept between refreshes, while the rule cards inside them are rebuilt
 * each time.
 */
#include "screens/limits/rules_screen.h"

#include "clock.h"
#include "models/hours_minutes_text.h"
#include "navigation/navigator.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/limits/add_rule_sheet.h"
#include "screens/limits/limit_parts.h"
#include "services/blocking_rules_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/blocking/limit_glyphs.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/dialog_surface.h"
#include "widgets/glyph_button.h"
#include "widgets/icon_square.h"
#include "widgets/icon_view.h"
#include "widgets/share_bar.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString rulesErrorPrefix = u"[Rules] "_s;

struct RuleChip
{
    QString label;
    char16_t glyph;
    QRgb color;
};

// Gives a rule type its name, glyph and colour. confirmDelete() uses the label too, in lower case,
// so a new wording here also changes the question in the delete dialog.
RuleChip chipOf(RuleType type)
{
    switch (type) {
    case RuleType::usage:
        return {u"Daily Usage"_s, MaterialIcons::timer, Accent::amber};
    case RuleType::both:
        return {u"Schedule + Usage"_s, MaterialIcons::lockClock, Accent::red};
    case RuleType::schedule:
        // Leaves the switch for the return at the end, which also covers a value that matches no
        // case. With no default label, a compiler can warn when a new type is not handled.
        break;
    }
    return {u"Schedule"_s, MaterialIcons::schedule, Accent::blue};
}

QColor rulesGrey()
{
    return Desk::mutedText();
}

// The glyph in its colour, then the text: grey and plain without a suffix, else in the colour
// and bold with the suffix.
QWidget *detailRow(const QString &key, QRgb color, char16_t glyph, const QString &text, const QString &suffix = {})
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new IconView(glyph, 16, QColor::fromRgba(color)));
    // The suffix alone decides the style. A limit row with " • REACHED" turns bold and takes the
    // ink of its colour, while the same row without it stays grey.
    auto *label = suffix.isEmpty()
        ? limitLabel(text, Fonts::text(13), &rulesGrey, true)
        : limitLabel(
            text + suffix, Fonts::text(13, 700), [color] { return AppColors::ink(color); }, true);
    label->setObjectName(key);
    line->addWidget(label, 1);
    return row;
}

// "Delete Rule?" with Cancel and a red Delete; only Delete gives true.
class RuleDeleteDialog final : public DialogSurface
{
public:
    explicit RuleDeleteDialog(const QString &text)
        : DialogSurface(420)
    {
        setObjectName(u"rule_delete_dialog"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 22, 24, 18);
        column->setSpacing(12);
        column->addWidget(limitLabel(u"Delete Rule?"_s, Fonts::text(18, 800), &Desk::text));
        auto *body = limitLabel(text, Fonts::text(14), &Desk::mutedText, true);
        body->setObjectName(u"rule_delete_text"_s);
        column->addWidget(body);
        auto *remove = new DeskPrimaryButton(
            u"Delete"_s, LimitGlyphs::deleteBin,
            [this] {
                // The popped value is what confirmDelete() receives from showDialog<bool>(), and
                // it goes on only for true.
                if (Navigator *navigator = Navigator::of(this))
                    navigator->pop(true);
            },
            std::nullopt, 40, QColor::fromRgba(Accent::red));
        remove->setObjectName(u"rule_delete_confirm"_s);
        addActions(column, u"rule_delete_cancel"_s, remove);
    }
};

// One rule: its kind, switch, edit and delete, then its window, days, limit and use.
QWidget *ruleCard(const BlockingRule &rule, int used, std::function<void(bool)> onToggle, std::function<void()> onEdit,
    std::function<void()> onDelete)
{
    // Read once, so that the window row and the blocking note on one card are judged at the same
    // moment.
    const QDateTime now = Clock::now();
    // A usage rule has no time window, so it is not asked about one and gets no "ACTIVE NOW".
    const bool windowOpen = rule.type != RuleType::usage && rule.isScheduleActive(now);
    // Using exactly the limit counts as reached: 60 of 60 is, 59 is not. A schedule rule, or one
    // without a limit, does not reach it.
    const bool limitReached
        = rule.type != RuleType::schedule && rule.dailyLimitMinutes && used >= *rule.dailyLimitMinutes;
    // The switch is tested here but not in limitReached above, so a rule that is off can still
    // read "REACHED" while the blocking note stays away.
    const bool blockingNow = rule.isActiveNow(now, used) && rule.isEnabled;

    auto *card = new QWidget;
    card->setObjectName(u"rule_card_"_s + rule.id);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    const RuleChip chip = chipOf(rule.type);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new IconView(chip.glyph, 16, QColor::fromRgba(chip.color)));
    auto *chipLabel
        = limitLabel(chip.label, Fonts::text(12.5, 700), [color = chip.color] { return QColor::fromRgba(color); });
    chipLabel->setObjectName(u"rule_type_chip"_s);
    top->addWidget(chipLabel);
    top->addStretch(1);
    auto *toggle = new ToggleSwitch;
    toggle->setObjectName(u"rule_toggle"_s);
    toggle->setAccessibleName(u"Rule on"_s);
    toggle->setChecked(rule.isEnabled);
    // Listens to clicked rather than toggled: setChecked() emits only the latter, so setting the
    // switch from code does not call back as if the user had pressed it. The callback receives the
    // new state.
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, std::move(onToggle));
    top->addWidget(toggle);
    auto *edit = new GlyphButton(LimitGlyphs::edit, u"Edit"_s, std::move(onEdit), 32);
    edit->setObjectName(u"rule_edit"_s);
    top->addWidget(edit);
    auto *remove
        = new GlyphButton(LimitGlyphs::deleteBin, u"Delete"_s, std::move(onDelete), 32, QColor::fromRgba(Accent::red));
    remove->setObjectName(u"rule_delete"_s);
    top->addWidget(remove);
    column->addLayout(top);

    // This block and the next each exclude one type, so a rule of type both passes the two tests
    // and shows the window, the days and the limit.
    if (rule.type != RuleType::usage) {
        column->addWidget(detailRow(u"rule_schedule_row"_s, Accent::green, MaterialIcons::schedule,
            rule.scheduleLabel(), windowOpen ? u" \u2022 ACTIVE NOW"_s : QString()));
        column->addWidget(detailRow(u"rule_days_row"_s, Accent::blue, LimitGlyphs::calendar, rule.daysLabel()));
    }
    if (rule.type != RuleType::schedule) {
        column->addWidget(detailRow(u"rule_limit_row"_s, Accent::red, MaterialIcons::timer,
            u"Limit: "_s + rule.usageLimitLabel(), limitReached ? u" \u2022 REACHED"_s : QString()));
        // The numbers and the bar appear only after some use and with a limit set; an unused rule
        // shows just its limit row.
        if (used > 0 && rule.dailyLimitMinutes) {
            const int limit = *rule.dailyLimitMinutes;
            // With a limit of 60 and 45 used, the card shows 15 remaining and a blue bar at 0.75.
            // With 70 used, it shows the reached text and a full red bar.
            const bool reached = used >= limit;
            auto *texts = new QHBoxLayout;
            auto *usedText = limitLabel(u"Used  "_s + hoursMinutesText(used), Fonts::text(12.5), &rulesGrey);
            usedText->setObjectName(u"rule_used_text"_s);
            texts->addWidget(usedText, 1);
            // The remaining branch runs only when used is below the limit and above 0, so the
            // limit is positive there and the clamp's bounds are in order.
            auto *rest = reached ? limitLabel(u"Daily limit reached"_s, Fonts::text(12.5, 700),
                             [] { return QColor::fromRgba(Accent::red); })
                                 : limitLabel(u"Remaining  "_s + hoursMinutesText(std::clamp(limit - used, 0, limit)),
                                     Fonts::text(12.5), &rulesGrey);
            rest->setObjectName(u"rule_remaining_text"_s);
            texts->addWidget(rest);
            column->addLayout(texts);
            auto *bar = new ShareBar(5, Desk::sunkenFill());
            bar->setObjectName(u"rule_usage_bar"_s);
            // A limit of 0 or less is caught before the division and shown as a full bar, which
            // agrees with reached being true for it.
            bar->set(limit <= 0 ? 1.0 : std::clamp(double(used) / limit, 0.0, 1.0),
                QColor::fromRgba(reached ? Accent::red : Accent::blue));
            column->addWidget(bar);
        }
    }
    if (blockingNow) {
        auto *note = limitLabel(u"This rule is currently blocking the app"_s, Fonts::text(12.5, 700),
            [] { return QColor::fromRgba(Accent::red); });
        note->setObjectName(u"rule_blocking_note"_s);
        column->addWidget(note);
    }
    return card;
}

} // namespace

// One app's rules under a header with its icon, name, today's use, a "BLOCKED" chip and an add
// button. The header stays with the app; the rule cards are made again at each refresh.
class RuleGroupCard final : public QWidget
{
public:
    // What a group can ask of the screen. The add button names just the app; the other three carry
    // the rule they belong to, and toggle also the wanted state.
    struct Actions
    {
        std::function<void(const QString &package)> add;
        std::function<void(const BlockingRule &rule, bool enabled)> toggle;
        std::function<void(const BlockingRule &rule)> edit;
        std::function<void(const BlockingRule &rule)> remove;
    };

    // Builds the header once, with empty texts, and an empty column for the rules; set() fills
    // both. The add button reads m_actions and m_package when it is pressed, not when it is built.
    RuleGroupCard(const QString &package, Actions actions)
        : m_package(package)
        , m_actions(std::move(actions))
        , m_icon(new AppIcon({package, QString(), MaterialIcons::apps, 36, std::nullopt}))
        , m_name(limitLabel(QString(), Fonts::text(15, 700), &Desk::text))
        , m_used(limitLabel(QString(), Fonts::text(12.5), &Desk::mutedText))
        , m_blocked(limitLabel(u"BLOCKED"_s, Fonts::text(11, 900, 1), [] { return QColor::fromRgba(Accent::red); }))
        , m_add(new GlyphButton(
              LimitGlyphs::addCircle, QString(), [this] { m_actions.add(m_package); }, 34))
        , m_rules(new QVBoxLayout)
    {
        setObjectName(u"rule_group_"_s + package);
        m_used->setObjectName(u"rule_group_used"_s);
        m_blocked->setObjectName(u"rule_group_blocked"_s);
        m_add->setObjectName(u"rule_group_add"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 10);
        column->setSpacing(8);
        auto *header = new QHBoxLayout;
        header->setSpacing(12);
        header->addWidget(m_icon);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(m_name);
        lines->addWidget(m_used);
        header->addLayout(lines, 1);
        header->addWidget(m_blocked);
        header->addWidget(m_add);
        column->addLayout(header);
        m_rules->setSpacing(0);
        column->addLayout(m_rules);
    }

    const QString &package() const { return m_package; }

    void set(const QList<BlockingRule> &rules, int used, bool blocked)
    {
        // The list must not be empty. refresh() keeps to this because it makes a group only for a
        // package it has met in a rule. Name and emoji of the header come from the app's first
        // rule.
        const BlockingRule &first = rules.first();
        m_icon->setDescription({m_package, first.appEmoji, MaterialIcons::apps, 36, std::nullopt});
        m_name->setText(first.appName);
        // With no use today the line is hidden, so the header does not show a zero.
        m_used->setVisible(used > 0);
        m_used->setText(u"Used today: "_s + hoursMinutesText(used));
        m_blocked->setVisible(blocked);
        const QString tip = u"Add rule for "_s + first.appName;
        m_add->setToolTip(tip);
        m_add->setAccessibleName(tip);
        m_isBlocked = blocked;
        // Later: the switch or button that asked for this refresh may still be on the stack.
        while (QLayoutItem *item = m_rules->takeAt(0)) {
            // Taking the item out of the layout leaves the widget a visible child of this card, so
            // it is hidden at once; otherwise it could show beside the new cards until the
            // deferred delete runs. The layout item is separate from the widget and is deleted on
            // its own.
            item->widget()->hide();
            item->widget()->deleteLater();
            delete item;
        }
        for (const BlockingRule &rule : rules) {
            // Each callback keeps its own copy of the rule, because the list passed in is gone by
            // the time a button is pressed. Capturing the group is fine since the rule cards are
            // its children. The used minutes belong to the app, so each card compares the same
            // number with its own limit.
            m_rules->addWidget(ruleCard(
                rule, used, [this, rule](bool enabled) { m_actions.toggle(rule, enabled); },
                [this, rule] { m_actions.edit(rule); }, [this, rule] { m_actions.remove(rule); }));
        }
        // The border depends on m_isBlocked and is drawn by paintEvent(), so a change in the flag
        // needs a repaint of the group itself.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A blocked app gets a thicker red border. The stroke is centred on the rectangle's edge,
        // so the rectangle is drawn in by the full pen width: at 1.5 the stroke covers 0.75 to
        // 2.25 pixels from the widget's edge and is not cut off.
        const double width = m_isBlocked ? 1.5 : 1;
        painter.setPen(QPen(m_isBlocked ? QColor::fromRgba(Accent::red) : Desk::hairline(), width));
        painter.setBrush(Desk::surface());
        painter.drawRoundedRect(QRectF(rect()).adjusted(width, width, -width, -width), 18, 18);
    }

private:
    QString m_package;
    Actions m_actions;
    bool m_isBlocked = false;
    AppIcon *m_icon;
    QLabel *m_name;
    QLabel *m_used;
    QLabel *m_blocked;
    GlyphButton *m_add;
    QVBoxLayout *m_rules;
};

// Builds the page, the empty state, the group column and the floating button once; refresh() then
// only switches their visibility and fills the groups. The three add buttons all open the sheet
// without a chosen app, unlike the one in a group's header.
RulesScreen::RulesScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_empty(new QWidget)
    , m_groupColumn(new QVBoxLayout)
{
    setObjectName(u"rules_screen"_s);
    auto *add = new GlyphButton(
        MaterialIcons::add, u"Add rule"_s, [this] { run(openAddRule(std::nullopt)); }, 40,
        QColor::fromRgba(Accent::blue));
    add->setObjectName(u"rules_add"_s);
    add->setGlyphSize(24);
    add->setSquare({.fill = IconSquareLook::Fill::blueGradient, .radius = 12});
    auto *page = new LimitPage(u"All Block Rules"_s, add);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(page);

    m_empty->setObjectName(u"rules_empty"_s);
    auto *empty = new QVBoxLayout(m_empty);
    empty->setSpacing(12);
    empty->addStretch(1);
    auto *clock = new IconSquare(
        MaterialIcons::schedule, 88, {.accent = QColor::fromRgba(Accent::blue), .iconSize = 44, .radius = 24});
    clock->setObjectName(u"rules_empty_icon"_s);
    empty->addWidget(clock, 0, Qt::AlignHCenter);
    auto *heading = limitLabel(u"No Rules Yet"_s, Fonts::text(20, 800), &Desk::text);
    heading->setAlignment(Qt::AlignCenter);
    empty->addWidget(heading);
    auto *line = limitLabel(
        u"Create schedule or usage rules to automatically block distracting apps \u2014 no vorez session needed."_s,
        Fonts::text(14), &Desk::mutedText, true);
    line->setAlignment(Qt::AlignCenter);
    empty->addWidget(line);
    auto *first = new DeskPrimaryButton(
        u"Add First Rule"_s, MaterialIcons::add, [this] { run(openAddRule(std::nullopt)); }, std::nullopt, 46,
        QColor::fromRgba(Accent::blue));
    first->setObjectName(u"rules_add_first"_s);
    empty->addWidget(first, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    page->column()->addWidget(m_empty, 1);

    // Only one of the empty state and the rule list is shown, and it takes the page's height: the
    // empty state centres its block in it, the list keeps its cards at the top.
    auto *groups = new QWidget;
    groups->setObjectName(u"rules_groups"_s);
    // Gives the column its parent widget, which refresh() looks up to show or hide the whole list,
    // so this has to happen before the first refresh().
    groups->setLayout(m_groupColumn);
    m_groupColumn->setContentsMargins(0, 0, 0, 0);
    m_groupColumn->setSpacing(14);
    // The stretch stays the last item: refresh() inserts the groups at indexes from 0 up, which
    // pushes it further down and keeps the cards at the top.
    m_groupColumn->addStretch(1);
    page->column()->addWidget(groups, 1);

    auto *fab = new DeskPrimaryButton(
        u"Add Rule"_s, MaterialIcons::add, [this] { run(openAddRule(std::nullopt)); }, std::nullopt, 48,
        QColor::fromRgba(Accent::blue));
    fab->setObjectName(u"rules_add_fab"_s);
    SnackBarClearance::keepClearOf(fab);
    m_fab = fab;
    // The row goes into the screen's outer layout, not into the page's column, so the button stays
    // in place while the rules scroll.
    auto *fabRow = new QHBoxLayout;
    fabRow->setContentsMargins(20, 8, 20, 20);
    fabRow->addStretch(1);
    fabRow->addWidget(fab);
    layout->addLayout(fabRow);
    // Comes last, because refresh() uses the button, the empty state and the group column set up
    // above.
    refresh();
}

void RulesScreen::run(QCoro::Task<void> task)
{
    guarded(std::move(task), rulesErrorPrefix);
}

// Empty when the controller's app list does not hold the package. The sheet then gets no app, just
// as when the user adds a rule without choosing one first.
std::optional<AppInfo> RulesScreen::appOf(const QString &package) const
{
    for (const AppInfo &app : m_controller.apps()) {
        if (app.packageName == package)
            return app;
    }
    return std::nullopt;
}

// Groups the rules, reuses the card of an app that still has one, and deletes the cards of apps
// whose last rule is gone. The empty state is shown exactly when the list and the floating button
// are not.
void RulesScreen::refresh()
{
    const QList<BlockingRule> rules = m_controller.blockingRules();
    m_empty->setVisible(rules.isEmpty());
    m_groupColumn->parentWidget()->setVisible(!rules.isEmpty());
    m_fab->setVisible(!rules.isEmpty());

    // A hash has no useful order, so this list records the packages as they first appear. Rules
    // for A, B, A give the order A, B, with two rules under A and one under B.
    QStringList order;
    QHash<QString, QList<BlockingRule>> byApp;
    for (const BlockingRule &rule : rules) {
        if (!byApp.contains(rule.appPackageName))
            order.append(rule.appPackageName);
        byApp[rule.appPackageName].append(rule);
    }
    const RuleGroupCard::Actions actions{
        .add = [this](const QString &package) { run(openAddRule(package)); },
        .toggle = [this](const BlockingRule &rule, bool enabled) { run(toggleRule(rule.id, enabled)); },
        .edit = [this](const BlockingRule &rule) { run(editRule(rule)); },
        .remove = [this](const BlockingRule &rule) { run(confirmDelete(rule)); },
    };
    QList<RuleGroupCard *> spare = m_groups;
    QList<RuleGroupCard *> groups;
    for (const QString &package : order) {
        const auto found = std::find_if(
            spare.begin(), spare.end(), [&package](RuleGroupCard *group) { return group->package() == package; });
        // A group is looked up by package. Reusing it keeps its header widgets; a new one has no
        // parent until it is inserted into the column below.
        RuleGroupCard *group = found != spare.end() ? *found : new RuleGroupCard(package, actions);
        if (found != spare.end())
            spare.erase(found);
        group->set(byApp.value(package), BlockingRulesService::instance().usedMinutesForApp(package),
            m_controller.isAppBlockedByRule(package));
        groups.append(group);
    }
    // Only groups that matched no package are left in spare. They go before the index pass, so
    // that the positions below count just the groups that stay.
    qDeleteAll(spare);
    for (int index = 0; index < groups.size(); ++index) {
        // A group already in its place is not touched. A new one has index -1, so removing it does
        // nothing and it is inserted where it belongs.
        if (m_groupColumn->indexOf(groups.at(index)) != index) {
            m_groupColumn->removeWidget(groups.at(index));
            m_groupColumn->insertWidget(index, groups.at(index));
        }
    }
    m_groups = groups;
}

QCoro::Task<void> RulesScreen::openAddRule(std::optional<QString> package)
{
    QPointer<RulesScreen> self(this);
    // With a package the sheet starts on that app; without one it starts with none. The package is
    // held by value, since the coroutine runs on after the button's callback has returned.
    auto showing = AddRuleSheet::show(this, package ? appOf(*package) : std::nullopt, m_controller);
    co_await std::move(showing);
    // The rule is stored by the time the sheet closes.
    if (self)
        refresh();
}

// The rule is a copy of its own. The card that started the edit may be rebuilt and deleted while
// the sheet is open, and a reference into it would then dangle.
QCoro::Task<void> RulesScreen::editRule(BlockingRule rule)
{
    QPointer<RulesScreen> self(this);
    auto showing = AddRuleSheet::show(this, appOf(rule.appPackageName), m_controller, rule);
    co_await std::move(showing);
    if (self)
        refresh();
}

QCoro::Task<void> RulesScreen::toggleRule(QString id, bool enabled)
{
    QPointer<RulesScreen> self(this);
    auto toggling = m_controller.toggleBlockingRule(std::move(id), enabled);
    co_await std::move(toggling);
    // The refresh rebuilds the cards from the controller's rules, so the switch ends up showing
    // the stored state and not merely the pressed one. The blocked chip and border are brought up
    // to date with it.
    if (self)
        refresh();
}

QCoro::Task<void> RulesScreen::confirmDelete(BlockingRule rule)
{
    Navigator *navigator = Navigator::of(this);
    // Without a navigator the question cannot be asked, so nothing is deleted.
    if (!navigator)
        co_return;
    QPointer<RulesScreen> self(this);
    VorezController &controller = m_controller;
    // A usage rule reads "Remove this daily usage rule for", followed by the app's name and a
    // question mark.
    const QString text = u"Remove this "_s + chipOf(rule.type).label.toLower() + u" rule for "_s + rule.appName + u'?';
    auto asking = navigator->showDialog<bool>(new RuleDeleteDialog(text));
    const std::optional<bool> answer = co_await std::move(asking);
    // An empty answer and false both differ from true, so closing the dialog without a choice
    // keeps the rule just as Cancel does.
    if (answer != true || !self)
        co_return;
    auto deleting = controller.deleteBlockingRule(rule.id);
    co_await std::move(deleting);
    // The screen may have been closed while the delete was running. The deletion itself does not
    // depend on it; only the redraw is skipped.
    if (self)
        refresh();
}
