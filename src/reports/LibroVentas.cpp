#include "reports/LibroVentas.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/EsperaGuardado.h"
#include "platform/controles/Espera.h"
#include "platform/numeros/ValoresCaja.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Sesion.h"
#include "tables/DiasGuardados.h"
#include "tables/TablaConfiguracion.h"
#include "platform/reportes/HojaCalculo.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "core/Procedimientos.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSqlError>
#include <atomic>
#include <cmath>
#include <memory>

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
qint64 TasaEnCentesimas(double tasa) { return std::llround(tasa * 10000); }

// The tax of a base in cents at a rate (a fraction), rounded half away from
// zero on the cent, computed on whole numbers: the rate as written, to the millionth.
Centavos ImpuestoDe(Centavos base, double tasa) {
    qint64 millonesimas = 0;
    AUnidades(tasa, 6, &millonesimas);
    const __int128 p = static_cast<__int128>(base) * millonesimas;
    const __int128 m = (p < 0 ? -p : p) + 500'000;
    const Centavos c = static_cast<Centavos>(m / 1'000'000);
    return p < 0 ? -c : c;
}

// The day as the lists read it (DiaGuardado), in whichever shape it was stored.
QString TextoFecha(const QVariant& fecha) {
    const QDate d = DiaGuardado(fecha);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : fecha.toString();
}

// Text of a value joined into the remarks ("Afecta Fact: 123"): a number
// from its stored digits (CifrasGuardadas), a text as it is.
QString Texto(const QVariant& v) {
    if (v.isNull()) return {};
    if (EsNumero(v)) return CifrasGuardadas(v);
    return v.toString();
}

// The most significant figures a spreadsheet keeps of a number: a longer
// one would show with other digits (or in scientific notation).
constexpr int kCifrasHoja = 15;

// A document or control number as its cell: a number when the spreadsheet
// keeps it as stored, else the text of its stored digits (9007199254740993,
// 12345678901234567, a 20-digit number); a fraction that is stored so
// (12.6) as that number; a text that is not a number as it is.
QVariant NumeroHoja(const QVariant& v) {
    if (v.isNull()) return v;
    bool entero = false;
    const QString t = CifrasGuardadas(v, &entero);
    if (!entero && !EsNumero(v)) return v;
    const QStringView sinSigno = t.startsWith(QLatin1Char('-')) ? QStringView(t).mid(1) : QStringView(t);
    if (entero) return sinSigno.size() <= kCifrasHoja ? QVariant(t.toLongLong()) : QVariant(t);
    // A real that is not whole: its shortest text, with neither exponent nor
    // more figures than the sheet keeps, is the number; else the text.
    int cifras = 0;
    bool soloCifras = true;
    for (const QChar c : sinSigno) {
        if (c.isDigit()) ++cifras;
        else if (c != QLatin1Char('.')) soloCifras = false;
    }
    return soloCifras && cifras <= kCifrasHoja ? QVariant(v.toDouble()) : QVariant(t);
}

// An amount the program can hold: finite and within 99.999.999.999,99
// either way. Null counts as 0.
bool MontoValido(const QVariant& v) {
    if (v.isNull()) return true;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) && std::fabs(d) <= DeCentavos(kMontoMaximo);
}

// An amount that must be there: the saved query gives Null where a value
// another program stored is not a number (a text, a NaN stored as Null).
bool MontoPresente(const QVariant& v) { return EsNumero(v) && MontoValido(v); }

// Rows between two reports of progress.
constexpr int kLote = 200;

// The stored period is no longer the one this reading stored: another
// station stored its own meanwhile.
struct PeriodoCambiado {};

