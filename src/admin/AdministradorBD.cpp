#include "admin/AdministradorBD.h"

#include "core/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "platform/ConsultaSQLite.h"

#include <QFileInfo>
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
};

bool Es(const char* nombre, const char* otro) { return nombre && qstricmp(nombre, otro) == 0; }

bool Protegida(const Guardia& g, const char* nombre) {
    return nombre && g.protegidas.contains(QString::fromUtf8(nombre).toLower());
}

// Every statement of the tool's connection passes here as it is compiled:
// whatever would open another file is refused; with a guard, so is writing a
// rights table or changing the schema of what the program relies on.
int Autorizador(void* datos, int acción, const char* a1, const char* a2, const char*, const char*) {
    if (acción == SQLITE_ATTACH || acción == SQLITE_DETACH) return SQLITE_DENY;
    auto* g = static_cast<Guardia*>(datos);
    if (!g) return SQLITE_OK;
    bool niega = false;
    switch (acción) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        niega = Es(a1, "Usuarios");
        break;
    case SQLITE_DROP_TABLE:
        niega = Protegida(*g, a1);
        break;
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TRIGGER:
        niega = Protegida(*g, a2);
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
        sqlite3_limit(h, SQLITE_LIMIT_ATTACHED, 0);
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

void SesiónHerramienta::Ejecuto(const QString& sql, bool editorUsuarios) {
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
        throw ErrorBD(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_errcode(h));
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
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // A statement compiled again while it runs is authorized again.
        if (guardia.rechazó) throw ErrorBD(kSentenciaProtegida, sqlite3_errcode(h));
        throw ErrorBD(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_errcode(h));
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
