// halvenda-crecimiento --raiz CARPETA [--tabla ARCHIVO.md] [--vueltas N] [--programa HALVENDA]
//
// How the cost of the clerk's everyday actions grows with the files' age.
// CARPETA holds one folder per number of years of data ("1", "5", "10", made
// by `generar-datos CARPETA/N --años N`). For each folder a working copy is
// made once; every action then runs in a process of its own (this program
// with --uno), which reports the CPU time, the wall time, the rows and the
// process's peak memory. Each action runs N times (3 unless told) and the
// median is kept. The table, with what each action's time grows with, is
// written into the "Growth" section of ARCHIVO.md (the rest of the file is
// kept).
#include "Banco.h"
#include "BancoReportes.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/PasosEsquema.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "core/frmLogin.h"
#include "platform/reportes/PlantillaReporte.h"
#include "tables/Numeracion.h"
#include "invoicing/Facturacion.h"
#include "invoicing/ListaFacturas.h"
#include "invoicing/frmImprimirFactura.h"
#include "platform/controles/Grilla.h"
#include "orders/FiltrosLista.h"
#include "orders/ListaPedidos.h"
#include "platform/serie/Reloj.h"
#include "receivables/CargaLibro.h"
#include "receivables/LibroCuentas.h"
#include "reports/LibroVentas.h"
#include "reports/MonitorRomana.h"
#include "reports/frmParametros.h"
#include "platform/controles/SelectorFecha.h"
#include "platform/reportes/VistaPreviaReporte.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QPushButton>
#include <QTimer>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The process's page faults so far that the system served without the disk.
long FaltasMenores() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

// The window's thread's time on a CPU and its time waiting for one (the
// machine's load), in ms, from the kernel's scheduler figures: the rest of
// its wall time it was blocked (the disk, another thread) or idle.
std::pair<double, double> HiloVentanas() {
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly)) return {-1, -1};
    const QList<QByteArray> c = f.readAll().trimmed().split(' ');
    if (c.size() < 2) return {-1, -1};
    return {c[0].toDouble() / 1e6, c[1].toDouble() / 1e6};
}

// The process's resident set now, in MB.
double ResidenteMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Sets the process's peak resident set back to its resident set now, so
// the peak read later is the action's own.
void ReinicioPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

QString Carga() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}


// What an action's time is compared with: the period it covers, what it
// shows, or the whole files.
struct Accion {
    const char* clave;
    const char* nombre;
    const char* que;  // what it runs, for the notes
    std::function<long long()> correr;
    std::function<void()> antes = {};  // run first, outside the time
};

// The client with the most invoices, picked before the time starts (a scan
// of every invoice: the benchmark's own set-up, not the clerk's action).
int g_clienteMayor = 0;
void EligoClienteMayor() {
    g_clienteMayor = static_cast<int>(
        SqlDesnudo::Principal().Numero("SELECT Cliente FROM Ventas WHERE Anulada = 0 AND Local = 0 GROUP BY Cliente ORDER BY count(*) DESC LIMIT 1"));
}

long long Informe(int numero, const QDate& desde) {
    const EntradaCatalogo& entrada = BancoReportes::Entrada(numero);
    const int ambito = AmbitoDe(kGeneral, true);
    PreparoReporte(entrada, BancoReportes::Eleccion(numero, desde), ambito);
    return BancoReportes::Motor(entrada, ambito, QString(), false);
}

void Staging(int numero, const QDate& desde) {
    PreparoReporte(BancoReportes::Entrada(numero), BancoReportes::Eleccion(numero, desde), AmbitoDe(kGeneral, true));
}

long long SoloMotor(int numero) {
    return BancoReportes::Motor(BancoReportes::Entrada(numero), AmbitoDe(kGeneral, true), QString(), false);
}

// The staged rows of a report read bare: the fields its template shows, in
// the order of its groups and its own order (texts in the program's
// collation), on a raw connection.
long long LecturaDesnuda(int numero) {
    const EntradaCatalogo& entrada = BancoReportes::Entrada(numero);
    const PlantillaReporte p = CargoPlantilla(QDir(Sesion.RutaPrograma).filePath(Plantilla(entrada)));
    QStringList campos, orden;
    for (const QString& c : p.Campos())
        if (!campos.contains(c, Qt::CaseInsensitive)) campos << QLatin1Char('"') + c + QLatin1Char('"');
    for (const GrupoReporte& g : p.grupos) orden << QLatin1Char('"') + g.campo + QStringLiteral("\" COLLATE NOCASE");
    for (const QString& c : p.orden) orden << QLatin1Char('"') + c + QLatin1Char('"');
    // The rows the report's selection formula gives (its label, and the
    // weighed mark where the report asks for it).
    const QString sql = QStringLiteral("SELECT %1 FROM UsosMúltiples WHERE EncabezadoTexto11 = ?%2%3")
                            .arg(campos.join(QStringLiteral(", ")), entrada.logico ? QStringLiteral(" AND Lógico = 1") : QString(),
                                 orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", ")));
    return SqlDesnudo::Modulo().Leer(sql.toStdString(), {Plantilla(entrada)});
}

