// Fuzz target: the audio engine driven by arbitrary host behaviour.
//
// The input is read as a little program of host actions: parameter writes
// (in range, out of range and non-finite), MIDI bytes of any kind at any
// position, blocks of 0 to 8192 samples with 0 to 3 channels, re-preparation
// at odd sample rates, filter-quality switches (including invalid bytes),
// engine resets, transport changes and sequence pattern writes. Every output
// sample of every channel must be finite; anything else aborts, and so do
// crashes, sanitizer reports and hangs (libFuzzer's -timeout).

#include "engine/NimbraEngine.h"
#include "engine/HostParameters.h"
#include "state/SequenceState.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using nimbra::ParameterCache;
using Member = ParameterCache::Value ParameterCache::*;

// Each entry selects one Value field of a ParameterCache, so the same table reaches the slots of
// both the shared cache and a fresh default one; its 52 entries are the parameters with names of
// their own.
constexpr Member namedParameters[] = {
    &ParameterCache::masterLevel,     &ParameterCache::osc1Shape,       &ParameterCache::osc1Parameter,
    &ParameterCache::osc1Range,       &ParameterCache::osc1Option,      &ParameterCache::osc2Shape,
    &ParameterCache::osc2Parameter,   &ParameterCache::osc2Range,       &ParameterCache::osc2Option,
    &ParameterCache::mixBalance,      &ParameterCache::mixSub,          &ParameterCache::mixNoise,
    &ParameterCache::mixSubShape,     &ParameterCache::env1Attack,      &ParameterCache::env1Decay,
    &ParameterCache::env1Sustain,     &ParameterCache::env1Release,     &ParameterCache::env2Attack,
    &ParameterCache::env2Decay,       &ParameterCache::env2Sustain,     &ParameterCache::env2Release,
    &ParameterCache::lfo1Waveform,    &ParameterCache::lfo1Rate,        &ParameterCache::lfo1Attack,
    &ParameterCache::lfo1Retrigger,   &ParameterCache::lfo1Sync,        &ParameterCache::lfo1Division,
    &ParameterCache::lfo2Waveform,    &ParameterCache::lfo2Rate,        &ParameterCache::lfo2Attack,
    &ParameterCache::lfo2Retrigger,   &ParameterCache::lfo2Sync,        &ParameterCache::lfo2Division,
    &ParameterCache::portamento,      &ParameterCache::legato,          &ParameterCache::midiChannel,
    &ParameterCache::seqMode,         &ParameterCache::seqTempo,        &ParameterCache::seqSwing,
    &ParameterCache::seqClockMode,    &ParameterCache::seqGate,         &ParameterCache::arpDirection,
    &ParameterCache::arpPattern,      &ParameterCache::arpOctaves,      &ParameterCache::arpGate,
    &ParameterCache::filterCutoff,    &ParameterCache::filterResonance, &ParameterCache::filterEnvAmount,
    &ParameterCache::filterKeyTracking, &ParameterCache::filterModAmount, &ParameterCache::filterOstraEnv,
    &ParameterCache::filterOstraLfo,
};
constexpr int numNamed = static_cast<int> (sizeof (namedParameters) / sizeof (namedParameters[0]));
// The 36 extra indices are 3 modulation arrays of 12 slots each, which parameterSlot decodes,
// giving 88 indices in all.
constexpr int numParameters = numNamed + 36;

// Index 0-51 reads the table. Above that, (index - 52) / 12 picks source, destination or amount,
// and the remainder picks the slot: index 77 gives 25, so modAmount[1]. Callers keep the index in
// 0..numParameters-1.
std::atomic<float>* parameterSlot (ParameterCache& cache, int index)
{
    if (index < numNamed)
        return cache.*(namedParameters[index]);
    const auto k = static_cast<std::size_t> ((index - numNamed) % 12);
    switch ((index - numNamed) / 12)
    {
        case 0: return cache.modSource[k];
        case 1: return cache.modDestination[k];
        default: return cache.modAmount[k];
    }
}

