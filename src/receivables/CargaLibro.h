#pragma once
// The load of a client's ledger: invoices and debit notes with their
// payment lines, then the pending prior payments, then the running balance.
#include "receivables/LibroCuentas.h"

#include <QDate>
#include <QPair>
#include <cstdint>
#include <functional>
#include <optional>

struct OpcionesLibro {
    std::int32_t cliente = 0;      // below 1: no client chosen
    bool incluirCobradas = false;  // "Incluir Cobradas": paid documents too
    bool local = false;            // "Local": local-series invoices too
    QDate hoy;                     // the day the today pictures mark
};

// Fills the ledger. BandaAlterna is cleared first; without a client
// (cliente below 1) nothing else happens and false is returned. `avance` is
// told the documents done and their number after each document. `cna`, when
// given, takes the client's CNA condition read in the same state of the file
// as the rows (nothing when the client is gone). Throws ErrorBD on a
// database failure; the ledger then holds its header row only and `cna` is
// left as it was.
bool MontoCuentasPorCobrar(LibroCuentas& libro, const OpcionesLibro& opciones,
                           const std::function<void(int hechos, int total)>& avance = {}, std::optional<bool>* cna = nullptr);

// Columns 11 and 12 of a prior payment from its description: the reference
// and the bank of a recorded one ("... con referencia 4471 en Banco Uno"),
// or " Resto A. Previo" and the tail of a remainder ("Resto del abono ...").
QPair<QString, QString> ReferenciaYBanco(const QString& descripcion);

// A document number zero-padded to `dígitos` digits when it is a number;
// any other text is kept as it is, a Null is the empty text.
QString NumeroRelleno(const QVariant& valor, int digitos);
// A document as the ledger's column shows it: "   F 000123-000088" ("D" for a debit note).
QString TextoDocumentoLibro(bool factura, const QVariant& numero, const QVariant& control);

// Sets or clears the client's CNA condition (`Clientes.Inactivo`) when it
// still is `leído`, the condition the window showed; otherwise writes
// nothing and throws ErrorBD naming the client and what changed. Throws ErrorBD.
void FijoCondicionCNA(std::int32_t cliente, bool leido, bool activado);
// The client's CNA condition as stored now; nothing when the client is gone. Throws ErrorBD.
std::optional<bool> CondicionCNA(std::int32_t cliente);
