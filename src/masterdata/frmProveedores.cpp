/*
 * The window for suppliers of goods. The constructor lays out the list, the finder and the tabs,
 * and binds each box and option pair to a field of Data1. Any change in the code box runs
 * RefrescoRegistro, which brings the unbound controls in line with the current row. Add, Cancel
 * and Update run an edit through Edicion, and EstadoControles switches the controls between
 * browsing and editing. "Replicar" copies the stored supplier to the service suppliers through
 * Copio. "es Cliente" first tests the copy, then asks for a payment form, a seller and a zone in
 * pick dialogs, and then copies.
 */
#include "masterdata/frmProveedores.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/frmBuscador.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Clientes.h"
#include "masterdata/DisenoMaestros.h"
#include "masterdata/Proveedores.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Indexes into txtFields. The loops depend on kAux01 to kAux05 being 9 to 13 with no gap, and on
// kCuenta (14) and kNombreReal (15) following them.
enum { kNombre = 1, kRif = 2, kNit = 3, kDireccion = 5, kCodProv = 8, kAux01 = 9, kAux05 = 13, kCuenta = 14, kNombreReal = 15 };
constexpr int kCampos = 15;

}  // namespace

frmProveedores::frmProveedores(QWidget* parent)
    : VentanaPersona(QStringLiteral("frmProveedores"), kCampos, OrigenProveedores, QStringLiteral("COD_PROV"), ReferenciaProveedor, parent) {
    AplicoEstiloMaestro(this, 11385, 7620);
    // Only the suppliers of goods are edited here, whatever kind the session holds.
    tabla_ = QStringLiteral("Proveedores");
    setWindowTitle(QStringLiteral("Gestión de Proveedores de Mercancía e Insumos"));
    Data1->SetDatabaseName(Sesion.RutaBDPrincipal);
    // The source is built with no filter word. It is the one the list reads at the refresh that
    // ends the constructor.
    const OrigenDatos todos = OrigenProveedores(QString());
    Data1->SetRecordSource(todos.sql, todos.valores);
    Data1->setGeometry(Lugar(0, 9600, 1110, 345));

    // The label as wide as the window's other labels, so its text keeps clear of its frame.
    NuevaEtiqueta(this, QStringLiteral("Label1"), QStringLiteral("Los que contienen:"), Lugar(120, 120, 1695, 285), true);
    BuscarPalabra->setGeometry(Lugar(1860, 120, 2415, 285));
    // The caption is wider than the list: it takes two lines.
    Etiqueta(11, QStringLiteral(" Listado de proveedores de mercancías e insumos definidos"), Lugar(120, 450, 4155, 420), true)
        ->setWordWrap(true);
    DBList1->setGeometry(Lugar(120, 900, 4155, 6030));
    Command1 = NuevoBoton(this, "Command1", QStringLiteral("&Replicar"),
                          QStringLiteral("Haga click aquí para agregar un registro idéntico en las otras definiciones de proveedores"));
    Command1->setGeometry(Lugar(120, 7080, 975, 300));
    Command2 = NuevoBoton(this, "Command2", QStringLiteral("es Clien&te"),
                          QStringLiteral("Haga click aquí para enviar este proveedor a la lista de clientes"));
    Command2->setGeometry(Lugar(1200, 7080, 975, 300));
    ColocoBotones(2280, 7080);
    // The NIT box exists but stays hidden. Its text still goes to the duplicate test when a
    // supplier is added.
    NuevaCaja(kNit, QStringLiteral("Nit"), 15)->hide();
    Etiqueta(kNit, QStringLiteral("Nit:"), Lugar(0, 0, 0, 0))->hide();

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(Lugar(4380, 120, 6885, 6810));
    auto* general = new QWidget;
    auto* adicionales = new QWidget;
    SSTab1->addTab(general, QStringLiteral("General"));
    SSTab1->addTab(adicionales, QStringLiteral("Adicionales"));
    SSTab1->addTab(new QWidget, QStringLiteral("Absorción"));
    TeclasPestanas(this, SSTab1);

    // Tab "General".
    struct Fila {
        int caja;
        const char* campo;
        const char* etiqueta;
        int maximo;
    };
    const Fila filas[] = {
        {0, "", "Código:", 0},        {kNombre, "Nombre", "Nombre:", 100}, {kRif, "RIF", "Rif:", 15},
        {4, "Teléfono", "Teléfono:", 50}, {6, "Email", "E-mail:", 255},   {7, "Contacto", "Contacto:", 255},
        {kCodProv, "COD_PROV", "COD-PROV:", 10},
    };
    // Each row sits 390 below the one before. The rows run 240, 630, 1020, 1410, 1800, 2190 and
    // 2580, so y is 2970 after the loop.
    int y = 240;
    for (const Fila& f : filas) {
        Etiqueta(f.caja, QString::fromUtf8(f.etiqueta), Lugar(120, y, 1335, 255), false, general);
        CajaEnlazada* c = NuevaCaja(f.caja, QString::fromUtf8(f.campo), f.maximo, general);
        // COD-PROV starts at 3780. This leaves the left part of its row for the finder, which is
        // placed at 1500 and is 2160 wide, so it ends at 3660.
        c->setGeometry(f.caja == kCodProv ? Lugar(3780, y, 2880, 285) : Lugar(1500, y, f.caja == 0 ? 1335 : 5160, 285));
        y += 390;
    }
    Buscar = new CajaBuscar(general);
    Buscar->setObjectName(QStringLiteral("Buscar"));
    // y - 390 is 2580, the COD-PROV row.
    Buscar->setGeometry(Lugar(1500, y - 390, 2160, 285));
    Buscar->AlEnter = [this] { Buscar_Enter(); };
    // The contributor combo is on row 2970. The frames are 450 lower and the address is 735 below
    // the frames.
    NuevaEtiqueta(general, QStringLiteral("Label2"), QStringLiteral("Contribuyente:"), Lugar(120, y, 1335, 255));
    Combo1 = NuevoTipoContribuyente(general, "Combo1", Lugar(1500, y, 2880, 315));
    y += 450;
    auto* persona = NuevoMarco(general, "Frame1", QStringLiteral("Persona"), Lugar(120, y, 3180, 615));
    Option1 = NuevaOpcion(persona, "Option1", QStringLiteral("Natural"), Lugar(120, 270, 1335, 255));
    Option2 = NuevaOpcion(persona, "Option2", QStringLiteral("Jurídica"), Lugar(1620, 270, 1335, 255));
    auto* domicilio = NuevoMarco(general, "Frame2", QStringLiteral("Domicilio"), Lugar(3480, y, 3180, 615));
    Option3 = NuevaOpcion(domicilio, "Option3", QStringLiteral("Domiciliado"), Lugar(120, 270, 1395, 255));
    Option4 = NuevaOpcion(domicilio, "Option4", QStringLiteral("No Domiciliado"), Lugar(1560, 270, 1515, 255));
    AgrupoOpciones({persona, domicilio});
    y += 735;
    Etiqueta(kDireccion, QStringLiteral("Dirección:"), Lugar(120, y, 1335, 255), false, general);
    NuevaCajaMultilinea(kDireccion, QStringLiteral("Dirección"), general)->setGeometry(Lugar(1500, y, 5160, 1800));

    // Tab "Adicionales": hidden from the first activation on; its boxes keep their fields.
    y = 240;
    // n runs from 1 to 5, giving labels "Campo Aux 01" to "05" and fields CampoAux01 to
    // CampoAux05.
    for (int i = kAux01; i <= kAux05; ++i) {
        const int n = i - kAux01 + 1;
        Etiqueta(i, QStringLiteral("Campo Aux 0%1:").arg(n), Lugar(120, y, 1335, 255), false, adicionales);
        NuevaCaja(i, QStringLiteral("CampoAux0%1").arg(n), 100, adicionales)->setGeometry(Lugar(1500, y, 5160, 285));
        y += 390;
    }
    Etiqueta(kCuenta, QStringLiteral("Cuenta:"), Lugar(120, y, 1335, 255), false, adicionales);
    NuevaCaja(kCuenta, QStringLiteral("CuentaContable"), 0, adicionales)->setGeometry(Lugar(1500, y, 5160, 285));
    y += 390;
    Etiqueta(kNombreReal, QStringLiteral("Nombre Real:"), Lugar(120, y, 1335, 255), false, adicionales);
    NuevaCaja(kNombreReal, QStringLiteral("NombreReal"), 100, adicionales)->setGeometry(Lugar(1500, y, 5160, 285));

    // The callback relabels the domicile pair whenever the binding shows a stored person kind.
    EnlazoOpciones(Data1, QStringLiteral("JurídicoNatural"), Option1, Option2, [this] { RotuloDomicilio(); });
    EnlazoOpciones(Data1, QStringLiteral("DomiciliadoResidente"), Option3, Option4);
    EnlazoPosicion(Data1, QStringLiteral("TipoContribuyente"), Combo1);
    EnlazoCodigo();
    // Apostrophes are filtered as they are typed. cmdUpdate_Click also replaces them in these same
    // three boxes before it saves.
    for (int i : {kNombre, kRif, kCodProv}) FiltroCaja(txtFields[i], FiltroTeclas::Apostrofo);
    // A change in the code box means the current record changed, so the unbound controls are
    // refreshed.
    connect(qobject_cast<QLineEdit*>(txtFields[0]), &QLineEdit::textChanged, this, [this] { RefrescoRegistro(); });
    // This relabels the domicile pair while the clerk clicks during an edit, not only on a record
    // change.
    connect(Option1, &QRadioButton::toggled, this, [this] { RotuloDomicilio(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    SSTab1->setCurrentIndex(0);
    // Intento reports by its result whether the action ran without failing. Here that result is
    // not used.
    Intento([this] { Data1->Refresh(); });
}

// "Natural" gives the labels "Residente" and "No Residente". "Jurídica", or no choice at all,
// gives "Domiciliado" and "No Domiciliado".
void frmProveedores::RotuloDomicilio() {
    const bool natural = Option1->isChecked();
    Option3->setText(natural ? QStringLiteral("Residente") : QStringLiteral("Domiciliado"));
    Option4->setText(natural ? QStringLiteral("No Residente") : QStringLiteral("No Domiciliado"));
}

void frmProveedores::RefrescoRegistro() {
    // With no rows there is no record to read, so the controls keep what they show.
    if (Data1->RecordCount() < 1) return;
    MuestroOpciones(Campo(QStringLiteral("JurídicoNatural")), Option1, Option2);
    // The labels are set from the stored person kind before the domicile pair is shown, so both
    // pairs match.
    RotuloDomicilio();
    MuestroOpciones(Campo(QStringLiteral("DomiciliadoResidente")), Option3, Option4);
    // EnlazoPosicion binds this field to Combo1's position. This line shows the stored value again
    // on every record change.
    Combo1->setCurrentIndex(PosicionGuardada(Campo(QStringLiteral("TipoContribuyente")), Combo1->count()));
}

void frmProveedores::PrimeraActivacion() {
    PosicionEnPrincipal(1000, 10);
    Edicion.Agregando = false;
    // Tabs 1 and 2 ("Adicionales" and "Absorción") are hidden. Their boxes stay bound.
    SSTab1->setTabVisible(1, false);
    SSTab1->setTabVisible(2, false);
    if (Data1->RecordCount() > 0) {
        // The first row is selected only if moving to it succeeded.
        if (Intento([this] { Data1->MoveFirst(); })) SeleccionoActual();
    } else {
        // An empty table has nothing to modify.
        CmdModificar->setEnabled(false);
    }
}

void frmProveedores::EstadoControles(bool navegando) {
    // The filter box is closed during an edit too: a filter would read the
    // rows again under the pending edit.
    for (QWidget* w : std::initializer_list<QWidget*>{DBList1, Buscar, BuscarPalabra}) w->setEnabled(navegando);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Option1, Option2, Option3, Option4}) w->setEnabled(!navegando);
    // The code box stays disabled both while browsing and while editing.
    txtFields[0]->setEnabled(false);
}

void frmProveedores::cmdAdd_Click() {
    AgregoRegistro(Edicion, kCampos);
    // If AgregoRegistro did not start an edit, the controls stay as they were.
    if (!Edicion.Editando()) return;
    EstadoControles(false);
    // Defaults for a new supplier: contributor type at position 0 and "Jurídica".
    Combo1->setCurrentIndex(0);
    Option2->setChecked(true);
}

void frmProveedores::Cancel_Click() {
    CanceloEdicion(Edicion, kCampos);
    EstadoControles(true);
}

void frmProveedores::cmdUpdate_Click() {
    // Name and RIF without blanks at the ends or doubled inside, before any test.
    for (int i : {kNombre, kRif})
        if (Tecleada(i)) FijoTexto(i, BlancosSimples(Texto(i)));
    // The test runs after trimming, so a name made only of blanks is refused as well.
    if (Texto(kNombre).isEmpty()) {
        MsgBox(kDatosCompletos);
        return;
    }
    for (int i : {kNombre, kRif, kCodProv})
        if (Tecleada(i)) FijoTexto(i, SustituyoApostrofes(Texto(i)));
    // Duplicates are checked only on an add. If the check itself fails, nothing is saved.
    if (Edicion.Agregando) {
        QString repetido;
        if (!Intento([&] { repetido = DuplicadoProveedor({Texto(kNombre), Texto(kRif), Texto(kNit), Texto(kCodProv)}); })) return;
        if (!repetido.isEmpty()) {
            MsgBox(repetido);
            return;
        }
    }
    // The loop covers fields 9 to 15 except the account (14). A typed box left empty is stored as
    // "-".
    for (int i = kAux01; i <= kNombreReal; ++i)
        if (i != kCuenta && Texto(i).isEmpty() && Tecleada(i)) FijoTexto(i, QStringLiteral("-"));
    // A new supplier gets every field the window shows; a changed one only
    // the fields the clerk changed (the bound places write those).
    const bool escrito = !Edicion.Agregando || Intento([this] {
        if (Option1->isChecked() || Option2->isChecked())
            Data1->SetField(QStringLiteral("JurídicoNatural"), Option1->isChecked() ? 1 : 0);
        if (Option3->isChecked() || Option4->isChecked())
            Data1->SetField(QStringLiteral("DomiciliadoResidente"), Option3->isChecked() ? 1 : 0);
        Data1->SetField(QStringLiteral("TipoContribuyente"), Combo1->currentIndex());
    });
    if (!escrito) return;
    GuardoRegistro(Edicion, kCampos);
    // After GuardoRegistro, a disabled Update button is read as a successful save. It is read
    // before TrasGuardar runs.
    const bool guardado = !cmdUpdate->isEnabled();
    TrasGuardar();
    // A successful save returns to browsing. A failed one keeps the edit controls open.
    EstadoControles(guardado);
}

void frmProveedores::Copio(const QString& pregunta, int destino) {
    // During an add the current row is the new supplier, not yet stored: nothing to copy.
    if (Edicion.Editando() && Edicion.Agregando) return;
    if (!Pregunta(pregunta)) return;
    Intento([&] {
        // The copy takes the stored code of the current row, plus the fields as the window shows
        // them.
        CopioProveedor(Data1->Fields(QStringLiteral("Código")).toLongLong(), static_cast<DestinoCopia>(destino), Mostrado());
    });
}

QVariantMap frmProveedores::Mostrado() const {
    QVariantMap r;
    // One entry for each field name that CamposCopiaProveedor lists, read from Data1's current
    // row.
    for (const QString& c : CamposCopiaProveedor()) r.insert(c, Data1->Fields(c));
    return r;
}

std::int32_t frmProveedores::Elijo(const QString& titulo, const QString& consulta) {
    frmBuscador b(this);
    b.Qwery = consulta;
    b.Orden = BusquedaCopiaCliente::Orden;
    b.CampoIdentificador = QStringLiteral("Nombre");
    b.setWindowTitle(titulo);
    // The code is read only after the modal dialog closes.
    MostrarModal(b);
    return b.Codigo;
}

void frmProveedores::Command1_Click() {
    // Replicating needs a name and a RIF in the boxes, and a current row.
    if (Texto(kNombre).isEmpty() || Texto(kRif).isEmpty() || Data1->RecordCount() < 1) return;
    Copio(kPreguntaReplicar, int(DestinoCopia::ProveedoresServicios));
}

void frmProveedores::Command2_Click() {
    if (Data1->RecordCount() < 1) return;
    // This is the same guard as in Copio: a supplier being added is not stored yet.
    if (Edicion.Editando() && Edicion.Agregando) return;
    if (!Pregunta(kPreguntaEsCliente)) return;
    // The new client passes the client window's rules for a new client: a
    // RIF, NIT or code another client has is refused with its message, and
    // its payment form, seller and zone are asked, as that window asks them.
    qint64 proveedor = 0;
    QString rechazo;
    ResultadoCopia prueba = ResultadoCopia::SinOrigen;
    // The test runs before any pick dialog, so a refusal is shown before the clerk is asked
    // anything.
    if (!Intento([&] {
            proveedor = Data1->Fields(QStringLiteral("Código")).toLongLong();
            prueba = PruebaCopiaCliente(proveedor, &rechazo);
        }))
        return;
    // The message appears only when the test gave a reason. Otherwise nothing is shown and nothing
    // is copied.
    if (prueba != ResultadoCopia::Copiado) {
        if (!rechazo.isEmpty()) MsgBox(rechazo);
        return;
    }
    VentasCliente ventas;
    ventas.formaPago = Elijo(QStringLiteral("Buscando Forma de Pago..."),
                             BusquedaCopiaCliente::QweryFormaPago);
    // Any pick below 1 stops here, before the next dialog, and nothing is copied.
    if (ventas.formaPago <= 0) return;
    ventas.vendedor = Elijo(QStringLiteral("Buscando Vendedor..."),
                            BusquedaCopiaCliente::QweryVendedor);
    if (ventas.vendedor <= 0) return;
    ventas.zona = Elijo(QStringLiteral("Buscando Zona..."), BusquedaCopiaCliente::QweryZona);
    if (ventas.zona <= 0) return;
    // The copy itself can still be refused. In that case the reason in rechazo is shown.
    Intento([&] {
        if (CopioProveedor(proveedor, DestinoCopia::Clientes, Mostrado(), ventas, &rechazo) == ResultadoCopia::Rechazado)
            MsgBox(rechazo);
    });
}
