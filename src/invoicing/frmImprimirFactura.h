#pragma once
// "Impresión de Facturas", "Impresión de Notas de Entrega", "Seleccione la
// Factura afectada por la Nota de Débito": the documents of a date range,
// optionally of one client, newest first, one row per document number. The
// action button prints the chosen invoice (Funcion 1) or delivery note
// (Funcion 2), or makes a debit note on the chosen invoice (Funcion 3);
// "Cambiar Control" gives the chosen invoice a new control number.
#include "invoicing/ImpresionFacturas.h"
#include "invoicing/ListaFacturas.h"
#include "platform/controles/Ventana.h"

#include <cstdint>
#include <memory>

class AnilloReportes;
class BuscadorClientes;
class Grilla;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SelectorFecha;

class frmImprimirFactura : public Ventana {
public:
    explicit frmImprimirFactura(QWidget* parent = nullptr);
    ~frmImprimirFactura() override;

    // 1 general invoices, 2 delivery notes, 3 the invoice of a new debit note.
    std::int32_t Funcion = 1;

    // ---- Controls.
    BuscadorClientes* QUORBuscador1;
    QLineEdit* ElCliente;
    QPushButton* Command4;      // "*": every client
    QLabel* lblLabels0;         // "Desde..."
    SelectorFecha* FF;
    QLabel* lblLabels1;         // "Hasta..."
    SelectorFecha* FFF;
    QLabel* Label1;             // "Listado de Facturas"
    Grilla* Grid1;
    QPushButton* Command8;      // "Cambiar Control", hidden unless the opener shows it
    QPushButton* Command1;      // the action
    QPushButton* cmdCerrar;
    // The series of the list (never shown; the opener ticks one).
    QRadioButton* Option1;      // "solo facturas generales"
    QRadioButton* Option2;      // "solo facturas locales"
    QRadioButton* Option3;      // "todas"

    // ---- State.
    int ModeloReporte = 0;
    bool PrimeraVez = true;
    qint64 ClienteFiltro = 0;
    bool Imprimiendo = false;
    QString DelayPosterior;
    bool ImpresionInterna = false;

    // Rebuilds the list from the series, the client and the dates.
    void MontoFacturas();
    void MontoEncabezado();
    // Enables or disables the filters and buttons (the list and "Cambiar Control" keep theirs).
    void HabilitoControles(bool habilitado);

    // ---- Event handlers (public so that tests can run them).
    void Grid1_Click();
    void Grid1_DblClick();
    void Command1_Click();
    void Command4_Click();
    void Command8_Click();
    // The client picked in the search: its code filters the list, its text is shown.
    void QUORBuscador1_Elegido(qint64 codigo, const QString& texto);
    // Prints a debit note just created here.
    void ImprimoNotaDebito(qint64 CodigoRegistro);

    // The list's records and the chosen one (nullptr until a row is clicked).
    int RecordCount() const { return registros_.size(); }
    const RegistroFactura* Elegido() const;
    AnilloReportes& Anillo() { return *anillo_; }

protected:
    void PrimeraActivacion() override;
    bool TeclaPrevia(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool Elijo();
    void ImprimoDocumento(bool local);
    void CreoNotaDebito();

    QVector<RegistroFactura> registros_;
    QStringList sinFechaAvisadas_;  // the invoices without a date last named
    int actual_ = -1;
    std::unique_ptr<AnilloReportes> anillo_;
};
