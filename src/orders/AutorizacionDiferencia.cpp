#include "orders/AutorizacionDiferencia.h"

#include "core/Acceso.h"
#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaUsuarios.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/controles/Mensajes.h"


ResultadoAutorizacion AutorizoDiferencia(int funcion, qint64 pedido, const QString& usuario, const QString& clave,
                                         const QString& informe) {
    ResultadoAutorizacion r;
    if (usuario.isEmpty() || clave.isEmpty()) {
        MsgBox(kFaltaUsuarioClave);
        return r;
    }
    if (informe.isEmpty()) {
        MsgBox(kFaltaInforme);
        return r;
    }
    if (funcion != 1) {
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
        r.usuario = verificado->codigo;
        if (r.usuario <= 0) {
            r.cerrar = true;
            return r;
        }
        QSqlDatabase modulo = Conexion(BD::Modulo);
        if (!TablaUsuarios::PuedeAutorizarDiferencia(modulo, r.usuario)) {
            MsgBox(kNoPuedeAutorizar);
            return r;
        }
        // Only a flagged order that is not annulled is released: an authorization
        // made meanwhile from another place keeps its own justification and user.
        const int escritos = TablaPedidoCliente::LiberoDiferencia(modulo, kEsquemaPrincipal, pedido,
                                                                  informe.left(kLargoObservacionDiferencia), r.usuario);
        r.cerrar = true;
        if (escritos > 0) {
            r.listo = true;
        } else {
            // Nothing to release: an order no longer flagged may print; an
            // annulled or missing one may not.
            const auto estado = TablaPedidoCliente::LeoMarcas(modulo, kEsquemaPrincipal, pedido);
            r.listo = estado && !estado->noImprimir && !estado->anulado;
        }
        return r;
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return r;
    }
}

std::optional<double> DiferenciaSinAutorizar(qint64 pedido) {
    const auto marcas = TablaPedidoCliente::LeoMarcas(Conexion(BD::Modulo), kEsquemaPrincipal, pedido);
    if (!marcas) return std::nullopt;
    const double diferencia = marcas->diferencia;
    if (!DiferenciaPorAutorizar(marcas->noImprimir, diferencia)) return std::nullopt;
    return diferencia;
}
