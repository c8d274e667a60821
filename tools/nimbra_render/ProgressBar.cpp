/*
 * Draws a single terminal line that each show call overwrites: a carriage return goes back to the
 * line start, and an erase-to-end-of-line escape clears what a longer earlier line left. finish
 * moves to a new line only when something was drawn, and the destructor calls it.
 */
#include "ProgressBar.h"

namespace nimbra::render
{

void ProgressBar::show (const juce::String& label, double fraction, const juce::String& detail)
{
    if (! active)
        return;

    constexpr int width = 30;
    juce::String line = "\r" + label.paddedRight (' ', 10) + " [";
    if (fraction >= 0.0)
    {
        // Rounds to the nearest cell: 0.5 of 30 cells gives 15.5, truncated to 15.
        const int filled = juce::jlimit (0, width, (int) (fraction * width + 0.5));
        line << juce::String::repeatedString ("#", filled) << juce::String::repeatedString ("-", width - filled)
             << "] " << juce::String (juce::roundToInt (juce::jlimit (0.0, 1.0, fraction) * 100.0)).paddedLeft (' ', 3)
             << "%";
    }
    else
    {
        // Unknown-length work shows a full bar, with spaces where the percentage would be.
        line << juce::String::repeatedString ("#", width) << "]     ";
    }
    line << " " << detail << "\x1b[K";
    out << line;
    out.flush();
    drawn = true;
}

void ProgressBar::finish()
{
    if (active && drawn)
    {
        out << "\n";
        out.flush();
        drawn = false;
    }
}

} // namespace nimbra::render
