#pragma once

#include <QString>
#include <QStringView>

// One term of a search, sought as it stands (the caller lowers both sides). A search runs each term
// over every field of every note, and a term is a short word, for which a skip table barely skips:
// instead, eight places at a time are checked for the term's first and last character, and only
// where both agree is the rest compared.
class SearchTerm final
{
public:
    explicit SearchTerm(QString text)
        : m_text(std::move(text))
    { }

    bool isIn(QStringView text) const;

private:
    QString m_text;
};
