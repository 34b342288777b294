#include "admin/AdministradorBD.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/PasosEsquema.h"
#include "core/ReparacionArranque.h"
#include "core/Procedimientos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/IdentificadorSQL.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace {

constexpr int kBytesValorMaximo = 8 * 1024 * 1024;

// What the tool's connection may do for the statement being compiled. The
// tool is closed by default: an action the authorizer does not name is
// refused. Reading is free; writing ordinary tables, and creating and
// dropping tables, views and indexes of the user's own, are allowed; the
// rights table `Usuarios`, the schema of the program's tables and every
// trigger need the users-editor right; the rest is never done here.
struct Guardia {
    bool editorUsuarios = false;
    bool compacta = false;       // a plain VACUUM: its scratch copy is attached and written
    bool cambiaEsquema = false;  // an allowed schema change: the engine's bookkeeping rows follow it
    bool creaVista = false;      // the statement creates a view, whose text is checked as a saved query's
    const QSet<QString>* protegidas = nullptr;  // the names the program uses, as NombreComparable gives them
    QString texto;               // the statement's text; empty for the program's own statements on the tool's connection
    bool sinDerecho = false;     // refused for want of the users-editor right
    QString rechazo;             // what the tool never does, named for the message
};

bool Es(const char* nombre, const char* otro) { return nombre && qstricmp(nombre, otro) == 0; }

QString Texto(const char* t) { return t ? QString::fromUtf8(t) : QString(); }

// A name as the program's names are compared: letter case and the blanks
// around it aside, so that neither "ventas" nor "Ventas " passes for
// another name than "Ventas".
QString NombreComparable(const QString& nombre) { return nombre.trimmed().toLower(); }

bool Protegida(const Guardia& g, const QString& nombre) {
    return g.protegidas && g.protegidas->contains(NombreComparable(nombre));
}
bool Protegida(const Guardia& g, const char* nombre) { return nombre && Protegida(g, QString::fromUtf8(nombre)); }

// The table of the two-file writes the program began: only the program
// writes it, so that the start-up check completes only what it began.
bool DeAnotaciones(const char* nombre) {
    return nombre && QString::fromUtf8(nombre).compare(kTablaEscriturasEnCurso, Qt::CaseInsensitive) == 0;
}
QString AnotacionesNoSeTocan() {
    return QStringLiteral("la tabla %1, que solo escribe el programa").arg(kTablaEscriturasEnCurso);
}

QString ClaseObjeto(int accion) {
    switch (accion) {
    case SQLITE_CREATE_TABLE: return QStringLiteral("una tabla");
    case SQLITE_CREATE_VIEW: return QStringLiteral("una consulta");
    case SQLITE_CREATE_INDEX: return QStringLiteral("un índice");
    case SQLITE_CREATE_TRIGGER: return QStringLiteral("un desencadenador");
    default: return QStringLiteral("un objeto");
    }
}
QString NombreDelPrograma(const QString& clase, const QString& nombre) {
    return QStringLiteral("crear %1 con el nombre \"%2\", que usa el programa").arg(clase, nombre);
}

// The new name of "ALTER TABLE name RENAME TO new"; empty for any other statement.
QString NombreRenombrado(const QString& sql);

// The schema tables, written only by the engine itself for an allowed
// statement (defensive mode refuses a typed write to them).
bool TablaDeEsquema(const char* t) {
    return Es(t, "sqlite_master") || Es(t, "sqlite_schema") || Es(t, "sqlite_temp_master") || Es(t, "sqlite_temp_schema");
}

// The PRAGMAs the tool lets run, each in a form that only reads: those that
// take the name of what they describe, and those read without an argument.
bool PragmaDeLectura(const char* nombre, const char* argumento) {
    static const char* const conNombre[] = {"table_info", "table_xinfo", "index_list", "index_info",
                                            "index_xinfo", "foreign_key_list", "foreign_key_check"};
    static const char* const sinArgumento[] = {"integrity_check", "quick_check", "collation_list", "database_list",
                                               "page_count", "page_size", "freelist_count", "encoding",
                                               "journal_mode", "compile_options", "table_list", "data_version",
                                               "function_list", "module_list", "pragma_list"};
    for (const char* p : conNombre)
        if (Es(nombre, p)) return true;
    if (argumento) return false;
    for (const char* p : sinArgumento)
        if (Es(nombre, p)) return true;
    return false;
}

