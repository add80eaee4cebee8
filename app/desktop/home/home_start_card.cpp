/*
 * Lets the user set up and start a session from one card. User choices are not stored here: each
 * goes to the controller through a guarded coroutine, and the card shows the result when refresh()
 * reads the state back. That refresh is run by the page after controller changes and by the card
 * itself when the extension bridge's list changes. The coroutines that wait for a menu or dialog
 * copy what they need first, because the card may be gone when they resume.
 */
#include "desktop/home/home_start_card.h"

#include "desktop/home/activity_menu.h"
#include "desktop/home/custom_length_dialog.h"
#include "desktop/home/home_block_list.h"
#include "desktop/home/home_texts.h"
#include "desktop/home/home_websites_section.h"
#include "desktop/home/program_grid.h"
#include "desktop/home/program_picker_dialog.h"
#include "desktop/home/strict_row.h"
#include "desktop/start_dialog/length_label.h"
#include "navigation/navigator.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/platform_caps.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_label.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString logPrefix = QStringLiteral("[DesktopHome] ");

void setChoiceLabel(DeskChoice *choice, const QString &label)
{
    // refresh() can run every second during a session, so an unchanged label returns before it
    // causes a new layout pass.
    if (choice->text() == label)
        return;
    choice->setText(label);
    choice->setAccessibleName(label);
    // The new text can have another width, and the wrap layout has to ask for the size hint again
    // to place the choice.
    choice->updateGeometry();
}

} // namespace

HomeStartCard::HomeStartCard(VorezController &controller, std::function<void()> onStart, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_onStart(std::move(onStart))
    , m_activity(new ActivityButton)
    , m_pickedCount(new DeskTextLabel(QString(), Fonts::text(13, 600), &Desk::mutedText))
    , m_grid(new ProgramGrid(
          [&controller](
              const AppInfo &app) { guarded(toggle(controller, app), logPrefix + QStringLiteral("toggle error: ")); },
          [this] { guarded(openProgramPicker(), logPrefix + QStringLiteral("picker error: ")); }))
    , m_strict(new StrictRow([this](bool strict) {
        // Only the mode is passed on; the activity argument is left empty.
        guarded(m_controller.updateQuickStart(std::nullopt, strict ? VorezMode::force : VorezMode::normal),
            logPrefix + QStringLiteral("strict mode error: "));
    }))
    , m_start(new DeskPrimaryButton(
          QString(), MaterialIcons::lock, {}, QStringLiteral("Ctrl Enter"), 52, QColor::fromRgba(Accent::blue)))
{
    setObjectName(QStringLiteral("home_start_card"));
    m_pickedCount->setObjectName(QStringLiteral("home_picked_count"));
    m_start->setObjectName(QStringLiteral("home_start"));
    // Its length comes last and matters most: a narrow card breaks the label rather than cut it.
    m_start->setMaxLines(2);
    connect(m_activity, &QAbstractButton::clicked, this,
        [this] { guarded(chooseActivity(), logPrefix + QStringLiteral("activity error: ")); });

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(makeDeskHeading(QStringLiteral("Start a vorez session"), 18), 1);
    heading->addWidget(m_activity);
    column->addLayout(heading);
    column->addSpacing(20);
    column->addWidget(new DeskLabel(QStringLiteral("Programs to block"), m_pickedCount));
    column->addWidget(m_grid);
    column->addSpacing(20);
    // The section appears under the same condition that lets HomeBlockList::sites() return
    // websites, so the card does not offer a list that the start would ignore.
    if (PlatformCaps::isDesktop()) {
        column->addWidget(new HomeWebsitesSection);
        column->addSpacing(20);
    }
    column->addWidget(new DeskLabel(QStringLiteral("Length")));
    // This call fills m_presets and m_custom. refresh() uses both without a null check, so it must
    // run before the refresh at the end of the constructor.
    column->addWidget(buildLengthChoices());
    column->addSpacing(20);
    column->addWidget(m_strict);
    column->addSpacing(20);
    column->addWidget(m_start);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DeskCard(body));

    // Websites are held by the bridge and not by the controller, so their count on the start
    // button needs its own signal.
    connect(&ExtensionBridge::instance(), &ChangeNotifier::changed, this, &HomeStartCard::refresh);
    refresh();
}

