#pragma once

#include <optional>
#include <QAbstractButton>
#include <QColor>
#include <QPointer>

// One row of the folder pane: an icon, a label and a count; selected rows are filled. The icon is
// the icon font's text: one code point, or a symbol's name as the folders store it.
class DeskNotesNavRow final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DeskNotesNavRow(const QString &label, QWidget *parent = nullptr);

    void setValues(const QString &icon, std::optional<QColor> iconColor, const QString &label, std::optional<int> count,
        bool highlightCount, bool selected, bool muted, int indent);
    std::optional<int> count() const { return m_count; }
    bool isSelectedRow() const { return m_selected; }
    const QString &icon() const { return m_icon; }
    std::optional<QColor> iconColor() const { return m_iconColor; }
    // A control placed at the row's right end, outside its tile; none to take it away (the row
    // does not own it).
    void setTrailing(QWidget *control);
    QWidget *trailing() const { return m_trailing; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_icon;
    std::optional<QColor> m_iconColor;
    std::optional<int> m_count;
    bool m_highlightCount = false;
    bool m_selected = false;
    bool m_muted = false;
    int m_indent = 0;
    QPointer<QWidget> m_trailing;

    qreal tileWidth() const;
    void placeTrailing();
};
