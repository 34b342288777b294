#include "invoicing/ReplicacionFacturas.h"

#include "platform/BaseDatos.h"
#include "tables/Numeracion.h"
#include "core/Sesion.h"
#include "tables/TablaVentas.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

namespace {

// Fields of the source row the copy takes unchanged, and the ones it gets anew.
const char* const kCopiadosVenta[] = {
    "Cliente", "ORD_COMP", "Alícuota", "Vendedor", "FormaPago", "Observación", "TipoMoneda", "Indicador", "FechaCancelación",
    "TotalEnLetras", "Cheque", "Descuento01", "Descuento02", "Descuento03", "Desc01", "Desc02", "Desc03", "NotaEntrega",
    "IVARetenido", "PorcRetIVA", "Comprobante", "Planilla", "Expediente", "DespachoAutorizado", "DespachoRealizado",
    "DespachoFecha", "Hora", "FechaElaboración", "FormaEnvío", "CampoTextoAdic01", "CampoTextoAdic02", "CampoTextoAdic03", "Grupo",
    "CampoTextoAdic04", "CampoTextoAdic05", "PlantillaAuxiliar", "MáquinaFiscal", "Usuario", "Cortesía", "Especial", "MontoEnDollar",
};

const char* const kCopiadosLínea[] = {
    "Producto", "Cantidad", "Precio", "CantidadDecimal", "Especificación", "Ordenar", "NoMostrarEnFactura", "Costo",
    "MarcaEspecial", "MarcaEspecial2", "MarcaEspecial3", "ComponenteDe", "Almacén", "DescuentoDetalle", "CódigoSincronización",
    "Serial", "TipoPrecio", "CódigoDetalle",
};

QVariant CeroSiVacío(const QVariant& v) { return v.isNull() ? QVariant(0) : v; }

QString Marcas(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

ResultadoReplicaciónFactura Replico(qint64 código, bool intercambio, qint64 facturaListada, const TablaVentas::FilaControl* leída) {
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    const auto fuente = Fila(db, QStringLiteral("SELECT * FROM Ventas WHERE Código = ?"), {código});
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
        filas = Filas(db, QStringLiteral("SELECT * FROM Ventas WHERE ModeloFactura = ? AND Anulada = 0 ORDER BY Código"), {modelo});
    if (std::none_of(filas.cbegin(), filas.cend(), [código](const QSqlRecord& f) { return f.value(0).toLongLong() == código; }))
        filas = {*fuente};

    // The next free pair of its series, taken here.
    const bool local = fuente->value(QStringLiteral("Local")).toLongLong() != 0;
    ResultadoReplicaciónFactura r;
    r.factura = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(local, false));
    r.control = Numeracion::TomoNúmeroLibre(db, TablaVentas::Serie(local, true));

    QStringList campos = {QStringLiteral("Fecha"), QStringLiteral("Factura"), QStringLiteral("Control"), QStringLiteral("Local"),
                          QStringLiteral("Cancelada"), QStringLiteral("Anulada"), QStringLiteral("PagadaEmpleado"),
                          QStringLiteral("ReciboComisión"), QStringLiteral("PagadaEmpleadoComisProd"),
                          QStringLiteral("ReciboComisiónComisProd"), QStringLiteral("CódigoSincronización"), QStringLiteral("Impresa"),
                          QStringLiteral("Imprimir")};
    for (const char* c : kCopiadosVenta) campos << QString::fromUtf8(c);
    const QString insertoVenta =
        QStringLiteral("INSERT INTO Ventas (%1) VALUES (%2)").arg(campos.join(QStringLiteral(", ")), Marcas(campos.size()));

    QStringList camposLínea = {QStringLiteral("Venta"), QStringLiteral("PorcentTerceros"), QStringLiteral("PrecioDollar")};
    for (const char* c : kCopiadosLínea) camposLínea << QString::fromUtf8(c);
    const QString insertoLínea = QStringLiteral("INSERT INTO VentasDetalles (%1) VALUES (%2)")
                                     .arg(camposLínea.join(QStringLiteral(", ")), Marcas(camposLínea.size()));

    for (const QSqlRecord& fila : filas) {
        const qint64 origen = fila.value(QStringLiteral("Código")).toLongLong();
        QVariantList valores = {TextoDía(Hoy()), r.factura, r.control, local ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (const char* c : kCopiadosVenta) valores << fila.value(QString::fromUtf8(c));
        const qint64 copia = Insertar(db, insertoVenta, valores);
        if (r.copia == 0) r.copia = copia;
        // The copies are one document of their own, so the prints that
        // select by ModeloFactura find them and never the rows of another.
        TablaVentas::AsignoModelo(db, copia, r.copia);

        if (intercambio) {
            TablaVentas::FijoNúmeros(db, origen, r.factura, r.control, false);
            TablaVentas::FijoNúmeros(db, copia, fila.value(QStringLiteral("Factura")), fila.value(QStringLiteral("Control")), true);
        }

        for (const QSqlRecord& l : Filas(db, QStringLiteral("SELECT * FROM VentasDetalles WHERE Venta = ? ORDER BY Código"), {origen})) {
            QVariantList v = {copia, CeroSiVacío(l.value(QStringLiteral("PorcentTerceros"))),
                              CeroSiVacío(l.value(QStringLiteral("PrecioDollar")))};
            for (const char* c : kCopiadosLínea) v << l.value(QString::fromUtf8(c));
            Ejecutar(db, insertoLínea, v);
        }
    }
    t.Confirmar();
    Sesión.ÚltimoCódigo = static_cast<std::int32_t>(r.copia);
    return r;
}

void MarcoSolo(qint64 código, const TablaVentas::FilaControl* leída) {
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    if (leída) TablaVentas::ComprueboLista(db, *leída);
    TablaVentas::LimpioIndicadorVista(db);
    TablaVentas::MarcoIndicadorFilaVista(db, código, true);
    t.Confirmar();
}

}  // namespace

ResultadoReplicaciónFactura ReplicoFactura(qint64 código, bool intercambio, qint64 facturaListada) {
    return Replico(código, intercambio, facturaListada, nullptr);
}

ResultadoReplicaciónFactura ReplicoFactura(const TablaVentas::FilaControl& leída, bool intercambio) {
    return Replico(leída.código, intercambio, leída.factura, &leída);
}

void MarcoSoloFactura(qint64 código) { MarcoSolo(código, nullptr); }

void MarcoSoloFactura(const TablaVentas::FilaControl& leída) { MarcoSolo(leída.código, &leída); }

void DesmarcoFactura(qint64 código) { TablaVentas::MarcoIndicadorFilaVista(Conexión(BD::Principal), código, false); }
