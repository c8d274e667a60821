/*
 * Reduces a mono buffer to a Fingerprint, compares two fingerprints within tolerances, and
 * converts fingerprints to and from text. makeFingerprint cuts the signal into equal frames, each
 * with an RMS level and, when not silent, a spectral centroid from a Hann-windowed FFT. It also
 * measures a single pitch and its clarity over one stretch. compareFingerprints walks the frames
 * in order and keeps a capped list of differences. fromText reads back the pitch line and indexed
 * frame lines that toText writes.
 */
#include "SoundFingerprint.h"

#include <cmath>
#include <complex>

namespace nimbra::sound
{
namespace
{
// In-place radix-2 FFT; the size is a power of two.
void fft (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    // Bit-reversal permutation: j tracks i with its bits reversed, advanced by a carry running
    // down from the top bit. Swapping only when i < j moves each pair once.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    // Butterfly stages of doubling length; the twiddle factor w advances by e^(-2πi/length) for
    // each k.
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * juce::MathConstants<double>::pi / static_cast<double> (length);
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w (1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto a = x[start + k], b = x[start + k + length / 2] * w;
                x[start + k] = a + b;
                x[start + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

Fingerprint::Frame measureFrame (const float* x, int length, double sampleRate)
{
    Fingerprint::Frame frame;
    double energy = 0.0;
    for (int i = 0; i < length; ++i)
        energy += static_cast<double> (x[i]) * x[i];
    // jmax keeps a zero-length frame from dividing by zero; its RMS is then 0, so it counts as
    // silent.
    const double rms = std::sqrt (energy / juce::jmax (1, length));
    frame.rmsDb = rms > 0.0 ? juce::jmax (Fingerprint::silenceDb, 20.0 * std::log10 (rms)) : Fingerprint::silenceDb;
    // Silent frames skip the FFT and keep centroidHz at 0.
    if (frame.rmsDb <= Fingerprint::silenceDb)
        return frame;

    // Zero-pads to the next power of two: a 20 ms frame at 48 kHz has 960 samples and gets a
    // 1024-point FFT.
    size_t size = 1;
    while (size < static_cast<size_t> (length))
        size <<= 1;
    std::vector<std::complex<double>> bins (size);
    for (int i = 0; i < length; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (i + 0.5) / length);
        bins[static_cast<size_t> (i)] = x[i] * hann;
    }
    fft (bins);

    double weighted = 0.0, total = 0.0;
    // Bin k lies at k * sampleRate / size, which is 46.875 Hz per bin for 1024 points at 48 kHz.
    // DC is left out, and the bins run up to Nyquist.
    for (size_t k = 1; k <= size / 2; ++k)
    {
        const double power = std::norm (bins[k]);
        weighted += power * static_cast<double> (k) * sampleRate / static_cast<double> (size);
        total += power;
    }
    frame.centroidHz = total > 0.0 ? weighted / total : 0.0;
    return frame;
}

// Normalised autocorrelation: the first lag whose peak comes within 90 % of
// the best one (so that a period is not taken for a multiple of itself),
// refined between samples.
void measurePitch (const float* x, int length, double sampleRate, double& pitch, double& clarity)
{
    pitch = clarity = 0.0;
    // The lags cover 2000 Hz down to 30 Hz, which is 24 to 1600 samples at 48 kHz.
    const int minLag = static_cast<int> (sampleRate / 2000.0), maxLag = static_cast<int> (sampleRate / 30.0);
    // The largest index read is window + maxLag, which equals length - 2. A stretch too short for
    // that gives no pitch.
    const int window = length - maxLag - 2;
    if (window <= 0)
        return;

    std::vector<double> n (static_cast<size_t> (maxLag) + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double cross = 0.0, power = 0.0;
        for (int i = 0; i < window; ++i)
        {
            cross += static_cast<double> (x[i]) * x[i + lag];
            power += static_cast<double> (x[i]) * x[i] + static_cast<double> (x[i + lag]) * x[i + lag];
        }
        // Twice the cross term over the summed power stays between -1 and 1, and reaches 1 only
        // for identical stretches.
        n[static_cast<size_t> (lag)] = power > 0.0 ? 2.0 * cross / power : 0.0;
    }

    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = juce::jmax (best, n[static_cast<size_t> (lag)]);
    if (best <= 0.0)
        return;

    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const double a = n[static_cast<size_t> (lag) - 1], b = n[static_cast<size_t> (lag)], c = n[static_cast<size_t> (lag) + 1];
        if (b >= 0.9 * best && b >= a && b >= c)
        {
            const double curvature = a - 2.0 * b + c;
            // Parabolic interpolation through the three values; a top that is flat or not concave
            // gets no shift.
            const double shift = curvature < 0.0 ? 0.5 * (a - c) / curvature : 0.0;
            pitch = sampleRate / (lag + shift);
            clarity = b;
            return;
        }
    }
}
} // namespace

Fingerprint makeFingerprint (const float* samples, int numSamples, const FingerprintSettings& settings)
{
    Fingerprint fp;
    const int frameLength = juce::roundToInt (settings.frameSeconds * settings.sampleRate);
    // Only whole frames are measured: 1.01 s at 48 kHz with 960-sample frames gives 50 frames, and
    // the last 480 samples are dropped.
    for (int start = 0; start + frameLength <= numSamples; start += frameLength)
        fp.frames.push_back (measureFrame (samples + start, frameLength, settings.sampleRate));

    const int pitchStart = juce::roundToInt (settings.pitchStartSeconds * settings.sampleRate);
    // The length is clipped to the samples available. A start past the end makes it negative, so
    // the pitch stays 0.
    const int pitchLength = juce::jmin (numSamples - pitchStart,
                                        juce::roundToInt (settings.pitchLengthSeconds * settings.sampleRate));
    if (pitchLength > 0)
        measurePitch (samples + pitchStart, pitchLength, settings.sampleRate, fp.pitchHz, fp.clarity);
    return fp;
}

juce::String compareFingerprints (const Fingerprint& reference, const Fingerprint& measured, const Tolerances& t)
{
    juce::StringArray problems;
    auto report = [&problems] (const juce::String& text)
    {
        // Six messages are kept, then a single "..." marks that more were found; anything after
        // that is ignored.
        if (problems.size() < 6)
            problems.add (text);
        else if (problems.size() == 6)
            problems.add ("...");
    };

    if (reference.frames.size() != measured.frames.size())
        report ("frame count " + juce::String ((int) measured.frames.size()) + " instead of "
                + juce::String ((int) reference.frames.size()));

    // A frame-count mismatch is reported, but the frames both have are still compared.
    const auto count = juce::jmin (reference.frames.size(), measured.frames.size());
    for (size_t i = 0; i < count; ++i)
    {
        const auto& r = reference.frames[i];
        const auto& m = measured.frames[i];
        const auto at = "frame " + juce::String ((int) i) + ": ";

        // Levels are compared when either frame is above quietDb, so sound appearing in a quiet
        // reference frame is caught.
        if ((r.rmsDb > t.quietDb || m.rmsDb > t.quietDb) && std::abs (r.rmsDb - m.rmsDb) > t.rmsDb)
            report (at + "level " + juce::String (m.rmsDb, 2) + " dB instead of " + juce::String (r.rmsDb, 2) + " dB");

        // The centroid slack grows with the reference: at 2000 Hz with the default tolerances it
        // is 5 + 0.02 * 2000 = 45 Hz.
        if (r.rmsDb > t.centroidFloorDb && m.rmsDb > t.centroidFloorDb
            && std::abs (r.centroidHz - m.centroidHz) > t.centroidHz + t.centroidRatio * r.centroidHz)
            report (at + "centroid " + juce::String (m.centroidHz, 1) + " Hz instead of "
                    + juce::String (r.centroidHz, 1) + " Hz");
    }

    if (reference.clarity >= t.clearPitch)
    {
        // A measured pitch of 0 maps to a huge cent value, so a lost pitch is reported.
        const double cents = measured.pitchHz > 0.0 ? 1200.0 * std::log2 (measured.pitchHz / reference.pitchHz) : 1.0e9;
        if (std::abs (cents) > t.pitchCents)
            report ("pitch " + juce::String (measured.pitchHz, 2) + " Hz instead of " + juce::String (reference.pitchHz, 2)
                    + " Hz");
    }

    return problems.joinIntoString ("\n");
}

juce::String toText (const Fingerprint& fp, const juce::String& header)
{
    juce::String text;
    // Each header line becomes a '#' comment, which fromText skips.
    for (const auto& line : juce::StringArray::fromLines (header))
        text << "# " << line << "\n";
    text << "pitch " << juce::String (fp.pitchHz, 3) << " clarity " << juce::String (fp.clarity, 4) << "\n";
    text << "# frame rms_db centroid_hz\n";
    for (size_t i = 0; i < fp.frames.size(); ++i)
        text << (int) i << " " << juce::String (fp.frames[i].rmsDb, 3) << " " << juce::String (fp.frames[i].centroidHz, 2)
             << "\n";
    return text;
}

std::optional<Fingerprint> fromText (const juce::String& text)
{
    Fingerprint fp;
    bool havePitch = false;
    for (const auto& rawLine : juce::StringArray::fromLines (text))
    {
        const auto line = rawLine.trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        tokens.removeEmptyStrings();
        if (tokens.size() == 4 && tokens[0] == "pitch" && tokens[2] == "clarity")
        {
            fp.pitchHz = tokens[1].getDoubleValue();
            fp.clarity = tokens[3].getDoubleValue();
            havePitch = true;
        }
        else if (tokens.size() == 3 && tokens[0].getIntValue() == (int) fp.frames.size()
                 && tokens[0].containsOnly ("0123456789"))
        {
            // Frame lines must arrive with indices 0, 1, 2 and so on, in order. Any other line
            // makes the whole text invalid.
            fp.frames.push_back ({ tokens[1].getDoubleValue(), tokens[2].getDoubleValue() });
        }
        else
        {
            return std::nullopt;
        }
    }
    // Text with no pitch line or no frames is rejected.
    if (! havePitch || fp.frames.empty())
        return std::nullopt;
    return fp;
}

} // namespace nimbra::sound
