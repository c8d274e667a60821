#include "ui/DrawnGlyphs.h"

#include <cmath>
#include <vector>

namespace nimbra::ui
{

namespace
{
// Glyph outlines are in the typeface's units: 1 is the font height, the
// baseline is at y = 0 and y grows downwards.
juce::Rectangle<float> inkOf (juce::Typeface& typeface, juce::juce_wchar c)
{
    juce::Path outline;
    typeface.getOutlineForGlyph (static_cast<int> (c), outline);
    return outline.getBounds();
}

float advanceOf (juce::Typeface& typeface, juce::juce_wchar c)
{
    return typeface.getStringWidth (juce::String::charToString (c));
}

// Twice the signed area of the first sub-path's control polygon, whose sign
// tells which way round the sub-path runs. Shapes that overlap must run the
// same way round, or the non-zero winding rule leaves their overlap empty.
float orientationOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator i (path); i.next();)
    {
        using E = juce::Path::Iterator::PathElementType;
        if (i.elementType == E::startNewSubPath && ! points.empty())
            break;
        if (i.elementType == E::closePath)
            break;
        points.push_back ({ i.x1, i.y1 });
        if (i.elementType == E::quadraticTo || i.elementType == E::cubicTo)
            points.push_back ({ i.x2, i.y2 });
        if (i.elementType == E::cubicTo)
            points.push_back ({ i.x3, i.y3 });
    }
    float area = 0.0f;
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const auto& a = points[k];
        const auto& b = points[(k + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

juce::Path box (float left, float top, float right, float bottom, bool reversed)
{
    juce::Path p;
    p.startNewSubPath (left, top);
    if (reversed)
    {
        p.lineTo (left, bottom);
        p.lineTo (right, bottom);
        p.lineTo (right, top);
    }
    else
    {
        p.lineTo (right, top);
        p.lineTo (right, bottom);
        p.lineTo (left, bottom);
    }
    p.closeSubPath();
    return p;
}

juce::Path stroked (const juce::Path& centreLine, float thickness, juce::PathStrokeType::JointStyle joint)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, joint, juce::PathStrokeType::butt).createStrokedPath (outline, centreLine);
    return outline;
}

struct Metrics
{
    float cap = 0;     // height of the capitals
    float stem = 0;    // width of a vertical stem
    float bearing = 0; // space left of a capital's stem
    float digit = 0;   // advance of the digits
};

// '*': three strokes crossing high up, as high as the capitals reach.
juce::Path asterisk (const Metrics& m)
{
    const auto radius = 0.24f * m.cap;
    const juce::Point<float> centre { 0.5f * m.digit, -(m.cap - radius) };
    juce::Path lines;
    for (const auto degrees : { 0.0f, 60.0f, 120.0f })
    {
        const auto a = juce::degreesToRadians (degrees);
        const juce::Point<float> arm { radius * std::sin (a), -radius * std::cos (a) };
        lines.startNewSubPath (centre - arm);
        lines.lineTo (centre + arm);
    }
    return stroked (lines, 0.8f * m.stem, juce::PathStrokeType::mitered);
}

// '#': two slanted uprights and two bars.
juce::Path hash (const Metrics& m)
{
    const auto slant = 0.08f * m.cap;
    const auto left = m.bearing;
    const auto right = m.digit - m.bearing;
    const auto width = right - left;
    juce::Path lines;
    for (const auto x : { left + 0.33f * width, left + 0.67f * width })
    {
        lines.startNewSubPath (x - slant, 0.0f);
        lines.lineTo (x + slant, -m.cap);
    }
    for (const auto y : { 0.34f * m.cap, 0.66f * m.cap })
    {
        lines.startNewSubPath (left, -y);
        lines.lineTo (right, -y);
    }
    return stroked (lines, 0.8f * m.stem, juce::PathStrokeType::mitered);
}

// A box for drawing a centre line: u runs from 0 at the left to 1 at the
// right, v from 0 on the baseline to 1 at the capital height, both measured
// to the middle of a stroke `thickness` wide.
struct Grid
{
    float left, width, cap, thickness;

    juce::Point<float> at (float u, float v) const
    {
        return { left + 0.5f * thickness + u * (width - thickness), -(0.5f * thickness + v * (cap - thickness)) };
    }

