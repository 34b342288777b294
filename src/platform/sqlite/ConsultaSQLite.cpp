#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/EsperaGuardado.h"

#include "platform/numeros/Numeros.h"
#include "platform/numeros/TextoUtf8.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

ErrorDatos::ErrorDatos(int numero, const QString& descripcion)
    : std::runtime_error(descripcion.toStdString()), numero_(numero), descripcion_(descripcion) {}

namespace {

// A function-local static, so the opener exists on first use; it stays empty until
// FijarAbridorBase fills it, which is what HayAbridorBase and AbroBase test.
AbridorBase& Abridor() {
    static AbridorBase a;
    return a;
}

// SQLite's column metadata calls give null for a computed value, which becomes an empty QString
// here.
QString Texto(const char* c) { return c ? QString::fromUtf8(c) : QString(); }

struct InfoColumna {
    QString tipo;
    bool siNo = false;
    // Position of the column within the primary key, counting from 1; 0 when it is not part of the
    // key.
    int pk = 0;
};

// The columns of a table as its definition declares them (read on the
// engine's handle: the data controls ask for them at every refresh).
QHash<QString, InfoColumna> ColumnasDeTabla(QSqlDatabase& db, const QString& esquema, const QString& tabla, QStringList* clave) {
    QHash<QString, InfoColumna> r;
    sqlite3* h = ManejadorSQLite(db);
    // No SQLite handle or a failed prepare gives an empty map, so every lookup falls back to a
    // default InfoColumna.
    if (!h) return r;
    sqlite3_stmt* st = nullptr;
    static const char kSql[] = "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?)";
    if (sqlite3_prepare_v2(h, kSql, -1, &st, nullptr) != SQLITE_OK || !st) {
        if (st) sqlite3_finalize(st);
        return r;
    }
    const QByteArray t = tabla.toUtf8(), e = esquema.toUtf8();
    // SQLITE_STATIC is enough because t and e outlive the statement, which is finalized before
    // they go out of scope.
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, e.constData(), int(e.size()), SQLITE_STATIC);
    auto texto = [st](int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    QVector<QPair<int, QString>> pks;
    while (sqlite3_step(st) == SQLITE_ROW) {
        InfoColumna i;
        const QString nombre = texto(0);
        i.tipo = texto(1);
        const bool entero = i.tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        // Only an exact INTEGER type that is NOT NULL with a default of 0 counts as Yes/No:
        // "INTEGER NOT NULL DEFAULT 0" does, but "INT NOT NULL DEFAULT 0" or "DEFAULT 1" does not.
        i.siNo = entero && sqlite3_column_int(st, 2) == 1 && texto(3).trimmed() == QLatin1String("0");
        i.pk = sqlite3_column_int(st, 4);
        if (i.pk > 0) pks.push_back({i.pk, nombre});
        r.insert(nombre.toCaseFolded(), i);
    }
    // Hides the lock-wait notice the busy handler may have shown while stepping.
    TerminoEsperaBloqueo();
    sqlite3_finalize(st);
    if (clave) {
        // Sorts by key position, so PRIMARY KEY(b, a) gives pks {(1,b),(2,a)} and appends b then
        // a. Names are appended, never cleared.
        std::sort(pks.begin(), pks.end());
        for (const auto& p : pks) *clave << p.second;
    }
    return r;
}

bool EsNumerico(const QString& tipo) {
    const QString t = tipo.toUpper();
    // Substring tests on the uppercased type: "BIGINT", "DECIMAL(10,2)" and "BOOLEAN" are numeric;
    // "TEXT" and an empty type are not.
    return t.contains(QLatin1String("INT")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
           t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) ||
           t.contains(QLatin1String("BOOL"));
}

}  // namespace

