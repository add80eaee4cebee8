#pragma once

#include <QWidget>

class DeskPill;

// The bar across the top of the window-filling screens: logo, "Stellwick", and a status pill at
// the right; a hairline under it.
class BrandHeaderBar final : public QWidget
{
    Q_OBJECT

public:
    BrandHeaderBar(const QString &pillLabel, QRgb pillColor, QWidget *parent = nullptr);

    void setPill(const QString &label, QRgb color);
    DeskPill *pill() const { return m_pill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DeskPill *m_pill = nullptr;
    QRgb m_pillColor = 0;
};
