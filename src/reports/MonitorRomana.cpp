/*
 * Builds the weighbridge ticket monitor: its column heads, column widths, list rows and the record
 * cards opened from a cell. FilasMonitor walks the tickets of the filter's period through
 * TablaTicketRomana::RecorroMonitor and turns each into a FilaMonitor of texts, pictures and
 * colour. Names, codes and weights that repeat are made once and shared, and rows that fail the
 * search word are kept but marked hidden. AnchosAjustados scales the design widths to the window
 * and gives the figure columns their room out of the name columns. FichaDe reads back the code
 * cells that FilasMonitor wrote into a row to load the record behind the clicked column.
 */
#include "reports/MonitorRomana.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/numeros/NumeroPlano.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaProductos.h"
#include "tables/TablaTicketRomana.h"
#include "tables/TablaUsuarios.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The literals hold accented labels ("Vehículo", "Guía"), so they are read as UTF-8 rather than
// Latin-1.
QString T(const char* texto) { return QString::fromUtf8(texto); }


// A weight as the lists show it: the plain number, no grouping.
QString Peso(double kilos) { return NumeroPlano(kilos); }

// Pads the magnitude to at least four digits and puts any sign in front, without cutting longer
// numbers: -7 gives "-0007", 12345 stays "12345".
QString Cuatro(qint64 n) {
    const QString d = QString::number(std::llabs(n)).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + d : d;
}

// The indent put before the list's texts; FichaDe trims it off again before showing or parsing a
// cell.
const QString kSangria = QStringLiteral("   ");

// Whether the name of each code holds the search word: a name repeats down
// the list and is looked at once.
class PalabraPorCodigo {
public:
    // The first name seen for a code decides the answer, and later calls for that code reuse it
    // whatever name they pass. The cache is not keyed by the word, so one instance must only ever
    // be asked about one word.
    bool En(qint64 codigo, const QString& nombre, const QString& palabra) {
        auto it = tiene_.constFind(codigo);
        if (it == tiene_.constEnd()) it = tiene_.insert(codigo, nombre.contains(palabra, Qt::CaseInsensitive));
        return *it;
    }

private:
    QHash<qint64, bool> tiene_;
};

}  // namespace

// The heads are built once. Columns not named here (the picture, mark and code columns) keep an
// empty head.
const QStringList& EncabezadosMonitor() {
    static const QStringList e = [] {
        QStringList l;
        for (int i = 0; i < ColMonitor::kColumnas; ++i) l << QString();
        l[ColMonitor::Fecha] = T("Fecha");
        l[ColMonitor::Ticket] = T("Ticket");
        l[ColMonitor::Empresa] = T("Empresa");
        l[ColMonitor::Chofer] = T("Chofer");
        l[ColMonitor::Vehiculo] = T("Vehículo");
        l[ColMonitor::Producto] = T("Producto");
        l[ColMonitor::Inicial] = T("Inicial");
        l[ColMonitor::Final] = T("Final");
        l[ColMonitor::Neto] = T("Neto");
        l[ColMonitor::Documento] = T("Documento");
        l[ColMonitor::Guia] = T("Guía");
        l[ColMonitor::Diferencia] = T("Diferencia");
        l[ColMonitor::Factura] = T("Fact-Control");
        return l;
    }();
    return e;
}

