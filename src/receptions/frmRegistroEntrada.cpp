#include "platform/numeros/NumeroPlano.h"
#include "receptions/frmRegistroEntrada.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "core/frmMostrarItems.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/MarcaCambios.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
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
#include <QScreen>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kAnchoDiseno = 15090;   // twips: the widths below are for this window width
constexpr int kAltoMinimo = 9060;
constexpr int kAltoFila = 300;

// Column headers and widths (modes 1 to 3, mode 4). A null header is left
// as it is. The scale ticket (eight digits) and the weights (seven) are wide
// enough for the screen's hinted digits at 1366 px.
struct Columna {
    const char* titulo;
    int ancho;
    int anchoAnulacion;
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
struct BusquedaDeColumna {
    int columna;          // name column clicked
    int columnaCodigo;    // where the code goes
    bool modulo;          // module file (else the main one)
    const char* qwery;
    const char* orden;
    const char* campo;    // search expression
    const char* lista;    // list field, returned as Nombre
    const char* adicional;  // extra field; nullptr: none
    const char* titulo;
    AltaRapida alta;
    CampoRecepcion dato;
};
namespace B = BusquedaRecepcion;
const BusquedaDeColumna kBusquedas[] = {
    {ColRecep::NombreProveedor, ColRecep::Proveedor, false, B::QweryProveedor, B::OrdenNombre, B::CampoProveedor, "Nombre",
     nullptr, "Buscando Proveedor...", AltaRapida::Ninguna, CampoRecepcion::Proveedor},
    {ColRecep::NombreChofer, ColRecep::Chofer, true, B::QweryChofer, B::OrdenNombre, B::CampoChofer, "Nombre", nullptr,
     "Buscando Chofer...", AltaRapida::Chofer, CampoRecepcion::Chofer},
    {ColRecep::Placas, ColRecep::Vehiculo, true, B::QweryVehiculo, B::OrdenPlacas, B::CampoVehiculo, "Vista1", "Placas",
     "Buscando Vehículo...", AltaRapida::Vehiculo, CampoRecepcion::Vehiculo},
    {ColRecep::NombreLugar, ColRecep::Lugar, true, B::QweryLugar, B::OrdenNombre, "Nombre", "Nombre", nullptr,
     "Buscando Ubicación...", AltaRapida::Ninguna, CampoRecepcion::Lugar},
};

QString Falla(const QString& descripcion) { return MensajeRecepcion::FallaGuardado + QChar(13) + descripcion; }

// Takes the scale's weight of the row's truck (`caso` 4 entry, 5 exit; the
// title starts with `qué`): the weight accepted, or 0 when none was.
double TomoPeso(QWidget* padre, const FilaRegistro& f, int caso, const QString& que) {
    frmTomaPesoRomana romana(padre);
    romana.ElPeso = 0;
    romana.ElCaso = caso;
    romana.Listo = false;
    romana.setWindowTitle(que + f.placas + QStringLiteral(" con ") + f.nombreProducto);
    MostrarModal(romana);
    return romana.Listo && romana.ElPeso > 0 ? romana.ElPeso : 0;
}

}  // namespace

frmRegistroEntrada::frmRegistroEntrada(QWidget* parent)
    : Ventana(parent), ImageList1({Figura::Impresora, Figura::CruzRoja, Figura::Blanco}), anillo_(this) {
    setObjectName(QStringLiteral("frmRegistroEntrada"));
    setWindowTitle(QStringLiteral("Registro de Entradas"));
    AspectoRegistro(this);
    setMinimumSize(PixelesDeTwips(kAnchoDiseno), PixelesDeTwips(kAltoMinimo));
    resize(PixelesDeTwips(14970), PixelesDeTwips(8550));

    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // The planned widths are the least: a longer name, plate, guide or
    // weight widens its column, and the grid scrolls sideways past the window.
    Grid1->SetAnchoPorContenido(true);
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
    Command1 = BotonNuevo(this, QStringLiteral("Nueva recepción"));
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
    enlace_ = std::make_unique<EnlaceFilas<FilaRegistro>>(this, Grid1, leidas_, ColRecep::kColumnas,
                                                          QList<int>{ColRecep::Reimprimir, ColRecep::Eliminar});

    ConectoRegistro(this, {Grid1, Casilla, FF, FFF, Command1},
                    {[this] { OcultoCasilla(); }, [this] { Grid1_Click(); }, [this] { Command1_Click(); },
                     [this] { MontoRecepciones(); }});

    // Load.
    FF->SetValue(Hoy());
    FFF->SetValue(Hoy());
    primeraActivacion_ = true;
    MontoEncabezado();
    anillo_.ContadorCr = 0;
    anillo_.VueltaCr = false;
    move(PixelesDeTwips(10), PixelesDeTwips(10));
}

