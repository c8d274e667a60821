#pragma once

#include "engine/NimbraEngine.h"
#include "processor/UserPresets.h"
#include "state/ParameterCache.h"
#include "state/SequenceState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace nimbra
{
class NimbraAudioProcessorTestAccess;
}

class NimbraAudioProcessor : public juce::AudioProcessor,
                             private juce::AudioProcessorValueTreeState::Listener
{
public:
    NimbraAudioProcessor();
    ~NimbraAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Loads factory program `index` (clamped) and asks the audio thread to
    // reset the engine. Message thread only.
    void loadFactoryPreset (int index);

    // One row of the preset box: a factory program or a user preset file.
    using PresetEntry = nimbra::UserPresets::PresetEntry;

    // The folder that holds the user preset files (not created here).
    juce::File userPresetDirectory() const { return nimbra::UserPresets::defaultDirectory(); }

    // The user preset name if the state came from a user preset file, else
    // the current program's name.
    juce::String currentPresetName();

    const juce::String& getUserPresetName() const noexcept { return userPresetName; }
    void setUserPresetName (const juce::String& name) { userPresetName = name; }

    // The editor clears the guard when the user picks a factory entry.
    bool isRestoredStateGuardSet() const noexcept { return restoredStateGuard; }
    void clearRestoredStateGuard() noexcept { restoredStateGuard = false; }

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }
    nimbra::SequenceState& getSequenceState() noexcept { return sequenceState; }
    const nimbra::ParameterCache& getParameterCache() const noexcept { return parameterCache; }
    nimbra::NimbraEngine& getEngine() noexcept { return engine; }

    bool isEngineResetPending() const noexcept { return engineResetPending.load(); }

private:
    friend class nimbra::NimbraAudioProcessorTestAccess;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void fillParameterCache();

    juce::AudioProcessorValueTreeState parameters;
    nimbra::ParameterCache parameterCache;
    nimbra::SequenceState sequenceState;
    nimbra::NimbraEngine engine;

    int currentProgram = 0;
    std::atomic<bool> engineResetPending { false };
    bool prepared = false;
    bool engineInitialised = false;
    double hostBpm = 120.0;
    std::atomic<bool> restoredStateGuard { false };
    juce::String userPresetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimbraAudioProcessor)
};
