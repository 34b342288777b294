/*
 * A table model over an SQL source in a database file, read in pages of kPagina rows. Each read
 * builds a PedidoFilas from the source, filters and sort, and the shared SentenciasFilas set by
 * FijarSentenciasFilas turns it into count, page or row statements. Read pages are kept in a
 * bounded cache, and the view is given rows in queued steps; a generation number makes stale steps
 * and stale page answers do nothing. Reads that may run apart (Lectura, LecturaFila, Recorrido)
 * carry their statements and values, are read under a ControlSentencia, and come back through
 * Aplicar or TomarPagina. Typed changes gather on one pending row until ConfirmarFila writes them,
 * with a condition on the shown values so a row changed elsewhere is refused and read again.
 */
#include "platform/sqlite/ModeloConsulta.h"

#include "platform/numeros/Numeros.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/numeros/TextoRechazo.h"
#include "platform/sqlite/ReglasTablaDatos.h"
#include "platform/sqlite/SentenciaVigilada.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// One process-wide holder, empty until FijarSentenciasFilas is called; every model shares what it
// holds.
std::shared_ptr<const SentenciasFilas>& Fijadas() {
    static std::shared_ptr<const SentenciasFilas> s;
    return s;
}

// Any read asked before FijarSentenciasFilas fails here with kErrMotor instead of dereferencing an
// empty pointer.
const SentenciasFilas& Sentencias() {
    if (!Fijadas()) throw ErrorDatos(kErrMotor, QStringLiteral("No hay con qué leer las filas."));
    return *Fijadas();
}

// FiltroDe upper-cases the operator before this check, so "like" passes and anything outside these
// seven is refused.
bool OperadorValido(const QString& o) {
    static const QStringList validos{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral("<="),
                                     QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("LIKE")};
    return validos.contains(o);
}

// The rows a query gives, `n` columns each, read to its end, or (with
// `bytes` > 0) until the rows read weigh that much: then true.
bool AgregoFilas(QSqlQuery& q, int n, QVector<QVector<QVariant>>& filas, qint64 bytes = 0) {
    // Bytes are weighed only when a bound is given. The row that crosses the bound is kept, so a
    // cut chunk can pass the bound by one row.
    qint64 leidos = 0;
    while (q.next()) {
        QVector<QVariant> f;
        f.reserve(n);
        for (int i = 0; i < n; ++i) f.push_back(q.value(i));
        if (bytes > 0) leidos += BytesFila(f);
        filas.push_back(std::move(f));
        if (bytes > 0 && leidos >= bytes) return true;
    }
    return false;
}

// Reads every row with no byte bound.
QVector<QVector<QVariant>> FilasDeConsulta(QSqlQuery& q, int n) {
    QVector<QVector<QVariant>> filas;
    AgregoFilas(q, n, filas);
    return filas;
}

// A page read apart is read in chunks of at most this many bytes, each a
// statement of its own under its own time bound: a page of long stored
// texts holds the file no longer than a short one.
constexpr qint64 kBytesTrozoPagina = 32LL * 1024 * 1024;

}  // namespace

// Replaces the statements for every model at once.
void FijarSentenciasFilas(std::shared_ptr<const SentenciasFilas> sentencias) { Fijadas() = std::move(sentencias); }

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

// A negative limit becomes 0. Sort, filters and formats name columns of the old source, so they
// are cleared. Nothing is read: a caller must Refresh afterwards.
void ModeloConsulta::FijarOrigen(const QString& ruta, const QString& sql, const QVariantList& valores, const QString& tablaBase,
                                 int limite) {
    limite_ = std::max(0, limite);
    ruta_ = ruta;
    sql_ = sql;
    valores_ = valores;
    tablaBase_ = tablaBase;
    orden_.clear();
    filtros_.clear();
    formatos_.clear();
}

// Everything FijarOrigen changes is saved first and put back on any exception, so a source that
// fails to open leaves the previous one shown; meta_ is safe too because Refresh assigns it only
// after its reads succeed.
void ModeloConsulta::AbrirOrigen(const QString& ruta, const QString& sql, const QVariantList& valores, const QString& tablaBase,
                                 int limite) {
    const QString rutaAntes = ruta_, sqlAntes = sql_, tablaAntes = tablaBase_;
    const int limiteAntes = limite_;
    const QVariantList valoresAntes = valores_;
    const auto ordenAntes = orden_;
    const auto filtrosAntes = filtros_;
    const auto formatosAntes = formatos_;
    FijarOrigen(ruta, sql, valores, tablaBase, limite);
    try {
        Refresh();
    } catch (...) {
        limite_ = limiteAntes;
        ruta_ = rutaAntes;
        sql_ = sqlAntes;
        valores_ = valoresAntes;
        tablaBase_ = tablaAntes;
        orden_ = ordenAntes;
        filtros_ = filtrosAntes;
        formatos_ = formatosAntes;
        throw;
    }
}

QStringList ModeloConsulta::Campos() const {
    QStringList r;
    for (const ColumnaConsulta& c : meta_.columnas) r << c.nombre;
    return r;
}

// `filtrosDados` lets a caller add a filter (FilaPorClave) without touching filtros_.
PedidoFilas ModeloConsulta::Pedido(QVariantList& valores, const QVector<Filtro>* filtrosDados) const {
    return PedidoDe(meta_, filtrosDados ? *filtrosDados : filtros_, orden_, valores);
}

PedidoFilas ModeloConsulta::PedidoDe(const MetadatosConsulta& meta, const QVector<Filtro>& filtros,
                                     const QVector<QPair<int, bool>>& orden, QVariantList& valores) const {
    return PedidoDe(sql_, valores_, limite_, meta, filtros, orden, valores);
}

// `valores` starts with the source's own values, then one value per filter in filter order.
// Example: source values {5} and filters [col 2 = 7, col 0 LIKE "a%"] give {5, 7, "a%"}. The third
// field of a condition is whether the filter value is text. The key is set only when pages can go
// by key.
PedidoFilas ModeloConsulta::PedidoDe(const QString& sql, const QVariantList& valoresOrigen, int limite, const MetadatosConsulta& meta,
                                     const QVector<Filtro>& filtros, const QVector<QPair<int, bool>>& orden, QVariantList& valores) {
    PedidoFilas p;
    p.origen = SinPuntoYComa(sql);
    p.limite = limite;
    valores = valoresOrigen;
    for (const Filtro& f : filtros) {
        p.condiciones.push_back({meta.columnas.value(f.columna).nombre, f.operador, f.valor.typeId() == QMetaType::QString});
        valores << f.valor;
    }
    p.orden = orden;
    if (PaginasPorClave(meta, orden, sql)) p.clave = meta.columnas[meta.clave].nombre;
    return p;
}