frmRegistroEntrada::~frmRegistroEntrada() { anillo_.QuitoControlesReporte(); }

void frmRegistroEntrada::PrimeraActivacion() {
    // The mode is known now: the headers and widths follow it.
    MontoEncabezado();
    // The annulment register creates no receptions (a type 4 reception would
    // be listed by no register and only take a number).
    Command1->setVisible(Funcion != 4);
    OcultoCasilla();
    // Maximised before the rows come, so that they are measured once, in the
    // letter of the maximised width: in the main area the frame maximises at
    // once; a window of its own learns its new size later, so its letter is
    // set now for the screen's free width.
    setWindowState(windowState() | Qt::WindowMaximized);
    if (isWindow() && screen()) {
        const int marco = frameGeometry().width() - geometry().width();
        FijoLetra(screen()->availableGeometry().width() - marco);
    }
    MontoRecepciones();
    primeraActivacion_ = false;
    AcomodoControles();
    AjustoAnchos();
}

// ---------------------------------------------------------------- layout

void frmRegistroEntrada::MontoEncabezado() {
    Grid1->SetRows(1);
    leidas_.clear();
    Grid1->SetCols(ColRecep::kColumnas);
    for (int c = 0; c < ColRecep::kColumnas; ++c)
        if (kColumnas[c].titulo) Grid1->SetTextMatrix(0, c, QString::fromUtf8(kColumnas[c].titulo));
    MontoAnchos();
}

void frmRegistroEntrada::MontoAnchos() {
    for (int c = 0; c < ColRecep::kColumnas; ++c)
        Grid1->SetColWidth(c, Funcion == 4 ? kColumnas[c].anchoAnulacion : kColumnas[c].ancho);
    Grid1->SetRowHeight(0, kAltoFila);
}

void frmRegistroEntrada::AjustoAnchos() {
    if (primeraActivacion_) return;
    MontoAnchos();
    const double factor = double(TwipsDePixeles(width())) / kAnchoDiseno;
    for (int c = 1; c < ColRecep::kColumnas; ++c) {
        const int ancho = Grid1->ColWidth(c);
        if (ancho > 0) Grid1->SetColWidth(c, static_cast<int>(RedondeoPar(ancho * factor)));
    }
    Grid1->SetColWidth(ColRecep::Reimprimir, Funcion == 4 ? 0 : 300);
}

void frmRegistroEntrada::AcomodoControles() {
    if (primeraActivacion_) return;
    const int w = width();
    const int h = height();
    Grid1->resize(w - PixelesDeTwips(300), h - PixelesDeTwips(1000));
    FFF->move(w - FFF->width() - PixelesDeTwips(200), FFF->y());
    Label2->move(FFF->x() - Label2->width() - PixelesDeTwips(100), Label2->y());
    FF->move(Label2->x() - FF->width() - PixelesDeTwips(100), FF->y());
    Label1->move(FF->x() - Label1->width() - PixelesDeTwips(100), Label1->y());
    Command1->move(Label1->x() - Command1->width() - PixelesDeTwips(200), Command1->y());
}

// 7 points at the design width; wider, the letters grow with the columns up to
// 10 points, so that what fits at the design width fits at any width.
void frmRegistroEntrada::FijoLetra(int ancho) {
    QFont f = Grid1->font();
    const double factor = double(TwipsDePixeles(ancho)) / kAnchoDiseno;
    f.setPointSizeF(TwipsDePixeles(ancho) == kAnchoDiseno ? 7.0 : std::clamp(std::floor(7.0 * factor * 4) / 4, 7.0, 10.0));
    Grid1->setFont(f);
}

