#include "receptions/LecturaSalidaSacos.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"


RecepcionSalidaSacos LeoRecepcionSalidaSacos(qint64 recepcion) {
    QSqlDatabase db = ConexionConjunta();
    // The checks, the reception with its names and its items read in one
    // state of both files.
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    using namespace MensajeRecepcion;
    const auto e = TablaRecepciones::LeoFila(db, kEsquemaModulo, recepcion);
    if (!e) Comparacion::RefusoEliminado(Eliminada(0));
    if (e->anulado) throw RecepcionCambiada(Cambiada(*e, kAnulacion));
    if (e->tipo != 3) throw RecepcionCambiada(Cambiada(*e, kTipo));
    if (!e->PesadaEntrada()) throw RecepcionCambiada(Cambiada(*e, kPesadaEntrada));
    if (e->PesadaSalida()) throw RecepcionCambiada(Cambiada(*e, kPesadaSalida));
    // The codes and their names as stored now; a code whose row is gone shows an empty name.
    const auto c = TablaRecepciones::LeoNombrada(db, recepcion);
    if (!c) Comparacion::RefusoEliminado(Eliminada(e->numero));
    RecepcionSalidaSacos r;
    r.codigo = recepcion;
    r.numero = c->numero;
    r.fecha = DiaDeTexto(c->fecha);
    r.proveedor = c->proveedor;
    r.nombreProveedor = c->nombreProveedor;
    r.chofer = c->chofer;
    r.nombreChofer = c->nombreChofer;
    r.vehiculo = c->vehiculo;
    r.placas = c->placas;
    r.pesoEntrada = c->pesoInicial;
    for (const TablaRecepciones::ItemNombrado& i : TablaRecepciones::LeoItemsNombrados(db, recepcion, true)) r.items.push_back(ItemDe(i));
    return r;
}

double PesoEntradaEntero(double pesoEntrada) { return RedondeoPar(pesoEntrada); }
