#include "receivables/frmRegistroAbonoAsignacion.h"

#include "platform/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/Grilla.h"
#include "platform/Imagenes.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "receivables/CuentaCambiada.h"
#include "tables/Comparacion.h"

#include <QPushButton>
#include <QVBoxLayout>

frmRegistroAbonoAsignación::frmRegistroAbonoAsignación(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmRegistroAbonoAsignación"));
    setWindowTitle(QStringLiteral("Asignación de Abono Previo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetSelectionMode(flexSelectionByRow);
    Aceptar = BotónImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    auto* raíz = new QVBoxLayout(this);
    raíz->addWidget(Grid1);
    raíz->addWidget(Aceptar, 0, Qt::AlignRight);
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    MontoEncabezado();
    resize(PixelesDeTwips(11500), PixelesDeTwips(4200));
    CentroEnPantalla();
    // Esc leaves the dialog as its close box does: nothing is booked.
    CerrarConEscape = true;
}

void frmRegistroAbonoAsignación::MontoEncabezado() {
    Grid1->SetCols(ColAsig::kColumnas);
    Grid1->SetFixedRows(1);
    Grid1->SetRows(1);
    for (int c = 0; c < ColAsig::kColumnas; ++c) {
        Grid1->SetTextMatrix(0, c, TítulosAsignación()[c]);
        Grid1->SetColWidth(c, AnchosAsignación()[c]);
    }
    for (int c = ColAsig::Monto; c <= ColAsig::Saldo; ++c) Grid1->SetColAlignment(c, flexAlignRightCenter);
    filas_.clear();
}

void frmRegistroAbonoAsignación::AgregoFila(const FilaAsignación& fila) {
    const int r = Grid1->Rows();
    Grid1->SetRows(r + 1);
    for (int c = 0; c < ColAsig::kColumnas; ++c) Grid1->SetTextMatrix(r, c, fila.celdas[c]);
    filas_.push_back(fila);
}

void frmRegistroAbonoAsignación::Aceptar_Click() {
    if (!Pregunta(QStringLiteral("¿Está seguro de querer asignar el abono previo seleccionado?"))) return;
    try {
        const DatosAsignación d{ElCliente, ElAbonoPrevio, MontoResta, LaDescripción, MontoAbonoPrevio};
        if (AsignoAbonoPrevio(d, Filas(), Sesión.UsuarioActual, Hoy()) == 0) return;
    } catch (const CuentaCambiada& e) {
        MsgBox(e.Descripción());
        Cambiada = true;
        reject();
        return;
    } catch (const Comparacion::RegistroModificado& e) {
        // A document changed elsewhere: the proposal stays, holding the
        // documents as stored now, so that Aceptar again books it knowingly.
        MsgBox(e.Descripción() + QChar(13) + Comparacion::kOfrezco);
        try {
            TomoDocumentosGuardados(filas_);
        } catch (const ErrorBD& f) {
            MsgBox(QStringLiteral("Ocurrió un error asignando el abono previo. Por favor verifique.") + QChar(13) + f.Descripción());
        }
        return;
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("Ocurrió un error asignando el abono previo. Por favor verifique.") + QChar(13) + e.Descripción());
        return;
    }
    Listo = true;
    accept();
}
