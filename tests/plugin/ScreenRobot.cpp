/*
 * Drives the X server through the XTest extension. The constructor keeps the default display only
 * if XTest is present. The click methods inject pointer events and wait for the server to handle
 * each one. popupWindows lists override-redirect top-level windows, and pixelAt reads one pixel of
 * the root window. The handle is kept as void* so the header needs no X11 includes; asDisplay
 * casts it back.
 */
#include "plugin/ScreenRobot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace nimbra::test
{

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

ScreenRobot::ScreenRobot()
{
    // XOpenDisplay with null opens the display named by DISPLAY. Without XTest the display is
    // closed again and left null, so isAvailable reports false.
    auto* d = XOpenDisplay (nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (d != nullptr && ! XTestQueryExtension (d, &event, &error, &major, &minor))
    {
        XCloseDisplay (d);
        d = nullptr;
    }
    display = d;
}

ScreenRobot::~ScreenRobot()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void ScreenRobot::moveTo (int x, int y)
{
    // The handle goes to XTest unchecked, so every method here needs isAvailable() to be true.
    // Screen -1 means the screen the pointer is on.
    auto* d = asDisplay (display);
    XTestFakeMotionEvent (d, -1, x, y, CurrentTime);
    XSync (d, False);
}

void ScreenRobot::click (int x, int y, bool rightButton)
{
    auto* d = asDisplay (display);
    const auto button = rightButton ? 3u : 1u;
    XTestFakeMotionEvent (d, -1, x, y, CurrentTime);
    XSync (d, False);
    // Motion, press and release each end with XSync, so the server has handled one before the next
    // is sent. The release carries a 20 ms XTest delay.
    XTestFakeButtonEvent (d, button, True, CurrentTime);
    XSync (d, False);
    XTestFakeButtonEvent (d, button, False, 20);
    XSync (d, False);
}

std::vector<juce::Rectangle<int>> ScreenRobot::popupWindows()
{
    auto* d = asDisplay (display);
    std::vector<juce::Rectangle<int>> popups;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return popups;
    for (unsigned int i = 0; i < count; ++i) // stacking order: bottom first
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (d, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && attributes.override_redirect)
            popups.emplace_back (attributes.x, attributes.y, attributes.width, attributes.height);
    }
    // XQueryTree allocated the child list, which XFree releases after the loop has read every
    // entry.
    if (children != nullptr)
        XFree (children);
    return popups;
}

juce::Colour ScreenRobot::pixelAt (int x, int y)
{
    auto* d = asDisplay (display);
    auto* image = XGetImage (d, DefaultRootWindow (d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    const auto pixel = XGetPixel (image, 0, 0);
    XDestroyImage (image);
    // Bits 16 to 23 become red, 8 to 15 green and 0 to 7 blue; a failed XGetImage returns a
    // default-constructed Colour instead.
    return juce::Colour (static_cast<juce::uint8> ((pixel >> 16) & 0xff), static_cast<juce::uint8> ((pixel >> 8) & 0xff),
                         static_cast<juce::uint8> (pixel & 0xff));
}

} // namespace nimbra::test
