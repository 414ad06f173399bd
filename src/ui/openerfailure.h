// What the error box says when the desktop's opener could not open the maker's page.
#pragma once

#include <QByteArray>
#include <QString>

// What went wrong, in French, from the opener's exit status (those xdg-open documents) and,
// where that status covers several causes, from what the desktop's own tool said. The tool's
// words are never shown: they are English, and name tools the user never asked for.
QString openerFailureMessage(const QByteArray &errorOutput, int exitStatus);

// The message when there is no opener at all.
QString missingOpenerMessage();
