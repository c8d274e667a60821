#pragma once

#include "ui/EngineIdComboAttachment.h"
#include "ui/NimbraDepthSlider.h"

#include <array>
#include <memory>

class NimbraAudioProcessor;

namespace nimbra::ui
{

// The twelve rows of the modulation matrix, three at a time on four pages:
// for each row a source, a destination and a bipolar depth.
class ModPanel : public juce::Component
{
public:
    static constexpr int numRows = 12;
    static constexpr int rowsPerPage = 3;
    static constexpr int numPages = numRows / rowsPerPage;

    struct Row
    {
        juce::Label slotLabel;
        juce::ComboBox sourceBox;
        juce::ComboBox destinationBox;
        std::unique_ptr<NimbraDepthSlider> depth;
        std::unique_ptr<EngineIdComboAttachment> sourceAttachment;
        std::unique_ptr<EngineIdComboAttachment> destinationAttachment;
        std::unique_ptr<juce::SliderParameterAttachment> amountAttachment;
    };

    ModPanel();
    ~ModPanel() override;

    // Binds every row to its three parameters; done once.
    void attach (NimbraAudioProcessor& processor);

    void showPage (int page);
    int getPage() const noexcept { return page; }
    void reflow();

    void lookAndFeelChanged() override;

    juce::Label pageLabel;
    juce::TextButton previousPageButton { "<" };
    juce::TextButton nextPageButton { ">" };
    std::array<std::unique_ptr<Row>, numRows> rows;

private:
    bool attached = false;
    int page = 0;
};

} // namespace nimbra::ui
