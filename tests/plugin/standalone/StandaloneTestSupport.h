#pragma once

#include "plugin/standalone/StandaloneEditor.h"
#include "ui/UiTestSupport.h"

#include <set>
#include <vector>

namespace nimbra::standalone::test
{

// Every note start and end that a keyboard state passes on, in order.
struct NoteRecorder final : juce::MidiKeyboardState::Listener
{
    struct Event
    {
        bool on;
        int channel;
        int note;
        float velocity;
    };

    explicit NoteRecorder (juce::MidiKeyboardState& s) : state (s) { state.addListener (this); }
    ~NoteRecorder() override { state.removeListener (this); }

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ true, channel, note, velocity });
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ false, channel, note, velocity });
    }

    // Notes started and not yet ended, as "channel:note".
    std::multiset<juce::String> sounding() const
    {
        std::multiset<juce::String> notes;
        for (const auto& e : events)
        {
            const auto key = juce::String (e.channel) + ":" + juce::String (e.note);
            if (e.on)
                notes.insert (key);
            else if (auto it = notes.find (key); it != notes.end())
                notes.erase (it);
        }
        return notes;
    }

    std::vector<Event> ons() const
    {
        std::vector<Event> result;
        for (const auto& e : events)
            if (e.on)
                result.push_back (e);
        return result;
    }

    juce::MidiKeyboardState& state;
    std::vector<Event> events;
};

// The computer's keys as a test holds them.
struct HeldKeys
{
    ComputerKeyboard::KeyProbe probe()
    {
        return [this] (int key) { return down.count (key) > 0; };
    }
    std::set<int> down;
};

// A point on the strip's key `note` at `depth` (0 at the key's far end, 1
// at its front edge), where no other key covers it.
inline juce::Point<float> pointOnKey (StripKeyboard& keyboard, int note, float depth)
{
    const auto key = keyboard.getRectangleForKey (note);
    const auto length = juce::MidiMessage::isMidiNoteBlack (note) ? keyboard.getBlackNoteLength()
                                                                 : keyboard.getWhiteNoteLength();
    const auto y = juce::jlimit (0.0f, length - 0.5f, depth * length);
    for (auto x = key.getX() + 1.0f; x < key.getRight(); x += 1.0f)
        if (keyboard.getNoteAndVelocityAtPosition ({ x, y }).note == note)
            return { x, y };
    ADD_FAILURE() << "no point on key " << note << " at depth " << depth;
    return key.getCentre();
}

inline void pressKey (StripKeyboard& keyboard, int note, float depth)
{
    keyboard.mouseDown (nimbra::test::mouseEvent (keyboard, pointOnKey (keyboard, note, depth)));
}

inline void releaseKey (StripKeyboard& keyboard, int note, float depth)
{
    keyboard.mouseUp (nimbra::test::mouseEvent (keyboard, pointOnKey (keyboard, note, depth), juce::ModifierKeys()));
}

} // namespace nimbra::standalone::test
