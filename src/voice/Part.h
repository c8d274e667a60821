#pragma once

#include <cstdint>

#include "voice/Lfo.h"
#include "voice/MixerOperators.h"
#include "voice/NoteStack.h"
#include "voice/Oscillator.h"
#include "voice/Patch.h"
#include "voice/SubOscillator.h"
#include "voice/Voice.h"
#include "voice/resources/Resources.h"

namespace ostra {

enum SequencerMode : uint8_t {
  kSeqModeStep = 0,
  kSeqModeArp = 1,
  kSeqModeSequence = 2,
};

enum ArpeggiatorDirection : uint8_t {
  kArpUp = 0,
  kArpDown = 1,
  kArpUpDown = 2,
  kArpRandom = 3,
  kArpPlayed = 4,
};

// Tempo bytes at or below this value select the external (host) clock.
constexpr uint8_t kExternalClockTempo = 39;

// The synthesizer part: the parameter image, the held keys, the monophonic
// voice with its oscillators, the LFOs and the step clock.
class Part {
 public:
  static constexpr int kNumLfos = 2;
  static constexpr int kNumOscillators = 2;

  Part() { Init(); }

  // Power-on state: the initial patch, sequence and system settings, empty
  // note stacks, a silent voice that has never played, the user wavetable
  // filled with the first eight waves. Attached pointers are kept.
  void Init();

  // ---- Parameter image ----------------------------------------------------

  // Writes one byte of the image (addresses 0–157; others are ignored). A
  // changed envelope or LFO byte recomputes the LFO rates; a changed
  // arpeggiator direction resets the arpeggiator's step direction.
  void SetParameter(uint8_t address, uint8_t value);
  // The byte at `address`, 0 outside the image.
  uint8_t GetParameter(uint8_t address) const;

  uint8_t* parameter_image() { return reinterpret_cast<uint8_t*>(&image_); }
  const uint8_t* parameter_image() const {
    return reinterpret_cast<const uint8_t*>(&image_);
  }
  Patch& patch() { return image_.patch; }
  const Patch& patch() const { return image_.patch; }
  SequencerSettings& sequencer_settings() { return image_.sequencer; }
  const SequencerSettings& sequencer_settings() const { return image_.sequencer; }
  SystemSettings& system_settings() { return image_.system; }
  const SystemSettings& system_settings() const { return image_.system; }

  // The parameter-number state of the MIDI intake, kept just after the
  // image: the selected address and bit 7 of the next number and value.
  uint8_t nrpn_number() const { return nrpn_number_; }
  void set_nrpn_number(uint8_t number) { nrpn_number_ = number; }
  uint8_t nrpn_high_bit() const { return nrpn_high_bit_; }
  void set_nrpn_high_bit(uint8_t bit) { nrpn_high_bit_ = bit; }
  uint8_t data_entry_high_bit() const { return data_entry_high_bit_; }
  void set_data_entry_high_bit(uint8_t bit) { data_entry_high_bit_ = bit; }

  // ---- Notes --------------------------------------------------------------

  // A key pressed on the MIDI input (velocity ≥ 1).
  void NoteOn(uint8_t note, uint8_t velocity);
  // A key released on the MIDI input; the release velocity is ignored.
  void NoteOff(uint8_t note, uint8_t velocity);
  // Offers a note to the voice, or withdraws it (MIDI path, sequencer and
  // arpeggiator).
  void InternalNoteOn(uint8_t note, uint8_t velocity);
  void InternalNoteOff(uint8_t note);
  // Releases the keys let go while the sustain pedal held them.
  void ReleaseLatchedNotes();
  // Forgets every held key and releases the voice.
  void AllNotesOff();
  // Stops every note the sequencer or arpeggiator started.
  void StopSequencerArpeggiatorNotes();

  // The pitch of `note` under the selected tuning table, in 1/128 semitone;
  // 0 when the note is not sounded (outside the scale, or pitch 0).
  uint16_t NotePitch(uint8_t note) const;

