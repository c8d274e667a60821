/*
 * Builds the item lists for the synth page's selectors, each returned as a new StringArray on
 * every call. Most lists are fixed literals; the oscillator models come from ostra's shape name
 * table, and the LFO wave and MIDI channel lists append names made by numberedNames.
 */
#include "ui/ControlItems.h"

#include "voice/OscillatorShape.h"

namespace nimbra::ui
{

// A count of 0 or less gives an empty array; ("Wave", 3) gives "Wave 1", "Wave 2" and "Wave 3".
juce::StringArray numberedNames (const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add (prefix + " " + juce::String (i));
    return names;
}

namespace ControlItems
{

juce::StringArray oscillatorModels()
{
    // Copies kNumOscillatorShapes C strings from the voice core's name table.
    return juce::StringArray (ostra::kOscillatorShapeNames, ostra::kNumOscillatorShapes);
}

juce::StringArray mixerOperators()
{
    return { "Sum", "Sync", "Ring", "XOR", "Fuzz", "Crush 4", "Crush 8", "Fold", "Bits", "Duo", "Ping 2", "Ping 4",
             "Ping 8", "Ping Seq" };
}

juce::StringArray subShapes()
{
    return { "Square -1", "Triangle -1", "Pulse -1", "Square -2", "Triangle -2", "Pulse -2", "Click", "Glitch",
             "Blow", "Metallic", "Pop" };
}

juce::StringArray lfoWaves()
{
    // Five named waves, then "Wave 1" to "Wave 16": 21 items, with "Wave 1" at index 5.
    juce::StringArray waves { "Triangle", "Square", "Sample/Hold", "Ramp", "Step Seq" };
    waves.addArray (numberedNames ("Wave", 16));
    return waves;
}

juce::StringArray lfoRetrigger() { return { "Free phase", "Retrigger", "Env master", "One-shot" }; }
juce::StringArray lfoTiming() { return { "Free", "Sync" }; }
juce::StringArray lfoDivisions() { return { "1/32", "1/16", "1/8", "1/4", "1/2", "1/1", "2/1", "4/1" }; }
juce::StringArray voiceModes() { return { "Retrigger", "Legato" }; }

juce::StringArray midiChannels()
{
    // 17 items with "Omni" at index 0, so "Channel n" sits at index n.
    juce::StringArray channels { "Omni" };
    channels.addArray (numberedNames ("Channel", 16));
    return channels;
}

} // namespace ControlItems
} // namespace nimbra::ui
