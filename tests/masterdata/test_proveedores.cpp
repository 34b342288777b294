/*
 * Tests the supplier master data: duplicate detection, copying a supplier into service suppliers
 * or clients, the supplier window's buttons and widget states, deletion guards, and searching.
 * Every test body opens a CarpetaPrueba, seeds rows through the Agregar* helpers and direct SQL on
 * the principal connection, then either calls the copy and check functions directly or drives
 * frmProveedores with QTest clicks and keys. MensajesGuionados and MensajesDurante script the
 * answers to questions and record every question and message shown, and BuscadorGuionado scripts
 * the choices of the pick dialogs. Results are read back from the tables with Valor, Fila and
 * Cuenta, or from the window's boxes.
 */
#include "platform/sqlite/BaseDatos.h"
#include "core/EditorRegistros.h"
#include "core/Sesion.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Clientes.h"
#include "masterdata/Proveedores.h"
#include "masterdata/frmProveedores.h"
#include "platform/controles/ControlDatos.h"
#include "support/Apoyo.h"
#include "support/BuscadorGuionado.h"
#include "support/MensajesDurante.h"
#include "support/Semillas.h"
#include "support/ValoresRaros.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Every helper below reads and writes through the principal connection; only the ticket row in
// eliminarReferido goes through BD::Modulo.
QSqlDatabase Principal() { return Conexion(BD::Principal); }

// Counts every row of a table, with no filter.
int Cuenta(const char* tabla) {
    // The name is double-quoted as an SQL identifier so that names with accents or mixed case are
    // taken literally.
    return Valor(Principal(), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromUtf8(tabla))).toInt();
}

// The window is activated before it is returned, and the unique_ptr destroys it when the test
// ends.
std::unique_ptr<frmProveedores> Abro() {
    auto w = std::make_unique<frmProveedores>();
    w->Activar();
    return w;
}

// Returns the names in the list in display order by reading column 0 of each row of DBList1's
// model; used to see what a filter left.
QStringList Lista(const frmProveedores& w) {
    QStringList r;
    for (int f = 0; f < w.DBList1->model()->rowCount(); ++f) r << w.DBList1->model()->index(f, 0).data().toString();
    return r;
}

// Filtering runs on Return, so the text is typed and Return is pressed; setting the text alone is
// not relied on.
void Filtro(frmProveedores& w, const QString& texto) {
    w.BuscarPalabra->setText(texto);
    QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
}

// Code search, triggered the same way as Filtro: text in Buscar, then Return.
void Busco(frmProveedores& w, const QString& codigo) {
    w.Buscar->setText(codigo);
    QTest::keyClick(w.Buscar, Qt::Key_Return);
}

// True when the widgets match browsing (navegando true) or editing (false). Browsing means: not
// editing, cmdUpdate disabled, list and both search boxes enabled, and combo, options and boxes 1
// and 15 disabled. Editing is the exact inverse of each of those.
bool EstadoNavegacion(const frmProveedores& w, bool navegando) {
    // Editando() must differ from navegando: when browsing, the editor is not editing and Update
    // is off.
    bool bien = w.Edicion.Editando() != navegando && w.cmdUpdate->isEnabled() != navegando;
    for (const QWidget* c : std::initializer_list<const QWidget*>{w.DBList1, w.BuscarPalabra, w.Buscar})
        bien = bien && c->isEnabled() == navegando;
    for (const QWidget* c : std::initializer_list<const QWidget*>{w.Combo1, w.Option1, w.Option2, w.Option3, w.Option4,
                                                                   w.txtFields[1], w.txtFields[15]})
        bien = bien && c->isEnabled() != navegando;
    // These three hold in both states: box 0 is never editable, and both copy buttons stay
    // enabled.
    return bien && !w.txtFields[0]->isEnabled() && w.Command1->isEnabled() && w.Command2->isEnabled();
}

// Returns the new supplier's Código. The NIT is written afterwards with an UPDATE keyed on that
// Código.
int NuevoProveedor(const QString& nombre, const QString& rif, const QString& nit, const QString& cod) {
    const int p = AgregarProveedor({.nombre = nombre, .rif = rif, .codProv = cod});
    Ejecutar(Principal(), QStringLiteral("UPDATE Proveedores SET Nit = ? WHERE Código = ?"), {nit, p});
    return p;
}

}  // namespace

