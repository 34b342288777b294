#include "reports/PreparoPeriodo.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "reports/Preparacion.h"
#include "tables/DiasGuardados.h"

#include <limits>
#include <optional>

// Each staging is one INSERT ... SELECT on the joint connection (the main
// file with the module attached as "modulo"): SQLite joins the period's rows
// with clients or suppliers, sellers, products, drivers and vehicles and
// writes the module's UsosMúltiples directly. A lookup that finds nothing
// leaves its columns Null, as an unset column is. Texts come from the
// functions FuncionesStaging registers, so they are those of TextoDeValor
// and NúmeroDocumento.

namespace {

// One statement being built: its column list, the SELECT's expressions and
// the values bound to them, in the order of the text.
struct Insercion {
    QStringList columnas;
    QStringList expresiones;
    QVariantList valores;

    void Columna(const char* columna, const QString& expresion) {
        columnas << QString::fromUtf8(columna);
        expresiones << expresion;
    }
    void Columna(const char* columna, const char* expresion) { Columna(columna, QString::fromUtf8(expresion)); }
    void Valor(const char* columna, const QVariant& valor) { Valor(QString::fromUtf8(columna), valor); }
    void Valor(const QString& columna, const QVariant& valor) {
        columnas << columna;
        expresiones << QStringLiteral("?");
        valores << valor;
    }
};

// The columns every row of a run carries; `cuenta` is the row's counter.
void Comunes(Insercion& i, const QDate& desde, const QDate& hasta, const QString& cuenta, const QString& hora) {
    i.Valor("Código", Sesion.UltimoCodigo);
    i.Valor("Inicio", TextoDia(desde));
    i.Valor("Final", TextoDia(hasta));
    i.Columna("Cuenta", QStringLiteral("avance_fila(%1)").arg(cuenta));
    i.Valor("EncabezadoTexto10", hora);
}

// Client (with its CNA mark) or supplier columns, from the row `c`.
void Parte(Insercion& i, const char* campoCodigo, bool conCNA) {
    i.Columna("CampoTexto04", "texto_de_valor(c.Nombre)");
    i.Columna("CampoTexto05", QStringLiteral("texto_de_valor(c.%1)").arg(QString::fromUtf8(campoCodigo)));
    i.Columna("CampoTexto06", "texto_de_valor(c.RIF)");
    i.Columna("CampoTexto07", "texto_de_valor(c.Dirección)");
    if (conCNA) i.Columna("CampoTexto08", "CASE WHEN c.Inactivo <> 0 THEN 'CNA' END");
}

// Product columns, from the row `pr`.
void Producto(Insercion& i) {
    i.Columna("CampoTexto10", "texto_de_valor(pr.COD_PROD)");
    i.Columna("CampoTexto11", "texto_de_valor(pr.Nombre)");
    i.Columna("Doble09", "pr.TamañoLote");
}

// Driver and vehicle columns, from the rows `ch` and `ve`.
void ChoferVehiculo(Insercion& i) {
    i.Columna("CampoTextoEsp01", "texto_de_valor(ch.Nombre)");
    i.Columna("CampoTextoEsp02", "texto_de_valor(ch.Cédula)");
    i.Columna("CampoTextoEsp03", "texto_de_valor(ve.Placas)");
    i.Columna("CampoTextoEsp04", "texto_de_valor(ve.Tipo)");
    i.Columna("CampoTextoEsp05", "texto_de_valor(ve.Marca)");
    i.Columna("CampoTextoEsp06", "texto_de_valor(ve.Modelo)");
    i.Columna("CampoTextoEsp07", "texto_de_valor(ve.Año)");
    i.Columna("CampoTextoEsp08", "texto_de_valor(ve.Color)");
    i.Columna("CampoTextoEsp09", "texto_de_valor(ve.Capacidad)");
}

// Joins of a driver and a vehicle named by two columns; a code of 0 or
// less names none.
QString JoinsChoferVehiculo(const QString& chofer, const QString& vehiculo) {
    return QStringLiteral(" LEFT JOIN modulo.Choferes ch ON %1 > 0 AND ch.Código = %1"
                          " LEFT JOIN modulo.Vehículos ve ON %2 > 0 AND ve.Código = %2")
        .arg(chofer, vehiculo);
}

// The columns an order line gives (order and dispatch staging), from the
// rows `p` (order), `d` (line), `c`, `v`, `pr`, `ch` and `ve`.
void Linea(Insercion& i, bool conChoferVehiculo) {
    i.Columna("Fecha", "p.Fecha");
    i.Columna("Lógico", "CASE WHEN p.Pesado <> 0 THEN 1 ELSE 0 END");
    i.Columna("CampoTexto03", "numero_documento(p.Número, p.Local)");
    Parte(i, "COD_CLI", true);
    i.Columna("EncabezadoTexto09", "texto_de_valor(v.Nombre)");
    i.Columna("EncabezadoTexto06", "texto_de_valor(v.COD_VEND)");
    i.Columna("Doble01", "d.Cantidad");
    i.Columna("Doble02", "d.CantidadDecimal");
    Producto(i);
    if (conChoferVehiculo) ChoferVehiculo(i);
}

// The lookups of an order line.
QString JoinsLinea(bool conChoferVehiculo) {
    QString j = QStringLiteral(" LEFT JOIN main.Clientes c ON c.Código = p.Cliente"
                               " LEFT JOIN main.Vendedor v ON v.Código = p.Vendedor"
                               " LEFT JOIN main.Productos pr ON pr.Código = d.Producto");
    if (conChoferVehiculo) j += JoinsChoferVehiculo(QStringLiteral("p.Chofer"), QStringLiteral("p.Vehiculo"));
    return j;
}

QString CondicionPedidos(int tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("p.Anulado = 0");
    case 3: return QStringLiteral("p.Facturado <> 0 AND p.Pesado <> 0 AND p.Anulado = 0");
    default: return QStringLiteral("p.Pesado <> 0 AND p.Anulado = 0");
    }
}

