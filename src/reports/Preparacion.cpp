#include "reports/Preparacion.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/Espera.h"
#include "core/PreparoDocumentos.h"
#include "core/Procedimientos.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/numeros/Numeros.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/EsperaGuardado.h"
#include "platform/sqlite/FuncionesSQL.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaUsosMultiples.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <exception>

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <chrono>

void FilaUsos::Fijo(const QString& columna, const QVariant& valor) {
    for (auto& c : columnas_)
        if (c.first == columna) {
            c.second = valor;
            return;
        }
    columnas_.push_back({columna, valor});
}

QVariant FilaUsos::Valor(const QString& columna) const {
    for (const auto& c : columnas_)
        if (c.first == columna) return c.second;
    return {};
}

bool FilaUsos::Tiene(const QString& columna) const {
    for (const auto& c : columnas_)
        if (c.first == columna) return true;
    return false;
}

namespace {
// Rows written between two reports of progress.
constexpr int kLoteAvance = 200;

// "modulo.UsosMúltiples" -> modulo."UsosMúltiples"
QString TablaCalificada(const QString& tabla) {
    const int punto = tabla.indexOf(QLatin1Char('.'));
    if (punto < 0) return Nombre(tabla);
    return tabla.left(punto) + QLatin1Char('.') + Nombre(tabla.mid(punto + 1));
}
}  // namespace

void EscriboFilasUsos(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QVector<FilaUsos>& filas,
                      const AvanceStaging& avance, const QString& laCorrida) {
    const QString t = TablaCalificada(tabla);
    // Without the caller's run, a run of its own, in course while it stages.
    std::optional<CorridaEnCurso> propia;
    if (laCorrida.isEmpty()) propia.emplace();
    const QString corrida = propia ? propia->Clave() : laCorrida;
    const int total = static_cast<int>(filas.size());
    if (avance) avance(0, total);
    int hechos = 0;
    BorroStaging(db, tabla, etiqueta, corrida, RepitoPosicion(avance, [] { return 0; }, total));
    std::map<QString, std::unique_ptr<SentenciaRepetida>> sentencias;
    for (const FilaUsos& f : filas) {
        QStringList nombres, marcas;
        QVariantList valores;
        for (const auto& [columna, valor] : f.Columnas()) {
            if (columna == QStringLiteral("EncabezadoTexto11") || columna == kColumnaCorrida) continue;
            nombres << Nombre(columna);
            marcas << QStringLiteral("?");
            valores << valor;
        }
        nombres << QStringLiteral("EncabezadoTexto11") << kColumnaCorrida;
        marcas << QStringLiteral("?") << QStringLiteral("?");
        valores << etiqueta << corrida;
        // Rows that set the same columns share one prepared INSERT.
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        auto it = sentencias.find(sql);
        if (it == sentencias.end()) it = sentencias.emplace(sql, std::make_unique<SentenciaRepetida>(db, sql)).first;
        it->second->Correr(valores);
        if (avance && ++hechos % kLoteAvance == 0 && hechos < total) avance(hechos, total);
    }
    if (avance) avance(total, total);
}

QVariant TextoDeValor(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default: {
        const QString t = v.toString();
        if (t.isEmpty()) return {};
        return t;
    }
    }
}

bool HayCodigo(const QVariant& codigo) { return !codigo.isNull() && codigo.toLongLong() > 0; }

QString HoraDeStaging() { return Ahora().time().toString(QStringLiteral("HH:mm:ss")); }

QString CondicionSerie(int ambito, const QString& campo) {
    if (ambito == 2) return QStringLiteral(" AND %1 = 0").arg(campo);
    if (ambito == 3) return QStringLiteral(" AND %1 <> 0").arg(campo);
    return {};
}

