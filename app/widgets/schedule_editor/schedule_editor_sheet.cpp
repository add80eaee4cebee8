/*
 * Builds the form for creating or changing a schedule and saves the result. The controls write
 * into one draft, and refresh then copies the draft back to the widgets, so the draft is what
 * counts and not the state of a control. Times, dates and apps are picked in coroutines that wait
 * for a dialog and check that the sheet still exists before using the answer. Saving validates the
 * draft, merges it with the schedule the sheet was opened with, hands it to the service and takes
 * the sheet off the navigator.
 */
#include "widgets/schedule_editor/schedule_editor_sheet.h"

#include "data/learning_topics.h"
#include "data/schedule_icons.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/drop_down_field.h"
#include "widgets/glyph_icon.h"
#include "widgets/pickers/date_picker_dialog.h"
#include "widgets/pickers/time_picker_dialog.h"
#include "widgets/rounded_field.h"
#include "widgets/schedule_editor/app_multi_picker_sheet.h"
#include "widgets/schedule_editor/day_toggle.h"
#include "widgets/schedule_editor/schedule_choice_card.h"
#include "widgets/schedule_editor/schedule_time_button.h"
#include "widgets/side_scroll_strip.h"
#include "widgets/toggle_switch.h"

#include "clock.h"
#include "ui/themed_color.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Passed to guarded along with each coroutine that a button of this sheet starts.
const QString editorErrorPrefix = u"[ScheduleEditor] error: "_s;
constexpr QRgb editorIndigo = Accent::indigo;
// How far ahead a single run may be dated: 365 days in seconds, added to the current time in
// pickDate.
constexpr qint64 editorDateRangeSeconds = 365LL * 24 * 60 * 60;
constexpr char16_t editorCalendarGlyph = 0xebcc;
constexpr char16_t editorLockOpenGlyph = 0xe898;
constexpr int editorGlyphSize = 20;
// The name field and the learning-track drop-down are one height.
constexpr int editorFieldHeight = 48;

// The colour is handed over as a function and not as a value, so it can be asked for again when
// the theme changes.
QLabel *sectionLabel(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    QFont font = Fonts::text(11, 700, 1.5);
    label->setFont(font);
    ThemedColor::follow(label, QPalette::WindowText, &Desk::mutedText);
    return label;
}

QLabel *editorLine(const QString &text, const QString &key = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(key);
    // Plain text keeps Qt from guessing whether the string is rich text and reading characters in
    // it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Fonts::text(12));
    return label;
}

// Sets the text role of labels and that of buttons together, so the caller need not know which
// kind the widget is. The rest of the palette is kept, because the change is made on a copy of the
// widget's own.
void setEditorColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QPushButton *editorButton(const QString &key)
{
    auto *button = new QPushButton;
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    return button;
}

QLabel *editorGlyph(char16_t glyph, const QColor &color)
{
    auto *label = new QLabel;
    label->setPixmap(glyphIcon(glyph, editorGlyphSize, color).pixmap(editorGlyphSize, editorGlyphSize));
    // Lets clicks pass through to the widget beneath. Without it the chevron of a picker row would
    // swallow the taps that land on it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A row that opens a picker: its glyph and text left-aligned, a chevron at the far end.
QPushButton *editorPickerRow(const QString &key, char16_t glyph)
{
    QPushButton *button = editorButton(key);
    button->setStyleSheet(u"QPushButton { text-align: left; padding: 10px 4px; border: none; }"_s);
    button->setIcon(glyphIcon(glyph, editorGlyphSize, QColor::fromRgba(editorIndigo)));
    button->setIconSize(QSize(editorGlyphSize, editorGlyphSize));
    QLabel *chevron = editorGlyph(MaterialIcons::chevronRight, Desk::mutedText());
    chevron->setObjectName(key + u"_chevron"_s);
    // This layout places only the chevron. The button draws its icon and text itself, so the
    // stretch is what pushes the chevron to the far end.
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->addStretch(1);
    layout->addWidget(chevron);
    return button;
}

// Puts a heading over a body and returns a new box that owns both. An empty label leaves the
// heading out, as the name section does. The box has no parent yet, so the caller must add it to a
// layout.
QWidget *section(const QString &label, QWidget *body)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!label.isEmpty())
        column->addWidget(sectionLabel(label));
    column->addWidget(body);
    return box;
}

