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
    double MontoResta = 0;
    bool Listo = false;
    // The booking was refused: the prior payment was assigned elsewhere
    // meanwhile; the dialog closed and the ledger reloads.
    bool Cambiada = false;
    QString LaDescripción;
    QString FechaAbonoPrevio;

    Grilla* Grid1;
    QPushButton* Aceptar;

    // Header row only, 13 columns.
    void MontoEncabezado();
    // Appends a proposal row; its document kind is kept beside the grid.
    void AgregoFila(const FilaAsignación& fila);
    // The rows as the grid shows them, with their kinds.
    QVector<FilaAsignación> Filas() const;

    void Aceptar_Click();

private:
    QStringList clases_;
};
