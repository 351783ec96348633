/*
 * Collects durations by kind in OperationTimings, each wall-clock sample paired with a
 * processor-time sample at the same index. Summarise reduces them to a count, a lower median, a
 * nearest-rank p99, a max and a total. OperationTimer reads both clocks when it is built and
 * records once, on stop or on destruction, unless cancel comes first. reportLines lists the kinds
 * in the order they were first recorded.
 */
#include "bench/timings.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ctime>
#include <sys/resource.h>

TimingSummary Summarise(std::vector<std::int64_t> micros)
{
    TimingSummary s;
    if (micros.empty())
        return s;
    std::sort(micros.begin(), micros.end());
    const std::size_t n = micros.size();
    s.count = n;
    // Median of an even count: the lower middle value (a duration that happened).
    s.median = micros[(n - 1) / 2];
    // With 100 samples the rank is 99, which is index 98. With 50 samples the rank is 50, which is
    // the max. With 1 sample the rank is 1, which is index 0.
    const std::size_t rank = std::size_t(std::ceil(0.99 * double(n)));   // 1-based nearest rank
    s.p99 = micros[std::max<std::size_t>(rank, 1) - 1];
    s.max = micros.back();
    s.total = std::accumulate(micros.begin(), micros.end(), std::int64_t(0));
    return s;
}

void OperationTimings::record(const QString& kind, std::int64_t micros, std::int64_t cpuMicros)
{
    // Wall and processor samples are pushed together, so their indices stay paired; order_ grows
    // only the first time a kind appears.
    cpu_[kind].push_back(cpuMicros);
    auto it = samples_.find(kind);
    if (it == samples_.end()) {
        order_ << kind;
        it = samples_.emplace(kind, std::vector<std::int64_t>{}).first;
    }
    it->second.push_back(micros);
}

void OperationTimings::recordAll(const QString& kind, const OperationTimings& from)
{
    const auto it = from.samples_.find(kind);
    if (it == from.samples_.end())
        return;
    // at() finds the kind because record always fills cpu_ and samples_ together.
    const std::vector<std::int64_t>& cpu = from.cpu_.at(kind);
    for (std::size_t i = 0; i < it->second.size(); ++i)
        record(kind, it->second[i], cpu[i]);
}

TimingSummary OperationTimings::summary(const QString& kind) const
{
    const auto it = samples_.find(kind);
    if (it == samples_.end())
        return TimingSummary{};
    TimingSummary s = Summarise(it->second);
    // The processor median is taken over the processor samples sorted on their own, not paired
    // with the wall median.
    s.cpuMedian = Summarise(cpu_.at(kind)).median;
    return s;
}

QStringList OperationTimings::reportLines() const
{
    QStringList lines;
    lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg("operation", -16).arg("count", 7).arg("median_us", 10).arg("p99_us", 10)
                 .arg("max_us", 10).arg("total_ms", 10).arg("cpu_med_us", 10);
    for (const QString& kind : order_) {
        const TimingSummary s = summary(kind);
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(kind, -16).arg(qulonglong(s.count), 7).arg(qlonglong(s.median), 10)
                     .arg(qlonglong(s.p99), 10).arg(qlonglong(s.max), 10)
                     .arg(double(s.total) / 1000.0, 10, 'f', 1).arg(qlonglong(s.cpuMedian), 10);
    }
    return lines;
}

OperationTimer::OperationTimer(OperationTimings& timings, const QString& kind)
    : timings_(timings), kind_(kind), start_(std::chrono::steady_clock::now()), cpuStart_(ProcessCpuMicros())
{
}

OperationTimer::~OperationTimer() { stop(); }

void OperationTimer::stop()
{
    // The guard makes an explicit stop followed by the destructor record only once.
    if (stopped_)
        return;
    stopped_ = true;
    const auto d = std::chrono::steady_clock::now() - start_;
    timings_.record(kind_, std::chrono::duration_cast<std::chrono::microseconds>(d).count(),
                    ProcessCpuMicros() - cpuStart_);
}

std::int64_t ProcessCpuMicros()
{
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
        return 0;
    // Seconds become microseconds and nanoseconds are truncated to whole microseconds; a clock
    // failure reads as 0.
    return std::int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

long PeakRssKilobytes()
{
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0)
        return 0;
    return u.ru_maxrss;   // kilobytes on Linux
}
