#pragma once

#if defined(__SSE__) || defined(_M_X64) || defined(_M_AMD64)
 #include <xmmintrin.h>
 #define NIMBRA_HAS_MXCSR 1
#else
 #define NIMBRA_HAS_MXCSR 0
#endif

namespace nimbra
{

// Flush-to-zero and denormals-are-zero for the lifetime of the object, so the
// decaying filter and DC blocker never fall into slow denormal arithmetic.
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept
    {
#if NIMBRA_HAS_MXCSR
        saved = _mm_getcsr();
        _mm_setcsr (saved | 0x8040u);
#endif
    }

    ~ScopedFlushDenormals() noexcept
    {
#if NIMBRA_HAS_MXCSR
        _mm_setcsr (saved);
#endif
    }

    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
#if NIMBRA_HAS_MXCSR
    unsigned int saved = 0;
#endif
};

} // namespace nimbra
