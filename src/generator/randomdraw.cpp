#include "randomdraw.h"

#include <QDateTime>

int RandomDraw::below(int bound)
{
    return std::uniform_int_distribution<int>(0, bound - 1)(m_engine);
}

std::uint32_t RandomDraw::timeOfDaySeed()
{
    return static_cast<std::uint32_t>(
        QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay());
}
