#pragma once

#include <QWidget>

class QLabel;

// An error icon and a message in the kit's error colour, without a box (under the code boxes);
// hidden while its text is empty. A new text is announced at once.
class AuthErrorLine final : public QWidget
{
    Q_OBJECT

public:
    explicit AuthErrorLine(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_text;
};
