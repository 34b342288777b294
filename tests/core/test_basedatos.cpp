#include "core/Auditoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/numeros/TextoUtf8.h"
#include "support/Apoyo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTest>
#include <bit>
#include <memory>
#include <random>
#include <tuple>
#include <sqlite3.h>
#include <ctime>

namespace {

// Makes a small file with one table, outside the schema of the program.
void ArchivoSimple(const QString& ruta, const QString& ddl) {
    {
        QSqlDatabase db = ConexionNueva(ruta, QStringLiteral("crear"));
        Ejecutar(db, ddl);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crear"));
}

// A file of one table spread over several pages.
void ArchivoVariasPaginas(const QString& ruta) {
    {
        QSqlDatabase db = ConexionNueva(ruta, QStringLiteral("crear"));
        Ejecutar(db, QStringLiteral("CREATE TABLE T (Código INTEGER PRIMARY KEY, Texto TEXT)"));
        Ejecutar(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                    "INSERT INTO T (Texto) SELECT hex(zeroblob(50)) FROM n"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crear"));
}

// The statements of a connection: all of them, or those under way.
int Sentencias(sqlite3* h, bool soloEnCurso = false) {
    int n = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        n += !soloEnCurso || sqlite3_stmt_busy(st) ? 1 : 0;
    return n;
}

// Writes bytes over a file from a position.
void Sobrescribo(const QString& ruta, qint64 desde, const QByteArray& bytes) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(desde));
    f.write(bytes);
}

// The engine failures a clerk can meet, made for real where a test can make them.
enum class Falla { Faltante, NoEsBase, Danada, SoloLectura, Bloqueada, DiscoLleno, EntradaSalida };

}  // namespace

class PruebaBaseDatos : public QObject {
    Q_OBJECT
private slots:
    void archivoFaltante() {
        CarpetaPrueba c(false);
        try {
            Conexion(BD::Principal);
            QFAIL("a missing file must not open");
        } catch (const ErrorBD& e) {
            QVERIFY(e.Descripcion().contains(QStringLiteral("Base de Datos.dba")));
        }
        QVERIFY(!QFile::exists(Sesion.RutaBDPrincipal));
        // A file that is not a database is reported too.
        QFile basura(Sesion.RutaBDModulo);
        QVERIFY(basura.open(QIODevice::WriteOnly));
        basura.write(QByteArray(4096, 'x'));
        basura.close();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Conexion(BD::Modulo));
    }

