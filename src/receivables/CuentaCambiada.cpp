#include "receivables/CuentaCambiada.h"

#include "receivables/LibroCuentas.h"

namespace MensajeCuentaCambiada {

namespace {
const QString kVerifique = QStringLiteral(" Por favor verifique.");
}

QString Documento(const QString& nombre) {
    return nombre + QStringLiteral(" fue anulada, cancelada o eliminada desde otra estación. No se registró el abono.") + kVerifique;
}

QString Recortado(const QStringList& nombres) {
    if (nombres.size() == 1)
        return nombres.first() + QStringLiteral(" recibió abonos desde otra estación: se le abonó solo lo que aún adeuda.") + kVerifique;
    QStringList minúsculas;
    for (const QString& n : nombres) minúsculas << n.left(1).toLower() + n.mid(1);
    const QString último = minúsculas.takeLast();
    return QStringLiteral("Recibieron abonos desde otra estación ") + minúsculas.join(QStringLiteral(", ")) + QStringLiteral(" y ") +
           último + QStringLiteral(": a cada una se le abonó solo lo que aún adeuda.") + kVerifique;
}

QString Retención(const QString& nombre, int retención) {
    const QString clase = retención == kRetenciónIVA    ? QStringLiteral("de IVA")
                          : retención == kRetenciónISLR ? QStringLiteral("de ISLR")
                                                        : QStringLiteral("municipal");
    return nombre + QStringLiteral(" ya tiene una retención ") + clase +
           QStringLiteral(" registrada desde otra estación. No se registró la retención.") + kVerifique;
}

QString AsignaciónDocumento(const QString& nombre) {
    return nombre + QStringLiteral(" fue anulada, cancelada o eliminada desde otra estación. No se registró la asignación.") + kVerifique;
}

QString AsignaciónAbonada(const QString& nombre) {
    return nombre + QStringLiteral(" recibió abonos desde otra estación. No se registró la asignación.") + kVerifique;
}

QString AbonoPrevio(qint64 código) {
    return QStringLiteral("El abono previo %1 ya fue asignado desde otra estación. No se registró la asignación.").arg(código) + kVerifique;
}


}  // namespace MensajeCuentaCambiada
