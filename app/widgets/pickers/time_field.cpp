#include "widgets/pickers/time_field.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int timeFieldHeight = 64;
constexpr double radius = 12;
} // namespace

TimeField::TimeField(const QString &name, int width, QWidget *parent)
    : QWidget(parent)
    , m_width(width)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(name);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void TimeField::setText(const QString &text)
{
    m_text = text;
    // The name says which field it is; the description reads its value.
    setAccessibleDescription(text);
    update();
}

void TimeField::setDigitRange(int min, int max)
{
    m_min = min;
    m_max = max;
}

QSize TimeField::sizeHint() const
{
    return {m_width, timeFieldHeight};
}

void TimeField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pen = hasFocus() ? 2 : 1;
    painter.setPen(QPen(hasFocus() ? Desk::primary() : Desk::controlBorder(), pen));
    painter.setBrush(hasFocus() ? Desk::sunkenFill() : Desk::controlFill());
    painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius, radius);
    painter.setPen(Desk::text());
    painter.setFont(Fonts::text(28, 700));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void TimeField::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        m_entry.clear();
        Q_EMIT stepRequested(event->key() == Qt::Key_Up ? 1 : -1);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT submitRequested();
    } else if (typed.size() == 1 && typed.front().isDigit() && m_max >= m_min) {
        typeDigit(typed.front());
    } else if (typed.size() == 1 && typed.front().isLetter()) {
        Q_EMIT letterTyped(typed.front());
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TimeField::mousePressEvent(QMouseEvent *event)
{
    // The press takes the focus, as the focus policy says; the release inside is the click.
    QWidget::mousePressEvent(event);
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TimeField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_entry.clear();
        Q_EMIT clicked();
    }
    event->accept();
}

void TimeField::typeDigit(QChar digit)
{
    // A digit extends the entry while the two still make a number in range ("1", "2": 12);
    // otherwise it starts a new one ("1", "3": 3).
    QString entry = m_entry + digit;
    if (entry.size() > 2 || entry.toInt() > m_max)
        entry = QString(digit);
    m_entry = entry;
    const int value = entry.toInt();
    // A leading 0 of an hour is no value yet; the next digit completes it.
    if (value >= m_min && value <= m_max)
        Q_EMIT numberTyped(value);
}

void TimeField::focusInEvent(QFocusEvent *event)
{
    m_entry.clear();
    update();
    QWidget::focusInEvent(event);
}

void TimeField::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
