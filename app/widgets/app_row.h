#pragma once

#include "models/app_info.h"

#include <QAbstractButton>

class AppIcon;

// One program or app of a picker: its icon, its name (plain text, cut with an ellipsis) and,
// when asked, its category under it and a check box. A tap emits clicked; a checkable row
// flips its check with it.
class AppRow final : public QAbstractButton
{
    Q_OBJECT

public:
    struct Look
    {
        double iconSize = 36;
        double iconRadius = 9;
        bool categoryGlyph = false; // the category's glyph before the emoji when no icon is known
        bool categoryLine = false;
        bool checkBox = false;
    };

    AppRow(AppInfo app, Look look, QWidget *parent = nullptr);

    const AppInfo &app() const { return m_app; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppInfo m_app;
    Look m_look;
    AppIcon *m_icon;
};
