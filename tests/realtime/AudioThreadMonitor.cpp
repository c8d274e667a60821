// Replaces the allocation functions and wraps the pthread lock functions of
// the whole test program so that calls made on marked audio threads are
// counted. Unmarked threads pass straight through.

#include "AudioThreadMonitor.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>
#include <pthread.h>
#include <sched.h>

#if defined(__SANITIZE_ADDRESS__)
 // When AddressSanitizer is on (GCC's macro here, Clang's feature test below), the C allocation
 // functions are left alone; only the C++ operators are counted, and countsMalloc() reports false.
 #define NIMBRA_MONITOR_MALLOC 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define NIMBRA_MONITOR_MALLOC 0
 #endif
#endif
#ifndef NIMBRA_MONITOR_MALLOC
 // Without a sanitizer, malloc and its relatives are replaced below and counted too.
 #define NIMBRA_MONITOR_MALLOC 1
#endif

// The replacements pair the allocator's own malloc and free; GCC cannot see
// that through the replaced operators and warns at every inlined delete.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#if NIMBRA_MONITOR_MALLOC
// glibc's allocator under its internal names, so the replacements below can
// forward to it without recursing into themselves.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);
#endif

namespace
{
// Picks which of the three counters note() bumps; sched_yield is counted with the locks.
enum class Kind
{
    allocation,
    free,
    lock
};

// Totals since the last reset(), summed over every marked thread and incremented with relaxed
// ordering, since they are only read as totals.
std::atomic<long> allocationCount { 0 };
std::atomic<long> freeCount { 0 };
std::atomic<long> lockCount { 0 };

// Only the first offence's stack is kept, at most 48 frames deep.
constexpr int maxFrames = 48;
// Claimed by exchange, so only the first offending caller since reset() writes offenceFrames and
// offenceDepth.
std::atomic<bool> offenceRecorded { false };
void* offenceFrames[maxFrames];
int offenceDepth = 0;

// Constant-initialised, so reading them never allocates.
thread_local bool onAudioThread = false;
// Set while note() runs, so an allocation or lock made inside backtrace() is neither counted nor
// recursed into.
thread_local bool insideMonitor = false;

// Counts one call of the given kind if it was made on a marked thread, and captures the stack of
// the first such call.
void note (Kind kind) noexcept
{
    if (! onAudioThread || insideMonitor)
        return;

    insideMonitor = true;
    auto& counter = kind == Kind::allocation ? allocationCount : kind == Kind::free ? freeCount : lockCount;
    counter.fetch_add (1, std::memory_order_relaxed);

    // The thread that flips the flag from false records the frames; later offences only add to the
    // counters.
    if (! offenceRecorded.exchange (true))
        offenceDepth = backtrace (offenceFrames, maxFrames);

    insideMonitor = false;
}

// The next definition of a wrapped function (glibc's), looked up once at
// start-up so that no lookup happens on a marked thread.
template <typename Function>
Function nextDefinition (const char* name) noexcept
{
    // RTLD_NEXT skips this program's own wrappers and finds the next definition in load order, so
    // calling through the pointer reaches the real function instead of looping back here.
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

using MutexFunction = int (*) (pthread_mutex_t*);
using MutexTimedFunction = int (*) (pthread_mutex_t*, const struct timespec*);
using RwlockFunction = int (*) (pthread_rwlock_t*);
using RwlockTimedFunction = int (*) (pthread_rwlock_t*, const struct timespec*);
using SpinFunction = int (*) (pthread_spinlock_t*);
using YieldFunction = int (*)();

// All twelve pointers are resolved together when this struct is constructed.
struct NextDefinitions
{
    MutexFunction mutexLock = nextDefinition<MutexFunction> ("pthread_mutex_lock");
    MutexFunction mutexTrylock = nextDefinition<MutexFunction> ("pthread_mutex_trylock");
    MutexTimedFunction mutexTimedlock = nextDefinition<MutexTimedFunction> ("pthread_mutex_timedlock");
    RwlockFunction rdlock = nextDefinition<RwlockFunction> ("pthread_rwlock_rdlock");
    RwlockFunction wrlock = nextDefinition<RwlockFunction> ("pthread_rwlock_wrlock");
    RwlockFunction tryrdlock = nextDefinition<RwlockFunction> ("pthread_rwlock_tryrdlock");
    RwlockFunction trywrlock = nextDefinition<RwlockFunction> ("pthread_rwlock_trywrlock");
    RwlockTimedFunction timedrdlock = nextDefinition<RwlockTimedFunction> ("pthread_rwlock_timedrdlock");
    RwlockTimedFunction timedwrlock = nextDefinition<RwlockTimedFunction> ("pthread_rwlock_timedwrlock");
    SpinFunction spinLock = nextDefinition<SpinFunction> ("pthread_spin_lock");
    SpinFunction spinTrylock = nextDefinition<SpinFunction> ("pthread_spin_trylock");
    YieldFunction yield = nextDefinition<YieldFunction> ("sched_yield");
};

// Filled by the first wrapped call, which happens during start-up, long
// before a thread is marked.
const NextDefinitions& next() noexcept
{
    // A function-local static, built on the first call only; later calls just read it.
    static const NextDefinitions definitions;
    return definitions;
}

// Forces that first call during static initialisation, so dlsym, which may itself allocate or
// lock, never runs on a marked thread.
[[maybe_unused]] const bool resolvedAtStartUp = (next(), true);

// Backs the C++ operators; a size of 0 is raised to 1 so new(0) still returns a usable non-null
// pointer.
void* allocate (std::size_t size) noexcept
{
    note (Kind::allocation);
#if NIMBRA_MONITOR_MALLOC
    // Calls glibc directly rather than the replaced malloc, so one allocation is not counted
    // twice.
    return __libc_malloc (size == 0 ? 1 : size);
#else
    return std::malloc (size == 0 ? 1 : size);
#endif
}

// Deleting null does nothing and is not counted.
void release (void* p) noexcept
{
    if (p == nullptr)
        return;
    note (Kind::free);
#if NIMBRA_MONITOR_MALLOC
    __libc_free (p);
#else
    std::free (p);
#endif
}
} // namespace

//==============================================================================
// The allocation functions.

#if NIMBRA_MONITOR_MALLOC
extern "C" void* malloc (std::size_t size) noexcept
{
    note (Kind::allocation);
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    note (Kind::allocation);
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size) noexcept
{
    note (Kind::allocation);
    // Every realloc counts as one allocation, whatever it does to the block.
    return __libc_realloc (p, size);
}

extern "C" void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    note (Kind::allocation);
    return __libc_memalign (alignment, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    note (Kind::allocation);
    // aligned_alloc is served by glibc's memalign.
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** out, std::size_t alignment, std::size_t size) noexcept
{
    // Bad alignments are refused before counting: 24 fails because 24 & 23 is 16, not 0, and 4
    // fails on a 64-bit target because it is below sizeof(void*), which is 8.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    note (Kind::allocation);
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

extern "C" void free (void* p) noexcept
{
    // free(nullptr) is still forwarded but not counted.
    if (p != nullptr)
        note (Kind::free);
    __libc_free (p);
}
#endif

// The throwing form reports failure with bad_alloc instead of returning null.
void* operator new (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

// The array form shares the scalar path, so it counts once, not twice.
void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
// The sized forms ignore the size and release like the unsized ones.
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }

//==============================================================================
// The lock functions.

extern "C" int pthread_mutex_lock (pthread_mutex_t* m) noexcept
{
    // Counted before forwarding, so an attempt counts even when a trylock or timed lock then
    // fails.
    note (Kind::lock);
    return next().mutexLock (m);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* m) noexcept
{
    note (Kind::lock);
    return next().mutexTrylock (m);
}

extern "C" int pthread_mutex_timedlock (pthread_mutex_t* m, const struct timespec* t) noexcept
{
    note (Kind::lock);
    return next().mutexTimedlock (m, t);
}

extern "C" int pthread_rwlock_rdlock (pthread_rwlock_t* l) noexcept
{
    note (Kind::lock);
    return next().rdlock (l);
}

extern "C" int pthread_rwlock_wrlock (pthread_rwlock_t* l) noexcept
{
    note (Kind::lock);
    return next().wrlock (l);
}

extern "C" int pthread_rwlock_tryrdlock (pthread_rwlock_t* l) noexcept
{
    note (Kind::lock);
    return next().tryrdlock (l);
}

extern "C" int pthread_rwlock_trywrlock (pthread_rwlock_t* l) noexcept
{
    note (Kind::lock);
    return next().trywrlock (l);
}

extern "C" int pthread_rwlock_timedrdlock (pthread_rwlock_t* l, const struct timespec* t) noexcept
{
    note (Kind::lock);
    return next().timedrdlock (l, t);
}

extern "C" int pthread_rwlock_timedwrlock (pthread_rwlock_t* l, const struct timespec* t) noexcept
{
    note (Kind::lock);
    return next().timedwrlock (l, t);
}

extern "C" int pthread_spin_lock (pthread_spinlock_t* l) noexcept
{
    note (Kind::lock);
    return next().spinLock (l);
}

extern "C" int pthread_spin_trylock (pthread_spinlock_t* l) noexcept
{
    note (Kind::lock);
    return next().spinTrylock (l);
}

extern "C" int sched_yield() noexcept
{
    // A yield on a marked thread is counted with the locks.
    note (Kind::lock);
    return next().yield();
}

//==============================================================================
namespace nimbra::test
{

// Marks the calling thread; only calls made on it between here and the destructor are counted.
AudioThreadMonitor::Scope::Scope() noexcept
{
    // backtrace() loads its unwinder on first use; do that unmarked.
    static const bool unwinderLoaded = []
    {
        // A one-frame backtrace is enough to make the unwinder load.
        void* frame[1];
        return backtrace (frame, 1) >= 0;
    }();
    (void) unwinderLoaded;
    // Marked only after the unwinder is loaded, so its loading is never counted against the
    // thread.
    onAudioThread = true;
}

// Unmarking leaves the counters and any recorded offence in place for counts() and firstOffence().
AudioThreadMonitor::Scope::~Scope() noexcept { onAudioThread = false; }

// Each counter is loaded separately, so counts read while marked threads still run may come from
// slightly different moments.
AudioThreadCounts AudioThreadMonitor::counts() noexcept
{
    AudioThreadCounts c;
    c.allocations = allocationCount.load();
    c.frees = freeCount.load();
    c.locks = lockCount.load();
    return c;
}

// Zeroes the counters and re-arms the capture, so the next offence records a new stack.
void AudioThreadMonitor::reset() noexcept
{
    allocationCount.store (0);
    freeCount.store (0);
    lockCount.store (0);
    offenceDepth = 0;
    offenceRecorded.store (false);
}

// Returns an empty string when nothing was recorded, else one indented line per frame, innermost
// first.
std::string AudioThreadMonitor::firstOffence()
{
    if (! offenceRecorded.load() || offenceDepth <= 0)
        return {};

    std::string text;
    // backtrace_symbols allocates one block, freed below; on a marked thread that would count as
    // an allocation.
    char** symbols = backtrace_symbols (offenceFrames, offenceDepth);
    for (int i = 0; i < offenceDepth; ++i)
    {
        // If symbolisation failed, each frame prints as "?".
        std::string line = symbols != nullptr ? symbols[i] : "?";

        // "binary(mangled+0x12) [0x...]": demangle the name where possible.
        const auto open = line.find ('(');
        // For "app(_ZN6nimbra3fooEv+0x12) [0x4005]" the text between the parenthesis and the plus
        // is the mangled name; "(+0x12)" has no name and the check skips it.
        const auto plus = line.find ('+', open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1)
        {
            int status = 0;
            const auto mangled = line.substr (open + 1, plus - open - 1);
            if (char* readable = abi::__cxa_demangle (mangled.c_str(), nullptr, nullptr, &status))
            {
                // Only a status of 0 replaces the line, and the whole line, address included,
                // becomes the demangled name.
                if (status == 0)
                    line = readable;
                std::free (readable);
            }
        }
        text += "  " + line + "\n";
    }
    std::free (symbols);
    return text;
}

// Tells tests whether malloc-family calls are counted in this build.
bool AudioThreadMonitor::countsMalloc() noexcept { return NIMBRA_MONITOR_MALLOC != 0; }

} // namespace nimbra::test
