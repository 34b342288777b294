// Staging of single documents into UsosMúltiples (order sheet, consolidated
// ticket, scale ticket, prior-payment receipt) and printing by flag.
#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/ImpresionIndicador.h"
#include "tables/Comparacion.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/EscrituraEntreLecturas.h"

#include <QFile>
#include <QTest>
#include <optional>
#include <algorithm>

namespace {

// Non-zero seconds show that staged time stamps keep them: EncabezadoTexto10 must read 10:30:15.
const QDateTime kAhora(QDate(2024, 3, 5), QTime(10, 30, 15));

// Shorthands for the two connections. UsosMúltiples exists in both: the order and ticket stagings
// are read from Mod, and the prior-payment receipt from Pri.
QSqlDatabase Mod() { return Conexion(BD::Modulo); }
QSqlDatabase Pri() { return Conexion(BD::Principal); }

// Staged rows of one template label in Cuenta order, so row i holds line i + 1 of the document.
QVector<QSqlRecord> Preparadas(const QString& etiqueta, QSqlDatabase db = Conexion(BD::Modulo)) {
    return Filas(db, QStringLiteral("SELECT * FROM UsosMúltiples WHERE EncabezadoTexto11 = ? ORDER BY Cuenta"), {etiqueta});
}

// With no label, every row of UsosMúltiples is counted, whatever its label.
int Contar(QSqlDatabase db, const QString& etiqueta = {}) {
    if (etiqueta.isEmpty()) return Valor(db, QStringLiteral("SELECT count(*) FROM UsosMúltiples")).toInt();
    return Valor(db, QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = ?"), {etiqueta}).toInt();
}

// Texto reads a NULL as an empty string, so Nulo is what tells a NULL column from one staged as
// "".
QString Texto(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).toString(); }
bool Nulo(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).isNull(); }
double Doble(const QSqlRecord& r, const char* campo) { return r.value(QString::fromUtf8(campo)).toDouble(); }

// Same as Texto's siblings: one parameterized statement on Mod, with nothing returned.
void Fijo(const QString& sql, const QVariantList& valores) { Ejecutar(Mod(), sql, valores); }

// A staged row against what each column should hold: a text, an amount
// (double) or a whole number, the column named when it differs.
void Columnas(const QSqlRecord& r, const QList<QPair<const char*, QVariant>>& esperadas) {
    for (const auto& [columna, esperado] : esperadas) {
        const QVariant v = r.value(QString::fromUtf8(columna));
        const bool igual = esperado.typeId() == QMetaType::QString   ? v.toString() == esperado.toString()
                           : esperado.typeId() == QMetaType::Double ? v.toDouble() == esperado.toDouble()
                                                                    : v.toLongLong() == esperado.toLongLong();
        // QVERIFY2 leaves only this helper. The caller goes on, but the test is already marked
        // failed, and the message names the column with the found and the expected value.
        QVERIFY2(igual, qPrintable(QStringLiteral("%1: «%2», se esperaba «%3»").arg(QString::fromUtf8(columna), v.toString(), esperado.toString())));
    }
}

// A weighed order: control number, times and one ticket per listed line.
void Pesado(int pedido, int control, const QString& horaInicial, const QString& horaFinal) {
    // Both times are prefixed with a fixed day, so HoraInicial and HoraFinal hold full date-times.
    // The stagings print only the time part, such as 11:45:30 in EncabezadoTexto09.
    Fijo(QStringLiteral("UPDATE PedidoCliente SET Pesado = 1, NúmeroControlPesado = ?, HoraInicial = ?, HoraFinal = ? WHERE Código = ?"),
         {control, QStringLiteral("2024-03-05 ") + horaInicial, QStringLiteral("2024-03-05 ") + horaFinal, pedido});
}

// A template over the debit notes, picked by their print flag.
const QByteArray kPlantillaNotas = R"({"origen": {"base": "principal", "tabla": "NotaDébitoVenta"},
  "detalle": {"columnas": [{"campo": "Código", "ancho": 20}, {"campo": "Monto", "ancho": 30, "formato": "#,##0.00"}]}})";

// Exact message expected when an annulled order is staged, both by the order sheet and by the
// consolidated ticket.
const char* const kAnulado = "Por favor chequee si el Pedido fué Anulado. No podrá imprimirse.";

// The staged rows of a tag, by Cuenta then insertion: each row as its
// columns that are not NULL, "Column=value" in SQLite's own quoting (a text
// quoted, a real with its point), so a value that changes its storage
// class shows as well as one that changes its text.
QStringList Volcado(const QString& etiqueta) {
    QStringList columnas;
    for (const QSqlRecord& c : Filas(Mod(), QStringLiteral("PRAGMA table_info(UsosMúltiples)"))) columnas << c.value(1).toString();
    QStringList expresiones;
    // quote() writes each value as an SQL literal: text in single quotes, integers bare, reals
    // with a decimal point, and NULL as the word NULL.
    for (const QString& c : columnas) expresiones << QStringLiteral("quote(\"%1\")").arg(c);
    QStringList r;
    // rowid breaks ties between rows that share a Cuenta, so the order is stable.
    for (const QSqlRecord& f : Filas(Mod(), QStringLiteral("SELECT %1 FROM UsosMúltiples WHERE EncabezadoTexto11 = ? ORDER BY Cuenta, rowid")
                                               .arg(expresiones.join(QStringLiteral(", "))),
                                     {etiqueta})) {
        QStringList fila;
        for (int i = 0; i < columnas.size(); ++i)
            if (f.value(i).toString() != QLatin1String("NULL")) fila << columnas[i] + QLatin1Char('=') + f.value(i).toString();
        r << fila.join(QStringLiteral(" | "));
    }
    return r;
}

}  // namespace

