/*
 * Walks the user through two Android permissions and shows how far they have got. One flag per
 * permission, the optional paused text and the still-off mark decide what is shown; refresh
 * derives titles, bars, cards and buttons from them, so it has to run after each change. The main
 * button remembers the step it asks for and opens that settings page. The flags stay as they are
 * until the app resumes, when recheck reads both permissions again. Once both are on, the same
 * button closes the sheet with true. The small widget classes paint what refresh hands them.
 */
#include "widgets/permission_setup_sheet.h"

#include "app_lifecycle.h"
#include "navigation/navigator.h"
#include "services/native_platform_service.h"
#include "state/clock_wait.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/accent.h"
#include "widgets/auth/open_legal_url.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t setupVerifiedGlyph = 0xe8e8;
constexpr char16_t setupPauseGlyph = 0xe1a2;
constexpr QRgb setupGrey = 0xFF64748B;

QColor setupIdleColor()
{
    return AppColors::pick(0xFF334155, 0xFFCBD5E1);
}

// Wrapping makes a label's height depend on its width, which is why the sheet's heightForWidth has
// to measure its body at a given width.
DeskTextLabel *setupLabel(const QString &text, const QFont &font, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(text, font, std::move(color));
    label->setWordWrap(true);
    return label;
}

} // namespace

// The sheet's main button: a filled, rounded bar whose text is drawn as it stands ("Agree & open"
// has no mnemonic).
class SetupPrimaryButton final : public QAbstractButton
{
public:
    SetupPrimaryButton()
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(54);
        setFont(Fonts::text(16, 700));
    }

    void setFill(QRgb fill)
    {
        m_fill = fill;
        update();
    }

    // QAbstractButton derives no size from its text, so the hint is given here; the height matches
    // the fixed 54 set in the constructor.
    QSize sizeHint() const override { return {200, 54}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_fill));
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QRgb m_fill = Accent::blue;
};

// The header's glyph in a tinted circle; glyph and colour follow the sheet's state.
class SetupHeaderGlyph final : public QWidget
{
public:
    SetupHeaderGlyph() { setFixedSize(48, 48); }

    void set(char16_t glyph, QRgb color)
    {
        // refresh also runs on theme changes and often passes the same pair again. Skipping the
        // repaint loses nothing, because paintEvent uses only these two members.
        if (glyph == m_glyph && color == m_color)
            return;
        m_glyph = glyph;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The circle and the glyph share one colour; only the circle's copy is thinned to 15 %, so
        // the glyph stands out at full strength.
        QColor fill = QColor::fromRgba(m_color);
        fill.setAlphaF(0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()), m_glyph, 26, QColor::fromRgba(m_color));
    }

private:
    char16_t m_glyph = 0;
    QRgb m_color = 0;
};

// One step's bar: green when on, blue while active, grey otherwise.
class SetupProgressBar final : public QWidget
{
public:
    SetupProgressBar() { setFixedHeight(4); }

    void set(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // The radius of 2 is half the fixed height of 4, which makes the ends fully round.
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    // An invalid colour until the first set, which comes from the refresh at the end of the
    // sheet's constructor.
    QColor m_color;
};

// One settings page to visit: its number (a check once on), title, status chip, what it is for,
// and while active the hint where to tap.
class PermissionStepCard final : public QWidget
{
public:
    PermissionStepCard(const QString &key, int number, const QString &title, const QString &body, const QString &hint)
        : m_number(number)
        , m_chip(new QLabel)
        , m_hintRow(new QWidget)
        , m_dim(new QGraphicsOpacityEffect(this))
    {
        setObjectName(key);
        // The effect is installed once and then only switched on and off. While disabled it leaves
        // the card at full strength; enabled, it draws the whole card, child labels included, at
        // 60 %. setGraphicsEffect takes ownership, and replacing the effect would delete this one
        // and leave m_dim dangling.
        m_dim->setOpacity(0.6);
        m_dim->setEnabled(false);
        setGraphicsEffect(m_dim);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        top->setSpacing(12);
        // Keeps the title clear of the number badge, which is no child widget but painted by
        // paintEvent in this gap.
        top->addSpacing(badgeSide + 4);
        auto *name = setupLabel(title, Fonts::text(16, 700), &Desk::text);
        top->addWidget(name, 1);
        m_chip->setObjectName(key + u"_chip"_s);
        m_chip->setFont(Fonts::text(12, 700));
        top->addWidget(m_chip, 0, Qt::AlignVCenter);
        column->addLayout(top);
        auto *text = setupLabel(body, Fonts::text(13), &Desk::mutedText);
        column->addWidget(text);
        auto *hintLayout = new QHBoxLayout(m_hintRow);
        hintLayout->setContentsMargins(0, 0, 0, 0);
        hintLayout->setSpacing(6);
        hintLayout->addWidget(new IconView(MaterialIcons::chevronRight, 18, QColor::fromRgba(Accent::sky)));
        auto *hintText = setupLabel(hint, Fonts::text(13, 600), [] { return AppColors::ink(Accent::sky); });
        hintText->setObjectName(key + u"_hint"_s);
        hintLayout->addWidget(hintText, 1);
        column->addWidget(m_hintRow);
    }

