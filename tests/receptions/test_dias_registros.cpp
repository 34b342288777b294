// The lists by day of the production and reception registers find a row by
// the day its date holds in any shape the order lists read: listed under
// that day and no other, opened with that day shown, and written with its
// stored date kept byte for byte. A moment or day they cannot read shows as
// stored.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/numeros/ValoresCaja.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"
#include "support/Apoyo.h"
#include "support/ApoyoRecepciones.h"
#include "support/FormasFecha.h"
#include "support/Semillas.h"

#include <QSqlRecord>
#include <QTest>
#include <optional>

namespace {

// The day each test's scene starts on, at 10:00, and the one-day period that most lists in this
// file are read over.
const QDate kDia(2026, 12, 15);

// Which register path fechaGuardada takes. Produccion and AMedias take the production branch;
// Recepcion and Anulacion take the reception branch. The value reaches the test as an int and is
// cast back where it is fetched.
enum class Lista { Produccion, AMedias, Recepcion, Anulacion };

// The stored date as SQLite quotes it, type included.
QString Citada(const QString& tabla, qint64 codigo, QSqlDatabase db) {
    // SQLite's quote() returns the value with its storage class visible: text in single quotes, an
    // integer bare, a real with its decimal part, NULL as NULL. So comparing two results catches a
    // change of type (text '45000' versus integer 45000) as well as a change of value.
    return Valor(db, QStringLiteral("SELECT quote(Fecha) FROM %1 WHERE Código = ?").arg(tabla), {codigo}).toString();
}

// Collects the given column of every row as an integer, in list order. An empty list gives an
// empty QList, so comparing against {} checks that nothing was listed; a cell that does not
// convert becomes 0.
template <class Fila>
QList<qint64> CodigosDe(const QVector<Fila>& filas, int columna) {
    QList<qint64> r;
    for (const Fila& f : filas) r << f.celdas[columna].toLongLong();
    return r;
}

}  // namespace

