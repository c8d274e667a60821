#pragma once

#include "RenderOptions.h"

#include "processor/NimbraAudioProcessor.h"

#include <optional>

namespace nimbra::render
{

// A factory program by number ("0"-"75") or by name (case-insensitive);
// nothing when there is no such program.
std::optional<int> findProgram (NimbraAudioProcessor& processor, const juce::String& numberOrName);

// Sets one parameter from text: the plain value as a number or, for choices
// and switches, the choice text. An empty string on success, else the message.
juce::String setParameter (NimbraAudioProcessor& processor, const juce::String& id, const juce::String& valueText);

struct SetupResult
{
    juce::String message;        // empty on success
    bool fileProblem = false;    // a file could not be read or is not what it should be

    bool ok() const noexcept { return message.isEmpty(); }
};

// Brings a fresh processor into the sound the options ask for: program,
// preset file or state file, then the filter quality, then the parameter
// overrides.
SetupResult configureProcessor (NimbraAudioProcessor& processor, const RenderOptions& options);

} // namespace nimbra::render
