#pragma once
// The spreadsheet writer: a new workbook (.xlsx) with one sheet, written
// cell by cell. Texts go in as strings and amounts as numbers, never as
// formulas, so nothing the data holds is ever evaluated by the spreadsheet
// program. The desktop's own program opens the file afterwards.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct lxw_workbook;
struct lxw_worksheet;

class HojaCalculo {
public:
    // A workbook that will be written to `ruta` when it is closed; the file
    // is not touched before that. It is written under a temporary name in
    // the same folder and takes its own name only when it is complete, so a
    // failed write (a full disk) never leaves a cut file under `ruta`. An
    // empty `nombreHoja` keeps the default.
    explicit HojaCalculo(const QString& ruta, const QString& nombreHoja = QString());
    // Closes the workbook (writing it) when Cerrar was not called.
    ~HojaCalculo();
    HojaCalculo(const HojaCalculo&) = delete;
    HojaCalculo& operator=(const HojaCalculo&) = delete;

    // Rows and columns count from 0 (row 0, column 0 is the cell A1).
    // Width of a whole column, in the spreadsheet's character units.
    void AnchoColumna(int columna, double ancho);
    // A text longer than a cell takes (kMáximoTextoCelda characters) is cut
    // to it, and the cut is noted in Avisos.
    void Texto(int fila, int columna, const QString& texto);
    void Numero(int fila, int columna, double valor);
    // A value as it comes: Null or invalid leaves the cell empty, a number
    // is written as a number, anything else as its text.
    void Valor(int fila, int columna, const QVariant& valor);

    // Writes the file. Returns an empty text, or what failed (the first
    // failure of a cell, or of the file itself), in Spanish; after a failure
    // no file is left under the workbook's name.
    QString Cerrar();

    // What was written otherwise than given (texts cut), one line per cell.
    const QStringList& Avisos() const { return avisos_; }

    static constexpr int kMaximoTextoCelda = 32767;

private:
    void Anoto(int error);
    QString Terminar();

    QString ruta_;
    QString temporal_;
    QStringList avisos_;
    lxw_workbook* libro_ = nullptr;
    lxw_worksheet* hoja_ = nullptr;
    QString falla_;
};

// Opens a file with the desktop's program for its kind (QDesktopServices).
// Returns false when the desktop could not open it.
bool AbrirConEscritorio(const QString& ruta);
// Replaces how files are opened (tests record the path instead); an empty
// function restores the desktop. Returns the one before.
using AbridorEscritorio = std::function<bool(const QString& ruta)>;
AbridorEscritorio FijarAbridorEscritorio(AbridorEscritorio abridor);

// The library's failure in Spanish, for the clerk.
QString TextoErrorLibro(int error);
// The name of a cell as the spreadsheet shows it (row 0, column 0: "A1").
QString NombreCelda(int fila, int columna);
