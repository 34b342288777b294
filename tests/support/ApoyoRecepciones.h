#pragma once
// What the tests of receptions and production share: the day and moment
// they run on, the program's connections to the two files, a number read
// from one of them and the fields of a reception.
#include "platform/sqlite/BaseDatos.h"

#include <QDateTime>
#include <QSqlRecord>

inline const QDate kHoy(2024, 3, 15);
inline const QDateTime kMomento(kHoy, QTime(10, 0));

inline QSqlDatabase M() { return Conexion(BD::Modulo); }
inline QSqlDatabase P() { return Conexion(BD::Principal); }
// A number a statement reads (0 when it reads no row).
inline qint64 Num(QSqlDatabase db, const QString& sql, const QVariantList& v = {}) { return Valor(db, sql, v, 0).toLongLong(); }

inline QSqlRecord Rec(qint64 c) { return *Fila(M(), QStringLiteral("SELECT * FROM Recepciones WHERE Código = ?"), {c}); }
// One field of a reception (none when the reception is gone).
inline QVariant CampoRec(qint64 c, const char* campo) {
    return Valor(M(), QStringLiteral("SELECT %1 FROM Recepciones WHERE Código = ?").arg(QString::fromUtf8(campo)), {c});
}
// The module file's counters (ConfiguraciónMódulo).
inline qint64 Contador(const char* campo) {
    return Num(M(), QStringLiteral("SELECT %1 FROM ConfiguraciónMódulo").arg(QString::fromUtf8(campo)));
}
inline void FijoContador(const char* campo, qint64 v) {
    Ejecutar(M(), QStringLiteral("UPDATE ConfiguraciónMódulo SET %1 = ?").arg(QString::fromUtf8(campo)), {v});
}
