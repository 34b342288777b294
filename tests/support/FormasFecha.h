#pragma once
// The shapes a date may be stored in by this program or by another one, for
// the tests of the lists by day: each with the day a list must find it under
// (none where it holds no day). The days are the 15th of December 2026 and,
// for a count of days from 1899-12-30, the 15th of March 2023.
#include <QDate>
#include <QList>
#include <QTest>
#include <QString>
#include <QVariant>
#include <QVector>

#include <initializer_list>
#include <utility>

struct FormaFecha {
    const char* nombre;
    QVariant fecha;
    QDate dia;
};

inline QVector<FormaFecha> FormasFechaGuardada() {
    const QDate dia(2026, 12, 15);
    const QDate contado(2023, 3, 15);
    return {{"del programa", QStringLiteral("2026-12-15"), dia},
            {"día primero", QStringLiteral("15/12/2026"), dia},
            {"día primero con hora", QStringLiteral("15/12/2026 08:30:00"), dia},
            {"con hora", QStringLiteral("2026-12-15 08:30:00"), dia},
            {"con T", QStringLiteral("2026-12-15T08:30:00"), dia},
            {"días contados", QVariant(qint64(45000)), contado},
            {"días contados con hora", QVariant(45000.5), contado},
            {"días contados en texto", QStringLiteral("45000.25"), contado},
            {"seis dígitos", QStringLiteral("450000"), QDate()},
            {"texto", QStringLiteral("MAÑANA"), QDate()}};
}

// The columns "lista", "fecha" and "dia" (invalid: a date that holds no
// day) and one row per list and stored shape, named "<list>, <shape>";
// each list is {name, the test's own number of the list}.
template <typename Lista>
void FilasFechaGuardada(std::initializer_list<std::pair<const char*, Lista>> listas) {
    QTest::addColumn<int>("lista");
    QTest::addColumn<QVariant>("fecha");
    QTest::addColumn<QDate>("dia");
    for (const auto& [nombre, lista] : listas)
        for (const FormaFecha& f : FormasFechaGuardada())
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(nombre), QString::fromUtf8(f.nombre))))
                << int(lista) << f.fecha << f.dia;
}

// The periods a row of day `d` is listed under (the day alone, a few days
// around it, a month around it) and those it is not (the day before, the
// days after).
inline QList<std::pair<QDate, QDate>> PeriodosConDia(const QDate& d) {
    return {{d, d}, {d.addDays(-2), d.addDays(1)}, {d.addDays(-20), d.addDays(20)}};
}
inline QList<std::pair<QDate, QDate>> PeriodosSinDia(const QDate& d) {
    return {{d.addDays(-1), d.addDays(-1)}, {d.addDays(1), d.addDays(3)}};
}