// The general-series documents without a day the lists can read, as the
// notices name them, read on `db`.
QStringList SinFecha(QSqlDatabase db) {
    // Each part reads the index of its table's rows without a valid date
    // (the condition as the index has it), so the check costs what those
    // rows cost, not the documents' history; a day stored in another shape
    // the lists read (DiaSQL) is a day, and its document is in the book. A
    // day with a time of day that is none ("25:99") is no day.
    const QString sql =
        QStringLiteral("SELECT 'Factura', Factura, Control, Código FROM Ventas WHERE Anulada = 0 AND Local = 0 AND %1 AND %3 IS NULL "
                       "UNION ALL SELECT 'Nota de crédito', n.Número, n.Control, n.Código FROM NotaCréditoVenta n "
                       "LEFT JOIN Ventas a ON a.Código = n.Venta WHERE ifnull(a.Local, 0) = 0 AND %2 AND %4 IS NULL "
                       "UNION ALL SELECT 'Nota de débito', n.Número, n.Control, n.Código FROM NotaDébitoVenta n "
                       "LEFT JOIN Ventas a ON a.Código = n.Venta WHERE n.Anulada = 0 AND ifnull(a.Local, 0) = 0 AND %2 AND %4 IS NULL "
                       "ORDER BY 1, 4")
            .arg(CondicionSinFechaValida(QStringLiteral("Fecha")), CondicionSinFechaValida(QStringLiteral("n.Fecha")),
                 DiaSQL(QStringLiteral("Fecha")), DiaSQL(QStringLiteral("n.Fecha")));
    QStringList r;
    for (const QSqlRecord& f : Filas(db, sql))
        r << f.value(0).toString() + QLatin1Char(' ') + f.value(1).toString() + QStringLiteral(" (control ") + f.value(2).toString() +
                 QLatin1Char(')');
    return r;
}

// What one read of the book gives: the saved query's rows and the
// documents without a day, one state of the file.
struct LecturaLibro {
    QVector<QSqlRecord> filas;
    QStringList sinFecha;
};