void frmRegistroEntrada::resizeEvent(QResizeEvent* e) {
    Ventana::resizeEvent(e);
    // The letter first: the grid resized below measures its rows in it.
    FijoLetra(width());
    if (!isMinimized()) {
        AcomodoControles();
        AjustoAnchos();
        Grid1->AcomodoBarras();
    }
}

// ---------------------------------------------------------------- the list

void frmRegistroEntrada::ImagenCelda(int fila, int col, int imagen) { Grid1->SetCellPicture(fila, col, ImageList1(imagen)); }

void frmRegistroEntrada::MontoRecepciones() {
    OcultoCasilla();
    // The marks of the old list go with its rows.
    enlace_->Suelto();
    Grid1->SetRows(1);
    leidas_.clear();
    QVector<FilaRegistro> filas;
    try {
        filas = ListoRecepciones(Funcion, FF->Value(), FFF->Value());
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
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
    }
    leidas_ = std::move(filas);
    if (!leidas_.isEmpty()) Grid1->SetRow(leidas_.size());
    // Only the newest reception can be deleted, while it is incomplete.
    if (!leidas_.isEmpty() && FilaIncompleta(leidas_.front())) {
        Grid1->SetRow(1);
        Grid1->SetCol(ColRecep::Eliminar);
        ImagenCelda(1, ColRecep::Eliminar, 2);
    }
    Grid1->SetRedraw(true);
}

void frmRegistroEntrada::ReleoFila(int fila) {
    if (!Listada(fila)) return;
    FilaRegistro& l = leidas_[fila - 1];
    try {
        l.leida = LeoFilaRecepcion(l.codigo);
    } catch (const ErrorBD&) {
        // Gone meanwhile: the next write of the row names it.
    }
}

frmRegistroEntrada::Escritura frmRegistroEntrada::Escribo(int fila,
                                                          const std::function<void(TablaRecepciones::FilaRecepcion&)>& escritura,
                                                          const std::function<QString(const QString&)>& falla) {
    const qint64 recepcion = Clave(fila);
    if (recepcion == 0) return Escritura::Fallida;
    const int funcion = Funcion;
    enlace_->Enlazo(
        fila, [this, funcion](qint64 r) { return LeoFilaRegistro(funcion, r, FF->Value(), FFF->Value()); },
        // The reprint picture follows the row as stored now.
        [this](int f, const FilaRegistro& ahora) { ImagenCelda(f, ColRecep::Reimprimir, ahora.reimprimir ? 1 : 3); });
    std::optional<TablaRecepciones::FilaRecepcion> escrita;
    try {
        switch (enlace_->Guardo([&](const FilaRegistro& copia) {
            TablaRecepciones::FilaRecepcion l = copia.leida;
            escritura(l);
            escrita = l;
        })) {
        case EnlaceFilas<FilaRegistro>::Guardado: break;
        case EnlaceFilas<FilaRegistro>::Rechazado: return Escritura::Rechazada;
        case EnlaceFilas<FilaRegistro>::Eliminado:
            QuitoFila(recepcion);
            return Escritura::Eliminada;
        }
    } catch (const RecepcionCambiada& e) {
        // No longer in a state that allows it: the row shows the reception as it is now.
        MsgBox(e.Descripcion());
        RefrescoFila(recepcion);
        return Escritura::Fallida;
    } catch (const ErrorBD& e) {
        MsgBox(falla(e.Descripcion()));
        return Escritura::Fallida;
    }
    if (const int f = FilaDe(recepcion); f > 0) leidas_[f - 1].leida = *escrita;
    return Escritura::Hecha;
}

void frmRegistroEntrada::FijoCelda(int fila, int columna, const QString& texto) {
    Grid1->SetTextMatrix(fila, columna, texto);
    if (!Listada(fila)) return;
    FilaRegistro& l = leidas_[fila - 1];
    l.celdas[columna] = texto;
    switch (columna) {
    case ColRecep::NombreProveedor: l.nombreProveedor = texto; break;
    case ColRecep::NombreChofer: l.nombreChofer = texto; break;
    case ColRecep::Placas: l.placas = texto; break;
    case ColRecep::NombreProducto: l.nombreProducto = texto; break;
    case ColRecep::NombreLugar: l.nombreLugar = texto; break;
    default: break;
    }
}

