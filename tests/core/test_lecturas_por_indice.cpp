// The reads a clerk starts over dated records go through indexes, so their
// cost follows the period or the rows found, never the files' age: every
// statement the program really runs (caught as SQLite runs it, on every
// connection) is explained with EXPLAIN QUERY PLAN and none may scan a whole
// table of documents, orders, tickets or stock entries. The statements are
// the code's own: every report of the catalogue run in each series, every
// window and dialog the menus open with its first refresh, and the reads of
// the start-up and the lists that have no window of their own. Without
// ANALYZE the planner knows nothing of the row counts, so a small fixture
// gives the plans of a large file.
#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/PasosEsquema.h"
#include "core/ReparacionArranque.h"
#include "invoicing/ListaFacturas.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmBuscador.h"
#include "platform/reportes/HojaCalculo.h"
#include "platform/serie/Reloj.h"
#include "reports/LibroVentas.h"
#include "support/Apoyo.h"
#include "support/ApoyoVentanas.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/Ventanas.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(9, 0, 0));

// The tables that grow with the files' age.
const QStringList kTablasGrandes{
    QStringLiteral("Ventas"),          QStringLiteral("VentasDetalles"),       QStringLiteral("AbonosVenta"),
    QStringLiteral("AbonoNotaDébitoVenta"), QStringLiteral("NotaDébitoVenta"), QStringLiteral("NotaCréditoVenta"),
    QStringLiteral("AbonoPrevioVenta"), QStringLiteral("Entrada"),             QStringLiteral("PedidoCliente"),
    QStringLiteral("PedidoClienteDetalle"), QStringLiteral("TicketRomana"),    QStringLiteral("Recepciones"),
    QStringLiteral("RecepcionesDetalle"), QStringLiteral("Producción"),        QStringLiteral("UsosMúltiples"),
    QStringLiteral("RetenciónISLRVenta"), QStringLiteral("NotasEntrega"),      QStringLiteral("Compras"),
    QStringLiteral("HistoricoTasasUSD"),  QStringLiteral("Registros")};

struct Sentencia {
    QString archivo;  // the main file of the connection that ran it
    QString sql;
};

QMutex gCandado;
QVector<Sentencia>* gRastro = nullptr;

int AlCorrer(unsigned, void*, void* p, void* x) {
    const char* texto = static_cast<const char*>(x);
    // Statements inside triggers come as comments.
    if (!texto || std::strncmp(texto, "--", 2) == 0) return 0;
    QMutexLocker l(&gCandado);
    if (gRastro) {
        sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(p));
        const char* archivo = sqlite3_db_filename(db, "main");
        gRastro->push_back({QString::fromUtf8(archivo ? archivo : ""), QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p)))});
    }
    return 0;
}

// Every connection opened from now on reports each statement it runs.
int AlAbrir(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, AlCorrer, nullptr);
    return SQLITE_OK;
}

// The statements an operation runs, on whatever connection and thread.
QVector<Sentencia> Rastreo(const std::function<void()>& operacion) {
    QVector<Sentencia> r;
    {
        QMutexLocker l(&gCandado);
        gRastro = &r;
    }
    try {
        operacion();
    } catch (...) {
        QMutexLocker l(&gCandado);
        gRastro = nullptr;
        throw;
    }
    QMutexLocker l(&gCandado);
    gRastro = nullptr;
    return r;
}

// The plan lines of a statement, explained on a connection of its file (or
// the joint one, for statements that name the attached module file).
QStringList Plan(const Sentencia& s) {
    QVector<QSqlDatabase> bases;
    const QFileInfo archivo(s.archivo);
    if (archivo == QFileInfo(RutaDe(BD::Principal))) bases << Conexion(BD::Principal) << ConexionConjunta();
    else if (archivo == QFileInfo(RutaDe(BD::Auditoria))) bases << Conexion(BD::Auditoria);
    else if (archivo == QFileInfo(RutaDe(BD::Temporal))) bases << Conexion(BD::Temporal);
    else bases << Conexion(BD::Modulo) << ConexionConjunta();
    QString falla;
    for (QSqlDatabase& db : bases) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = ("EXPLAIN QUERY PLAN " + s.sql).toUtf8();
        if (sqlite3_prepare_v2(ManejadorSQLite(db), sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            falla = QString::fromUtf8(sqlite3_errmsg(ManejadorSQLite(db)));
            sqlite3_finalize(st);
            continue;
        }
        QStringList r;
        while (sqlite3_step(st) == SQLITE_ROW) r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return r;
    }
    return {QStringLiteral("NO SE PUDO EXPLICAR: ") + falla};
}

