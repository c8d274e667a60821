// Sound regression: every factory program plays one held note; a fingerprint
// of the render (level and spectral centroid per 20 ms frame, pitch of the
// sustained part) must match the committed reference in
// tests/fixtures/sound. After an intended change of sound, regenerate the
// references with NIMBRA_REGENERATE_SOUND_REFERENCES=1 and review the diff.

#include "SoundFingerprint.h"

#include "Performance.h"
#include "ProcessorSetup.h"
#include "Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace nimbra::sound
{
namespace
{
using namespace nimbra::render;

// 20 ms frames at 48000 Hz are 960 samples each, so the 1.5 s render of 72000 samples yields the
// 75 frames asserted below. Changing any of these constants changes every reference, and
// renderDescription must be edited to match by hand.
constexpr double sampleRate = 48000.0;
constexpr double noteSeconds = 1.0;
constexpr double renderSeconds = 1.5;
constexpr int noteKey = 57;
// Programs 0 to 75 are tested; the editor's preset box lists the same 76 factory entries.
constexpr int programCount = 76;

// Written only into the header of regenerated references, as a record of how they were made.
const juce::String renderDescription = "key 57 held 1.0 s from 0, 1.5 s rendered at 48000 Hz in blocks of 256, "
                                       "filter quality Normal, transport playing at 120 BPM";

bool regenerating()
{
    const char* value = std::getenv ("NIMBRA_REGENERATE_SOUND_REFERENCES");
    // getIntValue turns unset, empty, "0" or non-numeric text into 0, so only a nonzero number
    // such as "1" turns regeneration on.
    return value != nullptr && juce::String (value).getIntValue() != 0;
}

juce::File referenceFile (int program)
{
    // Example: program 7 reads "program-07.txt" and program 40 reads "program-40.txt"; the folder
    // comes from the NIMBRA_SOUND_REFERENCES build definition.
    return juce::File (NIMBRA_SOUND_REFERENCES).getChildFile ("program-" + juce::String (program).paddedLeft ('0', 2) + ".txt");
}

// The render behind a fingerprint: exactly renderSeconds long.
juce::AudioBuffer<float> renderProgram (int program, const std::vector<std::pair<juce::String, juce::String>>& overrides = {})
{
    NimbraAudioProcessor processor;
    RenderOptions sound;
    sound.program = juce::String (program);
    sound.overrides = overrides;
    const auto setup = configureProcessor (processor, sound);
    // EXPECT rather than ASSERT, because gtest's ASSERT needs a function that returns void; a
    // failed setup is reported and the render still runs.
    EXPECT_TRUE (setup.ok()) << setup.message;

    Performance note;
    // Velocity 100 on channel 1; the note-off at noteSeconds makes the last 0.5 s the release.
    note.events.push_back ({ 0.0, juce::MidiMessage::noteOn (1, noteKey, (juce::uint8) 100), 0.0 });
    note.events.push_back ({ noteSeconds, juce::MidiMessage::noteOff (1, noteKey), 2.0 * noteSeconds });

    RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = 256;
    settings.transport = TransportMode::playing;
    // Allows at most 0.5 s of release after the note-off, so the render never runs past
    // renderSeconds.
    settings.maxTailSeconds = renderSeconds - noteSeconds;
    auto audio = renderPerformance (processor, note, settings).audio;

    const int length = static_cast<int> (renderSeconds * sampleRate);
    const int rendered = audio.getNumSamples();
    // setSize keeps the rendered samples and cuts a longer render to 72000. The clear below zeroes
    // whatever a shorter render left unfilled, so every program gives exactly 75 frames.
    audio.setSize (2, length, true, true, false);
    if (rendered < length)
        audio.clear (rendered, length - rendered);
    return audio;
}

Fingerprint fingerprintOf (const juce::AudioBuffer<float>& audio)
{
    // Only channel 0 is measured, so a change heard only in the right channel passes.
    return makeFingerprint (audio.getReadPointer (0), audio.getNumSamples());
}

std::optional<Fingerprint> loadReference (int program)
{
    // A missing file loads as an empty string, which fromText rejects, so a missing and a damaged
    // reference both come back empty.
    return fromText (referenceFile (program).loadFileAsString());
}

juce::String programName (int program)
{
    NimbraAudioProcessor processor;
    return processor.getProgramName (program);
}

// --- The fingerprint itself -------------------------------------------------

TEST (SoundFingerprint, MeasuresLevelBrightnessAndPitchOfKnownSignals)
{
    // 28800 samples: the sine fills the first 24000, which are 25 frames, and the last 5 frames
    // stay silent.
    const int length = static_cast<int> (0.6 * sampleRate);
    std::vector<float> x (static_cast<size_t> (length), 0.0f);
    // 0.5 s of a 450 Hz sine (nine cycles per frame) at amplitude 0.5, then silence.
    for (int i = 0; i < static_cast<int> (0.5 * sampleRate); ++i)
        x[static_cast<size_t> (i)] = 0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 450.0 * i / sampleRate));

    FingerprintSettings settings;
    // The pitch window, 0.1 s to 0.4 s, lies wholly within the sine.
    settings.pitchStartSeconds = 0.1;
    settings.pitchLengthSeconds = 0.3;
    const auto fp = makeFingerprint (x.data(), length, settings);

    ASSERT_EQ (fp.frames.size(), 30u);
    for (size_t i = 0; i < 25; ++i)
    {
        // A sine of amplitude 0.5 has an RMS of 0.5/√2 ≈ 0.354, about -9.03 dB.
        EXPECT_NEAR (fp.frames[i].rmsDb, 20.0 * std::log10 (0.5 / std::sqrt (2.0)), 0.05) << i;
        EXPECT_NEAR (fp.frames[i].centroidHz, 450.0, 30.0) << i;
    }
    for (size_t i = 25; i < 30; ++i)
    {
        // Silent frames give exactly silenceDb and a centroid of 0 rather than infinities, so they
        // compare exactly.
        EXPECT_EQ (fp.frames[i].rmsDb, Fingerprint::silenceDb) << i;
        EXPECT_EQ (fp.frames[i].centroidHz, 0.0) << i;
    }
    EXPECT_NEAR (fp.pitchHz, 450.0, 0.5);
    EXPECT_GT (fp.clarity, 0.99);

    // A brighter signal (a square wave of the same pitch) has a higher
    // centroid and the same pitch.
    for (int i = 0; i < length; ++i)
        x[static_cast<size_t> (i)] = std::fmod (i * 450.0 / sampleRate, 1.0) < 0.5 ? 0.3f : -0.3f;
    const auto square = makeFingerprint (x.data(), length, settings);
    // The square wave's odd harmonics pull the centroid up, so frame 3 (60 to 80 ms) must be more
    // than twice as bright as the sine.
    EXPECT_GT (square.frames[3].centroidHz, 2.0 * fp.frames[3].centroidHz);
    EXPECT_NEAR (square.pitchHz, 450.0, 1.0);

    // Noise has no clear pitch.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-0.3f, 0.3f);
    for (auto& v : x)
        v = uniform (random);
    // The fixed seed makes the noise, and so the result, the same on every run.
    EXPECT_LT (makeFingerprint (x.data(), length, settings).clarity, 0.5);
}