    // Being on outranks being active: an on card reads "On", an off card reads "Needed" when it is
    // the active step and "Up next" otherwise. With both permissions off, the usage card gets
    // "Needed" and its hint, and the overlay card gets "Up next" and is dimmed.
    void set(bool on, bool active, bool dimmed)
    {
        m_on = on;
        m_active = active;
        m_chip->setText(on ? u"On"_s : !active ? u"Up next"_s : u"Needed"_s);
        const QColor chipColor = on ? AppColors::ink(Accent::green)
            : active                ? AppColors::ink(Accent::sky)
                                    : QColor::fromRgba(setupGrey);
        // The colour is written into the style sheet as fixed text, so the chip follows a theme
        // change only because refresh calls set again.
        m_chip->setStyleSheet(u"QLabel { color: %1; padding: 2px 8px; }"_s.arg(chipColor.name()));
        m_hintRow->setVisible(active);
        m_dim->setEnabled(dimmed);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor blue = QColor::fromRgba(Accent::blue);
        QColor fill = m_active ? blue : AppColors::overlay(0.04);
        if (m_active)
            fill.setAlphaF(0.10);
        painter.setPen(m_active ? QPen(blue, 1.5) : QPen(AppColors::overlay(0.08), 1));
        painter.setBrush(fill);
        // The inset of 1 px leaves room for half of the widest pen, 0.75 px of 1.5, so the active
        // border is not clipped at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
        // The badge starts at the column's left and top margins, 16 and 14. Change these together
        // with setContentsMargins and the spacing in the constructor, or badge and title drift
        // apart.
        const QRectF badge(16, 14, badgeSide, badgeSide);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? QColor::fromRgba(Accent::green) : m_active ? blue : setupIdleColor());
        painter.drawEllipse(badge);
        if (m_on) {
            MaterialIcons::paint(painter, badge, MaterialIcons::check, 16, Qt::white);
        } else {
            painter.setPen(Qt::white);
            painter.setFont(Fonts::text(13, 800));
            painter.drawText(badge, Qt::AlignCenter, QString::number(m_number));
        }
    }

private:
    // Used for both the gap in the layout and the painted circle, so that they keep the same size.
    static constexpr int badgeSide = 26;
    int m_number;
    bool m_on = false;
    bool m_active = false;
    QLabel *m_chip;
    QWidget *m_hintRow;
    QGraphicsOpacityEffect *m_dim;
};

