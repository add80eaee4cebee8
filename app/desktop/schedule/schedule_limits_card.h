#pragma once

#include <QWidget>

class QAbstractButton;
class VorezController;

// Pause before opening and the daily limit, each a row with its live summary. The rows lead to
// their own screens.
class ScheduleLimitsCard final : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleLimitsCard(QWidget *parent = nullptr);

    void refresh(const VorezController &controller);
    QAbstractButton *pauseRow() const { return m_pause; }
    QAbstractButton *limitRow() const { return m_limit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *m_pause;
    QAbstractButton *m_limit;
};
