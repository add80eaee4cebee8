#pragma once

#include <functional>
#include <QWidget>

// The one main window. Its native window keeps one id for its whole life: the host compares
// window ids with its own, so mini mode changes hints on the existing window and never calls
// setWindowFlags on a shown window.
class MainWindow final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Stellwick");
    static constexpr int minimumWidth = 760;
    static constexpr int minimumHeight = 560;

    explicit MainWindow(QWidget *parent = nullptr);

    // Centred on the primary screen's work area, 48 smaller each way, at most 1280 by 860.
    void placeOnPrimaryScreen();
    // Asked on every close; the window closes only when it answers true.
    std::function<bool()> onCloseRequested;

protected:
    void closeEvent(QCloseEvent *event) override;
};
