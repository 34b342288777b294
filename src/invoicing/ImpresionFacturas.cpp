#include "invoicing/ImpresionFacturas.h"

#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/ImpresionIndicador.h"
#include "core/Sesion.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaConfiguracionLocal.h"
#include "tables/TablaVentas.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Mensajes.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/numeros/Numeros.h"

#include <cmath>

using namespace PlantillaFacturacion;

namespace {

bool Si(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

QSqlDatabase Principal() { return Conexion(BD::Principal); }

// Flags the rows of one document for its print; with `leída`, only while
// that row is still as the window listed it. The flags of other documents
// are another station's print and stay as they are: the templates select
// the document by its rows' codes.
void MarcoDocumento(qint64 modelo, const std::optional<TablaVentas::FilaControl>& leida = std::nullopt) {
    QSqlDatabase db = Principal();
    Transaccion t(db);
    if (leida) TablaVentas::ComprueboLista(db, *leida);
    TablaVentas::MarcoIndicador(db, modelo);
    t.Confirmar();
}

// The workstation's ticket range: the first and last row of the delivery note printed.
void FijoRangoTicket(qint64 primera, qint64 ultima) {
    if (TablaConfiguracionLocal::FijoRangoTicket(Conexion(BD::Temporal), primera, ultima) < 1)
        throw ErrorBD(QStringLiteral("No se encontró la configuración local."));
}

void QuitoRangoTicket() {
    try {
        FijoRangoTicket(0, 0);
    } catch (const std::exception&) {
        // The next ticket print writes the range again.
    }
}

// A print's title with the number of the document of row `código` (its
// stored number in eight digits), as the clerk knows the document.
QString ConNumero(const QString& titulo, qint64 codigo) {
    const auto f = TablaVentas::LeoControl(Principal(), codigo);
    return f ? titulo + QLatin1Char(' ') + NumeroDocumento(f->factura) : titulo;
}

// The document of row `código` with what its print shows of it: the title
// with the document's number and the copies of the print's series (`local`),
// read in one state of the file with the document's rows.
DocumentoVenta LeoDocumentoImpreso(qint64 codigo, const QString& titulo, bool local, AjustesCorrida& a) {
    QSqlDatabase db = Principal();
    TramoLectura lectura(db);
    const DocumentoVenta d = LeoDocumento(codigo);
    a.titulo = ConNumero(titulo, d.modelo);
    a.copias = static_cast<int>(TablaConfiguracion::LeoCopiasFactura(db, local));
    return d;
}

// A ticket control: the template lives in the print folder.
ControlReporte* ControlTicket(AnilloReportes& anillo, AjustesCorrida a) {
    ControlReporte* c = anillo.NuevoControl(a);
    c->ReportFileName = Sesion.RutaImpresion + QLatin1Char('/') + a.plantilla;
    return c;
}

}  // namespace

QString FormulaFactura(qint64 a, qint64 b) {
    return QStringLiteral("({Reporte Factura.Código}=") + TextoNumero(a) + QStringLiteral(" or {Reporte Factura.Código}=") +
           TextoNumero(b) + QLatin1Char(')');
}

int ModeloReporteDe(const QVariant& verCantidad, const QVariant& verCantidadDecimal) {
    if (verCantidad.isNull() || verCantidadDecimal.isNull()) return 0;
    const bool cantidad = Si(verCantidad), decimal = Si(verCantidadDecimal);
    if (cantidad && !decimal) return 1;
    if (!cantidad && decimal) return 2;
    if (cantidad && decimal) return 3;
    return 0;
}

QString PlantillaModelo(int modelo) {
    switch (modelo) {
    case 1: return kPlantillaFactura1;
    case 2: return kPlantillaFactura2;
    case 3: return kPlantillaFactura3;
    default: return QString();
    }
}

std::optional<int> CentesimasDeSegundos(const QString& segundos) {
    bool ok = false;
    const double s = LeoNumero(segundos, &ok);
    if (!ok || !std::isfinite(s)) return std::nullopt;
    return static_cast<int>(std::nearbyint(s * 100));
}

DocumentoVenta LeoDocumento(qint64 codigo) {
    QSqlDatabase db = Principal();
    // The document's row and the rows it spans read in one state of the file.
    TramoLectura lectura(db);
    const auto venta = TablaVentas::LeoEstado(db, codigo);
    if (!venta) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    DocumentoVenta d;
    d.modelo = venta->modelo;
    // Without a document key the flags would reach every row that lacks one.
    if (d.modelo <= 0) throw ErrorBD(QStringLiteral("La factura no tiene modelo de factura."));
    d.plantillaAuxiliar = venta->plantillaAuxiliar;
    d.local = venta->local;
    const QVector<qint64> filas = TablaVentas::FilasDocumento(db, d.modelo);
    if (!filas.isEmpty()) {
        d.primera = filas.first();
        d.ultima = filas.last();
    }
    return d;
}

AjustesImpresion LeoAjustesImpresion() {
    AjustesImpresion a;
    const auto fila = TablaConfiguracion::LeoAjustesImpresionFactura(Principal());
    if (!fila) throw ErrorBD(QStringLiteral("No se encontró la configuración."));
    a.delayPosterior = fila->delayPosterior.toString();
    a.modeloReporte = ModeloReporteDe(fila->verCantidad, fila->verCantidadDecimal);
    a.interna = Si(fila->interna);
    return a;
}

bool CorroConReintentos(ControlReporte* c) {
    for (int intento = 1; intento <= 4; ++intento) {
        const ResultadoReporte r = c->Action(kAccionImprimir);
        if (r.Bien()) return true;
        // Without a printer another try cannot print: said once, as it is.
        if (r.numero == FallaReporte::kSinImpresora) {
            MsgBox(TextoSinImpresora());
            return false;
        }
        if (intento == 4)
            MsgBox(QStringLiteral("No se pudo imprimir el documento. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) +
                   c->ReportFileName);
    }
    return false;
}

void ImprimoFacturaGeneral(AnilloReportes& anillo, qint64 codigo, const AjustesImpresion& ajustes,
                           const std::optional<TablaVentas::FilaControl>& leida) {
    AjustesCorrida a;
    const DocumentoVenta d = LeoDocumentoImpreso(codigo, QStringLiteral("Impresión de Factura"), false, a);
    a.plantilla = d.plantillaAuxiliar ? kPlantillaFacturaAuxiliar : PlantillaModelo(ajustes.modeloReporte);
    a.maximizada = true;
    ControlReporte* c = anillo.NuevoControl(a);
    // Without a model no template is named: the runs fail and say so.
    if (a.plantilla.isEmpty()) c->ReportFileName.clear();
    MarcoDocumento(d.modelo, leida);

    bool impresa = ajustes.interna;
    if (!ajustes.interna) {
        Espero(100);
        c->SelectionFormula = FormulaFactura(d.primera, d.ultima);
        impresa = CorroConReintentos(c);
    }
    const std::optional<int> espera = CentesimasDeSegundos(ajustes.delayPosterior);
    // Under internal printing the wait is the first step that can fail.
    if (!espera && ajustes.interna)
        throw ErrorBD(QStringLiteral("El tiempo de espera \"%1\" no es un número.").arg(ajustes.delayPosterior));
    if (espera) Espero(*espera);
    // Only the document that was printed (or is printed elsewhere) is marked
    // so, whatever became of its flags meanwhile.
    try {
        if (impresa)
            TablaVentas::MarcoImpresoDocumento(Principal(), d.modelo);
        else
            TablaVentas::LimpioIndicadorDocumento(Principal(), d.modelo);
    } catch (const std::exception&) {
        // The next flagged print clears the flags first.
    }
}

void ImprimoFacturaLocal(AnilloReportes& anillo, qint64 codigo) {
    AjustesCorrida a;
    const DocumentoVenta d = LeoDocumentoImpreso(codigo, QStringLiteral("Impresión de Nota de Entrega"), true, a);
    a.plantilla = d.plantillaAuxiliar ? kPlantillaTicketAuxiliar : kPlantillaTicket;
    a.maximizada = true;
    ControlReporte* c = ControlTicket(anillo, a);
    FijoRangoTicket(d.primera, d.ultima);
    c->SelectionFormula = FormulaFactura(d.primera, d.ultima);
    Espero(100);
    Espero(200);
    CorroConReintentos(c);
    Espero(200);
    QuitoRangoTicket();
}

void ImprimoFactura(AnilloReportes& anillo, qint64 primera, qint64 segunda) {
    AjustesCorrida a;
    a.plantilla = kPlantillaFactura2;
    a.titulo = ConNumero(QStringLiteral("Impresión de Factura"), primera);
    ControlReporte* c = anillo.NuevoControl(a);
    ImprimoConIndicador(Indicador::Factura, primera, 100, 300, [&] {
        c->SelectionFormula = FormulaFactura(primera, segunda);
        const ResultadoReporte r = c->Action(kAccionVistaPrevia);
        if (!r.Bien()) throw ErrorBD(r.descripcion, r.numero);
    });
}

void ImprimoFacturaVisor(AnilloReportes& anillo, qint64 modelo) {
    AjustesCorrida a;
    {
        // The rows the print selects and the number in its title, of one state.
        QSqlDatabase db = Principal();
        TramoLectura lectura(db);
        if (TablaVentas::FilasDocumento(db, modelo).isEmpty()) throw ErrorBD(QStringLiteral("No se encontró la factura."));
        a.formula = FormulaFactura(modelo, TablaVentas::OtraFilaDocumento(db, modelo));
        a.titulo = ConNumero(QStringLiteral("Revisión de Factura"), modelo);
    }
    a.plantilla = kPlantillaFacturaVisor;
    a.controlesVentana = false;
    anillo.VistaPreviaConIndicador(a, Indicador::Factura, modelo, 100, 300);
}

void ImprimoFacturaTicket(AnilloReportes& anillo, qint64 modelo) {
    AjustesCorrida a;
    a.plantilla = kPlantillaTicket;
    QVector<qint64> filas;
    {
        // The rows the ticket spans and the number in its title, of one state.
        QSqlDatabase db = Principal();
        TramoLectura lectura(db);
        filas = TablaVentas::FilasDocumento(db, modelo);
        a.titulo = ConNumero(QStringLiteral("Revisión de Factura"), modelo);
    }
    ControlReporte* c = ControlTicket(anillo, a);
    if (filas.isEmpty()) throw ErrorBD(QStringLiteral("No se encontró la factura."));
    const qint64 primera = filas.first();
    const qint64 ultima = filas.last();
    MarcoDocumento(modelo);
    FijoRangoTicket(primera, ultima);
    c->WindowControls = false;
    c->SelectionFormula = FormulaFactura(primera, ultima);
    Espero(100);
    Espero(200);
    CorroConReintentos(c);
    Espero(200);
    QuitoRangoTicket();
    try {
        TablaVentas::LimpioIndicadorDocumento(Principal(), modelo);
    } catch (const std::exception&) {
        // A flag left set selects nothing: every print selects by code.
    }
}

void ImprimoNotaDebito(AnilloReportes& anillo, qint64 nota, const std::optional<TablaNotaDebitoVenta::FilaImpresion>& leida) {
    AjustesCorrida a;
    a.plantilla = kPlantillaNotaDebito;
    // The note is selected by its key: another station's flagged note is not shown.
    a.formula = kFormulaNotaElegida;
    a.parametros = {{QStringLiteral("Código"), nota}};
    // A note a list showed is titled with its listed number, which the flags'
    // transaction compares with the note: title and note are one state.
    if (leida)
        a.titulo = QStringLiteral("Impresión de Nota de Débito ") + TablaNotaDebitoVenta::NumeroImpreso(leida->numero);
    else if (const auto n = TablaNotaDebitoVenta::LeoImpresion(Principal(), nota))
        a.titulo = QStringLiteral("Impresión de Nota de Débito ") + TablaNotaDebitoVenta::NumeroImpreso(n->numero);
    std::function<void(QSqlDatabase)> compruebo;
    if (leida) compruebo = [f = *leida](QSqlDatabase db) { TablaNotaDebitoVenta::ComprueboImpresion(db, f); };
    anillo.VistaPreviaConIndicador(a, Indicador::NotaDebito, nota, 2, 200, compruebo);
}
