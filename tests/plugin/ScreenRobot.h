#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nimbra::test
{

// Mouse clicks and screen pixels through the X server, for what lives inside
// a plug-in's own copy of JUCE (its editor and menus) and cannot be reached
// from the host's side but as a user does: on the screen.
class ScreenRobot
{
public:
    ScreenRobot();
    ~ScreenRobot();

    bool isAvailable() const noexcept { return display != nullptr; }

    void moveTo (int x, int y);

    // Moves the pointer to screen position (x, y) and clicks there.
    void click (int x, int y, bool rightButton = false);

    // Top-level windows that are mapped and bypass the window manager, as
    // popup menus do, with their screen bounds, oldest first.
    std::vector<juce::Rectangle<int>> popupWindows();

    juce::Colour pixelAt (int x, int y);

private:
    void* display = nullptr;
};

} // namespace nimbra::test
