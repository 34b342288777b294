#include "reports/PreparoPeriodo.h"

#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "reports/Preparacion.h"

#include <cmath>

namespace {

const QString kTabla = QStringLiteral("UsosMúltiples");

bool Sí(const QVariant& v) { return v.toLongLong() != 0; }

// The lookup tables of one run.
struct Búsquedas {
    QHash<qint64, QSqlRecord> partes;     // clients or suppliers
    QHash<qint64, QSqlRecord> vendedores;
    QHash<qint64, QSqlRecord> productos;
    QHash<qint64, QSqlRecord> choferes;
    QHash<qint64, QSqlRecord> vehículos;
};

const QSqlRecord* Busco(const QHash<qint64, QSqlRecord>& tabla, const QVariant& código) {
    if (código.isNull()) return nullptr;
    auto it = tabla.constFind(código.toLongLong());
    return it == tabla.constEnd() ? nullptr : &*it;
}

QVariant Campo(const QSqlRecord* r, const char* campo) {
    return r ? TextoDeValor(r->value(QString::fromUtf8(campo))) : QVariant();
}

// The columns every row of a run carries.
FilaUsos NuevaFila(const QDate& desde, const QDate& hasta, int cuenta, const QString& hora) {
    FilaUsos f;
    f.Fijo(QStringLiteral("Código"), Sesión.ÚltimoCódigo);
    f.Fijo(QStringLiteral("Inicio"), TextoDía(desde));
    f.Fijo(QStringLiteral("Final"), TextoDía(hasta));
    f.Fijo(QStringLiteral("Cuenta"), cuenta);
    f.Fijo(QStringLiteral("EncabezadoTexto10"), hora);
    return f;
}

// Client (with its CNA mark) or supplier columns.
void FijoParte(FilaUsos& f, const QSqlRecord* p, const char* campoCódigo, bool conCNA) {
    f.Fijo(QStringLiteral("CampoTexto04"), Campo(p, "Nombre"));
    f.Fijo(QStringLiteral("CampoTexto05"), Campo(p, campoCódigo));
    f.Fijo(QStringLiteral("CampoTexto06"), Campo(p, "RIF"));
    f.Fijo(QStringLiteral("CampoTexto07"), Campo(p, "Dirección"));
    if (conCNA && p && Sí(p->value(QStringLiteral("Inactivo")))) f.Fijo(QStringLiteral("CampoTexto08"), QStringLiteral("CNA"));
}

void FijoProducto(FilaUsos& f, const QSqlRecord* p) {
    if (!p) return;
    f.Fijo(QStringLiteral("CampoTexto10"), Campo(p, "COD_PROD"));
    f.Fijo(QStringLiteral("CampoTexto11"), Campo(p, "Nombre"));
    f.Fijo(QStringLiteral("Doble09"), p->value(QStringLiteral("TamañoLote")));
}

void FijoChoferVehículo(FilaUsos& f, const Búsquedas& b, const QVariant& chofer, const QVariant& vehículo) {
    if (HayCódigo(chofer))
        if (const QSqlRecord* c = Busco(b.choferes, chofer)) {
            f.Fijo(QStringLiteral("CampoTextoEsp01"), Campo(c, "Nombre"));
            f.Fijo(QStringLiteral("CampoTextoEsp02"), Campo(c, "Cédula"));
        }
    if (HayCódigo(vehículo))
        if (const QSqlRecord* v = Busco(b.vehículos, vehículo)) {
            f.Fijo(QStringLiteral("CampoTextoEsp03"), Campo(v, "Placas"));
            f.Fijo(QStringLiteral("CampoTextoEsp04"), Campo(v, "Tipo"));
            f.Fijo(QStringLiteral("CampoTextoEsp05"), Campo(v, "Marca"));
            f.Fijo(QStringLiteral("CampoTextoEsp06"), Campo(v, "Modelo"));
            f.Fijo(QStringLiteral("CampoTextoEsp07"), Campo(v, "Año"));
            f.Fijo(QStringLiteral("CampoTextoEsp08"), Campo(v, "Color"));
            f.Fijo(QStringLiteral("CampoTextoEsp09"), Campo(v, "Capacidad"));
        }
}

Búsquedas LeoBúsquedas(bool proveedores, bool conChoferVehículo) {
    QSqlDatabase principal = Conexión(BD::Principal);
    Búsquedas b;
    if (proveedores) {
        b.partes = TablaPorCódigo(principal, QStringLiteral("Proveedores"));
    } else {
        b.partes = TablaPorCódigo(principal, QStringLiteral("Clientes"));
        b.vendedores = TablaPorCódigo(principal, QStringLiteral("Vendedor"));
    }
    b.productos = TablaPorCódigo(principal, QStringLiteral("Productos"));
    if (conChoferVehículo) {
        QSqlDatabase módulo = Conexión(BD::Módulo);
        b.choferes = TablaPorCódigo(módulo, QStringLiteral("Choferes"));
        b.vehículos = TablaPorCódigo(módulo, QStringLiteral("Vehículos"));
    }
    return b;
}

// The order lines of the period: the order's fields with the line's under
// names of their own. `condición` is one of the program's fixed texts.
QVector<QSqlRecord> LíneasPedidos(const QDate& desde, const QDate& hasta, const QString& condición, int ámbito) {
    return Filas(Conexión(BD::Módulo),
                 QStringLiteral("SELECT p.*, d.Cantidad AS LíneaCantidad, d.CantidadDecimal AS LíneaKilos, "
                                "d.Producto AS LíneaProducto, d.Código AS CódigoPedidoDetalle, d.CódigoVenta AS LíneaVenta "
                                "FROM PedidoClienteDetalle d JOIN PedidoCliente p ON d.Pedido = p.Código "
                                "WHERE %1%2 AND p.Fecha >= ? AND p.Fecha < ? ORDER BY p.Número, p.Código, d.Código")
                     .arg(condición, CondiciónSerie(ámbito, QStringLiteral("p.Local"))),
                 {TextoDía(desde), TextoDía(hasta.addDays(1))});
}

QString CondiciónPedidos(int tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("p.Anulado = 0");
    case 3: return QStringLiteral("p.Facturado <> 0 AND p.Pesado <> 0 AND p.Anulado = 0");
    default: return QStringLiteral("p.Pesado <> 0 AND p.Anulado = 0");
    }
}

