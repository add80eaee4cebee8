#pragma once

#include <functional>
#include <QColor>
#include <QWidget>

class QLabel;

// A one-line tinted box above a list that tells about the store: a full disk, set-aside notes.
class NotesNoticeBanner final : public QWidget
{
    Q_OBJECT

public:
    NotesNoticeBanner(char16_t icon, const QString &message, QColor color, std::function<void()> onDismiss = {},
        QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QLabel *m_message;
};
