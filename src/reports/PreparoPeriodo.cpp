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

// Each staging reads the period's rows on the joint connection (the main
// file with the module attached as "modulo") in one statement, SQLite
// joining them with the rows they name, and then writes the module's
// UsosMúltiples from what it read (Escribo). A lookup that finds nothing
// leaves its columns Null, as an unset column is. Texts come from the
// functions FuncionesStaging registers, so they are those of TextoDeValor
// and NúmeroDocumento.

namespace {

// One staging being built. What must be one state of the files is read in
// one statement into a temporary table (`leidas`, its columns c0, c1...),
// with the rows of the small tables (clients, sellers, products, drivers,
// vehicles, suppliers: `maestras`) that those rows name. Each staged column
// is then an expression (`finales`, with `valores` bound in order) over
// the row read, named `f`, and those rows, joined by their aliases: the
// texts and document numbers, made by the program's SQL functions, the
// lookups and the values every row carries are made as the rows are
// written, after the read, with no lock held.
struct Insercion {
    struct Maestra {
        QString alias, tabla, clave, condicion;
    };
    QStringList columnas;
    QStringList finales;
    QVariantList valores;
    QStringList leidas;
    QVector<Maestra> maestras;

    // A column read as the read statement gives it.
    void Columna(const char* columna, const QString& expresion) { Calculada(columna, QStringLiteral("%1"), {expresion}); }
    void Columna(const char* columna, const char* expresion) { Columna(columna, QString::fromUtf8(expresion)); }
    // A column made after the read by `formula`, %1, %2... standing for the
    // values of `expresiones` read.
    void Calculada(const char* columna, QString formula, const QStringList& expresiones) {
        for (const QString& e : expresiones) formula = formula.arg(Leida(e));
        Final(columna, formula);
    }
    // A column made after the read from the small tables' rows.
    void Final(const char* columna, const QString& expresion) {
        columnas << QString::fromUtf8(columna);
        finales << expresion;
    }
    // The text of a small table's value, as TextoDeValor gives it.
    void Texto(const char* columna, const QString& expresion) { Final(columna, QStringLiteral("texto_de_valor(%1)").arg(expresion)); }
    void Valor(const char* columna, const QVariant& valor) { Valor(QString::fromUtf8(columna), valor); }
    void Valor(const QString& columna, const QVariant& valor) {
        columnas << columna;
        finales << QStringLiteral("?");
        valores << valor;
    }
    // The row of `tabla` (by its "Código") that `clave`, read, names, as
    // `alias`, when `condicion` (over %1, the key) holds: as a LEFT JOIN.
    void Busca(const QString& alias, const QString& tabla, const QString& clave, const QString& condicion = {}) {
        maestras.append({alias, tabla, Leida(clave), condicion});
    }

private:
    QString Leida(const QString& expresion) {
        leidas << expresion;
        return QStringLiteral("c") + QString::number(leidas.size() - 1);
    }
};

// The columns every row of a run carries; `cuenta` is the row's counter.
void Comunes(Insercion& i, const QDate& desde, const QDate& hasta, const QString& cuenta, const QString& hora) {
    i.Valor("Código", Sesion.UltimoCodigo);
    i.Valor("Inicio", TextoDia(desde));
    i.Valor("Final", TextoDia(hasta));
    i.Columna("Cuenta", cuenta);
    i.Valor("EncabezadoTexto10", hora);
}

// Client (with its CNA mark) or supplier columns, from the row `c`.
void Parte(Insercion& i, const char* campoCodigo, bool conCNA) {
    i.Texto("CampoTexto04", QStringLiteral("c.Nombre"));
    i.Texto("CampoTexto05", QStringLiteral("c.") + QString::fromUtf8(campoCodigo));
    i.Texto("CampoTexto06", QStringLiteral("c.RIF"));
    i.Texto("CampoTexto07", QStringLiteral("c.Dirección"));
    if (conCNA) i.Final("CampoTexto08", QStringLiteral("CASE WHEN c.Inactivo <> 0 THEN 'CNA' END"));
}

// Product columns, from the row `pr`.
void Producto(Insercion& i) {
    i.Texto("CampoTexto10", QStringLiteral("pr.COD_PROD"));
    i.Texto("CampoTexto11", QStringLiteral("pr.Nombre"));
    i.Final("Doble09", QStringLiteral("pr.TamañoLote"));
}

// Driver and vehicle columns, from the rows `ch` and `ve` named by two
// columns; a code of 0 or less names none.
void ChoferVehiculo(Insercion& i, const QString& chofer, const QString& vehiculo) {
    i.Busca(QStringLiteral("ch"), QStringLiteral("modulo.Choferes"), chofer, QStringLiteral("%1 > 0"));
    i.Busca(QStringLiteral("ve"), QStringLiteral("modulo.Vehículos"), vehiculo, QStringLiteral("%1 > 0"));
    i.Texto("CampoTextoEsp01", QStringLiteral("ch.Nombre"));
    i.Texto("CampoTextoEsp02", QStringLiteral("ch.Cédula"));
    i.Texto("CampoTextoEsp03", QStringLiteral("ve.Placas"));
    i.Texto("CampoTextoEsp04", QStringLiteral("ve.Tipo"));
    i.Texto("CampoTextoEsp05", QStringLiteral("ve.Marca"));
    i.Texto("CampoTextoEsp06", QStringLiteral("ve.Modelo"));
    i.Texto("CampoTextoEsp07", QStringLiteral("ve.Año"));
    i.Texto("CampoTextoEsp08", QStringLiteral("ve.Color"));
    i.Texto("CampoTextoEsp09", QStringLiteral("ve.Capacidad"));
}

// The columns an order line gives (order and dispatch staging), from the
// rows `p` (order) and `d` (line) and the client, seller, product, driver
// and vehicle they name.
void Linea(Insercion& i, bool conChoferVehiculo) {
    i.Columna("Fecha", "p.Fecha");
    i.Columna("Lógico", "CASE WHEN p.Pesado <> 0 THEN 1 ELSE 0 END");
    i.Calculada("CampoTexto03", QStringLiteral("numero_documento(%1, %2)"), {QStringLiteral("p.Número"), QStringLiteral("p.Local")});
    i.Busca(QStringLiteral("c"), QStringLiteral("main.Clientes"), QStringLiteral("p.Cliente"));
    i.Busca(QStringLiteral("v"), QStringLiteral("main.Vendedor"), QStringLiteral("p.Vendedor"));
    i.Busca(QStringLiteral("pr"), QStringLiteral("main.Productos"), QStringLiteral("d.Producto"));
    Parte(i, "COD_CLI", true);
    i.Texto("EncabezadoTexto09", QStringLiteral("v.Nombre"));
    i.Texto("EncabezadoTexto06", QStringLiteral("v.COD_VEND"));
    i.Columna("Doble01", "d.Cantidad");
    i.Columna("Doble02", "d.CantidadDecimal");
    Producto(i);
    if (conChoferVehiculo) ChoferVehiculo(i, QStringLiteral("p.Chofer"), QStringLiteral("p.Vehiculo"));
}

QString CondicionPedidos(int tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("p.Anulado = 0");
    case 3: return QStringLiteral("p.Facturado <> 0 AND p.Pesado <> 0 AND p.Anulado = 0");
    default: return QStringLiteral("p.Pesado <> 0 AND p.Anulado = 0");
    }
}

