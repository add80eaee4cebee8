#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

// The bottom sheet of the ten note colours; it gives back the chosen key and stores nothing.
class NoteColorSheet final : public QWidget
{
    Q_OBJECT

public:
    explicit NoteColorSheet(const QString &colorKey, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<QString>> show(QWidget *context, QString colorKey);

protected:
    void paintEvent(QPaintEvent *event) override;
};
