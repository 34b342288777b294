#pragma once
// The order window "Registro de Pedidos": a client and up to ten finished
// products with their sacks or kilograms, typed in a cell editor laid over
// the grid. Four modes (Funcion): 1 an order (new, or the order PedidoEditado
// with ModoEdición), 2 the sacks received of a reception, 3 the sacks
// produced with place, operator and machine, 4 an order shown for return.
//
// Callers set the members and fill the controls after constructing the
// window (the constructor is the window's load) and before showing it with
// MostrarModal; they read the results afterwards.
#include "core/EnlaceRegistro.h"
#include "orders/OperacionesBuscarPedido.h"
#include "orders/Pedidos.h"
#include "platform/controles/Imagenes.h"
#include "platform/numeros/Numeros.h"
#include "platform/controles/Ventana.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Grilla;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SelectorFecha;

// Registry operations through which the receptions subsystem saves modes 2
// and 3. Each receives the window as `llamador` (a frmPedidos), reads its
// grid and members, runs its own transaction, shows its own failure message
// and returns true when it committed.
inline const QString kOperGuardoDetalleRecepcion = QStringLiteral("GuardoDetalleRecepción");
inline const QString kOperGuardoProduccion = QStringLiteral("GuardoProducción");

// Grid columns.
namespace ColPedido {
constexpr int Producto = 0;   // product Código (hidden)
constexpr int Ticket = 1;     // "0" on a row that holds a product
constexpr int CodigoProducto = 2;
constexpr int Descripcion = 3;
constexpr int Sacos = 4;
constexpr int Kilos = 5;
constexpr int LineaLeida = 6; // edit: the stored line (from 1) the row was filled with (hidden)
constexpr int Quitar = 9;     // remove mark
constexpr int Lote = 10;      // TamañoLote (hidden)
constexpr int SacosPedido = 11;   // return mode: the sacks of the order line
constexpr int KilosPedido = 12;   // return mode: the kilograms of the order line
}  // namespace ColPedido

// A stored record as the window shows it when it edits one (an order, the
// sack items of a reception): the client box, the date, the observation
// and the lines, with the table rows its save compares with (`copia`).
struct RegistroMostrado {
    qint64 cliente = 0;
    QString nombreCliente;
    QDate fecha;
    QString observacion;
    QVector<LineaPedidoEditado> lineas;
    QVariant copia;
};

// The Sacos and Kilos cells of a line as read: the stored value whole in the
// plant's format ("1.234.567,89", a text as stored, NULL empty); a line read
// without its stored values shows its numbers.
QString TextoSacosLinea(const LineaPedidoEditado& l);
QString TextoKilosLinea(const LineaPedidoEditado& l);
// What a row's Sacos and Kilos cells count for in the window's totals
// (HagoSuma): whole sacks, and kilograms in thousandths, as the cells take
// them; 0 for an empty text, none for a text the cells do not take (which
// the total leaves out and says so).
std::optional<qint64> SacosSumados(const QString& celda);
std::optional<qint64> GramosSumados(const QString& celda);
// A total's text: its figure and, beside it, how many cells it left out
// because it could not read them ("1.234.568 (1 sin sumar)"), so that a
// figure over fewer values never looks whole.
QString TextoTotal(const QString& cifra, int sinSumar);

class frmPedidos : public Ventana {
public:
    explicit frmPedidos(QWidget* parent = nullptr);
    ~frmPedidos() override;

    // ---- Members, in/out as each caller uses them.
    bool Neutro = false;
    std::int32_t ElOperador = 0;      // mode 3: operator picked
    std::int32_t LaMaquina = 0;       // mode 3: machine picked
    std::int32_t ElLugar = 0;         // mode 3: place picked
    std::int32_t Funcion = 0;         // mode 1 to 4
    std::int32_t Recepcion = 0;       // mode 2: the reception's Código
    bool ModoEdicion = false;         // the grid holds an existing order (edit, return)
    bool Montando = false;            // while true a grid click does nothing
    std::int32_t PedidoEditado = 0;   // the order shown in edit and return mode
    bool PedidoFueEditado = false;    // true once the edited order was saved
    std::int32_t NuevaCantidad = 0;   // after a save: total sacks
    double NuevaCantidadDecimal = 0;  // after a save: total kilograms
    std::int32_t ElCliente = 0;       // mode 1: the client's Código (0: none)
    QDate LaFecha;                    // after an edit: the date saved
    QString ElNombreCliente;          // after an edit: the client box's text
    bool Listo = false;               // true when mode 2 or 3 saved
    std::int32_t CantidadItems = 0;   // after a save in mode 2 or 3: item rows
    QString UltimoItem;               // Nombre of the last product picked
    std::int32_t CodigoUltimoItem = 0;  // Código of the last product picked
    PedidoLeido Leido;                // edit: the order as the opener read it, re-checked by the save

