#pragma once
// The catalogue-window pattern of the data-bound master-data windows: a
// heading and a filter box over a data-bound list of the rows of `Data1`,
// the current row in bound boxes, and six buttons that drive the shared
// record editor. The pattern's elements live here:
//
// - filter box: `BuscarPalabra` (CajaBuscar); Enter runs Refrescar();
// - list navigation: a click (or a key) in `DBList1` makes its row current;
// - first activation: the first row current and selected in the list;
//   "&Modificar" disabled on an empty result;
// - edit cycle: the six buttons, with the editor's marks (Data1 hidden: the
//   edit began; cmdUpdate still enabled after a save: the save was refused);
// - data-control events: Error shows "Data error event hit err:" and the
//   text; Reposition gives the default pointer; Validate the hourglass;
// - close guard: no close while an edit is open; Esc presses "Cerrar";
// - help key: F1 calls MuestroAyuda.
//
// The drivers, places and vehicles windows are this pattern with their own
// fields; the client and supplier windows add their own steps.
#include "core/EditorRegistros.h"
#include "platform/controles/TrabajoAparte.h"
#include "platform/controles/Ventana.h"

#include <QMap>
#include <QRect>
#include <functional>
#include <QVector>

class CajaBuscar;
struct OrigenDatos;
class CajaEnlazada;
class CajaEnlazadaMultilinea;
class ControlDatos;
class ControlSentencia;
class ListaEnlazada;
class QLabel;
class QPushButton;

// The question before a record being edited is left unsaved (Esc, Ctrl+F4, the close box).
inline const QString kPreguntaDejoEdicion =
    QStringLiteral("Hay cambios del registro que no se han guardado. ¿Desea cerrar la ventana sin guardarlos?");

class VentanaCatalogo : public Ventana {
public:
    ~VentanaCatalogo() override;

    ControlDatos* Data1;
    // 0 is the key `Código` (never enabled); 1..n are the record's boxes.
    QVector<QWidget*> txtFields;
    QMap<int, QLabel*> lblLabels;
    ListaEnlazada* DBList1;
    CajaBuscar* BuscarPalabra;
    QPushButton* cmdAdd;
    QPushButton* CmdModificar;
    QPushButton* cmdDelete;
    QPushButton* cmdUpdate;
    QPushButton* Cancel;
    QPushButton* cmdRefresh;  // "Cerrar"
    // Shown over the list while the filter's rows are read apart: what is
    // read and since when, and "Cancelar" (Esc too), which stops it and
    // leaves the list as it was.
    PanelTrabajo* picBuscando;
    QLabel* lblBuscando;
    QPushButton* cmdCancelarBusqueda;
    bool Buscando() const { return picBuscando->Trabajando(); }
    void CancelarBusqueda();

    // The editor's view of this window, with its adding flag and earlier code.
    ContratoEdicion Edicion;
    std::int32_t HelpContextID = 0;

    // The text of a record box, and writing it.
    QString Texto(int i) const;
    void FijoTexto(int i, const QString& texto);
    // Whether the save tidies box i: a new record's boxes, and the bound
    // boxes the clerk typed in. A box still showing the stored value is
    // never rewritten, so its field stays as stored.
    bool Tecleada(int i) const;

    // Runs the search of the filter box.
    virtual void Refrescar() = 0;

    virtual void cmdAdd_Click();
    virtual void CmdModificar_Click();
    virtual void Cancel_Click();
    // Asks whether to leave the open edit unsaved (No by default) and, if
    // so, cancels it; true when no edit is open any more.
    bool DejoEdicion();
    // Esc: "Cerrar", after DejoEdicion while an edit is open.
    void CierroConEscape();
    virtual void cmdUpdate_Click();
    virtual void cmdDelete_Click();
    void cmdRefresh_Click();
    void DBList1_Click();

    // Building the window.
    // A bound box for field `campo` at index i of txtFields (the code box,
    // index 0, is bound last, so a change of the code is seen once every
    // other bound control shows the new row).
    CajaEnlazada* NuevaCaja(int i, const QString& campo, int maximo = 0, QWidget* padre = nullptr);
    // A bound box of several lines with a vertical scroll bar.
    CajaEnlazadaMultilinea* NuevaCajaMultilinea(int i, const QString& campo, QWidget* padre = nullptr);
    // Binds the code box; call after every other bound control is bound.
    void EnlazoCodigo(const QString& campo = QStringLiteral("Código"));
    QLabel* Etiqueta(int i, const QString& texto, const QRect& lugar, bool conBorde = false, QWidget* padre = nullptr);
    // The six buttons side by side from `izquierda`, 1080 twips apart.
    void ColocoBotones(int izquierda, int arriba);

protected:
    // n: the editor's field count; campoLista: the field the list shows.
    VentanaCatalogo(const QString& nombre, int n, const QString& campoLista, QWidget* parent);

    // The edit began: the code box, the list and the filter box are disabled.
    virtual void ComienzoEdicion();
    // The list's text becomes that of the current row.
    void SeleccionoActual();
    // Refills the list; after a stored save the saved row is current and selected.
    void TrasGuardar();
    // Runs a step of the data control; a failure is told and the window goes on.
    bool Intento(const std::function<void()>& paso);
    void PosicionEnPrincipal(int izquierda, int arriba);
    // Reads the list again with the rows `origen` gives for the filter text,
    // and gives the focus back to the filter box.
    void FiltroLista(const std::function<OrigenDatos(const QString&)>& origen);
    // Enter in a code finder: the first row whose `campo` is the finder's
    // text becomes current, or "not found" is told.
    void BuscoPorCodigo(CajaBuscar* buscar, const QString& campo);
    // A field of the current row (or of the row being edited); empty when there is none.
    QVariant Campo(const QString& campo) const;
    // The module table whose rows orders, tickets, receptions or production
    // name: a row they name is not deleted. Empty: no such check.
    virtual QString TablaReferida() const { return {}; }
    // The message of the first record that names row `código`, empty when
    // none does (by default, the rows of TablaReferida). Throws ErrorBD.
    virtual QString ReferenciaDe(qint64 codigo) const;

    void PrimeraActivacion() override;
    bool TeclaPrevia(QKeyEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    int n_;
    QString campoLista_;

private:
};
