/*
 * This tool button, when clicked, opens a modal search over Origen that lists Campo. The search
 * starts from the last pick, and the button emits Elegido with the picked code and text.
 */
#include "invoicing/BuscadorClientes.h"

#include "core/frmBuscador.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Modal.h"

BuscadorClientes::BuscadorClientes(QWidget* parent) : QToolButton(parent) {
    setIcon(Icono(Figura::Lupa));
    setToolTip(QStringLiteral("Buscar cliente"));
    QObject::connect(this, &QToolButton::clicked, this, [this] { Buscar(); });
}

void BuscadorClientes::Buscar() {
    frmBuscador buscador(window());
    buscador.LaBase = Base;
    buscador.Qwery = BusquedaColumna::Qwery(Campo, Origen);
    buscador.Orden = BusquedaColumna::Orden;
    buscador.CampoBusqueda = Campo;
    buscador.CampoIdentificador = Campo;
    buscador.CodigoAnt = codigoAnterior_;
    buscador.NombreAnt = nombreAnterior_;
    buscador.NombreCampoAdic01.clear();
    buscador.CampoAdic01.clear();
    if (!Titulo.isEmpty()) buscador.setWindowTitle(Titulo);
    MostrarModal(buscador);
    // A code of 0 or below means no pick, so the remembered pick stays and nothing is emitted.
    if (buscador.Codigo <= 0) return;
    codigoAnterior_ = buscador.Codigo;
    nombreAnterior_ = buscador.Nombre;
    emit Elegido(buscador.Codigo, buscador.Nombre);
}
