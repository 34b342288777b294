// The reports of the report dialog: each family's staging over a month, a
// year or every client, and its rendering to PDF; the sales-ledger workbook
// of a month.
#include "Banco.h"

#include "core/Sesion.h"
#include "platform/MotorReportes.h"
#include "platform/Reloj.h"
#include "reports/CatalogoReportes.h"
#include "reports/CorridaReportes.h"
#include "reports/LibroVentas.h"

#include <QDir>
#include <QFile>

namespace {

ElecciónReporte Elección(int número, const QDate& desde) {
    ElecciónReporte e;
    e.número = número;
    e.desde = desde;
    e.hasta = Hoy();
    e.opción = kGeneral;
    return e;
}

const EntradaCatálogo& Entrada(int número) {
    const EntradaCatálogo* e = EntradaReporte(número);
    if (!e) FallaBanco(QStringLiteral("No hay reporte %1.").arg(número));
    return *e;
}

long long Staging(int número, const QDate& desde) {
    PreparoReporte(Entrada(número), Elección(número, desde), ÁmbitoDe(kGeneral, true));
    return 1;
}

// The staging, then the report engine as the dialog's run: template,
// selection formula, rows, pages painted into a PDF file. Rows = rows read.
long long Informe(int número, const QDate& desde, const QString& elegido = QString()) {
    const EntradaCatálogo& entrada = Entrada(número);
    const ElecciónReporte e = Elección(número, desde);
    const int ámbito = ÁmbitoDe(kGeneral, true);
    PreparoReporte(entrada, e, ámbito);
    ControlReporte cr;
    cr.ReportFileName = QDir(Sesión.RutaPrograma).filePath(Plantilla(entrada));
    cr.WindowTitle = TítuloReporte(entrada, elegido);
    cr.SelectionFormula = FórmulaReporte(entrada, ámbito, elegido);
    const ResultadoReporte r = cr.GuardoPdf(QDir(CarpetaTrabajo()).filePath(QStringLiteral("informe.pdf")));
    if (!r.Bien()) FallaBanco(QStringLiteral("Reporte %1: %2").arg(número).arg(r.descripción));
    return static_cast<long long>(cr.Trabajo()->datos.filas.size());
}

}  // namespace

void RegistrarInformes() {
    struct Caso {
        int número;
        const char* nombre;
        int meses;  // 0: one month; 12: one year; -1: every client since 2000
    };
    const Caso casos[] = {
        {3, "orders of the period (3)", 1},       {3, "orders of the period (3)", 12},
        {8, "net weight by client (8)", 1},       {8, "net weight by client (8)", 12},
        {15, "net weight by supplier (15)", 1},   {15, "net weight by supplier (15)", 12},
        {28, "detailed sales of the period (28)", 1},
        {30, "payments of the period (30)", 1},
    };
    for (const Caso& k : casos) {
        const Caso c = k;
        const std::string cuándo = c.meses < 0 ? "every client" : c.meses == 1 ? "a month" : "a year";
        const QDate desde = c.meses < 0 ? QDate(2000, 1, 1) : Hoy().addMonths(-c.meses);
        Solo(std::string("Report ") + c.nombre + ", " + cuándo + ": staging",
             {[c, desde] { return Staging(c.número, desde); }},
             "`PreparoReporte` as the report dialog calls it, general series: the rows replace the report's rows in "
             "`UsosMúltiples` in one committed transaction (for 28 and 30 only the period is stored; the saved query reads "
             "it when the report runs).",
             c.meses == 1 ? kLímiteLista : kLímiteAño);
        Solo(std::string("Report ") + c.nombre + ", " + cuándo + ": staging and rendering to PDF",
             {[c, desde] { return Informe(c.número, desde); }},
             "the staging, then the report engine: template, selection formula as bound SQL, rows read, every page "
             "painted into a PDF file (rows = rows read).",
             c.meses == 1 ? kLímiteLista : kLímiteAño);
    }

    Par("Sales-ledger workbook (report 27), a month",
        {[] {
            const QVector<QVariantList> filas = FilasLibroVentas(Hoy().addMonths(-1), Hoy());
            const QString ruta = QDir(CarpetaTrabajo()).filePath(QStringLiteral("libro.xlsx"));
            QFile::remove(ruta);
            const QString falla = EscriboLibroVentas(ruta, filas);
            if (!falla.isEmpty()) FallaBanco(falla);
            return static_cast<long long>(filas.size());
        }},
        {[] {
            SqlDesnudo::Principal().Ejecutar("UPDATE Configuración SET Inicio = ?, Final = ?",
                                             {TextoDía(Hoy().addMonths(-1)), TextoDía(Hoy())});
            return SqlDesnudo::Principal().Leer("SELECT * FROM \"Parte LibroVenta Todo KALDREMO\" WHERE Local = 0");
        }},
        "`FilasLibroVentas` and `EscriboLibroVentas` over the last month: the period stored, the rows of the saved query, "
        "the workbook written to a file (not opened). The bare SQL stores the period and reads the saved query.");
}