bool ModeloConsulta::PaginasPorClave() const { return PaginasPorClave(meta_, orden_, sql_); }

// Key paging needs no sort chosen by the clerk, a key column in range whose declared type is
// INTEGER (any case), and a source that SentenciasFilas does not report as having its own
// ordering.
bool ModeloConsulta::PaginasPorClave(const MetadatosConsulta& meta, const QVector<QPair<int, bool>>& orden, const QString& sql) {
    return orden.isEmpty() && meta.clave >= 0 && meta.clave < meta.columnas.size() &&
           meta.columnas[meta.clave].tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 &&
           !Sentencias().OrdenPropio(sql);
}

// Fills `v` with the request's values plus two more whose meaning depends on the mode: (count,
// offset) for Desplazada, PrimerasPorClave and UltimasPorClave, (key, count) for TrasClave and
// AntesDeClave. Example with 100-row pages and total_ 1050: page 9 starts at 900, past half, so it
// is read from the end: count 100, offset 1050 - 900 - 100 = 50, backwards. Page 10 gives count
// 50, offset 0.
void ModeloConsulta::PedidoPagina(int pagina, QString& sql, QVariantList& v, bool& alReves, PaginaFilas* modo) const {
    v.clear();
    const PedidoFilas pedido = Pedido(v);
    alReves = false;
    const int primera = pagina * kPagina;
    PaginaFilas m = PaginaFilas::Desplazada;
    if (pedido.clave.isEmpty()) {
        v << kPagina << primera;
    } else {
        const auto antes = paginas_.constFind(pagina - 1), despues = paginas_.constFind(pagina + 1);
        // A previous page shorter than kPagina was the last one, so there is nothing after its
        // last key; only a full page can be continued.
        if (antes != paginas_.cend() && antes->size() == kPagina) {
            // The page after one already read: the rows past its last key.
            m = PaginaFilas::TrasClave;
            v << antes->back().value(meta_.clave) << kPagina;
        } else if (despues != paginas_.cend() && !despues->isEmpty()) {
            // The page before one already read: the rows below its first key, read backwards.
            m = PaginaFilas::AntesDeClave;
            v << despues->front().value(meta_.clave) << kPagina;
            alReves = true;
        } else if (primera <= total_ / 2) {
            m = PaginaFilas::PrimerasPorClave;
            v << kPagina << primera;
        } else {
            // Nearer the end: counted from the last row backwards.
            const int n = std::min(kPagina, total_ - primera);
            m = PaginaFilas::UltimasPorClave;
            v << n << total_ - primera - n;
            alReves = true;
        }
    }
    sql = Sentencias().Pagina(pedido, m);
    if (modo) *modo = m;
}

// Reads on the calling thread. Rows read backwards are reversed so the page always holds them in
// display order.
QVector<QVector<QVariant>> ModeloConsulta::LeoPagina(int pagina) const {
    QSqlDatabase db = AbroBase(ruta_);
    QString sql;
    QVariantList v;
    bool alReves = false;
    PedidoPagina(pagina, sql, v, alReves);
    QSqlQuery q = Correr(db, sql, v);
    QVector<QVector<QVariant>> filas = FilasDeConsulta(q, meta_.columnas.size());
    q.finish();
    if (alReves) std::reverse(filas.begin(), filas.end());
    return filas;
}

// With no source the model empties to no columns and 0 rows. The new columns go into meta_ only
// long enough for Pedido to resolve filter columns against them; meta_ is swapped back before the
// count runs, so a failing count leaves the old columns in place.
void ModeloConsulta::Refresh() {
    MetadatosConsulta meta;
    int total = 0;
    if (TieneOrigen()) {
        QSqlDatabase db = AbroBase(ruta_);
        meta = LeoMetadatos(db, sql_, tablaBase_);
        // The filters name the columns of this result.
        std::swap(meta_, meta);
        QVariantList v;
        const QString sql = Sentencias().Cuenta(Pedido(v));
        std::swap(meta_, meta);
        QSqlQuery q = Correr(db, sql, v);
        // No row from the count leaves total at 0.
        if (q.next()) total = q.value(0).toInt();
        q.finish();
    }
    // total_ is set before OlvidoLeido because that is where the first visible rows are computed
    // from it.
    beginResetModel();
    meta_ = std::move(meta);
    total_ = total;
    OlvidoLeido();
    endResetModel();
    PidoCrecer();
}

// Moves the column to the front of the sort and drops any earlier mention of it. Example: [(2,
// asc), (0, desc)] sorted on column 0 ascending becomes [(0, asc), (2, asc)]. The old sort is
// restored if the read fails.
void ModeloConsulta::Ordenar(int columna, bool descendente) {
    if (columna < 0 || columna >= meta_.columnas.size()) return;
    const auto antes = orden_;
    for (int i = orden_.size() - 1; i >= 0; --i)
        if (orden_[i].first == columna) orden_.removeAt(i);
    orden_.prepend({columna, descendente});
    try {
        Refresh();
    } catch (...) {
        orden_ = antes;
        throw;
    }
}

// A column out of range gives no filter and no error, while an unknown operator throws. For
// operators other than LIKE the text is converted to the column's type; a Null result or a
// conversion failure keeps the text, so "abc" on a number column is compared as text. A LIKE
// pattern always stays text.
std::optional<ModeloConsulta::Filtro> ModeloConsulta::FiltroDe(int columna, const QString& operador, const QString& valor) const {
    if (columna < 0 || columna >= meta_.columnas.size()) return std::nullopt;
    const QString op = operador.toUpper();
    if (!OperadorValido(op)) throw ErrorDatos(kErrMotor, QStringLiteral("Operador de filtro no válido."));
    QVariant v = valor;
    if (op != QLatin1String("LIKE")) {
        try {
            v = ValorParaColumna(meta_.columnas[columna], valor);
            if (v.isNull()) v = valor;
        } catch (const ErrorDatos&) {
            v = valor;  // not a number: compared as a text
        }
    }
    return Filtro{columna, op, v};
}

