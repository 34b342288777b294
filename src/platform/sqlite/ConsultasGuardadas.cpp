// The saved queries and the added fields of the SQLite layer (BaseDatos.h),
// each on a connection of its own.
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

int FinBlancosSQL(const QString& t, int i, bool puntoYComa) {
    while (i < t.size()) {
        if (t[i].isSpace() || (puntoYComa && t[i] == QLatin1Char(';'))) {
            ++i;
        } else if (t.mid(i, 2) == QLatin1String("--")) {
            while (i < t.size() && t[i] != QLatin1Char('\n')) ++i;
        } else if (t.mid(i, 2) == QLatin1String("/*")) {
            const int fin = t.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? t.size() : fin + 2;
        } else {
            break;
        }
    }
    return i;
}

namespace {

// A connection of its own to one file, for the saved-query routines alone:
// never the program's cached one, so that nothing typed is ever prepared on a
// connection the program works with. Closed by default like the database
// tool's: defensive mode, no schema function trusted, no FTS3 tokenizer, no
// extension, no other file.
class ConexionPropia {
public:
    ConexionPropia(const QString& ruta, bool soloLectura) : ruta_(ruta) {
        const QFileInfo fi(ruta);
        if (!fi.exists() || !fi.isFile()) throw ErrorBD(MensajeFallaMotor(kArchivoFaltante, ruta), kArchivoFaltante);
        const QByteArray uri = "file:" + QUrl::toPercentEncoding(ruta, "/") + (soloLectura ? "?mode=ro" : "?mode=rw");
        const int modo = (soloLectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI;
        if (sqlite3_open_v2(uri.constData(), &h_, modo, nullptr) != SQLITE_OK) {
            const ErrorBD e = Falla();
            sqlite3_close_v2(h_);
            throw e;
        }
        sqlite3_extended_result_codes(h_, 1);
        sqlite3_busy_timeout(h_, 5000);
        sqlite3_db_config(h_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(h_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
        sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_limit(h_, SQLITE_LIMIT_ATTACHED, 0);
    }
    ~ConexionPropia() { sqlite3_close_v2(h_); }
    ConexionPropia(const ConexionPropia&) = delete;
    ConexionPropia& operator=(const ConexionPropia&) = delete;

    sqlite3* h() const { return h_; }

    // The engine's last failure, in the program's words.
    ErrorBD Falla() const {
        const int codigo = sqlite3_extended_errcode(h_);
        const QString deArchivo = MensajeFallaArchivo(codigo, ruta_);
        if (!deArchivo.isEmpty()) return ErrorBD(deArchivo, codigo);
        return ErrorBD(DescripcionMotor(QString::fromUtf8(sqlite3_errmsg(h_)), codigo, true), codigo);
    }

    void Ejecuto(const QString& sql) {
        const QByteArray t = sql.toUtf8();
        if (sqlite3_exec(h_, t.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) throw Falla();
    }

private:
    QString ruta_;
    sqlite3* h_ = nullptr;
};

// What the text of a saved query may do as it is checked: read, nothing else.
struct SoloLectura {
    QString rechazo;  // the first thing refused, named
};

bool Es(const char* nombre, const char* otro) { return nombre && qstricmp(nombre, otro) == 0; }

int AutorizoLectura(void* datos, int accion, const char* a1, const char* a2, const char*, const char*) {
    auto* g = static_cast<SoloLectura*>(datos);
    auto niega = [g](const QString& que) {
        if (g->rechazo.isEmpty()) g->rechazo = que;
        return SQLITE_DENY;
    };
    switch (accion) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        // A pragma_ table runs its PRAGMA each time the query is read.
        if (QByteArray(a1 ? a1 : "").toLower().startsWith("pragma_")) return niega(QStringLiteral("un PRAGMA"));
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (Es(a2, "fts3_tokenizer") || Es(a2, "load_extension")) return niega(QStringLiteral("la función ") + QString::fromUtf8(a2));
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        return niega(QStringLiteral("un PRAGMA"));
    default:
        return niega(QStringLiteral("una instrucción que modifica la base de datos"));
    }
}

// What the connection that writes a saved query may do: drop and create a
// view (and the schema rows that go with it), in one transaction.
int AutorizoConsultas(void*, int accion, const char* a1, const char* a2, const char*, const char*) {
    switch (accion) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        return Es(a2, "fts3_tokenizer") || Es(a2, "load_extension") ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_DELETE:
        // Dropping a view asks for the view itself and the schema row.
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
        return accion == SQLITE_DELETE || Es(a1, "sqlite_master") || Es(a1, "sqlite_schema") ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

// Blanks, comments and ";" only.
bool SoloBlancos(const QString& t) { return FinBlancosSQL(t, 0, true) == t.size(); }

}  // namespace

void CompruebaConsulta(const QString& ruta, const QString& texto) {
    ConexionPropia c(ruta, true);
    SoloLectura guardia;
    sqlite3_set_authorizer(c.h(), AutorizoLectura, &guardia);
    const QByteArray t = texto.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    const int rc = sqlite3_prepare_v2(c.h(), t.constData(), int(t.size()), &st, &resto);
    struct Final {
        sqlite3_stmt* st;
        ~Final() { sqlite3_finalize(st); }
    } final{st};
    if (rc != SQLITE_OK) {
        if (!guardia.rechazo.isEmpty()) throw ErrorBD(ConsultaNoPermitida(guardia.rechazo), SQLITE_AUTH);
        throw c.Falla();
    }
    if (!st) throw ErrorBD(ConsultaNoPermitida(QStringLiteral("un texto vacío")), SQLITE_AUTH);
    if (resto && !SoloBlancos(QString::fromUtf8(resto, int(t.constData() + t.size() - resto))))
        throw ErrorBD(ConsultaNoPermitida(QStringLiteral("más de una instrucción")), SQLITE_AUTH);
    if (!sqlite3_stmt_readonly(st))
        throw ErrorBD(ConsultaNoPermitida(QStringLiteral("una instrucción que modifica la base de datos")), SQLITE_AUTH);
    if (sqlite3_column_count(st) == 0 || sqlite3_stmt_isexplain(st))
        throw ErrorBD(ConsultaNoPermitida(QStringLiteral("una instrucción que no es una consulta")), SQLITE_AUTH);
}

namespace {

// A connection of its own that writes saved queries and nothing else.
struct ConexionConsultas : ConexionPropia {
    explicit ConexionConsultas(const QString& ruta) : ConexionPropia(ruta, false) {
        sqlite3_set_authorizer(h(), AutorizoConsultas, nullptr);
    }
};

}  // namespace

QString ConsultaNoPermitida(const QString& que) {
    return QStringLiteral("El texto de una consulta guardada debe ser una sola instrucción SELECT que solo lea datos: "
                          "no se permite %1.")
        .arg(que);
}

void ReemplazoConsulta(const QString& ruta, const QString& nombre, const QString& sql1, const QString& sql2,
                       const QString& sql3) {
    const QString texto = sql1 + sql2 + sql3;
    // SQLite does not check a view's tables when it is created: a text the
    // engine cannot run is refused here, before the view is replaced.
    CompruebaConsulta(ruta, texto);
    ConexionConsultas c(ruta);
    c.Ejecuto(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        c.Ejecuto(QStringLiteral("DROP VIEW ") + IdentificadorSQL(nombre));
        c.Ejecuto(QStringLiteral("CREATE VIEW ") + IdentificadorSQL(nombre) + QStringLiteral(" AS ") + texto);
        c.Ejecuto(QStringLiteral("COMMIT"));
    } catch (const ErrorBD&) {
        sqlite3_exec(c.h(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void EliminoConsulta(const QString& ruta, const QString& nombre) {
    ConexionConsultas(ruta).Ejecuto(QStringLiteral("DROP VIEW ") + IdentificadorSQL(nombre));
}

void CreoConsulta(const QString& ruta, const QString& nombre, const QString& sql1, const QString& sql2,
                  const QString& sql3) {
    const QString texto = sql1 + sql2 + sql3;
    CompruebaConsulta(ruta, texto);
    ConexionConsultas(ruta).Ejecuto(QStringLiteral("CREATE VIEW ") + IdentificadorSQL(nombre) + QStringLiteral(" AS ") + texto);
}

void AgregoCampo(const QString& ruta, const QString& tabla, const QString& campo, std::int16_t tipo) {
    QString declaracion;
    switch (tipo) {
    case dbBoolean: declaracion = QStringLiteral("INTEGER NOT NULL DEFAULT 0"); break;
    case dbByte:
    case dbInteger:
    case dbLong: declaracion = QStringLiteral("INTEGER"); break;
    case dbCurrency:
    case dbSingle:
    case dbDouble: declaracion = QStringLiteral("REAL"); break;
    default: declaracion = QStringLiteral("TEXT"); break;
    }
    Ejecutar(Conexion(ruta), QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(IdentificadorSQL(tabla), IdentificadorSQL(campo), declaracion));
}
