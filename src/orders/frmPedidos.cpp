#include "orders/frmPedidos.h"

#include "core/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "platform/CajaNombre.h"
#include "platform/Colores.h"
#include "platform/Grilla.h"
#include "platform/Mensajes.h"
#include "platform/Modal.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "platform/SelectorFecha.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Texts of the window.
const QString kCaption = QStringLiteral("Registro de Pedidos");
const QString kPreguntaQuitar = QStringLiteral("¿Está seguro que desea quitar este item?");
const QString kPreguntaRegistrar = QStringLiteral("¿Está seguro de querer registrar el Pedido?");
const QString kIngreseDatos = QStringLiteral("Por favor ingrese los datos.");
const QString kTodosLosCampos = QStringLiteral("Por favor indique todos los campos.");
const QString kTodosLosDatos = QStringLiteral("Por favor indique todos los datos.");
const QString kIndiqueCliente = QStringLiteral("Por favor indique el cliente del pedido.");

// Queries of the picks (program constants).
const QString kQweryCliente = QStringLiteral("Select Código, NombreRif From [Consulta Clientes Completo] Where Código>0");
const QString kQweryOperador = QStringLiteral("Select Código, Nombre From [Operador] Where Código>0");
const QString kQweryMáquina = QStringLiteral("Select Código, Nombre From [Máquinas] Where Código>0");
const QString kQweryLugar = QStringLiteral("Select Código, Nombre From [Lugares] Where Código>0");
const QString kQweryProducto = QStringLiteral(
    "Select Código, Nombre, COD_PROD, TamañoLote From Productos Where Categoría=2 and Inhabilitado<>true and Código>0 ");
const QString kQweryProductoSacos = QStringLiteral(
    "Select Código, Nombre, COD_PROD, TamañoLote From Productos Where Categoría=2 and Inhabilitado<>true and "
    "TamañoLote>1 and Código>0 ");
const QString kOrden = QStringLiteral(" Order by Nombre;");

constexpr int kColumnas = 13;
constexpr int kFilasMáximas = 11;  // the header and ten item rows
constexpr qint64 kFondoVentana = 0xE0E0E0;
constexpr qint64 kFondoCasilla = 0xE0FFFF;

// A total label read back in the plant's format; "..." counts as 0.
double LeoTotal(const QLabel* l) { return LeoNúmero(l->text()); }

// A cell read as a whole number, 0 when empty or unreadable.
std::int32_t EnteroCelda(const QString& texto) { return LeoEnteroCelda(texto).value_or(0); }

QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& r) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setGeometry(r);
    return l;
}

QLineEdit* CajaBloqueada(QWidget* padre, const QString& nombre, const QRect& r) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setReadOnly(true);
    c->setGeometry(r);
    return c;
}

QLabel* Total(QWidget* padre, const QString& nombre, const QRect& r) {
    auto* l = Etiqueta(padre, nombre, QStringLiteral("..."), r);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

}  // namespace

