#pragma once

#include <optional>
#include <QAbstractButton>
#include <QColor>

// One option of the pick view: the item (a word, or a picture in the icon font), a border and
// fill of the given colour, and, for in-order picking, a small disc with its place.
class RecallChip final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RecallChip(QWidget *parent = nullptr);

    const QString &item() const { return m_item; }
    std::optional<int> place() const { return m_place; }
    // An invalid colour draws the plain chip; fill tints it lightly.
    void set(const QString &item, bool picture, QColor border, bool fill, std::optional<int> place);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_item;
    bool m_picture = false;
    QColor m_border;
    bool m_fill = false;
    std::optional<int> m_place;
};
