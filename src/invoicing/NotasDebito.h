#pragma once
// Debit notes on invoices, without widgets: the proposed number and control
// number of a new note, and the note written together with the general
// control counter in one transaction.
#include "platform/numeros/Numeros.h"
#include "tables/TablaVentas.h"

#include <QString>
#include <optional>

// The failure of the note's transaction (a line break and the description follow).
inline const QString kFallaNotaDebito = QStringLiteral("No se pudo crear la nota. Por favor verifique:");

// A note whose amounts are negative, both zero or above the largest amount.
inline const QString kMontoNotaInvalido = QStringLiteral("El monto de la nota no es válido.");

struct PropuestaNotaDebito {
    QString numero;   // the last NotaDébitoVenta.Código - BrincoND + 1
    QString control;  // NúmeroGeneralFacturaControl + 1
};
PropuestaNotaDebito ProponoNotaDebito();

struct NotaDebitoNueva {
    qint64 venta = 0;        // Ventas.Código of the invoice affected
    Dinero monto;            // taxable increase
    Dinero exento;           // exempt increase
    QString numero;          // as typed
    QString control;         // as typed
    QString nota;            // remark; "-" is stored when empty
    PropuestaNotaDebito propuesta;  // what the dialog proposed when it opened
    // The invoice as the window's list read it; nothing: not compared.
    std::optional<TablaVentas::FilaControl> factura;
};

// Refuses amounts that are negative, both zero or above kMontoMáximo before
// any write. Writes the note dated today and advances the general control counter by
// one. The invoice is read again: a missing or annulled one is refused, and
// so is one no longer as `factura` (Comparacion::RegistroModificado). A
// number or control number left as proposed takes the proposal as it stands
// now (another note or invoice may have taken it meanwhile); a typed one is
// stored as typed. Returns the note's Código; throws ErrorBD after the rollback.
qint64 CreoNotaDebito(const NotaDebitoNueva& n);
