#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;

enum class AuthKeyboard { text, name, email, phone, number };

struct AuthTextFieldOptions
{
    QString label;
    QString hint;
    AuthKeyboard keyboard = AuthKeyboard::text;
    bool obscure = false;
    QStringList autofillHints;
    bool capitalizeWords = false;
    double fontSize = 16;
};

// A labelled outlined field of the account screens. Reports user edits and the keyboard's
// submit action; the screen owns the text and every rule about it.
class AuthTextField final : public QWidget
{
    Q_OBJECT

public:
    explicit AuthTextField(AuthTextFieldOptions options, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);

    // Right of the label (the "Forgot password?" link); the gap under the label row shrinks.
    void setTrailing(QWidget *trailing);
    // At the end of the field (the show/hide password toggle).
    void setSuffix(QAbstractButton *suffix);
    void setObscure(bool obscure);
    void setHint(const QString &hint);

    bool obscure() const { return m_options.obscure; }
    bool autocorrect() const;
    bool suggestions() const;
    const AuthTextFieldOptions &options() const { return m_options; }

Q_SIGNALS:
    void changed(const QString &text);
    void submitted(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Frame;
    void applyInputHints();

    AuthTextFieldOptions m_options;
    QHBoxLayout *m_labelRow;
    QWidget *m_labelGap;
    Frame *m_frame;
    QLineEdit *m_edit;
};

// The eye at the end of a password field: open while the text is hidden, crossed while shown.
class AuthObscureToggle final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AuthObscureToggle(QWidget *parent = nullptr);

    void setObscured(bool obscured);

    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_obscured = true;
};
