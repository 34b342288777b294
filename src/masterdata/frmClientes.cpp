#include "masterdata/frmClientes.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Clientes.h"
#include "masterdata/DisenoMaestros.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/MarcaCambios.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>

#include <algorithm>

namespace {

// Boxes of the record (txtFields) by role.
enum {
    kNombre = 1, kRif = 2, kNit = 3, kDireccion = 5, kNivel = 11, kFormaPago = 12, kDescuento1 = 13, kDescuento3 = 15,
    kVendedor = 16, kZona = 17, kCodCli = 18, kAux01 = 19, kAux10 = 28, kGrupo = 29, kCredito = 30, kNombreReal = 31,
    kFacturasCredito = 32
};
constexpr int kCampos = 32;

ControlDatos* NuevaFuente(QWidget* padre, const char* nombre, const QString& sql) {
    auto* d = new ControlDatos(padre);
    d->setObjectName(QString::fromUtf8(nombre));
    d->SetDatabaseName(Sesion.RutaBDPrincipal);
    d->SetRecordSource(sql);
    d->SetReadOnly(true);
    d->setGeometry(Lugar(0, 9600, 1110, 345));
    d->FueraDeVista();
    return d;
}

ComboEnlazado* NuevoBuscado(QWidget* padre, const char* nombre, ControlDatos* fuente, const QRect& lugar) {
    auto* c = new ComboEnlazado(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->SetRowSource(fuente);
    c->SetListField(QStringLiteral("Nombre"));
    c->setGeometry(lugar);
    c->setEnabled(false);
    return c;
}

// The list of the lookup whose code box is `caja`.
FuentesCliente::Lista ListaDe(int caja) {
    switch (caja) {
    case kVendedor: return FuentesCliente::Lista::Vendedores;
    case kZona: return FuentesCliente::Lista::Zonas;
    case kGrupo: return FuentesCliente::Lista::Grupos;
    default: return FuentesCliente::Lista::FormasPago;
    }
}

}  // namespace

frmClientes::frmClientes(QWidget* parent)
    : VentanaPersona(QStringLiteral("frmClientes"), kCampos, OrigenClientes, QStringLiteral("COD_CLI"), ReferenciaCliente, parent) {
    AplicoEstiloMaestro(this, 10935, 8520);
    setWindowTitle(QStringLiteral(" Gestión de Clientes"));
    Data1->SetDatabaseName(Sesion.RutaBDPrincipal);
    const OrigenDatos todos = OrigenClientes(QString());
    Data1->SetRecordSource(todos.sql, todos.valores);
    Data1->setGeometry(Lugar(0, 9600, 1110, 345));
    Data2 = NuevaFuente(this, "Data2", FuentesCliente::FormasPago);
    Data3 = NuevaFuente(this, "Data3", FuentesCliente::Vendedores);
    Data4 = NuevaFuente(this, "Data4", FuentesCliente::Zonas);
    Data6 = NuevaFuente(this, "Data6", FuentesCliente::Grupos);

    // Outside the tabs.
    // The label as wide as the window's other labels, so its text keeps clear of its frame.
    NuevaEtiqueta(this, QStringLiteral("Label1"), QStringLiteral("Los que contienen:"), Lugar(120, 120, 1695, 285), true);
    BuscarPalabra->setGeometry(Lugar(1860, 120, 2415, 285));
    Etiqueta(11, QStringLiteral(" Listado de clientes definidos"), Lugar(120, 480, 4155, 300), true);
    DBList1->setGeometry(Lugar(120, 780, 4155, 6945));
    NuevaCaja(0, QString(), 0)->setGeometry(Lugar(9480, 120, 1320, 285));
    ColocoBotones(120, 7920);
    // The second tax id is kept but not shown.
    NuevaCaja(kNit, QStringLiteral("Nit"), 15)->hide();
    Etiqueta(kNit, QStringLiteral("Nit:"), Lugar(0, 0, 0, 0))->hide();

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    SSTab->setGeometry(Lugar(4380, 120, 6435, 7680));
    auto* generales = new QWidget;
    auto* ventas = new QWidget;
    auto* otros = new QWidget;
    auto* absorcion = new QWidget;
    SSTab->addTab(generales, QStringLiteral("Generales"));
    SSTab->addTab(ventas, QStringLiteral("en Ventas"));
    SSTab->addTab(otros, QStringLiteral("Otros    "));
    SSTab->addTab(absorcion, QStringLiteral("Absorción"));
    TeclasPestanas(this, SSTab);

    // Tab "Generales".
    struct Fila {
        int caja;
        const char* campo;
        const char* etiqueta;
        int maximo;
    };
    const Fila generalesFilas[] = {
        {kNombre, "Nombre", "Nombre:", 100},
        {kRif, "RIF", "Rif:", 15},
        {4, "Teléfono", "Teléfono:", 50},
        {6, "Email", "Email:", 255},
        {7, "Contacto", "Contacto:", 255},
        {8, "TeléfonoContacto", "Teléfono Contacto:", 50},
        {9, "CargoContacto", "Cargo Contacto:", 50},
        {10, "PagWeb", "Página Web:", 255},
        {kCodCli, "COD_CLI", "COD-CLI:", 10},
    };
    int y = 240;
    for (const Fila& f : generalesFilas) {
        Etiqueta(f.caja, QString::fromUtf8(f.etiqueta), Lugar(120, y, 1695, 255), false, generales);
        CajaEnlazada* c = NuevaCaja(f.caja, QString::fromUtf8(f.campo), f.maximo, generales);
        c->setGeometry(f.caja == kCodCli ? Lugar(3960, y, 2280, 285) : Lugar(1860, y, f.caja == kRif ? 3960 : 4380, 285));
        y += 390;
    }
    Command1 = NuevoBoton(generales, "Command1", QStringLiteral("?"), QStringLiteral("Buscador en SENIAT"));
    Command1->setGeometry(Lugar(5880, 240 + 390, 360, 285));
    Buscar = new CajaBuscar(generales);
    Buscar->setObjectName(QStringLiteral("Buscar"));
    Buscar->setGeometry(Lugar(1860, 240 + 8 * 390, 2040, 285));
    Buscar->AlEnter = [this] { Buscar_Enter(); };
    Check5 = new CasillaEnlazada(QStringLiteral("Inactivo"), generales);
    Check5->setObjectName(QStringLiteral("Check5"));
    Check5->setLayoutDirection(Qt::RightToLeft);
    Check5->setGeometry(Lugar(120, y, 1695, 255));
    y += 390;
    Etiqueta(kDireccion, QStringLiteral("Dirección:"), Lugar(120, y, 1200, 255), false, generales);
    Command17 = NuevoBoton(generales, "Command17", QStringLiteral("*"), QStringLiteral("Ayudante de dirección"));
    Command17->setGeometry(Lugar(1380, y, 360, 285));
    Command17->setEnabled(false);
    NuevaCajaMultilinea(kDireccion, QStringLiteral("Dirección"), generales)->setGeometry(Lugar(1860, y, 4380, 2400));

    // Tab "en Ventas".
    y = 240;
    auto etiquetaVentas = [&](const char* nombre, const char* texto) {
        NuevaEtiqueta(ventas, QString::fromUtf8(nombre), QString::fromUtf8(texto), Lugar(120, y, 1935, 255));
    };
    etiquetaVentas("Label2", "Precio por defecto:");
    Combo1 = new QComboBox(ventas);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(Lugar(2100, y, 4080, 315));
    Combo1->setEnabled(false);
    y += 390;
    // The four looked-up lists, one under the other: label, list, its source.
    struct Buscado {
        const char* etiqueta;
        const char* texto;
        const char* nombre;
        ComboEnlazado** caja;
        ControlDatos* datos;
    };
    for (const Buscado& b : {Buscado{"Label3", "Forma de Pago:", "DBCombo1", &DBCombo1, Data2},
                             Buscado{"Label4", "Vendedor", "DBCombo2", &DBCombo2, Data3},
                             Buscado{"Label5", "Ubicado en la Zona:", "DBCombo3", &DBCombo3, Data4},
                             Buscado{"Label6", "Grupo de Clientes:", "DBCombo4", &DBCombo4, Data6}}) {
        etiquetaVentas(b.etiqueta, b.texto);
        *b.caja = NuevoBuscado(ventas, b.nombre, b.datos, Lugar(2100, y, 4080, 315));
        y += 390;
    }
    etiquetaVentas("Label7", "Contribuyente:");
    Combo2 = NuevoTipoContribuyente(ventas, "Combo2", Lugar(2100, y, 4080, 315));
    y += 450;
    auto* persona = NuevoMarco(ventas, "Frame1", QStringLiteral("Persona"), Lugar(120, y, 2955, 615));
    Option4 = NuevaOpcion(persona, "Option4", QStringLiteral("Natural"), Lugar(120, 270, 1215, 255));
    Option3 = NuevaOpcion(persona, "Option3", QStringLiteral("Jurídica"), Lugar(1500, 270, 1215, 255));
    auto* domicilio = NuevoMarco(ventas, "Frame2", QStringLiteral("Domicilio"), Lugar(3225, y, 2955, 615));
    Option5 = NuevaOpcion(domicilio, "Option5", QStringLiteral("Residente"), Lugar(120, 270, 1335, 255));
    Option6 = NuevaOpcion(domicilio, "Option6", QStringLiteral("No Residente"), Lugar(1500, 270, 1395, 255));
    AgrupoOpciones({persona, domicilio});
    y += 735;
    for (int i = kDescuento1; i <= kDescuento3; ++i) {
        NuevaEtiqueta(ventas, QStringLiteral("Label%1").arg(i - kDescuento1 + 8),
                      QStringLiteral(" Descuento %1:").arg(i - kDescuento1 + 1), Lugar(120, y, 1215, 255));
        CajaEnlazada* c = NuevaCaja(i, QStringLiteral("PorcentDesc0%1").arg(i - kDescuento1 + 1), 5, ventas);
        c->FijarClase(ClaseValor::Porcentaje);
        c->setAlignment(Qt::AlignCenter);
        c->setGeometry(Lugar(1380, y, 840, 285));
        NuevaEtiqueta(ventas, QStringLiteral("Label%1").arg(i - kDescuento1 + 11), QStringLiteral("%"), Lugar(2280, y, 255, 255));
        FiltroCaja(c, FiltroTeclas::Descuento);
        y += 360;
    }
    NuevaEtiqueta(ventas, QStringLiteral("Label14"), QStringLiteral("Crédito:"), Lugar(120, y, 1215, 255));
    CajaEnlazada* credito = NuevaCaja(kCredito, QStringLiteral("MontoLímiteCrédito"), 9, ventas);
    credito->FijarClase(ClaseValor::Dinero);
    credito->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the largest stored amounts whole (99.999.999.999,99).
    credito->setGeometry(Lugar(1380, y, 1860, 285));
    NuevaEtiqueta(ventas, QStringLiteral("Label15"), QStringLiteral("Bs"), Lugar(3300, y, 375, 255));
    y += 390;
    auto casilla = [&](CasillaEnlazada*& c, const char* nombre, const char* texto, const char* campo, int x, int arriba) {
        c = new CasillaEnlazada(QString::fromUtf8(texto), ventas);
        c->setObjectName(QString::fromUtf8(nombre));
        c->SetDataField(QString::fromUtf8(campo));
        c->setGeometry(Lugar(x, arriba, 2415, 255));
        c->setEnabled(false);
    };
    casilla(Check4, "Check4", "Vendedor Único", "BloqueoVendedor", 120, y);
    casilla(Check3, "Check3", "Mayorista", "Mayorista", 3225, y);
    y += 330;
    casilla(Check2, "Check2", "Compra al Costo", "CompraAlCosto", 120, y);
    casilla(Check1, "Check1", "Cliente V.I.P.", "VIP", 3225, y);
    y += 390;
    NuevaEtiqueta(ventas, QStringLiteral("Label16"), QStringLiteral("Cantidad Límite de facturas a Crédito:"),
                  Lugar(120, y, 3255, 255));
    CajaEnlazada* facturas = NuevaCaja(kFacturasCredito, QStringLiteral("CantidadFacturasCredito"), 9, ventas);
    facturas->FijarClase(ClaseValor::Cuenta);
    facturas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the largest stored count whole (9.223.372.036.854.775.807).
    facturas->setGeometry(Lugar(3420, y, 2415, 285));
    // The codes the combos stand for, and the price level.
    for (const auto& [caja, campo] : {std::pair{kNivel, "PrecioPorDefecto"}, std::pair{kFormaPago, "TipoPago"},
                                      std::pair{kVendedor, "Vendedor"}, std::pair{kZona, "Zona"}, std::pair{kGrupo, "Grupo"}}) {
        CajaEnlazada* c = NuevaCaja(caja, QString::fromUtf8(campo), 0, ventas);
        c->FijarClase(ClaseValor::CodigoRegistro);
        c->hide();
    }

    // Tab "Otros    ": hidden from the first activation on; its boxes keep their fields.
    y = 240;
    for (int i = kAux01; i <= kAux10; ++i) {
        const int n = i - kAux01 + 1;
        Etiqueta(i, QStringLiteral("Campo auxiliar %1:").arg(n, 2, 10, QLatin1Char('0')), Lugar(120, y, 1815, 255), false, otros);
        NuevaCaja(i, QStringLiteral("CampoAux%1").arg(n, 2, 10, QLatin1Char('0')), 100, otros)->setGeometry(Lugar(1980, y, 4200, 285));
        y += 360;
    }
    Etiqueta(kNombreReal, QStringLiteral("Nombre Real:"), Lugar(120, y, 1815, 255), false, otros);
    NuevaCaja(kNombreReal, QStringLiteral("NombreReal"), 100, otros)->setGeometry(Lugar(1980, y, 4200, 285));
    y += 420;
    NuevaEtiqueta(otros, QStringLiteral("Label17"), QStringLiteral("Fecha de Cumpleaños:"), Lugar(120, y, 1815, 255));
    FechaCumpleanos = new SelectorFecha(otros);
    FechaCumpleanos->setObjectName(QStringLiteral("FechaCumpleanos"));
    FechaCumpleanos->setGeometry(Lugar(1980, y, 1695, 315));
    y += 390;
    NuevaEtiqueta(otros, QStringLiteral("Label18"), QStringLiteral("Fecha de Registro:"), Lugar(120, y, 1815, 255));
    FechaRegistro = new SelectorFecha(otros);
    FechaRegistro->setObjectName(QStringLiteral("FechaRegistro"));
    FechaRegistro->setGeometry(Lugar(1980, y, 1695, 315));
    for (SelectorFecha* f : {FechaCumpleanos, FechaRegistro}) f->setEnabled(false);

    // The check boxes, then the code box: the code changes once the row is shown.
    for (CasillaEnlazada* c : {Check1, Check2, Check3, Check4, Check5}) {
        if (c == Check5) c->SetDataField(QStringLiteral("Inactivo"));
        c->setEnabled(false);
        c->SetDataSource(Data1);
    }
    EnlazoOpciones(Data1, QStringLiteral("JurídicoNatural"), Option4, Option3, [this] { RotuloDomicilio(); });
    EnlazoOpciones(Data1, QStringLiteral("DomiciliadoResidente"), Option5, Option6);
    EnlazoPosicion(Data1, QStringLiteral("TipoContribuyente"), Combo2);
    EnlazoFecha(Data1, QStringLiteral("FechaCumpleanos"), FechaCumpleanos);
    EnlazoFecha(Data1, QStringLiteral("FechaRegistro"), FechaRegistro);
    EnlazoCodigo();
    // A refused save took the client as stored now: the lists and the price
    // level show again the codes their hidden boxes hold.
    connect(Data1, &ControlDatos::Tomada, this, [this] { MuestroCodigos(); });

    // Key filters and events.
    for (int i : {kNombre, kRif, kCodCli}) FiltroCaja(txtFields[i], FiltroTeclas::Apostrofo);
    connect(qobject_cast<QLineEdit*>(txtFields[0]), &QLineEdit::textChanged, this, [this] { RefrescoRegistro(); });
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int i) { SeleccionoNivel(i); });
    const struct {
        ComboEnlazado* combo;
        ControlDatos* datos;
        int caja;
    } buscados[] = {{DBCombo1, Data2, kFormaPago}, {DBCombo2, Data3, kVendedor}, {DBCombo3, Data4, kZona}, {DBCombo4, Data6, kGrupo}};
    for (const auto& b : buscados) {
        connect(b.combo, &ComboEnlazado::Click, this, [this, b] { EligoBuscado(b.combo, b.datos, b.caja); });
        connect(b.combo, &ComboEnlazado::Change, this, [this, b] { EligoBuscado(b.combo, b.datos, b.caja); });
    }
    connect(Option4, &QRadioButton::toggled, this, [this] { RotuloDomicilio(); });
    for (ComboEnlazado* c : {DBCombo1, DBCombo2, DBCombo3, DBCombo4}) connect(c, &ComboEnlazado::Change, this, [this] { AnchoBuscados(); });

    // The load: the price levels, the first tab, the data sources (the
    // lookups before the clients, whose first row runs the refresh).
    Combo1->addItems(NivelesPrecioCliente());
    Combo1->setCurrentIndex(-1);
    SSTab->setCurrentIndex(0);
    // All five read in one state of the file (a seller, zone or group a
    // client names is in its list).
    for (const std::exception_ptr& falla : ControlDatos::RefrescoJuntos({Data2, Data3, Data4, Data6, Data1}))
        if (falla) Intento([&falla] { std::rethrow_exception(falla); });
    // An empty list leaves the code box as it was: the unbound controls still
    // take the values of "no client".
    if (Data1->RecordCount() < 1) RefrescoRegistro();
}

