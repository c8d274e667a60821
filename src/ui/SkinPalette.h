#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace nimbra::ui
{

// The 35 colours of a skin. Every pixel of the editor is coloured from these.
struct SkinPalette
{
    static constexpr int numColours = 35;

    // Colours in field order, as 0xAARRGGBB.
    explicit SkinPalette (const std::array<std::uint32_t, numColours>& argb);

    juce::Colour background;         // window and panel background
    juce::Colour backgroundAccent;   // gradient end, decorative ovals, About "Close"
    juce::Colour buttonFill;         // plain buttons, popup menus
    juce::Colour insetFill;          // wells: traces, text boxes, About panel
    juce::Colour textPrimary;        // main text and values
    juce::Colour textSecondary;      // secondary labels of the synth page
    juce::Colour textMuted;          // captions, button text when off
    juce::Colour headerFill;         // module title plates
    juce::Colour headerText;         // module title text
    juce::Colour outline;            // borders and divider lines
    juce::Colour decorationTrace;    // the "PCB Trace" decoration
    juce::Colour artworkShade;       // replaces the dark gold of shared artwork
    juce::Colour knobRing;           // knob outline; replaces white in shared artwork
    juce::Colour knobBody;
    juce::Colour knobCap;
    juce::Colour knobTrack;
    juce::Colour knobPointer;
    juce::Colour accent;             // value arcs, toggled buttons, highlights, envelope curve
    juce::Colour comboFill;
    juce::Colour comboOutline;
    juce::Colour comboText;          // also popup menu text in the pastel skin
    juce::Colour comboArrow;
    juce::Colour presetFrameFill;    // preset frame and navigation buttons
    juce::Colour presetButtonText;
    juce::Colour presetFrameOutline;
    juce::Colour spareAccent;        // carried along, drawn nowhere
    juce::Colour accentAlt;          // LFO curve; replaces the red of shared artwork
    juce::Colour traceGrid;
    juce::Colour depthTrack;
    juce::Colour depthCentre;
    juce::Colour depthPositive;
    juce::Colour depthNegative;
    juce::Colour comboFocusOutline;
    juce::Colour comboHover;
    juce::Colour arcDisabled;        // value arc of a disabled knob
};

} // namespace nimbra::ui
