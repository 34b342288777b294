#pragma once
// The dispatch weighing window "Pesar Pedido": the header of an order (or of
// a reception of sacks), the truck's weight and one grid row per line. Bulk
// variant: each line is weighed by a double click on its row, and a double
// click on the marker of a weighed line reverts its ticket. Sacks variant: the
// loaded (or unloaded) truck is weighed once on the final-weight box. Aceptar
// confirms the load.
//
// Openers create a new window, set EsGranel and Función first, Montando true,
// then disable the window (which loads it and lays its grid out for the
// variant), fill the members, boxes and grid, set Montando false, enable it,
// show it with MostrarModal and read the outputs.
#include "platform/controles/Imagenes.h"
#include "platform/controles/Ventana.h"
#include "weighing/AperturaPesaje.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class Grilla;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectorFecha;
struct EstadoPesaje;

class frmPesarCarga : public Ventana {
public:
    explicit frmPesarCarga(QWidget* parent = nullptr);
    ~frmPesarCarga() override;

    // ---- Members: the contract with the openers.
    bool EsLocal = false;              // in, mode 1: local-series order
    int FuncionCarga = 1;                   // in: 1 order dispatch, 2 second weighing of a sacks reception
    bool RecepcionPesada = false;      // out, mode 2: the exit weighing was saved
    double CantidadPesada = 0;         // out, mode 2: the measured exit weight
    qint64 NumeroTicketRomana = 0;     // out: Número of the last ticket written here
    qint64 CodigoTicketRomana = 0;     // out: Código of that ticket
    QString LaGuia;                    // out: the guide saved with the order
    qint64 ElOperador = 0;             // operator of the tickets: 0 (the box is never shown)
    bool Montando = false;             // in: true while the opener fills the window
    qint64 PedidoAutorizado = 0;       // in/out: order (mode 1) or reception (mode 2) Código
    bool PedidoFueAutorizado = false;  // in: set by the openers; not read
    qint64 ElCliente = 0;              // in: client (mode 1) or supplier (mode 2)
    QDate LaFecha;                     // in: not read
    QString ElNombreCliente;           // in: not read
    QDateTime HoraFinal;               // in: the truck's previous weighing
    qint64 ContadorItemPesado = 0;     // in/out: lines weighed so far
    QString ElChofer;                  // in: driver Código as text
    QString ElVehiculo;                // in: vehicle Código as text
    bool EsGranel = false;             // in: bulk variant; set before the window loads
    bool PedidoFuePesado = false;      // out: the whole order is weighed
    double PesoEsperado = 0;           // in, sacks: the expected final truck weight
    bool PesadoParcial = false;        // out: one side of a mixed order confirmed, the other remains
    qint64 CuentaItemsYaPEsadosSacos = 0;  // in: sack lines weighed before the bulk pass
    bool NoImprimir = false;           // in/out: the order's weight-difference flag
    // in: reads the order again and refills the window after a write was
    // refused because the order changed elsewhere; false (or unset) when it
    // can no longer be weighed here: the window then closes.
    std::function<bool()> Recargar;
    bool CambioAfuera = false;         // out: a write was refused because of a change elsewhere
    std::optional<QString> GuiaGuardada;  // in, mode 1: the order's guide as read, re-checked when the box is saved

    // ---- Controls.
    QLabel* Label1;   // "Pedido" (hidden)
    QLabel* Label2;   // "Cliente" / "Proveedor"
    QLabel* Label3;   // "Fecha"
    QLabel* Label4;   // "Chofer"
    QLabel* Label5;   // "Vehículo"
    QLabel* Label6;   // "Fecha de Carga"
    QLabel* Label7;   // "Peso Inicial"
    QLabel* Label8;   // "Kilos Pedidos"
    QLabel* Label9;   // "Sacos Pedidos"
    QLabel* Label10;  // "Peso Final" (hidden)
    QLabel* Label11;  // "Sacos Cargados"
    QLabel* Label12;  // "Kilos Cargados"
    QLabel* Label13;  // "Guía" (hidden)
    QLabel* Label14;  // "Operador" (hidden)
    QLineEdit* Cliente;
    SelectorFecha* Fecha;
    QLineEdit* Chofer;
    QLineEdit* Vehiculos;
    QLineEdit* PesoInicial;
    SelectorFecha* FechaCarga;
    QLineEdit* Guia;
    QLineEdit* Operador;
    QLineEdit* PesoFinal;
    QLineEdit* Pedido;
    QLabel* CantidadCantidadesSeleccionadas;  // kilos ordered
    QLabel* CantidadUnidadesSeleccionadas;    // sacks ordered
    QLabel* CantidadCantidadesCargados;       // kilos loaded
    QLabel* CantidadUnidadesCargadas;         // sacks loaded
    Grilla* Grid1;
    ListaImagenes ImageList1;  // 1 plain row marker, 2 last weighed
    QPushButton* Aceptar;
    QPushButton* Salir;

    // The window's load: lays the grid out for EsGranel and clears the
    // operator. Runs once, when the window is first disabled or shown.
    void Cargar();
    bool Cargada() const { return cargada_; }

    // The grid: 14 columns, the header and one empty row, for the variant.
    void MontoGrid();
    // Openers: row `fila` (added when the grid is shorter) shows `celdas`
    // and keeps `valores` beside them, which the writes take.
    void PongoFila(int fila, const QStringList& celdas, const ValoresPesaje& valores);
    // Openers: the truck's weight now (the PesoFinal box in bulk, PesoInicial
    // in both variants) and the kilograms loaded, each shown and kept.
    void PongoPesoCamion(double peso);
    void PongoPesoInicial(double peso);
    void PongoKilosCargados(double kilos, const QString& texto);
    // The values kept beside row `fila` (put by PongoFila, updated by the
    // window's own writes); the writes take these, never the cells' texts.
    // A row no opener put has none (line 0).
    ValoresPesaje Valores(int fila) const;

    // The last-weighed picture into the marker cell of a row.
    void PongoIcono(int LaFIla);
    // Bulk only: every row's marker cell back to the plain picture.
    void LimpioIconos();

    // ---- Event handlers (public so that tests can run them).
    void Grid1_DblClick();
    void PesoFinal_Click();
    void Aceptar_Click();
    void Salir_Click();

protected:
    void PrimeraActivacion() override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    EstadoPesaje Estado() const;
    // Returns true when the line was weighed and saved.
    bool PesoLinea(int fila);
    void RevierteLinea(int fila);
    // A write refused because the order or reception changed elsewhere: the
    // message, then the window refilled, or closed when it cannot go on.
    void Rechazado(const QString& mensaje);
    void SumoCargados(double kilos);
    void MuevoFila(int origen, int destino);
    void LimpioFila(int fila);
    void CopioFila(int origen, int destino);

    bool cargada_ = false;

    // Each row's values (line, product, kilos, entry, exit, ticket Código),
    // at the row's index; they move with their rows.
    QVector<ValoresPesaje> filas_;
    void AnotoFila(int fila, const ValoresPesaje& v);
    // A weight shown in a box or label, kept beside its text.
    struct ValorPeso {
        QString texto;
        double valor = 0;
    };
    ValorPeso pesoFinal_, pesoInicial_, kilosCargados_;
    static double Peso(const QString& texto, const ValorPeso& v);
    void PongoPeso(QLineEdit* caja, ValorPeso& v, double peso);
};
