// A selection formula of a template, as typed by whoever edits it. A formula
// is refused with its error, or becomes a condition whose SQL names only the
// source table's columns and binds every value: it compiles against that
// table, holds one "?" per value, and its compilation reads nothing else.
#include "platform/reportes/FormulaSeleccion.h"

#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// The one table the formula may reference; it is passed to the translator and is the only table
// the authorizer lets the compiled condition read.
const QString kTabla = QStringLiteral("UsosMúltiples");
const QStringList kColumnas{QStringLiteral("Código"), QStringLiteral("EncabezadoTexto11"), QStringLiteral("Fecha"),
                            QStringLiteral("Anulado"), QStringLiteral("Monto"), QStringLiteral("Cuenta")};
// The Nombre value holds a quote, a semicolon and a line comment marker, so if the translator
// wrote it into the SQL instead of binding it, the text check below would abort.
const QVariantMap kParametros{{QStringLiteral("Desde"), QDate(2024, 1, 1)},
                              {QStringLiteral("Nombre"), QStringLiteral("x'); DROP TABLE t; --")},
                              {QStringLiteral("Sí"), true},
                              {QStringLiteral("Monto"), 12.5}};

sqlite3* g_base = nullptr;
// Set by the authorizer when it denies an action; cleared before each compilation so a message
// belongs to that input alone.
const char* g_falla = nullptr;

[[noreturn]] void Falla(const char* que, const QString& sql) {
    std::fprintf(stderr, "%s: %s\n", que, qPrintable(sql));
    std::abort();
}

// While the condition compiles: reads of the source's columns and substr() only.
int Autorizador(void*, int accion, const char* a, const char* b, const char*, const char*) {
    // The outer SELECT count(*) must pass; reads are allowed only on the source table and on its
    // listed columns, or with no column name.
    if (accion == SQLITE_SELECT) return SQLITE_OK;
    if (accion == SQLITE_READ && a && QString::fromUtf8(a) == kTabla &&
        (!b || !*b || kColumnas.contains(QString::fromUtf8(b))))
        return SQLITE_OK;
    // count is let through because the wrapping statement calls it; substr and count are the only
    // function names that pass.
    if (accion == SQLITE_FUNCTION && b && (qstrcmp(b, "substr") == 0 || qstrcmp(b, "count") == 0)) return SQLITE_OK;
    g_falla = "the condition reaches beyond the source's columns";
    return SQLITE_DENY;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The second table exists so that a condition reaching outside the source has something to
    // read and is denied.
    sqlite3_open(":memory:", &g_base);
    sqlite3_exec(g_base,
                 "CREATE TABLE \"UsosMúltiples\" (\"Código\" INTEGER, \"EncabezadoTexto11\" TEXT, \"Fecha\" TEXT, "
                 "\"Anulado\" INTEGER, \"Monto\" REAL, \"Cuenta\" TEXT);"
                 "CREATE TABLE otra (secreto TEXT);",
                 nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(g_base, Autorizador, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QString formula = QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    CondicionSQL c;
    try {
        c = TraduzcoFormula(formula, kTabla, kColumnas, kParametros);
    } catch (const ErrorFormula&) {
        return 0;
    }
    // An empty condition must carry no values, since nothing could bind them.
    if (c.sql.isEmpty()) {
        if (!c.valores.isEmpty()) Falla("values without a condition", c.sql);
        return 0;
    }
    // A quote, semicolon or comment marker means text was inlined or a second statement appended
    // instead of values being bound.
    if (c.sql.contains(QLatin1Char('\'')) || c.sql.contains(QLatin1Char(';')) || c.sql.contains(QLatin1String("--")) ||
        c.sql.contains(QLatin1String("/*")))
        Falla("a literal or a second statement in the condition", c.sql);
    const QByteArray sql = (QStringLiteral("SELECT count(*) FROM \"UsosMúltiples\" WHERE ") + c.sql).toUtf8();
    sqlite3_stmt* st = nullptr;
    g_falla = nullptr;
    const int rc = sqlite3_prepare_v2(g_base, sql.constData(), int(sql.size()), &st, nullptr);
    // Checked before the return code because a denial also makes the compilation fail, and the
    // authorizer's message says why.
    if (g_falla) Falla(g_falla, c.sql);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(g_base));
        Falla("the condition does not compile", c.sql);
    }
    // One placeholder per value, e.g. a formula comparing Fecha with Desde and Monto with Monto
    // yields two placeholders and two values; the statement is finalized without ever being
    // stepped.
    if (sqlite3_bind_parameter_count(st) != c.valores.size()) Falla("a value not bound", c.sql);
    sqlite3_finalize(st);
    return 0;
}
