/*
 * Tests the client master window frmClientes and the client checks DuplicadoCliente and
 * ReferenciaCliente, each test on its own database set up by CarpetaPrueba. A test seeds rows with
 * the support helpers (AgregarCliente, AgregarPedido, Ejecutar), often pins the clock with
 * RelojFijo and captures dialogs with MensajesGuionados. It then drives the window with clicks and
 * keys and checks both the controls and the stored columns, read back through Valor. The helpers
 * in the anonymous namespace wrap the common moves: opening the window, reading its list, typing
 * in the finder or filter, and checking every control's browse or edit state. Data-driven tests
 * pair a *_data table with a body that fetches its columns by name, so the column names and the
 * QFETCH names must match.
 */
#include "platform/sqlite/BaseDatos.h"
#include "core/EditorRegistros.h"
#include "core/Sesion.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/Clientes.h"
#include "masterdata/frmClientes.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/Semillas.h"
#include "support/ValoresRaros.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolTip>
#include <QtTest>

namespace {

// Day returned by the pinned clock in the tests that use RelojFijo; the date pickers of a new or
// dateless client are expected to show it.
const QDate kHoy(2024, 5, 20);

// Shorthand for the main connection; every seed and read-back in these tests goes through it.
QSqlDatabase Principal() { return Conexion(BD::Principal); }

// The window is returned in a unique_ptr declared after CarpetaPrueba in each test, so it is
// destroyed first; Activar is the step whose refusals tablasDeBusqueda checks.
std::unique_ptr<frmClientes> Abro() {
    auto w = std::make_unique<frmClientes>();
    w->Activar();
    return w;
}

// Reads column 0 of each row of the list's model in row order, so a comparison also checks the
// name order the list keeps.
QStringList Lista(const frmClientes& w) {
    QStringList r;
    for (int f = 0; f < w.DBList1->model()->rowCount(); ++f) r << w.DBList1->model()->index(f, 0).data().toString();
    return r;
}

// A stored field of a client.
QVariant CampoCliente(const QString& nombre, const char* campo) {
    // A column cannot be bound, so its name goes into the SQL text in double quotes, which also
    // admits accented names such as Teléfono; only the client name is bound as a parameter.
    return Valor(Principal(), QStringLiteral("SELECT \"%1\" FROM Clientes WHERE Nombre = ?").arg(QString::fromUtf8(campo)), {nombre});
}

// Applies a filter by typing it and pressing Return; buscador shows that '*' brings back every
// client and '%' leaves the list empty.
void Filtro(frmClientes& w, const QString& texto) {
    w.BuscarPalabra->setText(texto);
    QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
}

// Looks up a client code through the finder box; codes match regardless of case, so b1 finds B1,
// and only among the listed clients.
void Busco(frmClientes& w, const QString& codigo) {
    w.Buscar->setText(codigo);
    QTest::keyClick(w.Buscar, Qt::Key_Return);
}

// setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice; emitting
// it here runs the window's handler as a real pick would.
void Elijo(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Whether the window is in the browse state (true) or the edit state (false), every control included.
bool EstadoNavegacion(const frmClientes& w, bool navegando) {
    // Browse means the editor is not editing, cmdUpdate is off and cmdAdd is on; in the edit state
    // each of these flips.
    bool bien = w.Edicion.Editando() != navegando && w.cmdUpdate->isEnabled() != navegando && w.cmdAdd->isEnabled() == navegando;
    // The list and both finder boxes work only while browsing.
    for (const QWidget* c : std::initializer_list<const QWidget*>{w.DBList1, w.BuscarPalabra, w.Buscar})
        bien = bien && c->isEnabled() == navegando;
    // A sample of boxes of every kind and page, which are editable only while editing.
    for (const QWidget* c : std::initializer_list<const QWidget*>{w.Combo1, w.Combo2, w.DBCombo1, w.DBCombo4, w.Option3, w.Option6,
                                                                   w.Check1, w.Check5, w.Command17, w.FechaCumpleanos,
                                                                   w.FechaRegistro, w.txtFields[1], w.txtFields[32]})
        bien = bien && c->isEnabled() != navegando;
    // Box 0 holds the client code (modificar compares Texto(0) with it) and is disabled in both
    // states.
    return bien && !w.txtFields[0]->isEnabled();
}

// The NIT is written by a separate UPDATE keyed on the returned Código, after AgregarCliente has
// stored the name, RIF and client code.
int NuevoCliente(const QString& nombre, const QString& rif, const QString& nit, const QString& cod) {
    const int c = AgregarCliente({.nombre = nombre, .rif = rif, .codCli = cod});
    Ejecutar(Principal(), QStringLiteral("UPDATE Clientes SET Nit = ? WHERE Código = ?"), {nit, c});
    return c;
}

}  // namespace

// Each private slot is a test that QTest runs in declaration order; a slot named X_data supplies
// rows, and X runs once per row.
class PruebaClientes : public QObject {
    Q_OBJECT
private slots:
    // The tests before a new client is saved.
    void duplicados_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("natural");
        QTest::addColumn<QString>("rif");
        QTest::addColumn<QString>("nit");
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("mensaje");
        // Columns: name, natural-person flag, RIF, NIT, client code and the expected message,
        // where empty means no duplicate. A taken name counts only for a legal person; the next
        // row passes the same name with the flag set.
        QTest::newRow("nombre de persona jurídica") << "acme, c.a." << false << "J-9" << "-" << "" << kClienteRepetido.nombre;
        QTest::newRow("nombre de persona natural") << "acme, c.a." << true << "J-9" << "-" << "" << QString();
        // Name matching ignores case on accented capitals too: PEÑA SÁNCHEZ matches the stored
        // peña sánchez.
        QTest::newRow("nombre con acento") << "PEÑA SÁNCHEZ" << false << "-" << "-" << "-" << kClienteRepetido.nombre;
        // RIF matching ignores case: j-1 matches the stored J-1.
        QTest::newRow("rif en otra letra") << "NUEVO" << false << "j-1" << "-" << "" << kClienteRepetido.rif;
        QTest::newRow("nit") << "NUEVO" << false << "-" << "n-1" << "" << kClienteRepetido.nit;
        QTest::newRow("código") << "NUEVO" << false << "-" << "-" << "c01" << kClienteRepetido.codigo;
        // '-' and empty values are placeholders and never match, although one stored client holds
        // '-' in all three and SIN DATOS holds empty strings.
        QTest::newRow("guiones y vacíos no cuentan") << "NUEVO" << false << "-" << "" << "-" << QString();
        // Name, RIF, NIT and code all repeat here, yet the name's message is returned, so the name
        // is checked first.
        QTest::newRow("el nombre va primero") << "ACME, C.A." << false << "J-1" << "N-1" << "C01" << kClienteRepetido.nombre;
        // Blanks at the ends, doubled blanks and tabs do not make a new name or RIF.
        QTest::newRow("nombre con blancos") << "  ACME,  C.A. " << false << "-" << "-" << "" << kClienteRepetido.nombre;
        QTest::newRow("nombre con tabulador") << "ACME,\tC.A." << false << "-" << "-" << "" << kClienteRepetido.nombre;
        QTest::newRow("nombre con acento y blancos") << "peña \t sánchez\t" << false << "-" << "-" << "-" << kClienteRepetido.nombre;
        QTest::newRow("rif con blanco delante") << "NUEVO" << false << " J-1" << "-" << "" << kClienteRepetido.rif;
        QTest::newRow("rif con tabulador detrás") << "NUEVO" << false << "j-1\t" << "-" << "" << kClienteRepetido.rif;
        // Blanks are collapsed, not removed, so 'C. A.' stays a different name from 'C.A.'.
        QTest::newRow("blancos no juntan palabras") << "ACME, C. A." << false << "-" << "-" << "" << QString();
        // A RIF of only blanks trims to empty and counts as no RIF.
        QTest::newRow("rif de blancos no cuenta") << "NUEVO" << false << "  " << "-" << "" << QString();
    }
    void duplicados() {
        QFETCH(QString, nombre);
        QFETCH(bool, natural);
        QFETCH(QString, rif);
        QFETCH(QString, nit);
        QFETCH(QString, cod);
        QFETCH(QString, mensaje);
        CarpetaPrueba carpeta;
        // Checked first on the empty table, where nothing can be a duplicate.
        QCOMPARE(DuplicadoCliente({nombre, rif, nit, cod, natural}), QString());
        // Three stored clients: one with real values, one with '-' placeholders and one inserted
        // raw with empty strings, so the rows that expect no message prove that placeholders never
        // match.
        NuevoCliente(QStringLiteral("ACME, C.A."), QStringLiteral("J-1"), QStringLiteral("N-1"), QStringLiteral("C01"));
        NuevoCliente(QStringLiteral("peña sánchez"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"));
        Ejecutar(Principal(), QStringLiteral("INSERT INTO Clientes (Nombre, RIF, Nit, COD_CLI) VALUES ('SIN DATOS', '', '', '')"));
        // DuplicadoCliente returns the message of the first rule that applies, or an empty string.
        QCOMPARE(DuplicadoCliente({nombre, rif, nit, cod, natural}), mensaje);
    }

    void referencias_data() {
        QTest::addColumn<QStringList>("tablas");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("ninguna") << QStringList{} << QString();
        // With references in several tables the sales message wins, then budgets, then delivery
        // notes: the checks run in that order.
        QTest::newRow("ventas primero") << QStringList{"Ventas", "Presupuesto", "NotasEntrega"} << kClienteConVentas;
        QTest::newRow("presupuesto") << QStringList{"Presupuesto", "NotasEntrega"} << kClienteConPresupuestos;
        QTest::newRow("nota de entrega") << QStringList{"NotasEntrega"} << kClienteConNotasEntrega;
        // Orders of the module file, in every state: each keeps the client
        // that weighing and invoicing need.
        QTest::newRow("pedido abierto") << QStringList{"pedido"} << kClienteConPedidos;
        QTest::newRow("pedido autorizado") << QStringList{"pedido autorizado"} << kClienteConPedidos;
        QTest::newRow("pedido pesado") << QStringList{"pedido pesado"} << kClienteConPedidos;
        QTest::newRow("pedido facturado") << QStringList{"pedido facturado"} << kClienteConPedidos;
        QTest::newRow("pedido anulado") << QStringList{"pedido anulado"} << kClienteConPedidos;
        QTest::newRow("pedido local") << QStringList{"pedido local"} << kClienteConPedidos;
        QTest::newRow("abono previo") << QStringList{"abono previo"} << kClienteConAbonosPrevios;
    }
    void referencias() {
        QFETCH(QStringList, tablas);
        QFETCH(QString, mensaje);
        CarpetaPrueba carpeta;
        const int c = AgregarCliente();
        // A second client whose invoice, added after the loop, must not count against c.
        const int otro = AgregarCliente({.nombre = QStringLiteral("OTRO")});
        // Each name picks a seeding helper; order rows turn their suffix into flags, and an
        // invoiced order is also marked as weighed.
        for (const QString& t : tablas) {
            if (t == QLatin1String("Ventas"))
                AgregarFactura({.cliente = c});
            else if (t.startsWith(QLatin1String("pedido")))
                AgregarPedido({.cliente = c,
                               .local = t.endsWith(QLatin1String("local")),
                               .autorizado = t.endsWith(QLatin1String("autorizado")),
                               .pesado = t.endsWith(QLatin1String("pesado")) || t.endsWith(QLatin1String("facturado")),
                               .facturado = t.endsWith(QLatin1String("facturado")),
                               .anulado = t.endsWith(QLatin1String("anulado"))});
            else if (t == QLatin1String("abono previo"))
                AgregarAbonoPrevio(c, 10);
            else
                Ejecutar(Principal(), QStringLiteral("INSERT INTO \"%1\" (Cliente) VALUES (?)").arg(t), {c});
        }
        // An invoice for the other client only; ReferenciaCliente must look at c's own code.
        AgregarFactura({.cliente = otro});
        // Empty when nothing references c, as in the 'ninguna' row.
        QCOMPARE(ReferenciaCliente(c), mensaje);
    }

    // Each missing lookup table closes the window with its message; the first that applies wins.
    void tablasDeBusqueda_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensaje");
        // Payment forms and zones are deleted together, so the payment-form check is shown to run
        // before the zone check.
        QTest::newRow("formas de pago") << "DELETE FROM Formas_Pago; DELETE FROM Zonas" << kSinFormasPago;
        // Sellers exist but all are disabled, which counts as having none.
        QTest::newRow("vendedores inhabilitados") << "UPDATE Vendedor SET Inhabilitado = 1" << kSinVendedores;
        QTest::newRow("zonas") << "DELETE FROM Zonas" << kSinZonas;
        // A missing group table does not stop the window from opening.
        QTest::newRow("sin grupos abre") << "DELETE FROM GruposClientes" << QString();
    }
    void tablasDeBusqueda() {
        QFETCH(QString, sql);
        QFETCH(QString, mensaje);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarCliente();
        // A row may carry several statements joined by '; '; they are split and run one at a time.
        for (const QString& s : sql.split(QStringLiteral("; "))) Ejecutar(Principal(), s);
        // Built on the stack and shown before Activar, so isVisible afterwards tells whether
        // Activar closed it.
        frmClientes w;
        w.show();
        w.Activar();
        // At most one message: the first missing table stops the checks.
        QCOMPARE(mensajes.mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        QCOMPARE(w.isVisible(), mensaje.isEmpty());
        // The client's group code, without its row, shows as such.
        if (mensaje.isEmpty()) QCOMPARE(w.DBCombo4->Text(), QStringLiteral("1 (no existe)"));
    }

    // The five lists read in one state of the file: a group another station
    // adds as the clients are read waits for them, and is not in the list.
    void listasDeUnEstado() {
        CarpetaPrueba carpeta;
        AgregarCliente();
        MensajesGuionados mensajes;
        std::unique_ptr<frmClientes> w;
        {
            // Inside this scope the insert is tried on another connection while the window reads
            // Clientes; getting SQLITE_BUSY means the write was held off during the window's
            // reads.
            EscrituraEntreLecturas otra(Principal(), Sesion.RutaBDPrincipal, "FROM \"Clientes\"",
                                        "INSERT INTO GruposClientes (Nombre) VALUES ('NUEVO')");
            w = std::make_unique<frmClientes>();
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        // The group count equals the table as it stands afterwards, so the list holds rows and the
        // competing insert never landed.
        QVERIFY(w->Data6->RecordCount() > 0);
        QCOMPARE(w->Data6->RecordCount(), Valor(Principal(), QStringLiteral("SELECT count(*) FROM GruposClientes")).toInt());
        // The held-off write did not show up as a message in the window.
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    void tablaVacia() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        auto w = Abro();
        // With no clients the list is empty and Modificar is off, yet the window still fills in
        // its defaults.
        QCOMPARE(Lista(*w), QStringList());
        QVERIFY(!w->CmdModificar->isEnabled());
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Precio Normal"));
        QCOMPARE(w->DBCombo1->Text(), QString());
        // Both date pickers start on the pinned day.
        QCOMPARE(w->FechaCumpleanos->Value(), kHoy);
        QCOMPARE(w->FechaRegistro->Value(), kHoy);
        // Pages 2 and 3 are hidden on opening; pestanasPorTeclado relies on this when paging wraps
        // from page 1 back to page 0.
        QVERIFY(!w->SSTab->isTabVisible(2));
        QVERIFY(!w->SSTab->isTabVisible(3));
        QVERIFY(EstadoNavegacion(*w, true));
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    // The pages' tabs by key from anywhere in the window, the list too:
    // Ctrl+PgDown and Ctrl+PgUp show the next and previous visible page.
    void pestanasPorTeclado() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        auto w = Abro();
        w->show();
        w->activateWindow();
        // Key shortcuts need an active window; the wait keeps the key presses from arriving before
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->DBList1->setFocus();
        // Polled with QTRY_VERIFY, since the focus change is delivered through the event loop.
        QTRY_VERIFY(w->DBList1->hasFocus());
        QTest::keyClick(w->DBList1, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->SSTab->currentIndex(), 1);
        // The hidden pages are passed over.
        QTest::keyClick(w->DBList1, Qt::Key_PageDown, Qt::ControlModifier);
        // From page 1, the next visible page wraps to 0 because pages 2 and 3 are hidden.
        QCOMPARE(w->SSTab->currentIndex(), 0);
        QTest::keyClick(w->DBList1, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(w->SSTab->currentIndex(), 1);
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    // "Modificar" puts the focus in the first box of the page shown, not on the buttons.
    void focoAlModificar() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        AgregarCliente({.nombre = QStringLiteral("ALFA"), .codCli = QStringLiteral("A1")});
        auto w = Abro();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QVERIFY(w->Edicion.Editando());
        // Polled, since the focus may land after the click returns.
        QTRY_VERIFY(w->txtFields[1]->hasFocus());
        // Cancel first, because the tab is switched while browsing; Modificar on page 1 must then
        // focus that page's first box, Combo1.
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        w->SSTab->setCurrentIndex(1);
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QTRY_VERIFY(w->Combo1->hasFocus());
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    // A payment form or zone the save writes whose row another station
    // deleted after the window read it: refused naming it, the edit open,
    // nothing written. (A stored code the clerk left alone is kept: the
    // stored-value rows of the refusals' test.)
    void apuntadoEliminado() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        // A payment form to pick by name, and a zone whose name sorts first, so a new client
        // defaults to it.
        Ejecutar(Principal(), QStringLiteral("INSERT INTO Formas_Pago (Código, Nombre) VALUES (9, 'CREDITO 30')"));
        Ejecutar(Principal(), QStringLiteral("INSERT INTO Zonas (Código, Nombre) VALUES (8, 'AAA PRIMERA')"));
        AgregarCliente({.nombre = QStringLiteral("ALFA")});
        // The stored payment form, compared after the refused save to show nothing was written.
        const QVariant pago = CampoCliente(QStringLiteral("ALFA"), "TipoPago");
        auto w = Abro();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        w->DBCombo1->SetText(QStringLiteral("CREDITO 30"));
        // Box 12 holds the hidden payment-form code that the combo sets.
        QCOMPARE(w->Texto(12), QStringLiteral("9"));
        // Deleted after the window read its list, as another station would do.
        Ejecutar(Principal(), QStringLiteral("DELETE FROM Formas_Pago WHERE Código = 9"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{QStringLiteral("La forma de pago 9 no existe. Por favor verifique.")});
        // cmdUpdate still enabled means the edit stayed open.
        QVERIFY(w->cmdUpdate->isEnabled());
        QCOMPARE(CampoCliente(QStringLiteral("ALFA"), "TipoPago"), pago);
        QTest::mouseClick(w->Cancel, Qt::LeftButton);

        mensajes.Limpiar();
        // The new client's zone defaults to code 8, because 'AAA PRIMERA' sorts first by name.
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        QCOMPARE(w->Texto(17), QStringLiteral("8"));
        // Name and RIF are filled in, so the deleted zone is the only fault left.
        w->FijoTexto(1, QStringLiteral("BETA"));
        w->FijoTexto(2, QStringLiteral("J-5"));
        Ejecutar(Principal(), QStringLiteral("DELETE FROM Zonas WHERE Código = 8"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{QStringLiteral("La zona 8 no existe. Por favor verifique.")});
        QVERIFY(w->cmdUpdate->isEnabled());
        // Only ALFA is stored; the new client was not inserted.
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT count(*) FROM Clientes")).toInt(), 1);
    }

    // A new client takes the defaults of the window.
    void nuevoCliente() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        // The first payment form, enabled seller and zone by name.
        Ejecutar(Principal(), QStringLiteral("INSERT INTO Formas_Pago (Código, Nombre) VALUES (7, 'CHEQUE')"));
        // Seller 5 is disabled, so the default skips it and takes 6 even though ALBERTO sorts
        // first.
        Ejecutar(Principal(), QStringLiteral("INSERT INTO Vendedor (Código, Nombre, Inhabilitado) VALUES (5, 'ALBERTO', 1)"));
        Ejecutar(Principal(), QStringLiteral("INSERT INTO Vendedor (Código, Nombre, Inhabilitado) VALUES (6, 'BEATRIZ', 0)"));
        Ejecutar(Principal(), QStringLiteral("INSERT INTO Zonas (Código, Nombre) VALUES (9, 'ANDES')"));
        AgregarCliente({.nombre = QStringLiteral("EXISTENTE")});
        auto w = Abro();
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        QVERIFY(EstadoNavegacion(*w, false));
        QVERIFY(w->Edicion.Agregando);
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Precio Normal"));
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("No especificado"));
        // Option4 is the natural-person option: with it checked, JurídicoNatural is stored as 1
        // below.
        QVERIFY(w->Option4->isChecked());
        // The caption of Option5 is not fixed; refrescoDelRegistro shows another one for a
        // different stored client.
        QCOMPARE(w->Option5->text(), QStringLiteral("Residente"));
        QVERIFY(w->Option5->isChecked());
        QCOMPARE(w->DBCombo1->Text(), QStringLiteral("CHEQUE"));
        QCOMPARE(w->DBCombo2->Text(), QStringLiteral("BEATRIZ"));
        QCOMPARE(w->DBCombo3->Text(), QStringLiteral("ANDES"));
        QCOMPARE(w->DBCombo4->Text(), QString());
        // Box 12 carries CHEQUE's code 7 before anything is saved.
        QCOMPARE(w->Texto(12), QStringLiteral("7"));
        // Name and RIF are stored without blanks at the ends or doubled inside.
        w->FijoTexto(1, QStringLiteral(" \to'brien "));
        w->FijoTexto(2, QStringLiteral(" V-1\t"));
        // A box holding only blanks must not stop the save.
        w->FijoTexto(19, QStringLiteral("   "));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QVERIFY(EstadoNavegacion(*w, true));
        // The name as stored: trimmed, with the apostrophe replaced by a backquote.
        const QString n = QStringLiteral("o`brien");
        QCOMPARE(w->DBList1->Text(), n);
        // Text fields left untouched are stored as '-' rather than empty.
        for (const char* campo : {"Nit", "Teléfono", "Dirección", "Email", "Contacto", "TeléfonoContacto", "CargoContacto", "PagWeb",
                                  "CampoAux01", "CampoAux10"})
            QCOMPARE(CampoCliente(n, campo).toString(), QStringLiteral("-"));
        QCOMPARE(CampoCliente(n, "CantidadFacturasCredito").toInt(), 0);
        // Combo1's index i is stored as level i + 1; modificar shows this with index 3 stored as
        // 4.
        QCOMPARE(CampoCliente(n, "PrecioPorDefecto").toInt(), 1);
        QCOMPARE(CampoCliente(n, "TipoPago").toInt(), 7);
        QCOMPARE(CampoCliente(n, "Vendedor").toInt(), 6);
        QCOMPARE(CampoCliente(n, "Zona").toInt(), 9);
        // No group chosen is stored as 0.
        QCOMPARE(CampoCliente(n, "Grupo").toInt(), 0);
        QCOMPARE(CampoCliente(n, "JurídicoNatural").toInt(), 1);
        QCOMPARE(CampoCliente(n, "DomiciliadoResidente").toInt(), 1);
        QCOMPARE(CampoCliente(n, "TipoContribuyente").toInt(), 0);
        // Dates are stored as ISO text of the pinned day.
        QCOMPARE(CampoCliente(n, "FechaRegistro").toString(), QStringLiteral("2024-05-20"));
        QCOMPARE(CampoCliente(n, "FechaCumpleanos").toString(), QStringLiteral("2024-05-20"));
        QCOMPARE(CampoCliente(n, "PorcentDesc01").toDouble(), 0.0);
        QCOMPARE(CampoCliente(n, "RIF").toString(), QStringLiteral("V-1"));
    }

    // The number boxes of the sales tab go through the box reader: a refusal
    // names the box and writes nothing; what is taken is stored as read.
    void limites_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");  // empty: stored
        QTest::addColumn<QString>("campo");
        QTest::addColumn<double>("valor");
        // Box 30 is Crédito; '.' marks thousands, so 1.234 is read as 1234.
        QTest::newRow("crédito con miles") << 30 << "1.234" << "" << "MontoLímiteCrédito" << 1234.0;
        // ',' is the decimal mark, so 1234,56 is read as 1234.56.
        QTest::newRow("crédito con céntimos") << 30 << "1234,56" << "" << "MontoLímiteCrédito" << 1234.56;
        QTest::newRow("crédito negativo") << 30 << "-500" << "\"Crédito\" no admite valores negativos." << "" << 0.0;
        // English-style decimals are refused instead of being read as thousands.
        QTest::newRow("crédito con punto inglés") << 30 << "1234.56"
                                                  << "\"Crédito\" no es un número válido. Escríbalo así: 1.234.567,89." << "" << 0.0;
        QTest::newRow("crédito con exponente") << 30 << "1e9" << "\"Crédito\" no es un número válido. Escríbalo así: 1.234.567,89."
                                               << "" << 0.0;
        // Box 13 is the first discount, stored as PorcentDesc01; box 14, the second, may not
        // exceed 100.
        QTest::newRow("descuento") << 13 << "12,5" << "" << "PorcentDesc01" << 12.5;
        QTest::newRow("descuento sobre 100") << 14 << "150" << "\"Descuento 2\" no puede ser mayor que 100,00." << "" << 0.0;
        // Box 32 takes whole numbers only.
        QTest::newRow("facturas con decimales") << 32 << "1,5" << "\"Cantidad Límite de facturas a Crédito\" no admite decimales."
                                                << "" << 0.0;
        QTest::newRow("facturas") << 32 << "12" << "" << "CantidadFacturasCredito" << 12.0;
    }
    void limites() {
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        QFETCH(QString, campo);
        QFETCH(double, valor);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        auto w = Abro();
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        // Name and RIF are filled in, so any refusal comes from the box under test.
        w->FijoTexto(1, QStringLiteral("LIMITE"));
        w->FijoTexto(2, QStringLiteral("J-9"));
        w->FijoTexto(caja, texto);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        const int guardados = Valor(Principal(), QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre = 'LIMITE'")).toInt();
        if (!mensaje.isEmpty()) {
            QCOMPARE(mensajes.mensajes, QStringList{mensaje});
            QCOMPARE(guardados, 0);
            // After a refusal the window is still in the edit state.
            QVERIFY(EstadoNavegacion(*w, false));
            return;
        }
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(guardados, 1);
        // QCOMPARE on doubles compares fuzzily, so the stored 1234.56 matches the expected value.
        QCOMPARE(CampoCliente(QStringLiteral("LIMITE"), campo.toUtf8().constData()).toDouble(), valor);
    }

    // The save's refusals, each leaving the edit open.
    void rechazos() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarCliente({.nombre = QStringLiteral("ACME"), .rif = QStringLiteral("J-1")});
        auto w = Abro();
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        // No name: nothing changes, apostrophes included.
        w->FijoTexto(2, QStringLiteral("J'2"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{kDatosCompletos});
        QCOMPARE(w->Texto(2), QStringLiteral("J'2"));
        // A legal person with a taken name, whatever the case.
        w->FijoTexto(1, QStringLiteral("acme"));
        // Option3 makes the client a legal person, for whom a taken name is a duplicate.
        w->Option3->setChecked(true);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.last(), kClienteRepetido.nombre);
        // This save got past the empty-name check and turned the apostrophe into a backquote
        // before the duplicate refusal, and the box keeps it.
        QCOMPARE(w->Texto(2), QStringLiteral("J`2"));
        // The same name as a natural person, but the zone emptied.
        w->Option4->setChecked(true);
        w->DBCombo3->SetText(QString());
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.last(), kClienteIncompleto);
        w->DBCombo3->SetText(QStringLiteral("GENERAL"));
        // No RIF: the editor's refusal.
        w->FijoTexto(2, QString());
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.last(), kIndiqueCampos);
        QVERIFY(EstadoNavegacion(*w, false));
        // Four refusals, one message each.
        QCOMPARE(mensajes.mensajes.size(), 4);
        // '-' is accepted as a RIF where empty was not, so the save goes through without a new
        // message.
        w->FijoTexto(2, QStringLiteral("-"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.size(), 4);
        QVERIFY(EstadoNavegacion(*w, true));
        // One 'acme' row, the one saved at the end; the refusals wrote nothing.
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT count(*) FROM Clientes WHERE Nombre = 'acme'")).toInt(), 1);
    }

    // A modification is not tested for duplicates; a disabled seller shows
    // as such and stays.
    void modificar() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int vendedor = AgregarVendedor(QStringLiteral("ZACARIAS"));
        AgregarCliente({.nombre = QStringLiteral("ALFA"), .codCli = QStringLiteral("A1")});
        const int beta = AgregarCliente({.nombre = QStringLiteral("BETA"), .codCli = QStringLiteral("B1"), .vendedor = vendedor});
        // The seller is disabled after BETA was stored with it, so the window meets a stored code
        // that points at a disabled seller.
        Ejecutar(Principal(), QStringLiteral("UPDATE Vendedor SET Inhabilitado = 1 WHERE Código = ?"), {vendedor});
        auto w = Abro();
        // The finder ignores case: 'b1' finds B1.
        Busco(*w, QStringLiteral("b1"));
        QCOMPARE(w->Texto(1), QStringLiteral("BETA"));
        QCOMPARE(w->DBList1->Text(), QStringLiteral("BETA"));
        // The disabled seller is shown as such, and its code stays.
        QCOMPARE(w->DBCombo2->Text(), QStringLiteral("ZACARIAS (inhabilitado)"));
        // Box 16 keeps the seller's code, even though the combo shows the name with its mark.
        QCOMPARE(w->Texto(16), QString::number(vendedor));
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QVERIFY(EstadoNavegacion(*w, false));
        // A1 is ALFA's code; a modification is not checked for duplicates, so the save is
        // accepted.
        w->FijoTexto(18, QStringLiteral("A1"));
        // Index 3 becomes level 4 in box 11.
        Elijo(w->Combo1, 3);
        QCOMPARE(w->Texto(11), QStringLiteral("4"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QVERIFY(EstadoNavegacion(*w, true));
        QCOMPARE(CampoCliente(QStringLiteral("BETA"), "COD_CLI").toString(), QStringLiteral("A1"));
        // The disabled seller is kept on save.
        QCOMPARE(CampoCliente(QStringLiteral("BETA"), "Vendedor").toInt(), vendedor);
        QCOMPARE(CampoCliente(QStringLiteral("BETA"), "PrecioPorDefecto").toInt(), 4);
        // Away and back: the combos show what was chosen.
        Busco(*w, QStringLiteral("a1"));
        QCOMPARE(w->Texto(1), QStringLiteral("ALFA"));
        // ALFA shows its own level, so Combo1 follows the record rather than keeping BETA's
        // choice.
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Precio Normal"));
        // The row is chosen by text and the click handler is then called directly, as a mouse
        // click on the row would call it.
        w->DBList1->SetText(QStringLiteral("BETA"));
        w->DBList1_Click();
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Precio Adicional 3"));
        QCOMPARE(w->DBCombo2->Text(), QStringLiteral("ZACARIAS (inhabilitado)"));
        // Box 0 shows the client's code.
        QCOMPARE(w->Texto(0), QString::number(beta));
    }

    // A disabled seller's long name with its mark shows whole in its list:
    // the list, its tab and the window grow to fit it, inside the screen.
    void vendedorInhabilitadoEntero() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const QString nombre = QStringLiteral("HERNÁNDEZ RODRÍGUEZ ALEJANDRO");
        const int vendedor = AgregarVendedor(nombre);
        AgregarCliente({.nombre = QStringLiteral("ALFA"), .codCli = QStringLiteral("A1"), .vendedor = vendedor});
        Ejecutar(Principal(), QStringLiteral("UPDATE Vendedor SET Inhabilitado = 1 WHERE Código = ?"), {vendedor});
        auto w = Abro();
        // Width taken before the window is shown and before the long text is in place; the check
        // below needs the text to be wider than that width less 40, so that fitting it requires
        // the list to grow.
        const int anchoAntes = w->DBCombo2->width();
        w->SSTab->setCurrentIndex(1);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QString texto = nombre + QStringLiteral(" (inhabilitado)");
        QCOMPARE(w->DBCombo2->Text(), texto);
        QLineEdit* linea = w->DBCombo2->lineEdit();
        const int ancho = linea->fontMetrics().horizontalAdvance(texto);
        QVERIFY2(ancho > anchoAntes - 40, "el nombre ya cabía en la lista");
        // A 4-pixel allowance is taken off the line edit's width before comparing it with the
        // text's advance.
        QVERIFY2(linea->width() - 4 >= ancho, qPrintable(QStringLiteral("%1 < %2").arg(linea->width()).arg(ancho)));
        // Every list keeps inside its page, and the window inside the screen.
        for (QWidget* c : std::initializer_list<QWidget*>{w->DBCombo1, w->DBCombo2, w->DBCombo3, w->DBCombo4})
            QVERIFY(c->geometry().right() < c->parentWidget()->width());
        // The tab widget stays inside the window, and the window's frame stays within the screen's
        // available width.
        QVERIFY(w->SSTab->geometry().right() < w->width());
        QVERIFY(w->frameGeometry().width() <= w->screen()->availableGeometry().width());
        // The stored code stays.
        QCOMPARE(w->Texto(16), QString::number(vendedor));
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    // The unbound controls follow the current client.
    void refrescoDelRegistro() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        const int a = AgregarCliente({.nombre = QStringLiteral("A CON GRUPO")});
        const int b = AgregarCliente({.nombre = QStringLiteral("B SIN NADA")});
        // B gets NULLs and less common stored values; A gets a price level outside the range the
        // combo offers.
        Ejecutar(Principal(), QStringLiteral("UPDATE Clientes SET PrecioPorDefecto = NULL, Grupo = NULL, JurídicoNatural = 0, "
                                             "DomiciliadoResidente = 1, TipoContribuyente = 3, FechaRegistro = NULL, "
                                             "FechaCumpleanos = '1980-02-29' WHERE Código = ?"),
                 {b});
        Ejecutar(Principal(), QStringLiteral("UPDATE Clientes SET PrecioPorDefecto = 9, JurídicoNatural = 1 WHERE Código = ?"), {a});
        auto w = Abro();
        // A opens first because its name sorts first; it keeps AgregarCliente's group 1, whose
        // name shows here, while B's NULL group shows empty.
        QCOMPARE(w->DBCombo4->Text(), QStringLiteral("GENERAL"));
        QCOMPARE(w->Combo1->currentIndex(), -1);  // a stored level outside 1 to 5
        // Box 11 shows the stored 9 while Combo1 shows no entry.
        QCOMPARE(w->Texto(11), QStringLiteral("9"));
        QVERIFY(w->Option4->isChecked());
        w->DBList1->SetText(QStringLiteral("B SIN NADA"));
        w->DBList1_Click();
        QCOMPARE(w->DBCombo4->Text(), QString());
        // No stored level: the first shows, the field stays as stored.
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Precio Normal"));
        QCOMPARE(w->Texto(11), QString());
        // JurídicoNatural 0 checks Option3, the legal-person option.
        QVERIFY(w->Option3->isChecked());
        QVERIFY(w->Option5->isChecked());
        QCOMPARE(w->Option5->text(), QStringLiteral("Domiciliado"));
        // TipoContribuyente 3 shows as 'Especial'; nuevoCliente shows that 0 is 'No especificado'.
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("Especial"));
        // A leap-day birthday is read back intact.
        QCOMPARE(w->FechaCumpleanos->Value(), QDate(1980, 2, 29));
        // A NULL registration date shows the pinned day.
        QCOMPARE(w->FechaRegistro->Value(), kHoy);
        // The "1" of the invisible box is not stored by moving on.
        w->DBList1->SetText(QStringLiteral("A CON GRUPO"));
        w->DBList1_Click();
        // Still NULL after moving away: showing the first level on Combo1 did not write a 1 into
        // the record.
        QVERIFY(CampoCliente(QStringLiteral("B SIN NADA"), "PrecioPorDefecto").isNull());
    }

    void cancelarVuelveAlCliente() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        AgregarCliente({.nombre = QStringLiteral("A")});
        const int b = AgregarCliente({.nombre = QStringLiteral("B")});
        Ejecutar(Principal(), QStringLiteral("UPDATE Clientes SET FechaRegistro = '2020-01-02' WHERE Código = ?"), {b});
        auto w = Abro();
        w->DBList1->SetText(QStringLiteral("B"));
        // B is chosen, so Cancel has a client other than the first to return to.
        w->DBList1_Click();
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        // A new record starts on the pinned day.
        QCOMPARE(w->FechaRegistro->Value(), kHoy);
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        QVERIFY(EstadoNavegacion(*w, true));
        // Cancel returns to B, the client shown before Agregar, with its stored date restored.
        QCOMPARE(w->Texto(1), QStringLiteral("B"));
        QCOMPARE(w->FechaRegistro->Value(), QDate(2020, 1, 2));
        // Nothing was added.
        QCOMPARE(Valor(Principal(), QStringLiteral("SELECT count(*) FROM Clientes")).toInt(), 2);
        // After a modification the pickers get the stored dates back.
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        // A date changed during a modification is discarded by Cancel.
        w->FechaRegistro->SetValue(QDate(2001, 1, 1));
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        QCOMPARE(w->FechaRegistro->Value(), QDate(2020, 1, 2));
    }

