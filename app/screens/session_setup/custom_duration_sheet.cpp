/*
 * Lets the user pick a session length on a slider and hands it back through the navigator. show()
 * opens the sheet and waits; the slider's handler keeps m_value and the badge in step, and the Set
 * button closes the sheet with m_value, which becomes the result of show().
 */
#include "screens/session_setup/custom_duration_sheet.h"

#include "navigation/navigator.h"
#include "screens/session_setup/setup_parts.h"
#include "ui/material_icons.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CustomDurationSheet::CustomDurationSheet(int minutes, QWidget *parent)
    : QWidget(parent)
    , m_value(minutes)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_badge(setupLabel(QString(), 14, 800, &Desk::accentText))
{
    setObjectName(u"custom_duration_sheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 10, 24, 24);
    column->setSpacing(16);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    auto *title = new QHBoxLayout;
    title->addWidget(setupLabel(u"Custom Vorez Duration"_s, 18, 800, &Desk::text), 1);
    m_badge->setObjectName(u"custom_duration_value"_s);
    title->addWidget(m_badge);
    column->addLayout(title);

    // One slider step is one division of 5 minutes: values between two multiples cannot be had.
    m_slider->setObjectName(u"custom_duration_slider"_s);
    // The slider counts divisions, not minutes, so both limits are divided by the step.
    m_slider->setRange(shortest / step, longest / step);
    // Clamping comes before the division, so a length outside the limits starts at the nearer end.
    // A start at 45 minutes is division 9, and moving to division 10 gives 50.
    m_slider->setValue(std::clamp(minutes, shortest, longest) / step);
    connect(m_slider, &QSlider::valueChanged, this, [this](int division) {
        m_value = division * step;
        m_badge->setText(u"%1 min"_s.arg(m_value));
    });
    column->addWidget(m_slider);
    auto *ends = new QHBoxLayout;
    ends->addWidget(setupLabel(u"5 min"_s, 12, 500, &Desk::mutedText));
    ends->addStretch(1);
    ends->addWidget(setupLabel(u"4 hours"_s, 12, 500, &Desk::mutedText));
    column->addLayout(ends);
    auto *set = new CustomButton(
        u"Set Duration"_s,
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(m_value);
        },
        MaterialIcons::check);
    set->setObjectName(u"custom_duration_set"_s);
    column->addWidget(set);
    // The slider was placed before its handler was connected, so the badge gets its first text
    // here.
    m_badge->setText(u"%1 min"_s.arg(m_value));
}

QCoro::Task<std::optional<int>> CustomDurationSheet::show(QWidget *context, int minutes)
{
    Navigator *navigator = Navigator::of(context);
    // Without a navigator around the context no sheet can open, and the caller gets an empty
    // result.
    if (!navigator)
        co_return std::nullopt;
    // The result type has to match what the Set button pops, an int of minutes.
    auto picked = navigator->showBottomSheet<int>(new CustomDurationSheet(minutes));
    co_return co_await std::move(picked);
}

void CustomDurationSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}
