// The text an error box shows for an error's message.
#pragma once

#include <QString>

// Appends a full stop unless the message is empty or already ends with a character whose code is
// at most that of the full stop (".", "!", ")", ",", a space…).
QString errorBoxText(const QString &message);
