#pragma once
// "Replicador de Pedidos": the options of an order replication. The caller
// sets Listo to false and ElPedido, shows it modally and reads Listo, EsLocal
// and AnularPedido. There is no cancel button: the close box leaves Listo false.
#include "platform/controles/Ventana.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

class frmReplicadorPedidos : public Ventana {
public:
    explicit frmReplicadorPedidos(QWidget* parent = nullptr);

    bool EsLocal = false;
    bool AnularPedido = false;
    bool Listo = false;
    QString ElPedido;

    QGroupBox* Frame1;
    QCheckBox* Check1;  // "Nuevo Pedido es Local"
    QCheckBox* Check2;  // "Anular pedido replicado"
    QPushButton* Aceptar;

    void Aceptar_Click();
};
