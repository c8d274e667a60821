// Host parameters into the parameter image, the voice core's derived state
// and the engine members; the sequence pattern copy; the engine reset.

#include "EngineTestSupport.h"
#include "HostParameters.h"

#include "state/SequenceState.h"
#include "voice/InitPatch.h"
#include "voice/resources/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace
{

using nimbra::ParameterCache;
using nimbra::SequenceSnapshot;
using nimbra::SequenceState;
using nimbra::test::EngineRunner;
using nimbra::test::HostParameters;
using nimbra::test::MidiList;
using C = ParameterCache;

// Fixture giving each test a fresh engine with its own host parameter cache attached and applied
// once, so every test starts from the host defaults already written into the part.
class EngineParameters : public ::testing::Test
{
protected:
    EngineParameters()
    {
        // The cache has to be attached before applyParameters, because that call reads host values
        // from it; the same cache object stays attached for the rest of the test.
        engine().setParameterCache (&host.cache);
        engine().applyParameters();
    }

    nimbra::NimbraEngine& engine() { return *runner.engine; }
    ostra::Part& part() { return engine().getPart(); }
    // Reads one byte of the part's parameter image. Addresses above 255 would wrap in the cast,
    // but every address used here is below 160.
    std::uint8_t byteAt (int address) { return part().GetParameter (static_cast<std::uint8_t> (address)); }

    HostParameters host;
    EngineRunner runner;
};

// Checks, per host parameter, the byte that one application writes at its image address. Worked
// examples from the table: a range of -24 is stored as its signed byte 0xE8 (256 - 24), -200
// becomes -128 (0x80), -2.5 rounds to -3 (0xFD), and a sub level of 300 keeps its low 8 bits (300
// - 256 = 44). Bounded fields such as the MIDI channel (20 becomes 16) and the tempo (30 becomes
// 40, 250 becomes 240) are brought into their range instead.
TEST_F (EngineParameters, ImageBytesFromHostValues)
{
    struct Case
    {
        HostParameters::Member parameter;
        float value;
        int address;
        int expected;
    };

    const Case cases[] = {
        { &C::mixBalance, 127, 8, 63 },      // halved
        { &C::mixBalance, 1, 8, 0 },
        { &C::mixBalance, 300, 8, 63 },      // clamped to 127 before halving
        { &C::osc1Range, -24, 2, 0xE8 },     // signed byte
        { &C::osc2Range, 48, 6, 48 },
        { &C::osc2Range, -200, 6, 0x80 },
        { &C::osc1Range, -2.5f, 2, 0xFD },   // halves round away from zero
        { &C::osc1Parameter, 10.5f, 1, 11 },
        { &C::osc1Parameter, std::numeric_limits<float>::quiet_NaN(), 1, 0 },
        { &C::osc1Shape, 40, 0, 34 },
        { &C::osc2Shape, -3, 4, 0 },
        { &C::osc1Option, 20, 3, 13 },
        { &C::osc2Parameter, 200, 5, 127 },
        { &C::osc2Option, 1e12f, 7, 127 },
        { &C::mixSub, 300, 9, 44 },          // plain bytes keep their low 8 bits
        { &C::mixNoise, 63, 10, 63 },
        { &C::mixSubShape, 11, 11, 10 },
        { &C::filterOstraEnv, -128, 14, 0x80 },
        { &C::filterOstraLfo, 500, 15, 127 },
        { &C::portamento, 70, 144, 70 },
        { &C::legato, 1, 145, 1 },
        { &C::midiChannel, 20, 147, 16 },
        { &C::seqMode, 5, 100, 2 },
        { &C::seqTempo, 30, 101, 40 },
        { &C::seqTempo, 250, 101, 240 },
        { &C::seqSwing, 90, 103, 90 },
        { &C::arpPattern, 5, 106, 5 },       // no sequence state: the host value stays
        { &C::arpOctaves, 3, 105, 3 },
        { &C::arpGate, 15, 107, 11 },
    };

    for (const auto& c : cases)
    {
        // The trace names the case, because all cases share the same expectation line.
        SCOPED_TRACE ("address " + std::to_string (c.address) + ", value " + std::to_string (c.value));
        host.set (c.parameter, c.value);
        engine().applyParameters();
        EXPECT_EQ (byteAt (c.address), c.expected);
        // Putting the host value back lets the next case start from the defaults, so no row
        // depends on the rows before it.
        host.restore (c.parameter);
    }

    // Nobody owns the voice allocation byte; the application keeps it at 0.
    part().parameter_image()[148] = 9;
    // The byte is set directly in the image, with no host change, so this shows that the
    // application itself writes 0 to address 148 on every call.
    engine().applyParameters();
    EXPECT_EQ (byteAt (148), 0);
}

// Each modulation row takes three bytes starting at address 32: source, destination and amount, so
// row r, field f sits at 32 + 3 * r + f. Expected here: source 40 becomes 31, destination 30
// becomes 26, an amount of -200 becomes -128 (0x80), and -63 passes through unchanged.
TEST_F (EngineParameters, ModulationRowsAreClampedPerField)
{
    host.cache.modSource[2]->store (40.0f);
    host.cache.modDestination[11]->store (30.0f);
    host.cache.modAmount[4]->store (-200.0f);
    host.cache.modAmount[6]->store (-63.0f);
    host.cache.modAmount[7] = nullptr;  // a missing amount reads as 0
    engine().applyParameters();

    EXPECT_EQ (byteAt (32 + 3 * 2), 31);
    EXPECT_EQ (byteAt (32 + 3 * 11 + 1), 26);
    EXPECT_EQ (byteAt (32 + 3 * 4 + 2), 0x80);
    // The cast reads the stored byte back as signed, so -63 is compared directly rather than as
    // 193.
    EXPECT_EQ (static_cast<std::int8_t> (byteAt (32 + 3 * 6 + 2)), -63);
    EXPECT_EQ (byteAt (32 + 3 * 7 + 2), 0);
    EXPECT_EQ (byteAt (32 + 3 * 8 + 2), 63);  // row 9 default: Env 2 -> VCA
}

// In host-clock mode the tempo byte is written as 0 while the host tempo is kept. When the mode is
// switched off, the next application writes the host tempo (200) back. Swing, MIDI channel and LFO
// sync go into engine members as well as the image.
TEST_F (EngineParameters, HostClockStoresTempoZeroAndSetsTheEngineMembers)
{
    host.set (&C::seqTempo, 200);
    host.set (&C::seqClockMode, 1);
    host.set (&C::seqSwing, 140);
    host.set (&C::midiChannel, 5);
    host.set (&C::lfo1Sync, 1);
    host.set (&C::lfo2Division, 9);
    engine().applyParameters();

    EXPECT_EQ (byteAt (101), 0);
    EXPECT_TRUE (engine().isHostSyncEnabled());
    EXPECT_EQ (byteAt (103), 140);               // the byte keeps the value
    EXPECT_EQ (engine().getSwingAmount(), 127);  // the member is clamped
    EXPECT_EQ (engine().getMidiChannel(), 5);
    EXPECT_TRUE (engine().isLfoSyncEnabled (0));
    EXPECT_FALSE (engine().isLfoSyncEnabled (1));
    EXPECT_EQ (engine().getLfoSyncDivision (0), 3);
    // An LFO 2 division of 9 comes back as 7. LFO 1's division is never set here, so 3 is the host
    // default.
    EXPECT_EQ (engine().getLfoSyncDivision (1), 7);

    host.set (&C::seqClockMode, 0);
    engine().applyParameters();
    EXPECT_EQ (byteAt (101), 200);
    EXPECT_FALSE (engine().isHostSyncEnabled());
}

TEST_F (EngineParameters, CutoffAndResonanceBases)
{
    struct Case
    {
        float cutoff;
        int cutoffByte;
        float resonance;
        int resonanceByte;
    };

    const Case cases[] = {
        { 20000.0f, 127, 0.5f, 32 },
        { 10000.0f, 115, 1.0f, 63 },
        { 5.0f, 0, 0.0f, 0 },
        { 10.0f, 0, 2.0f, 63 },
        { 25000.0f, 127, -1.0f, 0 },
        { std::numeric_limits<float>::infinity(), 0, std::numeric_limits<float>::quiet_NaN(), 0 },
        { 440.0f, 61, 0.15f, 9 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("cutoff " + std::to_string (c.cutoff) + ", resonance " + std::to_string (c.resonance));
        host.set (&C::filterCutoff, c.cutoff);
        host.set (&C::filterResonance, c.resonance);
        engine().applyParameters();
        EXPECT_EQ (byteAt (12), c.cutoffByte);
        EXPECT_EQ (byteAt (13), c.resonanceByte);
    }

    // The filter itself gets the raw value, non-finite ones as 0.
    EXPECT_EQ (engine().getCutoffHz(), 440.0f);
}

// Envelope stages are written from the bytes only when a byte differs from the previous
// application. The stage target is twice the sustain byte: 100 gives 200, 64 gives 128.
TEST_F (EngineParameters, EnvelopesAreRecomputedOnlyWhenAByteChanges)
{
    auto& env1 = part().voice().envelope (0);
    auto& env2 = part().voice().envelope (1);
    const auto* times = ostra::lut_res_env_portamento_increments;

    host.set (&C::env1Sustain, 100);
    engine().applyParameters();
    EXPECT_EQ (env1.stageTarget[ostra::kStageDecay], 200);

    env1.stageIncrement[ostra::kStageSustain] = 5;
    host.set (&C::env1Sustain, 64);
    engine().applyParameters();
    EXPECT_EQ (byteAt (18), 64);
    EXPECT_EQ (env1.stageTarget[ostra::kStageDecay], 128);
    EXPECT_EQ (env1.stageTarget[ostra::kStageSustain], 128);

    // Attack, decay and release increments index the portamento increment table with their bytes.
    // The decay (50) and release (60) values checked here are those the host defaults give.
    host.set (&C::env1Attack, 8);
    engine().applyParameters();
    EXPECT_EQ (env1.stageIncrement[ostra::kStageAttack], times[8]);
    EXPECT_EQ (env1.stageIncrement[ostra::kStageDecay], times[50]);
    EXPECT_EQ (env1.stageIncrement[ostra::kStageRelease], times[60]);
    EXPECT_EQ (env1.stageIncrement[ostra::kStageSustain], 5);  // left alone
    EXPECT_EQ (env2.stageTarget[ostra::kStageSustain], 180);
    EXPECT_EQ (env2.stageIncrement[ostra::kStageDecay], times[40]);

    // Unchanged bytes write nothing.
    env1.stageTarget[ostra::kStageDecay] = 7;
    // Both poked values sit in fields that the applications above wrote. They surviving an
    // application with no host change shows that equal bytes skip the recompute.
    env2.stageIncrement[ostra::kStageAttack] = 9;
    engine().applyParameters();
    EXPECT_EQ (env1.stageTarget[ostra::kStageDecay], 7);
    EXPECT_EQ (env2.stageIncrement[ostra::kStageAttack], 9);
}

// LFO increments come from the LFO increment table indexed by the rate byte. Like the envelopes,
// they are reloaded only when a byte changes.
TEST_F (EngineParameters, LfoRatesAreReloadedOnlyWhenAByteChanges)
{
    host.set (&C::lfo1Rate, 100);
    host.set (&C::lfo2Waveform, 3);
    engine().applyParameters();
    EXPECT_EQ (byteAt (25), 100);
    EXPECT_EQ (part().lfo (0).increment, ostra::lut_res_lfo_increments[100]);
    EXPECT_EQ (part().lfo (1).waveform, 3);

    part().lfo (0).increment = 1234;
    engine().applyParameters();
    EXPECT_EQ (part().lfo (0).increment, 1234);

    // LFO 2's attack is a different byte from LFO 1's rate, yet changing it reloads LFO 1's
    // increment too. The poked 1234 is replaced by the table value.
    host.set (&C::lfo2Attack, 20);
    engine().applyParameters();
    EXPECT_EQ (part().lfo (0).increment, ostra::lut_res_lfo_increments[100]);
}

// The fixture constructor has already applied once, so the explicit reset is what rearms the one
// forced push of the direction.
TEST_F (EngineParameters, ArpeggiatorDirectionIsPushedOnceAfterEveryReset)
{
    // A part whose byte already says "Up" while its step direction still
    // runs downwards.
    const auto desync = [this]
    {
        // SetParameter makes the part step downwards. The raw image write then changes only the
        // byte, leaving the step direction at -1.
        part().SetParameter (ostra::kAddressArpDirection, ostra::kArpDown);
        part().parameter_image()[ostra::kAddressArpDirection] = ostra::kArpUp;
        ASSERT_EQ (part().arp_step_direction(), -1);
    };

    engine().reset();
    desync();
    engine().applyParameters();
    EXPECT_EQ (byteAt (104), ostra::kArpUp);
    EXPECT_EQ (part().arp_step_direction(), 1);

    // Without a reset an equal byte is left alone.
    desync();
    engine().applyParameters();
    EXPECT_EQ (part().arp_step_direction(), -1);

    // A changed direction always goes through.
    host.set (&C::arpDirection, ostra::kArpDown);
    engine().applyParameters();
    EXPECT_EQ (byteAt (104), ostra::kArpDown);
    EXPECT_EQ (part().arp_step_direction(), -1);

    host.set (&C::arpDirection, ostra::kArpUpDown);
    engine().applyParameters();
    EXPECT_EQ (byteAt (104), ostra::kArpUpDown);
    EXPECT_EQ (part().arp_step_direction(), 1);
}

// Adds a sequence state attached to the engine, so applications also copy the pattern, length,
// rotation and groove template from it.
class EngineSequenceCopy : public EngineParameters
{
protected:
    EngineSequenceCopy()
    {
        engine().setSequenceState (&sequence);
    }

    // Builds a default snapshot whose 16 steps hold consecutive notes starting at the given note,
    // with 0x80 | i as each step's second byte. Any block can then be checked for being one whole
    // pattern: its notes must run first, first + 1, and so on.
    SequenceSnapshot patternWithFirstNote (std::uint8_t note)
    {
        auto s = SequenceSnapshot::makeDefault();
        for (std::size_t i = 0; i < 16; ++i)
            s.steps[i] = SequenceSnapshot::stepWord (static_cast<std::uint8_t> (note + i), static_cast<std::uint8_t> (0x80 | i));
        return s;
    }

    SequenceState sequence;
};

// The pattern is copied into the image when the state's version differs from the last one copied.
// Length goes to 108, rotation to 109, the groove template to 102, and step i to the byte pair at
// 110 + 2 * i.
TEST_F (EngineSequenceCopy, CopiesTheWholePatternWhenTheVersionMoves)
{
    auto pattern = patternWithFirstNote (30);
    pattern.length = 9;
    pattern.rotation = 4;
    pattern.grooveTemplate = 3;
    sequence.store (pattern, false);
    engine().applyParameters();

    EXPECT_EQ (byteAt (108), 9);
    EXPECT_EQ (byteAt (109), 4);
    EXPECT_EQ (byteAt (102), 3);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (byteAt (110 + 2 * i), 30 + i);
        EXPECT_EQ (byteAt (111 + 2 * i), 0x80 | i);
    }

    // Same version: the part keeps what it has, even an edit made since.
    part().parameter_image()[108] = 3;
    part().parameter_image()[110] = 99;
    engine().applyParameters();
    EXPECT_EQ (byteAt (108), 3);
    EXPECT_EQ (byteAt (110), 99);

    // An identical store still moves the version and is copied again.
    sequence.store (pattern, false);
    engine().applyParameters();
    EXPECT_EQ (byteAt (108), 9);
    EXPECT_EQ (byteAt (110), 30);
}

TEST_F (EngineSequenceCopy, OutOfRangeFieldsAreBroughtIntoRange)
{
    // Single-field writes leave range checks to their callers.
    sequence.updateAtomic (SequenceState::Field::length, 0, false);
    // Expected after one application: length 0 becomes 1, rotation 18 becomes 2, and groove
    // template 9 becomes 5. A length of 40 later becomes 16.
    sequence.updateAtomic (SequenceState::Field::rotation, 18, false);
    sequence.updateAtomic (SequenceState::Field::grooveTemplate, 9, false);
    engine().applyParameters();
    EXPECT_EQ (byteAt (108), 1);
    EXPECT_EQ (byteAt (109), 2);
    EXPECT_EQ (byteAt (102), 5);

    sequence.updateAtomic (SequenceState::Field::length, 40, false);
    engine().applyParameters();
    EXPECT_EQ (byteAt (108), 16);

    // A template byte above 5 from elsewhere is dropped to 0 by the
    // application even when the pattern is not copied.
    part().parameter_image()[102] = 8;
    engine().applyParameters();
    EXPECT_EQ (byteAt (102), 0);
}

// With the sequence state attached, the arpeggiator pattern byte comes from that state rather than
// from the host, whose 5 is ignored.
TEST_F (EngineSequenceCopy, ArpPatternIsReadOnEveryBlock)
{
    host.set (&C::arpPattern, 5);
    engine().applyParameters();
    EXPECT_EQ (byteAt (106), 1);  // the sequence state's pattern wins

    // storeArpPatternDirect leaves the version unchanged, yet the next application still picks up
    // 3. The arp pattern is read outside the version-gated pattern copy.
    const auto version = sequence.getVersion();
    sequence.storeArpPatternDirect (3);
    ASSERT_EQ (sequence.getVersion(), version);
    engine().applyParameters();
    EXPECT_EQ (byteAt (106), 3);
}

TEST_F (EngineSequenceCopy, ConcurrentWritesNeverTearTheCopy)
{
    const auto a = patternWithFirstNote (10);
    const auto b = patternWithFirstNote (60);
    sequence.store (a, false);
    engine().applyParameters();

    std::atomic<bool> stop { false };
    std::atomic<int> lastWritten { 10 };
    // The writer alternates the two patterns as fast as it can, while the reader below applies and
    // checks blocks for 200 ms.
    std::thread writer ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            sequence.store ((i & 1) != 0 ? b : a, false);
            // lastWritten is updated after each store. Once the writer has been joined, it names
            // the pattern of the final store.
            lastWritten = (i & 1) != 0 ? 60 : 10;
            std::this_thread::yield();
        }
    });

    // A read that meets a write keeps the previous copy: every block sees
    // one whole pattern or the other.
    int tornBlocks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (200);
    while (std::chrono::steady_clock::now() < deadline)
    {
        engine().applyParameters();
        const int first = byteAt (110);
        // A block is whole only if its first note is 10 or 60 and the other 15 steps follow it one
        // by one. Any mix of the two patterns fails this.
        bool whole = first == 10 || first == 60;
        for (int i = 1; i < 16; ++i)
            whole = whole && byteAt (110 + 2 * i) == first + i;
        tornBlocks += whole ? 0 : 1;
    }

    stop = true;
    writer.join();
    EXPECT_EQ (tornBlocks, 0);

    // With no writer left, this application copies the last stored pattern, whose first note
    // lastWritten holds.
    engine().applyParameters();
    EXPECT_EQ (byteAt (110), lastWritten.load());
}

