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

ResultadoReplicacionFactura Replico(qint64 codigo, bool intercambio, qint64 facturaListada, const TablaVentas::FilaControl* leida) {
    QSqlDatabase db = Conexion(BD::Principal);
    Transaccion t(db);
    const auto fuente = TablaVentas::LeoControl(db, codigo);
    if (!fuente) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    const QString documento = (fuente->local ? QStringLiteral("La nota de entrega ") : QStringLiteral("La factura ")) +
                              NumeroDocumento(facturaListada > 0 ? facturaListada : fuente->factura);
    if (fuente->anulada) throw ErrorBD(documento + QStringLiteral(" fue anulada."));
    if (facturaListada > 0 && fuente->factura != facturaListada)
        throw ErrorBD(documento + QStringLiteral(" tiene ahora el número ") + NumeroDocumento(fuente->factura) + QStringLiteral("."));
    // The rest of what the list showed of the row, compared inside this transaction.
    if (leida) TablaVentas::ComprueboLista(db, *leida);

    // Every live row of the document (a split invoice has two, sharing
    // ModeloFactura), in code order: they move together.
    QVector<TablaVentas::FilaControl> filas;
    if (fuente->modelo > 0) filas = TablaVentas::FilasVivasDocumento(db, fuente->modelo);
    if (std::none_of(filas.cbegin(), filas.cend(), [codigo](const TablaVentas::FilaControl& f) { return f.codigo == codigo; }))
        filas = {*fuente};

    // The next free pair of its series, taken here.
    const bool local = fuente->local;
    ResultadoReplicacionFactura r;
    r.factura = Numeracion::TomoNumeroLibre(db, TablaVentas::Serie(local, false));
    r.control = Numeracion::TomoNumeroLibre(db, TablaVentas::Serie(local, true));

    for (const TablaVentas::FilaControl& fila : filas) {
        const qint64 copia = TablaVentas::InsertoCopia(db, fila.codigo, {Hoy(), r.factura, r.control, local});
        if (r.copia == 0) r.copia = copia;
        // The copies are one document of their own, so the prints that
        // select by ModeloFactura find them and never the rows of another.
        TablaVentas::AsignoModelo(db, copia, r.copia);

        if (intercambio) {
            TablaVentas::FijoNumeros(db, fila.codigo, r.factura, r.control, false);
            TablaVentas::FijoNumeros(db, copia, fila.factura, fila.control, true);
        }

        TablaVentasDetalles::CopioLineas(db, fila.codigo, copia);
    }
    t.Confirmar();
    Sesion.UltimoCodigo = static_cast<std::int32_t>(r.copia);
    return r;
}

}  // namespace

ResultadoReplicacionFactura ReplicoFactura(qint64 codigo, bool intercambio, qint64 facturaListada) {
    return Replico(codigo, intercambio, facturaListada, nullptr);
}

ResultadoReplicacionFactura ReplicoFactura(const TablaVentas::FilaControl& leida, bool intercambio) {
    return Replico(leida.codigo, intercambio, leida.factura, &leida);
}

void ComprueboFacturaListada(const TablaVentas::FilaControl& leida) {
    QSqlDatabase db = Conexion(BD::Principal);
    Transaccion t(db);
    TablaVentas::ComprueboLista(db, leida);
    t.Confirmar();
}
