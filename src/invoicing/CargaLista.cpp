/*
 * Helpers for a print window's document list. ArmoListaPeriodo builds the title, the period's
 * labels and date boxes, a hidden read-only data control and the list. CargoLista points the data
 * control at a query, reads it and fills the list again.
 */
#include "invoicing/CargaLista.h"

#include "core/DisenoVentanas.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/SelectorFecha.h"

#include <QLabel>

#include <exception>

void CargoLista(ControlDatos* datos, ListaEnlazada* lista, const ConsultaLista& consulta) {
    datos->SetRecordSource(consulta.sql, consulta.valores);
    try {
        datos->Refresh();
    } catch (const std::exception& e) {
        // A failed read is only told. The list below is refilled anyway from what the control
        // holds.
        MsgBox(QString::fromUtf8(e.what()));
    }
    lista->ReFill();
}

std::tuple<QLabel*, QLabel*, QLabel*, SelectorFecha*, SelectorFecha*, ControlDatos*, ListaEnlazada*> ArmoListaPeriodo(
    QWidget* ventana, const QString& titulo, int xDesde, int altoLista) {
    QLabel* rotulo = Etiqueta(ventana, "Label1", titulo, Lugar(120, 120, 8535, 255));
    QLabel* desde = Etiqueta(ventana, "lblLabels(0)", QStringLiteral("Desde..."), Lugar(xDesde, 150, 975, 255), true);
    // With xDesde at 1000, the first date box starts at 1960 and "Hasta..." at 3640. The second
    // date box stays at 7200 whatever xDesde is.
    QLabel* hasta = Etiqueta(ventana, "lblLabels(1)", QStringLiteral("Hasta..."), Lugar(xDesde + 2640, 150, 975, 255), true);
    SelectorFecha* ff = NuevaFecha(ventana, "FF", Lugar(xDesde + 960, 120, 1455, 255));
    SelectorFecha* fff = NuevaFecha(ventana, "FFF", Lugar(7200, 120, 1455, 255));
    auto* datos = new ControlDatos(ventana);
    datos->setObjectName(QStringLiteral("Data1"));
    datos->SetReadOnly(true);
    datos->setVisible(false);
    auto* lista = new ListaEnlazada(ventana);
    lista->setObjectName(QStringLiteral("DBList1"));
    lista->setGeometry(Lugar(120, 360, 8535, altoLista));
    // Enter in the first date moves focus to the second date, and from there to the list.
    QObject::connect(ff, &SelectorFecha::Salto, ventana, [fff] { fff->setFocus(); });
    QObject::connect(fff, &SelectorFecha::Salto, ventana, [lista] { lista->setFocus(); });
    return {rotulo, desde, hasta, ff, fff, datos, lista};
}
