#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

class DeskTextLabel;
class QAbstractButton;
class QLabel;
class QLineEdit;
class WrapLayout;

// The user's blocked websites in the settings: a chip for each with its remove button, and a
// field that adds a site as its bare host name. Follows the extension bridge (the list) and the
// website blocker (whether websites can be blocked here); a refresh keeps the typed text.
class DesktopWebsitesTiles final : public QWidget
{
    Q_OBJECT

public:
    // The domain shown in the field's hint and error.
    static inline const QString exampleDomain = QStringLiteral("reddit.com");

    explicit DesktopWebsitesTiles(QWidget *parent = nullptr);

    QStringList shownSites() const { return m_shown; }
    QString errorText() const;
    QLineEdit *input() const { return m_input; }
    // Adds what the field holds, or shows why it cannot.
    void add();

private:
    void refresh();
    void setError(const QString &error);
    static QCoro::Task<void> removeSite(QString site);

    DeskTextLabel *m_subtitle;
    QAbstractButton *m_why;
    QWidget *m_chipBox;
    WrapLayout *m_chips;
    QLabel *m_empty;
    QLineEdit *m_input;
    QLabel *m_error;
    QList<QWidget *> m_siteChips;
    QStringList m_shown;
};
