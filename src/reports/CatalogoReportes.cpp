/*
 * Holds the report catalogue as a fixed table and derives from one entry what a run needs: its
 * template name, window title and selection formula. An entry is found either by its number, which
 * indexes the table directly, or by its menu text, which is matched by scanning the table. Staged
 * kinds get a formula that selects rows by template name, plus the entry's logical flag and the
 * chosen value in its column when it has them. The period kind has a formula only for 28, and the
 * invoice and export kinds have none. AmbitoDe turns the dialog's series option and the session's
 * right into the series code that FormulaReporte and the stagings receive.
 */
#include "reports/CatalogoReportes.h"

#include "platform/sqlite/BaseDatos.h"

#include <QSqlRecord>

namespace {

using C = ClaseReporte;
using R = RequisitoReporte;
using P = PreajusteReporte;

// Refusal texts shared by entries that require the same choice; entry 29 carries its own wording
// instead of kCliente.
constexpr const char* kVendedor = "Por favor elija el vendedor";
constexpr const char* kCliente = "Por favor elija el Cliente";
constexpr const char* kProveedor = "Por favor elija el Proveedor";
constexpr const char* kChofer = "Por favor elija el Chofer";
constexpr const char* kVehiculo = "Por favor elija el Vehículo";

// clang-format off
constexpr EntradaCatalogo kCatalogo[] = {
    {1, "mnuRepPedPerProduccion", "Pedidos del Periodo (Producción)", P::Ninguno, nullptr, C::Pedidos, R::Ninguno, nullptr,
     "repmodpedidosListPedProduc.rpt", "Pedidos del Periodo (Producción)", false, nullptr, 0, 0, false},
    {2, "mnuRepPedPerVigilancia", "Pedidos del Periodo (Vigilancia)", P::Ninguno, nullptr, C::Pedidos, R::Ninguno, nullptr,
     "repmodpedidoslistpedvigilancia.rpt", "Pedidos del Periodo (Vigilancia)", false, nullptr, 0, 0, false},
    {3, "mnuRepPedPerGeneral", "Pedidos del Periodo (GENERAL)", P::Ninguno, nullptr, C::Pedidos, R::Ninguno, nullptr,
     "repmodpedidodiarios.rpt", "Pedidos del Periodo (GENERAL)", false, nullptr, 0, 0, false},
    {4, "mnuRepPromPesoNetoProd", "Promedio de Peso Neto por Producto", P::Ninguno, nullptr, C::Despacho, R::Ninguno, nullptr,
     "repmodpedidospromproduc.rpt", "PROMEDIO PESO NETO POR PRODUCTO", true, nullptr, 1, 0, false},
    {5, "mnuRepPromPesoNetoCliente", "Promedio de Peso Neto por Cliente", P::Ninguno, nullptr, C::Despacho, R::Ninguno, nullptr,
     "repmodpedidospromcliente.rpt", "PROMEDIO PESO NETO POR CLIENTE", true, nullptr, 1, 0, false},
    {6, "mnuRepPromPesoNetoClienteVendedor", "Promedio de Peso Neto por Cliente (Vendedor)", P::Vendedores, nullptr, C::Despacho,
     R::Vendedor, kVendedor, "repmodpedidospromclientevend.rpt", "PROMEDIO PESO NETO POR CLIENTE (Vendedor: ", true,
     "EncabezadoTexto09", 1, 0, false},
    {7, "mnuRepPesoNetoProd", "Peso Neto por Producto", P::Ninguno, nullptr, C::Despacho, R::Ninguno, nullptr,
     "repmodpedidospesonetoproduc.rpt", "PESO NETO POR PRODUCTO", true, nullptr, 2, 0, false},
    {8, "mnuRepPesoNetoCliente", "Peso Neto por Cliente", P::Ninguno, nullptr, C::Despacho, R::Ninguno, nullptr,
     "repmodpedidospesonetocliente.rpt", "PESO NETO POR CLIENTE", true, nullptr, 2, 0, false},
    {9, "mnuRepPesoNetoClienteVendedor", "Peso Neto por Cliente (Vendedor)", P::Vendedores, nullptr, C::Despacho, R::Vendedor,
     kVendedor, "repmodpedidospesonetocliente.rpt", "PESO NETO POR CLIENTE (Vendedor: ", true, "EncabezadoTexto09", 2, 0, false},
    {10, "mnuRepPesoNetoClienteCliente", "Peso Neto por Cliente (Cliente)", P::Parte, "Cliente", C::Despacho, R::Cliente,
     kCliente, "repmodpedidospesonetocliente.rpt", "PESO NETO POR CLIENTE (Cliente: ", true, "CampoTexto04", 2, 0, false},
    {11, "mnuOperAjustNumControl", "Ajustar Número de Control", P::Ninguno, nullptr, C::Facturas, R::Ninguno, nullptr,
     nullptr, nullptr, false, nullptr, 0, 0, false},
    {12, "mnuRepPromPesoNetoMatPrima", "Promedio de Peso Neto por Materia Prima", P::Ninguno, nullptr, C::Recepciones,
     R::Ninguno, nullptr, "repmodpedidosprommat.rpt", "PROMEDIO PESO NETO POR MATERIA PRIMA", false, nullptr, 1, 0, false},
    {13, "mnuRepPromPesoNetoProv", "Promedio de Peso Neto por Proveedor", P::Ninguno, nullptr, C::Recepciones, R::Ninguno,
     nullptr, "repmodpedidospromprov.rpt", "PROMEDIO PESO NETO POR PROVEEDOR", false, nullptr, 1, 0, false},
    {14, "mnuRepPesoNetoMatPrima", "Peso Neto por Materia Prima", P::Ninguno, nullptr, C::Recepciones, R::Ninguno, nullptr,
     "repmodpedidospesonetomatprima.rpt", "PESO NETO POR MATERIA PRIMA", false, nullptr, 1, 0, false},
    {15, "mnuRepPesoNetoProv", "Peso Neto por Proveedor", P::Ninguno, nullptr, C::Recepciones, R::Ninguno, nullptr,
     "repmodpedidospesonetoprovedor.rpt", "PESO NETO POR PROVEEDOR", false, nullptr, 1, 0, false},
    {16, "mnuRepPesoNetoProvProv", "Peso Neto por Proveedor (Proveedor)", P::Parte, "Proveedor", C::Recepciones,
     R::Proveedor, kProveedor, "repmodpedidospesonetoprovedor.rpt", "PESO NETO POR PROVEEDOR (Proveedor: ", false,
     "CampoTexto04", 1, 0, false},
    {17, "mnuRepPesoNetoChoferChofer", "Peso Neto por Chofer (Chofer)", P::Parte, "Chofer", C::Despacho, R::Chofer, kChofer,
     "repmodpedidospesonetochofer.rpt", "PESO NETO POR CHOFER (Chofer: ", true, "CampoTextoEsp01", 2, 1, false},
    {18, "mnuRepPesoNetoChofer", "Peso Neto por Chofer", P::Ninguno, nullptr, C::Despacho, R::Ninguno, nullptr,
     "repmodpedidospesonetochofer.rpt", "PESO NETO POR CHOFER", true, nullptr, 2, 1, false},
    {19, "mnuRepPesoNetoVeh", "Peso Neto por Vehículo", P::Ninguno, nullptr, C::Despacho, R::Ninguno, nullptr,
     "repmodpedidospesonetoveh.rpt", "PESO NETO POR VEHÍCULO", true, nullptr, 2, 1, false},
    {20, "mnuRepPesoNetoVehVeh", "Peso Neto por Vehículo (Vehículo)", P::Parte, "Vehículo", C::Despacho, R::Vehiculo,
     kVehiculo, "repmodpedidospesonetoveh.rpt", "PESO NETO POR VEHÍCULO (Vehículo: ", true, "CampoTextoEsp03", 2, 1, false},
    {21, "mnuRepPesoNetoMatChofer", "Peso Neto por Chofer (Materia Prima)", P::Ninguno, nullptr, C::Recepciones, R::Ninguno,
     nullptr, "repmodpedidospesonetomatchof.rpt", "PESO NETO POR CHOFER (MATERIA PRIMA)", false, nullptr, 1, 1, false},
    {22, "mnuRepPesoNetoMatChoferChofer", "Peso Neto por Chofer Materia Prima  (Chofer)", P::Parte, "Chofer", C::Recepciones,
     R::Chofer, kChofer, "repmodpedidospesonetomatchof.rpt", "PESO NETO POR CHOFER MATERIA PRIMA (Chofer: ", false,
     "CampoTextoEsp01", 1, 1, false},
    {23, "mnuRepPesoNetoMatVeh", "Peso Neto por Vehículo (Materia Prima)", P::Ninguno, nullptr, C::Recepciones, R::Ninguno,
     nullptr, "repmodpedidospesonetomatveh.rpt", "PESO NETO POR VEHÍCULO (MATERIA PRIMA)", false, nullptr, 1, 1, false},
    {24, "mnuRepPesoNetoMatVehVeh", "Peso Neto por Vehículo Materia Prima  (Vehículo)", P::Parte, "Vehículo", C::Recepciones,
     R::Vehiculo, kVehiculo, "repmodpedidospesonetomatveh.rpt", "PESO NETO POR VEHÍCULO MATERIA PRIMA (Vehículo: ", false,
     "CampoTextoEsp03", 1, 1, false},
    {25, "mnuRepCuentasCxCresumen", "Cuentas por Cobrar (Resumen)", P::Fijo2000, nullptr, C::CxCResumen, R::Ninguno, nullptr,
     "repmodpedidoscxcresumen.rpt", "Cuentas por Cobrar (RESUMEN)", false, nullptr, 0, 0, false},
    {26, "mnuRepCuentasCxCdetallado", "Cuentas por Cobrar (Detallado)", P::Fijo2000, nullptr, C::CxCDetalle, R::Ninguno,
     nullptr, "repmodpedidoscxcdetalle.rpt", "Cuentas por Cobrar (DETALLADO)", false, nullptr, 0, 0, false},
    {27, "mnuRepVentasExpLibroVentasXls", "Exportar Ventas a Excel", P::SinOpciones, nullptr, C::Exportacion, R::Ninguno,
     nullptr, nullptr, nullptr, false, nullptr, 0, 0, false},
    {28, "mnuRepVentasDetalladasPer", "Ventas Detalladas del Periodo", P::Ninguno, nullptr, C::Periodo, R::Ninguno, nullptr,
     "repmodpedventasdetalladas.rpt", "Ventas Detalladas del Periodo", false, nullptr, 0, 0, false},
    {29, "mnuRepCuentasCxCdetalladoCliente", "Cuentas por Cobrar (Detallado)", P::Fijo2000Parte, "Cliente", C::CxCDetalle,
     R::Cliente, "Por favor seleccione al Cliente", "repmodpedidoscxcdetalle.rpt",
     "Cuentas por Cobrar (DETALLADO) CLIENTE (Cliente: ", false, "CampoTexto01", 0, 0, false},
    {30, "mnuRepCuentasListAbonPer", "Listado de Abonos a Cuentas por Cobrar del Periodo", P::Abonos, nullptr, C::Periodo,
     R::Ninguno, nullptr, "repabonctaxcobrarper.rpt", nullptr, false, nullptr, 0, 0, false},
    {31, "mnuRepCuentasCxCdetalladoSaldo", "Saldo Cliente a la Fecha", P::Saldo, nullptr, C::CxCDetalle, R::Ninguno, nullptr,
     "repmodpedidoscxcdetalle.rpt", "Saldo Cliente a la Fecha", false, nullptr, 0, 0, true},
};
// clang-format on

QString Texto(const char* texto) { return texto ? QString::fromUtf8(texto) : QString(); }

}  // namespace

