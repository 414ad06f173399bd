// What screen readers are told of the window that Qt does not say by itself.
#pragma once

// The main window is a frame, titled by its caption, and the bevel is only decoration.
void installAccessibleRoles();
