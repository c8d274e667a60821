// The mixer operators: how the two oscillators, the sub-oscillator and the
// noise are combined.

#include "voice/MixerOperators.h"

#include "voice/oscillator/Arithmetic.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// "Ping 2" alternates the oscillators from note to note; the sub and the
// noise always sound.
constexpr uint8_t kPing2EvenNote = kPingSub | kPingNoise | kPingOscillator2;
// Odd note counts keep oscillator 1 and even counts keep oscillator 2.
constexpr uint8_t kPing2OddNote = kPingSub | kPingNoise | kPingOscillator1;

constexpr uint8_t kBothOscillators = kPingOscillator1 | kPingOscillator2;

// Crossfades in place: each x1 sample becomes the blend of itself and the matching x2 sample at
// balance b.
void MixBalance(uint8_t b, uint8_t* x1, const uint8_t* x2, int size) {
  for (int i = 0; i < size; ++i) {
    x1[i] = Crossfade(x1[i], x2[i], b);
  }
}

}  // namespace

uint8_t PingCode(uint8_t op, uint8_t note_counter, uint8_t seq) {
  switch (op) {
    case kOperatorPing2:
      return (note_counter & 1) ? kPing2OddNote : kPing2EvenNote;
    case kOperatorPing4:
      // The note counter picks a row of the fixed four- or eight-step table and wraps through the
      // modulo.
      return four_step_sequence[note_counter % kFourStepSequenceSize];
    case kOperatorPing8:
      return eight_step_sequence[note_counter % kEightStepSequenceSize];
    case kOperatorPingSeq:
      // The high nibble of the Seq value is the code; for example, 0xB4 gives 0xB, which means
      // both oscillators and the noise but no sub.
      return static_cast<uint8_t>(seq >> 4);
    default:
      return kNoPingCode;
  }
}

void MixOscillators(uint8_t op, uint8_t b, uint8_t ping_code, uint8_t* x1,
                    const uint8_t* x2, int size) {
  switch (op) {
    case kOperatorRing:
      for (int i = 0; i < size; ++i) {
        // Multiplies the centred samples; for example, 192 and 64 give 64 · -64 = -4096, which
        // shifts to -16 and recentres to 112 before b blends it with x1.
        const int32_t product = (x1[i] - 128) * (x2[i] - 128);
        const uint8_t r = static_cast<uint8_t>(ShiftRightFloor(product, 8) + 128);
        x1[i] = Crossfade(x1[i], r, b);
      }
      break;
    case kOperatorXor:
      for (int i = 0; i < size; ++i) {
        // b is XORed in as a bit pattern rather than used as a blend amount.
        x1[i] = static_cast<uint8_t>(x1[i] ^ x2[i] ^ b);
      }
      break;
    case kOperatorFuzz:
      for (int i = 0; i < size; ++i) {
        const uint8_t y = static_cast<uint8_t>((x1[i] >> 1) + (x2[i] >> 1));
        x1[i] = Crossfade(y, wav_res_distortion[y], b);
      }
      break;
    case kOperatorFold:
      for (int i = 0; i < size; ++i) {
        const uint8_t y = static_cast<uint8_t>((x1[i] >> 1) + (x2[i] >> 1));
        // Adding 128 wraps in 8 bits, so 200 folds to 72; b blends the average toward the folded
        // value.
        x1[i] = Crossfade(y, static_cast<uint8_t>(y + 128), b);
      }
      break;
    case kOperatorBits: {
      // Clears b / 32 low bits: a b below 32 keeps all 8 bits, and 255 keeps only the top bit.
      const uint8_t mask = static_cast<uint8_t>(0xff << (b >> 5));
      for (int i = 0; i < size; ++i) {
        const uint8_t y = static_cast<uint8_t>((x1[i] >> 1) + (x2[i] >> 1));
        x1[i] = y & mask;
      }
      break;
    }
    case kOperatorPing2:
    case kOperatorPing4:
    case kOperatorPing8:
    case kOperatorPingSeq: {
      const uint8_t oscillators = ping_code & kBothOscillators;
      if (oscillators == kBothOscillators) {
        MixBalance(b, x1, x2, size);
      } else if (oscillators == kPingOscillator1) {
        for (int i = 0; i < size; ++i) {
          // Scaling by 255/256 takes 255 to 254 and 128 to 127.
          x1[i] = static_cast<uint8_t>((x1[i] * 255) >> 8);
        }
      } else if (oscillators == kPingOscillator2) {
        for (int i = 0; i < size; ++i) {
          x1[i] = static_cast<uint8_t>((x2[i] * 255) >> 8);
        }
      } else {
        for (int i = 0; i < size; ++i) {
          // With no oscillator in the code, the buffer is held at the centre value.
          x1[i] = 128;
        }
      }
      break;
    }
    default:  // "Sum", "Sync", "Crush 4", "Crush 8", "Duo"
      MixBalance(b, x1, x2, size);
      break;
  }
}

uint8_t PingSubLevel(uint8_t level, uint8_t ping_code) {
  if (ping_code == kNoPingCode) {
    return level;
  }
  if (!(ping_code & kPingSub)) {
    return 0;
  }
  // Alone, the sub sounds twice as loud.
  return (ping_code & kBothOscillators) ? level
                                        : static_cast<uint8_t>(level << 1);
}

uint8_t PingNoiseLevel(uint8_t level, uint8_t ping_code) {
  if (ping_code == kNoPingCode) {
    return level;
  }
  // Noise is doubled only when it is the code's only bit; with any other bit set it keeps its
  // level.
  if (ping_code == kPingNoise) {
    return static_cast<uint8_t>(level << 1);
  }
  return (ping_code & kPingNoise) ? level : 0;
}

void CrushSamples(uint8_t* buffer, int size, int group) {
  for (int i = 0; i < size; ++i) {
    // i - i % group is the first index of the group, so group 4 maps 5 to 4. That first sample is
    // never overwritten before it is read, and group must be above 0.
    buffer[i] = buffer[i - i % group];
  }
}

}  // namespace ostra