// Every statement of the tool's connection passes here as it is compiled,
// and again for the statements the engine runs on its behalf (a VACUUM's
// copy, the PRAGMA behind a pragma_ table, a trigger's body).
int Autorizador(void* datos, int accion, const char* a1, const char* a2, const char* base, const char*) {
    auto* g = static_cast<Guardia*>(datos);
    auto niega = [g](const QString& que) {
        if (!g->sinDerecho && g->rechazo.isEmpty()) g->rechazo = que;
        return SQLITE_DENY;
    };
    auto sinDerecho = [g] {
        if (g->rechazo.isEmpty()) g->sinDerecho = true;
        return SQLITE_DENY;
    };
    auto esquema = [g] {
        g->cambiaEsquema = true;
        return SQLITE_OK;
    };
    // The schema the action is on (for ALTER TABLE the first argument; its
    // last one is then a column).
    const char* esquemaDe = accion == SQLITE_ALTER_TABLE ? a1 : base;
    const bool temporal = Es(esquemaDe, "temp");
    // Only the unnamed scratch file of a VACUUM can be attached: any schema
    // but main and temp is that copy.
    const bool copia = esquemaDe && !Es(esquemaDe, "main") && !temporal;
    if (copia && accion != SQLITE_READ && accion != SQLITE_SELECT && accion != SQLITE_FUNCTION)
        return g->compacta ? SQLITE_OK : niega(QStringLiteral("escribir en otra base de datos"));
    switch (accion) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
    case SQLITE_REINDEX:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // fts3_tokenizer hands out, and with two arguments takes, a library address.
        if (Es(a2, "fts3_tokenizer") || Es(a2, "load_extension")) return niega(QStringLiteral("la función ") + Texto(a2));
        return SQLITE_OK;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        // Each statement runs on its own; only a VACUUM opens its transaction.
        return g->compacta ? SQLITE_OK : niega(QStringLiteral("abrir o cerrar transacciones (%1)").arg(Texto(a1)));
    case SQLITE_ATTACH:
        return g->compacta && a1 && *a1 == '\0' ? SQLITE_OK : niega(QStringLiteral("ATTACH (abrir otro archivo)"));
    case SQLITE_DETACH:
        return niega(QStringLiteral("DETACH"));
    case SQLITE_PRAGMA:
        if (PragmaDeLectura(a1, a2)) return SQLITE_OK;
        return niega(QStringLiteral("PRAGMA ") + Texto(a1) + (a2 ? QStringLiteral(" con un valor") : QString()));
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (TablaDeEsquema(a1)) return SQLITE_OK;
        if (QByteArray(a1 ? a1 : "").toLower().startsWith("sqlite_"))
            return g->cambiaEsquema ? SQLITE_OK : niega(QStringLiteral("escribir en la tabla del motor ") + Texto(a1));
        if (temporal) return niega(QStringLiteral("objetos temporales"));
        if (DeAnotaciones(a1)) return niega(QStringLiteral("escribir en ") + AnotacionesNoSeTocan());
        if (Es(a1, "Usuarios") && !g->editorUsuarios) return sinDerecho();
        return SQLITE_OK;
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
        if (temporal) return niega(QStringLiteral("objetos temporales (%1)").arg(Texto(a1)));
        // The names the program uses are its own, also for the users editor.
        if (accion == SQLITE_CREATE_TABLE && Protegida(*g, a1)) return niega(NombreDelPrograma(ClaseObjeto(accion), Texto(a1)));
        if (DeAnotaciones(a1)) return niega(QStringLiteral("eliminar ") + AnotacionesNoSeTocan());
        if (Protegida(*g, a1) && !g->editorUsuarios) return sinDerecho();
        return esquema();
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
        if (temporal) return niega(QStringLiteral("objetos temporales (%1)").arg(Texto(a1)));
        if (accion == SQLITE_CREATE_VIEW && Protegida(*g, a1)) return niega(NombreDelPrograma(ClaseObjeto(accion), Texto(a1)));
        // Saved queries stay the tool's to make and delete.
        if (accion == SQLITE_CREATE_VIEW && !g->compacta) g->creaVista = true;
        return esquema();
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_ALTER_TABLE:  // a1 is the schema, a2 the table
        if (temporal) return niega(QStringLiteral("objetos temporales (%1)").arg(Texto(a2)));
        if (accion == SQLITE_CREATE_INDEX && Protegida(*g, a1)) return niega(NombreDelPrograma(ClaseObjeto(accion), Texto(a1)));
        if (DeAnotaciones(a2)) return niega(QStringLiteral("cambiar ") + AnotacionesNoSeTocan());
        // SQLite names only the old table of a rename: the new name is read from the text.
        if (accion == SQLITE_ALTER_TABLE) {
            const QString nuevo = NombreRenombrado(g->texto);
            if (!nuevo.isEmpty() && Protegida(*g, nuevo)) return niega(NombreDelPrograma(ClaseObjeto(SQLITE_CREATE_TABLE), nuevo));
        }
        if (Protegida(*g, a2) && !g->editorUsuarios) return sinDerecho();
        return esquema();
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_TRIGGER:
        if (accion == SQLITE_CREATE_TRIGGER && Protegida(*g, a1)) return niega(NombreDelPrograma(ClaseObjeto(accion), Texto(a1)));
        // Not even the users editor makes a trigger that could write the
        // table of the program's two-file writes on the program's own connections.
        if (DeAnotaciones(a2) || g->texto.contains(kTablaEscriturasEnCurso, Qt::CaseInsensitive))
            return niega(QStringLiteral("un desencadenador sobre ") + AnotacionesNoSeTocan());
        // A trigger runs later, on connections the tool never sees.
        if (!g->editorUsuarios) return sinDerecho();
        return esquema();
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        if (!g->editorUsuarios) return sinDerecho();
        return niega(QStringLiteral("objetos temporales (%1)").arg(Texto(a1)));
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TEMP_INDEX:
        return niega(QStringLiteral("objetos temporales (%1)").arg(Texto(a1)));
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return niega(QStringLiteral("tablas virtuales (%1)").arg(Texto(a1)));
    case SQLITE_ANALYZE:
        return niega(QStringLiteral("ANALYZE"));
    default:
        return niega(QStringLiteral("esta clase de instrucción"));
    }
}

