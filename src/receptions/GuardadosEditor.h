#pragma once
// The saves that the order item editor runs in its reception mode (the
// sacks received) and its production mode (the sacks produced). Each reads
// the editor's members and grid, writes in one transaction, and on failure
// shows its sentence with the error's description and returns false.
class frmPedidos;

// Replaces the reception's sack items. When exactly one item is written the
// editor's ÚltimoItem and CódigoÚltimoItem name that item's product, which the
// reception register then shows.
bool GuardoDetalleRecepción(frmPedidos& editor);
// Writes one stock entry and one production record per line.
bool GuardoProducción(frmPedidos& editor);
