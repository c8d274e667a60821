/*
 * Creates a throwaway HOME and prepares the X server. It then runs all GoogleTest tests inside a
 * JUCE GUI initialiser and deletes the folder afterwards.
 */
#include "common/GuiTestMain.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
// After JUCE and GoogleTest: Xlib defines macros (None, Bool) they use as names.
#include "common/BareXServer.h"

#include <cstdlib>
#include <string>

namespace nimbra::test
{

int runGuiTests (int argc, char** argv, const char* homePrefix)
{
    std::string home = std::string ("/tmp/") + homePrefix + "-XXXXXX";
    // mkdtemp fills in the XXXXXX in place. If it fails, the function returns 1 and no test runs.
    if (::mkdtemp (home.data()) == nullptr)
        return 1;
    ::setenv ("HOME", home.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    internWindowManagerAtoms();
    installHostXErrorHandler();
    int result = 0;
    {
        // This scope ends before the folder is deleted, so JUCE shuts down while HOME still
        // exists.
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    juce::File (home).deleteRecursively();
    return result;
}

} // namespace nimbra::test
