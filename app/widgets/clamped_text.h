#pragma once

#include <functional>
#include <QColor>
#include <QFont>
#include <QWidget>

// Plain text wrapped over at most a number of lines, the last one cut with an ellipsis.
// Assistive tools read the whole text.
class ClampedText final : public QWidget
{
    Q_OBJECT

public:
    ClampedText(
        const QString &text, int maxLines, const QFont &font, std::function<QColor()> color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // The lines as drawn at the given width.
    QStringList linesFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_maxLines;
    QFont m_font;
    std::function<QColor()> m_color;
};
