#pragma once
// The report engine: a report control that runs a template of the program
// folder (PlantillaReporte.h) over the rows its selection formula picks,
// read once when the run starts, and shows them in a preview window
// (Action 7), prints them on the default printer (Action 1) or writes a PDF.
// A failed run comes back with a number (FallaReporte) and a description.
#include "platform/reportes/ComposicionReporte.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSqlDatabase>
#include <QVariantMap>
#include <functional>
#include <memory>

class QPagedPaintDevice;

struct ResultadoReporte {
    int numero = 0;  // 0 when the run went well
    QString descripcion;
    bool Bien() const { return numero == 0; }
};

// Action values.
constexpr int kAccionImprimir = 1;
constexpr int kAccionVistaPrevia = 7;

// A template's database file is opened through the program's opener
// (FijarAbridorBase, ConsultaSQLite.h), the one the data controls use;
// without one the engine opens the file read-only itself.
// The file of each base a template may name ("principal" -> "Base de Datos.dba").
QString ArchivoBaseReporte(const QString& base);

// The company heading every template shows ({#Empresa}, {#RIF}, {#Actividad},
// {#Dirección}, {#Teléfono}): one JSON file beside the templates,
//   {"Empresa": "...", "RIF": "...", "Actividad": "...", "Dirección": "...", "Teléfono": "..."}
// A missing file leaves those marks empty.
inline const QString kArchivoEmpresa = QStringLiteral("empresa.json");
// Reads the heading file of a folder. Throws ErrorPlantilla
// (kPlantillaInválida) when the file is there but is not valid.
QHash<QString, QString> LeoEncabezadoEmpresa(const QString& carpeta);

// A run: its template, the rows read when it started and its layout. The
// layout knows every page break; a page's texts are made when it is asked for.
struct TrabajoReporte {
    TrabajoReporte() = default;
    TrabajoReporte(const TrabajoReporte&) = delete;
    TrabajoReporte& operator=(const TrabajoReporte&) = delete;

    PlantillaReporte plantilla;
    DatosReporte datos;
    std::unique_ptr<ComposicionReporte> composicion;  // refers to the two above
    QString titulo;

    int Paginas() const { return composicion ? composicion->Paginas() : 0; }
    PaginaReporte Pagina(int i) const { return composicion ? composicion->Pagina(i) : PaginaReporte{}; }
    // Every page at once (for checks; a long run asks page by page).
    QVector<PaginaReporte> TodasLasPaginas() const;
};

// The page of a run's template, without margins (the template places everything).
QPageLayout DisenoReporte(const PlantillaReporte& plantilla);

// The engine's windows: the preview, the default printer and the progress
// window of an output told of no progress. The windows library installs them
// (platform/reportes/Pantalla.h); a run, its rows and its PDF need none.
class VentanasReporte {
public:
    virtual ~VentanasReporte() = default;
    // Opens the preview window of a run over `dueño`'s window and returns it.
    virtual QObject* AbroVista(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, bool maximizada,
                               QObject* dueno) = 0;
    // Prints a run on the default printer (kSinImpresora without one).
    virtual ResultadoReporte ImprimoPredeterminada(const TrabajoReporte& trabajo, int copias, const QString& titulo,
                                                   AvanceReporte avance, QObject* dueno) = 0;
    // A progress window whose "Cancelar" stops the output between two pages,
    // kept in `ventana` while the output lasts; an empty callback without one.
    virtual AvanceReporte AvanceConVentana(const TrabajoReporte& trabajo, QObject* dueno,
                                           std::unique_ptr<QObject>& ventana) = 0;
};
// Installs the windows (nullptr: none, and a preview or a print fails). Returns the ones before.
VentanasReporte* FijarVentanasReporte(VentanasReporte* ventanas);

// Writes a run's pages one by one on a device (printer or PDF), telling
// `avance` of each page, or, without one, showing a progress window (owned
// by `dueño`) whose "Cancelar" stops the output between two pages. A failure
// comes back with kErrorSalida, `falla` and what went wrong.
ResultadoReporte EscriboReporte(const TrabajoReporte& trabajo, QPagedPaintDevice& dispositivo, const QString& falla,
                                AvanceReporte avance = {}, QObject* dueno = nullptr);

// Writes a run's pages one by one into a PDF file (PdfReporte.h), its progress
// told and its stop asked as EscriboReporte does. A stopped run
// (kCancelada) or a failed one (kErrorSalida) leaves no file, and its
// description says so.
ResultadoReporte EscriboPdf(const TrabajoReporte& trabajo, const QString& ruta, AvanceReporte avance = {},
                            QObject* dueno = nullptr);

