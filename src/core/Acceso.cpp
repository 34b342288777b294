/*
 * Holds the table of rights fields, each one either a main-window menu entry or a session member,
 * and the login steps that use it: listing accounts, checking a password and setting up a session.
 * CargoPermisos withdraws every right, then reads the directory row from the main file and the
 * rights row from the module file while holding both read locks. It then walks TablaDerechos() in
 * order, handing each menu entry to a callback and copying each operation right into Sesion. Any
 * ErrorBD becomes a Falla result that carries the engine's text in Spanish and the field being
 * read.
 */
#include "core/Acceso.h"

#include "core/Auditoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "tables/TablaConfiguracionModulo.h"
#include "tables/TablaUsuarios.h"

namespace {

// Menu entries carry no session member, so RetiroDerechos and the rights loop never write a member
// for them.
CampoDerecho Menu(const char* nombre) { return {QString::fromUtf8(nombre), true, nullptr}; }
CampoDerecho Derecho(const char* nombre, bool EstadoSesion::*miembro) {
    return {QString::fromUtf8(nombre), false, miembro};
}

// The first account: directory code 1 with this exact name.
constexpr std::int32_t kCodigoPrimeraCuenta = 1;
// CargoPermisos seeds a new row with DerechosPrimeraCuenta() only when both this code and this
// name match.
const QString kNombrePrimeraCuenta = QStringLiteral("Supervisa");

// A yes/no field of a row; a missing field or one without a value stops the set-up.
bool LeoSiNo(TablaUsuarios::SiNo v, const QString& campo, const QString& tabla) {
    using TablaUsuarios::SiNo;
    // Falta and SinValor throw, so once past these checks the result is true only for Si.
    if (v == SiNo::Falta) throw ErrorBD(QStringLiteral("No se encontró el campo %1 en la tabla %2.").arg(campo, tabla));
    if (v == SiNo::SinValor) throw ErrorBD(QStringLiteral("El campo %1 de la tabla %2 no tiene valor.").arg(campo, tabla));
    return v == SiNo::Si;
}

}  // namespace

// Built once. Its order is the order of the fields in the rights row after Inhabilitado, so entry
// i reads column i+1 of what TablaUsuarios::LeoSiNo returns.
const QVector<CampoDerecho>& TablaDerechos() {
    static const QVector<CampoDerecho> tabla = {
        // Entries 1 to 29.
        Menu("mnuArch"), Menu("mnuArchCOnfig"), Menu("mnuArchBaseDAtos"), Menu("mnuArchChoferes"),
        Menu("mnuArchVehiculs"), Menu("mnuArchAjustPrec"), Menu("mnuOper"), Menu("mnuOperRegPed"),
        Menu("mnuOperImprPed"), Menu("mnuOperAnulPed"), Menu("mnuOperEdicPed"), Menu("mnuOperAutorizarCarga"),
        Menu("mnuOperAutorizarCargaImpresion"), Menu("mnuOperPesarPedidoGranel"), Menu("mnuOperPesarPedidoSacos"),
        Menu("mnuOperImprimirTicketPedidoRomana"), Menu("mnuOperFacturarPedido"), Menu("mnuOperImprimirFactura"),
        Menu("mnuOperAjustNumControl"), Menu("mnuRecep"), Menu("mnuRecepEntrada"), Menu("mnuRecepEntradaProd"),
        Menu("mnuRecepEntradaProdSacos"), Menu("mnuRep"), Menu("mnuRepPed"), Menu("mnuRepProm"),
        Menu("mnuRepPesoNeto"), Menu("mnuSeg"), Menu("mnuSegUsu"),
        // The thirteen operation rights.
        Derecho("PuedePesarManual", &EstadoSesion::PuedePesarManual),
        Derecho("PuedeFacturarLocal", &EstadoSesion::PuedeFacturarLocal),
        Derecho("PuedeAnularPedidoPesado", &EstadoSesion::PuedeAnularPedidoPesado),
        Derecho("PuedeAnularPedidoFacturado", &EstadoSesion::PuedeAnularPedidoFacturado),
        Derecho("PuedeCobrar", &EstadoSesion::PuedeCobrar),
        Derecho("PuedeImprimirLocales", &EstadoSesion::PuedeImprimirLocales),
        // Checked only: the difference authorization reads it from the authorizing user's row.
        Derecho("PuedeAutorizarDiferencia", nullptr),
        Derecho("PuedeEliminarRecepcion", &EstadoSesion::PuedeEliminarRecepcion),
        Derecho("PuedeVerOperLocales", &EstadoSesion::PuedeVerOperLocales),
        Derecho("PuedeModificarUbicación", &EstadoSesion::PuedeModificarUbicacion),
        Derecho("PuedeReactivarPedidos", &EstadoSesion::PuedeReactivarPedidos),
        Derecho("PuedeVerLocalesMonitor", &EstadoSesion::PuedeVerLocalesMonitor),
        Derecho("PuedeCambiarMaterialRecep", &EstadoSesion::PuedeCambiarMaterialRecep),
        // Entries 30 to 49.
        Menu("mnuRepMonitorRomana"), Menu("mnuRecepRegProduc"), Menu("mnuArchOperador"), Menu("mnuArchLugares"),
        Menu("mnuArchMáquinas"), Menu("mnuOperCxC"), Menu("mnuRecepRegDev"), Menu("mnuOperAutorizarCargaEditar"),
        Menu("mnuRecepEntradaAnulacion"), Menu("mnuOperReplicaPedidos"), Menu("mnuRepCuentas"), Menu("mnuRepVentas"),
        Menu("mnuOperReplicadorFactura"), Menu("mnuOperNotaEntrega"), Menu("mnuOperNotaEntregaImprimir"),
        Menu("mnuOperNotaDébito"), Menu("mnuOperImpNotaDébito"), Menu("mnuArchProv"), Menu("mnuArchCli"),
        Menu("mnuDespCambiarTasa"),
    };
    return tabla;
}

