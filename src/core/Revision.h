#pragma once
// The module settings row (ConfiguraciónMódulo) as the settings window
// shows it, and database revision 8 of the module and audit files.
#include "tables/TablaConfiguracionModulo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The field of ConfiguraciónMódulo behind each box T(0)..T(9).
const std::array<QString, 10>& CamposConfiguracion();
// True for the boxes that hold whole numbers (every box but T(8), the parity).
bool CajaNumerica(int indice);

// The labels of the boxes T(0)..T(9), as the window shows them.
const std::array<QString, 10>& EtiquetasConfiguracion();

// The first settings row as stored; nothing when there is no row or the
// file or table cannot be read. Never throws.
std::optional<TablaConfiguracionModulo::Ajustes> LeoAjustesModulo();
// The text of each box from a settings row; nullopt for a box whose field
// has no value.
std::array<std::optional<QString>, 10> TextosConfiguracion(const TablaConfiguracionModulo::Ajustes& ajustes);

// Saves the boxes whose value differs from the row as the window read it
// (`leídos`): only those fields are written, each when it still holds what
// was read, so a counter another station moved meanwhile is never put back.
// Returns false (nothing saved) when the table has no row. A box given no
// text (the clerk left it as read) is neither read nor written; the numeric
// boxes given must hold whole numbers (checked by the caller with
// TextoEntero). Throws ErrorBD, naming the fields another station changed.
bool GuardoConfiguracionModulo(const TablaConfiguracionModulo::Ajustes& leidos, const std::array<std::optional<QString>, 10>& textos);

// A box text as a 32-bit whole number, or nullopt when it is empty or not one.
std::optional<int> TextoEntero(const QString& texto);

struct ResultadoRevision {
    // Every step done (made now or already there) and the level set to 8.
    bool completa = false;
    // The descriptions of the steps that failed, in step order.
    QStringList fallas;
};

// Applies revision 8: the exchange-rate history in the module file, the
// audit table, the ten rights fields, then the level 8 in the settings row
// (adding the row, counters at 0, when there is none). A table or field
// that already exists counts as done; any other failure is kept and the
// next step still runs; the level is set only when every earlier step is done.
ResultadoRevision AplicoRevision();
