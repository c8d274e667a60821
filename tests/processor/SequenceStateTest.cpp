/*
 * Tests SequenceState, which holds one step-sequence snapshot that writers store and readers copy
 * out. It checks that stores clamp or mask the header fields, that the checked writes move a
 * version counter by two and notify each distinct listener once, and that out-of-range step writes
 * are dropped. A direct arp pattern store skips both version and listeners. Listeners may remove
 * themselves during a notification, and a reader on another thread never sees a torn snapshot.
 */
#include "state/SequenceState.h"

#include <gtest/gtest.h>

#include <thread>

using nimbra::SequenceSnapshot;
using nimbra::SequenceState;

namespace
{
struct CountingListener : SequenceState::Listener
{
    void sequenceStateChanged() override { ++calls; }
    int calls = 0;
};

struct SelfRemovingListener : SequenceState::Listener
{
    explicit SelfRemovingListener (SequenceState& s) : state (s) {}
    void sequenceStateChanged() override
    {
        ++calls;
        // Removing itself from inside the callback must not make the notification skip or repeat
        // the listener after it.
        state.removeListener (this);
    }
    SequenceState& state;
    int calls = 0;
};
} // namespace

TEST (SequenceState, StoreClampsMasksAndCaps)
{
    struct Case
    {
        std::uint8_t length, rotation, groove, pattern;
        std::uint8_t expectedLength, expectedRotation, expectedGroove, expectedPattern;
    };
    // Length clamps into 1..16, so 0 gives 1 and 17 or 255 give 16. Rotation keeps its low four
    // bits, so 18 gives 2 and 31 gives 15. Groove caps at 5 and pattern at 15, so 9 gives 5 and 20
    // gives 15.
    const Case cases[] = {
        { 0, 0, 0, 0, 1, 0, 0, 0 },      { 17, 18, 9, 20, 16, 2, 5, 15 },
        { 255, 15, 5, 15, 16, 15, 5, 15 }, { 7, 31, 255, 255, 7, 15, 5, 15 },
    };
    for (const auto& c : cases)
    {
        SequenceState state;
        SequenceSnapshot s;
        s.length = c.length;
        s.rotation = c.rotation;
        s.grooveTemplate = c.groove;
        s.arpPattern = c.pattern;
        // Step words pass through untouched, even all bits set.
        s.steps[9] = 0xFFFF;
        state.store (s, false);
        const auto read = state.readSnapshot();
        EXPECT_EQ (read.length, c.expectedLength);
        EXPECT_EQ (read.rotation, c.expectedRotation);
        EXPECT_EQ (read.grooveTemplate, c.expectedGroove);
        EXPECT_EQ (read.arpPattern, c.expectedPattern);
        EXPECT_EQ (read.steps[9], 0xFFFF);
    }
}

TEST (SequenceState, EveryLockedWriteMovesTheVersionByTwoAndNotifies)
{
    SequenceState state;
    CountingListener listener;
    state.addListener (&listener);
    // The duplicate add is ignored, so two stores give two calls rather than four.
    state.addListener (&listener); // added once only

    const auto snapshot = SequenceSnapshot::makeDefault();
    state.store (snapshot, true);
    state.store (snapshot, true);
    // Two notifying stores from version 0 reach 4.
    EXPECT_EQ (state.getVersion(), 4u);
    EXPECT_EQ (listener.calls, 2);

    // updateAtomic and writeStep count as well. writeStep puts its third argument in the high
    // byte, so 0x34 and 0x12 give 0x1234.
    state.updateAtomic (SequenceState::Field::rotation, 9, true);
    EXPECT_EQ (state.readSnapshot().rotation, 9);
    state.writeStep (15, 0x34, 0x12, true);
    EXPECT_EQ (state.readSnapshot().steps[15], 0x1234);
    EXPECT_EQ (state.getVersion(), 8u);
    EXPECT_EQ (listener.calls, 4);

    // A store with false calls no listener.
    state.store (snapshot, false);
    EXPECT_EQ (listener.calls, 4);
}

