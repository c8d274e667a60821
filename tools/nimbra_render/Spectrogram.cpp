/*
 * Draws spectrograms with its own radix-2 FFT: each picture column takes a Hann-windowed frame of
 * 2048 samples centred on that column's time, and each row shows the loudest bin in its log-spaced
 * frequency band, or interpolates between two bins when the band is narrower than a bin. The
 * row-to-bin ranges are computed once per image and reused for every column. The labelled version
 * frames that plot with frequency and time ticks, and writePng saves an image through a temporary
 * file that replaces the target only after a complete write.
 */
#include "Spectrogram.h"

#include <cmath>
#include <complex>
#include <vector>

namespace nimbra::render
{
namespace
{
// 1 << 11 is 2048 samples: at 48000 Hz bins are 23.4 Hz apart and one frame spans about 42.7 ms.
constexpr int fftOrder = 11;
constexpr int fftSize = 1 << fftOrder;
constexpr double lowestFrequency = 30.0;
// The level drawn black; zero magnitude is also mapped here.
constexpr float floorDb = -96.0f;

// In-place iterative radix-2 FFT.
void fft (std::vector<std::complex<float>>& x)
{
    // n must be a power of two; the first loop reorders the data into bit-reversed index order,
    // then butterflies of length 2, 4, ... n combine pairs of halves with the twiddle factor w
    // stepped by e^(-2πi/length).
    const int n = static_cast<int> (x.size());
    for (int i = 1, j = 0; i < n; ++i)
    {
        // Adds one to j as a bit-reversed counter: clears set bits from the top down, then sets
        // the first clear one.
        int bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[(size_t) i], x[(size_t) j]);
    }

    for (int length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * juce::MathConstants<double>::pi / length;
        const std::complex<float> step ((float) std::cos (angle), (float) std::sin (angle));
        for (int start = 0; start < n; start += length)
        {
            std::complex<float> w (1.0f, 0.0f);
            for (int k = 0; k < length / 2; ++k)
            {
                auto& a = x[(size_t) (start + k)];
                auto& b = x[(size_t) (start + k + length / 2)];
                const auto t = b * w;
                b = a - t;
                a += t;
                w *= step;
            }
        }
    }
}

juce::Colour levelColour (float db)
{
    // black, deep blue, magenta, orange, yellow, white
    static const juce::Colour stops[] = { juce::Colour (0xff000000), juce::Colour (0xff1a0a6b),
                                          juce::Colour (0xffa0208a), juce::Colour (0xfff06020),
                                          juce::Colour (0xfff8e040), juce::Colour (0xffffffff) };
    constexpr int numStops = 6;
    // Maps -96 dB to 0 and 0 dB to 5: -48 dB gives 2.5, halfway between the third and fourth
    // stops.
    const float t = juce::jlimit (0.0f, 1.0f, (db - floorDb) / -floorDb) * (numStops - 1);
    // Clamping i to numStops - 2 makes t = 5 (0 dB or louder) use the last pair with fraction 1,
    // so it is pure white.
    const int i = juce::jmin (numStops - 2, static_cast<int> (t));
    return stops[i].interpolatedWith (stops[i + 1], t - static_cast<float> (i));
}

double highestFrequency (double sampleRate)
{
    // 20 kHz, or Nyquist when lower: 44100 Hz gives 20000, 32000 Hz gives 16000.
    return juce::jmin (20000.0, sampleRate * 0.5);
}
} // namespace

