/*
 * A modal dialog that collects an amount, number, bank, note and payment medium for a payment that
 * comes in without documents. Aceptar_Click reads the boxes, checks them with ValidoAbonoPrevio,
 * and copies the results into the public members. Only after that does it call the caller's
 * Registrar, which reads those same members. Listo is set and the dialog accepted only when the
 * write worked or no Registrar was set.
 */
#include "receivables/frmAgregarAbonoPrevio.h"

#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "receivables/CajasTexto.h"
#include "receivables/EntradaAbonos.h"
#include "receivables/LibroCuentas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmAgregarAbonoPrevio::frmAgregarAbonoPrevio(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmAgregarAbonoPrevio"));
    setWindowTitle(QStringLiteral("Agregando Abono Previo..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Boxes 0 to 2 are plain line edits, so the static_casts on t_[0] and t_[2] below are valid;
    // box 3 is a note box.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLineEdit(this);
        l->setObjectName(QStringLiteral("T(%1)").arg(i));
        t_[i] = l;
    }
    t_[3] = new CajaNota(this, 200);
    t_[3]->setObjectName(QStringLiteral("T(3)"));
    auto* monto = static_cast<QLineEdit*>(t_[0]);
    monto->setAlignment(Qt::AlignRight);
    QFont negrita = monto->font();
    negrita.setBold(true);
    monto->setFont(negrita);
    static_cast<QLineEdit*>(t_[2])->setMaxLength(20);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems(TextosMedios());
    // No medium is chosen at the start, so the index is -1 until the clerk picks one.
    Combo2->setCurrentIndex(-1);
    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    // Enter in the window accepts it.
    Aceptar->setDefault(true);

    // Column 0 holds the labels and column 1 the field in the same row; the button goes in row 5
    // below them.
    auto* g = new QGridLayout(this);
    const char* rotulos[] = {"Monto", "Número", "Banco", "Medio", "Nota"};
    QWidget* campos[] = {t_[0], t_[1], t_[2], Combo2, t_[3]};
    for (int f = 0; f < 5; ++f) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulos[f]), this), f, 0, Qt::AlignTop);
        g->addWidget(campos[f], f, 1);
    }
    g->addWidget(Aceptar, 5, 1, Qt::AlignRight);
    // Tab follows the boxes as they stand, top to bottom.
    setTabOrder(t_[2], Combo2);
    setTabOrder(Combo2, t_[3]);
    setTabOrder(t_[3], Aceptar);
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    adjustSize();
    // Centred on its owner.
    if (parent) move(parent->window()->geometry().center() - rect().center());
    // Esc leaves the dialog as its close box does: nothing is added.
    CerrarConEscape = true;
}

QString frmAgregarAbonoPrevio::Texto(int i) const { return TextoDeCaja(t_[i]); }

void frmAgregarAbonoPrevio::FijoTexto(int i, const QString& texto) { FijoTextoDeCaja(t_[i], texto); }

void frmAgregarAbonoPrevio::Aceptar_Click() {
    CamposAbonoPrevio c;
    // The amount is read with the same rule as payment box 0.
    c.monto = LeoCaja(Texto(0), ReglaCajaAbono(0));
    c.numero = Texto(1);
    c.banco = Texto(2);
    c.nota = Texto(3);
    c.medio = Combo2->currentIndex();
    if (const auto r = ValidoAbonoPrevio(c)) {
        MsgBox(r->mensaje);
        // A negative box index means the message does not belong to any single box, so focus stays
        // where it is.
        if (r->caja >= 0) t_[r->caja]->setFocus();
        return;
    }
    const AbonoEnCurso a = ResultadosAbonoPrevio(c);
    // These fields are filled before Registrar runs because the caller's Registrar copies them
    // from this dialog.
    ElMonto = a.ElMonto;
    ElNumero = a.ElNumero;
    ElBanco = a.ElBanco;
    ElMedio = a.ElMedio;
    Nota = a.Nota;
    // A failed write keeps the dialog and its boxes as typed.
    if (Registrar && !Registrar()) return;
    Listo = true;
    accept();
}
