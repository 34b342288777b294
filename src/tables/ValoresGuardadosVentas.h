#pragma once
// The values of the sales documents as stored, unchecked, for the check of
// what another program stored where the program needs a number or a date
// (core/ValoresAjenos.h): invoice rows (`Ventas`), their lines, debit notes,
// prior payments and the payment lines of both documents. `esquema` is the
// main file's schema on the connection ("main", or empty on the main file's
// own connection). Throws ErrorBD.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace ValoresGuardadosVentas {

// SQL conditions, true when the stored value `x` (an expression of program
// constants) is what the program needs:
// a number within the amounts' range,
QString EsMonto(const QString& x);
// a number within the range of a price or a quantity (a line's total is
// checked as an amount),
QString EsNumero(const QString& x);
// a date: text "YYYY-MM-DD" that is a day of the calendar, a time may follow.
QString EsFecha(const QString& x);
// An invoice row's tax rate as a fraction: 0.08 for `Alícuota` 11, else
// `Alícuota` / 100; Null when `Alícuota` is not a number from 0 to 100.
QString TasaDeAlicuota(const QString& alicuota);

// Whether a stored value is a date as EsFecha tells it.
bool EsFechaGuardada(QSqlDatabase db, const QVariant& v);

struct Factura {
    QVariant factura;  // its number
    bool local = false;  // a delivery note
    QVariant fecha;
    QVariant alicuota;
};
std::optional<Factura> LeoFactura(QSqlDatabase db, const QString& esquema, qint64 codigo);

struct Linea {
    qint64 codigo = 0;
    QVariant precio;
    QVariant cantidad;  // CantidadDecimal
};
// The lines of an invoice row, by their key.
QVector<Linea> LeoLineas(QSqlDatabase db, const QString& esquema, qint64 venta);

struct Pago {
    qint64 codigo = 0;
    QVariant monto;
    QVariant fecha;
};
// The payment lines of an invoice row (AbonosVenta) or of a debit note
// (AbonoNotaDébitoVenta), by their key.
QVector<Pago> LeoPagosFactura(QSqlDatabase db, const QString& esquema, qint64 venta);
QVector<Pago> LeoPagosNota(QSqlDatabase db, const QString& esquema, qint64 nota);

struct NotaDebito {
    QVariant numero;
    QVariant fecha;
    QVariant monto;
    QVariant exento;     // MontoExcento
    bool conFactura = false;  // its invoice row is stored
    QVariant alicuota;   // that invoice's
};
std::optional<NotaDebito> LeoNotaDebito(QSqlDatabase db, const QString& esquema, qint64 codigo);

struct AbonoPrevio {
    QVariant monto;
    QVariant fecha;
};
std::optional<AbonoPrevio> LeoAbonoPrevio(QSqlDatabase db, const QString& esquema, qint64 codigo);

}  // namespace ValoresGuardadosVentas
