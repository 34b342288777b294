#include "reports/MonitorRomana.h"

#include "core/BaseDatos.h"
#include "core/RecorridoFilas.h"
#include "orders/NumeroPlano.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

QString T(const char* texto) { return QString::fromUtf8(texto); }

bool Sí(const QVariant& v) { return v.toLongLong() != 0; }

// A list read once, by code.
QHash<qint64, QSqlRecord> Lista(QSqlDatabase db, const QString& sql, const QVariantList& valores = {}) {
    QHash<qint64, QSqlRecord> r;
    for (const QSqlRecord& f : Filas(db, sql, valores)) {
        const qint64 c = f.value(0).toLongLong();
        if (!r.contains(c)) r.insert(c, f);
    }
    return r;
}

const QSqlRecord* Busco(const QHash<qint64, QSqlRecord>& lista, qint64 código) {
    auto it = lista.constFind(código);
    return it == lista.constEnd() ? nullptr : &*it;
}

// A streamed ticket row read by column name.
struct ColumnasTicket {
    const QSqlQuery& q;
    const QHash<QString, int>& posiciones;
    QVariant value(const QString& campo) const {
        const auto it = posiciones.constFind(campo);
        return it == posiciones.constEnd() ? QVariant() : q.value(*it);
    }
};

// A weight as the lists show it: the plain number, no grouping.
QString Peso(double kilos) { return NúmeroPlano(kilos); }

QString Cuatro(const QVariant& v) {
    const qint64 n = v.toLongLong();
    const QString d = QString::number(std::llabs(n)).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + d : d;
}

const QString kSangría = QStringLiteral("   ");

}  // namespace

const QStringList& EncabezadosMonitor() {
    static const QStringList e = [] {
        QStringList l;
        for (int i = 0; i < ColMonitor::kColumnas; ++i) l << QString();
        l[ColMonitor::Fecha] = T("Fecha");
        l[ColMonitor::Ticket] = T("Ticket");
        l[ColMonitor::Empresa] = T("Empresa");
        l[ColMonitor::Chofer] = T("Chofer");
        l[ColMonitor::Vehículo] = T("Vehículo");
        l[ColMonitor::Producto] = T("Producto");
        l[ColMonitor::Inicial] = T("Inicial");
        l[ColMonitor::Final] = T("Final");
        l[ColMonitor::Neto] = T("Neto");
        l[ColMonitor::Documento] = T("Documento");
        l[ColMonitor::Guía] = T("Guía");
        l[ColMonitor::Diferencia] = T("Diferencia");
        l[ColMonitor::Factura] = T("Fact-Control");
        return l;
    }();
    return e;
}

const QVector<int>& AnchosMonitor() {
    static const QVector<int> a = [] {
        QVector<int> v(ColMonitor::kColumnas, 0);
        v[ColMonitor::Fecha] = 1100;
        v[ColMonitor::Ticket] = 1090;
        v[ColMonitor::Clase] = 160;
        v[ColMonitor::Empresa] = v[ColMonitor::Chofer] = v[ColMonitor::Vehículo] = 2000;
        v[ColMonitor::Producto] = 2700;
        v[ColMonitor::Inicial] = v[ColMonitor::Final] = 700;
        v[ColMonitor::Neto] = 620;
        v[ColMonitor::Documento] = 1250;
        v[ColMonitor::Marca] = 210;
        return v;
    }();
    return a;
}

