#pragma once

#include "screens/block/block_screen_desktop.h"

#include <functional>
#include <QWidget>

// The phone form's layout of the block screen: the app's tile, a status line in the phone's
// wording, the 30-second challenge, five ways out, the emergency pass when offered and the quote of
// the minute. It only renders; every choice goes to onAction. It takes no keys: the back action
// pops its route, and the opener clears the event.
class BlockScreenPhone final : public QWidget
{
    Q_OBJECT

public:
    BlockScreenPhone(
        const BlockScreenContent &content, std::function<void(BlockAction)> onAction, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *appTile(const BlockScreenContent &content) const;
    QWidget *challengeCard();
    QWidget *optionRow(const QString &key, char16_t glyph, const QString &label, BlockAction action);

    std::function<void(BlockAction)> m_onAction;
};
