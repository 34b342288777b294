#pragma once
// The load authorization "Toma de Peso Inicial": driver and vehicle are
// picked, the guide typed, the loading date set and the empty truck weighed;
// Aceptar writes it all into the order, which becomes authorized.
//
// The order picker creates a new window, sets Función, Montando true,
// disables it, fills members and boxes (LlenoAutorización does it from the
// picker's map), sets Montando false, enables it and shows it modally; it then
// reads PedidoFueAutorizado and PedidoAutorizado.
#include "core/EnlaceRegistro.h"
#include "platform/controles/Ventana.h"
#include "tables/TablaPedidoCliente.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class SelectorFecha;

class frmAutorizacionCarga : public Ventana {
public:
    explicit frmAutorizacionCarga(QWidget* parent = nullptr);
    ~frmAutorizacionCarga() override;

    // ---- Members.
    bool Montando = false;             // in: true while the caller fills the window
    qint64 PedidoAutorizado = 0;       // in/out: the order's Código
    bool PedidoFueAutorizado = false;  // out: the authorization was saved
    qint64 ElCliente = 0;              // in: the client, checked for the CNA condition
    QDate LaFecha;                     // in: the order date (not used)
    QString ElNombreCliente;           // in: not used
    QString LaGuia;                    // in/out: becomes the typed guide on a save
    QString ElChofer;                  // in/out: the driver's Código as text ("0" after a cancelled search)
    QString ElVehiculo;                // in/out: the vehicle's Código as text
    int FuncionCarga = 1;                   // in: 1 new authorization, 2 edit of the initial weighing
    // The order as the window read it (the picker's copy, "Leída" in its map),
    // compared by the save with the order as stored; after a refusal that
    // names another station's change, the order as stored then.
    std::optional<TablaPedidoCliente::Fila> Leida;
    // The boxes bound to the order as the picker's map shows it (its keys:
    // Cliente, Fecha and, editing, Chofer, Vehiculos, PesoInicial,
    // FechaCarga, Guía; "Leída" the order's row). A save another station's
    // change refuses shows the order as stored now in every box the clerk
    // left as it was and keeps what the clerk typed.
    std::unique_ptr<EnlaceRegistro<QVariantMap>> Enlace;

    // ---- Controls.
    QLineEdit* Cliente;
    SelectorFecha* Fecha;
    QLineEdit* Chofer;
    QLineEdit* Vehiculos;
    QLineEdit* Guia;
    QLineEdit* PesoInicial;
    SelectorFecha* FechaCarga;
    QLineEdit* Pedido;
    QPushButton* Aceptar;
    QPushButton* Salir;
    QPushButton* Command1;  // "+" beside Chofer: never shown
    QPushButton* Command2;  // "+" beside Vehiculos: never shown
    QLabel* Label1;         // "Pedido" (hidden)

    // ---- Event handlers (public so that tests can run them).
    void Chofer_Click();
    void Vehiculos_Click();
    void PesoInicial_Click();
    void Aceptar_Click();
    void Salir_Click();

protected:
    void PrimeraActivacion() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Fills a new window from the order picker's map, as the picker's launcher
// does: Función, PedidoAutorizado, PedidoFueAutorizado, ElCliente,
// ElNombreCliente, LaFecha, caption, Pedido, Fecha, Cliente, LaGuía and, when
// present (editing), Guía, ElChofer, Chofer, ElVehiculo, Vehiculos,
// PesoInicial, FechaCarga.
void LlenoAutorizacion(frmAutorizacionCarga& w, const QVariantMap& datos);

// The picker's operation "frmAutorizaciónCarga": fills a new window, shows it
// modally and returns PedidoFueAutorizado and PedidoAutorizado.
QVariantMap AbroAutorizacion(QWidget* llamador, const QVariantMap& datos);
