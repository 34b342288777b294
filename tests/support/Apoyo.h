#pragma once
// Test support: a temporary program folder, scripted messages, a fixed clock
// and failures injected into a database file.
#include "platform/Mensajes.h"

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
    explicit CarpetaPrueba(bool crear = true, int revisión = 8);
    ~CarpetaPrueba();
    QString Ruta() const { return dir_.path(); }
    QString Contraseña() const { return contraseña_; }

private:
    QTemporaryDir dir_;
    QString contraseña_;
};

// A message service that records every text and answers questions from a script.
class MensajesGuionados : public ServicioMensajes {
public:
    MensajesGuionados();
    ~MensajesGuionados() override;
    void Mostrar(const QString& texto, const QString& titulo) override;
    int Preguntar(const QString& texto, const QString& titulo) override;

    // The next questions are answered in this order; unscripted ones get No.
    void Responder(std::initializer_list<int> respuestas);
    void Limpiar();

    QStringList mensajes;    // plain messages, in order
    QStringList títulos;     // the title of each plain message
    QStringList preguntas;   // questions, in order
    QStringList títulosPreguntas;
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

// Makes a statement on a table of a database file fail with an engine error:
// a trigger that raises when the condition holds ("1" always). Returns the
// trigger's name, for QuitarFalla.
QString InyectarFalla(const QString& ruta, const QString& tabla, const QString& evento = QStringLiteral("INSERT"),
                      const QString& condición = QStringLiteral("1"));
void QuitarFalla(const QString& ruta, const QString& nombre);

// Runs statements on a database file through a connection of its own, as
// another workstation would: not the program's cached connection, so the
// change reaches the file the way a second program's does.
void OtraEstación(const QString& ruta, const QStringList& sentencias);

// The folder of the project's sources (templates, test data).
QString CarpetaFuentes();

struct Ficha;
// The "Monto Abono" rows and the "Total Pago" of a payment card, as "name:value".
QStringList MontosFicha(const Ficha& f);

// The window tests (they link Qt Widgets) get their fixtures with these.
#ifdef QT_WIDGETS_LIB
#include "support/ApoyoVentanas.h"
#endif
