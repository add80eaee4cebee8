#pragma once

#include <functional>
#include <optional>
#include <QColor>
#include <QFont>
#include <QWidget>

// Plain text wrapped over at most a number of lines, the last one cut with an ellipsis, in a
// colour that follows the dark-mode flag. Lines are the font's own spacing apart unless a line
// height (a multiple of the font's pixel size) is given. Assistive tools read the whole text.
class ClampedText final : public QWidget
{
    Q_OBJECT

public:
    ClampedText(const QString &text, int maxLines, const QFont &font, std::function<QColor()> color,
        std::optional<double> lineHeight = std::nullopt, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The lines as drawn at the given width.
    QStringList linesFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double lineSpacing() const;

    QString m_text;
    int m_maxLines;
    QFont m_font;
    std::function<QColor()> m_color;
    std::optional<double> m_lineHeight;
};
