/*
 * Tests the processor's factory programs. It checks their count and names against the expected
 * list, and how setCurrentProgram and loadFactoryPreset clamp an index. It covers how the
 * restored-state guard and the pending engine reset interact with program changes, preparation and
 * blocks. Most checks compare every ranged parameter with its default plus a map of expected
 * changes. One test drives the engine part through MIDI to show that a pending reset clears held
 * notes, latch, the step clock and MIDI-edited parameters when the processor is prepared again.
 * Raw patch conversion and validation and the arp pattern parameter's route into the sequence
 * state are checked too.
 */
#include "ProcessorTestSupport.h"
#include "common/ExpectedProgramNames.h"

#include "processor/ApvtsFactoryPresets.h"
#include "processor/FactoryCatalogues.h"

#include <functional>

using namespace nimbra::test;

namespace
{
class ProgramsTest : public ::testing::Test
{
protected:
    NimbraAudioProcessor processor;
};

// Differences from the defaults that a program is expected to make.
void expectDefaultsExcept (NimbraAudioProcessor& p, const std::map<juce::String, float>& changes)
{
    // Starts from every default and overlays the expected changes, so any parameter not named must
    // still sit at its default. The tolerance is relative above magnitude 1: for filter_cutoff 600
    // it allows 0.6, while below 1 it is a flat 0.001.
    auto expected = defaultValues (p);
    for (const auto& [id, value] : changes)
        expected[id] = value;
    for (const auto& [id, value] : allValues (p))
        EXPECT_NEAR (value, expected[id], 1e-3f * std::max (1.0f, std::abs (expected[id]))) << id;
}
} // namespace

TEST_F (ProgramsTest, NewProcessorIsOnSawBass)
{
    // A new processor starts on program 0 with an engine reset already pending.
    EXPECT_EQ (processor.getNumPrograms(), 76);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Saw Bass");
    EXPECT_EQ (processor.currentPresetName(), "Saw Bass");
    EXPECT_TRUE (processor.isEngineResetPending());
    // Only these parameters may differ from their defaults on Saw Bass.
    expectDefaultsExcept (processor, { { "osc1.shape", 1 }, { "osc2.shape", 1 }, { "osc2.range", -12 },
                                       { "mix.sub", 64 }, { "env2.attack", 0 }, { "env2.decay", 40 },
                                       { "env2.sustain", 100 }, { "env2.release", 40 }, { "filter_cutoff", 600 },
                                       { "filter_resonance", 0.35f }, { "filter_env_amount", 0.55f },
                                       { "filter_key_tracking", 0.4f } });
}

TEST_F (ProgramsTest, ProgramNamesFollowTheCatalogues)
{
    for (int i = 0; i < 76; ++i)
        EXPECT_EQ (processor.getProgramName (i), juce::String (nimbra::test::expectedProgramNames[i])) << i;
    // Indices outside 0..75 give an empty name rather than being clamped, unlike
    // setCurrentProgram.
    EXPECT_EQ (processor.getProgramName (76), "");
    EXPECT_EQ (processor.getProgramName (-1), "");
}

TEST_F (ProgramsTest, SetCurrentProgramClampsAndIgnoresTheCurrentOne)
{
    // Out-of-range indices clamp: -5 becomes 0 and 200 becomes 75, the last of the 76 programs.
    processor.setCurrentProgram (-5);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    processor.setCurrentProgram (200);
    EXPECT_EQ (processor.getCurrentProgram(), 75);
    EXPECT_EQ (processor.currentPresetName(), "Vowel drone");

    processor.setUserPresetName ("My Pad");
    // Selecting the program that is already current changes nothing, so the user preset name set
    // on top of it survives and becomes the displayed name.
    processor.setCurrentProgram (75);
    EXPECT_EQ (processor.getUserPresetName(), "My Pad");
    EXPECT_EQ (processor.currentPresetName(), "My Pad");

    // A real change clears the user name and loads that program's values.
    processor.setCurrentProgram (1);
    EXPECT_TRUE (processor.getUserPresetName().isEmpty());
    EXPECT_EQ (plainValue (processor, "osc1.parameter"), 64.0f);
}

TEST_F (ProgramsTest, RestoredStateGuardKeepsParametersUntilTheNextPrepare)
{
    processor.setCurrentProgram (3);
    const auto blob = saveState (processor);
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    processor.setUserPresetName ("Restored");

    // While the guard set by the restore is active, a program change updates the index and clears
    // the user name but leaves the parameters as restored.
    processor.setCurrentProgram (7);
    EXPECT_EQ (processor.getCurrentProgram(), 7);
    EXPECT_TRUE (processor.getUserPresetName().isEmpty());
    EXPECT_EQ (plainValue (processor, "osc1.shape"), 4.0f) << "program 7 must not have been loaded";

    processor.prepareToPlay (48000.0, 256);
    // Preparing cleared the guard. Program 7 is still current, so the detour through 2 makes the
    // next call a real change that loads it.
    processor.setCurrentProgram (2);
    processor.setCurrentProgram (7);
    EXPECT_EQ (plainValue (processor, "osc1.shape"), 23.0f);
    EXPECT_EQ (plainValue (processor, "mix.noise"), 100.0f);
}

