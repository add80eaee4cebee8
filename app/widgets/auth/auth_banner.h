#pragma once

#include <QWidget>

class QLabel;
class IconView;

// An error or information box; hidden while its text is empty. A new text is announced at once.
class AuthBanner final : public QWidget
{
    Q_OBJECT

public:
    explicit AuthBanner(bool isError, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    bool isError() const { return m_isError; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isError;
    QLabel *m_text;
};
