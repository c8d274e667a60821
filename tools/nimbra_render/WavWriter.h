#pragma once

#include "RenderOptions.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace nimbra::render
{

// Writes the first `channels` channels of `audio` as a WAV file (16- or
// 24-bit PCM, or 32-bit float), replacing an existing file. An empty string
// on success, else the message.
juce::String writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                           int channels, SampleFormat format);

} // namespace nimbra::render
