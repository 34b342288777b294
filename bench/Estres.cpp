// Four stations writing and a fifth running reports, at once, on one copy
// of the generated files: how many saves failed, the longest wait of a save,
// and the books checked with independent SQL afterwards.
//
//   halvenda-estres --datos CARPETA [--segundos N] [--wal] [--escritores N] [--sin-aviso]
//
// The parent makes the working copy (its main file in WAL with --wal),
// starts the processes (each this program with --rol), waits for them and
// checks the files. A writer, in a loop, weighs a bulk line of an
// authorized order of its share (order code modulo the writers), takes a
// raw-material or bulk reception from its new row to its exit weighing,
// invoices a weighed order of its share (when those run out, creates,
// authorizes, weighs and invoices a new order instead) and books a prior
// payment of a client of its share, each through the program's own
// functions, one save at a time; the reporter runs
// the stagings of reports 8, 25 and 26 over a year and the sales-ledger
// workbook of a month in a loop. A refusal of a conflicting write (a control
// number another station took meanwhile) is counted apart: the clerk is told
// and repeats, as the writer does. Every process waits for a lock as the
// program's windows do, without end (a notice that never answers Cancelar),
// and times each save; the reporter runs under a stop it never asks, as the
// report dialog's runs do. A failure's line names its step and the engine's
// code. Exit status 0 when no save failed and the books
// hold.
#include "BancoReportes.h"

#include "invoicing/Facturacion.h"
#include "orders/Pedidos.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/EsperaGuardado.h"
#include "reports/LibroVentas.h"
#include "receivables/AbonoEnCurso.h"
#include "receptions/Recepciones.h"
#include "receivables/CargaLibro.h"
#include "receivables/LibroCuentas.h"
#include "receivables/PosteoAbonos.h"
#include "platform/serie/Reloj.h"
#include "weighing/AperturaPesaje.h"
#include "weighing/AutorizacionCarga.h"
#include "weighing/OperacionesPesaje.h"
#include "weighing/Pesaje.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTextStream>
#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The notice of a process with no clerk: it never cancels, and times how
// long it stayed shown (the wait past the quiet 250 ms). As the screen's,
// it shows on the window's thread alone: a thread working for a run waits
// under the run's stop instead.
class AvisoSinFin final : public AvisoEspera {
public:
    bool Disponible() override { return QThread::currentThread() == QCoreApplication::instance()->thread(); }
    void Mostrar(const QString&) override {
        ++avisos;
        desde.start();
    }
    bool Cancelado() override { return false; }
    void Ocultar() override { avisoMaxMs = std::max(avisoMaxMs, desde.elapsed()); }
    long long avisos = 0;
    qint64 avisoMaxMs = 0;
    QElapsedTimer desde;
};

// With --sin-aviso no notice is put: the bounded wait of a process with no
// window, as every save had before the notice (for comparison).
bool g_sinAviso = false;
AvisoEspera* PongoAviso(AvisoSinFin& a) { return g_sinAviso ? nullptr : FijarAvisoEspera(&a); }

struct Cuenta {
    long long hechos = 0, fallidos = 0, rechazados = 0, avisos = 0, previos = 0;
    qint64 esperaMaxMs = 0, avisoMaxMs = 0;
    QStringList fallas, textosRechazo;
};

void Imprimo(const QString& rol, const Cuenta& c) {
    std::printf("RESULTADO %s hechos=%lld fallidos=%lld rechazados=%lld avisos=%lld espera_max_ms=%lld aviso_max_ms=%lld previos=%lld\n",
                qPrintable(rol), c.hechos, c.fallidos, c.rechazados, c.avisos, static_cast<long long>(c.esperaMaxMs),
                static_cast<long long>(c.avisoMaxMs), c.previos);
    for (const QString& f : c.fallas.mid(0, 5)) std::printf("FALLA %s %s\n", qPrintable(rol), qPrintable(f));
    for (const QString& f : c.textosRechazo.mid(0, 2)) std::printf("RECHAZO %s %s\n", qPrintable(rol), qPrintable(f));
    std::fflush(stdout);
}

// A write refused because another station changed what it read (a number
// taken meanwhile, a line weighed elsewhere): the program's right answer
// to a conflict, which the clerk sees and repeats; not a failed save.
bool EsRechazo(const ErrorBD& e) {
    const int codigo = e.Numero() & 0xFF;
    return codigo != SQLITE_BUSY && codigo != SQLITE_LOCKED && !EsFallaDeArchivo(e) &&
           !e.Descripcion().contains(QStringLiteral("está siendo usada"));
}

// Runs one save, timing it (the wall time of the whole save, its waits
// included); a failure is counted with its message.
// The engine's own account of the last busy statement of this process (its
// SQL text and code), which the program's message does not carry.
// The log comes from any thread of the process (a commit or a read off the
// window's thread).
std::mutex g_mutexOcupado;
QString g_ultimoOcupado;