  bool latched() const { return latch_ != 0; }
  void set_latched(bool latched) { latch_ = latched ? 1 : 0; }
  // The second pitch the "Duo" operator plays on oscillator 1; 0 = none.
  uint16_t duo_pitch() const { return duo_pitch_; }

  NoteStack& held_stack() { return held_stack_; }
  NoteStack& mono_stack() { return mono_stack_; }
  NoteStack& sequencer_stack() { return sequencer_stack_; }
  const NoteStack& held_stack() const { return held_stack_; }
  const NoteStack& mono_stack() const { return mono_stack_; }
  const NoteStack& sequencer_stack() const { return sequencer_stack_; }

  // ---- Step clock and arpeggiator -----------------------------------------

  void Start(bool started_by_key);
  void Clock(bool internal);
  void ClockArpeggiator();

  bool running() const { return running_ != 0; }
  // Ticks since the last step and the current step (0xFF before the first).
  uint8_t tick_counter() const { return tick_counter_; }
  uint8_t position() const { return position_; }
  // Ticks until the sequencer or arpeggiator note is stopped.
  uint16_t gate_countdown() const { return gate_countdown_; }
  void set_running(bool running) { running_ = running ? 1 : 0; }
  // Moves the clock to a position taken from the host transport.
  void set_tick_counter(uint8_t ticks) { tick_counter_ = ticks; }
  void set_position(uint8_t position) { position_ = position; }
  void set_gate_countdown(uint16_t ticks) { gate_countdown_ = ticks; }
  int8_t arp_step_direction() const { return arp_step_direction_; }
  void set_gate_length(uint8_t percent) { gate_length_ = percent; }

  // ---- LFOs ---------------------------------------------------------------

  // Reloads an LFO's waveform, retrigger mode, fade-in and (free-running or
  // host-synced) increment from the patch.
  void UpdateLfoRate(uint8_t lfo);

  // Steps 2–5 of the audio block, in order; the audio block
  // calls this before Voice::ProcessControlBlock():
  //   2. UpdateLfos(): both LFOs advance, "LFO 1" and "LFO 2" published;
  //   3. "Noise" = high byte of the shared random state;
  //   4. UpdateLfoRateModulation();
  //   5. RetriggerEnvelopesFromLfos().
  void ProcessLfoBlock();
  // Step 2 alone: advances both LFOs and publishes their outputs.
  void UpdateLfos();
  // Step 4 alone: hands a changed rate modulation value (published by the
  // previous control block) to UpdateLfoRate.
  void UpdateLfoRateModulation();
  // Step 5 alone: an "Env master" LFO that wrapped restarts its envelope.
  void RetriggerEnvelopesFromLfos();
  // The LFOs' share of a step-clock tick: Part::Clock calls it on every
  // tick (internal or host). Runs the clock-sync loop of each LFO whose
  // rate byte is 0–15 and counts the tick for both.
  void ClockSyncLfos();
  // Host tempo sync written by the engine: stores the flag and the
  // increment, then reloads the LFO's rate, so a synced LFO takes the
  // (non-zero) increment at once and an unsynced one its own rate.
  void SetLfoHostSync(uint8_t lfo, bool enabled, uint16_t increment);
  Lfo& lfo(int i) { return lfo_[i]; }
  const Lfo& lfo(int i) const { return lfo_[i]; }

  // ---- Voice and sound sources --------------------------------------------

  Voice& voice() { return voice_; }
  const Voice& voice() const { return voice_; }
  Oscillator& oscillator(int i) { return oscillator_[i]; }
  const Oscillator& oscillator(int i) const { return oscillator_[i]; }

  // The engine's shared random state; null until attached.
  void AttachRandomState(uint16_t* random_state);
  uint16_t* random_state() { return random_state_; }

  uint8_t transient_countdown() const {
    return sub_oscillator_.transient_countdown();
  }
  void set_transient_countdown(uint8_t count) {
    sub_oscillator_.set_transient_countdown(count);
  }
  const SubOscillator& sub_oscillator() const { return sub_oscillator_; }

