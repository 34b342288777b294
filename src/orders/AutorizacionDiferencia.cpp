#include "orders/AutorizacionDiferencia.h"

#include "core/Acceso.h"
#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaUsuarios.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/controles/Mensajes.h"


ResultadoAutorizacion AutorizoDiferencia(int funcion, qint64 pedido, const std::optional<double>& diferencia,
                                         const QString& usuario, const QString& clave, const QString& informe) {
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
        // The right, the release and, when nothing was released, the order's
        // flags in one write transaction of the module file: a right taken
        // away before it commits releases nothing. The refusal is shown after it.
        QSqlDatabase modulo = Conexion(BD::Modulo);
        bool puede = false;
        int escritos = 0;
        std::optional<TablaPedidoCliente::Marcas> estado;
        {
            Transaccion t(modulo);
            puede = TablaUsuarios::PuedeAutorizarDiferencia(modulo, r.usuario);
            if (puede) {
                // Only a flagged order that is not annulled and still holds the
                // difference the window showed is released: an authorization
                // made meanwhile from another place keeps its own justification
                // and user, and an order weighed again is not released with a
                // justification written for another amount.
                if (diferencia)
                    escritos = TablaPedidoCliente::LiberoDiferenciaMostrada(modulo, kEsquemaPrincipal, pedido, *diferencia,
                                                                            informe.left(kLargoObservacionDiferencia), r.usuario);
                if (escritos == 0) estado = TablaPedidoCliente::LeoMarcas(modulo, kEsquemaPrincipal, pedido);
                t.Confirmar();
            }
        }
        if (!puede) {
            MsgBox(kNoPuedeAutorizar);
            return r;
        }
        r.cerrar = true;
        // Nothing released: an order no longer flagged may print; an annulled
        // or missing one, or one still flagged, may not.
        r.listo = escritos > 0 || (estado && !estado->noImprimir && !estado->anulado);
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
