#pragma once

#include "state/SequenceSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The state document: a "NIMBRA_STATE" tree holding one "PARAM" child per
// host parameter (written by the parameter tree), the program/preset
// attributes of the root and a final "SEQUENCE" child with 16 "STEP"s. The
// same bytes are the host's state blob and a user preset file's content.
namespace nimbra::StateFormat
{

constexpr int currentVersion = 3;

inline const juce::Identifier rootType { "NIMBRA_STATE" };
inline const juce::Identifier stateVersion { "stateVersion" };
inline const juce::Identifier currentProgram { "currentProgram" };
inline const juce::Identifier presetKind { "presetKind" };
inline const juce::Identifier presetName { "presetName" };
inline const juce::Identifier filterQuality { "filterQuality" };
inline const juce::Identifier sequenceType { "SEQUENCE" };
inline const juce::Identifier stepType { "STEP" };
inline const juce::Identifier paramType { "PARAM" };

// An integer attribute read the way stored text converts to an int (leading
// white space, optional sign, digits; anything else reads as 0), or
// `defaultValue` when the attribute is missing.
int readInt (const juce::ValueTree& tree, const juce::Identifier& name, int defaultValue);

// The "SEQUENCE" element for a pattern.
juce::ValueTree makeSequenceTree (const SequenceSnapshot& snapshot);

// The pattern a "SEQUENCE" element describes, with its defaults and clamps.
SequenceSnapshot readSequenceTree (const juce::ValueTree& sequence);

// Whether a document's version is one this build reads (missing means 1).
bool isSupportedVersion (const juce::ValueTree& root);

// Prepares a restored document for the parameter tree: a "PARAM" value that
// is not a finite number becomes 0, and every parameter the document lacks
// gets a "PARAM" child with its default value, so restoring never keeps
// values from before the restore.
void prepareParameterChildren (juce::ValueTree& root, juce::AudioProcessor& processor);

// Unwraps the binary envelope; an invalid tree when the bytes are not a state.
juce::ValueTree parseStateBlob (const void* data, int sizeInBytes);

} // namespace nimbra::StateFormat
