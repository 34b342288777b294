/*
 * Runs the dispatch weighing of an authorized order. A bulk order is weighed line by line from the
 * grid: each weighing writes a ticket and moves the line into weighing order. A sack order, or a
 * reception (function 2), takes one final truck weight that is checked against the expected
 * weight. The grid holds texts while filas_ keeps one ValoresPesaje per row, and each ValorPeso
 * keeps the exact weight behind a shown text. Cargar builds the grid once, and PrimeraActivacion
 * then shapes the window for bulk or sacks. Every write gets Estado(), and a refusal caused by
 * another station goes through Rechazado.
 */
#include "weighing/frmPesarCarga.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "tables/Comparacion.h"
#include "weighing/OperacionesPesaje.h"
#include "weighing/Pesaje.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromUtf8(nombre));
    return l;
}

// Read-only and enabled are set apart: Pedido is read-only but enabled, while the header boxes are
// both read-only and disabled.
QLineEdit* Caja(QWidget* padre, const char* nombre, bool bloqueada, bool habilitada) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setReadOnly(bloqueada);
    c->setEnabled(habilitada);
    return c;
}

// The header text and width of one grid column, with one pair for bulk orders and one for sacks.
struct Columna {
    const char* granel;
    const char* sacos;
    int anchoGranel;
    int anchoSacos;
};

// Indexed by ColPesaje, so its order must follow that enum. Sacos has no header and width 0 for
// bulk, but 1000 for sacks.
const Columna kColumnas[ColPesaje::kColumnas] = {
    {"", "", 0, 0},
    {"Ticket", "Ticket", 900, 900},
    {"Código", "Código", 1200, 1200},
    {"Descripción", "Descripción", 6000, 5000},
    {"", "Sacos", 0, 1000},
    {"Kilos", "Kilos", 1000, 1000},
    {"Entrada", "Entrada", 1000, 1000},
    {"Salida", "Salida", 1000, 1000},
    {"Peso", "Peso", 1000, 1000},
    {"", "", 0, 0},
    {"", "", 0, 0},
    {"Diferencia", "Diferencia", 1000, 1000},
    {"", "", 0, 0},
    {"", "", 300, 300},
};

}  // namespace