// Replaces the rows of `reporte` by those of the statement: `prefijo` (a
// WITH clause or nothing) with `valoresPrefijo`, the SELECT of `i`, then
// `resto` (FROM ... ORDER BY) with `valoresResto`. `conteo` (with
// `valoresConteo`) counts the rows first, for the progress. The count and
// the statement run in one read transaction of both files (TramoLectura),
// so the rows are one state of the files; they are built there into a
// temporary table of the connection, and the read ends before they are
// written into the module file's UsosMúltiples in short write transactions
// (EscriboPorTramos). Another station's save waits for that one read at
// most, never for the writing.
void Escribo(const QString& reporte, const QString& prefijo, const QVariantList& valoresPrefijo, Insercion& i, const QString& resto,
             const QVariantList& valoresResto, const QString& conteo, const QVariantList& valoresConteo, const AvanceStaging& avance,
             const QString& laCorrida) {
    // Without the caller's run, a run of its own, in course while it stages.
    std::optional<CorridaEnCurso> propia;
    if (laCorrida.isEmpty()) propia.emplace();
    const QString corrida = propia ? propia->Clave() : laCorrida;
    QSqlDatabase db = ConexionConjunta();
    FuncionesStaging(db);
    i.Valor("EncabezadoTexto11", reporte);
    i.Valor(kColumnaCorrida, corrida);
    QStringList columnas;
    for (const QString& c : std::as_const(i.columnas)) columnas << Nombre(c);
    const QString origen = QStringLiteral("temp.hv_periodo_filas");
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS ") + origen);
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_periodo_filas (%1)").arg(columnas.join(QStringLiteral(", "))));
    struct Suelta {
        QSqlDatabase db;
        const QString& tabla;
        ~Suelta() {
            try {
                Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS ") + tabla);
            } catch (const ErrorBD&) {
                // The next staging drops it first.
            }
        }
    } suelta{db, origen};
    std::optional<AvanceFilas> a;
    int total = 0;
    {
        TramoLectura lectura(db, {QStringLiteral("main"), QStringLiteral("modulo")});
        // Counting a year's rows takes a tenth of a second or more: the bar
        // moves (a busy bar) while it runs, so the window keeps painting.
        {
            AvanceSQLite s(db, avance);
            total = Valor(db, conteo, valoresConteo, 0).toInt();
        }
        a.emplace(db, total, avance);
        // While the statement works before its next batch of rows (gathering
        // and sorting the period's rows) the bar is told again where it
        // stands every tenth of a second, so the window keeps painting.
        const AvanceStaging latido = RepitoPosicion(avance, [&a] { return a->Hechos(); }, total);
        const QString sql = QStringLiteral("%1INSERT INTO %2 (%3) SELECT %4%5")
                                .arg(prefijo, origen, columnas.join(QStringLiteral(", ")), i.expresiones.join(QStringLiteral(", ")), resto);
        AvanceSQLite s(db, latido);
        Ejecutar(db, sql, valoresPrefijo + i.valores + valoresResto);
        lectura.Termino();
    }
    const AvanceStaging latido = RepitoPosicion(avance, [&a] { return a->Hechos(); }, total);
    EscriboPorTramos(db, origen, columnas, columnas, {}, reporte, corrida, latido);
    a->Fin();
}