// A switch with its title and the line under it.
QWidget *switchRow(ToggleSwitch *toggle, const QString &title, QLabel *line)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *lines = new QVBoxLayout;
    auto *heading = new QLabel(title);
    heading->setFont(Fonts::text(14, 600));
    lines->addWidget(heading);
    lines->addWidget(line);
    layout->addLayout(lines, 1);
    // The visible title is a separate label, so the switch needs the same words as its own name
    // for assistive tools.
    toggle->setAccessibleName(title);
    layout->addWidget(toggle, 0, Qt::AlignTop);
    return row;
}

} // namespace

// The draft is read from m_schedule because the parameter has been moved from by then, which
// requires m_schedule to be declared before m_draft. The sections are built first, mostly without
// values, and refresh fills them in at the end; it touches widgets of each section, so it must not
// run earlier.
ScheduleEditorSheet::ScheduleEditorSheet(
    VorezController &controller, bool isNew, VorezSchedule schedule, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_isNew(isNew)
    , m_schedule(std::move(schedule))
    , m_draft(ScheduleDraft::from(m_schedule))
{
    setObjectName(u"schedule_editor"_s);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(22);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(isNew ? u"New schedule"_s : u"Edit schedule"_s);
    title->setObjectName(u"schedule_editor_title"_s);
    title->setFont(Fonts::text(20, 700));
    header->addWidget(title, 1);
    auto *closeButton = new QToolButton;
    closeButton->setObjectName(u"schedule_editor_close"_s);
    closeButton->setText(QString(QChar(MaterialIcons::close)));
    closeButton->setFont(Fonts::icons(22));
    closeButton->setAccessibleName(u"Close"_s);
    closeButton->setAutoRaise(true);
    connect(closeButton, &QAbstractButton::clicked, this, &ScheduleEditorSheet::close);
    header->addWidget(closeButton);
    column->addLayout(header);

    column->addWidget(buildNameSection());
    column->addWidget(buildTimeSection());
    column->addWidget(buildRepeatSection());
    // Kept as a member because refresh hides the whole section, heading included, for a phone-only
    // schedule.
    m_appsSection = buildAppsSection();
    column->addWidget(m_appsSection);
    column->addWidget(buildSessionSection());

    auto *saveButton = new DeskPrimaryButton(
        isNew ? u"SAVE SCHEDULE"_s : u"SAVE CHANGES"_s, MaterialIcons::check,
        [this] { guarded(save(), editorErrorPrefix); }, std::nullopt, 48, QColor::fromRgba(editorIndigo));
    saveButton->setObjectName(u"schedule_editor_save"_s);
    m_saveButton = saveButton;
    column->addWidget(saveButton);
    // A sheet taller than its sections keeps them together at the top.
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    // The content takes the width of the viewport, so rows wrap or shrink to fit and only vertical
    // scrolling is left.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The sheet paints its own rounded surface behind the sections.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(0);
    // The handle sits outside the scroll area and stays in place while the sections move.
    layout->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    layout->addWidget(scroll);
    refresh();
    // A schedule opens with its own glyph in view, also one at the strip's far end.
    const qsizetype chosen = ScheduleIcons::keys().indexOf(m_draft.iconKey);
    // An icon key that is not in the list gives -1, and then the strip stays where it is. The
    // index fits m_icons because the cards were added in the order of keys().
    if (chosen >= 0)
        m_iconStrip->bringIntoView(m_icons.at(chosen));
}

void ScheduleEditorSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}

// Opens the sheet and finishes when the navigator's task for it does. Without a context or a
// navigator it returns at once and no sheet is made. The schedule is taken by value, so the
// caller's copy is not touched by editing.
QCoro::Task<void> ScheduleEditorSheet::show(
    QWidget *context, VorezController &controller, bool isNew, VorezSchedule schedule)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    auto showing = navigator->showBottomSheet(new ScheduleEditorSheet(controller, isNew, std::move(schedule)),
        {.heightFactor = 0.92, .maxHeightFactor = 0.92});
    co_await std::move(showing);
}

