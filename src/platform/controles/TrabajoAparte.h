#pragma once
// A piece of database work run on a thread of its own while the window's
// event loop keeps turning, under a stop control: the tool's statements and
// the grid viewer's reads.
#include "platform/sqlite/SentenciaVigilada.h"

#include <QString>

#include <exception>
#include <functional>

class QLabel;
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
