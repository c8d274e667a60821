/*
 * Tests NoteStack against a plain newest-first list of held notes. ExpectViews compares the
 * stack's size, most recent and oldest note, play order (played) and pitch order (sorted) with
 * that list. The tests drive NoteOn, NoteOff and Clear through re-triggering, releasing unheld
 * notes, eviction past capacity, and a long random run mirrored by a reference list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "voice/NoteStack.h"

namespace ostra {
namespace {

// One held note as the reference list records it.
struct Held {
  uint8_t note;
  uint8_t velocity;
};

// Checks all three views of the stack against a newest-first list.
void ExpectViews(const NoteStack& stack, const std::vector<Held>& newest_first) {
  ASSERT_EQ(stack.size(), newest_first.size());
  // An empty stack still answers most_recent, with kFreeNote and velocity 0.
  if (newest_first.empty()) {
    EXPECT_EQ(stack.most_recent().note, NoteStack::kFreeNote);
    EXPECT_EQ(stack.most_recent().velocity, 0);
    return;
  }
  EXPECT_EQ(stack.most_recent().note, newest_first.front().note);
  EXPECT_EQ(stack.oldest().note, newest_first.back().note);
  for (size_t i = 0; i < newest_first.size(); ++i) {
    EXPECT_EQ(stack.played(static_cast<uint8_t>(i)).note, newest_first[i].note);
    EXPECT_EQ(stack.played(static_cast<uint8_t>(i)).velocity,
              newest_first[i].velocity);
  }
  std::vector<uint8_t> ascending;
  for (const Held& h : newest_first) {
    ascending.push_back(h.note);
  }
  // Pitch order is checked by note only; velocities are checked in play order above.
  std::sort(ascending.begin(), ascending.end());
  for (size_t i = 0; i < ascending.size(); ++i) {
    EXPECT_EQ(stack.sorted(static_cast<uint8_t>(i)).note, ascending[i]);
  }
}

TEST(NoteStack, OffersPlayOrderPitchOrderAndTheMostRecentNote) {
  NoteStack stack;
  ExpectViews(stack, {});
  stack.NoteOn(60, 100);
  stack.NoteOn(64, 90);
  stack.NoteOn(55, 80);
  ExpectViews(stack, {{55, 80}, {64, 90}, {60, 100}});

  stack.NoteOn(60, 10);  // again: moves to the top with its new velocity
  ExpectViews(stack, {{60, 10}, {55, 80}, {64, 90}});

  stack.NoteOff(55);
  ExpectViews(stack, {{60, 10}, {64, 90}});
  stack.NoteOff(70);  // not held
  ExpectViews(stack, {{60, 10}, {64, 90}});
  stack.NoteOff(60);
  stack.NoteOff(64);
  ExpectViews(stack, {});
}

TEST(NoteStack, ANinthNoteEvictsTheOldestForGood) {
  NoteStack stack;
  for (uint8_t n = 0; n < 8; ++n) {
    // Eight notes, 70 down to 63, with velocities 0 to 7, so 70 is the oldest.
    stack.NoteOn(static_cast<uint8_t>(70 - n), n);
  }
  stack.NoteOn(40, 99);
  std::vector<Held> expected = {{40, 99}};
  // Expected newest first: 40, then 63 (velocity 7) up to 69 (velocity 1).
  for (int n = 7; n >= 1; --n) {
    expected.push_back({static_cast<uint8_t>(70 - n), static_cast<uint8_t>(n)});
  }
  ExpectViews(stack, expected);

  // Releasing the evicted note changes nothing, so the stack keeps no trace of it.
  stack.NoteOff(70);  // the evicted key
  ExpectViews(stack, expected);
}

TEST(NoteStack, ClearFreesEveryEntry) {
  NoteStack stack;
  stack.NoteOn(1, 2);
  stack.NoteOn(3, 4);
  stack.Clear();
  ExpectViews(stack, {});
  for (uint8_t i = 1; i <= NoteStack::kCapacity; ++i) {
    EXPECT_EQ(stack.pool(i).note, NoteStack::kFreeNote);
    EXPECT_EQ(stack.pool(i).velocity, 0);
  }
  stack.NoteOn(5, 6);
  ExpectViews(stack, {{5, 6}});
}

TEST(NoteStack, RandomPlayingMatchesAReferenceList) {
  std::mt19937 rng(1234);
  NoteStack stack;
  std::vector<Held> reference;  // newest first
  for (int step = 0; step < 5000; ++step) {
    // Only 14 pitches (50 to 63), so repeated presses of held notes are frequent.
    const uint8_t note = static_cast<uint8_t>(rng() % 14 + 50);
    auto held = std::find_if(reference.begin(), reference.end(),
                             [note](const Held& h) { return h.note == note; });
    // Two steps in three press a note; the rest release one.
    if (rng() % 3 != 0) {
      const uint8_t velocity = static_cast<uint8_t>(rng() % 127 + 1);
      stack.NoteOn(note, velocity);
      if (held != reference.end()) {
        reference.erase(held);
      }
      // The repeat is removed first, so re-pressing a held note on a full stack evicts nothing.
      if (reference.size() == NoteStack::kCapacity) {
        reference.pop_back();
      }
      reference.insert(reference.begin(), {note, velocity});
    } else {
      stack.NoteOff(note);
      if (held != reference.end()) {
        reference.erase(held);
      }
    }
    ExpectViews(stack, reference);
    // Stops at the first divergence rather than piling up failures for every later step.
    if (HasFailure()) {
      FAIL() << "diverged at step " << step;
    }
  }
}

}  // namespace
}  // namespace ostra
