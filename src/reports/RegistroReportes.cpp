#include "reports/RegistroReportes.h"

#include "core/Registro.h"
#include "reports/CatalogoReportes.h"
#include "reports/frmMonitorRomana.h"
#include "reports/frmParametros.h"

void RegistrarReportes() {
    // The report dialog: a new window for each report entry, a child of the
    // main window, prepared by the settings of its entry (or, without them,
    // by the presets of its catalogue row).
    for (int numero = 1; numero <= 31; ++numero) {
        const EntradaCatalogo* e = EntradaReporte(numero);
        RegistrarOperacion(QString::fromUtf8(e->menuPrincipal), [numero](QWidget* llamador, const QVariantList& a) {
            auto* w = new frmParametros;
            const QVariantList ajustes = AjustesDe(a);
            if (ajustes.isEmpty()) {
                w->AplicoPreajustes(numero);
            } else {
                for (const QVariant& ajuste : ajustes) {
                    const QVariantList par = ajuste.toList();
                    if (par.size() == 2) w->AplicoAjuste(par[0].toString(), par[1]);
                }
            }
            AbrirHija(w, llamador);
            return QVariant::fromValue<QWidget*>(w);
        });
    }
    // The scale monitor: one window for the run, brought forward (without a
    // refresh) when chosen again.
    RegistrarOperacion(QStringLiteral("mnuRepMonitorRomana"), [](QWidget* llamador, const QVariantList&) {
        return QVariant::fromValue<QWidget*>(
            AbrirCompartida(QStringLiteral("frmMonitorRomana"), [] { return new frmMonitorRomana; }, llamador));
    });
}
