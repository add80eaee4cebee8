/*
 * Shows and edits the list of blocked websites. The list itself belongs to ExtensionBridge: add()
 * and removeSite() read it, change a copy and hand that back through setSites(), without touching
 * the chips. The chips follow when the bridge reports a change and refresh() runs, so the view
 * shows what the bridge holds and not what was typed. refresh() also answers changes in
 * WebsiteBlocker, which decide the subtitle and the "Why?" button, and changes of theme, so it
 * must cope with being called when the sites are the same.
 */
#include "widgets/settings_list/desktop_websites_tiles.h"

#include "desktop/website_status/websites_unavailable_dialog.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char16_t websitesGlobeGlyph = 0xe894;
const QString websitesTilesLog = QStringLiteral("[Settings] websites: ");

QColor websitesDivider()
{
    return AppColors::pick(0xFF1E293B, 0xFFE2E8F0);
}

QColor websitesFill()
{
    return AppColors::pick(0xFF1E293B, 0xFFF1F5F9);
}

// The globe on a blue-tinted square.
class WebsitesSquare final : public QWidget
{
public:
    WebsitesSquare() { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = QColor::fromRgba(0xFF1E60FF);
        // The tint is see-through, so the square takes on some of the background behind it, while
        // the glyph is drawn in the same blue at full strength.
        tint.setAlphaF(0.14f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        MaterialIcons::paint(painter, QRectF(rect()), websitesGlobeGlyph, 21, QColor::fromRgba(0xFF1E60FF));
    }
};

// One listed site: a pill with the name and a small remove button.
class SettingsSiteChip final : public QWidget
{
public:
    // onRemove must hold a function, as the click handler calls it without a check.
    SettingsSiteChip(const QString &site, std::function<void()> onRemove)
    {
        setObjectName(QStringLiteral("settings_site_chip"));
        setAccessibleName(site);
        setFixedHeight(34);
        auto *row = new QHBoxLayout(this);
        // The right margin of 3 matches the space above and below the remove button, (34 - 28) / 2
        // = 3, so it sits evenly in the rounded end.
        row->setContentsMargins(12, 0, 3, 0);
        row->setSpacing(2);
        row->addWidget(new DeskTextLabel(site, Fonts::text(13, 500), &Desk::text));
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("settings_site_remove"));
        remove->setToolTip(QStringLiteral("Remove ") + site);
        // The button's text is only an icon-font character, so the tooltip, which names the site,
        // serves as its accessible name.
        remove->setAccessibleName(remove->toolTip());
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setFixedSize(28, 28);
        remove->setText(QString(QChar(MaterialIcons::close)));
        remove->setFont(Fonts::icons(16));
        row->addWidget(remove);
        connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(websitesDivider(), 1));
        painter.setBrush(websitesFill());
        // A radius of half the height makes the ends full half circles: the box is 33 px high
        // after the inset, so the radius is 16.5.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

} // namespace

DesktopWebsitesTiles::DesktopWebsitesTiles(QWidget *parent)
    : QWidget(parent)
    , m_subtitle(new DeskTextLabel(QString(), Fonts::text(12.5), &Desk::mutedText))
    , m_chipBox(new QWidget)
    , m_chips(new WrapLayout(8, 8))
    , m_empty(new QLabel(QStringLiteral("No websites yet.")))
    , m_input(new QLineEdit)
    , m_error(new QLabel)
{
    setObjectName(QStringLiteral("desktop_websites_tiles"));
    auto *title = new DeskTextLabel(QStringLiteral("Websites"), Fonts::text(15, 600), &Desk::text);
    m_subtitle->setObjectName(QStringLiteral("websites_subtitle"));
    m_subtitle->setWordWrap(true);
    auto *why = new QPushButton(QStringLiteral("Why?"));
    why->setObjectName(QStringLiteral("websites_why"));
    why->setCursor(Qt::PointingHandCursor);
    why->setFont(Fonts::text(13, 600));
    why->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgba(245,158,11,31); border: none; border-radius: 10px; padding: 6px 10px; }"));
    // The style sheet above sets no text colour, which leaves it to the palette; that way the
    // colour can follow the theme.
    ThemedColor::follow(why, QPalette::ButtonText, [] { return AppColors::ink(Accent::amber); });
    m_why = why;
    connect(why, &QPushButton::clicked, this, [this] { guarded(showWebsitesUnavailable(this), websitesTilesLog); });

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(m_subtitle);
    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new WebsitesSquare, 0, Qt::AlignVCenter);
    header->addLayout(texts, 1);
    header->addWidget(why, 0, Qt::AlignVCenter);

    // The chips get a widget of their own so that refresh() can hide them as a whole.
    m_chipBox->setLayout(m_chips);
    m_empty->setObjectName(QStringLiteral("websites_empty"));
    m_empty->setFont(Fonts::text(12.5));

    m_input->setObjectName(QStringLiteral("websites_input"));
    m_input->setPlaceholderText(QStringLiteral("Add a website, e.g. ") + exampleDomain);
    m_input->setFont(Fonts::text(14));
    m_input->setMinimumHeight(44);
    m_error->setObjectName(QStringLiteral("websites_error"));
    m_error->setFont(Fonts::text(12));
    m_error->setStyleSheet(QStringLiteral("color: #EF4444;"));
    m_error->hide();
    auto *addButton = new QPushButton(QStringLiteral("Add"));
    addButton->setObjectName(QStringLiteral("websites_add"));
    addButton->setCursor(Qt::PointingHandCursor);
    addButton->setFixedHeight(44);
    addButton->setFont(Fonts::text(14, 600));
    addButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #0066FF; border: none;"
                                            " border-radius: 10px; padding: 0 18px; }"));
    connect(addButton, &QPushButton::clicked, this, &DesktopWebsitesTiles::add);
    connect(m_input, &QLineEdit::returnPressed, this, &DesktopWebsitesTiles::add);
    // textEdited reports only the user's typing, not clear() or setText(), so the message goes
    // away as soon as the input is corrected. add() has to reset the error itself after clearing
    // the field.
    connect(m_input, &QLineEdit::textEdited, this, [this] { setError({}); });

    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(4);
    fieldColumn->addWidget(m_input);
    fieldColumn->addWidget(m_error);
    auto *addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    addRow->addLayout(fieldColumn, 1);
    // Aligned to the top so the button stays beside the input when the error line appears below
    // it.
    addRow->addWidget(addButton, 0, Qt::AlignTop);

    auto *body = new QVBoxLayout;
    // 54 is the 40 px square plus the header's spacing of 14, which lines the chips and the input
    // up with the title.
    body->setContentsMargins(54, 0, 0, 0);
    body->setSpacing(12);
    body->addWidget(m_chipBox);
    body->addWidget(m_empty);
    body->addLayout(addRow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 13, 16, 16);
    column->setSpacing(14);
    column->addLayout(header);
    column->addLayout(body);

    // With this as the receiver, the connections to these shared objects end when the widget is
    // destroyed.
    connect(&ExtensionBridge::instance(), &ChangeNotifier::changed, this, &DesktopWebsitesTiles::refresh);
    connect(&WebsiteBlocker::instance(), &ChangeNotifier::changed, this, &DesktopWebsitesTiles::refresh);
    connect(&AppColors::instance(), &AppColors::changed, this, &DesktopWebsitesTiles::refresh);
    // Fills in the first state. It has to come after the widgets are built, because refresh() uses
    // m_why, which is set only in the constructor's body.
    refresh();
}