void frmRegistroEntrada::TomoFila(int fila) {
    if (!Listada(fila)) return;
    FilaRegistro& l = leidas_[fila - 1];
    l.reimprimir = l.leida.pesoInicial > 0 && l.leida.pesoFinal > 0;
    enlace_->Tomo(fila);
}

void frmRegistroEntrada::RefrescoFila(qint64 recepcion) {
    std::optional<FilaRegistro> ahora;
    try {
        ahora = LeoFilaRegistro(Funcion, recepcion, FF->Value(), FFF->Value());
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return;
    }
    const int fila = FilaDe(recepcion);
    if (!ahora || fila <= 0) {
        QuitoFila(recepcion);
        return;
    }
    leidas_[fila - 1] = *ahora;
    for (int c = 0; c < ColRecep::kColumnas; ++c) Grid1->SetTextMatrix(fila, c, ahora->celdas[c]);
    ImagenCelda(fila, ColRecep::Reimprimir, ahora->reimprimir ? 1 : 3);
    enlace_->Tomo(fila);
}

void frmRegistroEntrada::QuitoFila(qint64 recepcion) {
    enlace_->Quito(recepcion);
    if (!leidas_.isEmpty() && FilaIncompleta(leidas_.front())) ImagenCelda(1, ColRecep::Eliminar, 2);
}

void frmRegistroEntrada::PintoFila(int fila, qint64 color) {
    Grid1->SetRow(fila);
    for (int c = 0; c < ColRecep::kColumnas; ++c) {
        Grid1->SetCol(c);
        Grid1->SetCellBackColor(color);
    }
}

void frmRegistroEntrada::OcultoCasilla() {
    QuitoMarcaCambio(Casilla);
    Casilla->hide();
}

// ---------------------------------------------------------------- "+"

void frmRegistroEntrada::Command1_Click() {
    OcultoCasilla();
    RecepcionCreada r;
    try {
        r = CreoRecepcion(Funcion);
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return;
    }
    // The delete picture goes to the new reception, the newest.
    if (Grid1->Rows() > 1 && ImageList1.Indice(Grid1->CellPicture(1, ColRecep::Eliminar)) == 2)
        ImagenCelda(1, ColRecep::Eliminar, 3);
    FilaRegistro nueva;
    nueva.celdas = CeldasNuevaRecepcion(r, Hoy());
    nueva.codigo = r.codigo;
    nueva.leida = r.leida;
    Grid1->AgregoFila(nueva.celdas, 1);
    leidas_.prepend(nueva);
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
        case ColRecep::Guia:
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
            Reimpresion(fila);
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
    const BusquedaDeColumna* b = nullptr;
    for (const BusquedaDeColumna& x : kBusquedas)
        if (x.columna == columna) b = &x;
    const FilaRegistro* l = Listada(fila);
    if (!b || !l) return;
    if (b->dato == CampoRecepcion::Lugar) {
        if (l->leida.PesadaSalida() && !l->nombreLugar.isEmpty() && !Sesion.PuedeModificarUbicacion) return;
    } else if (l->leida.PesadaEntrada()) {
        return;
    }
    frmBuscador d(this);
    d.NombreCampoAdic01 = b->adicional ? QString::fromUtf8(b->adicional) : QString();
    d.CampoAdic01.clear();
    d.CodigoAnt = 0;
    d.NombreAnt.clear();
    d.LaBase = b->modulo ? Sesion.RutaBDModulo : Sesion.RutaBDPrincipal;
    d.Qwery = QString::fromUtf8(b->qwery);
    d.Orden = QString::fromUtf8(b->orden);
    d.CampoBusqueda = QString::fromUtf8(b->campo);
    d.CampoIdentificador = QString::fromUtf8(b->lista);
    d.setWindowTitle(QString::fromUtf8(b->titulo));
    d.PermitirAlta(b->alta);
    MostrarModal(d);
    if (d.Codigo < 1) return;
    const qint64 recepcion = Clave(fila);
    const auto e = Escribo(fila, [&](TablaRecepciones::FilaRecepcion& leida) { FijoCampoRecepcion(recepcion, b->dato, d.Codigo, &leida); },
                           Falla);
    if (e != Escritura::Hecha) return;
    FijoCelda(fila, b->columnaCodigo, QString::number(d.Codigo));
    FijoCelda(fila, b->columna, b->dato == CampoRecepcion::Vehiculo ? d.CampoAdic01 : d.Nombre);
    TomoFila(fila);
    Grid1->SetCol(0);
}

