#include "receptions/LecturaSalidaSacos.h"

#include "platform/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QSqlRecord>

RecepciónSalidaSacos LeoRecepciónSalidaSacos(qint64 recepción) {
    const EstadoRecepción e = LeoEstadoRecepción(recepción);
    if (!e.existe || e.anulada || e.tipo != 3 || !e.pesadaEntrada || e.pesadaSalida)
        throw ErrorBD(MensajeRecepcion::Cambiada);
    QSqlDatabase db = ConexiónConjunta();
    // The codes and their names as stored now; a code whose row is gone shows an empty name.
    const auto c = Fila(db, QStringLiteral(
        "SELECT r.\"Número\", r.Fecha, r.Proveedor, pv.Nombre, r.Chofer, ch.Nombre, r.\"Vehículo\", ve.Placas, r.PesoInicial "
        "FROM modulo.Recepciones r "
        "LEFT JOIN main.Proveedores pv ON r.Proveedor > 0 AND pv.\"Código\" = r.Proveedor "
        "LEFT JOIN modulo.Choferes ch ON r.Chofer > 0 AND ch.\"Código\" = r.Chofer "
        "LEFT JOIN modulo.\"Vehículos\" ve ON r.\"Vehículo\" > 0 AND ve.\"Código\" = r.\"Vehículo\" "
        "WHERE r.\"Código\" = ?"),
        {recepción});
    if (!c) throw ErrorBD(MensajeRecepcion::Cambiada);
    RecepciónSalidaSacos r;
    r.código = recepción;
    r.número = c->value(0).toLongLong();
    r.fecha = DíaDeTexto(c->value(1).toString());
    r.proveedor = c->value(2).toLongLong();
    r.nombreProveedor = c->value(3).toString();
    r.chofer = c->value(4).toLongLong();
    r.nombreChofer = c->value(5).toString();
    r.vehículo = c->value(6).toLongLong();
    r.placas = c->value(7).toString();
    r.pesoEntrada = c->value(8).toDouble();
    const QVector<QSqlRecord> filas = Filas(db, QStringLiteral(
        "SELECT d.\"Código\", d.Producto, d.Cantidad, d.CantidadDecimal, p.\"Código\" AS xHallado, p.COD_PROD, p.Nombre "
        "FROM modulo.RecepcionesDetalle d LEFT JOIN main.Productos p ON p.\"Código\" = d.Producto "
        "WHERE d.Cantidad > 0 AND d.\"Recepción\" = ? ORDER BY d.\"Posición\", d.\"Código\""),
        {recepción});
    for (const QSqlRecord& f : filas) r.ítems.push_back(ÍtemDeFila(f));
    return r;
}

double PesoEntradaEntero(double pesoEntrada) { return RedondeoPar(pesoEntrada); }
