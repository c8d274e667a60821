// Saving and restoring the processor's complete state.

#include "processor/NimbraAudioProcessor.h"
#include "processor/StateFormat.h"

#include <cmath>

namespace SF = nimbra::StateFormat;

// The parameter children are written into the copy that copyState returns, and the root attributes
// and the one SEQUENCE element are added to it, so the live parameter tree is never changed by
// saving.
void NimbraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    state.setProperty (SF::stateVersion, SF::currentVersion, nullptr);
    state.setProperty (SF::currentProgram, currentProgram, nullptr);
    // The kind is "user" exactly when a user preset name is set; setStateInformation reads it back
    // to decide whether to restore that name or clear it.
    state.setProperty (SF::presetKind, userPresetName.isNotEmpty() ? "user" : "factory", nullptr);
    state.setProperty (SF::presetName, currentPresetName(), nullptr);
    state.setProperty (SF::filterQuality, static_cast<int> (engine.getFilterQuality()), nullptr);

    // A restored document may hold several SEQUENCE elements, of which the
    // first one was read: all of them go, and the pattern is written once.
    for (auto sequence = state.getChildWithName (SF::sequenceType); sequence.isValid();
         sequence = state.getChildWithName (SF::sequenceType))
        state.removeChild (sequence, nullptr);
    // readSnapshot retries until no write is in progress, so the pattern saved is one consistent
    // copy.
    state.appendChild (SF::makeSequenceTree (sequenceState.readSnapshot()), nullptr);

    // If no XML can be made, destData is left as the caller passed it.
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void NimbraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto state = SF::parseStateBlob (data, sizeInBytes);
    // A blob that fails to parse or carries an unsupported version returns here, before anything
    // is changed.
    if (! state.isValid() || ! SF::isSupportedVersion (state))
        return;

    // This must run before replaceState, so that parameters missing from the document take their
    // defaults instead of keeping their current values.
    SF::prepareParameterChildren (state, *this);
    parameters.replaceState (state);

    const auto sequence = state.getChildWithName (SF::sequenceType);
    nimbra::SequenceSnapshot snapshot;
    if (sequence.isValid())
    {
        snapshot = SF::readSequenceTree (sequence);
    }
    else
    {
        // With no SEQUENCE element, the default pattern is used, with its arp pattern taken from
        // the host parameter, rounded and clamped to 0..7: a value of 3.6 gives 4, and 9.2 gives
        // 7.
        snapshot = nimbra::SequenceSnapshot::makeDefault();
        const float pattern = nimbra::ParameterCache::loadFloat (parameterCache.arpPattern);
        snapshot.arpPattern = static_cast<std::uint8_t> (juce::jlimit (0, 7, static_cast<int> (std::lround (pattern))));
    }
    sequenceState.store (snapshot, true);

    engine.setFilterQuality (nimbra::filterQualityFromInt (SF::readInt (state, SF::filterQuality, 1)));
    // The stored program is clamped to the valid range, so a negative value becomes 0.
    currentProgram = juce::jlimit (0, getNumPrograms() - 1, SF::readInt (state, SF::currentProgram, 0));

    if (state.getProperty (SF::presetKind).toString() == "user")
        userPresetName = state.getProperty (SF::presetName).toString().trim();
    else
        userPresetName.clear();

    // Both flags are set only after a restore that got past the checks at the top; an early return
    // leaves them untouched.
    restoredStateGuard = true;
    engineResetPending.store (true);
}
