#pragma once

#include "Performance.h"
#include "Renderer.h"

#include <juce_graphics/juce_graphics.h>

namespace nimbra::render
{

struct SheetSettings
{
    RenderSettings render;
    RenderOptions sound;      // filter quality and --set overrides apply to every program
    int columns = 4;
    int cellWidth = 300;
    int cellHeight = 110;
};

// Renders every factory program, each in a fresh processor, on the same
// performance and draws one small labelled spectrogram per program into a
// grid. `progress` gets the number of programs done and the total. On
// failure (a bad override) returns an invalid image and sets `error`.
juce::Image renderProgramSheet (const Performance& performance, const SheetSettings& settings,
                                const std::function<void (int done, int total)>& progress, juce::String& error);

} // namespace nimbra::render