namespace {
// Digits with at least eight places: "12" -> "00000012"; the zeros in front
// of a longer number are dropped, so "000000000012" -> "00000012".
QString OchoCifras(QStringView cifras) {
    qsizetype primera = 0;
    while (primera < cifras.size() - 1 && cifras[primera] == QLatin1Char('0')) ++primera;
    return cifras.mid(primera).toString().rightJustified(8, QLatin1Char('0'));
}
}  // namespace

QString OchoDigitos(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    // The number's own digits (CifrasGuardadas), at least eight; a fraction,
    // an infinity or any other text as it is stored, never cast.
    bool entero = false;
    const QString t = CifrasGuardadas(valor, &entero);
    if (!entero) return t;
    return t.startsWith(QLatin1Char('-')) ? QLatin1Char('-') + OchoCifras(QStringView(t).mid(1)) : OchoCifras(t);
}

// ------------------------------------------------------------------ SQL functions

namespace {
bool EspacioAscii(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }
}  // namespace

bool ParadaEnFuncion(sqlite3_context* ctx, qint64 bytes) {
    if (bytes < FuncionesSQL::kBytesEntrePreguntas || !ParadaFunciones::Pedida()) return false;
    sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
    return true;
}

void ResultadoTextoGuardado(sqlite3_context* ctx, sqlite3_value* v) {
    // The text first: its length is then the text's.
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const qint64 bytes = sqlite3_value_bytes(v);
    if (ParadaEnFuncion(ctx, bytes)) return;
    sqlite3_result_text64(ctx, t, sqlite3_uint64(bytes), SQLITE_TRANSIENT, SQLITE_UTF8);
}

LecturaCifras LeoCifrasTexto(sqlite3_context* ctx, sqlite3_value* v, CifrasTexto* c) {
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const qint64 n = sqlite3_value_bytes(v);
    if (!t) return LecturaCifras::Incierto;
    qint64 i = 0, fin = n;
    while (i < fin && EspacioAscii(static_cast<unsigned char>(t[i]))) ++i;
    while (fin > i && EspacioAscii(static_cast<unsigned char>(t[fin - 1]))) --fin;
    // A character outside ASCII at either end may be a blank QString trims.
    if (i < fin && (static_cast<unsigned char>(t[i]) >= 0x80 || static_cast<unsigned char>(t[fin - 1]) >= 0x80)) return LecturaCifras::Incierto;
    c->negativo = false;
    if (i < fin && (t[i] == '-' || t[i] == '+')) {
        c->negativo = t[i] == '-';
        ++i;
    }
    if (i >= fin) return LecturaCifras::Incierto;
    for (qint64 k = i, pregunta = i + FuncionesSQL::kBytesEntrePreguntas; k < fin; ++k) {
        if (k >= pregunta) {
            if (ParadaEnFuncion(ctx, FuncionesSQL::kBytesEntrePreguntas)) return LecturaCifras::Parada;
            pregunta = k + FuncionesSQL::kBytesEntrePreguntas;
        }
        if (t[k] < '0' || t[k] > '9') return LecturaCifras::NoEsNumero;
    }
    while (i < fin - 1 && t[i] == '0') ++i;
    c->cifras = t + i;
    c->largo = fin - i;
    return LecturaCifras::Numero;
}