// What the clerk is told when a document is printed on a station without a
// printer (kSinImpresora).
QString TextoSinImpresora();

// What the clerk is told once a document was written to a file: its full name.
QString TextoPdfEscrito(const QString& ruta);

// What a run was asked and what it read, as a test sink sees it.
struct CorridaReporte {
    QString plantilla;  // ReportFileName as given
    QString archivo;    // its file name alone, e.g. "repmodpedidospedido.rpt"
    QString titulo;
    QString formula;
    QVariantMap parametros;
    QVector<QPair<QString, QString>> formulas;
    int accion = 0;
    int copias = 1;
    bool controlesVentana = true;
    int estadoVentana = 0;
    int filas = 0;  // rows read
    QVector<QSqlRecord> registros;  // every column of every row read
    QStringList textos;  // texts of every page, in drawing order
    ResultadoReporte resultado;
};

// While a sink is installed, runs are recorded there instead of being shown
// or printed (templates are still read and formulas and rows checked).
class SumideroReportes {
public:
    virtual ~SumideroReportes() = default;
    // Asked before the output; a failure returned here becomes the run's result.
    virtual ResultadoReporte Antes(const CorridaReporte&) { return {}; }
    virtual void Registrar(const CorridaReporte& corrida) = 0;
};
// Installs a sink (nullptr removes it); returns the one before.
SumideroReportes* FijarSumideroReportes(SumideroReportes* sumidero);

// A source whose rows are the run's only while a check made in the same
// read holds (a saved query that reads a period the run stored): each try
// is one read transaction that runs `alEmpezar` on the connection the rows
// are read from and, when it holds, reads every row, so the rows are one
// state of the file and the check holds for all of them. False ends the
// try: `antesDeRepetir` runs outside any transaction (what the check found
// put back as it must be) and the read is made again; once `intentos` tries
// are spent the run fails with kLecturaRechazada.
struct ComprobacionLectura {
    int intentos = 3;
    std::function<bool(QSqlDatabase)> alEmpezar;
    std::function<void()> antesDeRepetir;
    bool Hay() const { return bool(alEmpezar); }
};

// The report control. A window adds it as a child under its name (Cr1 ...),
// sets its properties and starts a run with Action.
class ControlReporte : public QObject {
public:
    explicit ControlReporte(QObject* dueno = nullptr);
    ~ControlReporte() override;

    QString ReportFileName;
    QString WindowTitle;
    QString SelectionFormula;
    // Values of {?Nombre} in the selection formula.
    QVariantMap ParametrosSeleccion;
    // Named formula values of the template ({@Nombre}); a name the template
    // does not declare fails the run with 20510. An empty name is skipped.
    QVector<QPair<QString, QString>> Formulas;
    // Print controls of the preview window.
    bool WindowControls = true;
    // 2: the preview window opens maximised.
    int WindowState = 0;
    // Copies of a direct print.
    int CopiesToPrinter = 1;
    // Told how far a run has come: reading the rows, placing them on pages,
    // and, printing or writing a PDF, each page written (returning false
    // there stops the output between two pages). When empty, a direct print
    // shows its own progress window with a "Cancelar" button.
    AvanceReporte Avance;
    // Called once a run's rows are read, before they are laid out on pages:
    // a caller that holds a transaction for the read ends it here, so the
    // file is let go while the pages are made; a caller that staged the
    // rows checks they were all still there. False stops the run (kLecturaRechazada): nothing is laid
    // out or shown. Not called when the run fails before its rows are read.
    std::function<bool()> LecturaTerminada;

    // A source read with a check in its read transaction (ComprobacionLectura).
    ComprobacionLectura Comprobacion;

    // Starts a run: 7 preview, 1 print on the default printer.
    ResultadoReporte Action(int accion);
    // Writes the report as a PDF file: the last run's rows and layout when
    // there is one (nothing is read again), or a run made now.
    ResultadoReporte GuardoPdf(const QString& ruta);

    // The preview window of the last run, while it is open.
    QObject* Vista() const { return vista_; }
    // The last run's snapshot (null before the first run, and once the
    // preview of a preview run has closed).
    std::shared_ptr<const TrabajoReporte> Trabajo() const { return trabajo_; }

private:
    ResultadoReporte Preparo(std::shared_ptr<TrabajoReporte>& trabajo) const;
    ResultadoReporte MuestroVista();
    ResultadoReporte Imprimo();

    std::shared_ptr<const TrabajoReporte> trabajo_;
    QPointer<QObject> vista_;
};
