#include "invoicing/ReplicacionFacturas.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/Numeracion.h"
#include "core/Sesion.h"
#include "tables/TablaVentas.h"
#include "tables/TablaVentasDetalles.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <QStringList>

#include <algorithm>

namespace {

ResultadoReplicaciónFactura Replico(qint64 código, bool intercambio, qint64 facturaListada, const TablaVentas::FilaControl* leída) {
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    const auto fuente = TablaVentas::LeoControl(db, código);
    if (!fuente) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    const QString documento = (fuente->local ? QStringLiteral("La nota de entrega ") : QStringLiteral("La factura ")) +
                              NúmeroDocumento(facturaListada > 0 ? facturaListada : fuente->factura);
    if (fuente->anulada) throw ErrorBD(documento + QStringLiteral(" fue anulada."));
    if (facturaListada > 0 && fuente->factura != facturaListada)
        throw ErrorBD(documento + QStringLiteral(" tiene ahora el número ") + NúmeroDocumento(fuente->factura) + QStringLiteral("."));
    // The rest of what the list showed of the row, compared inside this transaction.
    if (leída) TablaVentas::ComprueboLista(db, *leída);

    // Every live row of the document (a split invoice has two, sharing
    // ModeloFactura), in code order: they move together.
    QVector<TablaVentas::FilaControl> filas;
    if (fuente->modelo > 0) filas = TablaVentas::FilasVivasDocumento(db, fuente->modelo);
    if (std::none_of(filas.cbegin(), filas.cend(), [código](const TablaVentas::FilaControl& f) { return f.código == código; }))
        filas = {*fuente};

    // The next free pair of its series, taken here.
    const bool local = fuente->local;
    ResultadoReplicaciónFactura r;
    r.factura = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(local, false));
    r.control = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(local, true));

    for (const TablaVentas::FilaControl& fila : filas) {
        const qint64 copia = TablaVentas::InsertoCopia(db, fila.código, {Hoy(), r.factura, r.control, local});
        if (r.copia == 0) r.copia = copia;
        // The copies are one document of their own, so the prints that
        // select by ModeloFactura find them and never the rows of another.
        TablaVentas::AsignoModelo(db, copia, r.copia);

        if (intercambio) {
            TablaVentas::FijoNúmeros(db, fila.código, r.factura, r.control, false);
            TablaVentas::FijoNúmeros(db, copia, fila.factura, fila.control, true);
        }

        TablaVentasDetalles::CopioLíneas(db, fila.código, copia);
    }
    t.Confirmar();
    Sesión.ÚltimoCódigo = static_cast<std::int32_t>(r.copia);
    return r;
}

}  // namespace

ResultadoReplicaciónFactura ReplicoFactura(qint64 código, bool intercambio, qint64 facturaListada) {
    return Replico(código, intercambio, facturaListada, nullptr);
}

ResultadoReplicaciónFactura ReplicoFactura(const TablaVentas::FilaControl& leída, bool intercambio) {
    return Replico(leída.código, intercambio, leída.factura, &leída);
}

void ComprueboFacturaListada(const TablaVentas::FilaControl& leída) {
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    TablaVentas::ComprueboLista(db, leída);
    t.Confirmar();
}
