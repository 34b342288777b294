/*
 * Builds a fixed-size dialog with ten labelled text boxes, each bound through enlace_ to one text
 * of a settings record, plus a check box and an Aceptar button. On first activation,
 * MontoConfiguracion reads the stored settings with LeoAjustesModulo. When a row comes back, it
 * loads it into the boxes and notes that a row was read. Aceptar does one of two things. It may
 * run AplicoRevision and end the program. Otherwise it gathers the boxes to save, checks the
 * numeric ones, saves through GuardoConfiguracionModulo, and closes the dialog only when that save
 * went through.
 */
#include "core/frmConfiguracionModulo.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Fondo.h"
#include "core/Programa.h"
#include "core/Revision.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

frmConfiguracionModulo::frmConfiguracionModulo(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmConfiguraciónModulo"));
    setWindowTitle(QStringLiteral("Configuración de Módulo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(IconoPrograma());

    // Top to bottom on the window.
    static const int orden[10] = {0, 1, 2, 9, 3, 4, 5, 6, 7, 8};

    auto* principal = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    // Whole numbers only: digits can be typed, anything else is dropped.
    auto* soloDigitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    // Boxes are made in index order, so T[i] and the binding's getter both use settings text i;
    // the grid then places them by orden, so row 3 holds T[9], which sits between T[2] and T[3].
    for (int i = 0; i < 10; ++i) {
        T[i] = new QLineEdit(this);
        T[i]->setObjectName(QStringLiteral("T(%1)").arg(i));
        // Only boxes for which CajaNumerica(i) holds get the validator; one validator, owned by
        // the window, serves all of them.
        if (CajaNumerica(i)) T[i]->setValidator(soloDigitos);
        // The getter gives the box the settings text at the same index, or an empty string when
        // that entry holds no value.
        enlace_.Enlazo(T[i], [i](const TablaConfiguracionModulo::Ajustes& a) {
            return TextosConfiguracion(a)[i].value_or(QString());
        });
    }
    for (int fila = 0; fila < 10; ++fila) {
        const int i = orden[fila];
        auto* etiqueta = new QLabel(EtiquetasConfiguracion()[i], this);
        // The buddy lets a mnemonic in the label move focus to its box.
        etiqueta->setBuddy(T[i]);
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(T[i], fila, 1);
    }
    principal->addLayout(rejilla);

    Check1 = new QCheckBox(QStringLiteral("Aplicar revisión db"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    principal->addWidget(Check1);

    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));

    // Enter in the window accepts it.

    Aceptar->setDefault(true);
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(Aceptar);
    principal->addLayout(pie);
    TituloEntero(principal);
    // The window keeps the size its layout asks for, so it cannot be resized.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
}

void frmConfiguracionModulo::PrimeraActivacion() { MontoConfiguracion(); }

void frmConfiguracionModulo::MontoConfiguracion() {
    // When no settings row comes back, filaLeida_ stays false and the boxes stay empty; Aceptar
    // then takes every box and saves against a default Ajustes.
    if (const auto leidos = LeoAjustesModulo()) {
        enlace_.Leo(*leidos);
        filaLeida_ = true;
    }
}

void frmConfiguracionModulo::Aceptar_Click() {
    if (Check1->isChecked()) {
        const ResultadoRevision r = AplicoRevision();
        if (r.completa)
            MsgBox(QStringLiteral("Listo. Operación realizada con éxito."));
        else
            MsgBox(QStringLiteral("No se pudo completar la revisión de la base de datos. Por favor verifique.") + QChar(13) +
                   r.fallas.join(QChar(13)));
        // The revision ends the program in either case.
        TerminarPrograma();
        accept();
        return;
    }

    // A box still showing the stored value is not read: its field stays as stored.
    std::array<std::optional<QString>, 10> textos;
    for (int i = 0; i < 10; ++i) {
        // With a row read, an unchanged box leaves its entry empty; with no row read, every box is
        // taken, even unchanged ones.
        if (filaLeida_ && !enlace_.Cambiada(T[i])) continue;
        textos[i] = T[i]->text();
        // A numeric box whose text TextoEntero rejects stops Aceptar with a message before
        // anything is written.
        if (CajaNumerica(i) && !TextoEntero(*textos[i])) {
            MsgBox(QStringLiteral("Deberá indicar todos los campos."));
            return;
        }
    }
    try {
        // Without a settings row nothing is saved and the window stays open.
        if (!filaLeida_) {
            if (!GuardoConfiguracionModulo(TablaConfiguracionModulo::Ajustes{}, textos)) return;
        } else if (enlace_.Guardo([&](const TablaConfiguracionModulo::Ajustes& leidos) {
                       // The row the window read is gone: told as a record deleted meanwhile.
                       if (!GuardoConfiguracionModulo(leidos, textos)) Comparacion::RefusoEliminado(TablaConfiguracionModulo::Registro());
                   }) != EnlaceCajas::Guardado) {
            return;
        }
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudo guardar la configuración. Por favor verifique.") + QChar(13) + e.Descripcion());
        return;
    }
    // Reached only after a save that ended as Guardado; every other outcome returned above.
    accept();
}
