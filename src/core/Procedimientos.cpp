#include "core/Procedimientos.h"

#include "core/BaseDatos.h"
#include "platform/IdentificadorSQL.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <cmath>

bool PedidoVencido(const QDate& fechaPedido) {
    const QDate hoy = Hoy();
    if (!fechaPedido.isValid() || fechaPedido >= hoy) return false;
    return fechaPedido.daysTo(hoy) > 4;
}

QString DosDigitos(std::int32_t valor) {
    if (valor >= 10) return QString::number(valor);
    if (valor >= 0) return QLatin1Char('0') + QString::number(valor);
    return QString::number(valor);
}

QString MontoTexto(double monto) {
    if (!std::isfinite(monto)) return QStringLiteral("0");
    const Centavos c = std::llabs(ACentavos(std::fabs(monto)));
    if (c == 0) return QStringLiteral("0");
    const Centavos entero = c / 100;
    const Centavos decimales = c % 100;
    QString t = entero == 0 ? QString() : QString::number(entero);
    t += QLatin1Char('.') + QString::number(decimales).rightJustified(2, QLatin1Char('0'));
    return QuitoCeros(t);
}

QString QuitoCeros(const QString& texto) {
    if (texto.size() >= 3 && texto.endsWith(QLatin1String(".00"))) return texto.left(texto.size() - 3);
    return texto;
}

QString ComasAEspacios(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char(','), QLatin1Char(' '));
    return r;
}

QString SustituyoApostrofes(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1Char('`'));
    return r;
}

QString BlancosSimples(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    bool blanco = false;
    for (QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            blanco = true;
            continue;
        }
        if (blanco && !r.isEmpty()) r.append(QLatin1Char(' '));
        blanco = false;
        r.append(c);
    }
    return r;
}

QString Nombre(const QString& nombre) { return IdentificadorSQL(nombre); }

void ReemplazoConsulta(const QString& ruta, const QString& nombre, const QString& sql1, const QString& sql2,
                       const QString& sql3) {
    QSqlDatabase db = Conexión(ruta);
    const QString texto = sql1 + sql2 + sql3;
    Transacción t(db);
    Ejecutar(db, QStringLiteral("DROP VIEW ") + Nombre(nombre));
    // SQLite does not check a view's tables when it is created: a text the
    // engine cannot run is refused here, before the view is replaced.
    Preparar(db, texto);
    Ejecutar(db, QStringLiteral("CREATE VIEW ") + Nombre(nombre) + QStringLiteral(" AS ") + texto);
    t.Confirmar();
}

void EliminoConsulta(const QString& ruta, const QString& nombre) {
    Ejecutar(Conexión(ruta), QStringLiteral("DROP VIEW ") + Nombre(nombre));
}

void CreoConsulta(const QString& ruta, const QString& nombre, const QString& sql1, const QString& sql2,
                  const QString& sql3) {
    QSqlDatabase db = Conexión(ruta);
    const QString texto = sql1 + sql2 + sql3;
    Preparar(db, texto);
    Ejecutar(db, QStringLiteral("CREATE VIEW ") + Nombre(nombre) + QStringLiteral(" AS ") + texto);
}

void AgregoCampo(const QString& ruta, const QString& tabla, const QString& campo, std::int16_t tipo) {
    QString declaración;
    switch (tipo) {
    case dbBoolean: declaración = QStringLiteral("INTEGER NOT NULL DEFAULT 0"); break;
    case dbByte:
    case dbInteger:
    case dbLong: declaración = QStringLiteral("INTEGER"); break;
    case dbCurrency:
    case dbSingle:
    case dbDouble: declaración = QStringLiteral("REAL"); break;
    default: declaración = QStringLiteral("TEXT"); break;
    }
    Ejecutar(Conexión(ruta), QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(Nombre(tabla), Nombre(campo), declaración));
}

void MuestroAyuda(std::int32_t) {}
