#include "admin/frmAdministradorBaseDeDatos.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmDataGrid.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/TrabajoAparte.h"
#include "platform/numeros/Numeros.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

constexpr int kContextoAyuda = 0;
// The rows of a table the tool reads when it opens it in the viewer (which
// reads the table's rows itself, page by page): a page's worth.
constexpr int kFilasTablaLeidas = 256;

// The window: 15120 x 8940 twips.
constexpr int kAncho = 1008;
constexpr int kAlto = 596;

const QString kRaiz = QStringLiteral("*");
const QString kTablas = QStringLiteral("B");
const QString kConsultas = QStringLiteral("C");
const QString kModulos = QStringLiteral("D");

// The generic error message, with the engine's number and description.
QString TextoError(const ErrorBD& e) {
    return QStringLiteral("Disculpe. Se ha encontrado un error intentando realizar la operación.") + QChar(13) +
           QStringLiteral("Numero de error: ") + QString::number(e.Numero()) + QChar(13) + QStringLiteral("Descripción: ") +
           DescripcionMotor(e.Descripcion(), e.Numero());
}

QString TextoError(const ErrorDatos& e) { return TextoError(ErrorBD(e.Descripcion(), e.Numero())); }

// A time in words, for the warning before a long statement.
QString Duracion(int segundos) {
    if (segundos <= 1) return QStringLiteral("1 segundo");
    if (segundos < 60) return QStringLiteral("%1 segundos").arg(segundos);
    const int minutos = (segundos + 59) / 60;
    return minutos == 1 ? QStringLiteral("1 minuto") : QStringLiteral("%1 minutos").arg(minutos);
}

}  // namespace

frmAdministradorBaseDeDatos::frmAdministradorBaseDeDatos(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmAdministradorBaseDeDatos"));
    setWindowTitle(QStringLiteral(" Gestión de Base de Datos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kAncho, kAlto);

    ImageList1 = ListaImagenes({Figura::Servidor, Figura::Ventanas, Figura::TablaLista, Figura::VentanaSQL, Figura::Rejilla});

    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setFixedWidth(300);

    Command1 = BotonImagen(this, QStringLiteral("Command1"), Figura::Disquete, QStringLiteral("Guardar"));
    Command2 = BotonImagen(this, QStringLiteral("Command2"), Figura::Rejilla, QStringLiteral("Abrir"));
    Command3 = BotonImagen(this, QStringLiteral("Command3"), Figura::TablaMas, QStringLiteral("Agregar Consulta"));
    Command6 = BotonImagen(this, QStringLiteral("Command6"), Figura::CruzRoja, QStringLiteral("Eliminar Consulta"));
    QUERY = new QLineEdit(this);
    QUERY->setObjectName(QStringLiteral("QUERY"));
    Command7 = new QPushButton(this);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFixedSize(18, QUERY->sizeHint().height());
    Command7->setAutoDefault(false);
    Command7->setToolTip(QStringLiteral("Ejecutar la instrucción"));
    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control, as in every box.
    Texto->setTabChangesFocus(true);
    Data1 = new ControlDatos(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->SetReadOnly(true);
    // A saved query may have no end: the rows held are bounded.
    Data1->FijarLimiteFilas(kFilasMaximasLeidas);

    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command3, Command6}) barra->addWidget(b);
    barra->addWidget(QUERY, 1);
    barra->addWidget(Command7);
    barra->addWidget(Data1);
    auto* derecha = new QVBoxLayout;
    derecha->addLayout(barra);
    derecha->addWidget(Texto, 1);
    auto* todo = new QHBoxLayout(this);
    todo->addWidget(TreeView);
    todo->addLayout(derecha, 1);

    // The add panel, over the middle of the window.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setAutoFillBackground(true);
    Label1 = new QLabel(QStringLiteral("Nombre"), Picture1);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command5 = new QPushButton(QStringLiteral("Aceptar"), Picture1);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setAutoDefault(false);
    Command4 = new QPushButton(QStringLiteral("Cancelar"), Picture1);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setAutoDefault(false);
    auto* panel = new QGridLayout(Picture1);
    panel->addWidget(Label1, 0, 0);
    panel->addWidget(Text1, 0, 1, 1, 2);
    panel->addWidget(Command5, 1, 1);
    panel->addWidget(Command4, 1, 2);
    Picture1->resize(360, Picture1->sizeHint().height());
    Picture1->move((kAncho - Picture1->width()) / 2, (kAlto - Picture1->height()) / 2);
    Picture1->hide();

    // The work panel, over the middle of the window while something runs.
    Picture2 = new PanelTrabajo(this, QStringLiteral("Picture2"), QStringLiteral("lblTrabajo"), QStringLiteral("cmdCancelar"), Qt::AlignRight);
    Picture2->setFrameShape(QFrame::Panel);
    Picture2->setFrameShadow(QFrame::Raised);
    lblTrabajo = Picture2->Etiqueta();
    cmdCancelar = Picture2->BotonCancelar();
    Picture2->resize(480, 96);
    Picture2->move((kAncho - Picture2->width()) / 2, (kAlto - Picture2->height()) / 2);

    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TreeView_NodeClick(n); });
    // A node reached with the keys is chosen as a clicked one is, so the
    // buttons act on the node shown selected however it was reached.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
        if (n && teclaArbol_) TreeView_NodeClick(n);
    });
    TreeView->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    FijarVistaPreviaTeclas(true);
}

