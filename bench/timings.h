#pragma once
// Durations of the operations of a run, by kind, and their summary.
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

struct TimingSummary {
    std::size_t count = 0;
    std::int64_t median = 0;   // microseconds
    std::int64_t p99 = 0;      // nearest rank
    std::int64_t max = 0;
    std::int64_t total = 0;
    std::int64_t cpuMedian = 0;   // processor time of the process, microseconds
};

// Nearest-rank summary of durations in microseconds; all zero when empty.
TimingSummary Summarise(std::vector<std::int64_t> micros);

class OperationTimings {
public:
    // Kinds are printed in the order they were first recorded.
    void record(const QString& kind, std::int64_t micros, std::int64_t cpuMicros = 0);
    // Adds every sample of from's kind to this one's kind of the same name.
    void recordAll(const QString& kind, const OperationTimings& from);
    TimingSummary summary(const QString& kind) const;
    QStringList kinds() const { return order_; }
    // One header line and one line per kind.
    QStringList reportLines() const;
private:
    std::map<QString, std::vector<std::int64_t>> samples_, cpu_;
    QStringList order_;
};

// Times one call: OperationTimer t(timings, "draw A"); ...; t.stop();
// (or let it stop at scope end).
class OperationTimer {
public:
    OperationTimer(OperationTimings& timings, const QString& kind);
    ~OperationTimer();
    void stop();
    void cancel() { stopped_ = true; }   // nothing recorded
private:
    OperationTimings& timings_;
    QString kind_;
    std::chrono::steady_clock::time_point start_;
    std::int64_t cpuStart_ = 0;
    bool stopped_ = false;
};

// Processor time used by the process so far, in microseconds.
std::int64_t ProcessCpuMicros();

// Peak resident set size of the process, in kilobytes (getrusage).
long PeakRssKilobytes();
