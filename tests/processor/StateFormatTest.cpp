/*
 * Tests the processor's saved state. The state is an envelope of a magic, a little-endian length,
 * single-line UTF-8 XML and a trailing zero. Its root NIMBRA_STATE holds the version, program,
 * preset kind and name and filter quality as attributes, with PARAM children for the parameters
 * and a SEQUENCE child last. Helpers build blobs from XML or from raw text in the same envelope,
 * restore them, and parse saved blobs back. The tests cover a full round trip, the exact written
 * layout, blobs that must be rejected without any change, missing or absurd values, the sequence's
 * parsing rules and a random mutation pass.
 */
#include "ProcessorTestSupport.h"

#include <random>

using namespace nimbra::test;

namespace
{
juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto xml = juce::parseXML (xmlText);
    EXPECT_NE (xml, nullptr) << xmlText;
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

// Any text, even one that is not XML, in the state envelope.
juce::MemoryBlock blobFromText (const std::string& text)
{
    // Writes the envelope by hand in the copyXmlToBinary layout so the text can be anything:
    // magic, little-endian text length, the bytes and a closing zero.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return block;
}

void restore (NimbraAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

void restoreXml (NimbraAudioProcessor& p, const juce::String& xml) { restore (p, blobFromXml (xml)); }

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

class StateFormatTest : public ::testing::Test
{
protected:
    // A processor with a state that differs from a fresh one everywhere it can.
    void customise (NimbraAudioProcessor& p)
    {
        // Program 9 comes first so the later settings override it. Filter quality and the user
        // name are set as well, because both are stored in the state.
        p.setCurrentProgram (9);
        setPlainValue (p, "filter_cutoff", 1234.5f);
        setPlainValue (p, "mod.row12.amount", -17);
        setPlainValue (p, "arp.pattern", 6);
        auto snapshot = p.getSequenceState().readSnapshot();
        snapshot.length = 11;
        snapshot.rotation = 3;
        snapshot.grooveTemplate = 4;
        snapshot.arpPattern = 13;
        snapshot.steps[0] = 0xBEEF;
        snapshot.steps[15] = 0x0102;
        p.getSequenceState().store (snapshot, true);
        p.getEngine().setFilterQuality (nimbra::FilterQuality::eco);
        p.setUserPresetName ("Night Drive");
    }

    NimbraAudioProcessor processor;
};
} // namespace

TEST_F (StateFormatTest, RoundTripIntoAFreshInstanceRestoresEverything)
{
    customise (processor);
    const auto blob = saveState (processor);

    NimbraAudioProcessor fresh;
    // The fresh instance processes a block first, which consumes its construction reset and guard,
    // so the restore must set both again.
    runOneBlock (fresh);
    restore (fresh, blob);

    const auto restored = allValues (fresh);
    // The cutoff's exponential mapping may move the last bit of a float.
    for (const auto& [id, value] : allValues (processor))
        EXPECT_NEAR (restored.at (id), value, 1e-5f * std::max (1.0f, std::abs (value))) << id;
    EXPECT_EQ (fresh.getSequenceState().readSnapshot(), processor.getSequenceState().readSnapshot());
    EXPECT_EQ (fresh.getEngine().getFilterQuality(), nimbra::FilterQuality::eco);
    EXPECT_EQ (fresh.getCurrentProgram(), 9);
    EXPECT_EQ (fresh.getUserPresetName(), "Night Drive");
    EXPECT_TRUE (fresh.isRestoredStateGuardSet());
    EXPECT_TRUE (fresh.isEngineResetPending());
}

TEST_F (StateFormatTest, WritesTheDocumentLayout)
{
    const auto blob = saveState (processor);
    // At least 9 bytes: a 4-byte magic, a 4-byte length and the trailing zero.
    ASSERT_GE (blob.getSize(), 9u);
    const auto* bytes = static_cast<const std::uint8_t*> (blob.getData());
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The stored length counts only the text, not the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);
    const std::string text (reinterpret_cast<const char*> (bytes + 8), blob.getSize() - 9);
    // The text begins with the XML declaration, one space and the root, and it contains no newline
    // at all.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NIMBRA_STATE", 0), 0u) << text.substr (0, 80);
    EXPECT_EQ (text.find ('\n'), std::string::npos);

