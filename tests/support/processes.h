// The processes a test starts: tools run to their end, and programs that end with the test.
#pragma once

#include "patience.h"

#include <QProcess>

#include <functional>
#include <memory>
#include <optional>

// A test killed half-way must not leave what it started behind. `inChild` runs in the child
// before the program starts.
void endWithTest(QProcess &process, const std::function<void()> &inChild = {});

// Starts a program in exactly `environment`, its output going to the test's, to end with the
// test. `inChild` runs in the child before the program starts.
std::unique_ptr<QProcess> startWithTest(const QProcessEnvironment &environment,
                                        const QString &program, const QString &workingDirectory,
                                        const QStringList &arguments = {},
                                        const std::function<void()> &inChild = {});

// Runs a tool in `environment` and returns what it printed, if it ended well within
// `timeoutMs`. `inChild` runs in the child before the tool starts.
std::optional<QByteArray> toolOutput(const QProcessEnvironment &environment, const QString &program,
                                     const QStringList &arguments, int timeoutMs = toolWaitMs,
                                     const std::function<void()> &inChild = {});

// Ends a process the test started: asked to end, then killed if it does not.
void stopProcess(QProcess &process);

// The last of what a program wrote into its log, `path`, for a failure's message.
QString tailOfLog(const QString &path);

// Polls `condition` until it holds or `timeoutMs` has passed; says whether it held.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);
