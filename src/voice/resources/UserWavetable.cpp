// The part's RAM wavetable starts out as a copy of the first eight waves.

#include <cstring>

#include "voice/resources/Resources.h"

namespace ostra {

void ResetUserWavetable(uint8_t* user_wavetable) {
  std::memcpy(user_wavetable, wav_res_waves, kUserWavetableSize);
}

}  // namespace ostra
