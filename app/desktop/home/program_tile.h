#pragma once

#include "models/app_info.h"

#include <QAbstractButton>
#include <QVariantAnimation>

class AppIcon;

// One program of the Home page's grid: icon, name and a check mark, tinted blue while the program
// is marked for blocking. A click asks to toggle the mark; the tile shows what it is given.
class ProgramTile final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int tileHeight = 48;

    explicit ProgramTile(QWidget *parent = nullptr);

    void setApp(const AppInfo &app);
    const AppInfo &app() const { return m_app; }
    QColor fillColor() const;
    QColor borderColor() const;

    QSize sizeHint() const override;

protected:
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppInfo m_app;
    bool m_hasApp = false;
    AppIcon *m_icon;
    QVariantAnimation m_tint; // 0 unmarked, 1 marked
};

// The grid's last tile: a plus and a label in the accent colour on a bordered transparent tile.
class AddTile final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AddTile(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
