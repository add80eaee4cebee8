/*
 * Shows the user's XP wallet, level, ways to earn, shop and history, and runs the purchase and
 * video-reward flows. The constructor builds the widgets once; refresh() then fills them from the
 * controller at each change notification, rebuilding shop tiles and history rows only when a text
 * key of their data differs. Network work runs in coroutines that end in refresh() or setBusy().
 * m_loading chooses between the spinner and the unavailable card while there is no wallet, and
 * m_busy keeps a purchase and a video from overlapping. The screen can be destroyed during a wait,
 * so coroutines check a QPointer before touching it again.
 */
#include "screens/rewards/rewards_screen.h"

#include "models/display_name.h"
#include "models/xp_rank.h"
#include "navigation/navigator.h"
#include "screens/brain/daily_challenge_screen.h"
#include "screens/rewards/rewards_parts.h"
#include "screens/rewards/rewards_status_pill.h"
#include "screens/rewards/rewards_texts.h"
#include "screens/settings/settings_texts.h"
#include "services/ad_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/accent.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"
#include "widgets/page_card.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/share_bar.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

namespace RewardsGlyph {
constexpr char16_t cloudOff = 0xe2c1;
constexpr char16_t trophy = 0xea23;
constexpr char16_t quiz = 0xf04c;
constexpr char16_t puzzle = 0xe87b;
constexpr char16_t gift = 0xe8f6;
} // namespace RewardsGlyph

const QString rewardsLog = u"[Rewards] "_s;
// A catalog item with this id gets no shop tile. It still stays in the wallet's catalog, which the
// shop and history keys read in full.
const QString emergencyPassId = u"emergency_pass"_s;

QColor rewardsAmber()
{
    return AppColors::ink(0xFFFBBF24);
}

QColor rewardsSky()
{
    return QColor::fromRgba(0xFF38BDF8);
}

// The text stays empty until the caller or refresh() sets it. Plain text format matters because
// names and item titles come from data: a "<" in them is shown as typed instead of being parsed as
// markup.
DeskTextLabel *rewardsLabel(const QString &key, double size, int weight, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(QString(), Fonts::text(size, weight), std::move(color));
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QToolButton *rewardsIconButton(char16_t icon, const QString &key, const QString &tip)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    button->setText(QString(QChar(icon)));
    button->setFont(Fonts::icons(22));
    button->setStyleSheet(u"QToolButton { border: none; background: transparent; color: #94A3B8; }"_s);
    return button;
}

// Joins the balance and catalog into one string that refreshShop() compares with the last one
// drawn. A balance of 120 and one item "a" titled "A" at 50 give "120|a:A:50". A catalog value
// shown on a tile has to be part of the key, or a change to it would not redraw the tile.
QString rewardsShopKey(int balance, const XpWallet &wallet)
{
    QString key = QString::number(balance);
    for (const XpItem &item : wallet.catalog)
        key += u'|' + item.id + u':' + item.title + u':' + QString::number(item.price);
    return key;
}

} // namespace

