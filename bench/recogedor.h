#pragma once

#include <benchmark/benchmark.h>

#include <QMap>
#include <QString>

// Keeps the mean time of each benchmark and prints nothing itself.
class Recogedor : public benchmark::BenchmarkReporter
{
public:
    QMap<QString, double> tiempos;
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                tiempos[QString::fromStdString(r.benchmark_name()).section('/', 0, 0)] = r.GetAdjustedRealTime();
    }
    // Time of a over time of b; 0 when b did not run.
    double Razon(const char *a, const char *b) const
    {
        const double tb = tiempos.value(QString::fromLatin1(b));
        return tb > 0 ? tiempos.value(QString::fromLatin1(a)) / tb : 0.0;
    }
};