void frmRegistroEntrada::ProductoMateria(int fila) {
    const FilaRegistro* l = Listada(fila);
    if (!l || (l->leida.PesadaEntrada() && !Sesion.PuedeCambiarMaterialRecep)) return;
    frmBuscador d(this);
    d.NombreCampoAdic01.clear();
    d.CampoAdic01.clear();
    d.CodigoAnt = 0;
    d.NombreAnt.clear();
    d.Orden = BusquedaRecepcion::OrdenProducto;
    d.LaBase = Sesion.RutaBDPrincipal;
    d.Qwery = Funcion == 1 ? BusquedaRecepcion::QweryMateriaPrima : BusquedaRecepcion::QweryGranel;
    d.CampoBusqueda = BusquedaRecepcion::CampoProducto;
    d.CampoIdentificador = QStringLiteral("Nombre");
    d.setWindowTitle(QStringLiteral("Buscando Producto..."));
    d.PermitirAlta(AltaRapida::Ninguna);
    MostrarModal(d);
    if (d.Codigo <= 0) return;
    const qint64 recepcion = Clave(fila);
    if (Escribo(fila, [&](TablaRecepciones::FilaRecepcion& leida) { CambioMaterial(recepcion, d.Codigo, &leida); }, Falla) !=
        Escritura::Hecha)
        return;
    FijoCelda(fila, ColRecep::Producto, QString::number(d.Codigo));
    FijoCelda(fila, ColRecep::NombreProducto, d.Nombre);
    TomoFila(fila);
    Grid1->SetCol(0);
}

void frmRegistroEntrada::ProductoSacos(int fila) {
    const FilaRegistro* l = Listada(fila);
    if (!l || l->nombreProveedor.isEmpty() || l->nombreChofer.isEmpty() || l->placas.isEmpty()) return;
    const qint64 recepcion = Clave(fila);
    const QString numero = QString::number(l->leida.numero), proveedor = l->nombreProveedor;
    // The reception as stored now decides between the editor and the viewer,
    // and is what the editor's save compares with.
    TablaRecepciones::Recepcion leida;
    QVector<ItemRecepcion> items;
    try {
        const auto ambos = LeoRecepcionConItems(recepcion);
        if (!ambos) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
        leida = ambos->recepcion;
        items = ambos->items;
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return;
    }
    const bool editable = leida.SacosEditables();

    if (editable) {
        frmPedidos ed(this);
        PreparoEditorSacos(ed, QStringLiteral("Seleccione los Sacos Recibidos"), QStringLiteral("Recepción"), numero,
                           QStringLiteral("Proveedor"), proveedor, 2);
        ed.Recepcion = static_cast<std::int32_t>(recepcion);
        AsocioRecepcionLeida(ed, leida, items);
        ed.HagoSuma();
        ed.Grid1->SetCol(0);
        MostrarModal(ed);
        if (!ed.Listo) return;
        // The row (it may have moved while the editor was open) whole, its
        // copy and every cell (units, product, its name or "Varios Items"),
        // by the list's own read of the reception after the save: one state
        // of both files, also when another station saved it meanwhile. Not
        // read, the failure is told and the row stays as listed.
        if (FilaDe(recepcion) <= 0) return;
        RefrescoFila(recepcion);
    } else {
        frmMostrarItems v(this);
        v.setWindowTitle(QStringLiteral("Sacos Recibidos"));
        v.Grid1->SetRows(1);
        MuestroItemsRecepcion(v.Grid1, ImageList1(1), items);
        v.Grid1->SetCol(0);
        MostrarModal(v);
    }
}

// ---------------------------------------------------------------- the in-cell editor

