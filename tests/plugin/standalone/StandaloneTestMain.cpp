#include "ui/UiTestSupport.h"
// After JUCE and GoogleTest: Xlib defines macros (None, Bool) they use as names.
#include "common/BareXServer.h"

#include <cstdlib>

// Like the editor tests: HOME (with the editor's settings file and the
// preset folder) is a fresh temporary folder, and windows may open on the
// display (Xvfb in CI). Nothing here opens an audio or MIDI device.
int main (int argc, char** argv)
{
    char home[] = "/tmp/nimbra-standalone-test-home-XXXXXX";
    if (::mkdtemp (home) == nullptr)
        return 1;
    ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    nimbra::test::internWindowManagerAtoms();
    nimbra::test::installHostXErrorHandler();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    juce::File (home).deleteRecursively();
    return result;
}