// The rows of `tabla` dated on the days of the period in any shape a date
// is stored in (CondicionDias), as a condition on `clave`. Its values depend
// on the period alone: DiasPeriodo's, for every table.
QString Dias(const QString& clave, const QString& tabla, const QDate& desde, const QDate& hasta) {
    QVariantList valores;
    return CondicionDias(clave, tabla, QStringLiteral("Fecha"), desde, hasta, valores);
}
QVariantList DiasPeriodo(const QDate& desde, const QDate& hasta) {
    QVariantList valores;
    CondicionDias({}, {}, QStringLiteral("Fecha"), desde, hasta, valores);
    return valores;
}
}  // namespace

void PreparoPedidosPeriodo(const QDate& desde, const QDate& hasta, bool pendientes, const QString& reporte, int tipo,
                           int conChoferVehiculo, int ambito, const AvanceStaging& avance, const QString& corrida) {
    // "+p.Local": the series must not choose the orders' (Local, Número)
    // index, which walks every order of the series; the period's dates
    // select far fewer.
    QString condicion = CondicionPedidos(tipo) + CondicionSerie(ambito, QStringLiteral("+p.Local"));
    if (pendientes) condicion += QStringLiteral(" AND p.Pesado = 0");
    const QString lineas = QStringLiteral(" FROM modulo.PedidoClienteDetalle d JOIN modulo.PedidoCliente p ON d.Pedido = p.Código");
    const QString pedidos = QStringLiteral("modulo.PedidoCliente");
    const QString donde = QStringLiteral(" WHERE %1 AND %2").arg(condicion, Dias(QStringLiteral("p.Código"), pedidos, desde, hasta));
    const QVariantList periodo = DiasPeriodo(desde, hasta);
    const bool conCV = conChoferVehiculo == 1;
    const QString hora = HoraDeStaging();

    // Only the keys of the period's lines are numbered in their order (`o`):
    // the lines' index gives each line's code without reading the line.
    // Each row is then built in that order, its line and order found by
    // key. Sorting the wide rows themselves, with their lookups and texts,
    // was a fifth of the staging's work.
    const QString numeradas = QStringLiteral("WITH o AS (SELECT d.Código AS Línea, p.Código AS Pedido, "
                                             "row_number() OVER (ORDER BY p.Número, p.Código, d.Código) AS Cuenta%1%2) ")
                                  .arg(lineas, donde);
    Insercion i;
    Comunes(i, desde, hasta, QStringLiteral("o.Cuenta"), hora);
    Linea(i, conCV);
    i.Valor("CampoTextoEsp30", hora);
    // CROSS JOIN keeps `o` outermost, so the rows go in in its order.
    Escribo(reporte, numeradas, periodo, i,
            QStringLiteral(" FROM o CROSS JOIN modulo.PedidoClienteDetalle d ON d.Código = o.Línea"
                           " CROSS JOIN modulo.PedidoCliente p ON p.Código = o.Pedido") +
                JoinsLinea(conCV),
            {}, QStringLiteral("SELECT count(*)") + lineas + donde, periodo, avance, corrida);
}

