// Starting and watching the helper programs the desktop provides: the page opener, the
// clipboard's holder.
#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

#include <sys/types.h>

class QObject;

struct ChildSetup
{
    int standardInput = -1; // /dev/null when -1
    int standardError = -1; // /dev/null when -1
    // In a session of its own and in "/", with no descriptor of this program's but its three
    // standard ones: for a child meant to outlive the program.
    bool detached = false;
};

// Starts `program` (a path) with `arguments`, the first of which is its name, in this program's
// environment. Throws std::runtime_error with the system's text when it cannot be started.
pid_t startChild(const QByteArray &program, const QList<QByteArray> &arguments,
                 const ChildSetup &setup = {});

// Once the child `pid` has ended, reaps it and calls `ended` with its wait status, from the event
// loop, unless `context` is gone by then. `ended` gets nothing when someone else reaped it.
void whenChildEnds(pid_t pid, QObject *context,
                   const std::function<void(std::optional<int> waitStatus)> &ended);

// A file in memory holding `content`, read from its start: for a child's standard input or
// error output, where a pipe could fill up, or break once this program has ended. Throws
// std::runtime_error with the system's text.
int memoryFile(const char *name, const QByteArray &content = {});

// What the file `fd` holds, from its start.
QByteArray contentOf(int fd);
