/*
 * Lists the factory program names that a test compares against host program order. The names are
 * grouped as built-in programs, raw patch images and parameter lists.
 */
#pragma once

// The 76 factory program names in host program order.

namespace nimbra::test
{

// The bound fixes the count at 76: 11 built-in programs, 40 raw images and 25 parameter lists. A
// longer list fails to compile, and a shorter one leaves null pointers at the end.
inline const char* const expectedProgramNames[76] = {
    // Built-in programs.
    "Saw Bass", "Pulse Lead", "Wavetable Tone", "CZ Metallic", "FM Bell", "Vowel Formant", "8-Bit Land",
    "Noise Perc", "Sequenced Motion", "Resonant Bass", "Self-Osc Filter",
    // Raw patch images.
    "Mud bass", "Follow!", "ElectroB", "woblbass", "digobass", "pythagor", "noleleva", "ahhparis", "repliknt",
    "pwmstrng", "dahkand", "deetoon", "cowgirl", "voxelito", "woodtock", "bitbass", "shorty", "VICdbass", "sawwy",
    "reason", "puddle", "blopbass", "borg", "fatbass", "wowwy", "pulsar", "stringe", "bigStrng", "simplBra",
    "pwmBrass", "arpSynth", "wasp", "rendezVo", "fullbell", "loFiFlut", "NESsie", "noisBell", "woice", "wavesurf",
    "lazrBird",
    // Parameter lists.
    "1996 Sub Bass", "1998", "Acid 2", "Acid 3", "Acid 4", "Acid", "Boom Sub", "Deja Vu", "Electronic Instrument",
    "Epic Bass", "Favola", "House", "Ibiza Bass", "Kick Drum 2", "Kick Drum 5", "Kick Drum 6", "Kick Drum",
    "Kick Gum", "Low Tom", "Percussive Bass", "Pong Fun", "Sport Sub", "Trip Drum", "Unwanted Truths", "Vowel drone",
};

} // namespace nimbra::test
