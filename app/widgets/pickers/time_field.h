#pragma once

#include <QWidget>

// One field of a time (hour, minute or AM/PM): a box showing its text that reports what the keys
// ask for and leaves the time to the dialog. Up and Down step it; with a digit range, typed digits
// build a number of at most two digits, the first typed replacing what was shown. A click reports
// itself, for a field whose value a click changes.
class TimeField final : public QWidget
{
    Q_OBJECT

public:
    TimeField(const QString &name, int width, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setDigitRange(int min, int max);

    QSize sizeHint() const override;

Q_SIGNALS:
    void stepRequested(int delta);
    void numberTyped(int value);
    void letterTyped(QChar letter);
    void submitRequested();
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void typeDigit(QChar digit);

    QString m_text;
    int m_width;
    int m_min = 0;
    int m_max = -1; // below m_min: no digits
    QString m_entry; // the digits typed since the field was entered or stepped
};
