#pragma once

#include <QWidget>

// A full page: fills the navigator and hides what lies beneath it.
class PageLayer final : public QWidget
{
    Q_OBJECT

public:
    PageLayer(QWidget *content, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
