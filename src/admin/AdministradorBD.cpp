#include "admin/AdministradorBD.h"

#include "core/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "platform/ConsultaSQLite.h"
#include "platform/IdentificadorSQL.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <sqlite3.h>

namespace {

// What a typed statement may touch when the user lacks the users-editor right.
struct Guardia {
    QSet<QString> protegidas;  // lower-case names of the program's tables and saved queries
    bool rechazó = false;      // a step of the statement was refused by the guard
    bool creaDisparador = false;  // the statement creates a trigger, whose body is checked after it
};

bool Es(const char* nombre, const char* otro) { return nombre && qstricmp(nombre, otro) == 0; }

bool Protegida(const Guardia& g, const char* nombre) {
    return nombre && g.protegidas.contains(QString::fromUtf8(nombre).toLower());
}

// Every statement of the tool's connection passes here as it is compiled:
// whatever would open another file is refused; with a guard, so is writing a
// rights table or changing the schema of what the program relies on.
int Autorizador(void* datos, int acción, const char* a1, const char* a2, const char* base, const char*) {
    // Only the scratch copy of a plain VACUUM, an unnamed temporary file, may
    // be attached; a named or computed file name never.
    if (acción == SQLITE_ATTACH) return a1 && *a1 == '\0' ? SQLITE_OK : SQLITE_DENY;
    if (acción == SQLITE_DETACH) return SQLITE_DENY;
    auto* g = static_cast<Guardia*>(datos);
    if (!g) return SQLITE_OK;
    // What is written into the scratch copy of a VACUUM (or a temporary
    // table) is not the file's: only the file's own schema is guarded.
    const bool delArchivo = !base || Es(base, "main");
    bool niega = false;
    switch (acción) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        niega = delArchivo && Es(a1, "Usuarios");
        break;
    case SQLITE_DROP_TABLE:
        niega = delArchivo && Protegida(*g, a1);
        break;
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        g->creaDisparador = true;
        niega = Protegida(*g, a2);
        break;
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
        niega = delArchivo && Protegida(*g, a2);
        break;
    case SQLITE_PRAGMA:
        niega = Es(a1, "writable_schema") && a2;
        break;
    default:
        break;
    }
    if (!niega) return SQLITE_OK;
    g->rechazó = true;
    return SQLITE_DENY;
}

QSet<QString> TablasDelPrograma() {
    QSet<QString> r;
    for (BD bd : {BD::Principal, BD::Módulo, BD::Auditoría, BD::Temporal}) {
        for (const QString& t : TablasDe(bd)) r.insert(t.toLower());
        for (const QString& c : ConsultasDe(bd)) r.insert(c.toLower());
    }
    return r;
}

// The tool's own connection to one file, for one command: opened read-write
// without creating the file, locked to it, closed when it goes.
class ConexiónHerramienta {
public:
    explicit ConexiónHerramienta(const QString& ruta) {
        static int contador = 0;
        nombre_ = QStringLiteral("halvenda-herramienta:%1:").arg(++contador) + ruta;
        const QFileInfo fi(ruta);
        if (!fi.exists() || !fi.isFile())
            throw ErrorBD(QStringLiteral("No se encuentra el archivo de base de datos \"%1\". Por favor verifique.").arg(ruta));
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        db_.setDatabaseName(QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(ruta, "/")) +
                            QStringLiteral("?mode=rw"));
        if (!db_.open()) {
            const QString d = db_.lastError().text();
            Cerrar();
            throw ErrorBD(QStringLiteral("No se pudo abrir la base de datos \"%1\": %2").arg(ruta, d));
        }
        try {
            PreparoConexión(db_);
        } catch (...) {
            Cerrar();
            throw;
        }
        sqlite3* h = ManejadorSQLite(db_);
        // Room for the one scratch file a plain VACUUM attaches; the
        // authorizer lets no named file in.
        sqlite3_limit(h, SQLITE_LIMIT_ATTACHED, 1);
        sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_set_authorizer(h, Autorizador, nullptr);
    }
    ~ConexiónHerramienta() { Cerrar(); }
    ConexiónHerramienta(const ConexiónHerramienta&) = delete;
    ConexiónHerramienta& operator=(const ConexiónHerramienta&) = delete;

    QSqlDatabase& Base() { return db_; }
    sqlite3* Manejador() { return ManejadorSQLite(db_); }

