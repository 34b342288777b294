/*
 * Runs a function through CorroConBucle while a 100 ms timer updates a label with the elapsed time
 * and calls the control's Vigilo. PanelTrabajo wraps this: Corro disables the given widgets, shows
 * itself with "Cancelar" focused and stores the control so Cancelar and NiegoCierre can stop the
 * work; when the run ends it hides and restores the widgets.
 */
#include "platform/controles/TrabajoAparte.h"

#include "platform/controles/Espera.h"
#include "platform/serie/Reloj.h"
#include "platform/sqlite/ConsultaSQLite.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

bool CorroEnOtroHilo(QWidget* ventana, QLabel* etiqueta, const QString& que, ControlSentencia& control,
                 const std::function<void(ControlSentencia&)>& trabajo, std::exception_ptr& falla) {
    const QString inicio = Ahora().time().toString(QStringLiteral("HH:mm:ss"));
    QElapsedTimer cronometro;
    cronometro.start();
    auto muestro = [etiqueta, que, inicio, &cronometro] {
        etiqueta->setText(QStringLiteral("%1 desde las %2 (%3 s). Puede detenerlo con \"Cancelar\".")
                              .arg(que, inicio,
                                   QString::number(double(cronometro.elapsed() / 100) / 10.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))));
    };
    muestro();
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, etiqueta, muestro);
    // Both timer connections use the label as context, so they end if it is destroyed; Vigilo runs
    // on the window's thread each tick.
    QObject::connect(&reloj, &QTimer::timeout, etiqueta, [&control] { control.Vigilo(); });
    reloj.start(100);
    const ConexionEnOtroHilo aparte;
    // Other windows of the program keep working meanwhile; the work stops
    // itself at its bounds whatever they do.
    const QPointer<QWidget> sigue(ventana);
    // A window not shown yet (read before it opens) has no stop to press:
    // the clerk's input waits, and the bound stops the work.
    CorroConBucle([&] { trabajo(control); }, falla,
                  ventana->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // The QPointer turns null if the window was destroyed while the loop ran.
    return !sigue.isNull();
}

PanelTrabajo::PanelTrabajo(QWidget* ventana, const QString& nombre, const QString& nombreEtiqueta, const QString& nombreBoton,
                           Qt::Alignment lugarBoton)
    : QFrame(ventana) {
    setObjectName(nombre);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    etiqueta_ = new QLabel(this);
    etiqueta_->setObjectName(nombreEtiqueta);
    etiqueta_->setWordWrap(true);
    boton_ = new QPushButton(QStringLiteral("Cancelar"), this);
    boton_->setObjectName(nombreBoton);
    boton_->setAutoDefault(false);
    auto* panel = new QVBoxLayout(this);
    panel->addWidget(etiqueta_, 1);
    panel->addWidget(boton_, 0, lugarBoton);
    hide();
    connect(boton_, &QPushButton::clicked, this, [this] { Cancelar(); });
}

void PanelTrabajo::Cancelar() {
    if (control_) control_->Cancelar();
}

bool PanelTrabajo::NiegoCierre(QCloseEvent* e) {
    if (!Trabajando()) return false;
    Cancelar();
    e->ignore();
    return true;
}

bool PanelTrabajo::Corro(const QString& que, const QList<QWidget*>& esperan, ControlSentencia& control,
                         const std::function<void(ControlSentencia&)>& trabajo, std::exception_ptr& falla) {
    // Each widget's prior state is kept, so one already disabled stays disabled; QPointer skips
    // any destroyed meanwhile.
    QList<QPair<QPointer<QWidget>, bool>> habilitados;
    for (QWidget* w : esperan) {
        habilitados.append({w, w->isEnabled()});
        w->setEnabled(false);
    }
    show();
    raise();
    boton_->setFocus();
    control_ = &control;
    // On false the panel may be gone, so nothing after runs: control_ and the widgets are left
    // untouched.
    if (!CorroEnOtroHilo(parentWidget(), etiqueta_, que, control, trabajo, falla)) return false;
    control_ = nullptr;
    hide();
    for (const auto& [w, antes] : habilitados)
        if (w) w->setEnabled(antes);
    return true;
}
