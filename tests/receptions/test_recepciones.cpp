// The reception register's rules and writes without widgets: the list of a
// period by mode, a new reception and its counter, the data entry with its
// state checks, the entry and exit weighings with the ticket and the stock
// entry, the deletion of the newest reception and the annulment, each failure
// rolled back completely.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "receptions/Recepciones.h"
#include "support/Apoyo.h"
#include "support/ApoyoRecepciones.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"
#include "receptions/LecturaSalidaSacos.h"
#include "weighing/Pesaje.h"

#include <QSqlRecord>
#include <QTest>
#include <optional>
#include <limits>
#include <cmath>

namespace {

// The codes of the listed receptions, in list order.
QList<qint64> Codigos(const QVector<FilaRegistro>& filas) {
    // The code cell is turned into a number with toLongLong, so a cell that does not hold digits
    // counts as 0. The order of the result is the order of the rows, which is what the list checks
    // compare.
    QList<qint64> r;
    for (const FilaRegistro& f : filas) r << f.celdas[ColRecep::CodigoRegistro].toLongLong();
    return r;
}

// Returns the first row whose code cell equals the code, or nullptr when none does. The pointer
// points into the vector, so it is only good while that vector lives; this is why the tests keep
// the list in a named variable before searching it.
const FilaRegistro* Buscar(const QVector<FilaRegistro>& filas, qint64 codigo) {
    for (const FilaRegistro& f : filas)
        if (f.celdas[ColRecep::CodigoRegistro].toLongLong() == codigo) return &f;
    return nullptr;
}

// A reception ready to be weighed: supplier, driver, vehicle and product.
int Completa(int tipo = 1, double pesoInicial = 0) {
    // Each call adds a new supplier, a new product of category 1, a new driver and a new vehicle.
    // A pesoInicial of 0 leaves the reception not weighed in, and a non-zero value gives one
    // already weighed in, as Completa(3, 20000) does for the sacks cases.
    return AgregarRecepcion({.tipo = tipo, .proveedor = AgregarProveedor(), .producto = AgregarProducto({.categoria = 1}),
                             .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(), .pesoInicial = pesoInicial});
}

}  // namespace

