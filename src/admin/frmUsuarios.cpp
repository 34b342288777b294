/*
 * Builds the user-rights editor: a list of directory users on the left, 63 check boxes spread over
 * five tabs from the Pestanas() table, and a copy frame on the last tab. Picking a user in List1
 * reads that user's rights row into the boxes through enlace_, which keeps the row as read.
 * Command1 opens the boxes for editing, and Command2 writes only the boxes that changed, refusing
 * when another station changed the row in the meantime. The three lists are filled together in
 * directory order, so a row number means the same user in each. Command3 relies on this to show
 * the origin in List1 before copying.
 */
#include "admin/frmUsuarios.h"

#include "admin/DerechosUsuarios.h"
#include "core/Acceso.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Fondo.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/ValoresCaja.h"
#include "tables/Comparacion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// One box of a tab: its index and caption.
struct Casilla {
    // Position in Check, so it is also the rights field the box edits; it must stay below 63.
    int indice;
    const char* texto;
};

// Each tab: the title box, the boxes indented below it, and a right column.
struct Pestana {
    const char* titulo;
    std::vector<Casilla> izquierda;  // the first is the title box
    std::vector<Casilla> derecha;
};

// Built once on the first call. The order of entries is the tab order, and the last entry must be
// Seguridad, because the constructor takes the last tab for the disabled flag and the copy frame.
const std::vector<Pestana>& Pestanas() {
    static const std::vector<Pestana> p = {
        {"Archivos",
         {{0, "Archivos"}, {1, "Configuración"}, {2, "Base de Datos"}, {3, "Choferes"}, {61, "Clientes"},
          {35, "Ubicaciones"}, {36, "Máquinas"}, {34, "Operadores"}, {60, "Proveedores"}, {4, "Vehículos"},
          {28, "Ajustador de Precios"}},
         {}},
        {"Operaciones",
         {{5, "Operaciones"}, {62, "Cambiar Tasa USD"}, {6, "Registro de Pedido"}, {7, "Imprimir Pedido"},
          {8, "Estatus de Pedidos"}, {9, "Editar Pedido"}, {43, "Replicar Pedido"}, {10, "Tomar Primer Pesaje"},
          {41, "Editar Primer Pesaje"}, {11, "Imprimir Autorización"}, {12, "Pesar Pedido Granel"},
          {13, "Pesar Pedido Sacos"}, {14, "Imprimir Consolidado de Tickets"}, {15, "Facturar Pedido"},
          {26, "Imprimir Factura"}, {27, "Ajustar Número de Control"}, {48, "Replicador de Facturas"},
          {53, "Elaborar Nota de Entrega"}, {54, "Imprimir Nota de Entrega"}, {57, "Elaborar Nota de Débito"},
          {58, "Imprimir Nota de Débito"}, {37, "Cuentas por Cobrar"}},
         {{29, "Puede pesar manual"}, {30, "Puede facturar local"}, {49, "Puede ver Pedidos Locales"},
          {56, "Puede ver Locales en Monitor"}, {32, "Puede anular Pedidos pesados"},
          {55, "Puede anular Pedidos facturados"}, {38, "Puede cobrar Facturas"}, {39, "Puede Autorizar Diferencias"},
          {46, "Puede Eliminar Recepción"}, {52, "Puede Reactivar Pedidos Anulados"}}},
        {"Recepciones",
         {{16, "Recepciones"}, {17, "Registro Entrada (Materia Prima)"}, {18, "Registro Entrada (Producto Granel)"},
          {19, "Registro Entrada (Producto Sacos)"}, {42, "Anulación de Entradas"}, {33, "Registro de Producción"},
          {40, "Registro de Devoluciones"}, {51, "Puede Cambiar Ubicación, Peso Ext, Guía"},
          {59, "Puede Cambiar Material recibido"}},
         {}},
        {"Reportes",
         {{20, "Reportes"}, {31, "Monitor de Romana"}, {44, "Reportes de Cuentas"}, {21, "Reportes de Pedidos"},
          {23, "Reportes de Producción"}, {22, "Reportes de Promedios"}, {45, "Reportes de Ventas"}},
         {{47, "Puede Imprimir Locales"}}},
        {"Seguridad", {{24, "Seguridad"}, {25, "Gestión de Usuarios"}}, {}},
    };
    return p;
}

