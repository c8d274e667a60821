#include "common/GuiTestMain.h"

// Like the editor tests: a fresh home folder, windows on the display.
// Nothing here opens an audio or MIDI device.
int main (int argc, char** argv)
{
    return nimbra::test::runGuiTests (argc, argv, "nimbra-standalone-test-home");
}