// The report dialog as the clerk runs it: "Reportes" with the report's
// presets and the period typed, shown and painted before the time starts
// (`AbroDiálogo`); then "Aceptar" clicked and the time runs until the
// preview has painted its first page. A timer that should tick every 2 ms
// measures the longest stretch in which the window could not paint.
std::unique_ptr<frmParametros> g_dialogo;
double g_congelado = -1;
QTime g_finTramo;  // the clock when the longest stretch ended

void AbroDialogo(int numero, const QDate& desde) {
    g_dialogo = std::make_unique<frmParametros>();
    g_dialogo->AplicoPreajustes(numero);
    if (g_dialogo->Desde->isEnabled()) g_dialogo->Desde->SetValue(desde);
    if (g_dialogo->Hasta->isEnabled()) g_dialogo->Hasta->SetValue(Hoy());
    g_dialogo->show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

long long Dialogo() {
    frmParametros& f = *g_dialogo;
    LatidoMaximo latido(2, [] { g_finTramo = QTime::currentTime(); });
    latido.Empiezo();
    QTimer::singleShot(0, f.Aceptar, [&f] { f.Aceptar->click(); });
    QElapsedTimer limite;
    limite.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (ControlReporte* c = f.Anillo().Ultimo()) {
            auto* vista = dynamic_cast<VistaPreviaReporte*>(c->Vista());
            if (vista && vista->PaginasPintadas() >= 1 && c->Trabajo()) {
                g_congelado = latido.Maximo();
                return static_cast<long long>(c->Trabajo()->datos.filas.size());
            }
        }
        if (limite.elapsed() > 120000) FallaBanco(QStringLiteral("La vista previa del reporte no se pintó."));
    }
}

// A year for the period reports; the receivables reports have no period.
QDate DesdeInforme(int numero) { return numero >= 25 ? QDate(2000, 1, 1) : Hoy().addYears(-1); }