void frmClientes::SeleccionoNivel(int posicion) {
    if (posicion < 0 || posicion >= Combo1->count()) return;
    Combo1->setCurrentIndex(posicion);
    FijoTexto(kNivel, QString::number(posicion + 1));
}

void frmClientes::EligoBuscado(ComboEnlazado* combo, ControlDatos* datos, int caja) {
    if (combo->Text().isEmpty()) return;
    const int marca = combo->SelectedItem();
    if (marca < 0) return;
    Intento([&] {
        datos->SetBookmark(marca);
        FijoTexto(caja, datos->Fields(QStringLiteral("Código")).toString());
    });
}

void frmClientes::MuestroBuscado(int caja, ControlDatos* datos, const QString& campo, ComboEnlazado* combo, bool hayFilas) {
    const QString codigo = Texto(caja);
    QString nombre;
    int marca = -1;
    if (!codigo.isEmpty() && codigo != QLatin1String("0") && hayFilas) {
        Intento([&] {
            if (datos->FindFirst(QStringLiteral("Código"), Campo(campo))) {
                nombre = datos->Fields(QStringLiteral("Nombre")).toString();
                marca = datos->Bookmark();
            } else {
                nombre = FuentesCliente::FueraDeLista(ListaDe(caja), codigo);
            }
        });
    }
    // Shown, not picked: the code box keeps the stored code (of several
    // rows with that name, the combo stands on the code's own).
    combo->MostrarTexto(nombre, marca);
}

