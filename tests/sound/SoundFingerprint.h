#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace nimbra::sound
{

// A compact description of a short render: level and brightness per 20 ms
// frame and the pitch of the sustained part.
struct Fingerprint
{
    struct Frame
    {
        double rmsDb = 0.0;       // floored at silenceDb
        double centroidHz = 0.0;  // power-weighted mean frequency; 0 for silent frames
    };

    std::vector<Frame> frames;
    double pitchHz = 0.0;         // 0 when no clear period was found
    double clarity = 0.0;         // 0-1: how periodic the measured stretch is

    static constexpr double silenceDb = -120.0;
};

struct FingerprintSettings
{
    double sampleRate = 48000.0;
    double frameSeconds = 0.02;
    double pitchStartSeconds = 0.3;   // the stretch measured for the pitch
    double pitchLengthSeconds = 0.5;
};

Fingerprint makeFingerprint (const float* samples, int numSamples, const FingerprintSettings& settings = {});

// How far two fingerprints may differ and still describe the same sound.
// Floating-point differences between compilers move the figures by far less;
// a changed parameter or program moves them by far more.
struct Tolerances
{
    double quietDb = -70.0;        // frames below this in both are not compared
    double rmsDb = 1.0;
    double centroidFloorDb = -45.0; // centroids compared when both frames are louder
    double centroidRatio = 0.02;
    double centroidHz = 5.0;       // absolute slack for dark frames
    double clearPitch = 0.9;       // reference clarity from which the pitch counts
    double pitchCents = 10.0;
};

// Empty when `measured` matches `reference`; otherwise the differences, one
// per line (at most a few).
juce::String compareFingerprints (const Fingerprint& reference, const Fingerprint& measured,
                                  const Tolerances& tolerances = {});

// The reference file's text form, with a header comment; and back.
juce::String toText (const Fingerprint& fingerprint, const juce::String& header);
std::optional<Fingerprint> fromText (const juce::String& text);

} // namespace nimbra::sound