    const auto xml = xmlOf (blob);
    ASSERT_NE (xml, nullptr);
    // A fresh processor saves version 3, program 0 as a factory preset named Saw Bass, and filter
    // quality 1.
    EXPECT_EQ (xml->getStringAttribute ("stateVersion"), "3");
    EXPECT_EQ (xml->getStringAttribute ("currentProgram"), "0");
    EXPECT_EQ (xml->getStringAttribute ("presetKind"), "factory");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Saw Bass");
    EXPECT_EQ (xml->getStringAttribute ("filterQuality"), "1");

    int params = 0;
    for (auto* child : xml->getChildIterator())
        params += child->hasTagName ("PARAM") ? 1 : 0;
    EXPECT_EQ (params, 88);

    // SEQUENCE is the last child and holds one STEP for each of the 16 steps.
    auto* sequence = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_TRUE (sequence->hasTagName ("SEQUENCE"));
    EXPECT_EQ (sequence->getNumChildElements(), 16);
    auto* step7 = sequence->getChildElement (7);
    EXPECT_EQ (step7->getStringAttribute ("index"), "7");
    EXPECT_EQ (step7->getStringAttribute ("dataA"), "60");
    EXPECT_EQ (step7->getStringAttribute ("dataB"), "95");
}

TEST_F (StateFormatTest, RejectedBlobsChangeNothing)
{
    customise (processor);
    runOneBlock (processor);
    const auto before = saveState (processor);

    // Each corrupt blob starts from a valid save: only 8 bytes kept, a changed magic byte, a zero
    // length, or a huge length with half the document cut off.
    juce::MemoryBlock truncated (before.getData(), 8);
    juce::MemoryBlock wrongMagic (before);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    juce::MemoryBlock zeroLength (before);
    static_cast<std::uint32_t*> (zeroLength.getData())[1] = 0;
    juce::MemoryBlock hugeLength (before);
    static_cast<std::uint32_t*> (hugeLength.getData())[1] = 0x7fffffff;
    hugeLength.setSize (hugeLength.getSize() / 2); // and cut off the document's end
    const juce::String plainXml = "<NIMBRA_STATE stateVersion=\"3\"><PARAM id=\"seq.tempo\" value=\"60\"/></NIMBRA_STATE>";
    // Well-formed XML without the envelope is refused too.
    juce::MemoryBlock notEnveloped (plainXml.toRawUTF8(), plainXml.getNumBytesAsUTF8());
    const auto notXml = blobFromText ("not xml at a");

    // Also refused: a root of another name, versions 0 and 4, a non-numeric version, and any
    // attribute given twice.
    const juce::MemoryBlock blobs[] = {
        juce::MemoryBlock(), truncated, wrongMagic, zeroLength, hugeLength, notEnveloped, notXml,
        blobFromXml ("<OTHER_STATE stateVersion=\"3\"><PARAM id=\"seq.tempo\" value=\"60\"/></OTHER_STATE>"),
        blobFromXml ("<NIMBRA_STATE stateVersion=\"0\"><PARAM id=\"seq.tempo\" value=\"60\"/></NIMBRA_STATE>"),
        blobFromXml ("<NIMBRA_STATE stateVersion=\"4\"><PARAM id=\"seq.tempo\" value=\"60\"/></NIMBRA_STATE>"),
        blobFromXml ("<NIMBRA_STATE stateVersion=\"three\"/>"),
        // An attribute given twice, which XML forbids.
        blobFromXml ("<NIMBRA_STATE stateVersion=\"3\"><PARAM id=\"seq.tempo\" value=\"60\" value=\"90\"/></NIMBRA_STATE>"),
        blobFromXml ("<NIMBRA_STATE stateVersion=\"3\" stateVersion=\"3\"/>"),
    };

    // A refused restore must leave the saved state byte-identical and set neither the reset nor
    // the guard, both of which runOneBlock cleared.
    for (std::size_t i = 0; i < std::size (blobs); ++i)
    {
        restore (processor, blobs[i]);
        EXPECT_EQ (saveState (processor), before) << "blob " << i;
        EXPECT_FALSE (processor.isEngineResetPending()) << "blob " << i;
        EXPECT_FALSE (processor.isRestoredStateGuardSet()) << "blob " << i;
    }
    // Null data and a negative size are refused as well.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (before.getData(), -4);
    EXPECT_EQ (saveState (processor), before);
}

