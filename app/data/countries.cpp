/*
 * Answers lookups over a fixed table of countries with their region codes and dialling codes.
 * Typed text goes through a search that can return many rows, while a stored code or a locale's
 * region goes through an exact match that returns one. The locale path first replaces withdrawn
 * codes and then joins the exact match, and whatever finds no row there ends at India. The table
 * is built once and never changes, and the lookups hand out copies of its rows, so no call affects
 * another.
 */
#include "countries.h"

#include <QLocale>

namespace {
// Withdrawn region codes and their successors.
QString successorOf(const QString &code)
{
    // Keys are upper case and the lookup is exact, so callers must convert the case first. No
    // successor is itself a key, which is why a single lookup is enough and chains need not be
    // followed.
    static const QHash<QString, QString> successors{{QStringLiteral("BU"), QStringLiteral("MM")},
        {QStringLiteral("DD"), QStringLiteral("DE")}, {QStringLiteral("FX"), QStringLiteral("FR")},
        {QStringLiteral("TP"), QStringLiteral("TL")}, {QStringLiteral("YD"), QStringLiteral("YE")},
        {QStringLiteral("ZR"), QStringLiteral("CD")}};
    // The second argument is the value for a missing key, so a code that was never withdrawn comes
    // back unchanged.
    return successors.value(code, code);
}
} // namespace

