#pragma once

#include <benchmark/benchmark.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <initializer_list>
#include <vector>

// Keeps the time of each benchmark: the median of its repetitions when it
// has several, so that a repetition slowed by other work does not move it;
// prints only why one failed.
class Recogedor : public benchmark::BenchmarkReporter
{
public:
    QMap<QString, double> tiempos;
    // The CPU time of each, likewise (the process's, all its threads, for a
    // benchmark that measures it so).
    QMap<QString, double> cpu;
    QStringList fallidos;  // the benchmarks that ended in error
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            const QString nombre = QString::fromStdString(r.run_name.function_name).section('/', 0, 0);
            if (r.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
                fallidos << nombre;
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                tiempos[nombre] = r.GetAdjustedRealTime();
                cpu[nombre] = r.GetAdjustedCPUTime();
                m_medianas.insert(nombre);
            } else if (r.run_type == Run::RT_Iteration && !m_medianas.contains(nombre)) {
                tiempos[nombre] = r.GetAdjustedRealTime();
                cpu[nombre] = r.GetAdjustedCPUTime();
            }
        }
    }
    // Time of a over time of b; 0 when b did not run.
    double Razon(const char *a, const char *b) const
    {
        const double tb = tiempos.value(QString::fromLatin1(b));
        return tb > 0 ? tiempos.value(QString::fromLatin1(a)) / tb : 0.0;
    }
    // The same of their CPU times: the work each side does, which other work
    // on the machine moves far less than the time it takes.
    double RazonCpu(const char *a, const char *b) const
    {
        const double tb = cpu.value(QString::fromLatin1(b));
        return tb > 0 ? cpu.value(QString::fromLatin1(a)) / tb : 0.0;
    }

private:
    QSet<QString> m_medianas;
};

// The benchmarks run their repetitions interleaved in a random order, so
// that both sides of a ratio see the same load; the figures are the
// medians of the repetitions. Call before benchmark::Initialize.
inline void Entrelaza(int &argc, char **&argv)
{
    static std::vector<char *> args;
    static char entrelazado[] = "--benchmark_enable_random_interleaving=true";
    args.assign(argv, argv + argc);
    args.push_back(entrelazado);
    args.push_back(nullptr);
    argc = int(args.size()) - 1;
    argv = args.data();
}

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

// The most a figure may be.
struct Limite {
    const char *nombre;
    double maximo;
};

// Tells each printed figure over its limit, each limited figure that was
// not printed and each benchmark that failed; true when there is none.
inline bool CompruebaLimites(const Recogedor &r, std::initializer_list<Limite> limites)
{
    bool bien = r.fallidos.isEmpty();
    for (const QString &f : r.fallidos)
        std::printf("FALLÓ: %s\n", qPrintable(f));
    for (const Limite &l : limites) {
        const auto v = FigurasImpresas().constFind(QString::fromLatin1(l.nombre));
        if (v == FigurasImpresas().constEnd()) {
            std::printf("SIN MEDIR: %s\n", l.nombre);
            bien = false;
        } else if (v.value() > l.maximo) {
            std::printf("FUERA DE LÍMITE: %s %.2f > %g\n", l.nombre, v.value(), l.maximo);
            bien = false;
        }
    }
    return bien;
}

// The peak resident memory of the process is counted again from now.
inline void ReiniciaPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The peak resident memory since the process started or since the last
// ReiniciaPicoMemoria, in MB.
inline double PicoMemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