void LogMotor(void*, int codigo, const char* texto) {
    const int primario = codigo & 0xFF;
    if (primario != SQLITE_BUSY && primario != SQLITE_LOCKED) return;
    const std::lock_guard<std::mutex> l(g_mutexOcupado);
    g_ultimoOcupado = QStringLiteral("[motor %1] %2").arg(codigo).arg(QString::fromUtf8(texto));
}

QString UltimoOcupado(bool borro) {
    const std::lock_guard<std::mutex> l(g_mutexOcupado);
    QString t = g_ultimoOcupado;
    if (borro) g_ultimoOcupado.clear();
    return t;
}

template <typename F>
bool Guardo(Cuenta& c, const QString& paso, F&& f) {
    QElapsedTimer t;
    t.start();
    UltimoOcupado(true);
    bool hecho = false;
    try {
        f();
        ++c.hechos;
        hecho = true;
    } catch (const ErrorBD& e) {
        if (EsRechazo(e)) {
            ++c.rechazados;
            c.textosRechazo << e.Descripcion();
        } else {
            ++c.fallidos;
            c.fallas << QStringLiteral("%1 (código %2, tras %3 ms) %4 %5")
                            .arg(paso)
                            .arg(e.Numero())
                            .arg(t.elapsed())
                            .arg(e.Descripcion(), UltimoOcupado(false));
        }
    }
    c.esperaMaxMs = std::max(c.esperaMaxMs, t.elapsed());
    return hecho;
}