// The filter is appended to those already in place and removed again if the read fails.
void ModeloConsulta::Filtrar(int columna, const QString& operador, const QString& valor) {
    const std::optional<Filtro> f = FiltroDe(columna, operador, valor);
    if (!f) return;
    const auto antes = filtros_;
    filtros_.push_back(*f);
    try {
        Refresh();
    } catch (...) {
        filtros_ = antes;
        throw;
    }
}

ModeloConsulta::Lectura ModeloConsulta::LecturaDe(MetadatosConsulta meta, QVector<Filtro> filtros,
                                                  QVector<QPair<int, bool>> orden) const {
    return LecturaDe(ruta_, sql_, valores_, limite_, std::move(meta), std::move(filtros), std::move(orden));
}

// Builds the statements only; nothing is read. An empty source leaves every statement empty, so
// Leer reads nothing and the model empties. The page values end with kPagina and 0: the first page
// as a count and an offset.
ModeloConsulta::Lectura ModeloConsulta::LecturaDe(const QString& ruta, const QString& sql, const QVariantList& valores, int limite,
                                                  MetadatosConsulta meta, QVector<Filtro> filtros, QVector<QPair<int, bool>> orden) {
    Lectura l;
    l.ruta = ruta;
    if (!sql.trimmed().isEmpty()) {
        QVariantList v;
        const PedidoFilas p = PedidoDe(sql, valores, limite, meta, filtros, orden, v);
        l.sqlCuenta = Sentencias().Cuenta(p);
        l.valoresCuenta = v;
        // Rows in their key's order are counted in chunks by the key (not
        // the source's first rows alone, which it cuts in its own order).
        if (!p.clave.isEmpty() && p.limite == 0) {
            l.sqlCuentaPrimeras = Sentencias().CuentaPorClave(p, false);
            l.sqlCuentaTras = Sentencias().CuentaPorClave(p, true);
        }
        // The first page as LeoPagina reads it with no page beside it.
        l.modoPagina = p.clave.isEmpty() ? PaginaFilas::Desplazada : PaginaFilas::PrimerasPorClave;
        l.sqlPagina = Sentencias().Pagina(p, l.modoPagina);
        l.valoresPagina = v;
        l.valoresPagina << kPagina << 0;
    }
    l.meta = std::move(meta);
    l.filtros = std::move(filtros);
    l.orden = std::move(orden);
    return l;
}

// Same filter as Filtrar, but returned as a read to run apart; the model itself changes only when
// the result goes through Aplicar.
std::optional<ModeloConsulta::Lectura> ModeloConsulta::ConFiltro(int columna, const QString& operador, const QString& valor) const {
    const std::optional<Filtro> f = FiltroDe(columna, operador, valor);
    if (!f) return std::nullopt;
    QVector<Filtro> filtros = filtros_;
    filtros.push_back(*f);
    return LecturaDe(meta_, std::move(filtros), orden_);
}

// Same reordering as Ordenar, returned as a read to run apart.
std::optional<ModeloConsulta::Lectura> ModeloConsulta::ConOrden(int columna, bool descendente) const {
    if (columna < 0 || columna >= meta_.columnas.size()) return std::nullopt;
    QVector<QPair<int, bool>> orden = orden_;
    for (int i = orden.size() - 1; i >= 0; --i)
        if (orden[i].first == columna) orden.removeAt(i);
    orden.prepend({columna, descendente});
    return LecturaDe(meta_, filtros_, std::move(orden));
}

// The new source's columns are not known yet, so the columns are read in Leer. origenNuevo tells
// Aplicar to adopt the source, and it starts with no filters and no sort.
ModeloConsulta::Lectura ModeloConsulta::Abriendo(const QString& ruta, const QString& sql, const QVariantList& valores,
                                                 const QString& tablaBase, int limite) const {
    Lectura l = ConColumnasAparte(ruta, sql, valores, tablaBase, std::max(0, limite), {}, {});
    l.origenNuevo = true;
    l.sqlOrigen = sql;
    l.valoresOrigen = valores;
    l.tablaBase = tablaBase;
    l.limite = std::max(0, limite);
    return l;
}

// Reads the current source again, columns included, keeping the current filters and sort.
ModeloConsulta::Lectura ModeloConsulta::DeNuevo() const {
    return ConColumnasAparte(ruta_, sql_, valores_, tablaBase_, limite_, filtros_, orden_);
}

// LecturaDe with an empty source leaves the statements empty; the source is kept for Leer, which
// reads its columns before building them.
ModeloConsulta::Lectura ModeloConsulta::ConColumnasAparte(const QString& ruta, const QString& sql, const QVariantList& valores,
                                                          const QString& tablaBase, int limite, QVector<Filtro> filtros,
                                                          QVector<QPair<int, bool>> orden) {
    Lectura l = LecturaDe(ruta, QString(), {}, 0, {}, std::move(filtros), std::move(orden));
    if (!sql.trimmed().isEmpty()) {
        l.columnasAparte = true;
        l.fuente = sql;
        l.valoresFuente = valores;
        l.tablaFuente = tablaBase;
        l.limiteFuente = limite;
    }
    return l;
}

// Runs wherever the control reads. When the columns are still unknown they are read first, and the
// statements are built against them. Then whole tries are repeated until one sees a single state
// of the file. The first kIntentosPorTramos tries work in chunks. Later tries count in one
// statement and read the page with no byte bound, so the lambda asks for no further call and
// cannot compare two chunks.
void ModeloConsulta::Lectura::Leer(ControlSentencia& control) {
    if (columnasAparte) {
        MetadatosConsulta leida;
        LeoVigilado(ruta, control, [&](QSqlDatabase& db) { leida = LeoMetadatos(db, fuente, tablaFuente); });
        // The filters and the sort name the columns of this result.
        Lectura hecha = LecturaDe(ruta, fuente, valoresFuente, limiteFuente, std::move(leida), filtros, orden);
        meta = std::move(hecha.meta);
        sqlCuenta = std::move(hecha.sqlCuenta);
        valoresCuenta = std::move(hecha.valoresCuenta);
        sqlCuentaPrimeras = std::move(hecha.sqlCuentaPrimeras);
        sqlCuentaTras = std::move(hecha.sqlCuentaTras);
        sqlPagina = std::move(hecha.sqlPagina);
        valoresPagina = std::move(hecha.valoresPagina);
        modoPagina = hecha.modoPagina;
        columnasAparte = false;
    }
    tramos = 0;
    intentos = 0;
    if (sqlPagina.isEmpty()) return;
    while (!LeoUnaVez(control, intentos++ < kIntentosPorTramos)) {
    }
    // A page read backwards (from PaginaAparte) is put back in display order.
    if (alReves) std::reverse(primera.begin(), primera.end());
}

