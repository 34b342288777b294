#include "receptions/GuardadosEditor.h"

#include "platform/sqlite/BaseDatos.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/SelectorFecha.h"
#include "platform/numeros/Numeros.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

void PreparoEditorSacos(frmPedidos& editor, const QString& título, const QString& etiqueta1, const QString& texto1,
                        const QString& etiqueta2, const QString& texto2, int función) {
    editor.setWindowTitle(título);
    editor.Label1->setText(etiqueta1);
    editor.Pedido->setText(texto1);
    editor.Label2->setText(etiqueta2);
    editor.Cliente->setText(texto2);
    editor.Label4->hide();
    editor.Observacion->hide();
    editor.Check1->hide();
    editor.Fecha->setEnabled(false);
    editor.ModoEdición = false;
    editor.NuevaCantidad = 0;
    editor.NuevaCantidadDecimal = 0;
    editor.CantidadItems = 0;
    editor.ÚltimoItem.clear();
    editor.CódigoÚltimoItem = 0;
    editor.Funcion = función;
}

Q_DECLARE_METATYPE(TablaRecepciones::Recepción)

namespace {

// A refusal that names a row points the editor at it.
void SeñaloRechazo(frmPedidos& w, const ErrorBD& e) {
    if (const auto* r = dynamic_cast<const RechazoFila*>(&e)) w.SeñaloCelda(r->Fila(), r->Celda());
}

// The reception's items as the editor shows them.
RegistroMostrado MostradoDe(const TablaRecepciones::Recepción& r, const QVector<ÍtemRecepción>& ítems) {
    RegistroMostrado m;
    m.cliente = r.proveedor;
    for (const ÍtemRecepción& i : ítems) {
        LíneaPedidoEditado l;
        l.fila.Producto = static_cast<std::int32_t>(i.producto);
        l.fila.Sacos = static_cast<std::int32_t>(i.sacos);
        qint64 gramos = 0;
        l.fila.Gramos = AUnidades(i.kilos, 3, &gramos, Mitad::APar) ? gramos : 0;
        l.fila.Lote = LoteProducto::DeCampo(i.tamañoLote.isEmpty() ? QVariant() : QVariant(LeoNúmero(i.tamañoLote)));
        l.productoHallado = i.hallado;
        l.codProd = QLatin1Char(' ') + i.codProd;
        l.nombre = i.nombre;
        m.líneas.push_back(l);
    }
    m.copia = QVariant::fromValue(r);
    return m;
}

}  // namespace

void AsocioRecepciónLeída(frmPedidos& editor, const TablaRecepciones::Recepción& leída, const QVector<ÍtemRecepción>& ítems) {
    const qint64 código = leída.código;
    editor.EnlazoRegistro(
        MostradoDe(leída, ítems),
        [código]() -> std::optional<RegistroMostrado> {
            const auto r = TablaRecepciones::Leo(Conexión(BD::Módulo), QStringLiteral("main"), código);
            if (!r) return std::nullopt;
            return MostradoDe(*r, LeoÍtemsRecepción(código));
        },
        false);
}

bool GuardoDetalleRecepción(frmPedidos& w) {
    DetalleGuardado g;
    try {
        // The reception as the editor holds it; an editor opened without the
        // register's reading compares with the reception as it is when saved.
        const RegistroMostrado* m = w.Mostrado();
        const TablaRecepciones::Recepción leída =
            m ? m->copia.value<TablaRecepciones::Recepción>() : LeoRecepciónSacos(w.Recepción);
        g = ReemplazoDetalleRecepción(leída, w.FilasGrilla());
    } catch (const Comparacion::RegistroModificado& e) {
        // The editor's binding tells it and shows the reception as it is now.
        if (w.Mostrado()) throw;
        MsgBox(e.Descripción());
        return false;
    } catch (const ErrorBD& e) {
        MsgBox(kFallaDetalleRecepción + QChar(13) + e.Descripción());
        SeñaloRechazo(w, e);
        return false;
    }
    if (g.ítems == 1) {
        // The single item's own product, also when it was not picked in this
        // opening of the editor (or another product was picked and removed),
        // named as the reception's item reads it.
        w.CódigoÚltimoItem = static_cast<std::int32_t>(g.producto);
        try {
            w.ÚltimoItem = LeoÍtemsRecepción(w.Recepción).value(0).nombre;
        } catch (const ErrorBD&) {
            // Written: the register's row names it at its next read.
            w.ÚltimoItem.clear();
        }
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
