#include "receivables/ImpresionCobranza.h"

#include "core/BaseDatos.h"
#include "platform/Reloj.h"

#include <QSqlRecord>

QString NombreUsuario(qint64 usuario) {
    return Valor(Conexión(BD::Principal), QStringLiteral("SELECT Nombre FROM Usuarios WHERE Código = ?"), {usuario}, QString()).toString();
}

std::optional<ReciboAbono> ReciboDeAbono(qint64 código) {
    const auto f = Fila(Conexión(BD::Principal), QStringLiteral("SELECT Código, Usuario, AbonoPrincipal FROM AbonosVenta WHERE Código = ?"),
                        {código});
    if (!f) return std::nullopt;
    ReciboAbono r;
    r.usuario = NombreUsuario(f->value(1).toLongLong());
    const qint64 principal = f->value(2).toLongLong();
    r.porPrincipal = principal != 0;
    r.clave = r.porPrincipal ? principal : código;
    return r;
}

std::optional<ReciboAbono> ReciboDeAbonoNota(qint64 código) {
    QSqlDatabase db = Conexión(BD::Principal);
    const auto f = Fila(db, QStringLiteral("SELECT Usuario, AbonoPrincipal FROM AbonoNotaDébitoVenta WHERE Código = ?"), {código});
    if (!f) return std::nullopt;
    const qint64 principal = f->value(1).toLongLong();
    if (principal == 0) return std::nullopt;
    if (Valor(db, QStringLiteral("SELECT count(*) FROM AbonosVenta WHERE AbonoPrincipal = ?"), {principal}, 0).toLongLong() == 0)
        return std::nullopt;
    ReciboAbono r;
    r.usuario = NombreUsuario(f->value(0).toLongLong());
    r.porPrincipal = true;
    r.clave = principal;
    return r;
}

std::optional<ReciboAbonoPrevio> DatosReciboAbonoPrevio(qint64 código, qint64 cliente) {
    QSqlDatabase db = Conexión(BD::Principal);
    // A prior payment recorded without its name shows its client's.
    const auto a = Fila(db, QStringLiteral("SELECT a.Código, ifnull(nullif(trim(a.Nombre), ''), c.Nombre), a.Fecha, a.Monto, a.Descripción, "
                                           "a.Usuario FROM AbonoPrevioVenta a LEFT JOIN Clientes c ON c.Código = a.Cliente "
                                           "WHERE a.Código = ?"),
                        {código});
    if (!a) return std::nullopt;
    ReciboAbonoPrevio r;
    r.código = a->value(0).toInt();
    r.nombre = a->value(1).toString();
    r.fecha = DíaDeTexto(a->value(2).toString());
    r.monto = a->value(3).toDouble();
    r.descripción = a->value(4).toString();
    r.usuario = NombreUsuario(a->value(5).toLongLong());
    if (const auto c = Fila(db, QStringLiteral("SELECT RIF, Dirección FROM Clientes WHERE Código = ?"), {cliente})) {
        r.rif = c->value(0).toString();
        r.dirección = c->value(1).toString();
    }
    return r;
}

std::int32_t PedidoDeNúmero(const QString& textoPedido) {
    const QString t = textoPedido.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n == 0) return 0;
    // A "-" in front names the local series; the number is the same in both.
    return Valor(Conexión(BD::Módulo), QStringLiteral("SELECT Código FROM PedidoCliente WHERE Número = ? AND Local = ? ORDER BY Código DESC"),
                 {qAbs(n), n < 0 ? 1 : 0}, 0)
        .toInt();
}
