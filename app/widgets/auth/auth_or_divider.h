#pragma once

#include <QWidget>

// A thin line across the page with a short text in its middle ("or sign in with email").
class AuthOrDivider final : public QWidget
{
    Q_OBJECT

public:
    explicit AuthOrDivider(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