// Width in pixels of the spacer that indents every box of a left column except the first.
constexpr int kSangria = 20;

// Sorting stays off so rows keep the order in which MontoListas adds users; Command3 maps a row of
// List2 onto the same row of List1.
QListWidget* Lista(QWidget* padre, const char* nombre) {
    auto* l = new QListWidget(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setSortingEnabled(false);
    return l;
}

// QChar(13) puts the engine's description on its own line below the apology.
void MuestroFallaUsuario(const ErrorBD& e) {
    MsgBox(QStringLiteral("Disculpe. Se ha encontrado un error intentando realizar la operación.") + QChar(13) + e.Descripcion());
}

// Reads the directory code that MontoListas stores on each item.
std::int32_t CodigoDe(const QListWidgetItem* item) { return item->data(Qt::UserRole).toInt(); }

}  // namespace

frmUsuarios::frmUsuarios(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmUsuarios"));
    setWindowTitle(QStringLiteral("Gestión de Usuarios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(IconoPrograma());

    lblUsuarios = new QLabel(QStringLiteral("Usuarios Definidos"), this);
    List1 = Lista(this, "List1");
    List1->setFixedWidth(200);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Every box is created and bound to its field before the tabs take them. Check[50] is not in
    // Pestanas(), so it still exists and is placed on Seguridad further down.
    for (int i = 0; i < 63; ++i) {
        Check[i] = new QCheckBox(this);
        Check[i]->setObjectName(QStringLiteral("Check(%1)").arg(i));
        // The field as stored: any number but 0 ticks the box, 0 clears it, a
        // text that is no number shows the box's third state; an untouched box is kept.
        enlace_.Enlazo(Check[i], [i](const TablaUsuarios::Fila& f) {
            if (i < f.guardados.size()) return TextoDeValor(f.guardados[i], ClaseValor::Marca);
            return f.derechos.value(i) ? QStringLiteral("1") : QStringLiteral("0");
        });
    }
    // Each pass of the loop overwrites this, so it ends up as the layout of the last tab,
    // Seguridad.
    QVBoxLayout* hojaSeguridad = nullptr;
    for (const Pestana& p : Pestanas()) {
        auto* hoja = new QWidget(SSTab1);
        auto* columna = new QVBoxLayout(hoja);
        auto* rejilla = new QGridLayout;
        // Left column: row 0 holds the title box across columns 0 and 1, and each later row puts a
        // fixed spacer in column 0 and the box in column 1. For example, the 11 boxes of Archivos
        // take rows 0 to 10.
        for (int fila = 0; fila < int(p.izquierda.size()); ++fila) {
            QCheckBox* c = Check[p.izquierda[fila].indice];
            c->setParent(hoja);
            c->setText(QString::fromUtf8(p.izquierda[fila].texto));
            if (fila == 0) {
                rejilla->addWidget(c, fila, 0, 1, 2);
            } else {
                rejilla->addItem(new QSpacerItem(kSangria, 1, QSizePolicy::Fixed, QSizePolicy::Minimum), fila, 0);
                rejilla->addWidget(c, fila, 1);
            }
        }
        // Right-column boxes go in column 2 from row 1, level with the first indented box; the 10
        // boxes of Operaciones take rows 1 to 10.
        for (int fila = 0; fila < int(p.derecha.size()); ++fila) {
            QCheckBox* c = Check[p.derecha[fila].indice];
            c->setParent(hoja);
            c->setText(QString::fromUtf8(p.derecha[fila].texto));
            rejilla->addWidget(c, fila + 1, 2);
        }
        // An empty, stretching column 3 takes the spare width, so columns 0 to 2 stay packed at
        // the left.
        rejilla->setColumnStretch(3, 1);
        columna->addLayout(rejilla);
        SSTab1->addTab(hoja, QString::fromUtf8(p.titulo));
        hojaSeguridad = columna;
    }

    // "Seguridad": the disabled flag in bold at the left margin, then the copy frame.
    QWidget* seguridad = SSTab1->widget(SSTab1->count() - 1);
    QCheckBox* inactivo = Check[50];
    inactivo->setParent(seguridad);
    inactivo->setText(QStringLiteral("Inactivo ( No podrá ingresar al sistema )"));
    QFont negrita = inactivo->font();
    negrita.setBold(true);
    inactivo->setFont(negrita);
    // Added after the grid, so it sits below the Seguridad boxes and above the copy frame.
    hojaSeguridad->addWidget(inactivo);

    fraReplicar = new QGroupBox(QStringLiteral("Replicar permisos"), seguridad);
    fraReplicar->setObjectName(QStringLiteral("fraReplicar"));
    List2 = Lista(fraReplicar, "List2");
    List3 = Lista(fraReplicar, "List3");
    Command3 = BotonImagen(fraReplicar, QStringLiteral("Command3"), Figura::FlechaRoja, QStringLiteral("Replicar permisos"));
    auto* copia = new QGridLayout(fraReplicar);
    copia->addWidget(new QLabel(QStringLiteral("Usuario de Origen"), fraReplicar), 0, 0);
    copia->addWidget(new QLabel(QStringLiteral("Usuario de Destino"), fraReplicar), 0, 2);
    copia->addWidget(List2, 1, 0);
    copia->addWidget(Command3, 1, 1, Qt::AlignCenter);
    copia->addWidget(List3, 1, 2);
    hojaSeguridad->addWidget(fraReplicar);
    // Every tab gets a trailing stretch so its contents sit at the top; the cast holds because
    // each page's layout is the QVBoxLayout made for it in the loop.
    for (int i = 0; i < SSTab1->count(); ++i) static_cast<QVBoxLayout*>(SSTab1->widget(i)->layout())->addStretch(1);

    Command1 = BotonImagen(this, QStringLiteral("Command1"), Figura::Formulario);
    Command2 = BotonImagen(this, QStringLiteral("Command2"), Figura::Disquete);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(lblUsuarios);
    izquierda->addWidget(List1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Command1);
    botones->addWidget(Command2);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(SSTab1, 1);
    derecha->addLayout(botones);
    auto* todo = new QHBoxLayout(this);
    todo->addLayout(izquierda);
    todo->addLayout(derecha, 1);
    // SetFixedSize makes the window take its layout's size hint and keeps it from being resized.
    todo->setSizeConstraint(QLayout::SetFixedSize);

    // A row change in List1 reloads the boxes. Code that moves the row itself blocks this signal
    // and calls List1_Click or MontoPermisos directly.
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // Load: the first tab, and the boxes closed until a user is loaded.
    SSTab1->setCurrentIndex(0);
    // The boxes and the save button start disabled, while the lists, the edit button and the copy
    // button start enabled.
    HabilitoEdicion(false);
    adjustSize();
    CentroEnPantalla();
}

// Runs once, when the window is first shown: it fills the lists and shows the first user.
void frmUsuarios::PrimeraActivacion() {
    const std::optional<PermisosLeidos> primero = MontoListas();
    if (List1->count() > 0) {
        {
            // Blocked so that setting the row does not trigger List1_Click and a second read.
            QSignalBlocker b(List1);
            List1->setCurrentRow(0);
        }
        // When the first user's row came back with the list, it is shown as read in that same
        // state; otherwise it is read now through List1_Click.
        if (primero)
            MontoPermisos(CodigoDe(List1->item(0)), primero);
        else
            List1_Click();
    }
}

std::optional<PermisosLeidos> frmUsuarios::MontoListas() {
    // Blocking List1 keeps clear() and the inserts from emitting currentRowChanged into
    // List1_Click.
    QSignalBlocker b(List1);
    List1->clear();
    List2->clear();
    List3->clear();
    UsuariosLeidos leidos;
    try {
        leidos = LeoUsuarios();
    } catch (const ErrorBD& e) {
        // After a failed read the lists stay empty and no first row is returned.
        MuestroFallaUsuario(e);
        return std::nullopt;
    }
    for (const UsuarioLista& u : leidos.usuarios) {
        // The same user goes into all three lists at the same position, and each item carries the
        // code.
        for (QListWidget* l : {List1, List2, List3}) {
            auto* item = new QListWidgetItem(u.nombre, l);
            item->setData(Qt::UserRole, u.codigo);
        }
    }
    return leidos.primero;
}

void frmUsuarios::List1_Click() {
    // There is nothing to show without a current item, for example after the lists were cleared.
    if (List1->count() < 1 || !List1->currentItem()) return;
    MontoPermisos(CodigoDe(List1->currentItem()));
}

void frmUsuarios::MontoPermisos(std::int32_t usuario, const std::optional<PermisosLeidos>& leidos) {
    // The boxes are closed and cleared first, so a failed read leaves them empty and disabled
    // instead of showing the previous user.
    HabilitoEdicion(false);
    LimpioChecks();
    PermisosLeidos p;
    try {
        const QListWidgetItem* item = List1->currentItem();
        // The name is passed only when the current List1 item is this user; a call for any other
        // code passes an empty name.
        p = leidos ? *leidos : LeoPermisos(usuario, item && CodigoDe(item) == usuario ? item->text() : QString());
    } catch (const ErrorBD& e) {
        MuestroFallaUsuario(e);
        return;
    }
    // Set only after a successful read; Command3 compares usuarioLeido_ with the origin to know
    // whether leidos_ belongs to it.
    usuarioLeido_ = usuario;
    leidos_ = p;
    TablaUsuarios::Fila fila;
    // Converted into the row type the binding compares against; enlace_.Leo sets the boxes from it
    // and keeps it as the row read.
    fila.derechos = QVector<bool>(p.valores.begin(), p.valores.end());
    fila.guardados = p.guardados;
    enlace_.Leo(fila);
    // The read created the row, so the user had none stored.
    if (p.creada) MsgBox(QStringLiteral("Disculpe. No se encontraron registros del usuario."));
}

void frmUsuarios::Command1_Click() {
    // Opening the boxes also locks the lists and the copy button, so the chosen user cannot change
    // while edits are pending.
    if (List1->count() >= 1) HabilitoEdicion(true);
}

void frmUsuarios::Command2_Click() {
    if (List1->count() < 1) return;
    if (const QListWidgetItem* item = List1->currentItem()) {
        const std::int32_t usuario = CodigoDe(item);
        // Only the boxes the clerk changed are written; every other field stays as stored.
        QVector<QPair<int, bool>> tecleados;
        QStringList etiquetas;
        // tecleados gets an (index, ticked) pair for each box the binding reports as changed.
        // etiquetas gets every caption with its '&' accelerator marker removed, and both are
        // passed to GuardoPermisos.
        for (int i = 0; i < kCasillasPermisos; ++i) {
            if (enlace_.Cambiada(Check[i])) tecleados << qMakePair(i, Check[i]->checkState() == Qt::Checked);
            etiquetas << Check[i]->text().remove(QLatin1Char('&'));
        }
        EnlaceCajas::Resultado r = EnlaceCajas::Guardado;
        try {
            // A refusal leaves the edit open over the row as stored now, the boxes ticked by the clerk kept.
            r = enlace_.Guardo([&](const TablaUsuarios::Fila& leida) {
                PermisosLeidos l;
                for (int i = 0; i < kCasillasPermisos; ++i) l.valores[i] = leida.derechos.value(i);
                l.guardados = leida.guardados;
                GuardoPermisos(usuario, l, tecleados, item->text(), etiquetas);
            });
        } catch (const ErrorBD& e) {
            // The boxes keep the ticks, so the save can be tried again.
            MuestroFallaUsuario(e);
            return;
        }
        if (r == EnlaceCajas::Rechazado) {
            // After a refusal the binding holds the row as stored now. leidos_ follows it so a
            // later copy compares against that row, and editing stays open because the function
            // returns before HabilitoEdicion(false).
            for (int i = 0; i < kCasillasPermisos; ++i) leidos_.valores[i] = enlace_.Leida().derechos.value(i);
            leidos_.guardados = enlace_.Leida().guardados;
            return;
        }
        if (r == EnlaceCajas::Eliminado) {
            // Nothing stale stays: the boxes are emptied until a user is chosen again.
            usuarioLeido_ = 0;
            LimpioChecks();
            HabilitoEdicion(false);
            return;
        }
        // The boxes show the row as it is stored now.
        MontoPermisos(usuario);
    }
    // Also reached when List1 has no current item; in that case edit mode simply closes.
    HabilitoEdicion(false);
}

void frmUsuarios::Command3_Click() {
    const QListWidgetItem* origen = List2->currentItem();
    const QListWidgetItem* destino = List3->currentItem();
    // The copy needs an item that is both current and selected in each of the two lists.
    if (List2->count() < 1 || List3->count() < 1 || !origen || !destino || !origen->isSelected() || !destino->isSelected()) {
        MsgBox(QStringLiteral("Debe seleccionar los usuarios."));
        return;
    }
    // The origin's rights in the boxes (its row created when missing), as a click on it in List1.
    {
        QSignalBlocker b(List1);
        // List1 gets the same row as List2, because the three lists hold the users in one order.
        List1->setCurrentRow(List2->row(origen));
    }
    // Called directly because the signal is blocked, and setCurrentRow would emit nothing if the
    // row were already current; this way the origin is always read again.
    List1_Click();
    // The copy overwrites the destination's rights: No is the default answer.
    if (!PreguntaNo(QStringLiteral("¿Está seguro de querer copiar los permisos de ") + origen->text() + QStringLiteral(" al usuario ") +
                    destino->text() + QStringLiteral(" ?")))
        return;
    const std::int32_t codigoOrigen = CodigoDe(origen);
    // The origin's rights as the boxes show them: the copy refuses when another station changed them since.
    PermisosLeidos mostrados;
    // If that read failed, usuarioLeido_ names another user and mostrados stays
    // default-initialized.
    if (usuarioLeido_ == codigoOrigen) mostrados = leidos_;
    try {
        CopioPermisos(codigoOrigen, CodigoDe(destino), mostrados, origen->text(), destino->text());
    } catch (const Comparacion::RegistroModificado& e) {
        // Nothing copied: the boxes show the origin's rights as stored now.
        MuestroFallaUsuario(e);
        MontoPermisos(codigoOrigen);
        return;
    } catch (const ErrorBD& e) {
        MuestroFallaUsuario(e);
        return;
    }
    MsgBox(QStringLiteral("Listo. Operación realizada con éxito."));
}

void frmUsuarios::HabilitoEdicion(bool edicion) {
    // Covers all 63 boxes, including those on tabs that are not showing.
    for (QCheckBox* c : Check) c->setEnabled(edicion);
    Command2->setEnabled(edicion);
    for (QWidget* w : std::initializer_list<QWidget*>{List1, Command1, List2, List3, Command3}) w->setEnabled(!edicion);
}

void frmUsuarios::LimpioChecks() {
    for (QCheckBox* c : Check) c->setChecked(false);
}