    void eliminar() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int a = AgregarCliente({.nombre = QStringLiteral("A")});
        AgregarCliente({.nombre = QStringLiteral("B")});
        AgregarCliente({.nombre = QStringLiteral("C")});
        // A is referenced by a budget.
        Ejecutar(Principal(), QStringLiteral("INSERT INTO Presupuesto (Cliente) VALUES (?)"), {a});
        // Without the right to delete, a referenced client still gets the reference message.
        Sesion.NegarEliminar = true;
        auto w = Abro();
        // A Yes answer is queued; if a deletion question were asked it would be accepted, but the
        // reference check stops the deletion first.
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        // The reference check runs before both the permission check and the question.
        QCOMPARE(mensajes.mensajes, QStringList{kClienteConPresupuestos});
        QCOMPARE(mensajes.preguntas, QStringList());
        w->DBList1->SetText(QStringLiteral("B"));
        w->DBList1_Click();
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        // B has no references, so the permission refusal appears.
        QCOMPARE(mensajes.mensajes.last(), kSinPermisoEliminar);
        Sesion.NegarEliminar = false;
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        // With permission the question is asked, answered Yes from the queue, and B is deleted.
        QCOMPARE(mensajes.preguntas, QStringList{kPreguntaEliminar});
        QCOMPARE(mensajes.mensajes.last(), kRegistroEliminado);
        QCOMPARE(Lista(*w), (QStringList{"A", "C"}));
        // A client with an open order in the module file stays.
        AgregarPedido({.cliente = Valor(Principal(), QStringLiteral("SELECT Código FROM Clientes WHERE Nombre = 'C'")).toInt()});
        w->DBList1->SetText(QStringLiteral("C"));
        w->DBList1_Click();
        mensajes.Limpiar();
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{kClienteConPedidos});
        QCOMPARE(mensajes.preguntas, QStringList());
        QCOMPARE(Lista(*w), (QStringList{"A", "C"}));
    }

    // The finder looks among the listed clients, by name order.
    void buscador() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        // Two clients share code X1; the finder returns MEDIO because it searches in name order
        // and MEDIO comes before ZETA.
        AgregarCliente({.nombre = QStringLiteral("ZETA"), .codCli = QStringLiteral("X1")});
        AgregarCliente({.nombre = QStringLiteral("MEDIO"), .codCli = QStringLiteral("X1"), .direccion = QStringLiteral("CALLE 5")});
        AgregarCliente({.nombre = QStringLiteral("ALFA"), .codCli = QStringLiteral("A9")});
        auto w = Abro();
        Busco(*w, QStringLiteral("x1"));
        QCOMPARE(w->Texto(1), QStringLiteral("MEDIO"));
        // The text of kBuscar matches no code and gives kNoEncontrado.
        Busco(*w, kBuscar);
        QCOMPARE(mensajes.mensajes, QStringList{kNoEncontrado});
        // A filter on the address leaves ALFA out of the finder's reach.
        Filtro(*w, QStringLiteral("calle"));
        QCOMPARE(Lista(*w), QStringList{"MEDIO"});
        // A9 belongs to ALFA, which is filtered out, so it is not found and a second message
        // appears.
        Busco(*w, QStringLiteral("A9"));
        QCOMPARE(mensajes.mensajes.size(), 2);
        // '*' clears the filter.
        Filtro(*w, QStringLiteral("*"));
        QCOMPARE(Lista(*w).size(), 3);
        // Nothing matches: an empty list, no client; the finder only returns the focus.
        Filtro(*w, QStringLiteral("%"));
        QCOMPARE(Lista(*w), QStringList());
        QCOMPARE(w->Texto(1), QString());
        // With the list empty the finder shows no message at all: the count stays at 2.
        Busco(*w, QStringLiteral("A9"));
        QCOMPARE(mensajes.mensajes.size(), 2);
    }

    // A stored value a box cannot show as stored (line ends of other
    // programs, a NUL, a no-break space, a line or paragraph separator, bytes
    // that are no UTF-8, a BLOB, 40.000 characters) in a box of every kind:
    // the clerk changes only the phone and saves; every other column keeps
    // each of its bytes.
    void cajasIntactas_data() { FilasValoresRaros(); }
    void cajasIntactas() {
        QFETCH(ValorRaro, valor);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const int codigo = AgregarCliente({.nombre = QStringLiteral("ALFA"), .codCli = QStringLiteral("A1")});
        // Line, multi-line, number, date, pick (combo and hidden code), check and option boxes.
        GuardoRaro(Principal(), QStringLiteral("Clientes"), codigo,
                   {QStringLiteral("Email"), QStringLiteral("CampoAux01"), QStringLiteral("NombreReal"), QStringLiteral("Dirección"),
                    QStringLiteral("PorcentDesc01"), QStringLiteral("MontoLímiteCrédito"), QStringLiteral("CantidadFacturasCredito"),
                    QStringLiteral("FechaCumpleanos"), QStringLiteral("FechaRegistro"), QStringLiteral("TipoContribuyente"),
                    QStringLiteral("PrecioPorDefecto"), QStringLiteral("TipoPago"), QStringLiteral("Zona"), QStringLiteral("Grupo"),
                    QStringLiteral("VIP"), QStringLiteral("Inactivo"), QStringLiteral("BloqueoVendedor"),
                    QStringLiteral("JurídicoNatural"), QStringLiteral("DomiciliadoResidente")},
                   valor);
        // Snapshot of every column except the phone, taken before the window touches the row.
        const QStringList antes = FotoFila(Principal(), QStringLiteral("Clientes"), codigo, {QStringLiteral("Teléfono")});
        auto w = Abro();
        w->show();
        Busco(*w, QStringLiteral("a1"));
        QCOMPARE(w->Texto(1), QStringLiteral("ALFA"));
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        // Box 4 is the phone; its text is selected and replaced by typing, as a clerk would.
        auto* telefono = qobject_cast<QLineEdit*>(w->txtFields[4]);
        telefono->selectAll();
        QTest::keyClicks(telefono, QStringLiteral("0212-1234567"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(CampoCliente(QStringLiteral("ALFA"), "Teléfono").toString(), QStringLiteral("0212-1234567"));
        // Every column other than the phone is equal to its snapshot.
        QCOMPARE(FotoFila(Principal(), QStringLiteral("Clientes"), codigo, {QStringLiteral("Teléfono")}), antes);
    }

    void cierreConEdicion() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarCliente();
        auto w = Abro();
        w->show();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        // Escape in a box asks whether to leave the edit; the scripted 'No' keeps it open.
        QTest::keyClick(w->txtFields[1], Qt::Key_Escape);
        // close() returns false, since the close question was also answered No.
        QVERIFY(!w->close());
        // Both questions were answered No: one from Escape and one from the close.
        QCOMPARE(mensajes.preguntasNo, (QStringList{kPreguntaDejoEdicion, kPreguntaDejoEdicion}));
        QVERIFY(w->isVisible());
        // Once the edit is cancelled, the window closes without asking.
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        QVERIFY(w->close());
    }

    void teclasDeDescuento() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarCliente();
        auto w = Abro();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        auto* d = qobject_cast<QLineEdit*>(w->txtFields[13]);
        d->clear();
        // The letter is dropped as it is typed and a message is shown; the digits and the decimal
        // comma stay.
        QTest::keyClicks(d, QStringLiteral("1a2,5"));
        QCOMPARE(d->text(), QStringLiteral("12,5"));
        QCOMPARE(mensajes.mensajes, QStringList{kSoloNumeros});
        auto* nombre = qobject_cast<QLineEdit*>(w->txtFields[1]);
        nombre->clear();
        // An apostrophe becomes a backquote as soon as it is typed.
        QTest::keyClicks(nombre, QStringLiteral("d'a"));
        QCOMPARE(nombre->text(), QStringLiteral("d`a"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        // Saved under the converted name with discount 12.5.
        QCOMPARE(CampoCliente(QStringLiteral("d`a"), "PorcentDesc01").toDouble(), 12.5);
    }

    // A name of the box's most characters listed after short ones (the list
    // sizes its rows by its widest entry, not its first): reached whole from
    // the keyboard, Right scrolling the list sideways to its last character,
    // and its row's tooltip is the whole name, above the list's own hint; a
    // name the list shows whole keeps that hint alone.
    void nombreLargoEntero() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const QString largo = QStringLiteral("DISTRIBUIDORA AGROPECUARIA DE ALIMENTOS BALANCEADOS EL MORRO Y SUMINISTROS PECUARIOS DEL CENTRO C.A.");
        // The name is 100 characters long, the most the name box takes.
        QCOMPARE(largo.size(), 100);
        // Two short names are stored first, so the long one is not the first row.
        AgregarCliente({.nombre = QStringLiteral("ANA"), .codCli = QStringLiteral("C1")});
        AgregarCliente({.nombre = QStringLiteral("BETO"), .codCli = QStringLiteral("C2")});
        AgregarCliente({.nombre = largo, .codCli = QStringLiteral("C3")});
        auto w = Abro();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        ListaEnlazada* lista = w->DBList1;
        QCOMPARE(Lista(*w).last(), largo);
        // Row 2 is the long name, last in name order.
        const QModelIndex fila = lista->model()->index(2, 0);
        const int ancho = lista->fontMetrics().horizontalAdvance(largo);
        // Guard: if the list already showed the whole name, the scrolling steps below would prove
        // nothing.
        QVERIFY2(ancho > lista->viewport()->width(), "la lista ya muestra el nombre entero");
        // End selects the long name; Right brings its last character into sight.
        QTest::keyClick(lista, Qt::Key_End);
        QCOMPARE(lista->Text(), largo);
        QCOMPARE(qobject_cast<QLineEdit*>(w->txtFields[1])->text(), largo);
        // Presses Right until the row's right end is inside the viewport; the 500-press bound
        // makes a list that never scrolls fail instead of looping forever.
        for (int n = 0; lista->visualRect(fila).left() + ancho > lista->viewport()->width(); ++n) {
            QVERIFY2(n < 500, "Derecha no llega al final del nombre");
            QTest::keyClick(lista, Qt::Key_Right);
        }
        // Scrolling sideways does not change the selection.
        QCOMPARE(lista->Text(), largo);
        // Scrolled back to the left, so the row centres used for tooltips lie inside the viewport.
        lista->horizontalScrollBar()->setValue(0);
        // The tooltip of the long name's row, and of a short one's.
        auto ayuda = [&](int f) {
            const QRect r = lista->visualRect(lista->model()->index(f, 0));
            QHelpEvent evento(QEvent::ToolTip, r.center(), lista->viewport()->mapToGlobal(r.center()));
            if (!QApplication::sendEvent(lista->viewport(), &evento)) return lista->toolTip();
            return QToolTip::text();
        };
        // For the long row, the tooltip is the name, a line break, and then the list's hint.
        QCOMPARE(ayuda(2), largo + QStringLiteral("\nHaga click para ubicar el registro"));
        QCOMPARE(ayuda(0), QStringLiteral("Haga click para ubicar el registro"));
        // Hidden so the tooltip does not carry over into later tests.
        QToolTip::hideText();
    }
};

// QTEST_MAIN creates the QApplication and runs every slot; the moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(PruebaClientes)
#include "test_clientes.moc"