// The two flags are the caller's reading at the time of opening; after this only recheck writes
// them. The service is held by reference and has to outlive the sheet and its running tasks.
PermissionSetupSheet::PermissionSetupSheet(
    NativePlatformService &native, bool usageOn, bool overlayOn, std::optional<QString> pausedText, QWidget *parent)
    : QWidget(parent)
    , m_native(native)
    , m_pausedText(std::move(pausedText))
    , m_usage(usageOn)
    , m_overlay(overlayOn)
    , m_glyph(new SetupHeaderGlyph)
    , m_title(setupLabel({}, Fonts::text(22, 800), &Desk::text))
    , m_subtitle(setupLabel({}, Fonts::text(14), &Desk::mutedText))
    , m_usageBar(new SetupProgressBar)
    , m_overlayBar(new SetupProgressBar)
    , m_scroll(new QScrollArea)
    , m_stillOffNote(new QWidget)
    , m_stillOffText(setupLabel({}, Fonts::text(13, 600), [] { return QColor::fromRgba(Accent::amber); }))
    , m_usageCard(new PermissionStepCard(u"permission_step_usage"_s, 1, u"Usage access"_s,
          u"Lets Stellwick see which app is open, so it knows when you open one you blocked. It never reads "
          u"what's inside an app."_s,
          u"In Settings, tap Stellwick and turn on Permit usage access."_s))
    , m_overlayCard(new PermissionStepCard(u"permission_step_overlay"_s, 2, u"Display over other apps"_s,
          u"Lets Stellwick show its block screen on top of an app you blocked."_s,
          u"In Settings, turn on Allow display over other apps."_s))
    , m_primary(new SetupPrimaryButton)
    , m_notNow(new QPushButton)
{
    setObjectName(u"permission_setup_sheet"_s);
    m_title->setObjectName(u"permission_title"_s);
    m_subtitle->setObjectName(u"permission_subtitle"_s);
    m_stillOffText->setObjectName(u"permission_still_off_text"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(14);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(m_glyph, 0, Qt::AlignTop);
    auto *headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(4);
    headerTexts->addWidget(m_title);
    headerTexts->addWidget(m_subtitle);
    header->addLayout(headerTexts, 1);
    column->addLayout(header);

    auto *bars = new QHBoxLayout;
    bars->setSpacing(8);
    bars->addWidget(m_usageBar, 1);
    bars->addWidget(m_overlayBar, 1);
    column->addLayout(bars);

    // Only this part scrolls. Header, bars and buttons sit outside it, so they stay in view when
    // the sheet is shorter than its content.
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    m_stillOffNote->setObjectName(u"permission_still_off"_s);
    auto *noteRow = new QHBoxLayout(m_stillOffNote);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(8);
    noteRow->addWidget(new IconView(MaterialIcons::info, 18, QColor::fromRgba(Accent::amber)), 0, Qt::AlignTop);
    noteRow->addWidget(m_stillOffText, 1);
    bodyColumn->addWidget(m_stillOffNote);
    bodyColumn->addWidget(m_usageCard);
    bodyColumn->addWidget(m_overlayCard);
    bodyColumn->addSpacing(6);
    bodyColumn->addWidget(setupLabel(u"YOUR DATA"_s, Fonts::text(12, 800, 1.2), &Desk::mutedText));
    bodyColumn->addWidget(setupLabel(
        u"The open app's name is checked against your block list on this phone. When Stellwick blocks an app, its "
        u"name and the time are saved to your Stellwick account to show your progress. This data is never sold or "
        u"used for advertising. You can turn either permission off any time in Android settings, but Stellwick "
        u"can't block apps without them."_s,
        Fonts::text(13), &Desk::mutedText));
    auto *privacy = new QPushButton(u"Privacy Policy"_s);
    privacy->setObjectName(u"permission_privacy_policy"_s);
    privacy->setFlat(true);
    privacy->setCursor(Qt::PointingHandCursor);
    privacy->setFont(Fonts::text(13, 700));
    privacy->setStyleSheet(u"QPushButton { border: none; padding: 0; text-align: left; }"_s);
    ThemedColor::follow(privacy, QPalette::ButtonText, [] { return AppColors::ink(Accent::sky); });
    connect(privacy, &QPushButton::clicked, this,
        [this] { guarded(openLegalUrl(this, legalAddress(u"/privacy"_s)), u"[Permissions] "_s); });
    bodyColumn->addWidget(privacy, 0, Qt::AlignLeft);
    bodyColumn->addStretch(1);
    m_scroll->setWidget(body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Viewport and body must not fill their background, or they would cover the surface that
    // paintEvent draws. The body's flag is cleared after setWidget because QScrollArea::setWidget
    // turns it on.
    m_scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // The stretch makes the scroll area the part that takes up spare height.
    column->addWidget(m_scroll, 1);

    m_primary->setObjectName(u"permission_primary"_s);
    connect(m_primary, &QAbstractButton::clicked, this, &PermissionSetupSheet::primary);
    column->addWidget(m_primary);
    m_notNow->setObjectName(u"permission_not_now"_s);
    m_notNow->setFlat(true);
    m_notNow->setCursor(Qt::PointingHandCursor);
    m_notNow->setFont(Fonts::text(15, 600));
    // Closing with false says that setup was left unfinished. This button is hidden once both
    // permissions are on, so it cannot give that answer then.
    connect(m_notNow, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(false);
    });
    column->addWidget(m_notNow);

    // Runs on each resume, not just after a visit to settings started here, so a permission
    // switched on or off by another route is noticed too. Passing this as context ends the
    // connection with the sheet.
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            guarded(recheck(), u"[Permissions] recheck: "_s);
    });
    // Several colours are stored as plain values, such as the bars' colours and the style sheets
    // of the chips and of the "Not now" button, so a new theme needs them worked out again.
    connect(&AppColors::instance(), &AppColors::changed, this, &PermissionSetupSheet::refresh);
    // Has to come last: refresh writes to widgets created and laid out above.
    refresh();
}

