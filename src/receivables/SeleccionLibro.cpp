/*
 * Keeps track of which ledger documents are selected and sums up that selection for the payment
 * dialog. Row 0 is the header, so every loop walks rows 1 to Rows()-1. A mark is only ever set or
 * cleared through Marco, which keeps a row's flag and its state picture together. ResumoSeleccion
 * reads the marks, and PreparoDialogoAbono turns the summary into the dialog's starting state.
 * DocumentosMarcados and VuelvoAMarcar are used as a pair around a reload to carry the selection
 * over.
 */
#include "receivables/SeleccionLibro.h"

#include "receivables/EntradaAbonos.h"

namespace {

// Writes the flag and the picture together, so the grid never shows a mark the ledger does not
// hold.
void Marco(LibroCuentas& libro, int fila, bool marcar) {
    libro.SetPicture(fila, ColCxC::Estado, marcar ? ImagenCxC::Marcada : ImagenCxC::Vacia);
    libro.SetMarca(fila, marcar);
}

}  // namespace

// Only open documents can be marked; headers, closed documents and out-of-range rows are left as
// they are.
bool AlternoMarca(LibroCuentas& libro, int fila) {
    if (fila < 1 || fila >= libro.Rows() || !libro.Abierto(fila)) return false;
    Marco(libro, fila, !libro.Marcado(fila));
    return true;
}

void MarcoTodos(LibroCuentas& libro) {
    // Marking stops for good at the first open row that is already marked. Example: open rows
    // [unmarked, marked, unmarked] end as [marked, unmarked, unmarked]. All unmarked becomes all
    // marked, and all marked becomes all unmarked.
    enum { Indeciso, Marcando, Desmarcando } modo = Indeciso;
    for (int f = 1; f < libro.Rows(); ++f) {
        if (!libro.Abierto(f)) continue;
        if (!libro.Marcado(f) && modo != Desmarcando) {
            Marco(libro, f, true);
            modo = Marcando;
        } else {
            Marco(libro, f, false);
            modo = Desmarcando;
        }
    }
}

// Each key pairs the invoice flag with the code, so an invoice and another kind of document with
// the same code stay apart.
QSet<QPair<bool, qint64>> DocumentosMarcados(const LibroCuentas& libro) {
    QSet<QPair<bool, qint64>> r;
    for (int f = 1; f < libro.Rows(); ++f)
        if (libro.Marcado(f)) r.insert({libro.EsFactura(f), libro.Clave(f, ColCxC::CodigoRegistro)});
    return r;
}

// A document that is now closed, or missing from the reloaded ledger, simply stays unmarked.
void VuelvoAMarcar(LibroCuentas& libro, const QSet<QPair<bool, qint64>>& marcados) {
    for (int f = 1; f < libro.Rows(); ++f)
        if (libro.Abierto(f) && !libro.Marcado(f) && marcados.contains({libro.EsFactura(f), libro.Clave(f, ColCxC::CodigoRegistro)})) Marco(libro, f, true);
}

ResumenSeleccion ResumoSeleccion(const LibroCuentas& libro) {
    ResumenSeleccion r;
    // Holds the link key of the latest marked row seen so far. Rows above the first marked row are
    // not counted for retentions.
    qint64 enlace = 0;
    for (int f = 1; f < libro.Rows(); ++f) {
        if (libro.Marcado(f)) {
            if (libro.EsNotaDebito(f)) ++r.notasDebito;
            ++r.seleccionados;
            // Text, tax rate and link key are overwritten on every marked row, so the last marked
            // row wins.
            enlace = libro.Clave(f, ColCxC::Enlace);
            if (libro.EsLocal(f)) r.local = true;
            r.deudaSeleccionada += libro.Pendiente(f);
            r.abonado += libro.Monto(f, ColCxC::Abonado);
            r.documento = libro.TextMatrix(f, ColCxC::Documento);
            r.base += libro.Monto(f, ColCxC::Base);
            r.impuesto += libro.Monto(f, ColCxC::Impuesto);
            r.exento += libro.Monto(f, ColCxC::Exento);
            r.tasa = libro.Tasa(f);
        }
        // The client's total debt counts every open row, whether it is marked or not.
        if (libro.Abierto(f)) {
            r.deudaCliente += libro.Pendiente(f);
            if (!libro.Marcado(f)) ++r.abiertosNoSeleccionados;
        }
        // The retentions the selected documents' payment lines stand for, as the
        // load and the posting classed each line from its stored reference.
        if (enlace != 0 && libro.Clave(f, ColCxC::Enlace) == enlace) {
            // Bit flags: a single row can add to more than one retention count.
            const int retenciones = libro.Retenciones(f);
            if (retenciones & kRetencionIVA) ++r.retencionesIVA;
            if (retenciones & kRetencionISLR) ++r.retencionesISLR;
            if (retenciones & kRetencionMunicipal) ++r.retencionesMunicipales;
        }
    }
    return r;
}

// Tab 0 is always left enabled; the other tabs depend on the summary.
PreparacionAbono PreparoDialogoAbono(const ResumenSeleccion& r) {
    PreparacionAbono p;
    const bool varias = r.seleccionados > 1;
    // The 75 % retention by the same rule, in whole cents, that books it.
    p.retenidoIVA = RetenidoIVA(75, Dinero::EnCentavos(r.impuesto)).Texto();
    p.baseISLR = TextoMonto(r.base);
    // Example: one invoice with tax and no IVA retention found gives true. Two selected rows give
    // false.
    p.pestana[1] = !(r.impuesto == 0 || r.retencionesIVA > 0 || varias);
    p.pestana[2] = !(r.retencionesISLR > 0 || varias);
    p.pestana[3] = !(r.retencionesMunicipales > 0 || varias);
    p.pestana[4] = !(varias || r.local || r.notasDebito > 0);
    // The two discount boxes are switched off for a zero amount only when one document is selected
    // or no local one is among them.
    if (r.seleccionados == 1 || !r.local) {
        if (r.base == 0) p.descuentoBase = false;
        if (r.exento == 0) p.descuentoExento = false;
    }
    p.monto = TextoMonto(r.deudaSeleccionada);
    // "Varias" stands in for the document text when two or more rows are selected.
    p.facturaSeleccionada = r.seleccionados < 2 ? r.documento : QStringLiteral("Varias");
    return p;
}