// Values a host or a broken automation lane might send: mostly plausible
// integers, sometimes anything at all.
float fuzzedValue (FuzzedDataProvider& in)
{
    // Cases 5 to 7 all fall to the integer branch, so it is drawn three times as often as each of
    // the other kinds.
    switch (in.ConsumeIntegralInRange<int> (0, 7))
    {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return in.ConsumeBool() ? std::numeric_limits<float>::infinity()
                                        : -std::numeric_limits<float>::infinity();
        case 2: return in.ConsumeFloatingPoint<float>();
        case 3: return in.ConsumeFloatingPointInRange<float> (0.0f, 1.0f);
        case 4: return in.ConsumeFloatingPointInRange<float> (10.0f, 20000.0f);
        default: return static_cast<float> (in.ConsumeIntegralInRange<int> (-300, 300));
    }
}

double fuzzedRate (FuzzedDataProvider& in)
{
    constexpr double common[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    // Case 0 reaches zero, negative and sub-2 Hz rates, and case 3 gives non-finite ones. Cases 4
    // and 5 both pick one of the seven common rates.
    switch (in.ConsumeIntegralInRange<int> (0, 5))
    {
        case 0: return in.ConsumeFloatingPointInRange<double> (-10.0, 2.0);
        case 1: return in.ConsumeFloatingPointInRange<double> (2.0, 8000.0);
        case 2: return in.ConsumeFloatingPointInRange<double> (8000.0, 400000.0);
        case 3: return in.ConsumeBool() ? std::numeric_limits<double>::quiet_NaN()
                                        : std::numeric_limits<double>::infinity();
        default: return common[in.ConsumeIntegralInRange<int> (0, 6)];
    }
}

// Internal samples the engine runs per host sample at `rate` (unusable rates
// run at the 44.1 kHz ratio), at least 1.
double workPerHostSample (double rate)
{
    // Non-finite rates and any rate at or below 1 fall back to 44100. For example, 48000 gives
    // about 0.817, which the max raises to 1; 8000 gives about 4.90; NaN gives about 0.889, raised
    // to 1.
    const double usable = (std::isfinite (rate) && rate > 1.0) ? rate : 44100.0;
    return std::max (1.0, 39215.686274509804 / usable);
}

// One block's MIDI: raw messages of 0 to 4 bytes at any position.
class FuzzedMidi : public nimbra::MidiInput
{
public:
    // Refills the stored messages for one block and rewinds the read cursor, so next() hands out
    // this block's messages from the first. Half the time up to 8 messages are wanted, otherwise
    // up to 700. The loop stops early once the input runs out, so count can be lower.
    void fill (FuzzedDataProvider& in, int numSamples)
    {
        count = 0;
        const int wanted = in.ConsumeBool() ? in.ConsumeIntegralInRange<int> (0, 8)
                                            : in.ConsumeIntegralInRange<int> (0, maxMessages);
        for (int m = 0; m < wanted && in.remaining_bytes() > 0; ++m)
        {
            auto& message = messages[static_cast<std::size_t> (count++)];
            // Zero-byte messages are kept and reach the engine as empty events; a size of at most
            // 4 never goes past the bytes array.
            message.size = in.ConsumeIntegralInRange<int> (0, 4);
            for (int b = 0; b < message.size; ++b)
                message.bytes[static_cast<std::size_t> (b)] = in.ConsumeIntegral<std::uint8_t>();
            // Mostly musical: a status byte first and data bytes after it.
            if (message.size > 0 && in.ConsumeBool())
                message.bytes[0] |= 0x80;
            // One message in 16 gets any 32-bit position, which can be negative or past the block
            // end. The rest land inside the block, or at 0 when the block has no samples.
            if (in.ConsumeIntegralInRange<int> (0, 15) == 0)
                message.position = in.ConsumeIntegral<std::int32_t>();
            else
                message.position = in.ConsumeIntegralInRange<int> (0, std::max (0, numSamples - 1));
        }
        cursor = 0;
    }

    bool next (nimbra::MidiInputEvent& event) noexcept override
    {
        if (cursor >= count)
            return false;
        // event.data points into this object's own array, so it stays valid until the next fill.
        const auto& m = messages[static_cast<std::size_t> (cursor++)];
        event.samplePosition = m.position;
        event.data = m.bytes.data();
        event.size = m.size;
        return true;
    }

private:
    static constexpr int maxMessages = 700;  // more than the engine keeps per block

    struct Message
    {
        std::int32_t position = 0;
        std::array<std::uint8_t, 4> bytes {};
        std::int32_t size = 0;
    };

    std::array<Message, maxMessages> messages {};
    int count = 0;
    int cursor = 0;
};

[[noreturn]] void fail (const char* what, int channel, int sample, float value)
{
    std::fprintf (stderr, "engine fuzz: %s (channel %d, sample %d, value %g)\n", what, channel, sample,
                  static_cast<double> (value));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);

    // These are created on the first input and reused by every later one; only their contents are
    // reset below.
    static nimbra::test::HostParameters* parameters = nullptr;
    static nimbra::SequenceState* sequence = nullptr;
    static FuzzedMidi* midi = nullptr;
    if (parameters == nullptr)
    {
        parameters = new nimbra::test::HostParameters();
        sequence = new nimbra::SequenceState();
        midi = new FuzzedMidi();
    }

    // Every input starts from the defaults and a fresh engine, so that a
    // failure reproduces from its input alone.
    nimbra::test::HostParameters fresh;
    // Copies every one of the 88 slots from a freshly built HostParameters, which undoes the
    // writes left by the previous input.
    for (int p = 0; p < numParameters; ++p)
        parameterSlot (parameters->cache, p)->store (parameterSlot (fresh.cache, p)->load());
    sequence->store (nimbra::SequenceSnapshot::makeDefault(), false);

    // The engine itself is new for each input and reads parameters and the sequence through the
    // shared objects.
    auto engine = std::make_unique<nimbra::NimbraEngine>();
    engine->setParameterCache (&parameters->cache);
    engine->setSequenceState (sequence);
    // A true first bool starts at 48 kHz. Otherwise the first prepareToPlay already gets any
    // fuzzed rate, including non-finite and negative ones.
    const double firstRate = in.ConsumeBool() ? 48000.0 : fuzzedRate (in);
    engine->prepareToPlay (firstRate, true);
    double work = workPerHostSample (firstRate);

    std::array<std::vector<float>, 3> storage;
    std::array<float*, 3> pointers {};
    nimbra::HostTransport transport;
    // Action 4 sets this, and only the next rendered block receives it before it is cleared;
    // several requests before one block count as one.
    bool resetRequested = false;

    // Bounds the work per input so that the fuzzer keeps its pace: at very
    // low host rates one host sample stands for many internal samples.
    double samplesLeft = 65536.0;

    while (in.remaining_bytes() > 0 && samplesLeft > 0)
    {
        // There are ten equally likely choices: 0 and 1 write a parameter, 2 re-prepares, 3
        // switches filter quality, 4 requests a reset, 5 changes the transport, 6 edits the
        // sequence, and 7 to 9 render a block.
        switch (in.ConsumeIntegralInRange<int> (0, 9))
        {
            case 0:
            case 1:
            {
                const int index = in.ConsumeIntegralInRange<int> (0, numParameters - 1);
                parameterSlot (parameters->cache, index)->store (fuzzedValue (in));
                break;
            }
            case 2:
            {
                const double rate = fuzzedRate (in);
                // Only one re-preparation in 8 passes true as the second argument, whereas the
                // first preparation always passed true.
                engine->prepareToPlay (rate, in.ConsumeIntegralInRange<int> (0, 7) == 0);
                work = workPerHostSample (rate);
                break;
            }
            case 3:
                // Any byte is cast straight to FilterQuality, so values that name no enumerator
                // reach the engine as well.
                engine->setFilterQuality (static_cast<nimbra::FilterQuality> (in.ConsumeIntegral<std::uint8_t>()));
                break;
            case 4:
                resetRequested = true;
                break;
            case 5:
                transport.playing = in.ConsumeBool();
                // The processor hands over a tempo in 20-400 and only finite,
                // non-negative positions.
                transport.bpm = in.ConsumeFloatingPointInRange<double> (20.0, 400.0);
                // hasPpqPosition is drawn on its own, so a position is stored even when the flag
                // says there is none. Half the positions stay below 10000 and the rest reach up to
                // 1e12.
                transport.hasPpqPosition = in.ConsumeBool();
                transport.ppqPosition = in.ConsumeBool() ? in.ConsumeFloatingPointInRange<double> (0.0, 10000.0)
                                                         : in.ConsumeFloatingPointInRange<double> (0.0, 1.0e12);
                break;
            case 6:
            {
                // Field 4 writes a whole step; fields 0 to 3 set one field within the bounds given
                // in low and high.
                const int field = in.ConsumeIntegralInRange<int> (0, 4);
                if (field == 4)
                {
                    // The step index runs from -2 to 17 without clamping, and both bytes take any
                    // value.
                    sequence->writeStep (in.ConsumeIntegralInRange<int> (-2, 17), in.ConsumeIntegral<std::uint8_t>(),
                                         in.ConsumeIntegral<std::uint8_t>(), false);
                }
                else
                {
                    // Callers clamp a single field, as the editor does.
                    constexpr std::uint8_t low[] = { 1, 0, 0, 0 };
                    constexpr std::uint8_t high[] = { 16, 15, 5, 15 };
                    sequence->updateAtomic (static_cast<nimbra::SequenceState::Field> (field),
                                            in.ConsumeIntegralInRange<std::uint8_t> (low[field], high[field]), false);
                }
                break;
            }
            default:
            {
                // Case 0 gives up to 8192 samples, case 1 counts from -2 to 16 so that empty and
                // negative blocks occur, and cases 2 and 3 give 1 to 1024.
                int numSamples = 0;
                switch (in.ConsumeIntegralInRange<int> (0, 3))
                {
                    case 0: numSamples = in.ConsumeIntegralInRange<int> (0, 8192); break;
                    case 1: numSamples = in.ConsumeIntegralInRange<int> (-2, 16); break;
                    default: numSamples = in.ConsumeIntegralInRange<int> (1, 1024); break;
                }
                // Caps the block to what the budget still allows: with 1234 left at 8 kHz (work
                // about 4.90), at most 251 samples. A negative count stays negative.
                numSamples = std::min (numSamples, static_cast<int> (samplesLeft / work));
                // One block in 9 gets 0 to 3 channels; the rest are stereo.
                const int numChannels = in.ConsumeIntegralInRange<int> (0, 8) == 0 ? in.ConsumeIntegralInRange<int> (0, 3) : 2;
                // Negative counts give zero-length buffers and checks, while block.numSamples
                // below keeps the raw value.
                const auto length = static_cast<std::size_t> (std::max (numSamples, 0));
                for (int c = 0; c < numChannels; ++c)
                {
                    // The buffers are refilled for every block, so nothing carries over from an
                    // earlier block or channel count. 1e30 is finite, so a sample the engine
                    // leaves unwritten still passes the check.
                    storage[static_cast<std::size_t> (c)].assign (length, 1.0e30f);
                    pointers[static_cast<std::size_t> (c)] = storage[static_cast<std::size_t> (c)].data();
                }

                // Three blocks in 4 carry MIDI; the rest pass a null source.
                const bool withMidi = in.ConsumeIntegralInRange<int> (0, 3) != 0;
                if (withMidi)
                    midi->fill (in, numSamples);

                nimbra::EngineBlock block;
                block.channels = pointers.data();
                block.numChannels = numChannels;
                block.numSamples = numSamples;
                block.resetRequested = resetRequested;
                block.transport = transport;
                block.midi = withMidi ? midi : nullptr;
                resetRequested = false;
                engine->processBlock (block);

                for (int c = 0; c < numChannels; ++c)
                    for (std::size_t i = 0; i < length; ++i)
                        if (! std::isfinite (storage[static_cast<std::size_t> (c)][i]))
                            fail ("non-finite output sample", c, static_cast<int> (i), storage[static_cast<std::size_t> (c)][i]);

                // Each block costs (length + 1) * work, so empty blocks still use up the budget:
                // 512 samples at 8 kHz cost 513 * 4.90, about 2515.
                samplesLeft -= (static_cast<double> (length) + 1.0) * work;
                break;
            }
        }
    }

    return 0;
}
