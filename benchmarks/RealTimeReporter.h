#pragma once

// Console output of Google Benchmark followed by a plain summary: for every
// benchmark, nanoseconds per sample (one iteration = one sample) and the
// real-time factor, i.e. seconds of audio rendered per second of one core.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace nimbra::bench
{

class RealTimeReporter : public benchmark::ConsoleReporter
{
public:
    // sampleRate: samples per second of audio for one iteration's sample.
    RealTimeReporter (const char* sampleName, double sampleRate) : what (sampleName), rate (sampleRate) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && ! run.error_occurred)
                lines.push_back ({ run.report_label.empty() ? run.benchmark_name() : run.report_label,
                                   run.GetAdjustedCPUTime() * nanosecondsPer (run.time_unit) });
    }

    void Finalize() override
    {
        benchmark::ConsoleReporter::Finalize();
        std::printf ("\n%-52s %14s %14s\n", "benchmark", "ns/sample", "real time x");
        for (const auto& line : lines)
            std::printf ("%-52s %14.1f %14.1f\n", line.name.c_str(), line.nanoseconds, 1.0e9 / (line.nanoseconds * rate));
        std::printf ("(one sample = one %s; real time x = seconds of audio per CPU second)\n", what);
    }

private:
    static double nanosecondsPer (benchmark::TimeUnit unit)
    {
        switch (unit)
        {
            case benchmark::kSecond: return 1.0e9;
            case benchmark::kMillisecond: return 1.0e6;
            case benchmark::kMicrosecond: return 1.0e3;
            case benchmark::kNanosecond: break;
        }
        return 1.0;
    }

    struct Line
    {
        std::string name;
        double nanoseconds;
    };

    const char* what;
    double rate;
    std::vector<Line> lines;
};

} // namespace nimbra::bench
