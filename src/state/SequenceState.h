#pragma once

#include "state/SequenceSnapshot.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace nimbra
{

// The pattern shared by the editor, the state format and the engine.
//
// Writers (message thread) serialise among themselves with a spin lock and
// publish through a version counter that is odd while a write is in progress.
// Readers never lock: they copy optimistically and report failure when the
// version moved, so the audio thread never waits behind the editor.
class SequenceState
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void sequenceStateChanged() = 0;
    };

    enum class Field : std::uint8_t
    {
        length,
        rotation,
        grooveTemplate,
        arpPattern
    };

    SequenceState() = default;
    SequenceState (const SequenceState&) = delete;
    SequenceState& operator= (const SequenceState&) = delete;

    // Locked write of the whole pattern: length 0 becomes 1 and anything above
    // 16 becomes 16, the rotation is masked to 0-15, the groove template is
    // capped at 5 and the arpeggiator pattern at 15.
    void store (const SequenceSnapshot& snapshot, bool notify);

    // Locked write of one byte field; the caller clamps the value.
    void updateAtomic (Field field, std::uint8_t value, bool notify);

    // Locked write of step `index` (0-15; any other index is ignored).
    void writeStep (int index, std::uint8_t dataA, std::uint8_t dataB, bool notify);

    // The host's "arp.pattern" automation: one atomic store of 0-7, without
    // the lock, a version change or a notification.
    void storeArpPatternDirect (std::uint8_t pattern) noexcept;

    // One optimistic attempt; false when a write was in progress or happened
    // during the copy. `versionOut` receives the version the copy belongs to.
    bool tryReadSnapshot (SequenceSnapshot& out, std::uint32_t* versionOut = nullptr) const noexcept;

    // Retries (yielding the thread in between) until a consistent copy is made.
    // Message thread only.
    SequenceSnapshot readSnapshot() const;

    std::uint8_t loadArpPattern() const noexcept { return arpPattern.load (std::memory_order_relaxed); }
    std::uint32_t getVersion() const noexcept { return version.load (std::memory_order_acquire); }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    void clearListeners();

private:
    class WriteScope;
    void notifyListeners();

    std::atomic<std::uint8_t> writeLock { 0 };
    std::atomic<std::uint32_t> version { 0 };
    std::atomic<std::uint8_t> length { 16 };
    std::atomic<std::uint8_t> rotation { 0 };
    std::atomic<std::uint8_t> grooveTemplate { 0 };
    std::atomic<std::uint8_t> arpPattern { 1 };
    std::array<std::atomic<std::uint16_t>, 16> steps {};

    // Message thread only. Iteration survives listeners removing themselves.
    std::vector<Listener*> listeners;
    std::vector<std::size_t*> activeIterators;
    bool everHadListener = false;
};

} // namespace nimbra