// Returns false when a later chunk finds file versions different from the first chunk's; the
// caller then retries from scratch, which is why the rows are cleared here. A chunked count asks
// for up to filasTramo rows after the last key and gets back the count and the last key it
// reached.
bool ModeloConsulta::Lectura::LeoUnaVez(ControlSentencia& control, bool porTramos) {
    primera.clear();
    bool contada = sqlCuenta.isEmpty();
    const bool cuentaPorTramos = porTramos && !sqlCuentaPrimeras.isEmpty();
    qint64 contadas = 0;
    QVariant ultimaClave;
    // The rows of a count's chunk: sized by the last chunk's time, to about
    // kMilisegundosTramoCuenta (a table's rows are counted some hundred
    // thousand a chunk).
    qint64 filasTramo = 50000;
    // The page's last two values: count and offset, or key and count
    // (PaginaFilas). A chunk that stopped at its bytes leaves the rest of
    // the page to the next: fewer rows, past those read.
    const int n = valoresPagina.size();
    const bool porClave = modoPagina == PaginaFilas::TrasClave || modoPagina == PaginaFilas::AntesDeClave;
    // The row count sits last in (key, count) modes and second to last in (count, offset) modes.
    const int cuantas = valoresPagina.value(porClave ? n - 1 : n - 2).toInt();
    bool leida = false;
    std::optional<QVector<qint64>> versiones;
    bool unEstado = true;
    LeoVigiladoPorTrozos(ruta, control, [&](QSqlDatabase& db) {
        // Each chunk one short read transaction; every chunk of the try
        // finds the versions the first found, or the try is read again.
        TramoLectura tramo(db);
        ++tramos;
        // The first chunk sets the versions that every later chunk of this try must match.
        if (!versiones) {
            versiones = tramo.Versiones();
        } else if (*versiones != tramo.Versiones()) {
            unEstado = false;
            return false;
        }
        if (!contada && cuentaPorTramos) {
            QElapsedTimer reloj;
            reloj.start();
            QVariantList v = valoresCuenta;
            if (!ultimaClave.isNull()) v << ultimaClave;
            v << filasTramo;
            QSqlQuery q = Correr(db, ultimaClave.isNull() ? sqlCuentaPrimeras : sqlCuentaTras, v);
            qint64 enTramo = 0;
            if (q.next()) {
                enTramo = q.value(0).toLongLong();
                if (enTramo > 0) ultimaClave = q.value(1);
            }
            if (q.lastError().isValid()) FallaMotor(q);
            q.finish();
            contadas += enTramo;
            // The count is complete when a chunk counts fewer rows than asked, or when no key
            // comes back.
            if (enTramo < filasTramo || ultimaClave.isNull()) {
                total = int(contadas);
                contada = true;
            } else {
                // The next chunk's size is scaled toward kMilisegundosTramoCuenta, at most halved
                // or doubled each time, then held between 1000 rows and 64 Mi. Example: if 50000
                // rows took twice the target, the next chunk asks for 25000.
                const qint64 ms = std::max<qint64>(1, reloj.elapsed());
                filasTramo = std::clamp(filasTramo * kMilisegundosTramoCuenta / ms, filasTramo / 2, filasTramo * 2);
                filasTramo = std::clamp<qint64>(filasTramo, 1000, 64LL * 1024 * 1024);
            }
        } else if (!contada) {
            QSqlQuery q = Correr(db, sqlCuenta, valoresCuenta);
            if (q.next()) total = q.value(0).toInt();
            if (q.lastError().isValid()) FallaMotor(q);
            q.finish();
            contada = true;
        }
        if (!leida) {
            QVariantList v = valoresPagina;
            const int leidas = int(primera.size());
            // Continuing a page that was cut: by key, the next chunk starts after the last row
            // read, with fewer rows to read; by offset, the count shrinks and the offset grows by
            // the same amount. Example: count 100 at offset 200 with 40 rows read becomes count 60
            // at offset 240.
            if (leidas > 0 && n >= 2) {
                if (porClave) {
                    v[n - 2] = primera.back().value(meta.clave);
                    v[n - 1] = cuantas - leidas;
                } else {
                    v[n - 2] = cuantas - leidas;
                    v[n - 1] = valoresPagina.at(n - 1).toInt() + leidas;
                }
            }
            QSqlQuery q = Correr(db, sqlPagina, v);
            // Pages are cut by bytes only in chunked tries, and only when the page has its two
            // trailing values to continue from.
            const bool cortada = AgregoFilas(q, meta.columnas.size(), primera, porTramos && n >= 2 ? kBytesTrozoPagina : 0);
            if (q.lastError().isValid()) FallaMotor(q);
            q.finish();
            // The page is done unless the byte bound stopped it short of `cuantas` rows.
            leida = !(cortada && primera.size() < cuantas);
        }
        // The read transaction ends before the hook runs, so the file is not held during it.
        tramo.Termino();
        if (trasTramo) trasTramo();
        // True asks for another chunk: the count or the page is still unfinished.
        return !contada || !leida;
    });
    return unEstado;
}

// The source is adopted only for a read that opened it, and formats are dropped with it. total_
// must be set before OlvidoLeido, which clears the cache and advances the generation. The first
// page read is then cached as page 0, but only when a count was built, which means there was a
// source.
void ModeloConsulta::Aplicar(Lectura&& l) {
    beginResetModel();
    if (l.origenNuevo) {
        ruta_ = l.ruta;
        sql_ = std::move(l.sqlOrigen);
        valores_ = std::move(l.valoresOrigen);
        tablaBase_ = std::move(l.tablaBase);
        limite_ = l.limite;
        formatos_.clear();
    }
    meta_ = std::move(l.meta);
    filtros_ = std::move(l.filtros);
    orden_ = std::move(l.orden);
    total_ = l.total;
    OlvidoLeido();
    if (!l.sqlCuenta.isEmpty()) {
        paginas_.insert(0, std::move(l.primera));
        usoPaginas_.push_back(0);
    }
    endResetModel();
    PidoCrecer();
}

