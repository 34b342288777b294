#pragma once
// Stored values a bound box cannot show as they are stored, and a byte-exact
// picture of a row: what a window's save must leave as it was when the clerk
// did not touch its box.
#include "platform/sqlite/BaseDatos.h"
#include "support/Apoyo.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

// One odd stored value: its bytes, stored as a text (CAST) or as a BLOB.
struct ValorRaro {
    QByteArray bytes;
    bool blob = false;
};
Q_DECLARE_METATYPE(ValorRaro)

// The rows of a table test over the odd values (column "valor").
inline void FilasValoresRaros() {
    QTest::addColumn<ValorRaro>("valor");
    QByteArray largo;
    largo.reserve(40'002);
    for (int i = 0; largo.size() < 40'000; ++i) largo += i == 100 ? QByteArray("\r\n") : QByteArray(1, char('a' + i % 26));
    QTest::newRow("CR LF") << ValorRaro{"CALLE 1\r\nLOCAL 2"};
    QTest::newRow("CR solo") << ValorRaro{"CALLE 1\rLOCAL 2"};
    QTest::newRow("NUL") << ValorRaro{QByteArray("CALLE\0 1", 8)};
    QTest::newRow("espacio duro") << ValorRaro{"CALLE\xc2\xa0" "1"};
    QTest::newRow("U+2028") << ValorRaro{"CALLE\xe2\x80\xa8" "1"};
    QTest::newRow("U+2029") << ValorRaro{"CALLE\xe2\x80\xa9" "1"};
    QTest::newRow("UTF-8 inválido") << ValorRaro{"CALLE \xff\xfe 1"};
    QTest::newRow("BLOB") << ValorRaro{"CALLE \xff 1", true};
    QTest::newRow("40.000 caracteres") << ValorRaro{largo};
}

// Stores the value in each column of the row `clave` of `tabla` (its key `Código`).
inline void GuardoRaro(QSqlDatabase db, const QString& tabla, int clave, const QStringList& columnas, const ValorRaro& v) {
    for (const QString& c : columnas) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE Código = ?").arg(tabla, c, v.blob ? QStringLiteral("?") : QStringLiteral("CAST(? AS TEXT)")));
        q.addBindValue(v.bytes);
        q.addBindValue(clave);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

// Every column of the row but those left out: its type and `quote()` of
// every stored byte (a text's bytes as a BLOB, so a NUL does not end it).
inline QStringList FotoFila(QSqlDatabase db, const QString& tabla, int clave, const QStringList& fuera) {
    QStringList columnas;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(tabla);
        q.exec();
        while (q.next())
            if (!fuera.contains(q.value(0).toString())) columnas << q.value(0).toString();
    }
    QStringList r;
    for (const QString& c : columnas) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT CASE WHEN typeof(\"%1\") IN ('text', 'blob') THEN typeof(\"%1\") || ' ' || quote(CAST(\"%1\" AS BLOB)) "
                                 "ELSE quote(\"%1\") END FROM \"%2\" WHERE Código = ?").arg(c, tabla));
        q.addBindValue(clave);
        q.exec();
        r << c + QLatin1Char('=') + (q.next() ? q.value(0).toString() : QStringLiteral("(sin fila)"));
    }
    return r;
}
