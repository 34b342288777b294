/*
 * Implements the catalogue window that master-data windows derive from. A hidden data control,
 * Data1, feeds the bound list DBList1 and the bound record boxes. The six buttons hand the Edicion
 * contract to the shared editor functions AgregoRegistro, ModificoRegistro, GuardoRegistro,
 * CanceloEdicion and EliminoRegistro. Derived windows build their boxes with NuevaCaja or
 * NuevaCajaMultilinea and bind the code box last with EnlazoCodigo. Enter in the filter box runs
 * Refrescar, which can hand a source to FiltroLista: the rows are read on a worker under
 * picBuscando and then loaded into Data1. Esc and the close box pass through DejoEdicion while an
 * edit is open.
 */
#include "masterdata/VentanaCatalogo.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/DisenoMaestros.h"
#include "masterdata/EscrituraMaestros.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/TrabajoAparte.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/sqlite/SentenciaVigilada.h"
#include "core/frmBuscador.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>
#include <optional>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

// Builds every control but places none of the list, the filter or the buttons; their geometry
// comes from ColocoBotones and the derived window. n is kept for the editor calls and for the tidy
// loops of cmdUpdate_Click, which visit boxes 1..n.
VentanaCatalogo::VentanaCatalogo(const QString& nombre, int n, const QString& campoLista, QWidget* parent)
    : Ventana(parent), n_(n), campoLista_(campoLista) {
    setObjectName(nombre);
    AplicoEstiloMaestro(this);
    FijarVistaPreviaTeclas(true);

    Data1 = new ControlDatos(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    // It lies below the visible area (its Visible flag is the editor's mark).
    Data1->FueraDeVista();
    // Rows are written through the master tables' rules.
    Data1->SetReglas(ReglasMaestros());
    DBList1 = new ListaEnlazada(this);
    DBList1->setObjectName(QStringLiteral("DBList1"));
    DBList1->setToolTip(QStringLiteral("Haga click para ubicar el registro"));
    DBList1->SetRowSource(Data1);
    DBList1->SetListField(campoLista);
    BuscarPalabra = new CajaBuscar(this);
    BuscarPalabra->setObjectName(QStringLiteral("BuscarPalabra"));
    // Enter in the filter box runs the pure virtual Refrescar; VentanaPersona routes it to
    // FiltroLista.
    BuscarPalabra->AlEnter = [this] { Refrescar(); };
    // Over the list while its rows are read: what is read and since when, and "Cancelar".
    picBuscando = new PanelTrabajo(this, QStringLiteral("picBuscando"), QStringLiteral("lblBuscando"), QStringLiteral("cmdCancelarBusqueda"));
    lblBuscando = picBuscando->Etiqueta();
    cmdCancelarBusqueda = picBuscando->BotonCancelar();

    // The table keeps each button's member pointer, object name, caption and tooltip together. The
    // loop writes each new button through its pointer, so all six members are set before Edicion
    // copies them.
    struct DatosBoton {
        QPushButton** boton;
        const char* nombre;
        const char* texto;
        const char* ayuda;
    };
    const DatosBoton botones[] = {
        {&cmdAdd, "cmdAdd", "A&gregar", "Haga click aquí para agregar un registro nuevo"},
        {&CmdModificar, "CmdModificar", "&Modificar", "Haga click aquí para modificar los datos de este registro"},
        {&cmdDelete, "cmdDelete", "E&liminar", "Haga click aquí para eliminar este registro"},
        {&cmdUpdate, "cmdUpdate", "&Guardar", "Haga click aquí para confirmar la operación"},
        {&Cancel, "Cancel", "&Cancelar", "Haga click aquí para cancelar la operación"},
        {&cmdRefresh, "cmdRefresh", "Cerrar", "Haga click aquí para cerrar el formulario"},
    };
    for (const DatosBoton& b : botones) *b.boton = NuevoBoton(this, b.nombre, b.texto, b.ayuda);
    // The edit state is read from the buttons (cmdUpdate enabled means an edit is open), so Save
    // and Cancel must start disabled to match the browse state.
    cmdUpdate->setEnabled(false);
    Cancel->setEnabled(false);

    // Edicion carries the pointers the shared editor functions drive, so it is filled only after
    // the buttons exist. Its copy of txtFields is refreshed each time a box is built.
    Edicion.Data1 = Data1;
    Edicion.ventana = this;
    Edicion.cmdAdd = cmdAdd;
    Edicion.CmdModificar = CmdModificar;
    Edicion.cmdUpdate = cmdUpdate;
    Edicion.cmdDelete = cmdDelete;
    Edicion.Cancel = Cancel;
    Edicion.cmdRefresh = cmdRefresh;

    // After the window's own steps of an add or a modification (which
    // enable its controls), the focus goes to the record's first box.
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        cmdAdd_Click();
        EnfocoPrimeraCaja(Edicion);
    });
    connect(CmdModificar, &QPushButton::clicked, this, [this] {
        CmdModificar_Click();
        EnfocoPrimeraCaja(Edicion);
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    // A click or a key that moves the list's current entry shows its record.
    connect(DBList1, &ListaEnlazada::Click, this, [this] { DBList1_Click(); });

    // Data-control events.
    connect(Data1, &ControlDatos::Error, this, [](int, const QString& descripcion, int* respuesta) {
        // Each data-control error is shown with the kErrorEventoDatos prefix and answered with
        // vbDataErrContinue.
        MsgBox(kErrorEventoDatos + descripcion);
        *respuesta = vbDataErrContinue;
    });
    connect(Data1, &ControlDatos::Reposition, this, [this] { unsetCursor(); });
    connect(Data1, &ControlDatos::Validate, this, [this](int, int*) { setCursor(Qt::WaitCursor); });
}

VentanaCatalogo::~VentanaCatalogo() {
    // A read still running stops; its thread is joined where it was started.
    CancelarBusqueda();
}

// value() returns nullptr for an index outside txtFields instead of failing.
QString VentanaCatalogo::Texto(int i) const { return TextoCaja(txtFields.value(i)); }

// Writes through whichever editor type the box is. For an index outside txtFields, or for another
// widget type, both casts give null and nothing is written.
void VentanaCatalogo::FijoTexto(int i, const QString& texto) {
    QWidget* c = txtFields.value(i);
    if (auto* l = qobject_cast<QLineEdit*>(c)) l->setText(texto);
    if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->setPlainText(texto);
}

// While adding, every box counts as typed. Otherwise a box that is not an Enlazado also counts as
// typed, and a bound box counts only when its DataChanged reports an edit.
bool VentanaCatalogo::Tecleada(int i) const {
    if (Edicion.Agregando) return true;
    const auto* e = dynamic_cast<const Enlazado*>(txtFields.value(i));
    return !e || e->DataChanged();
}

CajaEnlazada* VentanaCatalogo::NuevaCaja(int i, const QString& campo, int maximo, QWidget* padre) {
    auto* c = new CajaEnlazada(padre ? padre : this);
    c->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
    if (maximo > 0) c->FijarLimite(maximo);
    c->SetDataField(campo);
    if (i > 0) c->SetDataSource(Data1);
    c->setEnabled(false);
    if (txtFields.size() <= i) txtFields.resize(i + 1);
    txtFields[i] = c;
    // Edicion holds its own copy of the vector, so the copy is renewed after every change to
    // txtFields.
    Edicion.txtFields = txtFields;
    return c;
}

// Unlike NuevaCaja, binds at once even at index 0 and sets no length limit. Tab moves the focus
// instead of typing a tab.
CajaEnlazadaMultilinea* VentanaCatalogo::NuevaCajaMultilinea(int i, const QString& campo, QWidget* padre) {
    auto* c = new CajaEnlazadaMultilinea(padre ? padre : this);
    c->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
    c->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c->setTabChangesFocus(true);
    c->SetDataField(campo);
    c->SetDataSource(Data1);
    c->setEnabled(false);
    if (txtFields.size() <= i) txtFields.resize(i + 1);
    txtFields[i] = c;
    Edicion.txtFields = txtFields;
    return c;
}

// Binds box 0 only when it is a CajaEnlazada, but always renews Edicion's copy of txtFields.
void VentanaCatalogo::EnlazoCodigo(const QString& campo) {
    if (auto* c = dynamic_cast<CajaEnlazada*>(txtFields.value(0))) {
        c->SetDataField(campo);
        c->SetDataSource(Data1);
    }
    Edicion.txtFields = txtFields;
}

// lblLabels is keyed by index, so a second label with the same index replaces the stored entry.
QLabel* VentanaCatalogo::Etiqueta(int i, const QString& texto, const QRect& lugar, bool conBorde, QWidget* padre) {
    QLabel* l = NuevaEtiqueta(padre ? padre : this, QStringLiteral("lblLabels(%1)").arg(i), texto, lugar, conBorde);
    lblLabels.insert(i, l);
    // The heading spans the filter box's place: the box stays above every
    // label, so a click in it reaches it.
    BuscarPalabra->raise();
    return l;
}

// Each button is 975 wide and the step is 1080, which leaves 105 between buttons. Starting from
// izquierda 120, the buttons begin at 120, 1200, 2280, 3360, 4440 and 5520.
void VentanaCatalogo::ColocoBotones(int izquierda, int arriba) {
    int x = izquierda;
    for (QPushButton* b : {cmdAdd, CmdModificar, cmdDelete, cmdUpdate, Cancel, cmdRefresh}) {
        b->setGeometry(Lugar(x, arriba, 975, 300));
        x += 1080;
    }
}

// Catches and shows only ErrorDatos and ErrorBD; any other exception reaches the caller. Returns
// true only when paso ran to its end.
bool VentanaCatalogo::Intento(const std::function<void()>& paso) {
    try {
        paso();
        return true;
    } catch (const ErrorDatos& e) {
        MsgBox(kErrorEventoDatos + e.Descripcion());
    } catch (const ErrorBD& e) {
        MsgBox(kErrorEventoDatos + e.Descripcion());
    }
    return false;
}

// Does nothing unless the window sits in an MDI subwindow. The position is given in twips and
// converted to pixels. Changing the window flags hides the frame, which is why show is called
// again.
void VentanaCatalogo::PosicionEnPrincipal(int izquierda, int arriba) {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Fixed border without a control box, as the window was designed.
        marco->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        marco->move(PixelesDeTwips(izquierda), PixelesDeTwips(arriba));
        marco->show();
    }
}

