/*
 * Shares a step pattern between writers and readers through a version counter. Each write holds a
 * spin lock and keeps the version odd while it stores the fields, then makes it even again. A
 * reader copies the fields and keeps the copy only if the version was even and did not change in
 * the meantime. Writers may notify listeners afterwards, and the listener list can be changed
 * while a notification is running. storeArpPatternDirect stores outside this scheme.
 */
#include "state/SequenceState.h"

#include <algorithm>
#include <sched.h>

namespace nimbra
{

// Holds the writers' spin lock and keeps the version odd for its lifetime.
class SequenceState::WriteScope
{
public:
    explicit WriteScope (SequenceState& s) noexcept : state (s)
    {
        // Spins until it changes the lock from 0 to 1, busy-waiting without yielding.
        while (state.writeLock.exchange (1, std::memory_order_acquire) != 0)
        {
        }
        // The version stays odd until the destructor, for example 4 becomes 5 here and 6 when the
        // write ends. The release fence orders the odd version ahead of the field stores.
        state.version.fetch_add (1, std::memory_order_acq_rel);
        std::atomic_thread_fence (std::memory_order_release);
    }

    ~WriteScope()
    {
        // The version becomes even again with release ordering, so a reader that sees the new
        // value also sees every field stored before it.
        state.version.fetch_add (1, std::memory_order_release);
        state.writeLock.store (0, std::memory_order_release);
    }

private:
    SequenceState& state;
};

void SequenceState::store (const SequenceSnapshot& snapshot, bool notify)
{
    {
        const WriteScope scope (*this);
        // Values are normalised on the way in: length 0 becomes 1 and 20 becomes 16, rotation
        // keeps its low four bits (18 becomes 2), the groove template is capped at 5 and the arp
        // pattern at 15.
        const auto len = snapshot.length == 0 ? std::uint8_t { 1 } : std::min<std::uint8_t> (snapshot.length, 16);
        length.store (len, std::memory_order_relaxed);
        rotation.store (static_cast<std::uint8_t> (snapshot.rotation & 15), std::memory_order_relaxed);
        grooveTemplate.store (std::min<std::uint8_t> (snapshot.grooveTemplate, 5), std::memory_order_relaxed);
        arpPattern.store (std::min<std::uint8_t> (snapshot.arpPattern, 15), std::memory_order_relaxed);
        for (std::size_t i = 0; i < steps.size(); ++i)
            steps[i].store (snapshot.steps[i], std::memory_order_relaxed);
    }

    // Listeners run only after the scope has closed. A listener that called readSnapshot while the
    // version was still odd would spin forever.
    if (notify)
        notifyListeners();
}

void SequenceState::updateAtomic (Field field, std::uint8_t value, bool notify)
{
    {
        const WriteScope scope (*this);
        // Unlike store, the value is written here exactly as given, without clamping.
        switch (field)
        {
            case Field::length:         length.store (value, std::memory_order_relaxed); break;
            case Field::rotation:       rotation.store (value, std::memory_order_relaxed); break;
            case Field::grooveTemplate: grooveTemplate.store (value, std::memory_order_relaxed); break;
            case Field::arpPattern:     arpPattern.store (value, std::memory_order_relaxed); break;
        }
    }

    if (notify)
        notifyListeners();
}

void SequenceState::writeStep (int index, std::uint8_t dataA, std::uint8_t dataB, bool notify)
{
    // An index outside the steps is ignored, and no listener is notified.
    if (index < 0 || index >= static_cast<int> (steps.size()))
        return;

    {
        const WriteScope scope (*this);
        steps[static_cast<std::size_t> (index)].store (SequenceSnapshot::stepWord (dataA, dataB),
                                                       std::memory_order_relaxed);
    }

    if (notify)
        notifyListeners();
}

void SequenceState::storeArpPatternDirect (std::uint8_t pattern) noexcept
{
    // This store takes no lock and leaves the version unchanged; the value is capped at 7.
    arpPattern.store (std::min<std::uint8_t> (pattern, 7), std::memory_order_relaxed);
}

bool SequenceState::tryReadSnapshot (SequenceSnapshot& out, std::uint32_t* versionOut) const noexcept
{
    const auto before = version.load (std::memory_order_acquire);
    // An odd version means a write is in progress, so the read fails at once and `out` is not
    // touched.
    if ((before & 1u) != 0)
        return false;

    SequenceSnapshot copy;
    copy.length = length.load (std::memory_order_relaxed);
    copy.rotation = rotation.load (std::memory_order_relaxed);
    copy.grooveTemplate = grooveTemplate.load (std::memory_order_relaxed);
    copy.arpPattern = arpPattern.load (std::memory_order_relaxed);
    for (std::size_t i = 0; i < steps.size(); ++i)
        copy.steps[i] = steps[i].load (std::memory_order_relaxed);

    // The acquire fence keeps the field loads ahead of the second version read. A changed version
    // means a writer ran during the copy, so the copy is thrown away.
    std::atomic_thread_fence (std::memory_order_acquire);
    if (version.load (std::memory_order_relaxed) != before)
        return false;

    out = copy;
    if (versionOut != nullptr)
        *versionOut = before;
    return true;
}

SequenceSnapshot SequenceState::readSnapshot() const
{
    SequenceSnapshot copy;
    // Keeps retrying, yielding the CPU between tries, until a read completes with no write in
    // between.
    while (! tryReadSnapshot (copy))
        sched_yield();
    return copy;
}

void SequenceState::addListener (Listener* listener)
{
    // Null pointers and listeners already in the list are ignored. everHadListener stays true even
    // after every listener has been removed.
    if (listener == nullptr || std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
        return;
    listeners.push_back (listener);
    everHadListener = true;
}

void SequenceState::removeListener (Listener* listener)
{
    const auto it = std::find (listeners.begin(), listeners.end(), listener);
    if (it == listeners.end())
        return;

    const auto removedIndex = static_cast<std::size_t> (it - listeners.begin());
    listeners.erase (it);

    // Keep running notifications pointing at the same next listener.
    for (auto* position : activeIterators)
        if (removedIndex < *position)
            --*position;
}

void SequenceState::clearListeners()
{
    listeners.clear();
    // Every running notification is moved back to position 0, and since the list is now empty,
    // each of those loops stops.
    for (auto* position : activeIterators)
        *position = 0;
}

void SequenceState::notifyListeners()
{
    // Until a listener has ever been added, notifications return here without registering a
    // position.
    if (! everHadListener)
        return;

    std::size_t next = 0;
    // The position is registered so that removeListener and clearListeners can adjust it; a nested
    // notification registers a position of its own.
    activeIterators.push_back (&next);
    while (next < listeners.size())
    {
        auto* listener = listeners[next];
        // The position moves forward before the call, so a listener that removes itself shifts the
        // position back to the right next listener.
        ++next;
        listener->sequenceStateChanged();
    }
    activeIterators.erase (std::find (activeIterators.begin(), activeIterators.end(), &next));
}

} // namespace nimbra
