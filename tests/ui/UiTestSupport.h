#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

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

// The settings file under the test's temporary home.
inline juce::File settingsFile()
{
    return juce::File ("~/Corvanta/Nimbra/Nimbra.settings");
}

inline void removeSettings()
{
    juce::File ("~/Corvanta").deleteRecursively();
}

// A mouse event on `component` at `position` (its own coordinates).
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                    int clicks = 1, juce::Point<float> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, downPosition, now, clicks, position != downPosition);
}

// Counts what the host hears: gestures and value changes of the parameters.
struct HostRecorder final : juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.add (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begins.add (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ends.add (index); }

    // Exactly one gesture, begun and ended, on parameter `index`.
    bool isOneGesture (int index) const
    {
        return begins.size() == 1 && ends.size() == 1 && begins[0] == index && ends[0] == index;
    }

    void clear()
    {
        changed.clear();
        begins.clear();
        ends.clear();
    }

    juce::AudioProcessor& processor;
    juce::Array<int> changed, begins, ends;
};

inline int parameterIndex (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    return parameter != nullptr ? parameter->getParameterIndex() : -1;
}

} // namespace nimbra::test
