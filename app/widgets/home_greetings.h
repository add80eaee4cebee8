#pragma once

#include <QString>

// The greeting line and the tagline under it on the home pages.
struct HomeGreeting
{
    QString greeting;
    QString tagline;

    bool operator==(const HomeGreeting &) const = default;
};

// The fixed greetings (75) and taglines (40); one of the 3000 pairs is drawn once per run.
class HomeGreetings final
{
public:
    HomeGreetings() = delete;

    static constexpr int pairCount = 3000;

    // The pair of this run, addressed to the name when one is given.
    static HomeGreeting forLaunch(const QString &firstName);
    // pick from 0 to 2999: greeting pick ÷ 40, tagline pick mod 40.
    static HomeGreeting at(int pick, const QString &firstName);
    // The first word of the name; empty for none or blank.
    static QString firstName(const QString &fullName);
};
