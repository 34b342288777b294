#pragma once
// Filling the data-bound document list of a print window.
#include "invoicing/ListaFacturas.h"

#include <tuple>

class ControlDatos;
class ListaEnlazada;
class QLabel;
class QString;
class QWidget;
class SelectorFecha;

// Reads `consulta` into `datos` (a failure is told and the list goes on with
// what it has) and fills `lista` again.
void CargoLista(ControlDatos* datos, ListaEnlazada* lista, const ConsultaLista& consulta);

// The head of a print window's document list, built on `ventana`: its
// title, the period ("Desde..." at `xDesde` twips, the first date box 960
// twips to its right, "Hasta..." and the second date box after it, Enter's
// jump from one date to the next and on to the list), the hidden read-only
// data control and the list below them, `altoLista` twips high.
// In order: title, "Desde...", "Hasta...", the two dates, the data control, the list.
std::tuple<QLabel*, QLabel*, QLabel*, SelectorFecha*, SelectorFecha*, ControlDatos*, ListaEnlazada*> ArmoListaPeriodo(
    QWidget* ventana, const QString& titulo, int xDesde, int altoLista);