void frmRegistroEntrada::AbroCasilla() {
    const int fila = Grid1->Row();
    const int col = Grid1->Col();
    const FilaRegistro* l = Listada(fila);
    if (!l) return;
    const bool libre = col == ColRecep::PesoExt ? SinPesoExterno(l->leida.pesoExt) : l->leida.guia.trimmed().isEmpty();
    if (l->leida.PesadaSalida() && !libre && !Sesion.PuedeModificarUbicacion) return;
    QuitoMarcaCambio(Casilla);
    Casilla->setGeometry(Grid1->RectCeldaEn(this));
    // The stored value whole, as the cell shows it; read back only when the clerk types.
    Casilla->setText(col == ColRecep::PesoExt ? TextoPesoExterno(l->leida.pesoExt) : l->leida.guia);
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
        // A box the clerk did not type in writes nothing: the stored value
        // stays as it is, whatever its shape.
        if (!Casilla->isModified()) {
            OcultoCasilla();
            return;
        }
        const int fila = Grid1->Row();
        const qint64 recepcion = Clave(fila);
        const QString tecleado = Casilla->text();
        QString texto = tecleado;
        std::function<void(TablaRecepciones::FilaRecepcion&)> escritura;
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
            texto = QString::number(kilos);
            escritura = [recepcion, kilos](TablaRecepciones::FilaRecepcion& l) { FijoPesoExterno(recepcion, kilos, &l); };
        } else if (col == ColRecep::Guia) {
            escritura = [recepcion, texto](TablaRecepciones::FilaRecepcion& l) { FijoGuia(recepcion, texto, &l); };
        } else {
            OcultoCasilla();
            return;
        }
        switch (Escribo(fila, escritura, Falla)) {
        case Escritura::Hecha:
            FijoCelda(fila, col, texto);
            TomoFila(fila);
            OcultoCasilla();
            break;
        case Escritura::Rechazada:
            // Nothing written: the row shows the reception as stored now and
            // the box stays on the same cell with what was typed, so that
            // Enter writes it over the stored row knowingly.
            if (const int nueva = FilaDe(recepcion); nueva > 0) {
                Grid1->SetRow(nueva);
                Grid1->SetCol(col);
                AbroCasilla();
                if (Casilla->isVisible()) {
                    Casilla->setText(tecleado);
                    // Still the clerk's typing: the next Enter writes it.
                    Casilla->setModified(true);
                    // Typed over a cell whose stored value moved: the box carries its mark.
                    if (enlace_->Marcada(col)) MarcoCambioAjeno(Casilla, Grid1->TextMatrix(nueva, col));
                }
            }
            break;
        case Escritura::Eliminada:
        case Escritura::Fallida:
            OcultoCasilla();
            break;
        }
    } else if (KeyAscii == 27) {
        KeyAscii = 0;
        OcultoCasilla();
    }
}

bool frmRegistroEntrada::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Casilla) {
        if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            int codigo = 0;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                codigo = 13;
            else if (k->key() == Qt::Key_Escape)
                codigo = 27;
            else if (k->key() == Qt::Key_Backspace)
                codigo = 8;
            else if (!k->text().isEmpty())
                codigo = k->text().at(0).unicode();
            if (codigo == 0) return Ventana::eventFilter(objeto, evento);  // arrows, Delete...
            Casilla_KeyPress(codigo);
            if (codigo == 0) return true;
        } else if (evento->type() == QEvent::FocusOut) {
            // A message box or another window taking the focus is not the
            // user leaving the box.
            const auto razon = static_cast<QFocusEvent*>(evento)->reason();
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) OcultoCasilla();
        }
    } else if ((objeto == FF || objeto == FFF) && evento->type() == QEvent::FocusIn) {
        OcultoCasilla();
    }
    return Ventana::eventFilter(objeto, evento);
}

void frmRegistroEntrada::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        close();
        return;
    }
    Ventana::keyPressEvent(e);
}

void frmRegistroEntrada::mouseMoveEvent(QMouseEvent* e) {
    OcultoCasilla();
    Ventana::mouseMoveEvent(e);
}

// ---------------------------------------------------------------- weighings

