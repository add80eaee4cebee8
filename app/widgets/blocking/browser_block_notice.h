#pragma once

#include <optional>
#include <QWidget>

class QLabel;

// During a desktop session: whether the websites of the session's programs are blocked in the
// browser too, or why not. It follows the extension bridge and the website blocker by itself and
// is empty without such sites and in the phone form.
class BrowserBlockNotice final : public QWidget
{
    Q_OBJECT

public:
    explicit BrowserBlockNotice(QWidget *parent = nullptr);

    // The sentence for these sites; the blocker's message when it cannot work. Empty without sites.
    static QString textFor(const QStringList &sites, const std::optional<QString> &unavailable);

    QString text() const;
    bool warns() const { return m_warns; }

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    bool m_warns = false;
};
