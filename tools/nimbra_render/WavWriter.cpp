/*
 * Writes a float buffer to a WAV file with JUCE's WAV writer. It writes into a temporary file
 * beside the target and then moves that file over the target. Every failure returns a message that
 * names the path, and success returns an empty string.
 */
#include "WavWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace nimbra::render
{

juce::String writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                           int channels, SampleFormat format)
{
    const auto path = file.getFullPathName();
    // Clamps the channel count to 1 through the buffer's channel count, even for an empty buffer;
    // for example, 4 requested from a stereo buffer writes 2.
    channels = juce::jlimit (1, juce::jmax (1, audio.getNumChannels()), channels);

    if (file.isDirectory())
        return "cannot write '" + path + "': it is a folder";

    // Written next to the target and moved over it, so a failed write never
    // leaves half a file behind.
    juce::TemporaryFile temporary (file);
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        if (! stream->openedOk())
            return "cannot write '" + path + "'";

        // int16 gives 16 bits, int24 gives 24, and anything else gives 32, which the header
        // describes as 32-bit float.
        const int bits = format == SampleFormat::int16 ? 16 : format == SampleFormat::int24 ? 24 : 32;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (channels), bits, {}, 0));
        if (writer == nullptr)
            return "cannot write '" + path + "': unsupported WAV format";
        // From here on, the writer deletes the stream, so the unique_ptr must let go of it or the
        // stream would be deleted twice.
        stream.release();   // now owned by the writer

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
            return "cannot write '" + path + "'";
    }

    // The block above has already ended, so the writer and its stream have been destroyed and
    // flushed before the temporary file replaces the target; an error returned from inside the
    // block leaves the target untouched.
    if (! temporary.overwriteTargetFileWithTemporary())
        return "cannot write '" + path + "'";
    return {};
}

} // namespace nimbra::render