namespace {

// The widths of the window's design, before any figure is given its room.
QVector<int> AnchosDiseno() {
    // Every column not set below, including the code and local columns, has width 0.
    QVector<int> v(ColMonitor::kColumnas, 0);
    v[ColMonitor::Fecha] = 1100;
    v[ColMonitor::Ticket] = 1090;
    v[ColMonitor::Clase] = 160;
    v[ColMonitor::Empresa] = v[ColMonitor::Chofer] = v[ColMonitor::Vehiculo] = 2000;
    v[ColMonitor::Producto] = 2700;
    v[ColMonitor::Inicial] = v[ColMonitor::Final] = 700;
    v[ColMonitor::Neto] = 620;
    v[ColMonitor::Documento] = 1250;
    v[ColMonitor::Marca] = 210;
    return v;
}

// The room the key figures need in the window's letter (twips): an 8-digit
// ticket and document with their pictures, weights to 9.999.999 kg (with
// their picture) and the net weight, and an 8-digit invoice and control
// number with its picture.
struct MinimoColumna {
    int columna;
    int ancho;
};
// The minimum widths in twips that AnchosAjustados enforces, checked in this order.
constexpr MinimoColumna kMinimos[] = {{ColMonitor::Ticket, 1485},  {ColMonitor::Documento, 1620}, {ColMonitor::Inicial, 1215},
                                      {ColMonitor::Final, 1215},   {ColMonitor::Neto, 885}};
// The invoice column's width when the guide, difference and invoice columns are opened.
constexpr int kAnchoFactura = 2505;
// The company column gives its room first, down to this width; then the
// product, driver and vehicle columns share what is still missing.
constexpr int kEmpresaMinima = 1000;
constexpr int kProductoMinimo = 1200;

}  // namespace

const QVector<int>& AnchosMonitor() {
    // The widths at the minimum window width with no grid width. The extra columns never open
    // here, because both conditions of that test fail.
    static const QVector<int> a = AnchosAjustados(kAnchoMinimoMonitor, 0);
    return a;
}

// f is the window's width over the minimum width. The company column grows by 2.5f − 1.5, faster
// than the others, which grow by f: at f = 1.2 the company column goes from 2000 to 3000 and the
// driver column to 2400.
QVector<int> AnchosAjustados(int ancho, int anchoGrilla) {
    const QVector<int> base = AnchosDiseno();
    QVector<int> a = base;
    const double f = double(ancho) / kAnchoMinimoMonitor;
    auto r = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    a[ColMonitor::Empresa] = r((f + (f - 1) * 1.5) * base[ColMonitor::Empresa]);
    // Ticket, date and document keep their design widths here; only the minimums below can widen
    // them.
    for (int c : {ColMonitor::Chofer, ColMonitor::Vehiculo, ColMonitor::Producto, ColMonitor::Inicial, ColMonitor::Final, ColMonitor::Neto})
        a[c] = r(f * base[c]);
    // The key figures never cut: each column gets at least the room of its
    // largest value, taken from the name columns, the company's first.
    int falta = 0;
    // std::exchange sets each column to its minimum and returns its old width. At f = 1 the
    // columns fall short by 395 + 370 + 515 + 515 + 265 = 2060 in all.
    for (const MinimoColumna& m : kMinimos)
        if (a[m.columna] < m.ancho) falta += m.ancho - std::exchange(a[m.columna], m.ancho);
    // The company column gives at most what it has above 1000. At f = 1 it gives 1000 of the 2060
    // and drops to 1000, leaving 1060 still needed.
    const int deEmpresa = std::min(falta, std::max(0, a[ColMonitor::Empresa] - kEmpresaMinima));
    a[ColMonitor::Empresa] -= deEmpresa;
    falta -= deEmpresa;
    // The rest is split 1/2 to product, 1/4 to driver and the remainder to vehicle, so rounding
    // loses nothing. For 1060 that is 530, 265 and 265.
    if (falta > 0) {
        a[ColMonitor::Producto] -= falta / 2;
        a[ColMonitor::Chofer] -= falta / 4;
        a[ColMonitor::Vehiculo] -= falta - falta / 2 - falta / 4;
    }
    int suma = 0;
    for (int c = 0; c <= ColMonitor::Neto; ++c) suma += a[c];
    // The guide, difference and invoice columns open only when the window is wider than the
    // minimum and the grid, less 300, is wider than the columns up to Neto in their enum order.
    if (anchoGrilla - 300 > suma && ancho > kAnchoMinimoMonitor) {
        a[ColMonitor::Guia] = 1000;
        a[ColMonitor::Diferencia] = 1000;
        a[ColMonitor::Factura] = kAnchoFactura;
        a[ColMonitor::Empresa] -= 300;
        a[ColMonitor::Chofer] -= 1100;
        a[ColMonitor::Vehiculo] -= 1100;
        // The invoice column's extra room comes from the product column.
        a[ColMonitor::Producto] -= kAnchoFactura - 1700;
        // The columns stay inside the grid (as the test above counts it):
        // the product column gives what is over, then the company's, each
        // down to a floor; a narrower window scrolls.
        int total = 0;
        // The total now counts every column, the opened ones included, unlike suma above.
        for (int w : a) total += w;
        // When nothing is over, sobra is zero or negative, and the clamp below then takes nothing.
        int sobra = total - (anchoGrilla - 300);
        // For example, with sobra 500 and the product column at 1500, the product column gives 300
        // and stops at 1200; the company column then gives up to 200, down to its own floor.
        for (auto [c, piso] : {std::pair{int(ColMonitor::Producto), kProductoMinimo}, std::pair{int(ColMonitor::Empresa), kEmpresaMinima}}) {
            const int quito = std::clamp(sobra, 0, std::max(0, a[c] - piso));
            a[c] -= quito;
            sobra -= quito;
        }
    }
    return a;
}

