// The message thread's cost of an open editor at medium size, drawn by JUCE's
// software renderer into a window (run it under a display, e.g. xvfb-run):
//
//   Idle        nothing changes; only the traces' timers repaint
//   Automation  a host thread automates 8 parameters at 50 Hz
//
// Each case runs for 10 s of wall time and reports the message thread's CPU
// time as a percentage of one core, the number of window repaints, and how
// many of those touched anything other than the four traces.

#include "common/BareXServer.h"
#include "processor/NimbraAudioProcessor.h"
#include "ui/MainPanel.h"
#include "ui/NimbraAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_nsec) * 1e-9;
}

// A transparent layer over the editor: JUCE paints it with every repaint of
// the window, clipped to what was invalidated, so it sees each repaint and
// which areas it covered.
class RepaintWatcher final : public juce::Component
{
public:
    RepaintWatcher() { setInterceptsMouseClicks (false, false); }

    // Areas whose repainting counts as "something other than the traces".
    std::vector<juce::Rectangle<int>> probes;
    int paints = 0;
    int paintsBeyondTraces = 0;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        for (const auto& probe : probes)
            if (g.clipRegionIntersects (probe))
            {
                ++paintsBeyondTraces;
                return;
            }
    }
};

// The editor in a window, with the watcher on top.
struct OpenEditor
{
    OpenEditor()
    {
        window.setOpaque (true);
        window.addAndMakeVisible (editor);
        window.setSize (editor.getWidth(), editor.getHeight());
        watcher.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (watcher);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        // Every control's area, except the trace wells.
        auto& panel = editor.getMainPanel();
        const juce::Component* traces[] = { &panel.envelopeTrace1, &panel.envelopeTrace2, &panel.lfoTrace1,
                                            &panel.lfoTrace2 };
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c) {
            for (auto* child : c.getChildren())
            {
                if (! child->isShowing())
                    continue;
                if (std::find (std::begin (traces), std::end (traces), child) != std::end (traces))
                    continue;
                if (child->getNumChildComponents() == 0)
                {
                    const auto area = window.getLocalArea (child, child->getLocalBounds());
                    bool overlapsTrace = false;
                    for (auto* trace : traces)
                        overlapsTrace |= area.intersects (window.getLocalArea (trace, trace->getLocalBounds()));
                    if (! overlapsTrace)
                        watcher.probes.push_back (area);
                }
                collect (*child);
            }
        };
        collect (editor);
    }

    ~OpenEditor() { window.removeFromDesktop(); }

    NimbraAudioProcessor processor;
    NimbraAudioProcessorEditor editor { processor };
    juce::Component window;
    RepaintWatcher watcher;
};

// Runs the message loop as a host's would: each turn waits until there is
// something to do (the traces' timers wake it at the latest).
void runMessageLoop (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

void measure (benchmark::State& state, bool automate)
{
    constexpr double seconds = 10.0;
    OpenEditor open;
    runMessageLoop (1.0); // the first paint and the window's setting in

    std::atomic<bool> running { true };
    std::thread host;
    if (automate)
        host = std::thread ([&open, &running] {
            const char* ids[] = { "filter_cutoff", "filter_resonance", "mix.balance", "env1.decay",
                                  "env2.sustain",  "lfo1.rate",        "master.level", "mod.row9.amount" };
            auto& tree = open.processor.getParameterTree();
            for (int step = 0; running; ++step)
            {
                for (int i = 0; i < 8; ++i)
                    tree.getParameter (ids[i])->setValueNotifyingHost (
                        0.5f + 0.45f * std::sin (0.05f * static_cast<float> (step) + static_cast<float> (i)));
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
        });

    for (auto _ : state)
    {
        open.watcher.paints = 0;
        open.watcher.paintsBeyondTraces = 0;
        const auto cpuStart = threadCpuSeconds();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        runMessageLoop (seconds);
        const auto cpu = threadCpuSeconds() - cpuStart;
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        state.SetIterationTime (wall);
        state.counters["message_thread_cpu_%"] = 100.0 * cpu / wall;
        state.counters["repaints"] = open.watcher.paints;
        state.counters["repaints_beyond_traces"] = open.watcher.paintsBeyondTraces;
    }

    running = false;
    if (host.joinable())
        host.join();
}

void Idle (benchmark::State& state) { measure (state, false); }
void Automation (benchmark::State& state) { measure (state, true); }

BENCHMARK (Idle)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
BENCHMARK (Automation)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

} // namespace

int main (int argc, char** argv)
{
    nimbra::test::internWindowManagerAtoms();
    nimbra::test::installHostXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
