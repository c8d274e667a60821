/*
 * Drives the whole command: parses the arguments, answers --help or the program list at once, or
 * checks every output folder, builds the performance from a MIDI file or the demo phrase, renders
 * it for the WAV and spectrogram, and separately renders the program sheet from the same
 * performance. The audio render uses its own freshly constructed processor, and the sheet reuses
 * the same render settings with a shorter tail cap. Every failure leaves through one local lambda
 * that prefixes the tool name and returns the exit code: file problems give exitFileError, bad
 * arguments or setup give exitUsageError.
 */
#include "RenderTool.h"

#include "Performance.h"
#include "ProcessorSetup.h"
#include "ProgramSheet.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "Renderer.h"
#include "Spectrogram.h"
#include "WavWriter.h"

#include <cmath>

namespace nimbra::render
{
namespace
{
// Relative paths are taken against the current working directory; juce::File::getChildFile returns
// an absolute path unchanged.
juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The folder an output file goes to must exist before a long render starts.
juce::String checkOutputFolder (const juce::String& path)
{
    // Returns an empty string when the path looks writable, else the message; it only checks that
    // the target is not itself a folder and that its parent folder exists.
    const auto file = resolve (path);
    if (file.isDirectory())
        return "cannot write '" + file.getFullPathName() + "': it is a folder";
    if (! file.getParentDirectory().isDirectory())
        return "cannot write '" + file.getFullPathName() + "': the folder does not exist";
    return {};
}

// Wording for the summary line; the final empty return is reached only for a value outside the
// enum.
juce::String formatName (SampleFormat format)
{
    switch (format)
    {
        case SampleFormat::int16: return "16-bit";
        case SampleFormat::int24: return "24-bit";
        case SampleFormat::float32: return "32-bit float";
    }
    return {};
}

// Copies just the fields the renderer uses; channels and sample format matter only when the WAV is
// written.
RenderSettings renderSettingsFrom (const RenderOptions& o)
{
    RenderSettings s;
    s.sampleRate = o.sampleRate;
    s.blockSize = o.blockSize;
    s.transport = o.transport;
    s.maxTailSeconds = o.maxTailSeconds;
    return s;
}
} // namespace

int runRenderTool (const juce::StringArray& args, juce::OutputStream& out, juce::OutputStream& err, bool interactive)
{
    // The return value is the exit code, so every caller writes return fail (...); usage errors
    // also get a pointer to --help, and err is flushed so the message appears before the process
    // ends.
    auto fail = [&err] (const juce::String& message, int code)
    {
        err << "nimbra-render: " << message << "\n";
        if (code == exitUsageError)
            err << "Try 'nimbra-render --help' for the options.\n";
        err.flush();
        return code;
    };

    const auto parsed = parseArguments (args);
    if (! parsed.ok())
        return fail (parsed.error, exitUsageError);

    const auto& options = parsed.options;
    // Help and the program list are answered before any path is checked or anything rendered.
    if (options.showHelp)
    {
        out << helpText();
        return exitOk;
    }

    if (options.listPrograms)
    {
        // A default-constructed processor is enough to read the factory program names; numbers are
        // padded to two characters, so program 3 prints as " 3".
        NimbraAudioProcessor processor;
        for (int i = 0; i < processor.getNumPrograms(); ++i)
            out << juce::String (i).paddedLeft (' ', 2) << "  " << processor.getProgramName (i) << "\n";
        return exitOk;
    }

    // All three output paths are checked before any rendering, so a mistyped folder fails at once
    // instead of after a long render; the first bad path ends the run.
    for (const auto* path : { &options.outputFile, &options.spectrogramFile, &options.sheetFile })
        if (path->isNotEmpty())
            if (auto message = checkOutputFolder (*path); message.isNotEmpty())
                return fail (message, exitFileError);

    // What to play.
    Performance performance;
    if (options.midiFile.isNotEmpty())
    {
        juce::String error;
        auto read = readMidiFile (resolve (options.midiFile), error);
        if (! read)
            return fail (error, exitFileError);
        performance = std::move (*read);
        // setFixedTempo is applied only when --tempo was given; otherwise the MIDI file's own
        // timing is kept.
        if (options.tempo)
            setFixedTempo (performance, *options.tempo);
    }
    else
    {
        // Without a MIDI file the demo phrase is built at --tempo, or 120 BPM when none was given.
        performance = makeDemoPhrase (options.tempo.value_or (120.0));
    }

    // The same flag gates the progress bars and the summary lines printed after each render.
    const bool showProgress = interactive && ! options.quiet;
    const auto settings = renderSettingsFrom (options);

    // The audio render runs only when a WAV or a spectrogram is asked for; a sheet-only run skips
    // it.
    if (options.outputFile.isNotEmpty() || options.spectrogramFile.isNotEmpty())
    {
        NimbraAudioProcessor processor;
        // configureProcessor says whether a failure came from a file, which picks the exit code.
        if (const auto setup = configureProcessor (processor, options); ! setup.ok())
            return fail (setup.message, setup.fileProblem ? exitFileError : exitUsageError);

        ProgressBar bar (err, showProgress);
        const auto result = renderPerformance (processor, performance, settings,
                                               [&bar, &settings] (juce::int64 done, juce::int64 total)
                                               {
                                                   // Before the last event the bar shows a fraction;
                                                   // during the release tail, whose length is unknown,
                                                   // it gets -1 and only the elapsed time. For example
                                                   // 24000 of 96000 samples at 48000 Hz shows 0.25 and
                                                   // "0.5 s".
                                                   const auto seconds = juce::String ((double) done / settings.sampleRate, 1) + " s";
                                                   if (done < total)
                                                       bar.show ("rendering", (double) done / (double) total, seconds);
                                                   else
                                                       bar.show ("tail", -1.0, seconds);
                                               });
        // The bar is finished before the tail note below, which also goes to err.
        bar.finish();

        // reachedSilence is false when the maxTailSeconds cap ended the render before the engine
        // went dormant; this note is printed even with --quiet.
        if (! result.reachedSilence)
            err << "nimbra-render: note: the release tail was cut after " << juce::String (options.maxTailSeconds)
                << " s (see --max-tail)\n";

        if (options.outputFile.isNotEmpty())
            if (auto message = writeWavFile (resolve (options.outputFile), result.audio, options.sampleRate,
                                             options.channels, options.format);
                message.isNotEmpty())
                return fail (message, exitFileError);

        if (options.spectrogramFile.isNotEmpty())
        {
            // The spectrogram is made from the first channel only.
            const auto picture = makeLabelledSpectrogram (result.audio.getReadPointer (0), result.audio.getNumSamples(),
                                                          options.sampleRate);
            if (auto message = writePng (resolve (options.spectrogramFile), picture); message.isNotEmpty())
                return fail (message, exitFileError);
        }

        if (showProgress)
        {
            // Peak of the first channel only; 0.5 prints as -6.0 dBFS, and a render that is all
            // zeros prints "silence" instead of taking the log of zero.
            const auto peak = result.audio.getMagnitude (0, 0, result.audio.getNumSamples());
            out << "rendered " << processor.currentPresetName() << ": "
                << juce::String ((double) result.audio.getNumSamples() / options.sampleRate, 2) << " s at "
                << juce::String (options.sampleRate, 0) << " Hz, peak "
                << (peak > 0.0f ? juce::String (20.0 * std::log10 (peak), 1) + " dBFS" : juce::String ("silence"))
                << "\n";
            if (options.outputFile.isNotEmpty())
                out << "  " << options.outputFile << " (" << formatName (options.format) << ", "
                    << (options.channels == 1 ? "mono" : "stereo") << ")\n";
            if (options.spectrogramFile.isNotEmpty())
                out << "  " << options.spectrogramFile << "\n";
        }
    }

    if (options.sheetFile.isNotEmpty())
    {
        SheetSettings sheetSettings;
        sheetSettings.render = settings;
        // Each program on the sheet gets at most 3 s of release tail, or less if --max-tail is
        // smaller: with the default 30 s, jmin gives 3.
        sheetSettings.render.maxTailSeconds = juce::jmin (options.maxTailSeconds, 3.0);
        sheetSettings.sound = options;

        ProgressBar bar (err, showProgress);
        juce::String error;
        // The bar shows the fraction of programs done, e.g. 4 of 10 as 0.4 and "4/10".
        const auto sheet = renderProgramSheet (performance, sheetSettings,
                                               [&bar] (int done, int total)
                                               {
                                                   bar.show ("programs", (double) done / total,
                                                             juce::String (done) + "/" + juce::String (total));
                                               },
                                               error);
        bar.finish();
        // An invalid image means the sheet could not be made; error then holds the reason,
        // reported as a usage error.
        if (! sheet.isValid())
            return fail (error, exitUsageError);

        if (auto message = writePng (resolve (options.sheetFile), sheet); message.isNotEmpty())
            return fail (message, exitFileError);

        if (showProgress)
            out << "wrote " << options.sheetFile << "\n";
    }

    // fail flushes err itself; out is flushed only here, on the success path.
    out.flush();
    return exitOk;
}

} // namespace nimbra::render