TEST_F (ProgramsTest, RestoredStateGuardEndsWithTheNextBlock)
{
    // As an LV2 host does after every activation: restore while prepared.
    processor.prepareToPlay (48000.0, 64);
    // Here the restore comes after preparation, so only the next processed block can clear the
    // guard.
    processor.setCurrentProgram (3);
    const auto blob = saveState (processor);
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    ASSERT_TRUE (processor.isRestoredStateGuardSet());

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_FALSE (processor.isRestoredStateGuardSet());

    // Program 3 is current, so this is a real change and it loads program 7 in full.
    processor.setCurrentProgram (7);
    EXPECT_EQ (plainValue (processor, "osc1.shape"), 23.0f);
}

TEST_F (ProgramsTest, LoadingResetsEverythingAndRequestsAnEngineReset)
{
    setPlainValue (processor, "seq.tempo", 200);
    setPlainValue (processor, "mod.row3.amount", -40);
    processor.getSequenceState().writeStep (4, 1, 2, false);
    // This block consumes the reset pending since construction, so the check below sees a fresh
    // request.
    runOneBlock (processor);
    ASSERT_FALSE (processor.isEngineResetPending());

    // An index below range clamps to 0 and loads it even though 0 is already current, unlike
    // setCurrentProgram. Tempo, modulation amounts and the sequence all return to their defaults.
    processor.loadFactoryPreset (-3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.isEngineResetPending());
    EXPECT_EQ (plainValue (processor, "seq.tempo"), 120.0f);
    EXPECT_EQ (plainValue (processor, "mod.row3.amount"), 0.0f);
    EXPECT_EQ (processor.getSequenceState().readSnapshot(), nimbra::SequenceSnapshot::makeDefault());

    processor.loadFactoryPreset (1000);
    EXPECT_EQ (processor.getCurrentProgram(), 75);
}