  // The engine's 512-byte output ring and its write index (kept modulo
  // 512); the part only appends to it.
  void AttachAudioRing(uint8_t* ring, uint16_t* write_index) {
    audio_ring_ = ring;
    audio_ring_write_index_ = write_index;
  }

  // The RAM wavetable of the "User Wavetable" shape: 8 waves of 129 samples.
  uint8_t* user_wavetable() { return user_wavetable_; }

  // ---- Audio block --------------------------------------------------------

  // One control block of 40 samples: the tempo generator, the LFOs, the
  // voice's modulation and, when `render` is true, the glide, both
  // oscillators, the mixer, the sub-oscillator or transient, the crush and
  // the noise, appending 40 samples to the audio ring. With `render` false
  // only time and modulation move on.
  void ProcessBlockInternal(bool render);

  // The audio half of a control block whose control half already ran
  // without it (ProcessBlockInternal(false)): the glide and the 40 samples.
  // The engine calls it when such a block woke the voice, so that the
  // block's audio is heard and no control block is run twice.
  void RenderAudioBlock();

  // The last block's mix before the noise (oscillator 1's buffer).
  const uint8_t* mix_buffer() const { return osc1_buffer_; }

 private:
  // Step clock internals.
  void AdvanceTempoGenerator();
  void ClockStep();
  void AdvanceArpeggiator();
  // Lengthens the running note by a step when the next step is tied, so
  // that it is still sounding when the tie arrives.
  void ExtendGateOverNextTie();
  uint8_t ticks_per_step() const;
  const SequencerStep& step_at(uint8_t position) const;
  uint16_t GateTicks() const;

  // Audio block internals.
  void RenderOscillators();
  void WriteNoiseAndOutput(uint8_t noise_level);

  bool clock_owns_voice() const {
    return image_.sequencer.seqMode != kSeqModeStep && running_;
  }

  ParameterImage image_;
  uint8_t nrpn_number_ = 0;
  uint8_t nrpn_high_bit_ = 0;
  uint8_t data_entry_high_bit_ = 0;

  Voice voice_;
  Oscillator oscillator_[kNumOscillators];
  NoteStack held_stack_;
  NoteStack mono_stack_;
  NoteStack sequencer_stack_;
  Lfo lfo_[kNumLfos];
  uint16_t* random_state_ = nullptr;

  // Note handling.
  uint8_t latch_ = 0;
  uint16_t duo_pitch_ = 0;

  // Step clock, sequencer and arpeggiator.
  uint8_t running_ = 0;
  uint8_t tick_counter_ = 0;
  uint8_t position_ = 0xff;
  uint16_t gate_countdown_ = 0;
  uint8_t gate_length_ = 100;
  uint8_t idle_ticks_ = 0;
  int8_t transposition_base_ = 0;
  int8_t arp_note_index_ = 0;
  int8_t arp_octave_ = 0;
  int8_t arp_step_direction_ = 1;
  uint8_t previous_arp_note_ = 0;
  uint32_t clock_phase_ = 0;
  uint32_t clock_increment_ = 0;
  int8_t groove_offset_ = 0;

  // Audio block: 40-sample buffers, the sub-oscillator and its transients.
  static constexpr int kBlockSize = Oscillator::kBlockSize;
  uint8_t osc1_buffer_[kBlockSize] = {};  // also the mix buffer
  uint8_t osc2_buffer_[kBlockSize] = {};
  uint8_t osc1_sync_out_[kBlockSize] = {};
  uint8_t no_sync_[kBlockSize] = {};  // all zero, never written
  uint8_t osc2_sync_out_[kBlockSize] = {};
  SubOscillator sub_oscillator_;

  uint8_t* audio_ring_ = nullptr;
  uint16_t* audio_ring_write_index_ = nullptr;
  uint8_t user_wavetable_[kUserWavetableSize] = {};
};

}  // namespace ostra