class PruebaProveedores : public QObject {
    Q_OBJECT
private slots:
    // Each row is a candidate supplier and the message DuplicadoProveedor must return, where an
    // empty message means no clash. It is checked against INSUMOS ÑANDÚ / J-1 / N-1 / P01 and a
    // second supplier whose RIF, NIT and code are all "-".
    void duplicados_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("rif");
        QTest::addColumn<QString>("nit");
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("mensaje");
        // Lower case, including ñ and ú, still matches the stored upper-case name.
        QTest::newRow("nombre en otra letra") << "insumos ñandú" << "J-9" << "-" << "" << kProveedorRepetido.nombre;
        QTest::newRow("rif") << "NUEVO" << "j-1" << "-" << "" << kProveedorRepetido.rif;
        QTest::newRow("nit") << "NUEVO" << "-" << "n-1" << "" << kProveedorRepetido.nit;
        QTest::newRow("código") << "NUEVO" << "-" << "" << "p01" << kProveedorRepetido.codigo;
        // A "-" or empty RIF, NIT or code matches nothing, not even OTRO's "-" in the same fields.
        QTest::newRow("guiones y vacíos no cuentan") << "NUEVO" << "-" << "" << "-" << QString();
        QTest::newRow("sin choque") << "NUEVO" << "J-2" << "N-2" << "P02" << QString();
        // Blanks at the ends and a tab plus blank between the words still match "INSUMOS ÑANDÚ",
        // so runs of white space count as one space.
        QTest::newRow("nombre con blancos y tabulador") << " insumos\t ñandú  " << "J-9" << "-" << "" << kProveedorRepetido.nombre;
        // The RIF is trimmed before comparing: " J-1 " clashes with J-1.
        QTest::newRow("rif con blanco delante") << "NUEVO" << " J-1 " << "-" << "" << kProveedorRepetido.rif;
    }
    void duplicados() {
        QFETCH(QString, nombre);
        QFETCH(QString, rif);
        QFETCH(QString, nit);
        QFETCH(QString, cod);
        QFETCH(QString, mensaje);
        CarpetaPrueba carpeta;
        NuevoProveedor(QStringLiteral("INSUMOS ÑANDÚ"), QStringLiteral("J-1"), QStringLiteral("N-1"), QStringLiteral("P01"));
        // A supplier with "-" in every field, to show placeholders never clash.
        NuevoProveedor(QStringLiteral("OTRO"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"));
        QCOMPARE(DuplicadoProveedor({nombre, rif, nit, cod}), mensaje);
    }

    // The copy of a stored supplier: once per name in the target, with its fields.
    void copia() {
        CarpetaPrueba carpeta;
        const int p = NuevoProveedor(QStringLiteral("GRANOS DEL SUR"), QStringLiteral("J-5"), QStringLiteral("N-5"),
                                     QStringLiteral("GS1"));
        // Contacto is set to NULL so the check below can tell whether NULL survives the copy or
        // turns into an empty text.
        Ejecutar(Principal(), QStringLiteral("UPDATE Proveedores SET Teléfono = 'T', Dirección = 'D', Email = 'E', Contacto = NULL, "
                                             "Indicador = 1, TipoContribuyente = 3, JurídicoNatural = 1, "
                                             "DomiciliadoResidente = 1 WHERE Código = ?"),
                 {p});
        // The second copy into the same table finds the name already there and writes nothing, so
        // the count stays 1.
        QCOMPARE(CopioProveedor(p, DestinoCopia::ProveedoresServicios, LeoProveedorCopia(p)), ResultadoCopia::Copiado);
        QCOMPARE(CopioProveedor(p, DestinoCopia::ProveedoresServicios, LeoProveedorCopia(p)), ResultadoCopia::YaExiste);
        QCOMPARE(Cuenta("ProveedoresServicios"), 1);
        const auto s = Fila(Principal(), QStringLiteral("SELECT Nombre, RIF, Nit, Teléfono, Dirección, Indicador, Email, Contacto, "
                                                        "COD_PROV, TipoContribuyente, JurídicoNatural, DomiciliadoResidente "
                                                        "FROM ProveedoresServicios"));
        QVERIFY(s);
        const QVariantList esperado{"GRANOS DEL SUR", "J-5", "N-5", "T", "D", 1, "E", QVariant(), "GS1", 3, 1, 1};
        // Compared as text, where a NULL reads as an empty string; that is why index 7 is also
        // checked for NULL just below.
        for (int i = 0; i < esperado.size(); ++i) QCOMPARE(s->value(i).toString(), esperado[i].toString());
        QVERIFY(s->value(7).isNull());
        // Into the clients: the code becomes COD_CLI, with the payment form,
        // seller and zone given; a client of the same name stops it.
        QCOMPARE(CopioProveedor(p, DestinoCopia::Clientes, LeoProveedorCopia(p), {1, 1, 1}), ResultadoCopia::Copiado);
        const auto c = Fila(Principal(), QStringLiteral("SELECT COD_CLI, TipoPago, Vendedor, PrecioPorDefecto, Zona FROM Clientes "
                                                        "WHERE Nombre = 'GRANOS DEL SUR'"));
        QVERIFY(c);
        QCOMPARE(c->value(0).toString(), QStringLiteral("GS1"));
        QCOMPARE(c->value(1).toInt(), 1);
        QCOMPARE(c->value(2).toInt(), 1);
        // PrecioPorDefecto is not taken from the supplier and stays NULL.
        QVERIFY(c->value(3).isNull());
        QCOMPARE(c->value(4).toInt(), 1);
        // Lower-case "ya cliente" against client "YA CLIENTE" with another RIF: the name check
        // ignores letter case, and the RIF difference does not let the copy through.
        const int q = NuevoProveedor(QStringLiteral("ya cliente"), QString(), QStringLiteral("-"), QStringLiteral("-"));
        AgregarCliente({.nombre = QStringLiteral("YA CLIENTE"), .rif = QStringLiteral("OTRO RIF")});
        QCOMPARE(CopioProveedor(q, DestinoCopia::Clientes, LeoProveedorCopia(q), {1, 1, 1}), ResultadoCopia::YaExiste);
        // Código 9999 was never stored, so there is no source row and the result is SinOrigen.
        QCOMPARE(CopioProveedor(9999, DestinoCopia::Clientes, LeoProveedorCopia(9999), {1, 1, 1}), ResultadoCopia::SinOrigen);
        // Two clients: GRANOS DEL SUR from the copy and YA CLIENTE added directly; neither refused
        // copy wrote a row.
        QCOMPARE(Cuenta("Clientes"), 2);
    }

    // Another station changes the supplier between the read the window
    // showed and the copy: the copy refuses naming the supplier and what
    // changed, and no table changes; a supplier gone copies nothing.
    void copiaComparada_data() {
        // Columns: target table, SQL another station runs first (%1 is the Código), expected start
        // of the refusal text, and the result when there is no refusal.
        QTest::addColumn<int>("destino");
        QTest::addColumn<QString>("otra");      // %1: the supplier
        QTest::addColumn<QString>("rechazo");   // empty: no refusal
        // In refusal rows the result is 0 and is never read, because the test returns after the
        // catch.
        QTest::addColumn<int>("resultado");
        const int servicios = int(DestinoCopia::ProveedoresServicios), clientes = int(DestinoCopia::Clientes);
        const int copiado = int(ResultadoCopia::Copiado), sinOrigen = int(ResultadoCopia::SinOrigen);
        // %1 is filled with the Código when comparing; "(GRANOS)" is the supplier's name as shown
        // in the window.
        const QString mensajeCambio = QStringLiteral("El proveedor %1 (GRANOS) fue modificado desde otra estación: cambió ");
        QTest::newRow("servicios, sin cambio") << servicios << "" << "" << copiado;
        QTest::newRow("servicios, teléfono") << servicios << "UPDATE Proveedores SET Teléfono = 'OTRO' WHERE Código = %1"
                                             << mensajeCambio + "su teléfono (ahora OTRO)" << 0;
        // A supplier deleted by another station is no refusal: the copy reports SinOrigen and
        // writes nothing.
        QTest::newRow("servicios, eliminado") << servicios << "DELETE FROM Proveedores WHERE Código = %1" << "" << sinOrigen;
        QTest::newRow("clientes, sin cambio") << clientes << "" << "" << copiado;
        // The name is set to the value it already has, so only the RIF is named as changed in the
        // message.
        QTest::newRow("clientes, rif y nombre") << clientes
                                                << "UPDATE Proveedores SET RIF = 'J-77', Nombre = 'GRANOS' WHERE Código = %1"
                                                << mensajeCambio + "su RIF (ahora J-77)" << 0;
    }
    void copiaComparada() {
        QFETCH(int, destino);
        QFETCH(QString, otra);
        QFETCH(QString, rechazo);
        QFETCH(int, resultado);
        CarpetaPrueba carpeta;
        const int p = NuevoProveedor(QStringLiteral("GRANOS"), QStringLiteral("J-5"), QStringLiteral("-"), QStringLiteral("G1"));
        // The read the window would have shown, taken before the other station's change.
        const QVariantMap mostrado = LeoProveedorCopia(p);
        if (!otra.isEmpty()) OtraEstacion(Sesion.RutaBDPrincipal, {otra.arg(p)});
        const QStringList tablas{"Proveedores", "ProveedoresServicios", "Clientes"};
        // A snapshot of all three tables, compared after a refusal to prove nothing was written,
        // not even into Proveedores.
        const QStringList antes = FotoPrincipal(tablas);
        if (!rechazo.isEmpty()) {
            try {
                CopioProveedor(p, DestinoCopia(destino), mostrado, {1, 1, 1});
                // Reaching this line means no ErrorBD was thrown, which fails the row.
                QFAIL("la copia no se rechazó");
            } catch (const ErrorBD& e) {
                // startsWith, so only the expected prefix of the description must match, e.g. "...
                // cambió su RIF (ahora J-77)".
                QVERIFY2(e.Descripcion().startsWith(rechazo.arg(p)), qPrintable(e.Descripcion()));
            }
            QCOMPARE(FotoPrincipal(tablas), antes);
            return;
        }
        QCOMPARE(int(CopioProveedor(p, DestinoCopia(destino), mostrado, {1, 1, 1})), resultado);
        const char* tabla = destino == int(DestinoCopia::Clientes) ? "Clientes" : "ProveedoresServicios";
        // One row after a Copiado; none after SinOrigen, as in the deleted row.
        QCOMPARE(Cuenta(tabla), resultado == int(ResultadoCopia::Copiado) ? 1 : 0);
    }

    // The window: a change by another station while the copy's question is
    // open is refused with its message, and the copy asked again writes.
    void copiaComparadaEnLaVentana() {
        CarpetaPrueba carpeta;
        MensajesDurante mensajes;
        const int p = NuevoProveedor(QStringLiteral("GRANOS"), QStringLiteral("J-5"), QStringLiteral("-"), QStringLiteral("G1"));
        auto w = Abro();
        // Runs while the copy's question is on screen, so the change lands after the window read
        // the supplier and before the write.
        mensajes.durante = [p] {
            OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Proveedores SET Teléfono = 'OTRO' WHERE Código = %1").arg(p)});
        };
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // Exactly one message, the refusal; the count below shows nothing was copied.
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY2(mensajes.mensajes[0].contains(
                     QStringLiteral("El proveedor %1 (GRANOS) fue modificado desde otra estación: cambió su teléfono").arg(p)),
                 qPrintable(mensajes.mensajes[0]));
        QCOMPARE(Cuenta("ProveedoresServicios"), 0);
        // The list read again shows the supplier as stored now; the copy then writes it.
        Filtro(*w, QStringLiteral("GRANOS"));
        mensajes.Limpiar();
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // No message this time, and the copied phone is the other station's value.
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT Teléfono FROM ProveedoresServicios")).toString(), QStringLiteral("OTRO"));
    }

    // A failed copy leaves no row behind.
    void copiaFallida() {
        CarpetaPrueba carpeta;
        const int p = AgregarProveedor();
        // Makes writes into Clientes fail on the principal database.
        InyectarFalla(Sesion.RutaBDPrincipal, QStringLiteral("Clientes"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CopioProveedor(p, DestinoCopia::Clientes, LeoProveedorCopia(p), {1, 1, 1}));
        // The thrown copy left no partial client row behind.
        QCOMPARE(Cuenta("Clientes"), 0);
    }

    // The two buttons of the window: their guards and questions.
    void botonesDeCopia_data() {
        // boton 1 is Command1 (replicate into ProveedoresServicios) and 2 is Command2 (make a
        // client); pregunta says whether the question is asked, which, with Yes, also means a row
        // is written.
        QTest::addColumn<QString>("rif");
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("pregunta");
        // Replicating with an empty RIF asks nothing, shows no message and writes nothing; a "-"
        // RIF is enough.
        QTest::newRow("replicar sin rif") << "" << 1 << false;
        QTest::newRow("replicar con guión") << "-" << 1 << true;
        // Making a client does not need a RIF.
        QTest::newRow("es cliente sin rif") << "" << 2 << true;
    }
    void botonesDeCopia() {
        QFETCH(QString, rif);
        QFETCH(int, boton);
        QFETCH(bool, pregunta);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        NuevoProveedor(QStringLiteral("A"), rif, QStringLiteral("-"), QStringLiteral("-"));
        AgregarProveedor({.nombre = QStringLiteral("B")});
        auto w = Abro();
        // Answers the three pick dialogs of a client copy: payment form, seller and zone.
        BuscadorGuionado picks({1, 1, 1});
        mensajes.Responder({vbYes});
        QTest::mouseClick(boton == 1 ? w->Command1 : w->Command2, Qt::LeftButton);
        QCOMPARE(mensajes.preguntas,
                 pregunta ? QStringList{boton == 1 ? kPreguntaReplicar : kPreguntaEsCliente} : QStringList());
        // No message in any row, even in the one refused silently.
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(Cuenta(boton == 1 ? "ProveedoresServicios" : "Clientes"), pregunta ? 1 : 0);
        // The window shows the same supplier, list and state.
        QCOMPARE(w->Texto(1), QStringLiteral("A"));
        // The list keeps both suppliers, and the window stays on A in browse state.
        QCOMPARE(Lista(*w), (QStringList{"A", "B"}));
        QVERIFY(EstadoNavegacion(*w, true));
        // No: nothing written.
        mensajes.guion.clear();
        mensajes.Responder({vbNo});
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        // No writes nothing: Clientes keeps just the row from the first click when boton is 2, and
        // stays empty otherwise.
        QCOMPARE(Cuenta("Clientes"), boton == 2 ? 1 : 0);
        // A list filtered down to nothing: neither button acts.
        Filtro(*w, QStringLiteral("zzz"));
        mensajes.Limpiar();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        // With nothing selected, neither button asks anything.
        QCOMPARE(mensajes.preguntas, QStringList());
    }

    // "es Cliente" applies the client window's rules for a new client: a RIF,
    // NIT or code another client has is refused with that window's message
    // before anything is asked; the payment form, seller and zone are asked
    // in the pick dialog, and a pick left empty writes nothing.
    void esClienteReglas_data() {
        QTest::addColumn<QString>("rif");
        QTest::addColumn<QString>("nit");
        QTest::addColumn<QString>("cod");
        // Each entry answers one pick dialog in order (payment form, seller, zone), and 0 leaves
        // that pick empty; titulos is how many dialogs were opened.
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("titulos");
        QTest::addColumn<bool>("copiado");
        const QList<int> tres{1, 2, 1};
        // "j-100" clashes with client J-100: the client's checks also ignore letter case.
        QTest::newRow("rif de otro cliente") << "j-100" << "-" << "P9" << tres << kClienteRepetido.rif << 0 << false;
        QTest::newRow("nit de otro cliente") << "J-9" << "n-100" << "P9" << tres << kClienteRepetido.nit << 0 << false;
        // "c100" clashes with COD_CLI C100.
        QTest::newRow("código de otro cliente") << "J-9" << "-" << "c100" << tres << kClienteRepetido.codigo << 0 << false;
        QTest::newRow("sin forma de pago") << "J-9" << "-" << "P9" << QList<int>{0} << QString() << 1 << false;
        // {1, 0}: the seller is left empty, so two dialogs opened, the zone was never asked, and
        // nothing was written.
        QTest::newRow("sin vendedor") << "J-9" << "-" << "P9" << QList<int>{1, 0} << QString() << 2 << false;
        QTest::newRow("sin zona") << "J-9" << "-" << "P9" << QList<int>{1, 2, 0} << QString() << 3 << false;
        QTest::newRow("completo") << "J-9" << "-" << "P9" << tres << QString() << 3 << true;
        // "-" in RIF, NIT and code clashes with nothing, so the copy writes.
        QTest::newRow("rif y código vacíos") << "-" << "-" << "-" << tres << QString() << 3 << true;
    }
    void esClienteReglas() {
        QFETCH(QString, rif);
        QFETCH(QString, nit);
        QFETCH(QString, cod);
        QFETCH(QList<int>, picks);
        QFETCH(QString, mensaje);
        QFETCH(int, titulos);
        QFETCH(bool, copiado);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarVendedor(QStringLiteral("JUAN"));
        const int cliente = AgregarCliente({.nombre = QStringLiteral("CLIENTE"), .rif = QStringLiteral("J-100"),
                                            .codCli = QStringLiteral("C100")});
        // Gives the existing client the NIT that the "nit" row clashes with.
        Ejecutar(Principal(), QStringLiteral("UPDATE Clientes SET Nit = 'N-100' WHERE Código = ?"), {cliente});
        NuevoProveedor(QStringLiteral("GRANOS"), rif, nit, cod);
        auto w = Abro();
        BuscadorGuionado buscador(std::deque<int>(picks.begin(), picks.end()));
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        // The question is asked in every row; a clash is reported after it but before any pick
        // dialog opens, which is why titulos is 0 in those rows.
        QCOMPARE(mensajes.preguntas, QStringList{kPreguntaEsCliente});
        QCOMPARE(mensajes.mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        // The first titulos of the three titles, in the order the dialogs open.
        QCOMPARE(buscador.titulos, (QStringList{QStringLiteral("Buscando Forma de Pago..."), QStringLiteral("Buscando Vendedor..."),
                                                QStringLiteral("Buscando Zona...")}
                                        .mid(0, titulos)));
        // Two means the existing CLIENTE plus GRANOS.
        QCOMPARE(Cuenta("Clientes"), copiado ? 2 : 1);
        if (copiado) {
            const auto c = Fila(Principal(), QStringLiteral("SELECT TipoPago, Vendedor, Zona FROM Clientes WHERE Nombre = 'GRANOS'"));
            QVERIFY(c);
            QCOMPARE(c->value(0).toInt(), 1);
            // The seller pick 2 from the data row is what was stored.
            QCOMPARE(c->value(1).toInt(), 2);
            QCOMPARE(c->value(2).toInt(), 1);
        }
        // Every row, copied or not, leaves the window browsing.
        QVERIFY(EstadoNavegacion(*w, true));
    }

    // A client stored by another station between the picks and the write
    // with the same RIF stops the copy, which names it; a seller disabled
    // meanwhile likewise.
    void esClienteReComprueba() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int p = NuevoProveedor(QStringLiteral("GRANOS"), QStringLiteral("J-9"), QStringLiteral("-"), QStringLiteral("P9"));
        const int v = AgregarVendedor(QStringLiteral("JUAN"));
        QString rechazo;
        // This Copiado leaves no client row: at the end Clientes holds only OTRO.
        QCOMPARE(PruebaCopiaCliente(p, &rechazo), ResultadoCopia::Copiado);
        Ejecutar(Principal(), QStringLiteral("UPDATE Vendedor SET Inhabilitado = 1 WHERE Código = ?"), {v});
        // The seller passed is the one just disabled, so the copy is refused and its reason comes
        // back through rechazo.
        QCOMPARE(CopioProveedor(p, DestinoCopia::Clientes, LeoProveedorCopia(p), {1, v, 1}, &rechazo), ResultadoCopia::Rechazado);
        QCOMPARE(rechazo, kClienteIncompleto);
        // A client with the supplier's RIF, J-9, added after the earlier checks.
        AgregarCliente({.nombre = QStringLiteral("OTRO"), .rif = QStringLiteral("J-9")});
        // The RIF clash is found at copy time and refused with the client window's RIF message.
        QCOMPARE(CopioProveedor(p, DestinoCopia::Clientes, LeoProveedorCopia(p), {1, 1, 1}, &rechazo), ResultadoCopia::Rechazado);
        QCOMPARE(rechazo, kClienteRepetido.rif);
        // The only client is OTRO; neither refused copy wrote.
        QCOMPARE(Cuenta("Clientes"), 1);
    }

    // During an edit: nothing from a new supplier; the stored row of a modified one.
    void copiaEnEdicion() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarProveedor({.nombre = QStringLiteral("ALMACEN")});
        auto w = Abro();
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        w->FijoTexto(1, QStringLiteral("NUEVO"));
        w->FijoTexto(2, QStringLiteral("J-1"));
        // A supplier being added is not stored yet, so Command2 asks nothing.
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(mensajes.preguntas, QStringList());
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        // Modifying the stored ALMACEN, with its name changed in the box but not saved.
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        w->FijoTexto(1, QStringLiteral("EDITADO"));
        BuscadorGuionado picks({1, 1, 1});
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        // The client takes the stored name ALMACEN, not the unsaved EDITADO.
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT Nombre FROM Clientes")).toString(), QStringLiteral("ALMACEN"));
        // The pending edit goes on undisturbed.
        QVERIFY(EstadoNavegacion(*w, false));
        QCOMPARE(w->Texto(1), QStringLiteral("EDITADO"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT Nombre FROM Proveedores")).toString(), QStringLiteral("EDITADO"));
    }

    void primerProveedor() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        auto w = Abro();
        // With no supplier there is nothing to modify, and tab 1 is hidden.
        QVERIFY(!w->CmdModificar->isEnabled());
        QVERIFY(!w->SSTab1->isTabVisible(1));
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        // Deleting from an empty table only shows kSinRegistros.
        QCOMPARE(mensajes.mensajes, QStringList{kSinRegistros});
        mensajes.Limpiar();
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        QVERIFY(EstadoNavegacion(*w, false));
        // Add-mode defaults: "No especificado", Option2, and neither Option3 nor Option4; saved
        // below as 0 in TipoContribuyente, JurídicoNatural and DomiciliadoResidente.
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("No especificado"));
        QVERIFY(w->Option2->isChecked());
        QCOMPARE(w->Option3->text(), QStringLiteral("Domiciliado"));
        QVERIFY(!w->Option3->isChecked() && !w->Option4->isChecked());
        w->FijoTexto(1, QStringLiteral("d'oro"));
        // Two blanks in box 11, checked below to survive as typed.
        w->FijoTexto(11, QStringLiteral("  "));
        // No RIF: refused by the editor, with the fillings in the boxes.
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        // Refused for the missing RIF, yet the boxes already got their fillings: the apostrophe
        // turned into a backtick, and box 9 got "-".
        QCOMPARE(mensajes.mensajes, QStringList{kIndiqueCampos});
        QCOMPARE(w->Texto(1), QStringLiteral("d`oro"));
        QCOMPARE(w->Texto(9), QStringLiteral("-"));
        QVERIFY(EstadoNavegacion(*w, false));
        w->FijoTexto(2, QStringLiteral("j-1"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QVERIFY(EstadoNavegacion(*w, true));
        // The list now shows the saved name, with the backtick.
        QCOMPARE(w->DBList1->Text(), QStringLiteral("d`oro"));
        const auto f = Fila(Principal(), QStringLiteral("SELECT CampoAux01, CampoAux03, CampoAux05, NombreReal, CuentaContable, "
                                                        "JurídicoNatural, DomiciliadoResidente, TipoContribuyente, RIF "
                                                        "FROM Proveedores"));
        QVERIFY(f);
        // Empty text columns were stored as "-", while CuentaContable stays NULL.
        QCOMPARE(f->value(0).toString(), QStringLiteral("-"));
        QCOMPARE(f->value(1).toString(), QStringLiteral("  "));  // blanks are not empty
        QCOMPARE(f->value(2).toString(), QStringLiteral("-"));
        QCOMPARE(f->value(3).toString(), QStringLiteral("-"));
        QVERIFY(f->value(4).isNull());
        QCOMPARE(f->value(5).toInt(), 0);
        QCOMPARE(f->value(6).toInt(), 0);
        QCOMPARE(f->value(7).toInt(), 0);
        QCOMPARE(f->value(8).toString(), QStringLiteral("j-1"));  // stored as typed
    }

    // A stored value a box cannot show as stored in a box of every kind the
    // window has (line, multi-line, pick, options): the clerk changes only
    // the phone and saves; every other column keeps each of its bytes.
    void cajasIntactas_data() { FilasValoresRaros(); }
    void cajasIntactas() {
        QFETCH(ValorRaro, valor);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarProveedor({.nombre = QStringLiteral("ALFA"), .codProv = QStringLiteral("A1")});
        const int codigo = Valor(Principal(), QStringLiteral("SELECT Código FROM Proveedores WHERE Nombre = 'ALFA'")).toInt();
        // Writes the odd value into text, multi-line, combo and option columns of the supplier
        // ALFA.
        GuardoRaro(Principal(), QStringLiteral("Proveedores"), codigo,
                   {QStringLiteral("Email"), QStringLiteral("Contacto"), QStringLiteral("CampoAux01"), QStringLiteral("NombreReal"),
                    QStringLiteral("CuentaContable"), QStringLiteral("Dirección"), QStringLiteral("TipoContribuyente"),
                    QStringLiteral("JurídicoNatural"), QStringLiteral("DomiciliadoResidente")},
                   valor);
        // A snapshot of the row that leaves out Teléfono, the only column the edit below changes.
        const QStringList antes = FotoFila(Principal(), QStringLiteral("Proveedores"), codigo, {QStringLiteral("Teléfono")});
        auto w = Abro();
        w->show();
        // Lower-case "a1" finds the code A1.
        Busco(*w, QStringLiteral("a1"));
        QCOMPARE(w->Texto(1), QStringLiteral("ALFA"));
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        // Box 4 is the phone box.
        auto* telefono = qobject_cast<QLineEdit*>(w->txtFields[4]);
        // Selecting everything first makes the typed digits replace the old phone.
        telefono->selectAll();
        QTest::keyClicks(telefono, QStringLiteral("0212-1234567"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT Teléfono FROM Proveedores WHERE Código = ?"), {codigo}).toString(),
                 QStringLiteral("0212-1234567"));
        // Every other column still holds exactly what GuardoRaro wrote.
        QCOMPARE(FotoFila(Principal(), QStringLiteral("Proveedores"), codigo, {QStringLiteral("Teléfono")}), antes);
    }

    void nuevoRepetidoYModificacion() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarProveedor({.nombre = QStringLiteral("ALFA"), .codProv = QStringLiteral("A1")});
        AgregarProveedor({.nombre = QStringLiteral("BETA"), .rif = QStringLiteral("J-2"), .codProv = QStringLiteral("B1")});
        auto w = Abro();
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        // Blanks and a tab around lower-case "alfa" still clash with ALFA.
        w->FijoTexto(1, QStringLiteral("  alfa\t"));
        w->FijoTexto(2, QStringLiteral("-"));
        w->Option1->setChecked(true);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{kProveedorRepetido.nombre});
        // The refusal comes after the name box was trimmed to "alfa".
        QCOMPARE(w->Texto(1), QStringLiteral("alfa"));
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        QVERIFY(EstadoNavegacion(*w, true));
        // A modification may take another supplier's name and code.
        Busco(*w, QStringLiteral("b1"));
        QCOMPARE(w->Texto(1), QStringLiteral("BETA"));
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        w->FijoTexto(1, QStringLiteral("ALFA"));
        w->FijoTexto(8, QStringLiteral("A1"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        // The single message is the earlier refusal: this save asked nothing and took ALFA's name
        // and code.
        QCOMPARE(mensajes.mensajes.size(), 1);
        // Two suppliers now share the code A1.
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT count(*) FROM Proveedores WHERE COD_PROV = 'A1'")).toInt(), 2);
    }

    // A supplier that a purchase, a reception or a scale ticket names stays,
    // with the message naming the use; an unused one is deleted as usual.
    void eliminarReferido_data() {
        // The kind of row that names the supplier, and the message the deletion must show.
        QTest::addColumn<QString>("uso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("compra") << "compra" << kProveedorConCompras;
        QTest::newRow("recepción") << "recepción" << kProveedorConRecepciones;
        // A voided reception still blocks the deletion.
        QTest::newRow("recepción anulada") << "recepción anulada" << kProveedorConRecepciones;
        QTest::newRow("ticket") << "ticket" << kProveedorConTickets;
    }
    void eliminarReferido() {
        QFETCH(QString, uso);
        QFETCH(QString, mensaje);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarProveedor({.nombre = QStringLiteral("A")});
        AgregarProveedor({.nombre = QStringLiteral("B")});
        AgregarProveedor({.nombre = QStringLiteral("C")});
        if (uso == QLatin1String("compra"))
            Ejecutar(Principal(), QStringLiteral("INSERT INTO Compras (Proveedor) VALUES (?)"), {a});
        else if (uso.startsWith(QStringLiteral("recepción")))
            AgregarRecepcion({.proveedor = a, .anulado = uso.endsWith(QLatin1String("anulada"))});
        else
            Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO TicketRomana (Proveedor) VALUES (?)"), {a});
        // ReferenciaProveedor gives the same message the window shows.
        QCOMPARE(ReferenciaProveedor(a), mensaje);
        auto w = Abro();
        // Two Yes answers are scripted, but the blocked deletion must ask nothing.
        mensajes.Responder({vbYes, vbYes});
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{mensaje});
        QCOMPARE(mensajes.preguntas, QStringList());
        // All three suppliers remain after the blocked deletion.
        QCOMPARE(Cuenta("Proveedores"), 3);
        w->DBList1->SetText(QStringLiteral("C"));
        // Setting the list text and calling the click handler moves the window to C.
        w->DBList1_Click();
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(mensajes.preguntas, QStringList{kPreguntaEliminar});
        // C, which nothing names, is asked about and deleted.
        QCOMPARE(Cuenta("Proveedores"), 2);
    }

    void refrescoYBusquedas() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarProveedor({.nombre = QStringLiteral("A JURIDICA"), .rif = QStringLiteral("J-31"),
                                        .codProv = QStringLiteral("X")});
        const int b = AgregarProveedor({.nombre = QStringLiteral("B NATURAL"), .codProv = QStringLiteral("X")});
        // A: DomiciliadoResidente 1 and TipoContribuyente 2.
        Ejecutar(Principal(), QStringLiteral("UPDATE Proveedores SET DomiciliadoResidente = 1, TipoContribuyente = 2 WHERE Código = ?"),
                 {a});
        // B: JurídicoNatural 1, DomiciliadoResidente 0, no contributor type, and an address
        // without an accent.
        Ejecutar(Principal(), QStringLiteral("UPDATE Proveedores SET JurídicoNatural = 1, DomiciliadoResidente = 0, "
                                             "TipoContribuyente = NULL, Dirección = 'AV. BOLIVAR' WHERE Código = ?"),
                 {b});
        auto w = Abro();
        // The window opens on A: JurídicoNatural 0 shows as Option2, DomiciliadoResidente 1 as
        // Option3, and type 2 as "Formal".
        QVERIFY(w->Option2->isChecked());
        QVERIFY(w->Option3->isChecked());
        QCOMPARE(w->Option3->text(), QStringLiteral("Domiciliado"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Formal"));
        w->DBList1->SetText(QStringLiteral("B NATURAL"));
        w->DBList1_Click();
        // For B, JurídicoNatural 1 shows as Option1 and DomiciliadoResidente 0 as Option4.
        QVERIFY(w->Option1->isChecked());
        QVERIFY(w->Option4->isChecked());
        QCOMPARE(w->Option4->text(), QStringLiteral("No Residente"));
        // An empty contributor type selects none: the earlier supplier's is not shown as this one's.
        QCOMPARE(w->Combo1->currentIndex(), -1);
        // Two suppliers with one code: the first by name.
        Busco(*w, QStringLiteral("x"));
        QCOMPARE(w->Texto(1), QStringLiteral("A JURIDICA"));
        // A part of a RIF or an address finds its supplier.
        Filtro(*w, QStringLiteral("-31"));
        // A part of the RIF leaves only A.
        QCOMPARE(Lista(*w), QStringList{"A JURIDICA"});
        // Accents are ignored as letter case is: "bolívar" finds "BOLIVAR".
        Filtro(*w, QStringLiteral("bolívar"));
        QCOMPARE(Lista(*w), QStringList{"B NATURAL"});
        Filtro(*w, QStringLiteral("bolivar"));
        QCOMPARE(Lista(*w), QStringList{"B NATURAL"});
        // Code search does not look at the RIF, so "J-31" finds nothing and shows kNoEncontrado.
        Busco(*w, QStringLiteral("J-31"));
        QCOMPARE(mensajes.mensajes, QStringList{kNoEncontrado});
    }
};

// Builds the application object and runs every private slot; the moc include below is needed
// because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(PruebaProveedores)
#include "test_proveedores.moc"
