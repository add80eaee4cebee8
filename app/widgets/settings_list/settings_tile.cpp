/*
 * Implements a settings row as a button whose child widgets draw the icon, the texts and the tail,
 * while the button itself paints only the hover, press and focus marks. Whether m_onTap is set
 * steers the interaction: hit testing, focus, cursor, chevron and those marks. The constructor
 * builds the parts and then calls the same setters that later changes use. Mouse and keyboard both
 * end in the clicked signal, whose handler runs m_onTap.
 */
#include "widgets/settings_list/settings_tile.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/clamped_text.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <cmath>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int squareSide = 40;

// The icon on a square of its own colour at 14 %.
class TintedIcon final : public QWidget
{
public:
    TintedIcon(char16_t icon, std::function<QColor()> color)
        : m_icon(icon)
        , m_color(std::move(color))
    {
        setFixedSize(squareSide, squareSide);
    }

    void setIcon(char16_t icon)
    {
        m_icon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is asked for at each paint, so an update() after a theme change is enough to
        // recolour the icon.
        const QColor color = m_color();
        QColor tint = color;
        tint.setAlphaF(0.14f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        MaterialIcons::paint(painter, QRectF(rect()), m_icon, 21, color);
    }

private:
    char16_t m_icon;
    std::function<QColor()> m_color;
};

// A short text on a grey chip.
class BadgeChip final : public QWidget
{
public:
    BadgeChip()
    {
        setObjectName(u"settings_tile_badge"_s);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setText(const QString &text)
    {
        m_text = text;
        // The size hint depends on the text and the size policy is fixed, so the layout must be
        // told to ask for the hint again.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // The text gets 9 pixels at each side and 4 above and below, rounded up so that no
        // fraction is cut: an advance of 20.3 gives 38.3, so a width of 39.
        return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * 9)), int(std::ceil(metrics.height() + 2 * 4))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Desk::sunkenFill());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        painter.setFont(font());
        painter.setPen(Desk::text());
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    // Hides QWidget::font(), so that measuring and drawing use the same font whatever font the
    // widget inherits.
    static QFont font() { return Fonts::text(12, 700); }

    QString m_text;
};

} // namespace

SettingsTile::SettingsTile(char16_t icon, std::function<QColor()> color, const QString &title,
    std::optional<QString> subtitle, std::optional<QString> badge, QWidget *trailing, std::function<void()> onTap,
    QWidget *parent)
    : QAbstractButton(parent)
    , m_square(new TintedIcon(icon, std::move(color)))
    , m_title(new DeskTextLabel(title, Fonts::text(15, 600), &Desk::text))
    , m_subtitleText(new ClampedText(QString(), 2, Fonts::text(12), &Desk::mutedText, 1.3))
{
    // The button's own text is not painted, since paintEvent is overridden; it is the value
    // title() reads, so setTitle must keep it in step with the label.
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_title->setWordWrap(true);
    m_subtitleText->setObjectName(u"settings_tile_subtitle"_s);
    // The row's own clicks only; the texts and the square let presses through to it.
    for (QWidget *part :
        {static_cast<QWidget *>(m_square), static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_subtitleText)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitleText);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 13, 16, 13);
    row->setSpacing(0);
    row->addWidget(m_square, 0, Qt::AlignVCenter);
    row->addSpacing(14);
    row->addLayout(texts, 1);
    row->addSpacing(10);
    // With a trailing widget m_badgeChip and m_chevron stay null, which is why the methods below
    // test them before use.
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    } else {
        auto *badgeChip = new BadgeChip;
        badgeChip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_badgeChip = badgeChip;
        m_chevron = new IconView(MaterialIcons::chevronRight, 22, Desk::mutedText());
        m_chevron->setObjectName(u"settings_tile_chevron"_s);
        m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Spacing between shown parts only: a badge without a chevron ends the row.
        auto *tail = new QHBoxLayout;
        tail->setContentsMargins(0, 0, 0, 0);
        tail->setSpacing(6);
        tail->addWidget(m_badgeChip, 0, Qt::AlignVCenter);
        tail->addWidget(m_chevron, 0, Qt::AlignVCenter);
        row->addLayout(tail);
    }

    // These come after the tail is built, because they show or hide its parts.
    setSubtitle(subtitle);
    setBadge(badge);
    setOnTap(std::move(onTap));
    // The handler reads m_onTap at the time of the click, so setOnTap needs no new connection. The
    // test is still needed here, as click() called from code does not pass through hitButton.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    connect(&AppColors::instance(), &AppColors::changed, this, &SettingsTile::refreshColors);
}

