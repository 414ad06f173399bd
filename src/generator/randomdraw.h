// The run's one pseudo-random generator.
#pragma once

#include <QDateTime>

#include <cstdint>
#include <random>

class RandomDraw
{
public:
    void seed(std::uint32_t value) { m_engine.seed(value); }

    // Uniform over 0 … bound − 1, without the bias of a plain modulo.
    int below(int bound);

    // The seed a run takes: milliseconds since midnight, universal time.
    static std::uint32_t timeOfDaySeed(const QDateTime &now);

private:
    std::mt19937 m_engine;
};