// The columns an order line gives (order and dispatch staging).
void FijoLínea(FilaUsos& f, const QSqlRecord& l, const Búsquedas& b, bool conChoferVehículo) {
    f.Fijo(QStringLiteral("Fecha"), l.value(QStringLiteral("Fecha")));
    f.Fijo(QStringLiteral("Lógico"), Sí(l.value(QStringLiteral("Pesado"))) ? 1 : 0);
    f.Fijo(QStringLiteral("CampoTexto03"),
           NúmeroDocumento(l.value(QStringLiteral("Número")).toLongLong(), Sí(l.value(QStringLiteral("Local")))));
    const QVariant cliente = l.value(QStringLiteral("Cliente"));
    FijoParte(f, Busco(b.partes, cliente), "COD_CLI", true);
    const QSqlRecord* vendedor = Busco(b.vendedores, l.value(QStringLiteral("Vendedor")));
    f.Fijo(QStringLiteral("EncabezadoTexto09"), Campo(vendedor, "Nombre"));
    f.Fijo(QStringLiteral("EncabezadoTexto06"), Campo(vendedor, "COD_VEND"));
    f.Fijo(QStringLiteral("Doble01"), l.value(QStringLiteral("LíneaCantidad")));
    f.Fijo(QStringLiteral("Doble02"), l.value(QStringLiteral("LíneaKilos")));
    FijoProducto(f, Busco(b.productos, l.value(QStringLiteral("LíneaProducto"))));
    if (conChoferVehículo) FijoChoferVehículo(f, b, l.value(QStringLiteral("Chofer")), l.value(QStringLiteral("Vehiculo")));
}

void Escribo(const QString& reporte, const QVector<FilaUsos>& filas, const AvanceStaging& avance) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    EscriboFilasUsos(db, kTabla, reporte, filas, avance);
    t.Confirmar();
}

}  // namespace

