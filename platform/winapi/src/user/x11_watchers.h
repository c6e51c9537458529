// Events of the X11 desktop that a part of the user layer watches before
// the backend translates them (the notification area's tray), on the
// desktop's own connection.
#pragma once

#include <X11/Xlib.h>

// Answers true for an event it took, which goes no further. Null: none.
using ZnX11EventWatcher = bool (*)(XEvent& event);
void ZnX11SetEventWatcher(ZnX11EventWatcher watcher);