QVector<FilaMonitor> FilasMonitor(const FiltroMonitor& filtro) {
    // Without the local filter only general-series tickets are walked.
    const bool soloGeneral = !filtro.local;

    // The search box's placeholder text counts as no search.
    const QString palabra = filtro.palabra == kBuscarMonitor ? QString() : filtro.palabra;
    const QString anuladoTexto = kSangria + QStringLiteral("ANULADO");
    const QString cero = QStringLiteral("0"), uno = QStringLiteral("1");
    // Names, codes and weights repeat down the list: each text is made once
    // (by code: the names of one statement do not change) and shared.
    TextosRepetidos<qint64> codigos, clientes, proveedores, choferes, vehiculos, productos;
    TextosRepetidos<double> pesos;
    // The value is optional, so the first row always has its day formatted.
    std::optional<QDate> ultimoDia;
    QString ultimaFecha;
    auto peso = [&pesos](double kilos) { return pesos.De(kilos, [kilos] { return Peso(kilos); }); };
    auto codigo = [&codigos](qint64 n) { return codigos.De(n, [n] { return TextoEntero(n); }); };
    PalabraPorCodigo enClientes, enProveedores, enChoferes, enVehiculos, enProductos;
    // An annulled row shows "ANULADO" in place of its driver and vehicle names. For those cells
    // the match is whether the word is in that text, worked out once for the whole list.
    const bool enAnulado = !palabra.isEmpty() && anuladoTexto.contains(palabra, Qt::CaseInsensitive);
    QVector<FilaMonitor> filas;
    TablaTicketRomana::RecorroMonitor(ConexionConjunta(), filtro.desde, filtro.hasta, soloGeneral, [&](const TablaTicketRomana::DelMonitor& t) {
        FilaMonitor f;
        f.textos = QStringList(ColMonitor::kColumnas);
        auto& x = f.textos;
        const bool anulado = t.anulado;
        const double inicial = t.inicial;
        const double final = t.final;
        x[ColMonitor::CodigoRegistro] = TextoEntero(t.codigo);
        // Rows come by day: the previous row's day text is reused.
        if (ultimoDia != t.fecha) {
            ultimoDia = t.fecha;
            ultimaFecha = TextoDiaLista(t.fecha);
        }
        x[ColMonitor::Fecha] = ultimaFecha;
        x[ColMonitor::Ticket] = kSangria + NumeroDocumento(t.numero);
        // A local ticket is marked with its own picture; a general one with the document picture.
        f.imagenes[ColMonitor::Ticket] = t.local ? ImagenMonitor::TicketLocal : ImagenMonitor::Documento;
        x[ColMonitor::Local] = t.local ? uno : cero;
        // The direction comes from the weights: a rising weight is a dispatch, a falling one a
        // reception. Equal weights get neither picture nor colour, and an annulled row's colour
        // overrides both.
        if (final > inicial) {
            f.imagenes[ColMonitor::Clase] = ImagenMonitor::Despacho;
            f.imagenes[ColMonitor::Inicial] = f.imagenes[ColMonitor::Final] = ImagenMonitor::PesoDespacho;
            f.color = kColorDespacho;
        } else if (inicial > final) {
            f.imagenes[ColMonitor::Clase] = ImagenMonitor::Recepcion;
            f.imagenes[ColMonitor::Inicial] = f.imagenes[ColMonitor::Final] = ImagenMonitor::PesoRecepcion;
            f.color = kColorRecepcion;
        }
        if (anulado) f.color = kColorAnulado;

        // The party: the supplier of a reception, the client of a dispatch
        // (the client when both are found).
        const auto& parte = t.cliente ? t.cliente : t.proveedor;
        if (parte) {
            TextosRepetidos<qint64>& nombres = t.cliente ? clientes : proveedores;
            x[ColMonitor::Empresa] = nombres.De(parte->codigo, [&] { return kSangria + parte->nombre; });
            f.imagenes[ColMonitor::Empresa] = ImagenMonitor::Encontrado;
            x[ColMonitor::CodigoEmpresa] = codigo(parte->codigo);
            // "1" marks a client and "2" a supplier. FichaDe receives this value back as tipoParte
            // to choose which master it reads.
            x[ColMonitor::ClaseEmpresa] = t.cliente ? uno : QStringLiteral("2");
        }
        if (t.chofer) {
            x[ColMonitor::Chofer] =
                anulado ? anuladoTexto : choferes.De(t.chofer->codigo, [&] { return kSangria + t.chofer->nombre; });
            f.imagenes[ColMonitor::Chofer] = ImagenMonitor::Encontrado;
            x[ColMonitor::CodigoChofer] = codigo(t.chofer->codigo);
        }
        if (const auto& v = t.vehiculo) {
            x[ColMonitor::Vehiculo] = anulado ? anuladoTexto : vehiculos.De(v->codigo, [&] {
                return kSangria + v->marca + QLatin1Char(' ') + v->modelo + QLatin1Char(' ') + v->color + QStringLiteral(" Cap: ") +
                       v->capacidad;
            });
            f.imagenes[ColMonitor::Vehiculo] = ImagenMonitor::Encontrado;
            x[ColMonitor::CodigoVehiculo] = codigo(v->codigo);
        }
        if (t.producto) {
            x[ColMonitor::Producto] = productos.De(t.producto->codigo, [&] { return kSangria + t.producto->nombre; });
            f.imagenes[ColMonitor::Producto] = ImagenMonitor::Encontrado;
            x[ColMonitor::CodigoProducto] = codigo(t.producto->codigo);
        }

        // An annulled ticket shows 0 weights. The net weight has no sign: 12000 then 32000 kg
        // gives 20000.
        x[ColMonitor::Inicial] = anulado ? cero : peso(inicial);
        x[ColMonitor::Final] = anulado ? cero : peso(final);
        x[ColMonitor::Neto] = anulado ? cero : peso(std::fabs(final - inicial));

        if (const auto& pe = t.pedido) {
            x[ColMonitor::Documento] = kSangria + QLatin1Char('P') + NumeroDocumento(pe->numero);
            x[ColMonitor::Venta] = TextoEntero(pe->venta);
            // The secondary sale is shown only for a sale number above zero.
            if (pe->ventaSecundaria && pe->venta > 0) x[ColMonitor::VentaSecundaria] = *pe->ventaSecundaria;
            if (pe->venta > 0 && t.factura) {
                // The invoice cell reads as invoice-control, each part padded to four digits: 12
                // and 345 give "0012-0345".
                x[ColMonitor::Factura] = kSangria + Cuatro(t.factura->factura) + QLatin1Char('-') + Cuatro(t.factura->control);
                f.imagenes[ColMonitor::Factura] = ImagenMonitor::Documento;
                x[ColMonitor::Modelo] = t.factura->modelo;
            }
            f.imagenes[ColMonitor::Documento] = ImagenMonitor::Documento;
            x[ColMonitor::CodigoDocumento] = TextoEntero(pe->codigo);
            if (pe->guia) x[ColMonitor::Guia] = *pe->guia;
            // A nonzero difference gets the mark picture when it is over 30 either way. Only a
            // dispatch shows the difference figure; a reception only changes its class picture.
            if (const double d = pe->diferencia; d != 0) {
                if (std::fabs(d) > 30) f.imagenes[ColMonitor::Marca] = ImagenMonitor::DiferenciaMayor;
                if (final > inicial) {
                    f.imagenes[ColMonitor::Clase] = ImagenMonitor::DespachoDiferencia;
                    x[ColMonitor::Diferencia] = Peso(d);
                } else if (inicial > final) {
                    f.imagenes[ColMonitor::Clase] = ImagenMonitor::RecepcionDiferencia;
                }
            }
        }
        // When a ticket has both an order and a reception, the reception's document, code and
        // guide are written last and win.
        if (const auto& re = t.recepcion) {
            x[ColMonitor::Documento] = kSangria + QLatin1Char('R') + NumeroDocumento(re->numero);
            f.imagenes[ColMonitor::Documento] = ImagenMonitor::Documento;
            x[ColMonitor::CodigoDocumento] = TextoEntero(re->codigo);
            if (re->guia) x[ColMonitor::Guia] = *re->guia;
        }

        // The document and ticket texts are searched on every row. The name cells are checked once
        // per code through the PalabraPorCodigo caches.
        if (!palabra.isEmpty()) {
            // The document, product, vehicle, driver, company and ticket
            // texts; a name's answer is kept by its code.
            const bool esta =
                x[ColMonitor::Documento].contains(palabra, Qt::CaseInsensitive) ||
                (t.producto && enProductos.En(t.producto->codigo, x[ColMonitor::Producto], palabra)) ||
                (t.vehiculo && (anulado ? enAnulado : enVehiculos.En(t.vehiculo->codigo, x[ColMonitor::Vehiculo], palabra))) ||
                (t.chofer && (anulado ? enAnulado : enChoferes.En(t.chofer->codigo, x[ColMonitor::Chofer], palabra))) ||
                (parte && (t.cliente ? enClientes : enProveedores).En(parte->codigo, x[ColMonitor::Empresa], palabra)) ||
                x[ColMonitor::Ticket].contains(palabra, Qt::CaseInsensitive);
            // Non-matching rows are still returned, only flagged hidden, so the list keeps every
            // ticket of the period.
            f.oculta = !esta;
        }
        filas.push_back(std::move(f));
    });
    return filas;
}

