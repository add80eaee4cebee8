#pragma once

#include <functional>
#include <QColor>
#include <QFont>
#include <QWidget>

// One line of text with tabular figures (see TabularFigures). Too narrow, it falls back to the
// face's own figures cut with an ellipsis. Assistive tools read its text, and so does whatever
// reads a widget's "text" property.
class TabularLabel final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    explicit TabularLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // A colour asked again after each change of the theme; setColor ends it.
    void followColor(std::function<QColor()> color);
    void setAlignment(Qt::Alignment alignment);
    // For a label that lies wholly on one plain colour: it fills its box with the colour the
    // function gives at paint time, so that a new text repaints the label alone rather than every
    // widget beneath it as well.
    void setBackdrop(QColor (*backdrop)());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    std::function<QColor()> m_followed;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor (*m_backdrop)() = nullptr;
};