private:
    void Cerrar() {
        if (db_.isOpen()) db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
    }
    QString nombre_;
    QSqlDatabase db_;
};

// The engine's tables: SQLite's own, and the system tables of the original engine.
bool TablaDelMotor(const QString& nombre) {
    return nombre.startsWith(QLatin1String("MS")) || nombre.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

QStringList Nombres(QSqlDatabase db, const QString& tipo) {
    QStringList r;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? ORDER BY name COLLATE NOCASE, name"),
                                     {tipo}))
        r << f.value(0).toString();
    return r;
}

// ---- Reading "CREATE VIEW name AS ..." up to its AS.

bool Espacios(const QString& t, int& i) {
    const int inicio = i;
    while (i < t.size()) {
        if (t[i].isSpace()) {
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
    return i > inicio;
}

// A word (keyword or bare name) at i; empty when there is none.
QString Palabra(const QString& t, int& i) {
    const int inicio = i;
    while (i < t.size() && (t[i].isLetterOrNumber() || t[i] == QLatin1Char('_') || t[i] == QLatin1Char('$'))) ++i;
    return t.mid(inicio, i - inicio);
}

// A quoted name ("...", [...], `...`, '...') at i; false when there is none or it does not end.
bool Citado(const QString& t, int& i) {
    if (i >= t.size()) return false;
    const QChar abre = t[i];
    QChar cierra;
    if (abre == QLatin1Char('"') || abre == QLatin1Char('`') || abre == QLatin1Char('\''))
        cierra = abre;
    else if (abre == QLatin1Char('['))
        cierra = QLatin1Char(']');
    else
        return false;
    for (int k = i + 1; k < t.size(); ++k) {
        if (t[k] != cierra) continue;
        if (cierra != QLatin1Char(']') && k + 1 < t.size() && t[k + 1] == cierra) {
            ++k;  // a doubled quote stands for itself
            continue;
        }
        i = k + 1;
        return true;
    }
    return false;
}

bool Nombre1(const QString& t, int& i) {
    if (Citado(t, i)) return true;
    return !Palabra(t, i).isEmpty();
}

bool EsPalabra(const QString& t, int& i, const char* palabra) {
    int k = i;
    if (Palabra(t, k).compare(QLatin1String(palabra), Qt::CaseInsensitive) != 0) return false;
    i = k;
    return true;
}

}  // namespace

QString CuerpoVista(const QString& sql) {
    const QString& t = sql;
    int i = 0;
    Espacios(t, i);
    if (!EsPalabra(t, i, "CREATE")) return sql;
    Espacios(t, i);
    if (EsPalabra(t, i, "TEMP") || EsPalabra(t, i, "TEMPORARY")) Espacios(t, i);
    if (!EsPalabra(t, i, "VIEW")) return sql;
    Espacios(t, i);
    {
        int k = i;
        if (EsPalabra(t, k, "IF")) {
            Espacios(t, k);
            if (EsPalabra(t, k, "NOT")) {
                Espacios(t, k);
                if (EsPalabra(t, k, "EXISTS")) {
                    Espacios(t, k);
                    i = k;
                }
            }
        }
    }
    if (!Nombre1(t, i)) return sql;
    Espacios(t, i);
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        Espacios(t, i);
        if (!Nombre1(t, i)) return sql;
        Espacios(t, i);
    }
    if (i < t.size() && t[i] == QLatin1Char('(')) {
        // The column names: up to the matching ")", quoted names skipped whole.
        int nivel = 0;
        while (i < t.size()) {
            if (Citado(t, i)) continue;
            if (t[i] == QLatin1Char('(')) ++nivel;
            if (t[i] == QLatin1Char(')') && --nivel == 0) {
                ++i;
                break;
            }
            ++i;
        }
        if (nivel != 0) return sql;
        Espacios(t, i);
    }
    if (!EsPalabra(t, i, "AS")) return sql;
    Espacios(t, i);
    return t.mid(i);
}