// The names the program uses: every table, saved query, index and trigger
// the layout of its four files has, the base schema's and each layout
// step's, as the schema's own statements name them.
const QSet<QString>& TablasProtegidas() {
    static const QSet<QString> r = [] {
        QSet<QString> n;
        for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal})
            for (const QString& o : NombresDelEsquema(bd)) n.insert(NombreComparable(o));
        return n;
    }();
    return r;
}

// The tool's own connection to one file, for one command: opened read-write
// without creating the file, locked to it, closed when it goes.
class ConexionHerramienta {
public:
    explicit ConexionHerramienta(const QString& ruta) {
        // Statements of the tool run on threads of their own: each connection gets a name no other takes.
        static std::atomic<int> contador = 0;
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
            PreparoConexion(db_);
        } catch (...) {
            Cerrar();
            throw;
        }
        sqlite3* h = ManejadorSQLite(db_);
        // Closed by default: no write to the schema tables by hand, no
        // function of the schema run unless it is harmless, no library
        // address through fts3_tokenizer, no extension; room for the one
        // scratch file a plain VACUUM attaches, which the authorizer alone
        // lets in.
        sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_limit(h, SQLITE_LIMIT_ATTACHED, 1);
        // No single text or blob made or read here is larger than this, so
        // what one row of a statement holds in memory stays bounded.
        sqlite3_limit(h, SQLITE_LIMIT_LENGTH, kBytesValorMaximo);
        // The engine's sorts (an index over values of megabytes) kept in
        // memory: spilled to a scratch file, a sort of 12 keys of 8 MB ran
        // for seconds without looking at an interrupt or a stop.
        sqlite3_exec(h, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
        Vigila(nullptr);
    }
    ~ConexionHerramienta() { Cerrar(); }
    ConexionHerramienta(const ConexionHerramienta&) = delete;
    ConexionHerramienta& operator=(const ConexionHerramienta&) = delete;