void frmClientes::MuestroCodigos() {
    const struct {
        int caja;
        ControlDatos* datos;
        ComboEnlazado* combo;
    } buscados[] = {{kFormaPago, Data2, DBCombo1}, {kVendedor, Data3, DBCombo2}, {kZona, Data4, DBCombo3}, {kGrupo, Data6, DBCombo4}};
    for (const auto& b : buscados) {
        const QString codigo = Texto(b.caja);
        QString nombre;
        int marca = -1;
        if (!codigo.isEmpty() && codigo != QLatin1String("0"))
            Intento([&] {
                if (b.datos->FindFirst(QStringLiteral("Código"), codigo)) {
                    nombre = b.datos->Fields(QStringLiteral("Nombre")).toString();
                    marca = b.datos->Bookmark();
                } else {
                    nombre = FuentesCliente::FueraDeLista(ListaDe(b.caja), codigo);
                }
            });
        b.combo->MostrarTexto(nombre, marca);
        if (MarcadaCambioAjeno(txtFields[b.caja]))
            MarcoCambioAjeno(b.combo, nombre);
        else
            QuitoMarcaCambio(b.combo);
    }
    AnchoBuscados();
    // A level the clerk picked stays; otherwise the level as stored now.
    if (!Tecleada(kNivel)) MuestroNivel();
    if (MarcadaCambioAjeno(txtFields[kNivel]))
        MarcoCambioAjeno(Combo1, Combo1->currentText());
    else
        QuitoMarcaCambio(Combo1);
}