QVector<int> AnchosAjustados(int ancho, int anchoGrilla) {
    QVector<int> a = AnchosMonitor();
    const double f = double(ancho) / kAnchoMínimoMonitor;
    auto r = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    a[ColMonitor::Empresa] = r((f + (f - 1) * 1.5) * 2000);
    a[ColMonitor::Chofer] = a[ColMonitor::Vehículo] = r(f * 2000);
    a[ColMonitor::Producto] = r(f * 2700);
    a[ColMonitor::Inicial] = a[ColMonitor::Final] = r(f * 700);
    a[ColMonitor::Neto] = r(f * 620);
    int suma = 0;
    for (int c = 0; c <= ColMonitor::Neto; ++c) suma += a[c];
    if (anchoGrilla - 300 > suma && ancho > kAnchoMínimoMonitor) {
        a[ColMonitor::Guía] = 1000;
        a[ColMonitor::Diferencia] = 1000;
        a[ColMonitor::Factura] = 1700;
        a[ColMonitor::Empresa] -= 300;
        a[ColMonitor::Chofer] -= 1100;
        a[ColMonitor::Vehículo] -= 1100;
    }
    return a;
}

QVector<FilaMonitor> FilasMonitor(const FiltroMonitor& filtro) {
    QSqlDatabase principal = Conexión(BD::Principal);
    QSqlDatabase módulo = Conexión(BD::Módulo);
    const QString inicio = TextoDía(filtro.desde);
    const QString fin = TextoDía(filtro.hasta.addDays(1));
    const QString local = filtro.local ? QString() : QStringLiteral(" AND Local = 0");

    // Of the masters, only the rows the period's tickets name are read (by
    // the date index of the tickets and each master's key), not whole tables.
    QSqlDatabase conjunta = ConexiónConjunta();
    auto DeTickets = [&](const QString& columnas, const QString& tabla, const QString& campoTicket) {
        return Lista(conjunta,
                     QStringLiteral("SELECT %1 FROM %2 WHERE Código IN (SELECT %3 FROM modulo.TicketRomana WHERE Fecha >= ? AND Fecha < ?)")
                         .arg(columnas, tabla, campoTicket),
                     {inicio, fin});
    };
    const auto proveedores = DeTickets(QStringLiteral("Código, Nombre"), QStringLiteral("main.Proveedores"), QStringLiteral("Proveedor"));
    const auto clientes = DeTickets(QStringLiteral("Código, Nombre"), QStringLiteral("main.Clientes"), QStringLiteral("Cliente"));
    const auto productos = DeTickets(QStringLiteral("Código, Nombre"), QStringLiteral("main.Productos"), QStringLiteral("Producto"));
    // Every invoice from the start on, with no upper bound.
    const auto facturas =
        Lista(principal, QStringLiteral("SELECT Código, Factura, Control, ModeloFactura FROM Ventas WHERE Fecha >= ?"), {inicio});
    const auto pedidos = Lista(módulo,
                               QStringLiteral("SELECT Código, Número, Venta, VentaSecundaria, GuiaTraslado, Diferencia FROM PedidoCliente "
                                              "WHERE Fecha >= ? AND Fecha < ?%1")
                                   .arg(local),
                               {inicio, fin});
    const auto recepciones = Lista(módulo, QStringLiteral("SELECT Código, Número, GuiaTraslado FROM Recepciones WHERE Fecha >= ? AND Fecha < ?"),
                                   {inicio, fin});
    const auto choferes = DeTickets(QStringLiteral("Código, Nombre"), QStringLiteral("modulo.Choferes"), QStringLiteral("Chofer"));
    const auto vehículos =
        DeTickets(QStringLiteral("Código, Marca, Modelo, Color, Capacidad"), QStringLiteral("modulo.\"Vehículos\""), QStringLiteral("Vehiculo"));
    const QString palabra = filtro.palabra == kBuscarMonitor ? QString() : filtro.palabra;
    QVector<FilaMonitor> filas;
    // The tickets are streamed; their columns are found by name once.
    QHash<QString, int> posiciones;
    RecorroFilas(módulo,
                 QStringLiteral("SELECT * FROM TicketRomana WHERE Fecha >= ? AND Fecha < ?%1 AND PesoFinal <> 0 ORDER BY Código DESC").arg(local),
                 {inicio, fin}, [&](const QSqlQuery& q) {
        if (posiciones.isEmpty()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) posiciones.insert(r.fieldName(i), i);
        }
        const ColumnasTicket t{q, posiciones};
        FilaMonitor f;
        for (int i = 0; i < ColMonitor::kColumnas; ++i) f.textos << QString();
        auto& x = f.textos;
        const bool anulado = Sí(t.value(QStringLiteral("Anulado")));
        const bool esLocal = Sí(t.value(QStringLiteral("Local")));
        const double inicial = t.value(QStringLiteral("PesoInicial")).toDouble();
        const double final = t.value(QStringLiteral("PesoFinal")).toDouble();
        x[ColMonitor::Código] = t.value(QStringLiteral("Código")).toString();
        x[ColMonitor::Fecha] = DíaDeTexto(t.value(QStringLiteral("Fecha")).toString()).toString(QStringLiteral("dd/MM/yyyy"));
        x[ColMonitor::Ticket] = kSangría + NúmeroDocumento(t.value(QStringLiteral("Número")).toLongLong());
        f.imágenes[ColMonitor::Ticket] = esLocal ? ImagenMonitor::TicketLocal : ImagenMonitor::Documento;
        x[ColMonitor::Local] = esLocal ? QStringLiteral("1") : QStringLiteral("0");
        if (final > inicial) {
            f.imágenes[ColMonitor::Clase] = ImagenMonitor::Despacho;
            f.imágenes[ColMonitor::Inicial] = f.imágenes[ColMonitor::Final] = ImagenMonitor::PesoDespacho;
            f.color = kColorDespacho;
        } else if (inicial > final) {
            f.imágenes[ColMonitor::Clase] = ImagenMonitor::Recepción;
            f.imágenes[ColMonitor::Inicial] = f.imágenes[ColMonitor::Final] = ImagenMonitor::PesoRecepción;
            f.color = kColorRecepción;
        }
        if (anulado) f.color = kColorAnulado;

        // The party: the supplier of a reception, the client of a dispatch.
        const QSqlRecord* parte = nullptr;
        if (t.value(QStringLiteral("Proveedor")).toLongLong() > 0)
            if (const QSqlRecord* p = Busco(proveedores, t.value(QStringLiteral("Proveedor")).toLongLong())) parte = p;
        if (t.value(QStringLiteral("Cliente")).toLongLong() > 0)
            if (const QSqlRecord* c = Busco(clientes, t.value(QStringLiteral("Cliente")).toLongLong())) parte = c;
        if (parte) {
            x[ColMonitor::Empresa] = kSangría + parte->value(1).toString();
            f.imágenes[ColMonitor::Empresa] = ImagenMonitor::Encontrado;
            x[ColMonitor::CódigoEmpresa] = parte->value(0).toString();
        }

        const qint64 chofer = t.value(QStringLiteral("Chofer")).toLongLong();
        if (chofer > 0)
            if (const QSqlRecord* c = Busco(choferes, chofer)) {
                x[ColMonitor::Chofer] = kSangría + (anulado ? QStringLiteral("ANULADO") : c->value(1).toString());
                f.imágenes[ColMonitor::Chofer] = ImagenMonitor::Encontrado;
                x[ColMonitor::CódigoChofer] = c->value(0).toString();
            }
        const qint64 vehículo = t.value(QStringLiteral("Vehiculo")).toLongLong();
        if (vehículo > 0)
            if (const QSqlRecord* v = Busco(vehículos, vehículo)) {
                x[ColMonitor::Vehículo] = kSangría + (anulado ? QStringLiteral("ANULADO")
                                                              : v->value(1).toString() + QLatin1Char(' ') + v->value(2).toString() +
                                                                    QLatin1Char(' ') + v->value(3).toString() + QStringLiteral(" Cap: ") +
                                                                    v->value(4).toString());
                f.imágenes[ColMonitor::Vehículo] = ImagenMonitor::Encontrado;
                x[ColMonitor::CódigoVehículo] = v->value(0).toString();
            }
        const qint64 producto = t.value(QStringLiteral("Producto")).toLongLong();
        if (producto > 0)
            if (const QSqlRecord* p = Busco(productos, producto)) {
                x[ColMonitor::Producto] = kSangría + p->value(1).toString();
                f.imágenes[ColMonitor::Producto] = ImagenMonitor::Encontrado;
                x[ColMonitor::CódigoProducto] = p->value(0).toString();
            }

        x[ColMonitor::Inicial] = anulado ? QStringLiteral("0") : Peso(inicial);
        x[ColMonitor::Final] = anulado ? QStringLiteral("0") : Peso(final);
        x[ColMonitor::Neto] = anulado ? QStringLiteral("0") : Peso(std::fabs(final - inicial));

        const qint64 pedido = t.value(QStringLiteral("Pedido")).toLongLong();
        if (pedido > 0)
            if (const QSqlRecord* o = Busco(pedidos, pedido)) {
                x[ColMonitor::Documento] = kSangría + QLatin1Char('P') + NúmeroDocumento(o->value(1).toLongLong());
                const qint64 venta = o->value(2).toLongLong();
                x[ColMonitor::Venta] = QString::number(venta);
                if (!o->value(3).isNull() && venta > 0) x[ColMonitor::VentaSecundaria] = o->value(3).toString();
                if (venta > 0)
                    if (const QSqlRecord* v = Busco(facturas, venta)) {
                        x[ColMonitor::Factura] = kSangría + Cuatro(v->value(1)) + QLatin1Char('-') + Cuatro(v->value(2));
                        f.imágenes[ColMonitor::Factura] = ImagenMonitor::Documento;
                        x[ColMonitor::Modelo] = v->value(3).toString();
                    }
                f.imágenes[ColMonitor::Documento] = ImagenMonitor::Documento;
                x[ColMonitor::CódigoDocumento] = o->value(0).toString();
                if (!o->value(4).isNull()) x[ColMonitor::Guía] = o->value(4).toString();
                const QVariant diferencia = o->value(5);
                if (!diferencia.isNull() && diferencia.toDouble() != 0) {
                    const double d = diferencia.toDouble();
                    if (std::fabs(d) > 30) f.imágenes[ColMonitor::Marca] = ImagenMonitor::DiferenciaMayor;
                    if (final > inicial) {
                        f.imágenes[ColMonitor::Clase] = ImagenMonitor::DespachoDiferencia;
                        x[ColMonitor::Diferencia] = Peso(d);
                    } else if (inicial > final) {
                        f.imágenes[ColMonitor::Clase] = ImagenMonitor::RecepciónDiferencia;
                    }
                }
            }
        const qint64 recepción = t.value(QStringLiteral("Recepción")).toLongLong();
        if (recepción > 0)
            if (const QSqlRecord* r = Busco(recepciones, recepción)) {
                x[ColMonitor::Documento] = kSangría + QLatin1Char('R') + NúmeroDocumento(r->value(1).toLongLong());
                f.imágenes[ColMonitor::Documento] = ImagenMonitor::Documento;
                x[ColMonitor::CódigoDocumento] = r->value(0).toString();
                if (!r->value(2).isNull()) x[ColMonitor::Guía] = r->value(2).toString();
            }

        if (!palabra.isEmpty()) {
            bool está = false;
            for (int c : {ColMonitor::Documento, ColMonitor::Producto, ColMonitor::Vehículo, ColMonitor::Chofer, ColMonitor::Empresa,
                          ColMonitor::Ticket})
                está = está || x[c].contains(palabra, Qt::CaseInsensitive);
            f.oculta = !está;
        }
        filas << f;
    });
    return filas;
}

