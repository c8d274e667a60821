/*
 * Builds one image holding a small spectrogram for each factory program. For each program a fresh
 * processor is configured from the shared options and renders the same performance, and one
 * channel of the result is drawn into a grid cell under a numbered label. Progress is reported
 * after each cell, and the first setup failure abandons the sheet.
 */
#include "ProgramSheet.h"

#include "ProcessorSetup.h"
#include "Spectrogram.h"

namespace nimbra::render
{

juce::Image renderProgramSheet (const Performance& performance, const SheetSettings& settings,
                                const std::function<void (int done, int total)>& progress, juce::String& error)
{
    constexpr int labelHeight = 18, gap = 6;

    int numPrograms = 0;
    {
        // A throwaway processor is created only to count the programs.
        NimbraAudioProcessor probe;
        numPrograms = probe.getNumPrograms();
    }

    const int columns = juce::jmax (1, settings.columns);
    // Rows round up: 10 programs in 4 columns give 3 rows.
    const int rows = (numPrograms + columns - 1) / columns;
    const int pitchX = settings.cellWidth + gap, pitchY = settings.cellHeight + labelHeight + gap;

    juce::Image sheet (juce::Image::RGB, columns * pitchX + gap, rows * pitchY + gap, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff18181c));
    g.setFont (13.0f);

    for (int program = 0; program < numPrograms; ++program)
    {
        NimbraAudioProcessor processor;
        auto sound = settings.sound;
        // Preset and state files are cleared so the numbered program is the sound source, and only
        // the filter quality and overrides carry over.
        sound.program = juce::String (program);
        sound.presetFile.clear();
        sound.stateFile.clear();
        if (const auto setup = configureProcessor (processor, sound); ! setup.ok())
        {
            error = setup.message;
            return {};
        }

        const auto result = renderPerformance (processor, performance, settings.render);

        // Every cell shows the same stretch of time: the phrase and the
        // longest tail allowed.
        const auto span = static_cast<int> (result.performanceSamples
                                            + static_cast<juce::int64> (settings.render.maxTailSeconds * settings.render.sampleRate));
        // The span is the phrase plus the full tail allowance (30 s at 48 kHz adds 1,440,000
        // samples). The zeroed buffer pads short tails, and the copy stops at the span, so every
        // cell covers the same stretch of time.
        juce::AudioBuffer<float> padded (1, juce::jmax (1, span));
        padded.clear();
        padded.copyFrom (0, 0, result.audio, 0, 0, juce::jmin (span, result.audio.getNumSamples()));
        const auto picture = makeSpectrogram (padded.getReadPointer (0), padded.getNumSamples(),
                                              settings.render.sampleRate, settings.cellWidth, settings.cellHeight);

        // Cells fill row by row: program 5 in 4 columns lands in column 1 of row 1.
        const int x = gap + (program % columns) * pitchX;
        const int y = gap + (program / columns) * pitchY;
        g.setColour (juce::Colours::white);
        g.drawText (juce::String (program).paddedLeft ('0', 2) + "  " + processor.getProgramName (program), x,
                    y, settings.cellWidth, labelHeight, juce::Justification::centredLeft, true);
        g.drawImageAt (picture, x, y + labelHeight);

        if (progress)
            progress (program + 1, numPrograms);
    }

    return sheet;
}

} // namespace nimbra::render
