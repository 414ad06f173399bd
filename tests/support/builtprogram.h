// The program as this build made it: its binary, its data folder, and its desktop file, which
// every layer of the harness may need.
#pragma once

#include <QString>

// The program built here, and the folder of its data (the pixel fonts) beside it.
QString builtBinary();
QString builtDataDir();

// The program's desktop file, and the value of `key` in it, as the desktop reads it.
QString desktopFilePath();
QString desktopFileEntry(const QString &key);

// The name a Wayland compositor knows the program's window by: its desktop file's, without
// ".desktop".
QString desktopFileId();
