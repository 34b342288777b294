#pragma once
// What the filter rows of the order lists share (the order picker, the
// order-printing and the order-status windows): the search box with its
// prompt and the pick of the client filter, the list and the "Local" box.
#include "orders/ListaPedidos.h"

#include <QString>
#include <cstdint>
#include <functional>

class Grilla;
class QCheckBox;
class QEvent;
class QLineEdit;
class QWidget;
class SelectorFecha;

// The search box BuscarPalabra, showing its prompt, and the locked box
// Cliente naming the client filter; `padre` filters the events of each.
QLineEdit* NuevaCajaBuscar(QWidget* padre);
QLineEdit* NuevaCajaCliente(QWidget* padre);
// The "Local" box Check1 and the order list Grid1, selected by rows.
QCheckBox* NuevaCasillaLocal(QWidget* padre);
Grilla* NuevaGrillaLista(QWidget* padre);
// Enter in a date picker runs `monto` (its key-release report would only
// rebuild the same list again); the "Local" box and a double click on the
// list run theirs.
void ConectoLista(QWidget* ventana, SelectorFecha* desde, SelectorFecha* hasta, QCheckBox* local, Grilla* grilla,
                  const std::function<void()>& monto, const std::function<void()>& clickLocal,
                  const std::function<void()>& dobleClick);

// The search box's own events: getting the focus or a click selects its
// whole text, losing the focus shows what the list is filtered by (the
// prompt when nothing). Down in the box, or Enter once it filtered, moves
// to the list. Returns true for Enter,
// which the caller acts on (and the event is then consumed).
bool EventoCajaBuscar(QLineEdit* caja, QEvent* evento);
// The search box drops its filter: it shows the prompt again, and the next
// reading of the list is not filtered by it.
void QuitoFiltroBuscar(QLineEdit* caja);
// The events a list window filters from its filter row: Enter in the search
// box runs `monto`, a click on the client box runs `clickCliente`. Returns
// true when the event was taken.
class QObject;
bool EventoFiltros(QObject* objeto, QEvent* evento, QLineEdit* buscar, QLineEdit* cliente, const std::function<void()>& monto,
                   const std::function<void()>& clickCliente);

// The client filter: a new pick dialog over the client list, shown modally.
// Returns the client picked, its name shown in `caja`; 0 with the box emptied
// when the pick was cancelled, which removes the filter.
std::int32_t EligoClienteFiltro(QWidget* padre, QLineEdit* caja);
