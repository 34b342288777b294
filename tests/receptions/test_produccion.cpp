// The saves of the order item editor's reception and production modes, and
// the production register's list and deletion, without widgets: items
// replaced as a whole with the reception's total and product, production
// lines as linked stock entries and records, and every failure rolled back
// in both files.
#include "platform/sqlite/BaseDatos.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "receptions/Produccion.h"
#include "support/Apoyo.h"
#include "support/ApoyoRecepciones.h"
#include "support/Semillas.h"

#include "platform/numeros/Numeros.h"

#include <QSqlRecord>
#include <QTest>
#include <optional>

namespace {

// A line as the editor hands it: sacks, and kilograms in thousandths.
FilaPedido Linea(int producto, std::int32_t sacos, qint64 gramos) { return {producto, sacos, gramos, {}}; }
// The trailing entry row of the editor.
const FilaPedido kVacia{};

// A production record without kilograms and its entry, as older files hold
// them (the save no longer writes one), dated today.
void ProduccionSinKilos(int producto, int operador, int lugar, int maquina) {
    // The entry goes into the main file first, with zero quantities, because the record written
    // next must carry the entry's code; the date and the 10:00 moment match what saves made under
    // the scene's clock are stamped with.
    const qint64 entrada = Insertar(P(), QStringLiteral("INSERT INTO Entrada (Producto, Fecha, Cantidad, CantidadDecimal) "
                                                        "VALUES (?, '2024-03-15', 0, 0)"),
                                    {producto});
    // The record goes into the module file with user 4 (the user the scene stamps saves with) and
    // zero Cantidad and CantidadDecimal, which is what makes it a record without kilograms.
    const qint64 codigo = Insertar(M(), QStringLiteral(
        "INSERT INTO Producción (Usuario, Fecha, Entrada, Orden, MomentoInicial, MomentoFinal, Operador, Lugar, Máquina, "
        "Producto, Cantidad, CantidadDecimal) VALUES (4, '2024-03-15', ?, '-', '2024-03-15 10:00:00', '2024-03-15 10:00:00', "
        "?, ?, ?, ?, 0, 0)"),
        {entrada, operador, lugar, maquina, producto});
    // The entry then points back at the record through CódigoSincronización, the same two-way link
    // a save makes, so the list shows this pair as a registered production rather than "a medias".
    Ejecutar(P(), QStringLiteral("UPDATE Entrada SET CódigoSincronización = ? WHERE Código = ?"), {codigo, entrada});
}

}  // namespace

