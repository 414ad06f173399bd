// Tests run as root in a new machine's root, where some programs refuse root (sway) and file
// modes do not apply to it: those run as the user nobody instead.
#pragma once

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

inline constexpr uid_t nobody = 65534;

// In a child process, before it runs its program: gives up root's groups and user for nobody's,
// unless it is not root to begin with. Says whether the child may go on.
inline bool becomeNobody()
{
    if (::geteuid() != 0)
        return true;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        return false;
    // Changing users makes the process undumpable, which some kernels take to forbid the leak
    // checker's look at its own threads in the sanitizer build.
    ::prctl(PR_SET_DUMPABLE, 1);
    return true;
}
