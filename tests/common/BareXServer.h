#pragma once

#include <X11/Xlib.h>

#include <initializer_list>

namespace nimbra::test
{

// Plug-in hosts install an X error handler that reports and carries on; in
// a plug-in (unlike in an app of its own) JUCE relies on that and installs
// none. Test programs that open windows stand in for the host here, so that
// a harmless error (a property a window manager would have provided) does
// not end the process.
inline void installHostXErrorHandler()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

// JUCE takes some window-manager atoms for granted and sets window
// properties with them; on a bare X server (Xvfb in CI, no window manager
// has interned them) its first top-level window then fails with BadAtom and
// the process exits. Interning them once makes them exist for the server's
// life. Does nothing without a display.
inline void internWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS" })
        XInternAtom (display, name, False);
    XCloseDisplay (display);
}

} // namespace nimbra::test