// Skipped when there is neither a current row nor an edit under way. A failed read, or a null
// field, leaves the list's text as it was.
void VentanaCatalogo::SeleccionoActual() {
    if (!Data1->HayActual() && Data1->EditMode() == dbEditNone) return;
    QVariant texto;
    if (!Intento([&] { texto = Data1->Fields(campoLista_); })) return;
    if (!texto.isNull()) DBList1->SetText(texto.toString());
}

// Makes the first row current and selects it in the list. With no rows, Modificar is disabled
// because there is nothing to modify.
void VentanaCatalogo::PrimeraActivacion() {
    PosicionEnPrincipal(10, 10);
    Edicion.Agregando = false;
    if (Data1->RecordCount() > 0) {
        if (Intento([this] { Data1->MoveFirst(); })) SeleccionoActual();
    } else {
        CmdModificar->setEnabled(false);
    }
}

// Disabling the key box, the list and the filter keeps the current row from changing under the
// edit. Cancel_Click and a stored save enable the list and the filter again.
void VentanaCatalogo::ComienzoEdicion() {
    txtFields[0]->setEnabled(false);
    DBList1->setEnabled(false);
    BuscarPalabra->setEnabled(false);
}

// Editando() is checked after the editor call because the editor may not open an edit.
void VentanaCatalogo::cmdAdd_Click() {
    AgregoRegistro(Edicion, n_);
    if (Edicion.Editando()) ComienzoEdicion();
}

