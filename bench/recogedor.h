#pragma once

#include <benchmark/benchmark.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>

// Keeps the mean time of each benchmark; prints only why one failed.
class Recogedor : public benchmark::BenchmarkReporter
{
public:
    QMap<QString, double> tiempos;
    QStringList fallidos;  // the benchmarks that ended in error
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
                fallidos << QString::fromStdString(r.benchmark_name());
            } else if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                tiempos[QString::fromStdString(r.benchmark_name()).section('/', 0, 0)] = r.GetAdjustedRealTime();
    }
    // Time of a over time of b; 0 when b did not run.
    double Razon(const char *a, const char *b) const
    {
        const double tb = tiempos.value(QString::fromLatin1(b));
        return tb > 0 ? tiempos.value(QString::fromLatin1(a)) / tb : 0.0;
    }
};

// The figures printed so far, by name.
inline QMap<QString, double> &FigurasImpresas()
{
    static QMap<QString, double> figuras;
    return figuras;
}

// Prints one figure as NAME: VALUE and keeps it for the check of its limit.
inline void ImprimeFigura(const char *nombre, double valor, int decimales = 2)
{
    std::printf("%s: %.*f\n", nombre, decimales, valor);
    FigurasImpresas()[QString::fromLatin1(nombre)] = valor;
}
