// The sub-oscillator below oscillator 1 and the note-start transients.

#include "voice/SubOscillator.h"

#include "voice/oscillator/Arithmetic.h"

namespace ostra {

namespace {

// Shapes from here up to the first transient play one octave further down, because
// RenderOscillator halves their increment.
constexpr uint8_t kFirstTwoOctaveShape = kSubSquare2;
constexpr uint8_t kFirstTransient = kSubClick;

// Tail of a "Click": its last counts push the sound up.
constexpr uint8_t kClickPushCounts = 32;

}  // namespace

void SubOscillator::Init() {
  phase_ = 0;
  increment_ = 0;
  transient_countdown_ = 0;
  amplitude_ = 0;
  noise_ = 0;
  step_ = 0;
}

void SubOscillator::Render(uint8_t shape, uint8_t level, uint8_t* buffer,
                           int size) {
  if (shape < kFirstTransient) {
    RenderOscillator(shape, level, buffer, size);
  } else if (shape < kNumSubShapes) {
    RenderTransient(shape, level, buffer, size);
  }
}

void SubOscillator::RenderOscillator(uint8_t shape, uint8_t level,
                                     uint8_t* buffer, int size) {
  uint32_t increment = increment_;
  if (shape >= kFirstTwoOctaveShape) {
    increment >>= 1;
  }
  // Each octave group repeats the same three waveforms, so shape 4 gives 1, a triangle, just like
  // shape 1.
  const uint8_t waveform = shape % 3;  // square, triangle, pulse
  for (int i = 0; i < size; ++i) {
    phase_ = (phase_ + increment) & 0xffffff;
    const uint8_t top = static_cast<uint8_t>(phase_ >> 16);
    const uint16_t high = static_cast<uint16_t>(phase_ >> 8);
    uint8_t sub;
    if (waveform == 0) {
      sub = top >= 128 ? 255 : 0;
    } else if (waveform == 2) {
      // The pulse is low for the first quarter of the cycle and high for the other three quarters.
      sub = top >= 64 ? 255 : 0;
    } else {
      // Shifting the 16-bit value by 7 leaves nine bits and the cast keeps the low eight, so the
      // wave falls from 255 to 0 over the first half and climbs back over the second; high 0x4000
      // gives 127, high 0xC000 gives 128.
      const uint8_t ramp = static_cast<uint8_t>(high >> 7);
      sub = high < 0x8000 ? static_cast<uint8_t>(255 - ramp) : ramp;
    }
    buffer[i] = Crossfade(buffer[i], sub, level);
  }
}

void SubOscillator::RenderTransient(uint8_t shape, uint8_t level,
                                    uint8_t* buffer, int size) {
  if (transient_countdown_ == 0) {
    return;
  }
  // Levels below 128 are doubled so that 0–127 spans 0–254 like a doubled Ping level; 100 becomes
  // 200.
  const uint8_t o = level < 128 ? static_cast<uint8_t>(level << 1) : level;
  // At level 0 a transient still runs its course but leaves the sound as it
  // is.
  const bool audible = o != 0;

  for (int i = 0; i < size && transient_countdown_ != 0; ++i) {
    const uint8_t c = transient_countdown_;
    const uint8_t x = buffer[i];
    uint8_t out = x;
    if (shape == kSubBlow) {
      // About 17 samples per count: the sub-step runs up in even and then in
      // odd values, and each turn draws a new noise value.
      step_ = static_cast<uint8_t>(step_ + 2);
      // Starting from 0, steps 2 … 14 pass, 16 wraps to 255, then 1 … 15 pass and 17 wraps to 0:
      // that is 17 samples and two noise draws, and the countdown falls only on the wrap to 0.
      if (step_ > 15) {
        step_ = static_cast<uint8_t>(step_ - 17);
        noise_ = static_cast<uint8_t>(noise_ * 73 + c);
        if (step_ == 0) {
          const uint8_t count = static_cast<uint8_t>(c - 1);
          transient_countdown_ = count;
          // The amplitude rises from 1 at count 254 to 127 at counts 128 and 127, then falls back
          // to 0 at count 0.
          amplitude_ = count < 128 ? count : static_cast<uint8_t>(255 - count);
        }
      }
      const uint8_t a = static_cast<uint8_t>((amplitude_ * o) >> 8);
      out = Crossfade(x, noise_, a);
    } else {
      // The other transients count down once per sample, so an armed count of 255 lasts 255
      // samples.
      transient_countdown_ = static_cast<uint8_t>(c - 1);
      const uint8_t count = static_cast<uint8_t>(c - 1);
      switch (shape) {
        case kSubClick: {
          const uint8_t a = static_cast<uint8_t>((c * o) >> 8);
          // Above count 32 the sound is only scaled down by the decaying a; in the last 32 counts
          // it is crossfaded towards 255, for example c = 32 and o = 254 give a = 31.
          const int push = c <= kClickPushCounts ? 255 * a : 0;
          out = static_cast<uint8_t>((x * (255 - a) + push) >> 8);
          amplitude_ = c;
          break;
        }
        case kSubGlitch: {
          const uint8_t a = static_cast<uint8_t>((c * o) >> 8);
          noise_ = static_cast<uint8_t>(noise_ * 73 + count);
          out = Crossfade(x, noise_, a);
          amplitude_ = c;
          break;
        }
        case kSubMetallic: {
          // The gain stays at 255 down to count 64, then falls 252, 248, … to 0; the blended value
          // 57 · count wraps in a byte, so count 10 gives 58.
          const uint8_t g =
              count <= 63 ? static_cast<uint8_t>(count << 2) : uint8_t{255};
          const uint8_t a = static_cast<uint8_t>((g * o) >> 8);
          out = Crossfade(x, static_cast<uint8_t>(57 * count), a);
          amplitude_ = g;
          break;
        }
        default: {  // kSubPop
          // With o = 254, a is 253 and the sound drops almost to nothing on every count except the
          // last, where a is 0.
          const uint8_t a = c > 1 ? static_cast<uint8_t>((255 * o) >> 8) : 0;
          out = static_cast<uint8_t>((x * (255 - a)) >> 8);
          amplitude_ = a;
          break;
        }
      }
    }
    // A silent transient still advances its countdown, noise and amplitude, so the following
    // blocks continue from the same state.
    if (audible) {
      buffer[i] = out;
    }
  }
}

}  // namespace ostra
