#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

// One cell of the flash recall board. Colour changes fade over 150 ms; it answers on press.
class MicroGridTile final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit MicroGridTile(QWidget *parent = nullptr);

    void setFill(const QColor &fill);
    QColor fill() const { return m_target; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_target;
    QColor m_shown;
    QVariantAnimation m_fade;
};