void ResultadoOchoCifras(sqlite3_context* ctx, const char* prefijo, const CifrasTexto& c) {
    std::string r(prefijo);
    if (c.largo < 8) r.append(std::size_t(8 - c.largo), '0');
    r.append(c.cifras, std::size_t(c.largo));
    sqlite3_result_text64(ctx, r.data(), sqlite3_uint64(r.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

namespace {

// A value as Qt's SQLite driver hands it to the program.
QVariant VarianteDe(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const void* t = sqlite3_value_text16(v);
        return QString(static_cast<const QChar*>(t), sqlite3_value_bytes16(v) / 2);
    }
    case SQLITE_BLOB: {
        const char* b = static_cast<const char*>(sqlite3_value_blob(v));
        return QByteArray(b, sqlite3_value_bytes(v));
    }
    default: return QVariant();
    }
}

void ResultadoTexto(sqlite3_context* ctx, const QVariant& valor) {
    if (valor.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = valor.toString().toUtf8();
    sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void FuncionTextoDeValor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_TEXT: {
        // The text as it is; the empty text is Null. Handed over as text
        // (not as the value), SQLite copies it into the result's own buffer
        // of the row before instead of allocating one for every row.
        const unsigned char* t = sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        if (ParadaEnFuncion(ctx, n)) return;
        if (n == 0) sqlite3_result_null(ctx);
        else sqlite3_result_text(ctx, reinterpret_cast<const char*>(t), n, SQLITE_TRANSIENT);
        return;
    }
    case SQLITE_INTEGER: {
        char t[24];
        const int n = std::snprintf(t, sizeof t, "%lld", static_cast<long long>(sqlite3_value_int64(v)));
        sqlite3_result_text(ctx, t, n, SQLITE_TRANSIENT);
        return;
    }
    default:
        if (ParadaEnFuncion(ctx, sqlite3_value_bytes(v))) return;
        ResultadoTexto(ctx, TextoDeValor(VarianteDe(v)));
    }
}

void FuncionNumeroDocumento(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Whole numbers (what the number columns hold) are written here, as
    // NúmeroDocumento writes them: eight digits at least, without sign, "-"
    // before them for the local series. Any other value goes through it.
    const bool entero = sqlite3_value_type(argv[0]) == SQLITE_INTEGER && (argc < 2 || sqlite3_value_type(argv[1]) == SQLITE_INTEGER);
    const sqlite3_int64 n = entero ? sqlite3_value_int64(argv[0]) : 0;
    if (entero && n != std::numeric_limits<sqlite3_int64>::min()) {
        const bool local = argc > 1 && sqlite3_value_int64(argv[1]) != 0;
        char t[24];
        char* const fin = t + sizeof t;
        char* q = fin;
        for (sqlite3_int64 resto = n < 0 ? -n : n; q == fin || resto > 0; resto /= 10) *--q = static_cast<char>('0' + resto % 10);
        while (fin - q < 8) *--q = '0';
        if (local) *--q = '-';
        sqlite3_result_text(ctx, q, static_cast<int>(fin - q), SQLITE_TRANSIENT);
        return;
    }
    // A real or a text: its own digits (OchoDígitos), never cast to an
    // integer; a text that is no whole number is written as it is.
    if (argc > 1 && ParadaEnFuncion(ctx, sqlite3_value_bytes(argv[1]))) return;
    const bool local = argc > 1 && VarianteDe(argv[1]).toDouble() != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return ResultadoTexto(ctx, NumeroDocumento(0, local));
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // A text is read byte by byte: a whole number's digits (its sign
        // dropped, "-" before them for the local series), any other text as
        // it is, as OchoDígitos and the lines below give them.
        CifrasTexto c;
        switch (LeoCifrasTexto(ctx, argv[0], &c)) {
        case LecturaCifras::Parada: return;
        case LecturaCifras::Numero: return ResultadoOchoCifras(ctx, local ? "-" : "", c);
        case LecturaCifras::NoEsNumero: return ResultadoTextoGuardado(ctx, argv[0]);
        case LecturaCifras::Incierto: break;
        }
    }
    if (ParadaEnFuncion(ctx, sqlite3_value_bytes(argv[0]))) return;
    QString t = OchoDigitos(VarianteDe(argv[0]));
    const QStringView cifras = t.startsWith(QLatin1Char('-')) ? QStringView(t).mid(1) : QStringView(t);
    const bool numero = !cifras.isEmpty() && std::all_of(cifras.begin(), cifras.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (numero) t = local ? QLatin1Char('-') + cifras.toString() : cifras.toString();
    ResultadoTexto(ctx, t.isNull() ? QVariant() : QVariant(t));
}

}  // namespace

void FuncionesStaging(QSqlDatabase db) {
    sqlite3* h = ManejadorSQLite(db);
    if (!h) throw ErrorBD(QStringLiteral("El controlador de base de datos no es SQLite."));
    const int banderas = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "texto_de_valor", 1, banderas, nullptr, FuncionTextoDeValor, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "numero_documento", 1, banderas, nullptr, FuncionNumeroDocumento, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "numero_documento", 2, banderas, nullptr, FuncionNumeroDocumento, nullptr, nullptr, nullptr);
}