class PruebaPreparoDocumentos : public QObject {
    Q_OBJECT
private slots:
    // The order sheet and the scale ticket read the document and every name
    // they print in one state of both files: a product renamed by another
    // station as the client's name is read waits for the staging, which
    // prints the name of the state it began with.
    void documentosDeUnEstado_data() {
        QTest::addColumn<bool>("ticket");
        QTest::newRow("hoja del pedido") << false;
        QTest::newRow("ticket de romana") << true;
    }
    void documentosDeUnEstado() {
        QFETCH(bool, ticket);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cli = AgregarCliente();
        const int engorde = AgregarProducto({.nombre = QStringLiteral("ENGORDE"), .tamanoLote = 40});
        const int o = AgregarPedido({.cliente = cli, .lineas = {Sacos(engorde, 20)}});
        const int t = AgregarTicket({.cliente = cli, .producto = engorde});
        MensajesGuionados m;
        {
            // The rename is tried from another connection between the staging's reads, keyed to
            // Clientes. It must get SQLITE_BUSY, and the staged name stays the one the staging
            // began with.
            EscrituraEntreLecturas otra(ConexionConjunta(), Sesion.RutaBDPrincipal, "Clientes",
                                        QStringLiteral("UPDATE Productos SET Nombre = 'OTRO' WHERE Código = %1").arg(engorde).toUtf8());
            QVERIFY(ticket ? PreparoTicketRomana(t) : PreparoImpresionPedido(o));
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        const auto f = Preparadas(ticket ? kEtiquetaTicketRomana : kEtiquetaPedido);
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].value("CampoTexto11").toString(), QStringLiteral("ENGORDE"));
    }

    void pedidoLineas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        // A client name with an apostrophe and no address. The name must be staged as it is, and
        // the address as a single blank.
        const int cli = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA D'ACOSTA"), .codCli = QStringLiteral("C-77"), .direccion = QString()});
        const int engorde = AgregarProducto({.nombre = QStringLiteral("ENGORDE"), .codProd = QStringLiteral("ENG-40"), .tamanoLote = 40});
        const int inicio = AgregarProducto({.nombre = QStringLiteral("INICIO GRANEL")});
        const int o = AgregarPedido({.cliente = cli, .fecha = QDate(2024, 3, 4), .numero = 12,
                                     .lineas = {Sacos(engorde, 20), Granel(inicio, 5000), Sacos(engorde, 5)}});
        MensajesGuionados m;
        // A valid order stages without showing any message.
        QVERIFY(PreparoImpresionPedido(o));
        QVERIFY(m.mensajes.isEmpty());
        const auto f = Preparadas(kEtiquetaPedido);
        QCOMPARE(f.size(), 3);
        const QVector<int> lineas = LineasDePedido(o);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f[i].value("Código").toInt(), o);
            QCOMPARE(f[i].value("Cuenta").toInt(), i + 1);
            QCOMPARE(Texto(f[i], "Fecha"), QStringLiteral("2024-03-04"));
            QCOMPARE(Texto(f[i], "CampoTexto03"), QStringLiteral("00000012"));
            QCOMPARE(Texto(f[i], "CampoTexto04"), QStringLiteral("AGROPECUARIA D'ACOSTA"));
            QCOMPARE(Texto(f[i], "CampoTexto05"), QStringLiteral("C-77"));
            // No RIF was passed, so this is the seed's default RIF.
            QCOMPARE(Texto(f[i], "CampoTexto06"), QStringLiteral("J-12345678-9"));
            QCOMPARE(Texto(f[i], "CampoTexto07"), QStringLiteral(" "));
            // Not authorized: today's date, Lógico false, no authorization or weighing columns.
            QCOMPARE(f[i].value("Lógico").toInt(), 0);
            QCOMPARE(Texto(f[i], "Inicio"), QStringLiteral("2024-03-05"));
            QCOMPARE(Texto(f[i], "Final"), QStringLiteral("2024-03-05"));
            // Every authorization, weighing, note and operator column must be NULL, not empty, on
            // an order that is neither authorized nor weighed.
            for (const char* n : {"EncabezadoTexto01", "EncabezadoTexto02", "EncabezadoTexto04", "EncabezadoTexto06", "CampoTextoEsp01",
                                  "CampoTextoEsp02", "CampoTextoEsp03", "EncabezadoTexto09", "Doble03", "Doble05", "Observación",
                                  "CampoTexto01", "CampoTextoEsp30", "Doble10"})
                QVERIFY2(Nulo(f[i], n), n);
            // The time of the staging, taken from kAhora.
            QCOMPARE(Texto(f[i], "EncabezadoTexto10"), QStringLiteral("10:30:15"));
        }
        // Lines in the order of their Código.
        QVERIFY(lineas[0] < lineas[1] && lineas[1] < lineas[2]);
        // Sack lines: 20 × lot 40 = 800 kg in Doble02, the count in Doble01 and the lot in
        // Doble09. The bulk line has 0 sacks and its 5000 kg, and the third line has 5 × 40 = 200
        // kg.
        QCOMPARE(Doble(f[0], "Doble01"), 20.0);
        QCOMPARE(Doble(f[0], "Doble02"), 800.0);
        QCOMPARE(Texto(f[0], "CampoTexto10"), QStringLiteral("ENG-40"));
        QCOMPARE(Texto(f[0], "CampoTexto11"), QStringLiteral("ENGORDE"));
        QCOMPARE(Doble(f[0], "Doble09"), 40.0);
        QCOMPARE(Doble(f[1], "Doble01"), 0.0);
        QCOMPARE(Doble(f[1], "Doble02"), 5000.0);
        QCOMPARE(Texto(f[1], "CampoTexto11"), QStringLiteral("INICIO GRANEL"));
        QCOMPARE(Doble(f[2], "Doble02"), 200.0);
    }

    void numeroDelPedido_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("numero");
        QTest::newRow("general") << false << "00000012";
        QTest::newRow("local") << true << "-00000012";
    }
    void numeroDelPedido() {
        QFETCH(bool, local);
        QFETCH(QString, numero);
        CarpetaPrueba c;
        // Number 12 is padded to eight digits; the local order gets a leading minus, nine
        // characters in all.
        const int o = AgregarPedido({.numero = 12, .local = local});
        QVERIFY(PreparoImpresionPedido(o));
        QCOMPARE(Texto(Preparadas(kEtiquetaPedido)[0], "CampoTexto03"), numero);
    }

    void pedidoAutorizado() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int chofer = AgregarChofer(QStringLiteral("PEDRO PÉREZ"), QStringLiteral("V-10111222"));
        const int v1 = AgregarVehiculo({.placas = QStringLiteral("ABC12D"), .tipo = QStringLiteral("CAMION"), .marca = QStringLiteral("FORD"),
                                        .modelo = QStringLiteral("F-750"), .color = QStringLiteral("BLANCO"), .capacidad = 30000});
        const int v2 = AgregarVehiculo({.placas = QStringLiteral("XYZ99"), .tipo = QStringLiteral("GANDOLA"), .marca = QStringLiteral("MACK"),
                                        .modelo = QString(), .color = QStringLiteral("ROJO"), .capacidad = 0});
        // The order's entry weight, 15230, is staged in Doble06.
        const int o = AgregarPedido({.fecha = QDate(2024, 3, 1), .autorizado = true, .chofer = chofer, .vehiculo = v1, .pesoInicial = 15230});
        Fijo(QStringLiteral("UPDATE PedidoCliente SET FechaAutorización = '2024-03-02', FechaCargar = '2024-03-03', "
                            "HoraAutorización = '2024-03-02 14:05:09' WHERE Código = ?"), {o});
        QVERIFY(PreparoImpresionPedido(o));
        auto f = Preparadas(kEtiquetaPedido)[0];
        // Authorized order: Lógico 1, Inicio and Final from the authorization and loading dates,
        // and the hour in EncabezadoTexto01. It also stages the driver's name and ID, the joined
        // vehicle description, the capacity with a leading blank in EncabezadoTexto05 and the
        // plate alone in EncabezadoTexto06.
        Columnas(f, {{"Lógico", 1},
                     {"Inicio", QStringLiteral("2024-03-02")},
                     {"Final", QStringLiteral("2024-03-03")},
                     {"EncabezadoTexto01", QStringLiteral("14:05:09")},
                     {"EncabezadoTexto02", QStringLiteral("PEDRO PÉREZ")},
                     {"EncabezadoTexto03", QStringLiteral("V-10111222")},
                     {"EncabezadoTexto04", QStringLiteral("ABC12D CAMION FORD F-750 BLANCO Cap: 30000")},
                     {"EncabezadoTexto05", QStringLiteral(" 30000")},
                     {"EncabezadoTexto06", QStringLiteral("ABC12D")},
                     {"Doble06", 15230.0}});
        // Authorized, not weighed: no weighing columns.
        QVERIFY(Nulo(f, "CampoTextoEsp02"));
        QVERIFY(Nulo(f, "CampoTextoEsp01"));
        // A vehicle without a model keeps both blanks around it.
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Vehiculo = ? WHERE Código = ?"), {v2, o});
        QVERIFY(PreparoImpresionPedido(o));
        f = Preparadas(kEtiquetaPedido)[0];
        QCOMPARE(Texto(f, "EncabezadoTexto04"), QStringLiteral("XYZ99 GANDOLA MACK  ROJO Cap: 0"));
        // A capacity of 0 still prints, as " 0", with the same leading blank as any other
        // capacity.
        QCOMPARE(Texto(f, "EncabezadoTexto05"), QStringLiteral(" 0"));
    }

    // A code that finds no row stages blanks, never another record's texts.
    void busquedasSinFila() {
        CarpetaPrueba c;
        // Other rows exist in each directory, so a lookup that fell back to any row would stage
        // their texts.
        AgregarCliente({.nombre = QStringLiteral("OTRO CLIENTE")});
        AgregarChofer(QStringLiteral("OTRO CHOFER"), QStringLiteral("V-1"));
        AgregarVehiculo({.placas = QStringLiteral("OTRA")});
        const int o = AgregarPedido({.autorizado = true});
        // Codes 999, 998, 997 and 996 match no row.
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Cliente = 999, Chofer = 998, Vehiculo = 997 WHERE Código = ?"), {o});
        Fijo(QStringLiteral("UPDATE PedidoClienteDetalle SET Producto = 996 WHERE Pedido = ?"), {o});
        QVERIFY(PreparoImpresionPedido(o));
        const auto f = Preparadas(kEtiquetaPedido)[0];
        // Missing client texts are staged as a single blank each.
        for (const char* n : {"CampoTexto04", "CampoTexto05", "CampoTexto06", "CampoTexto07"}) QCOMPARE(Texto(f, n), QStringLiteral(" "));
        for (const char* n : {"EncabezadoTexto02", "EncabezadoTexto03", "EncabezadoTexto04", "EncabezadoTexto05", "EncabezadoTexto06"}) {
            // Missing driver and vehicle texts are empty strings, not NULL.
            QVERIFY2(!Nulo(f, n), n);
            QCOMPARE(Texto(f, n), QString());
        }
        // A missing product leaves its code, name and lot size NULL.
        for (const char* n : {"CampoTexto10", "CampoTexto11", "Doble09"}) QVERIFY2(Nulo(f, n), n);
    }

    void pedidoPesado() {
        CarpetaPrueba c;
        const int p = AgregarProducto();
        // A local order numbered 30 stages as -00000030 on both lines.
        const int o = AgregarPedido({.numero = 30, .local = true, .lineas = {Granel(p, 5000), Granel(p, 3000)}, .pesado = true});
        Pesado(o, 7, QStringLiteral("09:00:00"), QStringLiteral("11:45:30"));
        const auto lineas = LineasDePedido(o);
        // Two tickets for the first line: the first one (lowest Código) counts.
        AgregarTicket({.pedido = o, .pedidoDetalle = lineas[0], .pesoInicial = 12000, .pesoFinal = 17010, .numero = 3, .local = true});
        // Weights 1 to 2 on the line's second ticket must not show, because only the lowest Código
        // counts.
        AgregarTicket({.pedido = o, .pedidoDetalle = lineas[0], .pesoInicial = 1, .pesoFinal = 2, .numero = 4, .local = true});
        // The difference goes to Doble08 and its observation to Observación, on every line.
        Fijo(QStringLiteral("UPDATE PedidoCliente SET ObservaciónDiferencia = 'SOBRA 10 KG', Diferencia = 10 WHERE Código = ?"), {o});
        QVERIFY(PreparoImpresionPedido(o));
        const auto f = Preparadas(kEtiquetaPedido);
        QCOMPARE(f.size(), 2);
        for (const auto& r : f) {
            QCOMPARE(Texto(r, "CampoTexto03"), QStringLiteral("-00000030"));
            QCOMPARE(Texto(r, "CampoTextoEsp02"), QStringLiteral("00000007"));
            QCOMPARE(Texto(r, "EncabezadoTexto09"), QStringLiteral("11:45:30"));
            QCOMPARE(Texto(r, "Observación"), QStringLiteral("SOBRA 10 KG"));
            QCOMPARE(Doble(r, "Doble08"), 10.0);
            QVERIFY(Nulo(r, "CampoTextoEsp03"));  // only the consolidated ticket has it
        }
        // Ticket number 3 padded. Doble03 and Doble04 hold its start and end weights, and Doble05
        // the net 17010 - 12000 = 5010.
        QCOMPARE(Texto(f[0], "CampoTextoEsp01"), QStringLiteral("00000003"));
        QCOMPARE(Doble(f[0], "Doble03"), 12000.0);
        QCOMPARE(Doble(f[0], "Doble04"), 17010.0);
        QCOMPARE(Doble(f[0], "Doble05"), 5010.0);
        // The second line has no ticket, so its ticket columns stay NULL.
        for (const char* n : {"CampoTextoEsp01", "Doble03", "Doble04", "Doble05"}) QVERIFY2(Nulo(f[1], n), n);
    }

    void pedidosSeguidosYAnulados() {
        CarpetaPrueba c;
        const int a = AgregarPedido({.lineas = {Granel(AgregarProducto(), 1), Granel(AgregarProducto(), 2)}});
        const int b = AgregarPedido();
        const int anulado = AgregarPedido({.anulado = true});
        MensajesGuionados m;
        // Staging b replaces a's two rows: only b's row is left, numbered Cuenta 1 again.
        QVERIFY(PreparoImpresionPedido(a));
        QVERIFY(PreparoImpresionPedido(b));
        auto f = Preparadas(kEtiquetaPedido);
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].value("Código").toInt(), b);
        QCOMPARE(f[0].value("Cuenta").toInt(), 1);
        // Rows of the consolidated ticket and of a scale ticket stay.
        PreparoTicketConsolidado(a);
        QVERIFY(PreparoTicketRomana(AgregarTicket()));
        QVERIFY(m.mensajes.isEmpty());
        // An annulled order returns false and shows kAnulado once, under the program's title. It
        // also clears the order sheet rows staged for b, while a's two consolidated rows and the
        // scale ticket's row stay.
        QVERIFY(!PreparoImpresionPedido(anulado));
        QCOMPARE(m.mensajes, QStringList{QString::fromUtf8(kAnulado)});
        QCOMPARE(m.titulos, QStringList{QStringLiteral("Halvenda")});
        QCOMPARE(Contar(Mod(), kEtiquetaPedido), 0);
        QCOMPARE(Contar(Mod(), kEtiquetaConsolidado), 2);
        QCOMPARE(Contar(Mod(), kEtiquetaTicketRomana), 1);
        // An order without lines cannot be printed either.
        const int sinLineas = AgregarPedido();
        // An order whose lines are deleted also returns false with exactly one message.
        Fijo(QStringLiteral("DELETE FROM PedidoClienteDetalle WHERE Pedido = ?"), {sinLineas});
        m.Limpiar();
        QVERIFY(!PreparoImpresionPedido(sinLineas));
        QCOMPARE(m.mensajes.size(), 1);
    }

    // Each run owns its rows: another station's staging of the same kind of
    // document stays while this station stages two documents one after
    // the other (the second replacing the first), and each run's rows are
    // told by its key.
    void cadaCorridaSusFilas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        MensajesGuionados m;
        const int suyo = AgregarPedido();
        const int primero = AgregarPedido();
        const int segundo = AgregarPedido();
        const int ticket = AgregarTicket();
        // Another station's run, in course throughout.
        const CorridaEnCurso otraEstacion;
        // A run's key is written to CampoTexto09 of its rows, as deCorrida's query shows; the
        // other station's key stays in use for the whole test.
        const QString otra = otraEstacion.Clave();
        const auto pedido = [](int codigo, const QString& corrida) { PreparoImpresionPedido(codigo, corrida); };
        const auto consolidado = [](int codigo, const QString& corrida) { PreparoTicketConsolidado(codigo, corrida); };
        // The scale ticket ignores the order code and always stages the same ticket.
        const auto romana = [ticket](int, const QString& corrida) { PreparoTicketRomana(ticket, corrida); };
        for (const auto& [etiqueta, preparo] : {std::pair<QString, std::function<void(int, const QString&)>>{kEtiquetaPedido, pedido},
                                                {kEtiquetaConsolidado, consolidado},
                                                {kEtiquetaTicketRomana, romana}}) {
            // The other station's row is staged first, under its own key.
            preparo(suyo, otra);
            // This station's first run ends before its second stages.
            std::optional<CorridaEnCurso> primera(std::in_place);
            const QString antes = primera->Clave();
            preparo(primero, antes);
            primera.reset();
            const CorridaEnCurso segunda;
            const QString despues = segunda.Clave();
            QVERIFY(antes != despues);
            preparo(segundo, despues);
            const auto deCorrida = [&, etiqueta = etiqueta](const QString& corrida) {
                return Valor(Mod(), QStringLiteral("SELECT count(*) FROM UsosMúltiples WHERE EncabezadoTexto11 = ? AND CampoTexto09 = ?"),
                             {etiqueta, corrida}).toInt();
            };
            // The other station's row survives, the first run's row is replaced by the second's,
            // and the label holds two rows in all. The same holds for each of the three labels.
            QCOMPARE(deCorrida(otra), 1);
            QCOMPARE(deCorrida(antes), 0);
            QCOMPARE(deCorrida(despues), 1);
            QCOMPARE(Contar(Mod(), etiqueta), 2);
        }
        QVERIFY(m.mensajes.isEmpty());
    }

    // One transaction: a failure leaves the rows of the last staging as they were.
    void fallaDentroDeLaTransaccion() {
        CarpetaPrueba c;
        const int a = AgregarPedido({.lineas = {Granel(AgregarProducto(), 1), Granel(AgregarProducto(), 2)}});
        const int b = AgregarPedido({.lineas = {Granel(AgregarProducto(), 1), Granel(AgregarProducto(), 2)}});
        QVERIFY(PreparoImpresionPedido(a));
        // The trigger fails the insert of Cuenta 2, b's second line, after a's rows were cleared
        // and b's first line was inserted. ErrorBD propagates, and a's two rows come back
        // unchanged, so clearing and inserting share one transaction.
        const QString falla = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("UsosMúltiples"), QStringLiteral("INSERT"), QStringLiteral("NEW.Cuenta = 2"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, PreparoImpresionPedido(b));
        // Removed so the next staging can write again.
        QuitarFalla(Sesion.RutaBDModulo, falla);
        const auto f = Preparadas(kEtiquetaPedido);
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[0].value("Código").toInt(), a);
        // Through the ring: the failure is shown and the template does not run.
        ReportesGrabados g;
        MensajesGuionados m;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        // No condition: any insert into UsosMúltiples fails.
        InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("UsosMúltiples"), QStringLiteral("INSERT"));
        // VistaPrevia returns false and records no template run. It shows one message: a fixed
        // prefix, a carriage return, then the database error's text.
        QVERIFY(!anillo.VistaPrevia({kEtiquetaPedido, QStringLiteral("Impresión de Pedido")}, [&] { PreparoImpresionPedido(b); }));
        QVERIFY(g.corridas.isEmpty());
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY(m.mensajes[0].startsWith(QStringLiteral("No se pudo preparar el reporte. Por favor verifique.\rFalla de prueba")));
    }

    void consolidado() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int pedro = AgregarUsuario({.nombre = QStringLiteral("PEDRO")});
        const int maria = AgregarUsuario({.nombre = QStringLiteral("MARÍA")});
        const int p = AgregarProducto();
        const int o = AgregarPedido({.lineas = {Granel(p, 5000), Granel(p, 3000), Granel(p, 1000)}, .pesado = true});
        Pesado(o, 8, QStringLiteral("07:10:00"), QStringLiteral("09:20:00"));
        const auto l = LineasDePedido(o);
        Sesion.UsuarioActual = pedro;
        AgregarTicket({.pedido = o, .pedidoDetalle = l[0], .pesoInicial = 10000, .pesoFinal = 15020});
        Sesion.UsuarioActual = maria;
        AgregarTicket({.pedido = o, .pedidoDetalle = l[1], .pesoInicial = 15020, .pesoFinal = 18000});
        // This user has no row in Usuarios, so its ticket has no operator name.
        Sesion.UsuarioActual = 99;  // not in the user directory
        AgregarTicket({.pedido = o, .pedidoDetalle = l[2], .pesoInicial = 18000, .pesoFinal = 19000});
        // The order sheet is staged first, three rows that must survive the consolidated staging.
        QVERIFY(PreparoImpresionPedido(o));
        PreparoTicketConsolidado(o);
        const auto f = Preparadas(kEtiquetaConsolidado);
        // One row per ticket, each with the name of the ticket's user, and NULL where the user is
        // not found.
        QCOMPARE(f.size(), 3);
        QCOMPARE(Texto(f[0], "CampoTextoEsp30"), QStringLiteral("PEDRO"));
        QCOMPARE(Texto(f[1], "CampoTextoEsp30"), QStringLiteral("MARÍA"));
        QVERIFY(Nulo(f[2], "CampoTextoEsp30"));
        // Nets are the final minus the start weight: 15020 - 10000 = 5020 and 18000 - 15020 =
        // 2980.
        QCOMPARE(Doble(f[0], "Doble05"), 5020.0);
        QCOMPARE(Doble(f[1], "Doble05"), 2980.0);
        for (const auto& r : f) {
            QCOMPARE(r.value("Código").toInt(), o);
            // Control number 8 is padded to 00000008. HoraInicial's time goes to CampoTextoEsp03
            // and HoraFinal's to EncabezadoTexto09, on every row.
            QCOMPARE(Texto(r, "CampoTextoEsp02"), QStringLiteral("00000008"));
            QCOMPARE(Texto(r, "CampoTextoEsp03"), QStringLiteral("07:10:00"));
            QCOMPARE(Texto(r, "EncabezadoTexto09"), QStringLiteral("09:20:00"));
        }
        // The order sheet's rows are untouched.
        QCOMPARE(Contar(Mod(), kEtiquetaPedido), 3);
        // Authorized but not weighed: no weighing columns.
        const int autorizado = AgregarPedido({.autorizado = true});
        // The staging replaces the previous consolidated rows, leaving one row with no weighing
        // data.
        PreparoTicketConsolidado(autorizado);
        const auto g = Preparadas(kEtiquetaConsolidado);
        QCOMPARE(g.size(), 1);
        for (const char* n : {"CampoTextoEsp01", "CampoTextoEsp02", "CampoTextoEsp03", "CampoTextoEsp30", "EncabezadoTexto09", "Doble03",
                              "Doble04", "Doble05"})
            QVERIFY2(Nulo(g[0], n), n);
        // An annulled order: the message and no rows.
        MensajesGuionados m;
        // Annulled: the message is shown, all consolidated rows are removed, and the order sheet's
        // three rows stay.
        PreparoTicketConsolidado(AgregarPedido({.anulado = true}));
        QCOMPARE(m.mensajes, QStringList{QString::fromUtf8(kAnulado)});
        QCOMPARE(Contar(Mod(), kEtiquetaConsolidado), 0);
        QCOMPARE(Contar(Mod(), kEtiquetaPedido), 3);
    }

    void ticketDeDespacho() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int operador = AgregarUsuario({.nombre = QStringLiteral("ROMANERO")});
        // Tickets added from here on record this user, who appears in CampoTextoEsp30.
        Sesion.UsuarioActual = operador;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA EL SOL"), .rif = QStringLiteral("J-1"), .codCli = QStringLiteral("C-15"),
                                        .direccion = QStringLiteral("CARRETERA NACIONAL")});
        const int chofer = AgregarChofer(QStringLiteral("JUAN RUIZ"), QStringLiteral("V-2"));
        const int v = AgregarVehiculo({.placas = QStringLiteral("A1B2"), .capacidad = 12000});
        const int prod = AgregarProducto({.nombre = QStringLiteral("MAIZ"), .codProd = QStringLiteral("MP-1")});
        const int t = AgregarTicket({.cliente = cli, .producto = prod, .chofer = chofer, .vehiculo = v, .pesoInicial = 12000,
                                     .pesoFinal = 40000, .fecha = QDate(2024, 3, 4), .numero = 7, .local = true,
                                     .horaEntrada = QDateTime(QDate(2024, 3, 4), QTime(6, 5, 0)),
                                     .horaSalida = QDateTime(QDate(2024, 3, 4), QTime(6, 50, 30))});
        QVERIFY(PreparoTicketRomana(t));
        const auto f = Preparadas(kEtiquetaTicketRomana);
        QCOMPARE(f.size(), 1);
        // Local ticket 7 stages as -00000007. Doble06 and Doble07 are the start and end weights,
        // Doble08 is start minus end, 12000 - 40000 = -28000, and Doble05 is its magnitude, 28000.
        // With no reception, Doble10 is 0 and the place is a single blank. Fecha is the ticket's
        // date, Inicio the staging day.
        Columnas(f[0], {{"Código", t},
                        {"Fecha", QStringLiteral("2024-03-04")},
                        {"Inicio", QStringLiteral("2024-03-05")},
                        {"Cuenta", 1},
                        {"Registro", 0},
                        {"CampoTexto03", QStringLiteral("-00000007")},
                        {"CampoTexto04", QStringLiteral("GRANJA EL SOL")},
                        {"CampoTexto05", QStringLiteral("C-15")},
                        {"CampoTexto06", QStringLiteral("J-1")},
                        {"CampoTexto07", QStringLiteral("CARRETERA NACIONAL")},
                        {"CampoTexto10", QStringLiteral("MP-1")},
                        {"CampoTexto11", QStringLiteral("MAIZ")},
                        {"Doble06", 12000.0},
                        {"Doble07", 40000.0},
                        {"Doble08", -28000.0},
                        {"Doble05", 28000.0},
                        {"Doble10", 0.0},
                        {"EncabezadoTexto07", QStringLiteral(" ")},
                        {"EncabezadoTexto02", QStringLiteral("JUAN RUIZ")},
                        {"EncabezadoTexto06", QStringLiteral("A1B2")},
                        {"EncabezadoTexto05", QStringLiteral(" 12000")},
                        {"EncabezadoTexto08", QStringLiteral("06:05:00")},
                        {"EncabezadoTexto09", QStringLiteral("06:50:30")},
                        {"CampoTextoEsp30", QStringLiteral("ROMANERO")},
                        {"EncabezadoTexto10", QStringLiteral("10:30:15")}});
    }

    void ticketDeRecepcion_data() {
        QTest::addColumn<QVariant>("pesoExt");
        QTest::addColumn<double>("doble10");
        // With a stated weight, Doble10 carries it; a NULL PesoExt stages as 0.
        QTest::newRow("con peso de guía") << QVariant(28000) << 28000.0;
        QTest::newRow("sin peso de guía") << QVariant() << 0.0;
    }
    void ticketDeRecepcion() {
        QFETCH(QVariant, pesoExt);
        QFETCH(double, doble10);
        CarpetaPrueba c;
        const int prov = AgregarProveedor({.nombre = QStringLiteral("MOLINOS DEL LLANO"), .rif = QStringLiteral("J-4")});
        // A NULL supplier code stages as a single blank in CampoTexto05.
        Ejecutar(Pri(), QStringLiteral("UPDATE Proveedores SET COD_PROV = NULL WHERE Código = ?"), {prov});
        const int lugar = AgregarLugar(QStringLiteral("SILO 3"));
        const int rec = AgregarRecepcion({.proveedor = prov, .lugar = lugar});
        Fijo(QStringLiteral("UPDATE Recepciones SET PesoExt = ? WHERE Código = ?"), {pesoExt, rec});
        // The ticket names a client too: the supplier is shown.
        const int t = AgregarTicket({.recepcion = rec, .cliente = AgregarCliente(), .proveedor = prov, .pesoInicial = 40000, .pesoFinal = 12000});
        QVERIFY(PreparoTicketRomana(t));
        // Start 40000 and end 12000 give Doble08 = 40000 - 12000 = 28000, positive on a reception,
        // and Doble05 the same magnitude. The place's name goes to EncabezadoTexto07.
        Columnas(Preparadas(kEtiquetaTicketRomana)[0], {{"CampoTexto04", QStringLiteral("MOLINOS DEL LLANO")},
                                                        {"CampoTexto05", QStringLiteral(" ")},
                                                        {"CampoTexto06", QStringLiteral("J-4")},
                                                        {"Doble10", doble10},
                                                        {"EncabezadoTexto07", QStringLiteral("SILO 3")},
                                                        {"Doble08", 28000.0},
                                                        {"Doble05", 28000.0}});
    }

    void ticketAnulado() {
        CarpetaPrueba c;
        MensajesGuionados m;
        QVERIFY(PreparoTicketRomana(AgregarTicket()));
        // An annulled ticket returns false with its message and clears the label's rows, including
        // the valid ticket staged just before.
        QVERIFY(!PreparoTicketRomana(AgregarTicket({.anulado = true})));
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Por favor chequee si el ticket fué anulado. No podrá imprimirse.")});
        QCOMPARE(Contar(Mod(), kEtiquetaTicketRomana), 0);
        // A code with no ticket returns false and shows one more message.
        QVERIFY(!PreparoTicketRomana(4242));
        QCOMPARE(m.mensajes.size(), 2);
    }

    // The receipt's row under its tag and its run's key: a receipt row left
    // without a key goes, the rows of other tags (another program's) and
    // another station's receipt stay; the next receipt of this station
    // replaces its first.
    void reciboAbonoPrevio() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        // Rows in Pri: one of another label, which must stay (Contar finds one), and one of the
        // receipt label with no key.
        for (const char* etiqueta : {"otro.rpt", "reprecabonoprevio.rpt"})
            Ejecutar(Pri(), QStringLiteral("INSERT INTO UsosMúltiples (Código, EncabezadoTexto11) VALUES (1, ?)"), {QString::fromUtf8(etiqueta)});
        const CorridaEnCurso enCursoAlla;
        const QString otraEstacion = enCursoAlla.Clave();
        // Another station's receipt row, Cuenta 7, under its own key; it must survive the staging.
        Ejecutar(Pri(), QStringLiteral("INSERT INTO UsosMúltiples (Cuenta, EncabezadoTexto11, CampoTexto09) VALUES (7, ?, ?)"),
                 {kEtiquetaAbonoPrevio, otraEstacion});
        // A Mod row that must stay, since the receipt's staging touches Pri only.
        Ejecutar(Mod(), QStringLiteral("INSERT INTO UsosMúltiples (Código, EncabezadoTexto11) VALUES (1, 'otro.rpt')"));
        std::optional<CorridaEnCurso> enCurso(std::in_place);
        const QString corrida = enCurso->Clave();
        // Receipt number 41 goes to Cuenta, while Código stays NULL. 1500'75 centavos is 1500.75
        // in Doble01. Fecha is the payment's date, and Inicio and Final are the staging day.
        PreparoReciboAbonoPrevio(41, QStringLiteral("GRANJA O'LEARY"), QDate(2024, 3, 1), Dinero::EnCentavos(1500'75), QStringLiteral("TRANSFERENCIA 123"), 0,
                                 QStringLiteral("J-9"), QStringLiteral("CALLE 1"), QStringLiteral("ABONO/TRANSFERENCIA"), corrida);
        const auto nuestras = [&] {
            // By SQL's rules, <> never matches a NULL key, so rows without a key are left out of
            // this count.
            return Filas(Pri(), QStringLiteral("SELECT * FROM UsosMúltiples WHERE EncabezadoTexto11 = ? AND CampoTexto09 <> ?"),
                         {kEtiquetaAbonoPrevio, otraEstacion});
        };
        auto f = nuestras();
        QCOMPARE(f.size(), 1);
        QCOMPARE(Texto(f[0], "CampoTexto09"), corrida);
        QCOMPARE(Contar(Pri(), QStringLiteral("otro.rpt")), 1);
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT Cuenta FROM UsosMúltiples WHERE CampoTexto09 = ?"), {otraEstacion}).toInt(), 7);
        QCOMPARE(Contar(Mod()), 1);
        const QSqlRecord& r = f[0];
        Columnas(r, {{"Fecha", QStringLiteral("2024-03-01")},
                     {"Inicio", QStringLiteral("2024-03-05")},
                     {"Final", QStringLiteral("2024-03-05")},
                     {"Cuenta", 41},
                     {"CampoTexto01", QStringLiteral("GRANJA O'LEARY")},
                     {"CampoTexto02", QStringLiteral("J-9")},
                     {"CampoTexto03", QStringLiteral("CALLE 1")},
                     {"CampoTexto04", QStringLiteral("ABONO/TRANSFERENCIA")},
                     {"Observación", QStringLiteral("TRANSFERENCIA 123")},
                     {"Registro", 0},
                     {"Doble01", 1500.75},
                     {"EncabezadoTexto11", kEtiquetaAbonoPrevio}});
        QVERIFY(Nulo(r, "Código"));
        QVERIFY(Nulo(r, "EncabezadoTexto10"));
        // A second receipt with missing texts, once the first's run ended:
        // alone, with empty texts, nothing of the first.
        enCurso.reset();
        // Null QStrings must stage as empty texts, not NULL, and the first receipt's row must be
        // gone.
        PreparoReciboAbonoPrevio(42, QString(), QDate(2024, 3, 2), Dinero::EnCentavos(10'00), QString(), 0, QString(), QString(), QString());
        f = nuestras();
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].value("Cuenta").toInt(), 42);
        for (const char* n : {"CampoTexto01", "CampoTexto02", "CampoTexto03", "CampoTexto04", "Observación"}) {
            QVERIFY2(!Nulo(f[0], n), n);
            QCOMPARE(Texto(f[0], n), QString());
        }
    }

    // Stored values another program may leave: NULLs, texts in number
    // columns, numbers in text columns, fractions in whole-number columns,
    // times in odd shapes and a name longer than any box. Each staging
    // writes every column exactly as listed (storage class and value).
    void valoresIncomodos_data() {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("pedido") << QStringLiteral("pedido") << QStringList{
            QString::fromUtf8(
            "Código=1 | Fecha='4/3/2024' | Final='20240303' | Cuenta=1 | Lógico=1 | Observación='0' | "
            "CampoTexto03='00000000' | CampoTexto04='@LARGO@' | CampoTexto05=' ' | CampoTexto06=' ' | "
            "CampoTexto07='12.5' | CampoTexto09='20240305103015-0000000000ab-1' | CampoTexto10='' | "
            "CampoTexto11='@LARGO@' | CampoTextoEsp01='00000000' | CampoTextoEsp02='00000008' | "
            "EncabezadoTexto01='14:05:00' | EncabezadoTexto02='' | EncabezadoTexto03='V-1' | "
            "EncabezadoTexto04='AB1   F  Cap: 0' | EncabezadoTexto05=' 0' | EncabezadoTexto06='AB1' | "
            "EncabezadoTexto09='' | EncabezadoTexto10='10:30:15' | "
            "EncabezadoTexto11='repmodpedidospedido.rpt' | Doble01='veinte' | Doble03=0.0 | "
            "Doble04=17010.5 | Doble05=17010.5 | Doble06='quince' | Doble08=10.25 | Doble09='cuarenta'"),
            QString::fromUtf8(
            "Código=1 | Fecha='4/3/2024' | Final='20240303' | Cuenta=2 | Lógico=1 | Registro=2 | "
            "Observación='0' | CampoTexto03='00000000' | CampoTexto04='@LARGO@' | CampoTexto05=' ' | "
            "CampoTexto06=' ' | CampoTexto07='12.5' | CampoTexto09='20240305103015-0000000000ab-1' | "
            "CampoTextoEsp01='00000003' | CampoTextoEsp02='00000008' | EncabezadoTexto01='14:05:00' | "
            "EncabezadoTexto02='' | EncabezadoTexto03='V-1' | EncabezadoTexto04='AB1   F  Cap: 0' | "
            "EncabezadoTexto05=' 0' | EncabezadoTexto06='AB1' | EncabezadoTexto09='' | "
            "EncabezadoTexto10='10:30:15' | EncabezadoTexto11='repmodpedidospedido.rpt' | Doble01=0.0 | "
            "Doble02=200.25 | Doble03=10000.0 | Doble04=0.0 | Doble05=-10000.0 | Doble06='quince' | "
            "Doble08=10.25"),
            QString::fromUtf8(
            "Código=1 | Fecha='4/3/2024' | Final='20240303' | Cuenta=3 | Lógico=1 | Registro='p' | "
            "Observación='0' | CampoTexto03='00000000' | CampoTexto04='@LARGO@' | CampoTexto05=' ' | "
            "CampoTexto06=' ' | CampoTexto07='12.5' | CampoTexto09='20240305103015-0000000000ab-1' | "
            "CampoTextoEsp02='00000008' | EncabezadoTexto01='14:05:00' | EncabezadoTexto02='' | "
            "EncabezadoTexto03='V-1' | EncabezadoTexto04='AB1   F  Cap: 0' | EncabezadoTexto05=' 0' | "
            "EncabezadoTexto06='AB1' | EncabezadoTexto09='' | EncabezadoTexto10='10:30:15' | "
            "EncabezadoTexto11='repmodpedidospedido.rpt' | Doble01=0.0 | Doble02=1000.0 | Doble06='quince' | "
            "Doble08=10.25")};
        QTest::newRow("consolidado") << QStringLiteral("consolidado") << QStringList{
            QString::fromUtf8(
            "Código=1 | Fecha='4/3/2024' | Final='20240303' | Cuenta=1 | Lógico=1 | Observación='0' | "
            "CampoTexto03='00000000' | CampoTexto04='@LARGO@' | CampoTexto05=' ' | CampoTexto06=' ' | "
            "CampoTexto07='12.5' | CampoTexto09='20240305103015-0000000000ab-1' | CampoTexto10='' | "
            "CampoTexto11='@LARGO@' | CampoTextoEsp01='00000000' | CampoTextoEsp02='00000008' | "
            "CampoTextoEsp03='07:10:00' | CampoTextoEsp30='' | EncabezadoTexto01='14:05:00' | "
            "EncabezadoTexto02='' | EncabezadoTexto03='V-1' | EncabezadoTexto04='AB1   F  Cap: 0' | "
            "EncabezadoTexto05=' 0' | EncabezadoTexto06='AB1' | EncabezadoTexto09='' | "
            "EncabezadoTexto10='10:30:15' | EncabezadoTexto11='repmodticketromanaconsolidado.rpt' | "
            "Doble01='veinte' | Doble03=0.0 | Doble04=17010.5 | Doble05=17010.5 | Doble06='quince' | "
            "Doble08=10.25 | Doble09='cuarenta'"),
            QString::fromUtf8(
            "Código=1 | Fecha='4/3/2024' | Final='20240303' | Cuenta=2 | Lógico=1 | Registro=2 | "
            "Observación='0' | CampoTexto03='00000000' | CampoTexto04='@LARGO@' | CampoTexto05=' ' | "
            "CampoTexto06=' ' | CampoTexto07='12.5' | CampoTexto09='20240305103015-0000000000ab-1' | "
            "CampoTextoEsp01='00000003' | CampoTextoEsp02='00000008' | CampoTextoEsp03='07:10:00' | "
            "EncabezadoTexto01='14:05:00' | EncabezadoTexto02='' | EncabezadoTexto03='V-1' | "
            "EncabezadoTexto04='AB1   F  Cap: 0' | EncabezadoTexto05=' 0' | EncabezadoTexto06='AB1' | "
            "EncabezadoTexto09='' | EncabezadoTexto10='10:30:15' | "
            "EncabezadoTexto11='repmodticketromanaconsolidado.rpt' | Doble01=0.0 | Doble02=200.25 | "
            "Doble03=10000.0 | Doble04=0.0 | Doble05=-10000.0 | Doble06='quince' | Doble08=10.25"),
            QString::fromUtf8(
            "Código=1 | Fecha='4/3/2024' | Final='20240303' | Cuenta=3 | Lógico=1 | Registro='p' | "
            "Observación='0' | CampoTexto03='00000000' | CampoTexto04='@LARGO@' | CampoTexto05=' ' | "
            "CampoTexto06=' ' | CampoTexto07='12.5' | CampoTexto09='20240305103015-0000000000ab-1' | "
            "CampoTextoEsp02='00000008' | CampoTextoEsp03='07:10:00' | EncabezadoTexto01='14:05:00' | "
            "EncabezadoTexto02='' | EncabezadoTexto03='V-1' | EncabezadoTexto04='AB1   F  Cap: 0' | "
            "EncabezadoTexto05=' 0' | EncabezadoTexto06='AB1' | EncabezadoTexto09='' | "
            "EncabezadoTexto10='10:30:15' | EncabezadoTexto11='repmodticketromanaconsolidado.rpt' | "
            "Doble01=0.0 | Doble02=1000.0 | Doble06='quince' | Doble08=10.25")};
        QTest::newRow("ticket de recepción") << QStringLiteral("recepción") << QStringList{
            QString::fromUtf8(
            "Código=4 | Inicio='2024-03-05' | Final='2024-03-05' | Cuenta=1 | Lógico=0 | Registro=0 | "
            "CampoTexto03='-00000008' | CampoTexto04=' ' | CampoTexto05=' ' | CampoTexto06='@LARGO@' | "
            "CampoTexto07='ZONA INDUSTRIAL' | CampoTexto09='20240305103015-0000000000ab-1' | "
            "CampoTexto10='' | CampoTexto11='@LARGO@' | EncabezadoTexto02='' | EncabezadoTexto03='' | "
            "EncabezadoTexto04='' | EncabezadoTexto05='' | EncabezadoTexto06='' | EncabezadoTexto07=' ' | "
            "EncabezadoTexto08='06:05:00' | EncabezadoTexto09='06:50:30' | EncabezadoTexto10='10:30:15' | "
            "EncabezadoTexto11='repmodticketromana.rpt' | Doble01=0.0 | Doble02=0.0 | Doble03=0.0 | "
            "Doble04=12000.5 | Doble05=12000.5 | Doble06=0.0 | Doble07=12000.5 | Doble08=-12000.5 | "
            "Doble09='cuarenta' | Doble10=0.0")};
        QTest::newRow("ticket de despacho") << QStringLiteral("despacho") << QStringList{
            QString::fromUtf8(
            "Código=5 | Fecha='20240304' | Inicio='2024-03-05' | Final='2024-03-05' | Cuenta=1 | Lógico=0 | "
            "Registro=0 | CampoTexto03='00000000' | CampoTexto04='@LARGO@' | CampoTexto05=' ' | "
            "CampoTexto06=' ' | CampoTexto07='12.5' | CampoTexto09='20240305103015-0000000000ab-1' | "
            "CampoTexto10='SN-1' | CampoTexto11='' | CampoTextoEsp30='@LARGO@' | EncabezadoTexto02='' | "
            "EncabezadoTexto03='V-1' | EncabezadoTexto04='AB1   F  Cap: 0' | EncabezadoTexto05=' 0' | "
            "EncabezadoTexto06='AB1' | EncabezadoTexto07=' ' | EncabezadoTexto08='' | EncabezadoTexto09='' | "
            "EncabezadoTexto10='10:30:15' | EncabezadoTexto11='repmodticketromana.rpt' | Doble01=0.0 | "
            "Doble02=0.0 | Doble03=0.0 | Doble04=20000.0 | Doble05=20000.0 | Doble06=0.0 | Doble07=20000.0 | "
            "Doble08=-20000.0 | Doble10=0.0")};
    }
    void valoresIncomodos() {
        QFETCH(QString, documento);
        QFETCH(QStringList, esperado);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        // The name is 13 characters plus 250 copies of one non-ASCII letter, longer than any box.
        // It is replaced by @LARGO@ before comparing.
        const QString largo = QStringLiteral("AGROPECUARIA ") + QString(250, QChar(0x00D1));
        const int cli = AgregarCliente({.nombre = largo, .codCli = QStringLiteral("C-1")});
        // A NULL RIF and an empty client code each stage as a single blank. A real address stages
        // as the text 12.5.
        Ejecutar(Pri(), QStringLiteral("UPDATE Clientes SET RIF = NULL, COD_CLI = '', Dirección = 12.5 WHERE Código = ?"), {cli});
        const int prov = AgregarProveedor({.nombre = QStringLiteral("MOLINO")});
        // Used by the reception ticket: the NULL name and the empty code stage as single blanks,
        // and the long RIF stages whole.
        Ejecutar(Pri(), QStringLiteral("UPDATE Proveedores SET Nombre = NULL, COD_PROV = '', RIF = ? WHERE Código = ?"), {largo, prov});
        const int lote = AgregarProducto({.nombre = largo, .codProd = QStringLiteral("X")});
        // A NULL product code stages as an empty text, and a lot size stored as text is copied as
        // text into Doble09.
        Ejecutar(Pri(), QStringLiteral("UPDATE Productos SET COD_PROD = NULL, TamañoLote = 'cuarenta' WHERE Código = ?"), {lote});
        const int sinNombre = AgregarProducto({.codProd = QStringLiteral("SN-1")});
        // An empty name stages as "", and a NULL lot size leaves Doble09 absent.
        Ejecutar(Pri(), QStringLiteral("UPDATE Productos SET Nombre = '', TamañoLote = NULL WHERE Código = ?"), {sinNombre});
        const int vacio = AgregarUsuario({.nombre = QStringLiteral("VACIO")});
        // Operator of the first ticket: a NULL name stages as "" in CampoTextoEsp30.
        Ejecutar(Pri(), QStringLiteral("UPDATE Usuarios SET Nombre = NULL WHERE Código = ?"), {vacio});
        // Operator of the dispatch ticket, whose CampoTextoEsp30 gets the long name whole.
        const int romanero = AgregarUsuario({.nombre = largo});
        const int chofer = AgregarChofer(QStringLiteral("X"), QStringLiteral("V-1"));
        // A NULL driver name stages as "" in EncabezadoTexto02.
        Fijo(QStringLiteral("UPDATE Choferes SET Nombre = NULL WHERE Código = ?"), {chofer});
        const int vehiculo = AgregarVehiculo({.placas = QStringLiteral("AB1"), .modelo = QStringLiteral("F")});
        // A NULL type and color and an empty brand leave the blanks of the joined description,
        // 'AB1   F  Cap: 0'. A text capacity counts as 0.
        Fijo(QStringLiteral("UPDATE Vehículos SET Tipo = NULL, Marca = '', Color = NULL, Capacidad = 'mucha' WHERE Código = ?"), {vehiculo});
        const int lugar = AgregarLugar();
        // A NULL place name stages as a single blank on the reception ticket.
        Fijo(QStringLiteral("UPDATE Lugares SET Nombre = NULL WHERE Código = ?"), {lugar});
        // Rows of code 0, as placeholders some files hold: a stored key that
        // is not a number finds none of them.
        Ejecutar(Pri(), QStringLiteral("UPDATE Productos SET Código = 0 WHERE Código = ?"), {AgregarProducto({.nombre = QStringLiteral("NINGUNO")})});
        Ejecutar(Pri(), QStringLiteral("UPDATE Usuarios SET Código = 0 WHERE Código = ?"), {AgregarUsuario({.nombre = QStringLiteral("NINGUNO")})});
        Fijo(QStringLiteral("UPDATE Choferes SET Código = 0 WHERE Código = ?"), {AgregarChofer(QStringLiteral("NINGUNO"))});
        Fijo(QStringLiteral("UPDATE Vehículos SET Código = 0 WHERE Código = ?"), {AgregarVehiculo({.placas = QStringLiteral("NINGUNO")})});
        Fijo(QStringLiteral("UPDATE Lugares SET Código = 0 WHERE Código = ?"), {AgregarLugar(QStringLiteral("NINGUNO"))});

        const int o = AgregarPedido({.cliente = cli, .lineas = {Sacos(lote, 20), Granel(sinNombre, 5000), Granel(lote, 1000)}, .pesado = true});
        // A text number stages as 00000000, and a text Fecha is copied as it is. A NULL
        // authorization date leaves Inicio absent, and an integer loading date stages as text in
        // Final. '14:05' becomes 14:05:00. A control number of 7.6 rounds to 00000008. A padded
        // HoraInicial gives 07:10:00, while an unreadable HoraFinal gives "".
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Número = 'N-12', Fecha = '4/3/2024', FechaAutorización = NULL, FechaCargar = 20240303, "
                            "HoraAutorización = '14:05', Chofer = ?, Vehiculo = ?, PesoInicial = 'quince', PesoFinal = NULL, "
                            "Diferencia = 10.25, ObservaciónDiferencia = 0, NúmeroControlPesado = 7.6, "
                            "HoraInicial = ' 2024-03-05 07:10:00 ', HoraFinal = 'tarde' WHERE Código = ?"),
             {chofer, vehiculo, o});
        const auto l = LineasDePedido(o);
        // First line: the text quantity is copied into Doble01, and the NULL decimal quantity and
        // position leave Doble02 and Registro absent.
        Fijo(QStringLiteral("UPDATE PedidoClienteDetalle SET Cantidad = 'veinte', CantidadDecimal = NULL, Posición = NULL WHERE Código = ?"), {l[0]});
        // Second line: the text product code finds no product, not the code-0 row. Its decimal
        // quantity and position stage as Doble02 200.25 and Registro 2.
        Fijo(QStringLiteral("UPDATE PedidoClienteDetalle SET Producto = 'xyz', CantidadDecimal = 200.25, Posición = 2 WHERE Código = ?"), {l[1]});
        // Third line: a fractional product code also finds nothing, and the text position stays
        // 'p'.
        Fijo(QStringLiteral("UPDATE PedidoClienteDetalle SET Producto = ?, Posición = 'p' WHERE Código = ?"), {lote + 0.5, l[2]});
        const int t1 = AgregarTicket({.pedido = o, .pedidoDetalle = l[0]});
        // A text start weight counts as 0, so the net is 17010.5 - 0 = 17010.5. A NULL ticket
        // number stages as 00000000.
        Fijo(QStringLiteral("UPDATE TicketRomana SET PesoInicial = 'x', PesoFinal = 17010.5, Número = NULL, Usuario = ? WHERE Código = ?"),
             {vacio, t1});
        const int t2 = AgregarTicket({.pedido = o, .pedidoDetalle = l[1], .numero = 3});
        // A text user finds no operator. A NULL final weight counts as 0, so the net is 0 - 10000
        // = -10000.
        Fijo(QStringLiteral("UPDATE TicketRomana SET Usuario = 'abc', PesoFinal = NULL WHERE Código = ?"), {t2});
        const int t3 = AgregarTicket({.pedido = o});
        // With no line of its own, this ticket belongs to no row; the third row has no ticket
        // columns.
        Fijo(QStringLiteral("UPDATE TicketRomana SET PedidoDetalle = NULL, Usuario = ? WHERE Código = ?"), {romanero, t3});

        const int rec = AgregarRecepcion({.proveedor = prov, .lugar = lugar});
        Fijo(QStringLiteral("UPDATE Recepciones SET PesoExt = 'pesado' WHERE Código = ?"), {rec});
        const int recepcion = AgregarTicket({.recepcion = rec, .proveedor = prov, .producto = lote});
        // Reception: a fractional local number rounds to -00000008. The text start weight counts
        // as 0, so Doble08 = 0 - 12000.5 = -12000.5. The text driver and NULL vehicle stage as "".
        // The padded entry time gives 06:05:00, and the milliseconds are dropped from the exit
        // time.
        Fijo(QStringLiteral("UPDATE TicketRomana SET Fecha = NULL, Número = 7.5, Local = 1, Cliente = 'abc', Chofer = 'zz', Vehiculo = NULL, "
                            "PesoInicial = 'cuarenta mil', PesoFinal = 12000.5, HoraEntrada = ' 06:05 ', "
                            "HoraSalida = '2024-03-04 06:50:30.123', Usuario = NULL WHERE Código = ?"),
             {recepcion});
        const int despacho = AgregarTicket({.cliente = cli, .producto = sinNombre, .chofer = chofer, .vehiculo = vehiculo});
        // Dispatch: an integer Fecha stages as its text, and a text number as 00000000. A text
        // reception code counts as no reception. An integer entry time and an impossible exit date
        // both stage as "".
        Fijo(QStringLiteral("UPDATE TicketRomana SET Fecha = 20240304, Número = 'siete', PesoInicial = NULL, Recepción = 'r', "
                            "HoraEntrada = 615, HoraSalida = '2024-02-30 06:50:30', Usuario = ? WHERE Código = ?"),
             {romanero, despacho});

        // A fixed run key, so the expected CampoTexto09 is known in advance.
        const QString corrida = QStringLiteral("20240305103015-0000000000ab-1");
        QString etiqueta;
        if (documento == QLatin1String("pedido")) {
            QVERIFY(PreparoImpresionPedido(o, corrida));
            etiqueta = kEtiquetaPedido;
        } else if (documento == QLatin1String("consolidado")) {
            PreparoTicketConsolidado(o, corrida);
            etiqueta = kEtiquetaConsolidado;
        } else {
            QVERIFY(PreparoTicketRomana(documento == QStringLiteral("recepción") ? recepcion : despacho, corrida));
            etiqueta = kEtiquetaTicketRomana;
        }
        // Compared column by column, the long name written short, so a
        // failure names the row and the column that moved.
        const auto columnas = [](const QStringList& filas) {
            QStringList r;
            for (int i = 0; i < filas.size(); ++i)
                for (const QString& c : filas[i].split(QStringLiteral(" | "))) r << QString::number(i + 1) + QLatin1Char(' ') + c;
            return r;
        };
        QStringList volcado = Volcado(etiqueta);
        volcado.replaceInStrings(largo, QStringLiteral("@LARGO@"));
        const QStringList hay = columnas(volcado), debe = columnas(esperado);
        // The loop runs to the longer list. value(i) is empty past the end, so an extra or a
        // missing column fails on its own line.
        for (qsizetype i = 0; i < std::max(hay.size(), debe.size()); ++i) QCOMPARE(hay.value(i), debe.value(i));
    }

    void imprimoConIndicador() {
        CarpetaPrueba c;
        const int n1 = AgregarNotaDebito();
        const int n2 = AgregarNotaDebito();
        Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Indicador = 1 WHERE Código = ?"), {n1});
        // Codes with a nonzero Indicador, in Código order. The table name is spliced in raw, so
        // names with accents are passed already double-quoted.
        auto marcadas = [](const QString& tabla) {
            QList<int> r;
            for (const auto& f : Filas(Conexion(BD::Principal), QStringLiteral("SELECT Código FROM %1 WHERE Indicador <> 0 ORDER BY Código").arg(tabla)))
                r << f.value(0).toInt();
            return r;
        };
        QList<int> durante;
        // During the run only n2 is flagged: n1's earlier flag is cleared first, and no flag is
        // left afterwards.
        ImprimoConIndicador(Indicador::NotaDebito, n2, 10, 10, [&] { durante = marcadas(QStringLiteral("\"NotaDébitoVenta\"")); });
        QCOMPARE(durante, QList<int>{n2});
        QVERIFY(marcadas(QStringLiteral("\"NotaDébitoVenta\"")).isEmpty());
        // A run that throws still clears the flags.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ImprimoConIndicador(Indicador::NotaDebito, n1, 0, 0, [] { throw std::runtime_error("x"); }));
        QVERIFY(marcadas(QStringLiteral("\"NotaDébitoVenta\"")).isEmpty());
        // General invoices: the final clearing marks the printed ones.
        const int f1 = AgregarFactura();
        const int f2 = AgregarFactura();
        const int modelo = Valor(Pri(), QStringLiteral("SELECT ModeloFactura FROM Ventas WHERE Código = ?"), {f1}).toInt();
        // Selecting by f1's model flags only f1 here. The trailing true sets Impresa on f1 alone.
        ImprimoConIndicador(Indicador::FacturaImpresion, modelo, 0, 0, [&] { durante = marcadas(QStringLiteral("Ventas")); }, true);
        QCOMPARE(durante, QList<int>{f1});
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT Impresa FROM Ventas WHERE Código = ?"), {f1}).toInt(), 1);
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT Impresa FROM Ventas WHERE Código = ?"), {f2}).toInt(), 0);
        QVERIFY(marcadas(QStringLiteral("Ventas")).isEmpty());
        // Through the editable views: invoices by model, payments by main payment or by code.
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Indicador = 1 WHERE Código = ?"), {f2});
        ImprimoConIndicador(Indicador::Factura, modelo, 0, 0, [&] { durante = marcadas(QStringLiteral("Ventas")); });
        QCOMPARE(durante, QList<int>{f1});
        QVERIFY(marcadas(QStringLiteral("Ventas")).isEmpty());
        const int a1 = AgregarAbono({.venta = f1});
        const int a2 = AgregarAbono({.venta = f2, .abonoPrincipal = a1});
        const int a3 = AgregarAbono({.venta = f2});
        // By main payment, a1 and a2 (whose principal is a1) are flagged, not a3. By code, only a3
        // is flagged.
        ImprimoConIndicador(Indicador::AbonoPrincipal, a1, 0, 0, [&] { durante = marcadas(QStringLiteral("AbonosVenta")); });
        QCOMPARE(durante, (QList<int>{a1, a2}));
        ImprimoConIndicador(Indicador::Abono, a3, 0, 0, [&] { durante = marcadas(QStringLiteral("AbonosVenta")); });
        QCOMPARE(durante, QList<int>{a3});
        QVERIFY(marcadas(QStringLiteral("AbonosVenta")).isEmpty());
        // Credit notes by code.
        const int nc = int(Insertar(Pri(), QStringLiteral("INSERT INTO \"NotaCréditoVenta\" (Indicador) VALUES (0)")));
        ImprimoConIndicador(Indicador::NotaCredito, nc, 0, 0, [&] { durante = marcadas(QStringLiteral("\"NotaCréditoVenta\"")); });
        QCOMPARE(durante, QList<int>{nc});
        QVERIFY(marcadas(QStringLiteral("\"NotaCréditoVenta\"")).isEmpty());
    }

    // Marking printed takes only the printed document's rows, never a row
    // another station flagged during the run; a refused compare (inside the
    // flags' transaction) flags, runs and writes nothing.
    void imprimoConIndicadorSoloElDocumento() {
        CarpetaPrueba c;
        const int f1 = AgregarFactura();
        const int f2 = AgregarFactura();
        const int modelo = Valor(Pri(), QStringLiteral("SELECT ModeloFactura FROM Ventas WHERE Código = ?"), {f1}).toInt();
        auto impresa = [](int f) { return Valor(Pri(), QStringLiteral("SELECT Impresa FROM Ventas WHERE Código = ?"), {f}).toInt(); };
        ImprimoConIndicador(Indicador::FacturaImpresion, modelo, 0, 0, [&] {
            // Another station flags f2 during the run. The final marking sets Impresa on f1 only
            // and leaves f2's flag in place.
            OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Ventas SET Indicador = 1 WHERE Código = %1").arg(f2)});
        }, true);
        QCOMPARE(impresa(f1), 1);
        QCOMPARE(impresa(f2), 0);
        // The other station's flag stays for its own print.
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT Código FROM Ventas WHERE Indicador <> 0")).toInt(), f2);

        const int n1 = AgregarNotaDebito();
        const int n2 = AgregarNotaDebito();
        Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Indicador = 1 WHERE Código = ?"), {n1});
        const QStringList tablas = {QStringLiteral("NotaDébitoVenta")};
        const QStringList antes = FotoPrincipal(tablas);
        bool corrio = false;
        QVERIFY_THROWS_EXCEPTION(Comparacion::RegistroModificado,
                                 ImprimoConIndicador(Indicador::NotaDebito, n2, 0, 0, [&] { corrio = true; }, false, [](QSqlDatabase) {
                                     throw Comparacion::RegistroModificado({QStringLiteral("La nota de débito 2"), true}, {QStringLiteral("su fecha")});
                                 }));
        QVERIFY(!corrio);
        QCOMPARE(FotoPrincipal(tablas), antes);
    }

    // The flag-selected preview keeps the rows it read while they were flagged.
    void vistaPreviaConIndicador() {
        CarpetaPrueba c;
        // A minimal debit-note template written into the program folder, showing code and amount.
        QFile f(Sesion.RutaPrograma + QStringLiteral("/repnotadebito.rpt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kPlantillaNotas);
        f.close();
        AgregarNotaDebito({.monto = 10});
        // Two notes exist, but the formula picks flagged rows and only n is flagged, so the run
        // reads one row.
        const int n = AgregarNotaDebito({.monto = 2500.5});
        ReportesGrabados g;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        ControlReporte* control = anillo.VistaPreviaConIndicador(
            {QStringLiteral("repnotadebito.rpt"), QStringLiteral("Nota de Débito"), QStringLiteral("{NotaDébitoVenta.Indicador}=true")},
            Indicador::NotaDebito, n, 100, 300);
        QCOMPARE(g.corridas.size(), 1);
        QCOMPARE(g.Ultima().filas, 1);
        QCOMPARE(g.Ultima().accion, 7);
        // The job keeps n's row after the flags are cleared.
        QCOMPARE(control->Trabajo()->datos.filas.Valor(0, QStringLiteral("Código")).toInt(), n);
        // "#,##0.00" prints 2500.5 as 2.500,50.
        QVERIFY(g.Ultima().textos.contains(QStringLiteral("2.500,50")));
        // No note is left flagged once the preview has read its rows.
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM NotaDébitoVenta WHERE Indicador <> 0")).toInt(), 0);
    }
};

QTEST_MAIN(PruebaPreparoDocumentos)
#include "test_preparodocumentos.moc"
