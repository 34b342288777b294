#include "invoicing/ReplicacionFacturas.h"

#include "platform/BaseDatos.h"
#include "tables/Numeracion.h"
#include "core/Sesion.h"
#include "tables/TablaVentas.h"
#include "tables/TablaVentasDetalles.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

namespace {

ResultadoReplicaciónFactura Replico(qint64 código, bool intercambio, qint64 facturaListada, const TablaVentas::FilaControl* leída) {
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    const auto fuente = TablaVentas::LeoRegistro(db, código);
    if (!fuente) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    const qint64 factura = fuente->value(QStringLiteral("Factura")).toLongLong();
    const QString documento = (fuente->value(QStringLiteral("Local")).toLongLong() != 0 ? QStringLiteral("La nota de entrega ")
                                                                                          : QStringLiteral("La factura ")) +
                              NúmeroDocumento(facturaListada > 0 ? facturaListada : factura);
    if (fuente->value(QStringLiteral("Anulada")).toLongLong() != 0) throw ErrorBD(documento + QStringLiteral(" fue anulada."));
    if (facturaListada > 0 && factura != facturaListada)
        throw ErrorBD(documento + QStringLiteral(" tiene ahora el número ") + NúmeroDocumento(factura) + QStringLiteral("."));
    // The rest of what the list showed of the row, compared inside this transaction.
    if (leída) TablaVentas::ComprueboLista(db, *leída);

    // Every live row of the document (a split invoice has two, sharing
    // ModeloFactura), in code order: they move together.
    QVector<QSqlRecord> filas;
    const qint64 modelo = fuente->value(QStringLiteral("ModeloFactura")).toLongLong();
    if (modelo > 0)
        filas = TablaVentas::RegistrosVivosDocumento(db, modelo);
    if (std::none_of(filas.cbegin(), filas.cend(), [código](const QSqlRecord& f) { return f.value(0).toLongLong() == código; }))
        filas = {*fuente};

    // The next free pair of its series, taken here.
    const bool local = fuente->value(QStringLiteral("Local")).toLongLong() != 0;
    ResultadoReplicaciónFactura r;
    r.factura = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(local, false));
    r.control = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(local, true));

    for (const QSqlRecord& fila : filas) {
        const qint64 origen = fila.value(QStringLiteral("Código")).toLongLong();
        const qint64 copia = TablaVentas::InsertoCopia(db, fila, {Hoy(), r.factura, r.control, local});
        if (r.copia == 0) r.copia = copia;
        // The copies are one document of their own, so the prints that
        // select by ModeloFactura find them and never the rows of another.
        TablaVentas::AsignoModelo(db, copia, r.copia);

        if (intercambio) {
            TablaVentas::FijoNúmeros(db, origen, r.factura, r.control, false);
            TablaVentas::FijoNúmeros(db, copia, fila.value(QStringLiteral("Factura")), fila.value(QStringLiteral("Control")), true);
        }

        TablaVentasDetalles::CopioLíneas(db, origen, copia);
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