// Steps queued before a reset carry an old generation and do nothing. Each step adds up to
// kFilasPorPaso rows. Example: total 250 with steps of 100 shows 100, then 200, then 250 plus the
// new row when adding is allowed and the model is updatable.
void ModeloConsulta::Crezco(int generacion) {
    if (generacion != generacion_ || vista_ >= total_) return;
    const int hasta = std::min(total_, vista_ + kFilasPorPaso);
    // The last step brings the new row after the last one, when there is one.
    const int nueva = hasta == total_ && AllowAddNew && Actualizable() ? 1 : 0;
    beginInsertRows(QModelIndex(), vista_, hasta - 1 + nueva);
    vista_ = hasta;
    endInsertRows();
    PidoCrecer();
}

// Queued, so the view grows over several turns of the event loop instead of all at once.
void ModeloConsulta::PidoCrecer() {
    if (vista_ >= total_) return;
    QMetaObject::invokeMethod(this, [this, g = generacion_] { Crezco(g); }, Qt::QueuedConnection);
}

// Meant to run inside a model reset, with total_ already set. The pending row and its marks are
// dropped with the pages.
void ModeloConsulta::OlvidoLeido() {
    paginas_.clear();
    usoPaginas_.clear();
    pedidas_.clear();
    ++generacion_;
    // The view gets its first rows with the reset, the rest in steps (Crezco).
    vista_ = std::min(total_, kFilasPorPaso);
    filaPendiente_ = -1;
    pendientes_.clear();
    leidaPendiente_.clear();
    clavePendiente_.clear();
    marcas_.clear();
}

void ModeloConsulta::QuitarFiltrosYOrden() {
    orden_.clear();
    filtros_.clear();
    Refresh();
}

// Only the rows the view has been given are signalled.
void ModeloConsulta::FijarFormato(int columna, FormatoColumna formato) {
    formatos_.insert(columna, formato);
    if (vista_ > 0) emit dataChanged(index(0, columna), index(vista_ - 1, columna));
}

// Null or invalid values show as empty. SiNo shows "Sí" for any non-zero number; Monto and
// Cantidad fall back to the plain text when the value is not a number.
QString ModeloConsulta::TextoValor(int columna, const QVariant& v) const {
    if (v.isNull() || !v.isValid()) return {};
    switch (Formato(columna)) {
    case FormatoColumna::SiNo: return v.toDouble() != 0 ? QStringLiteral("Sí") : QStringLiteral("No");
    case FormatoColumna::Monto: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? FormatoMonto(d) : v.toString();
    }
    case FormatoColumna::Cantidad: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? FormatoCantidad(d) : v.toString();
    }
    case FormatoColumna::Normal: break;
    }
    return v.toString();
}

// The cache is kept in order of last storage: a page stored again moves to the back, and when
// kPaginasGuardadas pages are held the oldest is dropped first.
void ModeloConsulta::GuardoPagina(int pagina, QVector<QVector<QVariant>>&& filas) const {
    if (paginas_.remove(pagina)) usoPaginas_.removeAll(pagina);
    if (usoPaginas_.size() >= kPaginasGuardadas) {
        paginas_.remove(usoPaginas_.front());
        usoPaginas_.removeFirst();
    }
    paginas_.insert(pagina, std::move(filas));
    usoPaginas_.push_back(pagina);
}

// With `aparte` and a page reader, a missing page returns nullptr at once and is asked for once
// from the event loop; the queued call checks the generation and that the page has not arrived in
// between. Otherwise the page is read here. A failed read is logged and an empty page is cached,
// so the rows stay blank until the cache is cleared.
const QVector<QVariant>* ModeloConsulta::Fila(int fila, bool aparte) const {
    if (fila < 0 || fila >= total_) return nullptr;
    const int pagina = fila / kPagina;
    auto it = paginas_.find(pagina);
    if (it == paginas_.end()) {
        if (aparte && pedirPagina_) {
            // Asked once, from the event loop: the viewer reads it apart.
            if (!pedidas_.contains(pagina)) {
                pedidas_.insert(pagina);
                QMetaObject::invokeMethod(
                    const_cast<ModeloConsulta*>(this), [this, pagina, g = generacion_] {
                        if (g == generacion_ && pedirPagina_ && !paginas_.contains(pagina)) pedirPagina_(pagina);
                    },
                    Qt::QueuedConnection);
            }
            return nullptr;
        }
        QVector<QVector<QVariant>> filas;
        try {
            filas = LeoPagina(pagina);
        } catch (const ErrorDatos& e) {
            qWarning("ModeloConsulta: %s", e.what());
        }
        GuardoPagina(pagina, std::move(filas));
        it = paginas_.find(pagina);
    }
    const int dentro = fila - pagina * kPagina;
    // A row past the rows the page actually holds gives nullptr.
    return dentro < it->size() ? &(*it)[dentro] : nullptr;
}

// Nothing is returned with no source, for a page out of range, or for a page already cached. The
// generation is recorded so TomarPagina can drop an answer that arrives after a reset.
std::optional<ModeloConsulta::Lectura> ModeloConsulta::PaginaAparte(int pagina) const {
    if (!TieneOrigen() || pagina < 0 || pagina * kPagina >= total_ || paginas_.contains(pagina)) return std::nullopt;
    Lectura l;
    l.ruta = ruta_;
    l.meta = meta_;
    PedidoPagina(pagina, l.sqlPagina, l.valoresPagina, l.alReves, &l.modoPagina);
    l.pagina = pagina;
    l.generacion = generacion_;
    return l;
}

// Lets the page be asked for again, for example after its read was stopped.
void ModeloConsulta::OlvidarPedida(int pagina) { pedidas_.remove(pagina); }

// Answers from before a reset, or with nothing read, are ignored. Only rows already in the view
// are signalled. Example: page 2 with 100-row pages and 250 rows shown signals rows 200 to 249.
void ModeloConsulta::TomarPagina(Lectura&& l) {
    if (l.generacion != generacion_ || l.sqlPagina.isEmpty()) return;
    const int pagina = l.pagina;
    pedidas_.remove(pagina);
    GuardoPagina(pagina, std::move(l.primera));
    const int desde = pagina * kPagina, hasta = std::min(vista_, desde + kPagina) - 1;
    if (hasta >= desde) emit dataChanged(index(desde, 0), index(hasta, columnCount() - 1));
}

// Reads a missing page on the spot (not apart).
QVariant ModeloConsulta::Valor(int fila, int columna) const {
    const QVector<QVariant>* f = Fila(fila);
    return f ? f->value(columna) : QVariant();
}

QVariant ModeloConsulta::Clave(int fila) const { return meta_.clave >= 0 ? Valor(fila, meta_.clave) : QVariant(); }