// A document with malformed UTF-8 is unparsable: JUCE's reader would run past
// the end of the text on a lead byte that announces more bytes than follow.
TEST_F (StateFormatTest, MalformedUtf8RejectsTheWholeDocument)
{
    customise (processor);
    runOneBlock (processor);
    const auto before = saveState (processor);

    // The malformed bytes sit in a different place in each text: a preset name value, an attribute
    // name inside a STEP, and a value ending in a lone lead byte.
    const std::string texts[] = {
        "<NIMBRA_STATE stateVersion=\"3\" currentProgram=\"4\" presetKind=\"user\" presetName=\"A\xff\xff\">"
        "<PARAM id=\"seq.tempo\" value=\"60\"/></NIMBRA_STATE>",
        "<NIMBRA_STATE stateVersion=\"3\" currentProgram=\"4\"><PARAM id=\"seq.tempo\" value=\"60\"/>"
        "<SEQUENCE length=\"5\"><STEP index=\"1\" da\xfe\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
        "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff taA=\"1\"/></SEQUENCE></NIMBRA_STATE>",
        "<NIMBRA_STATE stateVersion=\"3\" currentProgram=\"4\" presetName=\"\xc3\">"
        "<PARAM id=\"seq.tempo\" value=\"60\"/></NIMBRA_STATE>",
    };

    for (std::size_t i = 0; i < std::size (texts); ++i)
    {
        const auto blob = blobFromText (texts[i]);
        restore (processor, blob);
        EXPECT_EQ (saveState (processor), before) << "text " << i;
        EXPECT_FALSE (processor.isEngineResetPending()) << "text " << i;
        // The user preset check turns the same blobs away.
        EXPECT_FALSE (nimbra::UserPresets::isAcceptableFile (blob)) << "text " << i;
    }
}

// JUCE's XML reader never finishes on a processing instruction followed by
// text inside an element; such documents are rejected instead of hanging.
TEST_F (StateFormatTest, ProcessingInstructionsInsideTheDocumentRejectIt)
{
    customise (processor);
    runOneBlock (processor);
    const auto before = saveState (processor);

    // The first text has an instruction followed by text inside the root; the second ends the root
    // with an instruction.
    const std::string texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NIMBRA_STATE stateVersion=\"3\" currentProgram=\"4\">"
        "<?x?>text<PARAM id=\"seq.tempo\" value=\"60\"/></NIMBRA_STATE>",
        "<NIMBRA_STATE stateVersion=\"3\" currentProgram=\"4\"><PARAM id=\"seq.tempo\" value=\"60\"/><?pi?></NIMBRA_STATE>",
    };

    for (std::size_t i = 0; i < std::size (texts); ++i)
    {
        const auto blob = blobFromText (texts[i]);
        restore (processor, blob);
        EXPECT_EQ (saveState (processor), before) << "text " << i;
        EXPECT_FALSE (nimbra::UserPresets::isAcceptableFile (blob)) << "text " << i;
    }

    // The declaration that the writer puts in front stays accepted.
    restore (processor, saveState (processor));
    // Restoring a save, with its leading declaration, is accepted and so leaves a reset pending.
    EXPECT_TRUE (processor.isEngineResetPending());
}

TEST_F (StateFormatTest, MissingVersionReadsAsOneAndIsRewrittenAsThreeInPlace)
{
    // With no stateVersion the document still loads, and the unknown attribute custom is carried
    // along.
    restoreXml (processor, "<NIMBRA_STATE currentProgram=\"4\" custom=\"kept\" presetKind=\"factory\">"
                           "<PARAM id=\"seq.tempo\" value=\"90\"/></NIMBRA_STATE>");
    EXPECT_EQ (plainValue (processor, "seq.tempo"), 90.0f);
    EXPECT_EQ (processor.getCurrentProgram(), 4);

    const auto xml = xmlOf (saveState (processor));
    ASSERT_NE (xml, nullptr);
    // The save keeps the restored attributes in their original order and does not put stateVersion
    // in front of them.
    EXPECT_EQ (xml->getAttributeName (0), "currentProgram");
    EXPECT_EQ (xml->getAttributeName (1), "custom");
    EXPECT_EQ (xml->getAttributeName (2), "presetKind");
    EXPECT_EQ (xml->getStringAttribute ("stateVersion"), "3");
}