std::optional<PermissionSetupSheet::Step> PermissionSetupSheet::activeStep() const
{
    if (!m_usage)
        return Step::usage;
    if (!m_overlay)
        return Step::overlay;
    return std::nullopt;
}

// The order of the tests matters. Both on wins over a paused text, and past those two checks a set
// usage flag means that just the overlay is missing. Usage on, overlay off and no paused text
// gives "1 more step".
QString PermissionSetupSheet::title() const
{
    if (allOn())
        return m_pausedText ? u"Blocking is back on"_s : u"You're all set"_s;
    if (m_pausedText)
        return u"Blocking is paused"_s;
    return m_usage ? u"1 more step"_s : u"Set up blocking"_s;
}

QString PermissionSetupSheet::subtitle() const
{
    if (allOn())
        return m_pausedText ? u"Your apps are blocked again."_s : u"Stellwick can block the apps you chose."_s;
    // The paused text is used as the subject of a sentence, so it has to be a name or phrase: "Two
    // apps" becomes "Two apps can be opened right now".
    if (m_pausedText)
        return *m_pausedText + u" can be opened right now"_s;
    return m_usage ? u"Step 2 of 2 \u00b7 Usage access is on"_s : u"Step 1 of 2 \u00b7 two Android settings"_s;
}

// Rebuilds all visible state from the members and changes none of them, so it can be called again
// at any time.
void PermissionSetupSheet::refresh()
{
    const std::optional<Step> active = activeStep();
    if (allOn())
        m_glyph->set(setupVerifiedGlyph, Accent::green);
    else if (m_pausedText)
        m_glyph->set(setupPauseGlyph, Accent::red);
    else
        m_glyph->set(MaterialIcons::shield, Accent::sky);
    m_title->setText(title());
    m_subtitle->setText(subtitle());
    // Being on is tested first. With usage on and overlay off the bars are green and blue; with
    // both off they are blue and idle, since active is then the usage step.
    const auto barColor = [&](bool on, Step step) {
        return on            ? QColor::fromRgba(Accent::green)
            : active == step ? QColor::fromRgba(Accent::blue)
                             : setupIdleColor();
    };
    m_usageBar->set(barColor(m_usage, Step::usage));
    m_overlayBar->set(barColor(m_overlay, Step::overlay));

    m_stillOffNote->setVisible(m_stillOff);
    m_stillOffText->setText(
        (m_usage ? u"Display over other apps"_s : u"Usage access"_s) + u" is still off. Try again."_s);
    m_usageCard->set(m_usage, active == Step::usage, false);
    // Dimmed only while usage is still missing as well, to show that this step has to wait. The
    // usage card comes first and is never dimmed.
    m_overlayCard->set(m_overlay, active == Step::overlay, !m_usage && !m_overlay);

    // With usage off the label speaks of usage access, whatever the overlay flag says. This
    // matches the step that primary picks, so keep the two in line.
    QString label;
    if (allOn())
        label = u"Done"_s;
    else if (m_usage)
        label = m_pausedText ? u"Turn on Display over other apps"_s : u"Open Display over other apps"_s;
    else
        label = m_pausedText ? u"Turn on Usage access"_s : u"Agree & open Usage access"_s;
    m_primary->setText(label);
    m_primary->setFill(allOn() ? Accent::green : Accent::blue);
    m_notNow->setText(m_pausedText ? u"Later"_s : u"Not now"_s);
    m_notNow->setStyleSheet(
        u"QPushButton { color: %1; border: none; background: transparent; }"_s.arg(Desk::mutedText().name()));
    // With both on there is nothing left to put off, and the main button is the one that closes
    // the sheet.
    m_notNow->setVisible(!allOn());
}