QWidget *ScheduleEditorSheet::buildNameSection()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *row = new QHBoxLayout;
    m_iconTile = new QLabel;
    m_iconTile->setObjectName(u"schedule_editor_icon"_s);
    m_iconTile->setFont(Fonts::icons(26));
    m_iconTile->setFixedSize(48, 48);
    m_iconTile->setAlignment(Qt::AlignCenter);
    m_iconTile->setStyleSheet(u"background: rgba(99, 102, 241, 46); border-radius: 12px; color: #6366F1;"_s);
    row->addWidget(m_iconTile);
    m_name = new RoundedField({.outlined = true});
    // The text is set before textChanged is connected, so filling the field does not count as an
    // edit. Later typing goes straight to the draft without a refresh, since no other widget shows
    // the name. Spaces at the ends stay in the draft and are trimmed by applyTo.
    m_name->setText(m_draft.name);
    m_name->setObjectName(u"schedule_editor_name"_s);
    m_name->setPlaceholderText(u"Name, e.g. Deep Work"_s);
    m_name->setFixedHeight(editorFieldHeight);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { m_draft.name = text; });
    row->addWidget(m_name, 1);
    column->addLayout(row);
    // The fourteen glyphs are wider than a narrow sheet: the strip scrolls sideways on its own so
    // the rest of the sheet keeps the sheet's width and the rows' chevrons stay in view.
    m_iconStrip = new SideScrollStrip(6);
    m_iconStrip->setObjectName(u"schedule_editor_icon_strip"_s);
    for (const QString &key : ScheduleIcons::keys()) {
        // An empty title makes the card glyph-only, 44 px square. The action is left empty because
        // the click handler needs the pointer to the finished card, which does not exist yet while
        // the card is being constructed.
        auto *icon = new ScheduleChoiceCard(ScheduleIcons::of(key).unicode(), QString(), QString(), {});
        connect(icon, &QAbstractButton::clicked, this, [this, key, icon] {
            // The draft changes first and refresh then moves the marking, because a click alone
            // does not check a card.
            m_draft.iconKey = key;
            m_iconStrip->bringIntoView(icon);
            refresh();
        });
        icon->setObjectName(u"schedule_editor_icon_"_s + key);
        // Replaces the empty name that the card took from its empty title; without it assistive
        // tools would have nothing to read out.
        icon->setAccessibleName(key);
        m_iconStrip->addItem(icon);
        m_icons.append(icon);
    }
    column->addWidget(m_iconStrip);
    return section(QString(), body);
}

QWidget *ScheduleEditorSheet::buildTimeSection()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    // Both buttons start with a caption and no time. The times and the duration line under them
    // are written by refresh.
    m_startButton = new ScheduleTimeButton(u"STARTS"_s);
    m_startButton->setObjectName(u"schedule_editor_start"_s);
    m_endButton = new ScheduleTimeButton(u"ENDS"_s);
    m_endButton->setObjectName(u"schedule_editor_end"_s);
    connect(m_startButton, &QAbstractButton::clicked, this, [this] { guarded(pickTime(true), editorErrorPrefix); });
    connect(m_endButton, &QAbstractButton::clicked, this, [this] { guarded(pickTime(false), editorErrorPrefix); });
    row->setSpacing(12);
    row->addWidget(m_startButton, 1);
    auto *arrow = new QLabel(u"\u2192"_s);
    arrow->setFont(Fonts::text(18, 600));
    row->addWidget(arrow);
    row->addWidget(m_endButton, 1);
    column->addLayout(row);
    m_duration = editorLine(QString(), u"schedule_editor_duration"_s);
    column->addWidget(m_duration);
    return section(u"Time"_s, body);
}

