/*
 * Edits a time of day held as one QTime and shown in three fields. The fields report steps, typed
 * numbers, letters and clicks; the handlers here work out a new time from the current one and hand
 * it to setTime, which stores it and rewrites the three texts, so the fields and the value cannot
 * drift apart. The 24-hour value is the truth, and the 12-hour form exists only in the texts and
 * in the conversions of setHour12 and setPm. Accepting pops the time through the navigator, which
 * resumes the waiting pick.
 */
#include "widgets/pickers/time_picker_dialog.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/pickers/time_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TimePickerDialog::TimePickerDialog(QTime initial, QWidget *parent)
    : DialogSurface(360, parent)
    , m_hour(new TimeField(QStringLiteral("Hour"), 84))
    , m_minute(new TimeField(QStringLiteral("Minute"), 84))
    , m_meridiem(new TimeField(QStringLiteral("AM or PM"), 76))
{
    setObjectName(QStringLiteral("time_picker_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(16);
    column->addWidget(makeDeskHeading(QStringLiteral("Select time"), 18));

    m_hour->setObjectName(QStringLiteral("time_picker_hour"));
    // The field holds back numbers outside its range, so setHour12 receives 1 to 12 and the minute
    // handler 0 to 59, and the QTime built from them is valid.
    m_hour->setDigitRange(1, 12);
    m_minute->setObjectName(QStringLiteral("time_picker_minute"));
    m_minute->setDigitRange(0, 59);
    // With no digit range set, this field takes no digits and answers to letters, steps and
    // clicks.
    m_meridiem->setObjectName(QStringLiteral("time_picker_meridiem"));
    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    fields->addStretch(1);
    fields->addWidget(m_hour);
    fields->addWidget(new DeskTextLabel(QStringLiteral(":"), Fonts::text(28, 700), &Desk::text));
    fields->addWidget(m_minute);
    fields->addSpacing(8);
    fields->addWidget(m_meridiem);
    fields->addStretch(1);
    column->addLayout(fields);

    // Stepping the hour moves through the day, so 11 AM steps up to 12 PM; stepping the minute
    // wraps within its hour.
    connect(m_hour, &TimeField::stepRequested, this, [this](int delta) { setTime(m_time.addSecs(delta * 3600)); });
    connect(m_hour, &TimeField::numberTyped, this, &TimePickerDialog::setHour12);
    // Adding 60 keeps the left side of the remainder from going negative: a step down from 0 gives
    // (0 + 60 - 1) % 60 = 59, and a step up from 59 gives 0. The hour stays as it is.
    connect(m_minute, &TimeField::stepRequested, this,
        [this](int delta) { setTime(QTime(m_time.hour(), (m_time.minute() + 60 + delta) % 60)); });
    connect(m_minute, &TimeField::numberTyped, this, [this](int minute) { setTime(QTime(m_time.hour(), minute)); });
    // The step's direction is dropped, since with two values Up and Down both mean the other one:
    // a morning hour asks for PM, a later one for AM.
    connect(m_meridiem, &TimeField::stepRequested, this, [this] { setPm(m_time.hour() < 12); });
    connect(m_meridiem, &TimeField::clicked, this, [this] { setPm(m_time.hour() < 12); });
    connect(m_meridiem, &TimeField::letterTyped, this, [this](QChar letter) {
        if (letter.toUpper() == u'A' || letter.toUpper() == u'P')
            setPm(letter.toUpper() == u'P');
    });
    for (TimeField *field : {m_hour, m_minute, m_meridiem})
        connect(field, &TimeField::submitRequested, this, &TimePickerDialog::accept);

    auto *ok = new DeskPrimaryButton(
        QStringLiteral("OK"), MaterialIcons::check, [this] { accept(); }, std::nullopt, 40, Desk::primary());
    ok->setObjectName(QStringLiteral("time_picker_ok"));
    addActions(column, QStringLiteral("time_picker_cancel"), ok);

    // Rebuilding the time from hour and minute drops seconds and milliseconds, which the fields
    // cannot show. It runs last because it writes into the fields set up above.
    setTime(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(0, 0));
}

QCoro::Task<std::optional<QTime>> TimePickerDialog::pick(QWidget *context, QTime initial)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    // Without a navigator there is nowhere to show the dialog, so the caller gets the same answer
    // as for a cancel.
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new TimePickerDialog(initial);
    auto answered = navigator->showDialog<QTime>(dialog);
    // The focus must be set before the await, which suspends this coroutine until the dialog is
    // answered.
    dialog->hourField()->setFocus();
    const std::optional<QTime> chosen = co_await std::move(answered);
    co_return chosen;
}

void TimePickerDialog::setTime(QTime time)
{
    m_time = time;
    // Hours 0 and 12 both read as 12, and 19 reads as 7.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    m_hour->setText(QString::number(hour12));
    m_minute->setText(QStringLiteral("%1").arg(time.minute(), 2, 10, QChar(u'0')));
    m_meridiem->setText(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void TimePickerDialog::setHour12(int hour)
{
    // Keeps the current half of the day. The remainder turns 12 into 0 first, so typing 12 gives
    // hour 0 in the morning and 12 in the afternoon; typing 7 in the afternoon gives 19.
    setTime(QTime(hour % 12 + (m_time.hour() < 12 ? 0 : 12), m_time.minute()));
}

void TimePickerDialog::setPm(bool pm)
{
    // Reduces the hour to its place in the half day, then adds the half asked for: 19 becomes 7
    // for AM, and asking for PM at 19 leaves 19.
    setTime(QTime(m_time.hour() % 12 + (pm ? 12 : 0), m_time.minute()));
}

void TimePickerDialog::accept()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(m_time);
}
