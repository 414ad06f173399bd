// An environment with nothing of the caller's desktop in it, for a program a test starts.
#pragma once

#include <QProcessEnvironment>

// The search path, the sanitizers' settings and the libraries the sanitizer build preloads,
// nothing else: no display, compositor, bus or runtime folder of the caller's.
inline QProcessEnvironment isolatedEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "LD_PRELOAD"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    return environment;
}
