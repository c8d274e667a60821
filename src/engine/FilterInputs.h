#pragma once

namespace nimbra
{

// The filter's input record, formed by the render chain once per internal
// block. Octave-valued terms are summed into the cutoff exponent:
//   cutoff = cutoffHz * 2^((note - 69) / 12 * keyTracking
//                          + envelopeDepth * envelope + lfoDepth * lfo + octaveOffset)
struct FilterInputs
{
    float cutoffHz = 1000.0f;    // host cutoff in Hz
    float resonance = 0.0f;      // 0 ... 1
    float keyTracking = 0.0f;    // 0 ... 1, around note 69
    float envelopeDepth = 0.0f;  // octaves at full envelope
    float lfoDepth = 0.0f;       // octaves at full LFO swing
    float drive = 1.0f;          // gain into the first stage, 0.25 ... 4
    float note = 69.0f;          // key-tracking note
    float envelope = 0.0f;       // 0 ... 1
    float lfo = 0.0f;            // -1 ... 1
    float octaveOffset = 0.0f;   // modulation-matrix offset in octaves

    // True when every field holds the same value; a NaN never equals anything,
    // so a record holding NaN always counts as changed.
    bool sameAs (const FilterInputs& other) const noexcept
    {
        return cutoffHz == other.cutoffHz && resonance == other.resonance && keyTracking == other.keyTracking
               && envelopeDepth == other.envelopeDepth && lfoDepth == other.lfoDepth && drive == other.drive
               && note == other.note && envelope == other.envelope && lfo == other.lfo
               && octaveOffset == other.octaveOffset;
    }
};

} // namespace nimbra
