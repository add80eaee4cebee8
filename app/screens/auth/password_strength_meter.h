#pragma once

#include <QWidget>

class QLabel;

// Four segments and a label that grade a new password; it only informs.
class PasswordStrengthMeter final : public QWidget
{
    Q_OBJECT

public:
    explicit PasswordStrengthMeter(QWidget *parent = nullptr);

    void setPassword(const QString &password);
    int score() const { return m_score; }
    QString label() const;
    QColor scoreColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_score = 0;
    QLabel *m_label;
};
