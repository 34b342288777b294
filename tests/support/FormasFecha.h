#pragma once
// The shapes a date may be stored in by this program or by another one, for
// the tests of the lists by day: each with the day a list must find it under
// (none where it holds no day). The days are the 15th of December 2026 and,
// for a count of days from 1899-12-30, the 15th of March 2023.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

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
            {"con hora", QStringLiteral("2026-12-15 08:30:00"), dia},
            {"con T", QStringLiteral("2026-12-15T08:30:00"), dia},
            {"días contados", QVariant(qint64(45000)), contado},
            {"días contados con hora", QVariant(45000.5), contado},
            {"días contados en texto", QStringLiteral("45000.25"), contado},
            {"seis dígitos", QStringLiteral("450000"), QDate()},
            {"texto", QStringLiteral("MAÑANA"), QDate()}};
}
