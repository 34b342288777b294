#include "orders/AutorizacionDiferencia.h"

#include "core/Acceso.h"
#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaUsuarios.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/controles/Mensajes.h"


ResultadoAutorización AutorizoDiferencia(int función, qint64 pedido, const QString& usuario, const QString& clave,
                                         const QString& informe) {
    ResultadoAutorización r;
    if (usuario.isEmpty() || clave.isEmpty()) {
        MsgBox(kFaltaUsuarioClave);
        return r;
    }
    if (informe.isEmpty()) {
        MsgBox(kFaltaInforme);
        return r;
    }
    if (función != 1) {
        r.cerrar = true;
        return r;
    }
    try {
        // The name and password checked as at login (bound values, letter case ignored).
        const auto verificado = VerificoClave(usuario, clave);
        if (!verificado) {
            MsgBox(kUsuarioClaveIncorrecto);
            return r;
        }
        r.usuario = verificado->código;
        if (r.usuario <= 0) {
            r.cerrar = true;
            return r;
        }
        QSqlDatabase módulo = Conexión(BD::Módulo);
        if (!TablaUsuarios::PuedeAutorizarDiferencia(módulo, r.usuario)) {
            MsgBox(kNoPuedeAutorizar);
            return r;
        }
        // Only a flagged order that is not annulled is released: an authorization
        // made meanwhile from another place keeps its own justification and user.
        const int escritos = TablaPedidoCliente::LiberoDiferencia(módulo, kEsquemaPrincipal, pedido,
                                                                  informe.left(kLargoObservaciónDiferencia), r.usuario);
        r.cerrar = true;
        if (escritos > 0) {
            r.listo = true;
        } else {
            // Nothing to release: an order no longer flagged may print; an
            // annulled or missing one may not.
            const auto estado = TablaPedidoCliente::LeoMarcas(módulo, kEsquemaPrincipal, pedido);
            r.listo = estado && !estado->noImprimir && !estado->anulado;
        }
        return r;
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripción());
        return r;
    }
}

std::optional<double> DiferenciaSinAutorizar(qint64 pedido) {
    const auto marcas = TablaPedidoCliente::LeoMarcas(Conexión(BD::Módulo), kEsquemaPrincipal, pedido);
    if (!marcas) return std::nullopt;
    const double diferencia = marcas->diferencia;
    if (!DiferenciaPorAutorizar(marcas->noImprimir, diferencia)) return std::nullopt;
    return diferencia;
}
