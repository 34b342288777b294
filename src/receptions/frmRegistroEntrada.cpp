#include "orders/NumeroPlano.h"
#include "receptions/frmRegistroEntrada.h"

#include "platform/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "core/frmMostrarItems.h"
#include "orders/frmPedidos.h"
#include "platform/Colores.h"
#include "platform/Grilla.h"
#include "platform/Mensajes.h"
#include "platform/Modal.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "platform/SelectorFecha.h"
#include "receptions/BotonNuevo.h"
#include "receptions/BusquedaRecepcion.h"
#include "receptions/GuardadosEditor.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"
#include "receptions/SalidaSacos.h"
#include "weighing/Pesaje.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kAnchoDiseño = 15090;   // twips: the widths below are for this window width
constexpr int kAltoMínimo = 9060;
constexpr int kAltoFila = 300;

// Column headers and widths (modes 1 to 3, mode 4). A null header is left
// as it is. The scale ticket (eight digits) and the weights (seven) are wide
// enough for the screen's hinted digits at 1366 px.
struct Columna {
    const char* título;
    int ancho;
    int anchoAnulación;
};
const Columna kColumnas[ColRecep::kColumnas] = {
    {"Num", 1000, 1000},    {"", 0, 0},            {"", 0, 0},           {"", 0, 0},
    {"Romana", 760, 760},   {"", 0, 0},            {"", 0, 0},           {"Fecha", 800, 800},
    {"Proveedor", 1915, 1915}, {"Chofer", 1400, 1400}, {"Vehiculo", 720, 720}, {"Producto", 1915, 1915},
    {"Ubicación", 1000, 800},  {"", 0, 0},          {"P. Ext", 650, 650}, {nullptr, 0, 0},
    {nullptr, 0, 0},        {nullptr, 0, 0},       {"Guía", 800, 600},   {"", 0, 0},
    {"", 0, 0},             {"", 0, 0},            {"LLegada", 610, 610}, {"Entra Kg", 660, 660},
    {"Salida", 470, 470},   {"Sale Kg", 660, 660}, {"Peso", 650, 650},   {"Unid", 440, 440},
    {nullptr, 0, 0},        {"", 300, 0},          {"Estado", 0, 700},   {nullptr, 0, 0},
    {nullptr, 0, 0},        {nullptr, 300, 300},
};

// The picks of the data-entry columns.
struct Búsqueda {
    int columna;          // name column clicked
    int columnaCódigo;    // where the code goes
    bool módulo;          // module file (else the main one)
    const char* qwery;
    const char* orden;
    const char* campo;    // search expression
    const char* lista;    // list field, returned as Nombre
    const char* adicional;  // extra field; nullptr: none
    const char* título;
    AltaRápida alta;
    CampoRecepción dato;
};
namespace B = BusquedaRecepcion;
const Búsqueda kBúsquedas[] = {
    {ColRecep::NombreProveedor, ColRecep::Proveedor, false, B::QweryProveedor, B::OrdenNombre, B::CampoProveedor, "Nombre",
     nullptr, "Buscando Proveedor...", AltaRápida::Ninguna, CampoRecepción::Proveedor},
    {ColRecep::NombreChofer, ColRecep::Chofer, true, B::QweryChofer, B::OrdenNombre, B::CampoChofer, "Nombre", nullptr,
     "Buscando Chofer...", AltaRápida::Chofer, CampoRecepción::Chofer},
    {ColRecep::Placas, ColRecep::Vehículo, true, B::QweryVehículo, B::OrdenPlacas, B::CampoVehículo, "Vista1", "Placas",
     "Buscando Vehículo...", AltaRápida::Vehículo, CampoRecepción::Vehículo},
    {ColRecep::NombreLugar, ColRecep::Lugar, true, B::QweryLugar, B::OrdenNombre, "Nombre", "Nombre", nullptr,
     "Buscando Ubicación...", AltaRápida::Ninguna, CampoRecepción::Lugar},
};

QString Falla(const QString& descripción) { return MensajeRecepcion::FallaGuardado + QChar(13) + descripción; }

// Takes the scale's weight of the row's truck (`caso` 4 entry, 5 exit; the
// title starts with `qué`): the weight accepted, or 0 when none was.
double TomoPeso(QWidget* padre, const Grilla* grilla, int fila, int caso, const QString& qué) {
    frmTomaPesoRomana romana(padre);
    romana.ElPeso = 0;
    romana.ElCaso = caso;
    romana.Listo = false;
    romana.setWindowTitle(qué + grilla->TextMatrix(fila, ColRecep::Placas) + QStringLiteral(" con ") +
                          grilla->TextMatrix(fila, ColRecep::NombreProducto));
    MostrarModal(romana);
    return romana.Listo && romana.ElPeso > 0 ? romana.ElPeso : 0;
}

}  // namespace

