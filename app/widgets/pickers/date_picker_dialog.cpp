/*
 * Lets the user pick one day within a range and returns it through a coroutine, or nothing when no
 * day was chosen. The dialog holds the selected day and the shown month apart: select sets both,
 * turnMonth moves only the month, and each ends in refresh, which updates labels, arrows and grid.
 * The grid just reports clicks and steps; the range is enforced here.
 */
#include "widgets/pickers/date_picker_dialog.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/pickers/month_grid.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {
// Months are stood for by their first day, so two of them can be compared and clamped as plain
// dates.
QDate monthOf(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}

// Fixed to US English, so day and month names match the dialog's English texts whatever the system
// locale is.
QString usText(QDate date, const QString &format)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, format);
}

DeskButton *monthButton(char16_t icon, const QString &name, std::function<void()> onPressed)
{
    auto *button = new DeskButton(QString(), icon, std::move(onPressed), std::nullopt, std::nullopt, 36);
    // The button has an icon but no text, so screen readers need this name.
    button->setAccessibleName(name);
    return button;
}
} // namespace

// A last day that is invalid or lies before the first is replaced by the first, leaving a range of
// one day: 10 May to 3 May becomes 10 May alone. This keeps the lower bound from exceeding the
// upper one, which std::clamp requires. The first day itself has to be valid.
DatePickerDialog::DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent)
    : DialogSurface(360, parent)
    , m_first(first)
    , m_last(last.isValid() && last >= first ? last : first)
    , m_selectedLabel(new DeskTextLabel(QString(), Fonts::text(15, 600), &Desk::accentText))
    , m_monthLabel(new DeskTextLabel(QString(), Fonts::text(14, 700), &Desk::text))
    , m_previous(monthButton(MaterialIcons::chevronLeft, QStringLiteral("Previous month"), [this] { turnMonth(-1); }))
    , m_next(monthButton(MaterialIcons::chevronRight, QStringLiteral("Next month"), [this] { turnMonth(1); }))
    , m_grid(new MonthGrid)
{
    setObjectName(QStringLiteral("date_picker_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(makeDeskHeading(QStringLiteral("Select date"), 18));
    m_selectedLabel->setObjectName(QStringLiteral("date_picker_selected"));
    column->addWidget(m_selectedLabel);

    m_previous->setObjectName(QStringLiteral("date_picker_previous"));
    m_next->setObjectName(QStringLiteral("date_picker_next"));
    m_monthLabel->setObjectName(QStringLiteral("date_picker_month"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    auto *header = new QHBoxLayout;
    header->addWidget(m_previous);
    header->addWidget(m_monthLabel, 1);
    header->addWidget(m_next);
    column->addLayout(header);

    m_grid->setObjectName(QStringLiteral("date_picker_grid"));
    column->addWidget(m_grid, 0, Qt::AlignHCenter);
    connect(m_grid, &MonthGrid::dayClicked, this, &DatePickerDialog::select);
    connect(m_grid, &MonthGrid::dayStepRequested, this, [this](int days) { select(m_selected.addDays(days)); });
    // addMonths keeps the day where it can and otherwise takes the month's last one, so a step
    // from 31 May gives 30 June. select then applies the range.
    connect(m_grid, &MonthGrid::monthStepRequested, this, [this](int months) { select(m_selected.addMonths(months)); });
    connect(m_grid, &MonthGrid::chooseRequested, this, &DatePickerDialog::accept);

    auto *ok = new DeskPrimaryButton(
        QStringLiteral("OK"), MaterialIcons::check, [this] { accept(); }, std::nullopt, 40, Desk::primary());
    ok->setObjectName(QStringLiteral("date_picker_ok"));
    addActions(column, QStringLiteral("date_picker_cancel"), ok);

    // Comes last because it fills the widgets made above. An initial day outside the range is
    // moved to the nearest end.
    select(initial.isValid() ? initial : m_first);
}

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *context, QDate initial, QDate first, QDate last)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new DatePickerDialog(initial, first, last);
    auto answered = navigator->showDialog<QDate>(dialog);
    // Gives the grid the keyboard focus once the dialog is on show. The pointer is not used after
    // the await, when the dialog may be gone.
    dialog->grid()->setFocus();
    const std::optional<QDate> chosen = co_await std::move(answered);
    co_return chosen;
}

void DatePickerDialog::select(QDate date)
{
    // With a range of 10 May to 20 June, 25 June becomes 20 June, and the shown month follows to
    // June.
    m_selected = std::clamp(date, m_first, m_last);
    m_shownMonth = monthOf(m_selected);
    refresh();
}

void DatePickerDialog::turnMonth(int months)
{
    // The bounds are month starts, so the shown month stays a first day. With a range from 10 May,
    // going back from May gives 1 April, which is clamped to 1 May. The selected day stays as it
    // was, even when it is out of view.
    m_shownMonth = std::clamp(m_shownMonth.addMonths(months), monthOf(m_first), monthOf(m_last));
    refresh();
}

void DatePickerDialog::refresh()
{
    m_selectedLabel->setText(usText(m_selected, QStringLiteral("ddd, MMM d, yyyy")));
    m_monthLabel->setText(usText(m_shownMonth, QStringLiteral("MMMM yyyy")));
    // An arrow is off once the shown month reaches that end of the range; a range within one month
    // turns off both.
    m_previous->setEnabled(m_shownMonth > monthOf(m_first));
    m_next->setEnabled(m_shownMonth < monthOf(m_last));
    m_grid->setMonth(m_shownMonth, m_selected, m_first, m_last);
}

void DatePickerDialog::accept()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(m_selected);
}
