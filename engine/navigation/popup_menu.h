#pragma once

#include "completion.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QAbstractButton;

// One row of a popup menu.
struct MenuItem
{
    std::any value; // what choosing the row gives
    QString text;
    char16_t icon = 0; // a code point of the Material icon font; 0 for none
    bool enabled = true;
    bool destructive = false; // drawn in red, for actions that remove something
    bool checked = false; // a check mark at the end of the row
    QString key; // the row's object name
    QString subtitle; // one muted line under the text; empty for none
    bool dividerBefore = false; // a line above the row, to set a group apart
    QColor iconColor; // the icon in this colour rather than the muted one; invalid for the muted one
};

// A menu of 48-high rows, opened as a route of the navigator that holds the widget it opens from,
// so it sits under the block prompt and lives through mini mode like every other layer. Awaited,
// it gives the chosen row's value, or none when Escape, a click outside or the navigator closed it:
//     const std::optional<Sort> sort = co_await PopupMenu::showUnder<Sort>(button, items);
// The first enabled row takes the keyboard focus; Up and Down move it (wrapping, over disabled
// rows), Home and End go to the ends, Enter and Space choose. When the menu closes the focus goes
// back to the widget that had it. The key, when given, is the menu's object name.
class PopupMenu final : public QWidget
{
    Q_OBJECT

public:
    // At a global point, such as a right-click's position.
    template <typename T>
    static QCoro::Task<std::optional<T>> showAt(
        QWidget *context, QPoint globalPos, QList<MenuItem> items, QString key = {})
    {
        auto opening = open(context, QRect(globalPos, QSize(0, 0)), std::move(items), std::move(key));
        const Completion::Result result = co_await std::move(opening);
        co_return completionValue<T>(result);
    }
    // Under the anchor, or above it when the menu does not fit below and there is more room above.
    template <typename T>
    static QCoro::Task<std::optional<T>> showUnder(QWidget *anchor, QList<MenuItem> items, QString key = {})
    {
        auto opening = open(anchor, anchorRect(anchor), std::move(items), std::move(key));
        const Completion::Result result = co_await std::move(opening);
        co_return completionValue<T>(result);
    }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    explicit PopupMenu(QList<MenuItem> items);

    static QRect anchorRect(const QWidget *anchor);
    static QCoro::Task<Completion::Result> open(
        QWidget *context, QRect globalAnchor, QList<MenuItem> items, QString key);

    // Focuses the first enabled row after from, stepping by step and wrapping.
    void focusFrom(qsizetype from, int step);
    void choose(qsizetype row);

    QList<MenuItem> m_items;
    QList<QAbstractButton *> m_rows;
};
