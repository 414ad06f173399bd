// The system's own words for an error number, for the error box.
#pragma once

#include <QString>

// The system's text for an error number, in the user's language where the system has it.
QString systemErrorText(int errorNumber);

// Raises the error that the error box shows with the system's text for `errorNumber`.
[[noreturn]] void throwSystemError(int errorNumber);
