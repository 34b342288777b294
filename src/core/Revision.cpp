#include "core/Revision.h"

#include "platform/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"

#include <QRegularExpression>
#include <functional>
#include <QSqlRecord>

namespace {

const QString kConfiguración = QStringLiteral("ConfiguraciónMódulo");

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

void CreoTablaSiFalta(BD bd, const QString& tabla) {
    QSqlDatabase db = Conexión(bd);
    if (ExisteTabla(db, tabla)) return;
    Ejecutar(db, DefiniciónTabla(bd, tabla));
}

void AgregoCampoSiFalta(const QString& campo) {
    QSqlDatabase db = Conexión(BD::Módulo);
    if (!ExisteTabla(db, QStringLiteral("Usuarios")))
        throw ErrorBD(QStringLiteral("No se encontró la tabla Usuarios."));
    if (Columnas(db, QStringLiteral("Usuarios")).contains(campo, Qt::CaseInsensitive)) return;
    AgregoCampo(Sesión.RutaBDMódulo, QStringLiteral("Usuarios"), campo, dbBoolean);
}

void FijoNivel8() {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    if (Ejecutar(db, QStringLiteral("UPDATE ConfiguraciónMódulo SET Actualización = 8")) == 0) {
        QStringList campos = kContadores, marcas;
        QVariantList valores;
        for (int i = 0; i < campos.size(); ++i) {
            marcas << QStringLiteral("?");
            valores << 0;
        }
        campos << QStringLiteral("Actualización");
        marcas << QStringLiteral("?");
        valores << 8;
        QStringList citados;
        for (const QString& c : campos) citados << Nombre(c);
        Ejecutar(db, QStringLiteral("INSERT INTO ConfiguraciónMódulo (%1) VALUES (%2)").arg(citados.join(u", "), marcas.join(u", ")),
                 valores);
    }
    t.Confirmar();
}

}  // namespace

const std::array<QString, 10>& CamposConfiguración() {
    static const std::array<QString, 10> campos = {
        QStringLiteral("NúmeroPedido"), QStringLiteral("NúmeroTicketRomana"), QStringLiteral("NúmeroControlPesado"),
        QStringLiteral("Puerto"),       QStringLiteral("Metodo"),             QStringLiteral("Baudios"),
        QStringLiteral("BitDatos"),     QStringLiteral("BitParada"),          QStringLiteral("Paridad"),
        QStringLiteral("NúmeroRecepción"),
    };
    return campos;
}

bool CajaNumérica(int índice) { return índice != 8; }

std::optional<int> TextoEntero(const QString& texto) {
    static const QRegularExpression entero(QStringLiteral("^\\s*-?\\d+\\s*$"));
    if (!entero.match(texto).hasMatch()) return std::nullopt;
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::array<std::optional<QString>, 10> LeoConfiguraciónMódulo() {
    std::array<std::optional<QString>, 10> r;
    try {
        auto fila = Fila(Conexión(BD::Módulo), QStringLiteral("SELECT * FROM ConfiguraciónMódulo LIMIT 1"));
        if (!fila) return r;
        for (int i = 0; i < 10; ++i) {
            const int k = fila->indexOf(CamposConfiguración()[i]);
            if (k < 0 || fila->value(k).isNull()) continue;
            const QVariant v = fila->value(k);
            if (CajaNumérica(i) && v.typeId() == QMetaType::Double) {
                const double d = v.toDouble();
                r[i] = d == static_cast<double>(static_cast<qint64>(d)) ? QString::number(static_cast<qint64>(d))
                                                                        : v.toString();
            } else {
                r[i] = v.toString();
            }
        }
    } catch (const ErrorBD&) {
        // A file or table that cannot be read leaves the boxes as they are.
    }
    return r;
}

bool GuardoConfiguraciónMódulo(const std::array<QString, 10>& textos) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    const QVariant fila = Valor(db, QStringLiteral("SELECT rowid FROM ConfiguraciónMódulo ORDER BY rowid LIMIT 1"));
    if (!fila.isValid() || fila.isNull()) return false;
    QStringList asignaciones;
    QVariantList valores;
    for (int i = 0; i < 10; ++i) {
        asignaciones << Nombre(CamposConfiguración()[i]) + QStringLiteral(" = ?");
        if (CajaNumérica(i)) {
            auto v = TextoEntero(textos[i]);
            if (!v) throw ErrorBD(QStringLiteral("Valor no válido en %1.").arg(CamposConfiguración()[i]));
            valores << *v;
        } else {
            valores << textos[i];
        }
    }
    valores << fila;
    Ejecutar(db, QStringLiteral("UPDATE ConfiguraciónMódulo SET %1 WHERE rowid = ?").arg(asignaciones.join(u", ")), valores);
    t.Confirmar();
    return true;
}

ResultadoRevisión AplicoRevisión() {
    ResultadoRevisión r;
    auto paso = [&r](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErrorBD& e) {
            r.fallas << e.Descripción();
        }
    };
    paso([] { CreoTablaSiFalta(BD::Módulo, kTablaTasas); });
    paso([] { CreoTablaSiFalta(BD::Auditoría, kTablaRegistros); });
    for (const QString& campo : CamposPermisosRevisión8()) paso([&campo] { AgregoCampoSiFalta(campo); });
    if (r.fallas.isEmpty()) paso([] { FijoNivel8(); });
    r.completa = r.fallas.isEmpty();
    return r;
}
