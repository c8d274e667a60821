#include "voice/InitPatch.h"

namespace ostra {

const Patch init_patch = {
    1, 0, 0, 0,      // oscillator 1 "Analog Saw", parameter, range; operator "Sum"
    1, 16, -12, 12,  // oscillator 2 "Analog Saw", parameter, one octave down, detune
    32, 0, 0, 0,     // balance, sub level, noise level, sub shape
    96, 0, 32, 0,    // filter cutoff, resonance, envelope and LFO amounts
    {{0, 50, 20, 60}, {0, 40, 90, 30}},
    {{0, 80, 0, 0}, {0, 3, 0, 0}},
    {
        {0, 4, 0},     // LFO 1 → VCO 1
        {19, 5, 0},    // Env 1 → VCO 2
        {19, 2, 0},    // Env 1 → Timbre 1
        {0, 3, 0},     // LFO 1 → Timbre 2
        {1, 8, 0},     // LFO 2 → Mix Balance
        {2, 8, 0},     // Seq → Mix Balance
        {21, 2, 0},    // Velocity → Timbre 1
        {21, 3, 0},    // Velocity → Timbre 2
        {20, 1, 63},   // Env 2 → VCA
        {21, 1, 16},   // Velocity → VCA
        {8, 6, 32},    // Pitch Bend → VCO Coarse
        {0, 6, 16},    // LFO 1 → VCO Coarse, scaled by the mod wheel
    },
    {'i', 'n', 'i', 't', ' ', ' ', ' ', ' '},
    {0, 0, 0, 0, 0, 0, 0, 0},
    0, 0,
    {0, 0, 0, 0, 0, 33, 0, 0},
    {{{0, 0}, 0}, {{0, 0}, 0}},
};

const SequencerSettings init_sequence = {
    0,    // "Step"
    120,  // BPM
    0,    // "Swing"
    0,    // groove amount
    0,    // "Up"
    1,    // one octave
    0,    // arpeggiator pattern
    7,    // "1/16"
    16,   // steps
    0,    // rotation
    {
        {176, 112}, {176, 208}, {188, 80}, {188, 208},
        {176, 127}, {176, 223}, {188, 95}, {60, 95},
        {176, 124}, {176, 220}, {188, 92}, {188, 220},
        {176, 116}, {48, 84}, {188, 116}, {60, 84},
    },
};

const SystemSettings kInitSystemSettings = {
    0, 0, 0, 0, 0, 1, 1, 0, 8, 0, {0, 0, 0, 0, 0, 0},
};

}  // namespace ostra
