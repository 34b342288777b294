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
// wait before giving memory back, and the resident set is read after it;
// --veces N makes N calls in place of four; --salida-rapida ends the process
// at once after them (for heaptrack: what is left allocated is the calls').
//
// Runs the benchmarks over a working copy of the files generated in CARPETA
// (by generar-datos) and prints, after Google Benchmark's own table, the
// ratio of each operation to its bare SQL; with --tabla it also writes the
// results as a Markdown table.
#include "Banco.h"

#include "core/Registro.h"
#include "core/VentanaPrincipal.h"
#include "platform/numeros/Idioma.h"
#include "platform/reportes/Pantalla.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QPixmap>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

void RegistrarComunes();
void RegistrarDocumentos();
void RegistrarBancoPedidos();
void RegistrarSelector();
void RegistrarBancoPesaje();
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
    // Offscreen, the clerk's screen: 1366 x 768 pixels at 96 dots per inch
    // (the platform's own is 800 x 800), so that a window that maximises
    // itself is as wide as the clerk sees it, in the same letter.
    QTemporaryDir carpetaPantalla;
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") && carpetaPantalla.isValid()) {
        const QString ruta = carpetaPantalla.filePath(QStringLiteral("pantalla.json"));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1366, "height": 768, "dpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ruta).toLocal8Bit());
        }
    }
    QString datos, tabla, trabajo, pico, picos, instrucciones, cpu, veces;
    bool lista = false, reposo = false, salidaRapida = false;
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
                           : a == QLatin1String("--veces")   ? &veces
                                                             : nullptr;
        if (destino && i + 1 < argc) *destino = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--lista")) lista = true;
        else if (a == QLatin1String("--reposo")) reposo = true;
        else if (a == QLatin1String("--salida-rapida")) salidaRapida = true;
        else resto.push_back(argv[i]);
    }
    // --trabajo: a working copy made beforehand is used as it is (the runs of
    // one row alone share it).
    if (datos.isEmpty()) datos = trabajo;
    int n = static_cast<int>(resto.size());
    resto.push_back(nullptr);
    // As the program starts: points at 96 per inch, its letter and language.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(n, resto.data());
    if (datos.isEmpty()) {
        QTextStream(stderr) << "Uso: halvenda-bench --datos CARPETA [--tabla ARCHIVO.md] [--benchmark_filter=...]\n";
        return 2;
    }
    PreparoEntorno(datos, QStringLiteral(HALVENDA_PLANTILLAS), trabajo.isEmpty());
    FijarLetraPrograma();
    FijarIdiomaPrograma();
    // The clerk opens every window from the main window, built and painted
    // at start-up (its menus, its status bar: the font database and the
    // program's letter loaded). It is painted here, not shown, so that its
    // login does not run; the rows' windows still open as windows of their
    // own, not inside its area.
    std::unique_ptr<QWidget> principal = CrearVentanaPrincipal();
    FijarAreaPrincipal(nullptr);
    principal->resize(1366, 768);
    (void)principal->grab();
    RegistrarSelector();
    RegistrarBancoPedidos();
    RegistrarBancoPesaje();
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
    if (!cpu.isEmpty()) {
        const int r = CpuPorLlamada(cpu.toStdString(), veces.isEmpty() ? 4 : std::max(0, veces.toInt()), reposo);
        // Under heaptrack: what the calls left allocated is what is still
        // allocated at the end, nothing of it freed by the exit's destructors.
        if (salidaRapida) {
            std::fflush(stdout);
            std::_Exit(r);
        }
        return r;
    }
    if (!picos.isEmpty()) LeoPicos(picos);
    return CorroBancos(n, resto.data(), tabla, datos);
}