int Escritor(int numero, int escritores, int segundos) {
    AvisoSinFin aviso;
    PongoAviso(aviso);
    Cuenta c;
    const QVector<QSqlRecord> pedidos = Filas(
        ConexionConjunta(),
        QStringLiteral("SELECT Código FROM modulo.PedidoCliente WHERE Pesado = 1 AND Autorizado = 1 AND Facturado = 0 AND Anulado = 0 "
                       "AND Local = 0 AND NOT (ifnull(NoImprimir, 0) <> 0 AND abs(ifnull(Diferencia, 0)) > 30) AND Código % ? = ? "
                       "ORDER BY Código"),
        {escritores, numero});
    // The bulk lines still to weigh of the authorized orders of its share.
    const QVector<QSqlRecord> lineas = Filas(
        ConexionConjunta(),
        QStringLiteral("SELECT d.Pedido, d.Código, d.Producto, d.CantidadDecimal FROM modulo.PedidoClienteDetalle d "
                       "JOIN modulo.PedidoCliente p ON p.Código = d.Pedido WHERE p.TieneGranel = 1 AND p.PesadoGranel = 0 "
                       "AND p.Pesado = 0 AND p.Autorizado = 1 AND p.Facturado = 0 AND p.Anulado = 0 AND p.Local = 0 AND d.Cantidad = 0 "
                       "AND p.Código % ? = ? AND NOT EXISTS (SELECT 1 FROM modulo.TicketRomana t WHERE t.PedidoDetalle = d.Código) "
                       "ORDER BY d.Pedido, d.Código"),
        {escritores, numero});
    QElapsedTimer reloj;
    reloj.start();
    int siguienteLinea = 0;
    auto peso = [&] {
        if (siguienteLinea >= lineas.size()) return;
        const QSqlRecord& l = lineas[siguienteLinea++];
        // The weighing window's state as it opens the order now.
        const auto p = Fila(ConexionConjunta(),
                            QStringLiteral("SELECT Cliente, Chofer, Vehiculo, HoraFinal, ContadorItemPesado, PesoFinal "
                                           "FROM modulo.PedidoCliente WHERE Código = ?"),
                            {l.value(0)});
        if (!p) return;
        EstadoPesaje e;
        e.pedido = l.value(0).toLongLong();
        e.cliente = p->value(0).toLongLong();
        e.chofer = p->value(1).toLongLong();
        e.vehiculo = p->value(2).toLongLong();
        e.horaFinal = MomentoDeTexto(p->value(3).toString());
        e.contadorItemPesado = p->value(4).toLongLong();
        LineaGranel g;
        g.linea = l.value(1).toLongLong();
        g.producto = l.value(2).toLongLong();
        g.pesoAnterior = p->value(5).toDouble();
        g.peso = g.pesoAnterior + l.value(3).toDouble();
        Guardo(c, QStringLiteral("pesaje"), [&] { PesoLineaGranel(e, g, Ahora()); });
    };
    // A client of its share with its ledger loaded, for the prior payments
    // (a write that never runs out).
    const std::int32_t cliente = Valor(Conexion(BD::Principal),
                                       QStringLiteral("SELECT min(Código) FROM Clientes WHERE Código % ? = ?"), {escritores, numero})
                                     .toInt();
    LibroCuentas libro;
    OpcionesLibro o;
    o.cliente = cliente;
    o.hoy = Hoy();
    if (!MontoCuentasPorCobrar(libro, o)) FallaBanco(QStringLiteral("No se pudo leer el libro del cliente %1.").arg(cliente));
    // The masters a reception points at, one of each of its share.
    auto codigoDe = [&](BD bd, const QString& tabla) {
        const qint64 codigo = Valor(Conexion(bd),
                                    QStringLiteral("SELECT \"Código\" FROM %1 ORDER BY \"Código\" LIMIT 1 OFFSET ?").arg(tabla), {numero})
                                  .toLongLong();
        if (codigo <= 0) FallaBanco(QStringLiteral("Los datos no tienen filas en %1.").arg(tabla));
        return codigo;
    };
    const qint64 proveedor = codigoDe(BD::Principal, QStringLiteral("Proveedores"));
    const qint64 producto = codigoDe(BD::Principal, QStringLiteral("Productos"));
    const qint64 chofer = codigoDe(BD::Modulo, QStringLiteral("Choferes"));
    const qint64 vehiculo = codigoDe(BD::Modulo, QStringLiteral("\"Vehículos\""));
    const qint64 lugar = codigoDe(BD::Modulo, QStringLiteral("Lugares"));
    int recepciones = 0;
    // A raw-material or bulk reception as the register takes it: the new
    // row, its supplier, driver, vehicle, place and material, the entry
    // weighing and the exit (ticket and stock entry), each a save of its
    // own that compares the row the register shows. A step that fails
    // leaves the reception where it stopped, as a clerk's would be.
    auto recibo = [&] {
        RecepcionCreada creada;
        if (!Guardo(c, QStringLiteral("recepción nueva"), [&] { creada = CreoRecepcion(1 + recepciones++ % 2); })) return;
        FilaLeida leida = creada.leida;
        const std::pair<CampoRecepcion, qint64> campos[] = {
            {CampoRecepcion::Proveedor, proveedor}, {CampoRecepcion::Chofer, chofer}, {CampoRecepcion::Vehiculo, vehiculo}, {CampoRecepcion::Lugar, lugar}};
        for (const auto& campo : campos)
            if (!Guardo(c, QStringLiteral("recepción dato"), [&] { FijoCampoRecepcion(creada.codigo, campo.first, campo.second, &leida); }))
                return;
        if (!Guardo(c, QStringLiteral("recepción material"), [&] { CambioMaterial(creada.codigo, producto, &leida); })) return;
        // Kilograms with grams, so the stock entry's rounding is exercised.
        const double entrada = 20000 + (recepciones * 37) % 15000 + 0.5;
        const double salida = 9000 + (recepciones * 13) % 3000 + 0.25;
        if (!Guardo(c, QStringLiteral("recepción entrada"), [&] { GuardoPesoEntrada(creada.codigo, entrada, Ahora(), &leida); })) return;
        Guardo(c, QStringLiteral("recepción salida"), [&] { CompletoRecepcion(creada.codigo, salida, Ahora(), &leida); });
    };
    // Another station may take the proposed control number first: the
    // clerk is told and confirms the next proposal, as here.
    auto facturo = [&](qint64 pedido) {
        for (int intento = 0; intento < 5; ++intento) {
            const long long rechazos = c.rechazados;
            Guardo(c, QStringLiteral("factura"), [&] {
                DatosFacturacion d;
                d.control = PropuestaControlFactura();
                d.controlPropuesto = d.control;
                const ResultadoFacturacion r = CreoDocumento(PedidoAFacturar{pedido, false}, d);
                if (r.bloqueado) throw ErrorBD(QStringLiteral("pedido %1 bloqueado").arg(pedido));
            });
            if (c.rechazados == rechazos) break;
        }
    };
    // When the files' orders to invoice run out: a new order of one bulk
    // line for a client of its share, through the order window's save, the
    // load authorization with the empty truck, the weighing window's bulk
    // line and confirmation, and the invoice, as the clerks at each window
    // do it one after another.
    const qint64 clientePedido = Valor(Conexion(BD::Principal),
                                       QStringLiteral("SELECT min(\"Código\") FROM Clientes WHERE Inactivo = 0 AND \"Código\" % ? = ?"),
                                       {escritores, numero})
                                     .toLongLong();
    const qint64 granel = Valor(Conexion(BD::Principal),
                                QStringLiteral("SELECT min(\"Código\") FROM Productos WHERE \"Categoría\" = 2 AND Unidad = 1 AND Inhabilitado = 0"))
                              .toLongLong();
    if (clientePedido <= 0 || granel <= 0) FallaBanco(QStringLiteral("Los datos no tienen un cliente activo o un producto a granel."));
    int nuevos = 0;
    auto despacho = [&] {
        ++nuevos;
        ContenidoPedido datos;
        datos.Cliente = static_cast<std::int32_t>(clientePedido);
        datos.Fecha = Hoy();
        datos.NumeroMostrado = LeoNumeroPedido() + 1;
        const qint64 kilos = 4000 + (nuevos * 53) % 20000;
        datos.Filas = {{static_cast<std::int32_t>(granel), 0, kilos * 1000, LoteProducto::DeKilos(1), std::nullopt}};
        PedidoCreado creado;
        if (!Guardo(c, QStringLiteral("pedido nuevo"), [&] {
                if (!CreoPedido(datos, &creado)) throw ErrorBD(MensajesMostrados().join(QLatin1Char(' ')));
            }))
            return;
        const double tara = 9000 + (nuevos * 7) % 4000;
        if (!Guardo(c, QStringLiteral("autorización"), [&] {
                DatosAutorizacion a;
                a.pedido = creado.CodigoRegistro;
                a.cliente = clientePedido;
                a.chofer = chofer;
                a.vehiculo = vehiculo;
                a.gramosIniciales = static_cast<qint64>(tara) * 1000;
                a.fechaCarga = Hoy();
                const QString rechazo = GuardoAutorizacion(a);
                if (!rechazo.isEmpty()) throw ErrorBD(rechazo);
            }))
            return;
        const FilaPedidoPesaje fila{creado.CodigoRegistro, Hoy().toString(QStringLiteral("dd/MM/yyyy")), NumeroTicket(creado.Numero), {}, {}};
        PesajeAbierto g;
        if (!Guardo(c, QStringLiteral("pesaje nuevo"), [&] {
                g = LeoPesajePedido(true, fila);
                if (!g.error.isEmpty()) throw ErrorBD(g.error);
                if (g.filas.size() != 1) throw ErrorBD(QStringLiteral("el pedido %1 abre %2 líneas").arg(creado.Numero).arg(g.filas.size()));
                EstadoPesaje e{g.pedido, g.cliente, g.elChofer.toLongLong(), g.elVehiculo.toLongLong(), 0, g.esLocal, g.horaFinal,
                               g.contadorItemPesado};
                const QStringList& celdas = g.filas[0].celdas;
                const TicketGranel t = PesoLineaGranel(
                    e, {celdas[ColPesaje::Linea].toLongLong(), celdas[ColPesaje::Producto].toLongLong(), g.pesoFinal, g.pesoFinal + double(kilos)},
                    Ahora());
                e.contadorItemPesado = t.contador;
                DatosConfirmacion parte;
                parte.esGranel = true;
                parte.estado = e;
                parte.momento = Ahora();
                if (!ConfirmoCarga(parte).pedidoFuePesado) throw ErrorBD(QStringLiteral("el pedido %1 no quedó pesado").arg(creado.Numero));
            }))
            return;
        facturo(creado.CodigoRegistro);
    };
    int siguientePedido = 0;
    while (reloj.elapsed() < qint64(segundos) * 1000) {
        peso();
        recibo();
        if (siguientePedido < pedidos.size()) facturo(pedidos[siguientePedido++].value(0).toLongLong());
        else despacho();
        Guardo(c, QStringLiteral("abono previo"), [&] {
            AbonoEnCurso a;
            a.Reinicio(Hoy());
            a.ElMonto = Dinero::EnCentavos(12345);
            a.ElNumero = QStringLiteral("E%1").arg(numero);
            a.ElBanco = QStringLiteral("Banco Uno");
            a.ElMedio = 1;
            a.ElTipo = kAbonoPago;
            GuardoAbonoPrevio(libro, a, cliente, 1, Hoy());
            ++c.previos;
        });
    }
    c.avisos = aviso.avisos;
    c.avisoMaxMs = aviso.avisoMaxMs;
    FijarAvisoEspera(nullptr);
    Imprimo(QStringLiteral("escritor%1").arg(numero), c);
    return 0;
}