const std::vector<Accion>& Acciones() {
    static const std::vector<Accion> a = {
        {"arranque", "Start-up to the login window",
         "the program itself (`halvenda`, HALVENDA_CARPETA naming the working copy) started on an X display (Xvfb), "
         "from the start of its process until its own login window is on the screen (the display's window tree read "
         "with `xwininfo` every few milliseconds, a window counting when its `_NET_WM_PID` is the program's and it is "
         "mapped): the toolkit and the fonts, the layout steps, the check of split writes of the last 60 days, the main "
         "window and the login window; CPU is the whole process's user and system time at that moment, every thread "
         "(from /proc, in steps of 10 ms)",
         [] {
             PongoAlDiaEsquema();
             ReparoEscriturasPartidas();
             frmLogin login;
             login.grab();
             return 0LL;
         }},
        {"factura", "Next invoice number", "the general series' next free invoice number taken and the proposed control number checked, as invoicing does, then rolled back",
         [] {
             QSqlDatabase db = ConexionConjunta();
             Transaccion t(db);
             const qint64 n = Numeracion::TomoNumeroLibre(
                 db, {QStringLiteral("main.Configuración"), QStringLiteral("NúmeroGeneralFactura"), QStringLiteral("main.Ventas"),
                      QStringLiteral("Factura"), QStringLiteral("Local = 0")});
             DocumentoConControl(db, PropuestaControlFactura());
             return n > 0 ? 1LL : 0LL;
         }},
        {"libro", "Ledger of the client with the most documents (paid ones too)", "`MontoCuentasPorCobrar` of the client with the most invoices, paid documents included (the client picked before the time)",
         [] {
             LibroCuentas libro;
             OpcionesLibro o;
             o.cliente = g_clienteMayor;
             o.incluirCobradas = true;
             o.hoy = Hoy();
             MontoCuentasPorCobrar(libro, o);
             return static_cast<long long>(libro.Rows() - 1);
         },
         EligoClienteMayor},
        {"selector", "Order picker, edit mode, one month", "`ListoPedidos` mode 1 over the last month",
         [] {
             FiltroBuscarPedido f;
             f.funcion = 1;
             f.desde = Hoy().addMonths(-1);
             f.hasta = Hoy();
             f.numero = kTextoBuscar;
             return static_cast<long long>(ListoPedidos(f).size());
         }},
        {"monitor", "Scale monitor, today", "`FilasMonitor` of today, general series",
         [] {
             FiltroMonitor f;
             f.desde = Hoy();
             f.hasta = Hoy();
             return static_cast<long long>(FilasMonitor(f).size());
         }},
        {"libroventas", "Sales-ledger workbook, a month", "`FilasLibroVentas` with its notices (the documents without a valid date included) and `EscriboLibroVentas`",
         [] {
             QStringList avisos;
             const QVector<QVariantList> filas = FilasLibroVentas(Hoy().addMonths(-1), Hoy(), {}, &avisos);
             const QString ruta = QDir(CarpetaTrabajo()).filePath(QStringLiteral("libro-crecimiento.xlsx"));
             QFile::remove(ruta);
             EscriboLibroVentas(ruta, filas, {}, &avisos);
             QFile::remove(ruta);
             return static_cast<long long>(filas.size());
         }},
        {"facturas", "Invoice print list, today", "`ListoImpresionFacturas` (the rows of `ListoFacturas` and `FacturasSinFecha` in one read), as each refresh of the window runs it",
         [] {
             FiltroFacturas f;
             f.desde = Hoy();
             f.hasta = Hoy();
             const ListaImpresionFacturas l = ListoImpresionFacturas(f);
             return static_cast<long long>(l.registros.size() + l.sinFecha.size());
         }},
        {"reporte30", "Report 30 (payments of the period), a month, to its first page", "staging, reading and first page painted",
         [] { return Informe(30, Hoy().addMonths(-1)); }},
        {"reporte28", "Report 28 (detailed sales of the period), a month, to its first page",
         "the period stored, the invoices of the month with a value that is not a number and those of the series "
         "without a valid date looked for (to name them to the clerk), the saved query's rows read, every band placed "
         "and the first page painted",
         [] { return Informe(28, Hoy().addMonths(-1)); }},
    };
    return a;
}

// The reports timed from "Aceptar" in their dialog, each also step by step.
struct InformeDialogo {
    int numero;
    const char* nombre;
};
const std::vector<InformeDialogo> kInformes = {
    {3, "Report 3 (orders of the period), a year"},
    {8, "Report 8 (net weight by client), a year"},
    {25, "Receivables summary (25), every client"},
    {26, "Receivables detail (26), every client"},
    {31, "Client balance at a date (31), every client, at today's date"},
};

// Per report: the dialog, then its staging, the engine after it and the
// staged rows read bare (the last two run over a staging made first).
const std::vector<Accion>& AccionesInformes() {
    static const std::vector<Accion> a = [] {
        std::vector<Accion> r;
        static std::vector<QByteArray> claves;
        claves.reserve(kInformes.size() * 4);
        for (const InformeDialogo& i : kInformes) {
            const int n = i.numero;
            claves.push_back("dialogo" + QByteArray::number(n));
            r.push_back({claves.back().constData(), i.nombre,
                         "the dialog shown with the report's presets and the period; from the click on \"Aceptar\" to the "
                         "preview's first page painted",
                         [] { return Dialogo(); }, [n] { AbroDialogo(n, DesdeInforme(n)); }});
            claves.push_back("staging" + QByteArray::number(n));
            r.push_back({claves.back().constData(), i.nombre, "`PreparoReporte` as the dialog calls it", [n] {
                             Staging(n, DesdeInforme(n));
                             return 0LL;
                         }});
            claves.push_back("motor" + QByteArray::number(n));
            r.push_back({claves.back().constData(), i.nombre,
                         "the report engine after a staging made outside the time: the rows read and ordered, every band "
                         "placed, the first page of the preview laid out and painted",
                         [n] { return SoloMotor(n); }, [n] { Staging(n, DesdeInforme(n)); }});
            claves.push_back("desnuda" + QByteArray::number(n));
            r.push_back({claves.back().constData(), i.nombre,
                         "after a staging made outside the time, the fields the template shows read in the template's "
                         "order on a raw connection, every column of every row",
                         [n] { return LecturaDesnuda(n); }, [n] { Staging(n, DesdeInforme(n)); }});
        }
        return r;
    }();
    return a;
}

