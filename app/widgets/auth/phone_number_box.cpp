/*
 * Builds and paints one outlined box out of two child controls, a country button and a number
 * field. Edits pass through the digit filter first and then leave as changed(), while Return and a
 * click on the button are passed on as signals. The field draws no frame or background of its own:
 * the box paints both, and an event filter on the field tells it when the focus look has to
 * change.
 */
#include "phone_number_box.h"

#include "auth_style.h"
#include "digits_only.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int boxHeight = 58;
constexpr double arrowSize = 20;
QFont countryFont()
{
    return Fonts::text(16, 600);
}

// Flag and dial code with a down arrow; the whole button reads as one control.
class CountryButton final : public QAbstractButton
{
public:
    explicit CountryButton(QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override
    {
        // Leaves 20 px beyond the text and arrow: 8 before the text, 2 between it and the arrow,
        // and about 10 after. A text 60 px wide gives 100. The offsets in paintEvent must stay in
        // step with this sum.
        return QSize(static_cast<int>(QFontMetricsF(countryFont()).horizontalAdvance(text()) + arrowSize) + 20, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = isEnabled() ? AuthColors::titleColor() : AuthColors::muted();
        const double textWidth = QFontMetricsF(countryFont()).horizontalAdvance(text());
        painter.setFont(countryFont());
        painter.setPen(ink);
        painter.drawText(QRectF(8, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        MaterialIcons::paint(painter, QRectF(8 + textWidth + 2, (height() - arrowSize) / 2, arrowSize, arrowSize),
            AuthIcons::arrowDropDown, arrowSize, AuthColors::hint());
    }
};

} // namespace

PhoneNumberBox::PhoneNumberBox(const QString &countryKey, const QString &fieldKey, QWidget *parent)
    : QWidget(parent)
    , m_country(new CountryButton)
    , m_field(new QLineEdit)
{
    setFixedHeight(boxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    // The outline is painted 3 px inside the widget to leave room for the glow, so the 6 px
    // margins put the children 3 px inside the box edge.
    row->setContentsMargins(6, 6, 14, 6);
    row->setSpacing(10);
    m_country->setObjectName(countryKey);
    row->addWidget(m_country);
    auto *divider = new QWidget;
    divider->setFixedSize(1, 26);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AuthColors::fieldBorder().name()));
    row->addWidget(divider, 0, Qt::AlignVCenter);
    row->addWidget(m_field, 1);

    m_field->setObjectName(fieldKey);
    m_field->setAccessibleName(QStringLiteral("Mobile number"));
    m_field->setFrame(false);
    m_field->setFont(Fonts::text(17, 500));
    m_field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_field->setProperty("autofillHints", QStringList{QStringLiteral("telephoneNumberNational")});
    QPalette palette = m_field->palette();
    // Lets the fill painted by the box show through the field.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, AuthColors::titleColor());
    palette.setColor(QPalette::PlaceholderText, AuthColors::hint());
    m_field->setPalette(palette);
    m_field->installEventFilter(this);
    // Slots run in the order they were connected, so the filter has to come before the changed()
    // connection below. That one reads the field again instead of taking the signal's argument,
    // which still holds the text from before filtering.
    keepDigitsOnly(m_field, maxDigits);
    connect(m_field, &QLineEdit::textChanged, this, [this]() { Q_EMIT changed(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, this, &PhoneNumberBox::submitted);
    connect(m_country, &QAbstractButton::clicked, this, &PhoneNumberBox::countryTapped);
}

QString PhoneNumberBox::text() const
{
    return m_field->text();
}

void PhoneNumberBox::setCountry(const Country &country)
{
    m_country->setText(country.flag() + QLatin1Char(' ') + country.dialCode);
    m_country->setAccessibleName(QStringLiteral("Country: %1 %2. Change country").arg(country.name, country.dialCode));
    // The button's width follows its text, so a longer dial code needs the row laid out again.
    m_country->updateGeometry();
    m_field->setPlaceholderText(
        country.isoCode == u"IN" ? QStringLiteral("98765 43210") : QStringLiteral("Phone number"));
}

void PhoneNumberBox::setCountryEnabled(bool enabled)
{
    m_country->setEnabled(enabled);
}

bool PhoneNumberBox::glowing() const
{
    return m_field->hasFocus();
}

bool PhoneNumberBox::eventFilter(QObject *watched, QEvent *event)
{
    // Focus moves on the field, but the outline and glow belong to this widget, which would
    // otherwise keep its old look. The event is only watched; it still goes on to the field.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void PhoneNumberBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = glowing();
    const double width = focused ? 1.5 : 1;
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (focused) {
        QPainterPath glow;
        // Grows the box back to the full widget rectangle. The opaque part of the shape is painted
        // afterwards, so the glow shows mainly as a 3 px rim.
        glow.addRoundedRect(box.adjusted(-3, -3, 3, 3), 16, 16);
        painter.fillPath(glow, AuthColors::withAlpha(AuthColors::primary, 0.22));
    }
    QPainterPath shape;
    // A pen is centred on its path, so the path moves in by half the pen width: 0.75 px when
    // focused, 0.5 otherwise. The outer edge thus stays put when the focus changes.
    shape.addRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), 14, 14);
    painter.fillPath(shape, AuthColors::fieldFill());
    painter.setPen(QPen(focused ? QColor::fromRgba(AuthColors::primary) : AuthColors::fieldBorder(), width));
    painter.drawPath(shape);
}
