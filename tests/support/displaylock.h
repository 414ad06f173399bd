// A display number kept for one test's X server, the way X servers keep theirs: a lock file,
// /tmp/.X<n>-lock, holding the keeper's process id. XWayland beside a compositor, an X server
// started on a number of its own, and every other run of these tests pass a kept number by, in
// whatever network namespace they run; Xvfb -displayfd keeps none and looks at none, and would
// take the lowest number whose socket it can bind, another namespace's included.
#pragma once

#include <QByteArray>

class DisplayLock
{
    Q_DISABLE_COPY_MOVE(DisplayLock)

public:
    // Keeps the first number from 100 on, below which desktops take theirs, that no server holds
    // and no socket is left for; number() is -1 when none is free.
    DisplayLock();
    ~DisplayLock();

    int number() const { return m_number; }
    // Keeps the number for good, for a server that may outlive the test: were another server
    // given the number, this one's end would take that one's socket with it.
    void keepForGood() { m_path.clear(); }

private:
    int m_number = -1;
    QByteArray m_path;
};
