#pragma once

#include "models/app_info.h"

#include <functional>
#include <QList>
#include <QWidget>

class AddTile;
class ProgramTile;

// The Home page's program tiles in as many equal columns as the width allows (two to six),
// followed by the "Add a program" tile. Tiles are kept and given new programs on each update.
class ProgramGrid final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int gap = 10;

    struct Columns
    {
        int count;
        double tileWidth;
    };
    static Columns columnsFor(double width);

    ProgramGrid(std::function<void(const AppInfo &)> onToggle, std::function<void()> onAdd, QWidget *parent = nullptr);

    void setPrograms(const QList<AppInfo> &programs);
    const QList<ProgramTile *> &tiles() const { return m_tiles; }
    AddTile *addTile() const { return m_add; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    std::function<void(const AppInfo &)> m_onToggle;
    QList<ProgramTile *> m_tiles;
    AddTile *m_add;
};