void frmClientes::AnchoBuscados() {
    int falta = 0;
    for (ComboEnlazado* c : {DBCombo1, DBCombo2, DBCombo3, DBCombo4}) {
        QStyleOptionComboBox opcion;
        opcion.initFrom(c);
        opcion.editable = true;
        opcion.frame = c->hasFrame();
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, c);
        // The edit line's own margins and its cursor.
        const int libre = campo.width() - 6;
        falta = std::max(falta, c->fontMetrics().horizontalAdvance(c->currentText()) - libre);
    }
    if (falta <= 0) return;
    // Within the screen's free width.
    if (const QScreen* pantalla = screen()) {
        const int frame = std::max(0, frameGeometry().width() - width());
        falta = std::min(falta, pantalla->availableGeometry().width() - frame - width());
    }
    if (falta <= 0) return;
    for (ComboEnlazado* c : {DBCombo1, DBCombo2, DBCombo3, DBCombo4}) c->resize(c->width() + falta, c->height());
    SSTab->resize(SSTab->width() + falta, SSTab->height());
    setFixedSize(width() + falta, height());
    // Inside the main window its frame grows with it.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) marco->resize(marco->width() + falta, marco->height());
    // A shown window that now passes the screen's right edge moves left.
    if (const QScreen* pantalla = screen(); pantalla && isVisible() && isWindow()) {
        const int sobra = frameGeometry().right() - pantalla->availableGeometry().right();
        if (sobra > 0) move(x() - sobra, y());
    }
}

