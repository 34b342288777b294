#include "invoicing/ReplicacionFacturas.h"

#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/Reloj.h"

#include <QSqlRecord>
#include <QStringList>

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

}  // namespace

ResultadoReplicaciónFactura ReplicoFactura(qint64 código, bool intercambio) {
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    const auto fuente = Fila(db, QStringLiteral("SELECT * FROM Ventas WHERE Código = ?"), {código});
    if (!fuente) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    if (fuente->value(QStringLiteral("Anulada")).toLongLong() != 0) throw ErrorBD(QStringLiteral("La factura fue anulada."));

    // The next pair of its series, read and advanced here.
    const bool local = fuente->value(QStringLiteral("Local")).toLongLong() != 0;
    const QString número = local ? QStringLiteral("NúmeroLocalFactura") : QStringLiteral("NúmeroGeneralFactura");
    const QString control = número + QStringLiteral("Control");
    const auto ajustes = Fila(db, QStringLiteral("SELECT %1, %2 FROM Configuración LIMIT 1").arg(número, control));
    if (!ajustes) throw ErrorBD(QStringLiteral("No se encontró la configuración."));
    ResultadoReplicaciónFactura r;
    r.factura = ajustes->value(0).toLongLong() + 1;
    r.control = ajustes->value(1).toLongLong() + 1;
    Ejecutar(db, QStringLiteral("UPDATE Configuración SET %1 = %1 + 1, %2 = %2 + 1").arg(número, control));

    QStringList campos = {QStringLiteral("Fecha"), QStringLiteral("Factura"), QStringLiteral("Control"), QStringLiteral("Local"),
                          QStringLiteral("Cancelada"), QStringLiteral("Anulada"), QStringLiteral("PagadaEmpleado"),
                          QStringLiteral("ReciboComisión"), QStringLiteral("PagadaEmpleadoComisProd"),
                          QStringLiteral("ReciboComisiónComisProd"), QStringLiteral("CódigoSincronización"), QStringLiteral("Impresa"),
                          QStringLiteral("Imprimir")};
    QVariantList valores = {TextoDía(Hoy()), r.factura, r.control, local ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const char* c : kCopiadosVenta) {
        campos << QString::fromUtf8(c);
        valores << fuente->value(QString::fromUtf8(c));
    }
    r.copia = Insertar(db, QStringLiteral("INSERT INTO Ventas (%1) VALUES (%2)").arg(campos.join(QStringLiteral(", ")), Marcas(campos.size())),
                       valores);
    // The copy is a document of its own, so the prints that select by
    // ModeloFactura find it and never the rows of another.
    Ejecutar(db, QStringLiteral("UPDATE Ventas SET ModeloFactura = Código WHERE Código = ?"), {r.copia});

    if (intercambio) {
        Ejecutar(db, QStringLiteral("UPDATE Ventas SET Factura = ?, Control = ?, Anulada = 0 WHERE Código = ?"),
                 {r.factura, r.control, código});
        Ejecutar(db, QStringLiteral("UPDATE Ventas SET Factura = ?, Control = ?, Anulada = 1 WHERE Código = ?"),
                 {fuente->value(QStringLiteral("Factura")), fuente->value(QStringLiteral("Control")), r.copia});
    }

    QStringList camposLínea = {QStringLiteral("Venta"), QStringLiteral("PorcentTerceros"), QStringLiteral("PrecioDollar")};
    for (const char* c : kCopiadosLínea) camposLínea << QString::fromUtf8(c);
    const QString insertoLínea = QStringLiteral("INSERT INTO VentasDetalles (%1) VALUES (%2)")
                                     .arg(camposLínea.join(QStringLiteral(", ")), Marcas(camposLínea.size()));
    for (const QSqlRecord& l : Filas(db, QStringLiteral("SELECT * FROM VentasDetalles WHERE Venta = ? ORDER BY Código"), {código})) {
        QVariantList v = {r.copia, CeroSiVacío(l.value(QStringLiteral("PorcentTerceros"))),
                          CeroSiVacío(l.value(QStringLiteral("PrecioDollar")))};
        for (const char* c : kCopiadosLínea) v << l.value(QString::fromUtf8(c));
        Ejecutar(db, insertoLínea, v);
    }
    t.Confirmar();
    Sesión.ÚltimoCódigo = static_cast<std::int32_t>(r.copia);
    return r;
}
