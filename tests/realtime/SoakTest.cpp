// Soak: the whole synthesizer under a long random session. Random MIDI,
// automation of every parameter, program changes, state saves and restores,
// filter quality switches, sample rates from 22.05 to 192 kHz, block sizes
// from 1 to 8192 samples and a play head that appears, disappears, plays,
// stops and jumps. Every output
// sample must be finite, within the output bound and the same on both
// channels; processBlock must never allocate, free or lock; and after
// all-notes-off or all-sound-off the synth must fall silent and go dormant.
//
// NIMBRA_SOAK_SECONDS sets the seconds of audio to render (default 300),
// NIMBRA_SOAK_SEED the seed (printed on every run).

#include "AudioThreadMonitor.h"
#include "EnvironmentNumber.h"
#include "HostPlayHead.h"
#include "RandomAutomation.h"
#include "RandomMidi.h"

#include "processor/NimbraAudioProcessor.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace
{
using nimbra::test::AudioThreadMonitor;
using nimbra::test::environmentNumber;

constexpr int maxBlockSize = 8192;
constexpr double standardRates[] = { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

// After all-notes-off the synth must be dormant within this time: the slowest
// release (envelope 2 at 127 advances its phase by 1 of 65536 per control
// block, at 980.4 blocks a second: 66.8 s) plus the DC blocker's tail (under
// a second).
constexpr double releaseLimitSeconds = 70.0;

// The largest output the chain can produce: the filter's output is limited to
// -8 ... 8 and the amplifier, master and crossfade gains lie within 0 ... 1
// (there is no gain stage after them); the interpolator scales a signal by
// at most the largest absolute sum of a kernel row's taps (a blend of two
// rows cannot exceed the larger one); the DC blocker's impulse response has
// an absolute sum of 1 + (1 - R) * (1 + R + R^2 + ...) = 2.
float outputBound (const nimbra::InterpolationKernel& kernel)
{
    double widest = 0.0;
    for (int r = 0; r < nimbra::InterpolationKernel::rows; ++r)
    {
        double sum = 0.0;
        for (int k = 0; k < nimbra::InterpolationKernel::taps; ++k)
            sum += std::abs (kernel.row (r)[k]);
        widest = std::max (widest, sum);
    }
    return static_cast<float> (8.0 * widest * 2.0 * 1.0001);
}

class SoakSession
{
public:
    explicit SoakSession (std::uint32_t seed)
        : random (seed), performer (seed ^ 0x5bd1e995u), bound (outputBound (processor.getEngine().getSincKernel()))
    {
        events.ensureSize (64 * 1024);
    }

    // One stretch of one to eight seconds at one sample rate, ending in
    // all-notes-off and the check that the synth goes dormant.
    void runSegment()
    {
        rate = uniform (0, 9) < 7 ? standardRates[uniform (0, 7)]
                                  : std::uniform_real_distribution<double> (22050.0, 192000.0) (random);
        processor.prepareToPlay (rate, maxBlockSize);
        ++segments;

        switch (uniform (0, 9))
        {
            case 0:
            case 1:
            case 2: processor.setCurrentProgram (uniform (0, processor.getNumPrograms() - 1)); break;
            case 3: nimbra::test::automateAllParameters (processor, random); break;
            case 4: processor.getStateInformation (savedState); break;
            case 5:
                if (savedState.getSize() > 0)
                    processor.setStateInformation (savedState.getData(), static_cast<int> (savedState.getSize()));
                break;
            default: break;
        }
        switchQuality();
        choosePlayHead();

        const double length = std::uniform_real_distribution<double> (1.0, 8.0) (random);
        for (double played = 0.0; played < length;)
        {
            const int n = blockSize();
            performer.fill (events, n, rate);
            automate (n);
            if (! render (n))
                return;
            played += n / rate;
        }

        expectDormancyAfterRelease();
    }

    void printFigures (double wallSeconds) const
    {
        std::printf ("[ figures  ] %.1f s of audio in %.1f s: %.1fx real time; %lld blocks, %d segments, "
                     "largest |output| %.3f (bound %.2f), slowest dormancy %.2f s after all-notes-off, "
                     "at most %d restarts of the release\n",
                     audioSeconds, wallSeconds, audioSeconds / std::max (wallSeconds, 1.0e-9),
                     static_cast<long long> (blocks), segments, largest, bound, slowestDormancy, mostReleases);
    }

    double audioSeconds = 0.0;

private:
    int uniform (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }
    bool chance (double probability) { return std::uniform_real_distribution<double> (0.0, 1.0) (random) < probability; }

    // Log-uniform over 1 ... 8192, so that short blocks are common.
    int blockSize()
    {
        const double exponent = std::uniform_real_distribution<double> (0.0, std::log2 (static_cast<double> (maxBlockSize))) (random);
        return std::clamp (static_cast<int> (std::exp2 (exponent)), 1, maxBlockSize);
    }

    void switchQuality() { processor.getEngine().setFilterQuality (nimbra::filterQualityFromInt (uniform (0, 2))); }

    // No play head, one without a position, or one that plays or stands at a
    // tempo that is sometimes outside the valid range.
    void choosePlayHead()
    {
        const int kind = uniform (0, 3);
        processor.setPlayHead (kind == 0 ? nullptr : &playHead);
        playHead.hasPosition = kind != 1;
        playHead.playing = kind != 3;
        playHead.hasPpq = chance (0.8);
        playHead.bpm = chance (0.9) ? std::uniform_real_distribution<double> (20.0, 400.0) (random)
                                    : std::uniform_real_distribution<double> (-100.0, 2000.0) (random);
        playHead.ppq = std::uniform_real_distribution<double> (0.0, 1000.0) (random);
    }

    // About twenty parameter moves a second, now and then all of them at
    // once, a filter quality switch or a transport change.
    void automate (int n)
    {
        const double seconds = n / rate;
        for (int k = std::poisson_distribution<int> (20.0 * seconds) (random); --k >= 0;)
            nimbra::test::automateRandomParameter (processor, random);
        if (chance (0.2 * seconds))
            nimbra::test::automateAllParameters (processor, random);
        if (chance (0.5 * seconds))
            switchQuality();
        if (chance (0.3 * seconds))
            playHead.playing = ! playHead.playing;
        if (chance (0.3 * seconds))
            playHead.ppq = std::uniform_real_distribution<double> (0.0, 1000.0) (random);
    }

    // Renders one block with the pending events and checks every sample;
    // false after the first bad one.
    bool render (int n)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
        {
            AudioThreadMonitor::Scope audioThread;
            processor.processBlock (block, events);
        }
        events.clear();

        for (int i = 0; i < n; ++i)
        {
            const float left = block.getSample (0, i);
            const float right = block.getSample (1, i);
            if (! std::isfinite (left) || std::abs (left) > bound || right != left)
            {
                ADD_FAILURE() << "sample " << i << " of a block of " << n << " at " << rate << " Hz after "
                              << audioSeconds << " s: " << left << " / " << right << " (bound " << bound << ")";
                return false;
            }
            largest = std::max (largest, std::abs (left));
        }

        if (processor.getPlayHead() != nullptr)
            playHead.advance (n, rate);
        audioSeconds += n / rate;
        ++blocks;
        return true;
    }

    void setPlain (const juce::String& id, int value)
    {
        auto* parameter = processor.getParameterTree().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (value)));
    }

    // Random settings can legitimately keep the voice sounding without a key:
    // the audio signal as a matrix source, a matrix slot or an LFO in its
    // envelope-master mode retriggering envelope 2, a VCA fed by something
    // other than envelope 2, and the step sequencer following a running host
    // clock. Those are put back to their defaults first; everything else
    // stays as the session left it. Then the pedal is released and
    // all-notes-off (or all-sound-off) is sent on every channel. From then on
    // envelope 2 may only release or be dead: nothing may start it again. A
    // sequencer note that outlived the change of mode is stopped by its gate
    // and releases the voice once more (from its present level), so the
    // time to dormancy counts from the last start of the release.
    void expectDormancyAfterRelease()
    {
        for (int row = 1; row <= nimbra::numModulationRows; ++row)
        {
            const auto i = static_cast<std::size_t> (row - 1);
            setPlain (nimbra::modRowSourceId (row), nimbra::kModRowDefaultSource[i]);
            setPlain (nimbra::modRowDestinationId (row), nimbra::kModRowDefaultDestination[i]);
            setPlain (nimbra::modRowAmountId (row), nimbra::kModRowDefaultAmount[i]);
        }
        setPlain ("seq.mode", 0);
        setPlain ("lfo1.retrigger", 0);
        setPlain ("lfo2.retrigger", 0);
        if (! render (512))
            return;

        const auto& engine = processor.getEngine();
        const auto& envelope = engine.getPart().voice().envelope (1);
        performer.releaseEverything (events, uniform (0, 511), chance (0.5));
        double waited = 0.0;
        double sinceRelease = 0.0;
        int releases = 0;
        int previousPhase = -1;
        while (! engine.isDormant() && sinceRelease < releaseLimitSeconds && waited < 4.0 * releaseLimitSeconds)
        {
            if (! render (512))
                return;
            waited += 512 / rate;
            sinceRelease += 512 / rate;

            ASSERT_TRUE (envelope.stage == ostra::kStageRelease || envelope.stage == ostra::kStageDead)
                << "envelope 2 in stage " << static_cast<int> (envelope.stage) << " " << waited
                << " s after all-notes-off at " << rate << " Hz";
            if (envelope.stage == ostra::kStageRelease && envelope.phase < previousPhase)
            {
                sinceRelease = 0.0;
                ++releases;
            }
            previousPhase = envelope.stage == ostra::kStageRelease ? envelope.phase : -1;
        }
        ASSERT_TRUE (engine.isDormant())
            << "still sounding " << waited << " s after all-notes-off at " << rate << " Hz, " << sinceRelease
            << " s after the release restarted (" << releases << " restarts): envelope 2 in stage "
            << static_cast<int> (envelope.stage) << " at phase " << envelope.phase << " + " << envelope.increment
            << " per block, VCA level " << static_cast<int> (engine.getPart().voice().vca_level()) << ", "
            << (engine.isDraining() ? "draining" : engine.isTailActive() ? "in the tail" : "rendering");
        mostReleases = std::max (mostReleases, releases);
        slowestDormancy = std::max (slowestDormancy, waited);

        for (int k = 0; k < 8; ++k)
        {
            const int n = blockSize();
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
            if (! render (n))
                return;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (block.getSample (c, i), 0.0f) << "dormant output at sample " << i;
        }
    }

    NimbraAudioProcessor processor;
    std::mt19937 random;
    nimbra::test::RandomMidi performer;
    nimbra::test::HostPlayHead playHead;
    juce::AudioBuffer<float> buffer { 2, maxBlockSize };
    juce::MidiBuffer events;
    juce::MemoryBlock savedState;
    const float bound;
    double rate = 48000.0;
    std::int64_t blocks = 0;
    int segments = 0;
    float largest = 0.0f;
    double slowestDormancy = 0.0;
    int mostReleases = 0;
};

TEST (Soak, RandomSessionStaysFiniteBoundedRealTimeSafeAndFallsSilent)
{
    const double seconds = environmentNumber ("NIMBRA_SOAK_SECONDS", 300.0);
    const auto seed = static_cast<std::uint32_t> (environmentNumber ("NIMBRA_SOAK_SEED", 20261216.0));
    std::printf ("[ settings ] NIMBRA_SOAK_SEED=%u NIMBRA_SOAK_SECONDS=%g\n", seed, seconds);
    std::fflush (stdout);

    SoakSession session (seed);
    AudioThreadMonitor::reset();
    const auto start = std::chrono::steady_clock::now();
    while (session.audioSeconds < seconds && ! testing::Test::HasFailure())
        session.runSegment();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    session.printFigures (wall.count());

    const auto counts = AudioThreadMonitor::counts();
    EXPECT_EQ (counts.total(), 0) << counts.allocations << " allocations, " << counts.frees << " frees, "
                                  << counts.locks << " lock acquisitions in processBlock; the first:\n"
                                  << AudioThreadMonitor::firstOffence();
}

} // namespace
