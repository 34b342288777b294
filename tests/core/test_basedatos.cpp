#include "core/Auditoria.h"
#include "core/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "support/Apoyo.h"

#include <QFile>
#include <QtTest>

namespace {

// Makes a small file with one table, outside the schema of the program.
void ArchivoSimple(const QString& ruta, const QString& ddl) {
    {
        QSqlDatabase db = ConexiónNueva(ruta, QStringLiteral("crear"));
        Ejecutar(db, ddl);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crear"));
}

}  // namespace

class PruebaBaseDatos : public QObject {
    Q_OBJECT
private slots:
    void archivoFaltante() {
        CarpetaPrueba c(false);
        try {
            Conexión(BD::Principal);
            QFAIL("a missing file must not open");
        } catch (const ErrorBD& e) {
            QVERIFY(e.Descripción().contains(QStringLiteral("Base de Datos.dba")));
        }
        QVERIFY(!QFile::exists(Sesión.RutaBDPrincipal));
        // A file that is not a database is reported too.
        QFile basura(Sesión.RutaBDMódulo);
        QVERIFY(basura.open(QIODevice::WriteOnly));
        basura.write(QByteArray(4096, 'x'));
        basura.close();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, Conexión(BD::Módulo));
    }

    void compararSinCaso() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesión.RutaBDPrincipal, QStringLiteral("CREATE TABLE Clientes (Código INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT)"));
        QSqlDatabase db = Conexión(BD::Principal);
        for (const char* n : {"PEÑA", "ÁVILA", "o'hara", "50%", "a_b", "axb", "500"})
            Ejecutar(db, QStringLiteral("INSERT INTO Clientes (Nombre) VALUES (?)"), {QString::fromUtf8(n)});
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre = ? COLLATE NOCASE"), {QStringLiteral("peña")}).toInt(), 1);
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre = ? COLLATE NOCASE"), {QStringLiteral("ávila")}).toInt(), 1);
        struct Caso { const char* texto; int filas; };
        for (Caso caso : {Caso{"peña", 1}, Caso{"ávila", 1}, Caso{"50%", 1}, Caso{"a_b", 1}, Caso{"O'HARA", 1}, Caso{"%", 1}, Caso{"_", 1}, Caso{"", 7}}) {
            const int n = Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre LIKE ? ESCAPE '\\'"),
                                {PatrónContiene(QString::fromUtf8(caso.texto))}).toInt();
            QVERIFY2(n == caso.filas, caso.texto);
        }
        // Without escaping "_" is a wildcard: both "a_b" and "axb" match.
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre LIKE 'A_B'")).toInt(), 2);
    }

    void transaccionDosArchivos() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesión.RutaBDPrincipal, QStringLiteral("CREATE TABLE Entrada (Código INTEGER PRIMARY KEY AUTOINCREMENT, Producto INTEGER)"));
        ArchivoSimple(Sesión.RutaBDMódulo, QStringLiteral("CREATE TABLE TicketRomana (Código INTEGER PRIMARY KEY AUTOINCREMENT, Pedido INTEGER)"));
        auto contar = [] {
            return std::pair(Valor(Conexión(BD::Principal), QStringLiteral("SELECT count(*) FROM Entrada")).toInt(),
                             Valor(Conexión(BD::Módulo), QStringLiteral("SELECT count(*) FROM TicketRomana")).toInt());
        };
        auto escribir = [] {
            QSqlDatabase db = ConexiónConjunta();
            Transacción t(db);
            Ejecutar(db, QStringLiteral("INSERT INTO main.Entrada (Producto) VALUES (?)"), {7});
            Ejecutar(db, QStringLiteral("INSERT INTO modulo.TicketRomana (Pedido) VALUES (?)"), {1});
            Ejecutar(db, QStringLiteral("INSERT INTO modulo.TicketRomana (Pedido) VALUES (?)"), {2});
            t.Confirmar();
        };
        // The last statement fails: neither file changes.
        const QString falla = InyectarFalla(Sesión.RutaBDMódulo, QStringLiteral("TicketRomana"), QStringLiteral("INSERT"), QStringLiteral("NEW.Pedido = 2"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, escribir());
        QCOMPARE(contar(), std::pair(0, 0));
        QuitarFalla(Sesión.RutaBDMódulo, falla);
        escribir();
        QCOMPARE(contar(), std::pair(1, 2));
    }

    void transaccionAnidada() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesión.RutaBDMódulo, QStringLiteral("CREATE TABLE T (Código INTEGER PRIMARY KEY AUTOINCREMENT, V INTEGER)"));
        QSqlDatabase db = Conexión(BD::Módulo);
        {
            Transacción t(db);
            Ejecutar(db, QStringLiteral("INSERT INTO T (V) VALUES (1)"));
            {
                Transacción interna(db);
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
        ArchivoSimple(Sesión.RutaBDAuditoría, QStringLiteral("CREATE TABLE Otra (x)"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, RegistroAuditoria(12, 1, 0));
        Ejecutar(Conexión(BD::Auditoría), QStringLiteral("CREATE TABLE Registros (Código INTEGER PRIMARY KEY AUTOINCREMENT, Usuario INTEGER, Accion INTEGER, Momento TEXT, Registro INTEGER)"));
        RegistroAuditoria(12, 1, 0);
        auto r = Fila(Conexión(BD::Auditoría), QStringLiteral("SELECT Usuario, Accion, Momento, Registro FROM Registros"));
        QVERIFY(r);
        QCOMPARE(r->value(0).toInt(), 12);
        QCOMPARE(r->value(1).toInt(), 1);
        QCOMPARE(r->value(2).toString(), QStringLiteral("2024-03-05 14:30:15"));
        QCOMPARE(r->value(3).toInt(), 0);
    }

    void consultasGuardadas() {
        CarpetaPrueba c(false);
        ArchivoSimple(Sesión.RutaBDMódulo, QStringLiteral("CREATE TABLE T (Código INTEGER PRIMARY KEY AUTOINCREMENT, V INTEGER)"));
        const QString ruta = Sesión.RutaBDMódulo;
        CreoConsulta(ruta, QStringLiteral("Consulta T"), QStringLiteral("SELECT V "), QStringLiteral("FROM T"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreoConsulta(ruta, QStringLiteral("Consulta T"), QStringLiteral("SELECT 1")));
        // A refused text leaves the old query in place and reaches the caller.
        try {
            ReemplazoConsulta(ruta, QStringLiteral("Consulta T"), QStringLiteral("SELECT Nada FROM NoExiste"));
            QFAIL("refused text must throw");
        } catch (const ErrorBD& e) {
            QVERIFY(e.Descripción().contains(QStringLiteral("NoExiste")));
        }
        QVERIFY(ExisteTabla(Conexión(ruta), QStringLiteral("Consulta T")));
        ReemplazoConsulta(ruta, QStringLiteral("Consulta T"), QStringLiteral("SELECT V, Código FROM T"));
        QCOMPARE(Columnas(Conexión(ruta), QStringLiteral("Consulta T")), (QStringList{QStringLiteral("V"), QStringLiteral("Código")}));
        EliminoConsulta(ruta, QStringLiteral("Consulta T"));
        QVERIFY(!ExisteTabla(Conexión(ruta), QStringLiteral("Consulta T")));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EliminoConsulta(ruta, QStringLiteral("Consulta T")));

        AgregoCampo(ruta, QStringLiteral("T"), QStringLiteral("PuedeAutorizarDiferencia"), dbBoolean);
        Ejecutar(Conexión(ruta), QStringLiteral("INSERT INTO T (V) VALUES (5)"));
        QCOMPARE(Valor(Conexión(ruta), QStringLiteral("SELECT PuedeAutorizarDiferencia FROM T")).toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, AgregoCampo(ruta, QStringLiteral("T"), QStringLiteral("PuedeAutorizarDiferencia"), dbBoolean));
    }
};

QTEST_MAIN(PruebaBaseDatos)
#include "test_basedatos.moc"
