#pragma once

#include <QWidget>

// The warning before common distractions are kept open during block-all sessions. It closes with
// true ("Allow anyway") or false (keep blocked); a tap outside closes it without a value.
class AllowWarningDialog final : public QWidget
{
    Q_OBJECT

public:
    // names: the distracting apps as one text; single: exactly one of them.
    AllowWarningDialog(const QString &names, bool single, QWidget *parent = nullptr);

    static QString title(const QString &names);
    static QString body(const QString &names, bool single);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