// An empty temporary table `copia` with the columns of `tabla` ("schema.name"),
// each of its declared type (so a value copied in keeps its storage). A key
// "Código" that is the table's row id stays one, so a row is found by it in
// one search; any other key (a key of its own index, a table without row
// ids, whose integer key may hold other values) gets an index.
void CreoCopiaMaestra(QSqlDatabase db, const QString& copia, const QString& tabla) {
    const int punto = tabla.indexOf(QLatin1Char('.'));
    const QString esquema = Nombre(tabla.left(punto)), nombreTabla = Nombre(tabla.mid(punto + 1));
    QStringList columnas;
    int claves = 0;
    qsizetype codigo = -1;
    // Every column a SELECT * gives, generated ones too (hidden 2 and 3).
    for (const QSqlRecord& c : Filas(db, QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(esquema, nombreTabla))) {
        if (c.value(QStringLiteral("hidden")).toInt() == 1) continue;
        const QString nombre = c.value(QStringLiteral("name")).toString(), tipo = c.value(QStringLiteral("type")).toString();
        if (c.value(QStringLiteral("pk")).toInt() > 0) {
            ++claves;
            if (nombre == QStringLiteral("Código") && tipo.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0) codigo = columnas.size();
        }
        columnas << Nombre(nombre) + QLatin1Char(' ') + tipo;
    }
    // The key is the row id when no index of its own keeps it.
    bool indiceDeClave = false;
    for (const QSqlRecord& i : Filas(db, QStringLiteral("PRAGMA %1.index_list(%2)").arg(esquema, nombreTabla)))
        indiceDeClave = indiceDeClave || i.value(QStringLiteral("origin")).toString() == QStringLiteral("pk");
    const bool filaPorCodigo = codigo >= 0 && claves == 1 && !indiceDeClave;
    if (filaPorCodigo) columnas[codigo] += QStringLiteral(" PRIMARY KEY");
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(copia, columnas.join(QStringLiteral(", "))));
    if (!filaPorCodigo) Ejecutar(db, QStringLiteral("CREATE INDEX temp.%1_clave ON %1 (\"Código\")").arg(copia));
}