    QSqlDatabase& Base() { return db_; }
    sqlite3* Manejador() { return ManejadorSQLite(db_); }
    // The guard of the statement about to run; nullptr gives back the one
    // the connection keeps between statements (no users-editor right).
    void Vigila(Guardia* g) {
        if (!g) {
            porDefecto_ = Guardia{};
            porDefecto_.protegidas = &TablasProtegidas();
            g = &porDefecto_;
        }
        sqlite3_set_authorizer(Manejador(), Autorizador, g);
    }

private:
    void Cerrar() {
        if (db_.isOpen()) db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
    }
    QString nombre_;
    QSqlDatabase db_;
    Guardia porDefecto_;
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
    i = FinBlancosSQL(t, i);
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

// Past "IF NOT EXISTS" and the blanks after it, when they are at i.
void SaltoSiNoExiste(const QString& t, int& i) {
    int k = i;
    if (!EsPalabra(t, k, "IF")) return;
    Espacios(t, k);
    if (!EsPalabra(t, k, "NOT")) return;
    Espacios(t, k);
    if (!EsPalabra(t, k, "EXISTS")) return;
    Espacios(t, k);
    i = k;
}

// A name at i as SQLite reads it: unquoted, a doubled quote standing for
// itself. Empty when there is none.
QString NombreEn(const QString& t, int& i) {
    const int inicio = i;
    if (Citado(t, i)) {
        const QChar cierra = t[inicio] == QLatin1Char('[') ? QLatin1Char(']') : t[inicio];
        QString n = t.mid(inicio + 1, i - inicio - 2);
        if (cierra != QLatin1Char(']')) n.replace(QString(2, cierra), QString(cierra));
        return n;
    }
    return Palabra(t, i);
}

// "CREATE [UNIQUE | TEMP] TABLE | VIEW | INDEX | TRIGGER [IF NOT EXISTS]
// [schema.]name", or a table's new name: the kind (as ClaseObjeto names it)
// and the name; empty for any other statement.
QPair<QString, QString> ObjetoCreado(const QString& t) {
    if (const QString n = NombreRenombrado(t); !n.isEmpty()) return {ClaseObjeto(SQLITE_CREATE_TABLE), n};
    int i = 0;
    Espacios(t, i);
    if (!EsPalabra(t, i, "CREATE")) return {};
    Espacios(t, i);
    if (EsPalabra(t, i, "UNIQUE") || EsPalabra(t, i, "TEMP") || EsPalabra(t, i, "TEMPORARY")) Espacios(t, i);
    int accion = 0;
    if (EsPalabra(t, i, "TABLE"))
        accion = SQLITE_CREATE_TABLE;
    else if (EsPalabra(t, i, "VIEW"))
        accion = SQLITE_CREATE_VIEW;
    else if (EsPalabra(t, i, "INDEX"))
        accion = SQLITE_CREATE_INDEX;
    else if (EsPalabra(t, i, "TRIGGER"))
        accion = SQLITE_CREATE_TRIGGER;
    else
        return {};
    Espacios(t, i);
    SaltoSiNoExiste(t, i);
    QString nombre = NombreEn(t, i);
    int k = i;
    Espacios(t, k);
    if (k < t.size() && t[k] == QLatin1Char('.')) {
        ++k;
        Espacios(t, k);
        nombre = NombreEn(t, k);
    }
    if (nombre.isEmpty()) return {};
    return {ClaseObjeto(accion), nombre};
}

QString NombreRenombrado(const QString& t) {
    int i = 0;
    Espacios(t, i);
    if (!EsPalabra(t, i, "ALTER")) return {};
    Espacios(t, i);
    if (!EsPalabra(t, i, "TABLE")) return {};
    Espacios(t, i);
    if (!Nombre1(t, i)) return {};
    Espacios(t, i);
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        Espacios(t, i);
        if (!Nombre1(t, i)) return {};
        Espacios(t, i);
    }
    if (!EsPalabra(t, i, "RENAME")) return {};
    Espacios(t, i);
    if (!EsPalabra(t, i, "TO")) return {};
    Espacios(t, i);
    return NombreEn(t, i);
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
    SaltoSiNoExiste(t, i);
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
    ConexionHerramienta c(ruta);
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
                r.modulos.push_back({QStringLiteral("D") + QString::number(++k), f.value(0).toString()});
        } catch (const ErrorBD&) {
            r.modulos.clear();
        }
    }
    return r;
}