// The other lookups walk this same list, so its order is also the order of search results. Nothing
// sorts it at run time: a new row has to be inserted at its alphabetical place by hand.
const QList<Country> &Country::all()
{
    // Region codes must be upper case, because the exact match raises only the caller's text, and
    // dialling codes must start with "+" and hold no spaces. The region code is what identifies a
    // row. Dialling codes repeat: +1 belongs to Canada, the Dominican Republic, Jamaica and the
    // United States, and +7 to Kazakhstan and Russia.
    static const QList<Country> table{
        {QStringLiteral("Afghanistan"), QStringLiteral("AF"), QStringLiteral("+93")},
        {QStringLiteral("Albania"), QStringLiteral("AL"), QStringLiteral("+355")},
        {QStringLiteral("Algeria"), QStringLiteral("DZ"), QStringLiteral("+213")},
        {QStringLiteral("Argentina"), QStringLiteral("AR"), QStringLiteral("+54")},
        {QStringLiteral("Armenia"), QStringLiteral("AM"), QStringLiteral("+374")},
        {QStringLiteral("Australia"), QStringLiteral("AU"), QStringLiteral("+61")},
        {QStringLiteral("Austria"), QStringLiteral("AT"), QStringLiteral("+43")},
        {QStringLiteral("Azerbaijan"), QStringLiteral("AZ"), QStringLiteral("+994")},
        {QStringLiteral("Bahrain"), QStringLiteral("BH"), QStringLiteral("+973")},
        {QStringLiteral("Bangladesh"), QStringLiteral("BD"), QStringLiteral("+880")},
        {QStringLiteral("Belarus"), QStringLiteral("BY"), QStringLiteral("+375")},
        {QStringLiteral("Belgium"), QStringLiteral("BE"), QStringLiteral("+32")},
        {QStringLiteral("Bhutan"), QStringLiteral("BT"), QStringLiteral("+975")},
        {QStringLiteral("Bolivia"), QStringLiteral("BO"), QStringLiteral("+591")},
        {QStringLiteral("Bosnia and Herzegovina"), QStringLiteral("BA"), QStringLiteral("+387")},
        {QStringLiteral("Botswana"), QStringLiteral("BW"), QStringLiteral("+267")},
        {QStringLiteral("Brazil"), QStringLiteral("BR"), QStringLiteral("+55")},
        {QStringLiteral("Brunei"), QStringLiteral("BN"), QStringLiteral("+673")},
        {QStringLiteral("Bulgaria"), QStringLiteral("BG"), QStringLiteral("+359")},
        {QStringLiteral("Cambodia"), QStringLiteral("KH"), QStringLiteral("+855")},
        {QStringLiteral("Cameroon"), QStringLiteral("CM"), QStringLiteral("+237")},
        {QStringLiteral("Canada"), QStringLiteral("CA"), QStringLiteral("+1")},
        {QStringLiteral("Chile"), QStringLiteral("CL"), QStringLiteral("+56")},
        {QStringLiteral("China"), QStringLiteral("CN"), QStringLiteral("+86")},
        {QStringLiteral("Colombia"), QStringLiteral("CO"), QStringLiteral("+57")},
        {QStringLiteral("Costa Rica"), QStringLiteral("CR"), QStringLiteral("+506")},
        {QStringLiteral("Croatia"), QStringLiteral("HR"), QStringLiteral("+385")},
        {QStringLiteral("Cuba"), QStringLiteral("CU"), QStringLiteral("+53")},
        {QStringLiteral("Cyprus"), QStringLiteral("CY"), QStringLiteral("+357")},
        {QStringLiteral("Czech Republic"), QStringLiteral("CZ"), QStringLiteral("+420")},
        {QStringLiteral("Denmark"), QStringLiteral("DK"), QStringLiteral("+45")},
        {QStringLiteral("Dominican Republic"), QStringLiteral("DO"), QStringLiteral("+1")},
        {QStringLiteral("Ecuador"), QStringLiteral("EC"), QStringLiteral("+593")},
        {QStringLiteral("Egypt"), QStringLiteral("EG"), QStringLiteral("+20")},
        {QStringLiteral("El Salvador"), QStringLiteral("SV"), QStringLiteral("+503")},
        {QStringLiteral("Estonia"), QStringLiteral("EE"), QStringLiteral("+372")},
        {QStringLiteral("Ethiopia"), QStringLiteral("ET"), QStringLiteral("+251")},
        {QStringLiteral("Fiji"), QStringLiteral("FJ"), QStringLiteral("+679")},
        {QStringLiteral("Finland"), QStringLiteral("FI"), QStringLiteral("+358")},
        {QStringLiteral("France"), QStringLiteral("FR"), QStringLiteral("+33")},
        {QStringLiteral("Georgia"), QStringLiteral("GE"), QStringLiteral("+995")},
        {QStringLiteral("Germany"), QStringLiteral("DE"), QStringLiteral("+49")},
        {QStringLiteral("Ghana"), QStringLiteral("GH"), QStringLiteral("+233")},
        {QStringLiteral("Greece"), QStringLiteral("GR"), QStringLiteral("+30")},
        {QStringLiteral("Guatemala"), QStringLiteral("GT"), QStringLiteral("+502")},
        {QStringLiteral("Honduras"), QStringLiteral("HN"), QStringLiteral("+504")},
        {QStringLiteral("Hong Kong"), QStringLiteral("HK"), QStringLiteral("+852")},
        {QStringLiteral("Hungary"), QStringLiteral("HU"), QStringLiteral("+36")},
        {QStringLiteral("Iceland"), QStringLiteral("IS"), QStringLiteral("+354")},
        {QStringLiteral("India"), QStringLiteral("IN"), QStringLiteral("+91")},
        {QStringLiteral("Indonesia"), QStringLiteral("ID"), QStringLiteral("+62")},
        {QStringLiteral("Iran"), QStringLiteral("IR"), QStringLiteral("+98")},
        {QStringLiteral("Iraq"), QStringLiteral("IQ"), QStringLiteral("+964")},
        {QStringLiteral("Ireland"), QStringLiteral("IE"), QStringLiteral("+353")},
        {QStringLiteral("Israel"), QStringLiteral("IL"), QStringLiteral("+972")},
        {QStringLiteral("Italy"), QStringLiteral("IT"), QStringLiteral("+39")},
        {QStringLiteral("Jamaica"), QStringLiteral("JM"), QStringLiteral("+1")},
        {QStringLiteral("Japan"), QStringLiteral("JP"), QStringLiteral("+81")},
        {QStringLiteral("Jordan"), QStringLiteral("JO"), QStringLiteral("+962")},
        {QStringLiteral("Kazakhstan"), QStringLiteral("KZ"), QStringLiteral("+7")},
        {QStringLiteral("Kenya"), QStringLiteral("KE"), QStringLiteral("+254")},
        {QStringLiteral("Kuwait"), QStringLiteral("KW"), QStringLiteral("+965")},
        {QStringLiteral("Kyrgyzstan"), QStringLiteral("KG"), QStringLiteral("+996")},
        {QStringLiteral("Laos"), QStringLiteral("LA"), QStringLiteral("+856")},
        {QStringLiteral("Latvia"), QStringLiteral("LV"), QStringLiteral("+371")},
        {QStringLiteral("Lebanon"), QStringLiteral("LB"), QStringLiteral("+961")},
        {QStringLiteral("Libya"), QStringLiteral("LY"), QStringLiteral("+218")},
        {QStringLiteral("Lithuania"), QStringLiteral("LT"), QStringLiteral("+370")},
        {QStringLiteral("Luxembourg"), QStringLiteral("LU"), QStringLiteral("+352")},
        {QStringLiteral("Macau"), QStringLiteral("MO"), QStringLiteral("+853")},
        {QStringLiteral("Malaysia"), QStringLiteral("MY"), QStringLiteral("+60")},
        {QStringLiteral("Maldives"), QStringLiteral("MV"), QStringLiteral("+960")},
        {QStringLiteral("Malta"), QStringLiteral("MT"), QStringLiteral("+356")},
        {QStringLiteral("Mauritius"), QStringLiteral("MU"), QStringLiteral("+230")},
        {QStringLiteral("Mexico"), QStringLiteral("MX"), QStringLiteral("+52")},
        {QStringLiteral("Moldova"), QStringLiteral("MD"), QStringLiteral("+373")},
        {QStringLiteral("Mongolia"), QStringLiteral("MN"), QStringLiteral("+976")},
        {QStringLiteral("Morocco"), QStringLiteral("MA"), QStringLiteral("+212")},
        {QStringLiteral("Mozambique"), QStringLiteral("MZ"), QStringLiteral("+258")},
        {QStringLiteral("Myanmar"), QStringLiteral("MM"), QStringLiteral("+95")},
        {QStringLiteral("Namibia"), QStringLiteral("NA"), QStringLiteral("+264")},
        {QStringLiteral("Nepal"), QStringLiteral("NP"), QStringLiteral("+977")},
        {QStringLiteral("Netherlands"), QStringLiteral("NL"), QStringLiteral("+31")},
        {QStringLiteral("New Zealand"), QStringLiteral("NZ"), QStringLiteral("+64")},
        {QStringLiteral("Nigeria"), QStringLiteral("NG"), QStringLiteral("+234")},
        {QStringLiteral("North Macedonia"), QStringLiteral("MK"), QStringLiteral("+389")},
        {QStringLiteral("Norway"), QStringLiteral("NO"), QStringLiteral("+47")},
        {QStringLiteral("Oman"), QStringLiteral("OM"), QStringLiteral("+968")},
        {QStringLiteral("Pakistan"), QStringLiteral("PK"), QStringLiteral("+92")},
        {QStringLiteral("Panama"), QStringLiteral("PA"), QStringLiteral("+507")},
        {QStringLiteral("Paraguay"), QStringLiteral("PY"), QStringLiteral("+595")},
        {QStringLiteral("Peru"), QStringLiteral("PE"), QStringLiteral("+51")},
        {QStringLiteral("Philippines"), QStringLiteral("PH"), QStringLiteral("+63")},
        {QStringLiteral("Poland"), QStringLiteral("PL"), QStringLiteral("+48")},
        {QStringLiteral("Portugal"), QStringLiteral("PT"), QStringLiteral("+351")},
        {QStringLiteral("Qatar"), QStringLiteral("QA"), QStringLiteral("+974")},
        {QStringLiteral("Romania"), QStringLiteral("RO"), QStringLiteral("+40")},
        {QStringLiteral("Russia"), QStringLiteral("RU"), QStringLiteral("+7")},
        {QStringLiteral("Rwanda"), QStringLiteral("RW"), QStringLiteral("+250")},
        {QStringLiteral("Saudi Arabia"), QStringLiteral("SA"), QStringLiteral("+966")},
        {QStringLiteral("Senegal"), QStringLiteral("SN"), QStringLiteral("+221")},
        {QStringLiteral("Serbia"), QStringLiteral("RS"), QStringLiteral("+381")},
        {QStringLiteral("Singapore"), QStringLiteral("SG"), QStringLiteral("+65")},
        {QStringLiteral("Slovakia"), QStringLiteral("SK"), QStringLiteral("+421")},
        {QStringLiteral("Slovenia"), QStringLiteral("SI"), QStringLiteral("+386")},
        {QStringLiteral("South Africa"), QStringLiteral("ZA"), QStringLiteral("+27")},
        {QStringLiteral("South Korea"), QStringLiteral("KR"), QStringLiteral("+82")},
        {QStringLiteral("Spain"), QStringLiteral("ES"), QStringLiteral("+34")},
        {QStringLiteral("Sri Lanka"), QStringLiteral("LK"), QStringLiteral("+94")},
        {QStringLiteral("Sudan"), QStringLiteral("SD"), QStringLiteral("+249")},
        {QStringLiteral("Sweden"), QStringLiteral("SE"), QStringLiteral("+46")},
        {QStringLiteral("Switzerland"), QStringLiteral("CH"), QStringLiteral("+41")},
        {QStringLiteral("Taiwan"), QStringLiteral("TW"), QStringLiteral("+886")},
        {QStringLiteral("Tanzania"), QStringLiteral("TZ"), QStringLiteral("+255")},
        {QStringLiteral("Thailand"), QStringLiteral("TH"), QStringLiteral("+66")},
        {QStringLiteral("Tunisia"), QStringLiteral("TN"), QStringLiteral("+216")},
        {QStringLiteral("Turkey"), QStringLiteral("TR"), QStringLiteral("+90")},
        {QStringLiteral("Uganda"), QStringLiteral("UG"), QStringLiteral("+256")},
        {QStringLiteral("Ukraine"), QStringLiteral("UA"), QStringLiteral("+380")},
        {QStringLiteral("United Arab Emirates"), QStringLiteral("AE"), QStringLiteral("+971")},
        {QStringLiteral("United Kingdom"), QStringLiteral("GB"), QStringLiteral("+44")},
        {QStringLiteral("United States"), QStringLiteral("US"), QStringLiteral("+1")},
        {QStringLiteral("Uruguay"), QStringLiteral("UY"), QStringLiteral("+598")},
        {QStringLiteral("Uzbekistan"), QStringLiteral("UZ"), QStringLiteral("+998")},
        {QStringLiteral("Venezuela"), QStringLiteral("VE"), QStringLiteral("+58")},
        {QStringLiteral("Vietnam"), QStringLiteral("VN"), QStringLiteral("+84")},
        {QStringLiteral("Yemen"), QStringLiteral("YE"), QStringLiteral("+967")},
        {QStringLiteral("Zambia"), QStringLiteral("ZM"), QStringLiteral("+260")},
        {QStringLiteral("Zimbabwe"), QStringLiteral("ZW"), QStringLiteral("+263")},
    };
    return table;
}

