#include "receptions/GuardadosEditor.h"

#include "platform/BaseDatos.h"
#include "orders/frmPedidos.h"
#include "platform/Grilla.h"
#include "platform/Mensajes.h"
#include "receptions/Produccion.h"

namespace {

// A refusal that names a row points the editor at it.
void SeñaloRechazo(frmPedidos& w, const ErrorBD& e) {
    if (const auto* r = dynamic_cast<const RechazoFila*>(&e)) w.SeñaloCelda(r->Fila(), r->Celda());
}

}  // namespace

bool GuardoDetalleRecepción(frmPedidos& w) {
    DetalleGuardado g;
    try {
        g = ReemplazoDetalleRecepción(w.Recepción, w.FilasGrilla());
    } catch (const ErrorBD& e) {
        MsgBox(kFallaDetalleRecepción + QChar(13) + e.Descripción());
        SeñaloRechazo(w, e);
        return false;
    }
    if (g.ítems == 1) {
        // The single item's own product, also when it was not picked in this
        // opening of the editor (or another product was picked and removed).
        w.CódigoÚltimoItem = static_cast<std::int32_t>(g.producto);
        w.ÚltimoItem = w.Grid1->TextMatrix(g.filaÚnica, ColPedido::Descripción);
    }
    return true;
}

bool GuardoProducción(frmPedidos& w) {
    DatosProducción d;
    d.operador = w.ElOperador;
    d.lugar = w.ElLugar;
    d.máquina = w.LaMáquina;
    d.filas = w.FilasGrilla();
    try {
        EscriboProducción(d);
    } catch (const ErrorBD& e) {
        MsgBox(kFallaProducción + QChar(13) + e.Descripción());
        SeñaloRechazo(w, e);
        return false;
    }
    return true;
}