RewardsScreen::RewardsScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(u"rewards_screen"_s);
    auto *column = new QWidget;
    auto *sections = new QVBoxLayout(column);
    sections->setContentsMargins(16, 8, 16, 24);
    sections->setSpacing(20);
    m_pullHint = new DeskTextLabel(u"Refreshing…"_s, Fonts::text(12), &Desk::mutedText);
    m_pullHint->setObjectName(u"rewards_refreshing"_s);
    // Hidden until pullRefresh() shows it, and hidden again when that pull ends.
    m_pullHint->hide();
    sections->addWidget(m_pullHint, 0, Qt::AlignHCenter);
    sections->addWidget(buildWalletCard());
    m_spinner = new DeskTextLabel(u"Loading…"_s, Fonts::text(13), &Desk::mutedText);
    m_spinner->setObjectName(u"rewards_loading"_s);
    sections->addWidget(m_spinner, 0, Qt::AlignHCenter);
    sections->addWidget(buildUnavailable());

    // Earning, shop and history share one parent so that refresh() can hide them together while
    // there is no wallet.
    m_walletSections = new QWidget;
    auto *walletColumn = new QVBoxLayout(m_walletSections);
    walletColumn->setContentsMargins(0, 0, 0, 0);
    walletColumn->setSpacing(20);
    walletColumn->addWidget(section(u"Earn more XP"_s, buildEarn()));
    auto *shop = new QWidget;
    m_shopLayout = new QVBoxLayout(shop);
    m_shopLayout->setContentsMargins(0, 0, 0, 0);
    m_shopLayout->setSpacing(10);
    // Kept as a member with its heading included, so an empty shop hides the title along with the
    // tiles.
    m_shopSection = section(u"Use now"_s, shop);
    walletColumn->addWidget(m_shopSection);
    auto *history = new PageCard;
    history->setObjectName(u"rewards_history"_s);
    m_historyLayout = new QVBoxLayout(history);
    m_historyLayout->setContentsMargins(16, 12, 16, 12);
    m_historyLayout->setSpacing(8);
    walletColumn->addWidget(section(u"Recent activity"_s, history));
    sections->addWidget(m_walletSections);
    sections->addStretch(1);

    auto *scroll = plainScroll(centredColumn(column, 720, 0));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The header sits outside the scroll area, so it stays in place while the sections move.
    page->addWidget(buildHeader());
    page->addWidget(scroll, 1);
    new PullToRefresh(scroll, [this] { guarded(pullRefresh(), rewardsLog + u"wallet: "_s); });

    connect(&m_controller, &ChangeNotifier::changed, this, &RewardsScreen::refresh);
    // The page background is picked inside paintEvent(), so a theme change needs a repaint to
    // show.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    // Set before the first refresh(): with no wallet yet the page opens on the spinner instead of
    // the unavailable card. reload() then fetches even when a wallet is already there, whose
    // figures stay visible meanwhile.
    m_loading = !m_controller.xpWallet().has_value();
    refresh();
    guarded(reload(), rewardsLog + u"wallet: "_s);
}

QWidget *RewardsScreen::buildHeader()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    // Looks up the route that holds this screen and removes that one, rather than popping whatever
    // is on top. With no navigator the route is null and the press does nothing.
    auto *back = new AuthBackButton([this] {
        Navigator *navigator = Navigator::of(this);
        if (Route *route = navigator ? navigator->routeOf(this) : nullptr)
            navigator->removeRoute(route);
    });
    back->setObjectName(QStringLiteral("rewards_back"));
    row->addWidget(back);
    auto *title = new DeskTextLabel(u"Rewards"_s, Fonts::text(18, 900), &Desk::text);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    auto *info = rewardsIconButton(MaterialIcons::info, u"rewards_info"_s, u"How XP works"_s);
    connect(info, &QToolButton::clicked, this, &RewardsScreen::showInfo);
    row->addWidget(info);
    return bar;
}

