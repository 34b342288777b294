/*
 * Sends every message and question to one service, chosen at call time. The service set with
 * FijarServicioMensajes comes first, then the on-screen one from FijarMensajesPantalla. Without
 * either, a fallback writes to the warning log and answers No. Nothing here deletes a service, so
 * each must stay alive while it is installed.
 */
#include "platform/controles/Mensajes.h"

#include <QDebug>

namespace {

class MensajesSinPantalla final : public ServicioMensajes {
public:
    void Mostrar(const QString& texto, const QString& titulo) override {
        qWarning().noquote() << titulo + QStringLiteral(": ") + TextoVisible(texto);
    }
    int Preguntar(const QString& texto, const QString& titulo) override {
        Mostrar(texto, titulo);
        return vbNo;
    }
};

ServicioMensajes* g_servicio = nullptr;
ServicioMensajes* g_pantalla = nullptr;

}  // namespace

ServicioMensajes& Mensajes() {
    if (g_servicio) return *g_servicio;
    if (g_pantalla) return *g_pantalla;
    static MensajesSinPantalla sinPantalla;
    return sinPantalla;
}

void FijarMensajesPantalla(ServicioMensajes* servicio) { g_pantalla = servicio; }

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

bool PreguntaNo(const QString& texto, const QString& titulo) { return Mensajes().PreguntarNo(texto, titulo) == vbYes; }

QString TextoVisible(const QString& texto) {
    QString t = texto;
    // "\r\n" is replaced first so that the pair becomes one break rather than two: "a\r\nb" gives
    // "a\nb". Any lone character 13 left after that becomes a line break.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar(13), QChar(10));
    return t;
}