// Keeps only the menu entries of TablaDerechos(), in the same order.
QStringList EntradasControladas() {
    QStringList r;
    for (const CampoDerecho& c : TablaDerechos())
        if (c.esMenu) r << c.campo;
    return r;
}

void RetiroDerechos() {
    // Entries with a null member, meaning the menu entries and PuedeAutorizarDiferencia, are
    // skipped.
    for (const CampoDerecho& c : TablaDerechos())
        if (c.miembro) Sesion.*(c.miembro) = false;
    // The three Negar flags are refusals, so withdrawing the rights means setting them true.
    Sesion.NegarAgregar = true;
    Sesion.NegarModificar = true;
    Sesion.NegarEliminar = true;
}

QVector<UsuarioLista> MontoUsuarios() {
    QVector<UsuarioLista> r;
    for (const auto& c : TablaUsuarios::Directorio::Cuentas(Conexion(BD::Principal)))
        r.push_back({c.nombre, static_cast<std::int32_t>(c.codigo)});
    return r;
}

std::optional<UsuarioVerificado> VerificoClave(const QString& nombre, const QString& clave) {
    const auto v = TablaUsuarios::Directorio::Verifico(Conexion(BD::Principal), nombre, clave);
    // No matching account gives nullopt.
    if (!v) return std::nullopt;
    UsuarioVerificado u;
    u.codigo = static_cast<std::int32_t>(v->codigo);
    u.negarAgregar = v->negarAgregar;
    u.negarModificar = v->negarModificar;
    u.negarEliminar = v->negarEliminar;
    return u;
}

