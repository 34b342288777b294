#pragma once
// Test support: a temporary program folder, scripted messages, a fixed clock
// and failures injected into a database file.
#include "platform/controles/Mensajes.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>

// A temporary program folder; the session paths point into it. The four
// files are created at the given revision unless crear is false. On
// destruction every cached connection is closed and the session reset.
class CarpetaPrueba {
public:
    explicit CarpetaPrueba(bool crear = true, int revision = 8);
    ~CarpetaPrueba();
    QString Ruta() const { return dir_.path(); }
    QString Contrasena() const { return contrasena_; }

private:
    QTemporaryDir dir_;
    QString contrasena_;
};

// Sets, while it lives, how long a statement with no notice to show waits
// for another connection's lock (every test program starts with that wait
// out of its way): for the tests of that wait.
class EsperaSinAviso {
public:
    explicit EsperaSinAviso(int ms);
    ~EsperaSinAviso();
    EsperaSinAviso(const EsperaSinAviso&) = delete;
    EsperaSinAviso& operator=(const EsperaSinAviso&) = delete;

private:
    int antes_;
};

// A message service that records every text and answers questions from a script.
class MensajesGuionados : public ServicioMensajes {
public:
    MensajesGuionados();
    ~MensajesGuionados() override;
    void Mostrar(const QString& texto, const QString& titulo) override;
    int Preguntar(const QString& texto, const QString& titulo) override;
    // Recorded as any question, and also in preguntasNo: asked with No as the default.
    int PreguntarNo(const QString& texto, const QString& titulo) override;

    // The next questions are answered in this order; unscripted ones get No.
    void Responder(std::initializer_list<int> respuestas);
    void Limpiar();

    QStringList mensajes;    // plain messages, in order
    QStringList titulos;     // the title of each plain message
    QStringList preguntas;   // questions, in order
    QStringList titulosPreguntas;
    QStringList preguntasNo;  // the questions whose default answer is No
    std::deque<int> guion;

private:
    ServicioMensajes* anterior_;
};

// Fixes the program clock while it lives.
class RelojFijo {
public:
    explicit RelojFijo(const QDateTime& momento);
    ~RelojFijo();
    void Fijar(const QDateTime& momento) { *momento_ = momento; }
    void Avanzar(qint64 segundos) { *momento_ = momento_->addSecs(segundos); }

private:
    std::shared_ptr<QDateTime> momento_;
};

// What a rule test starts each case from: fresh files, the program clock
// fixed at a moment and the clerk's account in the session. Made in init()
// and dropped in cleanup() (the clock first, then the files and the session).
class Escena {
public:
    explicit Escena(const QDateTime& momento, int usuario = 0);
    RelojFijo& Reloj() { return reloj_; }
    const CarpetaPrueba& Carpeta() const { return carpeta_; }

private:
    CarpetaPrueba carpeta_;
    RelojFijo reloj_;
};

// Makes a statement on a table of a database file fail with an engine error:
// a trigger that raises when the condition holds ("1" always). Returns the
// trigger's name, for QuitarFalla.
QString InyectarFalla(const QString& ruta, const QString& tabla, const QString& evento = QStringLiteral("INSERT"),
                      const QString& condicion = QStringLiteral("1"));
void QuitarFalla(const QString& ruta, const QString& nombre);

// Runs statements on a database file through a connection of its own, as
// another workstation would: not the program's cached connection, so the
// change reaches the file the way a second program's does.
void OtraEstacion(const QString& ruta, const QStringList& sentencias);

// Every row of the tables of the main file, each as its values joined by
// "|", table after table, in key order: what a refused write must leave as it was.
QStringList FotoPrincipal(const QStringList& tablas);
// The same of either file.
enum class BD;
QStringList Foto(BD bd, const QStringList& tablas);

// Another station as a process of its own: the sqlite3 shell on a file, fed
// statements while it lives, so that a lock it takes is held until it is
// released, as another program holds it. Each statement waits up to 5 s for
// a lock, as the program's own do.
class OtroProceso {
public:
    explicit OtroProceso(const QString& ruta);
    ~OtroProceso();
    OtroProceso(const OtroProceso&) = delete;
    OtroProceso& operator=(const OtroProceso&) = delete;
    // Sends statements without waiting for them.
    void Envio(const QString& sql);
    // Waits until everything sent ran; what the shell wrote (its errors
    // begin with "Error" or "Parse error").
    QString Espero();
    // Sends and waits.
    QString Ejecuto(const QString& sql) {
        Envio(sql);
        return Espero();
    }

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
};

// The folder of the project's sources (templates, test data).
QString CarpetaFuentes();

struct Ficha;
// The "Monto Abono" rows and the "Total Pago" of a payment card, as "name:value".
QStringList MontosFicha(const Ficha& f);

// The window tests (they link Qt Widgets) get their fixtures with these.
#ifdef QT_WIDGETS_LIB
#include "support/ApoyoVentanas.h"
#endif
