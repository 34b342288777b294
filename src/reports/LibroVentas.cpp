#include "reports/LibroVentas.h"

#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/HojaCalculo.h"
#include "platform/Mensajes.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QFileInfo>
#include <cmath>

const QStringList& EncabezadosLibroVentas() {
    static const QStringList e{QStringLiteral("fecfac"),  QStringLiteral("tipo"),  QStringLiteral("numfac"),
                               QStringLiteral("control"), QStringLiteral("codcli"), QStringLiteral("nomcli"),
                               QStringLiteral("rif"),     QStringLiteral("excento"), QStringLiteral("piva08"),
                               QStringLiteral("piva16"),  QStringLiteral("base imponible"), QStringLiteral("iva"),
                               QStringLiteral("total"),   QStringLiteral("preten"), QStringLiteral("mreten"),
                               QStringLiteral("observ")};
    return e;
}

const QVector<double>& AnchosLibroVentas() {
    static const QVector<double> a{12, 6, 0, 0, 0, 22, 12, 15, 15, 15, 15, 15, 15, 15, 0, 0};
    return a;
}

namespace {

// The rate in whole hundredths of a percent (0.16 -> 1600), so 8 % and 16 %
// are recognised whatever the binary fraction of the stored rate.
qint64 TasaEnCentésimas(double tasa) { return std::llround(tasa * 10000); }

// The tax of a base in cents at a rate (a fraction), rounded half away from
// zero on the cent, computed on whole numbers: the rate as written, to the millionth.
Centavos ImpuestoDe(Centavos base, double tasa) {
    qint64 millonésimas = 0;
    AUnidades(tasa, 6, &millonésimas);
    const __int128 p = static_cast<__int128>(base) * millonésimas;
    const __int128 m = (p < 0 ? -p : p) + 500'000;
    const Centavos c = static_cast<Centavos>(m / 1'000'000);
    return p < 0 ? -c : c;
}

QString TextoFecha(const QVariant& fecha) {
    const QDate d = DíaDeTexto(fecha.toString());
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : fecha.toString();
}

// Text of a value joined into the remarks ("Afecta Fact: 123").
QString Texto(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// A document number as a whole number; a text that is not one stays as it is.
QVariant NúmeroHoja(const QVariant& v) {
    if (v.isNull()) return v;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : v;
}

}  // namespace

QVector<QVariantList> FilasLibroVentas(const QDate& desde, const QDate& hasta) {
    QSqlDatabase db = Conexión(BD::Principal);
    Ejecutar(db, QStringLiteral("UPDATE Configuración SET Inicio = ?, Final = ?"), {TextoDía(desde), TextoDía(hasta)});
    QVector<QVariantList> filas;
    for (const QSqlRecord& r : Filas(db, QStringLiteral("SELECT * FROM \"Parte LibroVenta Todo KALDREMO\" WHERE Local = 0 "
                                                        "ORDER BY Fecha, Documento"))) {
        const QString tipo = r.value(QStringLiteral("Tipo")).toString();
        const bool factura = tipo == QStringLiteral("V");
        if (!factura && tipo != QStringLiteral("NC") && tipo != QStringLiteral("ND")) continue;
        QVariantList c;
        for (int i = 0; i < 16; ++i) c << QVariant();
        const QVariant númeroFactura = r.value(QStringLiteral("Factura"));
        // Amounts in cents from the stored values to the cells.
        const Centavos subTotal = ACentavos(r.value(QStringLiteral("SubTotal")).toDouble());
        const Centavos base = ACentavos(r.value(QStringLiteral("SumaDeAporteImpuesto")).toDouble());
        const double tasa = r.value(QStringLiteral("PorcentImpuesto")).toDouble();
        const Centavos impuesto = ImpuestoDe(base, tasa);
        const double iva = DeCentavos(impuesto);
        c[0] = QStringLiteral("  ") + TextoFecha(r.value(QStringLiteral("Fecha")));
        c[1] = factura ? QStringLiteral("F") : tipo;
        QString observación;
        if (factura) {
            c[2] = NúmeroHoja(númeroFactura);
        } else {
            // Note numbers are stored as text: written as numbers like the
            // invoices', so the column sorts and filters as one.
            c[2] = NúmeroHoja(r.value(QStringLiteral("Documento")));
            observación = QStringLiteral("Afecta Fact: ") + Texto(númeroFactura);
        }
        c[3] = r.value(QStringLiteral("Control"));
        c[4] = r.value(QStringLiteral("COD_CLI"));
        c[5] = r.value(QStringLiteral("NombreCliente"));
        c[6] = r.value(QStringLiteral("RIF"));
        const Centavos exento = subTotal - base;
        if (exento > 0) c[7] = DeCentavos(exento);
        if (TasaEnCentésimas(tasa) == 800) c[8] = iva;
        if (TasaEnCentésimas(tasa) == 1600) c[9] = iva;
        c[10] = DeCentavos(base);
        c[11] = iva;
        c[12] = DeCentavos(subTotal + impuesto);
        const QVariant porcentaje = r.value(QStringLiteral("PorcRetIva"));
        if (!porcentaje.isNull()) c[13] = porcentaje.toDouble();
        const QVariant retenido = r.value(QStringLiteral("IvaRetenido"));
        if (!retenido.isNull()) c[14] = retenido.toDouble();
        if (!porcentaje.isNull() && porcentaje.toDouble() > 0)
            observación += QStringLiteral("  IVA Retenido FAC. #") + Texto(númeroFactura) + QStringLiteral(" Comprobante #") +
                           Texto(r.value(QStringLiteral("Comprobante")));
        if (!observación.isEmpty()) c[15] = observación;
        filas << c;
    }
    return filas;
}

QString EscriboLibroVentas(const QString& ruta, const QVector<QVariantList>& filas) {
    HojaCalculo hoja(ruta);
    const QVector<double>& anchos = AnchosLibroVentas();
    for (int c = 0; c < anchos.size(); ++c)
        if (anchos[c] > 0) hoja.AnchoColumna(c, anchos[c]);
    const QStringList& encabezados = EncabezadosLibroVentas();
    for (int c = 0; c < encabezados.size(); ++c) hoja.Texto(0, c, encabezados[c]);
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c) hoja.Valor(f + 1, c, filas[f][c]);
    return hoja.Cerrar();
}

QString RutaLibroVentas(const QDateTime& momento) {
    const QString base = Sesión.RutaPrograma + QStringLiteral("/LibroVentas_") + momento.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString ruta = base + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(ruta); ++n) ruta = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".xlsx");
    return ruta;
}

QString ExportoLibroVentasXls(const QDate& desde, const QDate& hasta) {
    QVector<QVariantList> filas;
    try {
        filas = FilasLibroVentas(desde, hasta);
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudo leer el libro de ventas. Por favor verifique.") + QChar(13) + e.Descripción());
        return {};
    }
    const QString ruta = RutaLibroVentas(Ahora());
    const QString falla = EscriboLibroVentas(ruta, filas);
    if (!falla.isEmpty()) {
        MsgBox(QStringLiteral("No se pudo escribir el libro de ventas. Por favor verifique.") + QChar(13) + falla);
        return {};
    }
    if (!AbrirConEscritorio(ruta))
        MsgBox(QStringLiteral("El libro de ventas quedó en ") + ruta + QStringLiteral(", pero no se pudo abrir."));
    return ruta;
}