juce::Image makeSpectrogram (const float* samples, int numSamples, double sampleRate, int width, int height)
{
    width = juce::jmax (1, width);
    // At least two rows, because binAt divides by height - 1.
    height = juce::jmax (2, height);
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    std::vector<float> window ((size_t) fftSize);
    for (int i = 0; i < fftSize; ++i)
        window[(size_t) i] = 0.5f - 0.5f * std::cos (2.0f * juce::MathConstants<float>::pi * (float) i / (float) fftSize);
    const float fullScale = fftSize / 4.0f;   // a full-scale sine under the Hann window

    // Each picture row covers a band of FFT bins on a log scale; rows
    // narrower than a bin (low frequencies) interpolate between bins.
    const double fLow = lowestFrequency, fHigh = highestFrequency (sampleRate);
    auto binAt = [&] (double row)
    {
        // Row 0 maps to fHigh at the top and row height - 1 to fLow at the bottom, evenly spaced
        // in log frequency.
        const double f = fLow * std::pow (fHigh / fLow, 1.0 - row / (height - 1));
        return f * fftSize / sampleRate;
    };
    std::vector<int> rowBinLow ((size_t) height), rowBinHigh ((size_t) height);
    std::vector<double> rowCentre ((size_t) height);
    for (int y = 0; y < height; ++y)
    {
        // The band of a row runs between its half-row edges; bins are clamped to 1...fftSize / 2,
        // so the DC bin is never shown. At 48000 Hz with 400 rows the bottom band spans bins 1.27
        // to 1.29, giving lower 2 above upper 1.
        const int upper = juce::jlimit (1, fftSize / 2, (int) std::floor (binAt (y - 0.5)));
        const int lower = juce::jlimit (1, fftSize / 2, (int) std::ceil (binAt (y + 0.5)));
        rowBinLow[(size_t) y] = lower;
        rowBinHigh[(size_t) y] = upper;
        // Clamped so that b + 1 stays within the 1025 magnitudes when interpolating.
        rowCentre[(size_t) y] = juce::jlimit (1.0, fftSize / 2.0 - 1.0, binAt (y));
    }

    std::vector<std::complex<float>> spectrum ((size_t) fftSize);
    std::vector<float> magnitude ((size_t) fftSize / 2 + 1);

    for (int x = 0; x < width; ++x)
    {
        // The frame is centred on the middle of the column's time slice; samples before the start,
        // past the end, or with a null pointer are read as zeros.
        const auto centre = static_cast<juce::int64> ((x + 0.5) * numSamples / width);
        const auto start = centre - fftSize / 2;
        for (int i = 0; i < fftSize; ++i)
        {
            const auto index = start + i;
            const float s = (index >= 0 && index < numSamples && samples != nullptr) ? samples[index] : 0.0f;
            spectrum[(size_t) i] = { s * window[(size_t) i], 0.0f };
        }
        fft (spectrum);
        // Only bins 0...fftSize / 2 are needed, since a real input gives a mirrored spectrum.
        for (size_t b = 0; b < magnitude.size(); ++b)
            magnitude[b] = std::abs (spectrum[b]) / fullScale;

        for (int y = 0; y < height; ++y)
        {
            float peak = 0.0f;
            // No whole bin lies inside the band, so the loop below does not run and the value is
            // interpolated at the row's centre; otherwise the loop takes the loudest bin of the
            // band.
            if (rowBinLow[(size_t) y] > rowBinHigh[(size_t) y])
            {
                const double c = rowCentre[(size_t) y];
                const auto b = (size_t) c;
                const auto t = (float) (c - (double) b);
                peak = magnitude[b] + (magnitude[b + 1] - magnitude[b]) * t;
            }
            for (int b = rowBinLow[(size_t) y]; b <= rowBinHigh[(size_t) y]; ++b)
                peak = juce::jmax (peak, magnitude[(size_t) b]);
            const float db = peak > 0.0f ? 20.0f * std::log10 (peak) : floorDb;
            pixels.setPixelColour (x, y, levelColour (db));
        }
    }

    return image;
}

juce::Image makeLabelledSpectrogram (const float* samples, int numSamples, double sampleRate)
{
    const double seconds = numSamples / sampleRate;
    // About 150 pixels per second, clamped to 400...2000: 10 s gives 1500, 2 s gives the minimum
    // 400.
    const int plotWidth = juce::jlimit (400, 2000, (int) std::lround (seconds * 150.0));
    const int plotHeight = 400;
    const int left = 56, top = 10, bottom = 28, right = 12;

    juce::Image image (juce::Image::RGB, left + plotWidth + right, top + plotHeight + bottom, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff202024));
    g.drawImageAt (makeSpectrogram (samples, numSamples, sampleRate, plotWidth, plotHeight), left, top);

    g.setFont (12.0f);
    g.setColour (juce::Colours::lightgrey);
    const double fLow = lowestFrequency, fHigh = highestFrequency (sampleRate);
    for (double f : { 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
    {
        // The ticks are in ascending order, so the first one above fHigh ends the loop: at 32000
        // Hz the 20 kHz tick is dropped.
        if (f > fHigh)
            break;
        // Same log mapping as the plot rows: at 48000 Hz, 1000 Hz lands about 184 pixels below the
        // top of the plot.
        const float y = (float) top + (float) (1.0 - std::log (f / fLow) / std::log (fHigh / fLow)) * (plotHeight - 1);
        g.drawHorizontalLine ((int) y, (float) left - 5, (float) left);
        const auto label = f >= 1000.0 ? juce::String (f / 1000.0) + "k" : juce::String ((int) f);
        g.drawText (label, 0, (int) y - 7, left - 8, 14, juce::Justification::centredRight);
    }

    // Longer renders get coarser ticks: 10 s gets a tick every 2 s, 2 s one every 0.5 s.
    const double tickStep = seconds > 20.0 ? 5.0 : seconds > 8.0 ? 2.0 : seconds > 3.0 ? 1.0 : 0.5;
    for (double t = 0.0; t <= seconds; t += tickStep)
    {
        const int x = left + (int) std::lround (t / seconds * plotWidth);
        g.drawVerticalLine (x, (float) (top + plotHeight), (float) (top + plotHeight + 5));
        // Whole seconds print without decimals and half seconds with one, as "1 s" and "1.5 s".
        g.drawText (juce::String (t, t == std::floor (t) ? 0 : 1) + " s", x - 30, top + plotHeight + 6, 60, 16,
                    juce::Justification::centred);
    }

    return image;
}

juce::String writePng (const juce::File& file, const juce::Image& image)
{
    const auto path = file.getFullPathName();
    if (file.isDirectory())
        return "cannot write '" + path + "': it is a folder";

    // The PNG goes to a temporary file next to the target, so a failed write leaves any existing
    // file unchanged.
    juce::TemporaryFile temporary (file);
    {
        // The inner scope closes the stream before the temporary file replaces the target.
        juce::FileOutputStream stream (temporary.getFile());
        juce::PNGImageFormat png;
        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            return "cannot write '" + path + "'";
        stream.flush();
        if (stream.getStatus().failed())
            return "cannot write '" + path + "'";
    }

    // On failure the TemporaryFile deletes its file when it goes out of scope.
    if (! temporary.overwriteTargetFileWithTemporary())
        return "cannot write '" + path + "'";
    return {};
}

} // namespace nimbra::render