// What a staging reads besides the columns of its Insercion: `prefijo` (a
// WITH clause or nothing) with `valoresPrefijo`, then `resto` (FROM ...
// ORDER BY) with `valoresResto`; besides, the temporary tables `armo` filled
// in the read for it.
struct LecturaPeriodo {
    QString prefijo;
    QVariantList valoresPrefijo;
    QString resto;
    QVariantList valoresResto;
    // Temporary tables `armo` made and filled inside the read, dropped with
    // the staging's own.
    QStringList temporales;
};

// Inside the read: the rows `seleccion` gives (SELECT ... ORDER BY, with
// `valores`), in its order, into a new temporary table `nombre` with
// `columnas`, whose row id `Cuenta` numbers them from 1 (cheaper than a
// window numbering them); the table goes to `l.temporales`. Its name, as
// "temp.nombre".
QString Numeradas(QSqlDatabase db, LecturaPeriodo& l, const QString& nombre, const QString& columnas, const QString& seleccion,
                  const QVariantList& valores) {
    const QString tabla = QStringLiteral("temp.") + nombre;
    l.temporales << tabla;
    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS ") + tabla);
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE %1 (Cuenta INTEGER PRIMARY KEY, %2)").arg(nombre, columnas));
    Ejecutar(db, QStringLiteral("INSERT INTO %1 (%2) %3").arg(tabla, columnas, seleccion), valores);
    return tabla;
}