// Both ends lose their seconds before the minutes are counted: 10:05:59 to 10:07:01 gives 2. The
// result is negative when hasta is earlier than desde.
qint64 MinutosEntre(const QDateTime& desde, const QDateTime& hasta) {
    auto alMinuto = [](const QDateTime& m) { return QDateTime(m.date(), QTime(m.time().hour(), m.time().minute())); };
    return alMinuto(desde).secsTo(alMinuto(hasta)) / 60;
}

namespace {

// " " + value; Null is the blank alone.
QString Valor(const QVariant& v) {
    // A Null value gives a single blank. A double is written as a plain number, without grouping.
    if (v.isNull()) return QStringLiteral(" ");
    if (v.typeId() == QMetaType::Double) return QLatin1Char(' ') + NumeroPlano(v.toDouble());
    return QLatin1Char(' ') + v.toString();
}

// Removes the list's indent and any other padding, then puts back one space, as the card's values
// are written.
QString DeGrilla(const QString& celda) { return QLatin1Char(' ') + celda.trimmed(); }

// The rows of a record card: the label and the text field of each row;
// without a record the labels stay and the values are empty.
template <class Registro>
void FilasDe(FichaMonitor& ficha, const std::optional<Registro>& r,
             std::initializer_list<std::pair<const char*, QString Registro::*>> campos) {
    // Each field is reached through a pointer to member. Without a record the value is empty; with
    // one it is a space and then the field.
    for (const auto& [etiqueta, campo] : campos) ficha.filas.push_back({T(etiqueta), r ? QLatin1Char(' ') + (*r).*campo : QString()});
}

// A Null value, or a text that does not parse as a moment, shows as a single blank. The separator
// lets entry and exit use different spacing.
QString Momento(const QVariant& v, const QString& separacion) {
    const QDateTime m = MomentoDeTexto(v.toString());
    if (v.isNull() || !m.isValid()) return QStringLiteral(" ");
    return QLatin1Char(' ') + m.date().toString(QStringLiteral("dd/MM/yyyy")) + separacion + m.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

// The title comes from the clicked cell, trimmed; a column without a case below gives a card with
// only that title.
FichaMonitor FichaDe(int columna, int tipoParte, const QStringList& fila) {
    FichaMonitor ficha;
    ficha.titulo = QStringLiteral("Ficha de ") + fila.value(columna).trimmed();
    // The record whose code a cell shows, read by `leo`; nothing when the cell holds no code.
    auto registro = [](const QString& celda, const auto& leo) -> decltype(leo(qint64())) {
        bool ok = false;
        const qint64 c = celda.trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
        return leo(c);
    };
    switch (columna) {
    case ColMonitor::Empresa: {
        // tipoParte 1 reads a client, and the code's label then says COD_CLI; any other value
        // reads a supplier, labelled COD_PROV.
        const bool cliente = tipoParte == 1;
        const auto r = registro(fila.value(ColMonitor::CodigoEmpresa), [cliente](qint64 c) { return TablaMaestros::LeoEmpresa(cliente, c); });
        using E = TablaMaestros::Empresa;
        FilasDe(ficha, r, {{cliente ? "COD_CLI" : "COD_PROV", &E::codigoExterno}, {"Nombre", &E::nombre}, {"Rif", &E::rif},
                           {"Teléfono", &E::telefono}, {"Dirección", &E::direccion}, {"Contacto", &E::contacto}, {"Nota", &E::nota}});
        break;
    }
    case ColMonitor::Chofer: {
        const auto r = registro(fila.value(ColMonitor::CodigoChofer), &TablaMaestros::LeoChofer);
        ficha.filas.push_back({T("Código"), r ? QLatin1Char(' ') + QString::number(r->codigo) : QString()});
        using C = TablaMaestros::Chofer;
        FilasDe(ficha, r, {{"Nombre", &C::nombre}, {"Cédula", &C::cedula}, {"Teléfono", &C::telefono}, {"Email", &C::email}});
        break;
    }
    case ColMonitor::Vehiculo: {
        const auto r = registro(fila.value(ColMonitor::CodigoVehiculo), &TablaMaestros::LeoVehiculo);
        using V = TablaMaestros::Vehiculo;
        // Three outcomes: no record gives an empty value, a record with no value in the field
        // gives a single blank, and a value gives a space and the number.
        const auto numero = [&r](std::optional<qint64> V::*campo) -> QString {
            if (!r) return {};
            const std::optional<qint64>& n = (*r).*campo;
            return n ? QLatin1Char(' ') + QString::number(*n) : QStringLiteral(" ");
        };
        ficha.filas.push_back({T("Código"), r ? QLatin1Char(' ') + QString::number(r->codigo) : QString()});
        FilasDe(ficha, r, {{"Placas", &V::placas}, {"Tipo", &V::tipo}, {"Marca", &V::marca}, {"Modelo", &V::modelo}});
        ficha.filas.push_back({T("Año"), numero(&V::ano)});
        FilasDe(ficha, r, {{"Color", &V::color}});
        ficha.filas.push_back({T("Capacidad"), numero(&V::capacidad)});
        break;
    }
    case ColMonitor::Producto: {
        bool ok = false;
        const qint64 codigo = fila.value(ColMonitor::CodigoProducto).trimmed().toLongLong(&ok);
        // The product card is read on the main connection, not the module's.
        const auto r = ok ? TablaProductos::LeoFicha(Conexion(BD::Principal), codigo) : std::nullopt;
        using F = TablaProductos::Ficha;
        ficha.filas.push_back({T("Código"), r ? QLatin1Char(' ') + QString::number(r->codigo) : QString()});
        FilasDe(ficha, r, {{"COD_PROD", &F::codProd}, {"Nombre", &F::nombre}, {"Categoría", &F::categoria},
                           {"Sub Categoría", &F::subcategoria}, {"Unidad", &F::unidad}});
        ficha.filas.push_back(
            {T("Tamaño Lote"), r ? (r->tamanoLote ? QLatin1Char(' ') + NumeroPlano(*r->tamanoLote) : QStringLiteral(" ")) : QString()});
        ficha.filas.push_back(
            {T("Tipo"), r ? (r->tamanoLote.value_or(0) > 1 ? QStringLiteral(" Saco") : QStringLiteral(" Granel")) : QString()});
        if (r && !r->foto.isEmpty()) ficha.foto = r->foto;
        break;
    }
    case ColMonitor::Inicial:
    case ColMonitor::Final: {
        // Both weight columns open the ticket's card, titled by the ticket cell.
        ficha.titulo = QStringLiteral("Ficha de Ticket ") + fila.value(ColMonitor::Ticket).trimmed();
        bool ok = false;
        const qint64 codigo = fila.value(ColMonitor::CodigoRegistro).trimmed().toLongLong(&ok);
        const auto r = ok ? TablaTicketRomana::LeoHoras(Conexion(BD::Modulo), codigo) : std::nullopt;
        const QVariant entrada = r && !r->entrada.isNull() ? QVariant(r->entrada) : QVariant();
        const QVariant salida = r && !r->salida.isNull() ? QVariant(r->salida) : QVariant();
        ficha.filas.push_back({T("Ticket"), DeGrilla(fila.value(ColMonitor::Ticket))});
        ficha.filas.push_back({T("Fecha Entrada"), Momento(entrada, QStringLiteral(" "))});
        ficha.filas.push_back({T("Fecha Salida"), Momento(salida, QStringLiteral("  "))});
        // The duration is shown only when both entry and exit parse as moments.
        const QDateTime m1 = MomentoDeTexto(entrada.toString()), m2 = MomentoDeTexto(salida.toString());
        ficha.filas.push_back({T("Duración"), m1.isValid() && m2.isValid()
                                                  ? QLatin1Char(' ') + QString::number(MinutosEntre(m1, m2)) + QStringLiteral(" Minutos")
                                                  : QStringLiteral(" ")});
        ficha.filas.push_back({T("Producto"), DeGrilla(fila.value(ColMonitor::Producto))});
        ficha.filas.push_back({T("Cantidad"), DeGrilla(fila.value(ColMonitor::Neto)) + QStringLiteral(" Kg.")});
        ficha.filas.push_back({T("Chofer"), DeGrilla(fila.value(ColMonitor::Chofer))});
        ficha.filas.push_back({T("Vehículo"), DeGrilla(fila.value(ColMonitor::Vehiculo))});
        ficha.filas.push_back({T("Cliente"), DeGrilla(fila.value(ColMonitor::Empresa))});
        const QString documento = fila.value(ColMonitor::Documento).trimmed();
        QString valor;
        // The document kind comes from the "P" or "R" that FilasMonitor put before the number. The
        // last eight characters are shown; any other text leaves the value empty.
        if (documento.startsWith(QLatin1Char('P')))
            valor = QStringLiteral(" Pedido ") + documento.right(8);
        else if (documento.startsWith(QLatin1Char('R')))
            valor = QStringLiteral(" Recepción ") + documento.right(8);
        ficha.filas.push_back({T("Documento"), valor});
        break;
    }
    case ColMonitor::Marca: {
        // The mark column opens the order's authorisation note for its difference; the authorising
        // user's name is read from the main connection.
        ficha.titulo = QStringLiteral("Nota de Autorización de Pedido ") + fila.value(ColMonitor::Documento).trimmed();
        const auto r = registro(fila.value(ColMonitor::CodigoDocumento),
                                [](qint64 c) { return TablaPedidoCliente::LeoNotaDiferencia(Conexion(BD::Modulo), c); });
        ficha.filas.push_back({T("Diferencia"), DeGrilla(fila.value(ColMonitor::Diferencia))});
        ficha.filas.push_back({T("Nota"), r ? QLatin1Char(' ') + r->nota : QString()});
        QString autoriza;
        if (r && r->autorizador)
            if (const auto u = TablaUsuarios::LeoNombre(Conexion(BD::Principal), *r->autorizador)) autoriza = Valor(*u);
        ficha.filas.push_back({T("Autoriza"), autoriza});
        break;
    }
    default:
        break;
    }
    return ficha;
}
