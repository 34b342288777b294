/*
 * Builds the dialog that books a prior payment against the documents the ledger proposes. The
 * caller fills the grid through MontoEncabezado and AgregoFila, and filas_ mirrors its data rows,
 * so filas_[k] is grid row k+1. The first Aceptar binds the proposal cells to enlace_, and the
 * booking runs inside enlace_.Guardo. A refusal rereads the proposal through ReleoAsignacion, and
 * AlTomar copies it back into the members and filas_. Listo is set only when the booking returns a
 * nonzero key; Cambiada tells the ledger to reload after any refusal, a changed account or a
 * closing binding.
 */
#include "receivables/frmRegistroAbonoAsignacion.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/serie/Reloj.h"
#include "receivables/CuentaCambiada.h"
#include "tables/Comparacion.h"

#include <QPushButton>
#include <QVBoxLayout>

frmRegistroAbonoAsignacion::frmRegistroAbonoAsignacion(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmRegistroAbonoAsignación"));
    setWindowTitle(QStringLiteral("Asignación de Abono Previo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetSelectionMode(flexSelectionByRow);
    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Grid1);
    raiz->addWidget(Aceptar, 0, Qt::AlignRight);
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    MontoEncabezado();
    resize(PixelesDeTwips(11500), PixelesDeTwips(4200));
    CentroEnPantalla();
    // Esc leaves the dialog as its close box does: nothing is booked.
    CerrarConEscape = true;
    // "Aceptar" is the default button: Enter on it accepts, and so does Enter
    // in the grid, which has the focus when the dialog opens (a grid takes
    // Enter for itself; this one only shows the proposal).
    Aceptar->setDefault(true);
    // Enter pressed in the grid accepts the same way the default button does.
    QObject::connect(Grid1, &Grilla::KeyPress, this, [this](int tecla) {
        if (tecla == 13) Aceptar_Click();
    });
    // The rereading starts from the proposal last read. AlTomar puts the stored values back into
    // the members and filas_, so Mostrada() and the next booking use what the grid now shows.
    enlace_.Releo([this] { return ReleoAsignacion(enlace_.Leida()); });
    enlace_.AlTomar([this](const AsignacionMostrada& m) {
        ElCliente = m.datos.ElCliente;
        MontoResta = m.datos.MontoResta;
        LaDescripcion = m.datos.LaDescripcion;
        MontoAbonoPrevio = m.datos.MontoAbonoPrevio;
        // The date is kept as text for the ledger; Mostrada turns it back into a date with
        // FechaDeTexto.
        FechaAbonoPrevio = TextoFecha(m.datos.FechaAbonoPrevio);
        filas_ = m.filas;
    });
    // When the binding closes the dialog, it leaves as rejected with Cambiada set, so the ledger
    // reloads.
    enlace_.AlCerrar([this] {
        Cambiada = true;
        reject();
    });
}

AsignacionMostrada frmRegistroAbonoAsignacion::Mostrada() const {
    // ElAbonoPrevio always comes from the caller; AlTomar never changes it.
    return {{ElCliente, ElAbonoPrevio, MontoResta, LaDescripcion, MontoAbonoPrevio, FechaDeTexto(FechaAbonoPrevio)}, filas_};
}

// Resets the grid to its header row and empties filas_ with it, so that later AgregoFila calls
// keep grid rows and filas_ aligned.
void frmRegistroAbonoAsignacion::MontoEncabezado() {
    Grid1->SetCols(ColAsig::kColumnas);
    Grid1->SetFixedRows(1);
    Grid1->SetRows(1);
    for (int c = 0; c < ColAsig::kColumnas; ++c) {
        Grid1->SetTextMatrix(0, c, TitulosAsignacion()[c]);
        Grid1->SetColWidth(c, AnchosAsignacion()[c]);
    }
    // Only the amount columns, Monto through Saldo, are right-aligned.
    for (int c = ColAsig::Monto; c <= ColAsig::Saldo; ++c) Grid1->SetColAlignment(c, flexAlignRightCenter);
    filas_.clear();
}

void frmRegistroAbonoAsignacion::AgregoFila(const FilaAsignacion& fila) {
    // The new row's index equals the current row count; for example, with the header and two data
    // rows it is 3, matching filas_[2].
    const int r = Grid1->Rows();
    Grid1->SetRows(r + 1);
    for (int c = 0; c < ColAsig::kColumnas; ++c) Grid1->SetTextMatrix(r, c, fila.celdas[c]);
    filas_.push_back(fila);
}

void frmRegistroAbonoAsignacion::Aceptar_Click() {
    // The binding is made only once; later clicks reuse it, so the marks of a refusal stay on the
    // cells.
    if (!enlazada_) {
        // Every cell the proposal fills, bound to its document's row.
        enlazada_ = true;
        // Grid row f holds filas_[f-1], and columns before Fecha stay unbound. value() yields an
        // empty row when a rereading has fewer rows.
        for (int f = 1; f <= filas_.size(); ++f)
            for (int c = ColAsig::Fecha; c < ColAsig::kColumnas; ++c)
                enlace_.Enlazo(EnlaceCajas::Celda(Grid1, f, c),
                               [f, c](const AsignacionMostrada& m) { return m.filas.value(f - 1).celdas[c]; });
        enlace_.Leo(Mostrada());
    }
    // Answering No returns before anything is written or flagged.
    if (!Pregunta(QStringLiteral("¿Está seguro de querer asignar el abono previo seleccionado?"))) return;
    qint64 principal = 0;
    try {
        // The booking writes the proposal the dialog shows: after a refusal,
        // the prior payment and documents as stored now.
        const auto r = enlace_.Guardo([&](const AsignacionMostrada& m) {
            principal = AsignoAbonoPrevio(m.datos, m.filas, Sesion.UsuarioActual, Hoy());
        });
        // Refused or deleted: the dialog stays open, showing the proposal as stored now, and
        // Cambiada makes the ledger reload later.
        if (r != EnlaceCajas::Guardado) {
            Cambiada = true;
            return;
        }
    } catch (const CuentaCambiada& e) {
        MsgBox(e.Descripcion());
        Cambiada = true;
        reject();
        return;
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("Ocurrió un error asignando el abono previo. Por favor verifique.") + QChar(13) + e.Descripcion());
        return;
    }
    // A zero key from AsignoAbonoPrevio leaves the dialog open without Listo.
    if (principal == 0) return;
    Listo = true;
    accept();
}
