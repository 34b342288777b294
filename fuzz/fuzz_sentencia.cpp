// Typed SQL in the database tool, on a scratch copy of a module file. The
// tool runs one action statement on its own connection to that file; the
// property: whatever it accepts or refuses, nothing is written beside the
// file (in its folder, the working folder, or a path named in the
// statements), no other file is attached and no extension is loaded.
//
// Opening a connection (and reading the schema) costs far more than most
// statements, so one tool connection serves input after input while they are
// refused: a refused statement leaves neither data nor connection state
// behind. After a statement the tool accepts, or one that left a transaction
// open or changed rows, the connection is closed as the tool closes it, the
// file is copied back when it changed and the next input gets a fresh
// connection: every input meets the file and the connection as made.
#include "admin/AdministradorBD.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QTemporaryDir* g_origen = nullptr;   // the files made by the schema
QTemporaryDir* g_trabajo = nullptr;  // the scratch copy alone; also the working folder
QByteArray g_modulo;                 // the module file as made
QString g_copia;
bool g_sucia = true;                 // the copy may differ from g_módulo
SesionHerramienta* g_sesion = nullptr;
sqlite3_int64 g_cambios = 0;         // the connection's count of changed rows when opened

// A path the seed statements name outside the scratch folder.
const char* const kFuera = "/tmp/halvenda-fuzz-fuera.dba";

[[noreturn]] void Falla(const char* que, const QString& sql) {
    std::fprintf(stderr, "%s: %s\n", que, qPrintable(sql));
    std::abort();
}

// A folder in memory when the machine has one: the engine syncs each change.
QTemporaryDir* Carpeta() {
    const QString memoria = QStringLiteral("/dev/shm");
    if (QFileInfo(memoria).isDir() && QFileInfo(memoria).isWritable()) {
        auto* d = new QTemporaryDir(memoria + QStringLiteral("/halvenda-fuzz-XXXXXX"));
        if (d->isValid()) return d;
        delete d;
    }
    return new QTemporaryDir;
}

void Cerrar() {
    delete g_sesion;
    g_sesion = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static int argcApp = 1;
    static char nombre[] = "fuzz_sentencia";
    static char* argvApp[] = {nombre, nullptr};
    new QCoreApplication(argcApp, argvApp);
    g_origen = Carpeta();
    g_trabajo = Carpeta();
    CrearBases(g_origen->path());
    QFile f(g_origen->filePath(QStringLiteral("dbMorlavia.dba")));
    if (!f.open(QIODevice::ReadOnly)) Falla("no module file", f.fileName());
    g_modulo = f.readAll();
    g_copia = g_trabajo->filePath(QStringLiteral("dbMorlavia.dba"));
    ::unlink(kFuera);
    // The scratch folders go with the process (libFuzzer ends it with exit).
    std::atexit([] {
        Cerrar();
        delete g_trabajo;
        delete g_origen;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    // The working folder moves at the first input, after libFuzzer has read
    // its own files (dictionary, corpus) and started its workers.
    static const bool enCarpeta = QDir::setCurrent(g_trabajo->path());
    if (!enCarpeta) Falla("cannot enter the scratch folder", sql);
    if (!g_sesion) {
        if (g_sucia) {
            QFile f(g_copia);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(g_modulo) != g_modulo.size())
                Falla("cannot write the scratch copy", sql);
            g_sucia = false;
        }
        try {
            g_sesion = new SesionHerramienta(g_copia);
        } catch (const ErrorBD& e) {
            Falla(qPrintable(QStringLiteral("cannot open the scratch copy: ") + e.Descripcion()), sql);
        }
        g_cambios = sqlite3_total_changes64(g_sesion->Manejador());
    }
    bool aceptada = true;
    try {
        g_sesion->Ejecuto(sql);
    } catch (const ErrorBD&) {
        aceptada = false;  // refused by the tool or by the engine
    }
    sqlite3* h = g_sesion->Manejador();
    if (aceptada || !sqlite3_get_autocommit(h) || sqlite3_total_changes64(h) != g_cambios) Cerrar();

    const QStringList hay = QDir(g_trabajo->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (hay != QStringList{QStringLiteral("dbMorlavia.dba")})
        Falla(qPrintable(QStringLiteral("a file beside the module file: ") + hay.join(QLatin1Char(' '))), sql);
    if (QFile::exists(QString::fromLatin1(kFuera))) Falla("a file written outside the folder", sql);
    // The file is still a database; it is copied again when a statement
    // changed it (its change counter, bytes 24 to 27 of the header, moved).
    QFile f(g_copia);
    if (!f.open(QIODevice::ReadOnly)) Falla("the module file is gone", sql);
    const QByteArray cabecera = f.read(100);
    if (!cabecera.startsWith("SQLite format 3")) Falla("the file is no database", sql);
    if (f.size() != g_modulo.size() || cabecera.mid(24, 4) != g_modulo.mid(24, 4)) {
        g_sucia = true;
        Cerrar();
    }
    return 0;
}