QString DesktopWebsitesTiles::errorText() const
{
    // isHidden() looks at the label's own flag. isVisible() would also be false while a parent
    // isn't shown, and a pending error would then read as empty.
    return m_error->isHidden() ? QString() : m_error->text();
}

void DesktopWebsitesTiles::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

void DesktopWebsitesTiles::add()
{
    // Input that gives no domain stays in the field, so the user can correct it instead of typing
    // it again.
    const std::optional<QString> domain = ExtensionBridge::normalizeDomain(m_input->text());
    if (!domain) {
        setError(QStringLiteral("Enter a site like ") + exampleDomain);
        return;
    }
    // The field is emptied before the list is stored, without waiting for the result; the new chip
    // appears only once the bridge reports the change.
    m_input->clear();
    setError({});
    QStringList sites = ExtensionBridge::instance().sites();
    sites.append(*domain);
    guarded(ExtensionBridge::instance().setSites(sites), websitesTilesLog);
}

// The site is taken by value, so the coroutine keeps its own copy and doesn't depend on the chip
// that asked. It is called without an object, so it can't use the widget's members.
QCoro::Task<void> DesktopWebsitesTiles::removeSite(QString site)
{
    // Starts from the list as it is at the click, not as it was when the chip was made, so sites
    // added since then are kept.
    QStringList sites = ExtensionBridge::instance().sites();
    sites.removeAll(site);
    auto storing = ExtensionBridge::instance().setSites(sites);
    co_await storing;
}

void DesktopWebsitesTiles::refresh()
{
    const std::optional<QString> reason = WebsiteBlocker::instance().unavailableReason();
    m_subtitle->setText(reason ? QStringLiteral("These can't be blocked on this computer.")
                               : QStringLiteral("Blocked in every browser during your sessions."));
    m_subtitle->refreshColor();
    m_why->setVisible(reason.has_value());
    ThemedColor::follow(m_empty, QPalette::WindowText, &Desk::mutedText);
    // A palette set on the input doesn't change with the theme by itself, so its colours are
    // written again on each refresh.
    QPalette field = m_input->palette();
    field.setColor(QPalette::Base, websitesFill());
    field.setColor(QPalette::Text, Desk::text());
    field.setColor(QPalette::PlaceholderText, Desk::mutedText());
    m_input->setPalette(field);

    const QStringList sites = ExtensionBridge::instance().sites();
    // Exactly one of the two is on: the "No websites yet." line or the chips.
    m_empty->setVisible(sites.isEmpty());
    m_chipBox->setVisible(!sites.isEmpty());
    // Everything above runs on each call, but the chips are rebuilt only for a different list. On
    // a theme change they can stay, since they pick their box colours while painting.
    if (sites == m_shown)
        return;
    m_shown = sites;
    // Deleting a widget also takes it out of its layout, so m_chips needs no clearing. The pointer
    // list does, or the next rebuild would delete the same chips again.
    qDeleteAll(m_siteChips);
    m_siteChips.clear();
    for (const QString &site : sites) {
        // The handler captures only the site's name and not this widget.
        auto *chip = new SettingsSiteChip(site, [site] { guarded(removeSite(site), websitesTilesLog); });
        m_chips->addWidget(chip);
        m_siteChips.append(chip);
    }
}
