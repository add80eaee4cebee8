/*
 * Sizes the desk's buttons and runs their action, while the derived class supplies the row through
 * content() and paints it. Each size question builds that row afresh, so a new label or action
 * needs no cached size cleared, just updateGeometry to make the layout ask again. content() is
 * pure virtual here, so the constructor must not ask for a size.
 */
#include "desk_action_button.h"

#include "desk_button_content.h"

#include <algorithm>
#include <cmath>
#include <QFontMetricsF>

DeskActionButton::DeskActionButton(
    const QString &label, std::function<void()> onPressed, int height, double paddingX, QWidget *parent)
    : QAbstractButton(parent)
    , m_height(height)
    , m_paddingX(paddingX)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setLabel(label);
    setOnPressed(std::move(onPressed));
    // Reads the member at click time, so setOnPressed can swap the action without connecting
    // again.
    connect(this, &QAbstractButton::clicked, this, [this]() {
        if (m_onPressed)
            m_onPressed();
    });
}

void DeskActionButton::setLabel(const QString &label)
{
    setText(label);
    setAccessibleName(label);
    updateGeometry();
}

void DeskActionButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    setEnabled(static_cast<bool>(m_onPressed));
    // The key hint of some buttons shows only while they are enabled.
    updateGeometry();
}

QSize DeskActionButton::sizeHint() const
{
    // Rounded up, as a lost fraction could leave the label too little room: 61.2 of content with
    // 14 on both sides gives 90.
    return QSize(static_cast<int>(std::ceil(content().naturalWidth() + 2 * m_paddingX)), m_height);
}

bool DeskActionButton::hasHeightForWidth() const
{
    return content().maxLines > 1;
}

int DeskActionButton::heightForWidth(int width) const
{
    const DeskButtonContent shown = content();
    // The given height already covers the first line: three lines spaced 16 apart add 48 - 16 =
    // 32, so a button of 40 becomes 72.
    const double extra = shown.textHeight(width - 2 * m_paddingX) - QFontMetricsF(shown.font).lineSpacing();
    return m_height + static_cast<int>(std::ceil(std::max(0.0, extra)));
}

QRectF DeskActionButton::contentBox() const
{
    return QRectF(rect()).adjusted(m_paddingX, 0, -m_paddingX, 0);
}