QWidget *HomeStartCard::buildLengthChoices()
{
    auto *choices = new QWidget;
    choices->setObjectName(QStringLiteral("home_lengths"));
    auto *wrap = new WrapLayout(8, 8, choices);
    for (std::size_t i = 0; i < m_presets.size(); ++i) {
        // Index i links a button to its length here and again in refresh(), so presetLengths needs
        // at least as many entries as m_presets, in the same order. The lambda copies the minutes
        // because the loop variable is gone by the time of a press.
        const int minutes = HomeTexts::presetLengths.at(i);
        auto *choice = new DeskChoice(lengthLabel(minutes), false, [this, minutes] {
            guarded(m_controller.setQuickStartMinutes(minutes), logPrefix + QStringLiteral("length error: "));
        });
        choice->setObjectName(QStringLiteral("home_length_") + QString::number(minutes));
        wrap->addWidget(choice);
        m_presets.at(i) = choice;
    }
    m_custom = new DeskChoice(
        QStringLiteral("Custom"), false,
        [this] { guarded(chooseCustomLength(), logPrefix + QStringLiteral("length error: ")); }, MaterialIcons::tune);
    m_custom->setObjectName(QStringLiteral("home_length_custom"));
    wrap->addWidget(m_custom);
    return choices;
}

void HomeStartCard::refresh()
{
    const QuickStartSettings settings = m_controller.quickStartSettings();
    m_activity->setActivityLabel(HomeTexts::activityLabel(settings));

    const QList<AppInfo> &apps = m_controller.apps();
    // The count comes from the full list and not from the grid, which is cut at gridLimit, so the
    // label stays right when more programs are picked than the grid can show.
    const qsizetype picked = HomeBlockList::picked(apps).size();
    m_pickedCount->setText(HomeTexts::pickedLabel(static_cast<int>(picked)));
    m_grid->setPrograms(HomeBlockList::gridContent(apps));

    for (std::size_t i = 0; i < m_presets.size(); ++i)
        m_presets.at(i)->setSelected(HomeTexts::presetLengths.at(i) == settings.durationMinutes);
    // A length that matches no preset selects the custom choice, whose label then also names that
    // length.
    const bool custom = !HomeTexts::isPresetLength(settings.durationMinutes);
    setChoiceLabel(m_custom, HomeTexts::customChoiceLabel(settings.durationMinutes));
    m_custom->setSelected(custom);

    m_strict->setStrict(settings.mode == VorezMode::force);

    const auto sites = static_cast<int>(HomeBlockList::sites().size());
    m_start->setLabel(HomeTexts::startButtonLabel(static_cast<int>(picked), sites, settings.durationMinutes));
    // With nothing to block the button gets an empty callback, matching its label, which then asks
    // for a pick. The page's start() makes the same check again, since it can also be reached
    // through a start request.
    m_start->setOnPressed(picked > 0 || sites > 0 ? m_onStart : std::function<void()>());
}

// Being static, this needs no card, so the picker can use it after the card is gone. The program
// is taken by value because the coroutine may outlive the list entry that the caller's reference
// points to.
QCoro::Task<void> HomeStartCard::toggle(VorezController &controller, AppInfo app)
{
    // A program that left the list answers false and nothing changes.
    auto toggling = controller.toggleAppBlocked(app.id);
    co_await std::move(toggling);
}

QCoro::Task<void> HomeStartCard::openProgramPicker()
{
    Navigator *navigator = Navigator::of(this);
    // Without a navigator there is nowhere to show the dialog, so none is created.
    if (!navigator)
        co_return;
    // The picker may outlive this card: it toggles through the controller alone.
    auto *picker = new ProgramPickerDialog(m_controller, [&controller = m_controller](const AppInfo &app) {
        guarded(toggle(controller, app), logPrefix + QStringLiteral("toggle error: "));
    });
    auto closing = navigator->showDialog(picker);
    // The focus is set between showing and awaiting: the field must already be in a shown dialog,
    // and the await lasts until that dialog closes.
    picker->searchField()->setFocus();
    co_await std::move(closing);
}

QCoro::Task<void> HomeStartCard::chooseActivity()
{
    // After the await only this local reference is used and no member, so the coroutine can finish
    // even if the card was deleted while the menu was open.
    VorezController &controller = m_controller;
    auto choosing = ActivityMenu::show(m_activity, controller.quickStartSettings().activityType);
    const std::optional<VorezActivityType> chosen = co_await std::move(choosing);
    // An empty result means that nothing was chosen, and the activity stays as it was.
    if (!chosen)
        co_return;
    auto updating = controller.updateQuickStart(*chosen);
    co_await std::move(updating);
}

QCoro::Task<void> HomeStartCard::chooseCustomLength()
{
    VorezController &controller = m_controller;
    // The dialog is given the length now in use. As in chooseActivity(), only the local controller
    // reference is used once it closes.
    auto choosing = CustomLengthDialog::show(this, controller.quickStartSettings().durationMinutes);
    const std::optional<int> minutes = co_await std::move(choosing);
    if (!minutes)
        co_return;
    auto setting = controller.setQuickStartMinutes(*minutes);
    co_await std::move(setting);
}