namespace {
// The schema of a staging table's name ("main" when it names none).
QString EsquemaDe(const QString& tabla) {
    const int punto = tabla.indexOf(QLatin1Char('.'));
    return Nombre(punto < 0 ? QStringLiteral("main") : tabla.left(punto));
}
}  // namespace

bool VacioStaging(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida, const AvanceStaging& latido) {
    const QString t = TablaCalificada(tabla), e = TablaUsosMultiples::kColumnaEtiqueta;
    // The index on the tag finds a row of another tag (or none) at once.
    if (Valor(db,
              QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1 WHERE %2 IS NULL) OR EXISTS(SELECT 1 FROM %1 WHERE %2 < ?) OR "
                             "EXISTS(SELECT 1 FROM %1 WHERE %2 > ?)")
                  .arg(t, e),
              {etiqueta, etiqueta})
            .toBool())
        return false;
    if (TablaUsosMultiples::OtraEnCurso(corrida)) return false;
    const SinBorradoSeguro sinCeros(db, EsquemaDe(tabla));
    AvanceSQLite a(db, latido);
    Ejecutar(db, QStringLiteral("DELETE FROM ") + t);
    return true;
}

void BorroStaging(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida, const AvanceStaging& latido,
                  std::optional<qlonglong> hastaFila) {
    if (!hastaFila && VacioStaging(db, tabla, etiqueta, corrida, latido)) return;
    const SinBorradoSeguro sinCeros(db, EsquemaDe(tabla));
    AvanceSQLite a(db, latido);
    const RemplazoCorrida r = FilasRemplazadas(db, tabla, etiqueta, corrida);
    if (hastaFila)
        Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE %2 AND rowid <= ?").arg(TablaCalificada(tabla), r.condicion),
                 r.valores + QVariantList{*hastaFila});
    else
        Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(TablaCalificada(tabla), r.condicion), r.valores);
}

TransaccionStaging::TransaccionStaging(QSqlDatabase db, bool soloModulo) : db_(db) {
    sqlite3* h = ManejadorSQLite(db_);
    if (!soloModulo || !h || !sqlite3_get_autocommit(h)) {
        comun_ = std::make_unique<Transaccion>(db_);
        return;
    }
    Ejecutar(db_, QStringLiteral("BEGIN"));
    abierta_ = true;
    try {
        // Writes nothing; opens the module file's write transaction.
        Ejecutar(db_, QStringLiteral("DELETE FROM modulo.\"UsosMúltiples\" WHERE 0"));
    } catch (...) {
        Deshago();
        throw;
    }
}

TransaccionStaging::~TransaccionStaging() { Deshago(); }

void TransaccionStaging::Confirmar() {
    if (comun_) return comun_->Confirmar();
    if (!abierta_) return;
    Ejecutar(db_, QStringLiteral("COMMIT"));
    abierta_ = false;
}

void TransaccionStaging::Deshago() {
    if (!abierta_) return;
    abierta_ = false;
    try {
        Ejecutar(db_, QStringLiteral("ROLLBACK"));
    } catch (...) {
        // A rollback that fails leaves SQLite to roll back the journal itself.
    }
}

