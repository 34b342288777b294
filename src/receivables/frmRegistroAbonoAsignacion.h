#pragma once
// "Asignación de Abono Previo": shows the proposal of how a pending prior
// payment pays the client's open documents; "Aceptar" books it after a
// Yes/No question. The ledger fills it, shows it and reloads when Listo.
#include "platform/Ventana.h"
#include "receivables/Asignacion.h"

#include <cstdint>

class Grilla;
class QPushButton;

class frmRegistroAbonoAsignación : public Ventana {
public:
    explicit frmRegistroAbonoAsignación(QWidget* parent = nullptr);

    // ---- Members.
    std::int32_t ElCliente = 0;
    std::int32_t ElAbonoPrevio = 0;
    Dinero MontoResta;
    bool Listo = false;
    // The booking was refused: the prior payment was assigned elsewhere
    // meanwhile; the dialog closed and the ledger reloads.
    bool Cambiada = false;
    QString LaDescripción;
    // The prior payment's date as the ledger shows it; the rest takes the stored date.
    QString FechaAbonoPrevio;
    // The prior payment's amount as the ledger showed it: the booking refuses
    // when the stored one differs.
    Dinero MontoAbonoPrevio;

    Grilla* Grid1;
    QPushButton* Aceptar;

    // Header row only, 13 columns.
    void MontoEncabezado();
    // Appends a proposal row; its key, kind and amounts are kept beside the grid.
    void AgregoFila(const FilaAsignación& fila);
    // The rows the grid shows, with their values.
    QVector<FilaAsignación> Filas() const { return filas_; }

    void Aceptar_Click();

private:
    QVector<FilaAsignación> filas_;
};
