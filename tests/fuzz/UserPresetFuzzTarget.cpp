// Fuzz target: loading a user preset file (nimbra::UserPresets).
//
// The file's bytes are written to a real file and loaded the way the preset
// box does. The load must succeed exactly when isAcceptableFile accepts the
// bytes; a failed load must leave the processor's state untouched; a
// successful one must take the file's name as the user preset name; and the
// engine must render finite audio afterwards.

#include "ProcessorFuzzSupport.h"

namespace
{

juce::File& scratchFile()
{
    static juce::TemporaryFile temporary (".nimbrapreset");
    static juce::File file = temporary.getFile();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    constexpr const char* target = "user preset fuzz";
    auto& shared = nimbra::fuzz::SharedProcessor::get();
    auto& processor = shared.processor();
    shared.restoreDefaults();

    const auto content = nimbra::fuzz::blobFromInput (data, size);
    auto& file = scratchFile();
    // (JUCE deletes the file when asked to write no bytes; an empty file is
    // created instead.)
    const bool written = content.isEmpty() ? file.deleteFile() && file.create().wasOk()
                                           : file.replaceWithData (content.getData(), content.getSize());
    if (! written)
        nimbra::fuzz::fail (target, "cannot write the scratch file");

    const bool acceptable = nimbra::UserPresets::isAcceptableFile (content);
    const auto before = shared.currentState();
    const auto message = nimbra::UserPresets::loadFile (processor, file, "Fuzzed Preset");

    if (acceptable != message.isEmpty())
        nimbra::fuzz::fail (target, "the load result disagrees with isAcceptableFile");

    if (message.isNotEmpty())
    {
        if (message != nimbra::UserPresets::Messages::malformed)
            nimbra::fuzz::fail (target, "an unexpected message for a readable file");
        if (shared.currentState() != before || processor.getUserPresetName().isNotEmpty())
            nimbra::fuzz::fail (target, "a rejected file changed the processor");
    }
    else if (processor.getUserPresetName() != "Fuzzed Preset")
    {
        nimbra::fuzz::fail (target, "a loaded file did not set the user preset name");
    }

    shared.renderAndCheck (target);
    return 0;
}
