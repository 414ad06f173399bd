// What runs before Qt starts and while it connects to the display.
#pragma once

#include <QByteArray>

#include <array>

// What holds for the whole process, set once, first thing.
void setUpProcess();

// What Qt is given of the command line: the program's path, and `platform` unless it is empty.
// The program reads no options, and Qt's own (-qwindowtitle, -name, -stylesheet…) must not change
// it behind its back.
class QtArguments
{
    Q_DISABLE_COPY_MOVE(QtArguments)

public:
    QtArguments(char *programPath, const QByteArray &platform);

    // As QApplication takes them; it keeps both for as long as it runs.
    int &count() { return m_count; }
    char **values() { return m_values.data(); }

private:
    QByteArray m_platform;
    int m_count = 1;
    std::array<char *, 4> m_values{};
};

// Holds back what Qt says from now on. Should Qt give up, the user reads one line in French that
// says why, and the program ends with status 1.
void holdQtMessages();

// Once the display has answered: what Qt said goes out as it would have, and so does all it says
// next.
void releaseQtMessages();