// Replaces the rows of `reporte` by those of the statement: the prefix of
// what `armo` gives, the SELECT of what `i` reads, then its rest; `armo` is
// asked inside the read, so what it asks of the files (whether the period
// holds days in other shapes) is of the same state. The
// statement runs in one read transaction of both files (TramoLectura), so
// the rows are one state of the files; it copies the values read into a
// temporary table of the connection, in the rows' order, and the read ends.
// The staged rows are then made from them and written into the module
// file's UsosMúltiples in short write transactions (EscriboPorTramos).
// Another station's save waits for that one read at most, never for the
// making or the writing of the rows.
void Escribo(const QString& reporte, const std::function<LecturaPeriodo(QSqlDatabase)>& armo, Insercion& i, const AvanceStaging& avance,
             const QString& laCorrida) {
    // Without the caller's run, a run of its own, in course while it stages.
    std::optional<CorridaEnCurso> propia;
    if (laCorrida.isEmpty()) propia.emplace();
    const QString corrida = propia ? propia->Clave() : laCorrida;
    QSqlDatabase db = ConexionConjunta();
    FuncionesStaging(db);
    i.Valor("EncabezadoTexto11", reporte);
    i.Valor(kColumnaCorrida, corrida);
    QStringList columnas, leidas, seleccion;
    for (const QString& c : std::as_const(i.columnas)) columnas << Nombre(c);
    for (qsizetype n = 0; n < i.leidas.size(); ++n) {
        leidas << QStringLiteral("c") + QString::number(n);
        seleccion << i.leidas.at(n);
    }
    const QString origen = QStringLiteral("temp.hv_periodo_filas");
    QStringList temporales{origen};
    for (const Insercion::Maestra& m : std::as_const(i.maestras)) temporales << QStringLiteral("temp.hv_periodo_") + m.alias;
    struct Suelta {
        QSqlDatabase db;
        const QStringList& tablas;
        void Ahora() const {
            for (const QString& t : tablas) Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS ") + t);
        }
        ~Suelta() {
            try {
                Ahora();
            } catch (const ErrorBD&) {
                // The next staging drops them first.
            }
        }
    } suelta{db, temporales};
    suelta.Ahora();
    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_periodo_filas (%1)").arg(leidas.join(QStringLiteral(", "))));
    QString uniones;
    for (const Insercion::Maestra& m : std::as_const(i.maestras)) {
        const QString t = QStringLiteral("hv_periodo_") + m.alias;
        CreoCopiaMaestra(db, t, m.tabla);
        const QString clave = QStringLiteral("f.") + m.clave;
        uniones += QStringLiteral(" LEFT JOIN temp.%1 %2 ON %3%2.\"Código\" = %4")
                       .arg(t, m.alias, m.condicion.isEmpty() ? QString() : m.condicion.arg(clave) + QStringLiteral(" AND "), clave);
    }
    int total = 0;
    {
        TramoLectura lectura(db, {QStringLiteral("main"), QStringLiteral("modulo")});
        // While the statement gathers and sorts the period's rows the bar
        // moves (a busy bar) every kMilisegundosLatido, so the window keeps
        // painting.
        AvanceSQLite s(db, avance);
        const LecturaPeriodo l = armo(db);
        temporales << l.temporales;
        total = Ejecutar(db,
                         QStringLiteral("%1INSERT INTO %2 (%3) SELECT %4%5")
                             .arg(l.prefijo, origen, leidas.join(QStringLiteral(", ")), seleccion.join(QStringLiteral(", ")), l.resto),
                         l.valoresPrefijo + l.valoresResto);
        // Of the small tables, the rows the period's rows name, as they are
        // now: the whole table when it has no more rows than the period (a
        // copy of it is cheaper than gathering the keys of a year's rows).
        for (const Insercion::Maestra& m : std::as_const(i.maestras)) {
            const bool entera = Valor(db, QStringLiteral("SELECT count(*) FROM ") + m.tabla).toLongLong() <= total;
            Ejecutar(db, QStringLiteral("INSERT INTO temp.hv_periodo_%1 SELECT * FROM %2").arg(m.alias, m.tabla) +
                             (entera ? QString() : QStringLiteral(" WHERE \"Código\" IN (SELECT %1 FROM %2)").arg(m.clave, origen)));
        }
        lectura.Termino();
    }
    if (avance) avance(0, total);
    EscriboPorTramos(db, origen, columnas, i.finales, i.valores, reporte, corrida, RepitoPosicion(avance, [] { return 0; }, total), avance,
                     uniones);
    if (avance) avance(total, total);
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
    const bool conCV = conChoferVehiculo == 1;
    const QString hora = HoraDeStaging();

    // Only the keys of the period's lines are numbered in their order (`o`):
    // the lines' index gives each line's code without reading the line.
    // Each row is then built in that order, its line and order found by
    // key. Sorting the wide rows themselves, with their lookups and texts,
    // was a fifth of the staging's work.
    Insercion i;
    Comunes(i, desde, hasta, QStringLiteral("o.Cuenta"), hora);
    Linea(i, conCV);
    i.Valor("CampoTextoEsp30", hora);
    // CROSS JOIN keeps `o` outermost, so the rows go in in its order. The
    // period's orders by a range of their date index when none holds its day
    // in another shape (asked in the read), else by the set of their keys.
    // The keys go, sorted, into a temporary table whose row id is their
    // `Cuenta`, inside the read (a window numbering them cost more).
    Escribo(
        reporte,
        [&](QSqlDatabase db) {
            LecturaPeriodo l;
            QVariantList valores;
            const QString dias = CondicionDiasPreguntada(db, QStringLiteral("p.Código"), pedidos, QStringLiteral("Fecha"),
                                                         QStringLiteral("p.Fecha"), desde, hasta, valores);
            const QString orden =
                Numeradas(db, l, QStringLiteral("hv_periodo_orden"), QStringLiteral("Línea, Pedido"),
                          QStringLiteral("SELECT d.Código, p.Código%1 WHERE %2 AND %3 ORDER BY p.Número, p.Código, d.Código")
                              .arg(lineas, condicion, dias),
                          valores);
            l.resto = QStringLiteral(" FROM ") + orden +
                      QStringLiteral(" o CROSS JOIN modulo.PedidoClienteDetalle d ON d.Código = o.Línea"
                                     " CROSS JOIN modulo.PedidoCliente p ON p.Código = o.Pedido");
            return l;
        },
        i, avance, corrida);
}

