// A report template file as a plant may leave it, damaged or not: it is read
// into a template or refused with the report error; nothing else happens.
#include "platform/reportes/PlantillaReporte.h"

#include <QByteArray>
#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QByteArray texto(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    try {
        const PlantillaReporte p = LeoPlantilla(texto, QStringLiteral("fuzz.rpt"));
        // What the engine asks of a template it read.
        p.Campos();
        p.Papel();
    } catch (const ErrorPlantilla&) {
        // The report error: the one outcome of a template that is not valid.
    }
    // The marks and formats of a text element, on the same bytes.
    const QString comoTexto = QString::fromUtf8(texto);
    for (const MarcaTexto& m : MarcasDe(comoTexto)) {
        if (m.inicio < 0 || m.fin > comoTexto.size() || m.inicio >= m.fin) __builtin_trap();
        if (FormatoValido(m.formato)) {
            FormateoValor(QVariant(1234.5), m.formato);
            FormateoValor(QVariant(QDate(2024, 3, 15)), m.formato);
            FormateoValor(QVariant(comoTexto), m.formato);
        }
    }
    return 0;
}
