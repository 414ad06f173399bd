// The insult stays pasteable once the program has ended.
#pragma once

// When this program still owns the clipboard, hands its text to a holder of the desktop's
// (xclip on X11, wl-copy on Wayland), which serves it until another program takes the clipboard,
// then ends. A clipboard manager, where one runs, takes it from the holder. Waits for the holder
// at most a moment; where none can be started, the program ends all the same, without a word.
void handClipboardToHolder();