frmRegistroEntrada::frmRegistroEntrada(QWidget* parent)
    : Ventana(parent), ImageList1({Figura::Impresora, Figura::CruzRoja, Figura::Blanco}), anillo_(this) {
    setObjectName(QStringLiteral("frmRegistroEntrada"));
    setWindowTitle(QStringLiteral("Registro de Entradas"));
    AspectoRegistro(this);
    setMinimumSize(PixelesDeTwips(kAnchoDiseño), PixelesDeTwips(kAltoMínimo));
    resize(PixelesDeTwips(14970), PixelesDeTwips(8550));

    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(PixelesDeTwips(120), PixelesDeTwips(360), PixelesDeTwips(14775), PixelesDeTwips(8055));
    Label1 = new QLabel(QStringLiteral("Desde"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(PixelesDeTwips(10320), PixelesDeTwips(120), PixelesDeTwips(615), PixelesDeTwips(255));
    FF = new SelectorFecha(this);
    FF->setObjectName(QStringLiteral("FF"));
    FF->setGeometry(PixelesDeTwips(10920), PixelesDeTwips(120) - 3, PixelesDeTwips(1455), PixelesDeTwips(255) + 6);
    Label2 = new QLabel(QStringLiteral("Hasta"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(PixelesDeTwips(12960), PixelesDeTwips(120), PixelesDeTwips(615), PixelesDeTwips(255));
    FFF = new SelectorFecha(this);
    FFF->setObjectName(QStringLiteral("FFF"));
    FFF->setGeometry(PixelesDeTwips(13500), PixelesDeTwips(120) - 3, PixelesDeTwips(1335), PixelesDeTwips(255) + 6);
    for (SelectorFecha* f : {FF, FFF}) {
        QPalette p = f->palette();
        p.setColor(QPalette::Base, ColorBGR(14737632));
        f->setPalette(p);
    }
    Command1 = BotónNuevo(this, QStringLiteral("Nueva recepción"));
    // On the row of the dates, left of "Desde": over the grid it covered the header.
    Command1->setGeometry(PixelesDeTwips(9600), PixelesDeTwips(120) - 3, PixelesDeTwips(255) + 6, PixelesDeTwips(255) + 6);
    Casilla = new QLineEdit(this);
    Casilla->setObjectName(QStringLiteral("Casilla"));
    Casilla->setFrame(false);
    Casilla->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette amarillo = Casilla->palette();
    amarillo.setColor(QPalette::Base, ColorBGR(0xDDFFFF));
    Casilla->setPalette(amarillo);
    Casilla->hide();

    ConectoRegistro(this, {Grid1, Casilla, FF, FFF, Command1},
                    {[this] { OcultoCasilla(); }, [this] { Grid1_Click(); }, [this] { Command1_Click(); },
                     [this] { MontoRecepciones(); }});

    // Load.
    FF->SetValue(Hoy());
    FFF->SetValue(Hoy());
    primeraActivación_ = true;
    MontoEncabezado();
    anillo_.ContadorCr = 0;
    anillo_.VueltaCr = false;
    move(PixelesDeTwips(10), PixelesDeTwips(10));
}

frmRegistroEntrada::~frmRegistroEntrada() { anillo_.QuitoControlesReporte(); }

void frmRegistroEntrada::PrimeraActivación() {
    // The mode is known now: the headers and widths follow it.
    MontoEncabezado();
    // The annulment register creates no receptions (a type 4 reception would
    // be listed by no register and only take a number).
    Command1->setVisible(Funcion != 4);
    OcultoCasilla();
    MontoRecepciones();
    primeraActivación_ = false;
    setWindowState(windowState() | Qt::WindowMaximized);
    AcomodoControles();
    AjustoAnchos();
}

// ---------------------------------------------------------------- layout

void frmRegistroEntrada::MontoEncabezado() {
    Grid1->SetRows(1);
    leídas_.clear();
    Grid1->SetCols(ColRecep::kColumnas);
    for (int c = 0; c < ColRecep::kColumnas; ++c)
        if (kColumnas[c].título) Grid1->SetTextMatrix(0, c, QString::fromUtf8(kColumnas[c].título));
    MontoAnchos();
}

void frmRegistroEntrada::MontoAnchos() {
    for (int c = 0; c < ColRecep::kColumnas; ++c)
        Grid1->SetColWidth(c, Funcion == 4 ? kColumnas[c].anchoAnulación : kColumnas[c].ancho);
    Grid1->SetRowHeight(0, kAltoFila);
}

void frmRegistroEntrada::AjustoAnchos() {
    if (primeraActivación_) return;
    MontoAnchos();
    const double factor = double(TwipsDePixeles(width())) / kAnchoDiseño;
    for (int c = 1; c < ColRecep::kColumnas; ++c) {
        const int ancho = Grid1->ColWidth(c);
        if (ancho > 0) Grid1->SetColWidth(c, static_cast<int>(RedondeoPar(ancho * factor)));
    }
    Grid1->SetColWidth(ColRecep::Reimprimir, Funcion == 4 ? 0 : 300);
}

void frmRegistroEntrada::AcomodoControles() {
    if (primeraActivación_) return;
    const int w = width();
    const int h = height();
    Grid1->resize(w - PixelesDeTwips(300), h - PixelesDeTwips(1000));
    FFF->move(w - FFF->width() - PixelesDeTwips(200), FFF->y());
    Label2->move(FFF->x() - Label2->width() - PixelesDeTwips(100), Label2->y());
    FF->move(Label2->x() - FF->width() - PixelesDeTwips(100), FF->y());
    Label1->move(FF->x() - Label1->width() - PixelesDeTwips(100), Label1->y());
    Command1->move(Label1->x() - Command1->width() - PixelesDeTwips(200), Command1->y());
}

void frmRegistroEntrada::resizeEvent(QResizeEvent* e) {
    Ventana::resizeEvent(e);
    if (!isMinimized()) {
        AcomodoControles();
        AjustoAnchos();
    }
    // 7 points at the design width; wider, the letters grow with the columns
    // up to 10 points, so that what fits at the design width fits at any width.
    QFont f = Grid1->font();
    const double factor = double(TwipsDePixeles(width())) / kAnchoDiseño;
    f.setPointSizeF(TwipsDePixeles(width()) == kAnchoDiseño ? 7.0 : std::clamp(std::floor(7.0 * factor * 4) / 4, 7.0, 10.0));
    Grid1->setFont(f);
}

// ---------------------------------------------------------------- the list

QStringList frmRegistroEntrada::Celdas(int fila) const {
    QStringList c;
    for (int i = 0; i < ColRecep::kColumnas; ++i) c << Grid1->TextMatrix(fila, i);
    return c;
}

void frmRegistroEntrada::ImagenCelda(int fila, int col, int imagen) { Grid1->SetCellPicture(fila, col, ImageList1(imagen)); }

void frmRegistroEntrada::MontoRecepciones() {
    OcultoCasilla();
    Grid1->SetRows(1);
    leídas_.clear();
    QVector<FilaRegistro> filas;
    try {
        filas = ListoRecepciones(Funcion, FF->Value(), FFF->Value());
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        return;
    }
    Grid1->SetRedraw(false);
    // The rows are made at once (one insertion into the view, not one per
    // row); the last one ends current, as when they were appended one by one.
    Grid1->SetRows(filas.size() + 1);
    const int columnas = Grid1->Cols();
    for (int i = 0; i < filas.size(); ++i) {
        const FilaRegistro& f = filas[i];
        const int r = i + 1;
        for (int c = 0; c < f.celdas.size() && c < columnas; ++c)
            if (!f.celdas[c].isEmpty()) Grid1->SetTextMatrix(r, c, f.celdas[c]);
        Grid1->SetRowHeight(r, kAltoFila);
        if (f.reimprimir) ImagenCelda(r, ColRecep::Reimprimir, 1);
        leídas_ << f.leída;
    }
    if (!filas.isEmpty()) Grid1->SetRow(filas.size());
    // Only the newest reception can be deleted, while it is incomplete.
    if (Grid1->Rows() > 1 && FilaIncompleta(Celdas(1))) {
        Grid1->SetRow(1);
        Grid1->SetCol(ColRecep::Eliminar);
        ImagenCelda(1, ColRecep::Eliminar, 2);
    }
    Grid1->SetRedraw(true);
}

void frmRegistroEntrada::ReleoFila(int fila) {
    TablaRecepciones::FilaRecepción* l = Leída(fila);
    if (!l) return;
    try {
        *l = LeoFilaRecepción(l->código);
    } catch (const ErrorBD&) {
        // Gone meanwhile: the next write of the row names it.
    }
}

int frmRegistroEntrada::FilaDe(qint64 recepción) const {
    for (int i = 0; i < leídas_.size(); ++i)
        if (leídas_[i].código == recepción) return i + 1;
    return 0;
}

void frmRegistroEntrada::PintoFila(int fila, qint64 color) {
    Grid1->SetRow(fila);
    for (int c = 0; c < ColRecep::kColumnas; ++c) {
        Grid1->SetCol(c);
        Grid1->SetCellBackColor(color);
    }
}

void frmRegistroEntrada::OcultoCasilla() { Casilla->hide(); }

// ---------------------------------------------------------------- "+"

void frmRegistroEntrada::Command1_Click() {
    OcultoCasilla();
    RecepciónCreada r;
    try {
        r = CreoRecepción(Funcion);
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        return;
    }
    // The delete picture goes to the new reception, the newest.
    if (Grid1->Rows() > 1 && ImageList1.Índice(Grid1->CellPicture(1, ColRecep::Eliminar)) == 2)
        ImagenCelda(1, ColRecep::Eliminar, 3);
    Grid1->AgregoFila(CeldasNuevaRecepción(r, Hoy()), 1);
    leídas_.prepend(r.leída);
    Grid1->SetRowHeight(1, kAltoFila);
    Grid1->SetRow(1);
    Grid1->SetCol(ColRecep::Eliminar);
    ImagenCelda(1, ColRecep::Eliminar, 2);
}

// ---------------------------------------------------------------- the click

void frmRegistroEntrada::Grid1_Click() {
    OcultoCasilla();
    if (Funcion == 4) {
        AnuloRecepcion(Grid1->Row());
        return;
    }
    if (Grid1->Rows() == 1) return;
    Grid1->setEnabled(false);
    const int fila = Grid1->Row();
    if (fila > 0) {
        switch (Grid1->Col()) {
        case ColRecep::NombreProveedor:
        case ColRecep::NombreChofer:
        case ColRecep::Placas:
        case ColRecep::NombreLugar:
            Busco(fila, Grid1->Col());
            break;
        case ColRecep::NombreProducto:
            if (Funcion == 3)
                ProductoSacos(fila);
            else
                ProductoMateria(fila);
            break;
        case ColRecep::PesoExt:
        case ColRecep::Guía:
            AbroCasilla();
            break;
        case ColRecep::Llegada:
        case ColRecep::EntraKg:
            PesoEntrada(fila);
            break;
        case ColRecep::Salida:
        case ColRecep::SaleKg:
            PesoSalida(fila);
            break;
        case ColRecep::Reimprimir:
            Reimpresión(fila);
            break;
        case ColRecep::Eliminar:
            EliminoRecepcion(fila);
            break;
        default:
            break;
        }
    }
    Grid1->setEnabled(true);
}

void frmRegistroEntrada::Busco(int fila, int columna) {
    const Búsqueda* b = nullptr;
    for (const Búsqueda& x : kBúsquedas)
        if (x.columna == columna) b = &x;
    if (!b) return;
    if (b->dato == CampoRecepción::Lugar) {
        if (!Grid1->TextMatrix(fila, ColRecep::Salida).isEmpty() && !Grid1->TextMatrix(fila, ColRecep::NombreLugar).isEmpty() &&
            !Sesión.PuedeModificarUbicación)
            return;
    } else if (!Grid1->TextMatrix(fila, ColRecep::Llegada).isEmpty()) {
        return;
    }
    frmBuscador d(this);
    d.NombreCampoAdic01 = b->adicional ? QString::fromUtf8(b->adicional) : QString();
    d.CampoAdic01.clear();
    d.CodigoAnt = 0;
    d.NombreAnt.clear();
    d.LaBase = b->módulo ? Sesión.RutaBDMódulo : Sesión.RutaBDPrincipal;
    d.Qwery = QString::fromUtf8(b->qwery);
    d.Orden = QString::fromUtf8(b->orden);
    d.CampoBusqueda = QString::fromUtf8(b->campo);
    d.CampoIdentificador = QString::fromUtf8(b->lista);
    d.setWindowTitle(QString::fromUtf8(b->título));
    d.PermitirAlta(b->alta);
    MostrarModal(d);
    if (d.Codigo < 1) return;
    try {
        FijoCampoRecepción(Clave(fila), b->dato, d.Codigo, Leída(fila));
    } catch (const Comparacion::RegistroModificado& e) {
        // Nothing written: the list shows the receptions as stored now.
        MsgBox(Falla(e.Descripción()));
        MontoRecepciones();
        return;
    } catch (const ErrorBD& e) {
        MsgBox(Falla(e.Descripción()));
        return;
    }
    Grid1->SetTextMatrix(fila, b->columnaCódigo, QString::number(d.Codigo));
    Grid1->SetTextMatrix(fila, b->columna, b->dato == CampoRecepción::Vehículo ? d.CampoAdic01 : d.Nombre);
    Grid1->SetCol(0);
}

void frmRegistroEntrada::ProductoMateria(int fila) {
    if (!Grid1->TextMatrix(fila, ColRecep::Llegada).isEmpty() && !Sesión.PuedeCambiarMaterialRecep) return;
    frmBuscador d(this);
    d.NombreCampoAdic01.clear();
    d.CampoAdic01.clear();
    d.CodigoAnt = 0;
    d.NombreAnt.clear();
    d.Orden = BusquedaRecepcion::OrdenProducto;
    d.LaBase = Sesión.RutaBDPrincipal;
    d.Qwery = Funcion == 1 ? BusquedaRecepcion::QweryMateriaPrima : BusquedaRecepcion::QweryGranel;
    d.CampoBusqueda = BusquedaRecepcion::CampoProducto;
    d.CampoIdentificador = QStringLiteral("Nombre");
    d.setWindowTitle(QStringLiteral("Buscando Producto..."));
    d.PermitirAlta(AltaRápida::Ninguna);
    MostrarModal(d);
    if (d.Codigo <= 0) return;
    try {
        CambioMaterial(Clave(fila), d.Codigo, Leída(fila));
    } catch (const Comparacion::RegistroModificado& e) {
        MsgBox(Falla(e.Descripción()));
        MontoRecepciones();
        return;
    } catch (const ErrorBD& e) {
        MsgBox(Falla(e.Descripción()));
        return;
    }
    Grid1->SetTextMatrix(fila, ColRecep::Producto, QString::number(d.Codigo));
    Grid1->SetTextMatrix(fila, ColRecep::NombreProducto, d.Nombre);
    Grid1->SetCol(0);
}

void frmRegistroEntrada::ProductoSacos(int fila) {
    for (int c : {ColRecep::NombreProveedor, ColRecep::NombreChofer, ColRecep::Placas})
        if (Grid1->TextMatrix(fila, c).isEmpty()) return;
    const qint64 recepción = Clave(fila);
    // The reception as stored now decides between the editor and the viewer,
    // and is what the editor's save compares with.
    TablaRecepciones::Recepción leída;
    QVector<ÍtemRecepción> ítems;
    try {
        leída = LeoRecepciónSacos(recepción);
        ítems = LeoÍtemsRecepción(recepción);
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        return;
    }
    const bool editable = leída.SacosEditables();
    auto llenoGrilla = [&](Grilla* g, const QPixmap& marca, bool editor) {
        qint64 sacos = 0;
        double kilos = 0;
        int k = 0;
        for (const ÍtemRecepción& i : ítems) {
            ++k;
            if (i.hallado) {
                // Each item goes above the rows already there.
                QStringList t;
                for (int c = 0; c <= ColPedido::Lote; ++c) t << QString();
                t[ColPedido::Producto] = QString::number(i.producto);
                t[ColPedido::Ticket] = QStringLiteral("0");
                t[ColPedido::CódigoProducto] = QLatin1Char(' ') + i.codProd;
                t[ColPedido::Descripción] = i.nombre;
                t[ColPedido::Lote] = i.tamañoLote;
                t[ColPedido::Sacos] = QString::number(i.sacos);
                t[ColPedido::Kilos] = NúmeroPlano(i.kilos);
                // The editor's row knows the stored item it shows.
                if (editor) t[ColPedido::LíneaLeída] = QString::number(k);
                g->AgregoFila(t, 1);
                g->SetCellPicture(1, ColPedido::Quitar, marca);
            }
            sacos += i.sacos;
            kilos += i.kilos;
        }
        return std::pair{sacos, kilos};
    };

    if (editable) {
        frmPedidos ed(this);
        PreparoEditorSacos(ed, QStringLiteral("Seleccione los Sacos Recibidos"), QStringLiteral("Recepción"),
                           Grid1->TextMatrix(fila, ColRecep::Número), QStringLiteral("Proveedor"),
                           Grid1->TextMatrix(fila, ColRecep::NombreProveedor), 2);
        ed.Recepción = static_cast<std::int32_t>(recepción);
        llenoGrilla(ed.Grid1, ed.ImageList1(1), true);
        AsocioRecepciónLeída(ed, leída, ítems);
        ed.HagoSuma();
        ed.Grid1->SetCol(0);
        MostrarModal(ed);
        if (!ed.Listo) return;
        ReleoFila(fila);
        Grid1->SetTextMatrix(fila, ColRecep::Unidades, QString::number(ed.NuevaCantidad));
        if (ed.CantidadItems > 1) {
            Grid1->SetTextMatrix(fila, ColRecep::NombreProducto, MensajeRecepcion::VariosItems);
            Grid1->SetTextMatrix(fila, ColRecep::Producto, QStringLiteral("0"));
        } else {
            Grid1->SetTextMatrix(fila, ColRecep::NombreProducto, ed.ÚltimoItem);
            Grid1->SetTextMatrix(fila, ColRecep::Producto, QString::number(ed.CódigoÚltimoItem));
        }
    } else {
        frmMostrarItems v(this);
        v.setWindowTitle(QStringLiteral("Sacos Recibidos"));
        v.Grid1->SetRows(1);
        const auto [sacos, kilos] = llenoGrilla(v.Grid1, ImageList1(1), false);
        QStringList total;
        for (int c = 0; c <= 5; ++c) total << QString();
        total[3] = QString(99, QLatin1Char(' ')) + QStringLiteral("TOTAL");
        total[4] = QString::number(sacos);
        total[5] = NúmeroPlano(kilos);
        v.Grid1->AgregoFila(total);
        v.Grid1->SetCol(0);
        MostrarModal(v);
    }
}

// ---------------------------------------------------------------- the in-cell editor

void frmRegistroEntrada::AbroCasilla() {
    const int fila = Grid1->Row();
    const int col = Grid1->Col();
    const bool salida = !Grid1->TextMatrix(fila, ColRecep::Salida).isEmpty();
    const QString texto = Grid1->TextMatrix(fila, col);
    const bool libre = col == ColRecep::PesoExt ? texto == QLatin1String("0") : texto.isEmpty();
    if (salida && !libre && !Sesión.PuedeModificarUbicación) return;
    Casilla->setGeometry(Grid1->RectCeldaEn(this));
    Casilla->setText(texto);
    Casilla->selectAll();
    Casilla->show();
    Casilla->raise();
    Casilla->setFocus();
}

void frmRegistroEntrada::Casilla_KeyPress(int& KeyAscii) {
    // Every key typed into "P. Ext" stays in the box: a dropped mark or sign
    // would store another number than the one typed. The text is read whole
    // on Enter, where a refusal names the box and keeps the box open.
    const int col = Grid1->Col();
    if (KeyAscii == 13) {
        KeyAscii = 0;
        const int fila = Grid1->Row();
        const qint64 recepción = Clave(fila);
        QString texto = Casilla->text();
        try {
            if (col == ColRecep::PesoExt) {
                // An empty box stores no weight, shown as the list shows it.
                qint64 kilos = 0;
                if (!texto.trimmed().isEmpty()) {
                    const LecturaCaja l = LeoCaja(texto, CajaPesoExterno());
                    if (!l.Ok()) {
                        MsgBox(l.mensaje);
                        Casilla->setFocus();
                        return;
                    }
                    kilos = l.valor;
                }
                FijoPesoExterno(recepción, kilos, Leída(fila));
                texto = QString::number(kilos);
            } else if (col == ColRecep::Guía) {
                FijoGuía(recepción, texto, Leída(fila));
            } else {
                OcultoCasilla();
                return;
            }
        } catch (const Comparacion::RegistroModificado& e) {
            // Nothing written: the list shows the receptions as stored now and
            // the box opens again on the same cell with what was typed, so
            // that Enter writes it over the stored row knowingly.
            OcultoCasilla();
            MsgBox(Falla(e.Descripción()));
            MontoRecepciones();
            if (const int nueva = FilaDe(recepción); nueva > 0) {
                Grid1->SetRow(nueva);
                Grid1->SetCol(col);
                AbroCasilla();
                Casilla->setText(texto);
            }
            return;
        } catch (const ErrorBD& e) {
            OcultoCasilla();
            MsgBox(Falla(e.Descripción()));
            return;
        }
        Grid1->SetTextMatrix(fila, col, texto);
        OcultoCasilla();
    } else if (KeyAscii == 27) {
        KeyAscii = 0;
        OcultoCasilla();
    }
}

bool frmRegistroEntrada::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Casilla) {
        if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            int código = 0;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                código = 13;
            else if (k->key() == Qt::Key_Escape)
                código = 27;
            else if (k->key() == Qt::Key_Backspace)
                código = 8;
            else if (!k->text().isEmpty())
                código = k->text().at(0).unicode();
            if (código == 0) return Ventana::eventFilter(objeto, evento);  // arrows, Delete...
            Casilla_KeyPress(código);
            if (código == 0) return true;
        } else if (evento->type() == QEvent::FocusOut) {
            // A message box or another window taking the focus is not the
            // user leaving the box.
            const auto razón = static_cast<QFocusEvent*>(evento)->reason();
            if (razón != Qt::ActiveWindowFocusReason && razón != Qt::PopupFocusReason) OcultoCasilla();
        }
    } else if ((objeto == FF || objeto == FFF) && evento->type() == QEvent::FocusIn) {
        OcultoCasilla();
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmRegistroEntrada::mouseMoveEvent(QMouseEvent* e) {
    OcultoCasilla();
    Ventana::mouseMoveEvent(e);
}

// ---------------------------------------------------------------- weighings

void frmRegistroEntrada::PesoEntrada(int fila) {
    if (!Grid1->TextMatrix(fila, ColRecep::Llegada).isEmpty()) return;
    for (int c : {ColRecep::NombreProducto, ColRecep::Placas, ColRecep::NombreChofer, ColRecep::NombreProveedor})
        if (Grid1->TextMatrix(fila, c).isEmpty()) return;
    PintoFila(fila, kColorPesando);
    const double peso = TomoPeso(this, Grid1, fila, 4, QStringLiteral("Entrada de "));
    bool releo = false;
    if (peso > 0) {
        const QDateTime momento = Ahora();
        try {
            GuardoPesoEntrada(Clave(fila), peso, momento, Leída(fila));
            Grid1->SetTextMatrix(fila, ColRecep::Llegada, HoraMinutos(momento));
            Grid1->SetTextMatrix(fila, ColRecep::HoraLlegada, HoraCompleta(momento));
            Grid1->SetTextMatrix(fila, ColRecep::EntraKg, NúmeroPlano(peso));
        } catch (const Comparacion::RegistroModificado& e) {
            MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
            releo = true;
        } catch (const ErrorBD& e) {
            MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        }
    }
    PintoFila(fila, kColorBlanco);
    ImagenCelda(fila, ColRecep::Reimprimir, 3);
    ImagenCelda(fila, ColRecep::Eliminar, 3);
    // Refused by another station's change: the list shows the receptions as stored now.
    if (releo) MontoRecepciones();
}

void frmRegistroEntrada::PesoSalida(int fila) {
    for (int c : {ColRecep::EntraKg, ColRecep::Llegada, ColRecep::NombreProducto, ColRecep::Placas, ColRecep::NombreChofer,
                  ColRecep::NombreProveedor})
        if (Grid1->TextMatrix(fila, c).isEmpty()) return;
    if (!Grid1->TextMatrix(fila, ColRecep::Salida).isEmpty()) return;
    PintoFila(fila, kColorPesando);
    if (Funcion == 3) {
        PesoSalidaSacos(fila);
        if (fila < Grid1->Rows()) PintoFila(fila, kColorBlanco);
        return;
    }
    const double peso = TomoPeso(this, Grid1, fila, 5, QStringLiteral("Salida de "));
    bool releo = false;
    if (peso > 0) {
        const QDateTime momento = Ahora();
        try {
            const SalidaRecepción s = CompletoRecepción(Clave(fila), peso, momento, Leída(fila));
            Grid1->SetTextMatrix(fila, ColRecep::Romana, NúmeroTicket(s.número));
            Grid1->SetTextMatrix(fila, ColRecep::Ticket, QString::number(s.ticket));
            Grid1->SetTextMatrix(fila, ColRecep::Salida, HoraMinutos(momento));
            Grid1->SetTextMatrix(fila, ColRecep::HoraSalida, HoraCompleta(momento));
            Grid1->SetTextMatrix(fila, ColRecep::SaleKg, NúmeroPlano(peso));
            Grid1->SetTextMatrix(fila, ColRecep::Peso,
                                 NúmeroPlano(LeoPeso(Grid1->TextMatrix(fila, ColRecep::EntraKg)) - peso));
            ImagenCelda(fila, ColRecep::Reimprimir, 1);
        } catch (const Comparacion::RegistroModificado& e) {
            // Nothing written: the ticket would carry what another station changed.
            MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
            releo = true;
        } catch (const ErrorBD& e) {
            // Rolled back in both files: the row shows no ticket.
            MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        }
    }
    PintoFila(fila, kColorBlanco);
    if (releo) MontoRecepciones();
}

void frmRegistroEntrada::PesoSalidaSacos(int fila) {
    const ResultadoSalidaSacos r = ::PesoSalidaSacos(this, Clave(fila));
    if (r.cambiada) {
        // Refused: another station changed the reception; the list shows it as it is now.
        MontoRecepciones();
        return;
    }
    if (!r.pesada) return;
    ReleoFila(fila);
    if (r.tickets >= 2) {
        Grid1->SetTextMatrix(fila, ColRecep::Romana, MensajeRecepcion::Varios);
        Grid1->SetTextMatrix(fila, ColRecep::Ticket, QStringLiteral("0"));
    } else if (r.tickets == 1) {
        Grid1->SetTextMatrix(fila, ColRecep::Romana, NúmeroTicket(r.número));
        Grid1->SetTextMatrix(fila, ColRecep::Ticket, QString::number(r.códigoTicket));
    } else {
        // No item had sacks: there is no ticket to show.
        Grid1->SetTextMatrix(fila, ColRecep::Romana, QString());
        Grid1->SetTextMatrix(fila, ColRecep::Ticket, QStringLiteral("0"));
    }
    const QDateTime momento = Ahora();
    Grid1->SetTextMatrix(fila, ColRecep::Salida, HoraMinutos(momento));
    Grid1->SetTextMatrix(fila, ColRecep::HoraSalida, HoraCompleta(momento));
    Grid1->SetTextMatrix(fila, ColRecep::SaleKg, NúmeroPlano(r.pesoSalida));
    Grid1->SetTextMatrix(fila, ColRecep::Peso,
                         NúmeroPlano(LeoPeso(Grid1->TextMatrix(fila, ColRecep::EntraKg)) - r.pesoSalida));
    ImagenCelda(fila, ColRecep::Reimprimir, 1);
}

// ---------------------------------------------------------------- reprint, deletion, annulment

void frmRegistroEntrada::Reimpresión(int fila) {
    if (Grid1->TextMatrix(fila, ColRecep::Peso).isEmpty()) return;
    setEnabled(false);
    ImprimoTicket(static_cast<std::int32_t>(RedondeoPar(LeoNúmero(Grid1->TextMatrix(fila, ColRecep::Ticket)))));
    setEnabled(true);
}

void frmRegistroEntrada::ImprimoTicket(std::int32_t Ticket) {
    AjustesCorrida a;
    a.plantilla = kEtiquetaTicketRomana;
    a.título = QStringLiteral("Impresión de Ticket de Romana ") + Grid1->TextMatrix(Grid1->Row(), ColRecep::Romana);
    ControlReporte* c = anillo_.NuevoControl(a);
    bool preparado = false;
    const QString corrida = NuevaCorrida();
    try {
        preparado = PreparoTicketRomana(Ticket, corrida);
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + e.Descripción());
        return;
    }
    if (!preparado) return;  // the staging told the user
    c->SelectionFormula = QStringLiteral("{UsosMúltiples.Código}={?Código} and {UsosMúltiples.EncabezadoTexto11}='") +
                          kEtiquetaTicketRomana + QLatin1Char('\'') + CondiciónCorrida();
    c->ParámetrosSelección = ParámetrosCorrida(corrida);
    c->ParámetrosSelección.insert(QStringLiteral("Código"), Ticket);
    const ResultadoReporte r = c->Action(kAcciónVistaPrevia);
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripción + QChar(13) +
               c->ReportFileName);
}

void frmRegistroEntrada::EliminoRecepcion(int fila) {
    if (fila != 1) return;
    // Incomplete: no first weighing or a lookup missing. A reception weighed
    // out has its ticket and stock entry and is never deleted.
    bool incompleta = false;
    for (int c : {ColRecep::Llegada, ColRecep::NombreLugar, ColRecep::NombreProducto, ColRecep::Placas, ColRecep::NombreChofer,
                  ColRecep::NombreProveedor})
        if (Grid1->TextMatrix(fila, c).isEmpty()) incompleta = true;
    if (!incompleta || !Grid1->TextMatrix(fila, ColRecep::Salida).isEmpty()) return;
    if (!Sesión.PuedeEliminarRecepcion) {
        MsgBox(MensajeRecepcion::SinPermisoEliminar);
        return;
    }
    PintoFila(fila, kColorEliminando);
    if (MsgBoxSiNo(MensajeRecepcion::PreguntaEliminar) != vbYes) {
        PintoFila(fila, kColorBlanco);
        return;
    }
    Eliminación e;
    try {
        e = EliminoRecepción(Clave(fila), Leída(fila));
    } catch (const Comparacion::RegistroModificado& x) {
        // Nothing deleted: the list shows the receptions as stored now.
        MsgBox(MensajePesaje::FallaOperación(x.Descripción()));
        MontoRecepciones();
        return;
    } catch (const ErrorBD& x) {
        MsgBox(MensajePesaje::FallaOperación(x.Descripción()));
        PintoFila(fila, kColorBlanco);
        return;
    }
    if (e == Eliminación::NoEsÚltima) {
        MsgBox(MensajeRecepcion::SoloÚltimo);
        PintoFila(fila, kColorBlanco);
        return;
    }
    if (Grid1->Rows() == 2)
        Grid1->SetRows(1);
    else
        Grid1->RemoveItem(1);
    if (!leídas_.isEmpty()) leídas_.removeFirst();
    if (Grid1->Rows() > 1 && FilaIncompleta(Celdas(1))) ImagenCelda(1, ColRecep::Eliminar, 2);
}

void frmRegistroEntrada::AnuloRecepcion(int fila) {
    if (Grid1->Rows() <= 1 || fila < 1) return;
    if (Grid1->TextMatrix(fila, ColRecep::Estado) == MensajeRecepcion::Anulado) {
        MsgBox(MensajeRecepcion::YaAnulado);
        return;
    }
    if (MsgBoxSiNo(MensajeRecepcion::PreguntaAnular(Grid1->TextMatrix(fila, ColRecep::Romana))) != vbYes) return;
    Anulación a;
    try {
        a = AnuloRecepción(Clave(fila), Leída(fila));
    } catch (const Comparacion::RegistroModificado& e) {
        // Nothing annulled: the list shows the receptions as stored now.
        MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        MontoRecepciones();
        return;
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        return;
    }
    Grid1->SetTextMatrix(fila, ColRecep::Estado, MensajeRecepcion::Anulado);
    if (a == Anulación::YaAnulada) MsgBox(MensajeRecepcion::YaAnulado);
}
