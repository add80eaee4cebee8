#pragma once

#include "games/levels/level_random.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

// A LevelRandom that hands out a fixed script, so a test fixes every draw a generator makes.
// below(n) takes the next entry (which must be whole and below n), coin() the next entry (1 is
// true, 0 false), nextDouble() the next entry as it is. Running out, or a value out of range,
// fails the test, unless continueWith() named a seeded source for the draws after the script.
class ScriptedRandom final : public LevelRandom
{
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> script)
        : m_script(script)
    { }
    explicit ScriptedRandom(const std::vector<double> &script)
        : m_script(script.begin(), script.end())
    { }

    int below(int n) override
    {
        if (m_script.empty() && m_rest) {
            return m_rest->below(n);
        }
        const double value = next();
        const int whole = static_cast<int>(value);
        EXPECT_EQ(whole, value) << "scripted below(" << n << ") got a fraction";
        EXPECT_TRUE(whole >= 0 && whole < n) << "scripted below(" << n << ") got " << whole;
        return whole;
    }
    bool coin() override
    {
        if (m_script.empty() && m_rest) {
            return m_rest->coin();
        }
        const double value = next();
        EXPECT_TRUE(value == 0 || value == 1) << "scripted coin got " << value;
        return value == 1;
    }
    double nextDouble() override
    {
        if (m_script.empty() && m_rest) {
            return m_rest->nextDouble();
        }
        const double value = next();
        EXPECT_TRUE(value >= 0 && value < 1) << "scripted nextDouble got " << value;
        return value;
    }

    void add(std::initializer_list<double> more) { m_script.insert(m_script.end(), more); }
    // The draws a shuffle of n elements makes when it leaves the list as it is.
    void addKeepOrder(int n)
    {
        for (int i = n - 1; i > 0; --i) {
            m_script.push_back(i);
        }
    }
    // Draws after the script come from a seeded source: for tests that fix only the first draws.
    void continueWith(unsigned int seed) { m_rest.emplace(seed); }
    int remaining() const { return static_cast<int>(m_script.size()); }

private:
    double next()
    {
        if (m_script.empty()) {
            ADD_FAILURE() << "scripted random ran out of draws";
            return 0;
        }
        const double value = m_script.front();
        m_script.pop_front();
        return value;
    }

    std::deque<double> m_script;
    std::optional<SeededLevelRandom> m_rest;
};

// The draws of a shuffle of n elements that leaves them in place.
inline std::vector<double> keep(int n)
{
    std::vector<double> draws;
    for (int i = n - 1; i > 0; --i) {
        draws.push_back(i);
    }
    return draws;
}

// One script after another.
inline std::vector<double> operator+(std::vector<double> a, const std::vector<double> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
