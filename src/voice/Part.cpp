/*
 * Resets the part to its power-on state and reads and writes the parameter image, which holds the
 * patch, sequencer and system settings as one byte array. SetParameter ignores unchanged bytes and
 * otherwise refreshes what depends on the written address: both LFO rates for the envelope-to-LFO
 * range, and the arpeggiator step direction.
 */
#include "voice/Part.h"

#include <cstring>

#include "voice/InitPatch.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// Clock phase increment of the tempo generator at 120 BPM.
constexpr uint32_t kInitClockIncrement = 105140799;

}  // namespace

void Part::Init() {
  image_.patch = init_patch;
  image_.sequencer = init_sequence;
  image_.system = kInitSystemSettings;
  nrpn_number_ = 0;
  nrpn_high_bit_ = 0;
  data_entry_high_bit_ = 0;

  voice_.Init(this);
  // The user wavetable is refilled before each oscillator is pointed at it.
  ResetUserWavetable(user_wavetable_);
  for (Oscillator& o : oscillator_) {
    o.Init();
    o.set_user_wavetable(user_wavetable_);
  }
  held_stack_.Clear();
  mono_stack_.Clear();
  sequencer_stack_.Clear();
  for (Lfo& l : lfo_) {
    // Each LFO is zeroed whole, then three fields get their non-zero starting values.
    std::memset(&l, 0, sizeof(l));
    l.wrapped = 1;
    l.oneShotArmed = 1;
    l.rateModulation = 32;
  }

  latch_ = 0;
  duo_pitch_ = 0;

  running_ = 0;
  tick_counter_ = 0;
  // 0xFF marks that no step has played yet.
  position_ = 0xff;
  gate_countdown_ = 0;
  gate_length_ = 100;
  idle_ticks_ = 0;
  transposition_base_ = 0;
  arp_note_index_ = 0;
  arp_octave_ = 0;
  arp_step_direction_ = 1;
  previous_arp_note_ = 0;
  clock_phase_ = 0;
  clock_increment_ = kInitClockIncrement;
  groove_offset_ = 0;

  sub_oscillator_.Init();
}

void Part::AttachRandomState(uint16_t* random_state) {
  random_state_ = random_state;
  for (Oscillator& o : oscillator_) {
    o.set_random_state(random_state);
  }
}

void Part::SetParameter(uint8_t address, uint8_t value) {
  if (address >= kParameterImageSize) {
    return;
  }
  uint8_t* bytes = parameter_image();
  // The early return means resending a value never recomputes LFO rates or resets the arpeggiator
  // direction.
  if (bytes[address] == value) {
    return;
  }
  bytes[address] = value;

  if (address >= kAddressEnvelopeFirst && address <= kAddressLfoLast) {
    UpdateLfoRate(0);
    UpdateLfoRate(1);
  }
  if (address == kAddressArpDirection) {
    // Only kArpDown starts stepping downward; every other direction starts upward.
    arp_step_direction_ = value == kArpDown ? -1 : 1;
  }
}

uint8_t Part::GetParameter(uint8_t address) const {
  return address < kParameterImageSize ? parameter_image()[address] : 0;
}

}  // namespace ostra
