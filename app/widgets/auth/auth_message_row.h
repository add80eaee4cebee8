#pragma once

#include <QWidget>

class QLabel;

// An icon and a message; hidden while its text is empty. A new text is announced at once.
class AuthMessageRow : public QWidget
{
    Q_OBJECT

public:
    void setText(const QString &text);
    QString text() const;

protected:
    AuthMessageRow(char16_t icon, double textSize, const QColor &color, QWidget *parent);

private:
    QLabel *m_text;
};