QWidget *RewardsScreen::buildWalletCard()
{
    auto *card = new PageCard;
    card->setObjectName(u"rewards_wallet"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    m_name = rewardsLabel(u"rewards_name"_s, 13, 600, &Desk::mutedText);
    // One line: a long name is cut at the card's edge instead of widening the list.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_name);

    // Balance, video button and videos-left line depend on the wallet and are hidden without one.
    // The name and level rows stay outside this block because refresh() fills them from the user
    // and the lifetime XP, wallet or not.
    m_balanceBlock = new QWidget;
    auto *balanceColumn = new QVBoxLayout(m_balanceBlock);
    balanceColumn->setContentsMargins(0, 0, 0, 0);
    balanceColumn->setSpacing(8);
    auto *balanceRow = new QHBoxLayout;
    balanceRow->setSpacing(8);
    balanceRow->addWidget(new IconView(MaterialIcons::bolt, 28, rewardsAmber()));
    auto *balanceTexts = new QVBoxLayout;
    balanceTexts->setSpacing(0);
    m_balance = rewardsLabel(u"rewards_xp_balance"_s, 30, 900, &Desk::text);
    balanceTexts->addWidget(m_balance);
    balanceTexts->addWidget(new DeskTextLabel(u"Ready to spend"_s, Fonts::text(12), &Desk::mutedText));
    balanceRow->addLayout(balanceTexts, 1);
    balanceColumn->addLayout(balanceRow);
    // The label is empty here because it depends on the wallet; refresh() sets it, together with
    // the enabled state.
    m_video = new DeskPrimaryButton(
        QString(), MaterialIcons::playArrow, [this] { guarded(watchForXp(), rewardsLog + u"video: "_s); }, std::nullopt,
        46, QColor::fromRgba(0xFF0066FF));
    m_video->setObjectName(u"rewards_watch_for_xp"_s);
    balanceColumn->addWidget(m_video);
    m_videosLeft = rewardsLabel(u"rewards_videos_left"_s, 12, 500, &Desk::mutedText);
    m_videosLeft->setAlignment(Qt::AlignCenter);
    balanceColumn->addWidget(m_videosLeft);
    column->addWidget(m_balanceBlock);

    auto *levelRow = new QHBoxLayout;
    levelRow->setSpacing(10);
    m_levelNumber = rewardsLabel(u"rewards_rank_level"_s, 15, 900, &Desk::text);
    // The 18px radius in the style sheet is half of this 36px side, which makes the badge a
    // circle. Change the two together.
    m_levelNumber->setFixedSize(36, 36);
    m_levelNumber->setAlignment(Qt::AlignCenter);
    m_levelNumber->setStyleSheet(u"border: 2px solid #0066FF; border-radius: 18px; background: rgba(0,102,255,36);"_s);
    levelRow->addWidget(m_levelNumber);
    m_levelTitle = rewardsLabel(u"rewards_level_title"_s, 14, 700, &Desk::text);
    levelRow->addWidget(m_levelTitle, 1);
    m_toNext = rewardsLabel(u"rewards_to_next"_s, 12, 600, &Desk::mutedText);
    levelRow->addWidget(m_toNext);
    column->addLayout(levelRow);
    m_levelBar = new ShareBar(7, [] { return AppColors::pick(0xFF1E293B, 0xFFE2E8F0); });
    m_levelBar->setObjectName(u"rewards_level_bar"_s);
    column->addWidget(m_levelBar);
    m_footer = rewardsLabel(u"rewards_footer"_s, 12, 400, &Desk::mutedText);
    m_footer->setWordWrap(true);
    column->addWidget(m_footer);
    return card;
}

QWidget *RewardsScreen::buildUnavailable()
{
    auto *card = new PageCard;
    card->setObjectName(u"rewards_wallet_unavailable"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(new IconView(RewardsGlyph::cloudOff, 32, QColor::fromRgba(0xFF94A3B8)), 0, Qt::AlignHCenter);
    auto *title = new DeskTextLabel(u"Rewards aren't available right now."_s, Fonts::text(15, 700), &Desk::text);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = new DeskTextLabel(
        u"Your XP is safe. Check your connection and try again."_s, Fonts::text(13), &Desk::mutedText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // Retries through refreshWallet() rather than reload(), so that this card gives way to the
    // spinner while the request runs.
    auto *retry = new DeskPrimaryButton(
        u"Try again"_s, MaterialIcons::undo, [this] { guarded(refreshWallet(), rewardsLog + u"wallet: "_s); },
        std::nullopt, 40, QColor::fromRgba(0xFF0066FF));
    retry->setObjectName(u"rewards_try_again"_s);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    m_unavailable = card;
    return card;
}

QWidget *RewardsScreen::buildEarn()
{
    auto *card = new PageCard;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    // The rows that call openTab() leave this page for another part of the app, and two of them
    // share the same route. The daily challenge is opened from this screen instead.
    const struct
    {
        char16_t icon;
        QString label;
        QString value;
        std::function<void()> onTap;
    } rows[] = {
        {MaterialIcons::timer, u"Vorez session"_s, u"2 XP/min + 10"_s, [this] { openTab(u"view_session"_s); }},
        {RewardsGlyph::trophy, u"Daily challenge"_s, u"+100 XP"_s,
            [this] { DailyChallengeScreen::open(this, m_controller, false); }},
        {MaterialIcons::psychology, u"Brain games"_s, u"up to 250/day"_s, [this] { openTab(u"brain_training"_s); }},
        {RewardsGlyph::quiz, u"Learning quizzes"_s, u"up to 200/day"_s, [this] { openTab(u"brain_training"_s); }},
    };
    int index = 0;
    for (const auto &row : rows) {
        auto *button = new QPushButton;
        // The number follows the order of the table: the session row is rewards_earn_0 and the
        // quizzes row rewards_earn_3. Inserting a row shifts the names after it.
        button->setObjectName(u"rewards_earn_"_s + QString::number(index++));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(row.label);
        button->setMinimumHeight(48);
        auto *line = new QHBoxLayout(button);
        line->setContentsMargins(16, 8, 12, 8);
        line->setSpacing(12);
        line->addWidget(new IconView(row.icon, 20, rewardsSky()));
        line->addWidget(new DeskTextLabel(row.label, Fonts::text(14, 600), &Desk::text), 1);
        line->addWidget(new DeskTextLabel(row.value, Fonts::text(13, 700), &rewardsAmber));
        line->addWidget(new IconView(MaterialIcons::chevronRight, 20, Desk::mutedText()));
        // The icons and labels lie on top of the button. Making them transparent to the mouse lets
        // hover and clicks reach the button itself. This must come after the parts are added,
        // since it walks the button's children.
        for (QWidget *part : button->findChildren<QWidget *>())
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (row.onTap)
            connect(button, &QPushButton::clicked, this, row.onTap);
        column->addWidget(button);
    }
    return card;
}

// The layout makes the content a child of the returned box, so hiding or deleting the box takes
// heading and content along.
QWidget *RewardsScreen::section(const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new DeskTextLabel(title.toUpper(), Fonts::text(12, 900, 1.2), &Desk::mutedText));
    column->addWidget(content);
    return box;
}

// Fetches the wallet and redraws. m_loading is cleared before refresh(), so if the fetch finished
// without yielding a wallet the page moves from the spinner to the unavailable card.
QCoro::Task<void> RewardsScreen::reload()
{
    const QPointer<RewardsScreen> self(this);
    auto fetching = m_controller.refreshXpWallet();
    // The user may leave the page during this wait. The QPointer taken beforehand turns null when
    // the screen is deleted, and the coroutine then ends without using its members.
    co_await std::move(fetching);
    if (!self)
        co_return;
    m_loading = false;
    refresh();
}

QCoro::Task<void> RewardsScreen::refreshWallet()
{
    // Counts as loading only when there is nothing to show. With a wallet present, its contents
    // stay on the page during the fetch and the spinner does not appear.
    m_loading = !m_controller.xpWallet().has_value();
    refresh();
    auto loading = reload();
    // Nothing of the screen is used after this wait, so no further lifetime check is needed here;
    // reload() does its own.
    co_await std::move(loading);
}

QCoro::Task<void> RewardsScreen::pullRefresh()
{
    // One pull at a time, as a list's refresh spinner takes no second pull while it turns.
    if (m_pulling)
        co_return;
    const QPointer<RewardsScreen> self(this);
    m_pulling = true;
    m_pullHint->show();
    // The guard runs on normal completion and on an exception alike, so a failed fetch cannot
    // leave m_pulling set and block later pulls. It checks self first because the screen may be
    // gone by then.
    const auto settled = qScopeGuard([this, self] {
        if (!self)
            return;
        m_pulling = false;
        m_pullHint->hide();
    });
    auto refreshing = refreshWallet();
    co_await std::move(refreshing);
}

// Brings the whole page in line with the controller and the two flags; it can be called at any
// time and as often as needed. The wallet and m_loading give three states: wallet sections,
// spinner, or unavailable card. The level part is filled in all three.
void RewardsScreen::refresh()
{
    const std::optional<XpWallet> &wallet = m_controller.xpWallet();
    m_name->setText(SettingsTexts::displayName(m_controller.user()));
    m_balanceBlock->setVisible(wallet.has_value());
    const int lifetime = m_controller.xpLifetime();
    const RewardsTexts::Level level = RewardsTexts::level(lifetime);
    m_levelNumber->setText(QString::number(XpRank::of(lifetime).level));
    m_levelTitle->setText(level.title);
    m_toNext->setText(level.toNext);
    // The clamp keeps the bar's share between 0 and 1 whatever the level calculation returns.
    m_levelBar->set(std::clamp(level.share, 0.0, 1.0), QColor::fromRgba(0xFF0066FF));
    m_footer->setText(level.footer);
    m_spinner->setVisible(!wallet && m_loading);
    m_unavailable->setVisible(!wallet && !m_loading);
    m_walletSections->setVisible(wallet.has_value());
    if (!wallet)
        return;
    // Below the wallet check on purpose: this dereferences the optional balance, as refreshShop()
    // does, and so relies on a balance being present whenever a wallet is.
    m_balance->setText(RewardsTexts::xp(*m_controller.xpBalance()));
    m_video->setLabel(RewardsTexts::videoButton(*wallet));
    // Needs at least 1 XP left from videos today and no purchase or video under way. setBusy()
    // calls refresh(), which is how this line follows the flag.
    m_video->setEnabled(wallet->adXpLeftToday >= 1 && !m_busy);
    const QString left = RewardsTexts::videosLeft(*wallet);
    m_videosLeft->setText(left);
    m_videosLeft->setVisible(!left.isEmpty());
    refreshShop();
    refreshHistory();
}

// Call only with a wallet present. Tiles are rebuilt when the key changes, while the buy buttons'
// enabled state is updated on every call.
void RewardsScreen::refreshShop()
{
    const XpWallet &wallet = *m_controller.xpWallet();
    // The balance line's figure, with the XP the device counted since the wallet came.
    const int balance = *m_controller.xpBalance();
    QList<XpItem> items;
    for (const XpItem &item : wallet.catalog) {
        if (item.id != emergencyPassId)
            items.append(item);
    }
    m_shopSection->setVisible(!items.isEmpty());
    QString key = rewardsShopKey(balance, wallet);
    // The status is not part of the catalog, so it is added to the key separately. A pair of true
    // and "Active" appends "#Active1"; an item without a status appends nothing. A status that
    // appears, changes or goes away therefore redraws the tiles.
    for (const XpItem &item : items) {
        const auto status = m_controller.xpItemStatus(item);
        key += status ? u'#' + status->second + (status->first ? u'1' : u'0') : QString();
    }
    if (key != m_shownShop) {
        m_shownShop = key;
        // Emptied before the tiles are deleted, so that the loop at the end never touches a button
        // that no longer exists.
        m_buyButtons.clear();
        // takeAt() hands over the layout item without deleting it or its widget, so both are
        // deleted here. It returns null once the layout is empty, which ends the loop.
        while (QLayoutItem *old = m_shopLayout->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        for (const XpItem &item : items) {
            auto *tile = new PageCard;
            tile->setObjectName(u"xp_item_"_s + item.id);
            auto *row = new QHBoxLayout(tile);
            row->setContentsMargins(16, 12, 12, 12);
            row->setSpacing(12);
            row->addWidget(new IconView(
                item.id == u"bonus_round"_s ? RewardsGlyph::puzzle : RewardsGlyph::gift, 22, rewardsSky()));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *title = rewardsLabel(u"xp_item_title"_s, 14, 700, &Desk::text);
            title->setText(item.title);
            texts->addWidget(title);
            auto *subtitle = rewardsLabel(u"xp_item_subtitle"_s, 12, 400, &Desk::mutedText);
            texts->addWidget(subtitle);
            row->addLayout(texts, 1);
            const auto status = m_controller.xpItemStatus(item);
            // An item with a status shows its price and a pill and cannot be bought from here; one
            // without a status gets a buy button.
            if (status) {
                subtitle->setText(RewardsTexts::xp(item.price));
                auto *pill = new RewardsStatusPill(status->second, status->first);
                pill->setObjectName(u"xp_status_"_s + item.id);
                row->addWidget(pill);
            } else {
                // A balance equal to the price is enough. With a price of 300 and a balance of
                // 240, the subtitle gives the missing 60 and the button shows the bare price,
                // disabled; at 300 the subtitle is empty and the button reads "Get".
                const bool affordable = balance >= item.price;
                subtitle->setText(affordable ? QString() : RewardsTexts::xp(item.price - balance) + u" to go"_s);
                auto *buyButton = new QPushButton(
                    affordable ? u"Get · "_s + RewardsTexts::xp(item.price) : RewardsTexts::xp(item.price));
                buyButton->setObjectName(u"xp_buy_"_s + item.id);
                buyButton->setCursor(Qt::PointingHandCursor);
                buyButton->setFont(Fonts::text(12.5, 900));
                buyButton->setMinimumHeight(34);
                buyButton->setStyleSheet(
                    u"QPushButton { color: black; background: #38BDF8; border: none; border-radius: 12px;"
                    u" padding: 0 12px; } QPushButton:disabled { color: #64748B; background: #334155; }"_s);
                // Stored on the button so that the loop below can combine it with m_busy without
                // rebuilding the tile.
                buyButton->setProperty("affordable", affordable);
                // The item is captured by value because the loop variable refers to a local list
                // that is gone when the click comes.
                connect(buyButton, &QPushButton::clicked, this,
                    [this, item] { guarded(buy(item), rewardsLog + u"buy: "_s); });
                row->addWidget(buyButton);
                m_buyButtons.append(buyButton);
            }
            subtitle->setVisible(!subtitle->text().isEmpty());
            m_shopLayout->addWidget(tile);
        }
    }
    // Outside the key check because m_busy is not part of the key: starting or ending a purchase
    // changes the buttons but not the tiles.
    for (QAbstractButton *button : m_buyButtons)
        button->setEnabled(button->property("affordable").toBool() && !m_busy);
}

// Call only with a wallet present. The rows are rebuilt when the key differs from the one last
// drawn; otherwise the existing widgets stay.
void RewardsScreen::refreshHistory()
{
    const XpWallet &wallet = *m_controller.xpWallet();
    // The leading word makes a press on "See all" change the key even though the entries are the
    // same.
    QString key = m_showAllHistory ? u"all"_s : u"some"_s;
    for (const XpHistoryEntry &entry : wallet.history)
        key += u'|' + entry.kind + entry.item + QString::number(entry.amount) + entry.at.toString(Qt::ISODate);
    // Item titles are included because historyLabel() is given the wallet as well as the entry, so
    // a label may depend on the catalog.
    for (const XpItem &item : wallet.catalog)
        key += u'|' + item.id + item.title;
    if (key == m_shownHistory)
        return;
    m_shownHistory = key;
    while (QLayoutItem *old = m_historyLayout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    if (wallet.history.isEmpty()) {
        auto *empty = rewardsLabel(u"rewards_history_empty"_s, 13, 400, &Desk::mutedText);
        empty->setText(u"Nothing yet. Finish a vorez session or play a game to earn your first XP."_s);
        empty->setWordWrap(true);
        m_historyLayout->addWidget(empty);
        return;
    }
    // Twelve entries give five rows and a "See all (12)" button; five or fewer give all rows and
    // no button. Entries keep the wallet's order.
    const qsizetype shown = m_showAllHistory ? wallet.history.size() : std::min<qsizetype>(5, wallet.history.size());
    for (qsizetype index = 0; index < shown; ++index) {
        const XpHistoryEntry &entry = wallet.history[index];
        auto *row = new QWidget;
        row->setObjectName(u"rewards_history_row"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *label = rewardsLabel(u"rewards_history_label"_s, 13.5, 600, &Desk::text);
        label->setText(RewardsTexts::historyLabel(entry, wallet));
        texts->addWidget(label);
        auto *time = rewardsLabel(u"rewards_history_time"_s, 11.5, 400, &Desk::mutedText);
        time->setText(RewardsTexts::historyTime(entry.at));
        texts->addWidget(time);
        line->addLayout(texts, 1);
        // Zero counts as earned and is drawn in green; negative amounts are muted.
        const bool earned = entry.amount >= 0;
        auto *amount = new DeskTextLabel(RewardsTexts::amount(entry.amount), Fonts::text(13.5, 800),
            earned ? std::function<QColor()>([] { return AppColors::ink(Accent::green); }) : &Desk::mutedText);
        amount->setObjectName(u"rewards_history_amount"_s);
        line->addWidget(amount);
        m_historyLayout->addWidget(row);
    }
    if (shown < wallet.history.size()) {
        auto *all = new QPushButton(u"See all ("_s + QString::number(wallet.history.size()) + u')');
        all->setObjectName(u"rewards_history_all"_s);
        all->setFlat(true);
        all->setCursor(Qt::PointingHandCursor);
        all->setFont(Fonts::text(13, 700));
        all->setStyleSheet(u"QPushButton { color: #0066FF; border: none; background: transparent; }"_s);
        connect(all, &QPushButton::clicked, this, [this] {
            m_showAllHistory = true;
            // Queued because refresh() deletes the history widgets, this button among them.
            // Running it directly would destroy the button while it is still emitting clicked.
            QMetaObject::invokeMethod(this, &RewardsScreen::refresh, Qt::QueuedConnection);
        });
        m_historyLayout->addWidget(all);
    }
}

void RewardsScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// The item is taken by value so that it lives in the coroutine's frame: the button and its
// captured copy can be deleted by a shop rebuild while the dialog or the purchase is pending.
QCoro::Task<void> RewardsScreen::buy(XpItem item)
{
    if (m_busy)
        co_return;
    const QPointer<RewardsScreen> self(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto asking = navigator->showDialog<bool>(new RewardsDialog(
        item.title, u"Spend "_s + RewardsTexts::xp(item.price) + u'?', u"Buy"_s, u"xp_buy_confirm"_s, true));
    const std::optional<bool> answer = co_await std::move(asking);
    // A dialog closed without an answer counts as no. m_busy is tested again because it is not set
    // while the dialog is open, so a video could have started in the meantime.
    if (!self || !answer.value_or(false) || m_busy)
        co_return;
    setBusy(true);
    XpSpendStatus status = XpSpendStatus::failed;
    try {
        auto spending = m_controller.spendXp(item.id);
        status = co_await std::move(spending);
    } catch (...) {
        if (self)
            setBusy(false);
        throw;
    }
    if (!self)
        co_return;
    setBusy(false);
    snack(RewardsTexts::spendMessage(status, item.title));
}

// Plays a rewarded video and then claims its XP. Busy is set before the first wait and held across
// both steps, so a second press or a purchase cannot start in between.
QCoro::Task<void> RewardsScreen::watchForXp()
{
    if (m_busy)
        co_return;
    const QPointer<RewardsScreen> self(this);
    setBusy(true);
    try {
        auto watching = AdService::instance().watchRewardedAd();
        const std::optional<bool> watched = co_await std::move(watching);
        if (!self)
            co_return;
        std::optional<int> claimed;
        // Both an empty result and false skip the claim, leaving claimed empty. The message is
        // built from both values.
        if (watched.value_or(false)) {
            auto claiming = m_controller.claimVideoXp();
            claimed = co_await std::move(claiming);
            if (!self)
                co_return;
        }
        setBusy(false);
        snack(RewardsTexts::videoMessage(watched, claimed));
    } catch (...) {
        if (self)
            setBusy(false);
        throw;
    }
}

// Takes down the current snack bar first, so the newest message replaces the previous one. Without
// a navigator the message is dropped.
void RewardsScreen::snack(const QString &text)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    navigator->removeCurrentSnackBar();
    auto shown = navigator->showSnackBar(SnackBar{text, {}, 4000});
}

// Publishes the route on the controller, then returns to the first page. Without a navigator the
// route is still set and just the pop is skipped.
void RewardsScreen::openTab(const QString &route)
{
    m_controller.deepLinkRoute().setValue(route);
    if (Navigator *navigator = Navigator::of(this))
        navigator->popToFirst();
}

void RewardsScreen::showInfo()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // Nothing waits for this dialog's result, so its single button merely closes it.
    navigator->pushRoute(RouteKind::dialog,
        new RewardsDialog(u"How XP works"_s,
            u"XP to spend goes up when you earn and down when you buy something.\n\nYour level counts all the XP "
            u"you have ever earned, so spending never lowers it."_s,
            u"Got it"_s, u"rewards_info_ok"_s, false));
}

void RewardsScreen::paintEvent(QPaintEvent *)
{
    // Picks the colour at each paint, which is why the theme connection in the constructor needs
    // no more than an update().
    QPainter(this).fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}
