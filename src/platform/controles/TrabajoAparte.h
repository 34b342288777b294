#pragma once
// A chunk of database work run on a thread of its own while the window's
// event loop keeps turning, under a stop control: the tool's statements and
// the grid viewer's reads.
#include "platform/sqlite/SentenciaVigilada.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

class QCloseEvent;
class QLabel;
class QPushButton;
class QWidget;

// Runs `trabajo` apart: `etiqueta` says what runs and since when ("<que>
// desde las HH:mm:ss (n,n s). Puede detenerlo con "Cancelar".", in tenths of
// a second so that the clerk sees it move), and a step past the control's
// time bound is interrupted from the window's timer. What the work threw is
// left in `falla`. Returns false when `ventana` was destroyed meanwhile
// (then nothing of it may be touched). While `ventana` is not shown, the
// clerk's input waits until the work ends (it has no stop to press then).
bool CorroEnOtroHilo(QWidget* ventana, QLabel* etiqueta, const QString& que, ControlSentencia& control,
                 const std::function<void(ControlSentencia&)>& trabajo, std::exception_ptr& falla);

// The panel a window lays over part of itself while a chunk of its work
// runs apart: what runs and since when, and "Cancelar" (which stops it, as
// Cancelar() does for Esc or a close). Hidden until Corro shows it.
class PanelTrabajo : public QFrame {
public:
    // A child of `ventana`, with its label and button named so; the button
    // placed below the label at `lugarBoton`.
    PanelTrabajo(QWidget* ventana, const QString& nombre, const QString& nombreEtiqueta, const QString& nombreBoton,
                 Qt::Alignment lugarBoton = Qt::AlignHCenter);
    QLabel* Etiqueta() const { return etiqueta_; }
    QPushButton* BotonCancelar() const { return boton_; }
    bool Trabajando() const { return control_ != nullptr; }
    // The control of the work that runs (nullptr when none).
    ControlSentencia* Control() const { return control_; }
    void Cancelar();
    // A close of the window while the work runs: the work stops and the
    // close is refused (true); the window stays until the work ended.
    bool NiegoCierre(QCloseEvent* e);
    // Runs `trabajo` apart as CorroEnOtroHilo does, with the panel shown
    // (where it was placed) and "Cancelar" focused; the widgets `esperan`
    // wait disabled meanwhile and are then as they were. Returns false when
    // the window was destroyed meanwhile (then nothing of it may be
    // touched, this panel included).
    bool Corro(const QString& que, const QList<QWidget*>& esperan, ControlSentencia& control,
               const std::function<void(ControlSentencia&)>& trabajo, std::exception_ptr& falla);

private:
    QLabel* etiqueta_;
    QPushButton* boton_;
    ControlSentencia* control_ = nullptr;
};
