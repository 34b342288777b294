#pragma once
// "Registrando Abono": the modal dialog where one payment, IVA, ISLR or
// municipal retention, or credit note for a discount is entered over the
// documents selected in the ledger. The caller sets the inputs and prepares
// the summary, the pre-filled boxes and the disabled tabs; a confirmed entry
// sets Listo and the results and closes the dialog.
#include "core/EnlaceRegistro.h"
#include "platform/controles/Ventana.h"
#include "receivables/EntradaAbonos.h"
#include "receivables/SeleccionLibro.h"

#include <QDate>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class SelectorFecha;

class frmRegistroAbono : public Ventana {
public:
    explicit frmRegistroAbono(QWidget* parent = nullptr);

    // ---- Members (names of the dialog's contract).
    bool Listo = false;
    Dinero ElMonto;
    Dinero ElMontoExento;
    QString ElNumero;
    QString ElBanco;
    std::int32_t ElMedio = 0;
    std::int32_t CuentaFactSelect = 0;
    std::int32_t CuentaFactNoSelect = 0;
    Dinero MontoSeleccionado;
    Dinero MontoDeudaTotal;
    Dinero MontoTotalAbonado;
    std::int32_t CantidadRetencionesIVA = 0;
    std::int32_t CantidadRetencionesISLR = 0;
    std::int32_t CantidadRetencionesMUN = 0;
    QDate LaFechaRegistro;
    QDate LaFechaDocumento;
    Dinero MontoTotalBase;
    Dinero MontoTotalImpuesto;
    Dinero MontoTotalExento;
    std::int32_t CuentaNotasDebSelect = 0;
    QString Nota;
    std::int32_t ElTipo = 0;
    std::int32_t ElPorcRetIVA = 0;
    double ElPorcRetISLR = 0;
    std::int32_t ElConceptoISLR = 0;
    Dinero LaBaseISLR;
    Dinero ElSustraendo;
    Dinero ElMontoISLR;
    QString ElCompISLR;
    // in: books the confirmed entry while the dialog is still open (the
    // results above are set); false when the write failed (a lock, a full
    // disk): the dialog then stays open with what was typed, Listo false, to
    // try again. Unset: the dialog only closes with its results. A refusal
    // it throws (Comparacion::RegistroModificado: a selected document changed
    // or was deleted elsewhere) is handled by the dialog's binding: see Releer.
    std::function<bool()> Registrar;
    // in: the selection as stored now, read again after Registrar was
    // refused because a selected document changed elsewhere (nothing: no
    // document is selected any longer).
    std::function<std::optional<ResumenSeleccion>()> Releer;

    // Shows the selection: the summary labels, the pre-filled boxes (the
    // amount, the IVA retained at the chosen rate, the ISLR base), the
    // members the checks use and the tabs and boxes the selection allows.
    // After a refusal the binding shows the selection as stored now the
    // same way, in every box the clerk did not change.
    void MuestroSeleccion(const ResumenSeleccion& r);

    // ---- Controls.
    QFrame* Picture1;  // summary panel
    QLabel* VerMontoTotalDeudaCliente;
    QLabel* VerMontoTotalDeudaSeleccionada;
    QLabel* VerMontoTotalAbonado;
    QLabel* VerFacturasSeleccionadas;
    QLabel* VerFacturasNoSeleccionadas;
    QLabel* VerFacturaSeleccionada;
    QLabel* VerCantidadRetencionesIVA;
    QLabel* VerCantidadRetencionesISLR;
    QLabel* VerCantidadRetencionesMun;
    QLabel* VerMontoBaseTotal;
    QLabel* VerMontoExentoAumulado;
    QLabel* VerMontoImpuestoAcumulado;
    QTabWidget* SSTab1;
    QComboBox* Combo1;  // IVA rate
    QComboBox* Combo2;  // payment medium
    QComboBox* Combo3;  // ISLR concept
    SelectorFecha* FechaRegIVA;
    SelectorFecha* FechaLibroIVA;
    SelectorFecha* FechaCompISLR;
    QPushButton* Aceptar;

    // The box T(i), 0 to 21 (a one-line box, or a note box for 3, 5, 11, 16, 21).
    QWidget* T(int i) const { return t_[i]; }
    QString Texto(int i) const;
    void FijoTexto(int i, const QString& texto);

    // ---- Handlers (public so that tests run them).
    void Aceptar_Click();
    void SSTab1_Click(int pestana);
    void Combo1_Click();
    void Combo3_Click();
    void T0_LostFocus();
    // Fills the ISLR concept list.
    void MontoConceptos();
    // Proposes the credit-note number and control number.
    void PropongoNumerosNota();

protected:
    void PrimeraActivacion() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    CamposAbono Campos() const;
    void TomoSeleccion(const ResumenSeleccion& r);
    std::array<QWidget*, 22> t_{};
    EnlaceRegistro<ResumenSeleccion> enlace_{this};
};
