// A process's system calls made to fail or lag as a test asks, through the module preloaded into
// it (syscall_faults.cpp, whose path the test's target gives as SYSCALL_FAULTS).
#pragma once

#include <QProcessEnvironment>

// `environment` with the module preloaded and `variable` set to `value`.
inline QProcessEnvironment withFaults(QProcessEnvironment environment, const QString &variable,
                                      const QString &value)
{
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SYSCALL_FAULTS));
    // The sanitizer build's runtime would otherwise refuse to come after the preloaded one.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       qEnvironmentVariable("ASAN_OPTIONS") +
                           QStringLiteral(":verify_asan_link_order=0"));
    environment.insert(variable, value);
    return environment;
}