void PreparoDespachoPeriodo(const QDate& desde, const QDate& hasta, bool, const QString& reporte, int,
                            int conChoferVehiculo, int ambito, const AvanceStaging& avance, const QString& corrida) {
    // `Tipo` 1 and 2 act alike: the lines of the weighed orders of the period.
    // `Cuenta` is the ticket's ordinal among all the tickets of the period,
    // those whose line is not listed too.
    const QVariantList periodo = DiasPeriodo(desde, hasta);
    const QString tiquetes = QStringLiteral("modulo.TicketRomana"), pedidos = QStringLiteral("modulo.PedidoCliente"),
                  ventas = QStringLiteral("main.Ventas");
    // CROSS JOIN keeps the period's tickets outermost: each finds its line
    // and order by key (left to itself SQLite walks every order of the series).
    const QString lineas = QStringLiteral(" CROSS JOIN modulo.PedidoClienteDetalle d ON d.Código = tk.PedidoDetalle"
                                          " CROSS JOIN modulo.PedidoCliente p ON p.Código = d.Pedido");
    const QString filtroTickets = QStringLiteral("tk.Anulado = 0 AND tk.Pedido > 0 AND %1%2")
                                      .arg(Dias(QStringLiteral("tk.Código"), tiquetes, desde, hasta), CondicionSerie(ambito, QStringLiteral("tk.Local")));
    const QString donde = QStringLiteral(" WHERE %1%2 AND %3")
                              .arg(CondicionPedidos(1), CondicionSerie(ambito, QStringLiteral("p.Local")),
                                   Dias(QStringLiteral("p.Código"), pedidos, desde, hasta));
    // The invoice of the line, among the invoices of the period in the series.
    const QString factura = QStringLiteral(" LEFT JOIN main.Ventas fa ON d.CódigoVenta > 0 AND fa.Código = d.CódigoVenta"
                                           " AND %1%2")
                                .arg(Dias(QStringLiteral("fa.Código"), ventas, desde, hasta), CondicionSerie(ambito, QStringLiteral("fa.Local")));
    const QString tickets = QStringLiteral("WITH tk AS (SELECT Código, Número, PedidoDetalle, PesoInicial, PesoFinal, "
                                           "row_number() OVER (ORDER BY Código) AS Cuenta FROM modulo.TicketRomana tk WHERE %1) ")
                                .arg(filtroTickets);
    // The progress counts the period's tickets, as many as the rows or a few
    // more (tickets whose order is left out): counting the rows themselves
    // would join every ticket to its order once more before the staging.
    const QString conteo = QStringLiteral("SELECT count(*) FROM modulo.TicketRomana tk WHERE ") + filtroTickets;
    const bool conCV = conChoferVehiculo == 1;
    const QString hora = HoraDeStaging();

    Insercion i;
    Comunes(i, desde, hasta, QStringLiteral("tk.Cuenta"), hora);
    Linea(i, conCV);
    i.Columna("Doble04", "IFNULL(tk.PesoFinal, 0) - IFNULL(tk.PesoInicial, 0)");
    i.Columna("EncabezadoTexto08", "numero_documento(tk.Número)");
    i.Columna("EncabezadoTexto07", "CASE WHEN fa.Código IS NOT NULL THEN numero_documento(fa.Factura) END");
    i.Valor("CampoTextoEsp30", hora);
    // No ORDER BY: each row is one ticket and its `Cuenta` (unique) is what
    // every dispatch template orders by, so the order the rows go in shows
    // nowhere; sorting a year's wide rows before writing them cost a tenth
    // of the staging.
    Escribo(reporte, tickets, periodo, i,
            QStringLiteral(" FROM tk") + lineas + JoinsLinea(conCV) + factura + donde,
            periodo + periodo, conteo, periodo, avance, corrida);
}

