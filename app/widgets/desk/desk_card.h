#pragma once

#include <optional>
#include <QMargins>
#include <QWidget>

// A card on the surface colour with a hairline border. With a title it shows a heading row
// (title, then the trailing control) above the child; without one, the child alone.
class DeskCard final : public QWidget
{
    Q_OBJECT

public:
    DeskCard(QWidget *child, std::optional<QString> title = std::nullopt, QWidget *trailing = nullptr,
        QMargins padding = QMargins(20, 20, 20, 20), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
