#include "receivables/ImpresionCobranza.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/reportes/FormulaSeleccion.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaAbonoPrevioVenta.h"
#include "tables/TablaAbonosVenta.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaUsuarios.h"

QString NombreUsuario(qint64 usuario) {
    return TablaUsuarios::LeoNombre(Conexión(BD::Principal), usuario).value_or(QVariant()).toString();
}

namespace {

const QString kVistaRecibo = QStringLiteral("Reporte Recibo Abono");

}  // namespace

QVector<PartePago> PartesDelPago(qint64 código, bool deNota) {
    QSqlDatabase db = Conexión(BD::Principal);
    const auto f = TablaAbonosVenta::LeoPago(db, deNota, código);
    if (!f) return {};
    if (f->principal == 0) return {{deNota, código}};
    QVector<PartePago> r;
    for (const auto& [nota, parte] : TablaAbonosVenta::LíneasDelPago(db, deNota, código)) r.push_back({nota, parte});
    return r;
}

QString ReciboAbono::Selección() const {
    const QString v = QStringLiteral("{") + kVistaRecibo + QLatin1Char('.');
    QStringList cuáles;
    for (const PartePago& p : partes)
        cuáles << QStringLiteral("(%1Tipo}='%2' and %1Código}=%3)").arg(v, p.deNota ? QStringLiteral("D") : QStringLiteral("F")).arg(p.código);
    const QString partesTexto = cuáles.size() == 1 ? cuáles.first() : QLatin1Char('(') + cuáles.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // The payment number first: the view's two tables are looked up by it.
    return principal != 0 ? v + QStringLiteral("AbonoPrincipal}=") + QString::number(principal) + QStringLiteral(" and ") + partesTexto
                          : partesTexto;
}

std::optional<ReciboAbono> ReciboDeParte(qint64 código, bool deNota) {
    QSqlDatabase db = Conexión(BD::Principal);
    const auto f = TablaAbonosVenta::LeoPago(db, deNota, código);
    if (!f) return std::nullopt;
    ReciboAbono r;
    r.usuario = NombreUsuario(f->usuario);
    r.principal = f->principal;
    r.partes = PartesDelPago(código, deNota);
    if (r.partes.isEmpty()) return std::nullopt;
    // The receipt shows what its view gives for the selection: a view that
    // leaves lines out would print a short or blank receipt.
    const CondiciónSQL c = TraduzcoFórmula(r.Selección(), kVistaRecibo, Columnas(db, kVistaRecibo));
    const int vistas = TablaAbonosVenta::CuentoFilasRecibo(db, kVistaRecibo, c.sql, c.valores);
    if (vistas != r.partes.size())
        throw ErrorBD(QStringLiteral("La consulta \"%1\" muestra %2 de las %3 partes del abono %4: el recibo no se imprime.")
                          .arg(kVistaRecibo)
                          .arg(vistas)
                          .arg(r.partes.size())
                          .arg(r.principal != 0 ? r.principal : código));
    return r;
}

std::optional<ReciboAbonoPrevio> DatosReciboAbonoPrevio(qint64 código, qint64 cliente) {
    QSqlDatabase db = Conexión(BD::Principal);
    // A prior payment recorded without its name shows its client's.
    const auto a = TablaAbonoPrevioVenta::LeoRecibo(db, código);
    if (!a) return std::nullopt;
    ReciboAbonoPrevio r;
    r.código = static_cast<std::int32_t>(a->código);
    r.nombre = a->nombre;
    r.fecha = DíaDeTexto(a->fecha);
    // The stored amount rounded once to the cent; one that is not an amount
    // (the ledger names it and does not list it) is not printed as another.
    if (!a->monto)
        throw ErrorBD(QStringLiteral("El abono previo %1 tiene un monto guardado que no es un número válido o pasa del máximo.").arg(código));
    r.monto = *a->monto;
    r.descripción = a->descripción;
    r.usuario = NombreUsuario(a->usuario);
    if (const auto c = TablaMaestros::LeoRifDirecciónCliente(db, cliente)) {
        r.rif = c->rif;
        r.dirección = c->dirección;
    }
    return r;
}

std::int32_t PedidoDeNúmero(const QString& textoPedido) {
    const QString t = textoPedido.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n == 0) return 0;
    // A "-" in front names the local series; the number is the same in both.
    return static_cast<std::int32_t>(TablaPedidoCliente::CódigoDeNúmero(Conexión(BD::Módulo), qAbs(n), n < 0));
}
