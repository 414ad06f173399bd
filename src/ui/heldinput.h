// What the window does while a save waits for the journal: it goes on drawing and answering its
// window manager, and keeps the user's input for when the save is over, in the order it came.
#pragma once

// Between two tries for the lock: every event of the window system but the user's input.
void answerWindowSystemOnly();

// Once the save is over: the input held back meanwhile is done as soon as the window's own loop
// runs again, in order, rather than waiting for some other event to wake the loop.
void deliverHeldInputSoon();
