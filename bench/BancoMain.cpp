// halvenda-bench --datos CARPETA [--tabla ARCHIVO.md] [--picos ARCHIVO] [opciones de Google Benchmark]
// halvenda-bench --trabajo CARPETA --lista | --pico OPERACIÓN | --instrucciones OPERACIÓN | --cpu OPERACIÓN
//
// --lista prints the operations; --pico runs one operation's program call
// once in this process and prints the process's peak memory; --picos gives
// the table those peaks, one "operation<TAB>MB" a line. --instrucciones, run
// under `valgrind --tool=callgrind --instr-atstart=no`, dumps the instructions
// of one warm call of the program's side ("programa") and of the bare SQL's.
// --cpu runs the program's side four times in this process and prints each
// call's user and system time, wall time and page faults, the first apart;
// with --reposo the process rests after each call as long as the windows
// wait before giving memory back, and the resident set is read after it.
//
// Runs the benchmarks over a working copy of the files generated in CARPETA
// (by generar-datos) and prints, after Google Benchmark's own table, the
// ratio of each operation to its bare SQL; with --tabla it also writes the
// results as a Markdown table.
#include "Banco.h"

#include <QApplication>
#include <QTextStream>
#include <vector>

void RegistrarComunes();
void RegistrarDocumentos();
void RegistrarPedidos();
void RegistrarSelector();
void RegistrarPesaje();
void RegistrarOficina();
void RegistrarVentanas();
void RegistrarInformes();
void RegistrarCuentas();
void RegistrarEscrituras();
void RegistrarEsquema();
void RegistrarVistaPreviaPdf();
void RegistrarHerramienta();
void RegistrarOrdenLargo();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QString datos, tabla, trabajo, pico, picos, instrucciones, cpu;
    bool lista = false, reposo = false;
    std::vector<char*> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        QString* destino = a == QLatin1String("--datos")     ? &datos
                           : a == QLatin1String("--tabla")   ? &tabla
                           : a == QLatin1String("--trabajo") ? &trabajo
                           : a == QLatin1String("--pico")    ? &pico
                           : a == QLatin1String("--picos")   ? &picos
                           : a == QLatin1String("--instrucciones") ? &instrucciones
                           : a == QLatin1String("--cpu")     ? &cpu
                                                             : nullptr;
        if (destino && i + 1 < argc) *destino = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--lista")) lista = true;
        else if (a == QLatin1String("--reposo")) reposo = true;
        else resto.push_back(argv[i]);
    }
    // --trabajo: a working copy made beforehand is used as it is (the runs of
    // one row alone share it).
    if (datos.isEmpty()) datos = trabajo;
    int n = static_cast<int>(resto.size());
    resto.push_back(nullptr);
    QApplication app(n, resto.data());
    if (datos.isEmpty()) {
        QTextStream(stderr) << "Uso: halvenda-bench --datos CARPETA [--tabla ARCHIVO.md] [--benchmark_filter=...]\n";
        return 2;
    }
    PreparoEntorno(datos, QStringLiteral(HALVENDA_PLANTILLAS), trabajo.isEmpty());
    RegistrarSelector();
    RegistrarPedidos();
    RegistrarPesaje();
    RegistrarComunes();
    RegistrarDocumentos();
    RegistrarOficina();
    RegistrarVentanas();
    RegistrarInformes();
    RegistrarCuentas();
    RegistrarEscrituras();
    RegistrarEsquema();
    RegistrarVistaPreviaPdf();
    RegistrarHerramienta();
    RegistrarOrdenLargo();
    if (lista) {
        ListoOperaciones();
        return 0;
    }
    if (!pico.isEmpty()) return PicoPropio(pico.toStdString());
    if (!instrucciones.isEmpty()) return Instrucciones(instrucciones.toStdString());
    if (!cpu.isEmpty()) return CpuPorLlamada(cpu.toStdString(), 4, reposo);
    if (!picos.isEmpty()) LeoPicos(picos);
    return CorroBancos(n, resto.data(), tabla, datos);
}