void frmClientes::QuitoMarcasCodigos() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBCombo1, DBCombo2, DBCombo3, DBCombo4, Combo1}) QuitoMarcaCambio(w);
}

void frmClientes::RotuloDomicilio() {
    const bool natural = Option4->isChecked();
    Option5->setText(natural ? QStringLiteral("Residente") : QStringLiteral("Domiciliado"));
    Option6->setText(natural ? QStringLiteral("No Residente") : QStringLiteral("No Domiciliado"));
}

void frmClientes::FechasDelCliente() {
    // A client's dates are shown by their bound date boxes (EnlazoFecha).
    if (Data1->RecordCount() > 0) return;
    FechaCumpleanos->SetValue(Hoy());
    FechaRegistro->SetValue(Hoy());
}

void frmClientes::MuestroNivel() {
    // A stored client without a level shows the first one and keeps its
    // field as stored; a value that is none of the five levels shows none.
    const QVariant p = Campo(QStringLiteral("PrecioPorDefecto"));
    if (p.isNull() || p.toString().isEmpty())
        Combo1->setCurrentIndex(0);
    else
        Combo1->setCurrentIndex(PosicionGuardada(p, Combo1->count(), 1));
}

void frmClientes::RefrescoRegistro() {
    const bool hayFilas = Data1->RecordCount() > 0;
    // 1 and 6. The price level. A new client, and a window without clients,
    // take the first ("1" in the invisible box); a stored client shows its own.
    if (!hayFilas || (Data1->EditMode() == dbEditAdd && Texto(kNivel).isEmpty())) {
        FijoTexto(kNivel, QStringLiteral("1"));
        SeleccionoNivel(0);
    } else if (Data1->EditMode() != dbEditAdd) {
        MuestroNivel();
    }
    // 2 to 5. The names of the codes; a code without its row shows nothing.
    MuestroBuscado(kFormaPago, Data2, QStringLiteral("TipoPago"), DBCombo1, hayFilas);
    MuestroBuscado(kVendedor, Data3, QStringLiteral("Vendedor"), DBCombo2, hayFilas);
    MuestroBuscado(kZona, Data4, QStringLiteral("Zona"), DBCombo3, hayFilas);
    MuestroBuscado(kGrupo, Data6, QStringLiteral("Grupo"), DBCombo4, hayFilas);
    AnchoBuscados();
    // 7. Person kind, residence and contributor type.
    if (hayFilas) {
        MuestroOpciones(Campo(QStringLiteral("JurídicoNatural")), Option4, Option3);
        RotuloDomicilio();
        MuestroOpciones(Campo(QStringLiteral("DomiciliadoResidente")), Option5, Option6);
        Combo2->setCurrentIndex(PosicionGuardada(Campo(QStringLiteral("TipoContribuyente")), Combo2->count()));
    }
    // 8. Dates.
    FechasDelCliente();
}