void frmAdministradorBaseDeDatos::PrimeraActivacion() {
    // Data1 reads the file administered.
    Data1->SetDatabaseName(LaBD);
    MontoArbol();
    if (TreeView->topLevelItemCount() > 0) TreeView->topLevelItem(0)->setExpanded(true);
}

bool frmAdministradorBaseDeDatos::TeclaPrevia(QKeyEvent* e) {
    const bool sinModificadores = !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (e->key() == Qt::Key_F1 && sinModificadores) {
        MuestroAyuda(kContextoAyuda);
        return true;
    }
    return false;
}

bool frmAdministradorBaseDeDatos::eventFilter(QObject* objeto, QEvent* evento) {
    // A key pressed in the tree, until it is released: the node it moves to
    // is chosen (not one the tree makes current by itself, as on a refill).
    if (objeto == TreeView) {
        if (evento->type() == QEvent::KeyPress)
            teclaArbol_ = true;
        else if (evento->type() == QEvent::KeyRelease || evento->type() == QEvent::FocusOut)
            teclaArbol_ = false;
    }
    // Enter and Esc are the window's own, seen once where the key is first
    // delivered (its focus widget), also while the window is a child of the
    // main window.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        auto* w = static_cast<QWidget*>(objeto);
        QWidget* foco = focusWidget();
        if ((w == this || isAncestorOf(w)) && w == (foco ? foco : static_cast<QWidget*>(this)) && TeclaPropia(static_cast<QKeyEvent*>(evento)))
            return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

bool frmAdministradorBaseDeDatos::TeclaPropia(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    // While something runs, Esc stops it and the other keys do nothing of the window's.
    if (Trabajando()) {
        if (e->key() == Qt::Key_Escape) Cancelar();
        return e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    }
    const bool intro = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (Picture1->isVisible()) {
        // The panel's accept button is also the window's cancel button: Esc accepts.
        if (e->key() == Qt::Key_Escape || (intro && focusWidget() == Text1)) {
            Command5_Click();
            return true;
        }
    }
    // Enter in the statement box runs it, as its button does.
    if (intro && focusWidget() == QUERY) {
        Command7_Click();
        return true;
    }
    return false;
}

QTreeWidgetItem* frmAdministradorBaseDeDatos::Agrego(QTreeWidgetItem* padre, const QString& clave, const QString& texto,
                                                     int imagen) {
    auto* n = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TreeView);
    n->setText(0, texto);
    n->setData(0, Qt::UserRole, clave);
    n->setData(0, Qt::UserRole + 1, imagen);
    n->setIcon(0, QIcon(ImageList1(imagen)));
    return n;
}

QTreeWidgetItem* frmAdministradorBaseDeDatos::Nodo(const QString& clave) const {
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave) return *it;
    return nullptr;
}

