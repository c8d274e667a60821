#pragma once

namespace nimbra::test
{

// Runs the GoogleTest tests of a program that shows GUI components: HOME
// (and with it the editor's settings file and the preset folder) is a fresh
// temporary folder named after `homePrefix`, so the real user's files are
// never touched; windows may open on the display (Xvfb in CI, see
// BareXServer.h); JUCE's message manager lives for the whole run.
int runGuiTests (int argc, char** argv, const char* homePrefix);

} // namespace nimbra::test