// Marks belong only to the pending row.
bool ModeloConsulta::Marcada(int fila, int columna, QString* guardado) const {
    if (fila != filaPendiente_ || !marcas_.contains(columna)) return false;
    if (guardado) *guardado = marcas_.value(columna);
    return true;
}

// The extra row for adding appears only after every stored row has been given to the view.
int ModeloConsulta::rowCount(const QModelIndex& padre) const {
    if (padre.isValid()) return 0;
    return vista_ + (vista_ == total_ && AllowAddNew && Actualizable() ? 1 : 0);
}

int ModeloConsulta::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : meta_.columnas.size(); }

// The view asks with `aparte`, so painting never waits on the file; an uncached row stays blank
// until its page arrives.
QVariant ModeloConsulta::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    // The pending row shows its copy (the row as read, or as stored at the
    // last refusal) under what the clerk typed.
    const bool pendiente = i.row() == filaPendiente_ && i.row() < total_ && !leidaPendiente_.isEmpty();
    const auto guardado = [&] {
        if (pendiente) return leidaPendiente_.value(i.column());
        const QVector<QVariant>* f = Fila(i.row(), true);
        return f ? f->value(i.column()) : QVariant();
    };
    if (rol == kRolGuardadoAjeno) return i.row() == filaPendiente_ && marcas_.contains(i.column()) ? QVariant(marcas_.value(i.column())) : QVariant();
    if (rol == Qt::ToolTipRole) {
        // The whole text of a cell, which a narrow column may cut.
        if (i.row() >= total_ || (i.row() == filaPendiente_ && pendientes_.contains(i.column()))) return {};
        const QString t = TextoValor(i.column(), guardado());
        return t.trimmed().isEmpty() ? QVariant() : QVariant(t);
    }
    if (rol != Qt::DisplayRole && rol != Qt::EditRole) {
        // Monto and Cantidad are right-aligned; Normal and SiNo are not.
        if (rol == Qt::TextAlignmentRole && Formato(i.column()) != FormatoColumna::Normal &&
            Formato(i.column()) != FormatoColumna::SiNo)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (i.row() == filaPendiente_ && pendientes_.contains(i.column())) return pendientes_.value(i.column());
    if (i.row() >= total_) return {};
    const QVariant v = guardado();
    if (rol == Qt::EditRole) return v.isNull() ? QString() : v.toString();
    return TextoValor(i.column(), v);
}

// The row one past the last stored row is the new row, marked "*".
QVariant ModeloConsulta::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (rol != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return seccion >= 0 && seccion < meta_.columnas.size() ? meta_.columnas[seccion].nombre : QVariant();
    return seccion == total_ ? QStringLiteral("*") : QVariant();
}

// The key column is never editable. The new row needs AllowAddNew and a stored row needs
// AllowUpdate.
Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ColumnaConsulta& c = meta_.columnas[i.column()];
    if (!Actualizable() || !c.escribible || i.column() == meta_.clave) return f;
    const bool nueva = i.row() == total_;
    if ((nueva && AllowAddNew) || (!nueva && AllowUpdate)) f |= Qt::ItemIsEditable;
    return f;
}

// Only one row can be pending: edits on any other row are refused until it is confirmed or
// discarded. Typing the same text into an unchanged stored cell succeeds without making the row
// pending.
bool ModeloConsulta::setData(const QModelIndex& i, const QVariant& valor, int rol) {
    if (!i.isValid() || rol != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    if (filaPendiente_ >= 0 && filaPendiente_ != i.row()) return false;
    if (i.row() < total_ && data(i, Qt::EditRole).toString() == valor.toString() && !pendientes_.contains(i.column()))
        return true;  // nothing changed
    if (filaPendiente_ < 0 && i.row() < total_) {
        // The row as it was shown when its first change was typed: what its rules compare with.
        const QVector<QVariant>* f = Fila(i.row());
        leidaPendiente_ = f ? *f : QVector<QVariant>();
        clavePendiente_ = Clave(i.row());
    }
    filaPendiente_ = i.row();
    pendientes_.insert(i.column(), valor.toString());
    emit dataChanged(i, i);
    return true;
}

// The row count changes with the new row, so the view is reset.
void ModeloConsulta::PermitirAgregar(bool permitir) {
    if (AllowAddNew == permitir) return;
    // A new row being typed goes with it.
    if (filaPendiente_ >= total_) DescartarFila();
    beginResetModel();
    AllowAddNew = permitir;
    endResetModel();
}

// The row may already be gone from the view (the new row after adding was turned off), so it is
// signalled only when still in range.
void ModeloConsulta::DescartarFila() {
    const int fila = filaPendiente_;
    filaPendiente_ = -1;
    pendientes_.clear();
    leidaPendiente_.clear();
    clavePendiente_.clear();
    marcas_.clear();
    if (fila >= 0 && fila < rowCount()) emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

// A row with nothing typed is simply discarded. Typed texts are converted through
// ValorParaColumna, which may throw and leave the row pending. A new row is inserted and every row
// is read again. With a save hook, a row changed elsewhere stays pending over the row as stored
// now, but is read again when it is gone, and other errors forget the row.
void ModeloConsulta::ConfirmarFila() {
    if (filaPendiente_ < 0 || pendientes_.isEmpty()) {
        DescartarFila();
        return;
    }
    QStringList campos;
    QVariantList valores;
    for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it) {
        const ColumnaConsulta& c = meta_.columnas[it.key()];
        campos << c.origen;
        valores << ValorParaColumna(c, it.value());
    }
    const bool nueva = filaPendiente_ >= total_;
    if (nueva) {
        Escribo(LaEscrituraDatos().SentenciaAlta(meta_, campos), valores);
        Recuento();
        return;
    }
    const int fila = filaPendiente_;
    if (guardado_) {
        QMap<int, QVariant> cambios;
        for (auto it = pendientes_.cbegin(); it != pendientes_.cend(); ++it)
            cambios.insert(it.key(), ValorParaColumna(meta_.columnas[it.key()], it.value()));
        const QVector<QVariant> leida = leidaPendiente_;
        try {
            guardado_(leida, cambios);
        } catch (const FilaCambiadaAfuera& e) {
            // Changed elsewhere: the typed cells stay over the row as stored
            // now. Deleted, or out of the source now: the rows are read again.
            if (!e.Actual() || TomoGuardada() == Releida::Ausente) Recuento();
            throw;
        } catch (const ErrorDatos&) {
            OlvidoFila(fila);
            throw;
        }
        OlvidoFila(fila);
        return;
    }
    const QVariant clave = Clave(fila);
    // The values run typed values, then the key, then one per compared column, matching the order
    // the statement text is built in.
    valores << clave;
    const QString sql = LaEscrituraDatos().SentenciaCambio(meta_, campos) + CondicionMostrada(leidaPendiente_, valores);
    // No row written means the row no longer matches what was shown; RechazoCambiada always
    // throws, so OlvidoFila runs only after a successful write.
    if (Escribo(sql, valores) == 0) RechazoCambiada(leidaPendiente_, clave, true);
    OlvidoFila(fila);
}

// "IS ?" makes a Null shown value match a stored Null. Read-only columns, the key and columns with
// no origin are not compared.
QString ModeloConsulta::CondicionMostrada(const QVector<QVariant>& fila, QVariantList& valores) const {
    QString condicion;
    for (int c = 0; c < meta_.columnas.size(); ++c) {
        const ColumnaConsulta& col = meta_.columnas[c];
        if (!col.escribible || c == meta_.clave || col.origen.isEmpty()) continue;
        // A text whose stored bytes are not UTF-8 was read with replacement
        // characters: it cannot be compared byte for byte, so it is not.
        const QVariant v = fila.value(c);
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar::ReplacementCharacter)) continue;
        condicion += QStringLiteral(" AND ") + IdentificadorSQL(col.origen) + QStringLiteral(" IS ?");
        valores << v;
    }
    return condicion;
}