void frmAdministradorBaseDeDatos::MontoArbol() {
    TreeView->clear();
    QTreeWidgetItem* raiz = Agrego(nullptr, kRaiz, LaBD, 1);
    ObjetosBase objetos;
    try {
        objetos = LeoObjetos(LaBD);
    } catch (const ErrorBD& e) {
        // The root alone: the file could not be read.
        MsgBox(TextoError(e));
        return;
    }
    QTreeWidgetItem* tablas = Agrego(raiz, kTablas, QStringLiteral("Tablas"), 2);
    for (const ObjetoBase& t : objetos.tablas) Agrego(tablas, t.clave, t.nombre, 3);
    QTreeWidgetItem* consultas = Agrego(raiz, kConsultas, QStringLiteral("Consultas"), 4);
    for (const ObjetoBase& c : objetos.consultas) Agrego(consultas, c.clave, c.nombre, 5);
    MontoSubrutinas(objetos.modulos);
}

void frmAdministradorBaseDeDatos::MontoSubrutinas(const QVector<ObjetoBase>& modulos) {
    if (modulos.isEmpty()) return;
    QTreeWidgetItem* grupo = Agrego(TreeView->topLevelItem(0), kModulos, QStringLiteral("Subrutinas"), 2);
    for (const ObjetoBase& m : modulos) Agrego(grupo, m.clave, m.nombre, 5);
}

void frmAdministradorBaseDeDatos::ExpandoRaizYConsultas() {
    if (TreeView->topLevelItemCount() > 0) TreeView->topLevelItem(0)->setExpanded(true);
    if (QTreeWidgetItem* c = Nodo(kConsultas)) c->setExpanded(true);
}

bool frmAdministradorBaseDeDatos::ConsultaSeleccionada() const {
    return LaClave.size() > 1 && LaClave.startsWith(kConsultas) && !LaConsulta.isEmpty();
}

bool frmAdministradorBaseDeDatos::TablaSeleccionada() const {
    return LaClave.size() > 1 && LaClave.startsWith(kTablas) && !LaTabla.isEmpty();
}

void frmAdministradorBaseDeDatos::TreeView_NodeClick(QTreeWidgetItem* nodo) {
    LaTabla.clear();
    LaConsulta.clear();
    LaClave.clear();
    if (!nodo) return;
    const QString clave = nodo->data(0, Qt::UserRole).toString();
    if (clave.size() < 2) {
        Texto->clear();
        return;
    }
    if (clave.startsWith(kTablas)) {
        Texto->clear();
        LaTabla = nodo->text(0);
        LaClave = clave;
    } else if (clave.startsWith(kConsultas)) {
        try {
            // The text of the query the node names, so that the box and the
            // query a save replaces are always the same one.
            Texto->setPlainText(TextoConsulta(LaBD, nodo->text(0)));
            LaConsulta = nodo->text(0);
            LaClave = clave;
        } catch (const ErrorBD& e) {
            Texto->setPlainText(TextoVisible(TextoError(e) + QChar(13)));
        }
    }
}

void frmAdministradorBaseDeDatos::Command1_Click() {
    if (Texto->toPlainText().isEmpty() || !ConsultaSeleccionada()) return;
    Sesion.Respuesta = static_cast<std::int16_t>(PreguntaNo(QStringLiteral("¿Está seguro de querer guardar la modifcación realizada?")) ? vbYes : vbNo);
    if (Sesion.Respuesta != vbYes) return;
    try {
        // The replacement checks the text first and keeps the old one when
        // the engine refuses it.
        ReemplazoConsulta(LaBD, LaConsulta, Texto->toPlainText(), QString(), QString());
    } catch (const ErrorBD& e) {
        MsgBox(TextoError(e));
        return;
    }
    MsgBox(QStringLiteral("Operación realizada con éxito."));
}

frmAdministradorBaseDeDatos::~frmAdministradorBaseDeDatos() {
    // What runs stops; the thread is joined where it was started.
    Cancelar();
}

void frmAdministradorBaseDeDatos::Cancelar() { Picture2->Cancelar(); }

void frmAdministradorBaseDeDatos::closeEvent(QCloseEvent* e) {
    if (Trabajando()) {
        cerrarAlTerminar_ = true;
        Cancelar();
        e->ignore();
        return;
    }
    Ventana::closeEvent(e);
}

