/*
 * Tests the price adjuster by lots at three levels. The first level is the pure functions that
 * format a number for SQL, choose the imported filter, build a national grid row and turn an
 * editor entry into the fields, cells and marks a change writes. The second is the reads and
 * guarded writes against the main database, and the third is the frmCambiadorPrecios window driven
 * by keys. The helpers in the anonymous namespace build fixture rows as the grid holds them, read
 * an entry through an editor's box rules before the change functions see it, and read stored
 * fields back. Every test that touches the database first creates a CarpetaPrueba, and the window
 * tests capture messages with MensajesGuionados so refusals can be counted and compared. Changes
 * made by another station are written directly, through Principal() or the helpers, between the
 * search and the clerk's Enter.
 */
#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "masterdata/AjustePrecios.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/RegistroMaestros.h"
#include "masterdata/frmCambiadorPrecios.h"
#include "platform/controles/Grilla.h"
#include "platform/numeros/Numeros.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/Tecleo.h"
#include "tables/ValorGuardado.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Every query in these tests goes through this connection to the main database, both the checks
// and the direct UPDATEs that play another station.
QSqlDatabase Principal() { return Conexion(BD::Principal); }

// A national row: cost, gain, price, exempt, VAT and lot as the grid holds them.
QStringList FilaDe(const QString& costo, const QString& ganancia, const QString& precio, bool exento = false,
                   const QString& iva = QStringLiteral("0,16"), const QString& lote = QStringLiteral("40")) {
    // Sized to the whole national column count, so every cell starts as an empty string; columns
    // the fixture leaves alone, such as the sack cells, stay empty.
    QStringList f(ColNacional::Total);
    // The code column, which ValoresDe reads back into codigo as a number.
    f[0] = QStringLiteral("7");
    f[ColNacional::Costo] = costo;
    f[ColNacional::Ganancia] = ganancia;
    f[ColNacional::Precio] = precio;
    // Not a number, so ValoresDe, which sets precioIVA only when this cell reads as one, leaves it
    // unset.
    f[ColNacional::PrecioIVA] = QStringLiteral("?");
    // Written as "1" or "0", the exact texts ValoresDe tests. The VAT defaults to 0,16 and the lot
    // to 40, which is why most expected rows carry sack cells 40 times the price.
    f[ColNacional::Exento] = exento ? QStringLiteral("1") : QStringLiteral("0");
    f[ColNacional::IVA] = iva;
    f[ColNacional::Lote] = lote;
    return f;
}

using Campos = QVector<QPair<QString, double>>;

// The fields of a change with their amounts as stored.
Campos Reales(const QVector<QPair<QString, Dinero>>& campos) {
    Campos r;
    // Real() turns each Dinero into a double, so rows can list expected amounts as plain literals
    // such as 80 or 2.37.
    for (const auto& c : campos) r << qMakePair(c.first, c.second.Real());
    return r;
}

// An amount of the tables, in cents.
Dinero D(double monto) { return Dinero::EnCentavos(ACentavos(monto)); }
using Celdas = QMap<int, QString>;

// The cells a change writes, the edited one with the typed text where the
// change keeps it as typed.
Celdas CeldasDe(const CambioCelda& c, int columna = -1, const QString& entrada = {}) {
    Celdas r;
    // Keys are grid columns and values are the texts the change writes into them.
    for (const auto& p : c.celdas) r.insert(p.first, p.second);
    // When the change keeps the entry as typed, the edited column holds the raw entry, e.g. {4,
    // "80"} rather than "80,00". With the default arguments a typed change adds the key -1, a key
    // that costoConTercerDecimal never reads.
    if (c.tecleado) r.insert(columna, entrada);
    return r;
}

// The values of a fixture row written as the grid shows it.
FilaAjuste ValoresDe(const QStringList& f) {
    FilaAjuste v;
    v.codigo = f.value(0).toLongLong();
    v.costo = LeoNumero(f.value(ColNacional::Costo));
    v.ganancia = LeoNumero(f.value(ColNacional::Ganancia));
    v.precio = LeoNumero(f.value(ColNacional::Precio));
    bool conIVA = false;
    // LeoNumero reports through conIVA whether the text read as a number, and precioIVA is set
    // only then, so the "?" from FilaDe leaves it empty.
    const double iva = LeoNumero(f.value(ColNacional::PrecioIVA), &conIVA);
    if (conIVA) v.precioIVA = iva;
    // Only the exact text "1" counts as exempt.
    v.exento = f.value(ColNacional::Exento) == QLatin1String("1");
    v.iva = LeoNumero(f.value(ColNacional::IVA));
    v.lote = LeoNumero(f.value(ColNacional::Lote));
    return v;
}

// An entry typed into an editor, read as the window reads it: a text the
// box refuses reaches no rule and changes nothing.
CambioCelda Nacional(const QStringList& fila, int columna, const QString& entrada, const OpcionesAjuste& o) {
    // Every national entry is read with the box rules of "Costo Previsto", whatever its column.
    // The "no numérico" row and the loop of bad texts in cambioNacional_data depend on this read
    // to stop them.
    const LecturaCaja l = LeoCaja(entrada, CajaAjuste(QStringLiteral("Costo Previsto")));
    // A refused read returns a default CambioCelda. cambioNacional expects it to write nothing,
    // hold no fields or cells and mark no column.
    return l.Ok() ? CambioNacional(ValoresDe(fila), columna, l.valor, o) : CambioCelda{};
}
CambioCelda Importado(const FilaAjuste& fila, int columna, const QString& entrada, int nivel) {
    // Imported entries are read with the "Precio Dollar" box rules before CambioImportado gets the
    // value and the level.
    const LecturaCaja l = LeoCaja(entrada, CajaAjuste(QStringLiteral("Precio Dollar")));
    return l.Ok() ? CambioImportado(fila, columna, l.valor, nivel) : CambioCelda{};
}

QVariant Guardado(int codigo, const QString& campo) {
    // The field name goes into the SQL in double quotes, so names with accents work, and the code
    // is bound as a parameter. The raw QVariant comes back, so tests can tell Null and text apart
    // from numbers.
    return Valor(Principal(), QStringLiteral("SELECT \"%1\" FROM Productos WHERE Código = ?").arg(campo), {codigo});
}
double Producto(int codigo, const char* campo) { return Guardado(codigo, QString::fromUtf8(campo)).toDouble(); }

}  // namespace

// Lets QTest::addColumn take Campos and Celdas as data columns and QFETCH read them back.
Q_DECLARE_METATYPE(Campos)
Q_DECLARE_METATYPE(Celdas)

