#pragma once
// "Asignación de Abono Previo": shows the proposal of how a pending prior
// payment pays the client's open documents; "Aceptar" books it after a
// Yes/No question. The ledger fills it, shows it and reloads when Listo or
// Cambiada. When another station changed the prior payment or a document
// meanwhile, the refusal shows the proposal as stored now (the cells that
// moved marked) and "Aceptar" again books what the grid shows.
#include "core/EnlaceRegistro.h"
#include "platform/controles/Ventana.h"
#include "receivables/Asignacion.h"

#include <cstdint>

class Grilla;
class QPushButton;

class frmRegistroAbonoAsignacion : public Ventana {
public:
    explicit frmRegistroAbonoAsignacion(QWidget* parent = nullptr);

    // ---- Members.
    std::int32_t ElCliente = 0;
    std::int32_t ElAbonoPrevio = 0;
    Dinero MontoResta;
    bool Listo = false;
    // Another station changed what the dialog showed (it then shows it as
    // stored now) or the booking was refused outright: the ledger reloads.
    bool Cambiada = false;
    QString LaDescripcion;
    // The prior payment's date as the ledger shows it: the booking refuses
    // when the stored one differs; the rest takes the stored date.
    QString FechaAbonoPrevio;
    // The prior payment's amount as the ledger showed it: the booking refuses
    // when the stored one differs.
    Dinero MontoAbonoPrevio;

    Grilla* Grid1;
    QPushButton* Aceptar;

    // Header row only, 13 columns.
    void MontoEncabezado();
    // Appends a proposal row; its key, kind and amounts are kept beside the grid.
    void AgregoFila(const FilaAsignacion& fila);
    // The rows the grid shows, with their values.
    QVector<FilaAsignacion> Filas() const { return filas_; }

    void Aceptar_Click();

private:
    // The proposal as the members and the grid hold it.
    AsignacionMostrada Mostrada() const;
    QVector<FilaAsignacion> filas_;
    // The grid's cells bound to the documents of the proposal at the first
    // "Aceptar"; after a refusal the binding shows them as stored now.
    EnlaceRegistro<AsignacionMostrada> enlace_{this};
    bool enlazada_ = false;
};
