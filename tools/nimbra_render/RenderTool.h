#pragma once

#include <juce_core/juce_core.h>

namespace nimbra::render
{

// Exit codes.
constexpr int exitOk = 0;
constexpr int exitFileError = 1;
constexpr int exitUsageError = 2;

// The whole command: parses `args` (without the program name), renders and
// writes the files. Reports go to `out`, errors and the progress bar to
// `err`; the progress bar and the summary only when `interactive` (a
// terminal) and not --quiet. Returns the exit code.
int runRenderTool (const juce::StringArray& args, juce::OutputStream& out, juce::OutputStream& err, bool interactive);

} // namespace nimbra::render
