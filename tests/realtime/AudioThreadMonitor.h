#pragma once

#include <string>

namespace nimbra::test
{

// What threads marked as audio threads did that a real-time thread must not:
// heap allocations (malloc, calloc, realloc, aligned allocations and
// operator new), frees (free and operator delete of non-null pointers) and
// lock acquisitions (pthread mutexes, read-write locks and spin locks,
// including try-locks, and sched_yield, the heart of every spin-wait).
//
// The counting replaces the allocation functions and wraps the pthread lock
// functions for the whole test program (AudioThreadMonitor.cpp); threads that
// are not marked are never counted. In sanitizer builds the sanitizer owns
// malloc, so only operator new and delete are counted there.
struct AudioThreadCounts
{
    long allocations = 0;
    long frees = 0;
    long locks = 0;

    long total() const noexcept { return allocations + frees + locks; }
};

class AudioThreadMonitor
{
public:
    // Marks the calling thread as an audio thread for the scope's lifetime.
    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope() noexcept;
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    static AudioThreadCounts counts() noexcept;

    // Zeroes the counts and forgets the first offence.
    static void reset() noexcept;

    // The call stack of the first counted call since the last reset, one
    // frame per line (empty when nothing was counted).
    static std::string firstOffence();

    // Whether the malloc family is counted in this build (see above).
    static bool countsMalloc() noexcept;
};

} // namespace nimbra::test