void PreparoPedidosPeriodo(const QDate& desde, const QDate& hasta, bool pendientes, const QString& reporte, int tipo,
                           int conChoferVehículo, int ámbito, const AvanceStaging& avance) {
    QString condición = CondiciónPedidos(tipo);
    if (pendientes) condición += QStringLiteral(" AND p.Pesado = 0");
    const QVector<QSqlRecord> líneas = LíneasPedidos(desde, hasta, condición, ámbito);
    QVector<FilaUsos> filas;
    if (!líneas.isEmpty()) {
        const bool conCV = conChoferVehículo == 1;
        const Búsquedas b = LeoBúsquedas(false, conCV);
        int cuenta = 0;
        for (const QSqlRecord& l : líneas) {
            FilaUsos f = NuevaFila(desde, hasta, ++cuenta, HoraDeStaging());
            FijoLínea(f, l, b, conCV);
            f.Fijo(QStringLiteral("CampoTextoEsp30"), HoraDeStaging());
            filas << f;
        }
    }
    Escribo(reporte, filas, avance);
}

void PreparoDespachoPeriodo(const QDate& desde, const QDate& hasta, bool, const QString& reporte, int,
                            int conChoferVehículo, int ámbito, const AvanceStaging& avance) {
    // `Tipo` 1 and 2 act alike: the lines of the weighed orders of the period.
    const QVector<QSqlRecord> líneas = LíneasPedidos(desde, hasta, CondiciónPedidos(1), ámbito);
    QVector<FilaUsos> filas;
    if (!líneas.isEmpty()) {
        const bool conCV = conChoferVehículo == 1;
        const Búsquedas b = LeoBúsquedas(false, conCV);
        QHash<qint64, int> porLínea;
        for (int i = 0; i < líneas.size(); ++i) {
            const qint64 c = líneas[i].value(QStringLiteral("CódigoPedidoDetalle")).toLongLong();
            if (!porLínea.contains(c)) porLínea.insert(c, i);
        }
        const QVector<QSqlRecord> tickets =
            Filas(Conexión(BD::Módulo),
                  QStringLiteral("SELECT * FROM TicketRomana WHERE Anulado = 0 AND Pedido > 0 AND Fecha >= ? AND Fecha < ?%1 "
                                 "ORDER BY Código")
                      .arg(CondiciónSerie(ámbito)),
                  {TextoDía(desde), TextoDía(hasta.addDays(1))});
        QHash<qint64, QSqlRecord> facturas;
        for (const QSqlRecord& v : Filas(Conexión(BD::Principal),
                                         QStringLiteral("SELECT Código, Factura FROM Ventas WHERE Fecha >= ? AND Fecha < ?%1 ORDER BY Código")
                                             .arg(CondiciónSerie(ámbito)),
                                         {TextoDía(desde), TextoDía(hasta.addDays(1))}))
            facturas.insert(v.value(0).toLongLong(), v);
        int cuenta = 0;
        for (const QSqlRecord& t : tickets) {
            ++cuenta;
            auto it = porLínea.constFind(t.value(QStringLiteral("PedidoDetalle")).toLongLong());
            if (it == porLínea.constEnd()) continue;
            const QSqlRecord& l = líneas[*it];
            FilaUsos f = NuevaFila(desde, hasta, cuenta, HoraDeStaging());
            FijoLínea(f, l, b, conCV);
            f.Fijo(QStringLiteral("Doble04"), t.value(QStringLiteral("PesoFinal")).toDouble() - t.value(QStringLiteral("PesoInicial")).toDouble());
            f.Fijo(QStringLiteral("EncabezadoTexto08"), NúmeroDocumento(t.value(QStringLiteral("Número")).toLongLong()));
            const QVariant venta = l.value(QStringLiteral("LíneaVenta"));
            if (HayCódigo(venta))
                if (const QSqlRecord* v = Busco(facturas, venta))
                    f.Fijo(QStringLiteral("EncabezadoTexto07"), NúmeroDocumento(v->value(QStringLiteral("Factura")).toLongLong()));
            f.Fijo(QStringLiteral("CampoTextoEsp30"), HoraDeStaging());
            filas << f;
        }
    }
    Escribo(reporte, filas, avance);
}

