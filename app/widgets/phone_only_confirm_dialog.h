#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

// Confirmation before a phone-only session, which blocks every app but calls, camera and
// payments until it ends and cannot be ended early.
class PhoneOnlyConfirmDialog final : public QWidget
{
    Q_OBJECT

public:
    explicit PhoneOnlyConfirmDialog(const QDateTime &end, QWidget *parent = nullptr);

    // Asks over the navigator that holds the context; true only when "Start" was pressed.
    static QCoro::Task<bool> show(QWidget *context, int minutes);
    // The end's time of day in the locale's short form, with " tomorrow" when it falls on
    // another day than today.
    static QString endLabel(const QDateTime &end);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
