/*
 * Applies render options to a NimbraAudioProcessor. configureProcessor loads one sound source (a
 * factory program found by findProgram, a user preset file or a saved state file), then sets the
 * filter quality, then applies each ID=VALUE override through setParameter. Each step reports
 * failure as text rather than throwing, with an empty string meaning success, and SetupResult
 * marks file failures apart from bad program names or overrides. Loading comes before the
 * overrides, so the overrides apply on top of the loaded sound.
 */
#include "ProcessorSetup.h"

#include "processor/StateFormat.h"
#include "processor/UserPresets.h"

#include <cmath>

namespace nimbra::render
{

std::optional<int> findProgram (NimbraAudioProcessor& processor, const juce::String& numberOrName)
{
    const auto text = numberOrName.trim();

    // Text that parses as an integer is only treated as a number: an out-of-range number fails
    // instead of being tried as a name, and a program whose name is all digits cannot be found by
    // name.
    if (const auto number = parseInteger (text))
    {
        if (*number >= 0 && *number < processor.getNumPrograms())
            return *number;
        return std::nullopt;
    }

    for (int i = 0; i < processor.getNumPrograms(); ++i)
        if (processor.getProgramName (i).equalsIgnoreCase (text))
            return i;

    return std::nullopt;
}

juce::String setParameter (NimbraAudioProcessor& processor, const juce::String& id, const juce::String& valueText)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    if (parameter == nullptr)
        return "unknown parameter '" + id + "' (parameter IDs look like filter_cutoff or osc1.shape)";

    const auto& range = parameter->getNormalisableRange();
    float normalised = 0.0f;

    // Numbers are plain values checked against the range ends, then snapped and normalised;
    // choices and switches given as numbers also take this path, so a switch given as 1 or a
    // choice given as its index never reaches the branches below.
    if (const auto number = parseNumber (valueText))
    {
        const auto low = range.start, high = range.end;
        if (*number < low || *number > high)
            return "value " + valueText + " for '" + id + "' is outside " + juce::String (low) + " .. "
                   + juce::String (high);
        normalised = range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (*number)));
    }
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        // Choice text is trimmed and matched ignoring case.
        const int index = choice->choices.indexOf (valueText.trim(), true);
        if (index < 0)
            return "'" + valueText + "' is not a choice of '" + id + "' (choices: "
                   + choice->choices.joinIntoString (", ") + ")";
        normalised = choice->convertTo0to1 (static_cast<float> (index));
    }
    else if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
    {
        const auto t = valueText.trim().toLowerCase();
        if (t == "on" || t == "true" || t == "yes")
            normalised = 1.0f;
        else if (t == "off" || t == "false" || t == "no")
            normalised = 0.0f;
        else
            return "'" + valueText + "' is not a value of switch '" + id + "' (use on/off or 1/0)";
    }
    else
    {
        // Other parameters may still name their values (a shape, a mode):
        // accepted when the parameter shows the text back for that value.
        const auto text = valueText.trim();
        // getValueForText has no failure result, so the text counts only when formatting the
        // returned value back gives the same text, ignoring case.
        const float candidate = parameter->getValueForText (text);
        if (! parameter->getText (candidate, 128).trim().equalsIgnoreCase (text))
            return "'" + valueText + "' is not a value of '" + id + "'";
        normalised = candidate;
    }

    // Only reached once every check passed, with normalised in 0..1.
    parameter->setValueNotifyingHost (normalised);
    return {};
}

namespace
{
juce::String loadStateFile (NimbraAudioProcessor& processor, const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (! file.existsAsFile())
        return "cannot read state file '" + path + "': no such file";

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return "cannot read state file '" + path + "'";

    const auto size = static_cast<int> (bytes.getSize());
    // The blob is parsed, and its root type and version checked, before setStateInformation, so an
    // unrelated file is rejected without touching the processor.
    const auto tree = StateFormat::parseStateBlob (bytes.getData(), size);
    if (! tree.isValid() || ! tree.hasType (StateFormat::rootType) || ! StateFormat::isSupportedVersion (tree))
        return "'" + path + "' is not a Nimbra state file (or uses an unsupported version)";

    processor.setStateInformation (bytes.getData(), size);
    return {};
}

juce::String loadPresetFile (NimbraAudioProcessor& processor, const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (! file.existsAsFile())
        return "cannot read preset file '" + path + "': no such file";

    // The file name without its extension is passed as the preset's name; UserPresets reports
    // failure as a non-empty message.
    const auto message = UserPresets::loadFile (processor, file, file.getFileNameWithoutExtension());
    if (message.isNotEmpty())
        return "'" + path + "': " + message;
    return {};
}
} // namespace

SetupResult configureProcessor (NimbraAudioProcessor& processor, const RenderOptions& options)
{
    // A program takes precedence over a preset or a state file if more than one is set, though
    // parseArguments already rejects that combination.
    if (options.program.isNotEmpty())
    {
        const auto program = findProgram (processor, options.program);
        if (! program)
            return { "unknown program '" + options.program + "' (use a number 0-"
                         + juce::String (processor.getNumPrograms() - 1) + " or a name; see --list-programs)" };
        processor.loadFactoryPreset (*program);
    }
    else if (options.presetFile.isNotEmpty())
    {
        // Relative paths are resolved against the current working directory; preset and state
        // failures set fileProblem, unlike bad program names and overrides.
        if (auto message = loadPresetFile (processor, juce::File::getCurrentWorkingDirectory().getChildFile (options.presetFile));
            message.isNotEmpty())
            return { message, true };
    }
    else if (options.stateFile.isNotEmpty())
    {
        if (auto message = loadStateFile (processor, juce::File::getCurrentWorkingDirectory().getChildFile (options.stateFile));
            message.isNotEmpty())
            return { message, true };
    }

    if (options.filterQuality)
        processor.getEngine().setFilterQuality (filterQualityFromInt (*options.filterQuality));

    // Overrides run in command-line order, so a repeated ID ends at its last value; the first bad
    // one stops setup and leaves the earlier ones applied.
    for (const auto& [id, value] : options.overrides)
        if (auto message = setParameter (processor, id, value); message.isNotEmpty())
            return { message };

    return {};
}

} // namespace nimbra::render