void PermissionSetupSheet::primary()
{
    if (allOn()) {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(true);
        return;
    }
    // The early return has ruled out that both are on, so this gives the same step as activeStep.
    const Step step = m_usage ? Step::overlay : Step::usage;
    // Remembered before the settings page opens, because recheck reads it on the way back to tell
    // whether the asked-for permission was granted. Clearing the mark and refreshing removes the
    // note of an earlier try.
    m_pendingStep = step;
    m_stillOff = false;
    refresh();
    guarded(openSettings(step), u"[Permissions] "_s);
}

// Nothing after the await uses the sheet, so unlike recheck this keeps no QPointer to it.
QCoro::Task<void> PermissionSetupSheet::openSettings(Step step)
{
    // The states change only when the app comes back (recheck), not when the page was handed over.
    auto opening = step == Step::usage ? m_native.requestUsagePermission() : m_native.requestOverlayPermission();
    co_await std::move(opening);
}

// Reads both permissions, reads them a second time if the one asked for is still off, and only
// then writes the result to the sheet. The sheet can be closed and deleted during any of the
// waits, so until the check of self the code works on locals alone.
QCoro::Task<void> PermissionSetupSheet::recheck()
{
    const QPointer<PermissionSetupSheet> self(this);
    // Copied out of the sheet before the first await, so the later steps don't reach through this.
    NativePlatformService &native = m_native;
    const std::optional<Step> remembered = m_pendingStep;
    // Asks for usage first and then overlay, one after the other. The coroutine finds its capture
    // through this closure, which therefore has to live until each read has finished; as a local
    // of recheck it does.
    const auto read = [&native]() -> QCoro::Task<std::pair<bool, bool>> {
        auto readingUsage = native.checkUsagePermission();
        const bool usage = co_await readingUsage;
        auto readingOverlay = native.checkOverlayPermission();
        const bool overlay = co_await readingOverlay;
        co_return std::pair{usage, overlay};
    };
    // True only when a step was asked for and is still off. Overlay asked for and states {true,
    // false} gives true; the same states with nothing asked for give false, so a plain resume does
    // a single read and shows no note.
    const auto stillOffAfter = [remembered](const std::pair<bool, bool> &states) {
        return remembered && !(*remembered == Step::usage ? states.first : states.second);
    };
    auto first = read();
    std::pair<bool, bool> states = co_await std::move(first);
    if (stillOffAfter(states)) {
        // The settings page may report its change a moment after the app is back: read once more.
        auto waiting = clockWait(recheckDelayMs);
        co_await std::move(waiting);
        auto second = read();
        states = co_await std::move(second);
    }
    // Has to stand before the first write to a member, as the sheet may be gone by now.
    if (!self)
        co_return;
    m_usage = states.first;
    m_overlay = states.second;
    // Judged on the last states read, so a permission that shows up only in the second read leaves
    // no note.
    m_stillOff = stillOffAfter(states);
    // The request is used up. Without this, a later resume that has nothing to do with it would
    // bring the note back.
    m_pendingStep.reset();
    refresh();
}

int PermissionSetupSheet::heightForWidth(int width) const
{
    // The whole scrolling body at this width, so the sheet opens as tall as its content; the layer
    // caps it at its largest share.
    QWidget *body = m_scroll->widget();
    const QMargins margins = layout()->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const int bodyHeight = body->hasHeightForWidth() ? body->heightForWidth(inner) : body->sizeHint().height();
    // The layout's total counts the scroll area at its own size hint, so that share is swapped for
    // the body's real height. With a total of 700, a hint of 300 and a body of 520 the result is
    // 700 - 300 + 520 = 920. The inner width is what the side margins leave: 360 - 20 - 20 = 320.
    return layout()->totalHeightForWidth(width) - m_scroll->sizeHint().height() + bodyHeight;
}

void PermissionSetupSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}
