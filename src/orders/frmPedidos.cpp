#include "orders/frmPedidos.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/PesosRomana.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "orders/BusquedasPedidos.h"
#include "platform/controles/CajaNombre.h"
#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

namespace {

// Texts of the window.
const QString kCaption = QStringLiteral("Registro de Pedidos");
const QString kPreguntaQuitar = QStringLiteral("¿Está seguro que desea quitar este item?");
const QString kPreguntaRegistrar = QStringLiteral("¿Está seguro de querer registrar el Pedido?");
const QString kIngreseDatos = QStringLiteral("Por favor ingrese los datos.");
const QString kTodosLosCampos = QStringLiteral("Por favor indique todos los campos.");
const QString kTodosLosDatos = QStringLiteral("Por favor indique todos los datos.");
const QString kIndiqueCliente = QStringLiteral("Por favor indique el cliente del pedido.");
const QString kPreguntaSalir =
    QStringLiteral("Hay filas escritas que no se han guardado. ¿Desea cerrar la ventana sin guardarlas?");

constexpr int kColumnasGrilla = 13;
constexpr int kFilasMaximas = 11;  // the header and ten item rows
constexpr qint64 kFondoVentana = 0xE0E0E0;
constexpr qint64 kFondoCasilla = 0xE0FFFF;

// Kilograms in thousandths as a cell shows them: "480", "12,5".
QString TextoGramos(qint64 gramos) {
    const qint64 resto = std::llabs(gramos % 1000);
    QString t = QString::number(std::llabs(gramos / 1000));
    if (resto != 0) {
        QString d = QString::number(resto).rightJustified(3, QLatin1Char('0'));
        while (d.endsWith(QLatin1Char('0'))) d.chop(1);
        t += QLatin1Char(',') + d;
    }
    return gramos < 0 ? QLatin1Char('-') + t : t;
}

QString TextoLote(const LoteProducto& lote) { return lote.conocido ? TextoGramos(lote.milesimas) : QString(); }

// The Sacos and Kilos cells of a row's numbers, as the stored values they
// are written as show ("1.234", "1.234,5"): one format for what was stored
// and what the clerk typed.
QString TextoSacos(qint64 sacos) { return TextoDeValor(QVariant(sacos), ClaseValor::Cuenta); }
QString TextoKilos(qint64 gramos) { return TextoDeValor(QVariant(static_cast<double>(gramos) / 1000.0), ClaseValor::Cantidad); }

// The readers of the texts a caller writes into the item cells (plain
// numbers as NúmeroPlano writes them).
ReglaCaja CeldaEntera(const QString& nombre) { return {nombre, 0, std::numeric_limits<std::int32_t>::max(), false, true}; }
ReglaCaja CeldaKilos() { return {QStringLiteral("Kilos"), 3, 999'999'999'999'999, false, true}; }
// A lot size with up to nine decimals, kept in thousandths.
ReglaCaja CeldaLote() { return {QStringLiteral("Tamaño de lote"), 9, 999'999'999'999'999'999, false, true}; }
qint64 MilesimasDeLote(qint64 nanos) {
    qint64 m = nanos / 1'000'000;
    const qint64 resto = nanos % 1'000'000;
    if (resto > 500'000 || (resto == 500'000 && m % 2 != 0)) ++m;
    return m;
}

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

// The widths of the total labels; a longer text widens them (MuestroTotales).
constexpr int kAnchoTotalSacos = 80, kAnchoTotalKilos = 100;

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

QString TextoSacosLinea(const LineaPedidoEditado& l) {
    return l.fila.guardada ? TextoDeValor(l.fila.guardada->cantidad, ClaseValor::Cuenta) : TextoSacos(l.fila.Sacos);
}
QString TextoKilosLinea(const LineaPedidoEditado& l) {
    return l.fila.guardada ? TextoDeValor(l.fila.guardada->cantidadDecimal, ClaseValor::Cantidad) : TextoKilos(l.fila.Gramos);
}

std::optional<qint64> SacosSumados(const QString& celda) {
    if (celda.trimmed().isEmpty()) return 0;
    const LecturaCaja l = LeoCaja(celda, CeldaEntera(QStringLiteral("Sacos")));
    return l.Ok() ? std::optional<qint64>(l.valor) : std::nullopt;
}
std::optional<qint64> GramosSumados(const QString& celda) {
    if (celda.trimmed().isEmpty()) return 0;
    const LecturaCaja l = LeoCaja(celda, CeldaKilos());
    return l.Ok() ? std::optional<qint64>(l.valor) : std::nullopt;
}

QString TextoTotal(const QString& cifra, int sinSumar) {
    return sinSumar > 0 ? cifra + QStringLiteral(" (%1 sin sumar)").arg(sinSumar) : cifra;
}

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
    Maquina = CajaBloqueada(this, QStringLiteral("Máquina"), {80, y, 330, 21});
    Label5->hide();
    Maquina->hide();
    Label6 = Etiqueta(this, QStringLiteral("Label6"), QStringLiteral("Sacos"), {425, y + 3, 40, 16});
    CantidadUnidadesSeleccionadas = Total(this, QStringLiteral("CantidadUnidadesSeleccionadas"), {465, y, kAnchoTotalSacos, 21});
    Label7 = Etiqueta(this, QStringLiteral("Label7"), QStringLiteral("Kilos"), {560, y + 3, 35, 16});
    CantidadCantidadesSeleccionadas = Total(this, QStringLiteral("CantidadCantidadesSeleccionadas"), {595, y, kAnchoTotalKilos, 21});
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
    setTabOrder(Observacion, Maquina);
    setTabOrder(Maquina, Check1);
    setTabOrder(Check1, Aceptar);
    setTabOrder(Aceptar, Salir);
    setTabOrder(Salir, Pedido);
    Cliente->setFocus();

    for (QObject* o : {static_cast<QObject*>(Casilla), static_cast<QObject*>(Cliente), static_cast<QObject*>(Pedido),
                       static_cast<QObject*>(Maquina), static_cast<QObject*>(Fecha),
                       static_cast<QObject*>(Observacion)})
        o->installEventFilter(this);
    QObject::connect(Casilla, &QLineEdit::textEdited, this, [this] { casillaEditada_ = true; });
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

void frmPedidos::PrimeraActivacion() {
    if (Funcion == 1) {
        if (Sesion.PuedeFacturarLocal || Sesion.PuedeVerOperLocales) Check1->show();
        if (!ModoEdicion) {
            Pedido->setText(QString::number(LeoNumeroPedido() + 1));
            ElCliente = 0;
        }
    }
}

qint64 frmPedidos::LeoNumeroPedido() const {
    try {
        return ::LeoNumeroPedido();
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return 0;
    }
}

void frmPedidos::MontoGrid() {
    if (!ModoEdicion) Grid1->SetRows(2);
    Grid1->SetCols(kColumnasGrilla);
    struct Columna {
        int col;
        const char* titulo;  // nullptr: left as it is
        int ancho;
    };
    static const Columna columnas[] = {
        {0, "", 0},         {1, "Ticket", 1500}, {2, "Código", 2000}, {3, "Descripción", 7000},
        {4, "Sacos", 1500}, {5, "Kilos", 1500},  {6, "", 0},          {7, "", 0},
        {8, "", 0},         {9, nullptr, 300},   {10, nullptr, 0},    {11, "", 0},
        {12, "", 0},
    };
    for (const Columna& c : columnas) {
        if (c.titulo) Grid1->SetTextMatrix(0, c.col, QString::fromUtf8(c.titulo));
        Grid1->SetColWidth(c.col, c.ancho);
    }
}

void frmPedidos::LimpioGrid() {
    valores_.clear();
    Grid1->SetRows(2);
    for (int c = 0; c < Grid1->Cols(); ++c) {
        Grid1->SetTextMatrix(1, c, QString());
        Grid1->SetCellPicture(1, c, QPixmap());
    }
    Grid1->SetRow(1);
}

// ---- Totals ----

void frmPedidos::MontoSuma(double Cant, std::int32_t Unid) {
    qint64 gramos = 0;
    if (!AUnidades(Cant, 3, &gramos)) gramos = 0;
    Sumo(gramos, Unid);
}

void frmPedidos::MontoResta(double Cant, std::int32_t Unid) { MontoSuma(-Cant, -Unid); }

void frmPedidos::Sumo(qint64 gramos, qint64 sacos) {
    // An order's running kilograms total is a whole number after every step,
    // as the label shows it. Received and produced sacks weigh what a scale
    // gives, to the gram: their total is the exact sum, rounded once for the
    // label. Halves away from zero.
    if (Funcion == 2 || Funcion == 3)
        totalGramos_ += gramos;
    else
        totalGramos_ = totalKilos_ * 1000 + gramos;
    qint64 kilos = totalGramos_ / 1000;
    const qint64 resto = totalGramos_ % 1000;
    if (resto >= 500) ++kilos;
    if (resto <= -500) --kilos;
    totalKilos_ = kilos;
    totalSacos_ += sacos;
    MuestroTotales();
}

void frmPedidos::MuestroTotales() {
    CantidadCantidadesSeleccionadas->setText(TextoTotal(FormatoUnidades(totalKilos_, 0), kilosSinSumar_));
    CantidadUnidadesSeleccionadas->setText(TextoTotal(FormatoUnidades(totalSacos_, 0), sacosSinSumar_));
    // A total shows whole: its label widens to the right for a longer text,
    // up to the control beside it (the whole text in the tip beyond that).
    const auto ajusto = [](QLabel* l, int ancho, const QWidget* vecino) {
        const int necesario = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth() + 2 * l->margin() + 6;
        l->resize(std::max(ancho, std::min(necesario, vecino->x() - 4 - l->x())), l->height());
        l->setToolTip(l->text());
    };
    ajusto(CantidadUnidadesSeleccionadas, kAnchoTotalSacos, Label7);
    ajusto(CantidadCantidadesSeleccionadas, kAnchoTotalKilos, Check1->isVisibleTo(this) ? static_cast<QWidget*>(Check1) : Aceptar);
}

void frmPedidos::HagoSuma() {
    totalKilos_ = totalSacos_ = totalGramos_ = 0;
    kilosSinSumar_ = sacosSinSumar_ = 0;
    MuestroTotales();
    for (int r = 1; r < Grid1->Rows(); ++r) {
        const ValorFila& v = Numeros(r);
        // A cell the window cannot read is left out of its total, which says so.
        if (!v.errores[2].isEmpty()) ++kilosSinSumar_;
        if (!v.errores[1].isEmpty()) ++sacosSinSumar_;
        Sumo(v.hayKilos ? v.fila.Gramos : 0, v.haySacos ? v.fila.Sacos : 0);
    }
}

// ---- The numbers of the item rows ----

const frmPedidos::ValorFila& frmPedidos::Numeros(int fila) const {
    static const int columnas[5] = {ColPedido::Producto, ColPedido::Sacos, ColPedido::Kilos, ColPedido::Lote,
                                    ColPedido::SacosPedido};
    if (valores_.size() < Grid1->Rows()) valores_.resize(Grid1->Rows());
    ValorFila& v = valores_[fila];
    bool igual = v.leida;
    for (int i = 0; i < 5 && igual; ++i) igual = v.textos[i] == Grid1->TextMatrix(fila, columnas[i]);
    if (igual) return v;
    v = ValorFila{};
    v.leida = true;
    for (int i = 0; i < 5; ++i) v.textos[i] = Grid1->TextMatrix(fila, columnas[i]);
    // A caller's texts, read once; one that is not a number is kept as the
    // row's refusal and counts as empty.
    auto leo = [&](int i, const ReglaCaja& regla, qint64* valor) {
        if (v.textos[i].trimmed().isEmpty()) return false;
        const LecturaCaja l = LeoCaja(v.textos[i], regla);
        if (!l.Ok()) {
            v.errores[i] = l.mensaje + QStringLiteral(" (fila %1)").arg(fila);
            return false;
        }
        *valor = l.valor;
        return true;
    };
    qint64 n = 0;
    if (leo(0, CeldaEntera(QStringLiteral("Producto")), &n)) v.fila.Producto = static_cast<std::int32_t>(n);
    if ((v.haySacos = leo(1, CeldaEntera(QStringLiteral("Sacos")), &n))) v.fila.Sacos = static_cast<std::int32_t>(n);
    if ((v.hayKilos = leo(2, CeldaKilos(), &n))) v.fila.Gramos = n;
    if (leo(3, CeldaLote(), &n)) v.fila.Lote = LoteProducto{true, MilesimasDeLote(n)};
    if (leo(4, CeldaEntera(QStringLiteral("Sacos")), &n)) v.sacosPedido = static_cast<std::int32_t>(n);
    // A cell emptied or unreadable is not a quantity but is still filled.
    v.haySacos = v.haySacos || !v.errores[1].isEmpty();
    v.hayKilos = v.hayKilos || !v.errores[2].isEmpty();
    return v;
}

void frmPedidos::Anoto(int fila) {
    static const int columnas[5] = {ColPedido::Producto, ColPedido::Sacos, ColPedido::Kilos, ColPedido::Lote,
                                    ColPedido::SacosPedido};
    ValorFila& v = valores_[fila];
    for (int i = 0; i < 5; ++i) v.textos[i] = Grid1->TextMatrix(fila, columnas[i]);
    v.leida = true;
}

void frmPedidos::PongoSacos(int fila, std::optional<std::int32_t> sacos) {
    Numeros(fila);
    ValorFila& v = valores_[fila];
    Grid1->SetTextMatrix(fila, ColPedido::Sacos, sacos ? TextoSacos(*sacos) : QString());
    v.fila.Sacos = sacos.value_or(0);
    v.haySacos = sacos.has_value();
    v.errores[1].clear();
    Anoto(fila);
}

void frmPedidos::PongoKilos(int fila, std::optional<qint64> gramos) {
    Numeros(fila);
    ValorFila& v = valores_[fila];
    Grid1->SetTextMatrix(fila, ColPedido::Kilos, gramos ? TextoKilos(*gramos) : QString());
    v.fila.Gramos = gramos.value_or(0);
    v.hayKilos = gramos.has_value();
    v.errores[2].clear();
    Anoto(fila);
}

void frmPedidos::PongoLinea(int fila, const FilaPedido& linea, const QString& codigoProducto, const QString& nombre) {
    if (Grid1->Rows() <= fila) Grid1->SetRows(fila + 1);
    Grid1->SetTextMatrix(fila, ColPedido::Producto, QString::number(linea.Producto));
    Grid1->SetTextMatrix(fila, ColPedido::Ticket, QStringLiteral("0"));
    Grid1->SetTextMatrix(fila, ColPedido::CodigoProducto, codigoProducto);
    Grid1->SetTextMatrix(fila, ColPedido::Descripcion, nombre);
    Grid1->SetTextMatrix(fila, ColPedido::Lote, TextoLote(linea.Lote));
    Grid1->SetCellPicture(fila, ColPedido::Quitar, ImageList1(1));
    Grid1->SetTextMatrix(fila, ColPedido::Sacos, TextoSacos(linea.Sacos));
    Grid1->SetTextMatrix(fila, ColPedido::Kilos, TextoKilos(linea.Gramos));
    if (Funcion == 4) {
        Grid1->SetTextMatrix(fila, ColPedido::SacosPedido, QString::number(linea.Sacos));
        Grid1->SetTextMatrix(fila, ColPedido::KilosPedido, TextoGramos(linea.Gramos));
    }
    if (valores_.size() < Grid1->Rows()) valores_.resize(Grid1->Rows());
    ValorFila& v = valores_[fila];
    v = ValorFila{};
    v.fila = linea;
    // The row's numbers are what its cells read; a stored line goes as
    // stored only while the clerk leaves it (LíneaIntacta).
    v.fila.guardada.reset();
    v.haySacos = v.hayKilos = true;
    if (Funcion == 4) v.sacosPedido = linea.Sacos;
    Anoto(fila);
}

QString frmPedidos::FilasIlegibles() const {
    for (int r = 1; r < Grid1->Rows(); ++r) {
        if (Grid1->TextMatrix(r, ColPedido::Producto).isEmpty() || LineaIntacta(r)) continue;
        const ValorFila& v = Numeros(r);
        for (const QString& e : v.errores)
            if (!e.isEmpty()) return e;
    }
    return {};
}

bool frmPedidos::SacosObligatorios(const FilaPedido& fila) const {
    // Received sacks always carry sacks; a production line of a product sold
    // in sacks (lot size above 1) too.
    if (Funcion == 2) return true;
    return Funcion == 3 && fila.Lote.conocido && fila.Lote.milesimas > 1000;
}

void frmPedidos::SenaloCelda(int fila, CeldaFila celda) {
    if (fila < 1 || fila >= Grid1->Rows()) return;
    OcultoCasilla();
    Grid1->SetRow(fila);
    switch (celda) {
    case CeldaFila::Sacos: Grid1->SetCol(ColPedido::Sacos); break;
    case CeldaFila::Kilos: Grid1->SetCol(ColPedido::Kilos); break;
    default: Grid1->SetCol(ColPedido::Descripcion); break;
    }
    // A quantity is typed again where it was refused: the editor opens on
    // the cell with its text selected, so the clerk's keys replace it.
    casillaSenalada_ = celda == CeldaFila::Sacos || celda == CeldaFila::Kilos;
    // While a save runs the window is disabled: the focus follows when it is enabled again.
    if (isEnabled())
        VuelvoASenalada();
    else
        focoPendiente_ = true;
}

void frmPedidos::VuelvoASenalada() {
    Grid1->setFocus();
    if (casillaSenalada_) MuestroCasilla();
    casillaSenalada_ = false;
}

void frmPedidos::Habilito() {
    setEnabled(true);
    if (!focoPendiente_) return;
    focoPendiente_ = false;
    VuelvoASenalada();
}

ReglaCaja frmPedidos::ReglaSacos() const { return CeldaEntera(QStringLiteral("Sacos")); }

ReglaCaja frmPedidos::ReglaKilos() const {
    // Received and produced sacks weigh what a scale gives (three decimals);
    // an order's kilograms are whole, at most those of one order line.
    if (Funcion == 2 || Funcion == 3) return CajaRomana(QStringLiteral("Kilos"));
    return {QStringLiteral("Kilos"), 0, kKilosLineaMaximos, false, true};
}

// ---- Grid and cell editor ----

void frmPedidos::Grid1_Click() {
    OcultoCasilla();
    if (Grid1->Rows() < 2 || Montando || Grid1->Row() < 1) return;
    const int fila = Grid1->Row();
    switch (Grid1->Col()) {
    case ColPedido::Ticket:
    case ColPedido::CodigoProducto:
    case ColPedido::Descripcion:
        if (Funcion != 4) EligoProducto();
        break;
    case ColPedido::Sacos:
    case ColPedido::Kilos: {
        if (Grid1->TextMatrix(fila, ColPedido::Lote).isEmpty()) break;
        const bool granel = Numeros(fila).fila.Lote.Granel();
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
    b.Qwery = Funcion == 2 ? BusquedaPedidos::QweryProductoSacos : BusquedaPedidos::QweryProducto;
    b.Orden = BusquedaPedidos::Orden;
    b.CodigoAnt = 0;
    b.NombreAnt.clear();
    b.CampoIdentificador = QStringLiteral("Nombre");
    b.NombreCampoAdic01 = QStringLiteral("COD_PROD");
    b.NombreCampoAdic02 = QStringLiteral("TamañoLote");
    b.CampoAdic01.clear();
    b.setWindowTitle(QStringLiteral("Buscando Producto..."));
    MostrarModal(b);
    if (b.Codigo < 1) return;
    // The lot size as a number, from the product's own field.
    LoteProducto lote;
    try {
        lote = LoteDeProducto(b.Codigo);
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return;
    }

    const int fila = Grid1->Row();
    Numeros(fila);
    Grid1->SetTextMatrix(fila, ColPedido::Producto, QString::number(b.Codigo));
    Grid1->SetTextMatrix(fila, ColPedido::Ticket, QStringLiteral("0"));
    Grid1->SetTextMatrix(fila, ColPedido::CodigoProducto, QLatin1Char(' ') + b.CampoAdic01);
    Grid1->SetTextMatrix(fila, ColPedido::Descripcion, b.Nombre);
    Grid1->SetTextMatrix(fila, ColPedido::Lote, TextoLote(lote));
    Grid1->SetCellPicture(fila, ColPedido::Quitar, ImageList1(1));
    ValorFila& v = valores_[fila];
    v.fila.Producto = b.Codigo;
    v.fila.Lote = lote;
    v.errores[0].clear();
    v.errores[3].clear();
    Anoto(fila);
    UltimoItem = b.Nombre;
    CodigoUltimoItem = b.Codigo;
    filasSinGuardar_ = true;
    if (!lote.Granel()) {
        // A row that already holds sacks takes the kilograms of the new lot
        // size at once, so a click elsewhere cannot leave the old ones.
        if (v.haySacos && v.fila.Sacos > 0)
            if (const auto kilos = KilosDeSacos(lote, v.fila.Sacos); kilos && *kilos <= kKilosLineaMaximos)
                PongoKilos(fila, *kilos * 1000);
        Grid1->SetCol(ColPedido::Sacos);
    } else {
        PongoSacos(fila, 0);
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
    casillaEditada_ = false;
    Casilla->show();
    Casilla->raise();
    Casilla->selectAll();
    Casilla->setFocus();
}

void frmPedidos::OcultoCasilla() {
    Casilla->hide();
    Casilla->clear();
}

// Enter in Sacos or Kilos. Every key typed, and any text pasted, reaches
// the editor; what it holds is read here, once, by the one reader of typed
// numbers. A text that is not a quantity of the cell is refused with the
// reader's message naming the cell, and the editor stays open with it: a
// decimal mark is never dropped nor a number changed.
bool frmPedidos::TomoCantidad(int fila, int col) {
    const ReglaCaja regla = col == ColPedido::Sacos ? ReglaSacos() : ReglaKilos();
    const LecturaCaja l = LeoCaja(Casilla->text(), regla);
    auto rechazo = [this](const QString& mensaje) {
        MsgBox(mensaje);
        Casilla->setFocus();
        Casilla->selectAll();
        return false;
    };
    if (l.falla == FallaCaja::Vacia) {
        if (col == ColPedido::Sacos)
            PongoSacos(fila, std::nullopt);
        else
            PongoKilos(fila, std::nullopt);
        return true;
    }
    if (!l.Ok()) return rechazo(l.mensaje);
    if (col == ColPedido::Kilos) {
        PongoKilos(fila, regla.decimales == 0 ? l.valor * 1000 : l.valor);
        return true;
    }
    auto sacos = static_cast<std::int32_t>(l.valor);
    const ValorFila& v = Numeros(fila);
    // The kilograms follow the product's lot size as stored now: another
    // station may have changed it since the row was filled.
    if (v.fila.Producto > 0 && !Grid1->TextMatrix(fila, ColPedido::Lote).isEmpty()) {
        try {
            const LoteProducto ahora = LoteDeProducto(v.fila.Producto);
            if (ahora.conocido && (ahora.milesimas != v.fila.Lote.milesimas || !v.fila.Lote.conocido)) {
                Grid1->SetTextMatrix(fila, ColPedido::Lote, TextoLote(ahora));
                valores_[fila].fila.Lote = ahora;
                Anoto(fila);
            }
        } catch (const ErrorBD&) {
            // Unreadable now: the row keeps the lot size it was filled with; the save checks it.
        }
    }
    // What the save would refuse is refused here, while the clerk is on the cell.
    if (sacos == 0 && SacosObligatorios(v.fila))
        return rechazo(QStringLiteral("\"Sacos\" debe ser mayor que cero (fila %1).").arg(fila));
    // A return takes back at most the sacks ordered.
    if (Funcion == 4 && v.sacosPedido && sacos > *v.sacosPedido) sacos = *v.sacosPedido;
    if (Grid1->TextMatrix(fila, ColPedido::Lote).isEmpty()) {
        PongoSacos(fila, sacos);
        return true;
    }
    const LoteProducto lote = Numeros(fila).fila.Lote;
    const std::optional<qint64> kilos = KilosDeSacos(lote, sacos);
    if (!kilos || *kilos > kKilosLineaMaximos)
        return rechazo(QStringLiteral("\"Sacos\": %1 sacos de %2 kg pasan de %3 kg, el máximo de una línea. Por favor verifique.")
                           .arg(FormatoUnidades(sacos, 0), FormatoUnidades(lote.KilosPorSaco(), 0),
                                FormatoUnidades(kKilosLineaMaximos, 0)));
    PongoSacos(fila, sacos);
    PongoKilos(fila, *kilos * 1000);
    return true;
}

bool frmPedidos::CasillaCambiada() const {
    return casillaEditada_ || Casilla->text() != Grid1->TextMatrix(Grid1->Row(), Grid1->Col());
}

void frmPedidos::Casilla_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    const int fila = Grid1->Row();
    const int col = Grid1->Col();
    // The cell takes the editor's text only when the clerk changed it: a
    // text left as it showed is neither read again nor rewritten, so a
    // stored line stays as stored; Enter still moves on.
    if (CasillaCambiada()) {
        if (col == ColPedido::Sacos || col == ColPedido::Kilos) {
            if (!TomoCantidad(fila, col)) return;
        } else {
            Grid1->SetTextMatrix(fila, col, Casilla->text());
        }
        filasSinGuardar_ = true;
    }
    OcultoCasilla();
    if (col == ColPedido::CodigoProducto || col == ColPedido::Descripcion || col == ColPedido::Sacos) {
        const ValorFila& v = Numeros(fila);
        const bool conLote = !Grid1->TextMatrix(fila, ColPedido::Lote).isEmpty();
        if (col != ColPedido::Sacos || !v.haySacos || !conLote || (v.hayKilos && v.fila.Gramos == 0)) {
            Grid1->SetCol(ColPedido::Kilos);
            MuestroCasilla();
            return;
        }
    }
    CompletoFila();
}

void frmPedidos::CompletoFila() {
    if (Grid1->Rows() >= kFilasMaximas) {
        HagoSuma();
        return;
    }
    const bool devolucion = Funcion == 4;
    const int ultima = Grid1->Rows() - 1;
    if (Grid1->Row() == ultima) {
        if (!devolucion) {
            Grid1->AgregoFila({});
            Grid1->SetRow(Grid1->Rows() - 1);
        }
    } else if (!ModoEdicion && !devolucion) {
        Grid1->SetRow(Grid1->Row() + 1);
    }
    HagoSuma();
    Grid1->SetCol(ColPedido::Ticket);
    if (!ModoEdicion) {
        Grid1_Click();
    } else if (Grid1->TextMatrix(Grid1->Rows() - 1, ColPedido::CodigoProducto).isEmpty() &&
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
    if (!PreguntaNo(kPreguntaQuitar)) return;
    const int fila = Grid1->Row();
    if (!TieneMarcaQuitar(fila)) return;
    const ValorFila& v = Numeros(fila);
    filasSinGuardar_ = true;
    if (!v.errores[2].isEmpty()) --kilosSinSumar_;
    if (!v.errores[1].isEmpty()) --sacosSinSumar_;
    MontoResta(v.hayKilos ? static_cast<double>(v.fila.Gramos) / 1000.0 : 0.0, v.haySacos ? v.fila.Sacos : 0);
    if (Grid1->Rows() == 2) {
        Grid1->SetRows(1);
        Grid1->SetRows(2);
        Grid1->SetRow(1);
        valores_.clear();
    } else {
        Grid1->RemoveItem(fila);
        if (fila < valores_.size()) valores_.remove(fila);
    }
}

// ---- Picks of the boxes ----

bool frmPedidos::Busco(const QString& qwery, const QString& campo, const QString& titulo, bool modulo,
                       std::int32_t& miembro, QLineEdit* caja, bool conservarAlCancelar) {
    frmBuscador b(this);
    b.Qwery = qwery;
    b.Orden = BusquedaPedidos::Orden;
    b.CampoBusqueda = campo;
    b.CampoIdentificador = campo;
    if (modulo) b.LaBase = Sesion.RutaBDModulo;
    b.NombreCampoAdic01.clear();
    b.CampoAdic01.clear();
    b.NombreAnt.clear();
    b.CodigoAnt = 0;
    b.setWindowTitle(titulo);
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
        elegido = Busco(BusquedaPedidos::QweryCliente, QStringLiteral("NombreRif"), QStringLiteral("Buscando Cliente..."), false,
                        ElCliente, Cliente, true);
    else if (Funcion == 3)
        elegido = Busco(BusquedaPedidos::QweryOperador, QStringLiteral("Nombre"), QStringLiteral("Buscando Operador..."), true,
                        ElOperador, Cliente);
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
        Busco(BusquedaPedidos::QweryLugar, QStringLiteral("Nombre"), QStringLiteral("Buscando Ubicación..."), true, ElLugar,
              Pedido);
}

void frmPedidos::Maquina_Click() {
    OcultoCasilla();
    if (Funcion == 3)
        Busco(BusquedaPedidos::QweryMaquina, QStringLiteral("Nombre"), QStringLiteral("Buscando Máquina..."), true, LaMaquina,
              Maquina);
}

// ---- Aceptar and Salir ----

int frmPedidos::FilasItem() const {
    int n = Grid1->Rows() - 1;
    if (n > 0 && Grid1->TextMatrix(Grid1->Rows() - 1, ColPedido::Ticket).isEmpty()) --n;
    return std::max(n, 0);
}

QVector<FilaPedido> frmPedidos::FilasGrilla() const {
    QVector<FilaPedido> filas;
    for (int r = 1; r < Grid1->Rows(); ++r) {
        // A stored line the clerk left goes as stored; any other row as its cells read.
        const std::optional<FilaPedido> intacta = LineaIntacta(r);
        filas.push_back(intacta ? *intacta : Numeros(r).fila);
    }
    return filas;
}

ContenidoPedido frmPedidos::Contenido() const {
    ContenidoPedido c;
    c.Cliente = ElCliente;
    c.Fecha = Fecha->date();
    // A remark the clerk left as the edit showed it goes back as stored (the
    // box shows a stored CR LF, a separator or a long remark otherwise).
    if (const RegistroMostrado* m = Mostrado(); m && ModoEdicion && enlace_->Indice(Observacion) >= 0)
        c.TextoObservacion = enlace_->Cambiada(Observacion) ? enlace_->TextoEnlazado(Observacion) : m->observacion;
    else
        c.TextoObservacion = Observacion->toPlainText();
    c.Local = Check1->isChecked();
    // The number the window itself proposed, as plain digits.
    const LecturaCaja numero = LeoCaja(Pedido->text(), {QStringLiteral("Pedido"), 0, kMontoMaximo, false, true});
    c.NumeroMostrado = numero.Ok() ? numero.valor : 0;
    c.Filas = FilasGrilla();
    if (ModoEdicion) c.Leido = Leido;
    return c;
}

bool frmPedidos::CreoPedido() {
    const ContenidoPedido c = Contenido();
    PedidoCreado creado;
    UbicacionRechazo donde;
    if (!::CreoPedido(c, &creado, &donde)) {
        SenaloCelda(donde.fila, donde.celda);
        return false;
    }
    mensajeCreado_ = MensajePedidoCreado(c, creado);
    return true;
}

bool frmPedidos::GuardoPedidoEditado(std::int32_t Pedido) {
    UbicacionRechazo donde;
    bool guardado = false;
    try {
        return GuardoEditado(Pedido, donde, guardado);
    } catch (const PedidoCerrado& e) {
        // Annulled, invoiced or weighed meanwhile: nothing to save; the clerk may close.
        if (PreguntaNo(e.Descripcion() + QChar(13) + EnlaceCajas::kOfrezcoCerrar))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return false;
    }
}

bool frmPedidos::GuardoEditado(std::int32_t Pedido, UbicacionRechazo& donde, bool& guardado) {
    if (!enlace_) {
        // A window filled without the binding: the refusal is told as it is.
        try {
            guardado = ::GuardoPedidoEditado(Pedido, Contenido(), &donde);
        } catch (const Comparacion::RegistroModificado& e) {
            MsgBox(kFallaPedido + QLatin1Char('\r') + e.Descripcion());
            return false;
        }
    } else {
        // Another station's change: the binding shows the order as stored
        // now and keeps what the clerk typed, which Aceptar again writes.
        const auto resultado = enlace_->Guardo([&](const RegistroMostrado& leida) {
            ContenidoPedido c = Contenido();
            c.Leido = leida.copia.value<PedidoLeido>();
            guardado = ::GuardoPedidoEditado(Pedido, c, &donde);
        });
        if (resultado != EnlaceCajas::Guardado) return false;
    }
    if (guardado) return true;
    SenaloCelda(donde.fila, donde.celda);
    return false;
}

int frmPedidos::FilaDeLinea(int linea) const {
    const QString marca = QString::number(linea);
    for (int r = 1; r < Grid1->Rows(); ++r)
        if (Grid1->TextMatrix(r, ColPedido::LineaLeida) == marca) return r;
    return -1;
}

namespace {

// The order as the edit shows it.
RegistroMostrado MostradoDe(const PreparacionEdicion& p) {
    return {p.cliente, p.clienteNombreRif, p.fecha, p.observacion, p.lineas, QVariant::fromValue(p.leido)};
}

}  // namespace

void frmPedidos::EnlazoPedido(const PreparacionEdicion& p) {
    const qint64 pedido = p.pedido;
    EnlazoRegistro(
        MostradoDe(p),
        [pedido]() -> std::optional<RegistroMostrado> {
            const PreparacionEdicion ahora = PreparoEdicion(1, pedido);
            if (!ahora.error.isEmpty()) return std::nullopt;
            return MostradoDe(ahora);
        },
        true);
}

void frmPedidos::EnlazoRegistro(const RegistroMostrado& r, std::function<std::optional<RegistroMostrado>()> releo, bool cajas) {
    enlace_ = std::make_unique<EnlaceRegistro<RegistroMostrado>>(this);
    EnlaceRegistro<RegistroMostrado>& e = *enlace_;
    if (cajas) {
        // The client is its code and its name together.
        EnlaceCajas::Acceso cliente = EnlaceCajas::De(Cliente);
        cliente.texto = [this] { return QString::number(ElCliente) + QLatin1Char('\n') + Cliente->text(); };
        cliente.fijo = [this](const QString& t) {
            ElCliente = t.section(QLatin1Char('\n'), 0, 0).toInt();
            MuestroNombre(Cliente, t.section(QLatin1Char('\n'), 1));
        };
        e.Enlazo(cliente, [](const RegistroMostrado& f) { return QString::number(f.cliente) + QLatin1Char('\n') + f.nombreCliente; });
        e.Enlazo(Fecha, [](const RegistroMostrado& f) { return f.fecha.toString(Qt::ISODate); });
        e.Enlazo(Observacion, [](const RegistroMostrado& f) { return f.observacion; });
    }
    // Each line's cells, found by the line the row shows wherever the
    // clerk's removals moved it.
    // Row k shows line k unless the caller marked the rows otherwise.
    lineasEnlazadas_ = static_cast<int>(r.lineas.size());
    for (int k = 1; k <= lineasEnlazadas_; ++k) {
        if (FilaDeLinea(k) < 0 && k < Grid1->Rows() && Grid1->TextMatrix(k, ColPedido::LineaLeida).isEmpty())
            Grid1->SetTextMatrix(k, ColPedido::LineaLeida, QString::number(k));
        const auto celda = [&](int columna, std::function<QString(const LineaPedidoEditado&)> texto) {
            e.Enlazo(EnlaceCajas::Celda(Grid1, [this, k] { return FilaDeLinea(k); }, columna),
                     [k, texto](const RegistroMostrado& f) { return k <= f.lineas.size() ? texto(f.lineas[k - 1]) : QString(); });
        };
        celda(ColPedido::Producto, [](const LineaPedidoEditado& l) { return QString::number(l.fila.Producto); });
        celda(ColPedido::CodigoProducto, [](const LineaPedidoEditado& l) { return l.codProd; });
        celda(ColPedido::Descripcion, [](const LineaPedidoEditado& l) { return l.nombre; });
        celda(ColPedido::Sacos, TextoSacosLinea);
        celda(ColPedido::Kilos, TextoKilosLinea);
        celda(ColPedido::Lote, [](const LineaPedidoEditado& l) { return TextoLote(l.fila.Lote); });
    }
    e.Releo(std::move(releo));
    e.AlTomar([this](const RegistroMostrado& ahora) { TomoLineas(ahora); });
    e.Leo(r);
    if (r.copia.canConvert<PedidoLeido>()) Leido = r.copia.value<PedidoLeido>();
    HagoSuma();
}

std::optional<FilaPedido> frmPedidos::LineaIntacta(int fila) const {
    if (!enlace_ || !enlace_->HayFila() || fila < 1 || fila >= Grid1->Rows()) return std::nullopt;
    const QVector<LineaPedidoEditado>& lineas = enlace_->Leida().lineas;
    bool ok = false;
    const int k = Grid1->TextMatrix(fila, ColPedido::LineaLeida).toInt(&ok);
    if (!ok || k < 1 || k > lineas.size() || !lineas[k - 1].fila.guardada) return std::nullopt;
    const LineaPedidoEditado& l = lineas[k - 1];
    if (Grid1->TextMatrix(fila, ColPedido::Producto) != QString::number(l.fila.Producto) ||
        Grid1->TextMatrix(fila, ColPedido::Sacos) != TextoSacosLinea(l) || Grid1->TextMatrix(fila, ColPedido::Kilos) != TextoKilosLinea(l))
        return std::nullopt;
    return l.fila;
}

void frmPedidos::TomoLineas(const RegistroMostrado& p) {
    if (p.copia.canConvert<PedidoLeido>()) Leido = p.copia.value<PedidoLeido>();
    // Rows of lines no longer stored, left as they were: emptied by the
    // binding, removed here.
    for (int k = static_cast<int>(p.lineas.size()) + 1; k <= lineasEnlazadas_; ++k) {
        const int r = FilaDeLinea(k);
        if (r < 1 || !Grid1->TextMatrix(r, ColPedido::Producto).isEmpty() || Grid1->Rows() <= 2) continue;
        Grid1->RemoveItem(r);
        if (r < valores_.size()) valores_.remove(r);
    }
    // Lines stored now beyond those bound: shown in rows of their own, in
    // the empty row at the bottom when there is one.
    for (int k = lineasEnlazadas_ + 1; k <= p.lineas.size(); ++k) {
        if (FilaDeLinea(k) >= 0) continue;
        int r = Grid1->Rows() - 1;
        if (r < 1 || !Grid1->TextMatrix(r, ColPedido::Producto).isEmpty()) r = Grid1->Rows();
        const LineaPedidoEditado& l = p.lineas[k - 1];
        PongoLinea(r, l.fila, l.codProd, l.nombre);
        Grid1->SetTextMatrix(r, ColPedido::LineaLeida, QString::number(k));
    }
    if (Funcion != 4 && Grid1->Rows() < kFilasMaximas && !Grid1->TextMatrix(Grid1->Rows() - 1, ColPedido::Producto).isEmpty())
        Grid1->SetRows(Grid1->Rows() + 1);
    HagoSuma();
}

bool frmPedidos::GuardoDetalleRecepcion() {
    if (!ExisteOperacion(kOperGuardoDetalleRecepcion)) return false;
    if (enlace_) return GuardoEnlazado(kOperGuardoDetalleRecepcion);
    return LlamarOperacion(kOperGuardoDetalleRecepcion, this).toBool();
}

bool frmPedidos::GuardoEnlazado(const QString& operacion) {
    // The routine compares with the record the binding holds (Mostrado());
    // another station's change is told by the binding, which shows the
    // record as stored now and keeps what the clerk typed.
    bool guardado = false;
    const auto resultado = enlace_->Guardo([&](const RegistroMostrado&) { guardado = LlamarOperacion(operacion, this).toBool(); });
    return resultado == EnlaceCajas::Guardado && guardado;
}

bool frmPedidos::GuardoProduccion() {
    if (!ExisteOperacion(kOperGuardoProduccion)) return false;
    return LlamarOperacion(kOperGuardoProduccion, this).toBool();
}

void frmPedidos::Aceptar_Click() {
    OcultoCasilla();
    if (Grid1->Rows() < 2) return;
    if (Grid1->TextMatrix(1, ColPedido::Ticket).isEmpty()) {
        MsgBox(kIngreseDatos);
        return;
    }
    for (int r = 1; r < Grid1->Rows(); ++r) {
        // A stored line the clerk left is not checked: a NULL shows empty.
        if (Grid1->TextMatrix(r, ColPedido::Descripcion).isEmpty() || LineaIntacta(r)) continue;
        if (Grid1->TextMatrix(r, ColPedido::Sacos).isEmpty() || Grid1->TextMatrix(r, ColPedido::Kilos).isEmpty()) {
            MsgBox(kTodosLosCampos);
            SenaloCelda(r, Grid1->TextMatrix(r, ColPedido::Sacos).isEmpty() ? CeldaFila::Sacos : CeldaFila::Kilos);
            return;
        }
    }
    if (Funcion == 3 && (Maquina->text().isEmpty() || Pedido->text().isEmpty() || Cliente->text().isEmpty())) {
        MsgBox(kTodosLosDatos);
        // The clerk is put in the first box still empty, which names what is missing.
        (Pedido->text().isEmpty() ? Pedido : Cliente->text().isEmpty() ? Cliente : Maquina)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Funcion == 1 && ElCliente <= 0) {
        MsgBox(kIndiqueCliente);
        return;
    }
    if (const QString error = FilasIlegibles(); !error.isEmpty()) {
        MsgBox(error);
        return;
    }
    if (Funcion != 4) {
        int fila = 0;
        CeldaFila celda = CeldaFila::Ninguna;
        const QString error = Funcion == 1   ? RevisoLineasPedido(FilasGrilla(), &fila, &celda)
                              : Funcion == 3 ? RevisoSacosProducidos(FilasGrilla(), &fila, &celda)
                                             : RevisoKilosDeSacos(FilasGrilla(), &fila, &celda);
        if (!error.isEmpty()) {
            MsgBox(error);
            SenaloCelda(fila, celda);
            return;
        }
    }

    switch (Funcion) {
    case 1:
        if (!Pregunta(kPreguntaRegistrar)) return;
        setEnabled(false);
        if (!ModoEdicion) {
            if (CreoPedido()) {
                filasSinGuardar_ = false;
                LimpioGrid();
                Observacion->clear();
                Cliente->clear();
                ElCliente = 0;
                MsgBox(mensajeCreado_);
                Pedido->setText(QString::number(LeoNumeroPedido() + 1));
            }
            HagoSuma();
            Habilito();
        } else {
            if (GuardoPedidoEditado(PedidoEditado)) {
                filasSinGuardar_ = false;
                PedidoFueEditado = true;
                NuevaCantidad = static_cast<std::int32_t>(totalSacos_);
                NuevaCantidadDecimal = static_cast<double>(totalKilos_);
                LaFecha = Fecha->date();
                ElNombreCliente = Cliente->text();
                MsgBox(kEdicionRealizada);
                Habilito();
                accept();
            } else {
                Habilito();
            }
        }
        break;
    case 2:
    case 3: {
        setEnabled(false);
        const bool guardado = Funcion == 2 ? GuardoDetalleRecepcion() : GuardoProduccion();
        if (guardado) {
            filasSinGuardar_ = false;
            NuevaCantidad = static_cast<std::int32_t>(totalSacos_);
            NuevaCantidadDecimal = static_cast<double>(totalKilos_);
            CantidadItems = FilasItem();
            LimpioGrid();
            Observacion->clear();
            Cliente->clear();
            ElCliente = 0;
            Listo = true;
        }
        HagoSuma();
        Habilito();
        // A refused save keeps the window open with every row as typed (the
        // routine has shown its message and pointed at the row it names).
        if (guardado) accept();
        break;
    }
    default:
        break;  // return mode saves nothing
    }
}

void frmPedidos::Salir_Click() { reject(); }

bool frmPedidos::FilasSinGuardar() const {
    // Return mode stores nothing; an edited order's rows removed count as typed.
    if (!filasSinGuardar_ || Funcion < 1 || Funcion > 3) return false;
    if (ModoEdicion) return true;
    for (int r = 1; r < Grid1->Rows(); ++r)
        if (!Grid1->TextMatrix(r, ColPedido::Producto).isEmpty()) return true;
    return false;
}

void frmPedidos::keyPressEvent(QKeyEvent* e) {
    // Esc closes the window as Salir does, once the clerk agrees to leave
    // the rows typed and not stored.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && CerrarConEscape && FilasSinGuardar() &&
        !PreguntaNo(kPreguntaSalir)) {
        e->accept();
        return;
    }
    Ventana::keyPressEvent(e);
}

// ---- Events ----

bool frmPedidos::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (objeto == Casilla && tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Casilla_KeyPress(13);
            return true;
        }
        // Esc drops what the editor holds (the cell keeps its value); the window stays.
        if (k->key() == Qt::Key_Escape) {
            OcultoCasilla();
            Grid1->setFocus();
            return true;
        }
    } else if ((objeto == Cliente || objeto == Pedido || objeto == Maquina) && PideEleccion(evento) &&
               (tipo != QEvent::MouseButtonRelease ||
                static_cast<QWidget*>(objeto)->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint()))) {
        // The client, place and machine boxes open their pick on a click and
        // on the keys of every pick box (Enter, F4, Alt+Down, Space).
        if (objeto == Cliente)
            Cliente_Click();
        else if (objeto == Pedido)
            Pedido_Click();
        else
            Maquina_Click();
        return true;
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
