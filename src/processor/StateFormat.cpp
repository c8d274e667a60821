/*
 * Converts between the processor's state document and its parts: it builds and reads the SEQUENCE
 * element of a step pattern, checks a document's version and prepares restored PARAM children.
 * parseStateBlob is the way in for incoming bytes: it screens the text for the XML reader, then
 * rejects documents that repeat an attribute or whose root is not NIMBRA_STATE. Callers then check
 * the version, prepare the parameter children and read the sequence, in that order. Every integer
 * attribute goes through readInt, and readClamped pins pattern values to their ranges.
 */
#include "processor/StateFormat.h"

#include "processor/XmlTextGuard.h"

#include <cmath>

namespace nimbra::StateFormat
{
namespace
{
const juce::Identifier lengthId { "length" };
const juce::Identifier rotationId { "rotation" };
const juce::Identifier grooveTemplateId { "grooveTemplate" };
const juce::Identifier arpPatternId { "arpPattern" };
const juce::Identifier indexId { "index" };
const juce::Identifier dataAId { "dataA" };
const juce::Identifier dataBId { "dataB" };
const juce::Identifier idId { "id" };
const juce::Identifier valueId { "value" };

// The value is clamped after it is read, so out-of-range text is pinned rather than refused: a
// length of "40" reads as 16 and "-3" as 1. Every caller's upper bound is at most 255, so the cast
// to a byte keeps the clamped value.
std::uint8_t readClamped (const juce::ValueTree& tree, const juce::Identifier& name, int defaultValue, int lo, int hi)
{
    return static_cast<std::uint8_t> (juce::jlimit (lo, hi, readInt (tree, name, defaultValue)));
}

// XML forbids an element to repeat an attribute, but JUCE's reader keeps both
// copies; its value tree then reads one and saves the other, so a restored
// state would not restore to itself.
bool repeatsAnAttribute (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    // Sorting puts equal names next to each other, so one pass over neighbours finds any repeat.
    // The comparison is case-sensitive, so "a" and "A" do not count as a repeat.
    names.sort (false);
    for (int i = 1; i < names.size(); ++i)
        if (names[i] == names[i - 1])
            return true;

    // Every descendant is checked, not only the root.
    for (auto* child : element.getChildIterator())
        if (repeatsAnAttribute (*child))
            return true;
    return false;
}
} // namespace

int readInt (const juce::ValueTree& tree, const juce::Identifier& name, int defaultValue)
{
    const auto* property = tree.getPropertyPointer (name);
    // Stored text converts by its leading digits, so "7.9" reads as 7.
    return property != nullptr ? property->toString().getIntValue() : defaultValue;
}

juce::ValueTree makeSequenceTree (const SequenceSnapshot& snapshot)
{
    juce::ValueTree sequence (sequenceType);
    sequence.setProperty (lengthId, static_cast<int> (snapshot.length), nullptr);
    sequence.setProperty (rotationId, static_cast<int> (snapshot.rotation), nullptr);
    sequence.setProperty (grooveTemplateId, static_cast<int> (snapshot.grooveTemplate), nullptr);
    sequence.setProperty (arpPatternId, static_cast<int> (snapshot.arpPattern), nullptr);

    // Each word is split into two byte attributes: word 513 is written as dataA 1 and dataB 2.
    for (int i = 0; i < 16; ++i)
    {
        const auto word = snapshot.steps[static_cast<std::size_t> (i)];
        juce::ValueTree step (stepType);
        step.setProperty (indexId, i, nullptr);
        step.setProperty (dataAId, word & 0xff, nullptr);
        step.setProperty (dataBId, word >> 8, nullptr);
        sequence.appendChild (step, nullptr);
    }
    return sequence;
}

SequenceSnapshot readSequenceTree (const juce::ValueTree& sequence)
{
    // Starting from the default pattern means a step with no usable STEP child keeps its default
    // word, and a missing attribute takes the default given below.
    auto snapshot = SequenceSnapshot::makeDefault();
    snapshot.length = readClamped (sequence, lengthId, 16, 1, 16);
    snapshot.rotation = readClamped (sequence, rotationId, 0, 0, 15);
    snapshot.grooveTemplate = readClamped (sequence, grooveTemplateId, 0, 0, 5);
    snapshot.arpPattern = readClamped (sequence, arpPatternId, 1, 0, 15);

    for (const auto& step : sequence)
    {
        if (! step.hasType (stepType))
            continue;
        // A STEP with no index, or with one outside 0..15, is skipped; when two STEPs give the
        // same index, the later one wins.
        const int index = readInt (step, indexId, -1);
        if (index < 0 || index > 15)
            continue;
        snapshot.steps[static_cast<std::size_t> (index)] =
            SequenceSnapshot::stepWord (readClamped (step, dataAId, 0, 0, 255), readClamped (step, dataBId, 0, 0, 255));
    }
    return snapshot;
}

bool isSupportedVersion (const juce::ValueTree& root)
{
    // A missing version reads as 1, so older documents pass, while "0" or non-numeric text reads
    // as 0 and fails.
    const int version = readInt (root, stateVersion, 1);
    return version >= 1 && version <= currentVersion;
}

void prepareParameterChildren (juce::ValueTree& root, juce::AudioProcessor& processor)
{
    // JUCE's parameter tree binds any child whose id names a parameter,
    // whatever the child's type, so every child with an id is cleaned.
    for (auto child : root)
    {
        if (! child.hasProperty (idId))
            continue;
        if (const auto* value = child.getPropertyPointer (valueId))
            if (! std::isfinite (value->toString().getDoubleValue()))
                child.setProperty (valueId, 0.0, nullptr);
    }

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // Parameters that are not ranged, and those that already have a child, are left alone.
        if (ranged == nullptr || root.getChildWithProperty (idId, ranged->paramID).isValid())
            continue;

        juce::ValueTree child (paramType);
        child.setProperty (idId, ranged->paramID, nullptr);
        // getDefaultValue is normalised, so it is converted back to the parameter's own units,
        // which is what the parameter children hold.
        child.setProperty (valueId, ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
        root.appendChild (child, nullptr);
    }
}

juce::ValueTree parseStateBlob (const void* data, int sizeInBytes)
{
    // The text length is read at offset 4 and the text begins at offset 8, so fewer than 9 bytes
    // cannot hold any text.
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto textLength = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));
    // Only the bytes actually present are screened: with a 100-byte blob that claims 500 bytes of
    // text, the first 92 bytes after the header are checked.
    if (textLength > 0
        && ! isSafeForXmlReader (bytes + 8, static_cast<std::size_t> (juce::jmin (sizeInBytes - 8, textLength))))
        return {};

    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    // A document that repeats an attribute is refused, so every restored state saves back as the
    // same document.
    if (xml == nullptr || repeatsAnAttribute (*xml))
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || ! tree.hasType (rootType))
        return {};
    return tree;
}

} // namespace nimbra::StateFormat
