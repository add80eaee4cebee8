#pragma once

#include <QWidget>

class CellLookFades;
class QLabel;

// Four segments and a label that grade a new password; it only informs. A segment changes colour
// over 200 ms on the engine's clock.
class PasswordStrengthMeter final : public QWidget
{
    Q_OBJECT

public:
    explicit PasswordStrengthMeter(QWidget *parent = nullptr);

    void setPassword(const QString &password);
    int score() const { return m_score; }
    QString label() const;
    QColor scoreColor() const;
    QColor shownSegmentColor(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restyle();

    int m_score = 0;
    QLabel *m_label;
    CellLookFades *m_segments;
};