void frmRegistroEntrada::PesoEntrada(int fila) {
    const FilaRegistro* l = Listada(fila);
    if (!l || l->leida.PesadaEntrada()) return;
    if (l->nombreProducto.isEmpty() || l->placas.isEmpty() || l->nombreChofer.isEmpty() || l->nombreProveedor.isEmpty()) return;
    PintoFila(fila, kColorPesando);
    const double peso = TomoPeso(this, *l, 4, QStringLiteral("Entrada de "));
    // White again before the write: a refusal marks the cells that moved.
    PintoFila(fila, kColorBlanco);
    if (peso > 0) {
        const QDateTime momento = Ahora();
        const qint64 recepcion = Clave(fila);
        const auto e = Escribo(fila, [&](TablaRecepciones::FilaRecepcion& leida) { GuardoPesoEntrada(recepcion, peso, momento, &leida); },
                               MensajePesaje::FallaOperacion);
        if (e == Escritura::Eliminada || e == Escritura::Rechazada) return;
        if (e == Escritura::Hecha) {
            FijoCelda(fila, ColRecep::Llegada, HoraMinutos(momento));
            FijoCelda(fila, ColRecep::HoraLlegada, HoraCompleta(momento));
            FijoCelda(fila, ColRecep::EntraKg, NumeroPlano(peso));
            TomoFila(fila);
        }
    }
    ImagenCelda(fila, ColRecep::Reimprimir, 3);
    ImagenCelda(fila, ColRecep::Eliminar, 3);
}

void frmRegistroEntrada::PesoSalida(int fila) {
    const FilaRegistro* l = Listada(fila);
    if (!l || !l->leida.PesadaEntrada() || l->leida.pesoInicial <= 0 || l->leida.PesadaSalida()) return;
    if (l->nombreProducto.isEmpty() || l->placas.isEmpty() || l->nombreChofer.isEmpty() || l->nombreProveedor.isEmpty()) return;
    PintoFila(fila, kColorPesando);
    if (Funcion == 3) {
        PesoSalidaSacos(fila);
        if (fila < Grid1->Rows()) PintoFila(fila, kColorBlanco);
        return;
    }
    const double peso = TomoPeso(this, *l, 5, QStringLiteral("Salida de "));
    // White again before the write: a refusal marks the cells that moved.
    PintoFila(fila, kColorBlanco);
    if (peso <= 0) return;
    const QDateTime momento = Ahora();
    const qint64 recepcion = Clave(fila);
    SalidaRecepcion s;
    // Refused: the ticket would carry what another station changed. Failed:
    // rolled back in both files, the row shows no ticket.
    if (Escribo(fila, [&](TablaRecepciones::FilaRecepcion& leida) { s = CompletoRecepcion(recepcion, peso, momento, &leida); },
                MensajePesaje::FallaOperacion) != Escritura::Hecha)
        return;
    const FilaRegistro& escrita = leidas_[fila - 1];
    leidas_[fila - 1].romana = s.numero;
    FijoCelda(fila, ColRecep::Romana, NumeroTicket(s.numero));
    FijoCelda(fila, ColRecep::Ticket, QString::number(s.ticket));
    FijoCelda(fila, ColRecep::Salida, HoraMinutos(momento));
    FijoCelda(fila, ColRecep::HoraSalida, HoraCompleta(momento));
    FijoCelda(fila, ColRecep::SaleKg, NumeroPlano(peso));
    FijoCelda(fila, ColRecep::Peso, NumeroPlano(escrita.leida.pesoInicial - peso));
    TomoFila(fila);
    ImagenCelda(fila, ColRecep::Reimprimir, 1);
}

void frmRegistroEntrada::PesoSalidaSacos(int fila) {
    const qint64 recepcion = Clave(fila);
    const ResultadoSalidaSacos r = ::PesoSalidaSacos(this, recepcion);
    // Refused (the weighing window told it), the row shows the reception as
    // it is now; weighed, it shows it as the list reads it after the exit:
    // its copy, every cell and the tickets the exit wrote, of one state.
    if (r.cambiada || r.pesada) RefrescoFila(recepcion);
}

// ---------------------------------------------------------------- reprint, deletion, annulment

void frmRegistroEntrada::Reimpresion(int fila) {
    const FilaRegistro* l = Listada(fila);
    if (!l || !l->reimprimir) return;
    // A reception with a ticket of its own prints it; a sacks reception the
    // tickets its exit wrote, one after the other.
    const QVector<qint64> tickets = l->leida.ticket <= 0 && !l->ticketsSalida.isEmpty() ? l->ticketsSalida : QVector<qint64>{l->leida.ticket};
    setEnabled(false);
    for (const qint64 t : tickets) ImprimoTicket(static_cast<std::int32_t>(t));
    setEnabled(true);
}

