#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// JUCE's own message pump (its modal loops are off in this build).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nimbra::test
{

// Runs the message loop for `milliseconds`: timers, asynchronous updates and
// posted callbacks are delivered as in a running host.
inline void pumpMessages (int milliseconds = 0)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        if (milliseconds > 0)
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

// A fresh, empty home folder's settings file: removed before each test.
inline juce::File settingsFile()
{
    return juce::File ("~/Corvanta/Nimbra/Nimbra.settings");
}

inline void removeSettings()
{
    juce::File ("~/Corvanta").deleteRecursively();
}

} // namespace nimbra::test
