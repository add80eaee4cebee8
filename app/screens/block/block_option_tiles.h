#pragma once

#include <functional>
#include <QList>
#include <QWidget>

class QGridLayout;

// The "Use this time to:" choices: two per row from an available width of 520, else one.
class BlockOptionTiles final : public QWidget
{
    Q_OBJECT

public:
    struct Option
    {
        QString title;
        QString subtitle;
        QRgb accent;
        char16_t icon;
        std::function<void()> action;
    };

    explicit BlockOptionTiles(const QList<Option> &options, QWidget *parent = nullptr);

    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int columns);

    QGridLayout *m_grid;
    QList<QWidget *> m_tiles;
    int m_columns = 0;
};