// A host that reloads a project into an existing instance releases it,
// restores a state or changes the program, and prepares it again. The
// restored sound starts from a clean engine, as after the first preparation:
// no held or latched notes, no running step clock, no bytes edited by MIDI.
// Without a pending reset, preparing again keeps the voice as it is.
TEST_F (ProgramsTest, PreparingAgainCarriesOutAPendingEngineReset)
{
    processor.setCurrentProgram (3);
    const auto blob = saveState (processor);

    // Each case runs on its own processor. resets tells whether the change must leave a pending
    // reset for the next prepare to carry out.
    struct Case
    {
        const char* name;
        std::function<void (NimbraAudioProcessor&)> change;
        bool resets;
    };
    const Case cases[] = {
        { "state restore", [&blob] (NimbraAudioProcessor& p) { p.setStateInformation (blob.getData(), static_cast<int> (blob.getSize())); }, true },
        { "program change", [] (NimbraAudioProcessor& p) { p.setCurrentProgram (5); }, true },
        { "nothing", [] (NimbraAudioProcessor&) {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NimbraAudioProcessor p;
        setPlainValue (p, "seq.mode", 1);  // the arpeggiator's clock runs while a key is held
        p.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // The first block consumes the reset pending from construction.
        p.processBlock (buffer, midi);

        auto& part = p.getEngine().getPart();
        // Parameter 94 must start away from 20, or a reset could not be told apart from the MIDI
        // write.
        const auto initialOperand = part.GetParameter (94);
        ASSERT_NE (initialOperand, 20);

        // A held key under the pedal, and the first operator's operand set
        // through the parameter-number protocol.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
        // Controller 64 at 127 is the sustain pedal. Controllers 99 and 98 select parameter number
        // 94 with a high byte of 0, and 6 and 38 send data 0 and 20.
        for (const auto& [number, value] : { std::pair { 64, 127 }, { 99, 0 }, { 98, 94 }, { 6, 0 }, { 38, 20 } })
            midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 1);
        p.processBlock (buffer, midi);
        // The note under the pedal is held and latched, and with seq.mode 1 the step clock runs.
        ASSERT_EQ (part.held_stack().size(), 1);
        ASSERT_TRUE (part.latched());
        ASSERT_TRUE (part.running());
        ASSERT_EQ (part.GetParameter (94), 20);

        // Same order as a host reload: release, change, prepare with another rate and block size,
        // then process a block with no MIDI.
        p.releaseResources();
        c.change (p);
        p.prepareToPlay (44100.0, 512);
        midi.clear();
        p.processBlock (buffer, midi);

        // With a reset, every trace of the MIDI is gone and parameter 94 is back to its first
        // value. Without one, all of it remains. In both cases no reset stays pending after the
        // block.
        EXPECT_EQ (part.held_stack().size(), c.resets ? 0 : 1);
        EXPECT_EQ (part.latched(), ! c.resets);
        EXPECT_EQ (part.running(), ! c.resets);
        EXPECT_EQ (part.GetParameter (94), c.resets ? initialOperand : 20);
        EXPECT_FALSE (p.isEngineResetPending());
    }
}

TEST_F (ProgramsTest, EveryProgramLoadsWithinParameterRanges)
{
    for (int i = 0; i < processor.getNumPrograms(); ++i)
    {
        // Every one of the programs must leave each parameter's normalised value within 0..1.
        processor.loadFactoryPreset (i);
        for (auto* parameter : processor.getParameters())
        {
            const float v = parameter->getValue();
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << i;
        }
    }
}

TEST_F (ProgramsTest, RawPatchFollowConvertsItsBytes)
{
    // Program 12's values come from converting a raw patch's bytes into plain parameter values.
    processor.loadFactoryPreset (12);
    EXPECT_EQ (processor.currentPresetName(), "Follow!");
    EXPECT_EQ (plainValue (processor, "osc1.shape"), 9.0f);
    EXPECT_EQ (plainValue (processor, "osc2.range"), -12.0f);
    EXPECT_EQ (plainValue (processor, "mix.balance"), 96.0f);
    // The cutoff goes through a non-linear byte mapping, so it is compared with a tolerance.
    EXPECT_NEAR (plainValue (processor, "filter_cutoff"), 234.1f, 0.1f);
    EXPECT_NEAR (plainValue (processor, "filter_resonance"), 51.0f / 63.0f, 1e-6f);
    EXPECT_EQ (plainValue (processor, "filter.ostra_env"), 32.0f);
    EXPECT_EQ (plainValue (processor, "env1.attack"), 111.0f);
    EXPECT_EQ (plainValue (processor, "lfo1.retrigger"), 0.0f);
    EXPECT_EQ (plainValue (processor, "mod.row6.source"), 10.0f);
    EXPECT_EQ (plainValue (processor, "mod.row9.amount"), 63.0f);
    EXPECT_EQ (plainValue (processor, "filter_env_amount"), 0.0f);
    EXPECT_EQ (plainValue (processor, "filter_key_tracking"), 0.5f);
}

TEST (RawPatch, CutoffBytesAndValidation)
{
    using namespace nimbra::ApvtsFactoryPresets;
    // Byte 0 maps to about 13 Hz and 96 to about 3.3 kHz, while 127 and any higher byte saturate
    // at 20 kHz.
    EXPECT_NEAR (rawPatchCutoffHz (0), 13.04f, 0.01f);
    EXPECT_NEAR (rawPatchCutoffHz (96), 3337.0f, 1.0f);
    EXPECT_EQ (rawPatchCutoffHz (127), 20000.0f);
    EXPECT_EQ (rawPatchCutoffHz (255), 20000.0f);

    // A zeroed patch is accepted only with a suitable byte 91: 0x21 and 0x25 pass, 0x20 does not.
    std::uint8_t patch[nimbra::kRawPatchSize] = {};
    patch[91] = 0x21;
    EXPECT_TRUE (isValidRawPatch (patch));
    patch[91] = 0x25;
    EXPECT_TRUE (isValidRawPatch (patch));
    patch[91] = 0x20;
    EXPECT_FALSE (isValidRawPatch (patch));
    patch[91] = 0x21;
    // Byte 23 at 128 rejects the patch, while byte 24 at 200 does not.
    patch[23] = 128;
    EXPECT_FALSE (isValidRawPatch (patch));
    patch[23] = 0;
    patch[24] = 200; // LFO bytes are clamped by their parameters, not rejected
    EXPECT_TRUE (isValidRawPatch (patch));
}

TEST_F (ProgramsTest, RejectedRawPatchLeavesDefaults)
{
    std::uint8_t patch[nimbra::kRawPatchSize] = {};
    patch[0] = 5;
    patch[12] = 200; // cutoff byte out of range
    patch[91] = 0x21;
    // applyRawPatch reports the rejection, and osc1.shape keeps Saw Bass's 1 rather than a value
    // from the patch.
    EXPECT_FALSE (nimbra::ApvtsFactoryPresets::applyRawPatch (patch, processor.getParameterTree()));
    EXPECT_EQ (plainValue (processor, "osc1.shape"), 1.0f);
}

TEST_F (ProgramsTest, ArpPatternParameterReachesTheSequenceStateWithoutAVersionChange)
{
    auto& sequence = processor.getSequenceState();
    const auto version = sequence.getVersion();
    // The parameter stores the pattern straight into the sequence state. Both the atomic load and
    // a snapshot see 5, yet the version stays put.
    setPlainValue (processor, "arp.pattern", 5);
    EXPECT_EQ (sequence.loadArpPattern(), 5);
    EXPECT_EQ (sequence.readSnapshot().arpPattern, 5);
    EXPECT_EQ (sequence.getVersion(), version);
}