void PreparoRecepcionesPeriodo(const QDate& desde, const QDate& hasta, bool, const QString& reporte, int tipo,
                               int conChoferVehiculo, int ambito, const AvanceStaging& avance, const QString& corrida) {
    const QVariantList periodo = DiasPeriodo(desde, hasta);
    const QString tabla = QStringLiteral("modulo.Recepciones"), tiquetes = QStringLiteral("modulo.TicketRomana");
    const QString recepciones = QStringLiteral(" FROM modulo.Recepciones r LEFT JOIN modulo.RecepcionesDetalle d ON d.Recepción = r.Código");
    const QString donde = QStringLiteral(" WHERE r.PesoFinal > 0 AND r.Tipo = 1 AND r.Anulado = 0 AND ") +
                          Dias(QStringLiteral("r.Código"), tabla, desde, hasta);
    const bool conCV = conChoferVehiculo == 1;
    const bool conTicket = tipo == 1;

    // With `tipo` 1 each row carries the first ticket of the period in the
    // series of its item line, or of the reception when it has no lines.
    QString prefijo;
    QVariantList valoresPrefijo;
    if (conTicket) {
        prefijo = QStringLiteral("WITH tk AS (SELECT Código, Recepción, RecepciónDetalle FROM modulo.TicketRomana "
                                 "WHERE Recepción > 0 AND %2%1), "
                                 "porRecepción AS (SELECT Recepción AS Clave, min(Código) AS Ticket FROM tk GROUP BY Recepción), "
                                 "porDetalle AS (SELECT RecepciónDetalle AS Clave, min(Código) AS Ticket FROM tk GROUP BY RecepciónDetalle) ")
                      .arg(CondicionSerie(ambito), Dias(QStringLiteral("Código"), tiquetes, desde, hasta));
        valoresPrefijo = periodo;
    }
    QString joins = QStringLiteral(" LEFT JOIN main.Proveedores c ON c.Código = r.Proveedor");
    if (conTicket)
        joins += QStringLiteral(" LEFT JOIN porDetalle pd ON pd.Clave = d.Código"
                                " LEFT JOIN porRecepción pg ON d.Código IS NULL AND pg.Clave = r.Código"
                                " LEFT JOIN modulo.TicketRomana t ON t.Código = IFNULL(pd.Ticket, pg.Ticket)"
                                " LEFT JOIN main.Productos pr ON t.Producto > 0 AND pr.Código = t.Producto");
    if (conCV) joins += JoinsChoferVehiculo(QStringLiteral("r.Chofer"), QStringLiteral("r.Vehículo"));

    // "+r.Número": the order must not choose the receptions' number index,
    // which walks every reception ever made; the period's dates select far
    // fewer, and their rows are sorted.
    Insercion i;
    Comunes(i, desde, hasta, QStringLiteral("row_number() OVER (ORDER BY +r.Número, r.Código, d.Código)"), HoraDeStaging());
    i.Columna("Fecha", "r.Fecha");
    i.Columna("Lógico", "0");
    i.Columna("CampoTexto03", "numero_documento(r.Número)");
    Parte(i, "COD_PROV", !conTicket);
    i.Columna("Doble01", "r.Unidades");
    i.Columna("Doble02", "IFNULL(r.PesoInicial, 0) - IFNULL(r.PesoFinal, 0)");
    i.Columna("Doble05", "r.PesoExt");
    if (conTicket) {
        i.Columna("Doble04", "CASE WHEN t.Código IS NOT NULL THEN abs(IFNULL(t.PesoFinal, 0) - IFNULL(t.PesoInicial, 0)) END");
        i.Columna("EncabezadoTexto08", "CASE WHEN t.Código IS NOT NULL THEN numero_documento(t.Número) END");
        Producto(i);
    }
    if (conCV) ChoferVehiculo(i);
    Escribo(reporte, prefijo, valoresPrefijo, i, recepciones + joins + donde + QStringLiteral(" ORDER BY +r.Número, r.Código, d.Código"),
            periodo, QStringLiteral("SELECT count(*)") + recepciones + donde, periodo, avance, corrida);
}