void frmClientes::PrimeraActivacion() {
    PosicionEnPrincipal(1000, 10);
    Edicion.Agregando = false;
    SSTab->setTabVisible(2, false);
    SSTab->setTabVisible(3, false);
    const struct {
        ControlDatos* datos;
        const QString& mensaje;
    } necesarias[] = {{Data2, kSinFormasPago}, {Data3, kSinVendedores}, {Data4, kSinZonas}};
    for (const auto& n : necesarias) {
        if (n.datos->RecordCount() < 1) {
            MsgBox(n.mensaje);
            close();
            return;
        }
    }
    if (Data1->RecordCount() > 0) {
        if (Intento([this] { Data1->MoveFirst(); })) {
            SeleccionoActual();
            RefrescoRegistro();
        }
    } else {
        CmdModificar->setEnabled(false);
    }
}

void frmClientes::EstadoControles(bool navegando) {
    for (QWidget* w : std::initializer_list<QWidget*>{DBList1, BuscarPalabra, Buscar}) w->setEnabled(navegando);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, DBCombo1, DBCombo2, DBCombo3, DBCombo4, Option3, Option4,
                                                      Option5, Option6, Check1, Check2, Check3, Check4, Check5, Command17,
                                                      FechaCumpleanos, FechaRegistro})
        w->setEnabled(!navegando);
    txtFields[0]->setEnabled(false);
}

