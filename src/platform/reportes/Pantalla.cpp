#include "platform/reportes/Pantalla.h"

#include "platform/reportes/Letra.h"
#include "platform/controles/AvisoEsperaPantalla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/reportes/VistaPreviaReporte.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The window a box belongs to: the active one or, right after another box
// closed and before the manager activated a window again, the modal dialog
// still open (a refusal that follows its question goes over it).
QWidget* Dueno() {
    QWidget* activa = QApplication::activeWindow();
    return activa ? activa : QApplication::activeModalWidget();
}

class MensajesReales final : public ServicioMensajes {
public:
    void Mostrar(const QString& texto, const QString& titulo) override {
        QMessageBox caja(QMessageBox::NoIcon, titulo, TextoVisible(texto), QMessageBox::Ok, Dueno());
        FrenteAlCerrar frente(caja.parentWidget());
        caja.exec();
    }
    int Preguntar(const QString& texto, const QString& titulo) override { return Pregunto(texto, titulo, QMessageBox::Yes); }
    int PreguntarNo(const QString& texto, const QString& titulo) override { return Pregunto(texto, titulo, QMessageBox::No); }

private:
    static int Pregunto(const QString& texto, const QString& titulo, QMessageBox::StandardButton porDefecto) {
        QMessageBox caja(QMessageBox::Question, titulo, TextoVisible(texto), QMessageBox::Yes | QMessageBox::No, Dueno());
        caja.setDefaultButton(porDefecto);
        FrenteAlCerrar frente(caja.parentWidget());
        return caja.exec() == QMessageBox::Yes ? vbYes : vbNo;
    }
};

// Loading this library puts the services on screen.
const bool g_instalada = (InstaloPantalla(), true);

}  // namespace

void InstaloPantalla() {
    static MensajesReales reales;
    FijarMensajesPantalla(&reales);
    FijarAvisoEsperaPantalla(&AvisoEsperaEnPantalla());
    FijarVentanasReporte(&VentanasReportePantalla());
}

void FijarLetraPrograma() {
    SustituyoLetrasPrograma();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setFont(LetraPrograma());
    else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setFont(LetraPrograma());
}