TEST (SequenceState, OutOfRangeStepWriteChangesNothing)
{
    SequenceState state;
    state.store (SequenceSnapshot::makeDefault(), false);
    CountingListener listener;
    state.addListener (&listener);
    const auto version = state.getVersion();

    // Indices 16 and -1 fall outside 0..15 and change neither version, listeners nor data.
    state.writeStep (16, 1, 1, true);
    state.writeStep (-1, 1, 1, true);
    EXPECT_EQ (state.getVersion(), version);
    EXPECT_EQ (listener.calls, 0);
    EXPECT_EQ (state.readSnapshot(), SequenceSnapshot::makeDefault());
}

TEST (SequenceState, DirectPatternStoreIsVisibleWithoutAVersionChange)
{
    SequenceState state;
    CountingListener listener;
    state.addListener (&listener);
    // The direct store leaves the version at 0 and calls no listener, yet readers still see the
    // new pattern.
    state.storeArpPatternDirect (3);
    EXPECT_EQ (state.getVersion(), 0u);
    EXPECT_EQ (listener.calls, 0);

    SequenceSnapshot copy;
    // Starting from 99 shows that tryReadSnapshot really writes out the version, 0.
    std::uint32_t version = 99;
    ASSERT_TRUE (state.tryReadSnapshot (copy, &version));
    EXPECT_EQ (copy.arpPattern, 3);
    EXPECT_EQ (version, 0u);
}

TEST (SequenceState, ListenersMayRemoveThemselvesDuringANotification)
{
    SequenceState state;
    CountingListener before, after;
    SelfRemovingListener leaving (state);
    state.addListener (&before);
    state.addListener (&leaving);
    state.addListener (&after);

    // The first store reaches all three listeners, the second only the two that stayed.
    state.store (SequenceSnapshot::makeDefault(), true);
    state.store (SequenceSnapshot::makeDefault(), true);
    EXPECT_EQ (before.calls, 2);
    EXPECT_EQ (leaving.calls, 1);
    EXPECT_EQ (after.calls, 2);
}

// A writer stores patterns whose every field derives from one counter; a
// reader on another thread must never see a mixture of two patterns.
TEST (SequenceState, ConcurrentReaderNeverSeesATornPattern)
{
    SequenceState state;
    std::atomic<bool> done { false };

    // Every field derives from k, so a reader can rebuild the whole expected pattern from steps[0]
    // / 7.
    auto patternFor = [] (int k) {
        k %= 9000; // keeps k * 7 within a step word
        SequenceSnapshot s;
        s.length = static_cast<std::uint8_t> (1 + k % 16);
        s.rotation = static_cast<std::uint8_t> (k % 16);
        s.grooveTemplate = static_cast<std::uint8_t> (k % 6);
        s.arpPattern = static_cast<std::uint8_t> (k % 16);
        for (auto& step : s.steps)
            step = static_cast<std::uint16_t> (k * 7);
        return s;
    };
    state.store (patternFor (0), false);

    std::thread writer ([&] {
        for (int k = 1; k < 200000; ++k)
            state.store (patternFor (k), false);
        done = true;
    });

    long consistent = 0;
    long torn = 0;
    // Keeps reading until the writer finishes and at least one read has succeeded. Failed
    // tryReadSnapshot calls are retried and not counted.
    while (! done || consistent == 0)
    {
        SequenceSnapshot copy;
        if (! state.tryReadSnapshot (copy))
            continue;
        ++consistent;
        // Recovers k from the first step, then requires all steps to be equal and each header
        // field to match patternFor(k).
        const int k = copy.steps[0] / 7;
        bool same = true;
        for (auto step : copy.steps)
            same = same && step == copy.steps[0];
        const auto expected = patternFor (k);
        if (! same || copy.length != expected.length || copy.rotation != expected.rotation
            || copy.grooveTemplate != expected.grooveTemplate || copy.arpPattern != expected.arpPattern)
            ++torn;
    }
    writer.join();

    EXPECT_GT (consistent, 0);
    EXPECT_EQ (torn, 0);
}
