/*
 * Keeps a row of site chips in step with the extension bridge's list and shows whether websites
 * can be blocked. Clicks do not touch the chips directly: addSite and removeSite take the bridge's
 * current list, change their copy and store it with setSites. The chips are rebuilt in refresh(),
 * which runs when the bridge or the blocker signals a change. m_shown remembers the list last
 * built, so a signal that leaves the sites alone changes only the note beside the heading.
 */
#include "desktop/home/home_websites_section.h"

#include "desktop/home/add_site_dialog.h"
#include "desktop/website_status/websites_unavailable_dialog.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_label.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/wrap_layout.h"

#include <cmath>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString websitesLogPrefix = QStringLiteral("[DesktopHome] websites error: ");

QColor amberColor()
{
    return QColor::fromRgba(0xFFF59E0B);
}

// Shared by measuring and painting, so that the width AddChip asks for fits the text it draws.
QFont siteChipFont()
{
    return Fonts::text(13, 600);
}

// A stadium-shaped chip outline on the control fill.
void paintChip(QWidget *chip, bool hovered)
{
    QPainter painter(chip);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so the 1 px outline falls on whole pixels and stays inside the
    // widget. A 34 px chip gives a box 33 high with a corner radius of 16.5, which makes the ends
    // half circles.
    const QRectF box = QRectF(chip->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.setBrush(hovered ? AppColors::overlay(0.05) : Desk::controlFill());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

// One listed site with its delete button.
class SiteChip final : public QWidget
{
public:
    SiteChip(const QString &domain, std::function<void()> onRemove)
        : m_domain(domain)
    {
        setObjectName(QStringLiteral("home_site_chip"));
        setAccessibleName(domain);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 0, 6, 0);
        row->setSpacing(4);
        row->addWidget(new DeskTextLabel(domain, siteChipFont(), &Desk::text));
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("home_site_remove"));
        remove->setToolTip(QStringLiteral("Stop blocking ") + domain);
        remove->setAccessibleName(remove->toolTip());
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setFixedSize(24, 24);
        remove->setText(QString(QChar(MaterialIcons::cancel)));
        remove->setFont(Fonts::icons(16));
        ThemedColor::follow(remove, QPalette::ButtonText, &Desk::mutedText);
        row->addWidget(remove);
        setFixedHeight(34);
        // onRemove is called without a check, so it must not be empty. Making the chip the context
        // ends the connection when the chip is deleted.
        connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    }

protected:
    // The chip itself does not react to hovering, since only its delete button can be clicked.
    void paintEvent(QPaintEvent *) override { paintChip(this, false); }

private:
    QString m_domain;
};

