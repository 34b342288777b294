/*
 * Backs the module settings window and applies database revision 8. A settings row is read into
 * ten values and turned into box texts. On saving, the edited texts are parsed back and compared
 * with the row as read, so only changed fields reach the table layer, inside one transaction on
 * the module connection. The revision runs its steps in a fixed order. Each step is wrapped so an
 * ErrorBD becomes a recorded failure instead of stopping the rest, and the level step runs only
 * when nothing before it failed.
 */
#include "core/Revision.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "tables/TablaConfiguracionModulo.h"
#include "platform/numeros/ValoresCaja.h"

#include <QRegularExpression>
#include <functional>

namespace {

const QString kConfiguracion = QStringLiteral("ConfiguraciónMódulo");

// The two tables the revision adds, as the schema defines them.
const QString kTablaTasas = QStringLiteral("HistoricoTasasUSD");
const QString kTablaRegistros = QStringLiteral("Registros");

// The counters of a settings row that the revision has to add.
const QStringList kContadores = {
    QStringLiteral("NúmeroPedido"),        QStringLiteral("NúmeroPedidoLocal"),
    QStringLiteral("NúmeroTicketRomana"),  QStringLiteral("NúmeroTicketRomanaLocal"),
    QStringLiteral("NúmeroControlPesado"), QStringLiteral("NúmeroControlPesadoLocal"),
    QStringLiteral("NúmeroRecepción"),
};

// Checks first, so a table already in the file is left as it is and running the revision again
// does nothing here.
void CreoTablaSiFalta(BD bd, const QString& tabla) {
    QSqlDatabase db = Conexion(bd);
    if (ExisteTabla(db, tabla)) return;
    Ejecutar(db, DefinicionTabla(bd, tabla));
}

void AgregoCampoSiFalta(const QString& campo) {
    QSqlDatabase db = Conexion(BD::Modulo);
    if (!ExisteTabla(db, QStringLiteral("Usuarios")))
        throw ErrorBD(QStringLiteral("No se encontró la tabla Usuarios."));
    // The name match ignores case, so a field stored with different capitals counts as present and
    // is not added again.
    if (Columnas(db, QStringLiteral("Usuarios")).contains(campo, Qt::CaseInsensitive)) return;
    AgregoCampo(Sesion.RutaBDModulo, QStringLiteral("Usuarios"), campo, dbBoolean);
}

void FijoNivel8() {
    QSqlDatabase db = Conexion(BD::Modulo);
    Transaccion t(db);
    // The level and the counters go in one transaction; if FijoNivel throws, Confirmar is never
    // reached.
    TablaConfiguracionModulo::FijoNivel(db, 8, kContadores);
    t.Confirmar();
}

}  // namespace

const std::array<QString, 10>& CamposConfiguracion() { return TablaConfiguracionModulo::Campos(); }

const std::array<QString, 10>& EtiquetasConfiguracion() {
    static const std::array<QString, 10> etiquetas = {
        QStringLiteral("Contador Pedidos"), QStringLiteral("Contador Ticket"), QStringLiteral("Contador Consolidados"),
        QStringLiteral("Puerto"),           QStringLiteral("Método"),          QStringLiteral("Baudios"),
        QStringLiteral("Bit de Datos"),     QStringLiteral("Bit de Parada"),   QStringLiteral("Paridad"),
        QStringLiteral("Contador Recepción"),
    };
    return etiquetas;
}

bool CajaNumerica(int indice) { return indice != 8; }

std::optional<int> TextoEntero(const QString& texto) {
    // Allows spaces around the digits and one leading minus: "  -42 " gives -42, while "12,5", ""
    // and "+3" give nullopt. A digit run beyond the 32-bit range, such as "3000000000", passes the
    // pattern but fails toInt, and also gives nullopt.
    static const QRegularExpression entero(QStringLiteral("^\\s*-?\\d+\\s*$"));
    if (!entero.match(texto).hasMatch()) return std::nullopt;
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<TablaConfiguracionModulo::Ajustes> LeoAjustesModulo() {
    try {
        return TablaConfiguracionModulo::Leo(Conexion(BD::Modulo));
    } catch (const ErrorBD&) {
        // A file or table that cannot be read leaves the boxes as they are.
        return std::nullopt;
    }
}

std::array<std::optional<QString>, 10> TextosConfiguracion(const TablaConfiguracionModulo::Ajustes& ajustes) {
    std::array<std::optional<QString>, 10> r;
    for (int i = 0; i < 10; ++i)
        // The stored value whole: 12,5 and 100000000000000000000, never rounded nor an exponent.
        if (ajustes.valores[i].isValid()) r[i] = TextoDeValor(ajustes.valores[i], CajaNumerica(i) ? ClaseValor::Digitos : ClaseValor::Texto);
    return r;
}

bool GuardoConfiguracionModulo(const TablaConfiguracionModulo::Ajustes& leidos, const std::array<std::optional<QString>, 10>& textos) {
    QMap<int, QVariant> nuevos;
    for (int i = 0; i < 10; ++i) {
        if (!textos[i]) continue;
        const QString& texto = *textos[i];
        QVariant v;
        if (CajaNumerica(i)) {
            auto n = TextoEntero(texto);
            if (!n) throw ErrorBD(QStringLiteral("Valor no válido en %1.").arg(CamposConfiguracion()[i]));
            // Numeric boxes are stored as 64-bit integers. A box whose text cannot be parsed stops
            // the save before any transaction is opened.
            v = static_cast<qint64>(*n);
        } else if (!texto.isEmpty() || leidos.valores[i].isValid()) {
            // An empty parity box whose field had no value keeps v invalid, equal to the value
            // read, so the field is not written.
            v = texto;
        }
        if (v != leidos.valores[i]) nuevos.insert(i, v);
    }
    QSqlDatabase db = Conexion(BD::Modulo);
    Transaccion t(db);
    // Returns before Confirmar when the table layer reports that there is no row.
    if (!TablaConfiguracionModulo::Guardo(db, leidos, nuevos, EtiquetasConfiguracion())) return false;
    t.Confirmar();
    return true;
}

ResultadoRevision AplicoRevision() {
    ResultadoRevision r;
    // Runs one step and turns an ErrorBD into its description in r.fallas; any other exception
    // still propagates.
    auto paso = [&r](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErrorBD& e) {
            r.fallas << e.Descripcion();
        }
    };
    paso([] { CreoTablaSiFalta(BD::Modulo, kTablaTasas); });
    paso([] { CreoTablaSiFalta(BD::Auditoria, kTablaRegistros); });
    // Each rights field is its own step, so one that fails does not keep the others from being
    // added.
    for (const QString& campo : CamposPermisosRevision8()) paso([&campo] { AgregoCampoSiFalta(campo); });
    if (r.fallas.isEmpty()) paso([] { FijoNivel8(); });
    r.completa = r.fallas.isEmpty();
    return r;
}
