#include "tables/Busqueda.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/FuncionesSQL.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/sqlite/RecorridoFilas.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <limits>
#include <sqlite3.h>

QString OrdenEspanol(const QString& orden) {
    static const QRegularExpression clausula(QStringLiteral(R"(^\s*order\s+by\s+(.+?)\s*;?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression termino(QStringLiteral(R"(^([\w]+|\[[^\]]+\]|"[^"]+")(\s+(?:asc|desc))?$)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = clausula.match(orden);
    if (!m.hasMatch()) return orden;
    QStringList terminos;
    for (const QString& t : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch k = termino.match(t.trimmed());
        if (!k.hasMatch()) return orden;
        terminos << k.captured(1) + QStringLiteral(" COLLATE NOCASE") + k.captured(2) << k.captured(1) + k.captured(2);
    }
    return QStringLiteral(" Order by ") + terminos.join(QStringLiteral(", ")) + QLatin1Char(';');
}

QVector<FilaBuscador> Busqueda::Filas(QSqlDatabase db, const ConsultaBuscador& c, const QString& texto,
                                      std::optional<std::int32_t> codigo) {
    const QString campo = c.campoBusqueda.isEmpty() ? QStringLiteral("Nombre") : c.campoBusqueda;
    PorTramos b;
    b.consulta = c.qwery;
    b.orden = OrdenEspanol(c.orden);
    if (codigo) {
        b.codigo = *codigo;
    } else if (!texto.isEmpty() && texto != kTextoBuscarF6) {
        b.campos = QStringList{campo};
        b.patron = PatronContiene(texto);
    }
    QVector<FilaBuscador> r;
    int iCodigo = -1, iTexto = -1, iAdic01 = -1, iAdic02 = -1;
    // Rows are read by column position; the names are looked up on the first row.
    Recorro(db, b, [&](const FilaSQL& f) {
        if (iCodigo < 0) {
            const QSqlRecord primera = f.record();
            auto columna = [&](const QString& nombre) {
                const int i = primera.indexOf(nombre);
                if (i < 0) throw ErrorBD(QStringLiteral("La consulta no devuelve la columna %1.").arg(nombre));
                return i;
            };
            iCodigo = columna(QStringLiteral("Código"));
            iTexto = columna(c.campoIdentificador);
            iAdic01 = c.campoAdic01.isEmpty() ? -1 : columna(c.campoAdic01);
            iAdic02 = c.campoAdic02.isEmpty() ? -1 : columna(c.campoAdic02);
        }
        FilaBuscador x;
        x.codigo = f.value(iCodigo).toInt();
        x.texto = f.value(iTexto).toString();  // a Null shows as an empty text
        if (iAdic01 >= 0) x.adic01 = f.value(iAdic01).toString();
        if (iAdic02 >= 0) x.adic02 = f.value(iAdic02).toString();
        r.push_back(std::move(x));
    });
    return r;
}

QString BusquedaColumna::Qwery(const QString& campo, const QString& origen) {
    return QStringLiteral("Select Código, %1 From [%2] Where Código>0 ").arg(campo, origen);
}

namespace {

// A piece of the search holds the file's read lock this long at most (and
// reads at most kBytesTramo of values): a stored value of megabytes is read
// whole in a few milliseconds; matching it is what costs, and that runs
// outside any transaction.
constexpr qint64 kMilisegundosTramo = 50;
constexpr qint64 kBytesTramo = 32 * 1024 * 1024;

// The rows found, on the connection's temporary file, and the keys of a
// batch of them to copy.
const QString kHallados = QStringLiteral("hv_busqueda_hallados");
const QString kClaves = QStringLiteral("hv_busqueda_claves");
// A batch copied in one statement: at most this many rows, or rows of this
// many bytes of searched values (a row over it goes alone). It starts at one
// row and doubles while a batch is quick: the columns that are not searched
// may hold megabytes too.
constexpr int kFilasLote = 4096;
constexpr qint64 kBytesLote = 4 * 1024 * 1024;

// The size of the next batch after one of `filas` took `ms`.
int SiguienteLote(int filas, qint64 ms) {
    if (ms < kMilisegundosTramo / 8) return std::min(filas * 2, kFilasLote);
    return std::max(filas / 2, 1);
}

// "Select <lista> From <origen> [Where <condicion>]" cut at its words
// "From" and "Where" outside quotes, brackets and parentheses.
struct PartesConsulta {
    QString lista, origen, condicion;
};

PartesConsulta Parto(const QString& consulta) {
    const auto forma = [&] { return ErrorBD(QStringLiteral("La consulta de búsqueda no tiene la forma esperada: %1").arg(consulta)); };
    int select = -1, from = -1, where = -1, nivel = 0;
    const int n = int(consulta.size());
    for (int i = 0; i < n;) {
        const QChar c = consulta[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int fin = int(consulta.indexOf(cierre, i + 1));
            if (fin < 0) throw forma();
            i = fin + 1;
            continue;
        }
        if (c == QLatin1Char('(')) ++nivel;
        if (c == QLatin1Char(')')) --nivel;
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_'))) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && (consulta[j].isLetterOrNumber() || consulta[j] == QLatin1Char('_'))) ++j;
        if (nivel == 0) {
            const QString palabra = consulta.mid(i, j - i).toLower();
            if (select < 0) {
                if (palabra != QLatin1String("select")) throw forma();
                select = j;
            } else if (palabra == QLatin1String("from") && from < 0) {
                from = i;
            } else if (palabra == QLatin1String("where") && from >= 0 && where < 0) {
                where = i;
            } else if (from >= 0 && (palabra == QLatin1String("group") || palabra == QLatin1String("order") ||
                                     palabra == QLatin1String("limit") || palabra == QLatin1String("union") ||
                                     palabra == QLatin1String("having") || palabra == QLatin1String("window") ||
                                     palabra == QLatin1String("except") || palabra == QLatin1String("intersect"))) {
                throw forma();
            }
        }
        i = j;
    }
    if (select < 0 || from < 0) throw forma();
    PartesConsulta p;
    p.lista = consulta.mid(select, from - select).trimmed();
    p.origen = consulta.mid(from, (where < 0 ? n : where) - from).trimmed();
    QString condicion = where < 0 ? QString() : consulta.mid(where + 5).trimmed();
    if (condicion.endsWith(QLatin1Char(';'))) condicion.chop(1);
    p.condicion = condicion.trimmed().isEmpty() ? QStringLiteral("1") : condicion;
    return p;
}

// The leading names of the terms of an order clause (" Order by a COLLATE
// NOCASE, [b] desc;"), as written.
QStringList NombresOrden(const QString& orden) {
    static const QRegularExpression clausula(QStringLiteral(R"(^\s*order\s+by\s+(.+?)\s*;?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nombre(QStringLiteral(R"(^\s*([\w]+|\[[^\]]+\]|"[^"]+")(?:\s|$))"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList r;
    const QRegularExpressionMatch m = clausula.match(orden);
    if (!m.hasMatch()) return r;
    for (const QString& t : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch k = nombre.match(t);
        if (k.hasMatch()) r << k.captured(1);
    }
    return r;
}

QString SinComillas(const QString& nombre) {
    if (nombre.size() >= 2 && (nombre.front() == QLatin1Char('[') || nombre.front() == QLatin1Char('"')))
        return nombre.mid(1, nombre.size() - 2);
    return nombre;
}

// Names compared as SQLite compares them: letter case ignored in ASCII only.
bool MismoNombre(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        if (x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// A row read: its key and the bytes of each searched expression as the
// program's LIKE reads them (CAST AS BLOB gives a number's text, a blob's
// bytes; nothing for a Null).
// `version`: the file's versions in the piece that read it.
struct Candidato {
    qint64 codigo = 0;
    QVector<std::optional<QByteArray>> valores;
    QVector<qint64> version;
    qint64 bytes = 0;
};

Candidato LeoCandidato(const FilaSQL& f, int campos, const QVector<qint64>& version) {
    Candidato c;
    c.codigo = f.Entero(0);
    c.version = version;
    for (int i = 1; i <= campos; ++i) {
        c.valores << (f.isNull(i) ? std::nullopt : std::optional<QByteArray>(f.value(i).toByteArray()));
        c.bytes += c.valores.back() ? c.valores.back()->size() : 0;
    }
    return c;
}

// The temporary tables of the rows found and of the keys, dropped when this goes.
struct TablaHallados {
    QSqlDatabase db;
    explicit TablaHallados(QSqlDatabase d, const QString& crear, const QVariantList& valores) : db(d) {
        Borro();
        Ejecutar(db, crear, valores);
        Ejecutar(db, QStringLiteral("CREATE TEMP TABLE ") + kClaves + QStringLiteral(" (Código INTEGER PRIMARY KEY)"));
    }
    void Borro() {
        Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.") + kHallados);
        Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS temp.") + kClaves);
    }
    ~TablaHallados() {
        try {
            Borro();
        } catch (const ErrorBD&) {
            // The connection's temporary file goes with the connection all the same.
        }
    }
    TablaHallados(const TablaHallados&) = delete;
    TablaHallados& operator=(const TablaHallados&) = delete;
};

[[noreturn]] void Detenida() {
    throw ErrorBD(DescripcionMotor(QStringLiteral("interrupted"), SQLITE_INTERRUPT, true), SQLITE_INTERRUPT);
}

}  // namespace

void Busqueda::Recorro(QSqlDatabase db, const PorTramos& b, const std::function<void(const FilaSQL&)>& porFila) {
    const PartesConsulta p = Parto(b.consulta);
    const QString donde = QStringLiteral(" WHERE (") + p.condicion + QStringLiteral(")");
    const QStringList campos = b.patron ? b.campos : QStringList();
    std::optional<FuncionesSQL::ComparadorLike> comparador;
    if (b.patron) {
        if (campos.isEmpty()) throw ErrorBD(QStringLiteral("La búsqueda no indica dónde buscar."));
        comparador.emplace(b.patron->toUtf8(), U'\\', sqlite3_limit(ManejadorSQLite(db), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1));
    }
    // The table of the rows found has the columns of the search's own
    // statement (as CREATE TABLE AS names and types them: the values
    // copied keep their type), then each field the order names that is not
    // one of them, so that `orden` means there what it means in the
    // statement.
    const TablaHallados hallados(db, QStringLiteral("CREATE TEMP TABLE ") + kHallados + QStringLiteral(" AS SELECT ") + p.lista +
                                         QLatin1Char(' ') + p.origen + donde + QStringLiteral(" AND 0"),
                                 b.valores);
    const QStringList columnas = Columnas(db, kHallados, QStringLiteral("temp"));
    QString extras;
    QStringList agregadas;
    for (const QString& nombre : NombresOrden(b.orden)) {
        const QString simple = SinComillas(nombre);
        auto igual = [&](const QString& c) { return MismoNombre(c, simple); };
        if (std::any_of(columnas.begin(), columnas.end(), igual) || std::any_of(agregadas.begin(), agregadas.end(), igual)) continue;
        Ejecutar(db, QStringLiteral("ALTER TABLE temp.") + kHallados + QStringLiteral(" ADD COLUMN ") + IdentificadorSQL(simple));
        agregadas << simple;
        extras += QStringLiteral(", ") + nombre;
    }
    QString valoresCampos;
    QString iguales;
    for (const QString& c : campos) {
        valoresCampos += QStringLiteral(", CAST((") + c + QStringLiteral(") AS BLOB)");
        iguales += QStringLiteral(" AND CAST((") + c + QStringLiteral(") AS BLOB) IS ?");
    }
    const QString porCodigo = b.codigo ? QStringLiteral(" AND (Código = ?)") : QString();
    // The rows in key order from a key on; one row; a row copied only as
    // it was matched.
    const QString lectura = QStringLiteral("SELECT Código") + valoresCampos + QLatin1Char(' ') + p.origen + donde + porCodigo +
                            QStringLiteral(" AND Código > ? ORDER BY Código");
    const QString relectura =
        QStringLiteral("SELECT Código") + valoresCampos + QLatin1Char(' ') + p.origen + donde + QStringLiteral(" AND Código = ?");
    const QString copia = QStringLiteral("INSERT INTO temp.") + kHallados + QStringLiteral(" SELECT ") + p.lista + extras +
                          QLatin1Char(' ') + p.origen + donde + QStringLiteral(" AND Código = ?") + iguales;
    const QString copiaLote = QStringLiteral("INSERT INTO temp.") + kHallados + QStringLiteral(" SELECT ") + p.lista + extras +
                              QLatin1Char(' ') + p.origen + donde + QStringLiteral(" AND Código IN (SELECT Código FROM temp.") + kClaves +
                              QStringLiteral(") ORDER BY Código");
    // Every row (no text, or a code): copied straight from the file in key
    // order, a batch of rows at a time.
    const QString copiaDirecta = QStringLiteral("INSERT INTO temp.") + kHallados + QStringLiteral(" SELECT ") + p.lista + extras +
                                 QLatin1Char(' ') + p.origen + donde + porCodigo + QStringLiteral(" AND Código > ? ORDER BY Código LIMIT ?");
    sqlite3* h = ManejadorSQLite(db);
    int lote = 1, loteClaves = 1;

    // Each piece is a short read transaction: the rows matched since the
    // last one are copied, then more rows are read from the last key on.
    // A row read in a piece with the same versions as this one (no other
    // connection committed between) is the row matched, and is copied by
    // key in a batch; any other only while its searched values are still
    // those matched (one changed since is read again and matched again).
    // So each row listed is one as stored at some moment of the search,
    // found by its values then; the list is made of pieces read moments
    // apart (a row added meanwhile below the last key read is missed, one
    // deleted meanwhile is left out), which a search list allows.
    std::deque<Candidato> porComparar;
    std::deque<Candidato> porCopiar;
    std::optional<qint64> ultimo;
    bool leidas = false;
    struct Corte {};
    while (!leidas || !porComparar.empty() || !porCopiar.empty()) {
        {
            TramoLectura tramo(db);
            QElapsedTimer reloj;
            reloj.start();
            std::unique_ptr<SentenciaRepetida> copiar;
            while (!porCopiar.empty() && reloj.elapsed() < kMilisegundosTramo) {
                if (porCopiar.front().version == tramo.Versiones()) {
                    Ejecutar(db, QStringLiteral("DELETE FROM temp.") + kClaves);
                    SentenciaRepetida clave(db, QStringLiteral("INSERT INTO temp.") + kClaves + QStringLiteral(" (Código) VALUES (?)"));
                    int filas = 0;
                    qint64 bytes = 0;
                    const qint64 antes = reloj.elapsed();
                    while (!porCopiar.empty() && porCopiar.front().version == tramo.Versiones() && filas < loteClaves &&
                           (filas == 0 || bytes + porCopiar.front().bytes <= kBytesLote)) {
                        clave.Correr({porCopiar.front().codigo});
                        bytes += porCopiar.front().bytes;
                        ++filas;
                        porCopiar.pop_front();
                    }
                    Ejecutar(db, copiaLote, b.valores);
                    if (filas == loteClaves) loteClaves = SiguienteLote(filas, reloj.elapsed() - antes);
                    continue;
                }
                Candidato c = std::move(porCopiar.front());
                porCopiar.pop_front();
                QVariantList v = b.valores;
                v << c.codigo;
                for (const auto& x : c.valores) v << (x ? QVariant(*x) : QVariant());
                if (!copiar) copiar = std::make_unique<SentenciaRepetida>(db, copia);
                copiar->Correr(v);
                if (sqlite3_changes(h) > 0) continue;
                RecorroFilas(db, relectura, b.valores + QVariantList{c.codigo},
                             [&](const FilaSQL& f) { porComparar.push_back(LeoCandidato(f, int(campos.size()), tramo.Versiones())); });
            }
            while (!comparador && !leidas && reloj.elapsed() < kMilisegundosTramo) {
                // The batch grows while it is quick: rows of megabytes go a few at a time.
                QVariantList v = b.valores;
                if (b.codigo) v << *b.codigo;
                v << (ultimo ? QVariant(*ultimo) : QVariant(std::numeric_limits<qint64>::min())) << lote;
                const qint64 antes = reloj.elapsed();
                Ejecutar(db, copiaDirecta, v);
                const int copiadas = sqlite3_changes(h);
                if (copiadas < lote) {
                    leidas = true;
                    break;
                }
                ultimo = Valor(db, QStringLiteral("SELECT Código FROM temp.") + kHallados + QStringLiteral(" WHERE rowid = ?"),
                               {qint64(sqlite3_last_insert_rowid(h))})
                             .toLongLong();
                lote = SiguienteLote(lote, reloj.elapsed() - antes);
            }
            if (comparador && !leidas && reloj.elapsed() < kMilisegundosTramo) {
                QVariantList v = b.valores;
                if (b.codigo) v << *b.codigo;
                v << (ultimo ? QVariant(*ultimo) : QVariant(std::numeric_limits<qint64>::min()));
                qint64 bytes = 0;
                try {
                    RecorroFilas(db, lectura, v, [&](const FilaSQL& f) {
                        Candidato c = LeoCandidato(f, int(campos.size()), tramo.Versiones());
                        bytes += c.bytes;
                        ultimo = c.codigo;
                        porComparar.push_back(std::move(c));
                        if (reloj.elapsed() >= kMilisegundosTramo || bytes >= kBytesTramo) throw Corte{};
                    });
                    leidas = true;
                } catch (const Corte&) {
                }
            }
            tramo.Termino();
        }
        // The match, holding no lock.
        while (!porComparar.empty()) {
            Candidato c = std::move(porComparar.front());
            porComparar.pop_front();
            bool hallado = !comparador;
            for (const auto& x : c.valores) {
                if (hallado) break;
                if (!x) continue;  // a Null holds nothing
                const std::optional<bool> r = comparador->Coincide(*x);
                if (!r) Detenida();
                hallado = *r;
            }
            if (hallado) porCopiar.push_back(std::move(c));
        }
    }
    // Sorted on the temporary file: no lock on the shared one.
    RecorroFilas(db, QStringLiteral("SELECT * FROM temp.") + kHallados + b.orden, {}, porFila);
}
