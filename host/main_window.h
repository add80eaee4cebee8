#pragma once

#include <QWidget>

// The one main window; its native window keeps one id for its whole life.
class MainWindow final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Stellwick");

    explicit MainWindow(QWidget *parent = nullptr);
};
