#include "invoicing/frmNotaDebito.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto, QRect lugar) {
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setObjectName(QString::fromUtf8(nombre));
    l->setGeometry(lugar);
    return l;
}

constexpr int kLargoObservacion = 200;

bool SoloDigitosNota(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

frmNotaDebito::frmNotaDebito(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmNotaDébito"));
    setWindowTitle(QStringLiteral("Elaborar Nota de Débito"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(PixelesDeTwips(6120), PixelesDeTwips(3975));

    auto caja = [this](const char* nombre, const QString& texto, QRect lugar) {
        auto* t = new QLineEdit(texto, this);
        t->setObjectName(QString::fromUtf8(nombre));
        t->setGeometry(lugar);
        t->setContextMenuPolicy(Qt::NoContextMenu);
        return t;
    };
    // The captions take the whole room before their boxes (their first
    // widths cut "Aumenento Exento", "Número de Nota" and "Número de Control").
    Label36 = Etiqueta(this, "Label36", "Aumento Base", Lugar(120, 120, 1400, 210));
    T17 = caja("T(17)", QStringLiteral("0,00"), Lugar(1560, 120, 4455, 360));
    Label37 = Etiqueta(this, "Label37", "Aumenento Exento", Lugar(120, 480, 1400, 210));
    T18 = caja("T(18)", QStringLiteral("0,00"), Lugar(1560, 480, 4455, 360));
    Label38 = Etiqueta(this, "Label38", "Número de Nota", Lugar(120, 840, 1400, 210));
    T19 = caja("T(19)", QString(), Lugar(1560, 840, 4455, 360));
    Label39 = Etiqueta(this, "Label39", "Número de Control", Lugar(120, 1200, 1400, 210));
    T20 = caja("T(20)", QString(), Lugar(1560, 1200, 4455, 360));
    // No key is dropped from the number boxes: a dropped sign, letter or mark
    // would turn what was typed into another number. Their text is judged
    // whole at "Aceptar", where a refusal names the box.
    Label40 = Etiqueta(this, "Label40", "Observación", Lugar(120, 1560, 1400, 210));
    T21 = new QPlainTextEdit(this);
    T21->setObjectName(QStringLiteral("T(21)"));
    T21->setGeometry(Lugar(1560, 1560, 4455, 1635));
    T21->setTabChangesFocus(true);
    T21->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QObject::connect(T21, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = T21->toPlainText();
        if (texto.size() <= kLargoObservacion) return;
        T21->setPlainText(texto.left(kLargoObservacion));
        T21->moveCursor(QTextCursor::End);
    });
    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    // Enter in the window accepts it.
    Aceptar->setDefault(true);
    Aceptar->setGeometry(Lugar(5400, 3360, 615, 525));
    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
}

void frmNotaDebito::PrimeraActivacion() { MontoValoresIniciales(); }

void frmNotaDebito::MontoValoresIniciales() {
    try {
        Propuesta = ProponoNotaDebito();
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return;
    }
    T19->setText(Propuesta.numero);
    T20->setText(Propuesta.control);
}

void frmNotaDebito::Aceptar_Click() {
    for (QLineEdit* caja : {T17, T18, T19, T20}) {
        if (!caja->text().isEmpty()) continue;
        MsgBox(QStringLiteral("Por favor indique todos los campos."));
        caja->setFocus();
        return;
    }
    // Each amount through the box reader: the plant's format, no sign, at
    // most 99.999.999.999,99; the refusal names the box.
    Centavos montos[2] = {0, 0};
    const std::pair<QLineEdit*, QLabel*> cajas[2] = {{T17, Label36}, {T18, Label37}};
    for (int i = 0; i < 2; ++i) {
        const LecturaCaja l = LeoCaja(cajas[i].first->text(), CajaMonto(cajas[i].second->text()));
        if (!l.Ok()) {
            MsgBox(l.mensaje);
            cajas[i].first->setFocus();
            return;
        }
        montos[i] = l.valor;
    }
    if (montos[0] + montos[1] == 0) {
        MsgBox(QStringLiteral("Debe indicar el monto del aumento."));
        return;
    }
    // The note and control numbers are stored as typed: digits only.
    for (const auto& [caja, rotulo] : {std::pair{T19, Label38}, std::pair{T20, Label39}}) {
        if (SoloDigitosNota(caja->text())) continue;
        MsgBox(QLatin1Char('"') + rotulo->text() + QStringLiteral("\" solo admite dígitos."));
        caja->setFocus();
        return;
    }
    // The question shows the amounts as they were read.
    if (!Pregunta(QStringLiteral("¿Está seguro de querer registrar la nota de débto?") + QChar(13) + Label36->text() +
                  QStringLiteral(": ") + FormatoCentavos(montos[0]) + QChar(13) + Label37->text() + QStringLiteral(": ") +
                  FormatoCentavos(montos[1])))
        return;
    ElTipo = 6;
    ElMonto = Dinero::EnCentavos(montos[0]);
    ElMontoExento = Dinero::EnCentavos(montos[1]);
    ElNumero = T19->text();
    ElBanco = T20->text();
    Nota = T21->toPlainText();
    Listo = true;
    accept();
}
