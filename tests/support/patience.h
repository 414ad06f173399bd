// How long the tests wait for what they wait for. Each bound is what the awaited thing may take
// on a busy machine: two cores running the desktop tests side by side, the sanitizer build (whose
// leak check runs as each program ends), compositors starting beside each other. A bound reached
// means that the thing never came, not that it came late: nothing here is a measure of speed.
// A test that checks that something does not happen waits as long as it would take to happen.
#pragma once

// A server, compositor or program started and answering, its window shown.
constexpr int startWaitMs = 60000;
// A program ended once told to, its leak check included.
constexpr int endWaitMs = 60000;
// What a key, a click or another program makes happen: the clipboard, a file, a window's change.
constexpr int reactionWaitMs = 20000;
// A command-line tool run to its end.
constexpr int toolWaitMs = 30000;
