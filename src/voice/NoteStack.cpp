/*
 * Keeps held notes in a pool of eight slots linked newest-first from root_, plus an index array
 * sorted by pitch. Slot 0 is the sentinel that both views fall back to. NoteOn and NoteOff update
 * the links, the sorted array and size_ together, so all three stay consistent.
 */
#include "voice/NoteStack.h"

namespace ostra {

void NoteStack::NoteOn(uint8_t note, uint8_t velocity) {
  // Removing any earlier copy first keeps each note once, so a repeated key moves to the front of
  // play order instead of being duplicated.
  NoteOff(note);
  if (size_ == kCapacity) {
    // At capacity the oldest note is dropped, which guarantees the free-slot search below finds a
    // slot.
    NoteOff(oldest().note);
  }

  uint8_t free = 0;
  for (uint8_t i = 1; i <= kCapacity; ++i) {
    if (pool_[i].note == kFreeNote) {
      free = i;
      break;
    }
  }
  pool_[free].note = note;
  pool_[free].velocity = velocity;
  pool_[free].next = root_;
  root_ = free;

  uint8_t insert_at = size_;
  for (uint8_t i = 0; i < size_; ++i) {
    if (pool_[sorted_[i]].note > note) {
      insert_at = i;
      break;
    }
  }
  // Shifts the higher-pitched entries up by one to open insert_at; equal pitches cannot meet here
  // because of the NoteOff above.
  for (uint8_t i = size_; i > insert_at; --i) {
    sorted_[i] = sorted_[i - 1];
  }
  sorted_[insert_at] = free;
  ++size_;
}

void NoteStack::NoteOff(uint8_t note) {
  uint8_t previous = 0;
  uint8_t current = root_;
  while (current != 0) {
    if (pool_[current].note == note) {
      break;
    }
    previous = current;
    current = pool_[current].next;
  }
  if (current == 0) {
    return;
  }

  if (previous == 0) {
    root_ = pool_[current].next;
  } else {
    pool_[previous].next = pool_[current].next;
  }

  for (uint8_t i = 0; i < size_; ++i) {
    if (sorted_[i] == current) {
      for (uint8_t j = i; j + 1 < size_; ++j) {
        sorted_[j] = sorted_[j + 1];
      }
      // Zeroes the vacated tail so unused sorted_ entries point at the sentinel.
      sorted_[size_ - 1] = 0;
      break;
    }
  }

  pool_[current].note = kFreeNote;
  pool_[current].velocity = 0;
  pool_[current].next = 0;
  --size_;
}

void NoteStack::Clear() {
  size_ = 0;
  root_ = 0;
  for (uint8_t i = 0; i <= kCapacity; ++i) {
    pool_[i].note = kFreeNote;
    pool_[i].velocity = 0;
    pool_[i].next = 0;
  }
  for (uint8_t i = 0; i < kCapacity; ++i) {
    sorted_[i] = 0;
  }
}

const NoteStack::Entry& NoteStack::played(uint8_t i) const {
  uint8_t current = root_;
  while (i > 0 && current != 0) {
    current = pool_[current].next;
    --i;
  }
  // If i runs past the list, the walk ends at index 0 and returns the sentinel entry.
  return pool_[current];
}

}  // namespace ostra
