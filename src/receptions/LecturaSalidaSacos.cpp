#include "receptions/LecturaSalidaSacos.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"


RecepciónSalidaSacos LeoRecepciónSalidaSacos(qint64 recepción) {
    QSqlDatabase db = ConexiónConjunta();
    using namespace MensajeRecepcion;
    const auto e = TablaRecepciones::LeoFila(db, kEsquemaMódulo, recepción);
    if (!e) Comparacion::RefusoEliminado(Eliminada(0));
    if (e->anulado) throw RecepciónCambiada(Cambiada(*e, kAnulación));
    if (e->tipo != 3) throw RecepciónCambiada(Cambiada(*e, kTipo));
    if (!e->PesadaEntrada()) throw RecepciónCambiada(Cambiada(*e, kPesadaEntrada));
    if (e->PesadaSalida()) throw RecepciónCambiada(Cambiada(*e, kPesadaSalida));
    // The codes and their names as stored now; a code whose row is gone shows an empty name.
    const auto c = TablaRecepciones::LeoNombrada(db, recepción);
    if (!c) Comparacion::RefusoEliminado(Eliminada(e->número));
    RecepciónSalidaSacos r;
    r.código = recepción;
    r.número = c->número;
    r.fecha = DíaDeTexto(c->fecha);
    r.proveedor = c->proveedor;
    r.nombreProveedor = c->nombreProveedor;
    r.chofer = c->chofer;
    r.nombreChofer = c->nombreChofer;
    r.vehículo = c->vehículo;
    r.placas = c->placas;
    r.pesoEntrada = c->pesoInicial;
    for (const TablaRecepciones::ÍtemNombrado& i : TablaRecepciones::LeoÍtemsNombrados(db, recepción, true)) r.ítems.push_back(ÍtemDe(i));
    return r;
}

double PesoEntradaEntero(double pesoEntrada) { return RedondeoPar(pesoEntrada); }