// The invoice print window's list over the last year, for the instruction
// counts of one list at each age of the files: the window opened and shown
// before the time; the time is its refresh as the clerk's "Aceptar" of the
// period runs it (the list read, the invoices no period can list looked for,
// the grid filled) and the grid painted; beside it the same reads as bare SQL.
std::unique_ptr<frmImprimirFactura> g_impresion;

void AbroImpresion() {
    g_impresion = std::make_unique<frmImprimirFactura>();
    g_impresion->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const QSignalBlocker a(g_impresion->FF), b(g_impresion->FFF);
    g_impresion->FF->SetValue(Hoy().addYears(-1));
    g_impresion->FFF->SetValue(Hoy());
}

long long ListaImpresion() {
    g_impresion->MontoFacturas();
    g_impresion->Grid1->viewport()->grab();
    return g_impresion->Grid1->Rows() - 1;
}

long long ListaImpresionDesnuda() {
    const std::string desde = TextoDia(Hoy().addYears(-1)).toStdString(), hasta = TextoDia(Hoy().addDays(1)).toStdString();
    return SqlDesnudo::Principal().Leer(
               "SELECT Código, Fecha, Factura, Control, NombCli, CampoTextoAdic01, Cliente, PlantillaAuxiliar, Local FROM "
               "\"Consulta VentasAct\" WHERE Anulada = 0 AND Local = 0 AND Fecha >= ? AND Fecha < ? "
               "ORDER BY Fecha DESC, Factura DESC, Código",
               {desde, hasta}) +
           SqlDesnudo::Principal().Leer("SELECT DISTINCT Factura, Control FROM Ventas INDEXED BY Ventas_SinFecha "
                                        "WHERE Anulada = 0 AND Local = 0 AND " +
                                        CondicionSinFechaValida(QStringLiteral("Fecha")).toStdString() + " ORDER BY Factura, Control");
}

const std::vector<Accion>& AccionesPasos() {
    static const std::vector<Accion> a = {
        {"impresionfacturas", "Invoice print window, the last year",
         "the window shown with the last year as its period; its refresh (`MontoFacturas`: the list read, the invoices "
         "without a valid date looked for, the grid filled) and the grid painted",
         ListaImpresion, AbroImpresion},
        {"impresionfacturas-sql", "Invoice print window, the last year, bare SQL",
         "the list's statement and the invoices without a valid date read through their index, on a raw connection",
         ListaImpresionDesnuda},
    };
    return a;
}

const Accion* BuscoAccion(const QString& clave) {
    for (const auto* lista : {&Acciones(), &AccionesInformes(), &AccionesPasos()})
        for (const Accion& a : *lista)
            if (clave == QLatin1String(a.clave)) return &a;
    return nullptr;
}

// --uno: one action in this process; prints "cpu_ms wall_ms rows peak_mb".
int Uno(const QString& clave, const QString& trabajo, double cpuInicio, double wallInicio) {
    const Accion* it = BuscoAccion(clave);
    if (!it) return 2;
    const bool arranque = clave == QLatin1String("arranque");
    PreparoEntorno(trabajo, QStringLiteral(HALVENDA_PLANTILLAS), false, !arranque);
    if (it->antes) it->antes();
    // The action's own memory: its page faults, the resident set it starts
    // from and its own peak (the set-up's peak kept for the result line).
    const double picoAntes = PicoMB(), residenteAntes = ResidenteMB();
    ReinicioPico();
    const long faltasAntes = FaltasMenores();
    QElapsedTimer reloj;
    reloj.start();
    const double cpu0 = CpuMs();
    const auto hilo0 = HiloVentanas();
    // Under `valgrind --tool=callgrind --instr-atstart=no` the action's
    // instructions (every thread) are dumped on their own.
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    const long long filas = it->correr();
    CALLGRIND_DUMP_STATS_AT("accion");
    double cpu = CpuMs() - cpu0, wall = reloj.nsecsElapsed() / 1e6;
    const auto hilo1 = HiloVentanas();
    const long faltas = FaltasMenores() - faltasAntes;
    const double picoAccion = PicoMB();
    // A later call of the same action in the same process (caches warm),
    // dumped on its own, when asked for.
    if (qEnvironmentVariableIsSet("HALVENDA_SEGUNDA_LLAMADA")) {
        CALLGRIND_ZERO_STATS;
        it->correr();
        CALLGRIND_DUMP_STATS_AT("segunda");
    }
    // The start-up counts the process's own start (the toolkit, the fonts)
    // before the files are opened.
    if (arranque) {
        cpu += cpuInicio;
        wall += wallInicio;
    }
    // The dialog (and its preview) go before the application does.
    g_dialogo.reset();
    g_impresion.reset();
    for (const QString& m : MensajesMostrados()) QTextStream(stderr) << "mensaje: " << m << "\n";
    QTextStream(stdout) << "RESULTADO " << cpu << ' ' << wall << ' ' << filas << ' ' << std::max(picoAntes, PicoMB()) << ' '
                        << g_congelado << "\n";
    // "TRAMO HH:mm:ss.zzz" when the dialog's longest stretch without painting ended
    if (g_finTramo.isValid()) QTextStream(stdout) << "TRAMO " << g_finTramo.toString(QStringLiteral("HH:mm:ss.zzz")) << "\n";
    // "HILO on-cpu-ms waiting-for-a-cpu-ms blocked-or-idle-ms" of the window's thread during the action
    if (!arranque)
        QTextStream(stdout) << "HILO " << hilo1.first - hilo0.first << ' ' << hilo1.second - hilo0.second << ' '
                            << wall - (hilo1.first - hilo0.first) - (hilo1.second - hilo0.second) << "\n";
    // "MEMORIA page-faults resident-before-MB peak-of-the-action-MB"
    QTextStream(stdout) << "MEMORIA " << faltas << ' ' << residenteAntes << ' ' << picoAccion << "\n";
    return 0;
}