void VentanaCatalogo::CmdModificar_Click() {
    ModificoRegistro(Edicion, n_);
    if (Edicion.Editando()) ComienzoEdicion();
}

// The list and the filter are enabled again whatever CanceloEdicion did.
void VentanaCatalogo::Cancel_Click() {
    CanceloEdicion(Edicion, n_);
    DBList1->setEnabled(true);
    BuscarPalabra->setEnabled(true);
}

void VentanaCatalogo::cmdUpdate_Click() {
    // Names and identities without blanks at the ends or doubled inside.
    for (int i = 1; i <= n_; ++i)
        if (const auto* e = dynamic_cast<const Enlazado*>(txtFields.value(i)); e && CampoDeNombre(e->DataField()) && Tecleada(i))
            FijoTexto(i, BlancosSimples(Texto(i)));
    // The first record box is required. When it is empty, the save stops before anything is
    // uppercased or written.
    if (Texto(1).isEmpty()) {
        MsgBox(kDatosCompletos);
        return;
    }
    // Only typed boxes are uppercased. For example, " juan  pérez " typed in a name field becomes
    // "JUAN PÉREZ" after both loops.
    for (int i = 1; i <= n_; ++i)
        if (Tecleada(i)) FijoTexto(i, Texto(i).toUpper());
    GuardoRegistro(Edicion, n_);
    // GuardoRegistro reports its result only through the buttons. If cmdUpdate is still enabled,
    // the save was refused, the edit stays open, and the list and the filter stay disabled.
    const bool guardado = !cmdUpdate->isEnabled();
    DBList1->setEnabled(guardado);
    BuscarPalabra->setEnabled(guardado);
    TrasGuardar();
}

