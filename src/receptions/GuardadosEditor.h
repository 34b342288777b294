#pragma once
// The saves that the order item editor runs in its reception mode (the
// sacks received) and its production mode (the sacks produced). Each reads
// the editor's members and grid, writes in one transaction, and on failure
// shows its sentence with the error's description and returns false.
#include "tables/TablaRecepciones.h"

#include <QString>

class frmPedidos;

// Readies a new editor over sacks: its title, the two locked boxes of the top
// row (each label and text), no remark nor check, the date fixed, no item
// yet, and its mode (2 received sacks, 3 produced sacks).
void PreparoEditorSacos(frmPedidos& editor, const QString& titulo, const QString& etiqueta1, const QString& texto1,
                        const QString& etiqueta2, const QString& texto2, int funcion);

// The reception as the register read it when it opened the editor over its
// sacks, with its items (`ítems`, in the same order): the editor's rows show
// every item, the last read first, above an empty entry row, each cell the
// stored value whole (a product gone shows without its code and name), as
// an edited order's lines. The save compares the stored reception with it
// and writes an item the clerk left as stored; the rows are bound to the
// items, so that after a refusal the rows the clerk left show the items as
// stored now and the typed ones stay.
struct ItemRecepcion;
void AsocioRecepcionLeida(frmPedidos& editor, const TablaRecepciones::Recepcion& leida, const QVector<ItemRecepcion>& items);

// The reception's items as the read-only viewer shows them, in `g` (one row,
// its header, to start with): every item in a row of its own, the last read
// first, each with `marca` and its cells as the editor's (the stored value
// whole, a product gone without its code and name), then the total row of
// the sacks and kilograms the editor's totals count.
class Grilla;
class QPixmap;
void MuestroItemsRecepcion(Grilla* g, const QPixmap& marca, const QVector<ItemRecepcion>& items);

// Replaces the reception's sack items, when the stored reception is still
// the one the window holds (a refusal, Comparacion::RegistroModificado, is
// told by the editor's binding, which shows the reception as it is now and
// keeps what the clerk typed). When exactly one item is written the
// editor's ÚltimoItem and CódigoÚltimoItem name that item's product, which the
// reception register then shows.
bool GuardoDetalleRecepcion(frmPedidos& editor);
// Writes one stock entry and one production record per line.
bool GuardoProduccion(frmPedidos& editor);