    // The pages SQLite keeps of a file go back when asked, except those of a
    // connection in a transaction or with a statement under way, and none
    // while a connection is in use on another thread.
    void cachesSueltas() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (Código INTEGER PRIMARY KEY, Texto TEXT)"));
        QSqlDatabase db = Conexion(BD::Principal);
        Ejecutar(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                    "INSERT INTO T SELECT i, hex(randomblob(200)) FROM n"));
        sqlite3* h = ManejadorSQLite(db);
        const auto enCache = [h] {
            int usado = 0, alto = 0;
            sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &usado, &alto, 0);
            return usado;
        };
        const auto leo = [&db] { return Valor(db, QStringLiteral("SELECT sum(length(Texto)) FROM T")).toLongLong(); };
        leo();
        const int lleno = enCache();
        QVERIFY(lleno > 512 * 1024);
        {
            const ConexionEnOtroHilo aparte;
            SueltoCachesConexiones();
            QCOMPARE(enCache(), lleno);
        }
        {
            Transaccion t(db);
            SueltoCachesConexiones();
            QCOMPARE(enCache(), lleno);
        }
        {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT Texto FROM T")));
            QVERIFY(q.next());
            SueltoCachesConexiones();
            QCOMPARE(enCache(), lleno);
        }
        SueltoCachesConexiones();
        QVERIFY2(enCache() < lleno / 4, qPrintable(QString::number(enCache())));
        QCOMPARE(leo(), 2000LL * 400);
    }

    void compararSinCaso() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE Clientes (Código INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT)"));
        QSqlDatabase db = Conexion(BD::Principal);
        for (const char* n : {"PEÑA", "ÁVILA", "o'hara", "50%", "a_b", "axb", "500", "RODRÍGUEZ", "\u212AELVIN", "Eſte", "NUÑEZ"})
            Ejecutar(db, QStringLiteral("INSERT INTO Clientes (Nombre) VALUES (?)"), {QString::fromUtf8(n)});
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre = ? COLLATE NOCASE"), {QStringLiteral("peña")}).toInt(), 1);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre = ? COLLATE NOCASE"), {QStringLiteral("ávila")}).toInt(), 1);
        struct Caso { const char* texto; int filas; };
        for (Caso caso : {Caso{"peña", 1}, Caso{"ávila", 1}, Caso{"50%", 1}, Caso{"a_b", 1}, Caso{"O'HARA", 1}, Caso{"%", 1}, Caso{"_", 1}, Caso{"", 11},
                          // Accented texts, and letters that fold into ASCII (Kelvin sign, long s).
                          Caso{"rodr", 1}, Caso{"ríguez", 1}, Caso{"RÍGUEZ", 1}, Caso{"guez", 1}, Caso{"kel", 1},
                          Caso{"KELVIN", 1}, Caso{"este", 1}, Caso{"ñez", 1}, Caso{"uñ", 1}, Caso{"z", 2},
                          // A search ignores accents as it ignores case: "pena" finds PEÑA, "avila" ÁVILA.
                          Caso{"nez", 1}, Caso{"pena", 1}, Caso{"avila", 1}, Caso{"AVILA", 1}, Caso{"nunez", 1},
                          Caso{"rodriguez", 1}, Caso{"peña", 1}, Caso{"pen", 1}}) {
            const int n = Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre LIKE ? ESCAPE '\\'"),
                                {PatronContiene(QString::fromUtf8(caso.texto))}).toInt();
            QVERIFY2(n == caso.filas, caso.texto);
        }
        // Without escaping "_" is a wildcard: both "a_b" and "axb" match.
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre LIKE 'A_B'")).toInt(), 2);
        // "_" is one character, however many bytes it takes.
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre LIKE '%u_ez'")).toInt(), 1);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre LIKE 'r_dr_guez'")).toInt(), 1);
    }

    // LIKE with "%" before literals, escapes and "_": every start of the
    // text that could match is tried, and only those.
    void likeConComodines_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<bool>("coincide");
        QTest::newRow("vuelve a empezar") << "RORODRIGO" << "%rodr%" << true;
        QTest::newRow("al final") << "aaab" << "%ab" << true;
        QTest::newRow("dos tramos") << "abab" << "%ab%ab" << true;
        QTest::newRow("tres tramos en dos") << "abab" << "%ab%ab%ab" << false;
        QTest::newRow("acentos") << "Ñoño" << "%OÑO" << true;
        QTest::newRow("acentos y ASCII") << "Peñalver" << "%ALVER" << true;
        QTest::newRow("escape tras %") << "x%y" << "%\\%y" << true;
        QTest::newRow("escape tras %, falta") << "xy" << "%\\%y" << false;
        QTest::newRow("escape al final") << "abc" << "%\\" << false;
        QTest::newRow("uno tras %") << "ab" << "%_b" << true;
        QTest::newRow("uno tras %, falta") << "b" << "%_b" << false;
        QTest::newRow("uno es una letra") << "añb" << "%a_b" << true;
        QTest::newRow("vacío") << "" << "%" << true;
        QTest::newRow("vacío sin letra") << "" << "%a" << false;
    }
    void likeConComodines() {
        QFETCH(QString, texto);
        QFETCH(QString, patron);
        QFETCH(bool, coincide);
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE Clientes (Código INTEGER PRIMARY KEY, Nombre TEXT)"));
        QSqlDatabase db = Conexion(BD::Principal);
        QCOMPARE(Valor(db, QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {texto, patron}).toInt(), coincide ? 1 : 0);
    }

    // The case-blind LIKE over stored bytes that are not plain ASCII, read
    // character by character as SQLite's own LIKE reads them: a byte-order
    // mark is a character, a four-byte character is one, a bad byte or cut
    // sequence is one, and the text ends at a NUL.
    void likeSobreBytes_data() {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<bool>("coincide");
        QTest::newRow("eñe") << QByteArray("PE\xC3\x91" "A") << QStringLiteral("%peña%") << true;
        QTest::newRow("eñe descompuesta") << QByteArray("PEN\xCC\x83" "A") << QStringLiteral("%peña%") << true;
        QTest::newRow("eñe sin tilde") << QByteArray("PE\xC3\x91" "A") << QStringLiteral("pena") << true;
        QTest::newRow("diéresis") << QByteArray("G\xC3\x9C" "EMES") << QStringLiteral("%guem%") << true;
        QTest::newRow("acento en el patrón") << QByteArray("ALVAREZ") << QStringLiteral("%álv%") << true;
        QTest::newRow("otra letra") << QByteArray("PE\xC3\x91" "A") << QStringLiteral("%pea%") << false;
        QTest::newRow("signo kelvin") << QByteArray("\xE2\x84\xAA" "ILO") << QStringLiteral("kilo") << true;
        QTest::newRow("acento y comodín") << QByteArray("\xC3\x89XITO") << QStringLiteral("_xito") << true;
        QTest::newRow("marca de orden") << QByteArray("\xEF\xBB\xBF\xC3\x81VILA") << QStringLiteral("_ávila") << true;
        QTest::newRow("marca de orden, sin comodín") << QByteArray("\xEF\xBB\xBF\xC3\x81VILA") << QStringLiteral("ávila") << false;
        QTest::newRow("byte inválido") << QByteArray("PE\xFF" "A") << QStringLiteral("pe_a") << true;
        QTest::newRow("secuencia cortada") << QByteArray("PE\xC3\x91\xC3") << QStringLiteral("peñ_") << true;
        QTest::newRow("forma larga") << QByteArray("A\xC0\xAF" "B") << QStringLiteral("%/%") << false;
        QTest::newRow("suplente codificado") << QByteArray("\xED\xA0\x80" "A") << QStringLiteral("%a") << true;
        QTest::newRow("cuatro bytes") << QByteArray("\xF0\x9F\x98\x80" "X\xC3\x91") << QStringLiteral("_xñ") << true;
        QTest::newRow("cuatro bytes no son dos") << QByteArray("\xF0\x9F\x98\x80" "X\xC3\x91") << QStringLiteral("__xñ") << false;
        QTest::newRow("nulo dentro") << QByteArray("\xC3\x91\x00" "B", 4) << QStringLiteral("ñ_b") << false;
        QTest::newRow("nulo acaba el texto") << QByteArray("\xC3\x91\x00" "B", 4) << QStringLiteral("ñ") << true;
        QTest::newRow("no contiene") << QByteArray("\xC3\x91" "ANDU") << QStringLiteral("%rodr%") << false;
    }
    void likeSobreBytes() {
        QFETCH(QByteArray, texto);
        QFETCH(QString, patron);
        QFETCH(bool, coincide);
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (Texto TEXT)"));
        QSqlDatabase db = Conexion(BD::Principal);
        Ejecutar(db, QStringLiteral("INSERT INTO T (Texto) VALUES (CAST(? AS TEXT))"), {texto});
        QCOMPARE(Valor(db, QStringLiteral("SELECT length(CAST(Texto AS BLOB)) FROM T")).toInt(), texto.size());
        QCOMPARE(Valor(db, QStringLiteral("SELECT Texto LIKE ? ESCAPE '\\' FROM T"), {patron}).toInt() != 0, coincide);
    }

    // The program's LIKE gives SQLite's own answer on ASCII texts: a table of
    // chosen cases and a few thousand made ones over a small alphabet (both
    // letter cases, both wildcards, the escape), each with and without
    // ESCAPE; SQLite's own LIKE runs on a connection of its own without the
    // program's functions. The same text followed by a combining accent
    // (folded into a buffer) folds to the same letters and gives the same
    // answer as the plain ASCII one; behind a byte-order mark it gives
    // SQLite's answer. On texts of four-byte characters, NULs and bad UTF-8
    // it counts characters as SQLite's own does. On accented texts the
    // program's ignores the accents, where SQLite's own does not.
    void likeComoElDeSQLite() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (x)"));
        QSqlDatabase db = Conexion(BD::Principal);
        sqlite3* propio = nullptr;
        QCOMPARE(sqlite3_open_v2(":memory:", &propio, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> cierre(propio, sqlite3_close);
        // SQLite's own answer: 1, 0, or -1 for a refusal.
        auto deSQLite = [propio](const QByteArray& texto, const QByteArray& patron, bool conEscape) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(propio, conEscape ? "SELECT ? LIKE ? ESCAPE '\\'" : "SELECT ? LIKE ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, patron.constData(), int(patron.size()), SQLITE_TRANSIENT);
            const int r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
            sqlite3_finalize(st);
            return r;
        };
        QSqlQuery conEscape(db), sinEscape(db);
        QVERIFY(conEscape.prepare(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'")));
        QVERIFY(sinEscape.prepare(QStringLiteral("SELECT ? LIKE ?")));
        auto delPrograma = [&](const QByteArray& texto, const QByteArray& patron, bool escape) {
            QSqlQuery& q = escape ? conEscape : sinEscape;
            // An empty text, not a Null.
            q.bindValue(0, QString::fromUtf8(texto).append(QLatin1String("")));
            q.bindValue(1, QString::fromUtf8(patron).append(QLatin1String("")));
            const int r = q.exec() && q.next() ? q.value(0).toInt() : -1;
            q.finish();
            return r;
        };
        QSqlQuery bytesConEscape(db), bytesSinEscape(db);
        QVERIFY(bytesConEscape.prepare(QStringLiteral("SELECT CAST(? AS TEXT) LIKE ? ESCAPE '\\'")));
        QVERIFY(bytesSinEscape.prepare(QStringLiteral("SELECT CAST(? AS TEXT) LIKE ?")));
        auto sobreBytes = [&](const QByteArray& texto, const QByteArray& patron, bool escape) {
            QSqlQuery& q = escape ? bytesConEscape : bytesSinEscape;
            q.bindValue(0, texto);
            q.bindValue(1, QString::fromUtf8(patron).append(QLatin1String("")));
            const int r = q.exec() && q.next() ? q.value(0).toInt() : -1;
            q.finish();
            return r;
        };
        // Text and pattern both as stored bytes, past any decoding of the driver.
        QSqlQuery crudos(db);
        QVERIFY(crudos.prepare(QStringLiteral("SELECT CAST(? AS TEXT) LIKE CAST(? AS TEXT)")));
        auto sobreBytesCrudos = [&](const QByteArray& texto, const QByteArray& patron) {
            crudos.bindValue(0, texto.isNull() ? QByteArray("") : texto);
            crudos.bindValue(1, patron.isNull() ? QByteArray("") : patron);
            const int r = crudos.exec() && crudos.next() ? crudos.value(0).toInt() : -1;
            crudos.finish();
            return r;
        };
        QVector<QPair<QByteArray, QByteArray>> casos{
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "%_%_%_%_%_%_%_%_%_%_%_%_%9"},
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "%_%_%_%_%_%_%_%_%_%_%_%_%4"},
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "g%a%a%2%4"},
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "%C.A._2024"},
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "%c_a_ 2024"},
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "%ESPERANZA%NORTE%"},
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "%NORTE%ESPERANZA%"},
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "_______________________________________________"},
            {"GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024", "________________________________________________"},
            {"50%_OFF", "50\\%\\_%"}, {"50XYOFF", "50\\%\\_%"}, {"a\\b", "a\\\\b"}, {"ab", "a\\"}, {"ab", "%\\"},
            {"", ""}, {"", "%"}, {"", "_"}, {"a", ""}, {"aaa", "%a%a%a%a"}, {"aaaa", "%a%a%a%a"}, {"abcabc", "%bc"},
            {"mississippi", "%iss%ipp%"}, {"mississippi", "m%s_s%i"}, {"x", "%%%%"}, {"xy", "%_%_%_"},
        };
        // Made cases: a fixed sequence, the same at every run.
        quint32 semilla = 58;
        auto azar = [&semilla](int n) {
            semilla = semilla * 1103515245u + 12345u;
            return int((semilla >> 16) % quint32(n));
        };
        const QByteArray letrasTexto = "aAbB%_\\";
        const QByteArray letrasPatron = "aAbB%%__\\";
        for (int i = 0; i < 4000; ++i) {
            QByteArray texto, patron;
            for (int k = azar(9); k > 0; --k) texto += letrasTexto[azar(letrasTexto.size())];
            for (int k = azar(8); k > 0; --k) patron += letrasPatron[azar(letrasPatron.size())];
            casos.push_back({texto, patron});
        }
        // Longer texts, where a "%" skips runs of letters.
        const QByteArray letrasLargas = "aAbBcCdD -%_\\";
        const QByteArray letrasPatronLargo = "aAbBcCdD%%%__\\";
        for (int i = 0; i < 1000; ++i) {
            QByteArray texto, patron;
            for (int k = 8 + azar(40); k > 0; --k) texto += letrasLargas[azar(letrasLargas.size())];
            for (int k = azar(6); k > 0; --k) patron += letrasPatronLargo[azar(letrasPatronLargo.size())];
            casos.push_back({texto, patron});
        }
        int coincidencias = 0;
        for (const auto& [texto, patron] : casos)
            for (bool escape : {false, true}) {
                const int esperado = deSQLite(texto, patron, escape);
                const QString caso = QStringLiteral("'%1' LIKE '%2'%3").arg(QString::fromUtf8(texto), QString::fromUtf8(patron),
                                                                            escape ? QStringLiteral(" ESCAPE '\\'") : QString());
                QVERIFY2(delPrograma(texto, patron, escape) == esperado, qPrintable(caso));
                QVERIFY2(sobreBytes(texto + "\xCC\x81", patron, escape) == esperado, qPrintable(caso + QStringLiteral(" con acento")));
                QVERIFY2(sobreBytes("\xEF\xBB\xBF" + texto, patron, escape) == deSQLite("\xEF\xBB\xBF" + texto, patron, escape),
                         qPrintable(caso + QStringLiteral(" tras la marca")));
                coincidencias += esperado == 1;
            }
        // The made cases hold matches and misses alike.
        QVERIFY2(coincidencias > 500 && coincidencias < 2 * casos.size() - 500, qPrintable(QString::number(coincidencias)));

        // Accents: the program's finds the letter whatever its accent and case.
        struct Acentuado {
            const char* texto;
            const char* patron;
            int programa;
            int sqlite;
        };
        for (const Acentuado& a : {Acentuado{"ÁRBOL", "arb%", 1, 0}, Acentuado{"camión", "%ION", 1, 0}, Acentuado{"PEÑA", "pena", 1, 0},
                                   Acentuado{"PEÑA", "pe_a", 1, 1}, Acentuado{"Güiro", "%UIR%", 1, 0}, Acentuado{"ÑANDÚ", "ñandu", 1, 0},
                                   Acentuado{"ÉXITO", "_xito", 1, 1}, Acentuado{"acción", "%cci_n", 1, 1}, Acentuado{"acción", "%ccion_", 0, 0},
                                   Acentuado{"ÁVILA", "avila", 1, 0}, Acentuado{"PEÑA", "%pea%", 0, 0}}) {
            QVERIFY2(delPrograma(a.texto, a.patron, true) == a.programa, a.texto);
            QVERIFY2(deSQLite(a.texto, a.patron, true) == a.sqlite, a.texto);
        }

        // Four-byte characters, NULs and bad UTF-8: chosen cases, then made
        // ones from chunks that fold to themselves (so that only the reading
        // of the characters can differ), each text and pattern as bytes.
        const QVector<QPair<QByteArray, QByteArray>> raros{
            {"a\xF0\x9F\x98\x80" "b", "a_b"}, {"\xF0\x9F\x98\x80", "__"}, {"\xF0\x9F\x98\x80", "_"},
            {"\xF0\x9F\x98\x80\xF0\x9D\x84\x9E", "%\xF0\x9D\x84\x9E"}, {"x\xF0\x9F\x98\x80", "x\xF0\x9F\x98_"},
            {QByteArray("ab\0cd", 5), "ab"}, {QByteArray("ab\0cd", 5), "ab%"}, {QByteArray("ab\0cd", 5), "ab_cd"},
            {"abcd", QByteArray("ab\0x", 4)}, {QByteArray("\0", 1), ""}, {QByteArray("\0", 1), "_"},
            {"a\x80" "b", "a_b"}, {"a\x80\x80" "b", "a__b"}, {"a\xC3" "b", "a_b"}, {"a\xE2\x82" "b", "a_b"},
            {"a\xE2\x82" "b", "a__b"}, {"\xF0\x9F\x98\x80\x80", "_"}, {"\xF0\x9F\x98\x80\x80", "__"},
            {"\xF8\x88\x80\x80\x80", "_"}, {"\xC0\xAF", "/"}, {"\xC0\xAF", "_"}, {"\xED\xA0\x80", "_"},
            {"\xED\xA0\x80", "\xEF\xBF\xBD"}, {"\xFF\xFE", "__"}, {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},
            {"\xBF", "\xC2\xBF"}, {"x\xFFy", "x%y"}, {"\xEF\xBB\xBF" "abc", "abc"}, {"\xEF\xBB\xBF" "abc", "_abc"},
        };
        QVector<QPair<QByteArray, QByteArray>> hechos = raros;
        const QList<QByteArray> piezas{"a", "b", "\xF0\x9F\x98\x80", "\xF0\x9F\x98", "\x80", "\xBF", "\xFF", "\xE0",
                                       "\xED\xA0\x80", "\xC0\xAF", "\xF8\x88\x80\x80\x80", "\xE6\x97\xA5",
                                       QByteArray("\0", 1)};
        const QList<QByteArray> comodines{"%", "_"};
        for (int i = 0; i < 3000; ++i) {
            QByteArray texto, patron;
            for (int k = azar(7); k > 0; --k) texto += piezas[azar(piezas.size())];
            for (int k = azar(6); k > 0; --k) patron += azar(3) == 0 ? comodines[azar(2)] : piezas[azar(piezas.size())];
            hechos.push_back({texto, patron});
        }
        int rarosQueCoinciden = 0;
        for (const auto& [texto, patron] : hechos) {
            const int esperado = deSQLite(texto, patron, false);
            QVERIFY2(sobreBytesCrudos(texto, patron) == esperado,
                     qPrintable(QString::fromUtf8(texto.toHex(' ') + " LIKE " + patron.toHex(' '))));
            rarosQueCoinciden += esperado == 1;
        }
        QVERIFY2(rarosQueCoinciden > 300 && rarosQueCoinciden < hechos.size() - 300, qPrintable(QString::number(rarosQueCoinciden)));
    }

    // LIKE does work bounded by the text's length times the pattern's: the
    // matcher asks the thread's stop once every few thousand steps, so the
    // questions count its steps, whatever the number of wildcards (10 to 30
    // here, and a long literal after a "%"). Told to stop, one LIKE over a
    // long text ends its statement as interrupted and writes nothing.
    // The program's replace() gives what SQLite's own gives, value and
    // type, over Nulls, numbers, blobs, empty and NUL-led searched texts,
    // overlapping matches, bad bytes and the length limit; over 8 MB it is
    // stopped inside by the thread's stop.
    void reemplazoComoElDeSQLite() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (x)"));
        QSqlDatabase db = Conexion(BD::Principal);
        sqlite3* programa = ManejadorSQLite(db);
        sqlite3* propio = nullptr;
        QCOMPARE(sqlite3_open_v2(":memory:", &propio, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> cierre(propio, sqlite3_close);
        // typeof and hex of replace(a, b, c), or the error, written in SQL values.
        auto corro = [](sqlite3* h, const QByteArray& a, const QByteArray& b, const QByteArray& c) {
            const QByteArray sql = "SELECT typeof(r), hex(r) FROM (SELECT replace(" + a + ", " + b + ", " + c + ") AS r)";
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return QByteArray("prepare: ") + sqlite3_errmsg(h);
            QByteArray r;
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                r = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ":" +
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            else
                r = "error " + QByteArray::number(rc & 0xFF) + ": " + sqlite3_errmsg(h);
            sqlite3_finalize(st);
            return r;
        };
        const QList<QByteArray> valores{"NULL", "''", "'a'", "'aa'", "'aaa'", "'ab'", "'ba'", "'abab'", "'xaay'", "5", "15.5",
                                        "-0.0", "1e300", "x''", "x'00'", "x'0061'", "x'6100'", "x'80'", "x'C3A9'", "x'C3'",
                                        "'é'", "'ñandú'", "CAST(x'00' AS TEXT)", "CAST(x'610062' AS TEXT)", "'%_'"};
        int casos = 0;
        for (const QByteArray& a : valores)
            for (const QByteArray& b : valores)
                for (const QByteArray& d : {QByteArray("NULL"), QByteArray("''"), QByteArray("'Z'"), QByteArray("'ZZZ'"),
                                            QByteArray("x'FF'"), QByteArray("7")}) {
                    const QByteArray nuestro = corro(programa, a, b, d), deSQLite = corro(propio, a, b, d);
                    QVERIFY2(nuestro == deSQLite, qPrintable(QString::fromUtf8(a + " " + b + " " + d + ": " + nuestro + " / " + deSQLite)));
                    ++casos;
                }
        QCOMPARE(casos, valores.size() * valores.size() * 6);
        // The length limit, reached by growing replacements, and just not reached.
        for (sqlite3* h : {programa, propio}) sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 1000);
        for (const QByteArray& a : {QByteArray("hex(zeroblob(250))"), QByteArray("hex(zeroblob(249))"), QByteArray("hex(zeroblob(500))")}) {
            const QByteArray nuestro = corro(programa, a, "'0'", "'00'"), deSQLite = corro(propio, a, "'0'", "'00'");
            QVERIFY2(nuestro == deSQLite, qPrintable(QString::fromUtf8(a + ": " + nuestro + " / " + deSQLite)));
        }
        sqlite3_limit(programa, SQLITE_LIMIT_LENGTH, 1000000000);
        // Over 8 MB: asked while it works, and stopped inside.
        const QString largo(8 << 20, QLatin1Char('a'));
        int preguntas = 0;
        {
            ParadaFunciones parada([&preguntas] {
                ++preguntas;
                return false;
            });
            QCOMPARE(Valor(db, QStringLiteral("SELECT length(replace(?, 'a', 'b'))"), {largo}).toInt(), 8 << 20);
        }
        QVERIFY2(preguntas >= 100, qPrintable(QString::number(preguntas)));
        preguntas = 0;
        {
            ParadaFunciones parada([&preguntas] { return ++preguntas >= 3; });
            try {
                Ejecutar(db, QStringLiteral("INSERT INTO T SELECT length(replace(?, 'a', 'b'))"), {largo});
                QFAIL("replace() was not stopped");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Numero() & 0xFF, SQLITE_INTERRUPT);
            }
        }
        QCOMPARE(preguntas, 3);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    }

    void likeAcotado_data() {
        QTest::addColumn<QString>("patron");
        QTest::newRow("13 % y 12 _") << "%_%_%_%_%_%_%_%_%_%_%_%_%9";
        QTest::newRow("30 comodines alternos") << QString(QStringLiteral("%_")).repeated(15) + QStringLiteral("9");
        QTest::newRow("uno % y 29 _") << QStringLiteral("%") + QString(29, QLatin1Char('_')) + QStringLiteral("9");
        QTest::newRow("10 % seguidos de letras") << QString(QStringLiteral("%A")).repeated(10) + QStringLiteral("B");
        QTest::newRow("letras largas tras %") << QStringLiteral("%") + QString(40, QLatin1Char('a')) + QStringLiteral("b%_");
    }
    void likeAcotado() {
        QFETCH(QString, patron);
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (x)"));
        QSqlDatabase db = Conexion(BD::Principal);
        constexpr int kLargo = 200000;
        const QString texto(kLargo, QLatin1Char('A'));
        qint64 preguntas = 0;
        {
            ParadaFunciones parada([&preguntas] {
                ++preguntas;
                return false;
            });
            QCOMPARE(Valor(db, QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {texto, patron}).toInt(), 0);
        }
        // Asked once every 4096 steps: at most text x pattern steps.
        QVERIFY2(preguntas * 4096 <= qint64(kLargo) * patron.size(), qPrintable(QString::number(preguntas)));
        // The same steps, so the same questions, over the text folded into a
        // buffer (a combining accent after it folds to nothing).
        qint64 preguntasPlegado = 0;
        {
            ParadaFunciones parada([&preguntasPlegado] {
                ++preguntasPlegado;
                return false;
            });
            QCOMPARE(Valor(db, QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {texto + QChar(0x0301), patron}).toInt(), 0);
        }
        QCOMPARE(preguntasPlegado, preguntas);
        // The same answer as SQLite's own on this text, and the same on the 47 characters.
        QCOMPARE(Valor(db, QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {QStringLiteral("GRANJA AVICOLA LA ESPERANZA DEL NORTE C.A. 2024"),
                                                                          patron}).toInt(), 0);

        // Stopped at its third question: interrupted, and nothing written.
        preguntas = 0;
        {
            ParadaFunciones parada([&preguntas] { return ++preguntas >= 3; });
            try {
                Ejecutar(db, QStringLiteral("INSERT INTO T SELECT ? LIKE ? ESCAPE '\\'"), {texto, patron});
                QFAIL("the LIKE was not stopped");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Numero() & 0xFF, SQLITE_INTERRUPT);
            }
        }
        QCOMPARE(preguntas, 3);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
        // Without a stop the connection goes on as before.
        Ejecutar(db, QStringLiteral("INSERT INTO T SELECT ? LIKE ?"), {texto, QStringLiteral("%a")});
        QCOMPARE(Valor(db, QStringLiteral("SELECT x FROM T")).toInt(), 1);
    }

    // Spanish alphabetical order: accents do not separate letters, Ñ is a
    // letter of its own after N, case does not count.
    void ordenEspanol_data() {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::newRow("Á va con la A") << "AGRO" << "ÁLVAREZ";
        QTest::newRow("Á antes de B") << "ÁLVAREZ" << "BETO";
        QTest::newRow("acento no separa") << "ÁVILA" << "AVILEZ";
        QTest::newRow("Ñ después de N") << "NUÑEZ" << "ÑAME";
        QTest::newRow("N antes de Ñ") << "NUNEZ" << "NUÑEZ";
        QTest::newRow("Ñ antes de O") << "NUÑEZ" << "NUO";
        QTest::newRow("Ñ antes de Z") << "ÑAME" << "zapata";
        QTest::newRow("mayúsculas no cuentan") << "alba" << "BETO";
        QTest::newRow("Ü va con la U") << "agüero" << "AGUIRRE";
        QTest::newRow("sin acento antes que con") << "AVILA" << "ÁVILA";
        QTest::newRow("vacío primero") << "" << "A";
        QTest::newRow("prefijo primero") << "PEÑ" << "peña";
        QTest::newRow("dígitos como texto") << "10" << "9";
        QTest::newRow("tilde aparte es Ñ") << "NUNO" << QString::fromUtf8("NUN\u0303EZ");
        QTest::newRow("tilde aparte antes de O") << QString::fromUtf8("NUN\u0303EZ") << "NUO";
        QTest::newRow("tilde aparte después de M") << "NUMA" << QString::fromUtf8("nun\u0303");
        QTest::newRow("tilde aparte al final") << "NUN" << QString::fromUtf8("NUN\u0303");
        QTest::newRow("igual con acento, luego ASCII") << "Muñoz Ana" << "Muñoz beto";
        QTest::newRow("mayúsculas, luego ASCII") << "PEREZ a" << "perez B";
        QTest::newRow("mayúsculas, luego acento") << "PEREZ Á" << "perez b";
        QTest::newRow("acaba antes de acento") << "JOS" << "josé";
        QTest::newRow("acaba antes de ASCII") << "Peña" << "PEÑAS";
        QTest::newRow("signo antes de letra") << "O'NEIL" << "oa";
    }
    void ordenEspanol() {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE Clientes (Código INTEGER PRIMARY KEY, Nombre TEXT)"));
        QSqlDatabase db = Conexion(BD::Principal);
        // Inserted in the wrong order, read back by name.
        Ejecutar(db, QStringLiteral("INSERT INTO Clientes (Nombre) VALUES (?), (?)"), {despues, antes});
        const auto filas = Filas(db, QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre COLLATE NOCASE"));
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas[0].value(0).toString(), antes);
        QCOMPARE(filas[1].value(0).toString(), despues);
        QCOMPARE(Valor(db, QStringLiteral("SELECT ? < ? COLLATE NOCASE"), {antes, despues}).toInt(), 1);
        QCOMPARE(Valor(db, QStringLiteral("SELECT ? = ? COLLATE NOCASE"), {antes, despues}).toInt(), 0);
    }

    // A whole list: ÁLVAREZ between AGRO and BETO, ÑAME after NUÑEZ; equal
    // texts are those that differ in case alone (PEÑA is not PENA).
    void listaEnOrdenEspanol() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE Clientes (Código INTEGER PRIMARY KEY, Nombre TEXT)"));
        QSqlDatabase db = Conexion(BD::Principal);
        for (const char* n : {"ZAPATA", "ñame", "BETO", "NUÑEZ", "ÁLVAREZ", "agro", "PENA", "Peña", "NUNEZ", "ávila"})
            Ejecutar(db, QStringLiteral("INSERT INTO Clientes (Nombre) VALUES (?)"), {QString::fromUtf8(n)});
        QStringList orden;
        for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre COLLATE NOCASE, Código")))
            orden << f.value(0).toString();
        QCOMPARE(orden, QString::fromUtf8("agro ÁLVAREZ ávila BETO NUNEZ NUÑEZ ñame PENA Peña ZAPATA").split(QLatin1Char(' ')));
        struct Caso { const char* buscado; int filas; };
        for (Caso caso : {Caso{"peña", 1}, Caso{"PENA", 1}, Caso{"ÑAME", 1}, Caso{"Ávila", 1}, Caso{"AVILA", 0}, Caso{"ALVAREZ", 0},
                          Caso{"zApAtA", 1}, Caso{"ZAPAT", 0}, Caso{"ZAPATAS", 0}})
            QVERIFY2(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre = ? COLLATE NOCASE"),
                           {QString::fromUtf8(caso.buscado)}).toInt() == caso.filas, caso.buscado);
    }

    // The order read from the stored bytes gives the sign the long way
    // through QString gives, over chosen texts and made ones, and a list of
    // them sorts into the same order.
    void ordenSobreBytesComoElCompleto() {
        QList<QByteArray> textos{
            "", "a", "A", "b", "n", "N", "ñ", "Ñ", "n\xCC\x83", "N\xCC\x83", "nu\xCC\x83", "n\xCC\x81\xCC\x83", "o", "Á", "á", "a\xCC\x81",
            "AVILA", "ÁVILA", "ávila", "Avila", "AVILEZ", "ÁLVAREZ", "AGRO", "PEÑA", "PENA", "Peña", "peña", "PEÑAS", "PEÑ", "NUÑEZ",
            "NUNEZ", "ÑAME", "NUO", "agüero", "AGÜERO", "AGUIRRE", "Güiro", "ü", "Ü", "u", "ú", "10", "9", "0", "O'NEIL", "oa", "o-a",
            "o a", "JOS", "josé", "JOSÉ", "José", "Muñoz Ana", "Muñoz beto", "MUÑOZ ANA", "ß", "ss", "SS", "ẞ", "ſ", "s", "İ", "i",
            "ı", "ŉ", "'n", "ǅ", "ǆ", "Ǆ", "\xE2\x84\xAA", "K", "k", "Ω", "ω", "日本", "Ærø", "æ", "Ø", "ø", "Œ", "œ", "Ð", "ð",
            "Þ", "ÿ", "Ÿ", "µ", "Μ", "\xC3", "\xC3(", "\xFF", "a\xFF", "\xEF\xBB\xBF" "a", "\xC0\x80", "\xED\xA0\x80", "\xEF\xBF\xBF",
            "\xEF\xBF\xBD", QByteArray("a\0b", 3), QByteArray("a\0", 2), "RODRÍGUEZ PÉREZ, JUAN", "RODRIGUEZ PEREZ, JUAN",
            "rodríguez pérez, juan", "GRANJA AVÍCOLA LA ESPERANZA C.A.", "Granja Avicola la Esperanza c.a."};
        // Made texts: chunks drawn from groups of letters that weigh the
        // same or nearly (case, accents, ñ, a loose tilde, letters that fold
        // apart), so that many pairs part late or not at all. A fixed
        // sequence, the same at every run.
        const QList<QList<QByteArray>> grupos{
            {"a", "A", "á", "Á", "a\xCC\x81", "à"}, {"n", "N", "ñ", "Ñ", "n\xCC\x83", "o"}, {"u", "U", "ü", "Ü", "ú", "\xC7\x96"},
            {"s", "S", "ß", "ſ", "ss"}, {"o", "O", "ó", "Ø", "ø"}, {"k", "K", "\xE2\x84\xAA"}, {"i", "I", "ı", "İ", "í"},
            {"e", "E", "é", "É", "ë"}, {" ", "'", "-", ".", ","}, {"0", "1", "9"}, {"z", "Z", "ž", "Ž"},
            {"\xC3", "\xFF", "日", "Ω", "\xCC\x81"}};
        std::mt19937 azar(60);
        auto uno = [&azar](auto n) { return int(azar() % unsigned(n)); };
        auto pareja = [&] {
            QByteArray x(""), y("");  // an empty text, not a Null
            const int largo = uno(9);
            for (int k = 0; k < largo; ++k) {
                // Mostly Latin letters; now and then the last group, of other code points.
                const auto& g = grupos[uno(6) == 0 ? uno(grupos.size()) : uno(grupos.size() - 1)];
                const QByteArray& p = g[uno(g.size())];
                x += p;
                y += uno(3) == 0 ? g[uno(g.size())] : p;
            }
            if (uno(4) == 0) y += grupos[uno(grupos.size())][0];
            if (uno(4) == 0) y.chop(uno(3));
            return std::pair{x, y};
        };
        QList<std::pair<QByteArray, QByteArray>> pares;
        for (const QByteArray& x : textos)
            for (const QByteArray& y : textos) pares.push_back({x, y});
        for (int i = 0; i < 6000; ++i) pares.push_back(pareja());
        int signos[3] = {}, empatesPlegados = 0;
        for (const auto& [x, y] : pares) {
            const int completo = CompararSinCasoCompleto(nullptr, int(x.size()), x.constData(), int(y.size()), y.constData());
            const int rapido = CompararSinCaso(nullptr, int(x.size()), x.constData(), int(y.size()), y.constData());
            const int porTrozos = CompararSinCasoPorTrozos(nullptr, int(x.size()), x.constData(), int(y.size()), y.constData());
            if (porTrozos != completo)
                QFAIL(qPrintable(QStringLiteral("por trozos %1 | %2: %3 en vez de %4")
                                     .arg(QString::fromUtf8(x.toHex(' ')), QString::fromUtf8(y.toHex(' ')))
                                     .arg(porTrozos)
                                     .arg(completo)));
            if (rapido != completo)
                QFAIL(qPrintable(QStringLiteral("%1 | %2: %3 en vez de %4")
                                     .arg(QString::fromUtf8(x.toHex(' ')), QString::fromUtf8(y.toHex(' ')))
                                     .arg(rapido)
                                     .arg(completo)));
            ++signos[completo + 1];
            empatesPlegados += completo == 0 && x != y;
        }
        // The made pairs hold every sign, and texts equal once folded.
        QVERIFY2(signos[0] > 1000 && signos[1] > 500 && signos[2] > 1000 && empatesPlegados > 200,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(signos[0]).arg(signos[1]).arg(signos[2]).arg(empatesPlegados)));

        // A list sorted by the engine: each row comes after the one before
        // it in the long order, or ties with it and comes later.
        for (int i = 0; i < 400; ++i) textos.push_back(pareja().first);
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE Clientes (Código INTEGER PRIMARY KEY, Nombre TEXT)"));
        QSqlDatabase db = Conexion(BD::Principal);
        {
            Transaccion t(db);
            for (int i = 0; i < textos.size(); ++i)
                Ejecutar(db, QStringLiteral("INSERT INTO Clientes (Código, Nombre) VALUES (?, CAST(? AS TEXT))"), {i, textos[i]});
            t.Confirmar();
        }
        const auto filas = Filas(db, QStringLiteral("SELECT Código FROM Clientes ORDER BY Nombre COLLATE NOCASE, Código"));
        QCOMPARE(filas.size(), textos.size());
        for (int k = 1; k < filas.size(); ++k) {
            const int antes = filas[k - 1].value(0).toInt(), despues = filas[k].value(0).toInt();
            const QByteArray &x = textos[antes], &y = textos[despues];
            const int orden = CompararSinCasoCompleto(nullptr, int(x.size()), x.constData(), int(y.size()), y.constData());
            if (!(orden < 0 || (orden == 0 && antes < despues))) QFAIL(qPrintable(QString::fromUtf8(x.toHex(' ') + " | " + y.toHex(' '))));
        }
    }

    // Every code point of one or two bytes (U+0000 to U+07FF), the same on
    // both sides at the same place, composed and decomposed, behind a name
    // with ə and before each kind of ending, then the rest of the basic
    // plane: the order from the bytes, and the one read chunk by chunk, give
    // the sign the long way gives, both ways round (the sanitizer build
    // checks every table read).
    void ordenHastaU07FF() {
        auto utf8 = [](const QString& s) { return s.toUtf8(); };
        const QByteArray prefijo = utf8(QStringLiteral("Məmm"));
        const QList<QByteArray> finales{"", "a", "B", "n", "\xCC\x83", "\xCC\x81" "a", "\xC9\x99", "\xCE\xB1", "\xE6\x97\xA5", "\xFF"};
        int pares = 0, distintos = 0;
        auto comparo = [&](const QByteArray& x, const QByteArray& y) {
            for (const auto& [p, q] : {std::pair{x, y}, std::pair{y, x}}) {
                const int completo = CompararSinCasoCompleto(nullptr, int(p.size()), p.constData(), int(q.size()), q.constData());
                const int rapido = CompararSinCaso(nullptr, int(p.size()), p.constData(), int(q.size()), q.constData());
                const int porTrozos = CompararSinCasoPorTrozos(nullptr, int(p.size()), p.constData(), int(q.size()), q.constData());
                if (rapido != completo || porTrozos != completo)
                    return QStringLiteral("%1 | %2: %3 y %4 en vez de %5")
                        .arg(QString::fromUtf8(p.toHex(' ')), QString::fromUtf8(q.toHex(' ')))
                        .arg(rapido)
                        .arg(porTrozos)
                        .arg(completo);
                ++pares;
                distintos += completo != 0;
            }
            return QString();
        };
        for (char32_t c = 0; c < 0x800; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const QString letra = QString::fromUcs4(&c, 1);
            const QByteArray compuesta = utf8(letra);
            const QByteArray descompuesta = utf8(letra.normalized(QString::NormalizationForm_D));
            const char32_t siguiente = c + 1;
            const QByteArray otra = utf8(QString::fromUcs4(&siguiente, 1));
            for (const QByteArray& f : finales) {
                for (const auto& [x, y] : {std::pair{compuesta + f, compuesta + f}, std::pair{compuesta + f, compuesta + "z"},
                                           std::pair{compuesta + f, descompuesta + f}, std::pair{compuesta + f, otra + f},
                                           std::pair{compuesta, compuesta + f}}) {
                    const QString falla = comparo(prefijo + x, prefijo + y);
                    if (!falla.isEmpty()) QFAIL(qPrintable(falla));
                }
            }
        }
        QVERIFY2(pares > 100000 && distintos > pares / 3, qPrintable(QStringLiteral("%1 %2").arg(pares).arg(distintos)));
        // The rest of the basic plane, each code point the same on both sides
        // and against the next one, before a mark and before a letter.
        for (char32_t c = 0x800; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const QByteArray letra = utf8(QString::fromUcs4(&c, 1));
            const char32_t siguiente = c + 1 == 0xD800 ? 0xE000 : c + 1;
            const QByteArray otra = utf8(QString::fromUcs4(&siguiente, 1));
            for (const auto& [x, y] : {std::pair{letra + "\xCC\x83", letra + "\xCC\x83" "a"}, std::pair{letra + "n", letra + "N\xCC\x83"},
                                       std::pair{letra, otra}}) {
                const QString falla = comparo(x, y);
                if (!falla.isEmpty()) QFAIL(qPrintable(falla));
            }
        }
    }

    // Long texts read chunk by chunk: equal for most of their length, then
    // apart at chosen places (an n and its loose tilde, a bad byte, a mark,
    // a letter, case alone) around the places where chunks may end, or equal
    // to the end. Each sign is the one the long way gives.
    void ordenDeTextosLargos() {
        const QByteArray base = QByteArray("Ab\xC3\xB1" "o \xCE\xB1\xCF\x89 ").repeated(6500);  // some 71 000 bytes
        // Around where the chunks read from the start end (32, 64, 128... bytes
        // long), and the end.
        const QList<int> lugares{1, 31, 32, 33, 95, 96, 4064, 4065, 65504, 65505, int(base.size()) - 1};
        const QList<QPair<QByteArray, QByteArray>> cambios{
            {"n", "n\xCC\x83"}, {"n\xCC\x83", "\xC3\xB1"}, {"a", "\xFF"}, {"\xC3", "\xC3\xA1"}, {"a", "a\xCC\x81"}, {"a", "b"},
            {"a", "A"}, {"\xCE\xB1", "\xCE\x91"}, {"\xE6\x97\xA5", "\xE6\x97\xA6"}, {"", "\xCC\x81"}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98"},
            {"n\xCC\x83\xFF", "n\xFF"}, {"\xC5\x89\xCC\x83", "\xC5\x89"}};
        int comparaciones = 0;
        for (int lugar : lugares)
            for (const auto& [x, y] : cambios) {
                const QByteArray a = base.left(lugar) + x + base.mid(lugar), b = base.left(lugar) + y + base.mid(lugar);
                const int completo = CompararSinCasoCompleto(nullptr, int(a.size()), a.constData(), int(b.size()), b.constData());
                // Each pair, the other way round, a text with itself and with
                // itself and one letter more.
                const QByteArray az = a + "z";
                for (const auto& [p, q, signo] : {std::tuple{&a, &b, completo}, std::tuple{&b, &a, -completo}, std::tuple{&a, &a, 0},
                                                   std::tuple{&a, &az, -1}}) {
                    const int rapido = CompararSinCaso(nullptr, int(p->size()), p->constData(), int(q->size()), q->constData());
                    const int porTrozos = CompararSinCasoPorTrozos(nullptr, int(p->size()), p->constData(), int(q->size()), q->constData());
                    QVERIFY2(rapido == signo && porTrozos == signo,
                             qPrintable(QStringLiteral("en %1, %2 por %3: %4 y %5 en vez de %6")
                                            .arg(lugar)
                                            .arg(QString::fromUtf8(x.toHex(' ')), QString::fromUtf8(y.toHex(' ')))
                                            .arg(rapido)
                                            .arg(porTrozos)
                                            .arg(signo)));
                    ++comparaciones;
                }
            }
        QCOMPARE(comparaciones, lugares.size() * cambios.size() * 4);
    }

    // Texts of bad bytes (as another program or CAST(x'80' AS TEXT) leaves
    // them), of 1 kB and 70 kB (8 MB below), read chunk by chunk however few
    // clean code points they hold: equal but at their start or at their end,
    // in each kind of bad byte and mixed with letters and byte-order marks. Each sign is the
    // one the long way gives, both ways round, and with one letter more.
    void ordenSobreBytesMalos() {
        const QList<QByteArray> piezas{QByteArray("\x80"), QByteArray("\xFF"), QByteArray("\xC3"), QByteArray("\xE2\x82"),
                                       QByteArray("\xF0\x9F\x98"), QByteArray("\xEF\xBB\xBF"), QByteArray("\xC3\xA9"),
                                       QByteArray("n\xCC\x83"), QByteArray("A"), QByteArray("\xED\xA0\x80"), QByteArray("\xC0\x80")};
        std::mt19937 azar(80);
        // A text of about `bytes` bytes: one kind of bad byte repeated, or chunks drawn at random.
        auto texto = [&](int bytes, int clase) {
            QByteArray t;
            if (clase < 3) return QByteArray(bytes, "\x80\xFF\xC3"[clase]);
            while (t.size() < bytes) t += piezas[int(azar() % unsigned(clase == 3 ? piezas.size() : 6))];
            return t;
        };
        const QList<QPair<QByteArray, QByteArray>> cambios{{"\x80", "\x81"}, {"\xFF", "a"}, {"\xC3", "\xC3\xA1"}, {"a", "\xE2\x82"},
                                                           {"\xEF\xBB\xBF", ""}, {"n", "n\xCC\x83"}, {"\xC3", "A"}};
        int comparaciones = 0;
        for (int bytes : {1000, 70000})
            for (int clase = 0; clase < 5; ++clase) {
                const QByteArray base = texto(bytes, clase);
                for (const auto& [x, y] : cambios)
                    for (const bool alFinal : {false, true}) {
                        const QByteArray a = alFinal ? base + x : x + base, b = alFinal ? base + y : y + base;
                        const QByteArray ab = a + "z";
                        const int completo = CompararSinCasoCompleto(nullptr, int(a.size()), a.constData(), int(b.size()), b.constData());
                        for (const auto& [p, q, signo] : {std::tuple{&a, &b, completo}, std::tuple{&b, &a, -completo},
                                                          std::tuple{&a, &a, 0}, std::tuple{&a, &ab, -1}}) {
                            const int rapido = CompararSinCaso(nullptr, int(p->size()), p->constData(), int(q->size()), q->constData());
                            const int porTrozos =
                                CompararSinCasoPorTrozos(nullptr, int(p->size()), p->constData(), int(q->size()), q->constData());
                            QVERIFY2(rapido == signo && porTrozos == signo,
                                     qPrintable(QStringLiteral("%1 bytes, clase %2, %3 %4 por %5: %6 y %7 en vez de %8")
                                                    .arg(bytes)
                                                    .arg(clase)
                                                    .arg(alFinal ? QStringLiteral("al final") : QStringLiteral("al principio"))
                                                    .arg(QString::fromUtf8(x.toHex(' ')), QString::fromUtf8(y.toHex(' ')))
                                                    .arg(rapido)
                                                    .arg(porTrozos)
                                                    .arg(signo)));
                        }
                        ++comparaciones;
                    }
            }
        QCOMPARE(comparaciones, 2 * 5 * 7 * 2);
    }

    // The order reads only what decides: 'α' against a text of 8 MB that
    // begins with it and goes on with other letters decides at once, asking
    // nothing of the thread's stop; two texts equal for 2 MB but for their
    // accents, composed in one and loose in the other, ask it while they are
    // read. Told to stop, a statement that compares them ends as
    // interrupted and writes nothing; without a stop it runs to its end.
    void ordenLargoSeDetiene() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (x)"));
        QSqlDatabase db = Conexion(BD::Principal);
        const QString alfa = QString::fromUtf8("α");
        const QString largo = alfa + QString::fromUtf8("日本").repeated(1400000);  // 8,4 MB in UTF-8
        int preguntas = 0;
        {
            ParadaFunciones parada([&preguntas] {
                ++preguntas;
                return false;
            });
            QCOMPARE(Valor(db, QStringLiteral("SELECT ? < ? COLLATE NOCASE"), {alfa, largo}).toInt(), 1);
            QCOMPARE(Valor(db, QStringLiteral("SELECT ? > ? COLLATE NOCASE"), {largo + QChar(0x0301), alfa}).toInt(), 1);
        }
        // Bad bytes decide as early: 'a' against 8 MB of them, and two such
        // texts apart at their first byte.
        const QByteArray malos(8 << 20, '\x80');
        {
            ParadaFunciones parada([&preguntas] {
                ++preguntas;
                return false;
            });
            QCOMPARE(Valor(db, QStringLiteral("SELECT 'a' < CAST(? AS TEXT) COLLATE NOCASE"), {malos}).toInt(), 1);
            QCOMPARE(Valor(db, QStringLiteral("SELECT CAST(? AS TEXT) < CAST(? AS TEXT) COLLATE NOCASE"), {"\x7F" + malos, "\x81" + malos})
                         .toInt(),
                     1);
        }
        QCOMPARE(preguntas, 0);
        // Two texts of 8 MB of bad bytes apart at their end ask the stop
        // while they are read, and are stopped inside.
        {
            ParadaFunciones parada([&preguntas] {
                ++preguntas;
                return false;
            });
            QCOMPARE(Valor(db, QStringLiteral("SELECT CAST(? AS TEXT) < CAST(? AS TEXT) COLLATE NOCASE"), {malos + "a", malos + "b"})
                         .toInt(),
                     1);
        }
        QVERIFY2(preguntas >= 100, qPrintable(QString::number(preguntas)));
        preguntas = 0;
        {
            ParadaFunciones parada([&preguntas] { return ++preguntas >= 3; });
            try {
                Ejecutar(db, QStringLiteral("INSERT INTO T SELECT CAST(? AS TEXT) < CAST(? AS TEXT) COLLATE NOCASE"),
                         {malos + "a", malos + "b"});
                QFAIL("the comparison was not stopped");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Numero() & 0xFF, SQLITE_INTERRUPT);
            }
        }
        QCOMPARE(preguntas, 3);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
        preguntas = 0;
        // Decomposed against composed: read the long way, as chunks.
        const QString uno = alfa + QString::fromUtf8("e\u0301").repeated(700000) + QStringLiteral("a");
        const QString otro = alfa + QString::fromUtf8("É").repeated(700000) + QStringLiteral("b");
        {
            ParadaFunciones parada([&preguntas] {
                ++preguntas;
                return false;
            });
            QCOMPARE(Valor(db, QStringLiteral("SELECT ? < ? COLLATE NOCASE"), {uno, otro}).toInt(), 1);
        }
        QVERIFY2(preguntas >= 10, qPrintable(QString::number(preguntas)));
        preguntas = 0;
        {
            ParadaFunciones parada([&preguntas] { return ++preguntas >= 3; });
            try {
                Ejecutar(db, QStringLiteral("INSERT INTO T SELECT ? < ? COLLATE NOCASE"), {uno, otro});
                QFAIL("the comparison was not stopped");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Numero() & 0xFF, SQLITE_INTERRUPT);
            }
        }
        QCOMPARE(preguntas, 3);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
        Ejecutar(db, QStringLiteral("INSERT INTO T SELECT ? < ? COLLATE NOCASE"), {uno, otro});
        QCOMPARE(Valor(db, QStringLiteral("SELECT x FROM T")).toInt(), 1);
    }

    // The order over texts of bad bytes costs what their first difference
    // costs: two texts of 1 kB to 8 MB of bad bytes with one letter apart
    // (a before b) at their start, at 1 kB, in their middle or at their
    // end, each compared both ways (the sign checked). The CPU time of this
    // thread per comparison goes to the log as a table, asserted on nothing.
    void ordenMalosCuestaLaPrimeraDiferencia() {
        const auto cpu = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
        };
        // The order's tables are made at its first long comparison, not counted.
        {
            QByteArray a(64, '\x80'), b(64, '\x80');
            a[32] = 'a';
            b[32] = 'b';
            QCOMPARE(CompararSinCaso(nullptr, 64, a.constData(), 64, b.constData()), -1);
        }
        qInfo("bytes;primera diferencia;comparaciones;microsegundos de CPU por comparación");
        for (const int n : {1 << 10, 16 << 10, 256 << 10, 1 << 20, 8 << 20}) {
            for (const int p : {0, 1 << 10, 3 << 10, 4 << 10, n / 2, n - 1}) {
                if (p >= n) continue;
                QByteArray a(n, '\x80'), b(n, '\x80');
                a[p] = 'a';
                b[p] = 'b';
                // Repeated up to some 20 ms of CPU, so that a short one is measured too.
                int veces = 0;
                const qint64 desde = cpu();
                do {
                    QCOMPARE(CompararSinCaso(nullptr, n, a.constData(), n, b.constData()), -1);
                    QCOMPARE(CompararSinCaso(nullptr, n, b.constData(), n, a.constData()), 1);
                    veces += 2;
                } while (cpu() - desde < 20000000);
                qInfo("%d;%d;%d;%.1f", n, p, veces, double(cpu() - desde) / 1000.0 / veces);
            }
        }
    }

    // The files declare no collation of the program: any SQLite tool reads
    // and checks them without it.
    void archivosSinIntercalacionPropia() {
        CarpetaPrueba c;
        for (const QString& ruta : {Sesion.RutaBDPrincipal, Sesion.RutaBDModulo, Sesion.RutaBDAuditoria, Sesion.RutaBDTemporal}) {
            QSqlDatabase db = ConexionNueva(ruta, QStringLiteral("ajena"));  // registers NOCASE: check the text too
            const int conIntercalacion = Valor(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE%'")).toInt();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("ajena"));
            QVERIFY2(conIntercalacion == 0, qPrintable(ruta));
            sqlite3* h = nullptr;
            QCOMPARE(sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            const QString resultado = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
            sqlite3_close(h);
            QCOMPARE(resultado, QStringLiteral("ok"));
        }
    }

    // Each failure of the engine or of a file that a clerk can meet gives its
    // own Spanish message, which names the file and says what to do.
    void fallasDelMotor_data() {
        QTest::addColumn<int>("falla");
        QTest::addColumn<QString>("frase");
        QTest::newRow("archivo faltante") << int(Falla::Faltante) << "No se encuentra el archivo";
        QTest::newRow("no es una base") << int(Falla::NoEsBase) << "no es una base de datos";
        QTest::newRow("archivo dañado") << int(Falla::Danada) << "está dañada";
        QTest::newRow("solo lectura") << int(Falla::SoloLectura) << "de solo lectura";
        QTest::newRow("bloqueada") << int(Falla::Bloqueada) << "usada por otro programa";
        QTest::newRow("disco lleno") << int(Falla::DiscoLleno) << "el disco está lleno";
        QTest::newRow("entrada y salida") << int(Falla::EntradaSalida) << "Falló la lectura o escritura";
    }
    void fallasDelMotor() {
        QFETCH(int, falla);
        QFETCH(QString, frase);
        CarpetaPrueba c(false);
        const QString ruta = Sesion.RutaBDPrincipal;
        ArchivoVariasPaginas(ruta);
        QString mensaje;
        bool deArchivo = false;
        auto registro = [&](const ErrorBD& e) {
            mensaje = e.Descripcion();
            deArchivo = EsFallaDeArchivo(e);
        };
        try {
            switch (Falla(falla)) {
            case Falla::Faltante:
                QFile::remove(ruta);
                Conexion(BD::Principal);
                break;
            case Falla::NoEsBase:
                Sobrescribo(ruta, 0, QByteArray(4096, 'x'));
                Conexion(BD::Principal);
                break;
            case Falla::Danada:
                Sobrescribo(ruta, 4096, QByteArray(4096, '\xff'));
                Valor(Conexion(BD::Principal), QStringLiteral("SELECT count(*) FROM T"));
                break;
            case Falla::SoloLectura: {
                QSqlDatabase db = Conexion(BD::Principal);
                Ejecutar(db, QStringLiteral("PRAGMA query_only = 1"));
                Ejecutar(db, QStringLiteral("INSERT INTO T (Texto) VALUES ('y')"));
                break;
            }
            case Falla::Bloqueada: {
                // Another program holds the file; the wait for it is cut short.
                QSqlDatabase db = Conexion(BD::Principal);
                sqlite3_busy_timeout(ManejadorSQLite(db), 50);
                sqlite3* otro = nullptr;
                QCOMPARE(sqlite3_open_v2(ruta.toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
                std::unique_ptr<sqlite3, int (*)(sqlite3*)> cierre(otro, sqlite3_close);
                QCOMPARE(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
                try {
                    Ejecutar(db, QStringLiteral("INSERT INTO T (Texto) VALUES ('y')"));
                } catch (const ErrorBD& e) {
                    registro(e);
                }
                sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
                break;
            }
            case Falla::DiscoLleno: throw ErrorBD(MensajeFallaMotor(SQLITE_FULL, ruta), SQLITE_FULL);
            case Falla::EntradaSalida: throw ErrorBD(MensajeFallaMotor(SQLITE_IOERR_WRITE, ruta), SQLITE_IOERR_WRITE);
            }
        } catch (const ErrorBD& e) {
            registro(e);
        }
        QVERIFY2(mensaje.contains(frase), qPrintable(mensaje));
        QVERIFY2(mensaje.contains(QLatin1Char('"') + ruta + QLatin1Char('"')), qPrintable(mensaje));
        QVERIFY2(mensaje.contains(QStringLiteral("Por favor")), qPrintable(mensaje));
        QVERIFY(deArchivo);
        for (const char* ingles : {"database", "attempt", "malformed", "disk I/O", "locked"})
            QVERIFY2(!mensaje.contains(QLatin1String(ingles)), qPrintable(mensaje));
    }

    // A statement's own fault keeps the engine's description and is not a
    // failure of the file.
    void fallaDeSentenciaNoEsDelArchivo() {
        CarpetaPrueba c(false);
        ArchivoVariasPaginas(Sesion.RutaBDPrincipal);
        try {
            Valor(Conexion(BD::Principal), QStringLiteral("SELECT NoExiste FROM T"));
            QFAIL("no error");
        } catch (const ErrorBD& e) {
            QVERIFY(e.Descripcion().contains(QStringLiteral("NoExiste")));
            QVERIFY(!EsFallaDeArchivo(e));
        }
    }

    void transaccionDosArchivos() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE Entrada (Código INTEGER PRIMARY KEY AUTOINCREMENT, Producto INTEGER)"));
        ArchivoSimple(Sesion.RutaBDModulo, QStringLiteral("CREATE TABLE TicketRomana (Código INTEGER PRIMARY KEY AUTOINCREMENT, Pedido INTEGER)"));
        auto contar = [] {
            return std::pair(Valor(Conexion(BD::Principal), QStringLiteral("SELECT count(*) FROM Entrada")).toInt(),
                             Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM TicketRomana")).toInt());
        };
        auto escribir = [] {
            QSqlDatabase db = ConexionConjunta();
            Transaccion t(db);
            Ejecutar(db, QStringLiteral("INSERT INTO main.Entrada (Producto) VALUES (?)"), {7});
            Ejecutar(db, QStringLiteral("INSERT INTO modulo.TicketRomana (Pedido) VALUES (?)"), {1});
            Ejecutar(db, QStringLiteral("INSERT INTO modulo.TicketRomana (Pedido) VALUES (?)"), {2});
            t.Confirmar();
        };
        // The last statement fails: neither file changes.
        const QString falla = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("TicketRomana"), QStringLiteral("INSERT"), QStringLiteral("NEW.Pedido = 2"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, escribir());
        QCOMPARE(contar(), std::pair(0, 0));
        QuitarFalla(Sesion.RutaBDModulo, falla);
        escribir();
        QCOMPARE(contar(), std::pair(1, 2));
    }

    void transaccionAnidada() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDModulo, QStringLiteral("CREATE TABLE T (Código INTEGER PRIMARY KEY AUTOINCREMENT, V INTEGER)"));
        QSqlDatabase db = Conexion(BD::Modulo);
        {
            Transaccion t(db);
            Ejecutar(db, QStringLiteral("INSERT INTO T (V) VALUES (1)"));
            {
                Transaccion interna(db);
                Ejecutar(db, QStringLiteral("INSERT INTO T (V) VALUES (2)"));
            }  // rolled back alone
            t.Confirmar();
        }
        QCOMPARE(Valor(db, QStringLiteral("SELECT group_concat(V) FROM T")).toString(), QStringLiteral("1"));
    }

    void auditoria() {
        CarpetaPrueba c(false);
        RelojFijo reloj(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
        // Without the table (before the revision) the failure reaches the caller.
        ArchivoSimple(Sesion.RutaBDAuditoria, QStringLiteral("CREATE TABLE Otra (x)"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, RegistroAuditoria(12, 1, 0));
        Ejecutar(Conexion(BD::Auditoria), QStringLiteral("CREATE TABLE Registros (Código INTEGER PRIMARY KEY AUTOINCREMENT, Usuario INTEGER, Accion INTEGER, Momento TEXT, Registro INTEGER)"));
        RegistroAuditoria(12, 1, 0);
        auto r = Fila(Conexion(BD::Auditoria), QStringLiteral("SELECT Usuario, Accion, Momento, Registro FROM Registros"));
        QVERIFY(r);
        QCOMPARE(r->value(0).toInt(), 12);
        QCOMPARE(r->value(1).toInt(), 1);
        QCOMPARE(r->value(2).toString(), QStringLiteral("2024-03-05 14:30:15"));
        QCOMPARE(r->value(3).toInt(), 0);
    }

    // The rows of RecorroFilas hold what Qt's driver gives for every kind of
    // value SQLite stores (NULL, texts empty, accented, cut or with a
    // byte-order mark, blobs empty or not, integers at their bounds, reals):
    // the same type, value and nullness, column by column, and the same names.
    void filasComoElDriver() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (x)"));
        QSqlDatabase db = Conexion(BD::Principal);
        for (const char* v : {"NULL", "''", "'  '", "'abc'", "'PEÑA ÑANDÚ Güiro'", "'\xF0\x9F\x98\x80 x'", "x'00ff10'", "x''",
                              "9223372036854775807", "-9223372036854775808", "0", "1.5", "-0.0", "1e300", "2.0",
                              "CAST(123 AS TEXT)", "CAST(x'4100420a' AS TEXT)", "CAST(x'efbfbf' AS TEXT)", "CAST(x'efbfbe' AS TEXT)", "CAST(x'efb790' AS TEXT)", "CAST(x'f09fbfbf' AS TEXT)", "CAST(x'efbbbf41' AS TEXT)",
                              "CAST(x'41efbbbf' AS TEXT)", "CAST(x'c3' AS TEXT)", "CAST(x'41c3' AS TEXT)", "CAST(x'c0af' AS TEXT)",
                              "CAST(x'eda080' AS TEXT)", "CAST(x'f4908080' AS TEXT)", "CAST(x'ff' AS TEXT)"})
            Ejecutar(db, QStringLiteral("INSERT INTO T (x) VALUES (%1)").arg(QString::fromUtf8(v)));
        const QString sql = QStringLiteral("SELECT x, typeof(x), T.x AS \"con \"\"comillas\"\"\" FROM T ORDER BY rowid");
        constexpr int kColumnas = 3;
        // Each value as read, the nullness asked of the row, and the names.
        struct Leido {
            QVector<QVariant> valores;
            QVector<bool> nulos;
            QStringList nombres;
        };
        auto anoto = [](auto valor, auto nulo, const QSqlRecord& registro) {
            Leido l;
            // One column past the last: the row has none.
            for (int i = 0; i <= kColumnas; ++i) {
                l.valores.push_back(valor(i));
                l.nulos.push_back(nulo(i));
            }
            for (int i = 0; i < registro.count(); ++i)
                l.nombres << registro.fieldName(i) + QLatin1Char('|') + registro.field(i).tableName();
            return l;
        };
        QVector<Leido> deRecorro, delDriver;
        RecorroFilas(db, sql, {}, [&](const FilaSQL& f) {
            deRecorro.push_back(anoto([&f](int i) { return f.value(i); }, [&f](int i) { return f.isNull(i); }, f.record()));
            QVERIFY(!f.value(-1).isValid());
            QVERIFY(f.isNull(-1));
            // The typed reads give what the value's own conversions give,
            // bit for bit, nullness of the text included.
            for (int i = -1; i <= kColumnas; ++i) {
                const QVariant v = f.value(i);
                QCOMPARE(f.Entero(i), v.toLongLong());
                QCOMPARE(std::bit_cast<quint64>(f.Real(i)), std::bit_cast<quint64>(v.toDouble()));
                QCOMPARE(f.Texto(i), v.toString());
                QCOMPARE(f.Texto(i).isNull(), v.toString().isNull());
            }
        });
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QVERIFY(q.exec(sql));
        while (q.next()) delDriver.push_back(anoto([&q](int i) { return q.value(i); }, [&q](int i) { return q.isNull(i); }, q.record()));
        QCOMPARE(deRecorro.size(), delDriver.size());
        for (int fila = 0; fila < delDriver.size(); ++fila) {
            const Leido &a = deRecorro[fila], &b = delDriver[fila];
            const QByteArray donde = QByteArray::number(fila) + ": " + b.valores[1].toString().toUtf8();
            QVERIFY2(a.nombres == b.nombres, donde.constData());
            for (int i = 0; i <= kColumnas; ++i) {
                const QVariant &x = a.valores[i], &y = b.valores[i];
                QVERIFY2(x.isValid() == y.isValid() && x.typeId() == y.typeId() && x.isNull() == y.isNull() && x == y, donde.constData());
                if (y.typeId() == QMetaType::QString) {
                    QVERIFY2(x.toString().isNull() == y.toString().isNull(), donde.constData());
                    QVERIFY2(x.toString() == y.toString(), donde.constData());
                }
                if (y.typeId() == QMetaType::QByteArray) QVERIFY2(x.toByteArray().isNull() == y.toByteArray().isNull(), donde.constData());
                QVERIFY2(a.nulos[i] == b.nulos[i], donde.constData());
            }
        }
    }

    // Values are bound as the driver binds them: the same storage class and
    // value, through RecorroFilas and through a repeated statement.
    void ligaduraComoElDriver() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (n INTEGER, x)"));
        QSqlDatabase db = Conexion(BD::Principal);
        const QVariantList valores{QVariant(), QVariant(QMetaType::fromType<QString>()), QString(), QStringLiteral(""),
                                   QStringLiteral("abc"), QStringLiteral("PEÑA \U0001F600"), QByteArray(), QByteArray(""),
                                   QByteArray("\0a", 2), 7, true, 4000000000u, qlonglong(-9223372036854775807LL - 1),
                                   qulonglong(18446744073709551615ULL), 2.5, 1.25f, QDate(), QDate(2024, 2, 29), QDateTime(),
                                   QDateTime(QDate(2024, 2, 29), QTime(13, 4, 5, 67)), QTime(), QTime(1, 2, 3, 4),
                                   QVariant::fromValue(QChar(u'ñ')), QStringList{QStringLiteral("a")}};
        const QString lectura = QStringLiteral("SELECT typeof(x), quote(x) FROM (SELECT ? AS x)");
        SentenciaRepetida repetida(db, QStringLiteral("INSERT INTO T (n, x) VALUES (?, ?)"));
        for (int i = 0; i < valores.size(); ++i) {
            const QVariant& v = valores[i];
            const std::optional<QSqlRecord> delDriver = Fila(db, lectura, {v});
            QVERIFY(delDriver);
            int filas = 0;
            RecorroFilas(db, lectura, {v}, [&](const FilaSQL& f) {
                ++filas;
                QCOMPARE(f.value(0), delDriver->value(0));
                QCOMPARE(f.value(1), delDriver->value(1));
            });
            QCOMPARE(filas, 1);
            repetida.Correr({i, v});
            Ejecutar(db, QStringLiteral("INSERT INTO T (n, x) VALUES (?, ?)"), {i + 1000, v});
        }
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM T a JOIN T b ON b.n = a.n + 1000 "
                                          "WHERE typeof(a.x) = typeof(b.x) AND a.x IS b.x")).toInt(),
                 valores.size());
    }

    // A statement RecorroFilas or a repeated statement refuses, or that fails
    // while it runs, throws what the driver's way throws: the same text and number.
    void fallasComoElDriver_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::newRow("tabla que no existe") << "SELECT * FROM NoExiste" << QVariantList{};
        QTest::newRow("sintaxis") << "SELEC 1" << QVariantList{};
        QTest::newRow("dos sentencias") << "SELECT 1; SELECT 2" << QVariantList{};
        QTest::newRow("falta un valor") << "SELECT ?, ?" << QVariantList{1};
        QTest::newRow("sobra un valor") << "SELECT 1" << QVariantList{1};
        QTest::newRow("vacía") << "  " << QVariantList{};
        QTest::newRow("falla al leer") << "SELECT x LIKE 'a' ESCAPE 'xy' FROM T" << QVariantList{};
        QTest::newRow("desborde") << "SELECT abs(-9223372036854775807 - 1)" << QVariantList{};
        QTest::newRow("clave repetida") << "INSERT INTO T (k) VALUES (?)" << QVariantList{1};
        QTest::newRow("restricción") << "INSERT INTO T (k, x) VALUES (?, NULL)" << QVariantList{2};
    }
    void fallasComoElDriver() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDPrincipal, QStringLiteral("CREATE TABLE T (k INTEGER UNIQUE, x NOT NULL DEFAULT 'a')"));
        QSqlDatabase db = Conexion(BD::Principal);
        Ejecutar(db, QStringLiteral("INSERT INTO T (k) VALUES (1)"));
        auto falla = [](auto&& hacer) {
            try {
                hacer();
            } catch (const ErrorBD& e) {
                return QStringLiteral("%1: %2").arg(e.Numero()).arg(e.Descripcion());
            }
            return QString();
        };
        const QString delDriver = falla([&] { Filas(db, sql, valores); });
        QVERIFY(!delDriver.isEmpty());
        QCOMPARE(falla([&] { RecorroFilas(db, sql, valores, [](const FilaSQL&) {}); }), delDriver);
        QCOMPARE(falla([&] { SentenciaRepetida(db, sql).Correr(valores); }), delDriver);
        QCOMPARE(falla([&] { Ejecutar(db, sql, valores); }), delDriver);
    }

    // The statement ends on every path, a callback that throws included
    // (none is left under way); the connection's busy wait, the stop of its
    // functions and an interruption of its handle reach the statement, each
    // failing as the driver's way fails.
    void recorridoTerminaYSeDetiene() {
        CarpetaPrueba c(false);
        const QString ruta = Sesion.RutaBDPrincipal;
        ArchivoVariasPaginas(ruta);
        QSqlDatabase db = Conexion(BD::Principal);
        sqlite3* h = ManejadorSQLite(db);
        auto abiertas = [h] { return Sentencias(h, true); };
        const int antes = abiertas();
        const QString todas = QStringLiteral("SELECT Código, Texto FROM T ORDER BY Código");
        int leidas = 0;
        RecorroFilas(db, todas, {}, [&](const FilaSQL& f) { QCOMPARE(f.value(0).toInt(), ++leidas); });
        QCOMPARE(leidas, 200);
        QCOMPARE(abiertas(), antes);
        leidas = 0;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, RecorroFilas(db, todas, {}, [&](const FilaSQL&) {
            if (++leidas == 3) throw std::runtime_error("fin");
        }));
        QCOMPARE(leidas, 3);
        QCOMPARE(abiertas(), antes);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, RecorroFilas(db, QStringLiteral("SELECT * FROM NoExiste"), {}, [](const FilaSQL&) {}));
        QCOMPARE(abiertas(), antes);

        auto falla = [](auto&& hacer) {
            try {
                hacer();
            } catch (const ErrorBD& e) {
                return QStringLiteral("%1: %2").arg(e.Numero()).arg(e.Descripcion());
            }
            return QString();
        };
        // The stop of the program's LIKE: interrupted at its first question.
        const QString lento = QStringLiteral("SELECT ? LIKE ? ESCAPE '\\' FROM T");
        const QVariantList valores{QString(20000, QLatin1Char('A')), QString(QStringLiteral("%_")).repeated(10) + QStringLiteral("9")};
        QString detenido, detenidoDriver;
        {
            ParadaFunciones parada([] { return true; });
            detenido = falla([&] { RecorroFilas(db, lento, valores, [](const FilaSQL&) {}); });
            detenidoDriver = falla([&] { Filas(db, lento, valores); });
        }
        QVERIFY2(detenido.startsWith(QString::number(SQLITE_INTERRUPT) + QLatin1Char(':')), qPrintable(detenido));
        QCOMPARE(detenido, detenidoDriver);
        QCOMPARE(abiertas(), antes);
        // An interruption of the handle from the callback ends the statement.
        leidas = 0;
        const QString interrumpido = falla([&] {
            RecorroFilas(db, todas, {}, [&](const FilaSQL&) {
                if (++leidas == 5) sqlite3_interrupt(h);
            });
        });
        QCOMPARE(leidas, 5);
        QVERIFY2(interrumpido.startsWith(QString::number(SQLITE_INTERRUPT) + QLatin1Char(':')), qPrintable(interrumpido));
        QCOMPARE(abiertas(), antes);

        // Another program holds the file: the wait is the connection's (cut short here).
        sqlite3_busy_timeout(h, 50);
        sqlite3* otro = nullptr;
        QCOMPARE(sqlite3_open_v2(ruta.toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> cierre(otro, sqlite3_close);
        QCOMPARE(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString ocupado = falla([&] { RecorroFilas(db, todas, {}, [](const FilaSQL&) {}); });
        QCOMPARE(ocupado, falla([&] { Filas(db, todas); }));
        QVERIFY2(ocupado.contains(QStringLiteral("usada por otro programa")), qPrintable(ocupado));
        const QString insertar = QStringLiteral("INSERT INTO T (Texto) VALUES (?)");
        QCOMPARE(falla([&] { SentenciaRepetida(db, insertar).Correr({QStringLiteral("y")}); }),
                 falla([&] { Ejecutar(db, insertar, {QStringLiteral("y")}); }));
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        QCOMPARE(abiertas(), antes);
    }

    // A list's statement is kept prepared on the program's connection for
    // its next run: that run binds its own values and reads the state of
    // that moment; between runs it holds no lock; the same text run inside
    // its own run reads as well; the connection keeps a bounded number; and
    // closing the connections closes the file.
    void sentenciasGuardadas() {
        CarpetaPrueba c(false);
        const QString ruta = Sesion.RutaBDPrincipal;
        ArchivoVariasPaginas(ruta);
        QSqlDatabase db = Conexion(BD::Principal);
        sqlite3* h = ManejadorSQLite(db);
        auto preparadas = [h] { return Sentencias(h); };
        const QString sql = QStringLiteral("SELECT Código, Texto FROM T WHERE Código <= ? ORDER BY Código");
        auto leo = [&](qint64 hasta) {
            QStringList r;
            RecorroFilas(db, sql, {hasta}, [&](const FilaSQL& f) { r << f.Texto(1); });
            return r;
        };
        const int antes = preparadas();
        const QStringList primeras = leo(3);
        QCOMPARE(primeras.size(), 3);
        QCOMPARE(preparadas(), antes + 1);

        // Another program writes with no wait at all: no lock is held.
        sqlite3* otro = nullptr;
        QCOMPARE(sqlite3_open_v2(ruta.toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> cierre(otro, sqlite3_close);
        sqlite3_busy_timeout(otro, 0);
        QCOMPARE(sqlite3_exec(otro, "UPDATE T SET Texto = 'nuevo' WHERE Código = 2", nullptr, nullptr, nullptr), SQLITE_OK);
        const QStringList segundas = leo(2);
        QCOMPARE(segundas, (QStringList{primeras[0], QStringLiteral("nuevo")}));
        QCOMPARE(preparadas(), antes + 1);

        // The same text inside its own run, and a callback that throws: each
        // reads its own values, and none is left under way.
        QStringList dentro;
        int filas = 0;
        RecorroFilas(db, sql, {2}, [&](const FilaSQL& f) {
            ++filas;
            if (f.Entero(0) == 1) dentro = leo(1);
        });
        QCOMPARE(filas, 2);
        QCOMPARE(dentro, QStringList{primeras[0]});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, RecorroFilas(db, sql, {5}, [](const FilaSQL&) { throw std::runtime_error("fin"); }));
        QCOMPARE(sqlite3_exec(otro, "BEGIN EXCLUSIVE; ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(leo(1), QStringList{primeras[0]});

        // Many texts: the connection keeps a few dozen at most.
        for (int i = 0; i < 100; ++i) RecorroFilas(db, QStringLiteral("SELECT %1").arg(i), {}, [](const FilaSQL&) {});
        QVERIFY2(preparadas() <= antes + 32, qPrintable(QString::number(preparadas())));

        // Closed with its kept statements: no descriptor of the process
        // points at the file any more.
        cierre.reset();
        auto abiertoElArchivo = [&ruta] {
            const QString real = QFileInfo(ruta).canonicalFilePath();
            const QDir fds(QStringLiteral("/proc/self/fd"));
            for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
                if (fd.symLinkTarget() == real) return true;
            return false;
        };
        QVERIFY(abiertoElArchivo());
        db = QSqlDatabase();
        CerrarConexiones();
        QVERIFY(!abiertoElArchivo());
    }

    void consultasGuardadas() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesion.RutaBDModulo, QStringLiteral("CREATE TABLE T (Código INTEGER PRIMARY KEY AUTOINCREMENT, V INTEGER)"));
        const QString ruta = Sesion.RutaBDModulo;
        CreoConsulta(ruta, QStringLiteral("Consulta T"), QStringLiteral("SELECT V "), QStringLiteral("FROM T"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreoConsulta(ruta, QStringLiteral("Consulta T"), QStringLiteral("SELECT 1")));
        // A refused text leaves the old query in place and reaches the caller.
        try {
            ReemplazoConsulta(ruta, QStringLiteral("Consulta T"), QStringLiteral("SELECT Nada FROM NoExiste"));
            QFAIL("refused text must throw");
        } catch (const ErrorBD& e) {
            QVERIFY(e.Descripcion().contains(QStringLiteral("NoExiste")));
        }
        QVERIFY(ExisteTabla(Conexion(ruta), QStringLiteral("Consulta T")));
        ReemplazoConsulta(ruta, QStringLiteral("Consulta T"), QStringLiteral("SELECT V, Código FROM T"));
        QCOMPARE(Columnas(Conexion(ruta), QStringLiteral("Consulta T")), (QStringList{QStringLiteral("V"), QStringLiteral("Código")}));
        EliminoConsulta(ruta, QStringLiteral("Consulta T"));
        QVERIFY(!ExisteTabla(Conexion(ruta), QStringLiteral("Consulta T")));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EliminoConsulta(ruta, QStringLiteral("Consulta T")));

        AgregoCampo(ruta, QStringLiteral("T"), QStringLiteral("PuedeAutorizarDiferencia"), dbBoolean);
        Ejecutar(Conexion(ruta), QStringLiteral("INSERT INTO T (V) VALUES (5)"));
        QCOMPARE(Valor(Conexion(ruta), QStringLiteral("SELECT PuedeAutorizarDiferencia FROM T")).toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, AgregoCampo(ruta, QStringLiteral("T"), QStringLiteral("PuedeAutorizarDiferencia"), dbBoolean));
    }
};

QTEST_GUILESS_MAIN(PruebaBaseDatos)
#include "test_basedatos.moc"