ObjetosBase LeoObjetos(const QString& ruta) {
    ConexiónHerramienta c(ruta);
    ObjetosBase r;
    const QStringList tablas = Nombres(c.Base(), QStringLiteral("table"));
    for (int n = 0; n < tablas.size(); ++n)
        if (!TablaDelMotor(tablas[n])) r.tablas.push_back({QStringLiteral("B") + QString::number(n), tablas[n]});
    const QStringList consultas = Nombres(c.Base(), QStringLiteral("view"));
    for (int n = 0; n < consultas.size(); ++n) r.consultas.push_back({QStringLiteral("C") + QString::number(n), consultas[n]});
    // Modules exist only in a file that brought the original engine's
    // module list along; any failure to read it leaves the group out.
    if (tablas.contains(QStringLiteral("MSysModules2"))) {
        try {
            int k = 0;
            for (const QSqlRecord& f : Filas(c.Base(), QStringLiteral("SELECT DISTINCT Name FROM MSysModules2 WHERE Type = 32775")))
                r.módulos.push_back({QStringLiteral("D") + QString::number(++k), f.value(0).toString()});
        } catch (const ErrorBD&) {
            r.módulos.clear();
        }
    }
    return r;
}

QString TextoConsulta(const QString& ruta, const QString& nombre) {
    ConexiónHerramienta c(ruta);
    const auto f = Fila(c.Base(), QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"), {nombre});
    if (!f) throw ErrorBD(QStringLiteral("No se encontró la consulta \"%1\".").arg(nombre));
    return CuerpoVista(f->value(0).toString());
}

void CreoConsultaNueva(const QString& ruta, const QString& nombre) {
    ConexiónHerramienta c(ruta);
    Ejecutar(c.Base(), QStringLiteral("CREATE VIEW ") + Nombre(nombre) + QStringLiteral(" AS ") + kTextoConsultaNueva);
}

struct SesiónHerramienta::Conexión : ConexiónHerramienta {
    using ConexiónHerramienta::ConexiónHerramienta;
};

SesiónHerramienta::SesiónHerramienta(const QString& ruta) : c_(std::make_unique<Conexión>(ruta)) {}
SesiónHerramienta::~SesiónHerramienta() = default;
sqlite3* SesiónHerramienta::Manejador() { return c_->Manejador(); }

namespace {

// The engine's failure of the tool's connection, in Spanish.
ErrorBD FallaMotor(sqlite3* h) {
    const int código = sqlite3_extended_errcode(h);
    return ErrorBD(DescripciónMotor(QString::fromUtf8(sqlite3_errmsg(h)), código, true), código);
}

void EjecutoDirecto(sqlite3* h, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString texto = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        throw ErrorBD(DescripciónMotor(texto, sqlite3_extended_errcode(h), true), sqlite3_extended_errcode(h));
    }
}

// Every trigger of the file and of the connection's temporary schema, with its text.
QHash<QString, QString> Disparadores(sqlite3* h) {
    QHash<QString, QString> r;
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT 'main.' || name, tbl_name, sql FROM main.sqlite_master WHERE type = 'trigger' "
        "UNION ALL SELECT 'temp.' || name, tbl_name, sql FROM temp.sqlite_master WHERE type = 'trigger'";
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) throw FallaMotor(h);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto texto = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
        r.insert(texto(0), texto(1) + QChar(0) + texto(2));
    }
    sqlite3_finalize(st);
    return r;
}

// Compiles, without running them, an insert, an update of every field and a
// delete of the table or view a trigger is on: the engine then compiles the
// trigger's body, and every chain of triggers it sets off, through the
// guard. True when the guard refused a step of it.
bool CuerpoRechazado(sqlite3* h, Guardia& g, const QString& tabla) {
    const QString t = IdentificadorSQL(tabla);
    QStringList campos;
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray q = QStringLiteral("SELECT name FROM pragma_table_info(?)").toUtf8();
        if (sqlite3_prepare_v2(h, q.constData(), -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray n = tabla.toUtf8();
            sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString c = IdentificadorSQL(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
                campos << c + QStringLiteral(" = ") + c;
            }
        }
        sqlite3_finalize(st);
    }
    QStringList pruebas{QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t), QStringLiteral("DELETE FROM %1").arg(t)};
    if (!campos.isEmpty()) pruebas << QStringLiteral("UPDATE %1 SET %2").arg(t, campos.join(QStringLiteral(", ")));
    g.rechazó = false;
    for (const QString& p : pruebas) {
        const QByteArray q = p.toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, q.constData(), int(q.size()), &st, nullptr);
        sqlite3_finalize(st);
        if (g.rechazó) return true;
    }
    return false;
}

}  // namespace

