/*
 * Checks that writeWavFile round-trips a sine through a WAV file in 16-bit, 24-bit and float
 * formats, and that it fails with a message on a path it cannot write. It also checks that
 * makeSpectrogram puts a tone's energy on its row of a logarithmic frequency axis and draws
 * silence black. Audio comes from the local sine helper and files go into a ScratchFolder. The
 * written files are read back with JUCE's own WAV and image readers.
 */
#include "RenderTestSupport.h"
#include "Spectrogram.h"
#include "WavWriter.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace nimbra::render
{
namespace
{

// Fills two channels with a sine of the given amplitude, with the second channel inverted, so a
// stereo read-back that swapped or duplicated channels would fail.
juce::AudioBuffer<float> sine (double frequency, double rate, int length, float amplitude)
{
    juce::AudioBuffer<float> buffer (2, length);
    for (int i = 0; i < length; ++i)
    {
        const auto s = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate);
        buffer.setSample (0, i, s);
        buffer.setSample (1, i, -s);
    }
    return buffer;
}

struct WavCase
{
    SampleFormat format;
    int channels;
    unsigned int bits;
    // Largest difference allowed per sample after the read-back.
    float tolerance;
};

class WavRoundTrip : public ::testing::TestWithParam<WavCase>
{
protected:
    test::ScratchFolder scratch;
};

TEST_P (WavRoundTrip, ReadsBackWhatWasWritten)
{
    const auto& c = GetParam();
    const auto audio = sine (1000.0, 44100.0, 4410, 0.5f);
    const auto file = scratch.file ("x.wav");
    // An empty string means success; 4410 samples is 0.1 s at 44100 Hz.
    ASSERT_EQ (writeWavFile (file, audio, 44100.0, c.channels, c.format), "");

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, (unsigned int) c.channels);
    EXPECT_EQ (reader->bitsPerSample, c.bits);
    EXPECT_EQ (reader->usesFloatingPointData, c.format == SampleFormat::float32);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 44100.0);
    ASSERT_EQ (reader->lengthInSamples, 4410);

    juce::AudioBuffer<float> back (c.channels, 4410);
    // The left channel is always read and the right only for stereo, so a mono file fills just
    // channel 0.
    reader->read (&back, 0, 4410, 0, true, c.channels > 1);
    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = 0; i < 4410; ++i)
            ASSERT_NEAR (back.getSample (ch, i), audio.getSample (ch, i), c.tolerance) << ch << " " << i;
}

// The integer tolerances are two steps of the 16-bit scale (1/32768) and four steps of the 24-bit
// scale (1/8388608); float data must come back exactly.
INSTANTIATE_TEST_SUITE_P (Formats, WavRoundTrip,
                          ::testing::Values (WavCase { SampleFormat::int16, 1, 16, 1.0f / 16384 },
                                             WavCase { SampleFormat::int24, 2, 24, 1.0f / 2097152 },
                                             WavCase { SampleFormat::float32, 2, 32, 0.0f }));

TEST (WavWriting, UnwritablePlaceGivesAMessageAndNoFile)
{
    test::ScratchFolder scratch;
    const auto audio = sine (1000.0, 44100.0, 100, 0.5f);
    // The folder named missing is never created, so writing into it has to fail.
    const auto target = scratch.file ("missing/x.wav");
    EXPECT_TRUE (writeWavFile (target, audio, 44100.0, 2, SampleFormat::int24).startsWith ("cannot write"));
    EXPECT_FALSE (target.exists());
}

// The brightest row of each column is where the sine's frequency lies on the
// logarithmic axis (30 Hz at the bottom, 20 kHz at the top), within the
// analysis resolution of one FFT bin (48000 / 2048 Hz) or one row.
TEST (SpectrogramPicture, SinePeaksOnItsRow)
{
    constexpr int width = 40, height = 200;
    constexpr double rate = 48000.0;
    for (double frequency : { 110.0, 1000.0, 8000.0 })
    {
        const auto audio = sine (frequency, rate, 48000, 0.5f);
        const auto image = makeSpectrogram (audio.getReadPointer (0), audio.getNumSamples(), rate, width, height);
        ASSERT_EQ (image.getWidth(), width);
        ASSERT_EQ (image.getHeight(), height);

        auto frequencyOfRow = [] (double row) { return 30.0 * std::pow (20000.0 / 30.0, 1.0 - row / (height - 1)); };
        // For 1000 Hz this gives about row 91.7 of rows 0 to 199; for 110 Hz it gives about row
        // 159.
        const double expectedRow = (1.0 - std::log (frequency / 30.0) / std::log (20000.0 / 30.0)) * (height - 1);
        // Edge columns are skipped, leaving columns 2 to 37.
        for (int x = 2; x < width - 2; ++x)
        {
            int brightest = 0;
            float best = -1.0f;
            for (int y = 0; y < height; ++y)
            {
                const auto b = image.getPixelAt (x, y).getPerceivedBrightness();
                if (b > best)
                {
                    best = b;
                    brightest = y;
                }
            }
            // One row spans more hertz at high frequencies, so the tolerance is whichever is
            // larger: one FFT bin (about 23.4 Hz) or this row's height in hertz.
            const double rowWidth = frequencyOfRow (brightest - 0.5) - frequencyOfRow (brightest + 0.5);
            EXPECT_NEAR (frequencyOfRow (brightest), frequency, std::max (rate / 2048.0, rowWidth))
                << frequency << " Hz, column " << x;
        }
        // Far from the tone the picture is dark.
        const int farRow = expectedRow > height / 2 ? 0 : height - 1;
        EXPECT_LT (image.getPixelAt (width / 2, farRow).getPerceivedBrightness(), 0.2f) << frequency;
    }
}

TEST (SpectrogramPicture, SilenceIsBlackAndPngIsWritten)
{
    test::ScratchFolder scratch;
    juce::AudioBuffer<float> silence (1, 4800);
    silence.clear();
    const auto image = makeLabelledSpectrogram (silence.getReadPointer (0), 4800, 48000.0);
    ASSERT_EQ (writePng (scratch.file ("s.png"), image), "");
    const auto back = juce::ImageFileFormat::loadFrom (scratch.file ("s.png"));
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getWidth(), image.getWidth());

    // 0xff000000 is opaque black in ARGB, so every row of the middle column must be empty.
    const auto plot = makeSpectrogram (silence.getReadPointer (0), 4800, 48000.0, 10, 10);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ (plot.getPixelAt (5, y).getARGB(), 0xff000000u);
}

} // namespace
} // namespace nimbra::render