void PreparoRecepcionesPeriodo(const QDate& desde, const QDate& hasta, bool, const QString& reporte, int tipo,
                               int conChoferVehículo, int ámbito, const AvanceStaging& avance) {
    const QVector<QSqlRecord> recepciones =
        Filas(Conexión(BD::Módulo),
              QStringLiteral("SELECT r.*, d.Código AS CódigoPedidoDetalle "
                             "FROM Recepciones r LEFT JOIN RecepcionesDetalle d ON d.Recepción = r.Código "
                             "WHERE r.PesoFinal > 0 AND r.Tipo = 1 AND r.Anulado = 0 AND r.Fecha >= ? AND r.Fecha < ? "
                             "ORDER BY r.Número, r.Código, d.Código"),
              {TextoDía(desde), TextoDía(hasta.addDays(1))});
    QVector<FilaUsos> filas;
    if (!recepciones.isEmpty()) {
        const bool conCV = conChoferVehículo == 1;
        const Búsquedas b = LeoBúsquedas(true, conCV);
        // The first ticket of each reception and of each item line.
        QHash<qint64, QSqlRecord> porRecepción, porDetalle;
        if (tipo == 1)
            for (const QSqlRecord& t : Filas(Conexión(BD::Módulo),
                                             QStringLiteral("SELECT * FROM TicketRomana WHERE Recepción > 0 AND Fecha >= ? AND Fecha < ?%1 "
                                                            "ORDER BY Código")
                                                 .arg(CondiciónSerie(ámbito)),
                                             {TextoDía(desde), TextoDía(hasta.addDays(1))})) {
                const qint64 r = t.value(QStringLiteral("Recepción")).toLongLong();
                const qint64 d = t.value(QStringLiteral("RecepciónDetalle")).toLongLong();
                if (!porRecepción.contains(r)) porRecepción.insert(r, t);
                if (!porDetalle.contains(d)) porDetalle.insert(d, t);
            }
        int cuenta = 0;
        for (const QSqlRecord& r : recepciones) {
            FilaUsos f = NuevaFila(desde, hasta, ++cuenta, HoraDeStaging());
            f.Fijo(QStringLiteral("Fecha"), r.value(QStringLiteral("Fecha")));
            f.Fijo(QStringLiteral("Lógico"), 0);
            f.Fijo(QStringLiteral("CampoTexto03"), NúmeroDocumento(r.value(QStringLiteral("Número")).toLongLong()));
            FijoParte(f, Busco(b.partes, r.value(QStringLiteral("Proveedor"))), "COD_PROV", tipo != 1);
            f.Fijo(QStringLiteral("Doble01"), r.value(QStringLiteral("Unidades")));
            f.Fijo(QStringLiteral("Doble02"), r.value(QStringLiteral("PesoInicial")).toDouble() - r.value(QStringLiteral("PesoFinal")).toDouble());
            f.Fijo(QStringLiteral("Doble05"), r.value(QStringLiteral("PesoExt")));
            if (tipo == 1) {
                const QVariant detalle = r.value(QStringLiteral("CódigoPedidoDetalle"));
                const QSqlRecord* t = detalle.isNull() ? Busco(porRecepción, r.value(QStringLiteral("Código"))) : Busco(porDetalle, detalle);
                if (t) {
                    f.Fijo(QStringLiteral("Doble04"),
                           std::fabs(t->value(QStringLiteral("PesoFinal")).toDouble() - t->value(QStringLiteral("PesoInicial")).toDouble()));
                    f.Fijo(QStringLiteral("EncabezadoTexto08"), NúmeroDocumento(t->value(QStringLiteral("Número")).toLongLong()));
                    const QVariant producto = t->value(QStringLiteral("Producto"));
                    if (producto.toLongLong() > 0) FijoProducto(f, Busco(b.productos, producto));
                }
            }
            if (conCV) FijoChoferVehículo(f, b, r.value(QStringLiteral("Chofer")), r.value(QStringLiteral("Vehículo")));
            filas << f;
        }
    }
    Escribo(reporte, filas, avance);
}
