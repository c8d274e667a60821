#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nimbra::render
{

// A spectrogram picture of a mono signal: time left to right, frequency
// bottom to top on a logarithmic scale (30 Hz up to 20 kHz or Nyquist),
// level in dB as colour from black (-96 dB or less) to white (0 dB).
juce::Image makeSpectrogram (const float* samples, int numSamples, double sampleRate, int width, int height);

// The same with frequency and time labels around it, for a single render.
juce::Image makeLabelledSpectrogram (const float* samples, int numSamples, double sampleRate);

// Writes an image as PNG; an empty string on success, else the message.
juce::String writePng (const juce::File& file, const juce::Image& image);

} // namespace nimbra::render