TEST_F (StateFormatTest, MissingParametersTakeTheirDefaultsAndUnknownOnesAreHarmless)
{
    setPlainValue (processor, "mix.noise", 77);
    setPlainValue (processor, "osc1.range", 20);
    // Parameters absent from the document, and osc1.range whose PARAM has no value, return to
    // their defaults. The unknown ID changes nothing.
    restoreXml (processor, "<NIMBRA_STATE stateVersion=\"2\">"
                           "<PARAM id=\"osc1.range\"/>"
                           "<PARAM id=\"no.such.parameter\" value=\"5\"/>"
                           "<PARAM id=\"seq.swing\" value=\"12\"/></NIMBRA_STATE>");
    EXPECT_EQ (plainValue (processor, "mix.noise"), 0.0f);
    EXPECT_EQ (plainValue (processor, "osc1.range"), 0.0f);
    EXPECT_EQ (plainValue (processor, "seq.swing"), 12.0f);
}

TEST_F (StateFormatTest, AbsurdParameterValuesAreClampedAndNeverNonFinite)
{
    // Each value is unusable in its own way: too large for a float, nan, far below range, plain
    // text, or far above range.
    restoreXml (processor, "<NIMBRA_STATE>"
                           "<PARAM id=\"filter_cutoff\" value=\"1e39\"/>"
                           "<PARAM id=\"master.level\" value=\"nan\"/>"
                           "<PARAM id=\"seq.tempo\" value=\"-99999\"/>"
                           "<PARAM id=\"mod.row1.amount\" value=\"banana\"/>"
                           "<PARAM id=\"osc1.range\" value=\"1e30\"/></NIMBRA_STATE>");
    for (const auto& [id, value] : allValues (processor))
        EXPECT_TRUE (std::isfinite (value)) << id;
    // The processor's parameter cache is checked too, not just the tree.
    const auto& cache = processor.getParameterCache();
    EXPECT_TRUE (std::isfinite (cache.filterCutoff->load()));
    EXPECT_TRUE (std::isfinite (cache.masterLevel->load()));
    // Tempo clamps to its minimum 40, the text amount ends at 0, and osc1.range clamps to its
    // maximum 48.
    EXPECT_EQ (plainValue (processor, "seq.tempo"), 40.0f);
    EXPECT_EQ (plainValue (processor, "mod.row1.amount"), 0.0f);
    EXPECT_EQ (plainValue (processor, "osc1.range"), 48.0f);
}

// The parameter tree takes a parameter's value from any child element with
// its id, not only from PARAM elements; a non-finite value there must not
// reach the parameters or the saved state either.
TEST_F (StateFormatTest, NonFiniteValuesInChildrenOfAnyTypeAreReplaced)
{
    // Neither child is a PARAM element, yet both ids name real parameters.
    restoreXml (processor, "<NIMBRA_STATE>"
                           "<OTHER id=\"master.level\" value=\"nan\"/>"
                           "<PARAMETER id=\"filter_cutoff\" value=\"-inf\"/></NIMBRA_STATE>");
    for (const auto& [id, value] : allValues (processor))
        EXPECT_TRUE (std::isfinite (value)) << id;

    const auto saved = xmlOf (saveState (processor));
    ASSERT_NE (saved, nullptr);
    // Every saved child with a value attribute must hold a finite number, whatever its tag.
    for (auto* child : saved->getChildIterator())
    {
        if (child->hasAttribute ("value"))
        {
            EXPECT_TRUE (std::isfinite (child->getDoubleAttribute ("value")))
                << child->getTagName() << " " << child->getStringAttribute ("id") << " = "
                << child->getStringAttribute ("value");
        }
    }
}

