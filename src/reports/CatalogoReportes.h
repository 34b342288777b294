#pragma once
// The catalogue of the report dialog: for each report number 1 to 31, how
// the dialog opens, which choice a run requires, how its rows are prepared,
// and which template runs with which title and selection formula.
#include <QPair>
#include <QString>
#include <QVector>

// How the rows of a report are prepared.
enum class ClaseReporte {
    Pedidos,       // order staging (1 to 3)
    Despacho,      // dispatch staging (4 to 10, 17 to 20)
    Recepciones,   // raw-material reception staging (12 to 16, 21 to 24)
    CxCResumen,    // receivables summary (25)
    CxCDetalle,    // receivables detail (26, 29, 31)
    Periodo,       // the period stored for the template's saved query (28, 30)
    Facturas,      // the invoices of the period in the grid viewer (11)
    Exportacion,   // the sales-ledger workbook (27)
};

// The choice without which a run is refused.
enum class RequisitoReporte { Ninguno, Vendedor, Cliente, Proveedor, Chofer, Vehiculo };

// The presets the opener applies after the caption.
enum class PreajusteReporte {
    Ninguno,
    Vendedores,      // seller list filled and shown ("Vendedor")
    Parte,           // the party box shown with its label word
    Fijo2000,        // Desde 01/01/2000 and Hasta today, both disabled; Check1 hidden
    Fijo2000Parte,   // as Fijo2000, and the party box shown ("Cliente")
    Abonos,          // both dates today; Check1 hidden
    Saldo,           // Desde 01/01/2000 disabled; Hasta today, enabled; Check1 hidden
    SinOpciones,     // the three series options hidden
};

struct EntradaCatalogo {
    int numero;
    const char* menuPrincipal;          // the main window's menu entry
    const char* leyenda;       // the dialog's caption
    PreajusteReporte preajuste;
    const char* palabra;       // label of the party box (Parte)
    ClaseReporte clase;
    RequisitoReporte requisito;
    const char* mensaje;       // refusal without the required choice
    const char* plantilla;     // template file name, without folder
    const char* titulo;        // window title; with a choice, the text before it
    bool logico;               // the formula adds " and {UsosMúltiples.Lógico}=true"
    const char* columna;       // the column compared with the choice, or nullptr
    int tipo;                  // `Tipo` of the period staging
    int conChoferVehiculo;     // `ConChoferVehículo` of the period staging
    bool aLaFecha;             // receivables detail at a date (31)
};

// The entry of a report number, or nullptr outside 1 to 31.
const EntradaCatalogo* EntradaReporte(int numero);
// The entry opened by a menu entry, or nullptr.
const EntradaCatalogo* EntradaDeMenu(const QString& menuPrincipal);

QString Plantilla(const EntradaCatalogo& e);
// The window title of a run; `elegido` is the chosen seller, name or plates.
QString TituloReporte(const EntradaCatalogo& e, const QString& elegido);
// The selection formula of a run for the series code `ámbito` (1, 2 or 3).
QString FormulaReporte(const EntradaCatalogo& e, int ambito, const QString& elegido);
// A text literal of a selection formula: between apostrophes, an apostrophe
// of the text doubled, so the text is one value whatever it holds.
QString LiteralFormula(const QString& texto);

// The series options of the dialog.
enum OpcionSerie { kTodas = 1, kGeneral = 2, kLocal = 3 };
// The series code of a run: "Todas" is 1, or 2 without the local-series right.
int AmbitoDe(int opcion, bool puedeImprimirLocales);
