#pragma once

#include <QTextEdit>

// Plain text with a line height given as a multiple of the font's size, which a QLabel cannot
// set. Wrapped at the widget's width and exactly as tall as its text, so it sits in a layout or
// at a set geometry like a label; read-only, and selectable only when asked.
class SpacedPlainText final : public QTextEdit
{
    Q_OBJECT

public:
    SpacedPlainText(const QString &text, const QFont &font, double lineHeight, Qt::Alignment alignment, bool selectable,
        QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setTextColor(const QColor &color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A copy laid out at the widths asked about: the shown document follows the widget, and the
    // editor lays it out anew whenever its width moves.
    QTextDocument *m_measure = nullptr;
};