sqlite3* ManejadorSQLite(QSqlDatabase& db) {
    QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // The type-name check makes sure the variant really holds an sqlite3* before it is cast.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

void FijarAbridorBase(AbridorBase abridor) { Abridor() = std::move(abridor); }

bool HayAbridorBase() { return static_cast<bool>(Abridor()); }

QSqlDatabase AbroBase(const QString& ruta) {
    // Without an opener this throws kErrMotor. An ErrorDatos from the opener passes unchanged, and
    // any other std::exception is rewrapped with its what() text.
    if (!Abridor()) throw ErrorDatos(kErrMotor, QStringLiteral("No se ha indicado cómo abrir la base de datos \"%1\".").arg(ruta));
    try {
        return Abridor()(ruta);
    } catch (const ErrorDatos&) {
        throw;
    } catch (const std::exception& e) {
        throw ErrorDatos(kErrMotor, QString::fromUtf8(e.what()));
    }
}

int MetadatosConsulta::Columna(const QString& nombre) const {
    // Linear and case-insensitive; with duplicate names the first index wins.
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

MetadatosConsulta LeoMetadatos(QSqlDatabase db, const QString& sql, const QString& tablaForzada) {
    MetadatosConsulta m;
    sqlite3* h = ManejadorSQLite(db);
    if (!h) throw ErrorDatos(kErrMotor, QStringLiteral("La conexión no es una base de datos SQLite."));
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // Only the first statement in sql is prepared; the error text is read before finalizing.
    if (sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK || !st) {
        const QString d = Texto(sqlite3_errmsg(h));
        if (st) sqlite3_finalize(st);
        throw ErrorDatos(kErrMotor, d);
    }
    // Finalizes the statement whether MetadatosDeSentencia returns or throws.
    struct Final {
        sqlite3_stmt* st;
        ~Final() { sqlite3_finalize(st); }
    } final{st};
    return MetadatosDeSentencia(db, st, tablaForzada);
}

MetadatosConsulta MetadatosDeSentencia(QSqlDatabase db, sqlite3_stmt* st, const QString& tablaForzada) {
    MetadatosConsulta m;
    QStringList esquemas;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        ColumnaConsulta c;
        c.nombre = Texto(sqlite3_column_name(st, i));
        c.tabla = Texto(sqlite3_column_table_name(st, i));
        c.origen = Texto(sqlite3_column_origin_name(st, i));
        c.tipo = Texto(sqlite3_column_decltype(st, i));
        // esquemas runs parallel to columnas, one schema name per result column.
        esquemas << Texto(sqlite3_column_database_name(st, i));
        m.columnas.push_back(c);
    }

    // The table written to: the forced one, else the only one read directly.
    QString base = tablaForzada;
    // With a forced table the schema stays "main". Otherwise, for SELECT id, x, x+1 FROM a the
    // computed column is skipped and a becomes the base, while SELECT a.id, b.y FROM a JOIN b
    // clears it.
    QString esquemaBase = QStringLiteral("main");
    if (base.isEmpty()) {
        for (int i = 0; i < m.columnas.size(); ++i) {
            const ColumnaConsulta& c = m.columnas[i];
            if (c.tabla.isEmpty()) continue;
            if (base.isEmpty()) {
                base = c.tabla;
                esquemaBase = esquemas[i];
            } else if (c.tabla.compare(base, Qt::CaseInsensitive) != 0 || esquemas[i] != esquemaBase) {
                base.clear();
                break;
            }
        }
    }

    // Declared types and Yes/No fields of every table read.
    QHash<QString, QHash<QString, InfoColumna>> tablas;
    QStringList clave;
    bool claveLeida = false;  // the key comes with the base table's columns when the source reads it
    for (int i = 0; i < m.columnas.size(); ++i) {
        ColumnaConsulta& c = m.columnas[i];
        if (c.tabla.isEmpty()) continue;
        const QString k = esquemas[i] + QLatin1Char('.') + c.tabla.toCaseFolded();
        if (!tablas.contains(k)) {
            // The first time the base table is met, its key is collected in the same pass.
            const bool esBase = !base.isEmpty() && !claveLeida && esquemas[i] == esquemaBase &&
                                c.tabla.compare(base, Qt::CaseInsensitive) == 0;
            tablas.insert(k, ColumnasDeTabla(db, esquemas[i], c.tabla, esBase ? &clave : nullptr));
            claveLeida = claveLeida || esBase;
        }
        const InfoColumna info = tablas[k].value(c.origen.toCaseFolded());
        // A type the result declares is kept; the table's declared type only fills an empty one.
        if (c.tipo.isEmpty()) c.tipo = info.tipo;
        c.siNo = info.siNo;
    }
    if (base.isEmpty()) return m;
    // For a forced table that no column reads, the key is fetched separately.
    if (!claveLeida) ColumnasDeTabla(db, esquemaBase, base, &clave);
    // No key, or a composite key such as PRIMARY KEY(a, b), leaves the result read only.
    if (clave.size() != 1) return m;
    m.tablaBase = base;
    m.esquema = esquemaBase;
    m.campoClave = clave.front();
    for (int i = 0; i < m.columnas.size(); ++i) {
        ColumnaConsulta& c = m.columnas[i];
        // Only columns of the base table in its schema are writable, and the first of them whose
        // source is the key column becomes m.clave.
        c.escribible = !c.tabla.isEmpty() && c.tabla.compare(base, Qt::CaseInsensitive) == 0 && esquemas[i] == esquemaBase;
        if (c.escribible && m.clave < 0 && c.origen.compare(m.campoClave, Qt::CaseInsensitive) == 0) m.clave = i;
    }
    // When the key is not selected, clearing tablaBase makes Actualizable false, though campoClave
    // and esquema stay set.
    if (m.clave < 0) m.tablaBase.clear();
    return m;
}

QVariant ValorParaColumna(const ColumnaConsulta& c, const QVariant& valor) {
    // Only text headed for a numeric-typed column is converted.
    if (valor.typeId() != QMetaType::QString || !EsNumerico(c.tipo)) return valor;
    const QString t = valor.toString().trimmed();
    // A blank or all-space text becomes an invalid QVariant, which is stored as NULL.
    if (t.isEmpty()) return QVariant();
    const QString tipo = c.tipo.toUpper();
    static const QRegularExpression entero(QStringLiteral("^[-+]?[0-9]+$"));
    // Integer-like types accept only plain whole numbers: "12" gives 12, while "1.5", "1e3", or
    // "99999999999999999999" (matches the pattern but overflows toLongLong) reach the throw.
    if (tipo.contains(QLatin1String("INT")) || tipo.contains(QLatin1String("BOOL"))) {
        if (entero.match(t).hasMatch()) {
            bool ok = false;
            const qint64 n = t.toLongLong(&ok);
            if (ok) return n;
        }
    } else {
        static const QRegularExpression simple(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?$"));
        bool ok = false;
        double d = 0;
        if (simple.match(t).hasMatch()) d = t.toDouble(&ok);
        if (!ok) d = LeoNumero(t, &ok);
        if (ok) return d;
    }
    throw ErrorDatos(kErrConversion, QStringLiteral("El valor \"%1\" no es válido para el campo %2. Por favor verifique.")
                                         .arg(valor.toString(), c.nombre));
}

QString SinPuntoYComa(const QString& sql) {
    QString s = sql.trimmed();
    // "SELECT 1 ; ; " loses every trailing ";" and blank and becomes "SELECT 1".
    while (s.endsWith(QLatin1Char(';'))) {
        s.chop(1);
        s = s.trimmed();
    }
    return s;
}

void FallaMotor(const QSqlQuery& q) {
    QString d = q.lastError().databaseText();
    // The engine's own message is preferred, with Qt's text as the fallback.
    if (d.isEmpty()) d = q.lastError().text();
    throw ErrorDatos(kErrMotor, d);
}

QSqlQuery Correr(QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) FallaMotor(q);
    // Values bind positionally in list order.
    for (const QVariant& v : valores) q.addBindValue(v);
    const bool hecha = q.exec();
    // Runs after success and failure alike, so a wait notice is hidden before any throw.
    TerminoEsperaBloqueo();
    if (!hecha) FallaMotor(q);
    return q;
}

int LigoValor(sqlite3_stmt* st, int i, const QVariant& v) {
    // Both an invalid and a null variant bind as SQL NULL.
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b (and t below) are destroyed on
        // return.
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString t = v.toString();
        // The length is in bytes, so two per UTF-16 code unit.
        return sqlite3_bind_text16(st, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

qint64 BytesFila(const QVector<QVariant>& valores) {
    qint64 n = 0;
    for (const QVariant& v : valores) {
        n += qint64(sizeof(QVariant));
        // Values other than texts and byte arrays count only their slot; a QString "abc" adds 6
        // bytes on top of it.
        if (v.typeId() == QMetaType::QString) n += qint64(static_cast<const QString*>(v.constData())->size()) * 2;
        else if (v.typeId() == QMetaType::QByteArray) n += static_cast<const QByteArray*>(v.constData())->size();
    }
    return n;
}

// A cell as the Qt driver gives it: whole numbers as qlonglong, reals as
// double, texts as QString, blobs as QByteArray, NULL as a null QString.
// A text is read from the stored UTF-8 bytes when they are well-formed (the
// driver asks the engine for a UTF-16 copy first, which converts them the
// same way); any other goes the driver's way.
QVariant ValorColumna(sqlite3_stmt* st, int i) {
    // This is the type of the stored value in the current row, not the declared type, so one
    // column can vary from row to row.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default: return QVariant(TextoColumna(st, i));
    }
}

QString TextoColumna(sqlite3_stmt* st, int i) {
    const unsigned char* u = sqlite3_column_text(st, i);
    // The byte count is taken after sqlite3_column_text, so it counts the UTF-8 form.
    const int n = sqlite3_column_bytes(st, i);
    if (u && Utf8Llano(u, n)) return QString::fromUtf8(reinterpret_cast<const char*>(u), n);
    // When the UTF-8 bytes are rejected, the engine's UTF-16 copy is used; its byte count halved
    // gives the QChar length.
    const auto* t = static_cast<const QChar*>(sqlite3_column_text16(st, i));
    return QString(t, sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar)));
}
