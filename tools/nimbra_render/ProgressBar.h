#pragma once

#include <juce_core/juce_core.h>

namespace nimbra::render
{

// A one-line progress bar redrawn in place on a terminal; does nothing when
// disabled (output piped or --quiet).
class ProgressBar
{
public:
    ProgressBar (juce::OutputStream& stream, bool enabled) : out (stream), active (enabled) {}
    ~ProgressBar() { finish(); }

    // `fraction` 0..1, or negative for work of unknown length (shown as a
    // count of seconds rendered).
    void show (const juce::String& label, double fraction, const juce::String& detail = {});
    void finish();

private:
    juce::OutputStream& out;
    bool active;
    bool drawn = false;
};

} // namespace nimbra::render