void frmClientes::cmdAdd_Click() {
    AgregoRegistro(Edicion, kCampos);
    if (!Edicion.Editando()) return;
    EstadoControles(false);
    FechaCumpleanos->SetValue(Hoy());
    FechaRegistro->SetValue(Hoy());
    FijoTexto(kFormaPago, QStringLiteral("1"));
    for (int i = kDescuento1; i <= kDescuento3; ++i) FijoTexto(i, QStringLiteral("0"));
    FijoTexto(kGrupo, QStringLiteral("0"));
    for (ComboEnlazado* c : {DBCombo1, DBCombo2, DBCombo3, DBCombo4}) c->SetText(QString());
    Option3->setChecked(true);
    SeleccionoNivel(0);
    Combo2->setCurrentIndex(0);
    // The first payment form, enabled seller and zone by name.
    const struct {
        ComboEnlazado* combo;
        ControlDatos* datos;
    } primeros[] = {{DBCombo1, Data2}, {DBCombo2, Data3}, {DBCombo3, Data4}};
    for (const auto& p : primeros)
        if (p.datos->RecordCount() > 0) p.combo->SetText(p.datos->Valor(0, QStringLiteral("Nombre")).toString());
    Option4->setChecked(true);
    Option5->setChecked(true);
    for (int i = kNit; i <= 10; ++i) FijoTexto(i, QStringLiteral("-"));
    FijoTexto(kCredito, QStringLiteral("0"));
}


void frmClientes::Cancel_Click() {
    CanceloEdicion(Edicion, kCampos);
    QuitoMarcasCodigos();
    EstadoControles(true);
    // The unbound controls show the client as stored again (the code box
    // may not have changed: a cancelled modification).
    RefrescoRegistro();
}

