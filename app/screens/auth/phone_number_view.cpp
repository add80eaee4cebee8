/*
 * Lays out the phone-number step and turns the events of its widgets into signals, keeping no
 * sign-in state of its own. The typed text stays in the number box, where the owner reads it
 * through number(); errors, the country and the busy state come back in through the setters. Some
 * controls share a signal, so the owner handles an intent once, whichever control raised it.
 */
#include "phone_number_view.h"

#include "ui/fonts.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/auth/auth_banner.h"
#include "widgets/auth/auth_link_button.h"
#include "widgets/auth/auth_page_body.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_screen_parts.h"
#include "widgets/auth/auth_style.h"
#include "widgets/auth/phone_number_box.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

PhoneNumberView::PhoneNumberView(QWidget *parent)
    : QWidget(parent)
    , m_error(new AuthBanner(true))
    , m_number(new PhoneNumberBox(u"auth_phone_country"_s, u"auth_phone_number"_s))
    , m_send(new AuthPrimaryButton(u"Send code"_s, AuthIcons::arrowForward))
{
    setObjectName(u"auth_phone_view"_s);
    AuthPageBody *body = AuthPageBody::filling(this);

    // The arrow and "Use email instead" both raise backRequested, so the owner cannot tell them
    // apart.
    auto *back = new AuthBackButton([this]() { Q_EMIT backRequested(); });
    back->setObjectName(u"auth_phone_back"_s);
    body->addChild(authHeaderRow(back, authStepIndicator(1, 2)));
    body->addChild(authTitle(u"What\u2019s your number?"_s, u"auth_phone_title"_s), 24);
    body->addChild(authSubtitle(u"We\u2019ll text you a 6-digit code to sign in or create your account."_s), 8);
    m_error->setObjectName(u"auth_phone_error"_s);
    body->addChild(m_error, 16);
    body->addChild(authLabel(u"Mobile number"_s, AuthText::label(), AuthColors::label()), 20);
    body->addChild(m_number, 8);

    auto *note = new QWidget;
    auto *noteLayout = new QHBoxLayout(note);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->setSpacing(8);
    // Top alignment keeps the lock level with the first line of the note if the text wraps; the
    // stretch of 1 gives the text the rest of the row.
    noteLayout->addWidget(new IconView(AuthIcons::lock, 14, AuthColors::muted()), 0, Qt::AlignTop);
    noteLayout->addWidget(authLabel(u"Your number is only used to sign you in. Standard SMS rates may apply."_s,
                              Fonts::text(12), AuthColors::muted()),
        1);
    body->addChild(note, 12);

    m_send->setObjectName(u"auth_phone_send"_s);
    m_send->setOnPressed([this]() { Q_EMIT sendRequested(); });
    body->addFooter(m_send);
    auto *useEmail = new AuthLinkButton(u"Use email instead"_s, [this]() { Q_EMIT backRequested(); });
    useEmail->setObjectName(u"auth_phone_use_email"_s);
    body->addFooter(authLinkRow(authLabel(u"Prefer email?"_s, Fonts::text(14), AuthColors::secondary()), useEmail), 14);

    connect(m_number, &PhoneNumberBox::changed, this, &PhoneNumberView::numberEdited);
    // This path does not go through the button, so the owner must be ready for a sendRequested
    // while a request is already running.
    connect(m_number, &PhoneNumberBox::submitted, this, &PhoneNumberView::sendRequested);
    connect(m_number, &PhoneNumberBox::countryTapped, this, &PhoneNumberView::countryRequested);
}

// Gives the box's text as it stands: no country prefix is added and nothing is checked here.
QString PhoneNumberView::number() const
{
    return m_number->text();
}

void PhoneNumberView::setError(const QString &error)
{
    m_error->setText(error);
}

void PhoneNumberView::setCountry(const Country &country)
{
    m_number->setCountry(country);
}

// The number field itself is left alone, so numberEdited can still arrive during a request. A call
// with false has to follow when the request ends, after a failure too.
void PhoneNumberView::setSending(bool sending)
{
    m_send->setLoading(sending);
    m_number->setCountryEnabled(!sending);
}