void SesiónHerramienta::Ejecuto(const QString& sql, bool editorUsuarios) { Ejecuto(sql, {}, editorUsuarios); }

void SesiónHerramienta::Ejecuto(const QString& sql, const QVariantList& valores, bool editorUsuarios) {
    Guardia guardia;
    sqlite3* h = c_->Manejador();
    // The connection outlives this statement: the guard leaves it with the statement.
    struct SinGuardia {
        sqlite3* h;
        ~SinGuardia() { sqlite3_set_authorizer(h, Autorizador, nullptr); }
    } sinGuardia{h};
    if (!editorUsuarios) {
        static const QSet<QString> programa = TablasDelPrograma();  // program constants
        guardia.protegidas = programa;
        sqlite3_set_authorizer(h, Autorizador, &guardia);
    }
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    if (sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &st, &resto) != SQLITE_OK) {
        if (guardia.rechazó) throw ErrorBD(kSentenciaProtegida, sqlite3_errcode(h));
        throw FallaMotor(h);
    }
    struct Final {
        sqlite3_stmt* st;
        ~Final() { sqlite3_finalize(st); }
    } final{st};
    if (!st) throw ErrorBD(QStringLiteral("No hay ninguna instrucción SQL que ejecutar."));
    // Only blanks, comments and ";" may follow the statement.
    const QString cola = resto ? QString::fromUtf8(resto, int(texto.constData() + texto.size() - resto)) : QString();
    {
        int i = 0;
        while (i < cola.size()) {
            if (Espacios(cola, i)) continue;
            if (cola[i] == QLatin1Char(';')) {
                ++i;
                continue;
            }
            throw ErrorBD(QStringLiteral("Solo se puede ejecutar una instrucción SQL a la vez."));
        }
    }
    if (sqlite3_column_count(st) > 0)
        throw ErrorBD(QStringLiteral("La instrucción devuelve registros: solo se ejecutan consultas de acción."));
    if (valores.size() != sqlite3_bind_parameter_count(st))
        throw ErrorBD(QStringLiteral("La instrucción no tiene los valores que espera."));
    for (int i = 0; i < valores.size(); ++i)
        if (LigoValor(st, i + 1, valores[i]) != SQLITE_OK) throw FallaMotor(h);
    // A trigger's body is compiled only when a change sets it off: one the
    // statement creates is tried, through the guard, before it is kept.
    const bool pruebaDisparadores = guardia.creaDisparador && !editorUsuarios;
    QHash<QString, QString> antes;
    if (pruebaDisparadores) {
        antes = Disparadores(h);
        EjecutoDirecto(h, "SAVEPOINT herramienta_disparador");
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const ErrorBD e = guardia.rechazó ? ErrorBD(kSentenciaProtegida, sqlite3_errcode(h)) : FallaMotor(h);
        if (pruebaDisparadores) sqlite3_exec(h, "ROLLBACK TO herramienta_disparador; RELEASE herramienta_disparador", nullptr, nullptr, nullptr);
        // A statement compiled again while it runs is authorized again.
        throw e;
    }
    if (pruebaDisparadores) {
        sqlite3_reset(st);
        const QHash<QString, QString> después = Disparadores(h);
        bool rechazado = false;
        for (auto it = después.cbegin(); it != después.cend() && !rechazado; ++it)
            if (antes.value(it.key()) != it.value()) rechazado = CuerpoRechazado(h, guardia, it.value().section(QChar(0), 0, 0));
        if (rechazado) {
            sqlite3_exec(h, "ROLLBACK TO herramienta_disparador; RELEASE herramienta_disparador", nullptr, nullptr, nullptr);
            throw ErrorBD(kSentenciaProtegida, SQLITE_AUTH);
        }
        EjecutoDirecto(h, "RELEASE herramienta_disparador");
    }
}

void EjecutoSentencia(const QString& ruta, const QString& sql, bool editorUsuarios) {
    SesiónHerramienta(ruta).Ejecuto(sql, editorUsuarios);
}

bool PuedeEditarUsuarios(std::int32_t usuario) {
    const auto f = Fila(Conexión(BD::Módulo), QStringLiteral("SELECT mnuSegUsu, Inhabilitado FROM Usuarios WHERE Usuario = ?"),
                        {usuario});
    return f && f->value(0).toLongLong() != 0 && f->value(1).toLongLong() == 0;
}