TEST (SoundFingerprint, TextFormRoundTripsAndRejectsDamage)
{
    Fingerprint fp;
    fp.pitchHz = 219.875;
    fp.clarity = 0.9731;
    fp.frames = { { -12.5, 1534.25 }, { Fingerprint::silenceDb, 0.0 }, { -3.125, 480.5 } };

    const auto text = toText (fp, "program 3\nsecond header line");
    // Each header line is written with a "# " prefix.
    EXPECT_TRUE (text.startsWith ("# program 3\n# second header line\n"));
    const auto back = fromText (text);
    ASSERT_TRUE (back.has_value());
    // With these tolerances, an empty string means the parsed values agree with the ones written.
    EXPECT_EQ (compareFingerprints (fp, *back, Tolerances { -70.0, 0.0, -45.0, 0.0, 0.01, 0.9, 0.01 }), "");
    EXPECT_EQ (back->frames.size(), 3u);
    EXPECT_DOUBLE_EQ (back->pitchHz, 219.875);

    EXPECT_FALSE (fromText ("").has_value());
    // A renamed key, a changed frame line and an extra trailing line must each make the whole text
    // be refused.
    EXPECT_FALSE (fromText (text.replace ("pitch", "pich")).has_value());
    EXPECT_FALSE (fromText (text.replace ("\n1 ", "\n5 ")).has_value());
    EXPECT_FALSE (fromText (text + "3 -1.0\n").has_value());
}

