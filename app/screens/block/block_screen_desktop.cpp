/*
 * Builds the wide block screen once, in the constructor, from a content struct that is read there
 * and not kept, so a change of program, mode or countdown needs a new widget. The situation's mode
 * picks the heading and what stands below the program row: session progress, a rule card or
 * nothing. The tiles, the back button, the pass link and Escape all end in m_onAction, which is
 * called without an empty check, so the caller must pass a callable. The two helpers return
 * parentless widgets that the column's layout adopts.
 */
#include "screens/block/block_screen_desktop.h"

#include "models/format_countdown.h"
#include "models/session_title.h"
#include "screens/block/block_option_tiles.h"
#include "screens/block/rule_detail_card.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/brand_header_bar.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The program's icon with a small lock badge on its lower right corner.
class LockedIcon final : public QWidget
{
public:
    explicit LockedIcon(const QString &package)
    {
        // The widget is larger than the 72-pixel icon: the badge rectangle runs from 54 to 54 + 26
        // = 80, so a smaller widget would cut it off.
        setFixedSize(80, 80);
        new AppIcon(
            {.package = package, .emoji = u"🚫"_s, .fallbackIcon = MaterialIcons::block, .size = 72, .radius = 18},
            this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF badge(54, 54, 26, 26);
        painter.setPen(QPen(AppColors::pick(0xFF080D1A, 0xFFF8FAFC), 2));
        painter.setBrush(QColor::fromRgba(Accent::red));
        painter.drawEllipse(badge);
        MaterialIcons::paint(painter, badge, MaterialIcons::lock, 14, Qt::white);
    }
};

} // namespace

BlockScreenDesktop::BlockScreenDesktop(
    const BlockScreenContent &content, std::function<void(BlockAction)> onAction, QWidget *parent)
    : QWidget(parent)
    , m_onAction(std::move(onAction))
{
    setObjectName(u"block_screen"_s);
    // Lets Tab or a click on bare background give the focus to the screen itself, where
    // keyPressEvent can see Escape.
    setFocusPolicy(Qt::StrongFocus);
    const BlockSituation &situation = content.situation;
    const bool sessionMode = situation.mode == BlockSituation::Mode::session;
    // Session mode implies that situation.session is set, which makes the dereference valid. The
    // countdown becomes plain text here and moves on only when the screen is built again. Rule and
    // plain mode share the other heading.
    auto *header = sessionMode ? new BrandHeaderBar(sessionTitle(*situation.session) + u" \u00b7 "_s
                           + formatCountdown(situation.countdownSeconds) + u" left"_s,
                       Accent::sky)
                               : new BrandHeaderBar(u"Blocked by a rule"_s, Accent::red);

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 40, 0, 40);
    layout->setSpacing(16);
    layout->addWidget(programRow(content));
    // A running session wins over a rule that blocks at the same time: BlockSituation::of then
    // sets session mode, so progress is shown and the rule card is not. Plain mode adds neither.
    if (sessionMode)
        layout->addWidget(sessionProgress(content));
    else if (situation.mode == BlockSituation::Mode::rule)
        layout->addWidget(new RuleDetailCard(*situation.rule));
    layout->addSpacing(8);
    layout->addWidget(new DeskTextLabel(u"Use this time to:"_s, Fonts::text(15, 700), &Desk::text));
    // Turns an action into a click handler without arguments. The action is copied into the
    // handler, while m_onAction is looked up through this at the click, so the handlers must not
    // outlive the screen; as its children they don't.
    const auto act = [this](BlockAction action) { return [this, action] { m_onAction(action); }; };
    // The last tile sends backToWork, just like the button below and Escape, so the receiver can't
    // tell a break from a plain return.
    layout->addWidget(new BlockOptionTiles({
        {u"Write it down instead"_s, u"Park the thought for later"_s, 0xFFF59E0B, MaterialIcons::stickyNote,
            act(BlockAction::note)},
        {u"Brain training"_s, u"Turn the urge into a 30-second puzzle"_s, 0xFFA855F7, MaterialIcons::psychology,
            act(BlockAction::challenge)},
        {u"Learn something"_s, u"Games and short lessons"_s, 0xFF06B6D4, MaterialIcons::menuBook,
            act(BlockAction::learn)},
        {u"Take a break"_s, u"Stand up, drink water, breathe"_s, 0xFF10B981, MaterialIcons::localCafe,
            act(BlockAction::backToWork)},
    }));
    layout->addSpacing(8);
    auto *back = new DeskPrimaryButton(
        u"Back to work"_s, MaterialIcons::arrowBack, act(BlockAction::backToWork), u"Esc"_s, 52, QColor(0xFF0066FF));
    back->setObjectName(u"block_back_to_work"_s);
    layout->addWidget(back);
    // The caller decides whether a pass may be offered; here the flag only adds or omits the link.
    if (content.passOffered) {
        auto *pass = new QPushButton(u"Emergency 5-min pass"_s);
        pass->setObjectName(u"block_emergency_pass"_s);
        pass->setFlat(true);
        pass->setCursor(Qt::PointingHandCursor);
        QFont font = Fonts::text(13, 500);
        font.setUnderline(true);
        pass->setFont(font);
        connect(pass, &QPushButton::clicked, this, act(BlockAction::emergencyPass));
        layout->addWidget(pass, 0, Qt::AlignHCenter);
    }
    // Takes up spare height below the content, which keeps the rows at the top instead of
    // spreading them apart.
    layout->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header);
    // The stretch of 1 gives the scroll area all height left by the header, which stays in place
    // while the column scrolls.
    outer->addWidget(centredScroll(column, 640), 1);
}

