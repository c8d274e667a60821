#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace nimbra::test
{

// A non-negative number from the environment variable `name`, or `fallback`
// when it is unset or empty. Anything else fails the calling test (and
// returns `fallback`).
inline double environmentNumber (const char* name, double fallback)
{
    const char* text = std::getenv (name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const double value = std::strtod (text, &end);
    if (end == text || *end != '\0' || ! std::isfinite (value) || value < 0.0)
    {
        ADD_FAILURE() << name << "=\"" << text << "\" is not a non-negative number";
        return fallback;
    }
    return value;
}

} // namespace nimbra::test
