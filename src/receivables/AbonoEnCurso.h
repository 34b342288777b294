#pragma once
// The payment in progress: the values of one confirmed entry dialog that
// the "+" button hands to the routine that books it.
#include "platform/numeros/Numeros.h"

#include <QDate>
#include <QString>
#include <cstdint>

// Kinds of entry of the payment dialog (`ElTipo`): its tab plus one.
enum TipoAbono : std::int32_t {
    kAbonoPago = 1,
    kAbonoRetencionIVA = 2,
    kAbonoRetencionISLR = 3,
    kAbonoRetencionMunicipal = 4,
    kAbonoNotaCredito = 5,
};

struct AbonoEnCurso {
    Dinero ElMonto;
    Dinero ElMontoExento;
    QString ElNumero;
    double ElPorcImpuesto = 0;  // tax rate of the last selected document, a fraction
    QString ElBanco;
    std::int32_t ElMedio = 0;
    QString Nota;
    QDate LaFechaRegistro;
    QDate LaFechaDocumento;
    std::int32_t ElTipo = 0;
    std::int32_t ElPorcRetIVA = 0;
    // The six ISLR values are not reset: the dialog gives them anew each time.
    double ElPorcRetISLR = 0;  // percent, read from its box to two decimals
    std::int32_t ElConceptoISLR = 0;
    Dinero LaBaseISLR;
    Dinero ElSustraendo;
    Dinero ElMontoISLR;
    QString ElCompISLR;

    // The reset of every press of "+".
    void Reinicio(const QDate& hoy) {
        ElMonto = ElMontoExento = Dinero{};
        ElPorcImpuesto = 0;
        ElNumero.clear();
        ElBanco.clear();
        Nota.clear();
        ElMedio = ElTipo = ElPorcRetIVA = 0;
        LaFechaRegistro = LaFechaDocumento = hoy;
    }
};
