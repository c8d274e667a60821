#include "processor/FactoryCatalogues.h"

namespace nimbra
{

// Patch images in the voice core's stored format: bytes 0-67 follow the
// patch layout (oscillators, mixer, filter, envelopes, LFOs, modulation
// slots), 68-75 hold the patch name, 91 the format marker.
const RawPatchPreset kOstraFactoryPresets[kNumOstraFactoryPresets] = {
    { "Mud bass", "", "mud bass", {} },
    { "Follow!", "", "follow!",
      {
          9, 18, 0, 4, 4, 16, 244, 12, 48, 18, 0, 0, 50, 51, 32, 0,
          111, 106, 20, 127, 0, 127, 104, 99, 0, 86, 0, 0, 0, 3, 0, 0,
          0, 4, 0, 19, 5, 0, 19, 2, 0, 0, 3, 0, 1, 8, 0, 10,
          2, 0, 11, 3, 0, 23, 0, 0, 20, 1, 63, 21, 0, 16, 8, 6,
          32, 0, 6, 16, 36, 78, 65, 77, 69, 95, 95, 95, 1, 0, 12, 0,
          13, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0, 33,
      } },
    { "ElectroB", "", "electrob", {} },
    { "woblbass", "", "woblbass", {} },
    { "digobass", "", "digobass", {} },
    { "pythagor", "", "pythagor", {} },
    { "noleleva", "", "noleleva", {} },
    { "ahhparis", "", "ahhparis", {} },
    { "repliknt", "", "repliknt", {} },
    { "pwmstrng", "", "pwmstrng", {} },
    { "dahkand", "", "dahkand", {} },
    { "deetoon", "", "deetoon", {} },
    { "cowgirl", "", "cowgirl", {} },
    { "voxelito", "", "voxelito", {} },
    { "woodtock", "", "woodtock", {} },
    { "bitbass", "", "bitbass", {} },
    { "shorty", "", "shorty", {} },
    { "VICdbass", "", "vicdbass", {} },
    { "sawwy", "", "sawwy", {} },
    { "reason", "", "reason", {} },
    { "puddle", "", "puddle", {} },
    { "blopbass", "", "blopbass", {} },
    { "borg", "", "borg", {} },
    { "fatbass", "", "fatbass", {} },
    { "wowwy", "", "wowwy", {} },
    { "pulsar", "", "pulsar", {} },
    { "stringe", "", "stringe", {} },
    { "bigStrng", "", "bigstrng", {} },
    { "simplBra", "", "simplbra", {} },
    { "pwmBrass", "", "pwmbrass", {} },
    { "arpSynth", "", "arpsynth", {} },
    { "wasp", "", "wasp", {} },
    { "rendezVo", "", "rendezvo", {} },
    { "fullbell", "", "fullbell", {} },
    { "loFiFlut", "", "lofiflut", {} },
    { "NESsie", "", "nessie", {} },
    { "noisBell", "", "noisbell", {} },
    { "woice", "", "woice", {} },
    { "wavesurf", "", "wavesurf", {} },
    { "lazrBird", "", "lazrbird", {} },
};

} // namespace nimbra