void PreparoDespachoPeriodo(const QDate& desde, const QDate& hasta, bool, const QString& reporte, int,
                            int conChoferVehiculo, int ambito, const AvanceStaging& avance, const QString& corrida) {
    // `Tipo` 1 and 2 act alike: the lines of the weighed orders of the period.
    // `Cuenta` is the ticket's ordinal among all the tickets of the period,
    // those whose line is not listed too.
    const QString tiquetes = QStringLiteral("modulo.TicketRomana");
    // CROSS JOIN keeps the period's tickets outermost: each finds its line
    // and order by key (left to itself SQLite walks every order of the series).
    const QString lineas = QStringLiteral(" CROSS JOIN modulo.PedidoClienteDetalle d ON d.Código = tk.PedidoDetalle"
                                          " CROSS JOIN modulo.PedidoCliente p ON p.Código = d.Pedido");
    // The line's order and its invoice, each reached by its key, are tested
    // on their own day: no list of the period's orders or invoices is built.
    // The invoice of the line, among the invoices of the period in the series.
    QVariantList valoresResto;
    const QString factura = QStringLiteral(" LEFT JOIN main.Ventas fa ON d.CódigoVenta > 0 AND fa.Código = d.CódigoVenta"
                                           " AND %1%2")
                                .arg(CondicionDiaFila(QStringLiteral("fa.Fecha"), desde, hasta, valoresResto),
                                     CondicionSerie(ambito, QStringLiteral("fa.Local")));
    const QString donde = QStringLiteral(" WHERE %1%2 AND %3")
                              .arg(CondicionPedidos(1), CondicionSerie(ambito, QStringLiteral("p.Local")),
                                   CondicionDiaFila(QStringLiteral("p.Fecha"), desde, hasta, valoresResto));
    const bool conCV = conChoferVehiculo == 1;
    const QString hora = HoraDeStaging();

    Insercion i;
    Comunes(i, desde, hasta, QStringLiteral("tk.Cuenta"), hora);
    Linea(i, conCV);
    i.Columna("Doble04", "IFNULL(tk.PesoFinal, 0) - IFNULL(tk.PesoInicial, 0)");
    i.Calculada("EncabezadoTexto08", QStringLiteral("numero_documento(%1)"), {QStringLiteral("tk.Número")});
    i.Calculada("EncabezadoTexto07", QStringLiteral("CASE WHEN %1 IS NOT NULL THEN numero_documento(%2) END"),
                {QStringLiteral("fa.Código"), QStringLiteral("fa.Factura")});
    i.Valor("CampoTextoEsp30", hora);
    // No ORDER BY: each row is one ticket and its `Cuenta` (unique) is what
    // every dispatch template orders by, so the order the rows go in shows
    // nowhere; sorting a year's wide rows before writing them cost a tenth
    // of the staging.
    // The period's tickets by the set of their keys on the period's days: it
    // gives them in the order they are numbered in, where a range of their
    // date index would sort them. They go first, in that order, into a
    // temporary table whose row id is their `Cuenta` (a window numbering
    // them cost a sixth of the read), and the rows are read from there.
    Escribo(
        reporte,
        [&](QSqlDatabase db) {
            LecturaPeriodo l;
            QVariantList valores;
            const QString columnas = QStringLiteral("Código, Número, PedidoDetalle, PesoInicial, PesoFinal");
            const QString periodo =
                Numeradas(db, l, QStringLiteral("hv_periodo_tiquetes"), columnas,
                          QStringLiteral("SELECT %1 FROM modulo.TicketRomana tk WHERE tk.Anulado = 0 AND tk.Pedido > 0 AND %2%3 ORDER BY tk.Código")
                              .arg(columnas,
                                   CondicionDias(QStringLiteral("tk.Código"), tiquetes, QStringLiteral("Fecha"), desde, hasta, valores),
                                   CondicionSerie(ambito, QStringLiteral("tk.Local"))),
                          valores);
            l.resto = QStringLiteral(" FROM ") + periodo + QStringLiteral(" tk") + lineas + factura + donde;
            l.valoresResto = valoresResto;
            return l;
        },
        i, avance, corrida);
}

