#include "receptions/GuardadosEditor.h"

#include "platform/sqlite/BaseDatos.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/SelectorFecha.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"
#include "tables/ValorGuardado.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <limits>
#include <optional>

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

// A stored number as a count of 10^-decimales units (halves to even);
// nothing when it is NULL, not a number or does not fit.
std::optional<qint64> EnUnidades(const QVariant& v, int decimales) {
    const std::optional<double> n = ValorGuardado::Numero(v);
    qint64 u = 0;
    if (!n || !AUnidades(*n, decimales, &u, Mitad::APar)) return std::nullopt;
    return u;
}

// A reception's item as the editor and the viewer show it, with its stored
// values, as an edited order's line: the cells show them whole and an item
// the clerk leaves goes back as stored (its numbers are those of the stored
// values that fit, else 0). A product code that is no product's key (NULL,
// a text, a fraction, out of range) reads as -1, which the save refuses as
// a product gone, naming its row.
LineaPedidoEditado LineaDe(const ItemRecepcion& i) {
    constexpr qint64 kMaximo = std::numeric_limits<std::int32_t>::max();
    LineaPedidoEditado l;
    const std::optional<qint64> producto = ValorGuardado::Clave(i.guardada.producto);
    l.fila.Producto = producto && *producto > 0 && *producto <= kMaximo ? static_cast<std::int32_t>(*producto) : -1;
    const std::optional<qint64> sacos = EnUnidades(i.guardada.cantidad, 0);
    l.fila.Sacos = sacos && *sacos >= 0 && *sacos <= kMaximo ? static_cast<std::int32_t>(*sacos) : 0;
    l.fila.Gramos = EnUnidades(i.guardada.cantidadDecimal, 3).value_or(0);
    l.fila.guardada = i.guardada;
    l.productoHallado = i.hallado;
    if (i.hallado) {
        l.fila.Lote = LoteProducto::DeCampo(i.tamanoLote.isEmpty() ? QVariant() : QVariant(LeoNumero(i.tamanoLote)));
        l.codProd = QLatin1Char(' ') + i.codProd;
        l.nombre = i.nombre;
    }
    return l;
}

// The reception's items as the editor shows them.
RegistroMostrado MostradoDe(const TablaRecepciones::Recepcion& r, const QVector<ItemRecepcion>& items) {
    RegistroMostrado m;
    m.cliente = r.proveedor;
    for (const ItemRecepcion& i : items) m.lineas.push_back(LineaDe(i));
    m.copia = QVariant::fromValue(r);
    return m;
}

}  // namespace

void AsocioRecepcionLeida(frmPedidos& editor, const TablaRecepciones::Recepcion& leida, const QVector<ItemRecepcion>& items) {
    const qint64 codigo = leida.codigo;
    const RegistroMostrado mostrado = MostradoDe(leida, items);
    // Every item in a row of its own, the last read first, above the empty
    // entry row; each row marked with the item it shows.
    const int n = static_cast<int>(mostrado.lineas.size());
    for (int k = n; k >= 1; --k) {
        const LineaPedidoEditado& l = mostrado.lineas[k - 1];
        editor.PongoLinea(n - k + 1, l.fila, l.codProd, l.nombre);
        editor.Grid1->SetTextMatrix(n - k + 1, ColPedido::LineaLeida, QString::number(k));
    }
    editor.Grid1->SetRows(n + 2);
    editor.EnlazoRegistro(
        mostrado,
        [codigo]() -> std::optional<RegistroMostrado> {
            const auto r = LeoRecepcionConItems(codigo);
            if (!r) return std::nullopt;
            return MostradoDe(r->recepcion, r->items);
        },
        false);
}

void MuestroItemsRecepcion(Grilla* g, const QPixmap& marca, const QVector<ItemRecepcion>& items) {
    qint64 sacos = 0, gramos = 0;
    int sacosSinSumar = 0, kilosSinSumar = 0;
    for (const ItemRecepcion& i : items) {
        const LineaPedidoEditado l = LineaDe(i);
        // Each item goes above the rows already there.
        QStringList t;
        for (int c = 0; c <= ColPedido::Lote; ++c) t << QString();
        t[ColPedido::Producto] = QString::number(l.fila.Producto);
        t[ColPedido::Ticket] = QStringLiteral("0");
        t[ColPedido::CodigoProducto] = l.codProd;
        t[ColPedido::Descripcion] = l.nombre;
        t[ColPedido::Lote] = i.tamanoLote;
        t[ColPedido::Sacos] = TextoSacosLinea(l);
        t[ColPedido::Kilos] = TextoKilosLinea(l);
        g->AgregoFila(t, 1);
        g->SetCellPicture(1, ColPedido::Quitar, marca);
        // The totals count what the editor's count: each cell as it takes
        // it (at most 2^31 sacks and 10^12 kilograms); one it cannot read is
        // left out, and the total says so.
        if (const auto s = SacosSumados(t[ColPedido::Sacos])) sacos += *s; else ++sacosSinSumar;
        if (const auto k = GramosSumados(t[ColPedido::Kilos])) gramos += *k; else ++kilosSinSumar;
    }
    // The total row in the cells' format, the kilograms to the gram.
    QString kilos = FormatoUnidades(gramos, 3);
    while (kilos.endsWith(QLatin1Char('0'))) kilos.chop(1);
    if (kilos.endsWith(QLatin1Char(','))) kilos.chop(1);
    QStringList total;
    for (int c = 0; c <= ColPedido::Kilos; ++c) total << QString();
    total[ColPedido::Descripcion] = QStringLiteral("TOTAL");
    total[ColPedido::Sacos] = TextoTotal(TextoDeValor(QVariant(sacos), ClaseValor::Cuenta), sacosSinSumar);
    total[ColPedido::Kilos] = TextoTotal(kilos, kilosSinSumar);
    g->AgregoFila(total);
    // The caption at the right of its cell, whole; the columns as wide as
    // their texts, so that no total is cut.
    g->SetCellAlignment(g->Rows() - 1, ColPedido::Descripcion, flexAlignRightCenter);
    g->SetAnchoPorContenido(true);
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
        // named as the save read it: code and name of one state.
        w.CodigoUltimoItem = static_cast<std::int32_t>(g.producto);
        w.UltimoItem = g.nombre;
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
