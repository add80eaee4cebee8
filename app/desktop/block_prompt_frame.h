#pragma once

#include <functional>
#include <QList>
#include <QWidget>

// The window-filling surface of a prompt: a header bar with the logo, "Stellwick" and a pill,
// then a scrolling column at most 520 wide. Escape runs the frame's Escape action.
class BlockPromptFrame final : public QWidget
{
    Q_OBJECT

public:
    BlockPromptFrame(const QString &pillLabel, QRgb pillColor, const QList<QWidget *> &body,
        std::function<void()> onEscape, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::function<void()> m_onEscape;
};
