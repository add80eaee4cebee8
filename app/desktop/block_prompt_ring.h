#pragma once

#include <QColor>
#include <QWidget>

// A 168-pixel progress ring with a small label above a large value in its middle.
class BlockPromptRing final : public QWidget
{
    Q_OBJECT

public:
    explicit BlockPromptRing(QWidget *parent = nullptr);

    void set(double progress, const QString &label, const QString &value, const QColor &color);
    double progress() const { return m_progress; }
    QString label() const { return m_label; }
    QString value() const { return m_value; }

    QSize sizeHint() const override { return {168, 168}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
    QString m_label;
    QString m_value;
    QColor m_color;
};
