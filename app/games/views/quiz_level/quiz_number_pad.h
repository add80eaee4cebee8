#pragma once

#include <functional>
#include <optional>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

// The typed answer of a quiz question: up to six digits, no sign and no point. OK answers the
// number as an integer's text, so leading zeros vanish.
class QuizNumberPad final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxDigits = 6;

    QuizNumberPad(QColor okColor, std::function<void(const QString &)> onAnswer, QWidget *parent = nullptr);

    const QString &typed() const { return m_typed; }
    void clear();
    // Locked keys take no press; a verdict borders the display green or red.
    void setLocked(bool locked, std::optional<bool> right);

private:
    void type(QChar digit);
    void refresh();

    std::function<void(const QString &)> m_onAnswer;
    QString m_typed;
    bool m_locked = false;
    std::optional<bool> m_right;
    QLabel *m_display;
    QList<QPushButton *> m_digits;
    QPushButton *m_back;
    QPushButton *m_ok;
};
