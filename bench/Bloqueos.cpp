// How long each report keeps another station from writing the shared files:
// every report of the report dialog (1 to 31) and the sales-ledger workbook,
// run as the dialog runs them (CorroReporte, the preview opened) over a
// working copy of one generated folder, while one thread per file (main and
// module), each on a connection of its own, writes one row in a transaction
// of its own again and again, as another station's save does, waiting for
// the lock (retried every millisecond for 30 s). Printed per report: the longest of those
// writes on each file (from BEGIN IMMEDIATE to the end of its COMMIT; the
// probe's own commit does not sync, so what it measures is the wait), the
// run's wall time and the writes made.
//
//   halvenda-bloqueos --datos CARPETA [--años N] [--informes 3,8,25] [--staging] [--costo]
//
// prints Markdown rows "| N | report | main ms | module ms | run s | writes |".
// With --costo no probe writes: each run's CPU time (user and system, every
// thread of the process) and wall time instead, "| N | report | CPU ms | wall
// ms | end | system ms |" (the system's part of that CPU time last); under `valgrind --tool=callgrind --instr-atstart=no` each run's
// instructions are dumped as "informe N".
// The period reports and the workbook run over the last year, the
// receivables reports over every client.
//
//   halvenda-bloqueos --datos CARPETA --visor [--sin-sonda]
//
// opens the grid viewer as the database tool opens a table (SELECT * FROM
// TicketRomana) over CARPETA itself (not a copy: give it one), then presses
// Ctrl+End once every row is in the view, and prints "| visor | longest stretch
// to every row in view ms | first page painted ms | longest stretch of Ctrl+End
// ms | last page painted ms | CPU ms | module ms | writes | rows | load |": the
// stretches are the longest gaps between two ticks of a 1 ms timer on the
// window's thread, the times wall times from the call that opens the viewer
// and from the key, CPU the process's (every thread) from the opening to the
// last page, module the probe's longest write on the module file ("-" with
// --sin-sonda).
#include "Banco.h"
#include "BancoReportes.h"

#include "core/AnilloReportes.h"
#include "core/frmDataGrid.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/sqlite/BaseDatos.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"
#include "reports/LibroVentas.h"
#include "tables/TablaUsosMultiples.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTextStream>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <thread>