void frmClientes::cmdUpdate_Click() {
    // Name and RIF without blanks at the ends or doubled inside, before any test.
    for (int i : {kNombre, kRif})
        if (Tecleada(i)) FijoTexto(i, BlancosSimples(Texto(i)));
    if (Texto(kNombre).isEmpty()) {
        MsgBox(kDatosCompletos);
        return;
    }
    for (int i : {kNombre, kRif, kCodCli})
        if (Tecleada(i)) FijoTexto(i, SustituyoApostrofes(Texto(i)));
    if (Edicion.Agregando) {
        if (DBCombo1->Text().isEmpty() || DBCombo2->Text().isEmpty() || DBCombo3->Text().isEmpty()) {
            MsgBox(kClienteIncompleto);
            return;
        }
        QString repetido;
        if (!Intento([&] {
                repetido = DuplicadoCliente({Texto(kNombre), Texto(kRif), Texto(kNit), Texto(kCodCli), Option4->isChecked()});
            }))
            return;
        if (!repetido.isEmpty()) {
            MsgBox(repetido);
            return;
        }
    }
    // A changed client keeps every lookup as stored (a disabled seller, a
    // code no row has): only a new one took the first entries (cmdAdd_Click).
    // Empty boxes the clerk cleared take their placeholder.
    for (int i = kAux01; i <= kAux10; ++i)
        if (Texto(i).trimmed().isEmpty() && Tecleada(i)) FijoTexto(i, QStringLiteral("-"));
    if (Texto(kFacturasCredito).isEmpty() && Tecleada(kFacturasCredito)) FijoTexto(kFacturasCredito, QStringLiteral("0"));
    // The number boxes the clerk typed in, through the box reader: no sign,
    // the plant's format, a range per box. The box then shows the value in
    // the plant's format, which its kind writes back as the number.
    {
        std::vector<std::pair<int, ReglaCaja>> numeros;
        for (int i = kDescuento1; i <= kDescuento3; ++i)
            numeros.push_back({i, ReglaCaja{QStringLiteral("Descuento %1").arg(i - kDescuento1 + 1), 2, 100'00, false, true}});
        numeros.push_back({kCredito, CajaMonto(QStringLiteral("Crédito"))});
        numeros.push_back({kFacturasCredito, ReglaCaja{QStringLiteral("Cantidad Límite de facturas a Crédito"), 0, 999'999'999, false, true}});
        for (const auto& [caja, regla] : numeros) {
            // A box still showing the record's value was not typed into: the stored value stays.
            const auto* enlazada = dynamic_cast<const CajaEnlazada*>(txtFields[caja]);
            if (Texto(caja).isEmpty() || (enlazada && !enlazada->DataChanged())) continue;
            const LecturaCaja l = LeoCaja(Texto(caja), regla);
            if (!l.Ok()) {
                MsgBox(l.mensaje);
                txtFields[caja]->setFocus();
                return;
            }
            FijoTexto(caja, FormatoUnidades(l.valor, regla.decimales));
        }
    }
    // A new client gets every field the window shows; a changed one only the
    // fields the clerk changed (the bound places write those).
    const bool escrito = !Edicion.Agregando || Intento([this] {
        Data1->SetField(QStringLiteral("PrecioPorDefecto"), Combo1->currentIndex() + 1);
        if (Option4->isChecked() || Option3->isChecked())
            Data1->SetField(QStringLiteral("JurídicoNatural"), Option4->isChecked() ? 1 : 0);
        if (Option5->isChecked() || Option6->isChecked())
            Data1->SetField(QStringLiteral("DomiciliadoResidente"), Option5->isChecked() ? 1 : 0);
        Data1->SetField(QStringLiteral("TipoContribuyente"), Combo2->currentIndex());
        Data1->SetField(QStringLiteral("FechaCumpleanos"), TextoDia(FechaCumpleanos->Value()));
        Data1->SetField(QStringLiteral("FechaRegistro"), TextoDia(FechaRegistro->Value()));
    });
    if (!escrito) return;
    GuardoRegistro(Edicion, kCampos);
    const bool guardado = !cmdUpdate->isEnabled();
    if (guardado) QuitoMarcasCodigos();
    TrasGuardar();
    EstadoControles(guardado);
}
