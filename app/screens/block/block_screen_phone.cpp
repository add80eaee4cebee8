/*
 * Lays out the narrow block screen as one scrolling column, built once in the constructor from
 * content that is not kept. It branches on ruleOnly: a block by a rule alone gets red accents and
 * the rule's card, while a session or plain block gets a badge. The option cards are buttons whose
 * child labels and icons let the mouse through, so a tap anywhere on a card counts as its click.
 * Each click goes to m_onAction, which is called without an empty check and so must be callable.
 */
#include "screens/block/block_screen_phone.h"

#include "data/block_quotes.h"
#include "screens/block/rule_detail_card.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"
#include "widgets/tap_card.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t phoneBlockOpenBook = 0xe666;

// The blocked app's 80 x 80 tile: a warm gradient, or neutral grey with a red outline when a rule
// alone blocks it.
class PhoneBlockTile final : public QWidget
{
public:
    explicit PhoneBlockTile(bool ruleOnly)
        : m_ruleOnly(ruleOnly)
    {
        // The size is fixed because the gradient's end point and the icon position in appTile are
        // worked out for 80 x 80.
        setFixedSize(80, 80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Runs from the top left to the bottom right corner. The stops below are fractions of that
        // diagonal, so 0.5 is the centre of the tile.
        QLinearGradient fill(QPointF(0, 0), QPointF(80, 80));
        if (m_ruleOnly) {
            fill.setColorAt(0, AppColors::pick(0xFF334155, 0xFFE2E8F0));
            fill.setColorAt(1, AppColors::pick(0xFF1E293B, 0xFFCBD5E1));
            painter.setPen(QPen(QColor::fromRgba(Accent::red), 2));
        } else {
            fill.setColorAt(0, QColor::fromRgba(0xFF833AB4));
            fill.setColorAt(0.5, QColor::fromRgba(0xFFFD1D1D));
            fill.setColorAt(1, QColor::fromRgba(0xFFF77737));
            painter.setPen(Qt::NoPen);
        }
        painter.setBrush(fill);
        // A pen of width 2 is centred on the outline, so 1 pixel falls outside the shape. The
        // inset of 1 keeps that half within the widget, where it would otherwise be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 22, 22);
    }

private:
    bool m_ruleOnly;
};

// Makes a label for use inside a tappable card. Without the mouse attribute the label, not the
// card, would be the target of a tap on its text.
DeskTextLabel *phoneBlockLabel(const QString &text, const QFont &font, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(text, font, std::move(color));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QColor phoneBlockSky()
{
    return QColor::fromRgba(Accent::sky);
}

} // namespace

BlockScreenPhone::BlockScreenPhone(
    const BlockScreenContent &content, std::function<void(BlockAction)> onAction, QWidget *parent)
    : QWidget(parent)
    , m_onAction(std::move(onAction))
{
    setObjectName(u"block_screen_phone"_s);
    const BlockSituation &situation = content.situation;

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 32, 20, 28);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(appTile(content), 0, Qt::AlignHCenter);
    auto *name = new DeskTextLabel(content.appName, Fonts::text(26, 800), &Desk::text);
    name->setObjectName(u"block_app_name"_s);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    layout->addWidget(name);
    // The colour is red for a block by a rule alone and muted otherwise. Both branches are wrapped
    // in std::function to give the conditional one type.
    auto *status = new DeskTextLabel(situation.phoneStatusLine(), Fonts::text(15, 600),
        situation.ruleOnly ? std::function<QColor()>([] { return QColor::fromRgba(Accent::red); })
                           : std::function<QColor()>(&Desk::mutedText));
    status->setObjectName(u"block_status_line"_s);
    status->setAlignment(Qt::AlignCenter);
    status->setWordWrap(true);
    layout->addWidget(status);
    // ruleOnly is set only when a rule is stored, so the dereference holds. A rule that blocks
    // during an active session gets the badge instead, with the session's wording.
    if (situation.ruleOnly) {
        layout->addWidget(new RuleDetailCard(*situation.rule));
    } else {
        auto *badge = new QLabel(situation.phoneBadge());
        badge->setObjectName(u"block_badge"_s);
        badge->setFont(Fonts::text(13, 700));
        // The second colour is written with its alpha, which the default name() would drop. Both
        // are fixed at build time, so a theme change shows in the badge only after a rebuild.
        badge->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 12px; padding: 6px 14px; }"_s.arg(
            Desk::text().name(), AppColors::overlay(0.08).name(QColor::HexArgb)));
        layout->addWidget(badge, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(10);
    auto *heading = new DeskTextLabel(situation.ruleOnly ? u"Use this time to:"_s : u"Instead of scrolling, try:"_s,
        Fonts::text(14, 700), &Desk::mutedText);
    heading->setObjectName(u"block_options_heading"_s);
    layout->addWidget(heading);
    layout->addWidget(challengeCard());
    layout->addWidget(
        optionRow(u"block_option_note"_s, MaterialIcons::stickyNote, u"Write it down instead"_s, BlockAction::note));
    layout->addWidget(
        optionRow(u"block_option_learn"_s, MaterialIcons::menuBook, u"Learn something"_s, BlockAction::learn));
    layout->addWidget(
        optionRow(u"block_option_brain"_s, MaterialIcons::psychology, u"Brain training"_s, BlockAction::brainGame));
    // Read and Learn are separate actions, so the receiver can report them under different words
    // even if both lead to the same place.
    layout->addWidget(optionRow(u"block_option_read"_s, phoneBlockOpenBook, u"Read"_s, BlockAction::read));
    // No separate row for going back exists here: the break row sends the same backToWork that the
    // desktop button does.
    layout->addWidget(
        optionRow(u"block_option_break"_s, MaterialIcons::localCafe, u"Take a break"_s, BlockAction::backToWork));
    // BlockedInterceptorScreen does not offer the pass for a block by a rule alone, so with its
    // content this row and the rule card never appear together.
    if (content.passOffered)
        layout->addWidget(optionRow(
            u"block_emergency_pass"_s, MaterialIcons::timer, u"Emergency 5-min Pass"_s, BlockAction::emergencyPass));
    layout->addStretch(1);
    // The quote is chosen from the content's nowMs and not from a random draw, so two builds with
    // the same time show the same one.
    auto *quote
        = new DeskTextLabel(BlockQuotes::at(BlockQuotes::indexAt(content.nowMs)), Fonts::text(14), &Desk::mutedText);
    // This is a copy of the label's font; the italic takes effect only once it is set back.
    QFont italic = quote->font();
    italic.setItalic(true);
    quote->setFont(italic);
    quote->setObjectName(u"block_quote"_s);
    quote->setAlignment(Qt::AlignCenter);
    quote->setWordWrap(true);
    layout->addSpacing(16);
    layout->addWidget(quote);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The scroll keeps the column at least as tall as the screen, so the stretches centre it.
    outer->addWidget(plainScroll(column));
}