    // Edit of an order (mode 1 with ModoEdición): binds the client, date and
    // observation boxes and the rows of the order's lines to the order as
    // read (`p`; row k shows its line k, as the caller filled it). A save
    // another station's change refuses shows the order as stored now in
    // every box and row the clerk left as it was, keeps what the clerk
    // typed, and marks what moved; Aceptar again writes what the window shows.
    void EnlazoPedido(const PreparacionEdicion& p);
    // The same for any record with lines: `r` as read, `releo` the record
    // as stored now (nothing when it is gone). `cajas`: the client, date and
    // observation boxes are bound too (an order; a reception's items bind
    // their rows alone).
    void EnlazoRegistro(const RegistroMostrado& r, std::function<std::optional<RegistroMostrado>()> releo, bool cajas);
    // The record as the window holds it now (its read copy), when bound.
    const RegistroMostrado* Mostrado() const { return enlace_ && enlace_->HayFila() ? &enlace_->Leida() : nullptr; }

    // Lays the grid out: 2 rows unless ModoEdición, 13 columns, headers, widths.
    void MontoGrid();
    // Fills item row `fila` (added when the grid is shorter) with a line's
    // product, its code and name as shown, its sacks and kilograms, and the
    // remove mark; in return mode the line's sacks and kilograms are also
    // the ordered ones (columns 11 and 12).
    void PongoLinea(int fila, const FilaPedido& linea, const QString& codigoProducto, const QString& nombre);
    // Adds (subtracts) kilograms and sacks to the two total labels.
    void MontoSuma(double Cant, std::int32_t Unid);
    void MontoResta(double Cant, std::int32_t Unid);
    // Recomputes both totals from the grid.
    void HagoSuma();

    // ---- Controls.
    QLabel* Label1;                   // "Pedido"
    QLineEdit* Pedido;                // order number (place in mode 3); locked
    QLabel* Label2;                   // "Cliente"
    QLineEdit* Cliente;               // client (operator in mode 3); locked
    QLabel* Label3;                   // "Fecha"
    SelectorFecha* Fecha;
    Grilla* Grid1;
    QLabel* Label4;                   // "Observación"
    QPlainTextEdit* Observacion;      // at most 255 characters
    QLabel* Label5;                   // "Máquina", hidden unless mode 3
    QLineEdit* Maquina;               // locked
    QLabel* Label6;                   // "Sacos"
    QLabel* CantidadUnidadesSeleccionadas;    // total sacks
    QLabel* Label7;                   // "Kilos"
    QLabel* CantidadCantidadesSeleccionadas;  // total kilograms
    QCheckBox* Check1;                // "Local", hidden unless the user may
    QPushButton* Aceptar;
    QPushButton* Salir;
    QLineEdit* Casilla;               // the cell editor
    ListaImagenes ImageList1;         // 1: the remove mark

    // ---- Event handlers (public so that callers and tests can run them).
    void Grid1_Click();
    void Casilla_KeyPress(int keyAscii);   // Enter (13) commits the cell
    void Cliente_Click();
    void Cliente_KeyPress(int keyAscii);   // Enter (13): as a click
    void Pedido_Click();
    void Maquina_Click();
    void Aceptar_Click();
    void Salir_Click();

    // ---- Saves run by Aceptar.
    // Mode 1: the order of the window, new or edited; true when committed.
    bool CreoPedido();
    bool GuardoPedidoEditado(std::int32_t Pedido);
    bool GuardoEditado(std::int32_t Pedido, UbicacionRechazo& donde, bool& guardado);
    // Modes 2 and 3: run the receptions subsystem's registered routine on
    // this window; false when it failed or is not registered.
    bool GuardoDetalleRecepcion();
    bool GuardoProduccion();