qint64 MinutosEntre(const QDateTime& desde, const QDateTime& hasta) {
    auto alMinuto = [](const QDateTime& m) { return QDateTime(m.date(), QTime(m.time().hour(), m.time().minute())); };
    return alMinuto(desde).secsTo(alMinuto(hasta)) / 60;
}

namespace {

// " " + value; Null is the blank alone.
QString Valor(const QVariant& v) {
    if (v.isNull()) return QStringLiteral(" ");
    if (v.typeId() == QMetaType::Double) return QLatin1Char(' ') + NúmeroPlano(v.toDouble());
    return QLatin1Char(' ') + v.toString();
}

QString DeGrilla(const QString& celda) { return QLatin1Char(' ') + celda.trimmed(); }

// The rows of a record card: the label and the field of each row; without a
// record the labels stay and the values are empty.
void FilasDe(FichaMonitor& ficha, const std::optional<QSqlRecord>& r, std::initializer_list<std::pair<const char*, const char*>> campos) {
    for (const auto& [etiqueta, campo] : campos)
        ficha.filas.push_back({T(etiqueta), r ? Valor(r->value(T(campo))) : QString()});
}

QString Momento(const QVariant& v, const QString& separación) {
    const QDateTime m = MomentoDeTexto(v.toString());
    if (v.isNull() || !m.isValid()) return QStringLiteral(" ");
    return QLatin1Char(' ') + m.date().toString(QStringLiteral("dd/MM/yyyy")) + separación + m.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

FichaMonitor FichaDe(int columna, int tipoParte, const QStringList& fila) {
    FichaMonitor ficha;
    ficha.título = QStringLiteral("Ficha de ") + fila.value(columna).trimmed();
    auto registro = [](BD bd, const QString& sql, const QString& celda) -> std::optional<QSqlRecord> {
        bool ok = false;
        const qint64 c = celda.trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
        return Fila(Conexión(bd), sql, {c});
    };
    switch (columna) {
    case ColMonitor::Empresa: {
        const bool cliente = tipoParte == 1;
        const auto r = registro(BD::Principal,
                                cliente ? QStringLiteral("SELECT * FROM Clientes WHERE Código = ?") : QStringLiteral("SELECT * FROM Proveedores WHERE Código = ?"),
                                fila.value(ColMonitor::CódigoEmpresa));
        ficha.filas.push_back({cliente ? T("COD_CLI") : T("COD_PROV"), r ? Valor(r->value(cliente ? T("COD_CLI") : T("COD_PROV"))) : QString()});
        FilasDe(ficha, r, {{"Nombre", "Nombre"}, {"Rif", "RIF"}, {"Teléfono", "Teléfono"}, {"Dirección", "Dirección"}, {"Contacto", "Contacto"}});
        ficha.filas.push_back({T("Nota"), r ? Valor(r->value(cliente ? T("CampoAux06") : T("CampoAux03"))) : QString()});
        break;
    }
    case ColMonitor::Chofer:
        FilasDe(ficha, registro(BD::Módulo, QStringLiteral("SELECT * FROM Choferes WHERE Código = ?"), fila.value(ColMonitor::CódigoChofer)),
                {{"Código", "Código"}, {"Nombre", "Nombre"}, {"Cédula", "Cédula"}, {"Teléfono", "Teléfono"}, {"Email", "Email"}});
        break;
    case ColMonitor::Vehículo:
        FilasDe(ficha, registro(BD::Módulo, QStringLiteral("SELECT * FROM Vehículos WHERE Código = ?"), fila.value(ColMonitor::CódigoVehículo)),
                {{"Código", "Código"}, {"Placas", "Placas"}, {"Tipo", "Tipo"}, {"Marca", "Marca"}, {"Modelo", "Modelo"}, {"Año", "Año"},
                 {"Color", "Color"}, {"Capacidad", "Capacidad"}});
        break;
    case ColMonitor::Producto: {
        const auto r = registro(BD::Principal, QStringLiteral("SELECT * FROM \"Consulta Productos\" WHERE Código = ?"),
                                fila.value(ColMonitor::CódigoProducto));
        FilasDe(ficha, r,
                {{"Código", "Código"}, {"COD_PROD", "COD_PROD"}, {"Nombre", "Nombre"}, {"Categoría", "NombreCategoría"},
                 {"Sub Categoría", "NombreSubCatrg01"}, {"Unidad", "NombreUnidad"}, {"Tamaño Lote", "TamañoLote"}});
        ficha.filas.push_back(
            {T("Tipo"), r ? (r->value(T("TamañoLote")).toDouble() > 1 ? QStringLiteral(" Saco") : QStringLiteral(" Granel")) : QString()});
        if (r) {
            const QVariant foto = r->value(T("Foto1"));
            if (!foto.isNull() && !foto.toString().isEmpty()) ficha.foto = foto.toString();
        }
        break;
    }
    case ColMonitor::Inicial:
    case ColMonitor::Final: {
        ficha.título = QStringLiteral("Ficha de Ticket ") + fila.value(ColMonitor::Ticket).trimmed();
        const auto r = registro(BD::Módulo, QStringLiteral("SELECT HoraEntrada, HoraSalida FROM TicketRomana WHERE Código = ?"),
                                fila.value(ColMonitor::Código));
        const QVariant entrada = r ? r->value(0) : QVariant();
        const QVariant salida = r ? r->value(1) : QVariant();
        ficha.filas.push_back({T("Ticket"), DeGrilla(fila.value(ColMonitor::Ticket))});
        ficha.filas.push_back({T("Fecha Entrada"), Momento(entrada, QStringLiteral(" "))});
        ficha.filas.push_back({T("Fecha Salida"), Momento(salida, QStringLiteral("  "))});
        const QDateTime m1 = MomentoDeTexto(entrada.toString()), m2 = MomentoDeTexto(salida.toString());
        ficha.filas.push_back({T("Duración"), m1.isValid() && m2.isValid()
                                                  ? QLatin1Char(' ') + QString::number(MinutosEntre(m1, m2)) + QStringLiteral(" Minutos")
                                                  : QStringLiteral(" ")});
        ficha.filas.push_back({T("Producto"), DeGrilla(fila.value(ColMonitor::Producto))});
        ficha.filas.push_back({T("Cantidad"), DeGrilla(fila.value(ColMonitor::Neto)) + QStringLiteral(" Kg.")});
        ficha.filas.push_back({T("Chofer"), DeGrilla(fila.value(ColMonitor::Chofer))});
        ficha.filas.push_back({T("Vehículo"), DeGrilla(fila.value(ColMonitor::Vehículo))});
        ficha.filas.push_back({T("Cliente"), DeGrilla(fila.value(ColMonitor::Empresa))});
        const QString documento = fila.value(ColMonitor::Documento).trimmed();
        QString valor;
        if (documento.startsWith(QLatin1Char('P')))
            valor = QStringLiteral(" Pedido ") + documento.right(8);
        else if (documento.startsWith(QLatin1Char('R')))
            valor = QStringLiteral(" Recepción ") + documento.right(8);
        ficha.filas.push_back({T("Documento"), valor});
        break;
    }
    case ColMonitor::Marca: {
        ficha.título = QStringLiteral("Nota de Autorización de Pedido ") + fila.value(ColMonitor::Documento).trimmed();
        const auto r = registro(BD::Módulo, QStringLiteral("SELECT ObservaciónDiferencia, UsuarioAutorizadorDiferencia FROM PedidoCliente WHERE Código = ?"),
                                fila.value(ColMonitor::CódigoDocumento));
        ficha.filas.push_back({T("Diferencia"), DeGrilla(fila.value(ColMonitor::Diferencia))});
        ficha.filas.push_back({T("Nota"), r ? Valor(r->value(0)) : QString()});
        QString autoriza;
        if (r && !r->value(1).isNull())
            if (const auto u = Fila(Conexión(BD::Principal), QStringLiteral("SELECT Nombre FROM Usuarios WHERE Código = ?"), {r->value(1)}))
                autoriza = Valor(u->value(0));
        ficha.filas.push_back({T("Autoriza"), autoriza});
        break;
    }
    default:
        break;
    }
    return ficha;
}
