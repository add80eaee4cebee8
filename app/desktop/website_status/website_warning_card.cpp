/*
 * Shows an amber clickable row while the website blocker has a reason why websites can't be
 * blocked, and takes no space otherwise. The blocker's changed signal leads to refresh, which
 * shows or hides the row together with the margin below it; a click opens the explaining dialog.
 * The row draws its own text, and one title box serves both its height calculation and its
 * painting, so a change to paddings or gaps has to reach both.
 */
#include "desktop/website_status/website_warning_card.h"

#include "desktop/website_status/websites_unavailable_dialog.h"
#include "platform/desktop/website_blocker.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString titleText = QStringLiteral("Websites aren't blocked");
const QString lineText = QStringLiteral("Click to see why");
constexpr int padding = 12;
constexpr int warningGlyphSize = 18;
constexpr int gap = 10;

QFont titleFont()
{
    return Fonts::text(13, 600);
}

QFont lineFont()
{
    return Fonts::text(12);
}

// The tappable amber row: globe, two lines (the title wraps in the narrow sidebar), chevron.
class WarningRow final : public QAbstractButton
{
public:
    WarningRow()
    {
        setObjectName(QStringLiteral("sidebar_website_warning"));
        setCursor(Qt::PointingHandCursor);
        // The text is only painted and never set on the button, so this name is what gives both
        // lines to a screen reader.
        setAccessibleName(titleText + QStringLiteral(". ") + lineText);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Colours are looked up at each paint, so a repaint is enough to follow a theme change.
        connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override { return {208, heightForWidth(208)}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int lines = titleRect(width).height() + 2 + QFontMetrics(lineFont()).height();
        return 2 * padding + qMax(warningGlyphSize, lines);
    }

protected:
    // The sidebar's column lays its items out at their plain size hints; the wrapped title needs
    // the height for the width it was given.
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        const int needed = heightForWidth(width());
        // A new minimum height can bring on another resize; comparing first ends the cycle as soon
        // as the height fits the width.
        if (needed != minimumHeight())
            setMinimumHeight(needed);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(Accent::amber);
        fill.setAlphaF(AppColors::isDark() ? 0.10F : 0.07F);
        QColor border = QColor::fromRgba(Accent::amber);
        border.setAlphaF(0.35F);
        // The half-pixel inset keeps the 1-pixel border, which is centred on the outline, inside
        // the widget and sharp.
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(card, 12, 12);
        if (isDown() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::overlay(isDown() ? 0.08 : 0.04));
            painter.drawRoundedRect(card, 12, 12);
        }
        const QColor amberText = AppColors::pick(0xFFFBBF24, 0xFF92400E);
        const double middle = height() / 2.0;
        MaterialIcons::paint(painter,
            QRectF(padding, middle - warningGlyphSize / 2.0, warningGlyphSize, warningGlyphSize),
            MaterialIcons::publicGlobe, warningGlyphSize, amberText);
        MaterialIcons::paint(painter,
            QRectF(width() - padding - warningGlyphSize, middle - warningGlyphSize / 2.0, warningGlyphSize,
                warningGlyphSize),
            MaterialIcons::chevronRight, warningGlyphSize, Desk::mutedText());
        const QRect title = titleRect(width());
        const int lineHeight = QFontMetrics(lineFont()).height();
        // Centres title and line as one block: in a row 73 high with a block of 49 the top is 36.5
        // − 24.5 = 12, the same as the padding.
        const int top = static_cast<int>(middle - (title.height() + 2 + lineHeight) / 2.0);
        painter.setFont(titleFont());
        painter.setPen(Desk::text());
        painter.drawText(title.translated(0, top), Qt::TextWordWrap, titleText);
        painter.setFont(lineFont());
        painter.setPen(amberText);
        painter.drawText(QRect(title.left(), top + title.height() + 2, title.width(), lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, lineText);
    }

private:
    // The title's box at the given row width, its top at 0.
    static QRect titleRect(int width)
    {
        const int left = padding + warningGlyphSize + gap;
        // Leaves room for a glyph and a gap on both sides: a width of 208 gives left 40 and a text
        // width of 128. The minimum of 1 keeps the box valid in a row too narrow for any text.
        const int textWidth = qMax(1, width - left - gap - warningGlyphSize - padding);
        // The height of 10'000 only gives the wrapped title room to grow; the measured height is
        // what counts.
        const QRect bounds
            = QFontMetrics(titleFont()).boundingRect(QRect(0, 0, textWidth, 10'000), Qt::TextWordWrap, titleText);
        return {left, 0, textWidth, bounds.height()};
    }
};

} // namespace

// The row is created without a parent; adding it to the layout makes it a child of the card, which
// then deletes it.
WebsiteWarningCard::WebsiteWarningCard(QWidget *parent)
    : QWidget(parent)
    , m_button(new WarningRow)
{
    setObjectName(QStringLiteral("website_warning_card"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this,
        [this] { guarded(showWebsitesUnavailable(this), QStringLiteral("[WebsiteStatus] dialog error: ")); });
    connect(&WebsiteBlocker::instance(), &ChangeNotifier::changed, this, &WebsiteWarningCard::refresh);
    // The signal reports later changes only, so the state at creation has to be read here.
    refresh();
}

bool WebsiteWarningCard::shown() const
{
    // Asks for the row's own hidden flag, not its visibility, which would be false whenever the
    // card or its window isn't on screen.
    return !m_button->isHidden();
}

void WebsiteWarningCard::refresh()
{
    // The card itself stays in its parent's layout; only its content comes and goes, so a card
    // not yet placed never turns into a window of its own.
    const bool shown = WebsiteBlocker::instance().unavailableReason().has_value();
    m_button->setHidden(!shown);
    // The margin must go with the row, or 12 empty pixels would stay behind in the sidebar.
    layout()->setContentsMargins(0, 0, 0, shown ? 12 : 0);
}
