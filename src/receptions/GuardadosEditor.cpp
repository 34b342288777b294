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

void PreparoEditorSacos(frmPedidos& editor, const QString& titulo, const QString& etiqueta1, const QString& texto1,
                        const QString& etiqueta2, const QString& texto2, int funcion) {
    editor.setWindowTitle(titulo);
    editor.Label1->setText(etiqueta1);
    editor.Pedido->setText(texto1);
    editor.Label2->setText(etiqueta2);
    editor.Cliente->setText(texto2);
    editor.Label4->hide();
    editor.Observacion->hide();
    editor.Check1->hide();
    editor.Fecha->setEnabled(false);
    editor.ModoEdicion = false;
    editor.NuevaCantidad = 0;
    editor.NuevaCantidadDecimal = 0;
    editor.CantidadItems = 0;
    editor.UltimoItem.clear();
    editor.CodigoUltimoItem = 0;
    editor.Funcion = funcion;
}

Q_DECLARE_METATYPE(TablaRecepciones::Recepcion)

namespace {

// A refusal that names a row points the editor at it.
void SenaloRechazo(frmPedidos& w, const ErrorBD& e) {
    if (const auto* r = dynamic_cast<const RechazoFila*>(&e)) w.SenaloCelda(r->Fila(), r->Celda());
}

// The reception's items as the editor shows them.
RegistroMostrado MostradoDe(const TablaRecepciones::Recepcion& r, const QVector<ItemRecepcion>& items) {
    RegistroMostrado m;
    m.cliente = r.proveedor;
    for (const ItemRecepcion& i : items) {
        LineaPedidoEditado l;
        l.fila.Producto = static_cast<std::int32_t>(i.producto);
        l.fila.Sacos = static_cast<std::int32_t>(i.sacos);
        qint64 gramos = 0;
        l.fila.Gramos = AUnidades(i.kilos, 3, &gramos, Mitad::APar) ? gramos : 0;
        l.fila.Lote = LoteProducto::DeCampo(i.tamanoLote.isEmpty() ? QVariant() : QVariant(LeoNumero(i.tamanoLote)));
        l.productoHallado = i.hallado;
        l.codProd = QLatin1Char(' ') + i.codProd;
        l.nombre = i.nombre;
        m.lineas.push_back(l);
    }
    m.copia = QVariant::fromValue(r);
    return m;
}

}  // namespace

void AsocioRecepcionLeida(frmPedidos& editor, const TablaRecepciones::Recepcion& leida, const QVector<ItemRecepcion>& items) {
    const qint64 codigo = leida.codigo;
    editor.EnlazoRegistro(
        MostradoDe(leida, items),
        [codigo]() -> std::optional<RegistroMostrado> {
            const auto r = TablaRecepciones::Leo(Conexion(BD::Modulo), QStringLiteral("main"), codigo);
            if (!r) return std::nullopt;
            return MostradoDe(*r, LeoItemsRecepcion(codigo));
        },
        false);
}

bool GuardoDetalleRecepcion(frmPedidos& w) {
    DetalleGuardado g;
    try {
        // The reception as the editor holds it; an editor opened without the
        // register's reading compares with the reception as it is when saved.
        const RegistroMostrado* m = w.Mostrado();
        const TablaRecepciones::Recepcion leida =
            m ? m->copia.value<TablaRecepciones::Recepcion>() : LeoRecepcionSacos(w.Recepcion);
        g = ReemplazoDetalleRecepcion(leida, w.FilasGrilla());
    } catch (const Comparacion::RegistroModificado& e) {
        // The editor's binding tells it and shows the reception as it is now.
        if (w.Mostrado()) throw;
        MsgBox(e.Descripcion());
        return false;
    } catch (const ErrorBD& e) {
        MsgBox(kFallaDetalleRecepcion + QChar(13) + e.Descripcion());
        SenaloRechazo(w, e);
        return false;
    }
    if (g.items == 1) {
        // The single item's own product, also when it was not picked in this
        // opening of the editor (or another product was picked and removed),
        // named as the reception's item reads it.
        w.CodigoUltimoItem = static_cast<std::int32_t>(g.producto);
        try {
            w.UltimoItem = LeoItemsRecepcion(w.Recepcion).value(0).nombre;
        } catch (const ErrorBD&) {
            // Written: the register's row names it at its next read.
            w.UltimoItem.clear();
        }
    }
    return true;
}

bool GuardoProduccion(frmPedidos& w) {
    DatosProduccion d;
    d.operador = w.ElOperador;
    d.lugar = w.ElLugar;
    d.maquina = w.LaMaquina;
    d.filas = w.FilasGrilla();
    try {
        EscriboProduccion(d);
    } catch (const ErrorBD& e) {
        MsgBox(kFallaProduccion + QChar(13) + e.Descripcion());
        SenaloRechazo(w, e);
        return false;
    }
    return true;
}
