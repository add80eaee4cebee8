#pragma once

#include <optional>
#include <QString>

// The star rule of games scored by misses. For N items, two stars allow max(1, N × twoStarPercent
// div 100) misses and clearing allows max(2, N × clearPercent div 100).
class MissStars
{
public:
    constexpr MissStars(int twoStarPercent, int clearPercent)
        : m_twoStarPercent(twoStarPercent)
        , m_clearPercent(clearPercent)
    { }

    int twoStarPercent() const { return m_twoStarPercent; }
    int clearPercent() const { return m_clearPercent; }

    int starsFor(int items, double misses) const;
    QString requirement(int items) const;
    std::optional<QString> nextStarHint(int stars, int items) const;
    QString goals(int items) const;

    static QString describe(double misses);

private:
    int twoStarAllowance(int items) const;
    int clearAllowance(int items) const;

    int m_twoStarPercent;
    int m_clearPercent;
};
