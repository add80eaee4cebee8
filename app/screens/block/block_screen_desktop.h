#pragma once

#include "screens/block/block_situation.h"

#include <functional>
#include <QWidget>

// What the user can do about an intercepted program; read and brainGame only in the phone layout.
enum class BlockAction { note, challenge, learn, read, brainGame, backToWork, emergencyPass };

struct BlockScreenContent
{
    QString appName;
    QString packageName;
    BlockSituation situation;
    bool passOffered = false;
    qint64 nowMs = 0;
};

// The desktop layout of the block screen: what was blocked, why and for how long, and what to do
// instead. It only renders; every choice goes to onAction. Escape anywhere inside is back to work.
class BlockScreenDesktop final : public QWidget
{
    Q_OBJECT

public:
    BlockScreenDesktop(
        const BlockScreenContent &content, std::function<void(BlockAction)> onAction, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *programRow(const BlockScreenContent &content) const;
    QWidget *sessionProgress(const BlockScreenContent &content) const;

    std::function<void(BlockAction)> m_onAction;
};
