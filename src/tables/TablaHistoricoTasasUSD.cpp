#include "tables/TablaHistoricoTasasUSD.h"

#include "platform/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

namespace TablaHistoricoTasasUSD {

namespace {

using Tasa = TablaConfiguracion::Tasa;

QString TextoTasa(const std::optional<Centavos>& c) { return c ? FormatoCentavos(*c) : QStringLiteral("vacía"); }

// The rate as the window shows it: its value to the cent, or none.
const QVector<Comparacion::Columna<Tasa>>& ColumnasTasa() {
    static const QVector<Comparacion::Columna<Tasa>> c{
        Comparacion::De(QStringLiteral("su valor"), &Tasa::nula),
        Comparacion::De(QStringLiteral("su valor"), &Tasa::centavos, TextoTasa),
    };
    return c;
}

const Comparacion::Registro kRegistroTasa{QStringLiteral("La tasa de cambio USD"), true};

}  // namespace

qint64 Inserto(QSqlDatabase db, qint64 usuario, Dinero tasa, const QDateTime& momento) {
    return Insertar(db, QStringLiteral("INSERT INTO modulo.HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (?, ?, ?)"),
                    {usuario, tasa.Real(), TextoMomento(momento)});
}

void BorroNotas(QSqlDatabase db, int clase) {
    if (ExisteTabla(db, QStringLiteral("EscriturasEnCurso"), kEsquemaMódulo))
        Ejecutar(db, QStringLiteral("DELETE FROM modulo.EscriturasEnCurso WHERE Clase = ?"), {clase});
}

std::optional<Tasa> ComprueboTasa(QSqlDatabase db, const Tasa& mostrada) {
    const auto actual = TablaConfiguracion::LeoTasa(db);
    if (actual) Comparacion::Compruebo(kRegistroTasa, ColumnasTasa(), mostrada, *actual);
    return actual;
}

}  // namespace TablaHistoricoTasasUSD
