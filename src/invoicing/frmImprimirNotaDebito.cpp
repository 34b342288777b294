/*
 * Lists the debit notes of a date range in a data-bound list and prints the chosen one again. The
 * constructor builds the period list, binds Data1 to the main database and loads it at once
 * through MontoNotas; the date boxes reload it on Enter. A click moves Data1's current row to the
 * chosen item, and Command1 reads that row both for the note's code and, through NotaListada, for
 * the row as listed. A counter of running prints keeps the window from closing under a print.
 */
#include "invoicing/frmImprimirNotaDebito.h"

#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "invoicing/CargaLista.h"
#include "invoicing/ImpresionFacturas.h"
#include "invoicing/ListaFacturas.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "tables/Comparacion.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmImprimirNotaDebito::frmImprimirNotaDebito(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmImprimirNotaDébito"));
    setWindowTitle(QStringLiteral(" Impresión de Notas de Débito"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(PixelesDeTwips(8760), PixelesDeTwips(6630));
    FijarVistaPreviaTeclas(true);

    std::tie(Label1, lblLabels0, lblLabels1, FF, FFF, Data1, DBList1) =
        ArmoListaPeriodo(this, QStringLiteral("Listado de Notas de Débito"), 3720, 5730);
    Command1 = Boton(this, "Command1", QStringLiteral("Vista Previa"), QStringLiteral("Haga click aquí para imprimir la factura seleccionada"),
                     Lugar(6360, 6240, 1215, 300));
    cmdCerrar = Boton(this, "cmdCerrar", QStringLiteral("Cerrar"), QStringLiteral("Haga click aquí para cerrar el formulario"),
                      Lugar(7680, 6240, 975, 300));
    // The list comes first in tab order: it has the focus when the window opens.
    setTabOrder(DBList1, FF);
    setTabOrder(FF, FFF);
    setTabOrder(FFF, Command1);
    setTabOrder(Command1, cmdCerrar);
    DBList1->setFocus();

    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(cmdCerrar, &QPushButton::clicked, this, [this] { close(); });
    for (SelectorFecha* f : {FF, FFF})
        QObject::connect(f, &SelectorFecha::Tecla, this, [this](int tecla) {
            // Key 13 (Enter) in either date box reloads the list with the dates as they stand.
            if (tecla == 13) MontoNotas();
        });
    QObject::connect(DBList1, &ListaEnlazada::Click, this, [this] { DBList1_Click(); });
    QObject::connect(DBList1, &ListaEnlazada::DblClick, this, [this] { DBList1_DblClick(); });

    // Form_Load.
    move(PixelesDeTwips(100), PixelesDeTwips(100));
    Data1->SetDatabaseName(Sesion.RutaBDPrincipal);
    FF->SetValue(Hoy().addDays(-31));
    FFF->SetValue(Hoy());
    anillo_ = std::make_unique<AnilloReportes>(this);
    DBList1->SetRowSource(Data1);
    DBList1->SetListField(QStringLiteral("VistaEspecial"));
    // Unlike the invoice window, the list is loaded in the constructor with the default period of
    // the last 31 days.
    MontoNotas();
}

frmImprimirNotaDebito::~frmImprimirNotaDebito() = default;

void frmImprimirNotaDebito::MontoNotas() {
    // The query for the two dates is loaded into Data1, and the list shows its VistaEspecial
    // field.
    CargoLista(Data1, DBList1, ConsultaNotasDebito(FF->Value(), FFF->Value()));
}

bool frmImprimirNotaDebito::Elijo() {
    // An empty list is reported here, so both a click and a double click on it show the message.
    if (Data1->RecordCount() < 1) {
        MsgBox(QStringLiteral("No hay registros. Por favor verifique."));
        return false;
    }
    const int marca = DBList1->SelectedItem();
    if (marca < 0) return false;
    // The bookmark makes the selected item Data1's current row, which Command1_Click and
    // NotaListada read; with no selection the row stays as it was.
    Data1->SetBookmark(marca);
    return true;
}

TablaNotaDebitoVenta::FilaImpresion frmImprimirNotaDebito::NotaListada() const {
    // Each field is read from Data1's current row, so this must run after Elijo has moved it.
    auto campo = [this](const char* nombre) { return Data1->Fields(QString::fromUtf8(nombre)); };
    TablaNotaDebitoVenta::FilaImpresion f;
    f.codigo = campo("Código").toLongLong();
    f.venta = campo("Venta").toLongLong();
    f.fecha = DiaDeTexto(campo("Fecha").toString());
    f.numero = campo("Número").toString();
    f.factura = campo("Factura").toLongLong();
    f.cliente = campo("Cliente").toLongLong();
    // Any nonzero value in Anulada counts as annulled.
    f.anulada = campo("Anulada").toLongLong() != 0;
    return f;
}

void frmImprimirNotaDebito::DBList1_Click() { Elijo(); }

void frmImprimirNotaDebito::DBList1_DblClick() {
    if (Elijo()) Command1_Click();
}

void frmImprimirNotaDebito::Command1_Click() {
    if (Data1->RecordCount() < 1 || !Data1->HayActual()) {
        MsgBox(QStringLiteral("Seleccione una factura."));
        return;
    }
    // The window stays usable meanwhile; it only cannot close under the print.
    ++imprimiendo_;
    try {
        // The print gets the row as the list read it; a change in the stored note since then
        // raises RegistroModificado.
        ImprimoNotaDebito(*anillo_, Data1->Fields(QStringLiteral("Código")).toLongLong(), NotaListada());
    } catch (const Comparacion::RegistroModificado& x) {
        MsgBox(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.") + QChar(13) + x.Descripcion());
        // The list shows the notes as they are now.
        MontoNotas();
    }
    // Lowered after success or a RegistroModificado, so closing is allowed again once every print
    // has ended.
    --imprimiendo_;
}

bool frmImprimirNotaDebito::TeclaPrevia(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        // Only F1 without modifiers is taken, and it opens the help.
        MuestroAyuda(0);
        return true;
    }
    // Esc closes the window as in every other (the close waits for a print).
    return false;
}

void frmImprimirNotaDebito::closeEvent(QCloseEvent* e) {
    if (imprimiendo_ > 0) {
        // While any print runs, the close is ignored and the window stays open.
        e->ignore();
        return;
    }
    anillo_->QuitoControlesReporte();
    Ventana::closeEvent(e);
}
