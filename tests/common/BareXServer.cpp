/*
 * Carries out two X setup steps a test program takes before JUCE opens windows. It installs an
 * error handler that ignores every X error, and it interns a fixed list of window-manager atoms
 * through a short-lived display connection.
 */
#include "common/BareXServer.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace nimbra::test
{

void installHostXErrorHandler()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

void internWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    // With only_if_exists set to False, XInternAtom creates each missing atom, so the atoms stay
    // in the server after the display is closed.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_ABOVE", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS" })
        XInternAtom (display, name, False);
    XCloseDisplay (display);
}

} // namespace nimbra::test