int Reportero(int segundos) {
    AvisoSinFin aviso;
    PongoAviso(aviso);
    // The report dialog's stop, which this clerk never asks.
    std::optional<ParadaFunciones> parada;
    if (!g_sinAviso) parada.emplace([] { return false; });
    Cuenta c;
    QElapsedTimer reloj;
    reloj.start();
    // A year of each report, the workbook of a month.
    const QDate desde = Hoy().addYears(-1);
    while (reloj.elapsed() < qint64(segundos) * 1000) {
        for (const int numero : {8, 25, 26}) {
            Guardo(c, QStringLiteral("reporte %1").arg(numero), [&] {
                PreparoReporte(BancoReportes::Entrada(numero), BancoReportes::Eleccion(numero, desde), AmbitoDe(kGeneral, true));
            });
        }
        Guardo(c, QStringLiteral("libro de ventas"), [&] {
            QStringList avisos;
            const QVector<QVariantList> filas = FilasLibroVentas(Hoy().addMonths(-1), Hoy(), {}, &avisos);
            const QString ruta = QDir(CarpetaTrabajo()).filePath(QStringLiteral("libro-estres.xlsx"));
            QFile::remove(ruta);
            const QString falla = EscriboLibroVentas(ruta, filas, {}, &avisos);
            if (!falla.isEmpty()) throw ErrorBD(falla);
        });
    }
    c.avisos = aviso.avisos;
    c.avisoMaxMs = aviso.avisoMaxMs;
    FijarAvisoEspera(nullptr);
    Imprimo(QStringLiteral("reportes"), c);
    return 0;
}