// Each private slot is one Qt Test case. init runs before each case and cleanup after it, so every
// case starts from a new scene with both rights turned off.
class PruebaRecepciones : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    void init() {
        // The user 3 given here is the value that later reads back as Usuario 3 in new receptions,
        // tickets and stock entries. kMomento reads back as 2024-03-15 10:00:00.
        escena.emplace(kMomento, 3);
        // Both rights start off in every case; the cases that need a right (datosPorEstado,
        // cambioMaterial, pesoExternoTrasSalida's refusals) set it themselves.
        Sesion.PuedeCambiarMaterialRecep = false;
        Sesion.PuedeModificarUbicacion = false;
    }
    // Destroying the scene here and building it again in init keeps one case's rows out of the
    // next case.
    void cleanup() { escena.reset(); }

    // ---------------------------------------------------------------- the list

    // Modes 1 to 3 list their own type, not annulled; mode 4 every type with
    // a ticket, annulled ones too; newest first; both ends of the period.
    void listaPorModo() {
        // r1, r2 and r3 are one of each type, all dated kHoy, with no ticket and not annulled.
        // Each mode 1 to 3 list below must pick only its own type.
        const int r1 = AgregarRecepcion({.tipo = 1});
        const int r2 = AgregarRecepcion({.tipo = 2});
        const int r3 = AgregarRecepcion({.tipo = 3});
        // An annulled type 1 reception without a ticket is left out of mode 1, and also out of
        // mode 4, because it has no ticket.
        const int anulada = AgregarRecepcion({.tipo = 1, .anulado = true});
        // A weighed-out type 1 reception with a ticket is listed both in mode 1 and in mode 4.
        const int conTicket = AgregarRecepcion({.tipo = 1, .pesoInicial = 20000, .pesoFinal = 5000, .ticket = AgregarTicket()});
        // This annulled type 2 reception with a ticket is left out of mode 2 (only r2 is listed
        // there) but shows in mode 4 as annulled.
        const int anuladaTicket = AgregarRecepcion({.tipo = 2, .ticket = AgregarTicket(), .anulado = true});
        const int ayer = AgregarRecepcion({.tipo = 1, .fecha = kHoy.addDays(-1)});
        // manana is dated one day past every period asked below, so it checks the upper end.
        // Q_UNUSED only silences the warning about the unused variable.
        const int manana = AgregarRecepcion({.tipo = 1, .fecha = kHoy.addDays(1)});
        Q_UNUSED(manana);
        QCOMPARE(Codigos(ListoRecepciones(1, kHoy, kHoy)), (QList<qint64>{conTicket, r1}));
        // The order follows insertion, not the date: ayer, added after conTicket, comes first even
        // though it is dated a day earlier. conTicket, added after r1, comes before r1.
        QCOMPARE(Codigos(ListoRecepciones(1, kHoy.addDays(-1), kHoy)), (QList<qint64>{ayer, conTicket, r1}));
        QCOMPARE(Codigos(ListoRecepciones(2, kHoy, kHoy)), (QList<qint64>{r2}));
        QCOMPARE(Codigos(ListoRecepciones(3, kHoy, kHoy)), (QList<qint64>{r3}));
        // In mode 4, r1, r2, r3, anulada and ayer all lack a ticket and are left out.
        // anuladaTicket comes before conTicket because it was added later.
        const auto anulacion = ListoRecepciones(4, kHoy, kHoy);
        QCOMPARE(Codigos(anulacion), (QList<qint64>{anuladaTicket, conTicket}));
        QCOMPARE(anulacion[0].celdas[ColRecep::Estado], QStringLiteral("Anulado"));
        QCOMPARE(anulacion[1].celdas[ColRecep::Estado], QStringLiteral("Activo"));
        QVERIFY(!Codigos(ListoRecepciones(1, kHoy, kHoy)).contains(anulada));
        // "Desde" after "Hasta": nothing.
        QVERIFY(ListoRecepciones(1, kHoy.addDays(1), kHoy).isEmpty());
    }

    // The cells of a weighed-out reception, names looked up by code.
    void listaCeldas() {
        const int proveedor = AgregarProveedor({.nombre = QStringLiteral("AGRO SUR")});
        const int producto = AgregarProducto({.nombre = QStringLiteral("MAIZ AMARILLO"), .categoria = 1});
        const int chofer = AgregarChofer(QStringLiteral("PEDRO PEREZ"));
        const int vehiculo = AgregarVehiculo({.placas = QStringLiteral("AB123CD")});
        const int lugar = AgregarLugar(QStringLiteral("SILO 2"));
        const int ticket = AgregarTicket({.numero = 42});
        const int r = AgregarRecepcion({.tipo = 1, .proveedor = proveedor, .producto = producto, .chofer = chofer,
                                        .vehiculo = vehiculo, .lugar = lugar, .numero = 7, .pesoInicial = 20000.5,
                                        .pesoFinal = 5000, .ticket = ticket});
        // The guide and the external weight are written straight to the table after the insert, so
        // the list must read them from the stored row.
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET GuiaTraslado = 'G-1', PesoExt = 15000 WHERE Código = ?"), {r});
        const auto filas = ListoRecepciones(1, kHoy, kHoy);
        QCOMPARE(filas.size(), 1);
        const QStringList& c = filas[0].celdas;
        // A row always has 34 cells, and they are reached through the ColRecep indices.
        QCOMPARE(c.size(), 34);
        QCOMPARE(c[ColRecep::Numero], QStringLiteral("7"));
        // The ticket's Número 42 is shown padded to eight digits. Observación uses the same form,
        // "00000042", in pesoSalida.
        QCOMPARE(c[ColRecep::Romana], QStringLiteral("00000042"));
        // The stored day is shown as dd/MM/yyyy. creoRecepcion shows it is stored as 2024-03-15.
        QCOMPARE(c[ColRecep::Fecha], QStringLiteral("15/03/2024"));
        QCOMPARE(c[ColRecep::NombreProveedor], QStringLiteral("AGRO SUR"));
        QCOMPARE(c[ColRecep::NombreChofer], QStringLiteral("PEDRO PEREZ"));
        QCOMPARE(c[ColRecep::Placas], QStringLiteral("AB123CD"));
        QCOMPARE(c[ColRecep::NombreProducto], QStringLiteral("MAIZ AMARILLO"));
        QCOMPARE(c[ColRecep::NombreLugar], QStringLiteral("SILO 2"));
        // Lugar holds the place's code as text, while NombreLugar holds its name looked up by that
        // code.
        QCOMPARE(c[ColRecep::Lugar], QString::number(lugar));
        QCOMPARE(c[ColRecep::PesoExt], QStringLiteral("15000"));
        QCOMPARE(c[ColRecep::Guia], QStringLiteral("G-1"));
        QCOMPARE(c[ColRecep::CodigoRegistro], QString::number(r));
        QCOMPARE(c[ColRecep::Ticket], QString::number(ticket));
        // The test does not set the arrival and exit times, so 08:00 and 08:30 are the times the
        // helper stores. Llegada shows hh:mm, and HoraLlegada shows the same time with seconds.
        QCOMPARE(c[ColRecep::Llegada], QStringLiteral("08:00"));
        QCOMPARE(c[ColRecep::HoraLlegada], QStringLiteral("08:00:00"));
        // Weights use a decimal comma, and a whole weight is shown with no decimals, as 5000 is.
        QCOMPARE(c[ColRecep::EntraKg], QStringLiteral("20000,5"));
        QCOMPARE(c[ColRecep::Salida], QStringLiteral("08:30"));
        QCOMPARE(c[ColRecep::SaleKg], QStringLiteral("5000"));
        // The net cell is the plain difference, 20000.5 - 5000 = 15000.5, with the fraction kept.
        // KilosNetos, by contrast, rounds to whole kilograms.
        QCOMPARE(c[ColRecep::Peso], QStringLiteral("15000,5"));
        QCOMPARE(c[ColRecep::Estado], QStringLiteral("Activo"));
        // A weighed-out row with a ticket can be reprinted. Because every name is set, the row is
        // not incomplete.
        QVERIFY(filas[0].reimprimir);
        QVERIFY(!FilaIncompleta(filas[0]));

        // A fresh reception: no names, place "0", no weights, no reprint.
        const int nueva = AgregarRecepcion({.tipo = 1});
        // A NULL external weight must be shown as "0" (checked at 131), not as an empty cell.
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoExt = NULL WHERE Código = ?"), {nueva});
        const auto lista = ListoRecepciones(1, kHoy, kHoy);
        const FilaRegistro* f = Buscar(lista, nueva);
        QVERIFY(f);
        // Place code 0 is listed as "0". CeldasNuevaRecepcion leaves the same cell empty, as
        // creoRecepcion checks.
        QCOMPARE(f->celdas[ColRecep::Lugar], QStringLiteral("0"));
        QCOMPARE(f->celdas[ColRecep::PesoExt], QStringLiteral("0"));
        QVERIFY(f->celdas[ColRecep::NombreProveedor].isEmpty());
        // With no weighing, the arrival time and the net weight cells are empty rather than zero.
        QVERIFY(f->celdas[ColRecep::Llegada].isEmpty());
        QVERIFY(f->celdas[ColRecep::Peso].isEmpty());
        QVERIFY(!f->reimprimir);
        // Missing supplier, driver, vehicle or product makes FilaIncompleta true for this fresh
        // row.
        QVERIFY(FilaIncompleta(*f));
    }

    // "Romana": the ticket's number only when it is dated in the period;
    // "Varios" for a weighed-out sacks reception, when the period has tickets;
    // "Varios Items" for a sacks reception with several items.
    void listaRomanaYVarios() {
        // This ticket is dated one day after kHoy, so it falls outside a period of kHoy alone.
        const int fuera = AgregarTicket({.fecha = kHoy.addDays(1)});
        const int a = AgregarRecepcion({.tipo = 1, .pesoInicial = 20000, .pesoFinal = 5000, .ticket = fuera});
        // The sacks reception is weighed out but has no ticket of its own, so its Romana cell
        // depends only on whether the period holds tickets.
        const int sacos = AgregarRecepcion({.tipo = 3, .pesoInicial = 20000, .pesoFinal = 15020});
        // Unidades is set on the sacks reception directly in the table before it is listed.
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Unidades = 125 WHERE Código = ?"), {sacos});
        // No ticket in the period: neither shows anything.
        QVERIFY(Buscar(ListoRecepciones(1, kHoy, kHoy), a)->celdas[ColRecep::Romana].isEmpty());
        QVERIFY(Buscar(ListoRecepciones(3, kHoy, kHoy), sacos)->celdas[ColRecep::Romana].isEmpty());
        // This ticket is dated kHoy and tied to no reception. It is enough for the sacks row to
        // show "Varios", but a's own ticket is still dated outside the period.
        AgregarTicket();
        QVERIFY(Buscar(ListoRecepciones(1, kHoy, kHoy), a)->celdas[ColRecep::Romana].isEmpty());
        const auto lista = ListoRecepciones(3, kHoy, kHoy);
        const FilaRegistro* s = Buscar(lista, sacos);
        QCOMPARE(s->celdas[ColRecep::Romana], QStringLiteral("Varios"));
        QCOMPARE(s->celdas[ColRecep::NombreProducto], QStringLiteral("Varios Items"));
        // The sacks reception has no ticket of its own, so its Ticket cell reads "0".
        QCOMPARE(s->celdas[ColRecep::Ticket], QStringLiteral("0"));
        // The period that holds the ticket shows it.
        QCOMPARE(Buscar(ListoRecepciones(1, kHoy, kHoy.addDays(1)), a)->celdas[ColRecep::Romana], NumeroTicket(Num(
            M(), QStringLiteral("SELECT Número FROM TicketRomana WHERE Código = ?"), {fuera})));
    }

    // A sacks reception without a ticket of its own carries the live tickets
    // its exit wrote, in the order written; one alone shows its number as its
    // stored value reads (0 when not a whole number). Each reception is listed
    // once, newest first, whatever number of tickets it has, and its single
    // row reads the same.
    void ticketsDeSalidaDeSacos_data() {
        QTest::addColumn<QString>("numero");  // the single ticket's Número, as SQL
        QTest::addColumn<QString>("romana");  // the cell it gives
        // Número is stored in several SQLite storage classes. Digits read as that number whether
        // stored as integer, text or blob, for example '77' reads as 77 and CAST('88' AS BLOB) as
        // 88.
        QTest::newRow("entero") << "501" << NumeroTicket(501);
        QTest::newRow("texto de cifras") << "'77'" << NumeroTicket(77);
        // A non-digit text, a fraction or NULL gives an empty Romana cell.
        QTest::newRow("texto") << "'doce'" << QString();
        QTest::newRow("fracción") << "3.5" << QString();
        QTest::newRow("nulo") << "NULL" << QString();
        QTest::newRow("cifras en un blob") << "CAST('88' AS BLOB)" << NumeroTicket(88);
    }
    void ticketsDeSalidaDeSacos() {
        QFETCH(QString, numero);
        QFETCH(QString, romana);
        // An unattached ticket dated kHoy, so the period holds tickets, which the sacks rows need
        // before they show "Varios".
        AgregarTicket();
        // The lambda adds a weighed-out sacks reception and then tickets + anulados tickets tied
        // to it. When anulados > 0, each odd index is annulled. sacos(3, 2) makes indices 0 to 4,
        // annuls 1 and 3, and keeps 0, 2 and 4 live. sacos(1, 1) keeps 0 and annuls 1.
        const auto sacos = [](int tickets, int anulados) {
            const int r = AgregarRecepcion({.tipo = 3, .pesoInicial = 20000, .pesoFinal = 15020});
            QList<qint64> vivos;
            for (int i = 0; i < tickets + anulados; ++i) {
                const int t = AgregarTicket({.recepcion = r, .anulado = i % 2 == 1 && anulados > 0});
                if (!(i % 2 == 1 && anulados > 0)) vivos << t;
            }
            return std::pair{r, vivos};
        };
        const auto [tres, deTres] = sacos(3, 2);
        const auto [uno, deUno] = sacos(1, 1);
        const auto [ninguno, deNinguno] = sacos(0, 0);
        const auto [dos, deDos] = sacos(2, 0);
        // The data row's SQL literal is put into the text instead of being bound, so SQLite stores
        // the storage class it names. Binding the QString would store text in every case.
        Ejecutar(M(), QStringLiteral("UPDATE TicketRomana SET Número = %1 WHERE Código = ?").arg(numero), {deUno.value(0)});
        const auto lista = ListoRecepciones(3, kHoy, kHoy);
        // The order is the reverse of creation, and each reception appears once even though tres
        // has five tickets.
        QCOMPARE(Codigos(lista), (QList<qint64>{dos, ninguno, uno, tres}));
        const QList<QPair<int, QList<qint64>>> casos{{tres, deTres}, {uno, deUno}, {ninguno, deNinguno}, {dos, deDos}};
        for (const auto& [r, vivos] : casos) {
            const FilaRegistro* f = Buscar(lista, r);
            // ticketsSalida holds only the live tickets, in the order they were added. It is empty
            // for ninguno.
            QCOMPARE(QList<qint64>(f->ticketsSalida.begin(), f->ticketsSalida.end()), vivos);
            // Reading a single reception by code, with the same mode and period, must give the
            // same cells and exit tickets as its row in the full list.
            const auto sola = LeoFilaRegistro(3, r, kHoy, kHoy);
            QVERIFY(sola);
            QCOMPARE(sola->celdas, f->celdas);
            QCOMPARE(sola->ticketsSalida, f->ticketsSalida);
        }
        // uno has one live ticket, so its Romana cell comes from that ticket's Número as the data
        // row stored it. Its Ticket cell holds that ticket's code.
        QCOMPARE(Buscar(lista, uno)->celdas[ColRecep::Romana], romana);
        QCOMPARE(Buscar(lista, uno)->celdas[ColRecep::Ticket], QString::number(deUno.value(0)));
        // tres has three live tickets, so it shows "Varios" instead of a number.
        QCOMPARE(Buscar(lista, tres)->celdas[ColRecep::Romana], QStringLiteral("Varios"));
    }

    // The sacks weigh-out (its checks, the reception with its names and its
    // items) and the sacks editor (the reception it compares with and its
    // items) read in one state: an annulment another station commits as the
    // items are read waits for them.
    void sacosDeUnEstado_data() {
        QTest::addColumn<bool>("salida");
        QTest::newRow("salida de sacos") << true;
        QTest::newRow("editor de sacos") << false;
    }
    void sacosDeUnEstado() {
        QFETCH(bool, salida);
        // A complete sacks reception weighed in at 20000, given one item line of quantity 10 and
        // decimal quantity 400 for a product with a lot size of 40.
        const int r = Completa(3, 20000);
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) VALUES (?, ?, 10, 400)"),
                 {r, AgregarProducto({.tamanoLote = 40})});
        // Both start values are wrong on purpose: items 0 and annulled true. Only a read that
        // really ran can make the checks at 242 and 243 pass.
        qsizetype items = 0;
        bool anulada = true;
        {
            // The annulment of r is set to be attempted from the joint connection while
            // RecepcionesDetalle is read, and its outcome is kept in resultado for the check at
            // the end of the block.
            EscrituraEntreLecturas otra(ConexionConjunta(), Sesion.RutaBDModulo, "RecepcionesDetalle",
                                        QStringLiteral("UPDATE Recepciones SET Anulado = 1 WHERE Código = %1").arg(r).toUtf8());
            if (salida) {
                const RecepcionSalidaSacos leida = LeoRecepcionSalidaSacos(r);
                items = leida.items.size();
                // The weigh-out read exposes no annulment flag here, so only the items count tells
                // this case apart.
                anulada = false;
            } else {
                const auto leida = LeoRecepcionConItems(r);
                QVERIFY(leida);
                items = leida->items.size();
                anulada = leida->recepcion.anulada;
            }
            // SQLITE_BUSY means the other station's write could not go through during the read, so
            // the reception and its items came from one state.
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        // After the block the read still saw one item and a reception that was not annulled: the
        // state from before the annulment.
        QCOMPARE(items, 1);
        QVERIFY(!anulada);
    }

    // ---------------------------------------------------------------- a new reception

    // A stored moment's time of day, in each shape it is stored in; a text
    // that holds no day or no time of day gives none.
    void horaGuardada_data() {
        QTest::addColumn<QString>("momento");
        QTest::addColumn<QString>("hora");  // empty: none
        QTest::newRow("con blanco") << "2024-01-05 07:08:09" << "07:08:09";
        QTest::newRow("con T") << "2024-01-05T23:59:59" << "23:59:59";
        QTest::newRow("con fracción") << "2024-01-05 07:08:09.250" << "07:08:09";
        // A day with no time reads as midnight.
        QTest::newRow("día solo") << "2024-01-05" << "00:00:00";
        QTest::newRow("dd/MM/yyyy") << "05/01/2024 07:08:09" << "07:08:09";
        // A bare number is read as a count of days whose fraction is the time of day: .5 gives
        // 12:00:00.
        QTest::newRow("cuenta de días") << "45296.5" << "12:00:00";
        // The cases from here on return none: an impossible calendar day, year zero, hour 25,
        // minute 60, a letter in the time, a separator other than a space or T, and a time with no
        // seconds.
        QTest::newRow("30 de febrero") << "2024-02-30 10:00:00" << "";
        QTest::newRow("año cero") << "0000-01-05 10:00:00" << "";
        QTest::newRow("hora 25") << "2024-01-05 25:00:00" << "";
        QTest::newRow("minuto 60") << "2024-01-05 10:60:00" << "";
        QTest::newRow("letra en la hora") << "2024-01-05 1a:00:00" << "";
        QTest::newRow("otra cosa tras el día") << "2024-01-05x10:00:00" << "";
        QTest::newRow("hora corta") << "2024-01-05 10:00" << "";
    }
    void horaGuardada() {
        QFETCH(QString, momento);
        QFETCH(QString, hora);
        const auto t = HoraGuardada(momento);
        // An empty expected text stands for none; otherwise HoraCompleta gives hh:mm:ss.
        QCOMPARE(t ? HoraCompleta(*t) : QString(), hora);
    }

    void creoRecepcion() {
        // Starting from 0, the first reception gets number 1 and the counter moves to 1. The
        // second gets 2.
        FijoContador("NúmeroRecepción", 0);
        const RecepcionCreada a = CreoRecepcion(2);
        QCOMPARE(a.numero, 1);
        QCOMPARE(Contador("NúmeroRecepción"), 1);
        const RecepcionCreada b = CreoRecepcion(2);
        QCOMPARE(b.numero, 2);
        const QSqlRecord r = Rec(b.codigo);
        QCOMPARE(r.value(QStringLiteral("Número")).toInt(), 2);
        // The day is stored as yyyy-MM-dd, while the cells show it as dd/MM/yyyy.
        QCOMPARE(r.value(QStringLiteral("Fecha")).toString(), QStringLiteral("2024-03-15"));
        QCOMPARE(r.value(QStringLiteral("Tipo")).toInt(), 2);
        QCOMPARE(r.value(QStringLiteral("Usuario")).toInt(), 3);
        // These fields start at 0 rather than NULL, while FechaInicial and GuiaTraslado stay NULL.
        for (const char* campo : {"Proveedor", "Producto", "Entrada", "Chofer", "Vehículo", "Lugar", "PesoExt", "TicketRomana",
                                  "Unidades", "Anulado"})
            QCOMPARE(r.value(QString::fromUtf8(campo)).toInt(), 0);
        QVERIFY(r.value(QStringLiteral("FechaInicial")).isNull());
        QVERIFY(r.value(QStringLiteral("GuiaTraslado")).isNull());

        // The cells for a new row are built from the created reception without rereading the list.
        // Columns 1, 2, 3, 5, 6, 14, 20 and 27 are checked by plain index as "0".
        const QStringList c = CeldasNuevaRecepcion(b, kHoy);
        QCOMPARE(c[ColRecep::Numero], QStringLiteral("2"));
        QCOMPARE(c[ColRecep::Fecha], QStringLiteral("15/03/2024"));
        QCOMPARE(c[ColRecep::CodigoRegistro], QString::number(b.codigo));
        for (int col : {1, 2, 3, 5, 6, 14, 20, 27}) QCOMPARE(c[col], QStringLiteral("0"));
        QVERIFY(c[ColRecep::Lugar].isEmpty());
        QVERIFY(c[ColRecep::Estado].isEmpty());

        // The annulment register creates nothing; a failed insert keeps the counter.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreoRecepcion(4));
        // InyectarFalla returns a handle that QuitarFalla needs later. While the fault is in
        // place, inserting into Recepciones fails.
        const QString f = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("Recepciones"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreoRecepcion(1));
        QuitarFalla(Sesion.RutaBDModulo, f);
        // The failed creation would have taken number 3, but the counter is still 2 and there are
        // still two rows. The counter step and the insert undo together.
        QCOMPARE(Contador("NúmeroRecepción"), 2);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Recepciones")), 2);
    }

    // ---------------------------------------------------------------- data entry

    // Which changes each phase allows, with and without the rights.
    void datosPorEstado_data() {
        QTest::addColumn<int>("dato");       // 0 supplier, 1 driver, 2 vehicle, 3 place, 4 material, 5 ext. weight, 6 guide
        QTest::addColumn<int>("fase");       // 0 not weighed, 1 weighed in, 2 weighed out, 3 annulled
        QTest::addColumn<bool>("conValor");  // the field already holds a value
        QTest::addColumn<bool>("derecho");   // PuedeModificarUbicación / PuedeCambiarMaterialRecep
        QTest::addColumn<bool>("permitido");
        // Supplier, driver and vehicle can change only before weighing. Once weighed in they are
        // refused even with the right (derecho true), and an annulled reception refuses them too.
        for (int d = 0; d < 3; ++d) {
            const char* n[] = {"proveedor", "chofer", "vehículo"};
            QTest::addRow("%s sin pesar", n[d]) << d << 0 << true << false << true;
            QTest::addRow("%s pesada", n[d]) << d << 1 << true << true << false;
            QTest::addRow("%s anulada", n[d]) << d << 3 << false << false << false;
        }
        // Place, external weight and guide can change while weighed in. After the exit they can be
        // filled only while empty, unless the right is held.
        for (int d : {3, 5, 6}) {
            const char* n = d == 3 ? "lugar" : d == 5 ? "peso externo" : "guía";
            QTest::addRow("%s pesada", n) << d << 1 << true << false << true;
            QTest::addRow("%s salida vacío", n) << d << 2 << false << false << true;
            QTest::addRow("%s salida con valor", n) << d << 2 << true << false << false;
            QTest::addRow("%s salida con valor y derecho", n) << d << 2 << true << true << true;
        }
        // The material is refused once weighed in without the right. With the right it is allowed
        // even after the exit (phase 2).
        QTest::addRow("material sin pesar") << 4 << 0 << true << false << true;
        QTest::addRow("material pesada") << 4 << 1 << true << false << false;
        QTest::addRow("material pesada con derecho") << 4 << 2 << true << true << true;
    }
    void datosPorEstado() {
        QFETCH(int, dato);
        QFETCH(int, fase);
        QFETCH(bool, conValor);
        QFETCH(bool, derecho);
        QFETCH(bool, permitido);
        const int lugar = AgregarLugar();
        // Phase 1 stores an entry of 20000, phase 2 adds an exit of 5000, and phase 3 is annulled
        // with no weights. conValor decides whether the place is set.
        const int r = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor(), .producto = AgregarProducto(),
                                        .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                        .lugar = conValor ? lugar : 0, .pesoInicial = fase >= 1 ? 20000.0 : 0.0,
                                        .pesoFinal = fase >= 2 ? 5000.0 : 0.0, .anulado = fase == 3});
        // With conValor the external weight (100) and the guide ('G') are filled too, so each of
        // the three "con valor" rows starts from a value.
        if (conValor) Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoExt = 100, GuiaTraslado = 'G' WHERE Código = ?"), {r});
        // Both rights take the same value, so the one derecho column drives both.
        Sesion.PuedeModificarUbicacion = derecho;
        Sesion.PuedeCambiarMaterialRecep = derecho;
        const QSqlRecord antes = Rec(r);
        // A row that exists for the picked codes; typed values for the others.
        const int nuevo = dato == 0   ? AgregarProveedor()
                          : dato == 1 ? AgregarChofer()
                          : dato == 2 ? AgregarVehiculo()
                          : dato == 3 ? AgregarLugar(QStringLiteral("GALPON 9"))
                          : dato == 4 ? AgregarProducto()
                                      : 9999;
        // For data 5 and 6 the typed value 9999 is used as the weight and, as text, as the guide.
        auto cambio = [&] {
            switch (dato) {
            case 0: FijoCampoRecepcion(r, CampoRecepcion::Proveedor, nuevo); break;
            case 1: FijoCampoRecepcion(r, CampoRecepcion::Chofer, nuevo); break;
            case 2: FijoCampoRecepcion(r, CampoRecepcion::Vehiculo, nuevo); break;
            case 3: FijoCampoRecepcion(r, CampoRecepcion::Lugar, nuevo); break;
            case 4: CambioMaterial(r, nuevo); break;
            case 5: FijoPesoExterno(r, nuevo); break;
            case 6: FijoGuia(r, QString::number(nuevo)); break;
            }
        };
        const char* campo[] = {"Proveedor", "Chofer", "Vehículo", "Lugar", "Producto", "PesoExt", "GuiaTraslado"};
        if (permitido) {
            cambio();
            // Comparing as text fits every field here: codes, the weight 9999 and the guide "9999"
            // all read back as the number's text.
            QCOMPARE(CampoRec(r, campo[dato]).toString(), QString::number(nuevo));
        } else {
            try {
                cambio();
                QFAIL("aceptado");
            } catch (const ErrorBD& e) {
                // Worded as every refusal of a record another station changed: what stands in the way.
                const QString que = fase == 3   ? MensajeRecepcion::kAnulacion
                                    : fase == 1 ? MensajeRecepcion::kPesadaEntrada
                                                : MensajeRecepcion::kPesadaSalida;
                QCOMPARE(e.Descripcion(), QStringLiteral("La recepción %1 fue modificada desde otra estación: cambió %2. No se guardó nada.")
                                              .arg(CampoRec(r, "Número").toLongLong())
                                              .arg(que));
            }
            // The refused field still holds what it held before the attempt.
            QCOMPARE(CampoRec(r, campo[dato]), antes.value(QString::fromUtf8(campo[dato])));
        }
    }

    // The material of a reception and of its tickets changes together; the
    // stock entry keeps its product; a failure at the tickets keeps both.
    void cambioMaterial() {
        // With the right held, the failed change and the later change both reach the writes
        // instead of being refused up front.
        Sesion.PuedeCambiarMaterialRecep = true;
        const int viejo = AgregarProducto({.categoria = 1});
        const int r = AgregarRecepcion({.tipo = 1, .producto = viejo, .pesoInicial = 20000, .pesoFinal = 5000});
        const int t = AgregarTicket({.recepcion = r, .producto = viejo});
        // The stock entry is tied to the ticket through RegistroAux01 and holds the old product.
        Ejecutar(P(), QStringLiteral("INSERT INTO Entrada (Producto, RegistroAux01) VALUES (?, ?)"), {viejo, t});
        const int nuevo = AgregarProducto({.categoria = 1});
        // The fault hits only the ticket update. The reception's product must still read as the
        // old one, so its update is undone along with it.
        const QString f = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("TicketRomana"), QStringLiteral("UPDATE"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CambioMaterial(r, nuevo));
        QCOMPARE(CampoRec(r, "Producto").toInt(), viejo);
        QuitarFalla(Sesion.RutaBDModulo, f);
        CambioMaterial(r, nuevo);
        QCOMPARE(CampoRec(r, "Producto").toInt(), nuevo);
        QCOMPARE(Num(M(), QStringLiteral("SELECT Producto FROM TicketRomana WHERE Código = ?"), {t}), nuevo);
        // After the change succeeds, the stock entry still holds the old product.
        QCOMPARE(Num(P(), QStringLiteral("SELECT Producto FROM Entrada")), viejo);
    }

    // The typed texts are stored as values: an apostrophe in the guide is
    // kept; the external weight takes digits only, empty meaning 0.
    void pesoExternoYGuia() {
        const int r = AgregarRecepcion();
        // The apostrophes would end an SQL text literal if the guide were put into the text.
        // Reading them back unchanged shows the value is bound.
        FijoGuia(r, QStringLiteral("GUIA 'A' 12"));
        QCOMPARE(CampoRec(r, "GuiaTraslado").toString(), QStringLiteral("GUIA 'A' 12"));
        // An empty guide reads back as an empty text.
        FijoGuia(r, QString());
        QCOMPARE(CampoRec(r, "GuiaTraslado").toString(), QString());
        FijoPesoExterno(r, 15230);
        QCOMPARE(CampoRec(r, "PesoExt").toInt(), 15230);
        FijoPesoExterno(r, 0);
        QCOMPARE(CampoRec(r, "PesoExt").toInt(), 0);
        // 9,999,999 is accepted. The loop below shows that -1, 10,000,000 and the largest qint64
        // are refused.
        FijoPesoExterno(r, 9'999'999);
        QCOMPARE(CampoRec(r, "PesoExt").toInt(), 9'999'999);
        // The weight is reset to 0 first, so each refusal in the loop is checked against 0.
        FijoPesoExterno(r, 0);
        for (qint64 malo : {qint64(-1), qint64(10'000'000), std::numeric_limits<qint64>::max()}) {
            QVERIFY_THROWS_EXCEPTION(ErrorBD, FijoPesoExterno(r, malo));
            QCOMPARE(CampoRec(r, "PesoExt").toInt(), 0);
        }
    }

    // After the exit weighing a weight is written without the right only
    // over a reception that shows no external weight ("0"): a fraction, a
    // negative or a text another program stored is a weight set, kept as
    // stored.
    void pesoExternoTrasSalida_data() {
        QTest::addColumn<QString>("guardado");  // SQL literal
        QTest::addColumn<bool>("permitido");
        QTest::newRow("nulo") << "NULL" << true;
        QTest::newRow("cero") << "0" << true;
        // A blank text counts as no weight, like NULL and 0.
        QTest::newRow("texto vacío") << "' '" << true;
        // Any other stored value counts as a weight already set, even 0.4 or -0.25, and is refused
        // without the right.
        QTest::newRow("fracción bajo 1") << "0.4" << false;
        QTest::newRow("negativo con fracción") << "-0.25" << false;
        QTest::newRow("texto") << "'pesado'" << false;
        QTest::newRow("enorme") << "1e20" << false;
        QTest::newRow("entero") << "100" << false;
    }
    void pesoExternoTrasSalida() {
        QFETCH(QString, guardado);
        QFETCH(bool, permitido);
        const int r = AgregarRecepcion({.tipo = 1, .pesoInicial = 20000, .pesoFinal = 5000});
        // The literal is put into the text so the stored storage class is the one the data row
        // names: real, text, or integer.
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoExt = %1 WHERE Código = ?").arg(guardado), {r});
        // quote() gives the stored value as an SQL literal, so the check compares its storage
        // class as well, and '0.4' does not match 0.4.
        const QString antes = CampoRec(r, "quote(PesoExt)").toString();
        if (permitido) {
            FijoPesoExterno(r, 2500);
            QCOMPARE(CampoRec(r, "quote(PesoExt)").toString(), QStringLiteral("2500"));
        } else {
            // This refusal is thrown as RecepcionCambiada, and the stored value stays as it was,
            // with its storage class.
            QVERIFY_THROWS_EXCEPTION(RecepcionCambiada, FijoPesoExterno(r, 2500));
            QCOMPARE(CampoRec(r, "quote(PesoExt)").toString(), antes);
        }
    }

    // A code picked in the register that another workstation deleted before
    // the save (on its own connection): refused with its message, nothing
    // written.
    void codigoInexistente_data() {
        QTest::addColumn<int>("dato");  // 0 supplier, 1 driver, 2 vehicle, 3 place, 4 product
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("proveedor") << 0 << "El proveedor seleccionado no existe. Por favor verifique.";
        QTest::newRow("chofer") << 1 << "El chofer seleccionado no existe. Por favor verifique.";
        QTest::newRow("vehículo") << 2 << "El vehículo seleccionado no existe. Por favor verifique.";
        QTest::newRow("lugar") << 3 << "El lugar seleccionado no existe. Por favor verifique.";
        QTest::newRow("producto") << 4 << "El producto seleccionado no existe. Por favor verifique.";
    }
    void codigoInexistente() {
        QFETCH(int, dato);
        QFETCH(QString, mensaje);
        const int r = AgregarRecepcion();
        // A valid code is made first and then deleted from another connection, so the register
        // still holds a code that no longer exists.
        const int codigo = dato == 0   ? AgregarProveedor()
                           : dato == 1 ? AgregarChofer()
                           : dato == 2 ? AgregarVehiculo()
                           : dato == 3 ? AgregarLugar()
                                       : AgregarProducto({.categoria = 1});
        const char* tablas[] = {"Proveedores", "Choferes", "Vehículos", "Lugares", "Productos"};
        // Supplier and product rows are deleted in the RutaBDPrincipal file, and the others in
        // RutaBDModulo. Table and column names are quoted because they hold accented letters.
        OtraEstacion(dato == 0 || dato == 4 ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo,
                     {QStringLiteral("DELETE FROM \"%1\" WHERE \"Código\" = %2").arg(QString::fromUtf8(tablas[dato])).arg(codigo)});
        const QSqlRecord antes = Rec(r);
        try {
            // The product goes through CambioMaterial. The rest cast dato to CampoRecepcion, so
            // its values 0 to 3 must stand for supplier, driver, vehicle and place, in the data's
            // order.
            if (dato == 4)
                CambioMaterial(r, codigo);
            else
                FijoCampoRecepcion(r, CampoRecepcion(dato), codigo);
            QFAIL("aceptado");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), mensaje);
        }
        const QSqlRecord despues = Rec(r);
        // Every column is compared by position with the row read before the attempt.
        for (int c = 0; c < antes.count(); ++c) QCOMPARE(despues.value(c), antes.value(c));
    }

    // ---------------------------------------------------------------- weighings

    void pesoEntrada() {
        // Completa with its default pesoInicial of 0 gives a reception that is not yet weighed in.
        const int r = Completa();
        GuardoPesoEntrada(r, 23450.5, kMomento);
        QCOMPARE(CampoRec(r, "PesoInicial").toDouble(), 23450.5);
        // The moment is stored as yyyy-MM-dd hh:mm:ss.
        QCOMPARE(CampoRec(r, "FechaInicial").toString(), QStringLiteral("2024-03-15 10:00:00"));
        // Weighed in already, or annulled: refused, nothing written.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, GuardoPesoEntrada(r, 100, kMomento.addSecs(60)));
        QCOMPARE(CampoRec(r, "PesoInicial").toDouble(), 23450.5);
        // An annulled reception with the default fields also refuses an entry weighing.
        const int anulada = AgregarRecepcion({.anulado = true});
        QVERIFY_THROWS_EXCEPTION(ErrorBD, GuardoPesoEntrada(anulada, 100, kMomento));
    }

    // Weights the scale cannot give, typed by hand: refused at the entry and
    // at the exit, nothing written; an entry weight stored out of range
    // before is not booked at the exit either.
    void pesosFueraDeRango_data() {
        QTest::addColumn<double>("peso");
        QTest::newRow("11 dígitos") << 99999999999.0;
        QTest::newRow("1e20") << 1e20;
        QTest::newRow("negativo") << -5.0;
        QTest::newRow("cero") << 0.0;
        // NaN is refused like the other values the scale cannot give.
        QTest::newRow("no es número") << std::nan("");
    }
    void pesosFueraDeRango() {
        QFETCH(double, peso);
        const int r = Completa(1);
        // Kept so the end can show that no ticket number was taken by any refusal.
        const qint64 contador = Contador("NúmeroTicketRomana");
        QVERIFY_THROWS_EXCEPTION(ErrorBD, GuardoPesoEntrada(r, peso, kMomento));
        // After the refused entry, the time is empty and the weight is still 0.
        QVERIFY(CampoRec(r, "FechaInicial").toString().isEmpty());
        QCOMPARE(CampoRec(r, "PesoInicial").toDouble(), 0.0);
        // A valid entry lets the exit reach its own check of the typed weight.
        GuardoPesoEntrada(r, 20000, kMomento);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CompletoRecepcion(r, peso, kMomento.addSecs(600)));
        // An entry stored out of range (by an older program) with a sound exit.
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoInicial = ? WHERE Código = ?"), {peso, r});
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CompletoRecepcion(r, 5000, kMomento.addSecs(600)));
        QVERIFY(CampoRec(r, "FechaFinal").toString().isEmpty());
        // Across both refusals no ticket or stock entry is written, and the ticket counter stays
        // where it was.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), contador);
    }

    // The exit weighing: ticket from the general counter, the reception's
    // exit and the stock entry of the whole net kilograms.
    void pesoSalida() {
        // A ticket numbered 41 exists and the general counter is 41, so the exit takes 42. The
        // local counter at 9 must not move.
        AgregarTicket({.numero = 41});
        FijoContador("NúmeroTicketRomana", 41);
        FijoContador("NúmeroTicketRomanaLocal", 9);
        const int r = Completa(1);
        GuardoPesoEntrada(r, 12345.5, kMomento);
        const QDateTime salida = kMomento.addSecs(1800);
        const SalidaRecepcion s = CompletoRecepcion(r, 5000, salida);
        QCOMPARE(s.numero, 42);
        // 12345.5 - 5000 = 7345.5. A half rounds to the even number, so the net is 7346.
        QCOMPARE(s.neto, 7346.0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 42);
        QCOMPARE(Contador("NúmeroTicketRomanaLocal"), 9);
        const QSqlRecord rec = Rec(r);
        QCOMPARE(rec.value(QStringLiteral("PesoFinal")).toDouble(), 5000.0);
        // The exit moment, kMomento plus 1800 seconds, is stored as 10:30:00.
        QCOMPARE(rec.value(QStringLiteral("FechaFinal")).toString(), QStringLiteral("2024-03-15 10:30:00"));
        QCOMPARE(rec.value(QStringLiteral("TicketRomana")).toLongLong(), s.ticket);
        const QSqlRecord t = *Fila(M(), QStringLiteral("SELECT * FROM TicketRomana WHERE Código = ?"), {s.ticket});
        QCOMPARE(t.value(QStringLiteral("Número")).toInt(), 42);
        QCOMPARE(t.value(QStringLiteral("Fecha")).toString(), QStringLiteral("2024-03-15"));
        // The ticket copies supplier, driver and product from the reception. Its vehicle column is
        // spelled Vehiculo, while the reception's is Vehículo.
        for (const char* campo : {"Proveedor", "Chofer", "Producto"})
            QCOMPARE(t.value(QString::fromUtf8(campo)), rec.value(QString::fromUtf8(campo)));
        QCOMPARE(t.value(QStringLiteral("Vehiculo")), rec.value(QStringLiteral("Vehículo")));
        // Cliente is 0 because the ticket belongs to a reception. Local 0 matches the use of the
        // general counter.
        QCOMPARE(t.value(QStringLiteral("Cliente")).toInt(), 0);
        QCOMPARE(t.value(QStringLiteral("PesoInicial")).toDouble(), 12345.5);
        QCOMPARE(t.value(QStringLiteral("PesoFinal")).toDouble(), 5000.0);
        QCOMPARE(t.value(QStringLiteral("HoraEntrada")).toString(), QStringLiteral("2024-03-15 10:00:00"));
        QCOMPARE(t.value(QStringLiteral("HoraSalida")).toString(), QStringLiteral("2024-03-15 10:30:00"));
        QCOMPARE(t.value(QStringLiteral("Usuario")).toInt(), 3);
        QCOMPARE(t.value(QStringLiteral("Recepción")).toInt(), r);
        QCOMPARE(t.value(QStringLiteral("Local")).toInt(), 0);
        QCOMPARE(t.value(QStringLiteral("Anulado")).toInt(), 0);
        // The stock entry is the only Entrada row; its fields are checked next.
        const QSqlRecord e = *Fila(P(), QStringLiteral("SELECT * FROM Entrada"));
        QCOMPARE(e.value(QStringLiteral("Producto")), rec.value(QStringLiteral("Producto")));
        QCOMPARE(e.value(QStringLiteral("Fecha")).toString(), QStringLiteral("2024-03-15"));
        // Cantidad stays 0, and the rounded net kilograms go in CantidadDecimal.
        QCOMPARE(e.value(QStringLiteral("Cantidad")).toInt(), 0);
        // Observación holds the padded ticket number, and RegistroAux01 holds the ticket's Código.
        // The annulment finds the entry by this pair.
        QCOMPARE(e.value(QStringLiteral("Observación")).toString(), QStringLiteral("00000042"));
        QCOMPARE(e.value(QStringLiteral("CantidadDecimal")).toDouble(), 7346.0);
        QCOMPARE(e.value(QStringLiteral("RegistroAux01")).toLongLong(), s.ticket);
        QCOMPARE(e.value(QStringLiteral("Usuario")).toInt(), 3);
        // Synchronization code 0 and no production date set this entry apart from a production
        // entry such as the one in anulo.
        QCOMPARE(e.value(QStringLiteral("CódigoSincronización")).toInt(), 0);
        QVERIFY(e.value(QStringLiteral("FechaProducción")).isNull());
        // Weighed out already: refused, nothing more written.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CompletoRecepcion(r, 4000, salida));
        QCOMPARE(Contador("NúmeroTicketRomana"), 42);
    }

    void kilosNetos_data() {
        QTest::addColumn<double>("entrada");
        QTest::addColumn<double>("salida");
        QTest::addColumn<double>("neto");
        // Net kilograms are the absolute difference rounded half to even. 7345.5 gives 7346,
        // 10000.5 gives 10000, and 10001.5 gives 10002.
        QTest::newRow("media a par hacia abajo") << 12345.5 << 5000.0 << 7346.0;
        QTest::newRow("10000,5") << 20000.5 << 10000.0 << 10000.0;
        QTest::newRow("10001,5") << 20001.5 << 10000.0 << 10002.0;
        // A heavier exit still gives a positive net: 12000 - 5000 = 7000.
        QTest::newRow("salida más pesada") << 5000.0 << 12000.0 << 7000.0;
        QTest::newRow("enteros") << 30000.0 << 12500.0 << 17500.0;
        QTest::newRow("iguales") << 15000.0 << 15000.0 << 0.0;
        // Decimal weights: the difference as written, not as the binary value spells it.
        QTest::newRow("20000,1 - 10000,6") << 20000.1 << 10000.6 << 10000.0;
        // 20000.4 - 9999.9 = 10000.5, which rounds to 10000.
        QTest::newRow("20000,4 - 9999,9") << 20000.4 << 9999.9 << 10000.0;
        // The same pair as two rows above with the weights swapped gives the same net of 10000.
        QTest::newRow("10000,6 - 20000,1") << 10000.6 << 20000.1 << 10000.0;
        // 20001.3 - 9999.8 = 10001.5, which rounds to 10002.
        QTest::newRow("20001,3 - 9999,8") << 20001.3 << 9999.8 << 10002.0;
        // 10000.51 is past the half, so it rounds up to 10001.
        QTest::newRow("apenas sobre la mitad") << 20000.51 << 10000.0 << 10001.0;
        // Three decimals: 12345.678 - 2345.178 = 10000.5, which rounds to 10000.
        QTest::newRow("gramos") << 12345.678 << 2345.178 << 10000.0;
        // 999999.9 - 0.4 = 999999.5, which rounds to the even 1000000.
        QTest::newRow("tope") << 999999.9 << 0.4 << 1000000.0;
    }
    void kilosNetos() {
        QFETCH(double, entrada);
        QFETCH(double, salida);
        QFETCH(double, neto);
        QCOMPARE(KilosNetos(entrada, salida), neto);
    }

    // A truck in at 23:50 and out at 00:20: the ticket's entry is the exit's
    // date with the entry's time.
    void salidaTrasMedianoche() {
        const int r = Completa();
        // kHoy is 2024-03-15, so the exit at 00:20 falls on the 16th, and the entry time 23:50 is
        // put on that date.
        GuardoPesoEntrada(r, 20000, QDateTime(kHoy, QTime(23, 50)));
        const SalidaRecepcion s = CompletoRecepcion(r, 6000, QDateTime(kHoy.addDays(1), QTime(0, 20)));
        QCOMPARE(Valor(M(), QStringLiteral("SELECT HoraEntrada FROM TicketRomana WHERE Código = ?"), {s.ticket}).toString(),
                 QStringLiteral("2024-03-16 23:50:00"));
    }

    // Sacks receptions and receptions not weighed in are refused.
    void salidaRechazada() {
        // Even weighed in, a sacks reception (type 3) is refused by this exit. The next reception
        // is refused because it has no entry weighing.
        const int sacos = Completa(3, 20000);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CompletoRecepcion(sacos, 15000, kMomento));
        const int sinEntrada = Completa(1);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CompletoRecepcion(sinEntrada, 15000, kMomento));
        // Neither refusal wrote a ticket or a stock entry.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
    }

    // A failure at any step of the exit keeps the counter, the ticket, the
    // reception and the stock entry as they were, in both files.
    void salidaFalla_data() {
        QTest::addColumn<bool>("principal");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        // The first two faults hit the ticket insert and the reception update in the module file.
        // The third hits the stock entry insert in the principal file, so the undo must reach
        // across both files.
        QTest::newRow("ticket") << false << "TicketRomana" << "INSERT";
        QTest::newRow("recepción") << false << "Recepciones" << "UPDATE";
        QTest::newRow("entrada") << true << "Entrada" << "INSERT";
    }
    void salidaFalla() {
        QFETCH(bool, principal);
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        FijoContador("NúmeroTicketRomana", 41);
        const int r = Completa(1);
        GuardoPesoEntrada(r, 20000, kMomento);
        const QString ruta = principal ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo;
        const QString f = InyectarFalla(ruta, tabla, evento);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CompletoRecepcion(r, 5000, kMomento.addSecs(600)));
        // The counter stays at 41 and no row is left in either file.
        QCOMPARE(Contador("NúmeroTicketRomana"), 41);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
        // The reception keeps no exit weight and no exit time.
        QCOMPARE(CampoRec(r, "PesoFinal").toDouble(), 0.0);
        QVERIFY(CampoRec(r, "FechaFinal").isNull());
        QuitarFalla(ruta, f);
        // Once the fault is gone, the same exit succeeds and takes 42, so the failed try used up
        // nothing.
        QCOMPARE(CompletoRecepcion(r, 5000, kMomento.addSecs(600)).numero, 42);
    }

    // ---------------------------------------------------------------- deletion

    // The newest reception numbered 57 goes with its items and gives its number back.
    void eliminoUltima() {
        // With the counter at 56, the helper gives the reception 57. The counter returns to 56
        // after the deletion.
        FijoContador("NúmeroRecepción", 56);
        const int r = AgregarRecepcion({.tipo = 3});
        QCOMPARE(CampoRec(r, "Número").toInt(), 57);
        for (int i = 0; i < 2; ++i)
            Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad) VALUES (?, 1, 10)"), {r});
        // Another reception, numbered 3, with one item line: its item must survive, leaving one
        // detail row.
        const int otra = AgregarRecepcion({.tipo = 3, .numero = 3});
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad) VALUES (?, 1, 10)"), {otra});
        QCOMPARE(EliminoRecepcionGuardada(r), Eliminacion::Hecha);
        QCOMPARE(Contador("NúmeroRecepción"), 56);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Recepciones WHERE Código = ?"), {r}), 0);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM RecepcionesDetalle")), 1);
        // The freed number 57 is given to the next new reception.
        QCOMPARE(CreoRecepcion(3).numero, 57);
    }

    // Not the newest: nothing changes. Weighed out: refused (its ticket and
    // stock entry would stay behind). A failure keeps everything.
    void eliminoRechazos() {
        FijoContador("NúmeroRecepción", 10);
        // Number 9 is behind the counter at 10, so this is not the newest reception. The answer is
        // NoEsUltima, and the counter and rows stay.
        const int vieja = AgregarRecepcion({.numero = 9});
        QCOMPARE(EliminoRecepcionGuardada(vieja), Eliminacion::NoEsUltima);
        QCOMPARE(Contador("NúmeroRecepción"), 10);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Recepciones")), 1);

        // This reception takes 11 and is weighed out with a ticket. Its deletion throws instead of
        // returning a status.
        const int pesada = AgregarRecepcion({.pesoInicial = 20000, .pesoFinal = 5000, .ticket = AgregarTicket()});
        QCOMPARE(CampoRec(pesada, "Número").toInt(), 11);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EliminoRecepcionGuardada(pesada));
        QCOMPARE(Contador("NúmeroRecepción"), 11);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Recepciones")), 2);

        // The newest reception, 12, has one item line, and the fault stops deleting items. The
        // counter, the reception and its item all stay.
        const int nueva = AgregarRecepcion({.tipo = 3});
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad) VALUES (?, 1, 10)"), {nueva});
        const QString f = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("RecepcionesDetalle"), QStringLiteral("DELETE"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EliminoRecepcionGuardada(nueva));
        QCOMPARE(Contador("NúmeroRecepción"), 12);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Recepciones WHERE Código = ?"), {nueva}), 1);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM RecepcionesDetalle")), 1);
        QuitarFalla(Sesion.RutaBDModulo, f);
        // Deleted meanwhile by another station: refused.
        QCOMPARE(EliminoRecepcionGuardada(nueva), Eliminacion::Hecha);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EliminoRecepcionGuardada(nueva));
    }

    // ---------------------------------------------------------------- annulment

    // The reception and its tickets are annulled and its stock entry zeroed;
    // a production entry whose operator Código equals the ticket's Código is
    // not touched.
    void anulo() {
        const int r = Completa(1);
        GuardoPesoEntrada(r, 20000, kMomento);
        const SalidaRecepcion s = CompletoRecepcion(r, 5000, kMomento.addSecs(600));
        // A production entry shares the ticket's Código in RegistroAux01 but has synchronization
        // code 5 and a production date. It must keep its 400.
        const qint64 produccion = Insertar(P(), QStringLiteral(
            "INSERT INTO Entrada (Producto, Cantidad, CantidadDecimal, RegistroAux01, CódigoSincronización, FechaProducción) "
            "VALUES (1, 10, 400, ?, 5, '2024-03-15 09:00:00')"),
            {s.ticket});
        // An entry with the same RegistroAux01 but another padded number in Observación must keep
        // its 800.
        const qint64 otraRecepcion = Insertar(P(), QStringLiteral(
            "INSERT INTO Entrada (Producto, CantidadDecimal, Observación, RegistroAux01) VALUES (1, 800, '00000999', ?)"),
            {s.ticket});
        QCOMPARE(AnuloRecepcionGuardada(r), Anulacion::Hecha);
        QCOMPARE(CampoRec(r, "Anulado").toInt(), 1);
        QCOMPARE(Num(M(), QStringLiteral("SELECT Anulado FROM TicketRomana WHERE Código = ?"), {s.ticket}), 1);
        // Only the entry that matches both the ticket's Código and its padded number is zeroed and
        // marked "Anulado" in CampoTextoAux03.
        const QSqlRecord e = *Fila(P(), QStringLiteral("SELECT * FROM Entrada WHERE RegistroAux01 = ? AND Observación = ?"),
                                   {s.ticket, NumeroTicket(s.numero)});
        QCOMPARE(e.value(QStringLiteral("Cantidad")).toInt(), 0);
        QCOMPARE(e.value(QStringLiteral("CantidadDecimal")).toDouble(), 0.0);
        QCOMPARE(e.value(QStringLiteral("CampoTextoAux03")).toString(), QStringLiteral("Anulado"));
        QCOMPARE(Num(P(), QStringLiteral("SELECT CantidadDecimal FROM Entrada WHERE Código = ?"), {produccion}), 400);
        QCOMPARE(Num(P(), QStringLiteral("SELECT CantidadDecimal FROM Entrada WHERE Código = ?"), {otraRecepcion}), 800);
        // No counter moves; a second annulment answers that it is annulled.
        QCOMPARE(Contador("NúmeroTicketRomana"), s.numero);
        QCOMPARE(AnuloRecepcionGuardada(r), Anulacion::YaAnulada);
        // An annulled ticket is no longer listed by the modes 1 to 3.
        QVERIFY(ListoRecepciones(1, kHoy, kHoy).isEmpty());
        QCOMPARE(ListoRecepciones(4, kHoy, kHoy).value(0).celdas.value(ColRecep::Estado), QStringLiteral("Anulado"));
    }

    void anuloFalla() {
        // A type 2 reception goes through both weighings. The fault then stops the update of its
        // stock entry in the principal file.
        const int r = Completa(2);
        GuardoPesoEntrada(r, 20000, kMomento);
        const SalidaRecepcion s = CompletoRecepcion(r, 5000, kMomento.addSecs(600));
        const QString f = InyectarFalla(Sesion.RutaBDPrincipal, QStringLiteral("Entrada"), QStringLiteral("UPDATE"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, AnuloRecepcionGuardada(r));
        // The reception and its ticket stay active, and the entry keeps its net of 20000 - 5000 =
        // 15000, so the annulment undoes itself in both files.
        QCOMPARE(CampoRec(r, "Anulado").toInt(), 0);
        QCOMPARE(Num(M(), QStringLiteral("SELECT Anulado FROM TicketRomana WHERE Código = ?"), {s.ticket}), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT CantidadDecimal FROM Entrada")), 15000);
        QuitarFalla(Sesion.RutaBDPrincipal, f);
        // With the fault removed, the annulment goes through.
        QCOMPARE(AnuloRecepcionGuardada(r), Anulacion::Hecha);
    }
};

// QTEST_GUILESS_MAIN runs the cases without a GUI application. The moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(PruebaRecepciones)
#include "test_recepciones.moc"