    // The window's contents as the order saves read them.
    ContenidoPedido Contenido() const;
    // The item rows from row 1 on, as numbers; a row without a product has
    // product 0.
    QVector<FilaPedido> FilasGrilla() const;
    // The refusal of the first item row whose cells a caller filled with a
    // text that is not a number, or an empty text.
    QString FilasIlegibles() const;
    // After a refusal that names an item row: that row's cell becomes the
    // grid's current cell; a Sacos or Kilos cell opens in the editor with its
    // text selected, so what the clerk types replaces it and Enter takes it
    // (another cell leaves the focus in the grid); every row stays as typed.
    void SenaloCelda(int fila, CeldaFila celda);
    // Rows the clerk typed, picked or removed since the window opened or
    // last stored them (modes 1 to 3; return mode stores nothing).
    bool FilasSinGuardar() const;

protected:
    void PrimeraActivacion() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mousePressEvent(QMouseEvent* e) override;
    // Esc with rows not stored asks before the window closes.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // An item row's numbers beside the texts they are shown as. The window
    // writes both; a row whose texts a caller wrote (or changed) is read
    // from them once, the next time it is used.
    struct ValorFila {
        QString textos[5];       // columns 0, 4, 5, 10 and 11 as last read or written
        bool leida = false;
        FilaPedido fila;
        bool haySacos = false;   // the Sacos cell is not empty
        bool hayKilos = false;   // the Kilos cell is not empty
        std::optional<std::int32_t> sacosPedido;  // return mode: the sacks ordered
        QString errores[5];      // per text: the refusal of a caller's text that is not a number
    };
    mutable QVector<ValorFila> valores_;
    qint64 totalKilos_ = 0;  // the running totals the labels show
    qint64 totalGramos_ = 0;  // the kilograms total to the gram (modes 2 and 3: the exact sum)
    qint64 totalSacos_ = 0;
    int kilosSinSumar_ = 0;  // the rows whose Kilos or Sacos cell the totals could not read
    int sacosSinSumar_ = 0;
    // The numbers of item row `fila`, read from its texts when they changed.
    const ValorFila& Numeros(int fila) const;
    void Anoto(int fila);  // the row's present texts are those of its numbers
    void PongoSacos(int fila, std::optional<std::int32_t> sacos);
    void PongoKilos(int fila, std::optional<qint64> gramos);
    void Sumo(qint64 gramos, qint64 sacos);
    void MuestroTotales();
    bool focoPendiente_ = false;  // a refused row takes the focus once the window is enabled
    bool casillaSenalada_ = false;  // the refused cell opens in the editor
    bool filasSinGuardar_ = false;  // rows typed and not stored
    void VuelvoASenalada();
    void Habilito();
    // Modes 2 and 3: the save refuses 0 sacks of a product sold in sacks.
    bool SacosObligatorios(const FilaPedido& fila) const;
    // The rules of the Sacos and Kilos cells in this mode.
    ReglaCaja ReglaSacos() const;
    ReglaCaja ReglaKilos() const;
    // The clerk changed the cell editor's text: typed or pasted in it since
    // it opened (the same text typed again counts: retyped sacks take the
    // lot size as stored now), or it holds a text other than its cell's.
    // Only then does Enter put it into the cell; the editor's other ways out
    // (Esc, a click, the focus elsewhere) drop it.
    bool CasillaCambiada() const;
    bool casillaEditada_ = false;  // typed or pasted in since the editor opened
    // Enter in Sacos or Kilos: the editor's text read once; false (and the
    // refusal shown, the editor left open) when it is not taken.
    bool TomoCantidad(int fila, int col);

    QString mensajeCreado_;  // the success message of the last creation
    // The edited order's binding of boxes and rows (EnlazoPedido).
    std::unique_ptr<EnlaceRegistro<RegistroMostrado>> enlace_;
    int lineasEnlazadas_ = 0;
    // An edited order's row that shows its stored line as read, the clerk
    // having changed none of its product, sacks and kilograms: that line
    // with its stored values (FilaPedido::guardada); nothing otherwise.
    std::optional<FilaPedido> LineaIntacta(int fila) const;
    // The row showing stored line `línea` (from 1); -1 when none does.
    int FilaDeLinea(int linea) const;
    // After a refusal: the lines stored now beyond the bound rows are added,
    // bound rows of lines no longer stored that the clerk left are removed.
    void TomoLineas(const RegistroMostrado& r);
    // Modes 2 and 3 with a binding: the registered save run through it.
    bool GuardoEnlazado(const QString& operacion);
    void LimpioGrid();
    qint64 LeoNumeroPedido() const;
    void OcultoCasilla();
    void MuestroCasilla();
    void EligoProducto();
    void CompletoFila();
    void QuitoFila();
    // A pick of the module database's master tables (operator, machine,
    // place) or of the client; fills the member and the box. A cancelled
    // pick clears them, or leaves them as they were with `conservarAlCancelar`.
    // True when a row was picked.
    bool Busco(const QString& qwery, const QString& campo, const QString& titulo, bool modulo,
               std::int32_t& miembro, QLineEdit* caja, bool conservarAlCancelar = false);
    bool TieneMarcaQuitar(int fila) const;
    int FilasItem() const;
};