// The "Add site" chip.
class AddChip final : public QAbstractButton
{
public:
    AddChip()
    {
        setObjectName(QStringLiteral("home_add_site"));
        setText(QStringLiteral("Add site"));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(34);
    }
    QSize sizeHint() const override
    {
        // Follows paintEvent: the icon spans 12 to 28 and the text starts at 34, so adding 50 to
        // the text width leaves 16 free on the right. Rounding up keeps a fractional width from
        // clipping the last letter.
        return {static_cast<int>(std::ceil(QFontMetricsF(siteChipFont()).horizontalAdvance(text()))) + 16 + 6 + 28, 34};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintChip(this, underMouse());
        QPainter painter(this);
        MaterialIcons::paint(
            painter, QRectF(12, (height() - 16) / 2.0, 16, 16), MaterialIcons::add, 16, Desk::accentText());
        painter.setFont(siteChipFont());
        painter.setPen(Desk::accentText());
        painter.drawText(QRectF(34, 0, width() - 34, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// The amber "Can't be blocked here" note, which explains itself when clicked.
class WarningButton final : public QAbstractButton
{
public:
    WarningButton()
    {
        setObjectName(QStringLiteral("home_website_warning"));
        setText(QStringLiteral("Can't be blocked here"));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        // The text starts at 22, after the 16 px icon and a gap of 6, and runs to the right edge
        // without a margin.
        return {static_cast<int>(std::ceil(QFontMetricsF(Fonts::text(12.5, 600)).horizontalAdvance(text()))) + 22, 20};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        MaterialIcons::paint(painter, QRectF(0, (height() - 16) / 2.0, 16, 16), MaterialIcons::info, 16, amberColor());
        painter.setFont(Fonts::text(12.5, 600));
        painter.setPen(AppColors::ink(amberColor()));
        painter.drawText(QRectF(22, 0, width() - 22, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

HomeWebsitesSection::HomeWebsitesSection(QWidget *parent)
    : QWidget(parent)
    , m_everyBrowser(new DeskTextLabel(QStringLiteral("In every browser"), Fonts::text(12.5), &Desk::mutedText))
    , m_warning(new WarningButton)
    , m_chips(new WrapLayout(8, 8))
    , m_add(new AddChip)
{
    setObjectName(QStringLiteral("home_websites"));
    auto *trailing = new QWidget;
    auto *trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->addWidget(m_everyBrowser);
    trailingRow->addWidget(m_warning);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DeskLabel(QStringLiteral("Websites to block"), trailing));
    auto *chips = new QWidget;
    chips->setLayout(m_chips);
    // The add chip goes in first and stays for the life of the section; refresh() places the site
    // chips ahead of it.
    m_chips->addWidget(m_add);
    column->addWidget(chips);

    connect(m_warning, &QAbstractButton::clicked, this,
        [this] { guarded(showWebsitesUnavailable(this), websitesLogPrefix); });
    connect(m_add, &QAbstractButton::clicked, this, [this] { guarded(addSite(this), websitesLogPrefix); });
    connect(&ExtensionBridge::instance(), &ChangeNotifier::changed, this, &HomeWebsitesSection::refresh);
    connect(&WebsiteBlocker::instance(), &ChangeNotifier::changed, this, &HomeWebsitesSection::refresh);
    // Nothing has been signalled yet, so the first state is fetched here. With an empty list it
    // matches the empty m_shown, and only the add chip is there.
    refresh();
}

bool HomeWebsitesSection::warningShown() const
{
    // isHidden() reports the flag that refresh() set, whereas isVisible() would also be false
    // while the page around the section is not on screen.
    return !m_warning->isHidden();
}

void HomeWebsitesSection::refresh()
{
    const bool unavailable = WebsiteBlocker::instance().unavailableReason().has_value();
    // Exactly one of the two notes is shown. This comes before the early return below because the
    // blocker can change while the site list stays the same.
    m_everyBrowser->setHidden(unavailable);
    m_warning->setHidden(!unavailable);

    const QStringList sites = ExtensionBridge::instance().sites();
    if (sites == m_shown)
        return;
    m_shown = sites;
    for (QWidget *chip : std::as_const(m_siteChips)) {
        // Later: the chip's own delete button may have led here.
        chip->hide();
        // Taken out of the layout at once, as the deletion comes later and a leftover chip would
        // shift the positions used below.
        m_chips->removeWidget(chip);
        chip->deleteLater();
    }
    m_siteChips.clear();
    for (const QString &domain : sites) {
        auto *chip = new SiteChip(domain, [domain] { guarded(removeSite(domain), websitesLogPrefix); });
        m_chips->addWidget(chip);
        // addWidget puts the chip behind the add chip, so it is moved to the number of chips
        // placed so far. With a and b: the first goes to 0, giving a, add; the second goes to 1,
        // giving a, b, add. The chip must therefore be appended to m_siteChips only afterwards.
        m_chips->moveWidget(chip, static_cast<int>(m_siteChips.size()));
        m_siteChips.append(chip);
    }
}

QCoro::Task<void> HomeWebsitesSection::addSite(QWidget *context)
{
    auto asking = AddSiteDialog::show(context);
    const std::optional<QString> domain = co_await std::move(asking);
    if (!domain)
        co_return;
    // Read after the dialog has closed, not before, so that changes made to the list while it was
    // open are kept.
    QStringList sites = ExtensionBridge::instance().sites();
    if (sites.contains(*domain))
        co_return;
    sites.append(*domain);
    auto storing = ExtensionBridge::instance().setSites(sites);
    co_await std::move(storing);
}

QCoro::Task<void> HomeWebsitesSection::removeSite(QString domain)
{
    // The domain is a parameter by value, so the coroutine has its own copy and does not rely on
    // the chip that started it. A domain that is not listed leaves the list as it was, and it is
    // stored all the same.
    QStringList sites = ExtensionBridge::instance().sites();
    sites.removeAll(domain);
    auto storing = ExtensionBridge::instance().setSites(sites);
    co_await std::move(storing);
}