namespace {
// Commits off the window's thread (EsperoAparte). Under a run's stop the
// window's thread meanwhile handles the clerk's input too (the run lets only
// its Cancelar and Esc through, as while the staging's statements run), and
// the commit's wait for another station's lock lasts until the clerk stops
// the run: a staging fails because the clerk cancelled, never because
// another station was saving.
void ConfirmoAparte(TransaccionStaging& w) {
    const ParadaCompartida parada;
    QCoreApplication* app = QCoreApplication::instance();
    if (!parada.Hay() || !app || QThread::currentThread() != app->thread()) return EsperoAparte([&w] { w.Confirmar(); });
    std::exception_ptr falla;
    CorroConBucle(
        [&] {
            const auto espera = parada.Espera();
            w.Confirmar();
        },
        falla, QEventLoop::AllEvents);
    if (falla) std::rethrow_exception(falla);
}

// A write transaction of the module file alone, committed off the window's
// thread (the commit waits for the disk, and for other stations' reads of
// the file to end): the window keeps painting meanwhile. Then the file is
// left free a little longer than another station's save, waiting for the
// lock, takes to try it again, so it gets in before the next transaction;
// without a pause that transaction would take the lock again first and keep
// the save waiting for the whole staging.
template <typename F>
int EnTramo(QSqlDatabase db, F&& escribo) {
    int n = 0;
    {
        TransaccionStaging w(db, true);
        n = escribo();
        const ConexionEnOtroHilo aparte;
        ConfirmoAparte(w);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kMilisegundosReintentoBloqueo + 5));
    return n;
}

// Deletes, in write transactions of at most kFilasPorTramo rows, the rows of
// `t` that `condicion` (with `valores`) selects.
void BorroPorTramos(QSqlDatabase db, const QString& t, const QString& condicion, const QVariantList& valores, const AvanceStaging& latido) {
    const SinBorradoSeguro sinCeros(db, EsquemaDe(QStringLiteral("modulo.UsosMúltiples")));
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 WHERE %2 LIMIT ?)").arg(t, condicion);
    for (;;) {
        const int borradas = EnTramo(db, [&] {
            AvanceSQLite a(db, latido);
            return Ejecutar(db, sql, valores + QVariantList{kFilasPorTramo});
        });
        if (borradas < kFilasPorTramo) break;
    }
}
}  // namespace

