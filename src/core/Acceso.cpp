#include "core/Acceso.h"

#include "core/Auditoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "tables/TablaConfiguracionModulo.h"
#include "tables/TablaUsuarios.h"

namespace {

CampoDerecho Menú(const char* nombre) { return {QString::fromUtf8(nombre), true, nullptr}; }
CampoDerecho Derecho(const char* nombre, bool EstadoSesión::*miembro) {
    return {QString::fromUtf8(nombre), false, miembro};
}

// The first account: directory code 1 with this exact name.
constexpr std::int32_t kCódigoPrimeraCuenta = 1;
const QString kNombrePrimeraCuenta = QStringLiteral("Supervisa");

// A yes/no field of a row; a missing field or one without a value stops the set-up.
bool LeoSíNo(TablaUsuarios::SíNo v, const QString& campo, const QString& tabla) {
    using TablaUsuarios::SíNo;
    if (v == SíNo::Falta) throw ErrorBD(QStringLiteral("No se encontró el campo %1 en la tabla %2.").arg(campo, tabla));
    if (v == SíNo::SinValor) throw ErrorBD(QStringLiteral("El campo %1 de la tabla %2 no tiene valor.").arg(campo, tabla));
    return v == SíNo::Sí;
}

}  // namespace

const QVector<CampoDerecho>& TablaDerechos() {
    static const QVector<CampoDerecho> tabla = {
        // Entries 1 to 29.
        Menú("mnuArch"), Menú("mnuArchCOnfig"), Menú("mnuArchBaseDAtos"), Menú("mnuArchChoferes"),
        Menú("mnuArchVehiculs"), Menú("mnuArchAjustPrec"), Menú("mnuOper"), Menú("mnuOperRegPed"),
        Menú("mnuOperImprPed"), Menú("mnuOperAnulPed"), Menú("mnuOperEdicPed"), Menú("mnuOperAutorizarCarga"),
        Menú("mnuOperAutorizarCargaImpresion"), Menú("mnuOperPesarPedidoGranel"), Menú("mnuOperPesarPedidoSacos"),
        Menú("mnuOperImprimirTicketPedidoRomana"), Menú("mnuOperFacturarPedido"), Menú("mnuOperImprimirFactura"),
        Menú("mnuOperAjustNumControl"), Menú("mnuRecep"), Menú("mnuRecepEntrada"), Menú("mnuRecepEntradaProd"),
        Menú("mnuRecepEntradaProdSacos"), Menú("mnuRep"), Menú("mnuRepPed"), Menú("mnuRepProm"),
        Menú("mnuRepPesoNeto"), Menú("mnuSeg"), Menú("mnuSegUsu"),
        // The thirteen operation rights.
        Derecho("PuedePesarManual", &EstadoSesión::PuedePesarManual),
        Derecho("PuedeFacturarLocal", &EstadoSesión::PuedeFacturarLocal),
        Derecho("PuedeAnularPedidoPesado", &EstadoSesión::PuedeAnularPedidoPesado),
        Derecho("PuedeAnularPedidoFacturado", &EstadoSesión::PuedeAnularPedidoFacturado),
        Derecho("PuedeCobrar", &EstadoSesión::PuedeCobrar),
        Derecho("PuedeImprimirLocales", &EstadoSesión::PuedeImprimirLocales),
        // Checked only: the difference authorization reads it from the authorizing user's row.
        Derecho("PuedeAutorizarDiferencia", nullptr),
        Derecho("PuedeEliminarRecepcion", &EstadoSesión::PuedeEliminarRecepcion),
        Derecho("PuedeVerOperLocales", &EstadoSesión::PuedeVerOperLocales),
        Derecho("PuedeModificarUbicación", &EstadoSesión::PuedeModificarUbicación),
        Derecho("PuedeReactivarPedidos", &EstadoSesión::PuedeReactivarPedidos),
        Derecho("PuedeVerLocalesMonitor", &EstadoSesión::PuedeVerLocalesMonitor),
        Derecho("PuedeCambiarMaterialRecep", &EstadoSesión::PuedeCambiarMaterialRecep),
        // Entries 30 to 49.
        Menú("mnuRepMonitorRomana"), Menú("mnuRecepRegProduc"), Menú("mnuArchOperador"), Menú("mnuArchLugares"),
        Menú("mnuArchMáquinas"), Menú("mnuOperCxC"), Menú("mnuRecepRegDev"), Menú("mnuOperAutorizarCargaEditar"),
        Menú("mnuRecepEntradaAnulacion"), Menú("mnuOperReplicaPedidos"), Menú("mnuRepCuentas"), Menú("mnuRepVentas"),
        Menú("mnuOperReplicadorFactura"), Menú("mnuOperNotaEntrega"), Menú("mnuOperNotaEntregaImprimir"),
        Menú("mnuOperNotaDébito"), Menú("mnuOperImpNotaDébito"), Menú("mnuArchProv"), Menú("mnuArchCli"),
        Menú("mnuDespCambiarTasa"),
    };
    return tabla;
}