QString TextoConsulta(const QString& ruta, const QString& nombre) {
    ConexionHerramienta c(ruta);
    const auto f = Fila(c.Base(), QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"), {nombre});
    if (!f) throw ErrorBD(QStringLiteral("No se encontró la consulta \"%1\".").arg(nombre));
    return CuerpoVista(f->value(0).toString());
}

void CreoConsultaNueva(const QString& ruta, const QString& nombre) {
    if (TablasProtegidas().contains(NombreComparable(nombre)))
        throw ErrorBD(SentenciaNoPermitida(NombreDelPrograma(ClaseObjeto(SQLITE_CREATE_VIEW), nombre)), SQLITE_AUTH);
    ConexionHerramienta c(ruta);
    Ejecutar(c.Base(), QStringLiteral("CREATE VIEW ") + Nombre(nombre) + QStringLiteral(" AS ") + kTextoConsultaNueva);
}

struct SesionHerramienta::Conexion : ConexionHerramienta {
    using ConexionHerramienta::ConexionHerramienta;
};

SesionHerramienta::SesionHerramienta(const QString& ruta) : c_(std::make_unique<Conexion>(ruta)) {}
SesionHerramienta::~SesionHerramienta() = default;
sqlite3* SesionHerramienta::Manejador() { return c_->Manejador(); }

namespace {

// The engine's failure of the tool's connection, in Spanish; a file the
// engine finds damaged is called so only once its integrity check agrees.
ErrorBD FallaMotor(sqlite3* h) {
    const int codigo = sqlite3_extended_errcode(h);
    const char* archivo = sqlite3_db_filename(h, "main");
    const QString deArchivo = MensajeFallaArchivo(codigo, archivo ? QString::fromUtf8(archivo) : QString());
    if (!deArchivo.isEmpty()) return ErrorBD(deArchivo, codigo);
    return ErrorBD(DescripcionMotor(QString::fromUtf8(sqlite3_errmsg(h)), codigo, true), codigo);
}

// The refusal of the guard, or else the engine's own failure.
ErrorBD Falla(sqlite3* h, const Guardia& g) {
    if (g.sinDerecho) return ErrorBD(kSentenciaProtegida, SQLITE_AUTH);
    if (!g.rechazo.isEmpty()) return ErrorBD(SentenciaNoPermitida(g.rechazo), SQLITE_AUTH);
    return FallaMotor(h);
}

// Whether the text is a plain VACUUM (of the file itself, not INTO another).
bool EsCompactar(const QString& sql) {
    int i = 0;
    Espacios(sql, i);
    return EsPalabra(sql, i, "VACUUM");
}

// Runs one statement of the program's own on the tool's connection, past its guard.
int SinGuardia(sqlite3* h, const char* sql, qint64* valor = nullptr) {
    sqlite3_set_authorizer(h, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK && st) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            if (valor) *valor = sqlite3_column_int64(st, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// The growth bound of the file: SQLite refuses to make the file longer than
// the pages it has plus kMegasCrecimiento (SQLITE_FULL).
int LimitoCrecimiento(sqlite3* h) {
    qint64 paginas = 0, tamano = 0;
    int rc = SinGuardia(h, "PRAGMA main.page_count", &paginas);
    if (rc == SQLITE_OK) rc = SinGuardia(h, "PRAGMA main.page_size", &tamano);
    if (rc != SQLITE_OK || tamano <= 0) return rc;
    const qint64 maximo = paginas + kMegasCrecimiento * 1024 * 1024 / tamano;
    return SinGuardia(h, QByteArray("PRAGMA main.max_page_count = " + QByteArray::number(maximo)).constData());
}

// Whether a statement refused with SQLITE_FULL met the growth bound rather
// than a full disk: the disk still had room for more than the bound.
bool FueElCrecimiento(sqlite3* h) {
    const char* archivo = sqlite3_db_filename(h, "main");
    if (!archivo || !*archivo) return false;
    const QStorageInfo disco(QFileInfo(QString::fromUtf8(archivo)).absolutePath());
    return disco.isValid() && disco.bytesAvailable() > kMegasCrecimiento * 1024 * 1024;
}

// The failure of a statement the control or the bounds may have stopped.
ErrorBD FallaVigilada(sqlite3* h, const Guardia& g, int rc, ControlSentencia& control) {
    if ((rc & 0xFF) == SQLITE_FULL && control.Motivo() == Detencion::Ninguna && FueElCrecimiento(h))
        control.FijarMotivo(Detencion::Crecimiento);
    ErrorBD e = control.Motivo() != Detencion::Ninguna ? ErrorBD(TextoDetencion(control.Motivo()), rc) : Falla(h, g);
    // Whatever stopped it, nothing of it stays (SQLite rolls back a stopped
    // statement of its own; this is for one it left open).
    if (!sqlite3_get_autocommit(h)) SinGuardia(h, "ROLLBACK");
    return e;
}

}  // namespace

QString TextoDetencion(Detencion motivo) {
    switch (motivo) {
    case Detencion::Cancelada: return kSentenciaCancelada;
    case Detencion::Tiempo:
        return QStringLiteral("La instrucción se detuvo porque mantuvo ocupada la base de datos más de %1 segundos, y las demás "
                              "estaciones no pueden esperar más para guardar sus datos. No se modificó la base de datos.")
            .arg(kMilisegundosBloqueo / 1000);
    case Detencion::Crecimiento:
        return QStringLiteral("La instrucción se detuvo porque haría crecer la base de datos en más de %1 MB. No se "
                              "modificó la base de datos.")
            .arg(kMegasCrecimiento);
    case Detencion::Ninguna: break;
    }
    return {};
}

ClaseSentencia ClaseDe(const QString& sql) {
    int i = 0;
    // Blanks and comments before the statement.
    Espacios(sql, i);
    if (EsPalabra(sql, i, "VACUUM")) return ClaseSentencia::Compactar;
    if (EsPalabra(sql, i, "REINDEX")) return ClaseSentencia::Reindexar;
    return ClaseSentencia::Otra;
}

int SegundosEstimados(ClaseSentencia clase, qint64 bytes) {
    double porSegundo = 0;
    switch (clase) {
    case ClaseSentencia::Compactar: porSegundo = kMBporSegundoCompactar; break;
    case ClaseSentencia::Reindexar: porSegundo = kMBporSegundoReindexar; break;
    case ClaseSentencia::Otra: return 0;
    }
    return std::max(1, int(std::ceil(double(bytes) / (1024.0 * 1024.0) / porSegundo)));
}

QString SentenciaNoPermitida(const QString& que) {
    return QStringLiteral("La instrucción no está permitida en esta herramienta: %1.").arg(que);
}

void SesionHerramienta::Ejecuto(const QString& sql, bool editorUsuarios, ControlSentencia* control) {
    Ejecuto(sql, {}, editorUsuarios, control);
}

int SesionHerramienta::Ejecuto(const QString& sql, const QVariantList& valores, bool editorUsuarios, ControlSentencia* control) {
    ControlSentencia propio;
    ControlSentencia& ctl = control ? *control : propio;
    Guardia guardia;
    guardia.editorUsuarios = editorUsuarios;
    guardia.compacta = EsCompactar(sql);
    guardia.protegidas = &TablasProtegidas();
    guardia.texto = sql;
    // A name the program uses is refused before the engine looks for it
    // among the file's objects (which would answer in its own words).
    if (const auto o = ObjetoCreado(sql); !o.second.isEmpty() && Protegida(guardia, o.second))
        throw ErrorBD(SentenciaNoPermitida(NombreDelPrograma(o.first, o.second)), SQLITE_AUTH);
    sqlite3* h = c_->Manejador();
    // The connection outlives this statement: the guard and the bounds leave it with the statement.
    // Lifting the growth bound reads the file, so it is tried once, without
    // waiting: after a stop another station's commit may hold the file
    // until a third one ends its read, and the stop is answered now. A bound
    // left on the connection that way is replaced by the next statement's.
    struct Guardada {
        ConexionHerramienta& c;
        sqlite3* h;
        ~Guardada() {
            {
                const SinEsperaBloqueo sinEspera(h);
                SinGuardia(h, "PRAGMA main.max_page_count = 4294967294");
                SinGuardia(h, "PRAGMA temp_store = MEMORY");
            }
            c.Vigila(nullptr);
        }
    } guardada{*c_, h};
    // VACUUM and REINDEX hold the file as long as its size asks: the window
    // warns before them, and they can be cancelled, but not timed out.
    VigilanciaSentencia vigilancia(h, ctl, ClaseDe(sql) == ClaseSentencia::Otra);
    if (const int rc = LimitoCrecimiento(h); rc != SQLITE_OK) {
        c_->Vigila(nullptr);
        throw FallaVigilada(h, guardia, rc, ctl);
    }
    // A VACUUM's copy of the whole file is made on disk (the connection's
    // sorts are otherwise kept in memory, see ConexiónHerramienta).
    if (guardia.compacta) SinGuardia(h, "PRAGMA temp_store = DEFAULT");
    // A transaction of its own, committed only when nobody stopped it (a
    // VACUUM cannot run inside one). Whatever leaves here before the commit
    // rolls it back, after the statement is finalized.
    const bool enTransaccion = !guardia.compacta;
    if (enTransaccion)
        if (const int rc = SinGuardia(h, "BEGIN"); rc != SQLITE_OK) {
            c_->Vigila(nullptr);
            throw FallaVigilada(h, guardia, rc, ctl);
        }
    struct Deshago {
        sqlite3* h;
        ~Deshago() {
            if (!sqlite3_get_autocommit(h)) SinGuardia(h, "ROLLBACK");
        }
    } deshago{h};
    c_->Vigila(&guardia);
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    if (const int rc = sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &st, &resto); rc != SQLITE_OK)
        throw FallaVigilada(h, guardia, rc, ctl);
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
    // A view is run later by the program's own connections: its text must
    // pass the check of a saved query's (one statement that only reads).
    if (guardia.creaVista) {
        const QString cuerpo = CuerpoVista(sql);
        if (cuerpo == sql) throw ErrorBD(SentenciaNoPermitida(QStringLiteral("una consulta cuyo texto no se reconoce")), SQLITE_AUTH);
        const char* archivo = sqlite3_db_filename(h, "main");
        CompruebaConsulta(QString::fromUtf8(archivo ? archivo : ""), cuerpo);
    }
    if (valores.size() != sqlite3_bind_parameter_count(st))
        throw ErrorBD(QStringLiteral("La instrucción no tiene los valores que espera."));
    for (int i = 0; i < valores.size(); ++i)
        if (LigoValor(st, i + 1, valores[i]) != SQLITE_OK) throw FallaMotor(h);
    // Stopped before it began: it does not begin.
    if (ctl.Cancelada()) {
        ctl.FijarMotivo(Detencion::Cancelada);
        throw ErrorBD(kSentenciaCancelada, SQLITE_INTERRUPT);
    }
    int rc;
    ctl.Conecto(h);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    ctl.Conecto(nullptr);
    // A statement refused while it runs (a trigger's body, the PRAGMA behind
    // a pragma_ table), stopped by the clerk or by a bound, is undone by the
    // engine with the statement.
    if (rc != SQLITE_DONE) throw FallaVigilada(h, guardia, rc, ctl);
    const int cambiadas = sqlite3_changes(h);
    if (!enTransaccion) return cambiadas;
    // Stopped while it reached its end, or past its time bound: undone all the same.
    if (vigilancia.Detenida()) throw FallaVigilada(h, guardia, SQLITE_INTERRUPT, ctl);
    // The commit may wait for the readers of other stations; the clerk's
    // stop and the time bound reach that wait too, and then it is undone.
    if (const int r = SinGuardia(h, "COMMIT"); r != SQLITE_OK) throw FallaVigilada(h, guardia, r, ctl);
    return cambiadas;
}

QString SentenciaLectura(const QString& origen) { return QStringLiteral("SELECT * FROM ") + Nombre(origen); }

FilasLeidas SesionHerramienta::Leo(const QString& origen, int maximo, ControlSentencia* control, bool parciales) {
    ControlSentencia propio;
    ControlSentencia& ctl = control ? *control : propio;
    sqlite3* h = c_->Manejador();
    Guardia guardia;  // only for the message: the connection's own guard reads freely
    struct Restauro {
        ConexionHerramienta& c;
        ~Restauro() { c.Vigila(nullptr); }
    } restauro{*c_};
    VigilanciaSentencia vigilancia(h, ctl, true);
    const QByteArray texto = SentenciaLectura(origen).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (const int rc = sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &st, nullptr); rc != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        throw FallaVigilada(h, guardia, rc, ctl);
    }
    struct Final {
        sqlite3_stmt* st;
        ~Final() { sqlite3_finalize(st); }
    } final{st};
    if (ctl.Cancelada()) {
        ctl.FijarMotivo(Detencion::Cancelada);
        throw ErrorBD(kSentenciaCancelada, SQLITE_INTERRUPT);
    }
    const int columnas = sqlite3_column_count(st);
    const qint64 bytesMaximos = kMegasFilasLeidas * 1024 * 1024;
    qint64 bytes = 0;
    FilasLeidas r;
    int rc;
    // The connection is known to the control only while the steps run.
    struct Conectada {
        ControlSentencia& ctl;
        explicit Conectada(ControlSentencia& c, sqlite3* h) : ctl(c) { ctl.Conecto(h); }
        ~Conectada() { ctl.Conecto(nullptr); }
    };
    std::optional<Conectada> conectada(std::in_place, ctl, h);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (r.filas.size() >= maximo || bytes >= bytesMaximos) {
            r.hayMas = true;
            return r;
        }
        QVector<QVariant> fila;
        fila.reserve(columnas);
        for (int i = 0; i < columnas; ++i) fila.push_back(ValorColumna(st, i));
        bytes += BytesFila(fila);
        r.filas.push_back(std::move(fila));
    }
    conectada.reset();
    if (rc == SQLITE_DONE) return r;
    // Stopped by the time bound after some rows: those rows, and more may exist.
    if (parciales && ctl.Motivo() == Detencion::Tiempo && !r.filas.isEmpty()) {
        ctl.FijarMotivo(Detencion::Ninguna);
        r.hayMas = true;
        return r;
    }
    throw FallaVigilada(h, guardia, rc, ctl);
}

void EjecutoSentencia(const QString& ruta, const QString& sql, bool editorUsuarios, ControlSentencia* control) {
    SesionHerramienta(ruta).Ejecuto(sql, editorUsuarios, control);
}

bool PuedeEditarUsuarios(std::int32_t usuario) {
    const auto f = Fila(Conexion(BD::Modulo), QStringLiteral("SELECT mnuSegUsu, Inhabilitado FROM Usuarios WHERE Usuario = ?"),
                        {usuario});
    return f && f->value(0).toLongLong() != 0 && f->value(1).toLongLong() == 0;
}
