#pragma once

#include <cstdint>

namespace ostra {

// A fixed-capacity stack of held notes. It offers three views: the most
// recent note, the notes in play order (newest first) and the notes in pitch
// order (lowest first). A ninth note evicts the oldest one.
class NoteStack {
 public:
  static constexpr uint8_t kCapacity = 8;
  static constexpr uint8_t kFreeNote = 0xff;

  struct Entry {
    uint8_t note;
    uint8_t velocity;
    uint8_t next;  // pool index of the next older note, 0 = none
  };

  NoteStack() { Clear(); }

  void NoteOn(uint8_t note, uint8_t velocity);
  void NoteOff(uint8_t note);
  void Clear();

  uint8_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // The most recent note; the sentinel (note 0xFF, velocity 0) when empty.
  const Entry& most_recent() const { return pool_[root_]; }
  // The i-th note in ascending pitch order, i < size().
  const Entry& sorted(uint8_t i) const { return pool_[sorted_[i]]; }
  // The i-th note in play order: 0 is the most recent, size() − 1 the
  // oldest.
  const Entry& played(uint8_t i) const;
  // The oldest held note (the end of the play-order walk).
  const Entry& oldest() const { return played(static_cast<uint8_t>(size_ - 1)); }

  // Raw pool access (index 1–8) for the code that marks or scans entries in
  // pool order.
  const Entry& pool(uint8_t index) const { return pool_[index]; }
  Entry& mutable_pool(uint8_t index) { return pool_[index]; }
  uint8_t root() const { return root_; }

 private:
  uint8_t size_;
  Entry pool_[kCapacity + 1];  // entry 0 is a sentinel, never used
  uint8_t root_;
  uint8_t sorted_[kCapacity];
};

}  // namespace ostra
