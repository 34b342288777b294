#pragma once
// The report-control ring of a printing window: each run takes a fresh
// report control, added to the window under the next of the names Cr1 to
// Cr11; the twelfth run removes Cr1 and adds it again, and so on. The window
// owns one ring and calls QuitoControlesReporte when it unloads.
#include "core/ImpresionIndicador.h"
#include "platform/reportes/MotorReportes.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <optional>

// What one run sets on its control. The template is named by its file name;
// the control gets the program folder in front of it.
struct AjustesCorrida {
    QString plantilla;   // e.g. "repmodpedidospedido.rpt"
    QString titulo;      // WindowTitle
    QString formula;     // SelectionFormula; empty selects every row
    QVariantMap parametros;  // values of {?Nombre} in the formula
    std::optional<bool> controlesVentana;  // WindowControls, when the run sets it
    bool maximizada = false;               // WindowState 2
    int copias = 0;                        // CopiesToPrinter, when above 0
};

class AnilloReportes {
public:
    explicit AnilloReportes(QObject* ventana);
    ~AnilloReportes();
    AnilloReportes(const AnilloReportes&) = delete;
    AnilloReportes& operator=(const AnilloReportes&) = delete;

    // Number of the last control created (0 before the first run, then 1 to 11).
    std::int32_t ContadorCr = 0;
    // True once the ring has wrapped.
    bool VueltaCr = false;

    // Takes the next name of the ring and returns a new control under it.
    ControlReporte* CreoControlReporte();
    // Removes the ring's controls (and their preview windows). Missing names are skipped.
    void QuitoControlesReporte();

    // Preview run: a fresh control, the staging step, Action 7; nothing waits.
    // A staging step that fails, or a run that fails, is shown and the
    // control is returned as it is (nullptr when the staging failed).
    ControlReporte* VistaPrevia(const AjustesCorrida& ajustes, const std::function<void()>& preparo = {});

    // Flag-selected preview run: the flags of the document set instead of
    // the staging, a wait, Action 7, a wait, the flags cleared. The preview
    // keeps the rows it read while they were flagged.
    // `compruebo` (the compare of the record the window listed) runs inside
    // the flags' transaction; its refusal (Comparacion::RegistroModificado)
    // goes on to the window, nothing flagged or run.
    ControlReporte* VistaPreviaConIndicador(const AjustesCorrida& ajustes, Indicador indicador, std::int64_t clave,
                                            int esperaAntes, int esperaDespues,
                                            const std::function<void(QSqlDatabase)>& compruebo = {});

    // Direct run with retries (Action 1): wait, up to four tries, then
    // "No se pudo imprimir el documento..." once, and the final wait. A
    // station without a printer is told so (TextoSinImpresora) at the first try.
    bool Directa(const AjustesCorrida& ajustes, int esperaAntes, int esperaDespues);

    // Receipt run (Action 1): the user's name as the formula value
    // FormulaNombreUsuario; a template without that formula (20510) is run
    // once more without formula values; other failures are shown (a station
    // without a printer is told so, TextoSinImpresora).
    bool Recibo(const AjustesCorrida& ajustes, const QString& nombreUsuario, int esperaAntes = 200);

    // A fresh control of the ring with the template, title and window
    // settings of the run (the formula is set right before its Action).
    ControlReporte* NuevoControl(const AjustesCorrida& ajustes);

    // The control created last (nullptr before the first run).
    ControlReporte* Ultimo() const { return ultimo_; }

private:
    void Corro(ControlReporte* c, const AjustesCorrida& a);
    void Quito(const QString& nombre);

    QPointer<QObject> ventana_;
    QPointer<ControlReporte> ultimo_;
    // The controls this ring made: another ring on the same window uses the
    // same names, and each removes only its own.
    QList<QPointer<ControlReporte>> propios_;
};

// The name of a ring control: "Cr" followed by the number (Cr1 ... Cr11).
QString NombreControlReporte(std::int32_t numero);
// The ring controls on a window (for tests and for the unload check).
QList<ControlReporte*> ControlesReporte(QObject* ventana);
