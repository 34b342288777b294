// The database tool on the five-year files: VACUUM and REINDEX of the main
// and the module file, run as the tool's window runs them (its own guarded
// connection, with the stop and the bounds), against the same statement on
// a bare connection. Each run leaves the file as compact as it found it, so
// every run does the whole work again. The window warns with the time these
// rows give (SegundosEstimados). Then the program's accent-blind order over
// long names, and how soon the tool's statement over them ends once stopped.
#include "Banco.h"

#include "admin/AdministradorBD.h"
#include "platform/sqlite/BaseDatos.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <thread>
#include <utility>

void RegistrarHerramienta() {
    for (const auto& [bd, archivo] : {std::pair{BD::Modulo, "module"}, std::pair{BD::Principal, "main"}}) {
        for (const char* sentencia : {"VACUUM", "REINDEX"}) {
            const BD base = bd;
            const std::string texto = sentencia;
            Par(std::string("Database tool (frmAdministradorBaseDeDatos): ") + sentencia + " of the " + archivo + " file",
                Lado([base, texto] {
                    ControlSentencia control;
                    EjecutoSentencia(RutaDe(base), QString::fromStdString(texto), false, &control);
                    return QFileInfo(RutaDe(base)).size() / (1024 * 1024);
                }),
                Lado([base, texto] {
                    (base == BD::Modulo ? SqlDesnudo::Modulo() : SqlDesnudo::Principal()).Ejecutar(texto);
                    return QFileInfo(RutaDe(base)).size() / (1024 * 1024);
                }),
                "the whole statement, the other stations unable to write meanwhile; rows: the file's size in MB", 60000);
        }
    }
}

namespace {

// A file of its own beside the working copy (the rows above measure the
// working files' size): two names of some 8 MB that begin with "α" and are
// the same up to their last letter, with letters of two bytes and loose
// accents along them, a third like them with its accents composed, and a
// table the tool's statements write into.
QString ArchivoNombresLargos() {
    static const QString ruta = [] {
        const QString r = CarpetaTrabajo() + QStringLiteral("/nombres-largos.dba");
        QFile::remove(r);
        {
            QSqlDatabase db = ConexionNueva(r, QStringLiteral("banco-nombres-largos"));
            const QString cuerpo = QString::fromUtf8("α") + QString::fromUtf8("Məmmədov a\u0301 ").repeated(499000);
            Ejecutar(db, QStringLiteral("CREATE TABLE largos (n INTEGER PRIMARY KEY, t TEXT)"));
            // The third has its accents composed: against the first it is read the long way, chunk by chunk.
            const QString compuesto = QString::fromUtf8("α") + QString::fromUtf8("Məmmədov á ").repeated(499000);
            Ejecutar(db, QStringLiteral("INSERT INTO largos (n, t) VALUES (1, ?), (2, ?), (3, ?)"),
                     {cuerpo + QLatin1Char('a'), cuerpo + QLatin1Char('b'), compuesto + QLatin1Char('b')});
            Ejecutar(db, QStringLiteral("CREATE TABLE mia (x)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("banco-nombres-largos"));
        return r;
    }();
    return ruta;
}

// The same file on a raw connection, with SQLite's own NOCASE.
sqlite3* NombresLargosDesnudo() {
    static sqlite3* h = [] {
        sqlite3* r = nullptr;
        sqlite3_open_v2(ArchivoNombresLargos().toUtf8().constData(), &r, SQLITE_OPEN_READWRITE, nullptr);
        return r;
    }();
    return h;
}

long long NumeroDesnudo(const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(NombresLargosDesnudo(), sql, -1, &st, nullptr);
    const long long r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return r;
}

// The tool's comparison over the two names, with a row source without end.
const QString kComparacionSinFin = QStringLiteral(
    "INSERT INTO mia WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
    "SELECT x.t < y.t COLLATE NOCASE FROM largos x, largos y, r WHERE x.n = 1 AND y.n = 2");

// A statement of the tool running on a thread of its own, as the window runs it.
struct SentenciaEnCurso {
    ControlSentencia control;
    std::thread hilo;
};

}  // namespace

void RegistrarOrdenLargo() {
    const char* const alfa = "SELECT 'α' < t COLLATE NOCASE FROM largos WHERE n = 1";
    const char* const iguales = "SELECT x.t < y.t COLLATE NOCASE FROM largos x, largos y WHERE x.n = 1 AND y.n = 2";
    const char* const acentos = "SELECT x.t < y.t COLLATE NOCASE FROM largos x, largos y WHERE x.n = 1 AND y.n = 3";
    for (const auto& [nombre, sql] : {std::pair{"'α' against a name of 8 MB that begins with it", alfa},
                                      std::pair{"two names of 8 MB the same up to their last letter", iguales},
                                      std::pair{"two names of 8 MB, one with its accents loose, the other composed", acentos}}) {
        const QString texto = QString::fromUtf8(sql);
        const char* const consulta = sql;
        Par(std::string("Accent-blind order (NOCASE) of the program's connections: ") + nombre,
            Lado([texto] { return Valor(Conexion(ArchivoNombresLargos()), texto).toLongLong(); }),
            Lado([consulta] { return NumeroDesnudo(consulta); }),
            "one comparison, the names read from the file's cache; the bare SQL compares with SQLite's own NOCASE, which "
            "folds ASCII alone; rows: the comparison's result");
    }
    // From "Cancelar" to the end of the tool's statement: the statement is
    // started, and seen working, before the time counts.
    auto enCurso = std::make_shared<std::unique_ptr<SentenciaEnCurso>>();
    Solo("Database tool (frmAdministradorBaseDeDatos): NOCASE comparison of names of 8 MB, from \"Cancelar\" to its end",
         Lado(
             [enCurso] {
                 (*enCurso)->control.Cancelar();
                 (*enCurso)->hilo.join();
                 enCurso->reset();
                 return 1LL;
             },
             [enCurso] {
                 *enCurso = std::make_unique<SentenciaEnCurso>();
                 SentenciaEnCurso* s = enCurso->get();
                 s->hilo = std::thread([s] {
                     try {
                         EjecutoSentencia(ArchivoNombresLargos(), kComparacionSinFin, false, &s->control);
                     } catch (const ErrorBD&) {
                     }
                 });
                 while (s->control.Fase() != FaseSentencia::Trabajando) std::this_thread::sleep_for(std::chrono::milliseconds(1));
             }),
         "the statement runs without end on the tool's own connection; the time is the wait from the stop to its "
         "rollback; rows: 1", 1000);
    Solo("Database tool (frmAdministradorBaseDeDatos): NOCASE comparison of names of 8 MB, stopped by its 4 s bound",
         Lado([] {
             ControlSentencia control;
             try {
                 EjecutoSentencia(ArchivoNombresLargos(), kComparacionSinFin, false, &control);
             } catch (const ErrorBD&) {
             }
             return control.Motivo() == Detencion::Tiempo ? 1LL : 0LL;
         }),
         "the whole statement, from its start to its rollback: 4000 ms of bound and what the stop takes after it; "
         "rows: 1 when the bound stopped it", 5000);
}