// The list is refilled after every save attempt. Only after a stored save does the row given by
// LastModified (negative when there is none) become current and selected.
void VentanaCatalogo::TrasGuardar() {
    txtFields[0]->setEnabled(false);
    DBList1->ReFill();
    if (cmdUpdate->isEnabled()) return;
    if (Data1->LastModified() >= 0 && Intento([this] { Data1->SetBookmark(Data1->LastModified()); })) SeleccionoActual();
}

// With no TablaReferida the answer is empty, which lets the deletion go ahead.
QString VentanaCatalogo::ReferenciaDe(qint64 codigo) const {
    const QString tabla = TablaReferida();
    return tabla.isEmpty() ? QString() : ReferenciaCatalogo(tabla, codigo);
}

// The reference check runs only when there is a current row. A failed lookup stops the delete, and
// a non-empty message blocks it. With no rows, EliminoRegistro still runs.
void VentanaCatalogo::cmdDelete_Click() {
    if (Data1->RecordCount() > 0 && Data1->HayActual()) {
        QString referencia;
        if (!Intento([&] { referencia = ReferenciaDe(Campo(QStringLiteral("Código")).toLongLong()); })) return;
        if (!referencia.isEmpty()) {
            MsgBox(referencia);
            return;
        }
    }
    EliminoRegistro(Edicion);
    DBList1->ReFill();
}

// "Cerrar" goes through close(), so closeEvent's guards apply.
void VentanaCatalogo::cmdRefresh_Click() { close(); }

// SelectedItem is used as a bookmark of Data1; a negative value means no selection and is ignored.
void VentanaCatalogo::DBList1_Click() {
    if (Data1->RecordCount() < 1) return;
    const int marca = DBList1->SelectedItem();
    if (marca < 0) return;
    Intento([&] { Data1->SetBookmark(marca); });
}

// Returning true consumes the key. F1 and Esc are taken only without Shift, Ctrl or Alt; every
// other key passes on.
bool VentanaCatalogo::TeclaPrevia(QKeyEvent* e) {
    // While the list is read, Esc stops it and nothing else is taken.
    if (Buscando()) {
        if (e->key() == Qt::Key_Escape) CancelarBusqueda();
        return e->key() == Qt::Key_Escape;
    }
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    if (e->key() == Qt::Key_F1) {
        MuestroAyuda(HelpContextID);
        return true;
    }
    // Esc presses "Cerrar"; while an edit is open it first asks whether to leave it.
    if (e->key() == Qt::Key_Escape) {
        CierroConEscape();
        return true;
    }
    return false;
}

// An Esc that reaches the window itself takes the same path as in the preview. Accepting it keeps
// it away from the base handler.
void VentanaCatalogo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        CierroConEscape();
        return;
    }
    Ventana::keyPressEvent(e);
}

// When Cerrar is enabled it is pressed directly. Otherwise it is pressed only during an edit, once
// the clerk agrees to drop the edit and Cerrar becomes enabled again.
void VentanaCatalogo::CierroConEscape() {
    if (cmdRefresh->isEnabled()) {
        cmdRefresh->click();
        return;
    }
    if (cmdUpdate->isEnabled() && DejoEdicion() && cmdRefresh->isEnabled()) cmdRefresh->click();
}

// Returns true only if cmdUpdate is disabled after Cancel_Click, that is, only if the editor
// really closed the edit.
bool VentanaCatalogo::DejoEdicion() {
    if (!cmdUpdate->isEnabled()) return true;
    // The default answer keeps the edit and what was typed.
    if (!PreguntaNo(kPreguntaDejoEdicion)) return false;
    Cancel_Click();
    return !cmdUpdate->isEnabled();
}

void VentanaCatalogo::closeEvent(QCloseEvent* e) {
    // Closed while the list is read: the read stops, and the window stays
    // until it ended (closed again then, it closes).
    if (picBuscando->NiegoCierre(e)) return;
    // Clears the wait cursor that Validate may have left.
    unsetCursor();
    // An edit open closes only once the clerk agrees to leave it unsaved.
    if (cmdUpdate->isEnabled() && !DejoEdicion()) {
        e->ignore();
        return;
    }
    Ventana::closeEvent(e);
}