// The rows of the saved query for the stored period, read on a read-only
// connection of its own in a worker thread: over years of invoices the
// query takes a second or more, and meanwhile the calling thread keeps
// handling events (user input excluded), so its windows stay painted.
// The period's rows and the documents without a day are read in one read
// transaction that first checks the stored period is still this one
// (PeriodoCambiado otherwise), so what the book shows is one state of the
// file, as SQLite gives one read. The rows are in the order of their day,
// whichever shape it was stored in (a row whose value holds no day, by the
// value as stored), then as stored and by document.
LecturaLibro LeoLibroEnHilo(const QString& ruta, const QDate& desde, const QDate& hasta) {
    static std::atomic<int> serie{0};
    const QString nombre = QStringLiteral("LibroVentas-") + QString::number(++serie);
    LecturaLibro leida;
    std::unique_ptr<ErrorBD> falla;
    bool cambiado = false;
    // Under the run's stop the read waits for another station's save until the clerk cancels.
    const ParadaCompartida parada;
    // Read on a thread of its own while this one keeps the window painting;
    // under the run's stop its Cancelar and Esc reach it meanwhile (the run
    // lets no other input through).
    std::exception_ptr ignorada;  // the read keeps what it throws in `falla`
    CorroConBucle(
        [&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
                db.setDatabaseName(ruta);
                try {
                    if (!db.open()) throw ErrorBD(db.lastError().text());
                    PongoEsperaPrograma(ManejadorSQLite(db));
                    const auto espera = parada.Espera();
                    PreparoConexion(db);
                    // The saved query's rows go as they are into a temporary
                    // table of this connection (its columns without a type, so
                    // no value is changed on the way) inside the read; they
                    // are sorted and read from there after it.
                    const QString copia = QStringLiteral("temp.hv_libro_filas");
                    Ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS ") + copia);
                    QStringList columnas;
                    for (const QSqlRecord& c : Filas(db, QStringLiteral("PRAGMA table_info(\"Parte LibroVenta Todo KALDREMO\")")))
                        columnas << Nombre(c.value(QStringLiteral("name")).toString());
                    Ejecutar(db, QStringLiteral("CREATE TEMP TABLE hv_libro_filas (%1)").arg(columnas.join(QStringLiteral(", "))));
                    TramoLectura lectura(db);
                    if (!TablaConfiguracion::EsPeriodo(db, desde, hasta)) {
                        cambiado = true;
                    } else {
                        Ejecutar(db, QStringLiteral("INSERT INTO %1 SELECT * FROM \"Parte LibroVenta Todo KALDREMO\" WHERE Local = 0").arg(copia));
                        leida.sinFecha = SinFecha(db);
                    }
                    lectura.Termino();
                    if (!cambiado)
                        leida.filas = Filas(db, QStringLiteral("SELECT * FROM %1 ORDER BY ifnull(%2, Fecha), Fecha, Documento")
                                                    .arg(copia, DiaSQL(QStringLiteral("Fecha"))));
                    Ejecutar(db, QStringLiteral("DROP TABLE ") + copia);
                } catch (const ErrorBD& e) {
                    falla = std::make_unique<ErrorBD>(e);
                } catch (const std::exception& e) {
                    falla = std::make_unique<ErrorBD>(QString::fromUtf8(e.what()));
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(nombre);
        },
        ignorada, parada.Hay() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (falla) throw *falla;
    if (cambiado) throw PeriodoCambiado{};
    return leida;
}

}  // namespace

QStringList DocumentosSinFecha() { return SinFecha(Conexion(BD::Principal)); }

QVector<QVariantList> FilasLibroVentas(const QDate& desde, const QDate& hasta, const AvanceStaging& avance, QStringList* avisos) {
    QSqlDatabase db = Conexion(BD::Principal);
    if (avance) avance(0, 1);
    // A period another station stores while the chunks are read is stored
    // again and the reading made again.
    LecturaLibro lectura;
    constexpr int kIntentos = 3;
    for (int intento = 1;; ++intento) {
        TablaConfiguracion::FijoPeriodo(db, desde, hasta);
        try {
            lectura = LeoLibroEnHilo(RutaDe(BD::Principal), desde, hasta);
            break;
        } catch (const PeriodoCambiado&) {
            if (intento == kIntentos)
                throw ErrorBD(QStringLiteral("Otra estación cambió el período mientras se leía el libro de ventas."));
        }
    }
    const QVector<QSqlRecord>& leidas = lectura.filas;
    const int total = static_cast<int>(leidas.size());
    if (avance) avance(0, total);
    int hechos = 0;
    QVector<QVariantList> filas;
    for (const QSqlRecord& r : leidas) {
        if (avance && ++hechos % kLote == 0 && hechos < total) avance(hechos, total);
        const QString tipo = r.value(QStringLiteral("Tipo")).toString();
        const bool factura = tipo == QStringLiteral("V");
        if (!factura && tipo != QStringLiteral("NC") && tipo != QStringLiteral("ND")) continue;
        QVariantList c;
        for (int i = 0; i < 16; ++i) c << QVariant();
        const QVariant numeroFactura = r.value(QStringLiteral("Factura"));
        const bool montosValidos = MontoPresente(r.value(QStringLiteral("SubTotal"))) &&
                                   MontoPresente(r.value(QStringLiteral("SumaDeAporteImpuesto"))) &&
                                   MontoPresente(r.value(QStringLiteral("PorcentImpuesto")));
        const bool retencionValida = MontoValido(r.value(QStringLiteral("IvaRetenido")));
        if ((!montosValidos || !retencionValida) && avisos)
            *avisos << QStringLiteral("%1 %2 (control %3): un monto guardado no es un número válido o pasa del máximo; se muestra como \"%4\".")
                           .arg(factura ? QStringLiteral("Factura") : tipo == QStringLiteral("NC") ? QStringLiteral("Nota de crédito")
                                                                                                  : QStringLiteral("Nota de débito"),
                                Texto(r.value(QStringLiteral("Documento"))), Texto(r.value(QStringLiteral("Control"))), kFueraDeRango);
        // Amounts in cents from the stored values to the cells.
        const Centavos subTotal = ACentavos(r.value(QStringLiteral("SubTotal")).toDouble());
        const Centavos base = ACentavos(r.value(QStringLiteral("SumaDeAporteImpuesto")).toDouble());
        const double tasa = r.value(QStringLiteral("PorcentImpuesto")).toDouble();
        const Centavos impuesto = ImpuestoDe(base, tasa);
        const double iva = DeCentavos(impuesto);
        c[0] = QStringLiteral("  ") + TextoFecha(r.value(QStringLiteral("Fecha")));
        c[1] = factura ? QStringLiteral("F") : tipo;
        QString observacion;
        if (factura) {
            c[2] = NumeroHoja(numeroFactura);
        } else {
            // Note numbers are stored as text: written as numbers like the
            // invoices', so the column sorts and filters as one.
            c[2] = NumeroHoja(r.value(QStringLiteral("Documento")));
            observacion = QStringLiteral("Afecta Fact: ") + Texto(numeroFactura);
        }
        const QVariant control = r.value(QStringLiteral("Control"));
        c[3] = EsNumero(control) ? NumeroHoja(control) : control;
        c[4] = r.value(QStringLiteral("COD_CLI"));
        c[5] = r.value(QStringLiteral("NombreCliente"));
        c[6] = r.value(QStringLiteral("RIF"));
        const Centavos exento = subTotal - base;
        if (montosValidos) {
            if (exento > 0) c[7] = DeCentavos(exento);
            if (TasaEnCentesimas(tasa) == 800) c[8] = iva;
            if (TasaEnCentesimas(tasa) == 1600) c[9] = iva;
            c[10] = DeCentavos(base);
            c[11] = iva;
            c[12] = DeCentavos(subTotal + impuesto);
        } else {
            for (int i = 7; i <= 12; ++i) c[i] = kFueraDeRango;
        }
        const QVariant porcentaje = r.value(QStringLiteral("PorcRetIva"));
        if (!porcentaje.isNull()) c[13] = MontoValido(porcentaje) ? QVariant(porcentaje.toDouble()) : QVariant(kFueraDeRango);
        const QVariant retenido = r.value(QStringLiteral("IvaRetenido"));
        if (!retenido.isNull()) c[14] = retencionValida ? QVariant(retenido.toDouble()) : QVariant(kFueraDeRango);
        if (!porcentaje.isNull() && porcentaje.toDouble() > 0)
            observacion += QStringLiteral("  IVA Retenido FAC. #") + Texto(numeroFactura) + QStringLiteral(" Comprobante #") +
                           Texto(r.value(QStringLiteral("Comprobante")));
        if (!observacion.isEmpty()) c[15] = observacion;
        filas << c;
    }
    if (avisos) {
        for (const QString& d : lectura.sinFecha)
            *avisos << d + QStringLiteral(": no tiene una fecha válida y no puede estar en el libro de ningún período.");
    }
    if (avance) avance(total, total);
    return filas;
}

QString EscriboLibroVentas(const QString& ruta, const QVector<QVariantList>& filas, const AvanceStaging& avance, QStringList* avisos) {
    HojaCalculo hoja(ruta);
    const QVector<double>& anchos = AnchosLibroVentas();
    for (int c = 0; c < anchos.size(); ++c)
        if (anchos[c] > 0) hoja.AnchoColumna(c, anchos[c]);
    const QStringList& encabezados = EncabezadosLibroVentas();
    for (int c = 0; c < encabezados.size(); ++c) hoja.Texto(0, c, encabezados[c]);
    const int total = static_cast<int>(filas.size());
    if (avance) avance(0, total);
    for (int f = 0; f < total; ++f) {
        for (int c = 0; c < filas[f].size(); ++c) hoja.Valor(f + 1, c, filas[f][c]);
        if (avance && (f + 1) % kLote == 0 && f + 1 < total) avance(f + 1, total);
    }
    const QString falla = hoja.Cerrar();
    if (avisos) *avisos << hoja.Avisos();
    if (avance) avance(total, total);
    return falla;
}

QString TextoAvisos(const QString& encabezado, const QStringList& avisos) {
    constexpr int kMaximo = 15;
    QString t = encabezado;
    for (int i = 0; i < avisos.size() && i < kMaximo; ++i) t += QChar(13) + QStringLiteral("- ") + avisos[i];
    if (avisos.size() > kMaximo) t += QChar(13) + QStringLiteral("... y %1 más.").arg(avisos.size() - kMaximo);
    return t;
}

QString RutaLibroVentas(const QDateTime& momento) {
    const QString base = Sesion.RutaPrograma + QStringLiteral("/LibroVentas_") + momento.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString ruta = base + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(ruta); ++n) ruta = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".xlsx");
    return ruta;
}

