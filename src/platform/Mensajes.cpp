/*
 * Routes message boxes through a replaceable service. Mensajes returns the service set by
 * FijarServicioMensajes, or, when none is set, a static one that shows modal QMessageBoxes over
 * the active window. MsgBox, MsgBoxSiNo and Pregunta all go through it, and the real boxes pass
 * their text through TextoVisible.
 */
#include "platform/Mensajes.h"

#include "platform/Modal.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class MensajesReales final : public ServicioMensajes {
public:
    void Mostrar(const QString& texto, const QString& titulo) override {
        QMessageBox caja(QMessageBox::NoIcon, titulo, TextoVisible(texto), QMessageBox::Ok,
                         QApplication::activeWindow());
        FrenteAlCerrar frente(caja.parentWidget());
        caja.exec();
    }
    int Preguntar(const QString& texto, const QString& titulo) override {
        QMessageBox caja(QMessageBox::Question, titulo, TextoVisible(texto),
                         QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        // Yes is the default button, so pressing Enter confirms.
        caja.setDefaultButton(QMessageBox::Yes);
        FrenteAlCerrar frente(caja.parentWidget());
        // Anything other than Yes, such as closing the box, counts as No.
        return caja.exec() == QMessageBox::Yes ? vbYes : vbNo;
    }
};

MensajesReales& Reales() {
    static MensajesReales reales;
    return reales;
}

ServicioMensajes* g_servicio = nullptr;

}  // namespace

ServicioMensajes& Mensajes() { return g_servicio ? *g_servicio : Reales(); }

// The previous service is returned so the caller can restore it. Passing null brings back the real
// boxes.
ServicioMensajes* FijarServicioMensajes(ServicioMensajes* servicio) {
    ServicioMensajes* anterior = g_servicio;
    g_servicio = servicio;
    return anterior;
}

void MsgBox(const QString& texto, const QString& titulo) { Mensajes().Mostrar(texto, titulo); }

int MsgBoxSiNo(const QString& texto, const QString& titulo) {
    return Mensajes().Preguntar(texto, titulo);
}

bool Pregunta(const QString& texto, const QString& titulo) {
    return MsgBoxSiNo(texto, titulo) == vbYes;
}

QString TextoVisible(const QString& texto) {
    QString t = texto;
    // "\r\n" is replaced first so that it becomes a single newline. Then each lone "\r" is
    // replaced: "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar(13), QChar(10));
    return t;
}
