#pragma once
// What the filter rows of the order lists share (the order picker, the
// order-printing and the order-status windows): the search box with its
// prompt and the pick of the client filter.
#include "orders/ListaPedidos.h"

#include <QString>
#include <cstdint>

class QEvent;
class QLineEdit;
class QWidget;

// The search box's own events: getting the focus or a click selects its
// whole text, losing the focus puts the prompt back. Returns true for Enter,
// which the caller acts on (and the event is then consumed).
bool EventoCajaBuscar(QLineEdit* caja, QEvent* evento);

// The client filter: a new pick dialog over the client list, shown modally.
// Returns the client picked, its name shown in `caja`; 0 with the box emptied
// when the pick was cancelled, which removes the filter.
std::int32_t EligoClienteFiltro(QWidget* padre, QLineEdit* caja);