// Builds the icon with the title and explanation beside it. The row has no parent yet: the caller
// must put it in a layout or it leaks.
QWidget *BlockScreenDesktop::programRow(const BlockScreenContent &content) const
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    // Keeps the icon level with the title when long texts wrap and make the row taller than 80
    // pixels.
    layout->addWidget(new LockedIcon(content.packageName), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *title = new DeskTextLabel(content.appName + u" is blocked"_s, Fonts::text(26, 800), &Desk::text);
    title->setObjectName(u"block_title"_s);
    title->setWordWrap(true);
    title->setAccessibleDescription(u"heading"_s);
    texts->addWidget(title);
    // Uses the content's nowMs, as the minutes label in sessionProgress does, so both name the
    // same number of minutes within one build.
    auto *explanation
        = new DeskTextLabel(content.situation.explanation(content.nowMs), Fonts::text(15), &Desk::mutedText);
    explanation->setObjectName(u"block_explanation"_s);
    explanation->setWordWrap(true);
    texts->addWidget(explanation);
    layout->addLayout(texts, 1);
    return row;
}

// Call it in session mode only, since it dereferences the optional session unchecked. Like
// programRow, it hands back a widget that the caller must place.
QWidget *BlockScreenDesktop::sessionProgress(const BlockScreenContent &content) const
{
    const VorezSession &session = *content.situation.session;
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);
    auto *row = new QHBoxLayout;
    auto *done = new DeskTextLabel(
        u"%1 min done"_s.arg(content.situation.minutesDone(content.nowMs)), Fonts::text(13, 600), &Desk::mutedText);
    done->setObjectName(u"block_minutes_done"_s);
    row->addWidget(done);
    row->addStretch();
    auto *ends
        = new DeskTextLabel(u"Ends at "_s + deskClock(session.expiresAt), Fonts::text(13, 600), &Desk::mutedText);
    ends->setObjectName(u"block_ends_at"_s);
    row->addWidget(ends);
    layout->addLayout(row);
    auto *bar = new QProgressBar;
    bar->setObjectName(u"block_progress"_s);
    bar->setAccessibleName(u"Session progress"_s);
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    bar->setRange(0, 1000);
    // The range of 1000 gives steps of a tenth of a percent: a fraction of 0.4567 becomes 456, cut
    // rather than rounded. QProgressBar ignores values outside its range, so the fraction has to
    // lie between 0 and 1.
    bar->setValue(int(session.progressFraction() * 1000));
    // HexArgb keeps the overlay's alpha; the default name() drops it and would turn the faint
    // track opaque. The colour is fixed in the style sheet at build time.
    bar->setStyleSheet(u"QProgressBar { background: %1; border: none; border-radius: 4px; }"
                       u"QProgressBar::chunk { background: #38BDF8; border-radius: 4px; }"_s.arg(
                           AppColors::overlay(0.08).name(QColor::HexArgb)));
    layout->addWidget(bar);
    return box;
}

void BlockScreenDesktop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}

void BlockScreenDesktop::keyPressEvent(QKeyEvent *event)
{
    // Key presses that a focused child ignores travel up to here, so Escape works from the tiles
    // and buttons too. Return straight after the callback, because it may close the screen.
    if (event->key() == Qt::Key_Escape) {
        m_onAction(BlockAction::backToWork);
        return;
    }
    QWidget::keyPressEvent(event);
}

void BlockScreenDesktop::showEvent(QShowEvent *event)
{
    // Taking the focus on each show makes Escape work before the user has clicked anything.
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}