// The comparison lets through what floating-point differences between
// compilers can do (a last-bit gain change and noise 100 dB down) and
// reports level, brightness and pitch changes a listener would hear.
TEST (SoundFingerprint, ComparisonToleratesRoundingButNotAudibleChanges)
{
    const auto audio = renderProgram (0);
    const auto reference = fingerprintOf (audio);
    ASSERT_GT (reference.clarity, 0.9);

    auto rounded = audio;
    std::mt19937 random (11);
    std::uniform_real_distribution<float> tiny (-1.0e-5f, 1.0e-5f);
    for (int i = 0; i < rounded.getNumSamples(); ++i)
        rounded.setSample (0, i, rounded.getSample (0, i) * 1.0001f + tiny (random));
    EXPECT_EQ (compareFingerprints (reference, fingerprintOf (rounded)), "");

    auto quieter = audio;
    // 20·log10(0.8) ≈ -1.94 dB.
    quieter.applyGain (0.8f); // -1.9 dB
    EXPECT_NE (compareFingerprints (reference, fingerprintOf (quieter)), "");

    // A one-pole low-pass at 2 kHz: the same level range, a darker sound.
    auto darker = audio;
    // a = exp(-2π·2000/48000) ≈ 0.770; y carries the filter state from sample to sample.
    const float a = static_cast<float> (std::exp (-2.0 * juce::MathConstants<double>::pi * 2000.0 / sampleRate));
    float y = 0.0f;
    for (int i = 0; i < darker.getNumSamples(); ++i)
        darker.setSample (0, i, y = (1.0f - a) * darker.getSample (0, i) + a * y);
    EXPECT_NE (compareFingerprints (reference, fingerprintOf (darker)), "");

    // A resampled copy, 20 cents sharp.
    auto sharper = audio;
    // 2^(20/1200) ≈ 1.0116. Reading the source that much faster raises the pitch 20 cents and
    // shortens the sound; samples past the source's end become silence.
    const double ratio = std::pow (2.0, 20.0 / 1200.0);
    for (int i = 0; i < sharper.getNumSamples(); ++i)
    {
        const double at = i * ratio;
        const int j = static_cast<int> (at);
        const float frac = static_cast<float> (at - j);
        const float v = j + 1 < audio.getNumSamples() ? audio.getSample (0, j) * (1.0f - frac) + audio.getSample (0, j + 1) * frac : 0.0f;
        sharper.setSample (0, i, v);
    }
    const auto sharperPrint = fingerprintOf (sharper);
    // The fingerprint's pitch must report the shift to within 2 cents.
    EXPECT_NEAR (1200.0 * std::log2 (sharperPrint.pitchHz / reference.pitchHz), 20.0, 2.0);
    EXPECT_NE (compareFingerprints (reference, sharperPrint), "");
}

// --- Every factory program against its reference ------------------------------

class SoundRegression : public ::testing::TestWithParam<int>
{
};

TEST_P (SoundRegression, MatchesReference)
{
    const int program = GetParam();
    const auto measured = fingerprintOf (renderProgram (program));
    ASSERT_EQ (measured.frames.size(), 75u);

    const auto file = referenceFile (program);
    // After writing, the test falls through to load and compare, so each regenerated file is read
    // back and checked too.
    if (regenerating())
    {
        const auto header = "Nimbra sound fingerprint of factory program " + juce::String (program) + " \""
                            + programName (program) + "\"\n" + renderDescription
                            + "\nRegenerate with NIMBRA_REGENERATE_SOUND_REFERENCES=1 (see README).";
        // juce::Result converts to true only when creating the folder worked.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // LF line endings with no byte-order mark, so a reference has the same bytes whichever
        // platform wrote it.
        ASSERT_TRUE (file.replaceWithText (toText (measured, header), false, false, "\n"));
        std::printf ("wrote %s\n", file.getFullPathName().toRawUTF8());
    }

    const auto reference = loadReference (program);
    ASSERT_TRUE (reference.has_value()) << "missing or unreadable reference " << file.getFullPathName()
                                        << " (regenerate with NIMBRA_REGENERATE_SOUND_REFERENCES=1)";
    EXPECT_EQ (compareFingerprints (*reference, measured), "")
        << "program " << program << " \"" << programName (program) << "\" no longer sounds like "
        << file.getFullPathName() << "; if the change is intended, regenerate with NIMBRA_REGENERATE_SOUND_REFERENCES=1";
}

// Range is half-open: programs 0 to 75.
INSTANTIATE_TEST_SUITE_P (FactoryPrograms, SoundRegression, ::testing::Range (0, programCount));

// The check catches a slightly changed parameter and a different program.
TEST (SoundRegressionCheck, CatchesAChangedCutoffAndAnotherProgram)
{
    constexpr int program = 0;
    const auto reference = loadReference (program);
    ASSERT_TRUE (reference.has_value());
    // The unchanged render must match first; otherwise the mismatches below would prove nothing.
    ASSERT_EQ (compareFingerprints (*reference, fingerprintOf (renderProgram (program))), "");

    NimbraAudioProcessor processor;
    processor.loadFactoryPreset (program);
    auto* cutoff = processor.getParameterTree().getParameter ("filter_cutoff");
    ASSERT_NE (cutoff, nullptr);
    // The cutoff in the parameter's own units, passed as text with one decimal place.
    const float hz = cutoff->convertFrom0to1 (cutoff->getValue());

    for (const double factor : { 0.8, 1.25 })
    {
        const auto changed = renderProgram (program, { { "filter_cutoff", juce::String (hz * factor, 1) } });
        EXPECT_NE (compareFingerprints (*reference, fingerprintOf (changed)), "") << "cutoff " << hz << " x " << factor;
    }

    // Other programs must differ from program 0's reference, so the check cannot pass for any
    // sound at all.
    for (const int other : { 1, 2, 40 })
        EXPECT_NE (compareFingerprints (*reference, fingerprintOf (renderProgram (other))), "") << other;
}

} // namespace
} // namespace nimbra::sound
