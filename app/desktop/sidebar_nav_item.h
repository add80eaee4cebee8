#pragma once

#include "widgets/nav_glyph.h"

#include <optional>
#include <QAbstractButton>
#include <QColor>

class NavIcon;
class QVariantAnimation;

// One page entry of the desktop sidebar: icon, label and the key hint, or the running session's
// countdown in a chip. Assistive tools see one button with its selected state.
class SidebarNavItem final : public QAbstractButton
{
    Q_OBJECT

public:
    SidebarNavItem(NavGlyph glyph, const QString &label, int pageIndex, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool selected() const { return isChecked(); }
    void setCountdown(const std::optional<QString> &countdown);
    std::optional<QString> countdown() const { return m_countdown; }
    QString label() const { return m_label; }
    QString keyHint() const { return m_keyHint; }
    QColor iconColor() const;
    NavIcon *icon() const { return m_icon; }
    // The fill the entry settles on: the primary colour when selected, else none.
    QColor fillTarget() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    void updateAccessibleName();
    void animateFill();
    QRectF chipBox(const QString &countdown) const;

    QString m_label;
    QString m_keyHint;
    std::optional<QString> m_countdown;
    NavIcon *m_icon;
    QVariantAnimation *m_fill;
    QColor m_fillColor = Qt::transparent;
};
