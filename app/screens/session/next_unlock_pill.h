#pragma once

#include <QWidget>

class AppIcon;
class ElidedLine;
class TabularLabel;
struct SessionApp;

// "Next unlock: <app> <countdown>" under the ring, for the locked app that unlocks first.
class NextUnlockPill final : public QWidget
{
    Q_OBJECT

public:
    explicit NextUnlockPill(QWidget *parent = nullptr);

    void set(const SessionApp &app);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppIcon *m_icon;
    ElidedLine *m_name;
    TabularLabel *m_countdown;
};