struct Medida {
    double cpu = -1, wall = -1, pico = -1, congelado = -1;
    double peorWall = -1, peorCongelado = -1;  // the slowest of the runs
    long long filas = -1;
};

// The program the start-up row times (--programa; by default the one built
// beside this tool).
QString g_programa;

// A line of /proc/PID/status, in MB.
double EstadoMB(qint64 pid, const char* campo) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray nombre = QByteArray(campo) + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(nombre)) return l.mid(nombre.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The user and system CPU time of a process so far (every thread), in ms.
double CpuProcesoMs(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray t = f.readAll();
    // The fields after the command's name, which is between parentheses.
    const QList<QByteArray> c = t.mid(t.lastIndexOf(')') + 2).split(' ');
    if (c.size() < 13) return -1;
    return (c[11].toDouble() + c[12].toDouble()) * 1000.0 / sysconf(_SC_CLK_TCK);
}

// The output of a command, or empty when it failed.
QString Salida(const QString& programa, const QStringList& argumentos) {
    QProcess x;
    x.start(programa, argumentos);
    if (!x.waitForFinished(5000) || x.exitCode() != 0) return {};
    return QString::fromUtf8(x.readAllStandardOutput());
}

// True when the display shows a window with this title made by the process
// `pid`: a window of another program with the same title, or one the
// program made but has not mapped yet, is not its window on the screen.
bool HayVentana(const QString& titulo, qint64 pid) {
    static const QRegularExpression ventana(QStringLiteral("^\\s*(0x[0-9a-fA-F]+) \"(.*)\":"), QRegularExpression::MultilineOption);
    static const QRegularExpression proceso(QStringLiteral("_NET_WM_PID\\(CARDINAL\\) = (\\d+)"));
    const QString arbol = Salida(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    for (QRegularExpressionMatchIterator it = ventana.globalMatch(arbol); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) != titulo) continue;
        const QRegularExpressionMatch dueno =
            proceso.match(Salida(QStringLiteral("xprop"), {QStringLiteral("-id"), m.captured(1), QStringLiteral("_NET_WM_PID")}));
        if (!dueno.hasMatch() || dueno.captured(1).toLongLong() != pid) continue;
        if (Salida(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(1)}).contains(QStringLiteral("Map State: IsViewable")))
            return true;
    }
    return false;
}

// The program started on the working copy until its login window shows,
// then stopped. Needs DISPLAY (an X server such as Xvfb).
Medida ArranqueReal(const QString& trabajo) {
    Medida m;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !QFile::exists(g_programa)) {
        QTextStream(stderr) << "arranque: hace falta DISPLAY y el programa (" << g_programa << ")\n";
        return m;
    }
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HALVENDA_CARPETA"), trabajo);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer reloj;
    reloj.start();
    p.start(g_programa, {});
    if (!p.waitForStarted(10000)) return m;
    const qint64 pid = p.processId();
    for (;;) {
        if (HayVentana(QStringLiteral("Identifíquese..."), pid)) {
            m.wall = reloj.nsecsElapsed() / 1e6;
            m.cpu = CpuProcesoMs(pid);
            m.pico = EstadoMB(pid, "VmHWM");
            m.filas = 0;
            break;
        }
        if (p.state() != QProcess::Running || reloj.elapsed() > 60000) break;
        QThread::msleep(2);
    }
    p.kill();
    p.waitForFinished(10000);
    return m;
}

