/*
 * Shows a one-sentence banner about the sites of the session's programs, tinted by whether browser
 * blocking works. Change signals from the bridge, the blocker and the theme all lead to refresh,
 * which rebuilds the sentence, stores the warning flag, recolours the label and hides the widget
 * when there is nothing to say. paintEvent draws the frame and glyph from that flag, while the
 * label draws the text itself.
 */
#include "widgets/blocking/browser_block_notice.h"

#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "platform/platform_caps.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int noticeGlyph = 18;
constexpr int noticePadding = 12;

QString joinedSites(const QStringList &sites)
{
    // The size check also guarantees that at(0) and at(1) exist. One site gives "a", two give "a
    // and b", three or more give "a, b and more".
    if (sites.size() > 2)
        return sites.at(0) + u", "_s + sites.at(1) + u" and more"_s;
    return sites.join(u" and "_s);
}
} // namespace

BrowserBlockNotice::BrowserBlockNotice(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel)
{
    setObjectName(u"browser_block_notice"_s);
    m_label->setObjectName(u"browser_block_notice_text"_s);
    // Plain text keeps site names and the blocker's message from being read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFont(Fonts::text(13, 600));
    auto *layout = new QVBoxLayout(this);
    // The left margin is 12 + 18 + 10 = 40 pixels: paintEvent draws the glyph from 12 to 30 and no
    // child widget reserves that room.
    layout->setContentsMargins(noticePadding + noticeGlyph + 10, noticePadding, noticePadding, noticePadding);
    layout->addWidget(m_label);
    if (PlatformCaps::isDesktop()) {
        connect(&ExtensionBridge::instance(), &ChangeNotifier::changed, this, &BrowserBlockNotice::refresh);
        connect(&WebsiteBlocker::instance(), &ChangeNotifier::changed, this, &BrowserBlockNotice::refresh);
    }
    // The text takes the accent's shade that reads on the theme's page.
    connect(&AppColors::instance(), &AppColors::changed, this, &BrowserBlockNotice::refresh);
    refresh();
}

QString BrowserBlockNotice::textFor(const QStringList &sites, const std::optional<QString> &unavailable)
{
    if (sites.isEmpty())
        return {};
    const bool one = sites.size() == 1;
    const QString names = joinedSites(sites);
    if (!unavailable)
        return names + (one ? u" is blocked in your browser too."_s : u" are blocked in your browser too."_s);
    return names + (one ? u" still opens in your browser: "_s : u" still open in your browser: "_s) + *unavailable;
}

QString BrowserBlockNotice::text() const
{
    return m_label->text();
}

void BrowserBlockNotice::refresh()
{
    QString text;
    std::optional<QString> unavailable;
    if (PlatformCaps::isDesktop()) {
        unavailable = WebsiteBlocker::instance().unavailableReason();
        text = textFor(ExtensionBridge::instance().programSites(), unavailable);
    }
    // paintEvent picks its accent and glyph from this flag, so it must be current before the
    // repaint requested below.
    m_warns = unavailable.has_value();
    m_label->setText(text);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, AppColors::ink(m_warns ? Accent::amber : Accent::green));
    m_label->setPalette(palette);
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    update();
}

void BrowserBlockNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = QColor::fromRgba(m_warns ? Accent::amber : Accent::green);
    QColor fill = accent;
    fill.setAlphaF(0.12);
    QColor edge = accent;
    edge.setAlphaF(0.35);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole edge inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const QRectF glyphBox(noticePadding, noticePadding, noticeGlyph, noticeGlyph);
    MaterialIcons::paint(
        painter, glyphBox, m_warns ? MaterialIcons::publicGlobe : MaterialIcons::shield, noticeGlyph, accent);
}