// ------------------------------------------------------------------ checks

long long Numero(sqlite3* h, const char* sql) {
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

QString Texto(sqlite3* h, const char* sql) {
    sqlite3_stmt* st = nullptr;
    QString t;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return t;
}

// The books, read with SQL of their own on a raw connection: each file
// sound, every general invoice number and control number written during
// the run unique and without gaps after the numbers before it, every
// invoiced order pointing at a live document with its lines.
int CompruebaLibros(const QString& principal, const QString& modulo, long long ventaAntes, long long ticketAntes, long long previoAntes,
                    long long previos, long long recepcionAntes) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(principal.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(h, qPrintable(QStringLiteral("ATTACH DATABASE '%1' AS modulo").arg(QString(modulo).replace(QLatin1Char('\''), QStringLiteral("''")))),
                 nullptr, nullptr, nullptr);
    int malos = 0;
    auto caso = [&](const char* que, bool bien, const QString& detalle = QString()) {
        std::printf("%s %s %s\n", bien ? "BIEN" : "MAL ", que, qPrintable(detalle));
        if (!bien) ++malos;
    };
    const QString integridad = Texto(h, "PRAGMA main.integrity_check");
    caso("integridad del archivo principal", integridad == QLatin1String("ok"), integridad);
    const QString integridadModulo = Texto(h, "PRAGMA modulo.integrity_check");
    caso("integridad del archivo del módulo", integridadModulo == QLatin1String("ok"), integridadModulo);
    const std::string desde = std::to_string(ventaAntes);
    const std::string nuevas = "FROM main.Ventas WHERE Código > " + desde + " AND Local = 0 AND Código = ModeloFactura";
    const long long documentos = Numero(h, ("SELECT count(*) " + nuevas).c_str());
    const long long facturas = Numero(h, ("SELECT count(DISTINCT Factura) " + nuevas).c_str());
    const long long huecoFactura = Numero(h, ("SELECT max(Factura) - min(Factura) + 1 " + nuevas).c_str());
    caso("documentos escritos", documentos >= 0, QString::number(documentos));
    caso("números de factura únicos y sin huecos", documentos == 0 || (facturas == documentos && huecoFactura == documentos),
         QStringLiteral("%1 documentos, %2 números, de punta a punta %3").arg(documentos).arg(facturas).arg(huecoFactura));
    const long long controles = Numero(h, ("SELECT count(DISTINCT Control) " + nuevas).c_str());
    const long long huecoControl = Numero(h, ("SELECT max(CAST(Control AS INTEGER)) - min(CAST(Control AS INTEGER)) + 1 " + nuevas).c_str());
    caso("números de control únicos y sin huecos", documentos == 0 || (controles == documentos && huecoControl == documentos),
         QStringLiteral("%1 números, de punta a punta %2").arg(controles).arg(huecoControl));
    const long long repetidas = Numero(h, "SELECT count(*) FROM (SELECT Factura FROM main.Ventas WHERE Local = 0 AND Código = ModeloFactura "
                                          "GROUP BY Factura HAVING count(*) > 1)");
    caso("ninguna factura repetida en el archivo", repetidas == 0, QString::number(repetidas));
    const long long sinDocumento = Numero(
        h, "SELECT count(*) FROM modulo.PedidoCliente p WHERE p.Facturado = 1 AND p.Local = 0 AND NOT EXISTS "
           "(SELECT 1 FROM main.Ventas v WHERE v.Código = p.Venta AND v.CódigoSincronización = p.Código)");
    caso("cada pedido facturado con su documento", sinDocumento == 0, QString::number(sinDocumento));
    const long long sinLineas = Numero(h, ("SELECT count(*) " + nuevas +
                                           " AND NOT EXISTS (SELECT 1 FROM main.VentasDetalles d WHERE d.Venta = Ventas.Código)")
                                              .c_str());
    caso("cada documento nuevo con sus líneas", sinLineas == 0, QString::number(sinLineas));
    // Every document of the run equal to its order: each of its lines the
    // line of the order it names (product, sacks, and for a bulk line the
    // kilograms of its live ticket), and each line of an order invoiced in
    // the run on exactly one line of its documents.
    const long long lineasDistintas = Numero(
        h, ("SELECT count(*) FROM main.VentasDetalles d WHERE d.Venta > " + desde +
            " AND NOT EXISTS (SELECT 1 FROM modulo.PedidoClienteDetalle l WHERE l.\"Código\" = d.\"CódigoSincronización\" "
            "AND l.\"CódigoVenta\" = d.Venta AND l.Producto = d.Producto AND ifnull(l.Cantidad, 0) = ifnull(d.Cantidad, 0) "
            "AND (l.Cantidad > 0 OR abs(d.CantidadDecimal - (SELECT t.PesoFinal - t.PesoInicial FROM modulo.TicketRomana t "
            "WHERE t.PedidoDetalle = l.\"Código\" AND t.Anulado = 0)) < 0.001))")
               .c_str());
    caso("cada línea de factura nueva igual a la línea de su pedido", lineasDistintas == 0, QString::number(lineasDistintas));
    const long long lineasSinFactura = Numero(
        h, ("SELECT count(*) FROM modulo.PedidoClienteDetalle l JOIN modulo.PedidoCliente p ON p.\"Código\" = l.Pedido "
            "WHERE p.Facturado = 1 AND p.Venta > " + desde +
            " AND (SELECT count(*) FROM main.VentasDetalles d WHERE d.Venta IN (p.Venta, ifnull(p.VentaSecundaria, 0)) "
            "AND d.\"CódigoSincronización\" = l.\"Código\") <> 1")
               .c_str());
    caso("cada línea de pedido facturado en una sola línea de sus documentos", lineasSinFactura == 0, QString::number(lineasSinFactura));
    const long long lineasDosTickets = Numero(h, "SELECT count(*) FROM (SELECT PedidoDetalle FROM modulo.TicketRomana WHERE PedidoDetalle > 0 "
                                                 "GROUP BY PedidoDetalle HAVING count(*) > 1)");
    caso("cada línea pesada con un solo ticket", lineasDosTickets == 0, QString::number(lineasDosTickets));
    const std::string tickets = "FROM modulo.TicketRomana WHERE Código > " + std::to_string(ticketAntes) + " AND Local = 0";
    const long long nuevosTickets = Numero(h, ("SELECT count(*) " + tickets).c_str());
    const long long numerosTickets = Numero(h, ("SELECT count(DISTINCT Número) " + tickets).c_str());
    const long long huecoTickets = Numero(h, ("SELECT max(Número) - min(Número) + 1 " + tickets).c_str());
    caso("números de ticket únicos y sin huecos", nuevosTickets == 0 || (numerosTickets == nuevosTickets && huecoTickets == nuevosTickets),
         QStringLiteral("%1 tickets, %2 números, de punta a punta %3").arg(nuevosTickets).arg(numerosTickets).arg(huecoTickets));
    // Every bulk line of a live order that the weighing marked (its
    // position) with exactly one live ticket, and every live ticket of a
    // line on such a line, over the whole file. A dispatch weighing writes
    // no stock movement: the stock leaves with the invoice.
    const long long lineasSinTicket = Numero(
        h, "SELECT count(*) FROM modulo.PedidoClienteDetalle d JOIN modulo.PedidoCliente p ON p.\"Código\" = d.Pedido "
           "WHERE p.Local = 0 AND p.Anulado = 0 AND d.Cantidad = 0 AND d.\"Posición\" > 0 AND (SELECT count(*) FROM modulo.TicketRomana t "
           "WHERE t.PedidoDetalle = d.\"Código\" AND t.Anulado = 0) <> 1");
    caso("cada línea a granel pesada con exactamente un ticket", lineasSinTicket == 0, QString::number(lineasSinTicket));
    const long long ticketsSinLinea = Numero(
        h, "SELECT count(*) FROM modulo.TicketRomana t WHERE t.PedidoDetalle > 0 AND t.Anulado = 0 AND t.Local = 0 AND NOT EXISTS "
           "(SELECT 1 FROM modulo.PedidoClienteDetalle d WHERE d.\"Código\" = t.PedidoDetalle AND d.\"Posición\" > 0)");
    caso("cada ticket de línea sobre una línea pesada", ticketsSinLinea == 0, QString::number(ticketsSinLinea));
    // The receptions of the run: numbers unique and without gaps, each one
    // weighed out (a writer takes each to its end), with exactly one live
    // ticket that names it, and exactly one stock entry of that ticket
    // (named by its code and number, not a production's) whose kilograms
    // are the weighing's whole difference.
    const std::string recepciones = "FROM modulo.Recepciones r WHERE r.\"Código\" > " + std::to_string(recepcionAntes);
    const long long nuevasRecepciones = Numero(h, ("SELECT count(*) " + recepciones).c_str());
    const long long numerosRecepcion = Numero(h, ("SELECT count(DISTINCT r.\"Número\") " + recepciones).c_str());
    const long long huecoRecepcion = Numero(h, ("SELECT max(r.\"Número\") - min(r.\"Número\") + 1 " + recepciones).c_str());
    caso("recepciones escritas", nuevasRecepciones > 0, QString::number(nuevasRecepciones));
    caso("números de recepción únicos y sin huecos",
         nuevasRecepciones == 0 || (numerosRecepcion == nuevasRecepciones && huecoRecepcion == nuevasRecepciones),
         QStringLiteral("%1 números, de punta a punta %2").arg(numerosRecepcion).arg(huecoRecepcion));
    const long long sinTerminar = Numero(h, ("SELECT count(*) " + recepciones +
                                             " AND r.Anulado = 0 AND (ifnull(r.TicketRomana, 0) <= 0 OR ifnull(r.FechaFinal, '') = '')")
                                                .c_str());
    caso("cada recepción pesada a la entrada y a la salida", sinTerminar == 0, QString::number(sinTerminar));
    const long long recepcionSinTicket = Numero(
        h, ("SELECT count(*) " + recepciones +
            " AND r.Anulado = 0 AND r.TicketRomana > 0 AND ((SELECT count(*) FROM modulo.TicketRomana t WHERE t.\"Recepción\" = r.\"Código\" "
            "AND t.Anulado = 0) <> 1 OR NOT EXISTS (SELECT 1 FROM modulo.TicketRomana t WHERE t.\"Código\" = r.TicketRomana "
            "AND t.\"Recepción\" = r.\"Código\" AND t.Anulado = 0))")
               .c_str());
    caso("cada recepción pesada con exactamente un ticket", recepcionSinTicket == 0, QString::number(recepcionSinTicket));
    // The entries of the run's tickets, gathered in one pass over the
    // stock entries (RegistroAux01 carries no index).
    const long long recepcionSinEntrada = Numero(
        h, ("WITH e AS (SELECT RegistroAux01 AS ticket, count(*) AS n, sum(CantidadDecimal) AS kilos, min(\"Observación\") AS obs "
            "FROM main.Entrada WHERE ifnull(\"CódigoSincronización\", 0) = 0 AND RegistroAux01 IN (SELECT TicketRomana " +
            recepciones + " AND r.TicketRomana > 0) GROUP BY RegistroAux01) "
            "SELECT count(*) FROM modulo.Recepciones r JOIN modulo.TicketRomana t ON t.\"Código\" = r.TicketRomana "
            "LEFT JOIN e ON e.ticket = r.TicketRomana WHERE r.\"Código\" > " + std::to_string(recepcionAntes) +
            " AND r.TicketRomana > 0 AND r.Anulado = 0 AND (ifnull(e.n, 0) <> 1 OR e.obs <> printf('%08d', t.\"Número\") "
            "OR abs(e.kilos - abs(r.PesoInicial - r.PesoFinal)) > 0.5)")
               .c_str());
    caso("cada recepción pesada con exactamente una entrada de inventario, de sus kilos", recepcionSinEntrada == 0,
         QString::number(recepcionSinEntrada));
    const long long nuevosPrevios = Numero(h, ("SELECT count(*) FROM main.AbonoPrevioVenta WHERE Código > " + std::to_string(previoAntes)).c_str());
    caso("cada abono previo guardado una vez, ninguno perdido", nuevosPrevios == previos,
         QStringLiteral("%1 guardados, %2 en el archivo").arg(previos).arg(nuevosPrevios));
    sqlite3_close(h);
    return malos;
}

int Padre(const QString& programa, const QString& datos, int segundos, bool wal, int escritores) {
    PreparoEntorno(datos, QStringLiteral(HALVENDA_PLANTILLAS), true);
    if (wal) Ejecutar(Conexion(BD::Principal), QStringLiteral("PRAGMA journal_mode=WAL"));
    const long long ventaAntes = Valor(Conexion(BD::Principal), QStringLiteral("SELECT ifnull(max(Código), 0) FROM Ventas")).toLongLong();
    const long long previoAntes = Valor(Conexion(BD::Principal), QStringLiteral("SELECT ifnull(max(Código), 0) FROM AbonoPrevioVenta")).toLongLong();
    const long long ticketAntes = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT ifnull(max(Código), 0) FROM TicketRomana")).toLongLong();
    const long long recepcionAntes = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT ifnull(max(Código), 0) FROM Recepciones")).toLongLong();
    const QString principal = RutaDe(BD::Principal), modulo = RutaDe(BD::Modulo);
    CerrarConexiones();
    std::vector<std::unique_ptr<QProcess>> hijos;
    auto lanzo = [&](QStringList args) {
        if (g_sinAviso) args << QStringLiteral("--sin-aviso");
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(programa, args);
        hijos.push_back(std::move(p));
    };
    for (int i = 0; i < escritores; ++i)
        lanzo({QStringLiteral("--rol"), QStringLiteral("escritor"), QStringLiteral("--numero"), QString::number(i), QStringLiteral("--escritores"),
               QString::number(escritores), QStringLiteral("--trabajo"), CarpetaTrabajo(), QStringLiteral("--segundos"), QString::number(segundos)});
    lanzo({QStringLiteral("--rol"), QStringLiteral("reportes"), QStringLiteral("--trabajo"), CarpetaTrabajo(), QStringLiteral("--segundos"),
           QString::number(segundos)});
    // The four stations' saves apart from the reporter's steps: "the
    // longest save" is a station's, the longest step the reporter's.
    long long fallidos = 0, hechos = 0, rechazados = 0, previos = 0, pasos = 0, pasosFallidos = 0;
    qint64 esperaMax = 0, avisoMax = 0, pasoMax = 0;
    int salidasMalas = 0;
    for (auto& p : hijos) {
        p->waitForFinished(-1);
        const QString salida = QString::fromUtf8(p->readAllStandardOutput());
        std::printf("%s", qPrintable(salida));
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) ++salidasMalas;
        for (const QString& linea : salida.split(QLatin1Char('\n'))) {
            if (!linea.startsWith(QLatin1String("RESULTADO "))) continue;
            const bool reportes = linea.startsWith(QLatin1String("RESULTADO reportes "));
            for (const QString& campo : linea.split(QLatin1Char(' '))) {
                const qint64 valor = campo.section(QLatin1Char('='), 1).toLongLong();
                if (campo.startsWith(QLatin1String("hechos="))) (reportes ? pasos : hechos) += valor;
                else if (campo.startsWith(QLatin1String("fallidos="))) (reportes ? pasosFallidos : fallidos) += valor;
                else if (campo.startsWith(QLatin1String("rechazados="))) rechazados += valor;
                else if (campo.startsWith(QLatin1String("previos="))) previos += valor;
                else if (campo.startsWith(QLatin1String("espera_max_ms="))) (reportes ? pasoMax : esperaMax) = std::max(reportes ? pasoMax : esperaMax, valor);
                else if (campo.startsWith(QLatin1String("aviso_max_ms="))) avisoMax = std::max(avisoMax, valor);
            }
        }
    }
    double carga[3] = {0, 0, 0};
    if (getloadavg(carga, 3) < 0) carga[0] = carga[1] = -1;
    // A failed report step is a failed save as well: both count in "fallidos".
    std::printf("TOTAL %s%s guardados=%lld fallidos=%lld rechazados=%lld guardado_mas_largo_ms=%lld aviso_mas_largo_ms=%lld "
                "pasos_reporte=%lld pasos_reporte_fallidos=%lld paso_reporte_mas_largo_ms=%lld procesos_mal=%d carga_1min=%.2f carga_5min=%.2f\n",
                wal ? "wal" : "rollback", g_sinAviso ? " sin-aviso" : "", hechos + pasos, fallidos + pasosFallidos, rechazados,
                static_cast<long long>(esperaMax), static_cast<long long>(avisoMax), pasos + pasosFallidos, pasosFallidos,
                static_cast<long long>(pasoMax), salidasMalas, carga[0], carga[1]);
    fallidos += pasosFallidos;
    const int malos = CompruebaLibros(principal, modulo, ventaAntes, ticketAntes, previoAntes, previos, recepcionAntes);
    std::printf("COMPROBACIONES malas=%d\n", malos);
    std::fflush(stdout);
    return fallidos == 0 && malos == 0 && salidasMalas == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Before the engine starts: a busy statement's text goes in the failure's line.
    sqlite3_config(SQLITE_CONFIG_LOG, &LogMotor, nullptr);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString datos, trabajo, rol;
    int segundos = 60, numero = 0, escritores = 4;
    bool wal = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString siguiente = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--datos")) datos = siguiente, ++i;
        else if (a == QLatin1String("--trabajo")) trabajo = siguiente, ++i;
        else if (a == QLatin1String("--rol")) rol = siguiente, ++i;
        else if (a == QLatin1String("--segundos")) segundos = siguiente.toInt(), ++i;
        else if (a == QLatin1String("--numero")) numero = siguiente.toInt(), ++i;
        else if (a == QLatin1String("--escritores")) escritores = std::max(1, siguiente.toInt()), ++i;
        else if (a == QLatin1String("--wal")) wal = true;
        else if (a == QLatin1String("--sin-aviso")) g_sinAviso = true;
    }
    if (rol.isEmpty()) {
        if (datos.isEmpty()) {
            QTextStream(stderr) << "Uso: halvenda-estres --datos CARPETA [--segundos N] [--wal] [--escritores N] [--sin-aviso]\n";
            return 2;
        }
        return Padre(QCoreApplication::applicationFilePath(), datos, segundos, wal, escritores);
    }
    PreparoEntorno(trabajo, QStringLiteral(HALVENDA_PLANTILLAS), false, false);
    return rol == QLatin1String("escritor") ? Escritor(numero, escritores, segundos) : Reportero(segundos);
}
