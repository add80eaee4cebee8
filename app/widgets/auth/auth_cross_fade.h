#pragma once

#include <QPointer>
#include <QStackedWidget>

class QPropertyAnimation;

// Views of one account screen, one shown at a time; a change fades the new view in over 220 ms.
class AuthCrossFade final : public QStackedWidget
{
    Q_OBJECT

public:
    explicit AuthCrossFade(QWidget *parent = nullptr);

    // Shows the view at once (tests read it) and fades it in.
    void fadeTo(QWidget *view);

private:
    void endFade();

    QPointer<QPropertyAnimation> m_fade;
    QPointer<QWidget> m_fading;
};