// Entries sit at index numero - 1, so the table must list numbers 1 to N in order with no gap or
// repeat. For example, 17 returns kCatalogo[16], the driver dispatch entry, while 0 or 32 return
// nullptr before any indexing.
const EntradaCatalogo* EntradaReporte(int numero) {
    if (numero < 1 || numero > int(std::size(kCatalogo))) return nullptr;
    return &kCatalogo[numero - 1];
}

// Compares against each entry's UTF-8 menu name in table order and returns the first match, so a
// repeated menu name would hide every later entry that carries it.
const EntradaCatalogo* EntradaDeMenu(const QString& menuPrincipal) {
    for (const EntradaCatalogo& e : kCatalogo)
        if (menuPrincipal == Texto(e.menuPrincipal)) return &e;
    return nullptr;
}

// Gives an empty string for the entries without a template (11 and 27), which FormulaReporte never
// uses since their kinds take no formula.
QString Plantilla(const EntradaCatalogo& e) { return Texto(e.plantilla); }

// A null title (11, 27 and 30) gives an empty title. When the entry requires a choice, its title
// text ends with an open parenthesis that is closed here. For example, entry 16 with supplier X
// gives "PESO NETO POR PROVEEDOR (Proveedor: X)".
QString TituloReporte(const EntradaCatalogo& e, const QString& elegido) {
    if (!e.titulo) return {};
    if (e.requisito == RequisitoReporte::Ninguno) return Texto(e.titulo);
    return Texto(e.titulo) + elegido + QLatin1Char(')');
}