TEST_F (StateFormatTest, SequenceDefaultsAndClamps)
{
    struct Case
    {
        const char* sequenceXml;
        std::uint8_t length, rotation, groove, pattern;
    };
    // Length clamps to 1..16, rotation to 0..15, groove to 0..5 and pattern to 0..15. An empty
    // SEQUENCE gives length 16, rotation 0, groove 0 and pattern 1. A leading space still reads 7,
    // and 12abc reads 12.
    const Case cases[] = {
        { "<SEQUENCE length=\"0\" rotation=\"-4\" grooveTemplate=\"9\" arpPattern=\"99\"/>", 1, 0, 5, 15 },
        { "<SEQUENCE length=\"40\" rotation=\"15\" grooveTemplate=\"-1\" arpPattern=\"-3\"/>", 16, 15, 0, 0 },
        { "<SEQUENCE/>", 16, 0, 0, 1 },
        { "<SEQUENCE length=\"x\" rotation=\" 7\" arpPattern=\"12abc\"/>", 1, 7, 0, 12 },
    };
    for (const auto& c : cases)
    {
        // Each restore replaces the whole pattern, so the steps are back to their defaults every
        // time.
        restoreXml (processor, juce::String ("<NIMBRA_STATE stateVersion=\"3\">") + c.sequenceXml + "</NIMBRA_STATE>");
        const auto s = processor.getSequenceState().readSnapshot();
        SCOPED_TRACE (c.sequenceXml);
        EXPECT_EQ (s.length, c.length);
        EXPECT_EQ (s.rotation, c.rotation);
        EXPECT_EQ (s.grooveTemplate, c.groove);
        EXPECT_EQ (s.arpPattern, c.pattern);
        EXPECT_EQ (s.steps, nimbra::SequenceSnapshot::makeDefault().steps);
    }
}

TEST_F (StateFormatTest, StepsOverwriteInOrderAndInvalidOnesAreSkipped)
{
    // The second STEP 3 overwrites the first. dataA 300 clamps to 255 in the low byte and dataB -5
    // to 0 in the high byte. Index 16, a STEP without an index and a non-STEP child are all
    // skipped.
    restoreXml (processor, "<NIMBRA_STATE stateVersion=\"3\"><SEQUENCE length=\"8\">"
                           "<STEP index=\"3\" dataA=\"1\" dataB=\"2\"/>"
                           "<STEP index=\"3\" dataA=\"300\" dataB=\"-5\"/>"
                           "<STEP index=\"16\" dataA=\"9\" dataB=\"9\"/>"
                           "<STEP dataA=\"9\" dataB=\"9\"/>"
                           "<OTHER index=\"5\" dataA=\"9\" dataB=\"9\"/>"
                           "</SEQUENCE></NIMBRA_STATE>");
    auto expected = nimbra::SequenceSnapshot::makeDefault();
    expected.length = 8;
    expected.steps[3] = 255;
    EXPECT_EQ (processor.getSequenceState().readSnapshot(), expected);
}