QStringList EntradasControladas() {
    QStringList r;
    for (const CampoDerecho& c : TablaDerechos())
        if (c.esMenú) r << c.campo;
    return r;
}

void RetiroDerechos() {
    for (const CampoDerecho& c : TablaDerechos())
        if (c.miembro) Sesión.*(c.miembro) = false;
    Sesión.NegarAgregar = true;
    Sesión.NegarModificar = true;
    Sesión.NegarEliminar = true;
}

QVector<UsuarioLista> MontoUsuarios() {
    QVector<UsuarioLista> r;
    for (const auto& c : TablaUsuarios::Directorio::Cuentas(Conexión(BD::Principal)))
        r.push_back({c.nombre, static_cast<std::int32_t>(c.código)});
    return r;
}

std::optional<UsuarioVerificado> VerificoClave(const QString& nombre, const QString& clave) {
    const auto v = TablaUsuarios::Directorio::Verifico(Conexión(BD::Principal), nombre, clave);
    if (!v) return std::nullopt;
    UsuarioVerificado u;
    u.código = static_cast<std::int32_t>(v->código);
    u.negarAgregar = v->negarAgregar;
    u.negarModificar = v->negarModificar;
    u.negarEliminar = v->negarEliminar;
    return u;
}

ResultadoPermisos CargoPermisos(std::int32_t usuario, const std::function<void(const QString&, bool)>& habilitar) {
    ResultadoPermisos r;
    Sesión.UsuarioActual = usuario;
    RetiroDerechos();
    const QString kDirectorio = QStringLiteral("Usuarios");
    const QString kPermisos = QStringLiteral("Usuarios");
    QString campoEnCurso;
    try {
        // The directory row.
        auto directorio = TablaUsuarios::Directorio::Leo(Conexión(BD::Principal), usuario);
        if (!directorio) {
            r.fin = FinPermisos::SinDirectorio;
            return r;
        }
        Sesión.NegarAgregar = LeoSíNo(directorio->negarAgregar, QStringLiteral("NegarAgregar"), kDirectorio);
        Sesión.NegarModificar = LeoSíNo(directorio->negarModificar, QStringLiteral("NegarModificar"), kDirectorio);
        Sesión.NegarEliminar = LeoSíNo(directorio->negarEliminar, QStringLiteral("NegarEliminar"), kDirectorio);

        // The revision gate. A settings row without a level counts as below 8:
        // the revision adds the row.
        QSqlDatabase módulo = Conexión(BD::Módulo);
        const QVariant nivel = TablaConfiguracionModulo::LeoNivel(módulo).value_or(QVariant());
        if (nivel.isNull() || nivel.toInt() < 8) {
            r.fin = FinPermisos::Revisión;
            return r;
        }

        // "Inhabilitado", then the rights in the order of TablaDerechos().
        QStringList campos{QStringLiteral("Inhabilitado")};
        for (const CampoDerecho& c : TablaDerechos()) campos << c.campo;
        const auto permisos = TablaUsuarios::LeoSíNo(módulo, usuario, campos);
        if (!permisos) {
            // First login: the row, with the thirty rights of the first account when it is that user.
            const bool primeraCuenta = directorio->código == kCódigoPrimeraCuenta && directorio->nombre == kNombrePrimeraCuenta;
            TablaUsuarios::Creo(módulo, usuario, primeraCuenta ? DerechosPrimeraCuenta() : QStringList());
            RegistroAuditoria(Sesión.UsuarioActual, 1, 0);
            r.fin = FinPermisos::PrimerIngreso;
            return r;
        }

        if (LeoSíNo(permisos->at(0), QStringLiteral("Inhabilitado"), kPermisos)) {
            r.fin = FinPermisos::Inhabilitado;
            return r;
        }

        for (int i = 0; i < TablaDerechos().size(); ++i) {
            const CampoDerecho& c = TablaDerechos()[i];
            campoEnCurso = c.campo;
            const bool valor = LeoSíNo(permisos->at(i + 1), c.campo, kPermisos);
            if (c.esMenú) {
                if (habilitar) habilitar(c.campo, valor);
            } else if (c.miembro) {
                Sesión.*(c.miembro) = valor;
            }
        }
        campoEnCurso.clear();

        RegistroAuditoria(Sesión.UsuarioActual, 1, 0);
        r.fin = FinPermisos::Completo;
        return r;
    } catch (const ErrorBD& e) {
        r.fin = FinPermisos::Falla;
        r.descripción = e.Descripción();
        r.campo = campoEnCurso;
        r.archivo = EsFallaDeArchivo(e);
        return r;
    }
}
