/*
 * Builds a fixed-size dialog with two replication options, both checked at start, and an Aceptar
 * button. Aceptar_Click asks for confirmation first. Only after a yes does it copy the checks into
 * the public result fields and accept the dialog.
 */
#include "orders/frmReplicadorPedidos.h"

#include "platform/controles/Mensajes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmReplicadorPedidos::frmReplicadorPedidos(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmReplicadorPedidos"));
    setWindowTitle(QStringLiteral("Replicador de Pedidos"));
    // The fixed-size hint here and SetFixedSize on the layout together keep the window at the size
    // of its contents.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(QStringLiteral("Opciones de Replicación"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Check1 = new QCheckBox(QStringLiteral("Nuevo Pedido es Local"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    Check2 = new QCheckBox(QStringLiteral("Anular pedido replicado"), Frame1);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    auto* marco = new QVBoxLayout(Frame1);
    marco->addWidget(Check1);
    marco->addWidget(Check2);

    Aceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    // It is not an auto-default button, so it does not become the dialog's default button when it
    // takes focus.
    Aceptar->setAutoDefault(false);
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);
    todo->addWidget(Aceptar, 0, Qt::AlignRight);
    TituloEntero(todo);
    todo->setSizeConstraint(QLayout::SetFixedSize);
}

void frmReplicadorPedidos::Aceptar_Click() {
    // A "no" returns at once: Listo, EsLocal and AnularPedido keep their values and the dialog
    // stays open. ElPedido is shown as the caller set it.
    if (!Pregunta(QStringLiteral("¿Está seguro de querer replicar el Pedido ") + ElPedido + QStringLiteral(" ?"))) return;
    Listo = true;
    EsLocal = Check1->isChecked();
    AnularPedido = Check2->isChecked();
    // The fields are set before accept(), so they are ready when the modal call returns.
    accept();
}
