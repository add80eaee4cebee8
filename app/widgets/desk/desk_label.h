#pragma once

#include <QWidget>

// The label above a group of fields, with an optional control at its right end.
class DeskLabel final : public QWidget
{
    Q_OBJECT

public:
    DeskLabel(const QString &text, QWidget *trailing = nullptr, QWidget *parent = nullptr);
};
