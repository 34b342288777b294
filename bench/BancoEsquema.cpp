// The layout steps on the five-year files: the main and the module file of
// the data folder brought to today's layout, as the program does when it
// opens them. The working copy is opened that way before any benchmark runs;
// before each timed call, outside the time, the copy gets back the indexes,
// views and triggers the steps make as the data folder's files have them, and
// loses its record of steps. With files of an earlier layout (without the
// number indexes, with the old saved queries) every step is made again.
#include "Banco.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/PasosEsquema.h"
#include "platform/serie/Reloj.h"

#include <QDir>
#include <QSqlRecord>
#include <sqlite3.h>
#include <vector>

namespace {

// An index, view or trigger a step makes, as the working copy has it once up to date.
struct Objeto {
    int paso = 0;
    std::string tipo, nombre, sql;
    std::string original;  // its text in the data folder's file; empty when it has none
};

struct Archivo {
    BD bd;
    std::vector<Objeto> objetos;
    bool pasosOriginales = false;  // the data folder's file has the table of steps
};

std::string NombreCitado(const std::string& n) {
    std::string r = "\"";
    for (char c : n) r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

SqlDesnudo& Desnudo(BD bd) { return bd == BD::Principal ? SqlDesnudo::Principal() : SqlDesnudo::Modulo(); }

// The steps' objects of one file: their names and today's texts from the
// working copy (brought up to date when the environment was prepared), their
// texts in the data folder's file.
Archivo LeoArchivo(BD bd, const QString& carpetaDatos) {
    Archivo a{bd, {}, false};
    sqlite3* original = nullptr;
    const QByteArray ruta = QDir(carpetaDatos).filePath(NombreArchivo(bd)).toUtf8();
    if (sqlite3_open_v2(ruta.constData(), &original, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        FallaBanco(QStringLiteral("No se pudo abrir %1").arg(QString::fromUtf8(ruta)));
    auto textoOriginal = [original](const std::string& consulta, const std::string& tipo, const std::string& nombre) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(original, consulta.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, tipo.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, nombre.c_str(), -1, SQLITE_TRANSIENT);
        std::string r;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return r;
    };
    a.pasosOriginales = !textoOriginal("SELECT name FROM sqlite_master WHERE type = ? AND name = ?", "table", "PasosEsquema").empty();
    SqlDesnudo& s = Desnudo(bd);
    for (const PasoEsquema& p : PasosEsquema()) {
        // The base layout's step finds its indexes there and only records itself.
        if (p.archivo != bd || p.delEsquemaBase) continue;
        for (const QString& sql : SentenciasDelPaso(p)) {
            Objeto o;
            o.paso = p.numero;
            o.sql = sql.toStdString();
            o.tipo = s.Texto("SELECT type FROM sqlite_master WHERE sql = ?", {o.sql});
            o.nombre = s.Texto("SELECT name FROM sqlite_master WHERE sql = ?", {o.sql});
            if (o.nombre.empty()) FallaBanco(QStringLiteral("La copia de trabajo no tiene: %1").arg(sql.left(80)));
            o.original = textoOriginal("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?", o.tipo, o.nombre);
            a.objetos.push_back(o);
        }
    }
    sqlite3_close(original);
    return a;
}

std::vector<Archivo>& Archivos() {
    static std::vector<Archivo> a;
    return a;
}

void LeoArchivos() {
    if (!Archivos().empty()) return;
    for (BD bd : {BD::Principal, BD::Modulo}) Archivos().push_back(LeoArchivo(bd, CarpetaDatos()));
}

// Puts back the data folder's layout: views first (their triggers go with
// them), then triggers and indexes.
void RestauroOriginal() {
    LeoArchivos();
    for (const Archivo& a : Archivos()) {
        SqlDesnudo& s = Desnudo(a.bd);
        s.Ejecutar("BEGIN IMMEDIATE");
        for (const char* tipo : {"view", "trigger", "index"})
            for (const Objeto& o : a.objetos) {
                if (o.tipo != tipo) continue;
                s.Ejecutar("DROP " + o.tipo + " IF EXISTS " + NombreCitado(o.nombre));
                if (!o.original.empty()) s.Ejecutar(o.original);
            }
        if (a.pasosOriginales)
            s.Ejecutar("DELETE FROM PasosEsquema");
        else
            s.Ejecutar("DROP TABLE IF EXISTS PasosEsquema");
        s.Ejecutar("COMMIT");
    }
}

long long PongoAlDia() {
    long long hechos = 0;
    for (BD bd : {BD::Principal, BD::Modulo}) {
        const ResultadoPasos r = AplicoPasos(Conexion(bd), bd);
        if (!r.avisos.isEmpty()) FallaBanco(r.avisos.join(QLatin1Char('\n')));
        hechos += r.hechos.size();
    }
    return hechos;
}

// The same writes on a raw connection: per step, in one transaction, the
// clash look-up of a unique index, each object made or replaced where it is
// missing or differs, and the step recorded.
long long PongoAlDiaDesnudo() {
    LeoArchivos();
    const std::string momento = TextoMomento(Ahora()).toStdString();
    long long hechos = 0;
    for (const Archivo& a : Archivos()) {
        SqlDesnudo& s = Desnudo(a.bd);
        for (const PasoEsquema& p : PasosEsquema()) {
            if (p.archivo != a.bd) continue;
            if (!p.consultaRepetidos.isEmpty() && s.Leer(p.consultaRepetidos.toStdString()) > 0) FallaBanco(QStringLiteral("Números repetidos"));
            s.Ejecutar("BEGIN IMMEDIATE");
            s.Ejecutar(DefinicionTabla(a.bd, QStringLiteral("PasosEsquema")).replace(QStringLiteral("CREATE TABLE"),
                                                                                       QStringLiteral("CREATE TABLE IF NOT EXISTS")).toStdString());
            for (const Objeto& o : a.objetos) {
                if (o.paso != p.numero) continue;
                const std::string actual = s.Texto("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?", {o.tipo, o.nombre});
                if (actual == o.sql) continue;
                if (!actual.empty()) s.Ejecutar("DROP " + o.tipo + " " + NombreCitado(o.nombre));
                s.Ejecutar(o.sql);
            }
            s.Ejecutar("INSERT OR REPLACE INTO PasosEsquema (Paso, Descripción, Momento) VALUES (?, ?, ?)",
                       {p.numero, p.descripcion, momento});
            s.Ejecutar("COMMIT");
            ++hechos;
        }
    }
    return hechos;
}

}  // namespace

void RegistrarEsquema() {
    Par("Layout steps: the main and module files brought up to date",
        {[] { return PongoAlDia(); }, [] { RestauroOriginal(); }},
        {[] { return PongoAlDiaDesnudo(); }, [] { RestauroOriginal(); }},
        "`AplicoPasos` on the main and the module file, as the program runs it at start-up and in `--crear-bases`: each step "
        "the file lacks (the order, invoice, ticket and reception number indexes, the saved queries) in its own committed "
        "transaction, recorded in the file (rows = steps made). Before each call, outside the time, the working copy gets back "
        "the indexes, views and triggers of the data folder's files and loses its record of steps. The bare SQL makes the same "
        "look-ups and writes, step by step.",
        kLimiteAno);
}
