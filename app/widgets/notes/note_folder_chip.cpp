/*
 * Measures and paints a button made of an icon, a folder path and an optional suffix. setPath
 * stores the label, suffix, icon and accent, then asks for a new layout and repaint. The size
 * hints, textRect and paintEvent share the same paddings, so a chip given its hinted width has
 * exactly the room its text was measured for. When it gets less, shownLabel shortens the path
 * while painting and keeps the suffix.
 */
#include "widgets/notes/note_folder_chip.h"

#include "data/vault_folder_icons.h"
#include "models/notes/note_folder.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int folderChipPaddingX = 8;
constexpr int folderChipPaddingY = 5;
constexpr int folderChipGap = 6;
constexpr qreal chipRadius = 8;
// A label up to this wide always shows whole ("No folder", a short name); a longer one is shortened
// down to this much, below which it would no longer say which folder it is.
constexpr int chipMinimumText = 104;

int advance(const QFont &font, const QString &text)
{
    // Rounded up, so a text 60.2 wide gets 61 and is not elided for a lost fraction.
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

} // namespace

NoteFolderChip::NoteFolderChip(const QFont &font, int iconSize, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconSize(iconSize)
{
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab, where its outline shows; a click opens the folder picker without it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The theme's colours are read while painting, so a repaint is enough to pick up a change.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

QString NoteFolderChip::pathLabel(const QList<NoteFolder> &path)
{
    QStringList names;
    for (const NoteFolder &folder : path)
        names.append(folder.name);
    return names.isEmpty() ? QStringLiteral("No folder") : names.join(QStringLiteral(" / "));
}

void NoteFolderChip::setPath(const QList<NoteFolder> &path, AccentOf accentOf, const QString &suffix)
{
    const QString label = pathLabel(path);
    const QString icon = path.isEmpty() ? QStringLiteral("folder_open") : FolderIcons::of(path.last().iconKey);
    // accentOf is called only for a non-empty path; an empty one leaves the colour invalid, which
    // iconColor turns into the muted grey.
    const QColor accent = path.isEmpty() ? QColor() : accentOf(path.last());
    // An unchanged chip skips the relayout and repaint, so setPath can be called freely.
    if (label == m_label && suffix == m_suffix && icon == m_icon && accent == m_accent)
        return;
    m_label = label;
    m_suffix = suffix;
    m_icon = icon;
    m_accent = accent;
    updateGeometry();
    update();
}

QColor NoteFolderChip::iconColor() const
{
    return m_accent.isValid() ? m_accent : Desk::mutedText();
}

int NoteFolderChip::frameWidth() const
{
    // Everything but the text: with an 18 icon this is 16 + 18 + 6 = 40.
    return 2 * folderChipPaddingX + m_iconSize + folderChipGap;
}

QSize NoteFolderChip::sizeHint() const
{
    const int height = std::max(m_iconSize, QFontMetrics(font()).height()) + 2 * folderChipPaddingY;
    return {frameWidth() + advance(font(), m_label + m_suffix), height};
}

QSize NoteFolderChip::minimumSizeHint() const
{
    // The suffix is never shortened, so it takes no room from the label's floor.
    const int label = std::min(advance(font(), m_label), chipMinimumText);
    return {frameWidth() + label + advance(font(), m_suffix), sizeHint().height()};
}

QRect NoteFolderChip::textRect() const
{
    const int left = folderChipPaddingX + m_iconSize + folderChipGap;
    // With an 18 icon and a width of 200 the text starts at 32 and gets 160; a chip narrower than
    // its frame gets 0, not a negative width.
    return {left, 0, std::max(0, width() - left - folderChipPaddingX), height()};
}

QString NoteFolderChip::shownLabel() const
{
    const QFontMetricsF metrics(font());
    const qreal room = textRect().width();
    const QString whole = m_label + m_suffix;
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    // The suffix's width is set aside first: with room for 100 and a suffix of 30, the path is
    // elided to 70.
    return metrics.elidedText(m_label, Qt::ElideMiddle, std::max<qreal>(0, room - metrics.horizontalAdvance(m_suffix)))
        + m_suffix;
}

void NoteFolderChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one so the focus outline, a pen 2 wide centred on this edge, is not cut off by the
    // widget's bounds.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A press takes the stronger tint over hover, and a disabled chip shows neither.
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::overlay(isDown() ? 0.10 : 0.06));
        painter.drawRoundedRect(frame, chipRadius, chipRadius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Desk::primary(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, chipRadius, chipRadius);
    }
    painter.setFont(Fonts::icons(m_iconSize));
    painter.setPen(iconColor());
    painter.drawText(QRect(folderChipPaddingX, 0, m_iconSize, height()), Qt::AlignCenter, m_icon);
    painter.setFont(font());
    painter.setPen(isEnabled() ? Desk::text() : Desk::mutedText());
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, shownLabel());
}