class PruebaAjustePrecios : public QObject {
    Q_OBJECT
private slots:
    // The rows show the rule: the sign is dropped (-7.25 gives "7.25") and the value is rounded to
    // two decimals with a point. A whole result loses its decimals (2.999 gives "3", 12.0 gives
    // "12"), while a fraction keeps two (0.5 gives "0.50").
    void numeroParaSQL_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("dos decimales") << 1234.5 << "1234.50";
        QTest::newRow("sin signo") << -7.25 << "7.25";
        QTest::newRow("redondeo") << 2.999 << "3";
        QTest::newRow("casi cero") << 0.004 << "0";
        QTest::newRow("fracción") << 0.5 << "0.50";
        QTest::newRow("entero") << 12.0 << "12";
    }
    void numeroParaSQL() {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(NumeroParaSQL(valor), texto);
    }

    void filtroImportados_data() {
        QTest::addColumn<bool>("nacional");
        QTest::addColumn<bool>("check3");
        QTest::addColumn<bool>("check5");
        QTest::addColumn<int>("filtro");
        QTest::newRow("nacional sin importados") << true << true << true << int(FiltroImportado::Nacionales);
        QTest::newRow("nacional todos") << true << false << true << int(FiltroImportado::Todos);
        QTest::newRow("importado solo importados") << false << true << true << int(FiltroImportado::Importados);
        QTest::newRow("importado con la casilla de la otra pestaña") << false << true << false << int(FiltroImportado::Nacionales);
        QTest::newRow("importado todos") << false << false << false << int(FiltroImportado::Todos);
    }
    void filtroImportados() {
        QFETCH(bool, nacional);
        QFETCH(bool, check3);
        QFETCH(bool, check5);
        QFETCH(int, filtro);
        // FiltroImportado is compared as an int, since the data column holds ints.
        QCOMPARE(int(FiltroDe(nacional, check3, check5)), filtro);
    }

    // The texts of a national row.
    void filaNacional_data() {
        QTest::addColumn<bool>("importado");
        QTest::addColumn<bool>("exento");
        QTest::addColumn<bool>("marca01");
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("dolar");
        QTest::addColumn<double>("lote");
        QTest::addColumn<double>("tasa");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QStringList>("esperado");  // gain, price, with VAT, exempt, sack, sack total, VAT, lot
        // Margin mode: the gain is (125 - 100) / 125 = 20 % of the price, and the price with VAT
        // is 125 × 1,16 = 145. At lot 40 the sack is 125 × 40 = 5.000 and 145 × 40 = 5.800.
        QTest::newRow("margen") << false << false << false << 100.0 << 125.0 << 0.0 << 40.0 << 0.0 << false
                                << QStringList{"20,00", "125,00", "145,00", "0", "5.000,00", "5.800,00", "0,16", "40"};
        // Markup mode: the same figures give (125 - 100) / 100 = 25 % of the cost, with every
        // other cell unchanged.
        QTest::newRow("recargo") << false << false << false << 100.0 << 125.0 << 0.0 << 40.0 << 0.0 << true
                                 << QStringList{"25,00", "125,00", "145,00", "0", "5.000,00", "5.800,00", "0,16", "40"};
        // marca01 lowers the VAT to 0,08, so 20 × 1,08 = 21,60, and the gain is (20 - 10) / 20 =
        // 50. With a lot of 1 both sack cells stay empty.
        QTest::newRow("iva reducido y granel") << false << false << true << 10.0 << 20.0 << 0.0 << 1.0 << 0.0 << false
                                               << QStringList{"50,00", "20,00", "21,60", "0", "", "", "0,08", "1"};
        // Exempt, so the price with VAT equals the price. A cost of 0 shows a gain of 0,00 rather
        // than 100. A lot of 1,5 is not 1, so the sack shows 10 × 1,5 = 15.
        QTest::newRow("exento con saco de 1,5") << false << true << false << 0.0 << 10.0 << 0.0 << 1.5 << 0.0 << false
                                                << QStringList{"0,00", "10,00", "10,00", "1", "15,00", "15,00", "0,16", "1,5"};
        // Imported: the price cell is the dollar price times the rate, 2 × 36,5 = 73, and 73 ×
        // 1,16 = 84,68. The gain of 20,00 still comes from the stored cost 100 and price 125.
        QTest::newRow("importado a la tasa") << true << false << false << 100.0 << 125.0 << 2.0 << 1.0 << 36.5 << false
                                             << QStringList{"20,00", "73,00", "84,68", "0", "", "", "0,16", "1"};
        // A rate of 0 gives a price of 0,00, and at lot 10 the sack cells hold 0,00 rather than
        // staying empty.
        QTest::newRow("tasa nula") << true << false << false << 100.0 << 125.0 << 2.0 << 10.0 << 0.0 << false
                                   << QStringList{"20,00", "0,00", "0,00", "0", "0,00", "0,00", "0,16", "10"};
        // With no dollar price the stored price of 8 is shown, and 8 × 1,16 = 9,28, even though
        // the rate is 40.
        QTest::newRow("importado sin precio en dólares") << true << false << false << 0.0 << 8.0 << 0.0 << 1.0 << 40.0 << false
                                                         << QStringList{"0,00", "8,00", "9,28", "0", "", "", "0,16", "1"};
    }
    void filaNacional() {
        QFETCH(bool, importado);
        QFETCH(bool, exento);
        QFETCH(bool, marca01);
        QFETCH(double, costo);
        QFETCH(double, precio);
        QFETCH(double, dolar);
        QFETCH(double, lote);
        QFETCH(double, tasa);
        QFETCH(bool, markup);
        QFETCH(QStringList, esperado);
        ProductoAjuste p;
        p.codigo = QStringLiteral("5");
        p.codProd = QStringLiteral("P5");
        p.nombre = QStringLiteral("ALIMENTO");
        p.importado = importado;
        p.exento = exento;
        p.marca01 = marca01;
        p.guardados.costo = costo;
        p.guardados.precio = precio;
        p.guardados.dolar = dolar;
        p.lote = lote;
        const QStringList f = FilaNacional(p, tasa, markup);
        // The national grid has 19 columns, the same count the window test finds in Grid1.
        QCOMPARE(f.size(), 19);
        // The first six cells are the code, the product code, the name, an empty cell, the cost
        // through FormatoMonto and another empty cell.
        QCOMPARE(f.mid(0, 6), (QStringList{"5", "P5", "ALIMENTO", "", FormatoMonto(costo), ""}));
        using namespace ColNacional;
        QCOMPARE((QStringList{f[Ganancia], f[Precio], f[PrecioIVA], f[Exento], f[BaseSaco], f[TotalSaco], f[IVA], f[Lote]}),
                 esperado);
    }

    // An entry in the national grid's editor.
    void cambioNacional_data() {
        // In these rows, columns 4, 6, 8 and 10 are cost, gain, price and price with VAT, and 13
        // and 15 are the sack and the sack with VAT. nivel picks the stored price field: 0 gives
        // PrecioSugerido and n gives PrecioSugeridoAdic00n. marcas lists the cells to mark, with
        // the edited column last.
        QTest::addColumn<QStringList>("fila");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<bool>("mantener");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<Celdas>("celdas");
        QTest::addColumn<QVector<int>>("marcas");
        // Cost 100, gain 20, price 125, VAT 0,16, lot 40, not exempt.
        const QStringList base = FilaDe("100,00", "20,00", "125,00");
        // Keeping a 20 % margin, a cost of 80 gives 80 / (1 - 0,20) = 100, and 116 with VAT. The
        // sack is 4.000, and 116 × 40 = 4.640 with VAT. The cost cell keeps the typed "80".
        QTest::newRow("costo con la ganancia por margen") << base << 4 << "80" << false << true << 0
                                                          << Campos{{"CostoPrevisto", 80}, {"PrecioSugerido", 100}}
                                                          << Celdas{{4, "80"}, {8, "100,00"}, {10, "116,00"}, {13, "4.000,00"},
                                                                    {15, "4.640,00"}}
                                                          << QVector<int>{8, 4};
        // Keeping a 25 % markup, 80 × 1,25 = 100, stored in the level 1 field.
        QTest::newRow("costo con la ganancia por recargo") << FilaDe("100,00", "25,00", "125,00") << 4 << "80" << true << true << 1
                                                           << Campos{{"CostoPrevisto", 80}, {"PrecioSugeridoAdic001", 100}}
                                                           << Celdas{{4, "80"}, {8, "100,00"}, {10, "116,00"}, {13, "4.000,00"},
                                                                     {15, "4.640,00"}}
                                                           << QVector<int>{8, 4};
        // Without keeping the gain, only the cost is stored. The price stays 125, so the gain
        // moves to (125 - 100) / 100 = 25 and the VAT cells keep following the unchanged price.
        QTest::newRow("costo sin mantener, recargo") << FilaDe("80,00", "0,00", "125,00") << 4 << "100" << true << false << 0
                                                     << Campos{{"CostoPrevisto", 100}}
                                                     << Celdas{{4, "100"}, {6, "25,00"}, {10, "145,00"}, {13, "5.000,00"},
                                                               {15, "5.800,00"}}
                                                     << QVector<int>{6, 4};
        // The same case in margin mode gives a gain of (125 - 100) / 125 = 20.
        QTest::newRow("costo sin mantener, margen") << FilaDe("80,00", "0,00", "125,00") << 4 << "100" << false << false << 0
                                                    << Campos{{"CostoPrevisto", 100}}
                                                    << Celdas{{4, "100"}, {6, "20,00"}, {10, "145,00"}, {13, "5.000,00"},
                                                              {15, "5.800,00"}}
                                                    << QVector<int>{6, 4};
        // A markup of 25 over cost 100 gives 125, stored in the level 4 field. The price cell
        // shows the formatted result and the gain cell the typing.
        QTest::newRow("ganancia") << base << 6 << "25" << true << true << 4 << Campos{{"PrecioSugeridoAdic004", 125}}
                                  << Celdas{{6, "25"}, {8, "125,00"}, {10, "145,00"}, {13, "5.000,00"}, {15, "5.800,00"}}
                                  << QVector<int>{8, 6};
        // Price 150 in margin mode: the gain is (150 - 100) / 150 = 33,33, and 150 × 1,16 = 174.
        // The sack is 150 × 40 = 6.000, and 174 × 40 = 6.960 with VAT.
        QTest::newRow("precio") << base << 8 << "150" << false << true << 0 << Campos{{"PrecioSugerido", 150}}
                                << Celdas{{6, "33,33"}, {8, "150"}, {10, "174,00"}, {13, "6.000,00"}, {15, "6.960,00"}}
                                << QVector<int>{6, 8};
        // A price with VAT of 116 stores 116 / 1,16 = 100, so the gain is (100 - 100) / 100 = 0.
        // Three cells are marked because the price moved too.
        QTest::newRow("precio con iva") << base << 10 << "116" << false << true << 0 << Campos{{"PrecioSugerido", 100}}
                                        << Celdas{{6, "0,00"}, {8, "100,00"}, {10, "116"}, {13, "4.000,00"}, {15, "4.640,00"}}
                                        << QVector<int>{6, 8, 10};
        // Exempt with lot 1: the price with VAT is the price, so 116 is stored and the markup is
        // (116 - 100) / 100 = 16. The sack cells are emptied.
        QTest::newRow("precio con iva exento, granel") << FilaDe("100,00", "20,00", "125,00", true, "0,16", "1") << 10 << "116"
                                                       << true << true << 0 << Campos{{"PrecioSugerido", 116}}
                                                       << Celdas{{6, "16,00"}, {8, "116,00"}, {10, "116"}, {13, ""}, {15, ""}}
                                                       << QVector<int>{6, 8, 10};
        // A cost of 0 leaves the markup at 0,00 instead of dividing by it.
        QTest::newRow("precio con costo cero, recargo") << FilaDe("0,00", "0,00", "0,00") << 8 << "10" << true << true << 0
                                                        << Campos{{"PrecioSugerido", 10}}
                                                        << Celdas{{6, "0,00"}, {8, "10"}, {10, "11,60"}, {13, "400,00"},
                                                                  {15, "464,00"}}
                                                        << QVector<int>{6, 8};
        // A cost of 0 without keeping the gain gives a gain of 0,00, and the price of 125 stays,
        // so the VAT cells still show 145.
        QTest::newRow("costo cero sin mantener") << base << 4 << "0" << true << false << 0 << Campos{{"CostoPrevisto", 0}}
                                                 << Celdas{{4, "0"}, {6, "0,00"}, {10, "145,00"}, {13, "5.000,00"},
                                                           {15, "5.800,00"}}
                                                 << QVector<int>{6, 4};
        // Nothing written, nothing changed.
        QTest::newRow("sin cambio") << FilaDe("100,00", "25,00", "125,00") << 6 << "25" << true << true << 0 << Campos{} << Celdas{}
                                    << QVector<int>{};
        // Texts the box refuses, none of which reaches CambioNacional.
        QTest::newRow("no numérico") << base << 4 << "abc" << true << true << 0 << Campos{} << Celdas{} << QVector<int>{};
        QTest::newRow("vacío") << base << 4 << "" << true << true << 0 << Campos{} << Celdas{} << QVector<int>{};
        QTest::newRow("negativo") << base << 4 << "-0,5" << true << true << 0 << Campos{} << Celdas{} << QVector<int>{};
        // Typed text outside the plant's format changes nothing (it is no longer read as another number).
        for (const char* malo : {"12.50", "1.2.3,4", "1,2,3", "1e3", "99999999999999999999", "1\t5", "+5"})
            QTest::newRow(malo) << base << 4 << malo << true << true << 0 << Campos{} << Celdas{} << QVector<int>{};
        // A margin of 100 % or more gives no price, so nothing is stored.
        QTest::newRow("margen de 100") << base << 6 << "100" << false << true << 0 << Campos{} << Celdas{} << QVector<int>{};
        QTest::newRow("margen mayor que 100") << base << 6 << "150" << false << true << 0 << Campos{} << Celdas{} << QVector<int>{};
        // The same holds for a cost typed while the kept margin is 100.
        QTest::newRow("costo con margen de 100") << FilaDe("100,00", "100,00", "125,00") << 4 << "90" << false << true << 0 << Campos{}
                                                 << Celdas{} << QVector<int>{};
        // Column 13, the sack, takes no entry.
        QTest::newRow("columna no editable") << base << 13 << "5" << true << true << 0 << Campos{} << Celdas{} << QVector<int>{};
        // A price is stored on the cent, above zero and at most 99.999.999,99:
        // what would store another price than the one shown changes nothing.
        QTest::newRow("precio de una fracción de céntimo") << base << 8 << "0,001" << false << true << 0 << Campos{} << Celdas{}
                                                           << QVector<int>{};
        // A price above 99.999.999,99 is refused.
        QTest::newRow("precio sobre el máximo") << base << 8 << "100.000.000" << false << true << 0 << Campos{} << Celdas{}
                                                << QVector<int>{};
        // A margin of 99,999999 % over cost 100 would need a price of 100 / 0,00000001, far above
        // the maximum.
        QTest::newRow("ganancia que desborda el precio") << base << 6 << "99,999999" << false << true << 0 << Campos{} << Celdas{}
                                                         << QVector<int>{};
        // The cost has the same ceiling even when the price is not touched.
        QTest::newRow("costo sobre el máximo") << base << 4 << "100.000.000" << false << false << 0 << Campos{} << Celdas{}
                                               << QVector<int>{};
        // 0,005 / 1,16 is less than half a cent, so the stored price would be 0.
        QTest::newRow("precio con iva de una fracción") << base << 10 << "0,005" << false << true << 0 << Campos{} << Celdas{}
                                                        << QVector<int>{};
        // 2,3749 is stored as 2,37, and every cell derives from that. The gain is (2,37 - 2) /
        // 2,37 = 15,61, the price with VAT is 2,37 × 1,16 = 2,75 and the sack is 2,37 × 40 =
        // 94,80. The sack with VAT is the rounded 2,75 × 40 = 110,00, not 109,97. The price cell
        // shows "2,37", not the typing.
        QTest::newRow("precio con más decimales que los guardados")
            << FilaDe("2,00", "0,00", "2,50") << 8 << "2,3749" << false << true << 0 << Campos{{"PrecioSugerido", 2.37}}
            << Celdas{{6, "15,61"}, {8, "2,37"}, {10, "2,75"}, {13, "94,80"}, {15, "110,00"}} << QVector<int>{6, 8};
        QTest::newRow("precio máximo") << base << 8 << "99.999.999,99" << true << true << 0
                                       << Campos{{"PrecioSugerido", 99999999.99}}
                                       << Celdas{{6, "99.999.899,99"}, {8, "99.999.999,99"}, {10, "115.999.999,99"},
                                                 {13, "3.999.999.999,60"}, {15, "4.639.999.999,60"}}
                                       << QVector<int>{6, 8};
    }
    void cambioNacional() {
        QFETCH(QStringList, fila);
        QFETCH(int, columna);
        QFETCH(QString, entrada);
        QFETCH(bool, markup);
        QFETCH(bool, mantener);
        QFETCH(int, nivel);
        QFETCH(Campos, campos);
        QFETCH(Celdas, celdas);
        QFETCH(QVector<int>, marcas);
        // OpcionesAjuste takes the markup mode, keeping the gain and the level, in that order.
        const CambioCelda c = Nacional(fila, columna, entrada, {markup, mantener, nivel});
        // escribir is true exactly for the rows that expect stored fields.
        QCOMPARE(c.escribir, !campos.isEmpty());
        QCOMPARE(Reales(c.campos), campos);
        QCOMPARE(CeldasDe(c, columna, entrada), celdas);
        QCOMPARE(c.marcas, marcas);
    }

    // A cost typed with a third decimal is stored at the cent, and the price
    // (keeping the gain) or the gain (keeping the price) comes from the cost
    // stored, in both gain modes: the stored cost and price agree with the
    // gain as the grid shows it.
    void costoConTercerDecimal_data() {
        QTest::addColumn<QString>("ganancia");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<bool>("mantener");
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QString>("gananciaMostrada");  // the gain cell when the price is kept
        // 1,004 at a gain of 65,25 % of the price gives 2,89; 1,00 gives 2,88.
        QTest::newRow("margen, baja") << "65,25" << "9,00" << "1,004" << false << true
                                      << Campos{{"CostoPrevisto", 1.00}, {"PrecioSugerido", 2.88}} << "";
        // A markup of 187,90 % on a cost of 1,00 gives 1 × 2,879 = 2,879, stored as 2,88. On 1,004
        // it would reach 2,89.
        QTest::newRow("recargo, baja") << "187,90" << "9,00" << "1,004" << true << true
                                       << Campos{{"CostoPrevisto", 1.00}, {"PrecioSugerido", 2.88}} << "";
        // 2,996 rounds up to 3,00 before the price is worked out. A margin of 50 gives 3 / 0,5 =
        // 6,00, and on the next row a markup of 50 gives 3 × 1,5 = 4,50.
        QTest::newRow("margen, sube") << "50,00" << "9,00" << "2,996" << false << true
                                      << Campos{{"CostoPrevisto", 3.00}, {"PrecioSugerido", 6.00}} << "";
        QTest::newRow("recargo, sube") << "50,00" << "9,00" << "2,996" << true << true
                                       << Campos{{"CostoPrevisto", 3.00}, {"PrecioSugerido", 4.50}} << "";
        // 12,344999 is stored as 12,34 because it is rounded straight to the cent; rounding first
        // to a third decimal would give 12,345 and then 12,35. Doubled, 12,34 gives 24,68.
        QTest::newRow("recargo, seis decimales") << "100,00" << "9,00" << "12,344999" << true << true
                                                 << Campos{{"CostoPrevisto", 12.34}, {"PrecioSugerido", 24.68}} << "";
        // Keeping the price: the gain from the stored cost.
        QTest::newRow("margen, precio fijo") << "0,00" << "3,00" << "1,004" << false << false
                                             << Campos{{"CostoPrevisto", 1.00}} << "66,67";
        // A cost of 1,00 against the fixed price of 3,00 gives a margin of (3 - 1) / 3 = 66,67 or
        // a markup of (3 - 1) / 1 = 200,00, and the gain cell shows that figure.
        QTest::newRow("recargo, precio fijo") << "0,00" << "3,00" << "1,004" << true << false
                                              << Campos{{"CostoPrevisto", 1.00}} << "200,00";
    }
    void costoConTercerDecimal() {
        QFETCH(QString, ganancia);
        QFETCH(QString, precio);
        QFETCH(QString, entrada);
        QFETCH(bool, markup);
        QFETCH(bool, mantener);
        QFETCH(Campos, campos);
        QFETCH(QString, gananciaMostrada);
        // The entry replaces the row's cost of 5,00, at level 0.
        const CambioCelda c = Nacional(FilaDe(QStringLiteral("5,00"), ganancia, precio), ColNacional::Costo, entrada, {markup, mantener, 0});
        // An empty rechazo means the entry was accepted.
        QVERIFY(c.rechazo.isEmpty());
        QCOMPARE(Reales(c.campos), campos);
        const Celdas celdas = CeldasDe(c);
        // When the gain is kept, campos holds the cost and then the price, so the price cell must
        // show the stored price at the cent.
        if (mantener)
            QCOMPARE(celdas.value(ColNacional::Precio), FormatoMonto(campos[1].second));
        else
            QCOMPARE(celdas.value(ColNacional::Ganancia), gananciaMostrada);
    }

    // Column 4 is the dollar cost and column 6 the dollar price. A dollar cost of 0, a 3 in column
    // 6 over a row whose precio is already 3, and any entry in column 2 all write nothing.
    void cambioImportado() {
        FilaAjuste f;
        f.costo = 2.0;
        f.precio = 3.0;
        QVERIFY(!Importado(f, 4, QStringLiteral("0"), 0).escribir);
        QVERIFY(!Importado(f, 6, QStringLiteral("3"), 0).escribir);
        QVERIFY(!Importado(f, 2, QStringLiteral("3"), 0).escribir);
        // The dollar cost goes to kCampoCostoDolar at level 3. The cell keeps the typing, and the
        // row that comes back carries the new cost.
        CambioCelda c = Importado(f, 4, QStringLiteral("2,5"), 3);
        QCOMPARE(Reales(c.campos), (Campos{{kCampoCostoDolar, 2.5}}));
        QCOMPARE(CeldasDe(c, 4, QStringLiteral("2,5")), (Celdas{{4, "2,5"}}));
        QCOMPARE(c.fila.costo, QVariant(2.5));
        // What would store nothing or more than a price holds changes
        // nothing, and is refused naming the column.
        c = Importado(f, 6, QStringLiteral("0,001"), 0);
        // A tenth of a cent would store a price of 0.
        QVERIFY(!c.escribir);
        QCOMPARE(c.rechazo, QStringLiteral("\"Precio Dollar\" daría un precio que no es mayor que cero o que pasa de 99.999.999,99. "
                                           "Por favor verifique."));
        // 100.000.000 passes the ceiling.
        QVERIFY(!Importado(f, 6, QStringLiteral("100.000.000"), 0).escribir);
        c = Importado(f, 4, QStringLiteral("2,5551"), 0);
        // Four decimals are rounded for the cell, giving "2,56", instead of being kept as typed.
        QCOMPARE(CeldasDe(c, 4, QStringLiteral("2,5551")), (Celdas{{4, "2,56"}}));
        c = Importado(f, 6, QStringLiteral("4"), 2);
        // The dollar price at level 2 goes to PrecioADollarAdic02, a two-digit suffix unlike the
        // three digits of the national fields. Only its own cell is marked.
        QCOMPARE(Reales(c.campos), (Campos{{"PrecioADollarAdic02", 4}}));
        QCOMPARE(c.marcas, QVector<int>{6});
    }

    // The list: enabled products with a lot above zero whose text holds the search, by name.
    void busqueda() {
        CarpetaPrueba carpeta;
        // A Null rate reads back as a rate of 0.
        Ejecutar(Principal(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = NULL"));
        AgregarProducto({.nombre = QStringLiteral("CERDO 50%"), .codProd = QStringLiteral("C1"), .tamanoLote = 40});
        AgregarProducto({.nombre = QStringLiteral("AVES"), .codProd = QStringLiteral("A1"), .tamanoLote = 1});
        AgregarProducto({.nombre = QStringLiteral("BOVINO"), .codProd = QStringLiteral("B1"), .tamanoLote = 30, .importado = true});
        // Disabled products and products with lot 0 are the ones left out of every list below.
        AgregarProducto({.nombre = QStringLiteral("VIEJO"), .tamanoLote = 30, .inhabilitado = true});
        AgregarProducto({.nombre = QStringLiteral("SIN LOTE"), .tamanoLote = 0});
        auto nombres = [](const ListaAjuste& l) {
            QStringList r;
            for (const ProductoAjuste& p : l.productos) r << p.nombre;
            return r;
        };
        // The list comes ordered by name, not in the order the products were added.
        ListaAjuste l = BuscoProductos(QString(), FiltroImportado::Todos, 0);
        QCOMPARE(nombres(l), (QStringList{"AVES", "BOVINO", "CERDO 50%"}));
        QCOMPARE(l.tasa, 0.0);
        QCOMPARE(nombres(BuscoProductos(QString(), FiltroImportado::Nacionales, 0)), (QStringList{"AVES", "CERDO 50%"}));
        QCOMPARE(nombres(BuscoProductos(QString(), FiltroImportado::Importados, 0)), QStringList{"BOVINO"});
        // "%" matches only the name that holds it, so it is taken as a character and not as a LIKE
        // wildcard.
        QCOMPARE(nombres(BuscoProductos(QStringLiteral("%"), FiltroImportado::Todos, 0)), QStringList{"CERDO 50%"});
        // The product code is searched too, regardless of case.
        QCOMPARE(nombres(BuscoProductos(QStringLiteral("b1"), FiltroImportado::Todos, 0)), QStringList{"BOVINO"});
        // A text that no product holds gives an empty list.
        QCOMPARE(nombres(BuscoProductos(QStringLiteral("Buscar..."), FiltroImportado::Todos, 0)), QStringList());
        // The rate is read from Configuración on each search.
        Ejecutar(Principal(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 36.5"));
        QCOMPARE(BuscoProductos(QString(), FiltroImportado::Todos, 0).tasa, 36.5);
    }

    // The rate and the products read in one state, in the search and in a
    // row read again after its save: a rate or a product another station
    // saves as the later statement begins waits for them.
    void busquedaDeUnEstado_data() {
        QTest::addColumn<bool>("busqueda");
        QTest::newRow("búsqueda") << true;
        QTest::newRow("fila leída otra vez") << false;
    }
    void busquedaDeUnEstado() {
        QFETCH(bool, busqueda);
        CarpetaPrueba carpeta;
        Ejecutar(Principal(), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 10"));
        const int p = AgregarProducto({.nombre = QStringLiteral("AVES"), .tamanoLote = 1});
        ListaAjuste l;
        ProductoConTasa fila;
        {
            // The helper tries a write on its own connection to the main database path while the
            // reads are under way. In the search case it sets the rate to 20; in the re-read case
            // it renames the product.
            EscrituraEntreLecturas otra(Conexion(BD::Principal), Sesion.RutaBDPrincipal, busqueda ? "Inhabilitado" : "TasaMonedaEspecial",
                                        busqueda ? QByteArray("UPDATE Configuración SET TasaMonedaEspecial = 20")
                                                 : QStringLiteral("UPDATE Productos SET Nombre = 'OTRO' WHERE Código = %1").arg(p).toUtf8());
            if (busqueda)
                l = BuscoProductos(QString(), FiltroImportado::Todos, 0);
            else
                fila = LeoProductoConTasa(p, 0);
            // SQLITE_BUSY shows the other write could not run between the two reads, so both reads
            // saw one state.
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        // That is why the old rate of 10 and the old name AVES come back.
        if (busqueda) {
            QCOMPARE(l.tasa, 10.0);
            QCOMPARE(l.productos.size(), 1);
        } else {
            QVERIFY(fila.producto);
            QCOMPARE(fila.producto->nombre, QStringLiteral("AVES"));
            QCOMPARE(fila.tasa, 10.0);
        }
    }

    // A write compares what the row read with the product as it is now:
    // another station's change to any of those fields stops it, and nothing
    // of it is overwritten.
    void guardoProducto() {
        CarpetaPrueba carpeta;
        // The clock is fixed, so the stamp in ModificadoEl can be compared exactly.
        RelojFijo reloj(QDateTime(QDate(2024, 6, 1), QTime(14, 30, 5)));
        const int p = AgregarProducto({.tamanoLote = 40, .precio = 125, .costo = 100});
        // Each call reads the product afresh at the given level and builds its row values with
        // rate 0 and false. That snapshot is what a later GuardoProducto compares against.
        auto fila = [&](int nivel) { return ValoresNacional(*LeoProductoAjuste(p, nivel), 0, false); };
        FilaAjuste f = fila(3);
        // At level 3 the save writes the cost and PrecioSugeridoAdic003.
        GuardoProducto(f, 3, {{QStringLiteral("CostoPrevisto"), D(80)}, {QStringLiteral("PrecioSugeridoAdic003"), D(100)}});
        QCOMPARE(Producto(p, "CostoPrevisto"), 80.0);
        QCOMPARE(Producto(p, "PrecioSugeridoAdic003"), 100.0);
        // The stamp is the fixed clock written as yyyy-MM-dd hh:mm:ss.
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT ModificadoEl FROM Productos WHERE Código = ?"), {p}).toString(),
                 QStringLiteral("2024-06-01 14:30:05"));
        // The row still holds the cost of 100: refused, the other's 80 stays.
        QVERIFY_THROWS_EXCEPTION(Comparacion::RegistroModificado, GuardoProducto(f, 3, {{QStringLiteral("CostoPrevisto"), D(70)}}));
        // The refused write left the earlier 80 in place.
        QCOMPARE(Producto(p, "CostoPrevisto"), 80.0);
        const struct {
            const char* campo;
            QVariant otro;
        } cambios[] = {{"CostoPrevisto", 81.5}, {"Costo3", 2.25}, {"PrecioSugeridoAdic001", 7.77}, {"PrecioADollarAdic01", 1.1},
                       {"ExcentoImpuesto", 1},  {"Marca01", 1}};
        // Each of these six fields, changed directly between the read and the save, makes the save
        // throw and leaves the level 1 price untouched.
        for (const auto& c : cambios) {
            f = fila(1);
            // The field name passes through Nombre before it goes into the SQL.
            Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET %1 = ? WHERE Código = ?").arg(Nombre(QString::fromUtf8(c.campo))),
                     {c.otro, p});
            QVERIFY_THROWS_EXCEPTION(Comparacion::RegistroModificado, GuardoProducto(f, 1, {{QStringLiteral("PrecioSugeridoAdic001"), D(2.65)}}));
            // The field name is the failure message, so a failing pass names its field.
            QVERIFY2(Producto(p, "PrecioSugeridoAdic001") != 2.65, c.campo);
        }
        // A price of another level changed meanwhile does not stop this level's write.
        f = fila(1);
        // The level 2 price is not among the fields a level 1 save compares.
        Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET PrecioSugeridoAdic002 = 9 WHERE Código = ?"), {p});
        GuardoProducto(f, 1, {{QStringLiteral("PrecioSugeridoAdic001"), D(2.65)}});
        QCOMPARE(Producto(p, "PrecioSugeridoAdic001"), 2.65);
        // A code with no product is refused with the same exception.
        f.codigo = 9999;
        QVERIFY_THROWS_EXCEPTION(Comparacion::RegistroModificado, GuardoProducto(f, 1, {{QStringLiteral("CostoPrevisto"), D(1)}}));
    }

    // The window: search, editor over a cell, Enter stores and moves down.
    void ventana() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarProducto({.nombre = QStringLiteral("A"), .tamanoLote = 40, .precio = 125, .costo = 100});
        const int b = AgregarProducto({.nombre = QStringLiteral("B"), .tamanoLote = 1, .precio = 10, .costo = 8});
        AgregarProducto({.nombre = QStringLiteral("C IMPORTADO"), .tamanoLote = 1, .importado = true});
        frmCambiadorPrecios w;
        w.Activar();
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("Precio Normal"));
        QCOMPARE(w.Grid1->Cols(), 19);
        QCOMPARE(w.Grid1->TextMatrix(0, 10), QStringLiteral("Precio Mas IVA"));
        // An empty search followed by Enter lists every product the window's starting options
        // allow.
        w.BuscarPalabra->setText(QString());
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        // The header plus A and B: the imported product is not on the national grid, and the
        // imported grid holds only its header.
        QCOMPARE(w.Grid1->Rows(), 3);
        // A's gain in margin mode is (125 - 100) / 125 = 20.
        QCOMPARE(w.Grid1->TextMatrix(1, 6), QStringLiteral("20,00"));
        QCOMPARE(w.Grid2->Rows(), 1);
        // A column that takes no entry shows no editor.
        w.Grid1->SetRow(1);
        w.Grid1->SetCol(2);
        // Column 2, the name, takes no entry.
        w.ColocoCasilla1();
        QVERIFY(w.Casilla->isHidden());
        // Enter on a cell in the grid places the editor as a click does.
        w.Grid1->SetCol(4);
        w.Grid1->setFocus();
        // Enter on the grid opens the editor over the current cell, holding its text, here A's
        // cost.
        QTest::keyClick(w.Grid1, Qt::Key_Return);
        QVERIFY(!w.Casilla->isHidden());
        QCOMPARE(w.Casilla->text(), QStringLiteral("100,00"));
        w.Casilla->setText(QStringLiteral("80"));
        // With the window's starting options the 20 % gain is kept, so 80 / 0,8 = 100 is stored as
        // the price. The sack with VAT becomes 116 × 40 = 4.640.
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        QCOMPARE(Producto(a, "CostoPrevisto"), 80.0);
        QCOMPARE(Producto(a, "PrecioSugerido"), 100.0);
        QCOMPARE(w.Grid1->TextMatrix(1, 8), QStringLiteral("100,00"));
        QCOMPARE(w.Grid1->TextMatrix(1, 15), QStringLiteral("4.640,00"));
        // Both the price cell and the cost cell take the mark colour.
        QCOMPARE(w.Grid1->CellBackColor(1, 8), qint64(0xFFFFDD));
        QCOMPARE(w.Grid1->CellBackColor(1, 4), qint64(0xFFFFDD));
        // The editor went one row down, same column.
        QCOMPARE(w.Grid1->Row(), 2);
        // After a stored entry, the editor moves to B's cost on the next row.
        QVERIFY(!w.Casilla->isHidden());
        QCOMPARE(w.Casilla->text(), QStringLiteral("8,00"));
        // An unchanged value writes nothing; on the last row the editor hides.
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        // 8,00 over B's cost of 8 writes nothing, as the Null ModificadoEl shows. On the last row,
        // Enter hides the editor instead of moving it.
        QVERIFY(w.Casilla->isHidden());
        QCOMPARE(w.Grid1->Row(), 2);
        QVERIFY(Valor(Principal(), QStringLiteral("SELECT ModificadoEl FROM Productos WHERE Código = ?"), {b}).isNull());
        // A store that fails leaves the row and the editor where they were.
        const QString falla = InyectarFalla(Sesion.RutaBDPrincipal, QStringLiteral("Productos"), QStringLiteral("UPDATE"));
        // InyectarFalla makes UPDATEs on Productos fail, and the editor is placed again over B's
        // cost.
        w.ColocoCasilla1();
        w.Casilla->setText(QStringLiteral("9"));
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        // One message appears, the cell keeps 8,00, the editor stays open and the product keeps
        // its cost.
        QCOMPARE(mensajes.mensajes.size(), 1);
        QCOMPARE(w.Grid1->TextMatrix(2, 4), QStringLiteral("8,00"));
        QVERIFY(!w.Casilla->isHidden());
        QCOMPARE(Producto(b, "CostoPrevisto"), 8.0);
        // The fault is removed so the rest of the test can write.
        QuitarFalla(Sesion.RutaBDPrincipal, falla);
        // A level change empties both grids.
        w.Combo1->setCurrentIndex(2);
        // Changing the level empties the grid to its header and hides the editor.
        QCOMPARE(w.Grid1->Rows(), 1);
        QVERIFY(w.Casilla->isHidden());
        // The imported tab lists the imported products only, in dollars.
        w.SSTab1->setCurrentIndex(1);
        // On the imported tab, the same search lists only the imported product.
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(w.Grid2->Rows(), 2);
        QCOMPARE(w.Grid2->TextMatrix(1, 2), QStringLiteral("C IMPORTADO"));
        w.Grid2->SetRow(1);
        w.Grid2->SetCol(6);
        w.ColocoCasilla2();
        w.Casilla2->setText(QStringLiteral("3,5"));
        // At level 2 the dollar price goes to PrecioADollarAdic02. The cell keeps the typed 3,5,
        // and the editor hides because this only row is also the last.
        QTest::keyClick(w.Casilla2, Qt::Key_Return);
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT PrecioADollarAdic02 FROM Productos WHERE Nombre = 'C IMPORTADO'")).toDouble(),
                 3.5);
        QCOMPARE(w.Grid2->TextMatrix(1, 6), QStringLiteral("3,5"));
        QVERIFY(w.Casilla2->isHidden());
    }

    // One row per field a price write depends on: the other station writes
    // it between the search and Enter; the row then shows the product as
    // stored now with the cells that moved marked, the editor keeps the
    // typing, and Enter again writes it, the other station's change kept.
    void columnaCambiada_data() {
        // Each row gives a field the save compares, the value another station writes into it and
        // the words the message uses for it.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("etiqueta");
        QTest::newRow("costo") << "CostoPrevisto" << 90.0 << "su costo";
        QTest::newRow("costo en dólares") << "Costo3" << 3.0 << "su costo en dólares";
        QTest::newRow("precio") << "PrecioSugeridoAdic001" << 7.77 << "su precio";
        QTest::newRow("precio en dólares") << "PrecioADollarAdic01" << 1.5 << "su precio en dólares";
        QTest::newRow("exento") << "ExcentoImpuesto" << 1.0 << "su exención de impuesto";
        QTest::newRow("IVA reducido") << "Marca01" << 1.0 << "su marca de IVA reducido";
    }
    void columnaCambiada() {
        QFETCH(QString, campo);
        QFETCH(double, valor);
        QFETCH(QString, etiqueta);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarProducto({.nombre = QStringLiteral("ALIMENTO A"), .tamanoLote = 40, .precio = 125, .costo = 100});
        // The level 1 price is set to 125, so at level 1 the row matches the level 0 figures.
        Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET PrecioSugeridoAdic001 = 125 WHERE Código = ?"), {a});
        frmCambiadorPrecios w;
        w.Activar();
        // Level 1, so PrecioSugeridoAdic001 is the price on screen; Check4 is cleared.
        w.Combo1->setCurrentIndex(1);
        w.Check4->setChecked(false);
        w.BuscarPalabra->setText(QString());
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(w.Grid1->Rows(), 2);
        QStringList antes;
        // The row as the clerk saw it, kept to tell later which cells moved.
        for (int c = 0; c < w.Grid1->Cols(); ++c) antes << w.Grid1->TextMatrix(1, c);
        // The clerk types a price, or a cost when the other station changes the price.
        const bool precio = campo == QLatin1String("PrecioSugeridoAdic001");
        const int columna = precio ? ColNacional::Costo : ColNacional::Precio;
        const char* tecleado = precio ? "CostoPrevisto" : "PrecioSugeridoAdic001";
        // The other station's change, made after the search.
        Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET \"%1\" = ? WHERE Código = ?").arg(campo), {valor, a});
        w.Grid1->SetRow(1);
        w.Grid1->SetCol(columna);
        w.ColocoCasilla1();
        EscriboEnCaja(w.Casilla, QStringLiteral("130"), false);
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        // Exactly one refusal, which begins with the product and the changed field and ends with
        // Comparacion::kOfrezco.
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY2(mensajes.mensajes[0].startsWith(QStringLiteral("El producto ALIMENTO A fue modificado desde otra estación: cambió ") +
                                                 etiqueta) &&
                     mensajes.mensajes[0].endsWith(Comparacion::kOfrezco),
                 qPrintable(mensajes.mensajes[0]));
        // The typed 130 is not stored.
        QVERIFY(Producto(a, tecleado) != 130);
        // As the clerk sees it: the row as a new search shows it, the cells that moved marked.
        const QStringList ahora = FilaNacional(*LeoProductoAjuste(a, 1), TasaAjuste(), w.Option1->isChecked());
        // The name never changes here, so its background is the unmarked colour.
        const qint64 sinMarca = w.Grid1->CellBackColor(1, ColNacional::Nombre);
        for (int c = 0; c < ahora.size(); ++c) {
            QCOMPARE(w.Grid1->TextMatrix(1, c), ahora[c]);
            // A cell is marked exactly when its text differs from its text before the refusal.
            QCOMPARE(w.Grid1->CellBackColor(1, c) != sinMarca, ahora[c] != antes.value(c));
        }
        QVERIFY(!w.Casilla->isHidden());
        QCOMPARE(w.Casilla->text(), QStringLiteral("130"));
        // Enter again writes the typing over the product as stored now.
        mensajes.Limpiar();
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        QCOMPARE(mensajes.mensajes, QStringList());
        // This time the typing is stored, and on the next line the other station's value is still
        // there beside it.
        QCOMPARE(Producto(a, tecleado), 130.0);
        QCOMPARE(Producto(a, campo.toUtf8().constData()), valor);
    }

    // The product deleted by another station after the search: told, its
    // row leaves the grid, nothing is stored.
    void productoEliminado() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarProducto({.nombre = QStringLiteral("ALIMENTO A"), .tamanoLote = 40, .precio = 125, .costo = 100});
        AgregarProducto({.nombre = QStringLiteral("ALIMENTO B"), .tamanoLote = 40, .precio = 125, .costo = 100});
        frmCambiadorPrecios w;
        w.Activar();
        w.BuscarPalabra->setText(QString());
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(w.Grid1->Rows(), 3);
        // Deleted directly after the search, while A's row is still on the grid.
        Ejecutar(Principal(), QStringLiteral("DELETE FROM Productos WHERE Código = ?"), {a});
        w.Grid1->SetRow(1);
        w.Grid1->SetCol(ColNacional::Precio);
        w.ColocoCasilla1();
        EscriboEnCaja(w.Casilla, QStringLiteral("130"), false);
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        // The message names the product and says nothing was saved.
        QCOMPARE(mensajes.mensajes,
                 QStringList{QStringLiteral("El producto ALIMENTO A ya no existe: fue eliminado desde otra estación. No se guardó nada.")});
        // A's row leaves, B moves up to row 1 and the editor hides.
        QCOMPARE(w.Grid1->Rows(), 2);
        QCOMPARE(w.Grid1->TextMatrix(1, ColNacional::Nombre), QStringLiteral("ALIMENTO B"));
        QVERIFY(w.Casilla->isHidden());
        // No product took the typed price.
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT count(*) FROM Productos WHERE PrecioSugerido = 130")).toInt(), 0);
    }

    // A second station changes the product's price after the search: the
    // cost typed with "Mantener la ganancia" writes nothing, the message
    // names the product, the row shows the product as it is now, and the
    // next entry on that row is written from the fresh figures.
    void otraEstacionCambiaElPrecio() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarProducto({.nombre = QStringLiteral("ALIMENTO A"), .tamanoLote = 40, .precio = 125, .costo = 100});
        // A's level 1 price matches its level 0 price before the search.
        Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET PrecioSugeridoAdic001 = 125 WHERE Código = ?"), {a});
        frmCambiadorPrecios w;
        w.Activar();
        w.Combo1->setCurrentIndex(1);
        w.Check4->setChecked(true);
        w.BuscarPalabra->setText(QString());
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(w.Grid1->Rows(), 2);
        QCOMPARE(w.Grid1->TextMatrix(1, 8), QStringLiteral("125,00"));
        // The other station's price change, made after the grid showed 125,00.
        Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET PrecioSugeridoAdic001 = 7.77 WHERE Código = ?"), {a});
        w.Grid1->SetRow(1);
        w.Grid1->SetCol(4);
        w.ColocoCasilla1();
        w.Casilla->setText(QStringLiteral("80"));
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        // After "No se guardó nada." the message has a carriage return and then
        // Comparacion::kOfrezco.
        QCOMPARE(mensajes.mensajes, QStringList{QStringLiteral("El producto ALIMENTO A fue modificado desde otra estación: cambió su "
                                                               "precio. No se guardó nada.") +
                                                QChar(13) + Comparacion::kOfrezco});
        // Neither the other station's price nor the cost moved.
        QCOMPARE(Producto(a, "PrecioSugeridoAdic001"), 7.77);
        QCOMPARE(Producto(a, "CostoPrevisto"), 100.0);
        // The row now shows the stored 7,77 beside the unchanged cost of 100,00.
        QCOMPARE(w.Grid1->TextMatrix(1, 8), QStringLiteral("7,77"));
        QCOMPARE(w.Grid1->TextMatrix(1, 4), QStringLiteral("100,00"));
        // The editor keeps the typing; the cells that moved are marked.
        QVERIFY(!w.Casilla->isHidden());
        QCOMPARE(w.Casilla->text(), QStringLiteral("80"));
        // The price cell is marked and the cost cell is not, so their backgrounds differ.
        QVERIFY(w.Grid1->CellBackColor(1, 8) != w.Grid1->CellBackColor(1, 4));
        // Now the row holds what is stored: the price typed is written.
        w.ColocoCasilla1();
        w.Grid1->SetCol(8);
        // The editor is placed again, now over the price column.
        w.ColocoCasilla1();
        w.Casilla->setText(QStringLiteral("130"));
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        // Still only the one message from before, so this entry was not refused.
        QCOMPARE(mensajes.mensajes.size(), 1);
        QCOMPARE(Producto(a, "PrecioSugeridoAdic001"), 130.0);
    }

    // What a clerk types or pastes into the cost editor: the product holds
    // exactly the typed cost, or nothing is stored, the editor stays on its
    // cell and the message names the column.
    void costoTecleado_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<qint64>("centavos");  // the stored cost; -1: nothing
        QTest::addColumn<QString>("mensaje");
        // The refusal for a text the cost box cannot read; it shows the accepted form, with points
        // for thousands and a comma for decimals.
        const QString malo = QStringLiteral("\"Costo Previsto\" no es un número válido. Escríbalo así: 1.234.567,891234.");
        // 12,5 is stored as 1.250 cents.
        QTest::newRow("decimal") << "12,5" << false << qint64(12'50) << "";
        // Points group thousands, so 1.234,5 is 123.450 cents.
        QTest::newRow("miles") << "1.234,5" << false << qint64(1'234'50) << "";
        // A point used as the decimal separator is refused.
        QTest::newRow("punto inglés") << "1234.5" << false << qint64(-1) << malo;
        QTest::newRow("exponente") << "1e5" << false << qint64(-1) << malo;
        // Negatives get a message of their own.
        QTest::newRow("negativo") << "-3" << false << qint64(-1) << "\"Costo Previsto\" no admite valores negativos.";
        // With the gain kept, a cost of 0 would give a price of 0, so the price rule refuses it
        // and names the cost column.
        QTest::newRow("cero con la ganancia") << "0" << false << qint64(-1)
                                              << "\"Costo Previsto\" daría un precio que no es mayor que cero o que pasa de "
                                                 "99.999.999,99. Por favor verifique.";
        // Eleven digits pass the cost ceiling.
        QTest::newRow("once dígitos") << "99999999999" << false << qint64(-1)
                                      << "\"Costo Previsto\" no puede ser mayor que 99.999.999,99.";
        QTest::newRow("letra") << "12a" << false << qint64(-1) << malo;
        // A pasted text with a unit is refused just as typed text would be.
        QTest::newRow("pegado con unidad") << "12,5 kg" << true << qint64(-1) << malo;
        QTest::newRow("pegado") << "12,5" << true << qint64(12'50) << "";
    }
    void costoTecleado() {
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(qint64, centavos);
        QFETCH(QString, mensaje);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarProducto({.nombre = QStringLiteral("A"), .tamanoLote = 40, .precio = 125, .costo = 100});
        frmCambiadorPrecios w;
        w.show();
        w.Activar();
        w.BuscarPalabra->setText(QString());
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(w.Grid1->Rows(), 2);
        w.Grid1->SetRow(1);
        w.Grid1->SetCol(ColNacional::Costo);
        w.ColocoCasilla1();
        // Ctrl+A and Delete empty the editor, so it holds only the text entered below.
        QTest::keyClick(w.Casilla, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.Casilla, Qt::Key_Delete);
        if (pegado) {
            QGuiApplication::clipboard()->setText(texto);
            QTest::keyClick(w.Casilla, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(w.Casilla, texto);
        }
        // The editor holds the text exactly as typed or pasted; it is judged only on Enter.
        QCOMPARE(w.Casilla->text(), texto);
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        // A refused text brings exactly one message. The cost and price stay as added, the editor
        // stays open with the text, and the cell still reads 100,00.
        if (centavos < 0) {
            QCOMPARE(mensajes.mensajes, QStringList{mensaje});
            QCOMPARE(Producto(a, "CostoPrevisto"), 100.0);
            QCOMPARE(Producto(a, "PrecioSugerido"), 125.0);
            QVERIFY(!w.Casilla->isHidden());
            QCOMPARE(w.Casilla->text(), texto);
            QCOMPARE(w.Grid1->TextMatrix(1, ColNacional::Costo), QStringLiteral("100,00"));
            return;
        }
        QVERIFY(mensajes.mensajes.isEmpty());
        // The cost is compared in cents rather than as a double.
        QCOMPARE(ACentavos(Producto(a, "CostoPrevisto")), centavos);
        // The cell keeps the text as typed, e.g. "1.234,5" rather than "1.234,50".
        QCOMPARE(w.Grid1->TextMatrix(1, ColNacional::Costo), texto);
        // The same amount typed again over the value kept beside the cell writes nothing.
        w.Grid1->SetRow(1);
        w.Grid1->SetCol(ColNacional::Costo);
        w.ColocoCasilla1();
        QCOMPARE(w.Casilla->text(), texto);
        // The stamp from the first write, kept to prove that write set it.
        const QVariant momento = Valor(Principal(), QStringLiteral("SELECT ModificadoEl FROM Productos WHERE Código = ?"), {a});
        // With the stamp cleared, any write by the next Enter would set it again.
        Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET ModificadoEl = NULL WHERE Código = ?"), {a});
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        QVERIFY(mensajes.mensajes.isEmpty());
        QVERIFY(!momento.isNull());
        // Still Null, so the same amount typed over the value kept beside the cell wrote nothing.
        QVERIFY(Valor(Principal(), QStringLiteral("SELECT ModificadoEl FROM Productos WHERE Código = ?"), {a}).isNull());
    }

    // A product whose stored cost, price, dollar cost or dollar price is odd
    // (more decimals than the column shows, huge, negative, a text, Null):
    // its cell shows it whole, the gain and the prices with VAT come from it,
    // and neither an entry in another column of its row nor the editor
    // passing over it by Enter writes it.
    void valorGuardadoRaro_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        // "otra columna": 8 typed in it; "otra fila": Enter untouched, 7 typed
        // below; "al céntimo": its value at two decimals typed over it.
        QTest::addColumn<QString>("camino");
        QTest::addColumn<QString>("texto");   // its cell
        QTest::addColumn<Celdas>("celdas");   // the row's recomputed cells after the path
        // The names of the two paths every case has, used in the row names and in
        // valorGuardadoRaro.
        const QString fila = QStringLiteral("otra fila"), columna = QStringLiteral("otra columna");
        // 1e15 as the grid formats it.
        const QString mil = QStringLiteral("1.000.000.000.000.000,00");
        // A Null QVariant, which is written as SQL NULL.
        const QVariant nulo;
        // Cost 10, price 20, lot 40, margin mode; "Mantener la ganancia" off.
        const struct {
            // Worked example: a cost of 12,3456 against price 20 gives a gain of (20 - 12,3456) /
            // 20 = 38,27. With 8 typed as the price it is (8 - 12,3456) / 8 = -54,32, and the sack
            // with VAT is 8 × 1,16 = 9,28, then 9,28 × 40 = 371,20.
            const char* campo;
            // A price of 0,004 gives a gain of (0,004 - 10) / 0,004 = -249.900 %. The sack is
            // 0,004 × 40 = 0,16, but the sack with VAT is the rounded 0,00 × 40 = 0,00.
            QVariant valor;
            // A text or Null price leaves the price with VAT and both sack cells empty, with a
            // gain of 0,00.
            QString texto;
            // A text or Null cost shows a gain of 0,00 against price 20, but once 8 is typed as
            // the price the gain reads 100,00.
            Celdas enFila, enColumna;  // nothing in enColumna: no case of the other column
        } casos[] = {
            {"CostoPrevisto", 12.3456, "12,3456", {{6, "38,27"}, {10, "23,20"}}, {{6, "-54,32"}, {10, "9,28"}, {15, "371,20"}}},
            {"CostoPrevisto", 0.004, "0,004", {{6, "99,98"}}, {{6, "99,95"}}},
            {"CostoPrevisto", 1e15, mil, {{6, "-4.999.999.999.999.900,00"}}, {{6, "-12.499.999.999.999.900,00"}}},
            {"CostoPrevisto", -5.0, "-5,00", {{6, "0,00"}}, {}},
            {"CostoPrevisto", QStringLiteral("abc"), "abc", {{6, "0,00"}}, {{6, "100,00"}}},
            {"CostoPrevisto", nulo, "", {{6, "0,00"}}, {{6, "100,00"}}},
            {"PrecioSugerido", 12.3456, "12,3456", {{6, "19,00"}, {10, "14,32"}, {13, "493,82"}, {15, "572,80"}},
             {{6, "35,20"}, {10, "14,32"}, {13, "493,82"}, {15, "572,80"}}},
            {"PrecioSugerido", 0.004, "0,004", {{6, "-249.900,00"}, {10, "0,00"}, {13, "0,16"}, {15, "0,00"}},
             {{6, "-199.900,00"}, {10, "0,00"}, {13, "0,16"}, {15, "0,00"}}},
            {"PrecioSugerido", 1e15, mil,
             {{6, "100,00"}, {10, "1.160.000.000.000.000,00"}, {13, "40.000.000.000.000.000,00"}, {15, "46.400.000.000.000.000,00"}},
             {}},
            {"PrecioSugerido", -5.0, "-5,00", {{6, "0,00"}, {10, "-5,80"}, {13, "-200,00"}, {15, "-232,00"}}, {}},
            {"PrecioSugerido", QStringLiteral("abc"), "abc", {{6, "0,00"}, {10, ""}, {13, ""}, {15, ""}},
             {{6, "0,00"}, {10, ""}, {13, ""}, {15, ""}}},
            {"PrecioSugerido", nulo, "", {{6, "0,00"}, {10, ""}, {13, ""}, {15, ""}}, {{6, "0,00"}, {10, ""}, {13, ""}, {15, ""}}},
        };
        // Each cost case yields national rows only; each price case yields rows for PrecioSugerido
        // and for the two dollar fields.
        for (const auto& c : casos) {
            for (const char* dolar : {"", "Costo3", "PrecioADollar"}) {
                // The dollar columns take the same values, on the imported grid.
                const bool nacional = !*dolar;
                // The dollar rows come only from the PrecioSugerido cases, so Costo3 and
                // PrecioADollar each get the six price values.
                if (!nacional && QByteArray(c.campo) == "CostoPrevisto") continue;
                const QString campo = nacional ? QString::fromUtf8(c.campo) : QString::fromUtf8(dolar);
                // The row name is the field followed by the value, or "nulo".
                const QString nombre = campo + QLatin1Char(' ') + (c.valor.isNull() ? QStringLiteral("nulo") : c.valor.toString());
                // Dollar rows expect no recomputed cells; only the odd cell itself is checked.
                QTest::newRow(qPrintable(nombre + QStringLiteral(", ") + fila)) << campo << c.valor << fila << c.texto
                                                                               << (nacional ? c.enFila : Celdas{});
                // The other-column path is added only where enColumna lists cells, so the cost of
                // -5 and the prices of 1e15 and -5 have none.
                if (!c.enColumna.isEmpty())
                    QTest::newRow(qPrintable(nombre + QStringLiteral(", ") + columna)) << campo << c.valor << columna << c.texto
                                                                                      << (nacional ? c.enColumna : Celdas{});
                // Written, where a compare at two decimals took it for the same.
                if (c.texto == QLatin1String("12,3456"))
                    QTest::newRow(qPrintable(nombre + QStringLiteral(", al céntimo")))
                        << campo << c.valor << QStringLiteral("al céntimo") << c.texto
                        << (!nacional ? Celdas{} : campo == QLatin1String("CostoPrevisto") ? Celdas{{6, "38,25"}} : Celdas{{6, "19,03"}, {10, "14,33"}});
            }
        }
    }
    void valorGuardadoRaro() {
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, camino);
        QFETCH(QString, texto);
        QFETCH(Celdas, celdas);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        // Only the two national fields put the product on the national grid; the dollar fields
        // make both products imported.
        const bool nacional = campo == QLatin1String("CostoPrevisto") || campo == QLatin1String("PrecioSugerido");
        const int a = AgregarProducto({.nombre = QStringLiteral("A"), .tamanoLote = 40, .precio = 20, .costo = 10, .importado = !nacional});
        // B, otherwise identical, is the row below A for the other-row path and keeps plain
        // values.
        const int b = AgregarProducto({.nombre = QStringLiteral("B"), .tamanoLote = 40, .precio = 20, .costo = 10, .importado = !nacional});
        // Only A takes the odd value.
        Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET \"%1\" = ? WHERE Código = ?").arg(campo), {valor, a});
        // Its column and the other editable one of its grid, with their fields.
        const QStringList campos = nacional ? QStringList{"CostoPrevisto", "PrecioSugerido"} : QStringList{"Costo3", "PrecioADollar"};
        // The first field of each pair sits in column 4; the second sits in 8 on the national grid
        // or 6 on the imported one.
        const int columna = campos.indexOf(campo) == 0 ? 4 : (nacional ? 8 : 6);
        // The other editable column of the same grid.
        const int otra = columna == 4 ? (nacional ? 8 : 6) : 4;
        const QString otroCampo = campos[1 - campos.indexOf(campo)];
        frmCambiadorPrecios w;
        w.show();
        w.Activar();
        // Check4 is the box the cases call "Mantener la ganancia", cleared here.
        w.Check4->setChecked(false);
        w.SSTab1->setCurrentIndex(nacional ? 0 : 1);
        w.BuscarPalabra->setText(QString());
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        Grilla* g = nacional ? w.Grid1 : w.Grid2;
        QLineEdit* casilla = nacional ? w.Casilla : w.Casilla2;
        auto coloco = [&] { nacional ? w.ColocoCasilla1() : w.ColocoCasilla2(); };
        // The header plus A and B.
        QCOMPARE(g->Rows(), 3);
        // The odd value is shown whole, e.g. "12,3456" or the full 1e15.
        QCOMPARE(g->TextMatrix(1, columna), texto);
        g->SetRow(1);
        if (camino == QLatin1String("otra fila")) {
            g->SetCol(columna);
            coloco();
            QCOMPARE(casilla->text(), texto);
            // Enter over the untouched odd value writes nothing and moves the editor down to B.
            QTest::keyClick(casilla, Qt::Key_Return);
            QCOMPARE(mensajes.mensajes, QStringList());
            QCOMPARE(g->Row(), 2);
            QVERIFY(!casilla->isHidden());
            EscriboEnCaja(casilla, QStringLiteral("7"), false);
            QTest::keyClick(casilla, Qt::Key_Return);
            // The 7 lands on B, which shows the editor passed A without writing it.
            QCOMPARE(Guardado(b, campo).toDouble(), 7.0);
        } else if (camino == QStringLiteral("al céntimo")) {
            g->SetCol(columna);
            coloco();
            // The value at the cent is typed over the odd value; it must be written, not taken for
            // the same.
            EscriboEnCaja(casilla, QStringLiteral("12,35"), false);
            QTest::keyClick(casilla, Qt::Key_Return);
            // The expected stored value and cell text become the typed 12,35.
            valor = 12.35;
            texto = QStringLiteral("12,35");
        } else {
            g->SetCol(otra);
            coloco();
            // An 8 in the other column is written, and the odd field is left alone.
            EscriboEnCaja(casilla, QStringLiteral("8"), false);
            QTest::keyClick(casilla, Qt::Key_Return);
            QCOMPARE(Guardado(a, otroCampo).toDouble(), 8.0);
        }
        QCOMPARE(mensajes.mensajes, QStringList());
        // ValorGuardado::Igual compares stored values that may be Null, text or numbers.
        QVERIFY2(ValorGuardado::Igual(Guardado(a, campo), valor), qPrintable(Guardado(a, campo).toString()));
        QCOMPARE(g->TextMatrix(1, columna), texto);
        // Then each recomputed cell the row lists is checked.
        for (auto c = celdas.cbegin(); c != celdas.cend(); ++c) QCOMPARE(g->TextMatrix(1, c.key()), c.value());
    }

    // Another station writes a value that reads as the same amount on the
    // cent (or Null and 0, a text and 0, two set marks): the clerk's entry on
    // that row is refused naming what changed, the row shows it as stored
    // now, the editor keeps the typing, and Enter again writes the typing and
    // nothing over the other station's value.
    void otraEstacionSinCambioAlCentimo_data() {
        QTest::addColumn<QString>("campo");
        // Stored before the search.
        QTest::addColumn<QVariant>("antes");
        QTest::addColumn<QString>("despues");   // as the other station writes it
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("texto");     // its cell after the refusal, when the grid shows it
        // 12,34 and 12,341 are the same on the cent, yet the change is still caught; the grid then
        // shows the new 12,341 whole.
        QTest::newRow("precio") << "PrecioSugerido" << QVariant(12.34) << "12.341" << "su precio" << "12,341";
        // Null becomes 0, which the cost cell shows as 0,00.
        QTest::newRow("costo") << "CostoPrevisto" << QVariant() << "0" << "su costo" << "0,00";
        // Dollar fields are not on the national grid, so their cell is not checked.
        QTest::newRow("costo en dólares") << "Costo3" << QVariant(QStringLiteral("abc")) << "0" << "su costo en dólares" << "";
        // 0,001 and -0,001 both round to zero cents.
        QTest::newRow("precio en dólares") << "PrecioADollar" << QVariant(0.001) << "-0.001" << "su precio en dólares" << "";
        // A mark held as text becomes 0.
        QTest::newRow("IVA reducido") << "Marca01" << QVariant(QStringLiteral("x")) << "0" << "su marca de IVA reducido" << "";
        // 2 and 1 both read as a set mark.
        QTest::newRow("exento") << "ExcentoImpuesto" << QVariant(2) << "1" << "su exención de impuesto" << "";
    }
    void otraEstacionSinCambioAlCentimo() {
        QFETCH(QString, campo);
        QFETCH(QVariant, antes);
        QFETCH(QString, despues);
        QFETCH(QString, etiqueta);
        QFETCH(QString, texto);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarProducto({.nombre = QStringLiteral("A"), .tamanoLote = 40, .precio = 20, .costo = 10});
        // The earlier value, which the search reads.
        Ejecutar(Principal(), QStringLiteral("UPDATE Productos SET \"%1\" = ? WHERE Código = ?").arg(campo), {antes, a});
        frmCambiadorPrecios w;
        w.show();
        w.Activar();
        w.Check4->setChecked(false);
        w.BuscarPalabra->setText(QString());
        QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(w.Grid1->Rows(), 2);
        // The other station's UPDATE, given as SQL with the value from despues, runs through
        // OtraEstacion on the main database path.
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Productos SET \"%1\" = %2 WHERE Código = %3").arg(campo, despues).arg(a)});
        // The other station's value, checked at the end to make sure it survives.
        const QVariant suyo = Guardado(a, campo);
        // The clerk types a cost where the price changed, else a price.
        const bool precio = campo == QLatin1String("PrecioSugerido");
        const QString tecleado = precio ? QStringLiteral("CostoPrevisto") : QStringLiteral("PrecioSugerido");
        w.Grid1->SetRow(1);
        // The cost column when the price changed and the price column otherwise, so the typed
        // field is never the changed one.
        w.Grid1->SetCol(precio ? ColNacional::Costo : ColNacional::Precio);
        w.ColocoCasilla1();
        EscriboEnCaja(w.Casilla, QStringLiteral("8"), false);
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        // The refusal names the changed field through etiqueta.
        QCOMPARE(mensajes.mensajes, QStringList{QStringLiteral("El producto A fue modificado desde otra estación: cambió ") + etiqueta +
                                                QStringLiteral(". No se guardó nada.") + QChar(13) + Comparacion::kOfrezco});
        // The typed field still holds its added value: a cost of 10 or a price of 20.
        QCOMPARE(Producto(a, tecleado.toUtf8().constData()), precio ? 10.0 : 20.0);
        // The new text is checked only where the grid shows the field.
        if (!texto.isEmpty())
            QCOMPARE(w.Grid1->TextMatrix(1, precio ? ColNacional::Precio : ColNacional::Costo), texto);
        QVERIFY(!w.Casilla->isHidden());
        QCOMPARE(w.Casilla->text(), QStringLiteral("8"));
        mensajes.Limpiar();
        // The second Enter writes the 8 with no message.
        QTest::keyClick(w.Casilla, Qt::Key_Return);
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(Producto(a, tecleado.toUtf8().constData()), 8.0);
        // The other station's value is still the one stored.
        QVERIFY(ValorGuardado::Igual(Guardado(a, campo), suyo));
    }

    void entradaDelMenu() {
        CarpetaPrueba carpeta;
        // The operation registry is emptied and the master operations are registered again.
        LimpiarRegistro();
        RegistrarMaestros();
        bool abierta = false;
        // The scripted modal records whether the dialog that opens is the price changer with this
        // title, leading space included, and returns 0.
        ModalGuionado modal([&](QDialog& d) {
            abierta = dynamic_cast<frmCambiadorPrecios*>(&d) != nullptr && d.windowTitle() == QStringLiteral(" Ajustador de Precios por Lotes");
            return 0;
        });
        // The menu entry is called by its operation name.
        LlamarOperacion(QStringLiteral("mnuArchAjustPrec"));
        QVERIFY(abierta);
    }
};

// Builds main for the test application, which runs every private slot of PruebaAjustePrecios in
// the order they are declared.
QTEST_MAIN(PruebaAjustePrecios)
#include "test_ajuste_precios.moc"