void frmAdministradorBaseDeDatos::EnSegundoPlano(const QString& que, const std::function<void(ControlSentencia&)>& trabajo) {
    ControlSentencia control;
    // The window's commands wait; the panel says what runs and since when.
    std::exception_ptr falla;
    if (!Picture2->Corro(que, {TreeView, Command1, Command2, Command3, Command6, QUERY, Command7, Texto, Picture1}, control, trabajo,
                         falla)) {
        if (falla) std::rethrow_exception(falla);
        return;
    }
    if (cerrarAlTerminar_) {
        cerrarAlTerminar_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
    if (falla) std::rethrow_exception(falla);
}

void frmAdministradorBaseDeDatos::AbroEnVisor(const QString& origen, const QString& titulo, bool consulta) {
    // The rows are read on the tool's own connection, where the clerk can
    // stop the read and the bounds hold, then handed to Data1. A saved query
    // that the time bound stops is not opened: the viewer would run it again
    // for every page it shows.
    FilasLeidas leidas;
    MetadatosConsulta columnas;
    const QString archivo = LaBD;
    const QString sentencia = SentenciaLectura(origen);
    try {
        EnSegundoPlano(QStringLiteral("Leyendo \"%1\"").arg(origen), [&](ControlSentencia& c) {
            // A table's rows are read by the viewer page by page: its first rows here.
            leidas = SesionHerramienta(archivo).Leo(origen, consulta ? kFilasMaximasLeidas : kFilasTablaLeidas, &c, !consulta);
            // Its columns too, under the same stop: preparing the source
            // reads the file's schema, which may wait for another station.
            try {
                LeoVigilado(archivo, c, [&](QSqlDatabase& db) { columnas = LeoMetadatos(db, sentencia); });
            } catch (const ErrorDatos& e) {
                throw ErrorBD(c.Motivo() != Detencion::Ninguna ? TextoDetencion(c.Motivo()) : e.Descripcion(), e.Numero());
            }
        });
    } catch (const ErrorBD& e) {
        if (e.Descripcion() == kSentenciaCancelada) {
            MsgBox(QStringLiteral("Se canceló la lectura de \"%1\".").arg(origen));
            return;
        }
        MsgBox(TextoError(e));
        return;
    }
    const bool hayMas = leidas.hayMas;
    try {
        Data1->SetDatabaseName(LaBD);
        Data1->SetRecordSource(sentencia);
        Data1->CargarFilas(std::move(columnas), std::move(leidas.filas), hayMas);
    } catch (const ErrorDatos& e) {
        MsgBox(TextoError(e));
        return;
    }
    bool editor = false;
    try {
        editor = PuedeEditarUsuarios(Sesion.UsuarioActual);
    } catch (const ErrorBD& e) {
        MsgBox(TextoError(e));
        return;
    }
    // The viewer opens first and reads its count and first rows apart, on
    // its own connection, with its own "Cancelar" and the tool's bound.
    const QPointer<frmDataGrid> visor = new frmDataGrid;
    visor->setWindowTitle(titulo + origen);
    AbrirHija(visor, this);
    // A saved query shows the rows Data1 holds (it may have no end); a
    // table, every row, which the viewer reads page by page.
    const bool fijado = consulta ? visor->FijarRecordset(*Data1) : visor->FijarRecordset(LaBD, Data1->RecordSource());
    if (!visor) return;
    if (!fijado) {
        visor->close();
        return;
    }
    // The viewer's changes go through the tool's own connection and its
    // guard, as a typed statement does, with the right read at each change;
    // a rights table opens read-only for a user without that right.
    visor->Data1->FijarEscritor([ruta = LaBD](const QString& sql, const QVariantList& valores) {
        try {
            return SesionHerramienta(ruta).Ejecuto(sql, valores, PuedeEditarUsuarios(Sesion.UsuarioActual));
        } catch (const ErrorBD& e) {
            throw ErrorDatos(e.Numero() ? e.Numero() : kErrMotor, e.Descripcion());
        }
    });
    if (!editor && (origen.compare(QLatin1String("Usuarios"), Qt::CaseInsensitive) == 0 ||
                    visor->Data1->Metadatos().tablaBase.compare(QLatin1String("Usuarios"), Qt::CaseInsensitive) == 0)) {
        visor->PermitirAgregar(false);
        visor->PermitirEliminar(false);
        visor->PermitirModificar(false);
    }
    if (consulta && hayMas)
        MsgBox(QStringLiteral("La consulta \"%1\" tiene más filas de las que se pueden mostrar: se muestran las primeras %2. "
                              "Se leen como máximo %3 filas o %4 MB de datos.")
                   .arg(origen, FormatoCantidad(Data1->RecordCount()), FormatoCantidad(kFilasMaximasLeidas))
                   .arg(kMegasFilasLeidas));
}

void frmAdministradorBaseDeDatos::Command2_Click() {
    if (Trabajando()) return;
    if (!Texto->toPlainText().isEmpty() && ConsultaSeleccionada()) AbroEnVisor(LaConsulta, QStringLiteral(" Consulta: "), true);
    if (TablaSeleccionada()) AbroEnVisor(LaTabla, QStringLiteral(" Tabla: "), false);
}

void frmAdministradorBaseDeDatos::Command3_Click() {
    Texto->clear();
    Picture1->show();
    Picture1->raise();
    TreeView->setEnabled(false);
    Texto->setEnabled(false);
    Text1->setFocus();
}

void frmAdministradorBaseDeDatos::OcultoPanel() {
    Picture1->hide();
    TreeView->setEnabled(true);
    Texto->setEnabled(true);
}

void frmAdministradorBaseDeDatos::Command4_Click() { OcultoPanel(); }

void frmAdministradorBaseDeDatos::Command5_Click() {
    if (Text1->text().isEmpty()) return;
    try {
        CreoConsultaNueva(LaBD, Text1->text());
    } catch (const ErrorBD& e) {
        MsgBox(TextoError(e));
        OcultoPanel();
        return;
    }
    MontoArbol();
    ExpandoRaizYConsultas();
    Texto->clear();
    OcultoPanel();
    Text1->clear();
}

void frmAdministradorBaseDeDatos::Command6_Click() {
    if (Texto->toPlainText().isEmpty() || !ConsultaSeleccionada()) return;
    Sesion.Respuesta = static_cast<std::int16_t>(
        PreguntaNo(QStringLiteral("¿Está seguro de querer eliminar la consulta: ") + LaConsulta + QStringLiteral("?")) ? vbYes : vbNo);
    if (Sesion.Respuesta != vbYes) return;
    try {
        EliminoConsulta(LaBD, LaConsulta);
    } catch (const ErrorBD& e) {
        MsgBox(TextoError(e));
        return;
    }
    MontoArbol();
    ExpandoRaizYConsultas();
    Texto->clear();
}

bool frmAdministradorBaseDeDatos::ConfirmoLargo(ClaseSentencia clase) {
    const qint64 bytes = QFileInfo(LaBD).size();
    const QString que = clase == ClaseSentencia::Compactar ? QStringLiteral("compactar (VACUUM)")
                                                            : QStringLiteral("reconstruir los índices (REINDEX)");
    Sesion.Respuesta = static_cast<std::int16_t>(MsgBoxSiNo(
        QStringLiteral("Va a %1 la base de datos \"%2\" (%3 MB). Según su tamaño puede tardar unos %4, y mientras tanto las "
                       "demás estaciones no podrán guardar datos en ella. Puede detenerlo con \"Cancelar\". ¿Desea continuar?")
            .arg(que, LaBD, FormatoCantidad(double((bytes + 1024 * 1024 - 1) / (1024 * 1024))),
                 Duracion(SegundosEstimados(clase, bytes)))));
    return Sesion.Respuesta == vbYes;
}

void frmAdministradorBaseDeDatos::Command7_Click() {
    if (QUERY->text().isEmpty() || Trabajando()) return;
    const QString sql = QUERY->text();
    const QString ruta = LaBD;
    const ClaseSentencia clase = ClaseDe(sql);
    if (clase != ClaseSentencia::Otra && !ConfirmoLargo(clase)) return;
    try {
        const bool editor = PuedeEditarUsuarios(Sesion.UsuarioActual);
        EnSegundoPlano(QStringLiteral("Ejecutando la instrucción"),
                       [&](ControlSentencia& c) { EjecutoSentencia(ruta, sql, editor, &c); });
    } catch (const ErrorBD& e) {
        if (e.Descripcion() == kSentenciaCancelada) {
            MsgBox(kSentenciaCancelada);
            return;
        }
        MsgBox(QStringLiteral("Error aplicando qwery.") + QChar(13) + DescripcionMotor(e.Descripcion(), e.Numero()));
        return;
    }
    MsgBox(QStringLiteral("Listo."));
}