// Always ends by throwing FilaCambiadaAfuera. The changed fields are the writable columns whose
// stored value now differs from the shown one; a deleted row carries no current values. Rows are
// read again for a deletion, or when no row was pending.
void ModeloConsulta::RechazoCambiada(QVector<QVariant> mostrada, const QVariant& clave, bool pendiente) {
    // The pending row takes the row as stored now (the typed cells kept,
    // the moved ones marked); a deleted row, or one gone from the source,
    // leaves the rows, which are read again.
    std::optional<QVector<QVariant>> ahora;
    bool eliminada = false;
    if (pendiente) {
        switch (TomoGuardada()) {
        case Releida::Tomada: ahora = leidaPendiente_; break;
        case Releida::Ausente: eliminada = true; break;
        case Releida::Detenida: break;  // not read again: told as a change
        }
    } else {
        ahora = LeoFilaPorClave(clave);
        eliminada = !ahora;
    }
    // Changed in a way the row's texts do not show (a value read back
    // otherwise), or not read again, it is told as a change, never as a
    // deletion (no field named).
    QStringList cambiados;
    if (ahora)
        for (int c = 0; c < meta_.columnas.size() && c < ahora->size(); ++c)
            if (meta_.columnas[c].escribible && mostrada.value(c) != ahora->value(c)) cambiados << meta_.columnas[c].origen;
    if (eliminada || !pendiente) Recuento();
    throw FilaCambiadaAfuera(TextoFilaModificada(clave.toString(), meta_.tablaBase, cambiados, eliminada),
                             eliminada ? std::nullopt : std::optional<QVariantMap>(QVariantMap()));
}

// The current filters stay in place, so a row that no longer passes them is read as absent.
// Without a key, or with a Null key, there is nothing to read.
std::optional<ModeloConsulta::LecturaFila> ModeloConsulta::FilaPorClave(const QVariant& clave) const {
    if (meta_.clave < 0 || clave.isNull()) return std::nullopt;
    QVector<Filtro> filtros = filtros_;
    filtros.push_back({meta_.clave, QStringLiteral("="), clave});
    LecturaFila l;
    l.ruta = ruta_;
    l.sql = Sentencias().Filas(Pedido(l.valores, &filtros));
    l.columnas = meta_.columnas.size();
    return l;
}

namespace {

// The first row a query gives; `fallas`: an engine failure throws (else it
// is no row).
std::optional<QVector<QVariant>> PrimeraFila(QSqlDatabase& db, const QString& sql, const QVariantList& valores, int n, bool fallas) {
    QSqlQuery q = Correr(db, sql, valores);
    if (!q.next()) {
        if (fallas && q.lastError().isValid()) FallaMotor(q);
        q.finish();
        return std::nullopt;
    }
    QVector<QVariant> f;
    f.reserve(n);
    for (int i = 0; i < n; ++i) f.push_back(q.value(i));
    q.finish();
    return f;
}

}  // namespace

// The row is read in one short read transaction under the control; engine failures throw.
void ModeloConsulta::LecturaFila::Leer(ControlSentencia& control) {
    fila.reset();
    LeoVigilado(ruta, control, [&](QSqlDatabase& db) {
        TramoLectura tramo(db);
        fila = PrimeraFila(db, sql, valores, columnas, true);
        tramo.Termino();
    });
}

// Reads on the calling thread, and an engine failure counts as no row.
std::optional<QVector<QVariant>> ModeloConsulta::LeoFilaPorClave(const QVariant& clave) const {
    const std::optional<LecturaFila> l = FilaPorClave(clave);
    if (!l) return std::nullopt;
    QSqlDatabase db = AbroBase(ruta_);
    return PrimeraFila(db, l->sql, l->valores, l->columnas, false);
}

// Through lector_ the read may run an event loop in which the model can be destroyed; that, or a
// stopped read, gives Detenida. A row that was read replaces the pending copy, drops typed cells
// that now equal what is stored, and marks each column whose value moved since the old copy with
// its new stored text.
ModeloConsulta::Releida ModeloConsulta::TomoGuardada() {
    const int fila = filaPendiente_;
    std::optional<QVector<QVariant>> ahora;
    if (lector_) {
        std::optional<LecturaFila> l = FilaPorClave(clavePendiente_);
        if (!l) return Releida::Ausente;
        const QPointer<ModeloConsulta> yo(this);
        const bool leida = lector_(QStringLiteral("Leyendo el registro"), [&l](ControlSentencia& c) { l->Leer(c); });
        if (!yo || !leida) return Releida::Detenida;
        ahora = std::move(l->fila);
    } else {
        ahora = LeoFilaPorClave(clavePendiente_);
    }
    if (!ahora) return Releida::Ausente;
    const QVector<QVariant> antes = leidaPendiente_;
    leidaPendiente_ = *ahora;
    for (int c = 0; c < ahora->size(); ++c) {
        const QString guardado = TextoValor(c, ahora->value(c));
        // A typed cell that now holds what is stored is no longer a change.
        if (pendientes_.contains(c) && pendientes_.value(c).toString() == (ahora->value(c).isNull() ? QString() : ahora->value(c).toString()))
            pendientes_.remove(c);
        if (antes.value(c) != ahora->value(c)) marcas_.insert(c, guardado);
    }
    // The cached page shows the row as stored now too (what a discard leaves).
    if (auto pag = paginas_.find(fila / kPagina); pag != paginas_.end() && fila % kPagina < pag->size())
        (*pag)[fila % kPagina] = *ahora;
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
    return Releida::Tomada;
}