QString ExportoLibroVentasXls(const QDate& desde, const QDate& hasta, const AvanceStaging& avance) {
    // One scale for the whole work: the rows read, converted, then written.
    int leidas = 0;
    const AvanceStaging conversion = !avance ? AvanceStaging() : AvanceStaging([&](int hechos, int total) {
        leidas = total;
        avance(hechos, 2 * total);
    });
    const AvanceStaging escritura = !avance ? AvanceStaging() : AvanceStaging([&](int hechos, int total) {
        avance(leidas + hechos, leidas + total);
    });
    QVector<QVariantList> filas;
    QStringList avisos;
    try {
        filas = FilasLibroVentas(desde, hasta, conversion, &avisos);
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudo leer el libro de ventas. Por favor verifique.") + QChar(13) + e.Descripcion());
        return {};
    }
    const QString ruta = RutaLibroVentas(Ahora());
    const QString falla = EscriboLibroVentas(ruta, filas, escritura, &avisos);
    if (!falla.isEmpty()) {
        MsgBox(QStringLiteral("No se pudo escribir el libro de ventas. Por favor verifique.") + QChar(13) + falla);
        return {};
    }
    if (!avisos.isEmpty()) MsgBox(TextoAvisos(QStringLiteral("El libro de ventas se escribió con estas observaciones:"), avisos));
    if (!AbrirConEscritorio(ruta))
        MsgBox(QStringLiteral("El libro de ventas quedó en ") + ruta + QStringLiteral(", pero no se pudo abrir."));
    return ruta;
}
