#pragma once
// Every message box and Yes/No question of the program goes through this
// service, so that tests can script the answers and read the exact texts.
#include <QString>

// Answers as the original message boxes gave them.
constexpr int vbYes = 6;
constexpr int vbNo = 7;

class ServicioMensajes {
public:
    virtual ~ServicioMensajes() = default;
    // A plain message with an OK button.
    virtual void Mostrar(const QString& texto, const QString& titulo) = 0;
    // A Yes/No question; returns vbYes or vbNo.
    virtual int Preguntar(const QString& texto, const QString& titulo) = 0;
    // The same question with No as its default (what Enter answers): one
    // that overwrites stored work or moves a shared counter.
    virtual int PreguntarNo(const QString& texto, const QString& titulo) { return Preguntar(texto, titulo); }
};

// The service in use: the boxes on screen unless a test put its own.
ServicioMensajes& Mensajes();
// Replaces the service (nullptr restores the boxes on screen). Returns the old one.
ServicioMensajes* FijarServicioMensajes(ServicioMensajes* servicio);
// The boxes on screen, installed by the windows library (InstaloPantalla,
// Pantalla.h). Without them a message goes to the error output and a
// question is answered No.
void FijarMensajesPantalla(ServicioMensajes* servicio);

// The plain title of every message.
inline const QString kTituloPrograma = QStringLiteral("Halvenda");
// The title of the questions.
inline const QString kTituloPregunta = QStringLiteral("Atención...");

void MsgBox(const QString& texto, const QString& titulo = kTituloPrograma);
// Asks and returns vbYes or vbNo.
int MsgBoxSiNo(const QString& texto, const QString& titulo = kTituloPregunta);
// Asks and returns true on Yes.
bool Pregunta(const QString& texto, const QString& titulo = kTituloPregunta);
// Asks with No as the default answer and returns true on Yes.
bool PreguntaNo(const QString& texto, const QString& titulo = kTituloPregunta);

// The text as a box shows it: character 13 (alone or before 10) becomes a line break.
QString TextoVisible(const QString& texto);
