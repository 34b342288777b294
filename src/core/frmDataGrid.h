#pragma once
// The grid viewer: shows the rows of a query in a data-bound grid, requeries,
// sorts (header click or a chosen column), filters (a typed value compared
// with a chosen column), takes cell edits, and exports to a CSV file in the
// program folder.
#include "platform/controles/Ventana.h"
#include "platform/sqlite/ModeloConsulta.h"
#include "platform/sqlite/SentenciaVigilada.h"

#include <functional>
#include <optional>

// What the viewer says when a read of its rows passed the time bound.
extern const QString kLecturaDetenidaPorTiempo;
// The same for the viewer's first rows of a source, which it then does not show.
extern const QString kAperturaDetenidaPorTiempo;
// The same for the export: %1 the seconds, %2 the file.
extern const QString kExportacionDetenidaPorTiempo;
// The same for a page of rows read while the clerk moves through them.
extern const QString kPaginaDetenidaPorTiempo;
class ControlDatos;
class ControlSentencia;
class GrillaDatos;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The small dialog that asks for a sort column or a filter.
class frmOrdenFiltro : public Ventana {
public:
    enum Modo { Orden, Filtro };
    frmOrdenFiltro(Modo modo, const QStringList& campos, QWidget* parent = nullptr);
    QLabel* Indicacion;     // "Escriba la cadena de orden:" / "Escriba la expresión de filtro:"
    QComboBox* Campo;
    QComboBox* Operador;    // filter: "=", "<>", "<", "<=", ">", ">=", "contiene"
    QLineEdit* Valor;       // filter value
    QCheckBox* Descendente; // sort
    QPushButton* Aceptar;
    QPushButton* Cancelar;
};

class frmDataGrid : public Ventana {
public:
    explicit frmDataGrid(QWidget* parent = nullptr);
    ~frmDataGrid() override;

    // Hands the viewer its rows: a database file and a query (a program
    // constant, or the database tool's own), with bound values. Shows
    // "Error:" and keeps the earlier rows when it fails.
    // A límite above 0 shows only the source's first rows, that many.
    bool FijarRecordset(const QString& ruta, const QString& sql, const QVariantList& valores = {},
                        const QString& tablaBase = QString(), int limite = 0);
    // The same source as a window's data control; when the control's read
    // stopped at its bound, the viewer shows the same first rows.
    bool FijarRecordset(const ControlDatos& datos);
    // The caller may turn adding, deleting or changing rows off.
    void PermitirAgregar(bool permitir);
    void PermitirEliminar(bool permitir);
    void PermitirModificar(bool permitir);

    QWidget* picButtons;
    QPushButton* cmdRefresh;
    QPushButton* cmdSort;
    QPushButton* cmdFilter;
    QPushButton* Command1;
    QPushButton* cmdClose;
    ModeloConsulta* Data1;
    GrillaDatos* grdDataGrid;
    // Shown while the rows are read again for a sort, a filter or Renovar:
    // what is read and since when, and "Cancelar" (Esc too), which stops
    // it and leaves the rows as they were.
    QWidget* picTrabajo;
    QLabel* lblTrabajo;
    QPushButton* cmdCancelar;
    bool Trabajando() const { return control_ != nullptr; }
    // Why the last read apart stopped before its end (Ninguna: it did not).
    Detencion UltimaDetencion() const { return ultimaDetencion_; }
    void Cancelar();

    void cmdRefresh_Click();
    void cmdSort_Click();
    void cmdFilter_Click();
    // Exports; returns the file written (empty when it failed).
    QString Command1_Click();
    void cmdClose_Click();
    // The header click: ascending, or descending when a modifier key was held.
    void OrdenoPorEncabezado(int columna);

protected:
    void PrimeraActivacion() override;
    bool TeclaPrevia(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void MuestroError(int numero, const QString& descripcion);
    void FormatosPorTipo();
    // Writes the pending row; false when it was refused and stays pending.
    bool ConfirmoFila();
    // Sort, filter and Renovar: pending cell edits written, the rows read
    // again on a thread of their own under the stop and the time bound of
    // the database tool's statements (a read holds the file against the
    // other stations' commits), the window painting meanwhile; taken only
    // when the read reached its end. A failure is shown as "Error:".
    // True when the rows were taken.
    bool CorroAparte(const QString& que, const std::function<std::optional<ModeloConsulta::Lectura>()>& prepara,
                     const QString& porTiempo = kLecturaDetenidaPorTiempo);
    // The same for a page past the first that the grid shows (asked by
    // the rows' model): read apart under the same stop and bound, the
    // pending row left as it is; a page stopped stays empty.
    void LeoPaginaAparte(int pagina);
    // The same for the reads that follow a write of the clerk's (the
    // recount after a new or deleted row, the refused row read by its key),
    // asked by the rows' model while it writes; true when read to its end.
    bool LeoTrasEscritura(const QString& que, const std::function<void(ControlSentencia&)>& lee);
    // Runs `trabajo` apart under the panel's stop and the bound; says
    // `porTiempo` when the bound stopped it, `cancelada` (when given) when
    // the clerk did. True when it ran to its end.
    bool Corro(const QString& que, const std::function<void(ControlSentencia&)>& trabajo, const QString& porTiempo,
               const QString& cancelada = QString());
    ControlSentencia* control_ = nullptr;  // while a read runs
    Detencion ultimaDetencion_ = Detencion::Ninguna;
    bool cerrarAlTerminar_ = false;
    QList<int> enEspera_;  // pages asked while another read ran
};

// The message shown for a failure of the viewer: "Error:", number, blank, text.
QString TextoErrorVisor(int numero, const QString& descripcion);
