/*
 * Binds operation names in the registry to callables. Two operations take the first argument as a
 * map and hand it to FacturoPedido or ReimprimoFactura, wrapping the result map in a QVariant.
 * Three menu entries share one lambda that opens a fresh invoice print window and applies the
 * entry's settings through Ajusto before it is shown. The replicator opens as its own modal
 * window, and debit-note printing goes through AbrirCompartida.
 */
#include "invoicing/RegistroFacturacion.h"

#include "core/Registro.h"
#include "invoicing/OperacionesFacturacion.h"
#include "invoicing/frmImprimirFactura.h"
#include "invoicing/frmImprimirNotaDebito.h"
#include "invoicing/frmReplicadorFactura.h"
#include "platform/controles/Modal.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// The settings of a menu entry's descriptor on the invoice print window, in their order.
void Ajusto(frmImprimirFactura& w, const QVariantList& a) {
    // Each setting is a two-element list of name and value; any other shape is skipped, and so is
    // an unknown name. Settings are applied in order, so a later pair for the same name overrides
    // an earlier one.
    for (const QVariant& v : AjustesDe(a)) {
        const QVariantList par = v.toList();
        if (par.size() != 2) continue;
        const QString nombre = par[0].toString();
        const QVariant& valor = par[1];
        if (nombre == QLatin1String("Funcion")) w.Funcion = valor.toInt();
        else if (nombre == QLatin1String("Caption")) w.setWindowTitle(valor.toString());
        else if (nombre == QLatin1String("Option1.Value")) w.Option1->setChecked(valor.toBool());
        else if (nombre == QLatin1String("Option2.Value")) w.Option2->setChecked(valor.toBool());
        else if (nombre == QLatin1String("Option3.Value")) w.Option3->setChecked(valor.toBool());
        else if (nombre == QLatin1String("Command8.Visible")) w.Command8->setVisible(valor.toBool());
        else if (nombre == QLatin1String("Command1.Caption")) w.Command1->setText(valor.toString());
        else if (nombre == QLatin1String("Command1.ToolTipText")) w.Command1->setToolTip(valor.toString());
    }
}

}  // namespace

void RegistrarFacturacion() {
    // When the list is empty, a.value(0) is an invalid QVariant, so toMap yields an empty map and
    // FacturoPedido reads Código 0.
    RegistrarOperacion(QStringLiteral("FacturoPedido"), [](QWidget* llamador, const QVariantList& a) {
        return QVariant(FacturoPedido(llamador, a.value(0).toMap()));
    });
    RegistrarOperacion(QStringLiteral("ReimprimoFactura"), [](QWidget* llamador, const QVariantList& a) {
        return QVariant(ReimprimoFactura(llamador, a.value(0).toMap()));
    });

    // The invoice print window: a new window for each entry, modal.
    for (const char* menuPrincipal : {"mnuOperImprimirFactura", "mnuOperNotaEntregaImprimir", "mnuOperNotaDébito"})
        RegistrarOperacion(QString::fromUtf8(menuPrincipal), [](QWidget* llamador, const QVariantList& a) {
            // The window lives on this lambda's stack and is destroyed when the lambda returns, so
            // every call builds a new one.
            frmImprimirFactura ventana(llamador);
            // The title, options and buttons are set before the window is shown.
            Ajusto(ventana, a);
            MostrarModal(ventana);
            return QVariant();
        });
    RegistrarOperacion(QStringLiteral("mnuOperReplicadorFactura"), [](QWidget* llamador, const QVariantList&) {
        frmReplicadorFactura ventana(llamador);
        MostrarModal(ventana);
        return QVariant();
    });
    // Debit-note printing: one window for the run, a child of the main window.
    RegistrarOperacion(QStringLiteral("mnuOperImpNotaDébito"), [](QWidget* llamador, const QVariantList&) {
        AbrirCompartida(QStringLiteral("frmImprimirNotaDébito"), [] { return new frmImprimirNotaDebito; }, llamador);
        return QVariant();
    });
}