// Builds the coloured tile with the app's icon as its child, so the icon is deleted with the tile.
// The lock signs stand for a block by a rule alone, the block signs for the rest.
QWidget *BlockScreenPhone::appTile(const BlockScreenContent &content) const
{
    const bool ruleOnly = content.situation.ruleOnly;
    auto *tile = new PhoneBlockTile(ruleOnly);
    tile->setObjectName(u"block_app_tile"_s);
    auto *icon = new AppIcon({.package = content.packageName,
                                 .emoji = ruleOnly ? u"🔒"_s : u"🚫"_s,
                                 .fallbackIcon = ruleOnly ? MaterialIcons::lock : MaterialIcons::block,
                                 .size = 52,
                                 .radius = 14},
        tile);
    // The tile has no layout, so the icon is centred by hand: (80 - 52) / 2 = 14. Change this
    // along with either size.
    icon->move(14, 14);
    return tile;
}

QWidget *BlockScreenPhone::challengeCard()
{
    // The card's background is drawn by this function, which captures nothing and so stays valid
    // for as long as the card keeps it.
    auto *card = new TapCard(u"block_challenge_card"_s, [](QPainter &painter, const QRectF &box) {
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, QColor::fromRgba(0xFF4F46E5));
        fill.setColorAt(1, QColor::fromRgba(0xFF7C3AED));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 18, 18);
    });
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto *bolt = new IconView(MaterialIcons::bolt, 26, Qt::white);
    // Icons need the same mouse attribute as the labels, or a tap on the bolt or the arrow would
    // miss the card.
    bolt->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(bolt);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const auto white = [] { return QColor(Qt::white); };
    texts->addWidget(phoneBlockLabel(u"30-second challenge"_s, Fonts::text(16, 800), white));
    auto *line = phoneBlockLabel(u"Turn this urge into a brain rep. Earn XP."_s, Fonts::text(13), white);
    line->setWordWrap(true);
    texts->addWidget(line);
    // The stretch lets the texts take the free width, so the arrow stays at the right edge and the
    // second line has room to wrap.
    row->addLayout(texts, 1);
    auto *play = new IconView(MaterialIcons::playArrow, 26, Qt::white);
    play->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(play);
    // The screen is the connection's context, so the handler, which uses this, is dropped when the
    // screen is destroyed.
    connect(card, &QAbstractButton::clicked, this, [this] { m_onAction(BlockAction::challenge); });
    return card;
}

// Builds one tappable line: icon, label and chevron. The key goes to the card, and the action is
// what its click reports.
QWidget *BlockScreenPhone::optionRow(const QString &key, char16_t glyph, const QString &label, BlockAction action)
{
    auto *option = new TapCard(key, [](QPainter &painter, const QRectF &box) {
        painter.setPen(QPen(AppColors::overlay(0.08), 1));
        painter.setBrush(AppColors::overlay(0.04));
        painter.drawRoundedRect(box, 14, 14);
    });
    // The visible text sits in a child label, so the button itself needs the name for screen
    // readers.
    option->setAccessibleName(label);
    auto *row = new QHBoxLayout(option);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto *icon = new IconView(glyph, 22, phoneBlockSky());
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    row->addWidget(phoneBlockLabel(label, Fonts::text(15, 600), &Desk::text), 1);
    // The icon colours are evaluated here, once, while the label gets a function for its colour. A
    // new theme reaches the icons through a rebuild.
    auto *chevron = new IconView(MaterialIcons::chevronRight, 20, Desk::mutedText());
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    // The action is captured by value because the parameter is gone by the time of the first
    // click.
    connect(option, &QAbstractButton::clicked, this, [this, action] { m_onAction(action); });
    return option;
}

void BlockScreenPhone::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}
