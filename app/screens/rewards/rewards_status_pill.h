#pragma once

#include <QRgb>
#include <QWidget>

// A shop item's status on one line, green while owned, on a faint tint of its colour. It is as
// wide as its label with room at the sides and at most 150 wide, the room at the sides giving way
// first; squeezed narrower by a narrow row, it cuts its label with an ellipsis.
class RewardsStatusPill final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    static constexpr int maxWidth = 150;

    RewardsStatusPill(const QString &text, bool owned, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QRgb m_tone;
};
