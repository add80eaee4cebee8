/*
 * Asks for confirmation before a session and reports the answer through the navigator. show()
 * builds the dialog, opens it and waits; the buttons and the Enter key all end in finish(), which
 * pops the dialog with true or false and so supplies the value show() returns. The constructor
 * lays out header, summary box, optional strict note and actions from its arguments. Once built,
 * the end time's wording follows the clock format, and the websites warning follows the website
 * blocker.
 */
#include "desktop/start_dialog/desktop_start_dialog.h"

#include "clock.h"
#include "desktop/start_dialog/length_label.h"
#include "desktop/website_status/websites_unavailable_dialog.h"
#include "navigation/navigator.h"
#include "platform/clock_format.h"
#include "platform/desktop/website_blocker.h"
#include "platform/platform_caps.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <functional>
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Amber as text, so it reads on the light theme's dialog too.
QColor warningAmber()
{
    return AppColors::ink(Accent::amber);
}

// One line of the summary box: icon, a muted label column, the value at the right and an
// optional view under the value.
class SummaryRow final : public QWidget
{
public:
    // The colour is passed as a function rather than a value, which leaves the label to ask for
    // it. The optional widget shares the value's column, so it sits right-aligned directly beneath
    // it.
    SummaryRow(char16_t icon, const QString &label, const QString &value, std::function<QColor()> valueColor,
        QWidget *under = nullptr)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        row->addWidget(new IconView(icon, 18, Desk::mutedText()), 0, Qt::AlignTop);
        auto *name = new DeskTextLabel(label, Fonts::text(13.5), &Desk::mutedText);
        // The same label width in each row lines up the start of the value columns.
        name->setFixedWidth(96);
        row->addWidget(name, 0, Qt::AlignTop);
        auto *values = new QVBoxLayout;
        values->setSpacing(4);
        auto *shown = new DeskTextLabel(value, Fonts::text(13.5, 600), std::move(valueColor));
        shown->setObjectName(QStringLiteral("start_row_value"));
        shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Long lists of names wrap inside the value column instead of widening the dialog.
        shown->setWordWrap(true);
        values->addWidget(shown);
        if (under)
            values->addWidget(under, 0, Qt::AlignRight);
        row->addLayout(values, 1);
    }
};

// The amber link under the websites value while the website blocker cannot work.
class WarningLink final : public QAbstractButton
{
public:
    // The caption is also the accessible name, so the link is announced with the words it shows.
    WarningLink()
    {
        setObjectName(QStringLiteral("desktop_start_website_warning"));
        setText(QStringLiteral("Can't be blocked on this computer. Why?"));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Measures with the widget's own font, while paintEvent() builds its font itself. SitesRow
    // therefore sets the same size and weight on the link; if one changes, the other must follow
    // or the text may no longer fit.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont underlined = Fonts::text(12.5, 600);
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.setPen(warningAmber());
        painter.drawText(QRectF(rect()), Qt::AlignRight | Qt::AlignVCenter, text());
    }
    // The size hint depends on the font and the size policy is fixed, so the layout has to ask
    // again after a font change.
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            updateGeometry();
        QAbstractButton::changeEvent(event);
    }
};

// The websites row; its warning link follows the website blocker.
class SitesRow final : public QWidget
{
public:
    // The link is created first because the summary row takes it as the widget under its value;
    // the layout then gives it a parent.
    explicit SitesRow(const QStringList &sites)
        : m_link(new WarningLink)
        , m_hasSites(!sites.isEmpty())
    {
        m_link->setFont(Fonts::text(12.5, 600));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new SummaryRow(MaterialIcons::publicGlobe, QStringLiteral("Websites"),
            DesktopStartDialog::namesLabel(sites), &Desk::text, m_link));
        connect(m_link, &QAbstractButton::clicked, this,
            [this] { guarded(showWebsitesUnavailable(this), QStringLiteral("[StartDialog] dialog error: ")); });
        // With this row as the receiver, the connection ends when the row is destroyed, although
        // the blocker lives on.
        connect(&WebsiteBlocker::instance(), &ChangeNotifier::changed, this, &SitesRow::refresh);
        // Sets the link's first state; the signal reports later changes only.
        refresh();
    }

private:
    // The link shows only when the session has sites and the blocker gives a reason for being
    // unavailable. Without sites there is nothing to warn about, whatever the blocker reports.
    void refresh() { m_link->setHidden(!m_hasSites || !WebsiteBlocker::instance().unavailableReason()); }

    QAbstractButton *m_link;
    bool m_hasSites;
};

class Divider final : public QWidget
{
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Desk::hairline()); }
};

