#pragma once

#include <random>
#include <utility>

// The one random source every campaign generator draws from. Generators take it as an argument,
// so the order of draws is part of their contract and tests can script it (see ScriptedRandom in
// tests/levels/support/scripted_random.h).
class LevelRandom
{
public:
    virtual ~LevelRandom() = default;

    // A uniform integer from 0 to n - 1 (the tables' r(n)); n must be at least 1.
    virtual int below(int n) = 0;
    // A fair coin; true picks the first of the two alternatives a rule names.
    virtual bool coin() = 0;
    // A uniform double in [0, 1).
    virtual double nextDouble() = 0;

    // Fisher–Yates from the last element down: for i = size - 1 .. 1, swap i with below(i + 1).
    // Works on any indexable list (QList, QStringList, std::vector).
    template <typename List> void shuffle(List &list)
    {
        for (auto i = static_cast<int>(list.size()) - 1; i > 0; --i) {
            const int j = below(i + 1);
            if (j != i) {
                using std::swap;
                swap(list[i], list[j]);
            }
        }
    }
};

// The default source: a Mersenne Twister, unseeded (from the system's entropy) or with a fixed
// seed where draws must repeat.
class SeededLevelRandom final : public LevelRandom
{
public:
    SeededLevelRandom()
        : m_engine(std::random_device{}())
    { }
    explicit SeededLevelRandom(unsigned int seed)
        : m_engine(seed)
    { }

    int below(int n) override
    {
        if (n <= 1) {
            return 0;
        }
        return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
    }
    bool coin() override { return below(2) == 0; }
    double nextDouble() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

private:
    std::mt19937 m_engine;
};