int EscriboPorTramos(QSqlDatabase db, const QString& origen, const QStringList& columnas, const QStringList& expresiones,
                     const QVariantList& valores, const QString& etiqueta, const QString& corrida, const AvanceStaging& latido,
                     const AvanceStaging& avance, const QString& uniones) {
    const QString tabla = QStringLiteral("modulo.UsosMúltiples");
    const QString t = TablaCalificada(tabla), e = TablaUsosMultiples::kColumnaEtiqueta, k = kColumnaCorrida;
    const QString propias = QStringLiteral("%1 = ? AND %2 = ?").arg(e, k);
    // When the rows the run replaces are all the table holds they go first,
    // at once, as a staging always removed them before writing its own:
    // VacioStaging frees the table's pages without reading a row, where
    // deleting a year's rows one by one cost a third of the staging. Else
    // the rows this same run staged before under the tag go first, and
    // those of the runs it replaces once its own are written.
    bool vacia = false;
    EnTramo(db, [&] {
        vacia = VacioStaging(db, tabla, etiqueta, corrida, latido);
        return 0;
    });
    if (!vacia) BorroPorTramos(db, t, propias, {etiqueta, corrida}, latido);
    // The rows go by ranges of their row ids, from the first to the last:
    // each step copies those of its range (at most kLoteAvance of them); a
    // range with none goes on from the next row id there is.
    // Each in a subquery of its own, which the engine answers from the
    // table's b-tree without reading its rows.
    const auto extremos =
        Fila(db, QStringLiteral("SELECT (SELECT count(*) FROM %1), (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)").arg(origen));
    const int total = extremos ? extremos->value(0).toInt() : 0;
    const qlonglong primera = total > 0 ? extremos->value(1).toLongLong() : 0, ultimaFila = total > 0 ? extremos->value(2).toLongLong() : 0;
    const QString copia = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 f%5 WHERE f.rowid >= ? AND f.rowid <= ? ORDER BY f.rowid")
                              .arg(t, columnas.join(QStringLiteral(", ")), expresiones.join(QStringLiteral(", ")), origen, uniones);
    // Prepared once: a year's rows take hundreds of steps.
    SentenciaRepetida copiar(db, copia), proxima(db, QStringLiteral("SELECT min(rowid) FROM %1 WHERE rowid > ?").arg(origen));
    // The first row id of the range still to copy; past the last when done.
    qlonglong siguiente = primera;
    bool quedan = total > 0;
    int hechos = 0;
    try {
        // The new rows go in before the ones they replace go, so a run that
        // fails leaves those of the run before it.
        while (quedan) {
            EnTramo(db, [&] {
                int enTramo = 0;
                while (enTramo < kFilasPorTramo && quedan) {
                    const int lote = std::min(kLoteAvance, kFilasPorTramo - enTramo);
                    // Compared wide, so row ids at either end of their range cannot overflow.
                    const qlonglong hasta = static_cast<__int128>(ultimaFila) - siguiente < lote ? ultimaFila : siguiente + (lote - 1);
                    const int n = copiar.Correr(valores + QVariantList{siguiente, hasta});
                    quedan = hasta < ultimaFila;
                    if (quedan) siguiente = n > 0 ? hasta + 1 : proxima.Primero({hasta}).toLongLong();
                    hechos += n;
                    enTramo += n;
                    if (avance && hechos < total) avance(hechos, total);
                }
                return enTramo;
            });
        }
    } catch (...) {
        // What was written of this run goes; what stays is the next staging's.
        try {
            BorroPorTramos(db, t, propias, {etiqueta, corrida}, {});
        } catch (const ErrorBD&) {
        }
        throw;
    }
    if (vacia) return hechos;
    // The rows the run replaces, but its own new ones. The bar, at its end
    // already, is told so again while they go: the last step reads past the
    // run's own rows.
    const RemplazoCorrida r = FilasRemplazadas(db, tabla, etiqueta, corrida);
    BorroPorTramos(db, t, QStringLiteral("(%1) AND %2 IS NOT ?").arg(r.condicion, k), r.valores + QVariantList{corrida},
                   RepitoPosicion(avance, [hechos] { return hechos; }, hechos));
    return hechos;
}

AvanceStaging RepitoPosicion(const AvanceStaging& avance, std::function<int()> hechos, int total) {
    if (!avance) return {};
    return [avance, hechos = std::move(hechos), total](int, int) { avance(hechos(), total); };
}

struct AvanceSQLite::Estado {
    AvanceStaging avance;
    QElapsedTimer reloj;
    bool primera = true;
};

namespace {
int FuncionAvanceSQLite(void* datos) {
    auto* e = static_cast<AvanceSQLite::Estado*>(datos);
    // A stop asked ends the statement as interrupted.
    if (ParadaFunciones::Pedida()) return 1;
    if (e->primera || e->reloj.elapsed() >= kMilisegundosLatido) {
        e->primera = false;
        e->reloj.restart();
        e->avance(0, 0);
    }
    return 0;
}
}  // namespace

AvanceSQLite::AvanceSQLite(QSqlDatabase db, const AvanceStaging& avance)
    : db_(db), estado_(std::make_unique<Estado>(Estado{avance, {}, true})) {
    estado_->reloj.start();
    if (!avance) return;
    if (sqlite3* h = ManejadorSQLite(db_)) sqlite3_progress_handler(h, 100, FuncionAvanceSQLite, estado_.get());
}

AvanceSQLite::~AvanceSQLite() {
    if (!estado_->avance) return;
    if (sqlite3* h = ManejadorSQLite(db_)) sqlite3_progress_handler(h, 0, nullptr, nullptr);
}
