#pragma once
// Printing by flag: the rows of one document get Indicador set while its
// template runs, so the template reads the flagged rows.
#include <QSqlDatabase>

#include <cstdint>
#include <functional>

// The flagged rows and the key that picks them.
enum class Indicador {
    Factura,           // Ventas by ModeloFactura; reset through [Consulta Ventas Edición]
    FacturaImpresion,  // the same, reset on Ventas itself (invoice-printing window)
    NotaDebito,        // NotaDébitoVenta by Código
    NotaCredito,       // NotaCréditoVenta by Código
    AbonoPrincipal,    // [Consulta AbonosVenta Edición] by AbonoPrincipal (a payment over several documents)
    Abono,             // [Consulta AbonosVenta Edición] by Código
};

// On the main database: clears every flag of the family and sets it on the
// rows of `clave` (one transaction), waits, runs `corro`, waits, and clears
// the flags again. With `marcoImpresas` (general-series invoices, `clave`
// their ModeloFactura) the final clearing also marks the document's flagged
// rows as printed (never rows another station flagged meanwhile). Throws
// ErrorBD; the final clearing runs even when the run throws.
// `compruebo`, when given, runs first inside the flags' transaction (the
// compare of the record the window listed): when it throws, no flag is
// touched, nothing runs and the exception goes on to the caller.
void ImprimoConIndicador(Indicador indicador, std::int64_t clave, int esperaAntes, int esperaDespues,
                         const std::function<void()>& corro, bool marcoImpresas = false,
                         const std::function<void(QSqlDatabase)>& compruebo = {});