    // Draws `line` along an ellipse of the grid, from one angle to another
    // (degrees, counter-clockwise from the right, as in geometry): as a new
    // sub-path, or continuing the current one.
    enum class Start { newLine, continued };
    void arc (juce::Path& line, Start start, float cu, float cv, float ru, float rv, float fromDegrees, float toDegrees) const
    {
        constexpr int steps = 40;
        for (int k = 0; k <= steps; ++k)
        {
            const auto a = juce::degreesToRadians (fromDegrees + (toDegrees - fromDegrees) * static_cast<float> (k) / steps);
            const auto p = at (cu + ru * std::cos (a), cv + rv * std::sin (a));
            if (k == 0 && start == Start::newLine)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
    }
};

// '&': one stroke, from the tail at the bottom right up through the small
// upper bowl, down into the large lower bowl and out to the arm.
juce::Path ampersand (const Metrics& m, float advance)
{
    const auto thickness = 0.85f * m.stem;
    const Grid grid { m.bearing, advance - 2.0f * m.bearing, m.cap, thickness };
    juce::Path line;
    line.startNewSubPath (grid.at (1.0f, 0.0f));
    grid.arc (line, Grid::Start::continued, 0.40f, 0.78f, 0.24f, 0.22f, 205.0f, -40.0f); // the upper bowl, over the top
    grid.arc (line, Grid::Start::continued, 0.42f, 0.29f, 0.42f, 0.29f, 150.0f, 390.0f); // the lower bowl, round the bottom
    line.lineTo (grid.at (0.98f, 0.52f));
    return stroked (line, thickness, juce::PathStrokeType::curved);
}

// '@': a small bowl with its stem, wrapped in a ring that opens at the lower
// right.
juce::Path at (const Metrics& m, float advance)
{
    const auto thickness = 0.6f * m.stem;
    const Grid grid { m.bearing, advance - 2.0f * m.bearing, m.cap, thickness };
    juce::Path bowl;
    grid.arc (bowl, Grid::Start::newLine, 0.46f, 0.46f, 0.20f, 0.24f, 0.0f, 360.0f);
    bowl.closeSubPath();
    juce::Path ring;
    ring.startNewSubPath (grid.at (0.66f, 0.72f));
    ring.lineTo (grid.at (0.66f, 0.26f));
    ring.quadraticTo (grid.at (0.68f, 0.14f), grid.at (0.80f, 0.16f));
    grid.arc (ring, Grid::Start::continued, 0.5f, 0.43f, 0.5f, 0.57f, -28.0f, 300.0f);
    auto outline = stroked (bowl, thickness, juce::PathStrokeType::curved);
    outline.addPath (stroked (ring, thickness, juce::PathStrokeType::curved));
    return outline;
}

// '$': the typeface's own S with the bar standing out above and below it.
juce::Path dollar (juce::Typeface& typeface, const Metrics& m)
{
    juce::Path s;
    typeface.getOutlineForGlyph (static_cast<int> ('S'), s);
    const auto ink = s.getBounds();
    const auto halfBar = 0.4f * m.stem;
    const auto reach = 0.12f * m.cap;
    const auto overlap = 0.5f * m.stem;
    const auto x = ink.getCentreX();
    auto top = box (x - halfBar, ink.getY() - reach, x + halfBar, ink.getY() + overlap, false);
    const auto reversed = (orientationOf (top) > 0.0f) != (orientationOf (s) > 0.0f);
    s.addPath (box (x - halfBar, ink.getY() - reach, x + halfBar, ink.getY() + overlap, reversed));
    s.addPath (box (x - halfBar, ink.getBottom() - overlap, x + halfBar, ink.getBottom() + reach, reversed));
    return s;
}

// '_': a bar under the baseline that joins its neighbours.
juce::Path underscore (const Metrics& m)
{
    const auto top = 0.10f * m.cap;
    return box (0.0f, top, m.digit, top + 0.8f * m.stem, false);
}
} // namespace

void addDrawnGlyphs (juce::Typeface& typeface)
{
    auto* custom = dynamic_cast<juce::CustomTypeface*> (&typeface);
    if (custom == nullptr)
        return;

    const auto capital = inkOf (typeface, 'H');
    const auto stem = inkOf (typeface, 'I');
    Metrics m;
    m.cap = -capital.getY();
    m.stem = stem.getWidth();
    m.bearing = capital.getX();
    m.digit = advanceOf (typeface, '0');
    if (m.cap <= 0.0f || m.stem <= 0.0f || m.digit <= 0.0f)
        return; // not a face to draw from

    const auto ampersandAdvance = 1.25f * m.digit;
    const auto atAdvance = 1.6f * m.digit;
    const struct
    {
        juce::juce_wchar character;
        juce::Path outline;
        float advance;
    } glyphs[] = {
        { '#', hash (m), m.digit },
        { '$', dollar (typeface, m), advanceOf (typeface, 'S') },
        { '&', ampersand (m, ampersandAdvance), ampersandAdvance },
        { '*', asterisk (m), m.digit },
        { '@', at (m, atAdvance), atAdvance },
        { '_', underscore (m), m.digit },
    };
    // Added before anything asks for them: once asked, the typeface would
    // hold its own empty glyph for the character.
    for (const auto& g : glyphs)
        custom->addGlyph (g.character, g.outline, g.advance);
}

} // namespace nimbra::ui