frmPedidos::frmPedidos(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmPedidos"));
    setWindowTitle(kCaption);
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    setFont(letra);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, ColorBGR(kFondoVentana));
    setPalette(fondo);
    setFixedSize(PixelesDeTwips(14745), PixelesDeTwips(9210) - 6);
    CerrarConEscape = true;  // Salir is the cancel button
    ImageList1 = ListaImagenes{Figura::Quitar};

    // Top line.
    Label1 = Etiqueta(this, QStringLiteral("Label1"), QStringLiteral("Pedido"), {8, 9, 60, 16});
    Pedido = CajaBloqueada(this, QStringLiteral("Pedido"), {70, 6, 110, 21});
    Label2 = Etiqueta(this, QStringLiteral("Label2"), QStringLiteral("Cliente"), {195, 9, 60, 16});
    Cliente = CajaBloqueada(this, QStringLiteral("Cliente"), {257, 6, 480, 21});
    Cliente->setToolTip(QStringLiteral("Pulse Enter o haga clic para buscar"));
    Label3 = Etiqueta(this, QStringLiteral("Label3"), QStringLiteral("Fecha"), {760, 9, 40, 16});
    Fecha = new SelectorFecha(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setGeometry(803, 6, 120, 21);

    // The grid.
    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(7, 33, PixelesDeTwips(14535), PixelesDeTwips(7815));

    // Bottom line.
    const int y = 33 + PixelesDeTwips(7815) + 6;
    Label4 = Etiqueta(this, QStringLiteral("Label4"), QStringLiteral("Observación"), {8, y + 3, 70, 16});
    Observacion = new QPlainTextEdit(this);
    Observacion->setObjectName(QStringLiteral("Observacion"));
    Observacion->setGeometry(80, y, 330, 40);
    Observacion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Observacion->setTabChangesFocus(true);
    Label5 = Etiqueta(this, QStringLiteral("Label5"), QStringLiteral("Máquina"), {8, y + 3, 70, 16});
    Máquina = CajaBloqueada(this, QStringLiteral("Máquina"), {80, y, 330, 21});
    Label5->hide();
    Máquina->hide();
    Label6 = Etiqueta(this, QStringLiteral("Label6"), QStringLiteral("Sacos"), {425, y + 3, 40, 16});
    CantidadUnidadesSeleccionadas = Total(this, QStringLiteral("CantidadUnidadesSeleccionadas"), {465, y, 80, 21});
    Label7 = Etiqueta(this, QStringLiteral("Label7"), QStringLiteral("Kilos"), {560, y + 3, 35, 16});
    CantidadCantidadesSeleccionadas = Total(this, QStringLiteral("CantidadCantidadesSeleccionadas"), {595, y, 100, 21});
    Check1 = new QCheckBox(QStringLiteral("Local"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(710, y + 2, 70, 18);
    Check1->hide();
    Aceptar = new QPushButton(Icono(Figura::Aceptar), QStringLiteral("&Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setGeometry(795, y, 85, 36);
    Salir = new QPushButton(Icono(Figura::Salir), QStringLiteral("&Salir"), this);
    Salir->setObjectName(QStringLiteral("Salir"));
    Salir->setGeometry(888, y, 85, 36);

    // The cell editor, over the grid.
    Casilla = new QLineEdit(this);
    Casilla->setObjectName(QStringLiteral("Casilla"));
    Casilla->setFrame(false);
    Casilla->setContextMenuPolicy(Qt::NoContextMenu);
    Casilla->setAcceptDrops(false);
    QPalette amarillo = Casilla->palette();
    amarillo.setColor(QPalette::Base, ColorBGR(kFondoCasilla));
    Casilla->setPalette(amarillo);
    Casilla->hide();

    // Keyboard order: the client first, so an order can be typed without the mouse.
    setTabOrder(Cliente, Fecha);
    setTabOrder(Fecha, Grid1);
    setTabOrder(Grid1, Observacion);
    setTabOrder(Observacion, Máquina);
    setTabOrder(Máquina, Check1);
    setTabOrder(Check1, Aceptar);
    setTabOrder(Aceptar, Salir);
    setTabOrder(Salir, Pedido);
    Cliente->setFocus();

    for (QObject* o : {static_cast<QObject*>(Casilla), static_cast<QObject*>(Cliente), static_cast<QObject*>(Pedido),
                       static_cast<QObject*>(Máquina), static_cast<QObject*>(Fecha),
                       static_cast<QObject*>(Observacion)})
        o->installEventFilter(this);
    QObject::connect(Grid1, &Grilla::Click, this, [this] { Grid1_Click(); });
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    QObject::connect(Salir, &QPushButton::clicked, this, [this] { Salir_Click(); });
    QObject::connect(Observacion, &QPlainTextEdit::textChanged, this, [this] {
        // At most 255 characters.
        const QString t = Observacion->toPlainText();
        if (t.size() <= 255) return;
        QSignalBlocker b(Observacion);
        Observacion->setPlainText(t.left(255));
        Observacion->moveCursor(QTextCursor::End);
    });

    // Load.
    move(PixelesDeTwips(10), PixelesDeTwips(10));
    PedidoEditado = 0;
    Montando = false;
    MontoGrid();
    // The first item cell is current, as a fresh grid with a fixed column starts.
    Grid1->SetRow(1);
    Grid1->SetCol(ColPedido::Ticket);
    Fecha->SetValue(Hoy());
}

frmPedidos::~frmPedidos() = default;

// ---- Opening ----

void frmPedidos::PrimeraActivación() {
    if (Funcion == 1) {
        if (Sesión.PuedeFacturarLocal || Sesión.PuedeVerOperLocales) Check1->show();
        if (!ModoEdición) {
            Pedido->setText(QString::number(LeoNúmeroPedido() + 1));
            ElCliente = 0;
        }
    }
}

qint64 frmPedidos::LeoNúmeroPedido() const {
    try {
        return ::LeoNúmeroPedido();
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripción());
        return 0;
    }
}

void frmPedidos::MontoGrid() {
    if (!ModoEdición) Grid1->SetRows(2);
    Grid1->SetCols(kColumnas);
    struct Columna {
        int col;
        const char* título;  // nullptr: left as it is
        int ancho;
    };
    static const Columna columnas[] = {
        {0, "", 0},         {1, "Ticket", 1500}, {2, "Código", 2000}, {3, "Descripción", 7000},
        {4, "Sacos", 1500}, {5, "Kilos", 1500},  {6, "", 0},          {7, "", 0},
        {8, "", 0},         {9, nullptr, 300},   {10, nullptr, 0},    {11, "", 0},
        {12, "", 0},
    };
    for (const Columna& c : columnas) {
        if (c.título) Grid1->SetTextMatrix(0, c.col, QString::fromUtf8(c.título));
        Grid1->SetColWidth(c.col, c.ancho);
    }
}

void frmPedidos::LimpioGrid() {
    Grid1->SetRows(2);
    for (int c = 0; c < Grid1->Cols(); ++c) {
        Grid1->SetTextMatrix(1, c, QString());
        Grid1->SetCellPicture(1, c, QPixmap());
    }
    Grid1->SetRow(1);
}

// ---- Totals ----

void frmPedidos::MontoSuma(double Cant, std::int32_t Unid) {
    // The running totals live in the labels' texts, so each step rounds the
    // kilograms to a whole number.
    if (CantidadCantidadesSeleccionadas->text() == QLatin1String("..."))
        CantidadCantidadesSeleccionadas->setText(QStringLiteral("0"));
    if (CantidadUnidadesSeleccionadas->text() == QLatin1String("..."))
        CantidadUnidadesSeleccionadas->setText(QStringLiteral("0"));
    CantidadCantidadesSeleccionadas->setText(FormatoCantidad(LeoTotal(CantidadCantidadesSeleccionadas) + Cant));
    CantidadUnidadesSeleccionadas->setText(
        FormatoCantidad(RedondeoPar(LeoTotal(CantidadUnidadesSeleccionadas)) + Unid));
}

void frmPedidos::MontoResta(double Cant, std::int32_t Unid) { MontoSuma(-Cant, -Unid); }

void frmPedidos::HagoSuma() {
    CantidadCantidadesSeleccionadas->setText(QStringLiteral("0"));
    CantidadUnidadesSeleccionadas->setText(QStringLiteral("0"));
    for (int r = 1; r < Grid1->Rows(); ++r)
        MontoSuma(LeoNúmeroCelda(Grid1->TextMatrix(r, ColPedido::Kilos)),
                  EnteroCelda(Grid1->TextMatrix(r, ColPedido::Sacos)));
}

// ---- Grid and cell editor ----

void frmPedidos::Grid1_Click() {
    OcultoCasilla();
    if (Grid1->Rows() < 2 || Montando || Grid1->Row() < 1) return;
    const int fila = Grid1->Row();
    switch (Grid1->Col()) {
    case ColPedido::Ticket:
    case ColPedido::CódigoProducto:
    case ColPedido::Descripción:
        if (Funcion != 4) EligoProducto();
        break;
    case ColPedido::Sacos:
    case ColPedido::Kilos: {
        const QString lote = Grid1->TextMatrix(fila, ColPedido::Lote);
        if (lote.isEmpty()) break;
        const bool granel = LoteEsGranel(lote);
        if ((granel && Grid1->Col() == ColPedido::Kilos) || (!granel && Grid1->Col() == ColPedido::Sacos))
            MuestroCasilla();
        break;
    }
    case ColPedido::Quitar:
        QuitoFila();
        break;
    default:
        break;
    }
}

void frmPedidos::EligoProducto() {
    frmBuscador b(this);
    b.Qwery = Funcion == 2 ? kQweryProductoSacos : kQweryProducto;
    b.Orden = kOrden;
    b.CodigoAnt = 0;
    b.NombreAnt.clear();
    b.CampoIdentificador = QStringLiteral("Nombre");
    b.NombreCampoAdic01 = QStringLiteral("COD_PROD");
    b.NombreCampoAdic02 = QStringLiteral("TamañoLote");
    b.CampoAdic01.clear();
    b.setWindowTitle(QStringLiteral("Buscando Producto..."));
    MostrarModal(b);
    if (b.Codigo < 1) return;

    const int fila = Grid1->Row();
    Grid1->SetTextMatrix(fila, ColPedido::Producto, QString::number(b.Codigo));
    Grid1->SetTextMatrix(fila, ColPedido::Ticket, QStringLiteral("0"));
    Grid1->SetTextMatrix(fila, ColPedido::CódigoProducto, QLatin1Char(' ') + b.CampoAdic01);
    Grid1->SetTextMatrix(fila, ColPedido::Descripción, b.Nombre);
    Grid1->SetTextMatrix(fila, ColPedido::Lote, b.CampoAdic02);
    Grid1->SetCellPicture(fila, ColPedido::Quitar, ImageList1(1));
    ÚltimoItem = b.Nombre;
    CódigoÚltimoItem = b.Codigo;
    if (!LoteEsGranel(b.CampoAdic02)) {
        // A row that already holds sacks takes the kilograms of the new lot
        // size at once, so a click elsewhere cannot leave the old ones.
        const QString sacos = Grid1->TextMatrix(fila, ColPedido::Sacos);
        if (LeoEnteroCelda(sacos).value_or(0) > 0) Grid1->SetTextMatrix(fila, ColPedido::Kilos, KilosDeSacos(b.CampoAdic02, sacos));
        Grid1->SetCol(ColPedido::Sacos);
    } else {
        Grid1->SetTextMatrix(fila, ColPedido::Sacos, QStringLiteral("0"));
        Grid1->SetCol(ColPedido::Kilos);
    }
    MuestroCasilla();
}

void frmPedidos::MuestroCasilla() {
    for (int i = 0; i < 12 && Grid1->ColWidth(Grid1->Col()) == 0 && Grid1->Col() + 1 < Grid1->Cols(); ++i)
        Grid1->SetCol(Grid1->Col() + 1);
    HagoSuma();
    const QRect r = Grid1->RectCeldaEn(this);
    Casilla->setGeometry(r);
    Casilla->setText(Grid1->TextMatrix(Grid1->Row(), Grid1->Col()));
    Casilla->show();
    Casilla->raise();
    Casilla->selectAll();
    Casilla->setFocus();
}

void frmPedidos::OcultoCasilla() {
    Casilla->hide();
    Casilla->clear();
}

bool frmPedidos::ValidoTecla(QKeyEvent* e) const {
    const int col = Grid1->Col();
    if (col != ColPedido::Sacos && col != ColPedido::Kilos) return true;
    // Keys that type no character (arrows, Delete) and Esc, which closes the window, pass.
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Escape) return true;
    const QString t = e->text();
    if (t.isEmpty()) return true;
    // Quantities are whole numbers: only digits.
    return t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9');
}

void frmPedidos::Casilla_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    const int fila = Grid1->Row();
    const int col = Grid1->Col();
    Grid1->SetTextMatrix(fila, col, Casilla->text());
    OcultoCasilla();
    if (Funcion == 4 && col == ColPedido::Sacos) {
        // A return takes back at most the sacks ordered.
        const auto sacos = LeoEnteroCelda(Grid1->TextMatrix(fila, ColPedido::Sacos));
        const auto pedidos = LeoEnteroCelda(Grid1->TextMatrix(fila, ColPedido::SacosPedido));
        if (sacos && pedidos && *sacos > *pedidos)
            Grid1->SetTextMatrix(fila, ColPedido::Sacos, Grid1->TextMatrix(fila, ColPedido::SacosPedido));
    }
    if (col == ColPedido::CódigoProducto || col == ColPedido::Descripción || col == ColPedido::Sacos) {
        const QString sacos = Grid1->TextMatrix(fila, ColPedido::Sacos);
        const QString lote = Grid1->TextMatrix(fila, ColPedido::Lote);
        if (col == ColPedido::Sacos && !sacos.isEmpty() && !lote.isEmpty())
            Grid1->SetTextMatrix(fila, ColPedido::Kilos, KilosDeSacos(lote, sacos));
        if (col != ColPedido::Sacos || sacos.isEmpty() || lote.isEmpty() ||
            Grid1->TextMatrix(fila, ColPedido::Kilos) == QLatin1String("0")) {
            Grid1->SetCol(ColPedido::Kilos);
            MuestroCasilla();
            return;
        }
    }
    CompletoFila();
}

void frmPedidos::CompletoFila() {
    if (Grid1->Rows() >= kFilasMáximas) {
        HagoSuma();
        return;
    }
    const bool devolución = Funcion == 4;
    const int última = Grid1->Rows() - 1;
    if (Grid1->Row() == última) {
        if (!devolución) {
            Grid1->AgregoFila({});
            Grid1->SetRow(Grid1->Rows() - 1);
        }
    } else if (!ModoEdición && !devolución) {
        Grid1->SetRow(Grid1->Row() + 1);
    }
    HagoSuma();
    Grid1->SetCol(ColPedido::Ticket);
    if (!ModoEdición) {
        Grid1_Click();
    } else if (Grid1->TextMatrix(Grid1->Rows() - 1, ColPedido::CódigoProducto).isEmpty() &&
               Grid1->Row() == Grid1->Rows() - 2) {
        // The search that follows serves the empty row below the completed one.
        Grid1->SetRow(Grid1->Rows() - 1);
        Grid1_Click();
    }
}

bool frmPedidos::TieneMarcaQuitar(int fila) const {
    const QPixmap p = Grid1->CellPicture(fila, ColPedido::Quitar);
    return !p.isNull() && p.cacheKey() == ImageList1(1).cacheKey();
}

void frmPedidos::QuitoFila() {
    if (Funcion == 4 && Grid1->Rows() == 2) return;
    if (!Pregunta(kPreguntaQuitar)) return;
    const int fila = Grid1->Row();
    if (!TieneMarcaQuitar(fila)) return;
    MontoResta(LeoNúmeroCelda(Grid1->TextMatrix(fila, ColPedido::Kilos)),
               EnteroCelda(Grid1->TextMatrix(fila, ColPedido::Sacos)));
    if (Grid1->Rows() == 2) {
        Grid1->SetRows(1);
        Grid1->SetRows(2);
        Grid1->SetRow(1);
    } else {
        Grid1->RemoveItem(fila);
    }
}

// ---- Picks of the boxes ----

bool frmPedidos::Busco(const QString& qwery, const QString& campo, const QString& título, bool módulo,
                       std::int32_t& miembro, QLineEdit* caja, bool conservarAlCancelar) {
    frmBuscador b(this);
    b.Qwery = qwery;
    b.Orden = kOrden;
    b.CampoBusqueda = campo;
    b.CampoIdentificador = campo;
    if (módulo) b.LaBase = Sesión.RutaBDMódulo;
    b.NombreCampoAdic01.clear();
    b.CampoAdic01.clear();
    b.NombreAnt.clear();
    b.CodigoAnt = 0;
    b.setWindowTitle(título);
    MostrarModal(b);
    if (b.Codigo <= 0) {
        if (conservarAlCancelar) return false;
        miembro = 0;
        caja->clear();
        return false;
    }
    miembro = b.Codigo;
    MuestroNombre(caja, b.Nombre);
    return true;
}

void frmPedidos::Cliente_Click() {
    OcultoCasilla();
    bool elegido = false;
    if (Funcion == 1)
        // A cancelled search keeps the client the order had.
        elegido = Busco(kQweryCliente, QStringLiteral("NombreRif"), QStringLiteral("Buscando Cliente..."), false, ElCliente, Cliente, true);
    else if (Funcion == 3)
        elegido = Busco(kQweryOperador, QStringLiteral("Nombre"), QStringLiteral("Buscando Operador..."), true, ElOperador, Cliente);
    else
        return;
    if (elegido) {
        // On to the products.
        Grid1->setFocus();
        Grid1_Click();
    }
}

void frmPedidos::Cliente_KeyPress(int keyAscii) {
    if (keyAscii == 13) Cliente_Click();
}

void frmPedidos::Pedido_Click() {
    if (Funcion == 3)
        Busco(kQweryLugar, QStringLiteral("Nombre"), QStringLiteral("Buscando Ubicación..."), true, ElLugar, Pedido);
}

void frmPedidos::Máquina_Click() {
    OcultoCasilla();
    if (Funcion == 3)
        Busco(kQweryMáquina, QStringLiteral("Nombre"), QStringLiteral("Buscando Máquina..."), true, LaMáquina, Máquina);
}

// ---- Aceptar and Salir ----

int frmPedidos::FilasItem() const {
    int n = Grid1->Rows() - 1;
    if (n > 0 && Grid1->TextMatrix(Grid1->Rows() - 1, ColPedido::Ticket).isEmpty()) --n;
    return std::max(n, 0);
}

QVector<FilaPedido> frmPedidos::FilasGrilla() const {
    QVector<FilaPedido> filas;
    for (int r = 1; r < Grid1->Rows(); ++r)
        filas.push_back({Grid1->TextMatrix(r, ColPedido::Producto), Grid1->TextMatrix(r, ColPedido::Sacos),
                         Grid1->TextMatrix(r, ColPedido::Kilos), Grid1->TextMatrix(r, ColPedido::Lote)});
    return filas;
}

ContenidoPedido frmPedidos::Contenido() const {
    ContenidoPedido c;
    c.Cliente = ElCliente;
    c.Fecha = Fecha->date();
    c.Observación = Observacion->toPlainText();
    c.Local = Check1->isChecked();
    c.NúmeroMostrado = static_cast<qint64>(LeoNúmeroCelda(Pedido->text()));
    c.Filas = FilasGrilla();
    return c;
}

bool frmPedidos::CreoPedido() {
    const ContenidoPedido c = Contenido();
    PedidoCreado creado;
    if (!::CreoPedido(c, &creado)) return false;
    mensajeCreado_ = MensajePedidoCreado(c, creado);
    return true;
}

bool frmPedidos::GuardoPedidoEditado(std::int32_t Pedido) { return ::GuardoPedidoEditado(Pedido, Contenido()); }

bool frmPedidos::GuardoDetalleRecepción() {
    if (!ExisteOperación(kOperGuardoDetalleRecepción)) return false;
    return LlamarOperación(kOperGuardoDetalleRecepción, this).toBool();
}

bool frmPedidos::GuardoProducción() {
    if (!ExisteOperación(kOperGuardoProducción)) return false;
    return LlamarOperación(kOperGuardoProducción, this).toBool();
}

void frmPedidos::Aceptar_Click() {
    OcultoCasilla();
    if (Grid1->Rows() < 2) return;
    if (Grid1->TextMatrix(1, ColPedido::Ticket).isEmpty()) {
        MsgBox(kIngreseDatos);
        return;
    }
    for (int r = 1; r < Grid1->Rows(); ++r) {
        if (Grid1->TextMatrix(r, ColPedido::Descripción).isEmpty()) continue;
        if (Grid1->TextMatrix(r, ColPedido::Sacos).isEmpty() || Grid1->TextMatrix(r, ColPedido::Kilos).isEmpty()) {
            MsgBox(kTodosLosCampos);
            return;
        }
    }
    if (Funcion == 3 && (Máquina->text().isEmpty() || Pedido->text().isEmpty() || Cliente->text().isEmpty())) {
        MsgBox(kTodosLosDatos);
        return;
    }
    if (Funcion == 1 && ElCliente <= 0) {
        MsgBox(kIndiqueCliente);
        return;
    }
    if (Funcion != 4) {
        const QString error = RevisoKilosDeSacos(FilasGrilla());
        if (!error.isEmpty()) {
            MsgBox(error);
            return;
        }
    }

    switch (Funcion) {
    case 1:
        if (!Pregunta(kPreguntaRegistrar)) return;
        setEnabled(false);
        if (!ModoEdición) {
            if (CreoPedido()) {
                LimpioGrid();
                Observacion->clear();
                Cliente->clear();
                ElCliente = 0;
                MsgBox(mensajeCreado_);
                Pedido->setText(QString::number(LeoNúmeroPedido() + 1));
            }
            HagoSuma();
            setEnabled(true);
        } else {
            if (GuardoPedidoEditado(PedidoEditado)) {
                PedidoFueEditado = true;
                NuevaCantidad = static_cast<std::int32_t>(RedondeoPar(LeoTotal(CantidadUnidadesSeleccionadas)));
                NuevaCantidadDecimal = LeoTotal(CantidadCantidadesSeleccionadas);
                LaFecha = Fecha->date();
                ElNombreCliente = Cliente->text();
                MsgBox(kEdiciónRealizada);
                setEnabled(true);
                accept();
            } else {
                setEnabled(true);
            }
        }
        break;
    case 2:
    case 3: {
        setEnabled(false);
        const bool guardado = Funcion == 2 ? GuardoDetalleRecepción() : GuardoProducción();
        if (guardado) {
            NuevaCantidad = static_cast<std::int32_t>(RedondeoPar(LeoTotal(CantidadUnidadesSeleccionadas)));
            NuevaCantidadDecimal = LeoTotal(CantidadCantidadesSeleccionadas);
            CantidadItems = FilasItem();
            LimpioGrid();
            Observacion->clear();
            Cliente->clear();
            ElCliente = 0;
            Listo = true;
        }
        HagoSuma();
        setEnabled(true);
        if (guardado)
            accept();
        else
            reject();
        break;
    }
    default:
        break;  // return mode saves nothing
    }
}

void frmPedidos::Salir_Click() { reject(); }

// ---- Events ----

bool frmPedidos::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (objeto == Casilla && tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Casilla_KeyPress(13);
            return true;
        }
        if (!ValidoTecla(k)) return true;
    } else if (objeto == Cliente && tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Cliente_KeyPress(13);
            return true;
        }
    } else if (tipo == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton &&
               static_cast<QWidget*>(objeto)->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint())) {
        if (objeto == Cliente) {
            Cliente_Click();
            return true;
        }
        if (objeto == Pedido) {
            Pedido_Click();
            return true;
        }
        if (objeto == Máquina) {
            Máquina_Click();
            return true;
        }
    } else if (tipo == QEvent::FocusIn && (objeto == Fecha || objeto == Observacion)) {
        OcultoCasilla();
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmPedidos::mousePressEvent(QMouseEvent* e) {
    // A click on the window's own background closes the editor without its
    // text; a mouse that only passes over keeps what was typed.
    OcultoCasilla();
    Ventana::mousePressEvent(e);
}
