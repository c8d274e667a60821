#pragma once

#include <cstdint>

namespace ostra {

// Sub shapes (patch address 11), in the order the editor lists them. Shapes
// up to kSubPulse2 are an oscillator one or two octaves below oscillator 1;
// the others are a short transient at the start of each triggered note.
enum SubShape : uint8_t {
  kSubSquare1 = 0,
  kSubTriangle1 = 1,
  kSubPulse1 = 2,
  kSubSquare2 = 3,
  kSubTriangle2 = 4,
  kSubPulse2 = 5,
  kSubClick = 6,
  kSubGlitch = 7,
  kSubBlow = 8,
  kSubMetallic = 9,
  kSubPop = 10,
  kNumSubShapes = 11,
};

// The sub-oscillator and the per-note transients that share its level.
class SubOscillator {
 public:
  // Countdown value a triggered note arms the transient with.
  static constexpr uint8_t kTransientLength = 255;

  void Init();

  // 24-bit increment one octave below oscillator 1; the "-2" shapes halve
  // it once more.
  void set_increment(uint32_t increment) { increment_ = increment & 0xffffff; }
  uint32_t increment() const { return increment_; }
  uint32_t phase() const { return phase_; }

  uint8_t transient_countdown() const { return transient_countdown_; }
  void set_transient_countdown(uint8_t count) { transient_countdown_ = count; }

  // Blends the sub-oscillator (shapes 0–5) or the note's transient (6–10)
  // into `buffer` at `level` (0–127, 254 with a doubled Ping level). Other
  // shape values leave the buffer alone.
  void Render(uint8_t shape, uint8_t level, uint8_t* buffer, int size);

 private:
  void RenderOscillator(uint8_t shape, uint8_t level, uint8_t* buffer,
                        int size);
  void RenderTransient(uint8_t shape, uint8_t level, uint8_t* buffer,
                       int size);

  uint32_t phase_ = 0;      // 24 bits
  uint32_t increment_ = 0;  // 24 bits
  uint8_t transient_countdown_ = 0;
  uint8_t amplitude_ = 0;  // held amplitude of the transients
  uint8_t noise_ = 0;
  uint8_t step_ = 0;       // "Blow" sub-step counter
};

}  // namespace ostra
