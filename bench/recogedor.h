#pragma once

#include <benchmark/benchmark.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Keeps the time of each benchmark: the median of its repetitions when it
// has several, so that a repetition slowed by other work does not move it;
// prints only why one failed.
class Recogedor : public benchmark::BenchmarkReporter
{
public:
    QMap<QString, double> tiempos;
    // The CPU time of each, likewise (the process's, all its threads, for the
    // sides of RegistraLados).
    QMap<QString, double> cpu;
    // The median of the repetitions' ratios of each pair of sides measured
    // together (see RegistraLados), by "a/b".
    QMap<QString, double> razones;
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
                guarda(nombre, r);
                m_medianas.insert(nombre);
            } else if (r.run_type == Run::RT_Iteration && !m_medianas.contains(nombre)) {
                guarda(nombre, r);
            }
        }
    }
    // Time of a over time of b; 0 when b did not run.
    double Razon(const char *a, const char *b) const
    {
        const double tb = tiempos.value(QString::fromLatin1(b));
        return tb > 0 ? tiempos.value(QString::fromLatin1(a)) / tb : 0.0;
    }
    // The ratio of the CPU times of two sides measured together: the median
    // of their repetitions' ratios; 0 when they did not run.
    double RazonLados(const char *a, const char *b) const
    {
        return razones.value(QString::fromLatin1(a) + QLatin1Char('/') + QString::fromLatin1(b));
    }

private:
    void guarda(const QString &nombre, const Run &r)
    {
        tiempos[nombre] = r.GetAdjustedRealTime();
        cpu[nombre] = r.GetAdjustedCPUTime();
        // The sides of a benchmark of RegistraLados, each under its own name.
        for (const auto &[clave, contador] : r.counters) {
            const QString c = QString::fromStdString(clave);
            if (c.startsWith(QLatin1String("cpu ")))
                cpu[c.mid(4)] = contador.value;
            else if (c.startsWith(QLatin1String("pared ")))
                tiempos[c.mid(6)] = contador.value;
            else if (c.startsWith(QLatin1String("razon ")))
                razones[c.mid(6)] = contador.value;
        }
    }

    QSet<QString> m_medianas;
};

// What one side of a ratio spends in the work given to Mide: the process's
// CPU time (all its threads) and the time taken, in milliseconds.
class Tramo
{
public:
    template<typename F>
    decltype(auto) Mide(F &&trabajo)
    {
        const Marca inicio = ahora();
        const Suma suma{*this, inicio};
        return trabajo();
    }
    double cpuMs = 0;
    double paredMs = 0;

private:
    struct Marca {
        double cpu, pared;
    };
    static double ms(clockid_t reloj)
    {
        timespec t{};
        clock_gettime(reloj, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    static Marca ahora() { return {ms(CLOCK_PROCESS_CPUTIME_ID), ms(CLOCK_MONOTONIC)}; }
    // Adds the time since inicio when the work returns or throws.
    struct Suma {
        Tramo &tramo;
        Marca inicio;
        ~Suma()
        {
            const Marca fin = ahora();
            tramo.cpuMs += fin.cpu - inicio.cpu;
            tramo.paredMs += fin.pared - inicio.pared;
        }
    };
};

// One side of a ratio: does its work, timing through the Tramo only what
// the ratio compares; false when the work failed (it has told why).
struct Lado {
    const char *nombre;
    std::function<bool(Tramo &)> trabajo;
};

// Registers the benchmark nombre, each of whose repetitions runs every side
// once, one after the other, starting at the next side each time. The
// Recogedor keeps each side's CPU time and time taken under the side's name
// (the medians of the repetitions) and, for each ratio {a, b}, the median of
// the repetitions' ratios a/b of CPU time (RazonLados): both sides of a pair
// ran within moments of each other, so a load that comes and goes on the
// machine moves them alike.
inline void RegistraLados(const char *nombre, std::vector<Lado> lados,
                          std::vector<std::pair<const char *, const char *>> razonesDe, int repeticiones)
{
    auto vuelta = std::make_shared<size_t>(0);
    benchmark::RegisterBenchmark(nombre, [lados, razonesDe, vuelta](benchmark::State &state) {
        for (auto _ : state) {
            double pared = 0;
            for (size_t i = 0; i < lados.size(); ++i) {
                const Lado &l = lados[(*vuelta + i) % lados.size()];
                Tramo t;
                if (!l.trabajo(t)) {
                    state.SkipWithError((std::string(l.nombre) + " falló").c_str());
                    return;
                }
                pared += t.paredMs;
                state.counters[std::string("cpu ") + l.nombre] = t.cpuMs;
                state.counters[std::string("pared ") + l.nombre] = t.paredMs;
            }
            ++*vuelta;
            for (const auto &[a, b] : razonesDe) {
                const double ta = state.counters[std::string("cpu ") + a], tb = state.counters[std::string("cpu ") + b];
                state.counters[std::string("razon ") + a + '/' + b] = tb > 0 ? ta / tb : 0.0;
            }
            state.SetIterationTime(pared / 1e3);
        }
    })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(repeticiones);
}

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
