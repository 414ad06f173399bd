/*
 * Draws uniform integers below a bound of at least 1, and derives a seed from the time of day.
 */
#include "randomdraw.h"

int RandomDraw::below(int bound)
{
    return std::uniform_int_distribution<int>(0, bound - 1)(m_engine);
}

std::uint32_t RandomDraw::timeOfDaySeed(const QDateTime &now)
{
    return static_cast<std::uint32_t>(now.toUTC().time().msecsSinceStartOfDay());
}
