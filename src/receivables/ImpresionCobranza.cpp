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
    return TablaUsuarios::LeoNombre(Conexion(BD::Principal), usuario).value_or(QVariant()).toString();
}

namespace {

const QString kVistaRecibo = QStringLiteral("Reporte Recibo Abono");

}  // namespace

QVector<PartePago> PartesDelPago(qint64 codigo, bool deNota) {
    QSqlDatabase db = Conexion(BD::Principal);
    const auto f = TablaAbonosVenta::LeoPago(db, deNota, codigo);
    if (!f) return {};
    if (f->principal == 0) return {{deNota, codigo}};
    QVector<PartePago> r;
    for (const auto& [nota, parte] : TablaAbonosVenta::LineasDelPago(db, deNota, codigo)) r.push_back({nota, parte});
    return r;
}

QString ReciboAbono::Seleccion() const {
    const QString v = QStringLiteral("{") + kVistaRecibo + QLatin1Char('.');
    QStringList cuales;
    for (const PartePago& p : partes)
        cuales << QStringLiteral("(%1Tipo}='%2' and %1Código}=%3)").arg(v, p.deNota ? QStringLiteral("D") : QStringLiteral("F")).arg(p.codigo);
    const QString partesTexto = cuales.size() == 1 ? cuales.first() : QLatin1Char('(') + cuales.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // The payment number first: the view's two tables are looked up by it.
    return principal != 0 ? v + QStringLiteral("AbonoPrincipal}=") + QString::number(principal) + QStringLiteral(" and ") + partesTexto
                          : partesTexto;
}

std::optional<ReciboAbono> ReciboDeParte(qint64 codigo, bool deNota) {
    QSqlDatabase db = Conexion(BD::Principal);
    // The payment, its user, its lines and the view's count of them read in
    // one state of the file.
    TramoLectura lectura(db);
    const auto f = TablaAbonosVenta::LeoPago(db, deNota, codigo);
    if (!f) return std::nullopt;
    ReciboAbono r;
    r.usuario = NombreUsuario(f->usuario);
    r.principal = f->principal;
    r.partes = PartesDelPago(codigo, deNota);
    if (r.partes.isEmpty()) return std::nullopt;
    // The receipt shows what its view gives for the selection: a view that
    // leaves lines out would print a short or blank receipt.
    const CondicionSQL c = TraduzcoFormula(r.Seleccion(), kVistaRecibo, Columnas(db, kVistaRecibo));
    const int vistas = TablaAbonosVenta::CuentoFilasRecibo(db, kVistaRecibo, c.sql, c.valores);
    if (vistas != r.partes.size())
        throw ErrorBD(QStringLiteral("La consulta \"%1\" muestra %2 de las %3 partes del abono %4: el recibo no se imprime.")
                          .arg(kVistaRecibo)
                          .arg(vistas)
                          .arg(r.partes.size())
                          .arg(r.principal != 0 ? r.principal : codigo));
    return r;
}

std::optional<ReciboAbonoPrevio> DatosReciboAbonoPrevio(qint64 codigo, qint64 cliente) {
    QSqlDatabase db = Conexion(BD::Principal);
    // The payment, its user and its client's RIF and address read in one
    // state of the file.
    TramoLectura lectura(db);
    // A prior payment recorded without its name shows its client's.
    const auto a = TablaAbonoPrevioVenta::LeoRecibo(db, codigo);
    if (!a) return std::nullopt;
    ReciboAbonoPrevio r;
    r.codigo = static_cast<std::int32_t>(a->codigo);
    r.nombre = a->nombre;
    r.fecha = DiaDeTexto(a->fecha);
    // The stored amount rounded once to the cent; one that is not an amount
    // (the ledger names it and does not list it) is not printed as another.
    if (!a->monto)
        throw ErrorBD(QStringLiteral("El abono previo %1 tiene un monto guardado que no es un número válido o pasa del máximo.").arg(codigo));
    r.monto = *a->monto;
    r.descripcion = a->descripcion;
    r.usuario = NombreUsuario(a->usuario);
    if (const auto c = TablaMaestros::LeoRifDireccionCliente(db, cliente)) {
        r.rif = c->rif;
        r.direccion = c->direccion;
    }
    return r;
}

std::int32_t PedidoDeNumero(const QString& textoPedido) {
    const QString t = textoPedido.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n == 0) return 0;
    // A "-" in front names the local series; the number is the same in both.
    return static_cast<std::int32_t>(TablaPedidoCliente::CodigoDeNumero(Conexion(BD::Modulo), qAbs(n), n < 0));
}
