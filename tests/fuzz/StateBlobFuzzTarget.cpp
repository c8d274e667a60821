// Fuzz target: the host state blob (NimbraAudioProcessor::setStateInformation).
//
// Any blob must be either ignored or applied without a crash, a sanitizer
// report or a hang; the engine must then render finite audio; and a state
// that was accepted must be stable: saving it, restoring that and saving again
// gives the same bytes.

#include "ProcessorFuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto& shared = nimbra::fuzz::SharedProcessor::get();

    // Writes a seed: the default state as an XML text behind the "wrap" byte.
    if (const char* path = std::getenv ("NIMBRA_FUZZ_WRITE_DEFAULT_STATE"))
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (shared.currentState().getData(),
                                                          static_cast<int> (shared.currentState().getSize()));
        juce::MemoryBlock seed;
        seed.append ("\x01", 1);
        const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine());
        seed.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        juce::File (juce::String (path)).replaceWithData (seed.getData(), seed.getSize());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    constexpr const char* target = "state blob fuzz";
    auto& shared = nimbra::fuzz::SharedProcessor::get();
    auto& processor = shared.processor();
    shared.restoreDefaults();

    const auto before = shared.currentState();
    const auto blob = nimbra::fuzz::blobFromInput (data, size);
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    const auto afterRestore = shared.currentState();

    shared.renderAndCheck (target);

    if (afterRestore != before)
    {
        // Accepted: the saved form must restore to itself.
        processor.setStateInformation (afterRestore.getData(), static_cast<int> (afterRestore.getSize()));
        if (shared.currentState() != afterRestore)
            nimbra::fuzz::fail (target, "a saved state does not restore to the same state");
    }
    return 0;
}