// The bordered box around the rows.
class SummaryBox final : public QWidget
{
public:
    SummaryBox() { setObjectName(QStringLiteral("desktop_start_summary")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Desk::hairline(), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the inset of half a pixel keeps the border
        // inside the widget and on whole pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// The lock-with-clock icon on a blue tint.
QWidget *headerIcon()
{
    auto *badge = new QWidget;
    badge->setFixedSize(44, 44);
    auto *layout = new QHBoxLayout(badge);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IconView(MaterialIcons::lockClock, 24, QColor::fromRgba(Accent::blue)), 0, Qt::AlignCenter);
    // The tint is painted as the widget's background, which Qt takes from the palette's Window
    // colour set below.
    badge->setAutoFillBackground(true);
    QPalette palette = badge->palette();
    QColor tint = QColor::fromRgba(Accent::blue);
    tint.setAlphaF(AppColors::isDark() ? 0.18F : 0.10F);
    palette.setColor(QPalette::Window, tint);
    badge->setPalette(palette);
    return badge;
}

// Used for the first text and again when the clock format changes, so both are worded alike.
QString endsText(qint64 end)
{
    return QStringLiteral("Ends at ") + deskClock(end);
}

} // namespace

DesktopStartDialog::DesktopStartDialog(
    int minutes, QStringList programs, QStringList sites, bool strict, QWidget *parent)
    : DialogSurface(460, parent)
{
    setObjectName(QStringLiteral("desktop_start_dialog"));
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 22);
    column->setSpacing(18);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(headerIcon(), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new DeskTextLabel(QStringLiteral("Start a ") + lengthLabel(minutes) + QStringLiteral(" session?"),
        Fonts::text(19, 800), &Desk::text);
    title->setObjectName(QStringLiteral("desktop_start_title"));
    title->setWordWrap(true);
    titles->addWidget(title);
    // Fixed once, when the dialog is built: 25 minutes adds 1,500,000 ms. The LL suffix makes the
    // multiplication 64 bits wide, so a large number of minutes cannot overflow an int.
    const qint64 end = Clock::nowMs() + minutes * 60'000LL;
    auto *ends = new DeskTextLabel(endsText(end), Fonts::text(13.5), &Desk::mutedText);
    ends->setObjectName(QStringLiteral("desktop_start_ends"));
    // The moment is captured by value and only its wording is redone. The label is the receiver,
    // so the connection goes with it.
    connect(&ClockFormat::instance(), &ClockFormat::changed, ends, [ends, end] { ends->setText(endsText(end)); });
    titles->addWidget(ends);
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto *box = new SummaryBox;
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    QString noun = PlatformCaps::programNoun();
    // An empty noun has no first character to raise, hence the check.
    if (!noun.isEmpty())
        noun[0] = noun[0].toUpper();
    auto *programsRow = new SummaryRow(MaterialIcons::apps, noun, namesLabel(programs), &Desk::text);
    programsRow->setObjectName(QStringLiteral("desktop_start_programs"));
    rows->addWidget(programsRow);
    // The divider belongs to the websites row and is left out with it, so two dividers never meet.
    if (!PlatformCaps::underTest()) {
        rows->addWidget(new Divider);
        auto *sitesRow = new SitesRow(sites);
        sitesRow->setObjectName(QStringLiteral("desktop_start_sites"));
        rows->addWidget(sitesRow);
    }
    rows->addWidget(new Divider);
    // Both variants fill the same row; strictness changes only the value and its colour.
    auto *endingRow = strict ? new SummaryRow(MaterialIcons::lock, QStringLiteral("Ending early"),
                          QStringLiteral("Not possible (Strict)"), &warningAmber)
                             : new SummaryRow(MaterialIcons::lock, QStringLiteral("Ending early"),
                                 QStringLiteral("With a short puzzle"), &Desk::text);
    endingRow->setObjectName(QStringLiteral("desktop_start_ending"));
    rows->addWidget(endingRow);
    column->addWidget(box);

    if (strict) {
        auto *note = new DeskTextLabel(
            QStringLiteral("Strict: you can't end the session or quit Stellwick until the timer runs out."),
            Fonts::text(12.5), &Desk::mutedText);
        note->setObjectName(QStringLiteral("desktop_start_strict_note"));
        note->setWordWrap(true);
        column->addWidget(note);
    }

    auto *cancel = new DeskButton(
        QStringLiteral("Cancel"), std::nullopt, [this] { finish(false); }, std::nullopt, QStringLiteral("Esc"), 40);
    cancel->setObjectName(QStringLiteral("desktop_start_cancel"));
    auto *start = new DeskPrimaryButton(
        QStringLiteral("Start session"), MaterialIcons::lock, [this] { finish(true); }, QStringLiteral("Enter"), 42,
        QColor::fromRgba(Accent::blue));
    start->setObjectName(QStringLiteral("desktop_start_confirm"));
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    // The stretch factors 1 and 2 give the start button the larger share of the width.
    actions->addWidget(cancel, 1);
    actions->addWidget(start, 2);
    column->addLayout(actions);
}

// Tells three outcomes apart: true to start, false for Cancel, and no value when the dialog was
// dismissed or could not be opened. Callers must not read a missing value as consent.
QCoro::Task<std::optional<bool>> DesktopStartDialog::show(
    QWidget *context, int minutes, QStringList programs, QStringList sites, bool strict)
{
    // A null context and one outside a navigator end the same way, before any dialog is created.
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new DesktopStartDialog(minutes, std::move(programs), std::move(sites), strict);
    // The task is held rather than awaited at once, so the focus can be set before the wait
    // begins.
    auto answered = navigator->showDialog<bool>(dialog);
    // Focus goes to the dialog itself, so Enter reaches keyPressEvent() without a button being
    // chosen first.
    dialog->setFocus();
    const std::optional<bool> answer = co_await std::move(answered);
    co_return answer;
}

// Names at most two entries and counts the rest: five names give "A, B and 3 more", three give "A,
// B and 1 more". The order of the list decides which two are named.
QString DesktopStartDialog::namesLabel(const QStringList &names)
{
    switch (names.size()) {
    case 0:
        return QStringLiteral("None");
    case 1:
        return names.first();
    case 2:
        return names.at(0) + QStringLiteral(" and ") + names.at(1);
    default:
        return names.at(0) + QStringLiteral(", ") + names.at(1) + QStringLiteral(" and ")
            + QString::number(names.size() - 2) + QStringLiteral(" more");
    }
}

void DesktopStartDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad carries the keypad modifier, so that one is masked out. With Ctrl,
    // Shift or another modifier held, the key goes to the base class like the rest.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        finish(true);
        event->accept();
        return;
    }
    DialogSurface::keyPressEvent(event);
}

// The navigator is looked up at the time of the answer; without one the call does nothing. The
// popped value is what show() is waiting for.
void DesktopStartDialog::finish(bool start)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(start);
}
