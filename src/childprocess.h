// Starting the helper programs the desktop provides: the page opener, the clipboard's holder.
#pragma once

#include <QByteArray>
#include <QList>

#include <sys/types.h>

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
