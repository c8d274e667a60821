/*
 * Writes preset values into the processor's parameters from three sources: lists of ID and value
 * pairs, a fixed-size stored patch image, and a table of built-in programs. Every write checks the
 * parameter's type first, so an ID whose parameter is missing or of another type is skipped. The
 * built-in programs each set only a few parameters and rely on the defaults for the rest.
 * applyRawPatch writes nearly every parameter and fills in fixed values for those the image has no
 * bytes for.
 */
#include "processor/ApvtsFactoryPresets.h"

#include <cmath>

namespace nimbra::ApvtsFactoryPresets
{
namespace
{
using Tree = juce::AudioProcessorValueTreeState;

// Converts the value to the parameter's own kind: ints and choices round to the nearest index, and
// bools are true from 0.5 up, so 2.6 on a choice selects index 3. Parameters of any other type are
// left alone.
void assign (juce::RangedAudioParameter& parameter, float value)
{
    if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (&parameter))
        *f = value;
    else if (auto* i = dynamic_cast<juce::AudioParameterInt*> (&parameter))
        *i = juce::roundToInt (value);
    else if (auto* b = dynamic_cast<juce::AudioParameterBool*> (&parameter))
        *b = value >= 0.5f;
    else if (auto* c = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        *c = juce::roundToInt (value);
}

// Writes only when the ID exists and names an int parameter; otherwise nothing happens.
void setInt (Tree& tree, const char* id, int value)
{
    if (auto* p = dynamic_cast<juce::AudioParameterInt*> (tree.getParameter (id)))
        *p = value;
}

// The same as setInt, for float parameters.
void setFloat (Tree& tree, const char* id, float value)
{
    if (auto* p = dynamic_cast<juce::AudioParameterFloat*> (tree.getParameter (id)))
        *p = value;
}

// Reads the byte as two's complement: 244 becomes -12, and 12 stays 12.
int signedByte (std::uint8_t b) noexcept { return b < 128 ? b : b - 256; }

// One value in the parameter's plain units; assign converts it to the parameter's type.
struct BuiltInSetting
{
    const char* id;
    float value;
};

// Each list is applied in order after the reset to defaults.
const BuiltInSetting sawBass[] = { { "osc1.shape", 1 },       { "osc2.shape", 1 },        { "osc2.range", -12 },
                                   { "mix.sub", 64 },         { "env2.attack", 0 },       { "env2.decay", 40 },
                                   { "env2.sustain", 100 },   { "env2.release", 40 },     { "filter_cutoff", 600 },
                                   { "filter_resonance", 0.35f }, { "filter_env_amount", 0.55f },
                                   { "filter_key_tracking", 0.4f } };
const BuiltInSetting pulseLead[] = { { "osc1.shape", 2 },   { "osc1.parameter", 64 },  { "osc2.shape", 2 },
                                     { "osc2.parameter", 80 }, { "osc2.range", 0 },    { "mix.balance", 64 },
                                     { "filter_cutoff", 3500 }, { "filter_resonance", 0.25f } };
const BuiltInSetting wavetableTone[] = { { "osc1.shape", 11 }, { "osc1.parameter", 40 }, { "osc2.shape", 12 },
                                         { "osc2.parameter", 70 }, { "filter_cutoff", 5000 } };
const BuiltInSetting czMetallic[] = { { "osc1.shape", 4 },       { "osc1.parameter", 90 }, { "osc2.shape", 5 },
                                      { "osc2.parameter", 100 }, { "filter_cutoff", 7000 }, { "filter_resonance", 0.4f } };
const BuiltInSetting fmBell[] = { { "osc1.shape", 10 }, { "osc1.parameter", 48 }, { "osc2.shape", 1 },
                                  { "mix.balance", 20 }, { "filter_cutoff", 9000 } };
const BuiltInSetting vowelFormant[] = { { "osc1.shape", 24 }, { "osc1.parameter", 64 }, { "osc2.shape", 0 },
                                        { "mix.balance", 0 },  { "filter_cutoff", 2500 }, { "filter_resonance", 0.2f } };
const BuiltInSetting eightBitLand[] = { { "osc1.shape", 20 }, { "osc1.parameter", 32 }, { "osc2.shape", 21 },
                                        { "osc1.option", 5 },  { "filter_cutoff", 6000 } };
const BuiltInSetting noisePerc[] = { { "osc1.shape", 23 },        { "osc1.parameter", 80 }, { "mix.noise", 100 },
                                     { "mix.balance", 0 },        { "env2.attack", 0 },     { "env2.decay", 30 },
                                     { "env2.sustain", 0 },       { "env2.release", 20 },   { "filter_cutoff", 1800 },
                                     { "filter_resonance", 0.55f }, { "filter_env_amount", 0.8f } };
const BuiltInSetting sequencedMotion[] = { { "osc1.shape", 1 },     { "osc2.shape", 3 },       { "seq.mode", 1 },
                                           { "arp.direction", 1 },  { "arp.octaves", 2 },      { "filter_cutoff", 2200 },
                                           { "filter_resonance", 0.45f } };
const BuiltInSetting resonantBass[] = { { "osc1.shape", 1 },          { "mix.sub", 80 },
                                        { "filter_cutoff", 280 },     { "filter_resonance", 0.72f },
                                        { "filter_env_amount", 0.65f }, { "filter_key_tracking", 0.6f } };
const BuiltInSetting selfOscFilter[] = { { "osc1.shape", 0 },         { "mix.balance", 0 },
                                         { "mix.noise", 0 },          { "mix.sub", 0 },
                                         { "filter_cutoff", 880 },    { "filter_resonance", 0.96f },
                                         { "filter_key_tracking", 1.0f }, { "filter_env_amount", 0.0f } };

// A pointer and a count into one of the lists above, so programs of different lengths share one
// table.
struct BuiltInProgram
{
    const BuiltInSetting* settings;
    std::size_t count;
};

// Takes the count from the array's type, so it always matches the list's length.
template <std::size_t N>
constexpr BuiltInProgram program (const BuiltInSetting (&settings)[N])
{
    return { settings, N };
}

// Indexed by program number: 0 is sawBass and 10 is selfOscFilter. applyBuiltInProgram checks the
// range before indexing.
const BuiltInProgram builtInPrograms[] = {
    program (sawBass),    program (pulseLead), program (wavetableTone),   program (czMetallic),
    program (fmBell),     program (vowelFormant), program (eightBitLand), program (noisePerc),
    program (sequencedMotion), program (resonantBass), program (selfOscFilter),
};
} // namespace

// Returns before count is read when the list is null; pairs whose ID has no parameter are skipped.
void applyParams (const ApvtsFactoryParam* params, std::size_t count, Tree& tree)
{
    if (params == nullptr)
        return;

    for (std::size_t i = 0; i < count; ++i)
        if (auto* parameter = tree.getParameter (params[i].id))
            assign (*parameter, params[i].value);
}

void resetToDefaults (juce::AudioProcessor& processor)
{
    // getDefaultValue is already normalised, which is what setValueNotifyingHost takes; parameters
    // that are not ranged are left as they are.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
}

bool isValidRawPatch (const std::uint8_t (&patch)[kRawPatchSize]) noexcept
{
    // Bytes 8 to 23 hold the mixer, filter and envelope values; any byte of 128 or more rejects
    // the image.
    for (int i = 8; i <= 23; ++i)
        if (patch[i] >= 128)
            return false;
    // Masking out bit 0x04 lets byte 91 match either of two values that differ only in that bit.
    return (patch[91] & ~0x04) == 0x21;
}

float rawPatchCutoffHz (std::uint8_t cutoffByte) noexcept
{
    // Each step below 127 lowers the cutoff by a twelfth of an octave: byte 115 gives 10 kHz and
    // 103 gives 5 kHz. Byte 0 gives about 13 Hz, and bytes above 127 are held to 20 kHz.
    const float hz = 20000.0f * std::pow (2.0f, (static_cast<float> (cutoffByte) - 127.0f) / 12.0f);
    return juce::jlimit (10.0f, 20000.0f, hz);
}

bool applyRawPatch (const std::uint8_t (&patch)[kRawPatchSize], Tree& tree)
{
    // Validating first means a rejected image leaves every parameter untouched.
    if (! isValidRawPatch (patch))
        return false;

    setInt (tree, "osc1.shape", patch[0]);
    setInt (tree, "osc1.parameter", patch[1]);
    setInt (tree, "osc1.range", signedByte (patch[2]));
    setInt (tree, "osc1.option", patch[3]);
    setInt (tree, "osc2.shape", patch[4]);
    setInt (tree, "osc2.parameter", patch[5]);
    setInt (tree, "osc2.range", signedByte (patch[6]));
    setInt (tree, "osc2.option", patch[7]);
    // Balance is stored at half scale: 40 becomes 80, and any byte from 64 up is capped at 127.
    setInt (tree, "mix.balance", std::min (2 * patch[8], 127));
    setInt (tree, "mix.sub", patch[9]);
    setInt (tree, "mix.noise", patch[10]);
    setInt (tree, "mix.subShape", patch[11]);
    setFloat (tree, "filter_cutoff", rawPatchCutoffHz (patch[12]));
    // Byte 63 gives 1.0; bytes up to 127 give up to about 2.02, leaving the parameter's own range
    // to limit them.
    setFloat (tree, "filter_resonance", static_cast<float> (patch[13]) / 63.0f);
    setInt (tree, "filter.ostra_env", patch[14]);
    setInt (tree, "filter.ostra_lfo", patch[15]);
    // The image has no bytes for these, so they get fixed values instead of keeping whatever an
    // earlier preset left.
    setFloat (tree, "filter_env_amount", 0.0f);
    setFloat (tree, "filter_mod_amount", 0.0f);
    setFloat (tree, "filter_key_tracking", 0.5f);

    static const char* const envelopeIds[] = { "env1.attack", "env1.decay", "env1.sustain", "env1.release",
                                               "env2.attack", "env2.decay", "env2.sustain", "env2.release" };
    // Bytes 16 to 23 hold attack, decay, sustain and release, first for envelope 1, then for
    // envelope 2.
    for (int i = 0; i < 8; ++i)
        setInt (tree, envelopeIds[i], patch[16 + i]);

    static const char* const lfoIds[2][6] = {
        { "lfo1.waveform", "lfo1.rate", "lfo1.attack", "lfo1.retrigger", "lfo1.sync", "lfo1.division" },
        { "lfo2.waveform", "lfo2.rate", "lfo2.attack", "lfo2.retrigger", "lfo2.sync", "lfo2.division" },
    };
    // Each LFO reads four bytes, LFO 1 from 24 and LFO 2 from 28; sync and division have no bytes
    // and get fixed values.
    for (int lfo = 0; lfo < 2; ++lfo)
    {
        for (int i = 0; i < 4; ++i)
            setInt (tree, lfoIds[lfo][i], patch[24 + 4 * lfo + i]);
        setInt (tree, lfoIds[lfo][4], 0);
        setInt (tree, lfoIds[lfo][5], 3);
    }

    for (int row = 1; row <= 12; ++row)
    {
        // Twelve rows of three bytes starting at 32, in the order source, destination, then signed
        // amount; row 12 takes bytes 65 to 67.
        const int offset = 32 + 3 * (row - 1);
        const auto number = juce::String (row);
        // The ID is built per row, such as mod.row3.source. The temporary String behind toRawUTF8
        // lives until the end of the statement, so it outlasts the call.
        setInt (tree, ("mod.row" + number + ".source").toRawUTF8(), patch[offset]);
        setInt (tree, ("mod.row" + number + ".destination").toRawUTF8(), patch[offset + 1]);
        setInt (tree, ("mod.row" + number + ".amount").toRawUTF8(), signedByte (patch[offset + 2]));
    }

    // Portamento, legato, the sequencer and the arpeggiator, along with the master level, have no
    // bytes in the image and are set to fixed values.
    setInt (tree, "perf.portamento", 0);
    setInt (tree, "perf.legato", 0);
    setInt (tree, "seq.mode", 0);
    setInt (tree, "seq.clockMode", 0);
    setInt (tree, "seq.tempo", 120);
    setInt (tree, "seq.swing", 0);
    setInt (tree, "seq.gate", 50);
    setInt (tree, "arp.direction", 0);
    setInt (tree, "arp.pattern", 1);
    setInt (tree, "arp.octaves", 1);
    setInt (tree, "arp.gate", 7);
    setFloat (tree, "master.level", 0.85f);
    return true;
}

void applyBuiltInProgram (int index, Tree& tree)
{
    // A program number outside the table does nothing.
    if (index < 0 || index >= static_cast<int> (std::size (builtInPrograms)))
        return;

    const auto& p = builtInPrograms[index];
    for (std::size_t i = 0; i < p.count; ++i)
    {
        // As in applyParams, unknown IDs are skipped and each value goes through assign.
        if (auto* parameter = tree.getParameter (p.settings[i].id))
            assign (*parameter, p.settings[i].value);
    }
}

} // namespace nimbra::ApvtsFactoryPresets
