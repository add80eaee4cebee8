/*
 * Builds one page that swaps between a scrolling list of cards and an empty state, and keeps it in
 * step with the schedule service. refresh() sorts the service's schedules and lays them over a
 * pool of cards that grows but does not shrink. A card's callbacks lead to the service's switch,
 * the action menu or the editor, while new schedules run from pickTemplate() through the sheet
 * into openEditor(). None of these paths updates the list by hand: the notices of the controller
 * and the service bring the change back through refresh().
 */
#include "screens/schedule/schedules_screen.h"

#include "clock.h"
#include "desktop/schedule/schedule_action_runner.h"
#include "navigation/navigator.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/schedule/phone_schedule_card.h"
#include "screens/schedule/phone_schedule_rules.h"
#include "screens/schedule/template_picker_sheet.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/schedule_editor/schedule_editor_sheet.h"
#include "widgets/shown_widgets.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString schedulesErrorPrefix = u"[SchedulesScreen] error: "_s;
// The alarm glyph's style sheet in the constructor spells the same colour as #6366F1, so the two
// change together.
constexpr QRgb schedulesAccent = 0xFF6366F1;
constexpr char16_t schedulesAlarm = 0xe855;

} // namespace

// m_list and m_empty start without a parent; the scroll area and the column adopt them further
// down. m_newButton is set only near the end, so refresh() must not run before that.
SchedulesScreen::SchedulesScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_list(new QWidget)
    , m_empty(new QWidget)
{
    setObjectName(u"schedules_screen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 8, 8);
    auto *back = new QToolButton;
    back->setObjectName(u"schedules_back"_s);
    back->setText(QString(QChar(MaterialIcons::arrowBack)));
    back->setFont(Fonts::icons(22));
    back->setAutoRaise(true);
    // The navigator is looked up at the click, not at construction, when the page may not be
    // inside one yet.
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->maybePop();
    });
    auto *title = new QLabel(u"Vorez Schedules"_s);
    title->setFont(Fonts::text(18, 700));
    auto *add = new QToolButton;
    add->setObjectName(u"schedules_add"_s);
    add->setText(QString(QChar(MaterialIcons::add)));
    add->setFont(Fonts::icons(24));
    add->setToolTip(u"New schedule"_s);
    add->setAccessibleName(u"New schedule"_s);
    add->setAutoRaise(true);
    connect(add, &QAbstractButton::clicked, this, [this] { guarded(pickTemplate(), schedulesErrorPrefix); });
    bar->addWidget(back);
    bar->addWidget(title, 1);
    bar->addWidget(add);
    column->addLayout(bar);

    auto *listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(16, 8, 16, 8);
    listColumn->setSpacing(12);
    // This stretch stays the last item and pushes the cards to the top; refresh() counts on it
    // when it inserts.
    listColumn->addStretch(1);
    auto *scroll = new QScrollArea;
    // refresh() finds the scroll area by this name, so both strings must change together.
    scroll->setObjectName(u"schedules_list"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);

    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(32, 32, 32, 32);
    emptyColumn->setSpacing(14);
    // With its twin at the end of the column, this stretch centres the message vertically.
    emptyColumn->addStretch(1);
    auto *alarm = new QLabel(QString(QChar(schedulesAlarm)));
    alarm->setFont(Fonts::icons(64));
    alarm->setStyleSheet(u"color: #6366F1;"_s);
    alarm->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(alarm);
    auto *heading = new QLabel(u"Vorez on a schedule"_s);
    heading->setFont(Fonts::text(20, 700));
    heading->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(heading);
    auto *text = new DeskTextLabel(u"Like an alarm: pick a time and days, or a single date, and the session starts by "
                                   u"itself, even if the app is closed."_s,
        Fonts::text(14), &Desk::mutedText);
    text->setObjectName(u"schedules_empty_text"_s);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(text);
    auto *choose = new DeskPrimaryButton(
        u"Choose a template"_s, MaterialIcons::autoAwesome, [this] { guarded(pickTemplate(), schedulesErrorPrefix); },
        std::nullopt, 48, QColor::fromRgba(schedulesAccent));
    choose->setObjectName(u"schedules_choose_template"_s);
    emptyColumn->addWidget(choose);
    emptyColumn->addStretch(1);
    m_empty->setObjectName(u"schedules_empty"_s);
    // The list and the empty state have the same stretch and are not shown together, so whichever
    // is visible gets the free height.
    column->addWidget(m_empty, 1);

    auto *newButton = new DeskPrimaryButton(
        u"New"_s, MaterialIcons::add, [this] { guarded(pickTemplate(), schedulesErrorPrefix); }, std::nullopt, 48,
        QColor::fromRgba(schedulesAccent));
    newButton->setObjectName(u"schedules_new"_s);
    SnackBarClearance::keepClearOf(newButton);
    m_newButton = newButton;
    // Floating clear of the window's edge, as the list's cards are.
    auto *newRow = new QHBoxLayout;
    newRow->setContentsMargins(16, 8, 16, 0);
    newRow->addStretch(1);
    newRow->addWidget(newButton);
    column->addLayout(newRow);

    connect(&m_controller, &ChangeNotifier::changed, this, &SchedulesScreen::refresh);
    connect(&m_controller.scheduleService(), &ChangeNotifier::changed, this, &SchedulesScreen::refresh);
    // The cards take their colours as values, so a theme change is a refresh.
    connect(&AppColors::instance(), &AppColors::changed, this, &SchedulesScreen::refresh);
    // The connections report later changes only, so the first fill is made here, after the widgets
    // it touches exist.
    refresh();
}