// Doubling every apostrophe keeps the whole text one literal: a'b becomes 'a''b', and an empty
// text becomes ''.
QString LiteralFormula(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// `ambito` matters only to entry 28. Every other formula ignores it, because the series is applied
// when the rows are staged rather than here.
QString FormulaReporte(const EntradaCatalogo& e, int ambito, const QString& elegido) {
    switch (e.clase) {
    case ClaseReporte::Facturas:
    case ClaseReporte::Exportacion:
        return {};
    case ClaseReporte::Periodo:
        // Code 3 comes only from the Local option through AmbitoDe, so codes 1 and 2 both take the
        // second, non-local branch.
        if (e.numero == 28)
            return ambito == kLocal
                       ? QStringLiteral("{Consulta Ventas Productos Per.Local}=true and {Consulta Ventas Productos Per.Anulada}=false")
                       : QStringLiteral("{Consulta Ventas Productos Per.Local}<>true and {Consulta Ventas Productos Per.Anulada}=false");
        // Entry 30, the other period report, selects nothing here and relies on its template's
        // saved query and the stored period.
        return {};
    default:
        break;
    }
    // Selecting rows by template name keeps each report to the rows staged for its own template.
    // Entries that share a template, such as 8, 9 and 10, differ only in the clauses added below.
    QString f = QStringLiteral("{UsosMúltiples.EncabezadoTexto11}=") + LiteralFormula(Plantilla(e));
    if (e.logico) f += QStringLiteral(" and {UsosMúltiples.Lógico}=true");
    // Only entries with a required choice have a column. For example, entry 10 with client X gives
    // "{UsosMúltiples.EncabezadoTexto11}='repmodpedidospesonetocliente.rpt' and
    // {UsosMúltiples.Lógico}=true and {UsosMúltiples.CampoTexto04}='X'". CorroReporte refuses a
    // run with an empty choice before this point, so the compared value is never ''.
    if (e.columna) f += QStringLiteral(" and {UsosMúltiples.") + Texto(e.columna) + QStringLiteral("}=") + LiteralFormula(elegido);
    return f;
}

// The right is not checked against the Local option here, because CorroReporte refuses Local
// without the right before calling this. Todas gives 1 only with the right and otherwise falls
// back to 2, as General does. Any unknown option also gives 2, so AmbitoDe(kTodas, false) and
// AmbitoDe(7, true) are both 2.
int AmbitoDe(int opcion, bool puedeImprimirLocales) {
    switch (opcion) {
    case kTodas: return puedeImprimirLocales ? 1 : 2;
    case kLocal: return 3;
    default: return 2;
    }
}

