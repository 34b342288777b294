// The clerk's PDF of a year-long report: the preview already open, a click on
// its "Imprimir", the print dialog's file output, written by the program's
// own writer from the preview's rows and pages, until the file is closed.
#include "Banco.h"
#include "BancoReportes.h"

#include "platform/controles/Modal.h"
#include "platform/reportes/MotorReportes.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>


namespace {

// The preview of the run being measured, opened outside the time. Its window
// lives between Abro and Cierro only: a window left to the end of the
// process would be destroyed after the application object, which crashes.
struct Vista {
    QWidget* dueno = nullptr;
    ControlReporte* control = nullptr;
};
Vista g_abierta;
Vista& Abierta() { return g_abierta; }

QString Salida() { return QDir(CarpetaTrabajo()).filePath(QStringLiteral("vista-previa.pdf")); }

// The report dialog's run: the staging, then the preview window.
void Abro(int numero, const QDate& desde) {
    const EntradaCatalogo& entrada = BancoReportes::Entrada(numero);
    const int ambito = AmbitoDe(kGeneral, true);
    PreparoReporte(entrada, BancoReportes::Eleccion(numero, desde), ambito);
    Vista& v = Abierta();
    delete v.dueno;
    v.dueno = new QWidget;
    v.control = new ControlReporte(v.dueno);
    v.control->ReportFileName = QDir(Sesion.RutaPrograma).filePath(Plantilla(entrada));
    v.control->WindowTitle = TituloReporte(entrada, QString());
    v.control->SelectionFormula = FormulaReporte(entrada, ambito, QString());
    const ResultadoReporte r = v.control->Action(kAccionVistaPrevia);
    if (!r.Bien() || !v.control->Vista()) FallaBanco(QStringLiteral("%1: %2").arg(Plantilla(entrada), r.descripcion));
    QFile::remove(Salida());
}

// The click on "Imprimir" and the dialog accepted with a file: returns the pages written.
long long Imprimo() {
    Vista& v = Abierta();
    const QString ruta = Salida();
    const ManejadorModal anterior = FijarManejadorModal([&ruta](QDialog& d) {
        auto* dialogo = qobject_cast<QPrintDialog*>(&d);
        if (!dialogo) return int(QDialog::Rejected);
        dialogo->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialogo->printer()->setOutputFileName(ruta);
        return int(QDialog::Accepted);
    });
    auto* imprimir = v.control->Vista()->findChild<QAction*>(QStringLiteral("imprimir"));
    if (!imprimir) FallaBanco(QStringLiteral("La vista previa no tiene \"Imprimir\"."));
    imprimir->trigger();
    FijarManejadorModal(anterior);
    // The clerk is told where the file went; any other message is a failure.
    QStringList mensajes = MensajesMostrados();
    mensajes.removeAll(TextoPdfEscrito(ruta));
    if (!mensajes.isEmpty()) FallaBanco(mensajes.join(QLatin1Char('\n')));
    if (!QFile::exists(ruta)) FallaBanco(QStringLiteral("No se escribió \"%1\".").arg(ruta));
    return v.control->Trabajo()->Paginas();
}

void Cierro() {
    delete Abierta().dueno;
    Abierta() = Vista();
    QFile::remove(Salida());
}

}  // namespace

void RegistrarVistaPreviaPdf() {
    struct Caso {
        int numero;
        const char* nombre;
    };
    for (const Caso c : {Caso{3, "orders of the period (3)"}, Caso{8, "net weight by client (8)"}}) {
        const QDate desde = Hoy().addMonths(-12);
        Solo(std::string("Report ") + c.nombre + ", a year: PDF from the preview's print dialog",
             Lado(Imprimo, [c, desde] { Abro(c.numero, desde); }, Cierro),
             "the preview already open (staging and reading outside the time); from the click on its \"Imprimir\", the print "
             "dialog accepted with a file, to the file closed: every page of the preview's run laid out and painted by the "
             "program's PDF writer, nothing read again (rows = pages written).",
             5000);
    }
}