// A note is played so that envelopes, the held stack and LFO phase are all live. Then bytes that
// no host parameter owns are edited directly. The reset must undo all of this without producing
// sound.
TEST_F (EngineParameters, ResetRestoresTheInitialVoiceAndLeavesTheEngineSilent)
{
    host.set (&C::osc1Shape, 5);
    host.set (&C::arpDirection, ostra::kArpUp);
    MidiList note;
    note.noteOn (0, 60);
    runner.run (512, &note);
    runner.runFor (4096);
    ASSERT_FALSE (engine().isDormant());
    ASSERT_GT (part().held_stack().size(), 0);

    // Bytes no host parameter owns, edited from outside.
    part().SetParameter (94, 3);
    part().SetParameter (142, 1);
    part().set_nrpn_number (7);
    part().voice().set_source (ostra::kSourcePitchBend, 0);

    // The image layout checked below: 100 patch bytes from 0, 42 sequence bytes from 100, and 16
    // system bytes from 142.
    engine().reset();

    const std::uint8_t* image = part().parameter_image();
    EXPECT_EQ (std::memcmp (image, &ostra::init_patch, 100), 0);
    EXPECT_EQ (std::memcmp (image + 100, &ostra::init_sequence, 42), 0);
    const std::uint8_t system[16] = { 0, 0, 0, 0, 0, 1, 1, 0, 8, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (std::memcmp (image + 142, system, 16), 0);
    EXPECT_EQ (part().nrpn_number(), 255);
    EXPECT_EQ (part().voice().source (ostra::kSourcePitchBend), 128);
    EXPECT_EQ (part().held_stack().size(), 0);

    // The warm-up block ran on the initial patch: LFO 1 moved one block.
    EXPECT_EQ (part().lfo (0).phase, ostra::lut_res_lfo_increments[ostra::init_patch.lfo[0].rate]);

    // ...and left nothing audible behind.
    for (int e = 0; e < 2; ++e)
    {
        EXPECT_EQ (part().voice().envelope (e).stage, ostra::kStageDead);
        EXPECT_EQ (part().voice().envelope (e).level, 0);
    }
    // The ring holds only its left context after the reset, with no buffered output waiting.
    EXPECT_EQ (engine().getResampleRing().getFill(), nimbra::ResampleRing::leftContext);
    EXPECT_TRUE (engine().isDormant());
    // All 1024 samples must be exactly zero. The runner prefills its buffers with 123.0f, so a
    // sample the engine did not write would also fail.
    for (float s : runner.run (1024))
        ASSERT_EQ (s, 0.0f);

    // The next application puts the host parameters back on top.
    EXPECT_EQ (byteAt (0), 5);
}

// Every audible host parameter changes what a held note sounds like.
TEST (EngineParametersSound, EachParameterChangesTheHeldNote)
{
    // Renders 512 + 8192 = 8704 samples of note 48 from a fresh cache, runner and engine at 48
    // kHz, with one host parameter changed. Nothing carries over between renders.
    const auto render = [] (HostParameters::Member parameter, float value)
    {
        HostParameters host;
        host.set (parameter, value);
        EngineRunner runner (48000.0);
        runner.engine->setParameterCache (&host.cache);
        MidiList note;
        note.noteOn (0, 48);
        std::vector<float> out = runner.run (512, &note);
        const auto rest = runner.runFor (8192);
        out.insert (out.end(), rest.begin(), rest.end());
        return out;
    };

    // RMS over the half-open sample range from..to. The caller must pass to > from.
    const auto rms = [] (const std::vector<float>& x, std::size_t from, std::size_t to)
    {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i)
            sum += static_cast<double> (x[i]) * x[i];
        return std::sqrt (sum / static_cast<double> (to - from));
    };

    // Energy of the first difference: a measure of the high frequencies.
    const auto edge = [] (const std::vector<float>& x)
    {
        double sum = 0.0;
        for (std::size_t i = 1; i < x.size(); ++i)
            sum += static_cast<double> (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        return sum;
    };

    // Shape 1 is the reference sound. Every case is compared against it sample by sample, so each
    // case changes exactly one parameter away from it.
    const auto baseline = render (&C::osc1Shape, 1);
    const std::size_t n = baseline.size();
    ASSERT_GT (rms (baseline, 0, n), 0.01);

    // Deterministic: the same settings give the same samples.
    EXPECT_EQ (render (&C::osc1Shape, 1), baseline);

    struct Case
    {
        const char* name;
        HostParameters::Member parameter;
        float value;
    };

    const Case cases[] = {
        { "osc1.shape", &C::osc1Shape, 6 },
        { "osc2.option", &C::osc2Option, 100 },
        { "filter_cutoff", &C::filterCutoff, 300.0f },
        { "env2.attack", &C::env2Attack, 90 },
        { "mix.noise", &C::mixNoise, 63 },
        { "mix.sub", &C::mixSub, 63 },
        { "master.level", &C::masterLevel, 0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto changed = render (c.parameter, c.value);
        double difference = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            difference += std::abs (static_cast<double> (changed[i]) - baseline[i]);
        // The mean absolute difference per sample must exceed 1% of the baseline RMS for the
        // change to count as audible.
        EXPECT_GT (difference / static_cast<double> (n), 0.01 * rms (baseline, 0, n));

        const std::string name = c.name;
        if (name == "filter_cutoff")
        {
            // A 300 Hz cutoff must at least halve the energy of the first difference, the
            // high-frequency measure, compared with the baseline.
            EXPECT_LT (edge (changed), 0.5 * edge (baseline));
        }
        if (name == "env2.attack")
        {
            // The first 2400 samples are 50 ms at 48 kHz. A slow attack of 90 must at least halve
            // their RMS.
            EXPECT_LT (rms (changed, 0, 2400), 0.5 * rms (baseline, 0, 2400));
        }
        if (name == "master.level")
        {
            // Measured from sample 2048 on, past the note's onset, the level ratio must match 0.3
            // / 0.85. The expected value takes the baseline's master level to be 0.85.
            EXPECT_NEAR (rms (changed, 2048, n) / rms (baseline, 2048, n), 0.3 / 0.85, 0.01);
        }
    }
}

} // namespace