double Mediana(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Medida Medir(const QString& programa, const QString& clave, const QString& trabajo, int vueltas) {
    std::vector<double> cpu, wall, pico, congelado;
    Medida m;
    for (int i = 0; i < vueltas; ++i) {
        if (clave == QLatin1String("arranque")) {
            const Medida a = ArranqueReal(trabajo);
            if (a.cpu < 0) return m;
            cpu.push_back(a.cpu);
            wall.push_back(a.wall);
            pico.push_back(a.pico);
            congelado.push_back(-1);
            m.filas = 0;
            continue;
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(programa, {QStringLiteral("--uno"), clave, QStringLiteral("--trabajo"), trabajo});
        p.waitForFinished(-1);
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        const QString errores = QString::fromUtf8(p.readAllStandardError());
        // The messages the program showed (the toolkit's own notices are left out).
        for (const QString& l : errores.split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("mensaje:")) || p.exitCode() != 0) QTextStream(stderr) << clave << ": " << l << "\n";
        const QRegularExpressionMatch x = QRegularExpression(QStringLiteral("RESULTADO (\\S+) (\\S+) (\\S+) (\\S+) (\\S+)")).match(salida);
        if (!x.hasMatch()) {
            QTextStream(stderr) << clave << ": falló\n";
            return m;
        }
        cpu.push_back(x.captured(1).toDouble());
        wall.push_back(x.captured(2).toDouble());
        m.filas = x.captured(3).toLongLong();
        pico.push_back(x.captured(4).toDouble());
        congelado.push_back(x.captured(5).toDouble());
    }
    m.congelado = Mediana(congelado);
    m.peorWall = wall.empty() ? -1 : *std::max_element(wall.begin(), wall.end());
    m.peorCongelado = congelado.empty() ? -1 : *std::max_element(congelado.begin(), congelado.end());
    m.cpu = Mediana(cpu);
    m.wall = Mediana(wall);
    m.pico = Mediana(pico);
    return m;
}

QString Ms(double ms) {
    if (ms < 0) return QStringLiteral("-");
    return QString::number(ms, 'f', ms < 10 ? 1 : 0);
}

// What the time grows with, from the run: the files grew `archivo` times
// from the first to the last folder, the rows shown `resultado` times and
// the CPU time `tiempo` times.
QString CreceCon(double tiempo, double resultado, double archivo) {
    // A time that follows the files (at least half their growth) and
    // clearly outruns what is shown.
    if (tiempo > 2.0 && tiempo >= 0.5 * archivo && tiempo > 2.0 * std::max(1.0, resultado)) return QStringLiteral("**the file**");
    if (resultado > 1.5) return QStringLiteral("the result");
    return QStringLiteral("the period");
}

// Copies a file and waits until the copy is on the disk. A copy still in
// the system's cache is written out by the first commit on it, which then
// waits for the whole file (a ten-year file several times longer than a
// one-year one): that wait is the copy's, not the action's.
bool CopioAlDisco(const QString& origen, const QString& destino) {
    if (!QFile::copy(origen, destino)) return false;
    QFile f(destino);
    if (!f.open(QIODevice::ReadWrite)) return false;
    return ::fsync(f.handle()) == 0;
}

// Every action over every folder (only the actions `solo` names, printed and
// not written to the table, when it names any).
int Todas(const QString& programa, const QString& raiz, const QString& tabla, int vueltas, const QStringList& solo) {
    QStringList anos;
    for (const QString& d : QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(QDir(raiz).filePath(d + QStringLiteral("/dbMorlavia.dba")))) anos << d;
    std::sort(anos.begin(), anos.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    if (anos.isEmpty()) {
        QTextStream(stderr) << "No hay carpetas de datos en " << raiz << "\n";
        return 1;
    }
    std::map<QString, std::map<QString, Medida>> medidas;  // action -> years -> measure
    std::map<QString, long long> facturas;
    QTextStream out(stdout);
    for (const QString& a : anos) {
        QTemporaryDir copia;
        for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal})
            CopioAlDisco(QDir(raiz).filePath(a + QLatin1Char('/') + NombreArchivo(bd)), copia.filePath(NombreArchivo(bd)));
        {
            // The working copy brought to today's layout once, as the first
            // start of the program would; then every action runs over it.
            QProcess p;
            p.start(programa, {QStringLiteral("--uno"), QStringLiteral("arranque"), QStringLiteral("--trabajo"), copia.path()});
            p.waitForFinished(-1);
        }
        std::vector<const Accion*> todas;
        for (const auto* lista : {&Acciones(), &AccionesInformes()})
            for (const Accion& x : *lista) todas.push_back(&x);
        for (const Accion* px : todas) {
            const Accion& x = *px;
            if (!solo.isEmpty() && !solo.contains(QString::fromLatin1(x.clave))) continue;
            const Medida m = Medir(programa, QString::fromLatin1(x.clave), copia.path(), vueltas);
            medidas[QString::fromLatin1(x.clave)][a] = m;
            out << a << " años, " << x.clave << ": " << Ms(m.cpu) << " ms CPU, " << Ms(m.wall) << " ms, " << m.filas << " filas, "
                << qRound(m.pico) << " MB" << (m.congelado >= 0 ? QStringLiteral(", congelada %1 ms").arg(Ms(m.congelado)) : QString())
                << "\n";
            out.flush();
        }
        sqlite3* db = nullptr;
        const QByteArray ruta = copia.filePath(NombreArchivo(BD::Principal)).toUtf8();
        sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Ventas", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) facturas[a] = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    if (!solo.isEmpty()) return 0;

    QString md;
    QTextStream t(&md);
    t << "## Growth with the files' age\n\n"
      << "Written by `halvenda-crecimiento` (`bash scripts/medir --crecimiento`) on "
      << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << " over files of ";
    for (const QString& a : anos) t << a << (a == anos.last() ? "" : ", ");
    t << " years from `generar-datos --años N` (";
    for (const QString& a : anos) t << facturas[a] << " invoice rows" << (a == anos.last() ? "" : ", ");
    t << "). Each action runs in a process of its own over a working copy of the files (brought to today's layout "
         "first), "
      << vueltas << " times; the median is shown. Load average when the run ended: " << Carga()
      << " on " << QThread::idealThreadCount() << " threads (other programs share the machine: wall times grow with it, CPU times less so)."
      << " CPU is the process's CPU time of the action, user and system, every thread of it (`getrusage`), wall its elapsed "
         "time; what an action needs set up first (the client with the most invoices, a staging) is done before its time "
         "starts; the start-up is the program itself, from its start to its login window on an X display. Rows are what the action shows. Peak is the "
         "process's largest resident set. \"Grows with\" is read from this run: **the file** when the CPU time grows "
         "by at least half as much as the files and clearly more than the rows shown; the result when the rows shown "
         "grow; otherwise the period.\n\n";
    t << "| Action |";
    for (const QString& a : anos) t << " CPU " << a << " y (ms) | wall " << a << " y (ms) | rows " << a << " y | peak " << a << " y (MB) |";
    t << " Grows with |\n|---|";
    for (int i = 0; i < anos.size(); ++i) t << "---:|---:|---:|---:|";
    t << ":-:|\n";
    const double archivo = facturas[anos.first()] > 0 ? double(facturas[anos.last()]) / facturas[anos.first()] : 1;
    // The everyday actions, then each report from "Aceptar" in its dialog.
    std::vector<std::pair<const Accion*, QString>> filas;
    for (const Accion& x : Acciones()) filas.push_back({&x, QString::fromUtf8(x.nombre)});
    for (const Accion& x : AccionesInformes())
        if (QByteArray(x.clave).startsWith("dialogo"))
            filas.push_back({&x, QString::fromUtf8(x.nombre) + QStringLiteral(", from \"Aceptar\" to its first page")});
    for (const auto& [px, nombre] : filas) {
        const Accion& x = *px;
        const auto& porAno = medidas[QString::fromLatin1(x.clave)];
        t << "| " << nombre << " |";
        for (const QString& a : anos) {
            const Medida& m = porAno.at(a);
            t << ' ' << Ms(m.cpu) << " | " << Ms(m.wall) << " | " << m.filas << " | " << (m.pico < 0 ? QStringLiteral("-") : QString::number(qRound(m.pico))) << " |";
        }
        const Medida& p = porAno.at(anos.first());
        const Medida& u = porAno.at(anos.last());
        const double tiempo = p.cpu > 0 ? u.cpu / p.cpu : 0;
        const double resultado = p.filas > 0 ? double(u.filas) / p.filas : u.filas > 0 ? 2 : 1;
        t << ' ' << CreceCon(tiempo, resultado, archivo) << " |\n";
    }
    t << "\n";
    for (const auto& [px, nombre] : filas) t << "- **" << nombre << "**: " << px->que << ".\n";
    t << "\n";

    // The reports step by step, beside the bare reading of the same rows.
    t << "### The reports from \"Aceptar\", step by step\n\n"
         "Each report run through its dialog as the clerk runs it (the window shown with the report's presets and the "
         "period typed, before the time starts): from the click on \"Aceptar\" to the preview's first page painted, "
         "wall and CPU time (medians), the slowest run's wall time, and the longest stretch in which the dialog could "
         "not paint (a timer that ticks every 2 ms). Then the same report step by step, each step in a process of its own: the staging (`PreparoReporte`), the "
         "report engine over the staged rows (read, ordered, every band placed, the first page laid out and painted) "
         "and, as its floor, the staged rows read bare (the fields the template shows, in its order, on a raw "
         "connection); the engine's CPU time over the bare reading's is its ratio. Target: the first page within 2000 ms "
         "in every run (the slowest included) with no stretch over 200 ms, and the engine within twice the bare reading.\n\n"
         "| Report | Data | From \"Aceptar\" wall (ms) | Slowest wall (ms) | CPU (ms) | Longest freeze (ms) | Staging CPU (ms) | "
         "Engine CPU (ms) | Bare reading CPU (ms) | Engine / bare | Rows | Within target |\n"
         "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|:-:|\n";
    for (const InformeDialogo& i : kInformes) {
        const QString n = QString::number(i.numero);
        for (const QString& a : anos) {
            const Medida& d = medidas[QStringLiteral("dialogo") + n].at(a);
            const Medida& st = medidas[QStringLiteral("staging") + n].at(a);
            const Medida& mo = medidas[QStringLiteral("motor") + n].at(a);
            const Medida& de = medidas[QStringLiteral("desnuda") + n].at(a);
            const double razon = mo.cpu > 0 && de.cpu > 0 ? mo.cpu / de.cpu : -1;
            const bool bien = d.peorWall >= 0 && d.peorWall <= 2000 && d.peorCongelado >= 0 && d.peorCongelado <= 200 &&
                              razon > 0 && razon <= 2.0;
            t << "| " << i.nombre << " | " << a << " y | " << Ms(d.wall) << " | " << Ms(d.peorWall) << " | " << Ms(d.cpu) << " | "
              << Ms(d.peorCongelado) << " | " << Ms(st.cpu) << " | " << Ms(mo.cpu) << " | " << Ms(de.cpu) << " | "
              << (razon > 0 ? QString::number(razon, 'f', 1) : QStringLiteral("-")) << " | " << d.filas << " | "
              << (bien ? "yes" : "**no**") << " |\n";
        }
    }
    t << "\n";
    out << md;
    if (tabla.isEmpty()) return 0;

    // The section replaces the one the file has (up to the next "## " head
    // of another section); the rest of the file is kept.
    QString doc;
    {
        QFile f(tabla);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) doc = QString::fromUtf8(f.readAll());
    }
    const QString cabeza = QStringLiteral("## Growth with the files' age");
    const int i = doc.indexOf(cabeza);
    if (i < 0) {
        doc += (doc.isEmpty() || doc.endsWith(QStringLiteral("\n\n")) ? QString() : QStringLiteral("\n")) + md;
    } else {
        int fin = doc.indexOf(QStringLiteral("\n## "), i + cabeza.size());
        fin = fin < 0 ? doc.size() : fin + 1;
        doc.replace(i, fin - i, md);
    }
    QFile f(tabla);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return 1;
    f.write(doc.toUtf8());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer desdeInicio;
    desdeInicio.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double cpuInicio = CpuMs(), wallInicio = desdeInicio.nsecsElapsed() / 1e6;
    const QStringList args = QCoreApplication::arguments();
    auto valor = [&](const char* nombre) {
        const int i = args.indexOf(QString::fromLatin1(nombre));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    if (!valor("--uno").isEmpty()) return Uno(valor("--uno"), valor("--trabajo"), cpuInicio, wallInicio);
    const QString raiz = valor("--raiz");
    if (raiz.isEmpty()) {
        QTextStream(stderr) << "Uso: halvenda-crecimiento --raiz CARPETA [--tabla ARCHIVO.md] [--vueltas N] [--programa HALVENDA] [--acciones CLAVE,...]\n";
        return 2;
    }
    const int vueltas = valor("--vueltas").isEmpty() ? 3 : std::max(1, valor("--vueltas").toInt());
    g_programa = valor("--programa").isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/halvenda"))
                                               : valor("--programa");
    return Todas(QCoreApplication::applicationFilePath(), raiz, valor("--tabla"), vueltas,
                 valor("--acciones").split(QLatin1Char(','), Qt::SkipEmptyParts));
}
