#pragma once
// "Cuentas por Cobrar": the ledger of one client. The user picks the client,
// widens the ledger to paid and (with the right) local-series documents,
// marks open documents and enters payments, retentions, credit notes and
// prior payments with "+", assigns pending prior payments, sets the client's
// CNA condition, opens cards and prints receipts, notes, vouchers and
// invoice copies from the ledger's cells. One window for the run.
#include "core/AnilloReportes.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Ventana.h"
#include "receivables/AbonoEnCurso.h"
#include "receivables/LibroCuentas.h"
#include "receivables/SeleccionLibro.h"

#include <cstdint>
#include <optional>

class Grilla;
class PanelTapa;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SelectorFecha;
class frmRegistroAbono;

// Colours of the CNA option buttons (blue × 65536 + green × 256 + red).
constexpr qint64 kFondoCNAActivado = 12632319;     // light red
constexpr qint64 kLetraCNAActivado = 128;          // dark red
constexpr qint64 kFondoCNADesactivado = 12648384;  // light green
constexpr qint64 kLetraCNADesactivado = 16384;     // dark green
constexpr qint64 kFondoOpcionApagada = 14737632;   // light grey
constexpr qint64 kLetraOpcionApagada = 4210752;    // dark grey
constexpr qint64 kFondoOpcionInicial = 12632256;   // the form's grey
constexpr qint64 kLetraOpcionInicial = 4210752;

// The refusal of "+" (and of an assignment) without the right to collect.
inline const QString kSinPermisoCobrar =
    QStringLiteral("No tiene permiso para cobrar facturas. Por favor consulte con el Administrador del Sistema.");

class frmCuentasPorCobrar : public Ventana {
public:
    explicit frmCuentasPorCobrar(QWidget* parent = nullptr);
    ~frmCuentasPorCobrar() override;

    // ---- Window variables.
    std::int32_t ClienteActual = 0;
    // The client's CNA condition as the ledger's last load read it with its
    // rows (the pick's when that load failed), or as the window last wrote it.
    bool CNALeido = false;
    // The ledger the grid shows (its working data).
    LibroCuentas Libro;
    // The payment in progress (AbonoEnCurso) of the "+" button.
    AbonoEnCurso EnCurso;

    // ---- Controls.
    QFrame* Frame1;
    QRadioButton* Option4;  // "Cliente"
    QRadioButton* Option3;  // "Todos", never visible
    QLineEdit* Cliente;
    QCheckBox* Check1;      // "Incluir Cobradas"
    QLabel* Label1;         // "Desde"
    SelectorFecha* FF;
    QLabel* Label3;         // "Hasta"
    SelectorFecha* FFF;
    Grilla* Grid1;
    QPushButton* Command2;  // "*"
    QPushButton* Command1;  // "+"
    PanelTapa* Tapa;
    QCheckBox* Check2;      // "Local"
    QRadioButton* Option1;  // "CNA Activado"
    QRadioButton* Option2;  // "CNA Desactivado"
    ListaImagenes ImageList1;

    // ---- Handlers (public so that tests run them as the user would).
    void Cliente_Click();
    void Check1_Click();
    void Check2_Click();
    void Command2_Click();
    void Command1_Click();
    // A click on a data cell of the ledger (the clicked row and column).
    void Grid1_Click(int fila, int columna);
    void OpcionCNA_Click();
    void Option4_Click();

    // The ledger load of ClienteActual, shown in the grid.
    void LlenoCuentas();
    // Colours the two CNA options by their state.
    void PintoOpcionesCNA();
    // Copies the ledger into the grid.
    void MuestroLibro();

    // The colours an option shows (as numbers).
    static qint64 ColorFondo(const QRadioButton* opcion);
    static qint64 ColorLetra(const QRadioButton* opcion);

    AnilloReportes& Anillo() { return anillo_; }

    // ---- Cells' operations.
    void AsignoAbonoPrevio(int fila);
    void MuestroFicha(int tipo, int fila);
    void ImprimoReciboAbono(int fila);
    void ImprimoReciboAbonoPrevio(int fila);
    void ImprimoComprobantePedido(int fila);
    void ImprimoNotaCredito(qint64 codigo);
    void ImprimoNotaDebitoVisor(qint64 codigo);
    void ReimprimoFactura(int fila);

    // What "+" loads into the payment dialog from the selection summary.
    void PreparoRegistroAbono(frmRegistroAbono& d, const ResumenSeleccion& r);

protected:
    void PrimeraActivacion() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void PintoOpcion(QRadioButton* opcion, qint64 fondo, qint64 letra);
    // Book EnCurso; false when the write failed (the entry dialog stays open
    // with its typing). A refusal because the account changed elsewhere
    // reloads the ledger and counts as done.
    bool GuardoAbonoPrevio();
    bool GuardoAbono();
    // The ledger read again with the documents it had selected still
    // selected (those still open): the selection as stored now; nothing when
    // none is left.
    std::optional<ResumenSeleccion> ReleoSeleccion();
    // A selected document was gone at a posting: the ledger is read again
    // once the payment dialog closes.
    bool recargar_ = false;

    AnilloReportes anillo_;
};
