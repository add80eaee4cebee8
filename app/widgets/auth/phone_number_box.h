#pragma once

#include "data/countries.h"

#include <QWidget>

class QAbstractButton;
class QLineEdit;

// The phone number entry: the country button (flag, dial code, arrow), a thin divider and the
// number field, in one outlined box that turns blue with a glow while the field has the keyboard.
// The field keeps digits only, at most 14 of them.
class PhoneNumberBox final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxDigits = 14;

    PhoneNumberBox(const QString &countryKey, const QString &fieldKey, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QAbstractButton *countryButton() const { return m_country; }
    QString text() const;
    // Shows the country on its button and the number hint that goes with it.
    void setCountry(const Country &country);
    void setCountryEnabled(bool enabled);
    bool glowing() const;

Q_SIGNALS:
    // After every change of the number, with the digits kept.
    void changed(const QString &text);
    void submitted();
    void countryTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_country;
    QLineEdit *m_field;
};