// Dropping the row's page makes the next Fila read it from the file again.
void ModeloConsulta::OlvidoFila(int fila) {
    // The row is read again from the file: what was written, or what another station wrote.
    filaPendiente_ = -1;
    pendientes_.clear();
    leidaPendiente_.clear();
    clavePendiente_.clear();
    marcas_.clear();
    const int pagina = fila / kPagina;
    paginas_.remove(pagina);
    usoPaginas_.removeAll(pagina);
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

// The write hook returns the affected row count, as the direct path does.
int ModeloConsulta::Escribo(const QString& sql, const QVariantList& valores) {
    if (escritor_) return escritor_(sql, valores);
    QSqlDatabase db = AbroBase(ruta_);
    QSqlQuery q = Correr(db, sql, valores);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

// The delete also compares the shown values when the row can be read; with no cached or readable
// row only the key is used. With no row deleted, the pending edit on that row is dropped and the
// refusal thrown.
void ModeloConsulta::EliminarFila(int fila) {
    if (fila < 0 || fila >= total_ || !Actualizable()) return;
    const QVariant clave = Clave(fila);
    QVariantList valores{clave};
    QString sql = LaEscrituraDatos().SentenciaBaja(meta_);
    const QVector<QVariant>* mostrada = Fila(fila);
    const QVector<QVariant> copia = mostrada ? *mostrada : QVector<QVariant>();
    if (mostrada) sql += CondicionMostrada(copia, valores);
    if (Escribo(sql, valores) == 0) {
        if (filaPendiente_ == fila) DescartarFila();
        RechazoCambiada(copia, clave, false);
    }
    Recuento();
}

// With no reader or no source this falls back to a synchronous Refresh. Otherwise the rows are
// read with the columns already known; a destroyed model stops here.
void ModeloConsulta::Recuento() {
    if (!lector_ || !TieneOrigen()) {
        Refresh();
        return;
    }
    // The source's columns are those already read: only its rows changed.
    Lectura l = LecturaDe(meta_, filtros_, orden_);
    const QPointer<ModeloConsulta> yo(this);
    const bool leida = lector_(QStringLiteral("Leyendo los registros"), [&l](ControlSentencia& c) { l.Leer(c); });
    if (!yo) return;
    if (leida) {
        Aplicar(std::move(l));
        return;
    }
    // Written all the same: the row is no longer pending; the rows read stay.
    DescartarFila();
}

// Every row in the current filter and sort, read on the calling thread. The same vector is
// refilled for each row, so a caller that keeps a row must copy it.
void ModeloConsulta::Recorrer(const std::function<void(const QVector<QVariant>&)>& porFila) const {
    if (!TieneOrigen()) return;
    QSqlDatabase db = AbroBase(ruta_);
    QVariantList v;
    const QString sql = Sentencias().Filas(Pedido(v));
    QSqlQuery q = Correr(db, sql, v);
    const int n = meta_.columnas.size();
    QVector<QVariant> f(n);
    while (q.next()) {
        for (int i = 0; i < n; ++i) f[i] = q.value(i);
        porFila(f);
    }
    if (q.lastError().isValid()) FallaMotor(q);
    q.finish();
}

// With no source the statements stay empty and Leer reads nothing. Key paging is used when
// allowed; otherwise rows go by offset.
ModeloConsulta::Recorrido ModeloConsulta::RecorridoAparte() const {
    Recorrido r;
    r.ruta = ruta_;
    r.columnas = meta_.columnas.size();
    if (!TieneOrigen()) return r;
    const PedidoFilas p = Pedido(r.valores);
    if (p.clave.isEmpty()) {
        r.sqlPrimeras = Sentencias().Pagina(p, PaginaFilas::Desplazada);
    } else {
        r.clave = meta_.clave;
        r.sqlPrimeras = Sentencias().Pagina(p, PaginaFilas::PrimerasPorClave);
        r.sqlTras = Sentencias().Pagina(p, PaginaFilas::TrasClave);
    }
    return r;
}

// Each chunk reads up to kFilasTrozo rows or stops after kMilisegundosTrozo. The next chunk starts
// after the last key read, or at an offset equal to the rows already read. Example by offset:
// after chunks of 20000 and 20000, the third asks for 20000 at offset 40000. A source that ends
// exactly on a full chunk costs one more, empty chunk.
void ModeloConsulta::Recorrido::Leer(ControlSentencia& control, const std::function<void(const QVector<QVariant>&)>& porFila) const {
    if (sqlPrimeras.isEmpty()) return;
    // A read ends after this many rows or this long, whichever comes first.
    constexpr int kFilasTrozo = 20000;
    constexpr qint64 kMilisegundosTrozo = 250;
    qint64 leidas = 0;
    QVariant ultima;
    LeoVigiladoPorTrozos(ruta, control, [&](QSqlDatabase& db) {
        QVariantList v = valores;
        // The first chunk always uses the first-rows statement, since there is no last key yet.
        const bool tras = clave >= 0 && leidas > 0;
        if (tras)
            v << ultima << kFilasTrozo;
        else
            v << kFilasTrozo << leidas;
        QSqlQuery q = Correr(db, tras ? sqlTras : sqlPrimeras, v);
        QElapsedTimer reloj;
        reloj.start();
        QVector<QVariant> f(columnas);
        int enTrozo = 0;
        bool cortado = false;
        while (q.next()) {
            for (int i = 0; i < columnas; ++i) f[i] = q.value(i);
            porFila(f);
            ++enTrozo;
            if (clave >= 0) ultima = f[clave];
            if (reloj.elapsed() >= kMilisegundosTrozo) {
                cortado = true;
                break;
            }
        }
        if (q.lastError().isValid()) FallaMotor(q);
        q.finish();
        leidas += enTrozo;
        // True asks for another chunk: this one was cut by time or came back full.
        return cortado || enTrozo == kFilasTrozo;
    });
}
