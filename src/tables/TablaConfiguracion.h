#pragma once
// The statements on the main file's settings row (`Configuración`) that
// several rules share. Each runs on the caller's connection (the main
// file's own or the joint one: the table is named in `main`), inside the
// caller's transaction when it has one.
#include "platform/numeros/Numeros.h"

#include <QDate>
#include <QSqlDatabase>
#include <optional>

namespace TablaConfiguracion {

// The stored dollar rate, as read.
struct Tasa {
    bool nula = true;                     // NULL: no rate stored
    double real = 0;                      // the field as a number (0 when NULL or not a number)
    std::optional<Centavos> centavos;     // the field rounded once to the cent, when it is an amount
    QVariant guardada;                    // the field as stored (NULL: invalid), what a change compares
};
// The rate of the settings row; nothing when the row is missing.
std::optional<Tasa> LeoTasa(QSqlDatabase db);
// Stores the rate; the number of rows changed (0: the settings row is missing).
int GuardoTasa(QSqlDatabase db, Dinero tasa);

// The counters the debit and credit notes are proposed from.
struct Contadores {
    qint64 controlGeneral = 0;  // NúmeroGeneralFacturaControl: the last control number of the general series
    qint64 brincoND = 0;        // the debit notes' offset of their number from their key
    qint64 brincoNC = 0;        // the credit notes' offset
};
// Nothing when the settings row is missing.
std::optional<Contadores> LeoContadores(QSqlDatabase db);
// A note took the next control number of the general series: the counter moves on by one.
void AvanzoControlGeneral(QSqlDatabase db);

// The period the report templates read (Inicio, Final).
void FijoPeriodo(QSqlDatabase db, const QDate& desde, const QDate& hasta);
// Whether the stored period is the one given.
bool EsPeriodo(QSqlDatabase db, const QDate& desde, const QDate& hasta);
}  // namespace TablaConfiguracion

namespace TablaConfiguracion {

// The last control number of the general series or of the local one
// (NúmeroGeneralFacturaControl, NúmeroLocalFacturaControl); nothing when
// the settings row is missing.
std::optional<qint64> LeoControl(QSqlDatabase db, bool local);
// Raises that counter to `número` when it is below it; never lowers it.
void ElevoControl(QSqlDatabase db, bool local, qint64 numero);

}  // namespace TablaConfiguracion

// ---- The invoice print settings.
#include <QVariant>

namespace TablaConfiguracion {

// As stored (NULL stays NULL): the wait after a general print, the two
// quantity columns that choose the invoice template, and internal printing.
struct AjustesImpresionFactura {
    QVariant delayPosterior;      // DelayPosteriorFactGen
    QVariant verCantidad;         // VerCantidad
    QVariant verCantidadDecimal;  // VerCantidadDecimal
    QVariant interna;             // UsarImpresiónFacturaInt
};
// Nothing when the settings row is missing.
std::optional<AjustesImpresionFactura> LeoAjustesImpresionFactura(QSqlDatabase db);
// The copies of an invoice print (CopiasFacturaGeneral, or CopiasFacturalocal
// for a delivery note); 1 when the settings row is missing.
qint64 LeoCopiasFactura(QSqlDatabase db, bool local);

}  // namespace TablaConfiguracion

// ---- Invoicing a weighed order, on the joint connection (the main file's
// settings row, `main.Configuración`).
namespace TablaConfiguracion {

// The default tax rate and the special currency's rate the new rows take.
struct AjustesFacturacion {
    qint64 iva = 0;     // IVAdefecto
    double tasa = 0;    // TasaMonedaEspecial
    QVariant ivaGuardado, tasaGuardada;  // both as stored: what an invoice checks before it copies them
};
// Nothing when the settings row is missing.
std::optional<AjustesFacturacion> LeoAjustesFacturacion(QSqlDatabase db);
// The general series' control counter (NúmeroGeneralFacturaControl) set to
// the number an invoice took, also below it, while it still holds
// `mostrado`, the value the invoice's proposal came from; moved meanwhile by
// another station, it is only raised, never set back below the numbers
// taken since.
void FijoControlGeneral(QSqlDatabase db, qint64 numero, qint64 mostrado);

}  // namespace TablaConfiguracion