// The first SEQUENCE of a restored document is the pattern. A save writes
// exactly one, as the last child, so saving and restoring again keeps it
// whatever the restored document held.
TEST_F (StateFormatTest, SavingAfterARestoreKeepsThePattern)
{
    const juce::String first = "<SEQUENCE length=\"5\"><STEP index=\"2\" dataA=\"7\" dataB=\"8\"/></SEQUENCE>";
    const juce::String second = "<SEQUENCE length=\"9\" rotation=\"4\"/>";
    const juce::String param = "<PARAM id=\"arp.pattern\" value=\"5\"/>";
    struct Case
    {
        const char* name;
        juce::String children;
        std::uint8_t length;
    };
    // Wherever the first SEQUENCE sits, its length 5 is used and later ones are ignored. With
    // none, the length is the default 16.
    const Case cases[] = {
        { "one sequence, last", param + first, 5 },
        { "one sequence before the parameters", first + param, 5 },
        { "two sequences", param + first + second, 5 },
        { "three sequences among the parameters", first + param + second + second, 5 },
        { "no sequence", param, 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restoreXml (processor, "<NIMBRA_STATE stateVersion=\"3\">" + c.children + "</NIMBRA_STATE>");
        const auto restored = processor.getSequenceState().readSnapshot();
        EXPECT_EQ (restored.length, c.length);

        // The save writes exactly one SEQUENCE, last, so a second restore gives the same snapshot
        // and a byte-identical save.
        const auto saved = saveState (processor);
        const auto xml = xmlOf (saved);
        ASSERT_NE (xml, nullptr);
        int sequences = 0;
        for (auto* child : xml->getChildIterator())
            sequences += child->hasTagName ("SEQUENCE") ? 1 : 0;
        EXPECT_EQ (sequences, 1);
        EXPECT_TRUE (xml->getChildElement (xml->getNumChildElements() - 1)->hasTagName ("SEQUENCE"));

        restore (processor, saved);
        EXPECT_EQ (processor.getSequenceState().readSnapshot(), restored);
        EXPECT_EQ (saveState (processor), saved);
    }
}

TEST_F (StateFormatTest, WithoutASequenceTheArpPatternParameterIsUsed)
{
    auto snapshot = processor.getSequenceState().readSnapshot();
    // A non-default step shows that the restore replaces the existing pattern rather than keeping
    // it.
    snapshot.steps[2] = 1;
    processor.getSequenceState().store (snapshot, false);

    // Without a SEQUENCE the snapshot becomes the default, with its arp pattern taken from the
    // parameter.
    restoreXml (processor, "<NIMBRA_STATE stateVersion=\"1\"><PARAM id=\"arp.pattern\" value=\"5\"/></NIMBRA_STATE>");
    auto expected = nimbra::SequenceSnapshot::makeDefault();
    expected.arpPattern = 5;
    EXPECT_EQ (processor.getSequenceState().readSnapshot(), expected);
}

TEST_F (StateFormatTest, FilterQualityProgramAndPresetKind)
{
    // 2 reads as eco and 0 as high, while values outside those read, 7 and -1, fall back to
    // normal.
    const std::pair<const char*, nimbra::FilterQuality> qualities[] = {
        { "2", nimbra::FilterQuality::eco }, { "0", nimbra::FilterQuality::high },
        { "7", nimbra::FilterQuality::normal }, { "-1", nimbra::FilterQuality::normal },
    };
    for (const auto& [text, quality] : qualities)
    {
        // Starting each case on high makes a fallback to normal visible.
        processor.getEngine().setFilterQuality (nimbra::FilterQuality::high);
        restoreXml (processor, juce::String ("<NIMBRA_STATE filterQuality=\"") + text + "\"/>");
        EXPECT_EQ (processor.getEngine().getFilterQuality(), quality) << text;
    }

    // Program 500 clamps to 75. The user kind keeps the name trimmed of outer spaces and is saved
    // back as user.
    restoreXml (processor, "<NIMBRA_STATE currentProgram=\"500\" presetKind=\"user\" presetName=\"  Warm Pad \"/>");
    EXPECT_EQ (processor.getCurrentProgram(), 75);
    EXPECT_EQ (processor.currentPresetName(), "Warm Pad");
    EXPECT_EQ (xmlOf (saveState (processor))->getStringAttribute ("presetKind"), "user");

    // presetKind is case-sensitive, so User sets no user name. The program clamps from -2 to 0,
    // and the display shows Saw Bass.
    restoreXml (processor, "<NIMBRA_STATE currentProgram=\"-2\" presetKind=\"User\" presetName=\"Warm Pad\"/>");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getUserPresetName().isEmpty());
    EXPECT_EQ (processor.currentPresetName(), "Saw Bass");
}

TEST_F (StateFormatTest, RandomAndMutatedBlobsNeverCrashAndKeepValuesInRange)
{
    customise (processor);
    const auto valid = saveState (processor);
    std::mt19937 rng (1234);

    for (int round = 0; round < 300; ++round)
    {
        juce::MemoryBlock blob (valid);
        auto* bytes = static_cast<std::uint8_t*> (blob.getData());
        // One round in three overwrites every byte. The others change 1 to 7 bytes beyond the
        // 8-byte header, and every round then truncates to a random size from 0 to full.
        if (round % 3 == 0)
        {
            for (size_t i = 0; i < blob.getSize(); ++i)
                bytes[i] = static_cast<std::uint8_t> (rng());
        }
        else
        {
            for (int flips = 0; flips < 1 + round % 7; ++flips)
                bytes[8 + rng() % (blob.getSize() - 8)] = static_cast<std::uint8_t> (rng());
        }
        blob.setSize (rng() % (blob.getSize() + 1));
        restore (processor, blob);

        // Whether the restore was accepted or refused, parameters stay normalised, the sequence
        // stays within its ranges and the program index stays within 0..75.
        for (auto* parameter : processor.getParameters())
        {
            const float v = parameter->getValue();
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << "round " << round;
        }
        const auto s = processor.getSequenceState().readSnapshot();
        ASSERT_TRUE (s.length >= 1 && s.length <= 16 && s.rotation <= 15 && s.grooveTemplate <= 5 && s.arpPattern <= 15);
        ASSERT_TRUE (processor.getCurrentProgram() >= 0 && processor.getCurrentProgram() < 76);
    }
}
