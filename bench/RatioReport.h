#pragma once

// What every benchmark with a target shares: repetitions in random order
// unless the command line says otherwise, a reporter that keeps the time of
// every repetition of every benchmark, and the ratio of two benchmarks'
// means printed with its target and whether it is met.
//
// The figures are the means of the repetitions themselves. Summary rows
// (_mean, _median, _stddev, _cv) are shown as Google Benchmark prints them
// but never taken, except the mean when the command line hides the
// repetitions (--benchmark_display_aggregates_only): that one is the same
// mean, computed by the library.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

constexpr int kDefaultRepetitions = 3;

// The program's arguments with two defaults added where neither they nor
// the environment name a value: kDefaultRepetitions repetitions, run in
// random order (--benchmark_enable_random_interleaving), so that a change
// of load on the machine while the benchmarks run falls on both sides of a
// ratio instead of on whichever runs last. Pass argc() and argv() to
// benchmark::Initialize.
class BenchmarkArguments
{
public:
    BenchmarkArguments(int argc, char** argv, int defaultRepetitions = kDefaultRepetitions)
        : m_arguments(argv, argv + argc)
    {
        addUnlessNamed("benchmark_repetitions", std::to_string(defaultRepetitions));
        addUnlessNamed("benchmark_enable_random_interleaving", "true");
        for (std::string& argument : m_arguments)
            m_pointers.push_back(argument.data());
        m_pointers.push_back(nullptr);
        m_count = static_cast<int>(m_arguments.size());
    }

    int& argc() { return m_count; }
    char** argv() { return m_pointers.data(); }

    // What the console shows: a table, in colour only on a terminal unless
    // --benchmark_color says otherwise.
    benchmark::ConsoleReporter::OutputOptions consoleOptions() const
    {
        const std::optional<std::string> colour = value("benchmark_color");
        const bool coloured = !colour || *colour == "auto"
                                  ? isatty(STDOUT_FILENO) != 0
                                  : *colour != "false" && *colour != "no" && *colour != "0" && *colour != "off";
        return coloured ? benchmark::ConsoleReporter::OO_Defaults : benchmark::ConsoleReporter::OO_Tabular;
    }

private:
    std::optional<std::string> value(const std::string& flag) const
    {
        const std::string prefix = "--" + flag + "=";
        for (size_t i = 1; i < m_arguments.size(); ++i)
            if (m_arguments[i].starts_with(prefix))
                return m_arguments[i].substr(prefix.size());
        return std::nullopt;
    }

    void addUnlessNamed(const std::string& flag, const std::string& fallback)
    {
        std::string variable = flag;
        std::transform(variable.begin(), variable.end(), variable.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        if (!value(flag) && !std::getenv(variable.c_str()))
            m_arguments.push_back("--" + flag + "=" + fallback);
    }

    std::vector<std::string> m_arguments;
    std::vector<char*> m_pointers;
    int m_count = 0;
};

// Prints what Google Benchmark prints and keeps, per benchmark (by its
// function name), the real time of every repetition in milliseconds and the
// user counters of every repetition.
class RepetitionReporter : public benchmark::ConsoleReporter
{
public:
    explicit RepetitionReporter(const BenchmarkArguments& arguments)
        : ConsoleReporter(arguments.consoleOptions())
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                m_errors[name] = run.error_message;
                continue;
            }
            m_repetitionCounts[name] = run.repetitions;
            const double ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
            if (run.run_type == Run::RT_Iteration) {
                m_repetitions[name].push_back(ms);
                for (const auto& [counter, value] : run.counters)
                    m_counters[name][counter].push_back(value.value);
            } else if (run.aggregate_name == "mean") {
                m_libraryMeans[name] = ms;
            }
        }
    }

    // The mean real time of the benchmark's repetitions in ms; none when it
    // did not run or failed in any repetition.
    std::optional<double> meanMs(const std::string& name) const
    {
        if (m_errors.contains(name))
            return std::nullopt;
        if (const auto found = m_repetitions.find(name); found != m_repetitions.end())
            return mean(found->second);
        if (const auto found = m_libraryMeans.find(name); found != m_libraryMeans.end())
            return found->second;
        return std::nullopt;
    }

    // The mean of a user counter over the benchmark's repetitions.
    std::optional<double> meanCounter(const std::string& name, const std::string& counter) const
    {
        const auto found = m_counters.find(name);
        if (m_errors.contains(name) || found == m_counters.end() || !found->second.contains(counter))
            return std::nullopt;
        return mean(found->second.at(counter));
    }

    int64_t repetitions(const std::string& name) const
    {
        const auto found = m_repetitionCounts.find(name);
        return found == m_repetitionCounts.end() ? 0 : found->second;
    }

    std::string whyMissing(const std::string& name) const
    {
        const auto found = m_errors.find(name);
        return found != m_errors.end() ? found->second : std::string("did not run");
    }

private:
    static double mean(const std::vector<double>& values)
    {
        return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    }

    std::map<std::string, std::vector<double>> m_repetitions;
    std::map<std::string, std::map<std::string, std::vector<double>>> m_counters;
    std::map<std::string, double> m_libraryMeans;
    std::map<std::string, int64_t> m_repetitionCounts;
    std::map<std::string, std::string> m_errors;
};

inline const char* verdict(bool met)
{
    return met ? "ok" : "MISSED";
}

// One figure against its upper limit, e.g.
// "longest gap of the event loop: 12 ms (target <= 100 ms): ok".
// False when the limit is exceeded.
inline bool printFigure(std::string_view label, double value, std::string_view unit, double limit)
{
    const bool met = value <= limit;
    std::printf("%.*s: %.1f %.*s (target <= %g %.*s): %s\n", int(label.size()), label.data(), value, int(unit.size()),
                unit.data(), limit, int(unit.size()), unit.data(), verdict(met));
    return met;
}

// The ratio of the means of two benchmarks against its target, e.g.
// "window send path / floor: 1234.5 ms / 1000.0 ms = 1.23 (mean of 3
// repetitions; target <= 1.3): ok". A benchmark that failed or did not run
// gives no ratio, and the target counts as missed. False when missed.
inline bool printRatio(const RepetitionReporter& report, std::string_view label, const std::string& measured,
                       const std::string& baseline, double target)
{
    const std::optional<double> top = report.meanMs(measured);
    const std::optional<double> bottom = report.meanMs(baseline);
    if (!top || !bottom || *bottom <= 0) {
        std::printf("%.*s: no figure (%s: %s; %s: %s) (target <= %g): %s\n", int(label.size()), label.data(),
                    measured.c_str(), top ? "measured" : report.whyMissing(measured).c_str(), baseline.c_str(),
                    bottom ? "measured" : report.whyMissing(baseline).c_str(), target, verdict(false));
        return false;
    }
    const double ratio = *top / *bottom;
    const bool met = ratio <= target;
    const long long repetitions = static_cast<long long>(report.repetitions(measured));
    std::printf("%.*s: %.1f ms / %.1f ms = %.2f (mean of %lld repetition%s; target <= %g): %s\n", int(label.size()),
                label.data(), *top, *bottom, ratio, repetitions, repetitions == 1 ? "" : "s", target, verdict(met));
    return met;
}

} // namespace bench