// The statement's text followed by the text of every saved query it reads,
// and of those they read: a plan line names a view's tables by the view's
// own aliases.
QString ConVistas(const QString& sql) {
    QHash<QString, QString> vistas;
    for (QSqlDatabase db : {Conexion(BD::Principal), Conexion(BD::Modulo)})
        for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'")))
            vistas.insert(f.value(0).toString(), f.value(1).toString());
    QString texto = sql;
    QSet<QString> leidas;
    for (bool otra = true; otra;) {
        otra = false;
        for (auto it = vistas.cbegin(); it != vistas.cend(); ++it)
            if (!leidas.contains(it.key()) && texto.contains(QLatin1Char('"') + it.key() + QLatin1Char('"'), Qt::CaseInsensitive)) {
                leidas.insert(it.key());
                texto += QLatin1Char('\n') + it.value();
                otra = true;
            }
    }
    return texto;
}

// The table a name of a plan line stands for: the name itself, or the table
// the statement, or a saved query it reads, gives that alias to (a large
// one when several do).
QString TablaDe(const QString& nombre, const QString& sql) {
    if (kTablasGrandes.contains(nombre)) return nombre;
    // A name the statement gives its own WITH table stands for no table:
    // its own plan lines show how it reads.
    const QRegularExpression comun(QStringLiteral("(?:WITH|,)\\s+") + QRegularExpression::escape(nombre) + QStringLiteral("\\s+AS\\s*\\("),
                                   QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (comun.match(sql).hasMatch()) return QString();
    const QRegularExpression alias(QStringLiteral("(?:FROM|JOIN)\\s+(?:main\\.|modulo\\.)?\"?([\\w]+)\"?\\s+(?:AS\\s+)?") +
                                       QRegularExpression::escape(nombre) + QStringLiteral("\\b"),
                                   QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Nor does a name it gives a subquery.
    const QRegularExpression subconsulta(QStringLiteral("\\)\\s*(?:AS\\s+)?") + QRegularExpression::escape(nombre) + QStringLiteral("\\b"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (subconsulta.match(sql).hasMatch()) return QString();
    // The statement's own aliases first, then those of the saved queries it reads.
    for (const QString& texto : {sql, ConVistas(sql)}) {
        QString primera;
        for (QRegularExpressionMatchIterator it = alias.globalMatch(texto); it.hasNext();) {
            const QString tabla = it.next().captured(1);
            if (kTablasGrandes.contains(tabla)) return tabla;
            if (primera.isEmpty()) primera = tabla;
        }
        if (!primera.isEmpty()) return primera;
    }
    return nombre;
}

// The temporary tables the statements made, made again on the connections
// that explain them while it lives (the operation drops its own at its end).
class Temporales {
public:
    explicit Temporales(const QVector<Sentencia>& sentencias) {
        static const QRegularExpression crea(QStringLiteral("^CREATE\\s+TEMP(?:ORARY)?\\s+TABLE\\s+(?:temp\\.)?(\\w+)"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        for (const Sentencia& s : sentencias) {
            const QRegularExpressionMatch m = crea.match(s.sql.trimmed());
            if (!m.hasMatch()) continue;
            // A copy of a table of the other file is made where both are.
            for (QSqlDatabase db : Bases()) {
                Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(m.captured(1)));
                try {
                    Ejecutar(db, s.sql);
                } catch (const ErrorBD&) {
                }
            }
            nombres_ << m.captured(1);
        }
    }
    ~Temporales() {
        for (const QString& n : nombres_)
            for (QSqlDatabase db : Bases()) Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(n));
    }

private:
    static QVector<QSqlDatabase> Bases() { return {Conexion(BD::Principal), Conexion(BD::Modulo), ConexionConjunta()}; }
    QStringList nombres_;
};

// The fixture's rows that are the files' history, by table: the closed
// documents a plant keeps for years (paid off on a day, annulled, assigned).
using Historia = QHash<QString, QVector<qint64>>;

// Whether a scan of an index reads only what is still open: the index is
// partial and holds none of the fixture's history rows of its table. An index
// of a table the fixture has no history of cannot be judged: its scan counts.
// The table an index belongs to, and its text; empty for none.
std::optional<QSqlRecord> Indice(QSqlDatabase db, const QString& indice) {
    return Fila(db, QStringLiteral("SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {indice});
}

QString TablaDelIndice(const QString& indice) {
    for (QSqlDatabase db : {Conexion(BD::Principal), Conexion(BD::Modulo)})
        if (const auto i = Indice(db, indice)) return i->value(0).toString();
    return {};
}

bool SoloAbiertos(const QString& indice, const Historia& historia) {
    static const QRegularExpression condicion(QStringLiteral("\\)\\s+WHERE\\s+(.+)$"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (QSqlDatabase db : {Conexion(BD::Principal), Conexion(BD::Modulo)}) {
        const auto i = Indice(db, indice);
        if (!i) continue;
        const QRegularExpressionMatch m = condicion.match(i->value(1).toString());
        const QVector<qint64> filas = historia.value(i->value(0).toString());
        if (!m.hasMatch() || filas.isEmpty()) return false;
        const QString guarda =
            QStringLiteral("SELECT count(*) FROM \"%1\" WHERE rowid = ? AND (%2)").arg(i->value(0).toString(), m.captured(1));
        return std::none_of(filas.cbegin(), filas.cend(), [&](qint64 fila) { return Valor(db, guarda, {fila}).toInt() > 0; });
    }
    return false;
}

// The whole-table reads of large tables among the statements: "SCAN t" or a
// scan of a full index of t, or of a partial index that holds history.
QStringList Recorridos(const QVector<Sentencia>& sentencias, const Historia& historia = {}) {
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)(?: USING (?:COVERING )?INDEX (\\S+))?"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const Temporales temporales(sentencias);
    QStringList r;
    QSet<QString> vistas;
    // A temporary table made from a query reads as that query does.
    static const QRegularExpression copia(QStringLiteral("^CREATE\\s+TEMP(?:ORARY)?\\s+TABLE\\s+\\S+\\s+AS\\s+(.+)$"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (Sentencia s : sentencias) {
        if (const QRegularExpressionMatch m = copia.match(s.sql.trimmed()); m.hasMatch()) s.sql = m.captured(1);
        const QString cabeza = s.sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (!QStringList{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                         QStringLiteral("DELETE")}
                 .contains(cabeza))
            continue;
        if (vistas.contains(s.sql)) continue;
        vistas.insert(s.sql);
        for (const QString& linea : Plan(s)) {
            if (linea.startsWith(QStringLiteral("NO SE PUDO"))) {
                r << linea + QStringLiteral(" | ") + s.sql;
                continue;
            }
            const QRegularExpressionMatch m = scan.match(linea);
            if (!m.hasMatch()) continue;
            // A partial index that holds no history (the documents without a
            // date, those still open) costs what is open, not the files' age.
            if (!m.captured(2).isEmpty() && SoloAbiertos(m.captured(2), historia)) continue;
            // A scan through an index reads the index's own table.
            const QString deIndice = m.captured(2).isEmpty() ? QString() : TablaDelIndice(m.captured(2));
            const QString tabla = deIndice.isEmpty() ? TablaDe(m.captured(1), s.sql) : deIndice;
            if (kTablasGrandes.contains(tabla)) r << linea + QStringLiteral(" | ") + s.sql;
        }
    }
    return r;
}

bool HayTransaccion(const QVector<Sentencia>& sentencias) {
    return std::any_of(sentencias.cbegin(), sentencias.cend(), [](const Sentencia& s) {
        const QString t = s.sql.trimmed().toUpper();
        return t.startsWith(QStringLiteral("BEGIN")) || t.startsWith(QStringLiteral("SAVEPOINT")) ||
               t.startsWith(QStringLiteral("INSERT")) || t.startsWith(QStringLiteral("UPDATE")) || t.startsWith(QStringLiteral("DELETE"));
    });
}

// A file with a bit of everything over the period the reads ask for,
// including an invoice whose date no period can place, and a party of each
// kind a report can require.
struct Planta {
    int cliente = 0;
    QString vendedor, nombreCliente, proveedor, chofer, placas;
    Historia historia;
};
Planta Siembro() {
    Planta p;
    p.vendedor = QStringLiteral("VENDEDOR DE PRUEBA");
    p.nombreCliente = QStringLiteral("CLIENTE DE PRUEBA");
    p.proveedor = QStringLiteral("PROVEEDOR DE PRUEBA");
    p.chofer = QStringLiteral("CHOFER DE PRUEBA");
    p.placas = QStringLiteral("PRB1");
    const int vendedor = AgregarVendedor(p.vendedor);
    p.cliente = AgregarCliente({.nombre = p.nombreCliente, .vendedor = vendedor});
    const int proveedor = AgregarProveedor({.nombre = p.proveedor});
    const int chofer = AgregarChofer(p.chofer, QStringLiteral("V-1"));
    const int vehiculo = AgregarVehiculo({.placas = p.placas});
    const int f = AgregarFactura({.cliente = p.cliente, .fecha = QDate(2024, 3, 5), .lineas = {{.kilos = 100, .precio = 2}}});
    AgregarFactura({.cliente = p.cliente, .fecha = QDate(2024, 3, 6), .lineas = {{.kilos = 10, .precio = 2}}});
    Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Ventas SET Fecha = '2024-02-30' WHERE Código = ?"), {f});
    AgregarAbono({.venta = f, .monto = 50, .fecha = QDate(2024, 3, 6)});
    AgregarNotaDebito({.venta = f, .monto = 5, .fecha = QDate(2024, 3, 6)});
    const int pedido = AgregarPedido({.cliente = p.cliente, .fecha = QDate(2024, 3, 6), .vendedor = vendedor, .pesado = true,
                                      .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 12000});
    AgregarTicket({.pedido = pedido, .pedidoDetalle = LineasDePedido(pedido).value(0), .chofer = chofer, .vehiculo = vehiculo,
                   .pesoInicial = 12000, .pesoFinal = 30000, .fecha = QDate(2024, 3, 6)});
    const int r = AgregarRecepcion({.proveedor = proveedor, .chofer = chofer, .vehiculo = vehiculo, .fecha = QDate(2024, 3, 6),
                                    .pesoInicial = 30000, .pesoFinal = 12000});
    AgregarTicket({.recepcion = r, .proveedor = proveedor, .chofer = chofer, .vehiculo = vehiculo, .fecha = QDate(2024, 3, 6)});
    AgregarAbonoPrevio(p.cliente, 20, QDate(2024, 3, 4));
    // The history: documents of the period paid off on their day or
    // annulled, a credit note, a prior payment already assigned.
    const QDate dia(2024, 3, 7);
    for (const bool anulada : {false, true}) {
        const int v = AgregarFactura({.cliente = p.cliente, .fecha = dia, .anulada = anulada, .cancelada = !anulada,
                                      .lineas = {{.kilos = 10, .precio = 2}}});
        p.historia[QStringLiteral("Ventas")] << v;
        p.historia[QStringLiteral("NotaDébitoVenta")]
            << AgregarNotaDebito({.venta = v, .monto = 5, .fecha = dia, .anulada = anulada, .cancelada = !anulada});
    }
    p.historia[QStringLiteral("NotaCréditoVenta")] << Insertar(Conexion(BD::Principal),
                                                              QStringLiteral("INSERT INTO NotaCréditoVenta (Venta, Fecha, Número, Monto) "
                                                                             "VALUES (?, ?, '00000001', 5)"),
                                                              {f, TextoDia(dia)});
    p.historia[QStringLiteral("AbonoPrevioVenta")] << AgregarAbonoPrevio(p.cliente, 20, dia, AgregarAbono({.venta = f, .monto = 20, .fecha = dia}));
    return p;
}

void Procesar() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

class PruebaLecturasPorIndice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(AlAbrir)); }
    void cleanupTestCase() { sqlite3_reset_auto_extension(); }

    // The reads without a window of their own: the start-up check, the
    // invoices and documents no period can place, a day's invoice list.
    void lecturasSinRecorrerTablas_data() {
        QTest::addColumn<QString>("operacion");
        for (const char* n : {"revisión de arranque", "facturas sin fecha, serie general", "facturas sin fecha, todas",
                              "facturas sin fecha de un cliente", "documentos sin fecha del libro", "lista de facturas de un día"})
            QTest::newRow(n) << QString::fromUtf8(n);
    }
    void lecturasSinRecorrerTablas() {
        QFETCH(QString, operacion);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const Planta p = Siembro();
        MensajesGuionados m;
        const QMap<QString, std::function<void()>> operaciones{
            {QStringLiteral("revisión de arranque"), [] { RevisoEscriturasPartidas(); }},
            {QStringLiteral("facturas sin fecha, serie general"),
             [] { QCOMPARE(FacturasSinFecha({SerieFacturas::General, 0, kAhora.date(), kAhora.date()}).size(), 1); }},
            {QStringLiteral("facturas sin fecha, todas"), [] { FacturasSinFecha({SerieFacturas::Todas, 0, kAhora.date(), kAhora.date()}); }},
            {QStringLiteral("facturas sin fecha de un cliente"),
             [&p] { QCOMPARE(FacturasSinFecha({SerieFacturas::Local, p.cliente, kAhora.date(), kAhora.date()}).size(), 0); }},
            {QStringLiteral("documentos sin fecha del libro"), [] { QCOMPARE(DocumentosSinFecha().size(), 1); }},
            {QStringLiteral("lista de facturas de un día"),
             [] { ListoFacturas({SerieFacturas::General, 0, QDate(2024, 3, 6), QDate(2024, 3, 6)}); }},
        };
        const QVector<Sentencia> rastro = Rastreo(operaciones.value(operacion));
        QVERIFY(!rastro.isEmpty());
        const QStringList recorridos = Recorridos(rastro, p.historia);
        QVERIFY2(recorridos.isEmpty(), qPrintable(recorridos.join(QLatin1Char('\n'))));
    }

    // Every report of the catalogue, as the report dialog runs it, in each
    // series (pending rows only in the "Todas" run): its staging, the
    // engine's reading, the workbook of the sales ledger and the invoice
    // list of number 11.
    void reportesSinRecorrerTablas_data() {
        QTest::addColumn<int>("numero");
        for (int n = 1; EntradaReporte(n); ++n) QTest::addRow("%d", n) << n;
    }
    void reportesSinRecorrerTablas() {
        QFETCH(int, numero);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Planta p = Siembro();
        Sesion.PuedeImprimirLocales = true;
        MensajesGuionados m;
        ReportesGrabados reportes;
        const AbridorEscritorio anterior = FijarAbridorEscritorio([](const QString&) { return true; });
        QObject ventana;
        AnilloReportes anillo(&ventana);
        const EntradaCatalogo& entrada = *EntradaReporte(numero);
        const FinCorrida esperado = entrada.clase == ClaseReporte::Facturas      ? FinCorrida::Grilla
                                    : entrada.clase == ClaseReporte::Exportacion ? FinCorrida::Exportacion
                                                                                 : FinCorrida::Reporte;
        for (const int opcion : {int(kGeneral), int(kTodas), int(kLocal)}) {
            EleccionReporte e;
            e.numero = numero;
            e.desde = QDate(2024, 3, 1);
            e.hasta = QDate(2024, 3, 9);
            e.opcion = opcion;
            e.pendientes = opcion == kTodas;
            ElijoParte(e, {p.vendedor, p.nombreCliente, p.chofer, p.placas, p.proveedor});
            FinCorrida fin{};
            const QVector<Sentencia> rastro = Rastreo([&] {
                fin = CorroReporte(e, anillo);
                // The dialog opens the invoices of number 11 in the grid viewer.
                if (fin == FinCorrida::Grilla) {
                    const ConsultaFacturas f = FacturasDelPeriodo(opcion, e.desde, e.hasta);
                    Filas(Conexion(BD::Principal), f.sql, f.valores);
                }
            });
            QCOMPARE(fin, esperado);
            QVERIFY(!rastro.isEmpty());
            const QStringList recorridos = Recorridos(rastro, p.historia);
            QVERIFY2(recorridos.isEmpty(), qPrintable(QStringLiteral("serie %1\n").arg(opcion) + recorridos.join(QLatin1Char('\n'))));
            // The reports that read the fixture's rows through a saved query
            // or their staging did read them.
            if (opcion == kTodas && QVector<int>{15, 28, 30, 31}.contains(numero)) {
                QVERIFY(!reportes.corridas.isEmpty());
                QVERIFY(reportes.Ultima().filas > 0);
            }
        }
        FijarAbridorEscritorio(anterior);
    }

    // Every window and dialog the main window's menus open, as it opens and
    // refreshes its list for the first time (a pick dialog's list filled),
    // with the scripted dialogs refused once shown.
    void ventanasSinRecorrerTablas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Planta p = Siembro();
        MensajesGuionados m;
        ReportesGrabados reportes;
        RegistrarTodasLasVentanas();
        QStringList abiertas;
        ModalGuionado guion([&abiertas](QDialog& d) {
            if (EntraPrimerUsuario(d)) return int(QDialog::Accepted);
            d.show();
            Procesar();
            if (auto* b = dynamic_cast<frmBuscador*>(&d); b && b->FilasListadas() == 0) {
                b->LlenoLista();
                Procesar();
            }
            abiertas << d.objectName();
            d.hide();
            return int(QDialog::Rejected);
        });
        frmMain principal;
        principal.showMaximized();
        Procesar();
        TodosLosDerechos();
        for (const QString& n : principal.NombresEntradas()) {
            QAction* a = principal.Entrada(n);
            if (!a || a->menu() || n == QLatin1String("mnuSistSalir") || n == QLatin1String("mnuCerrarSesion")) continue;
            const QVector<Sentencia> rastro = Rastreo([&] {
                a->setEnabled(true);
                a->trigger();
                Procesar();
                for (QMdiSubWindow* marco : principal.Area()->subWindowList())
                    if (marco->widget()) abiertas << marco->widget()->objectName();
            });
            const QStringList recorridos = Recorridos(rastro, p.historia);
            QVERIFY2(recorridos.isEmpty(), qPrintable(n + QLatin1Char('\n') + recorridos.join(QLatin1Char('\n'))));
            principal.Area()->closeAllSubWindows();
            Procesar();
        }
        abiertas.removeDuplicates();
        qInfo().noquote() << "Ventanas abiertas:" << abiertas.join(u", ");
        for (const char* v : {"frmBuscarPedido", "frmImprimirPedido", "frmAnularPedido", "frmImprimirFactura", "frmImprimirNotaDébito",
                              "frmCuentasPorCobrar", "frmRegistroEntrada", "frmRegProducción", "frmMonitorRomana", "frmParámetros",
                              "frmClientes", "frmVehiculos"})
            QVERIFY2(abiertas.contains(QString::fromUtf8(v)), v);
        principal.close();
        Procesar();
        LimpiarRegistro();
    }

    // The start-up check that finds nothing opens no transaction and writes
    // nothing, so other stations never wait for it; one that finds a split
    // repairs it under its transaction.
    void revisionSinHallazgosNoBloquea() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        MensajesGuionados m;
        const int cli = AgregarCliente();
        const int o = AgregarPedido({.cliente = cli, .fecha = kAhora.date().addDays(-2), .numero = 41});
        const int f = AgregarFactura({.cliente = cli, .fecha = kAhora.date().addDays(-2), .lineas = {{.kilos = 10, .precio = 2}}});
        QVector<Sentencia> rastro = Rastreo([] { QCOMPARE(RevisoEscriturasPartidas().reparadas, QStringList()); });
        QVERIFY(!HayTransaccion(rastro));

        // The invoice of the order, saved while the order's mark was lost.
        Ejecutar(Conexion(BD::Principal),
                 QStringLiteral("UPDATE Ventas SET CódigoSincronización = ?, CampoTextoAdic01 = '00000041', ModeloFactura = Código "
                                "WHERE Código = ?"),
                 {o, f});
        RevisionPartidas r;
        rastro = Rastreo([&r] { r = RevisoEscriturasPartidas(); });
        QCOMPARE(r.reparadas.size(), 1);
        QVERIFY(HayTransaccion(rastro));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Facturado FROM PedidoCliente WHERE Código = ?"), {o}).toInt(), 1);
        QVERIFY(!HayTransaccion(Rastreo([] { QCOMPARE(RevisoEscriturasPartidas().reparadas, QStringList()); })));
    }

    // While repeated active order numbers refuse their unique index, the
    // finding is remembered: the next openings look at those numbers and at
    // the orders added since, never at every order, still name a new clash,
    // and write nothing while nothing changed. Once the clash is gone the
    // index is made and the finding forgotten.
    void repetidosRecordados() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        QSqlDatabase mod = Conexion(BD::Modulo);
        Ejecutar(mod, QStringLiteral("DROP INDEX PedidoCliente_NúmeroActivo"));
        Ejecutar(mod, QStringLiteral("DELETE FROM PasosEsquema WHERE Paso = 9"));
        const int cli = AgregarCliente();
        const int a = AgregarPedido({.cliente = cli, .numero = 7});
        AgregarPedido({.cliente = cli, .numero = 7});
        AgregarPedido({.cliente = cli, .numero = 8});

        ResultadoPasos r = AplicoPasos(mod, BD::Modulo);
        QCOMPARE(r.avisos.size(), 1);
        QVERIFY2(r.avisos.first().contains(QStringLiteral("00000007")), qPrintable(r.avisos.first()));

        QVector<Sentencia> rastro = Rastreo([&] { r = AplicoPasos(mod, BD::Modulo); });
        QCOMPARE(r.avisos.size(), 1);
        QVERIFY2(r.avisos.first().contains(QStringLiteral("00000007")), qPrintable(r.avisos.first()));
        QStringList recorridos = Recorridos(rastro);
        QVERIFY2(recorridos.isEmpty(), qPrintable(recorridos.join(QLatin1Char('\n'))));
        QVERIFY(!HayTransaccion(rastro));

        // A new order that repeats number 8 is named too.
        const int d = AgregarPedido({.cliente = cli, .numero = 8});
        rastro = Rastreo([&] { r = AplicoPasos(mod, BD::Modulo); });
        QVERIFY2(r.avisos.first().contains(QStringLiteral("00000007, 00000008")), qPrintable(r.avisos.first()));
        recorridos = Recorridos(rastro);
        QVERIFY2(recorridos.isEmpty(), qPrintable(recorridos.join(QLatin1Char('\n'))));

        Ejecutar(mod, QStringLiteral("UPDATE PedidoCliente SET Anulado = 1 WHERE Código IN (?, ?)"), {a, d});
        r = AplicoPasos(mod, BD::Modulo);
        QCOMPARE(r.avisos, QStringList());
        QCOMPARE(r.hechos, QVector<int>{9});
        QCOMPARE(Valor(mod, QStringLiteral("SELECT count(*) FROM PasosEsquema WHERE Paso < 0")).toInt(), 0);
    }
};

QTEST_MAIN(PruebaLecturasPorIndice)
#include "test_lecturas_por_indice.moc"