void VentanaCatalogo::FiltroLista(const std::function<OrigenDatos(const QString&)>& origen) {
    // A second filter started while one is still reading is ignored.
    if (Buscando()) return;
    std::optional<OrigenDatos> o;
    // If building the source fails, the list stays as it was and the focus returns to the filter
    // box.
    if (!Intento([&] { o = origen(BuscarPalabra->text()); }) || !o) {
        BuscarPalabra->Enfocar();
        return;
    }
    // The rows are read apart on a connection of their own, under the stop
    // ("Cancelar", Esc) and the bound of the database tool's statements: the
    // accent-blind match costs the length of each stored text, and runs in
    // the one statement that reads them (Busqueda::Recorro).
    // Stopped, the list stays as it was.
    const QString ruta = Data1->DatabaseName();
    // limite bounds the rows kept. When it is 0 or below, neither the row bound nor the byte bound
    // applies.
    const int limite = Data1->LimiteFilas();
    QVector<QVector<QVariant>> filas;
    bool hayMas = false;
    picBuscando->setGeometry(DBList1->geometry());
    ControlSentencia control;
    std::exception_ptr falla;
    // Cota is thrown from the row callback to leave Recorro once a bound is reached. It is caught
    // inside the worker and only sets hayMas, so the rows read so far are kept.
    struct Cota {};
    const QList<QWidget*> esperan{BuscarPalabra, DBList1, cmdAdd, CmdModificar, cmdDelete, cmdRefresh};
    const bool sigue = picBuscando->Corro(QStringLiteral("Buscando"), esperan, control, [&](ControlSentencia& c) {
        LeoVigilado(ruta, c, [&](QSqlDatabase& db) {
            qint64 bytes = 0;
            // n is the column count of the first row and is reused for every later row. Each value
            // is copied into a plain QVariant row.
            int n = -1;
            try {
                Busqueda::Recorro(db, o->tramos, [&](const FilaSQL& f) {
                    // The bounds are checked before a row is kept. With limite 500, the 501st row
                    // throws Cota, leaving 500 rows and hayMas true. The kMegasFilasLeidas
                    // megabyte bound can stop the read sooner when rows are large.
                    if (limite > 0 && (filas.size() >= limite || bytes >= kMegasFilasLeidas * 1024 * 1024)) throw Cota{};
                    if (n < 0) n = f.record().count();
                    QVector<QVariant> fila;
                    fila.reserve(n);
                    for (int i = 0; i < n; ++i) fila.push_back(f.value(i));
                    bytes += BytesFila(fila);
                    filas.push_back(std::move(fila));
                });
            } catch (const Cota&) {
                hayMas = true;
            }
        });
    }, falla);
    // When Corro returns false, the method returns at once and touches neither the list nor the
    // focus.
    if (!sigue) return;
    if (falla) {
        // The stop reason decides the message: a timeout gets its own message, a cancel is silent,
        // and any other failure is rethrown inside Intento to show its text.
        if (control.Motivo() == Detencion::Tiempo)
            MsgBox(kBusquedaDetenidaPorTiempo);
        else if (control.Motivo() != Detencion::Cancelada)
            Intento([&] { std::rethrow_exception(falla); });
        BuscarPalabra->Enfocar();
        return;
    }
    // Data1 is changed only after a read that finished, so a stopped read leaves it as it was.
    Intento([&] {
        Data1->SetRecordSource(o->sql, o->valores);
        // A saved row stays listed, whole, when the filter no longer takes it.
        const OrigenDatos todas = origen(QString());
        Data1->SetOrigenFila(todas.sql, todas.valores);
        // hayMas tells Data1 that more rows existed beyond the bound.
        Data1->CargarFilas(std::move(filas), hayMas);
    });
    BuscarPalabra->Enfocar();
}

void VentanaCatalogo::CancelarBusqueda() { picBuscando->Cancelar(); }

// The search starts from the first row. With no rows nothing is searched and only the focus
// returns. FindFirst's result chooses between selecting the row and showing the not-found message.
void VentanaCatalogo::BuscoPorCodigo(CajaBuscar* buscar, const QString& campo) {
    if (Data1->RecordCount() > 0) {
        bool hallado = false;
        Intento([&] {
            Data1->MoveFirst();
            hallado = Data1->FindFirst(campo, buscar->text());
        });
        if (hallado)
            SeleccionoActual();
        else
            MsgBox(kNoEncontrado);
    }
    buscar->Enfocar();
}

// With no current row and no edit, the answer is empty. An ErrorDatos also gives an empty
// QVariant, while an ErrorBD still reaches the caller.
QVariant VentanaCatalogo::Campo(const QString& campo) const {
    if (!Data1->HayActual() && Data1->EditMode() == dbEditNone) return {};
    try {
        return Data1->Fields(campo);
    } catch (const ErrorDatos&) {
        return {};
    }
}