// The fallback is spelled out rather than looked up, so it cannot itself fail to be found. It
// repeats the table's row for IN and must stay identical to it, since two countries are equal only
// when all three fields match.
Country Country::india()
{
    return {QStringLiteral("India"), QStringLiteral("IN"), QStringLiteral("+91")};
}

// Adding 127397 moves an ASCII capital to its regional indicator symbol: 'A' is 65, and 65 +
// 127397 = 127462, which is U+1F1E6. For "IN", 'I' (73) gives U+1F1EE and 'N' (78) gives U+1F1F3,
// and a font with flag glyphs draws the pair as one flag.
QString Country::flag() const
{
    QString text;
    // The upper-casing matters because the offset fits only 'A' to 'Z'. Each symbol lies above
    // U+FFFF and takes two QChars, so a flag is four QChars long and must not be cut by index.
    for (const QChar letter : isoCode.toUpper())
        text += QString::fromUcs4(std::u32string(1, static_cast<char32_t>(letter.unicode()) + 127397).c_str(), 1);
    return text;
}

QString Country::dialDigits() const
{
    // remove() edits the string in place, so it works on a copy and the stored code keeps its plus
    // sign: "+44" gives "44".
    QString digits = dialCode;
    return digits.remove(QLatin1Char('+'));
}