QWidget *ScheduleEditorSheet::buildRepeatSection()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *chips = new QHBoxLayout;
    // The order here must match the array in refresh, which pairs chips with repeat kinds by
    // position. A kind added or moved in one place has to be changed in the other too, or the
    // wrong chip is marked.
    const std::pair<ScheduleRepeat, QString> repeats[] = {{ScheduleRepeat::daily, u"Every day"_s},
        {ScheduleRepeat::weekdays, u"Weekdays"_s}, {ScheduleRepeat::weekends, u"Weekends"_s},
        {ScheduleRepeat::custom, u"Custom days"_s}, {ScheduleRepeat::once, u"Once"_s}};
    for (const auto &[repeat, label] : repeats) {
        // The chip is created unselected; which one is marked depends on the draft and is settled
        // in refresh.
        auto *chip = new DeskChoice(label, false, [this, repeat] {
            m_draft.repeat = repeat;
            refresh();
        });
        chip->setObjectName(u"schedule_editor_repeat_%1"_s.arg(int(repeat)));
        chip->setAccent(QColor::fromRgba(editorIndigo), QColor::fromRgba(Accent::lightIndigo));
        chips->addWidget(chip);
        m_repeats.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    m_dayRow = new QWidget;
    auto *days = new QHBoxLayout(m_dayRow);
    days->setContentsMargins(0, 0, 0, 0);
    const QString names[] = {u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s};
    for (std::size_t i = 0; i < 7; ++i) {
        // One letter is ambiguous, as Tue and Thu both show T and Sat and Sun both show S, so the
        // short day name goes along as the accessible name.
        auto *day = new DayToggle(names[i].left(1), names[i]);
        day->setObjectName(u"schedule_editor_day_%1"_s.arg(i));
        // Listens to clicked and not toggled, because refresh calls setChecked on these buttons
        // and that emits toggled. With toggled, each correction from the draft would flip the day
        // again. Index 0 is Monday, both in the row and in customDays.
        connect(day, &QAbstractButton::clicked, this, [this, i] {
            m_draft.customDays[i] = !m_draft.customDays[i];
            refresh();
        });
        days->addWidget(day);
        m_days.append(day);
    }
    days->addStretch(1);
    column->addWidget(m_dayRow);

    m_onceRow = editorPickerRow(u"schedule_editor_once_date"_s, editorCalendarGlyph);
    connect(m_onceRow, &QAbstractButton::clicked, this, [this] { guarded(pickDate(), editorErrorPrefix); });
    column->addWidget(m_onceRow);
    return section(u"Repeat"_s, body);
}

QWidget *ScheduleEditorSheet::buildAppsSection()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_distraction = new ToggleSwitch;
    m_distraction->setOnTrackColor(QColor::fromRgba(editorIndigo));
    m_distraction->setObjectName(u"schedule_editor_distraction"_s);
    // Counted once while the sheet is being built, so the number in the line below does not follow
    // later changes to the list.
    const auto listed = std::count_if(
        m_controller.apps().begin(), m_controller.apps().end(), [](const AppInfo &app) { return app.isBlocked; });
    column->addWidget(switchRow(m_distraction, u"Use my distraction list"_s,
        editorLine(QString::number(listed) + u" apps selected right now; whatever is on the list when it starts"_s)));
    // The switch gets its first value from refresh, after this connection is made, so that first
    // change may pass through this handler as well. It then writes back the value the draft
    // already holds.
    connect(m_distraction, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.useDistractionList = on;
        refresh();
    });
    // The row has no text yet; refresh writes either the prompt or the number of chosen apps, and
    // hides the row while the distraction list is in use.
    m_chooseApps = editorPickerRow(u"schedule_editor_choose_apps"_s, MaterialIcons::apps);
    connect(m_chooseApps, &QAbstractButton::clicked, this, [this] { guarded(pickApps(), editorErrorPrefix); });
    column->addWidget(m_chooseApps);
    return section(u"Apps to block"_s, body);
}

