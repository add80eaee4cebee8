/*
 * Builds the welcome page as one column of logo, texts, a painted card and two buttons over a
 * gradient background. The card and the main button draw themselves with QPainter, while the
 * second button is a styled QPushButton. Clicks go straight to the two callbacks given at
 * construction; the page keeps no other state.
 */
#include "splash_screen.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/logo_mark.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace {
// Makes a centred, wrapping label in one colour. It has no parent yet: the layout it is added to
// gives it one, so a caller that doesn't add it must delete it.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    // Without this, QLabel guesses the format and could read text with tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(font);
    // palette() gives a constant reference, so the colour is changed on a copy and set back.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The card between the texts and the buttons: a glow, the meditation figure and its caption.
class VorezCard final : public QWidget
{
public:
    VorezCard() { setFixedHeight(220); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the centre of the one-pixel border on pixel centres, which
        // keeps the line sharp and inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 24, 24);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, QColor::fromRgba(0xFF0D2260));
        fill.setColorAt(1, QColor::fromRgba(0xFF060B18));
        painter.fillPath(shape, fill);
        // The glow is centred 40 pixels below the top edge and fades out 120 pixels from there.
        // Both stops share one colour and differ in alpha alone, so the fade doesn't shift in hue.
        // Filling the card's own path keeps the glow inside the rounded corners.
        QRadialGradient glow(QPointF(box.center().x(), box.top() + 40), 120);
        glow.setColorAt(0, QColor(0x00, 0xD2, 0xFF, 70));
        glow.setColorAt(1, QColor(0x00, 0xD2, 0xFF, 0));
        painter.fillPath(shape, glow);
        painter.setPen(QPen(QColor(255, 255, 255, 26), 1));
        painter.drawPath(shape);
        // Icon and caption use boxes as wide as the card, so centring follows its width. The icon
        // box covers 50 to 122 and the caption 134 to 158 of the fixed height of 220; changing
        // that height means moving both.
        MaterialIcons::paint(
            painter, QRectF(0, 50, width(), 72), MaterialIcons::selfImprovement, 64, QColor(255, 255, 255, 230));
        QFont caption = Fonts::text(11, 900, 2);
        painter.setFont(caption);
        painter.setPen(QColor(255, 255, 255, 179));
        painter.drawText(QRectF(0, 134, width(), 24), Qt::AlignCenter, QStringLiteral("UNLEASH DEEP VOREZ"));
    }
};

// The main button: a horizontal blue gradient with a blue shadow.
class GradientButton final : public QAbstractButton
{
public:
    explicit GradientButton(const QString &text)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(56);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The lowest 6 pixels are kept for the shadow: of the height of 56 the button takes 50,
        // and the shadow, the same shape moved down by 5, ends at 55. The shadow has to be painted
        // first, so that the opaque gradient covers all but its lower edge.
        const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -6);
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, 5), 20, 20);
        painter.fillPath(shadow, QColor(0x00, 0x52, 0xFF, 70));
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, QColor::fromRgba(0xFF1E6BFF));
        fill.setColorAt(1, QColor::fromRgba(0xFF0052FF));
        QPainterPath shape;
        shape.addRoundedRect(box, 20, 20);
        painter.fillPath(shape, fill);
        // The pressed look is a translucent white layer, drawn before the text so that the text
        // stays pure white.
        if (isDown())
            painter.fillPath(shape, QColor(255, 255, 255, 40));
        painter.setFont(Fonts::text(16, 700));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text());
    }
};
} // namespace

// Both buttons are created without a parent; adding them to the column hands them to this widget,
// which then owns them.
SplashScreen::SplashScreen(std::function<void()> onCreateAccount, std::function<void()> onSignIn, QWidget *parent)
    : QWidget(parent)
    , m_createAccount(new GradientButton(QStringLiteral("Get Started — Create Account")))
    , m_signIn(new QPushButton(QStringLiteral("I already have an account (Sign In)")))
{
    setObjectName(QStringLiteral("splash_screen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(0);
    auto *logo = new LogoMark(84, 24, true);
    logo->setObjectName(QStringLiteral("splash_logo"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(plainLabel(QStringLiteral("Stellwick"), Fonts::text(32, 900), Qt::white));
    column->addSpacing(8);
    column->addWidget(plainLabel(
        QStringLiteral("Block distractions. Build a better you."), Fonts::text(15), QColor::fromRgba(0xFFCBD5E1)));
    column->addSpacing(6);
    column->addWidget(
        plainLabel(QStringLiteral("Vorez. Learn. Grow."), Fonts::text(13), AppColors::pick(0xFF94A3B8, 0xFF64748B)));
    // This stretch and the equal one after the card share the spare height, so the card floats
    // midway between texts and buttons.
    column->addStretch(1);
    column->addWidget(new VorezCard);
    column->addStretch(1);
    m_createAccount->setObjectName(QStringLiteral("splash_create_account"));
    column->addWidget(m_createAccount);
    column->addSpacing(10);
    m_signIn->setObjectName(QStringLiteral("splash_sign_in"));
    m_signIn->setFont(Fonts::text(14, 600));
    m_signIn->setCursor(Qt::PointingHandCursor);
    m_signIn->setStyleSheet(
        QStringLiteral("QPushButton { color: #00D2FF; background: transparent; border: none; padding: 8px; }"));
    column->addWidget(m_signIn, 0, Qt::AlignHCenter);

    // Calling an empty std::function throws, so a missing callback makes the click do nothing. The
    // lambda owns its callback, and the connection ends with this widget.
    connect(m_createAccount, &QAbstractButton::clicked, this, [callback = std::move(onCreateAccount)]() {
        if (callback)
            callback();
    });
    connect(m_signIn, &QAbstractButton::clicked, this, [callback = std::move(onSignIn)]() {
        if (callback)
            callback();
    });
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gradient spans the current height, so the stops move with the size: at a height of 1000
    // the second lies at 350 and the third at 700.
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor::fromRgba(0xFF060B18));
    fill.setColorAt(0.35, QColor::fromRgba(0xFF0A1432));
    fill.setColorAt(0.7, QColor::fromRgba(0xFF0D2260));
    fill.setColorAt(1, QColor::fromRgba(0xFF0052FF));
    painter.fillRect(rect(), fill);
}
