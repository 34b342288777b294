#include "masterdata/VentanaPersona.h"

#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Mensajes.h"

VentanaPersona::VentanaPersona(const QString& nombre, int n, Origen origen, const QString& campoCódigo, Referencia referencia,
                               QWidget* parent)
    : VentanaCatalogo(nombre, n, QStringLiteral("Nombre"), parent),
      origen_(origen),
      campoCódigo_(campoCódigo),
      referencia_(referencia) {}

void VentanaPersona::Refrescar() {
    FiltroLista(origen_);
}

void VentanaPersona::Buscar_Enter() {
    BuscoPorCódigo(Buscar, campoCódigo_);
}

void VentanaPersona::CmdModificar_Click() {
    ModificoRegistro(Edición, n_);
    if (Edición.Editando()) EstadoControles(false);
}

QString VentanaPersona::ReferenciaDe(qint64 código) const { return referencia_(código, {}); }
