// An environment with nothing of the caller's desktop in it, for a program a test starts.
#pragma once

#include <QProcessEnvironment>

// The search path and the sanitizers' settings, nothing else: no display, compositor, bus or
// runtime folder of the caller's.
inline QProcessEnvironment isolatedEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    for (const char *sanitizer : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(sanitizer))
            environment.insert(QString::fromLatin1(sanitizer), qEnvironmentVariable(sanitizer));
    }
    return environment;
}