ResultadoPermisos CargoPermisos(std::int32_t usuario, const std::function<void(const QString&, bool)>& habilitar) {
    ResultadoPermisos r;
    // UsuarioActual is set before anything is read, so both the audit records and a failure refer
    // to this user. RetiroDerechos then leaves every right withdrawn on any early return.
    Sesion.UsuarioActual = usuario;
    RetiroDerechos();
    // Both names are the table named in the messages about missing or empty fields.
    const QString kDirectorio = QStringLiteral("Usuarios");
    const QString kPermisos = QStringLiteral("Usuarios");
    // Updated for each field in the rights loop and reported in r.campo on a failure.
    QString campoEnCurso;
    try {
        // Declared outside the locked block so the connection is still at hand when the
        // first-login path creates the row after the locks end.
        QSqlDatabase modulo;
        // "Inhabilitado", then the rights in the order of TablaDerechos().
        QStringList campos{QStringLiteral("Inhabilitado")};
        for (const CampoDerecho& c : TablaDerechos()) campos << c.campo;
        std::optional<TablaUsuarios::Directorio::FichaCuenta> directorio;
        QVariant nivel;
        std::optional<QVector<TablaUsuarios::SiNo>> permisos;
        {
            // The account, the module's level and the user's rights read in
            // one state of the two files: the main file's read lock is held
            // until the module's rows are read (a save over both files takes
            // the main file first), and ends before anything is written.
            QSqlDatabase principal = Conexion(BD::Principal);
            TramoLectura enPrincipal(principal);
            // The directory row.
            directorio = TablaUsuarios::Directorio::Leo(principal, usuario);
            if (!directorio) {
                r.fin = FinPermisos::SinDirectorio;
                return r;
            }
            // The record-editing rights go into Sesion at once, so they stay in force even when
            // the set-up then ends at the revision gate or at first login.
            Sesion.NegarAgregar = LeoSiNo(directorio->negarAgregar, QStringLiteral("NegarAgregar"), kDirectorio);
            Sesion.NegarModificar = LeoSiNo(directorio->negarModificar, QStringLiteral("NegarModificar"), kDirectorio);
            Sesion.NegarEliminar = LeoSiNo(directorio->negarEliminar, QStringLiteral("NegarEliminar"), kDirectorio);
            modulo = Conexion(BD::Modulo);
            TramoLectura enModulo(modulo);
            nivel = TablaConfiguracionModulo::LeoNivel(modulo).value_or(QVariant());
            // The rights row is read only at level 8 or above. At level 7, for example, permisos
            // stays empty and the gate below ends in Revision.
            if (!nivel.isNull() && nivel.toInt() >= 8) permisos = TablaUsuarios::LeoSiNo(modulo, usuario, campos);
        }

        // The revision gate. A settings row without a level counts as below 8:
        // the revision adds the row.
        if (nivel.isNull() || nivel.toInt() < 8) {
            r.fin = FinPermisos::Revision;
            return r;
        }

        if (!permisos) {
            // First login: the row, with the thirty rights of the first account when it is that user.
            const bool primeraCuenta = directorio->codigo == kCodigoPrimeraCuenta && directorio->nombre == kNombrePrimeraCuenta;
            TablaUsuarios::Creo(modulo, usuario, primeraCuenta ? DerechosPrimeraCuenta() : QStringList());
            // Written after the row is created, while the menus stay disabled for this session.
            RegistroAuditoria(Sesion.UsuarioActual, 1, 0);
            r.fin = FinPermisos::PrimerIngreso;
            return r;
        }

        // Column 0 is Inhabilitado and goes through the same checks, so a missing or empty flag
        // ends in Falla.
        if (LeoSiNo(permisos->at(0), QStringLiteral("Inhabilitado"), kPermisos)) {
            r.fin = FinPermisos::Inhabilitado;
            return r;
        }

        for (int i = 0; i < TablaDerechos().size(); ++i) {
            const CampoDerecho& c = TablaDerechos()[i];
            campoEnCurso = c.campo;
            // The i+1 skips Inhabilitado, so entry 0, mnuArch, reads column 1. A throw here stops
            // at this field and leaves the entries and rights already set in place.
            const bool valor = LeoSiNo(permisos->at(i + 1), c.campo, kPermisos);
            if (c.esMenu) {
                // With a null callback the menu fields are still read and checked, but nothing is
                // enabled.
                if (habilitar) habilitar(c.campo, valor);
            } else if (c.miembro) {
                Sesion.*(c.miembro) = valor;
            }
        }
        // Cleared so that a failure in the audit write below reports no field.
        campoEnCurso.clear();

        RegistroAuditoria(Sesion.UsuarioActual, 1, 0);
        r.fin = FinPermisos::Completo;
        return r;
    } catch (const ErrorBD& e) {
        r.fin = FinPermisos::Falla;
        // The engine's English (a missing table or field) in the program's Spanish.
        r.descripcion = DescripcionMotor(e.Descripcion(), e.Numero());
        r.campo = campoEnCurso;
        r.archivo = EsFallaDeArchivo(e);
        return r;
    }
}