QWidget *ScheduleEditorSheet::buildSessionSection()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Decided once, when the sheet is built. A phone-only schedule gets a fixed line in place of
    // the two mode cards, so m_strict and m_gentle are not created and refresh has to test for
    // that. The line agrees with applyTo, which saves such a schedule in force mode whatever mode
    // the draft holds.
    if (m_draft.phoneOnly) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        QLabel *lock = editorGlyph(MaterialIcons::lock, QColor::fromRgba(editorIndigo));
        lock->setObjectName(u"schedule_editor_phone_only_lock"_s);
        row->addWidget(lock, 0, Qt::AlignTop);
        row->addWidget(editorLine(u"Blocking all apps is always Force Vorez: no exit until it ends."_s,
                           u"schedule_editor_phone_only"_s),
            1);
        column->addLayout(row);
    } else {
        auto *modes = new QHBoxLayout;
        modes->setSpacing(12);
        // Each card only sets the mode; refresh then marks both cards from it, which keeps the two
        // from being chosen together.
        m_strict = new ScheduleChoiceCard(MaterialIcons::lock, u"Force Vorez"_s, u"No exit until it ends"_s, [this] {
            m_draft.mode = VorezMode::force;
            refresh();
        });
        m_strict->setObjectName(u"schedule_editor_mode_strict"_s);
        m_gentle = new ScheduleChoiceCard(editorLockOpenGlyph, u"Gentle"_s, u"Emergency pass allowed"_s, [this] {
            m_draft.mode = VorezMode::normal;
            refresh();
        });
        m_gentle->setObjectName(u"schedule_editor_mode_gentle"_s);
        modes->addWidget(m_strict, 1);
        modes->addWidget(m_gentle, 1);
        column->addLayout(modes);
    }
    auto *topicLabel = new QLabel(u"Learning track during the session"_s);
    topicLabel->setFont(Fonts::text(13, 600));
    column->addWidget(topicLabel);
    m_topic = new DropDownField(editorIndigo);
    m_topic->setObjectName(u"schedule_editor_topic"_s);
    m_topic->setAccessibleName(u"Learning track during the session"_s);
    m_topic->setFont(Fonts::text(14));
    m_topic->setFixedHeight(editorFieldHeight);
    // The first entry carries no topic, and the handler below turns index 0 into an empty choice.
    // It has to stay in first place.
    m_topic->addEntry(u"None, just vorez"_s);
    for (const LearningTopic &topic : learningTopics())
        m_topic->addEntry(topic.title, topic.glyph, topic.title);
    const int current = m_draft.learningTopic ? m_topic->findData(*m_draft.learningTopic) : 0;
    // A topic that is not in the list gives -1 and shows the first entry instead. The index is set
    // before the signal is connected, so opening the sheet does not write to the draft.
    m_topic->setCurrentIndex(std::max(current, 0));
    connect(m_topic, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_draft.learningTopic = index > 0 ? std::optional<QString>(m_topic->itemData(index).toString()) : std::nullopt;
    });
    column->addWidget(m_topic);
    m_remind = new ToggleSwitch;
    m_remind->setOnTrackColor(QColor::fromRgba(editorIndigo));
    m_remind->setObjectName(u"schedule_editor_remind"_s);
    // Set here once and not in refresh, since no other control changes it. The connection comes
    // afterwards, so this is not taken for an edit.
    m_remind->setChecked(m_draft.remindBefore);
    connect(m_remind, &QAbstractButton::toggled, this, [this](bool on) { m_draft.remindBefore = on; });
    column->addWidget(switchRow(m_remind, u"Remind me 5 minutes before"_s,
        editorLine(u"The reminder is the only place you can skip a day. Once it starts, it runs."_s)));
    return section(u"Session"_s, body);
}

// Brings the widgets in line with the draft, and can be called as often as needed. Handlers change
// the draft first and then call this, so a control that depends on several values needs no handler
// of its own for each.
void ScheduleEditorSheet::refresh()
{
    const QColor indigo = QColor::fromRgba(editorIndigo);
    m_iconTile->setText(QString(ScheduleIcons::of(m_draft.iconKey)));
    setEditorColor(m_iconTile, indigo);
    const QStringList &keys = ScheduleIcons::keys();
    for (qsizetype i = 0; i < m_icons.size(); ++i)
        m_icons.at(i)->setSelected(keys.at(i) == m_draft.iconKey);

    for (auto [button, time] : {std::pair{m_startButton, m_draft.start}, std::pair{m_endButton, m_draft.end}}) {
        button->setText(VorezSchedule::formatTime(time));
        // The caption and the time are joined, so the two buttons can be told apart by ear.
        button->setAccessibleName(button->caption() + u' ' + button->text());
    }
    m_duration->setText(m_draft.durationLine());
    // Red marks equal start and end times, the same condition under which durationLine returns its
    // warning and validate refuses to save.
    setEditorColor(m_duration, m_draft.emptyWindow() ? QColor::fromRgba(0xFFEF4444) : indigo);

    // Same order as the chips in buildRepeatSection: the chip at index 3, for example, is the one
    // for custom days.
    const ScheduleRepeat order[] = {ScheduleRepeat::daily, ScheduleRepeat::weekdays, ScheduleRepeat::weekends,
        ScheduleRepeat::custom, ScheduleRepeat::once};
    for (qsizetype i = 0; i < m_repeats.size(); ++i)
        m_repeats.at(i)->setSelected(order[i] == m_draft.repeat);
    m_dayRow->setVisible(m_draft.repeat == ScheduleRepeat::custom);
    // A day whose state changes here emits toggled and so starts its own fade. In the first pass
    // the sheet is not shown yet, and the days take their state without one.
    for (qsizetype i = 0; i < m_days.size(); ++i)
        m_days.at(i)->setChecked(m_draft.customDays[std::size_t(i)]);
    m_onceRow->setVisible(m_draft.repeat == ScheduleRepeat::once);
    m_onceRow->setText(m_draft.onceDateLabel());

    m_appsSection->setVisible(!m_draft.phoneOnly);
    // If this changes the switch, its handler runs at once and calls refresh again from inside.
    // The inner pass finds the switch already equal to the draft, so nothing more is emitted and
    // the nesting ends there.
    m_distraction->setChecked(m_draft.useDistractionList);
    m_chooseApps->setVisible(!m_draft.useDistractionList);
    m_chooseApps->setText(
        m_draft.packages.isEmpty() ? u"Choose apps"_s : QString::number(m_draft.packages.size()) + u" apps chosen"_s);
    // Null for a phone-only schedule. The two cards are created together, so one test covers both.
    if (m_strict) {
        m_strict->setSelected(m_draft.mode == VorezMode::force);
        m_gentle->setSelected(m_draft.mode == VorezMode::normal);
    }
    // Greyed out while a save is running; save sets the flag and calls refresh for this.
    m_saveButton->setEnabled(!m_saving);
}