// The tests count rows from zero and read each file directly, P() for the stock entries and M()
// for the records and reception items, so they rely on every test getting a new scene.
class PruebaProduccion : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    // A new Escena is built before each test function with kMomento and user 4; produccionEnlazada
    // checks that saves carry that user.
    void init() { escena.emplace(kMomento, 4); }
    // Destroying the scene after each test lets the next init build another in the same optional.
    void cleanup() { escena.reset(); }

    // ---------------------------------------------------------------- sack items

    // Two lines: positions 1 and 2, the sacks total, product 0. Accepted
    // again with one line: only that item stays, and it names the product.
    void detalleReemplazado() {
        const int r = AgregarRecepcion({.tipo = 3});
        const int a = AgregarProducto({.tamanoLote = 40});
        const int b = AgregarProducto({.tamanoLote = 25});
        // The trailing empty row is skipped, so two items are saved; the sacks add up to 10 + 4 =
        // 14, and the product is 0 because the lines name two different products.
        DetalleGuardado g = ReemplazoDetalleRecepcion(LeoRecepcionSacos(r), {Linea(a, 10, 400'000), Linea(b, 4, 100'500), kVacia});
        QCOMPARE(g.items, 2);
        QCOMPARE(g.sacos, 14);
        QCOMPARE(g.producto, 0);
        const auto items = Filas(M(), QStringLiteral("SELECT * FROM RecepcionesDetalle ORDER BY Código"));
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].value(QStringLiteral("Producto")).toInt(), a);
        QCOMPARE(items[0].value(QStringLiteral("Cantidad")).toInt(), 10);
        // Kilograms arrive in thousandths: 400'000 is stored as 400.0 in CantidadDecimal.
        QCOMPARE(items[0].value(QStringLiteral("CantidadDecimal")).toDouble(), 400.0);
        QCOMPARE(items[0].value(QStringLiteral("Posición")).toInt(), 1);
        QCOMPARE(items[1].value(QStringLiteral("Posición")).toInt(), 2);
        // 100'500 thousandths becomes 100.5 kilograms, so the gram part is kept.
        QCOMPARE(items[1].value(QStringLiteral("CantidadDecimal")).toDouble(), 100.5);
        QCOMPARE(items[1].value(QStringLiteral("Recepción")).toInt(), r);
        // New items carry no purchase line and no sale code; both read as 0.
        QCOMPARE(items[1].value(QStringLiteral("DetalleCompra")).toInt(), 0);
        QCOMPARE(items[1].value(QStringLiteral("CódigoVenta")).toInt(), 0);
        // The reception header follows its items: Unidades takes the sacks total, and Producto
        // stays 0 while the items mix products.
        QCOMPARE(Rec(r).value(QStringLiteral("Unidades")).toInt(), 14);
        QCOMPARE(Rec(r).value(QStringLiteral("Producto")).toInt(), 0);

        // A row without a product (removed, or the entry row) takes no position of another.
        g = ReemplazoDetalleRecepcion(LeoRecepcionSacos(r), {kVacia, Linea(b, 6, 150'000)});
        // The empty first row is dropped but keeps its index, so the one line left saves at
        // position 2 (filaUnica) rather than being renumbered to 1.
        QCOMPARE(g.items, 1);
        QCOMPARE(g.producto, b);
        QCOMPARE(g.filaUnica, 2);
        // The two earlier items are gone, so the save replaces the items rather than adding to
        // them.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM RecepcionesDetalle")), 1);
        QCOMPARE(Num(M(), QStringLiteral("SELECT Posición FROM RecepcionesDetalle")), 2);
        QCOMPARE(Rec(r).value(QStringLiteral("Unidades")).toInt(), 6);
        // With a single item left, the header takes that item's product and its 6 sacks.
        QCOMPARE(Rec(r).value(QStringLiteral("Producto")).toInt(), b);
    }

    // A failure leaves the stored items, Unidades and Producto as they were.
    void detalleFalla_data() {
        // Each row either fails a check on the second line, empties the lines, or makes the
        // database refuse an insert.
        QTest::addColumn<int>("sacos");
        QTest::addColumn<qint64>("gramos");
        QTest::addColumn<bool>("sinProducto");
        QTest::addColumn<bool>("inyectada");
        QTest::addColumn<QString>("razon");
        QTest::newRow("sacos negativos") << -5 << qint64(400'000) << false << false << "\"Sacos\" no admite valores negativos";
        QTest::newRow("sin sacos") << 0 << qint64(400'000) << false << false << "\"Sacos\" debe ser mayor que cero";
        // 99'999'999'999'000 thousandths is a weight with eleven whole digits; the limit
        // 9.999.999,999 kilograms is 9'999'999'999 thousandths, so the next row, one gram over it,
        // is the smallest weight that is refused.
        QTest::newRow("kilos de 11 dígitos") << 10 << qint64(99'999'999'999'000) << false << false
                                             << "\"Kilos\" no puede ser mayor que 9.999.999,999";
        QTest::newRow("kilos sobre el máximo por un gramo") << 10 << qint64(9'999'999'999 + 1) << false << false
                                                            << "\"Kilos\" no puede ser mayor que 9.999.999,999";
        QTest::newRow("kilos negativos") << 10 << qint64(-40'000) << false << false << "\"Kilos\" no admite valores negativos";
        QTest::newRow("kilos cero") << 10 << qint64(0) << false << false << "\"Kilos\" debe ser mayor que cero";
        // sinProducto replaces every line with the empty entry row, leaving nothing to save.
        QTest::newRow("sin items") << 10 << qint64(400'000) << true << false << "No hay items";
        // Here the checks pass and the database refuses line b's insert, after the stored items
        // have already been touched in the same save.
        QTest::newRow("falla al insertar") << 10 << qint64(400'000) << false << true << "Falla de prueba";
    }
    void detalleFalla() {
        QFETCH(int, sacos);
        QFETCH(qint64, gramos);
        QFETCH(bool, sinProducto);
        QFETCH(bool, inyectada);
        QFETCH(QString, razon);
        const int r = AgregarRecepcion({.tipo = 3});
        const int a = AgregarProducto({.tamanoLote = 40});
        // This stored item, 3 sacks of product a, is the state every failure must leave behind.
        ReemplazoDetalleRecepcion(LeoRecepcionSacos(r), {Linea(a, 3, 120'000)});
        const int b = AgregarProducto({.tamanoLote = 40});
        // The failure is attached only to inserts into RecepcionesDetalle whose product is b, so
        // line a is processed before it fires.
        if (inyectada)
            InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("RecepcionesDetalle"), QStringLiteral("INSERT"),
                          QStringLiteral("NEW.Producto = %1").arg(b));
        // Line a is always valid, so each refusal comes from line b while line a is in the same
        // save.
        QVector<FilaPedido> filas{Linea(a, 1, 40'000), Linea(b, sacos, gramos)};
        if (sinProducto) filas = {kVacia};
        // If the save returns, QFAIL ends the test; otherwise the reason is matched as a substring
        // of the error's Descripcion, which is printed when it does not match.
        try {
            ReemplazoDetalleRecepcion(LeoRecepcionSacos(r), filas);
            QFAIL("guardado");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Descripcion().contains(razon), qPrintable(e.Descripcion()));
        }
        // Only the earlier item remains, with its 3 sacks, and the header keeps product a and 3
        // units.
        const auto items = Filas(M(), QStringLiteral("SELECT Producto, Cantidad FROM RecepcionesDetalle"));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].value(1).toInt(), 3);
        QCOMPARE(Rec(r).value(QStringLiteral("Unidades")).toInt(), 3);
        QCOMPARE(Rec(r).value(QStringLiteral("Producto")).toInt(), a);
    }

    // Once weighed in (or annulled) the items are no longer replaced.
    void detalleRecepcionPesada() {
        // A reception with an initial weight counts as weighed in, so replacing its items throws.
        const int r = AgregarRecepcion({.tipo = 3, .pesoInicial = 20000});
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ReemplazoDetalleRecepcion(LeoRecepcionSacos(r), {Linea(AgregarProducto(), 1, 40'000)}));
        const int anulada = AgregarRecepcion({.tipo = 3, .anulado = true});
        // An annulled reception is refused the same way.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ReemplazoDetalleRecepcion(LeoRecepcionSacos(anulada), {Linea(AgregarProducto(), 1, 40'000)}));
        // Neither refusal wrote any item.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM RecepcionesDetalle")), 0);
    }

    // ---------------------------------------------------------------- production

    // Two lines: two stock entries and two records pointing at each other.
    void produccionEnlazada() {
        const int a = AgregarProducto({.tamanoLote = 40});
        const int b = AgregarProducto({.tamanoLote = 30});
        const int op = AgregarOperador(), lugar = AgregarLugar(), maq = AgregarMaquina();
        // The trailing empty row is skipped, so two lines are written and the call returns that
        // count.
        DatosProduccion d{.operador = op, .lugar = lugar, .maquina = maq,
                          .filas = {Linea(a, 10, 400'000), Linea(b, 2, 60'500), kVacia}};
        QCOMPARE(EscriboProduccion(d), 2);
        const auto prod = Filas(M(), QStringLiteral("SELECT * FROM Producción ORDER BY Código"));
        const auto ent = Filas(P(), QStringLiteral("SELECT * FROM Entrada ORDER BY Código"));
        QCOMPARE(prod.size(), 2);
        QCOMPARE(ent.size(), 2);
        // Records and entries are both read in code order, so the i-th of each belongs to the i-th
        // written line.
        const int productos[] = {a, b};
        for (int i = 0; i < 2; ++i) {
            const QSqlRecord& p = prod[i];
            const QSqlRecord& e = ent[i];
            // The record names its entry and the entry names its record, which is what the list
            // and the deletion follow.
            QCOMPARE(p.value(QStringLiteral("Entrada")), e.value(QStringLiteral("Código")));
            QCOMPARE(e.value(QStringLiteral("CódigoSincronización")), p.value(QStringLiteral("Código")));
            QCOMPARE(p.value(QStringLiteral("Producto")).toInt(), productos[i]);
            QCOMPARE(e.value(QStringLiteral("Producto")).toInt(), productos[i]);
            // A saved production carries "-" as its order and the clock's date and moment on both
            // the record and the entry.
            QCOMPARE(p.value(QStringLiteral("Orden")).toString(), QStringLiteral("-"));
            QCOMPARE(p.value(QStringLiteral("Fecha")).toString(), QStringLiteral("2024-03-15"));
            QCOMPARE(e.value(QStringLiteral("Fecha")).toString(), QStringLiteral("2024-03-15"));
            QCOMPARE(p.value(QStringLiteral("MomentoInicial")).toString(), QStringLiteral("2024-03-15 10:00:00"));
            QCOMPARE(p.value(QStringLiteral("MomentoFinal")).toString(), QStringLiteral("2024-03-15 10:00:00"));
            QCOMPARE(e.value(QStringLiteral("FechaProducción")).toString(), QStringLiteral("2024-03-15 10:00:00"));
            QCOMPARE(p.value(QStringLiteral("Operador")).toInt(), op);
            QCOMPARE(p.value(QStringLiteral("Lugar")).toInt(), lugar);
            QCOMPARE(p.value(QStringLiteral("Máquina")).toInt(), maq);
            // The entry keeps the operator, the place and the machine in RegistroAux01,
            // RegistroAux02 and RegistroAux03.
            QCOMPARE(e.value(QStringLiteral("RegistroAux01")).toInt(), op);
            QCOMPARE(e.value(QStringLiteral("RegistroAux02")).toInt(), lugar);
            QCOMPARE(e.value(QStringLiteral("RegistroAux03")).toInt(), maq);
            QCOMPARE(p.value(QStringLiteral("Usuario")).toInt(), 4);
            QCOMPARE(e.value(QStringLiteral("Usuario")).toInt(), 4);
            // The entry is written with warehouse 0 and no observation.
            QCOMPARE(e.value(QStringLiteral("Almacén")).toInt(), 0);
            QVERIFY(e.value(QStringLiteral("Observación")).isNull());
        }
        // The second line's 60'500 thousandths is 60.5 kilograms on both the record and the entry,
        // beside its 2 sacks.
        QCOMPARE(prod[1].value(QStringLiteral("Cantidad")).toInt(), 2);
        QCOMPARE(prod[1].value(QStringLiteral("CantidadDecimal")).toDouble(), 60.5);
        QCOMPARE(ent[1].value(QStringLiteral("CantidadDecimal")).toDouble(), 60.5);
    }

    // A failure on the second line leaves neither file with the first line's rows.
    void produccionFalla_data() {
        QTest::addColumn<int>("sacos");
        QTest::addColumn<bool>("principal");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        // The -1 sacks row is refused by the checks; the other two rows make the database fail on
        // line b.
        QTest::newRow("sacos negativos") << -1 << false << "" << "";
        // The module file refuses line b's record, after line a's entry and record have been
        // written.
        QTest::newRow("registro de producción") << 2 << false << "Producción" << "INSERT";
        // The main file refuses the update that links line b's entry to its record, after that
        // entry has been inserted.
        QTest::newRow("enlace de la entrada") << 2 << true << "Entrada" << "UPDATE";
    }
    void produccionFalla() {
        QFETCH(int, sacos);
        QFETCH(bool, principal);
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        const int a = AgregarProducto();
        const int b = AgregarProducto();
        // An empty table name means only the checks are tested, so no failure is attached.
        if (!tabla.isEmpty())
            InyectarFalla(principal ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo, tabla, evento,
                          QStringLiteral("NEW.Producto = %1").arg(b));
        DatosProduccion d{.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                          .filas = {Linea(a, 1, 40'000), Linea(b, sacos, 80'000)}};
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EscriboProduccion(d));
        // No record and no entry of line a remains, so the save is rolled back in both files.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
    }

    // Sacks and kilograms of a production line: sacks not negative, above 0
    // for a product sold in sacks (a bulk product's line carries 0, as the
    // editor sets it); kilograms a weight the scale gives, to the gram.
    // A refused line writes nothing of any line.
    void produccionCantidades_data() {
        // The lot size decides whether zero sacks is allowed: at 40 it is refused, while at 1.0 a
        // line with 0 sacks is written.
        QTest::addColumn<double>("lote");
        QTest::addColumn<int>("sacos");
        QTest::addColumn<qint64>("gramos");
        QTest::addColumn<QString>("razon");  // empty: written
        QTest::newRow("sacos negativos") << 40.0 << -5 << qint64(200'000) << "\"Sacos\" no admite valores negativos";
        QTest::newRow("sin sacos, en sacos") << 40.0 << 0 << qint64(200'000) << "\"Sacos\" debe ser mayor que cero";
        QTest::newRow("sin sacos, a granel") << 1.0 << 0 << qint64(1'250'500) << "";
        // 9'999'999'999 thousandths, that is 9.999.999,999 kilograms, is the largest weight
        // accepted.
        QTest::newRow("el mayor peso") << 1.0 << 0 << qint64(9'999'999'999) << "";
        QTest::newRow("kilos de 11 dígitos") << 1.0 << 0 << qint64(99'999'999'999'000) << "\"Kilos\" no puede ser mayor que 9.999.999,999";
        QTest::newRow("kilos negativos") << 1.0 << 0 << qint64(-5'000) << "\"Kilos\" no admite valores negativos";
        // Zero kilograms is refused even when the sacks are valid.
        QTest::newRow("kilos cero") << 40.0 << 5 << qint64(0) << "\"Kilos\" debe ser mayor que cero";
    }
    void produccionCantidades() {
        QFETCH(double, lote);
        QFETCH(int, sacos);
        QFETCH(qint64, gramos);
        QFETCH(QString, razon);
        // The first line is always valid, so a refused second line shows that nothing of any line
        // is written.
        const int bueno = AgregarProducto({.tamanoLote = 40});
        const int p = AgregarProducto({.tamanoLote = lote});
        DatosProduccion d{.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                          .filas = {Linea(bueno, 1, 40'000), Linea(p, sacos, gramos)}};
        if (razon.isEmpty()) {
            QCOMPARE(EscriboProduccion(d), 2);
            // CantidadDecimal holds kilograms: 1'250'500 thousandths is read back as 1250.5.
            QCOMPARE(Valor(M(), QStringLiteral("SELECT CantidadDecimal FROM Producción WHERE Producto = ?"), {p}).toDouble(),
                     static_cast<double>(gramos) / 1000.0);
            return;
        }
        try {
            EscriboProduccion(d);
            QFAIL("written");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Descripcion().contains(razon), qPrintable(e.Descripcion()));
        }
        // After a refusal both files are still empty.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
    }

    // ---------------------------------------------------------------- the register

    void listaProduccion() {
        // The named rows let the list's joined names be checked.
        const int prod = AgregarProducto({.nombre = QStringLiteral("ALIMENTO POLLO")});
        const int lugar = AgregarLugar(QStringLiteral("GALPON 3"));
        const int op = AgregarOperador(QStringLiteral("JUAN"));
        const int maq = AgregarMaquina(QStringLiteral("ENSACADORA 2"));
        // Today's production: 10 sacks and 400 kilograms.
        EscriboProduccion({.operador = op, .lugar = lugar, .maquina = maq, .filas = {Linea(prod, 10, 400'000)}});
        // A record without kilograms, added after it on the same day.
        ProduccionSinKilos(prod, op, lugar, maq);
        // Moving the clock to tomorrow at 7:30 puts the third production on the next day.
        escena->Reloj().Fijar(QDateTime(kHoy.addDays(1), QTime(7, 30)));
        EscriboProduccion({.operador = op, .lugar = lugar, .maquina = maq, .filas = {Linea(prod, 5, 200'000)}});
        // Today's range holds the saved production and the record without kilograms.
        const auto hoy = ListoProduccion(kHoy, kHoy);
        QCOMPARE(hoy.size(), 2);
        // Newest first.
        QVERIFY(hoy[0].celdas[ColProd::CodigoRegistro].toInt() > hoy[1].celdas[ColProd::CodigoRegistro].toInt());
        const QStringList& c = hoy[1].celdas;
        QCOMPARE(c.size(), 22);
        // The stored date 2024-03-15 is shown as day/month/year.
        QCOMPARE(c[ColProd::Fecha], QStringLiteral("15/03/2024"));
        QCOMPARE(c[ColProd::NombreMaquina], QStringLiteral("ENSACADORA 2"));
        QCOMPARE(c[ColProd::NombreOperador], QStringLiteral("JUAN"));
        QCOMPARE(c[ColProd::NombreLugar], QStringLiteral("GALPON 3"));
        QCOMPARE(c[ColProd::NombreProducto], QStringLiteral("ALIMENTO POLLO"));
        QCOMPARE(c[ColProd::Inicio], QStringLiteral("10:00:00"));
        QCOMPARE(c[ColProd::Final], QStringLiteral("10:00:00"));
        // 400'000 thousandths is shown as "400", without decimals.
        QCOMPARE(c[ColProd::Peso], QStringLiteral("400"));
        QCOMPARE(c[ColProd::Sacos], QStringLiteral("10"));
        QCOMPARE(c[ColProd::Orden], QStringLiteral("-"));
        QCOMPARE(c[20], QStringLiteral("0"));
        // For a production with its record, the Numero cell holds the record code.
        QCOMPARE(c[ColProd::CodigoRegistro], c[ColProd::Numero]);
        // A production with kilograms can be deleted.
        QVERIFY(hoy[1].eliminar);
        // No kilograms: no weight and no delete mark.
        QVERIFY(hoy[0].celdas[ColProd::Peso].isEmpty());
        QVERIFY(!hoy[0].eliminar);
        // Both ends of the range are included: today through tomorrow lists all three, tomorrow
        // alone lists one, and a reversed range lists none.
        QCOMPARE(ListoProduccion(kHoy, kHoy.addDays(1)).size(), 3);
        QCOMPARE(ListoProduccion(kHoy.addDays(1), kHoy.addDays(1)).size(), 1);
        QVERIFY(ListoProduccion(kHoy.addDays(1), kHoy).isEmpty());
    }

    // A production whose records a crash lost (the main file in WAL keeps
    // its entries): until the start-up check writes them again from the
    // entries, the list shows each entry named, without the delete mark, and
    // the same production entered again at another station is refused naming
    // the entry, while another production of the day is booked. After the
    // check: one production's entries, not two.
    void produccionAMedias() {
        const int prod = AgregarProducto({.nombre = QStringLiteral("ALIMENTO POLLO")});
        // The lines sit at rows 1 and 3 with an empty row between them; the row number appears in
        // the refusal message further on.
        const DatosProduccion d{.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                                .filas = {Linea(prod, 10, 400'000), kVacia, Linea(prod, 5, 200'000)}};
        // Counts the stock entries in the main file.
        auto entradas = [] { return Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")); };
        EscriboProduccion(d);
        // Deleting every record from the module file stands in for the crash: the entries stay and
        // still point at records that no longer exist.
        Ejecutar(M(), QStringLiteral("DELETE FROM Producción"));
        const auto lista = ListoProduccion(kHoy, kHoy);
        // Each entry without its record is listed as a row of its own.
        QCOMPARE(lista.size(), 2);
        for (const FilaProduccion& f : lista) {
            // Numero reads "a medias" instead of a record code, and the row cannot be deleted.
            QCOMPARE(f.celdas[ColProd::Numero], QStringLiteral("a medias"));
            QCOMPARE(f.celdas[ColProd::NombreProducto], QStringLiteral("ALIMENTO POLLO"));
            QCOMPARE(f.celdas[ColProd::Inicio], QStringLiteral("10:00:00"));
            QVERIFY(!f.eliminar);
        }
        // Newest first, so lista[1] is the older entry, from row 1's line of 10 sacks and 400
        // kilograms.
        QCOMPARE(lista[1].celdas[ColProd::Peso], QStringLiteral("400"));
        QCOMPARE(lista[1].celdas[ColProd::Sacos], QStringLiteral("10"));
        const qint64 primera = Num(P(), QStringLiteral("SELECT min(Código) FROM Entrada"));
        // The Entrada cell names the entry's code, the same code the refusal message quotes.
        QCOMPARE(lista[1].celdas[ColProd::Entrada], QString::number(primera));
        try {
            // Saving the same production again is refused: it names row 1 and the first entry and
            // books nothing.
            EscriboProduccion(d);
            QFAIL("booked twice");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), QStringLiteral("La producción de la fila 1 ya está en la entrada de inventario %1, que quedó a "
                                                     "medias sin su registro de producción; se completará la próxima vez que se "
                                                     "inicie el programa. No se registró otra vez.")
                                          .arg(primera));
        }
        // The refusal added no entry.
        QCOMPARE(entradas(), 2);
        // A different production of the same day, 3 sacks and 120 kilograms, is still booked.
        EscriboProduccion({.operador = d.operador, .lugar = d.lugar, .maquina = d.maquina, .filas = {Linea(prod, 3, 120'000)}});
        QCOMPARE(entradas(), 3);
        // The start-up check rebuilds a record for each of the two entries; nothing is left
        // pending or counted as foreign.
        const RevisionPartidas r = RevisoEscriturasPartidas();
        QCOMPARE(r.reparadas.size(), 2);
        QVERIFY(r.pendientes.isEmpty() && r.ajenas.isEmpty());
        // The check writes only records, so there are three entries and three records.
        QCOMPARE(entradas(), 3);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 3);
        // After the check every row has its record and can be deleted.
        for (const FilaProduccion& f : ListoProduccion(kHoy, kHoy)) QVERIFY(f.eliminar);
    }

    // A production split by a crash (its entries kept, its records lost)
    // whose record code the next production takes again: deleting that
    // production takes its own entry only, and the start-up check then
    // completes the split's entry, once.
    void aMediasCuyoRegistroSeReusa() {
        const int prod = AgregarProducto();
        const DatosProduccion d{.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                                .filas = {Linea(prod, 10, 400'000)}};
        // The record counter is read before the save; restoring it after the crash makes the next
        // record reuse the lost record's code.
        const qint64 secuencia = Num(M(), QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Producción'"));
        EscriboProduccion(d);
        const qint64 partida = Num(P(), QStringLiteral("SELECT Código FROM Entrada"));
        // partida is the kept entry and codigo the code of the lost record it still points at.
        const qint64 codigo = Num(P(), QStringLiteral("SELECT CódigoSincronización FROM Entrada"));
        // The crash: the main file committed, the module file's write rolled
        // back, its record and the record counter with it.
        Ejecutar(M(), QStringLiteral("DELETE FROM Producción"));
        Ejecutar(M(), QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = 'Producción'"), {secuencia});
        // Another station's production takes the same record code.
        EscriboProduccion({.operador = d.operador, .lugar = d.lugar, .maquina = d.maquina, .filas = {Linea(prod, 3, 120'000)}});
        // The other station's record took the lost record's code.
        QCOMPARE(Num(M(), QStringLiteral("SELECT Código FROM Producción")), codigo);
        // Deleting by that code removes only the new production's own entry, not the kept entry
        // that still holds the same code.
        EliminoProduccion(codigo);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 1);
        QCOMPARE(Num(P(), QStringLiteral("SELECT Código FROM Entrada")), partida);
        // The kept entry still shows "a medias", and it heads the list.
        QCOMPARE(ListoProduccion(kHoy, kHoy).front().celdas[ColProd::Numero], QStringLiteral("a medias"));
        // The first check completes the kept entry; the second finds nothing left, so the record
        // is not written twice.
        QCOMPARE(RevisoEscriturasPartidas().reparadas.size(), 1);
        QVERIFY(RevisoEscriturasPartidas().reparadas.isEmpty());
        const auto r = Filas(M(), QStringLiteral("SELECT Código, Entrada, Cantidad, CantidadDecimal FROM Producción"));
        QCOMPARE(r.size(), 1);
        // The rebuilt record takes the kept entry's code and its 10 sacks and 400 kilograms.
        QCOMPARE(r[0].value(1).toLongLong(), partida);
        QCOMPARE(r[0].value(2).toLongLong(), 10);
        QCOMPARE(r[0].value(3).toDouble(), 400.0);
        // The kept entry now points at the rebuilt record.
        QCOMPARE(Num(P(), QStringLiteral("SELECT CódigoSincronización FROM Entrada")), r[0].value(0).toLongLong());
    }

    // The record and its stock entry go together; a failure keeps both.
    void eliminoProduccion() {
        const int prod = AgregarProducto();
        EscriboProduccion({.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                           .filas = {Linea(prod, 1, 40'000), Linea(prod, 2, 80'000)}});
        const auto codigos = Filas(M(), QStringLiteral("SELECT Código, Entrada FROM Producción ORDER BY Código"));
        const qint64 primero = codigos[0].value(0).toLongLong();
        // Deletes from Entrada in the main file now fail; the returned value is what removes the
        // failure again.
        const QString f = InyectarFalla(Sesion.RutaBDPrincipal, QStringLiteral("Entrada"), QStringLiteral("DELETE"));
        // The record's deletion in the module file is rolled back as well, so both files keep two
        // rows.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EliminoProduccion(primero));
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 2);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 2);
        // Once the failure is removed, the deletion takes exactly that record and its entry.
        QuitarFalla(Sesion.RutaBDPrincipal, f);
        EliminoProduccion(primero);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 1);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 1);
        // The entry left is the one belonging to the second record.
        QCOMPARE(Num(P(), QStringLiteral("SELECT Código FROM Entrada")), codigos[1].value(1).toLongLong());
        // Already gone: refused.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EliminoProduccion(primero));
    }
};

// Runs the test slots without a GUI application object.
QTEST_GUILESS_MAIN(PruebaProduccion)
#include "test_produccion.moc"