// Each data row runs against a fresh scene built in init and torn down in cleanup, so records
// written by one row never reach the next.
class PruebaDiasRegistros : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    // Sesion is shared state that outlives a row, so the flag is set again before every row rather
    // than once; the scene's clock is kDia at 10:00.
    void init() {
        escena.emplace(QDateTime(kDia, QTime(10, 0)), 3);
        Sesion.PuedeModificarUbicacion = false;
    }
    // Destroying the scene after each row lets the next init emplace a new one into the same
    // optional.
    void cleanup() { escena.reset(); }

    void fechaGuardada_data() {
        // A count of days is what the office's other programs store: 45000
        // is 2023-03-15, 45000.5 its noon.
        FilasFechaGuardada<Lista>({{"producción", Lista::Produccion}, {"producción a medias", Lista::AMedias},
            {"recepción", Lista::Recepcion}, {"anulación de recepciones", Lista::Anulacion}});
    }
    // Listed under its day (alone, in a range of days around it and over a
    // month), not under the day before or after; a date that holds no day
    // is listed under none. Opened: its day in the list's format, or the
    // stored text. Written: the stored date as it was.
    void fechaGuardada() {
        QFETCH(int, lista);
        QFETCH(QVariant, fecha);
        QFETCH(QDate, dia);
        const Lista l = Lista(lista);
        // An invalid day in the data row marks a stored date that holds no day. The expected cell
        // is then the stored text itself, and the periods are built around kDia instead, where
        // nothing must be listed.
        const bool legible = dia.isValid();
        // For example, 2026-12-15 gives "15/12/2026"; an unreadable date such as text "ABC" is
        // expected back unchanged.
        const QString textoDia = legible ? dia.toString(QStringLiteral("dd/MM/yyyy")) : fecha.toString();
        const QDate d = legible ? dia : kDia;
        const auto dentro = PeriodosConDia(d);
        const auto fuera = PeriodosSinDia(d);

        // Both production cases write a real record first; AMedias then removes the record and
        // keeps only its entry.
        if (l == Lista::Produccion || l == Lista::AMedias) {
            const int prod = AgregarProducto({.nombre = QStringLiteral("ALIMENTO POLLO")});
            const DatosProduccion d{.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                                    .filas = {{prod, 10, 400'000, {}}}};
            EscriboProduccion(d);
            // The newest Código in each table is taken as the one EscriboProduccion just wrote.
            const qint64 codigo = Num(M(), QStringLiteral("SELECT max(Código) FROM Producción"));
            const qint64 entrada = Num(P(), QStringLiteral("SELECT max(Código) FROM Entrada"));
            // Only the full-record case reopens this Código; AMedias returns before it is used.
            qint64 listado = codigo;
            QSqlDatabase db = M();
            QString tabla = QStringLiteral("Producción");
            if (l == Lista::AMedias) {
                // The entry without its record: listed by the entry's date.
                Ejecutar(M(), QStringLiteral("DELETE FROM Producción WHERE Código = ?"), {codigo});
                listado = 0;
                db = P();
                tabla = QStringLiteral("Entrada");
            }
            // The date goes where the list reads it: into Entrada for a half-done production, into
            // Producción otherwise.
            Ejecutar(db, QStringLiteral("UPDATE %1 SET Fecha = ? WHERE Código = ?").arg(tabla), {fecha, l == Lista::AMedias ? entrada : codigo});
            // The snapshot is taken after the date is stored, so the comparison further down shows
            // that listing and opening leave the stored value and type untouched.
            const QString antes = Citada(tabla, l == Lista::AMedias ? entrada : codigo, db);
            // A half-done production has no record, so its list row is identified by the entry's
            // code column instead of the record's.
            const int columna = l == Lista::AMedias ? int(ColProd::Entrada) : int(ColProd::CodigoRegistro);
            const qint64 clave = l == Lista::AMedias ? entrada : codigo;
            for (const auto& [desde, hasta] : dentro) {
                const auto filas = ListoProduccion(desde, hasta);
                // Each period containing the day lists exactly this one record when the date is
                // readable, and nothing when it is not.
                QCOMPARE(CodigosDe(filas, columna), legible ? QList<qint64>{clave} : QList<qint64>{});
                // front() is reached only when the row is readable, after the compare above has
                // shown the list holds one row.
                if (legible) QCOMPARE(filas.front().celdas[ColProd::Fecha], textoDia);
            }
            // The day before and the day after list nothing, whether or not the date is readable.
            for (const auto& [desde, hasta] : fuera) QVERIFY(ListoProduccion(desde, hasta).isEmpty());
            QCOMPARE(Citada(tabla, l == Lista::AMedias ? entrada : codigo, db), antes);
            // A half-done production has no record to open or delete, so its checks end here.
            if (l == Lista::AMedias) return;
            const auto abierta = LeoFilaProduccion(listado);
            QVERIFY(abierta);
            QCOMPARE(abierta->celdas[ColProd::Fecha], textoDia);
            // The delete compares the record with the copy listed: the
            // stored date is the copy's.
            EliminoProduccion(codigo, &abierta->leida);
            // A zero count means the delete went through. The record compared equal to the opened
            // copy, so the stored date matched the copy despite its shape.
            QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 0);
            return;
        }

        // The list's function code is 4 for Anulacion rows and 1 otherwise. The same value is
        // passed both to the list and to the single-row read.
        const int funcion = l == Lista::Anulacion ? 4 : 1;
        // Only the annulment list needs the reception to carry a ticket.
        const int r = AgregarRecepcion({.tipo = 1, .ticket = l == Lista::Anulacion ? AgregarTicket() : 0});
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Fecha = ? WHERE Código = ?"), {fecha, r});
        const QString antes = Citada(QStringLiteral("Recepciones"), r, M());
        for (const auto& [desde, hasta] : dentro) {
            const auto filas = ListoRecepciones(funcion, desde, hasta);
            QCOMPARE(CodigosDe(filas, ColRecep::CodigoRegistro), legible ? QList<qint64>{r} : QList<qint64>{});
            if (legible) QCOMPARE(filas.front().celdas[ColRecep::Fecha], textoDia);
        }
        for (const auto& [desde, hasta] : fuera) QVERIFY(ListoRecepciones(funcion, desde, hasta).isEmpty());
        // For an unreadable date the period is kDia. The row must still open and show its stored
        // text.
        auto abierta = LeoFilaRegistro(funcion, r, d, d);
        QVERIFY(abierta);
        QCOMPARE(abierta->celdas[ColRecep::Fecha], textoDia);
        // The annulment list is only opened here; the guide write is checked on the reception list
        // alone.
        if (l == Lista::Anulacion) return;
        // The guide is written through the opened copy. Writing one column must keep the date
        // bytes, which is what the comparison with the earlier snapshot proves.
        FijoGuia(r, QStringLiteral("G-15"), &abierta->leida);
        QCOMPARE(CampoRec(r, "GuiaTraslado").toString(), QStringLiteral("G-15"));
        QCOMPARE(Citada(QStringLiteral("Recepciones"), r, M()), antes);
    }

    // The reception's ticket is named in the list when the ticket is dated
    // in the period, in any shape its date was stored in: over the day
    // alone and over the month up to it.
    void ticketDelPeriodo_data() {
        QTest::addColumn<QVariant>("fecha");
        QTest::addColumn<bool>("nombrado");
        QTest::addColumn<bool>("enElMes");
        QTest::newRow("del programa") << QVariant(QStringLiteral("2026-12-15")) << true << true;
        QTest::newRow("día primero") << QVariant(QStringLiteral("15/12/2026")) << true << true;
        QTest::newRow("día primero con hora") << QVariant(QStringLiteral("15/12/2026 08:30:00")) << true << true;
        QTest::newRow("con T") << QVariant(QStringLiteral("2026-12-15T08:30:00")) << true << true;
        // A day before kDia: not named over kDia alone, but named over the month up to it.
        QTest::newRow("otro día") << QVariant(QStringLiteral("14/12/2026")) << false << true;
        // The same day number in another month or year falls outside both periods.
        QTest::newRow("mismo día, otro mes") << QVariant(QStringLiteral("15/10/2026")) << false << false;
        QTest::newRow("mismo día, otro año") << QVariant(QStringLiteral("15/12/2025")) << false << false;
        QTest::newRow("días contados, otro día") << QVariant(qint64(45000)) << false << false;
        QTest::newRow("días contados") << QVariant(qint64(CuentaDeDia(kDia))) << true << true;
        // A counted day with a half-day fraction, stored as text rather than as a number.
        QTest::newRow("días contados con hora") << QVariant(QStringLiteral("%1.5").arg(CuentaDeDia(kDia))) << true << true;
    }
    void ticketDelPeriodo() {
        QFETCH(QVariant, fecha);
        QFETCH(bool, nombrado);
        QFETCH(bool, enElMes);
        // Ticket number 501 appears in the Romana cell zero-padded to eight digits, "00000501".
        const int t = AgregarTicket({.numero = 501});
        const int r = AgregarRecepcion({.tipo = 1, .pesoInicial = 20000, .pesoFinal = 5000, .ticket = t});
        Ejecutar(M(), QStringLiteral("UPDATE TicketRomana SET Fecha = ? WHERE Código = ?"), {fecha, t});
        // The reception is listed whatever the ticket's date; only the Romana cell depends on that
        // date.
        const auto filas = ListoRecepciones(1, kDia, kDia);
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas.front().celdas[ColRecep::Romana], nombrado ? QStringLiteral("00000501") : QString());
        const auto abierta = LeoFilaRegistro(1, r, kDia, kDia);
        QVERIFY(abierta);
        // The opened row must name the ticket exactly as the list did, including when it names
        // none.
        QCOMPARE(abierta->celdas[ColRecep::Romana], filas.front().celdas[ColRecep::Romana]);
        // kDia.addMonths(-1) is 2026-11-15, so 14/12/2026 falls inside this period while
        // 15/10/2026 and 15/12/2025 do not.
        const auto mes = ListoRecepciones(1, kDia.addMonths(-1), kDia);
        QCOMPARE(mes.size(), 1);
        QCOMPARE(mes.front().celdas[ColRecep::Romana], enElMes ? QStringLiteral("00000501") : QString());
    }

    // A refusal names a stored weight whole as its box shows it and a
    // stored date as its box shows a day, whatever shape holds them.
    void rechazoComoLoMuestraLaCaja_data() {
        QTest::addColumn<QVariant>("peso");
        QTest::addColumn<QVariant>("fecha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("fracción, día primero con hora") << QVariant(17500.5) << QVariant(QStringLiteral("14/12/2026 09:10:00"))
                                                        << "su pesada de entrada (ahora 17.500,5) y su fecha (ahora 14/12/2026)";
        QTest::newRow("entero, con T") << QVariant(17501) << QVariant(QStringLiteral("2026-12-14T09:10:00"))
                                       << "su pesada de entrada (ahora 17.501) y su fecha (ahora 14/12/2026)";
        QTest::newRow("millones, con hora") << QVariant(1234567.89) << QVariant(QStringLiteral("2026-12-14 09:10:00"))
                                            << "su pesada de entrada (ahora 1.234.567,89) y su fecha (ahora 14/12/2026)";
        QTest::newRow("texto, número") << QVariant(QStringLiteral("abc")) << QVariant(qint64(45000))
                                       << "su pesada de entrada (ahora abc) y su fecha (ahora 15/03/2023)";
    }
    void rechazoComoLoMuestraLaCaja() {
        QFETCH(QVariant, peso);
        QFETCH(QVariant, fecha);
        QFETCH(QString, texto);
        const int r = AgregarRecepcion({.tipo = 1, .pesoInicial = 20000});
        // The copy is opened before the stored row changes, so the guide write that follows runs
        // against a stale copy.
        auto abierta = LeoFilaRegistro(1, r, kDia, kDia);
        QVERIFY(abierta);
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoInicial = ?, Fecha = ? WHERE Código = ?"), {peso, fecha, r});
        try {
            // Reaching QFAIL means the write was accepted; the stale copy must make FijoGuia throw
            // ErrorBD instead.
            FijoGuia(r, QStringLiteral("G-15"), &abierta->leida);
            QFAIL("aceptado");
        } catch (const ErrorBD& e) {
            // The weight is formatted with dot thousands and a comma decimal (1234567.89 becomes
            // "1.234.567,89"). Text that is not a number is named as stored.
            QVERIFY2(e.Descripcion().contains(texto), qPrintable(e.Descripcion()));
        }
        // The refusal must leave the guide unwritten.
        QVERIFY(CampoRec(r, "GuiaTraslado").toString() != QStringLiteral("G-15"));
    }

    // A name cell of a code that points at no row names the code as every
    // box does; none (0, NULL) leaves it empty; a row found shows its name.
    void codigoSinFila_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("celda");
        // A real code is named with a dot, "2.5", unlike weights, which use the comma form.
        QTest::newRow("chofer 2,5") << "Chofer" << QVariant(2.5) << int(ColRecep::NombreChofer) << "2.5 (no existe)";
        QTest::newRow("chofer 99") << "Chofer" << QVariant(99) << int(ColRecep::NombreChofer) << "99 (no existe)";
        QTest::newRow("chofer nulo") << "Chofer" << QVariant() << int(ColRecep::NombreChofer) << "";
        QTest::newRow("lugar 99") << "Lugar" << QVariant(99) << int(ColRecep::NombreLugar) << "99 (no existe)";
        // Zero counts as no code, the same as NULL: the cell stays empty.
        QTest::newRow("lugar 0") << "Lugar" << QVariant(0) << int(ColRecep::NombreLugar) << "";
        QTest::newRow("vehículo texto") << "Vehículo" << QVariant(QStringLiteral("X")) << int(ColRecep::Placas) << "X (no existe)";
        QTest::newRow("proveedor 99") << "Proveedor" << QVariant(99) << int(ColRecep::NombreProveedor) << "99 (no existe)";
        QTest::newRow("producto 99") << "Producto" << QVariant(99) << int(ColRecep::NombreProducto) << "99 (no existe)";
    }
    void codigoSinFila() {
        QFETCH(QString, campo);
        QFETCH(QVariant, guardado);
        QFETCH(int, columna);
        QFETCH(QString, celda);
        // Every code first points at a real row, so only the field overwritten below lacks one.
        const int r = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor(), .producto = AgregarProducto(),
                                        .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(), .lugar = AgregarLugar()});
        // The field name is double-quoted as an SQL identifier because names such as Vehículo
        // carry accented letters.
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET \"%1\" = ? WHERE Código = ?").arg(campo), {guardado, r});
        const auto filas = ListoRecepciones(1, kDia, kDia);
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas.front().celdas[columna], celda);
        // The register's steps see no row there.
        QVERIFY(FilaIncompleta(filas.front()) || campo == QLatin1String("Lugar"));
    }

    // The production register's name cells the same way.
    void codigoSinFilaProduccion_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("celda");
        QTest::newRow("máquina 99") << "Máquina" << QVariant(99) << int(ColProd::NombreMaquina) << "99 (no existe)";
        QTest::newRow("operador 2,5") << "Operador" << QVariant(2.5) << int(ColProd::NombreOperador) << "2.5 (no existe)";
        QTest::newRow("lugar texto") << "Lugar" << QVariant(QStringLiteral("X")) << int(ColProd::NombreLugar) << "X (no existe)";
        QTest::newRow("lugar nulo") << "Lugar" << QVariant() << int(ColProd::NombreLugar) << "";
        QTest::newRow("producto 99") << "Producto" << QVariant(99) << int(ColProd::NombreProducto) << "99 (no existe)";
        // The stored value in this row is unused. The tag is caught below: no update is run, and
        // the product's real name is expected.
        QTest::newRow("producto existente") << "Producto" << QVariant() << int(ColProd::NombreProducto) << "";
    }
    void codigoSinFilaProduccion() {
        QFETCH(QString, campo);
        QFETCH(QVariant, guardado);
        QFETCH(int, columna);
        QFETCH(QString, celda);
        const int prod = AgregarProducto({.nombre = QStringLiteral("ALIMENTO POLLO")});
        EscriboProduccion({.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                           .filas = {{prod, 10, 400'000, {}}}});
        if (QByteArray(QTest::currentDataTag()) == "producto existente") {
            celda = QStringLiteral("ALIMENTO POLLO");
        } else {
            // With no WHERE, the update reaches every production row; the size check below
            // requires the list to hold exactly one.
            Ejecutar(M(), QStringLiteral("UPDATE Producción SET \"%1\" = ?").arg(campo), {guardado});
        }
        const auto filas = ListoProduccion(kDia, kDia);
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas.front().celdas[columna], celda);
    }

    // A moment that holds no time shows as stored in the time cells; one
    // stored with a "T" or day first shows its time.
    void horaGuardada_data() {
        QTest::addColumn<QString>("momento");
        QTest::addColumn<QString>("hora");
        QTest::newRow("del programa") << "2026-12-15 08:30:05" << "08:30:05";
        QTest::newRow("con T") << "2026-12-15T08:30:05" << "08:30:05";
        QTest::newRow("día primero") << "15/12/2026 08:30:05" << "08:30:05";
        // The fraction is a part of a day, so .5 shows as 12:00:00; with no fraction the time is
        // midnight.
        QTest::newRow("días contados") << "46371.5" << "12:00:00";
        QTest::newRow("días contados, un día") << "46371" << "00:00:00";
        QTest::newRow("un día") << "2026-12-15" << "00:00:00";
        QTest::newRow("texto") << "ABC" << "ABC";
        // An hour that cannot exist makes the whole moment unreadable, so the cell keeps the
        // stored text.
        QTest::newRow("hora imposible") << "2026-12-15 25:30:00" << "2026-12-15 25:30:00";
    }
    void horaGuardada() {
        QFETCH(QString, momento);
        QFETCH(QString, hora);
        const int prod = AgregarProducto();
        EscriboProduccion({.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                           .filas = {{prod, 10, 400'000, {}}}});
        // No WHERE, so every production row gets the moment; the list must still hold one row.
        Ejecutar(M(), QStringLiteral("UPDATE Producción SET MomentoInicial = ?"), {momento});
        const auto filas = ListoProduccion(kDia, kDia);
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas.front().celdas[ColProd::Inicio], hora);

        // The same moment is stored as a reception's arrival and must show the same text in its
        // HoraLlegada cell, so both registers read moments alike.
        const int r = AgregarRecepcion({.tipo = 1});
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET FechaInicial = ? WHERE Código = ?"), {momento, r});
        const auto recepciones = ListoRecepciones(1, kDia, kDia);
        QCOMPARE(recepciones.size(), 1);
        QCOMPARE(recepciones.front().celdas[ColRecep::HoraLlegada], hora);
    }
};

// Runs the tests under a QCoreApplication, with no GUI. The .moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(PruebaDiasRegistros)
#include "test_dias_registros.moc"