void frmRegistroEntrada::ImprimoTicket(std::int32_t Ticket) {
    AjustesCorrida a;
    a.plantilla = kEtiquetaTicketRomana;
    const FilaRegistro* l = Listada(Grid1->Row());
    a.titulo = QStringLiteral("Impresión de Ticket de Romana ") + (l && l->romana > 0 ? NumeroTicket(l->romana) : QString());
    ControlReporte* c = anillo_.NuevoControl(a);
    bool preparado = false;
    std::optional<CorridaEnCurso> corrida;
    try {
        corrida.emplace();
        preparado = PreparoTicketRomana(Ticket, corrida->Clave());
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + e.Descripcion());
        return;
    }
    if (!preparado) return;  // the staging told the user
    c->SelectionFormula = QStringLiteral("{UsosMúltiples.Código}={?Código} and {UsosMúltiples.EncabezadoTexto11}='") +
                          kEtiquetaTicketRomana + QLatin1Char('\'') + CondicionCorrida();
    c->ParametrosSeleccion = ParametrosCorrida(corrida->Clave());
    c->ParametrosSeleccion.insert(QStringLiteral("Código"), Ticket);
    const ResultadoReporte r = c->Action(kAccionVistaPrevia);
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) +
               c->ReportFileName);
}

void frmRegistroEntrada::EliminoRecepcion(int fila) {
    const FilaRegistro* l = Listada(fila);
    if (fila != 1 || !l) return;
    // Incomplete: no first weighing or a lookup missing. A reception weighed
    // out has its ticket and stock entry and is never deleted.
    const bool incompleta = !l->leida.PesadaEntrada() || l->nombreLugar.isEmpty() || l->nombreProducto.isEmpty() ||
                            l->placas.isEmpty() || l->nombreChofer.isEmpty() || l->nombreProveedor.isEmpty();
    if (!incompleta || l->leida.PesadaSalida()) return;
    if (!Sesion.PuedeEliminarRecepcion) {
        MsgBox(MensajeRecepcion::SinPermisoEliminar);
        return;
    }
    PintoFila(fila, kColorEliminando);
    const bool si = PreguntaNo(MensajeRecepcion::PreguntaEliminar);
    // White again before the write: a refusal marks the cells that moved.
    PintoFila(fila, kColorBlanco);
    if (!si) return;
    const qint64 recepcion = Clave(fila);
    Eliminacion e = Eliminacion::Hecha;
    if (Escribo(fila, [&](TablaRecepciones::FilaRecepcion& leida) { e = EliminoRecepcionGuardada(recepcion, &leida); },
                MensajePesaje::FallaOperacion) != Escritura::Hecha)
        return;
    if (e == Eliminacion::NoEsUltima) {
        MsgBox(MensajeRecepcion::SoloUltimo);
        return;
    }
    QuitoFila(recepcion);
}

void frmRegistroEntrada::AnuloRecepcion(int fila) {
    const FilaRegistro* l = Listada(fila);
    if (!l) return;
    if (l->leida.anulado) {
        MsgBox(MensajeRecepcion::YaAnulado);
        return;
    }
    if (!PreguntaNo(MensajeRecepcion::PreguntaAnular(l->romana > 0 ? NumeroTicket(l->romana) : QString()))) return;
    const qint64 recepcion = Clave(fila);
    Anulacion a = Anulacion::Hecha;
    if (Escribo(fila, [&](TablaRecepciones::FilaRecepcion& leida) { a = AnuloRecepcionGuardada(recepcion, &leida); },
                MensajePesaje::FallaOperacion) != Escritura::Hecha)
        return;
    // Annulled meanwhile by another station: the copy takes the stored row.
    if (a == Anulacion::YaAnulada) ReleoFila(fila);
    FijoCelda(fila, ColRecep::Estado, MensajeRecepcion::Anulado);
    TomoFila(fila);
    if (a == Anulacion::YaAnulada) MsgBox(MensajeRecepcion::YaAnulado);
}
