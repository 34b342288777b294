#pragma once
// The rules of the two entry dialogs of the "+" button, without widgets:
// the checks of the payment dialog's tabs and of the prior-payment dialog,
// the results each confirmed tab gives, the ISLR concepts and the proposed
// credit-note numbers.
#include "platform/numeros/Numeros.h"
#include "receivables/AbonoEnCurso.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

// Whether a box's text is digits only (a document or control number, stored as typed).
bool SoloDigitos(const QString& texto);

// The amount boxes of the payment dialog (the ISLR rate box 7 among them).
bool EsCajaMonto(int caja);
// What one of them takes: the name its refusal gives, its decimals and range.
ReglaCaja ReglaCajaAbono(int caja);

// What the payment dialog holds when its button is pressed.
struct CamposAbono {
    int pestana = 0;                  // 0 "Abono" ... 4 "Nota Cred"
    std::array<QString, 22> T;        // the text boxes T(i); empty for the amount boxes
    std::array<LecturaCaja, 22> montos;  // the amount boxes as read by LeoCaja with ReglaCajaAbono
    int medio = -1;                   // Combo2: list position, -1 none chosen
    int porcentajeIVA = 75;           // item data of the chosen Combo1 item
    QString textoIVA = QStringLiteral("Ret IVA   75%");
    int conceptoISLR = -1;            // item data of the chosen Combo3 item, -1 none
    QDate fechaRegistroIVA;           // FechaRegIVA
    QDate fechaLibroIVA;              // FechaLibroIVA
    QDate fechaComprobanteISLR;       // FechaCompISLR
};

// The caller's totals that the checks use.
struct LimitesAbono {
    Dinero MontoSeleccionado;
    std::int32_t CuentaFactNoSelect = 0;
    Dinero MontoTotalImpuesto;
    Dinero MontoTotalBase;
    Dinero MontoTotalExento;
};

// A refused confirmation: the message and the box that takes the focus (-1 none).
struct RechazoAbono {
    QString mensaje;
    int caja = -1;
};

// The first failing check of the active tab, or nothing when it passes.
std::optional<RechazoAbono> ValidoAbono(const CamposAbono& c, const LimitesAbono& l);
// The confirmation question of the tab.
QString PreguntaAbono(int pestana);
// The question as asked: the tab's question and, on the next lines, the
// amounts of the results as they were read.
QString PreguntaAbono(const AbonoEnCurso& resultados);
// The results of a confirmed tab: ElTipo, ElMonto, ElMontoExento, ElNúmero,
// ElBanco, ElMedio, Nota, the dates and the IVA and ISLR values. Values a
// tab does not give keep those of `inicial` (the caller's).
AbonoEnCurso ResultadosAbono(const CamposAbono& c, const LimitesAbono& l, const AbonoEnCurso& inicial, const QDate& hoy);

// The IVA voucher pattern of a day: "2016-03-00000000".
QString PatronComprobanteIVA(const QDate& hoy);
// The retained IVA of a rate (percent) over the tax.
Dinero RetenidoIVA(int porcentaje, Dinero impuesto);
// The retained ISLR of a rate (percent, read to two decimals) over the base.
Dinero RetenidoISLR(double porcentaje, Dinero base);
// A stored rate (percent) in hundredths, and as its box shows it ("1,5"):
// the two decimals the retention is computed with.
qint64 CentesimasPorcentaje(double porcentaje);
QString TextoPorcentaje(double porcentaje);
// The tax of a rate (a fraction: 0.16 for 16 %) over a base, in whole cents.
Dinero ImpuestoDe(double tasa, Dinero base);

// The ISLR concepts by name: code and name. Throws ErrorBD.
QVector<QPair<std::int32_t, QString>> ConceptosISLR();
// The rate of one concept; nothing when the concept is not there. Throws ErrorBD.
std::optional<double> PorcentajeConcepto(std::int32_t codigo);
// The proposed credit-note number and control number. Throws ErrorBD.
QPair<qint64, qint64> PropongoNumerosNota();

// What the prior-payment dialog holds: its amount box T(0) as read by
// LeoCaja with ReglaCajaAbono(0), and its text boxes.
struct CamposAbonoPrevio {
    LecturaCaja monto;
    QString numero;  // T(1)
    QString banco;   // T(2)
    QString nota;    // T(3)
    int medio = -1;  // Combo2: list position, -1 none chosen
};
// The prior-payment dialog: its check ("Por favor indique todos los datos.",
// then the amount's refusal) and its results.
std::optional<RechazoAbono> ValidoAbonoPrevio(const CamposAbonoPrevio& c);
AbonoEnCurso ResultadosAbonoPrevio(const CamposAbonoPrevio& c);
