/*
 * Decodes strerror's text from the locale's encoding, for display or, as UTF-8, in a thrown
 * std::runtime_error.
 */
#include "systemerror.h"

#include <cstring>
#include <stdexcept>

QString systemErrorText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

void throwSystemError(int errorNumber)
{
    throw std::runtime_error(systemErrorText(errorNumber).toStdString());
}