void PreparoRecepcionesPeriodo(const QDate& desde, const QDate& hasta, bool, const QString& reporte, int tipo,
                               int conChoferVehiculo, int ambito, const AvanceStaging& avance, const QString& corrida) {
    const QString tabla = QStringLiteral("modulo.Recepciones"), tiquetes = QStringLiteral("modulo.TicketRomana");
    const QString recepciones = QStringLiteral(" FROM modulo.Recepciones r LEFT JOIN modulo.RecepcionesDetalle d ON d.Recepción = r.Código");
    const bool conCV = conChoferVehiculo == 1;
    const bool conTicket = tipo == 1;
    QString joins;
    if (conTicket)
        joins += QStringLiteral(" LEFT JOIN porDetalle pd ON pd.Clave = d.Código"
                                " LEFT JOIN porRecepción pg ON d.Código IS NULL AND pg.Clave = r.Código"
                                " LEFT JOIN modulo.TicketRomana t ON t.Código = IFNULL(pd.Ticket, pg.Ticket)");

    // "+r.Número": the order must not choose the receptions' number index,
    // which walks every reception ever made; the period's dates select far
    // fewer, and their rows are sorted.
    Insercion i;
    Comunes(i, desde, hasta, QStringLiteral("row_number() OVER (ORDER BY +r.Número, r.Código, d.Código)"), HoraDeStaging());
    i.Columna("Fecha", "r.Fecha");
    i.Columna("Lógico", "0");
    i.Calculada("CampoTexto03", QStringLiteral("numero_documento(%1)"), {QStringLiteral("r.Número")});
    i.Busca(QStringLiteral("c"), QStringLiteral("main.Proveedores"), QStringLiteral("r.Proveedor"));
    Parte(i, "COD_PROV", !conTicket);
    i.Columna("Doble01", "r.Unidades");
    i.Columna("Doble02", "IFNULL(r.PesoInicial, 0) - IFNULL(r.PesoFinal, 0)");
    i.Columna("Doble05", "r.PesoExt");
    if (conTicket) {
        i.Columna("Doble04", "CASE WHEN t.Código IS NOT NULL THEN abs(IFNULL(t.PesoFinal, 0) - IFNULL(t.PesoInicial, 0)) END");
        i.Calculada("EncabezadoTexto08", QStringLiteral("CASE WHEN %1 IS NOT NULL THEN numero_documento(%2) END"),
                    {QStringLiteral("t.Código"), QStringLiteral("t.Número")});
        i.Busca(QStringLiteral("pr"), QStringLiteral("main.Productos"), QStringLiteral("t.Producto"), QStringLiteral("%1 > 0"));
        Producto(i);
    }
    if (conCV) ChoferVehiculo(i, QStringLiteral("r.Chofer"), QStringLiteral("r.Vehículo"));
    // The period's receptions and tickets by a range of their date index
    // when no row of the period holds its day in another shape (asked in the
    // read), else by the set of their keys on the period's days.
    Escribo(
        reporte,
        [&](QSqlDatabase db) {
            LecturaPeriodo l;
            // With `tipo` 1 each row carries the first ticket of the period in the
            // series of its item line, or of the reception when it has no lines.
            if (conTicket)
                l.prefijo = QStringLiteral("WITH tk AS (SELECT Código, Recepción, RecepciónDetalle FROM modulo.TicketRomana "
                                           "WHERE Recepción > 0 AND %2%1), "
                                           "porRecepción AS (SELECT Recepción AS Clave, min(Código) AS Ticket FROM tk GROUP BY Recepción), "
                                           "porDetalle AS (SELECT RecepciónDetalle AS Clave, min(Código) AS Ticket FROM tk GROUP BY RecepciónDetalle) ")
                                .arg(CondicionSerie(ambito),
                                     CondicionDiasPreguntada(db, QStringLiteral("Código"), tiquetes, QStringLiteral("Fecha"), QStringLiteral("Fecha"),
                                                             desde, hasta, l.valoresPrefijo));
            l.resto = recepciones + joins + QStringLiteral(" WHERE r.PesoFinal > 0 AND r.Tipo = 1 AND r.Anulado = 0 AND ") +
                      CondicionDiasPreguntada(db, QStringLiteral("r.Código"), tabla, QStringLiteral("Fecha"), QStringLiteral("r.Fecha"), desde,
                                              hasta, l.valoresResto) +
                      QStringLiteral(" ORDER BY +r.Número, r.Código, d.Código");
            return l;
        },
        i, avance, corrida);
}