void SettingsTile::setTitle(const QString &title)
{
    setText(title);
    setAccessibleName(title);
    m_title->setText(title);
}

void SettingsTile::setIcon(char16_t icon)
{
    // The cast holds because the constructor puts a TintedIcon in m_square; the member is a plain
    // QWidget since that type is local to this file.
    static_cast<TintedIcon *>(m_square)->setIcon(icon);
}

void SettingsTile::setSubtitle(const std::optional<QString> &subtitle)
{
    m_subtitle = subtitle;
    m_subtitleText->setText(subtitle.value_or(QString()));
    // Only nullopt hides the line; an empty string keeps the label shown.
    m_subtitleText->setVisible(subtitle.has_value());
    updateAccessibleDescription();
}

void SettingsTile::setBadge(const std::optional<QString> &badge)
{
    // Stored even when a trailing widget leaves no chip, so badge() still returns it; the
    // accessible description then leaves it out.
    m_badge = badge;
    if (m_badgeChip) {
        static_cast<BadgeChip *>(m_badgeChip)->setText(badge.value_or(QString()));
        m_badgeChip->setVisible(badge.has_value());
    }
    updateAccessibleDescription();
}

void SettingsTile::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    const bool tappable = bool(m_onTap);
    // TabFocus lets the row be reached by keyboard while a mouse click does not move the focus to
    // it.
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    if (tappable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (m_chevron)
        m_chevron->setVisible(tappable);
    // The marks depend on the action, so a row that gains or loses it must be painted again.
    update();
}

// A row without an action lets presses through, so it neither shows a press nor clicks.
bool SettingsTile::hitButton(const QPoint &pos) const
{
    return m_onTap && QAbstractButton::hitButton(pos);
}

// The focus ring is for keyboard users: focus given by a window's activation draws none.
void SettingsTile::focusInEvent(QFocusEvent *event)
{
    // Stored before the base handler runs, so that the repaint following the focus change sees the
    // right value.
    m_focusByKey = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void SettingsTile::keyPressEvent(QKeyEvent *event)
{
    // The base class clicks on Space; Return and Enter are added here.
    if (m_onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsTile::paintEvent(QPaintEvent *)
{
    if (!m_onTap)
        return;
    QPainter painter(this);
    // A press replaces the hover shade rather than adding to it, so the two overlays do not stack.
    if (isDown())
        painter.fillRect(rect(), AppColors::overlay(0.08));
    else if (underMouse())
        painter.fillRect(rect(), AppColors::overlay(0.04));
    if (hasFocus() && m_focusByKey) {
        // Inset and rounded, so the group's rounded corners do not cut it.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Desk::primary(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 14, 14);
    }
}

void SettingsTile::updateAccessibleDescription()
{
    // A subtitle "On" with a shown badge "3" gives "On, 3"; with neither, the description becomes
    // empty.
    QStringList parts;
    if (m_subtitle)
        parts.append(*m_subtitle);
    if (m_badge && m_badgeChip)
        parts.append(*m_badge);
    setAccessibleDescription(parts.join(u", "_s));
}

void SettingsTile::refreshColors()
{
    // The chevron was handed a fixed colour, so it needs the new one; the square and the badge
    // look theirs up while painting and need only an update.
    if (m_chevron)
        m_chevron->setColor(Desk::mutedText());
    m_square->update();
    if (m_badgeChip)
        m_badgeChip->update();
    update();
}
