// Fuzz target: the whole processor driven by arbitrary host behaviour.
//
// The input is read as a little program of host actions on one processor:
// automation of any host parameter (normalised values, also out of range),
// re-preparation at other sample rates and block sizes, filter-quality
// switches, program changes, play-head changes (tempo, position, playing or
// not, or no play head at all) and blocks of 0 to 4096 samples with MIDI
// messages of any bytes at any position. Every output sample must be finite;
// anything else aborts, and so do crashes, sanitizer reports and hangs.

#include "ProcessorFuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <vector>

namespace
{

constexpr const char* target = "processor fuzz";

class FuzzedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        return info;
    }

    void fill (FuzzedDataProvider& in)
    {
        present = in.ConsumeIntegralInRange<int> (0, 7) != 0;
        info = PositionInfo();
        info.setIsPlaying (in.ConsumeBool());
        if (in.ConsumeBool())
            info.setBpm (in.ConsumeBool() ? in.ConsumeFloatingPointInRange<double> (20.0, 300.0)
                                          : in.ConsumeFloatingPoint<double>());
        if (in.ConsumeBool())
            info.setPpqPosition (in.ConsumeBool() ? in.ConsumeFloatingPointInRange<double> (-4.0, 1000.0)
                                                  : in.ConsumeFloatingPoint<double>());
    }

private:
    bool present = false;
    PositionInfo info;
};

double fuzzedRate (FuzzedDataProvider& in)
{
    constexpr double common[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    if (in.ConsumeBool())
        return common[in.ConsumeIntegralInRange<int> (0, 5)];
    return in.ConsumeFloatingPointInRange<double> (8000.0, 200000.0);
}

void fillMidi (FuzzedDataProvider& in, juce::MidiBuffer& midi, int numSamples)
{
    midi.clear();
    const int count = in.ConsumeIntegralInRange<int> (0, in.ConsumeBool() ? 4 : 600);
    for (int m = 0; m < count && in.remaining_bytes() > 0; ++m)
    {
        juce::uint8 bytes[3] {};
        const int size = in.ConsumeIntegralInRange<int> (1, 3);
        for (int b = 0; b < size; ++b)
            bytes[b] = in.ConsumeIntegral<juce::uint8>();
        // Mostly musical: a status byte first, then data bytes.
        if (in.ConsumeBool())
        {
            bytes[0] |= 0x80;
            for (int b = 1; b < size; ++b)
                bytes[b] &= 0x7F;
        }
        midi.addEvent (bytes, size, in.ConsumeIntegralInRange<int> (0, std::max (0, numSamples - 1)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);
    auto& shared = nimbra::fuzz::SharedProcessor::get();
    auto& processor = shared.processor();
    static FuzzedPlayHead playHead;
    static juce::AudioBuffer<float> buffer (2, 4096);
    static juce::MidiBuffer midi;

    // Every input starts from the default state, so that a failure
    // reproduces from its input alone.
    shared.restoreDefaults();
    processor.setPlayHead (nullptr);
    processor.getEngine().setFilterQuality (nimbra::FilterQuality::normal);
    processor.prepareToPlay (48000.0, 512);

    auto& parameters = processor.getParameters();
    // Bounds the work per input so that the fuzzer keeps its pace.
    long samplesLeft = 200000;

    while (in.remaining_bytes() > 0 && samplesLeft > 0)
    {
        switch (in.ConsumeIntegralInRange<int> (0, 7))
        {
            case 0:
            {
                auto* parameter = parameters[in.ConsumeIntegralInRange<int> (0, parameters.size() - 1)];
                parameter->setValueNotifyingHost (in.ConsumeBool() ? in.ConsumeProbability<float>()
                                                                   : in.ConsumeFloatingPointInRange<float> (-2.0f, 3.0f));
                break;
            }
            case 1:
                processor.prepareToPlay (fuzzedRate (in), in.ConsumeIntegralInRange<int> (1, 4096));
                break;
            case 2:
                processor.getEngine().setFilterQuality (nimbra::filterQualityFromInt (in.ConsumeIntegral<std::uint8_t>()));
                break;
            case 3:
                processor.setCurrentProgram (in.ConsumeIntegralInRange<int> (-3, 80));
                break;
            case 4:
                playHead.fill (in);
                processor.setPlayHead (in.ConsumeIntegralInRange<int> (0, 7) != 0 ? &playHead : nullptr);
                break;
            default:
            {
                const int numSamples = in.ConsumeBool() ? in.ConsumeIntegralInRange<int> (0, 4096)
                                                        : in.ConsumeIntegralInRange<int> (0, 600);
                buffer.setSize (2, numSamples, false, false, true);
                fillMidi (in, midi, numSamples);
                processor.processBlock (buffer, midi);
                samplesLeft -= std::max (1, numSamples);
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    for (int i = 0; i < numSamples; ++i)
                        if (! std::isfinite (buffer.getSample (c, i)))
                            nimbra::fuzz::fail (target, "non-finite output sample");
                break;
            }
        }
    }

    processor.setPlayHead (nullptr);
    return 0;
}