frmPesarCarga::frmPesarCarga(QWidget* parent)
    : Ventana(parent), ImageList1({Figura::MarcaFila, Figura::MarcaUltimo}) {
    setObjectName(QStringLiteral("frmPesarCarga"));
    setWindowTitle(QStringLiteral("Pesar Pedido"));
    CerrarConEscape = true;

    Label1 = Etiqueta(this, "Label1", QStringLiteral("Pedido"));
    Label2 = Etiqueta(this, "Label2", QStringLiteral("Cliente"));
    Label3 = Etiqueta(this, "Label3", QStringLiteral("Fecha"));
    Label4 = Etiqueta(this, "Label4", QStringLiteral("Chofer"));
    Label5 = Etiqueta(this, "Label5", QStringLiteral("Vehículo"));
    Label6 = Etiqueta(this, "Label6", QStringLiteral("Fecha de Carga"));
    Label7 = Etiqueta(this, "Label7", QStringLiteral("Peso Inicial"));
    Label8 = Etiqueta(this, "Label8", QStringLiteral("Kilos Pedidos"));
    Label9 = Etiqueta(this, "Label9", QStringLiteral("Sacos Pedidos"));
    Label10 = Etiqueta(this, "Label10", QStringLiteral("Peso Final"));
    Label11 = Etiqueta(this, "Label11", QStringLiteral("Sacos Cargados"));
    Label12 = Etiqueta(this, "Label12", QStringLiteral("Kilos Cargados"));
    Label13 = Etiqueta(this, "Label13", QStringLiteral("Guía"));
    Label14 = Etiqueta(this, "Label14", QStringLiteral("Operador"));
    for (QLabel* l : {Label8, Label9, Label11, Label12}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    Cliente = Caja(this, "Cliente", true, false);
    Fecha = new SelectorFecha(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Chofer = Caja(this, "Chofer", true, false);
    Vehiculos = Caja(this, "Vehiculos", true, false);
    PesoInicial = Caja(this, "PesoInicial", true, false);
    PesoInicial->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FechaCarga = new SelectorFecha(this);
    FechaCarga->setObjectName(QStringLiteral("FechaCarga"));
    Guia = Caja(this, "Guía", false, true);
    Operador = Caja(this, "Operador", true, false);
    PesoFinal = Caja(this, "PesoFinal", true, false);
    PesoFinal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Clicks and keys on PesoFinal open the scale through eventFilter.
    PesoFinal->installEventFilter(this);
    Pedido = Caja(this, "Pedido", true, true);

    // These totals show "..." until an opener writes them.
    CantidadCantidadesSeleccionadas = Etiqueta(this, "CantidadCantidadesSeleccionadas", QStringLiteral("..."));
    CantidadUnidadesSeleccionadas = Etiqueta(this, "CantidadUnidadesSeleccionadas", QStringLiteral("..."));
    CantidadCantidadesCargados = Etiqueta(this, "CantidadCantidadesCargados", QStringLiteral("..."));
    CantidadUnidadesCargadas = Etiqueta(this, "CantidadUnidadesCargadas", QStringLiteral("..."));

    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // The planned widths are the least: a ticket number, a name or a weight
    // longer than its column widens it, as in the registers.
    Grid1->SetAnchoPorContenido(true);

    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Confirmar"));
    Salir = BotonImagen(this, QStringLiteral("Salir"), Figura::Salir, QStringLiteral("Salir"));

    // Design state: what is hidden until an opener or the first activation shows it.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Pedido, Label10, PesoFinal, Label13, Guia, Label14, Operador})
        w->setVisible(false);

    auto* cabecera = new QGridLayout;
    cabecera->addWidget(Label2, 0, 0);
    cabecera->addWidget(Cliente, 0, 1, 1, 3);
    cabecera->addWidget(Label3, 0, 4);
    cabecera->addWidget(Fecha, 0, 5);
    cabecera->addWidget(Label4, 1, 0);
    cabecera->addWidget(Chofer, 1, 1, 1, 3);
    cabecera->addWidget(Label6, 1, 4);
    cabecera->addWidget(FechaCarga, 1, 5);
    cabecera->addWidget(Label5, 2, 0);
    cabecera->addWidget(Vehiculos, 2, 1, 1, 3);
    cabecera->addWidget(Label7, 2, 4);
    cabecera->addWidget(PesoInicial, 2, 5);
    cabecera->addWidget(Label13, 3, 0);
    cabecera->addWidget(Guia, 3, 1);
    cabecera->addWidget(Label14, 3, 2);
    cabecera->addWidget(Operador, 3, 3);
    cabecera->addWidget(Label10, 3, 4);
    cabecera->addWidget(PesoFinal, 3, 5);
    cabecera->addWidget(Label1, 4, 0);
    cabecera->addWidget(Pedido, 4, 1);
    cabecera->setColumnStretch(1, 2);
    cabecera->setColumnStretch(3, 1);

    auto* totales = new QHBoxLayout;
    for (auto [etiqueta, valor] : {std::pair{Label8, CantidadCantidadesSeleccionadas}, std::pair{Label9, CantidadUnidadesSeleccionadas},
                                   std::pair{Label12, CantidadCantidadesCargados}, std::pair{Label11, CantidadUnidadesCargadas}}) {
        totales->addWidget(etiqueta);
        totales->addWidget(valor);
        valor->setMinimumWidth(70);
        totales->addSpacing(12);
    }
    totales->addStretch();
    totales->addWidget(Aceptar);
    totales->addWidget(Salir);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(cabecera);
    columna->addWidget(Grid1, 1);
    columna->addLayout(totales);
    resize(960, 520);

    connect(Grid1, &Grilla::DblClick, this, [this] { Grid1_DblClick(); });
    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    connect(Salir, &QPushButton::clicked, this, [this] { Salir_Click(); });
}

frmPesarCarga::~frmPesarCarga() = default;

void frmPesarCarga::Cargar() {
    // changeEvent and showEvent both call this, so cargada_ keeps the grid from being rebuilt.
    if (cargada_) return;
    cargada_ = true;
    MontoGrid();
    ElOperador = 0;
}

void frmPesarCarga::changeEvent(QEvent* e) {
    // Disabling the window is the openers' first touch: it loads the window.
    if (e->type() == QEvent::EnabledChange) Cargar();
    Ventana::changeEvent(e);
}

void frmPesarCarga::showEvent(QShowEvent* e) {
    Cargar();
    Ventana::showEvent(e);
}

// Row 0 is the header and row 1 an empty line. Labels and widths follow EsGranel, so the opener
// must set EsGranel before it first disables or shows the window.
void frmPesarCarga::MontoGrid() {
    Grid1->SetCols(ColPesaje::kColumnas);
    Grid1->SetRows(2);
    for (int c = 0; c < ColPesaje::kColumnas; ++c) {
        const Columna& k = kColumnas[c];
        Grid1->SetTextMatrix(0, c, QString::fromUtf8(EsGranel ? k.granel : k.sacos));
        Grid1->SetColWidth(c, EsGranel ? k.anchoGranel : k.anchoSacos);
    }
}

// Leaves the current cell on the Marca column of that row.
void frmPesarCarga::PongoIcono(int LaFIla) {
    Grid1->SetRow(LaFIla);
    Grid1->SetCol(ColPesaje::Marca);
    Grid1->SetCellPicture(ImageList1(2));
}

// Does nothing for sacks. For bulk, every data row whose picture is not picture 1 gets it, so
// after a weighing only the row PongoIcono marks carries picture 2.
void frmPesarCarga::LimpioIconos() {
    if (!EsGranel) return;
    for (int i = 1; i < Grid1->Rows(); ++i) {
        Grid1->SetRow(i);
        Grid1->SetCol(ColPesaje::Marca);
        if (ImageList1.Indice(Grid1->CellPicture()) != 1) Grid1->SetCellPicture(ImageList1(1));
    }
}

// The loading date always becomes today. Only the sack mode shows and enables PesoFinal, so only
// sacks take a truck weight from that box.
void frmPesarCarga::PrimeraActivacion() {
    FechaCarga->SetValue(Hoy());
    if (EsGranel) {
        setWindowTitle(windowTitle() + QStringLiteral(" (GRANEL)"));
        for (QWidget* w : std::initializer_list<QWidget*>{CantidadUnidadesSeleccionadas, CantidadUnidadesCargadas, Label9, Label11})
            w->setVisible(false);
    } else {
        Label10->setVisible(true);
        PesoFinal->setVisible(true);
        PesoFinal->setEnabled(true);
        setWindowTitle(windowTitle() + QStringLiteral(" (SACOS)"));
    }
}

bool frmPesarCarga::eventFilter(QObject* objeto, QEvent* evento) {
    // A disabled PesoFinal lets the event go on to Ventana.
    if (objeto == PesoFinal && PideEleccion(evento) && PesoFinal->isEnabled()) {
        PesoFinal_Click();
        return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

// The snapshot each write gets. A driver or vehicle code that is not digits gives 0 through
// toLongLong.
EstadoPesaje frmPesarCarga::Estado() const {
    EstadoPesaje e;
    e.pedido = PedidoAutorizado;
    e.cliente = ElCliente;
    e.chofer = ElChofer.trimmed().toLongLong();
    e.vehiculo = ElVehiculo.trimmed().toLongLong();
    e.operador = ElOperador;
    e.esLocal = EsLocal;
    e.horaFinal = HoraFinal;
    e.contadorItemPesado = ContadorItemPesado;
    return e;
}

// ---------------------------------------------------------------- values beside the texts

void frmPesarCarga::AnotoFila(int fila, const ValoresPesaje& v) {
    // Grows filas_ to the grid's row count, so rows added by SetRows get an entry.
    if (filas_.size() < Grid1->Rows()) filas_.resize(Grid1->Rows());
    filas_[fila] = v;
}

// An empty cell string leaves the existing text, so an opener can fill only some columns. Strings
// past kColumnas are ignored.
void frmPesarCarga::PongoFila(int fila, const QStringList& celdas, const ValoresPesaje& valores) {
    if (Grid1->Rows() <= fila) Grid1->SetRows(fila + 1);
    for (int c = 0; c < ColPesaje::kColumnas && c < celdas.size(); ++c)
        if (!celdas[c].isEmpty()) Grid1->SetTextMatrix(fila, c, celdas[c]);
    AnotoFila(fila, valores);
}

// Row 0 is the header, so it gets default values, as does any row past filas_.
ValoresPesaje frmPesarCarga::Valores(int fila) const {
    // Only the values kept beside the row: a row no opener put holds no line.
    return fila >= 1 && fila < filas_.size() ? filas_[fila] : ValoresPesaje{};
}

// When the box still shows exactly the text written with the value, the value itself is returned.
// For example "10,5" written for 10.5 reads back as 10.5. An empty or changed text is parsed by
// LeoPeso.
double frmPesarCarga::Peso(const QString& texto, const ValorPeso& v) {
    return !texto.isEmpty() && texto == v.texto ? v.valor : LeoPeso(texto);
}

// Writes text and value together, so a later Peso on this box finds them equal.
void frmPesarCarga::PongoPeso(QLineEdit* caja, ValorPeso& v, double peso) {
    v = {NumeroPlano(peso), peso};
    caja->setText(v.texto);
}

void frmPesarCarga::PongoPesoCamion(double peso) { PongoPeso(PesoFinal, pesoFinal_, peso); }
void frmPesarCarga::PongoPesoInicial(double peso) { PongoPeso(PesoInicial, pesoInicial_, peso); }

void frmPesarCarga::PongoKilosCargados(double kilos, const QString& texto) {
    kilosCargados_ = {texto, kilos};
    CantidadCantidadesCargados->setText(texto);
}

// ---------------------------------------------------------------- bulk lines

void frmPesarCarga::Grid1_DblClick() {
    // Works only for bulk orders that have at least one line row.
    if (Grid1->Rows() <= 1 || !EsGranel) return;
    const int fila = Grid1->Row();
    if (fila < 1) return;
    bool lineaPesada = false;
    const bool pesada = Valores(fila).pesada;
    // Only an unweighed line is weighed, and only once the initial weight is above 0. A revert
    // needs a weighed line, no weighing made just now, and the click on the Marca column.
    if (!pesada && Peso(PesoInicial->text(), pesoInicial_) > 0) lineaPesada = PesoLinea(fila);
    if (!lineaPesada && pesada && Grid1->Col() == ColPesaje::Marca) RevierteLinea(fila);
    // Re-enables the window on every path, whatever PesoLinea or RevierteLinea did.
    setEnabled(true);
}

bool frmPesarCarga::PesoLinea(int fila) {
    // The truck's running weight and the line as kept beside what they show.
    const double pesoAntes = Peso(PesoFinal->text(), pesoFinal_);
    ValoresPesaje v = Valores(fila);
    const double pedido = v.kilos;
    frmTomaPesoRomana romana(this);
    romana.ElPeso = 0;
    romana.ElCaso = 2;
    romana.PesoAnterior = pesoAntes;
    romana.PesoPedido = pedido;
    romana.Listo = false;
    MostrarModal(romana);
    // A cancelled scale or a weight of 0 or less writes nothing.
    if (!romana.Listo || romana.ElPeso <= 0) return false;
    const double peso = romana.ElPeso;

    // The window stays disabled during the write. Rechazado, the ErrorBD branch and the end of the
    // method each enable it again.
    setEnabled(false);
    const QDateTime momento = Ahora();
    TicketGranel t;
    try {
        t = PesoLineaGranel(Estado(), {v.linea, v.producto, pesoAntes, peso}, momento);
    } catch (const Comparacion::RegistroModificado& e) {
        Rechazado(e.Descripcion());
        return false;
    } catch (const PesajeCambiado& e) {
        Rechazado(e.Descripcion());
        return false;
    } catch (const ErrorBD& e) {
        // Rolled back: the grid, the counters and the running weight stay as they were.
        setEnabled(true);
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return false;
    }
    NumeroTicketRomana = t.numero;
    CodigoTicketRomana = t.codigo;
    ContadorItemPesado = t.contador;

    // For example, pesoAntes 14500 and peso 24500 give neto 10000. If 10000 was ordered,
    // Diferencia is 0.
    const double neto = peso - pesoAntes;
    Grid1->SetTextMatrix(fila, ColPesaje::Entrada, NumeroPlano(pesoAntes));
    Grid1->SetTextMatrix(fila, ColPesaje::Salida, NumeroPlano(peso));
    Grid1->SetTextMatrix(fila, ColPesaje::Peso, NumeroPlano(neto));
    Grid1->SetTextMatrix(fila, ColPesaje::Diferencia, NumeroPlano(neto - pedido));
    Grid1->SetTextMatrix(fila, ColPesaje::CodigoTicket, QString::number(t.codigo));
    Grid1->SetTextMatrix(fila, ColPesaje::Ticket, NumeroTicket(t.numero));
    v.pesada = true;
    v.entrada = pesoAntes;
    v.salida = peso;
    v.ticket = t.codigo;
    AnotoFila(fila, v);
    SumoCargados(neto);
    // The new truck weight becomes the Entrada of the next line weighed.
    PongoPesoCamion(peso);
    HoraFinal = momento;

    // The k-th bulk line weighed goes to row k.
    int destino = static_cast<int>(ContadorItemPesado - CuentaItemsYaPEsadosSacos);
    // For example, counter 3 with one sack line already weighed gives row 2. The clamp keeps the
    // target between 1 and the last row.
    destino = std::clamp(destino, 1, Grid1->Rows() - 1);
    MuevoFila(fila, destino);
    LimpioIconos();
    PongoIcono(destino);
    // Moves the current column off Marca, where PongoIcono left it.
    Grid1->SetCol(0);
    setEnabled(true);
    return true;
}

void frmPesarCarga::RevierteLinea(int fila) {
    // The question names the ticket text shown on the row.
    if (!PreguntaNo(MensajePesaje::PreguntaRevertir(Grid1->TextMatrix(fila, ColPesaje::Ticket)))) return;
    const QDateTime momento = Ahora();
    ValoresPesaje v = Valores(fila);
    Reversion r;
    try {
        r = RevierteTicket(Estado(), v.ticket, v.linea, momento);
    } catch (const Comparacion::RegistroModificado& e) {
        Rechazado(e.Descripcion());
        return;
    } catch (const PesajeCambiado& e) {
        Rechazado(e.Descripcion());
        return;
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return;
    }
    // The ticket is not the last one, and nothing in the grid changes.
    if (!r.hecha) {
        MsgBox(MensajePesaje::NoEsUltimo);
        return;
    }
    ContadorItemPesado = r.contador;
    PongoPesoCamion(r.pesoFinal);
    // The net weight comes from the kept values before they are cleared. For example, entrada
    // 14500 and salida 24500 take 10000 off the loaded total.
    const double neto = v.salida - v.entrada;
    for (int c : {ColPesaje::Entrada, ColPesaje::Salida, ColPesaje::Peso, ColPesaje::Diferencia, ColPesaje::CodigoTicket})
        Grid1->SetTextMatrix(fila, c, QString());
    // "0" is the Ticket column's mark for an unweighed bulk line.
    Grid1->SetTextMatrix(fila, ColPesaje::Ticket, QStringLiteral("0"));
    v.pesada = false;
    v.entrada = v.salida = 0;
    v.ticket = 0;
    AnotoFila(fila, v);
    SumoCargados(-neto);
}

// Marks CambioAfuera. If Recargar is set and returns true, the window stays open with the title it
// had before the reload; otherwise it closes with reject.
void frmPesarCarga::Rechazado(const QString& mensaje) {
    CambioAfuera = true;
    setEnabled(true);
    MsgBox(mensaje);
    const QString titulo = windowTitle();
    if (Recargar && Recargar()) {
        setWindowTitle(titulo);
        return;
    }
    reject();
}

void frmPesarCarga::SumoCargados(double kilos) {
    // Reads the current total through its kept value, then adds kilos, which is negative on a
    // revert.
    const double total = Peso(CantidadCantidadesCargados->text(), kilosCargados_) + kilos;
    PongoKilosCargados(total, NumeroPlano(total));
}

void frmPesarCarga::MuevoFila(int origen, int destino) {
    if (origen == destino) return;
    // The values move with their rows.
    if (filas_.size() < Grid1->Rows()) filas_.resize(Grid1->Rows());
    if (destino < origen) {
        // One row more at the bottom; rows destino.. move down by one; the
        // origin line, now one row lower, goes to destino; its old row goes.
        Grid1->SetRows(Grid1->Rows() + 1);
        filas_.resize(Grid1->Rows());
        const int n = Grid1->Rows();
        // Goes from the bottom up, with s from n-2 down to 0, so each row is copied before it is
        // overwritten. For example, with rows 0..3, origen 3 and destino 1: n becomes 5, rows 3, 2
        // and 1 move to 4, 3 and 2, row 4 goes to 1 and is then removed. The rows end as old 3,
        // old 1, old 2.
        for (int i = 1; i <= n - 1; ++i) {
            const int s = n - 1 - i;
            if (s >= destino) CopioFila(s, s + 1);
        }
        LimpioFila(destino);
        CopioFila(origen + 1, destino);
        Grid1->RemoveItem(origen + 1);
        filas_.remove(origen + 1);
        return;
    }
    // A target below the line (an order reopened with unweighed lines above
    // weighed ones): the rows between move up by one and the line goes to
    // the target, so the weighed lines stand in weighing order.
    const QStringList linea = [&] {
        // The origin row's texts are copied before the shift overwrites them.
        QStringList t;
        for (int c = 0; c < Grid1->Cols(); ++c) t << Grid1->TextMatrix(origen, c);
        return t;
    }();
    const ValoresPesaje valores = filas_.value(origen);
    // For example, origen 1 and destino 3: row 2 goes to 1, row 3 to 2, and the saved line to 3.
    for (int s = origen; s < destino; ++s) CopioFila(s + 1, s);
    for (int c = 0; c < Grid1->Cols(); ++c) Grid1->SetTextMatrix(destino, c, linea[c]);
    filas_[destino] = valores;
}

void frmPesarCarga::LimpioFila(int fila) {
    for (int c = 0; c < Grid1->Cols(); ++c) Grid1->SetTextMatrix(fila, c, QString());
    if (fila < filas_.size()) filas_[fila] = {};
}

// A row outside the grid is skipped without a copy.
void frmPesarCarga::CopioFila(int origen, int destino) {
    if (origen >= Grid1->Rows() || destino >= Grid1->Rows()) return;
    for (int c = 0; c < Grid1->Cols(); ++c) Grid1->SetTextMatrix(destino, c, Grid1->TextMatrix(origen, c));
    if (filas_.size() < Grid1->Rows()) filas_.resize(Grid1->Rows());
    filas_[destino] = filas_[origen];
}

// ---------------------------------------------------------------- sacks and confirmation

void frmPesarCarga::PesoFinal_Click() {
    frmTomaPesoRomana romana(this);
    romana.ElPeso = 0;
    romana.ElCaso = 3;
    romana.Listo = false;
    MostrarModal(romana);
    if (romana.Listo && romana.ElPeso > 0) PongoPesoCamion(romana.ElPeso);
}

void frmPesarCarga::Aceptar_Click() {
    PedidoFuePesado = false;
    // A reception takes the sack path even when EsGranel is set.
    const bool sacos = FuncionCarga == 2 || !EsGranel;
    double medido = 0;
    double diferencia = 0;
    if (!sacos) {
        for (int i = 1; i < Grid1->Rows(); ++i) {
            // A bulk confirmation needs a ticket on every line row.
            if (Valores(i).ticket == 0) {
                MsgBox(MensajePesaje::PesarTodos);
                return;
            }
        }
    } else {
        // Sacks and receptions need the final truck weight.
        if (PesoFinal->text().isEmpty()) {
            MsgBox(MensajePesaje::TomarPeso);
            return;
        }
        medido = Peso(PesoFinal->text(), pesoFinal_);
        diferencia = medido - PesoEsperado;
        // Exactly kToleranciaKilos passes. Expected 24500 with 24530 measured is Dentro, while
        // 24531 is Mayor: the warning shows but the confirmation goes on.
        const Tolerancia t = RevisoTolerancia(medido, PesoEsperado);
        if (t != Tolerancia::Dentro) {
            MsgBox(AvisoTolerancia(t, PesoEsperado));
            // Outside tolerance the order is marked not to print, except for receptions.
            // NoImprimir stays set for later confirmations in this window.
            if (FuncionCarga != 2) NoImprimir = true;
        }
    }
    if (MsgBoxSiNo(MensajePesaje::PreguntaConfirmar(FuncionCarga, Pedido->text())) != vbYes) return;

    setEnabled(false);
    DatosConfirmacion d;
    d.funcion = FuncionCarga;
    d.esGranel = EsGranel;
    d.estado = Estado();
    d.noImprimir = NoImprimir;
    d.diferencia = diferencia;
    d.pesoMedido = medido;
    // Otherwise d.guia stays empty and no guide is written. A reception never sends one.
    if (FuncionCarga != 2 && !Guia->isHidden() && !Guia->text().isEmpty()) d.guia = Guia->text();
    d.guiaLeida = GuiaGuardada;
    d.momento = Ahora();
    // Only the sack path sends rows, since bulk lines were already written by their own tickets.
    if (sacos) {
        for (int i = 1; i < Grid1->Rows(); ++i) {
            const ValoresPesaje v = Valores(i);
            d.filas << FilaCarga{v.linea, v.entrada, v.salida, v.producto};
        }
    }
    ResultadoConfirmacion r;
    try {
        r = ConfirmoCarga(d);
    } catch (const Comparacion::RegistroModificado& e) {
        PedidoFuePesado = false;
        PesadoParcial = false;
        Rechazado(e.Descripcion());
        return;
    } catch (const PesajeCambiado& e) {
        PedidoFuePesado = false;
        PesadoParcial = false;
        Rechazado(e.Descripcion());
        return;
    } catch (const ErrorBD& e) {
        // Rolled back in both files; the window keeps its counter and stays open.
        PedidoFuePesado = false;
        PesadoParcial = false;
        setEnabled(true);
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return;
    }
    PedidoFuePesado = r.pedidoFuePesado;
    PesadoParcial = r.pesadoParcial;
    ContadorItemPesado = r.contador;
    // The ticket number and code change only when the confirmation made tickets; the last code is
    // the one kept.
    if (!r.tickets.isEmpty()) {
        NumeroTicketRomana = r.numeroTicket;
        CodigoTicketRomana = r.tickets.last();
    }
    if (d.guia) LaGuia = *d.guia;
    // A reception records the measured truck weight as the quantity weighed.
    if (FuncionCarga == 2) {
        RecepcionPesada = true;
        CantidadPesada = medido;
    }
    setEnabled(true);
    MsgBox(MensajePesaje::Exito(Pedido->text()));
    accept();
}

void frmPesarCarga::Salir_Click() { reject(); }