// m_cards can hold hidden spares left from a longer list, so it is not returned as it stands.
QList<PhoneScheduleCard *> SchedulesScreen::cards() const
{
    return shownWidgets(m_cards);
}

// Cards are reused by position, not by schedule. With three cards and two schedules the third card
// is hidden and kept; with four schedules one card is added and all four are filled again.
void SchedulesScreen::refresh()
{
    // One reading of the clock serves both the sorting and the cards, so the order and the texts
    // belong to the same moment.
    const QDateTime now = Clock::now();
    const QList<VorezSchedule> sorted = PhoneScheduleRules::sorted(m_controller.scheduleService().schedules(), now);
    const bool any = !sorted.isEmpty();
    // The floating button goes with the list, since the empty state has a button of its own for
    // the same picker.
    findChild<QWidget *>(u"schedules_list"_s)->setVisible(any);
    m_empty->setVisible(!any);
    m_newButton->setVisible(any);
    auto *column = static_cast<QVBoxLayout *>(m_list->layout());
    while (m_cards.size() < sorted.size()) {
        // The callbacks take the schedule from the card instead of capturing one, so a card that
        // moves on to another schedule needs no new wiring.
        auto *card = new PhoneScheduleCard({
            .open = [this](const VorezSchedule &schedule) { openEditor(schedule, false); },
            .toggle =
                [this](const VorezSchedule &schedule, bool enabled) {
                    guarded(m_controller.scheduleService().setEnabled(schedule.id, enabled), schedulesErrorPrefix);
                },
            .menu = [this](const VorezSchedule &schedule,
                        QWidget *anchor) { guarded(cardMenu(schedule, anchor), schedulesErrorPrefix); },
        });
        // Inserts before the closing stretch: with two cards the layout counts three items, so the
        // new card goes in at index 2.
        column->insertWidget(column->count() - 1, card);
        m_cards.append(card);
    }
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        // A spare card keeps its old schedule while hidden; it gets a new one before it is shown
        // again.
        if (i < sorted.size())
            m_cards.at(i)->setSchedule(sorted.at(i), now);
        m_cards.at(i)->setVisible(i < sorted.size());
    }
}

QCoro::Task<void> SchedulesScreen::pickTemplate()
{
    // The sheet can stay open for long, and the screen may be destroyed meanwhile, so nothing of
    // it is touched after the wait without asking this pointer.
    QPointer<SchedulesScreen> self(this);
    VorezScheduleService &service = m_controller.scheduleService();
    // Removing a template captures the service and not the screen, so the callback does not need
    // the screen alive, only the service.
    auto picking = TemplatePickerSheet::pick(this, service.allTemplates(),
        [&service](const QString &id) { guarded(service.removeTemplate(id), schedulesErrorPrefix); });
    const std::optional<TemplateChoice> choice = co_await std::move(picking);
    // The screen is checked first. An empty choice covers a dismissed sheet as well as one that
    // closed after removing a template.
    if (!self || !choice)
        co_return;
    // A custom choice carries an empty shape, so it must start from blankSchedule() and not from
    // toSchedule(). Both ways open the editor as new.
    if (choice->custom) {
        openEditor(blankSchedule(Clock::now()), true);
    } else {
        openEditor(choice->shape.toSchedule(), true);
    }
}

// Hands back the task of chooseScheduleAction() without waiting itself; the caller in refresh()
// guards it. The schedule arrives as a copy and is moved on.
QCoro::Task<void> SchedulesScreen::cardMenu(VorezSchedule schedule, QWidget *anchor)
{
    return chooseScheduleAction(this, anchor, u"phone_schedule_actions"_s, m_controller.scheduleService(),
        std::move(schedule), {}, [this](const VorezSchedule &chosen) { openEditor(chosen, false); });
}

// Starts the editor and returns at once, so callers cannot learn here whether anything was saved.
void SchedulesScreen::openEditor(const VorezSchedule &schedule, bool isNew)
{
    guarded(ScheduleEditorSheet::show(this, m_controller, isNew, schedule), schedulesErrorPrefix);
}
