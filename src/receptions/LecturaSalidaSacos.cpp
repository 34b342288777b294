#include "receptions/LecturaSalidaSacos.h"

#include "platform/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"


RecepciónSalidaSacos LeoRecepciónSalidaSacos(qint64 recepción) {
    const EstadoRecepción e = LeoEstadoRecepción(recepción);
    if (!e.existe || e.anulada || e.tipo != 3 || !e.pesadaEntrada || e.pesadaSalida)
        throw ErrorBD(MensajeRecepcion::Cambiada);
    QSqlDatabase db = ConexiónConjunta();
    // The codes and their names as stored now; a code whose row is gone shows an empty name.
    const auto c = TablaRecepciones::LeoNombrada(db, recepción);
    if (!c) throw ErrorBD(MensajeRecepcion::Cambiada);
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