// The sheet can be destroyed while the dialog is open, so the guarded pointer is checked before a
// member is touched again. No answer leaves the old time. Seconds are dropped from the picked
// time, so two picks of the same minute compare as equal and count as an empty window.
QCoro::Task<void> ScheduleEditorSheet::pickTime(bool start)
{
    QPointer<ScheduleEditorSheet> self(this);
    auto picking = TimePickerDialog::pick(this, start ? m_draft.start : m_draft.end);
    const std::optional<QTime> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    (start ? m_draft.start : m_draft.end) = QTime(picked->hour(), picked->minute());
    refresh();
}

QCoro::Task<void> ScheduleEditorSheet::pickDate()
{
    QPointer<ScheduleEditorSheet> self(this);
    // Read once, so that the suggested date and both ends of the range rest on the same moment
    // even around midnight.
    const QDateTime now = Clock::now();
    // Today can be picked even when the start time is already over. That case is caught on saving,
    // where validate compares date and time together.
    auto picking = DatePickerDialog::pick(
        this, m_draft.onceDate.value_or(now.date()), now.date(), now.addSecs(editorDateRangeSeconds).date());
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_draft.onceDate = *picked;
    refresh();
}

QCoro::Task<void> ScheduleEditorSheet::pickApps()
{
    QPointer<ScheduleEditorSheet> self(this);
    auto picking = AppMultiPickerSheet::pick(this, m_controller.apps(), m_draft.packages);
    const std::optional<QStringList> picked = co_await std::move(picking);
    // No answer and an empty answer differ: the first keeps the earlier choice, the second
    // replaces it with an empty list, which validate refuses unless the distraction list is on.
    if (!self || !picked)
        co_return;
    m_draft.packages = *picked;
    refresh();
}

// The checks come before anything is stored: a save already under way ends this one quietly, and a
// problem in the draft is shown as a snack bar while the sheet stays open for correction.
QCoro::Task<void> ScheduleEditorSheet::save()
{
    if (m_saving)
        co_return;
    if (const std::optional<QString> problem = m_draft.validate(Clock::now())) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->showSnackBar({.text = *problem});
        co_return;
    }
    QPointer<ScheduleEditorSheet> self(this);
    // Set before the first wait, so a second click that arrives while the service is working
    // returns at the top.
    m_saving = true;
    refresh();
    VorezScheduleService &service = m_controller.scheduleService();
    // Whether the schedule is on is not edited here, so the service is asked for its present
    // state. A schedule switched off while the sheet was open stays off; one the service does not
    // know, such as a new one, is saved switched on.
    const std::optional<VorezSchedule> stored = service.byId(m_schedule.id);
    const VorezSchedule record = m_draft.applyTo(m_schedule, stored ? stored->isEnabled : true);
    auto storing = m_isNew ? service.add(record) : service.update(record);
    co_await std::move(storing);
    // The sheet may have been closed by hand while the service was storing, and then there is
    // nothing left to close.
    if (self)
        self->close();
}

// Hides QWidget::close and removes the sheet's route instead of just hiding the widget. The route
// is found by its content, so it need not be the topmost one. Without a navigator or a matching
// route nothing happens.
void ScheduleEditorSheet::close()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    for (Route *route : navigator->routes()) {
        if (route->content() == this) {
            // The loop must end here: the removal may have changed the list being walked, and the
            // sheet itself may be on its way out.
            navigator->removeRoute(route);
            return;
        }
    }
}
