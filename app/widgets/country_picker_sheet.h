#pragma once

#include "data/countries.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class FilteredRows;
class QLineEdit;

// The country list of the phone-number field: a bottom sheet with a search field over the
// country table. Every row is built once; a search only shows and hides rows.
class CountryPickerSheet final : public QWidget
{
    Q_OBJECT

public:
    explicit CountryPickerSheet(Country current, QWidget *parent = nullptr);

    // Opens the sheet over the navigator that holds the context; gives the tapped country, or
    // none when the sheet is dismissed.
    static QCoro::Task<std::optional<Country>> show(QWidget *context, Country current);

    QLineEdit *searchField() const { return m_search; }
    QList<Country> shownCountries() const;
    bool noMatchShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applySearch(const QString &text);

    Country m_current;
    QLineEdit *m_search;
    FilteredRows *m_rows; // one per row of Country::all(), in its order
};