QList<Country> Country::search(const QString &query)
{
    // Trimming and lower-casing let " India " and "india" find the same row.
    const QString wanted = query.trimmed().toLower();
    // This also covers a query of spaces alone, which trimming has made empty.
    if (wanted.isEmpty())
        return all();
    // The plus sign is dropped for the prefix test only. The original form is kept beside it,
    // because a typed "+" ties the digits to the start of the code.
    QString wantedDigits = wanted;
    wantedDigits.remove(QLatin1Char('+'));
    QList<Country> found;
    for (const Country &country : all()) {
        // One match of the four is enough. "us" finds the United States only through its region
        // code, together with names such as Austria and Cyprus that contain the letters. "91"
        // finds India by its prefix and also Bolivia, whose +591 contains it, while "+91" leaves
        // India alone. A lone "+" keeps every row, since each dialling code contains it.
        if (country.name.toLower().contains(wanted) || country.isoCode.toLower() == wanted
            || country.dialCode.contains(wanted) || country.dialDigits().startsWith(wantedDigits))
            found.append(country);
    }
    return found;
}

Country Country::byIso(const std::optional<QString> &code)
{
    // A missing code must be caught here, before it is dereferenced below.
    if (!code)
        return india();
    // The text is not trimmed, so "fr" finds France but "fr " does not.
    const QString upper = code->toUpper();
    for (const Country &country : all()) {
        if (country.isoCode == upper)
            return country;
    }
    // Reached for an empty code as well as an unknown one, so callers always get a usable country
    // and cannot tell a fallback from a real match on IN.
    return india();
}

// The territory becomes a region code, which is an empty string when the locale names no
// territory. All fallbacks sit in fromRegion, so none is needed here.
Country Country::fromDeviceLocale()
{
    return fromRegion(QLocale::territoryToCode(QLocale().territory()));
}

Country Country::fromRegion(const QString &region)
{
    // An empty region has nothing to translate. It would reach the same answer through the exact
    // match, as no row has an empty code.
    if (region.isEmpty())
        return india();
    // Upper-casing comes first because the successor keys are upper case: "bu" becomes "BU", then
    // "MM", and finds Myanmar. A successor still needs a row of its own. "ZR" becomes "CD" and
    // "TP" becomes "TL", neither of which is in the table, so both end at India. Calling byIso
    // directly skips this translation, so "BU" gives India there.
    return byIso(successorOf(region.toUpper()));
}
