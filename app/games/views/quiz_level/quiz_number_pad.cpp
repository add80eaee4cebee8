/*
 * Collects typed digits and hands the number to a callback when OK is pressed. Each change to the
 * text, the lock or the verdict ends in refresh(), which sets the display and the enabled keys
 * from those three fields. OK neither clears nor locks the pad, so the owner does that through
 * clear() and setLocked().
 */
#include "games/views/quiz_level/quiz_number_pad.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/quiz_level/quiz_style.h"
#include "ui/fonts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QuizNumberPad::QuizNumberPad(QColor okColor, std::function<void(const QString &)> onAnswer, QWidget *parent)
    : QWidget(parent)
    , m_onAnswer(std::move(onAnswer))
    , m_display(new QLabel)
    , m_back(quizButton(u"⌫"_s, u"quiz_key_back"_s))
    , m_ok(quizButton(u"OK"_s, u"quiz_key_ok"_s))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_display->setObjectName(u"quiz_typed"_s);
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setFont(Fonts::text(28, 800));
    m_display->setMinimumHeight(56);
    column->addWidget(m_display);

    auto *keys = new QGridLayout;
    keys->setSpacing(8);
    for (int digit = 1; digit <= 10; ++digit) {
        // The loop runs to 10 so that zero comes last, as 10 % 10. Key 5 lands in row 1, column 1,
        // while zero sits in the bottom row between the back and OK keys.
        const QChar key = QChar(u'0' + digit % 10);
        QPushButton *button = quizButton(QString(key), u"quiz_key_"_s + key);
        connect(button, &QPushButton::clicked, this, [this, key] { type(key); });
        m_digits.append(button);
        if (digit <= 9)
            keys->addWidget(button, (digit - 1) / 3, (digit - 1) % 3);
        else
            keys->addWidget(button, 3, 1);
    }
    keys->addWidget(m_back, 3, 0);
    keys->addWidget(m_ok, 3, 2);
    column->addLayout(keys);
    styleQuizButton(m_ok, okColor, true);

    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_locked || m_typed.isEmpty())
            return;
        m_typed.chop(1);
        refresh();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The empty check matters because converting empty text would give 0 and send it as an
        // answer. Six digits fit an int, and "007" is sent as "7".
        if (m_locked || m_typed.isEmpty())
            return;
        if (m_onAnswer)
            m_onAnswer(QString::number(m_typed.toInt()));
    });
    refresh();
}

void QuizNumberPad::clear()
{
    // Drops the lock and the verdict along with the digits, so the pad is ready for a new
    // question.
    m_typed.clear();
    m_locked = false;
    m_right.reset();
    refresh();
}

void QuizNumberPad::setLocked(bool locked, std::optional<bool> right)
{
    m_locked = locked;
    m_right = right;
    refresh();
}

void QuizNumberPad::type(QChar digit)
{
    if (m_locked || m_typed.size() >= maxDigits)
        return;
    m_typed += digit;
    refresh();
}

void QuizNumberPad::refresh()
{
    // The question mark is display only; m_typed stays empty, which keeps OK disabled.
    m_display->setText(m_typed.isEmpty() ? u"?"_s : m_typed);
    const QColor border = m_right ? quizVerdictColor(*m_right) : gameMutedColor();
    m_display->setStyleSheet(u"QLabel { color: %1; border: 2px solid %2; border-radius: 14px; }"_s.arg(
        gameTextColor().name(QColor::HexArgb), border.name(QColor::HexArgb)));
    for (QPushButton *key : std::as_const(m_digits))
        key->setEnabled(!m_locked);
    m_back->setEnabled(!m_locked);
    m_ok->setEnabled(!m_locked && !m_typed.isEmpty());
}
