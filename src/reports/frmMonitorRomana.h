#pragma once
// "Monitor Romana": the scale tickets of a period, newest first, with their
// party, driver, vehicle, product, weights, document, guide, difference and
// invoice. A click on a cell prints the ticket or the order, re-prints the
// invoice, or shows a data card. One window for the run (see the registry).
#include "core/AnilloReportes.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Ventana.h"

#include <QStringList>
#include <cstdint>

class Grilla;
class PanelTapa;
class QCheckBox;
class QLabel;
class QLineEdit;
class SelectorFecha;

class frmMonitorRomana : public Ventana {
public:
    explicit frmMonitorRomana(QWidget* parent = nullptr);
    ~frmMonitorRomana() override;

    // ---- Controls.
    QLineEdit* BuscarPalabra;
    QCheckBox* Check1;      // "Local"
    QLabel* Label1;         // "Desde"
    SelectorFecha* FF;
    QLabel* Label2;         // "Hasta"
    SelectorFecha* FFF;
    Grilla* Grid1;
    PanelTapa* Tapa;
    ListaImagenes ImageList1;

    // The refresh of the list from the window's controls.
    void LlenoMonitor();
    // The click on the current cell of the grid.
    void Grid1_Click();
    void Check1_Click();
    void BuscarPalabra_KeyPress(int keyAscii);

    // The prints of a row (public so that tests can run them).
    void ImprimoTicket(std::int32_t ticket);
    void ImprimoPedido(std::int32_t pedido, const QString& numero);
    void MuestroFicha(int columna, int tipoParte);

    AnilloReportes& Anillo() { return anillo_; }
    // True from loading until the first activation ends.
    bool PrimeraVez() const { return primeraVez_; }

protected:
    void PrimeraActivacion() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void MontoEncabezado();
    void AcomodoControles();
    void AjustoColumnas();
    void ReimprimoFactura();

    bool primeraVez_ = true;
    bool llenando_ = false;
    AnilloReportes anillo_;
};