namespace {

// One thread writing one file over and over; the longest write since the
// last Reinicio().
class Sonda {
public:
    explicit Sonda(const QString& ruta) {
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            FallaBanco(QStringLiteral("No se pudo abrir %1.").arg(ruta));
        // Retried every millisecond (SQLite's own busy timeout sleeps up to
        // 100 ms between tries), so a figure is the hold itself within a
        // millisecond or so, not the next retry after it.
        sqlite3_busy_handler(
            h_,
            [](void*, int veces) {
                if (veces >= 30000) return 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return 1;
            },
            nullptr);
        sqlite3_exec(h_, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(h_, "CREATE TABLE IF NOT EXISTS SondaBloqueo (Momento)", nullptr, nullptr, nullptr);
        hilo_ = std::thread([this] {
            while (!fin_) {
                const auto t0 = std::chrono::steady_clock::now();
                int rc = sqlite3_exec(h_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                if (rc == SQLITE_OK) rc = sqlite3_exec(h_, "INSERT INTO SondaBloqueo (Momento) VALUES (julianday('now'))", nullptr, nullptr, nullptr);
                if (rc == SQLITE_OK) rc = sqlite3_exec(h_, "COMMIT", nullptr, nullptr, nullptr);
                if (rc != SQLITE_OK) {
                    sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
                    ++fallas_;
                }
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                double m = maximo_.load();
                while (ms > m && !maximo_.compare_exchange_weak(m, ms)) {
                }
                ++escrituras_;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~Sonda() {
        fin_ = true;
        hilo_.join();
        sqlite3_exec(h_, "DROP TABLE IF EXISTS SondaBloqueo", nullptr, nullptr, nullptr);
        sqlite3_close(h_);
    }
    void Reinicio() {
        maximo_ = 0;
        escrituras_ = 0;
    }
    // Waits until a write that began after now has ended.
    void Espero() const {
        const int antes = escrituras_;
        for (int i = 0; i < 30000 && escrituras_ < antes + 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    double Maximo() const { return maximo_; }
    int Escrituras() const { return escrituras_; }
    int Fallas() const { return fallas_; }

private:
    sqlite3* h_ = nullptr;
    std::atomic<bool> fin_{false};
    std::atomic<double> maximo_{0};
    std::atomic<int> escrituras_{0};
    std::atomic<int> fallas_{0};
    std::thread hilo_;
};

QString Primero(const char* sql) {
    return Valor(Conexion(BD::Principal), QString::fromUtf8(sql)).toString();
}
QString PrimeroModulo(const char* sql) {
    return Valor(Conexion(BD::Modulo), QString::fromUtf8(sql)).toString();
}

// The choice the dialog needs for a report: a year (the receivables reports
// from 2000), the seller or party with the most documents.
EleccionReporte Eleccion(const EntradaCatalogo& entrada) {
    EleccionReporte e = BancoReportes::Eleccion(entrada.numero, Hoy().addYears(-1));
    if (entrada.clase == ClaseReporte::CxCResumen || entrada.clase == ClaseReporte::CxCDetalle) e.desde = QDate(2000, 1, 1);
    switch (entrada.requisito) {
    case RequisitoReporte::Ninguno: break;
    case RequisitoReporte::Vendedor:
        e.vendedor = Primero("SELECT v.Nombre FROM Vendedor v ORDER BY (SELECT count(*) FROM Ventas f WHERE f.Vendedor = v.Código) DESC LIMIT 1");
        break;
    case RequisitoReporte::Cliente:
        e.parte = Primero("SELECT c.Nombre FROM Clientes c JOIN Ventas f ON f.Cliente = c.Código GROUP BY c.Código ORDER BY count(*) DESC LIMIT 1");
        break;
    case RequisitoReporte::Proveedor: e.parte = Primero("SELECT Nombre FROM Proveedores ORDER BY Código LIMIT 1"); break;
    case RequisitoReporte::Chofer: e.parte = PrimeroModulo("SELECT Nombre FROM Choferes ORDER BY Código LIMIT 1"); break;
    case RequisitoReporte::Vehiculo: e.parte = PrimeroModulo("SELECT Placas FROM Vehículos ORDER BY Código LIMIT 1"); break;
    }
    return e;
}

// Runs one report as the report dialog runs it (the workbook: its rows and
// file, written where the program writes it, not opened); what it ended in.
QString CorroUno(const EntradaCatalogo& entrada, const EleccionReporte& e, AnilloReportes& anillo) {
    if (entrada.clase == ClaseReporte::Exportacion) {
        QStringList avisos;
        const QVector<QVariantList> filas = FilasLibroVentas(e.desde, e.hasta, {}, &avisos);
        const QString falla = EscriboLibroVentas(QDir(CarpetaTrabajo()).filePath(QStringLiteral("libro.xlsx")), filas, {}, &avisos);
        return falla.isEmpty() ? QStringLiteral("libro, %1 filas").arg(filas.size()) : falla.left(60);
    }
    const FinCorrida fin = CorroReporte(e, anillo, {});
    QString filas;
    if (ControlReporte* c = anillo.Ultimo(); c && c->Trabajo()) filas = QStringLiteral(", %1 filas").arg(c->Trabajo()->datos.filas.size());
    switch (fin) {
    case FinCorrida::Reporte: return QStringLiteral("reporte") + filas;
    case FinCorrida::Grilla: return QStringLiteral("grilla (sin corrida)");
    case FinCorrida::Rechazada: return QStringLiteral("rechazada");
    default: return QStringLiteral("falla");
    }
}

// The preview is closed: each run's windows go before the next.
void CierroVentanas() {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::processEvents();
}

QString Carga() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Counts the paints of a widget.
class Pintadas : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return QObject::eventFilter(o, e);
    }
};

// The grid viewer over every row of the ticket table, then Ctrl+End (see
// the head of the file).
int Visor(bool sonda) {
    std::unique_ptr<Sonda> modulo;
    if (sonda) {
        modulo = std::make_unique<Sonda>(RutaDe(BD::Modulo));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        modulo->Espero();
        modulo->Reinicio();
    }
    const QString carga = Carga();
    frmDataGrid v;
    v.resize(760, 480);
    Pintadas pintadas;
    v.grdDataGrid->viewport()->installEventFilter(&pintadas);
    v.show();
    QElapsedTimer limite;
    limite.start();
    const auto esperoA = [&](const std::function<bool()>& listo, const char* que) {
        while (!listo()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (limite.elapsed() > 300000) FallaBanco(QStringLiteral("El visor no llegó a: %1.").arg(QString::fromUtf8(que)));
        }
    };
    esperoA([&] { return pintadas.n > 0; }, "pintarse vacío");
    LatidoMaximo latido(1);
    const double cpu0 = CpuMs();
    QElapsedTimer reloj;
    reloj.start();
    latido.Empiezo();
    bool fijado = false, hecho = false;
    int pintadasAlFijar = 0;
    QTimer::singleShot(0, &v, [&] {
        fijado = v.FijarRecordset(RutaDe(BD::Modulo), QStringLiteral("SELECT * FROM TicketRomana"));
        pintadasAlFijar = pintadas.n;
        hecho = true;
    });
    esperoA([&] { return hecho && (!fijado || pintadas.n > pintadasAlFijar); }, "la primera página");
    if (!fijado) FallaBanco(QStringLiteral("El visor no abrió la tabla."));
    const double primera = reloj.nsecsElapsed() / 1e6;
    esperoA([&] { return v.Data1->FilasEnVista() >= v.Data1->RecordCount(); }, "tener todas las filas");
    const double tramoApertura = latido.Maximo();
    const int total = v.Data1->RecordCount();
    latido.Reinicio();
    QElapsedTimer tecla;
    tecla.start();
    bool pulsada = false;
    QTimer::singleShot(0, &v, [&] {
        v.grdDataGrid->setFocus();
        QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::sendEvent(v.grdDataGrid, &fin);
        pulsada = true;
    });
    // The last row read (asked as the view asks it) and painted after that.
    int pintadasAlLeer = -1;
    esperoA(
        [&] {
            if (!pulsada) return false;
            if (pintadasAlLeer < 0 && v.Data1->index(total - 1, 0).data().isValid()) pintadasAlLeer = pintadas.n;
            return pintadasAlLeer >= 0 && pintadas.n > pintadasAlLeer;
        },
        "la última página");
    const double ultima = tecla.nsecsElapsed() / 1e6;
    const double tramoFin = latido.Maximo();
    const double cpu = CpuMs() - cpu0;
    latido.Paro();
    QString espera = QStringLiteral("-"), escrituras = QStringLiteral("-");
    if (modulo) {
        // A write that waited for the last read is the run's.
        modulo->Espero();
        espera = QString::number(modulo->Maximo(), 'f', 0);
        escrituras = QString::number(modulo->Escrituras());
    }
    QTextStream(stdout) << QStringLiteral("| visor | %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                               .arg(tramoApertura, 0, 'f', 0)
                               .arg(primera, 0, 'f', 0)
                               .arg(tramoFin, 0, 'f', 0)
                               .arg(ultima, 0, 'f', 0)
                               .arg(cpu, 0, 'f', 0)
                               .arg(espera, escrituras)
                               .arg(total)
                               .arg(carga);
    for (const QString& m : MensajesMostrados()) QTextStream(stderr) << "visor: " << m.left(200) << "\n";
    if (modulo && modulo->Fallas() > 0) QTextStream(stderr) << "sonda: " << modulo->Fallas() << " escrituras fallidas\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    auto valor = [&](const char* nombre) {
        const int i = args.indexOf(QString::fromUtf8(nombre));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString datos = valor("--datos");
    if (datos.isEmpty()) {
        QTextStream(stderr) << "Uso: halvenda-bloqueos --datos CARPETA [--años N] [--informes 3,8,25]\n";
        return 2;
    }
    if (args.contains(QStringLiteral("--visor"))) {
        PreparoEntorno(datos, QStringLiteral(HALVENDA_PLANTILLAS), false);
        return Visor(!args.contains(QStringLiteral("--sin-sonda")));
    }
    // --staging: the staging alone (PreparoReporte), without the report engine after it.
    const bool soloStaging = args.contains(QStringLiteral("--staging"));
    const bool costo = args.contains(QStringLiteral("--costo"));
    const QString anos = valor("--años").isEmpty() ? QStringLiteral("?") : valor("--años");
    QList<int> informes;
    for (const QString& n : valor("--informes").split(QLatin1Char(','), Qt::SkipEmptyParts)) informes << n.toInt();
    if (informes.isEmpty())
        for (int n = 1; n <= 31; ++n) informes << n;
    PreparoEntorno(datos, QStringLiteral(HALVENDA_PLANTILLAS));
    QTextStream salida(stdout);
    QObject ventana;
    AnilloReportes anillo(&ventana);
    if (costo) {
        for (const int n : informes) {
            const EntradaCatalogo* entrada = EntradaReporte(n);
            if (!entrada) continue;
            const EleccionReporte e = Eleccion(*entrada);
            QElapsedTimer reloj;
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
            const double cpu0 = CpuMs(), sistema0 = SistemaMs();
            reloj.start();
            const QString fin = CorroUno(*entrada, e, anillo);
            const qint64 ms = reloj.elapsed();
            const double cpu = CpuMs() - cpu0, sistema = SistemaMs() - sistema0;
            const QByteArray marca = QStringLiteral("informe %1").arg(n).toUtf8();
            CALLGRIND_DUMP_STATS_AT(marca.constData());
            CALLGRIND_STOP_INSTRUMENTATION;
            salida << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                          .arg(anos, QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(entrada->titulo).left(40)))
                          .arg(cpu, 0, 'f', 0)
                          .arg(ms)
                          .arg(fin)
                          .arg(sistema, 0, 'f', 0);
            salida.flush();
            CierroVentanas();
        }
        return 0;
    }
    Sonda principal(RutaDe(BD::Principal));
    Sonda modulo(RutaDe(BD::Modulo));
    // The probes' tables made and their first writes done before any run.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto mido = [&](const QString& nombre, const std::function<QString()>& corrida) {
        // A write waiting for what ran before (the choice's own reading) is not this run's.
        principal.Espero();
        modulo.Espero();
        principal.Reinicio();
        modulo.Reinicio();
        QElapsedTimer reloj;
        reloj.start();
        const QString fin = corrida();
        const qint64 ms = reloj.elapsed();
        // A write that waited for the run's end is the run's.
        principal.Espero();
        modulo.Espero();
        salida << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
                      .arg(anos, nombre)
                      .arg(principal.Maximo(), 0, 'f', 0)
                      .arg(modulo.Maximo(), 0, 'f', 0)
                      .arg(ms / 1000.0, 0, 'f', 2)
                      .arg(principal.Escrituras() + modulo.Escrituras())
                      .arg(fin);
        salida.flush();
        const QStringList mensajes = MensajesMostrados();
        for (const QString& m : mensajes) QTextStream(stderr) << nombre << ": " << m.left(200) << "\n";
    };
    for (const int n : informes) {
        const EntradaCatalogo* entrada = EntradaReporte(n);
        if (!entrada) continue;
        const EleccionReporte e = Eleccion(*entrada);
        mido(QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(entrada->titulo).left(40)), [&] {
            if (soloStaging && entrada->clase != ClaseReporte::Exportacion) {
                if (!ReporteConStaging(*entrada)) return QStringLiteral("sin staging");
                const TablaUsosMultiples::CorridaEnCurso corrida;
                PreparoReporte(*entrada, e, AmbitoDe(e.opcion, true), {}, corrida.Clave());
                return QStringLiteral("staging");
            }
            const QString fin = CorroUno(*entrada, e, anillo);
            CierroVentanas();
            return fin;
        });
    }
    QTextStream(stderr) << "sondas: " << principal.Fallas() + modulo.Fallas() << " escrituras fallidas\n";
    return 0;
}
