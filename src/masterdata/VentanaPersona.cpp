/*
 * Builds on the catalogue window for clients and suppliers. The list filter uses the source
 * function given at construction, the code finder searches campoCodigo_, Modificar switches the
 * extra controls with EstadoControles, and the delete check calls referencia_.
 */
#include "masterdata/VentanaPersona.h"

#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Mensajes.h"

VentanaPersona::VentanaPersona(const QString& nombre, int n, Origen origen, const QString& campoCodigo, Referencia referencia,
                               QWidget* parent)
    : VentanaCatalogo(nombre, n, QStringLiteral("Nombre"), parent),
      origen_(origen),
      campoCodigo_(campoCodigo),
      referencia_(referencia) {}

void VentanaPersona::Refrescar() {
    FiltroLista(origen_);
}

void VentanaPersona::Buscar_Enter() {
    BuscoPorCodigo(Buscar, campoCodigo_);
}

void VentanaPersona::CmdModificar_Click() {
    ModificoRegistro(Edicion, n_);
    if (Edicion.Editando()) EstadoControles(false);
}

QString VentanaPersona::ReferenciaDe(qint64 codigo) const { return referencia_(codigo, {}); }
