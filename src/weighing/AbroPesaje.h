#pragma once
// Opening an order's dispatch weighing from the order picker (modes 3 and 5):
// the order is read again, a new weighing window is filled with it and shown
// modally, and the outcome goes back to the picker.
#include "weighing/AperturaPesaje.h"

#include <QVariantMap>

class QWidget;
class frmPesarCarga;

// Fills a new window (EsGranel set, not yet loaded) with what was read, as the
// opener does before showing it: members, boxes, labels and grid rows with
// their marker pictures, and how the window reads the order again after a
// refused write (Recargar).
void LlenoPesajePedido(frmPesarCarga& w, bool esGranel, const FilaPedidoPesaje& fila, const PesajeAbierto& p);

// The picker's operation "AbroPesaje". Argument keys (the picker's row):
// EsGranel (bool; else Funcion 3 means bulk), Código, Fecha, Número, Cliente,
// Guía. Refusals and failures are shown here and open nothing. Result:
// PesadoParcial, PedidoFuePesado, NoImprimir (bool) and PedidoAutorizado.
QVariantMap AbroPesaje(QWidget* llamador, const QVariantMap& argumentos);
