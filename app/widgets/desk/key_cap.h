#pragma once

#include <QWidget>

// A keyboard shortcut hint drawn like a key ("Ctrl Enter"). The text is painted, not held as a
// name or a child, so assistive tools do not read the shortcut.
class KeyCap final : public QWidget
{
    Q_OBJECT

public:
    KeyCap(const QString &label, bool onAccent, QWidget *parent = nullptr);

    QString label() const { return m_label; }

    static QSizeF sizeFor(const QString &label);
    // Paints a key cap with its top left corner at the point.
    static void paint(QPainter &painter, const QPointF &topLeft, const QString &label, bool onAccent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_onAccent;
};
