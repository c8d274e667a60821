// The monitor must see what it claims to see, or the real-time tests would
// pass for the wrong reason.

#include "AudioThreadMonitor.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <shared_mutex>
#include <thread>

namespace
{
using nimbra::test::AudioThreadCounts;
using nimbra::test::AudioThreadMonitor;

// Escapes through a volatile global, so the compiler cannot drop a pair of
// allocation and free.
void* volatile kept = nullptr;

TEST (AudioThreadMonitor, CountsEachKindOfCallOnMarkedThreadsOnly)
{
    std::mutex mutex;
    std::shared_mutex sharedMutex;
    juce::CriticalSection criticalSection;
    pthread_spinlock_t spin;
    pthread_spin_init (&spin, PTHREAD_PROCESS_PRIVATE);

    struct Case
    {
        const char* name;
        std::function<void()> action;
        // Pointer to the member of AudioThreadCounts that this case must raise, read at the check
        // through counts.*c.counter; for example, &AudioThreadCounts::frees checks counts.frees.
        long AudioThreadCounts::*counter;
        // True for the malloc family, whose cases are skipped entirely when countsMalloc() is
        // false, so they neither run nor are checked.
        bool needsMallocCounting;
    };
    // The cases share `kept` and run in order: each free releases what the case before it
    // allocated, realloc grows the malloc block, and operator delete releases the int from
    // operator new.
    const Case cases[] = {
        { "operator new", [] { kept = new int (1); }, &AudioThreadCounts::allocations, false },
        { "operator delete", [] { delete static_cast<int*> (kept); }, &AudioThreadCounts::frees, false },
        { "malloc", [] { kept = std::malloc (24); }, &AudioThreadCounts::allocations, true },
        { "realloc", [] { kept = std::realloc (kept, 4096); }, &AudioThreadCounts::allocations, true },
        { "free", [] { std::free (kept); }, &AudioThreadCounts::frees, true },
        { "calloc", [] { kept = std::calloc (4, 8); }, &AudioThreadCounts::allocations, true },
        { "free", [] { std::free (kept); }, &AudioThreadCounts::frees, true },
        { "aligned_alloc", [] { kept = std::aligned_alloc (64, 128); }, &AudioThreadCounts::allocations, true },
        { "free", [] { std::free (kept); }, &AudioThreadCounts::frees, true },
        { "juce::HeapBlock", [] { juce::HeapBlock<float> block (100); kept = block.get(); }, &AudioThreadCounts::allocations, true },
        { "std::mutex", [&] { std::lock_guard<std::mutex> hold (mutex); }, &AudioThreadCounts::locks, false },
        { "std::mutex::try_lock", [&] { if (mutex.try_lock()) mutex.unlock(); }, &AudioThreadCounts::locks, false },
        { "std::shared_mutex", [&] { std::shared_lock<std::shared_mutex> hold (sharedMutex); }, &AudioThreadCounts::locks, false },
        { "std::shared_mutex exclusive", [&] { std::unique_lock<std::shared_mutex> hold (sharedMutex); }, &AudioThreadCounts::locks, false },
        { "juce::CriticalSection", [&] { const juce::ScopedLock hold (criticalSection); }, &AudioThreadCounts::locks, false },
        { "pthread_spin_lock", [&] { pthread_spin_lock (&spin); pthread_spin_unlock (&spin); }, &AudioThreadCounts::locks, false },
        { "yield", [] { std::this_thread::yield(); }, &AudioThreadCounts::locks, false },
    };

    for (const auto& c : cases)
    {
        // Skipping the allocation cases also skips their paired frees, so nothing is freed that
        // was not allocated.
        if (c.needsMallocCounting && ! AudioThreadMonitor::countsMalloc())
            continue;

        // Resetting before each case makes the counts and the first offence belong to this case
        // alone; the check asks for at least one, since a single call may be counted more than
        // once.
        AudioThreadMonitor::reset();
        {
            AudioThreadMonitor::Scope audioThread;
            c.action();
        }
        // The Scope has ended by now, so reading the counts is not counted itself.
        const auto counts = AudioThreadMonitor::counts();
        EXPECT_GE (counts.*c.counter, 1) << c.name;
        EXPECT_FALSE (AudioThreadMonitor::firstOffence().empty()) << c.name;
    }

    // The same calls on an unmarked thread count nothing.
    AudioThreadMonitor::reset();
    // The same skip rule keeps the allocations and frees paired in this unmarked run.
    for (const auto& c : cases)
        if (! c.needsMallocCounting || AudioThreadMonitor::countsMalloc())
            c.action();
    EXPECT_EQ (AudioThreadMonitor::counts().total(), 0);
    EXPECT_TRUE (AudioThreadMonitor::firstOffence().empty());

    pthread_spin_destroy (&spin);
}

// Marking is per thread: another thread's allocations while this one is
// marked are not counted, and this one's are.
TEST (AudioThreadMonitor, MarkingIsPerThread)
{
    AudioThreadMonitor::reset();
    // Only the spawned thread is marked; the join before reading makes its counts complete, and
    // the test thread's own calls are unmarked, so exactly one allocation and one free are
    // expected.
    std::thread other ([] {
        AudioThreadMonitor::Scope audioThread;
        kept = new int (2);
        delete static_cast<int*> (kept);
    });
    other.join();
    const auto counted = AudioThreadMonitor::counts();
    EXPECT_EQ (counted.allocations, 1);
    EXPECT_EQ (counted.frees, 1);

    AudioThreadMonitor::reset();
    {
        // The same new and delete on a thread that never creates a Scope must leave every count at
        // zero.
        std::thread unmarked ([] { kept = new int (3); delete static_cast<int*> (kept); });
        unmarked.join();
    }
    EXPECT_EQ (AudioThreadMonitor::counts().total(), 0);
}

} // namespace
