/*
 * Tests the record-pick search: the frmBuscador dialog, the BuscoFilas and Busqueda functions
 * behind it, the Spanish order rewrite, and the quick adds of drivers and vehicles. Most tests
 * open a fresh CarpetaPrueba, seed rows with the Semillas helpers, and then either drive the
 * dialog with QTest key and mouse events or call the search functions with a ConsultaBuscador.
 * Several tests build the equivalent plain SQL statement by hand and require the search to list
 * exactly its rows. The last two tests open a second raw sqlite3 connection and use a
 * ParadaFunciones callback, which runs inside the match, to check that a search reads one
 * consistent state of the file and can be stopped.
 */
#include "core/AltasRapidas.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "tables/TablaMaestros.h"
#include "core/Buscador.h"
#include "core/Sesion.h"
#include "core/frmAgregarChofer.h"
#include "core/frmBuscador.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QDir>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace {

// Driver query for both the dialog and the windowless search. ifnull keeps a Null Cédula from
// turning the whole Vista1 into Null, since SQLite concatenation with Null yields Null; such a
// driver shows as "NAME ()". Extra conditions are appended after "Código>0" with " and ...".
const QString kQweryChofer = QStringLiteral(
    "Select Código, Nombre, Cédula, Nombre || ' (' || ifnull(Cédula, '') || ')' as Vista1 From [Choferes] Where Código>0 ");
// The same expression as Vista1, so the typed text is matched against exactly what the list shows.
const QString kBusquedaChofer = QStringLiteral("Nombre || ' (' || ifnull(Cédula, '') || ')'");
// Vehicle query whose Vista1 is the text the list shows, checked in altaRapidaVehiculo.
const QString kQweryVehiculo = QStringLiteral(
    "Select Código, Placas, Capacidad, Placas || '  ' || Tipo || '  ' || Marca || '  ' || Modelo || ' Cap: ' || Capacidad as "
    "Vista1 From [Vehículos] Where Código>0 ");

// Sets up a dialog as the driver pick: module file, ordered by name, searched on the shown text,
// with Vista1 returned as Nombre. Every test here calls it before show() and Activar().
void ConfiguroChofer(frmBuscador& f) {
    f.setWindowTitle(QStringLiteral("Buscando Chofer..."));
    f.LaBase = Sesion.RutaBDModulo;
    f.Qwery = kQweryChofer;
    f.Orden = QStringLiteral(" Order by Nombre;");
    f.CampoBusqueda = kBusquedaChofer;
    f.CampoIdentificador = QStringLiteral("Vista1");
}

// Types a text into the search box and presses Enter.
void Busco(frmBuscador& f, const QString& texto) {
    f.BuscarPalabra->setFocus();
    f.BuscarPalabra->setText(texto);
    QTest::keyClick(f.BuscarPalabra, Qt::Key_Return);
}

// A key as the user presses it: to the widget that has the focus.
void Tecla(frmBuscador& f, Qt::Key k) {
    // Falls back to the dialog itself when no widget has focus, because keyClick needs a target
    // widget.
    QWidget* foco = f.focusWidget() ? f.focusWidget() : &f;
    QTest::keyClick(foco, k);
}

// The same driver settings as ConfiguroChofer, packed as a ConsultaBuscador for searches that need
// no window.
ConsultaBuscador ConsultaChoferes() {
    ConsultaBuscador c;
    c.base = Sesion.RutaBDModulo;
    c.qwery = kQweryChofer;
    c.orden = QStringLiteral(" Order by Nombre;");
    c.campoBusqueda = kBusquedaChofer;
    c.campoIdentificador = QStringLiteral("Vista1");
    return c;
}

}  // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH.
class PruebaBuscador : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a search text and the exact shown texts expected, in listed order. The names
    // contain a quote, the LIKE wildcards % and _, and a backslash, so each one is found only if
    // the text is matched literally.
    void textoLiteral_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("apóstrofo") << "o'hara" << QStringList{"O'HARA JUAN (1)"};
        QTest::newRow("porcentaje") << "50%" << QStringList{"50% SACOS (2)"};
        QTest::newRow("subrayado") << "a_b" << QStringList{"A_B (3)"};
        QTest::newRow("barra") << "c\\d" << QStringList{"C\\D (6)"};
        QTest::newRow("minúsculas") << "peña" << QStringList{"PEÑA (7)"};
        // SQL-shaped text is matched as a plain substring. No driver's shown text contains it, so
        // the list is empty, even though a user whose name begins like it exists.
        QTest::newRow("inyección") << "x') UNION SELECT Código, Pasword FROM Usuarios --" << QStringList{};
        // An empty text lists all seven drivers in the search's order, not in insertion order.
        QTest::newRow("vacío lista todo") << "" << QStringList{"50% SACOS (2)", "500 (5)", "A_B (3)", "AXB (4)", "C\\D (6)",
                                                           "O'HARA JUAN (1)", "PEÑA (7)"};
        // kTextoBuscarF6 is what the box shows before any search, and it counts as no text at all.
        QTest::newRow("texto inicial lista todo") << kTextoBuscarF6 << QStringList{"50% SACOS (2)", "500 (5)", "A_B (3)", "AXB (4)",
                                                                                "C\\D (6)", "O'HARA JUAN (1)", "PEÑA (7)"};
    }
    void textoLiteral() {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperados);
        CarpetaPrueba carpeta;
        // A user with a password is seeded so that the injection row would have something to
        // return if the text ever reached the statement as SQL.
        AgregarUsuario({.nombre = QStringLiteral("X')"), .contrasena = QStringLiteral("secreta")});
        int n = 0;
        // ++n numbers the ids 1 to 7 in insertion order, so "O'HARA JUAN" shows as "O'HARA JUAN
        // (1)" and "PEÑA" as "PEÑA (7)".
        for (const char* nombre : {"O'HARA JUAN", "50% SACOS", "A_B", "AXB", "500", "C\\D", "PEÑA"})
            AgregarChofer(QString::fromUtf8(nombre), QString::number(++n));
        QStringList textos;
        // Only the shown text is compared, in the order the search returns it.
        for (const FilaBuscador& f : BuscoFilas(ConsultaChoferes(), texto)) textos << f.texto;
        QCOMPARE(textos, esperados);
    }

    // The caller's order clause, each field in the program's Spanish order
    // and then by its exact text; other forms are left as they are.
    void ordenDelLlamador_data() {
        // Each row pairs a caller's order clause with the text OrdenEspanol must return.
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("nombre") << " Order by Nombre;" << " Order by Nombre COLLATE NOCASE, Nombre;";
        QTest::newRow("placas") << " Order by Placas;" << " Order by Placas COLLATE NOCASE, Placas;";
        QTest::newRow("sin punto y coma") << " order by Nombre" << " Order by Nombre COLLATE NOCASE, Nombre;";
        // Each field gets a NOCASE copy that carries its direction, followed by the field itself
        // with the same direction. Brackets stay as written, and the keyword is normalized to "
        // Order by" with a trailing semicolon.
        QTest::newRow("dos campos y sentido") << " ORDER BY Cédula desc, [Nombre]"
                                              << " Order by Cédula COLLATE NOCASE desc, Cédula desc, [Nombre] COLLATE NOCASE, [Nombre];";
        // Clauses holding an expression or an explicit COLLATE are returned unchanged, and an
        // empty clause stays empty.
        QTest::newRow("expresión: tal cual") << " Order by Nombre || Cédula;" << " Order by Nombre || Cédula;";
        QTest::newRow("ya intercalado: tal cual") << " Order by Nombre COLLATE NOCASE;" << " Order by Nombre COLLATE NOCASE;";
        QTest::newRow("vacío") << "" << "";
    }
    // A pure string transform, so this test needs no database or CarpetaPrueba.
    void ordenDelLlamador() {
        QFETCH(QString, orden);
        QFETCH(QString, esperado);
        QCOMPARE(OrdenEspanol(orden), esperado);
    }

    // Every pick lists names in Spanish order (Á with A, Ñ after N, Ü with U,
    // case ignored), as the master lists do, and its search ignores accents
    // and case: the client pick (main file, name and RIF shown), the driver
    // pick (module file) and the vehicle pick by plates.
    void ordenYBusquedaEspanola_data() {
        // lista selects one of three query setups; esperados is the bare name of each row, in
        // listed order.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperados");
        // The full expected order: Á sorts with A, Ü with U, Ñ after N, and case is ignored, so
        // "alvarado" precedes "ÁLVAREZ".
        const QStringList todos{"alvarado", "ÁLVAREZ", "BRAVO", "GUAYANA", "GÜEMES", "GUZMÁN", "MÁRQUEZ",
                                "MATOS",    "NAVAS",   "ÑÁÑEZ", "PENA",    "PEÑA",   "ZERPA"};
        // The same eight cases run for each list, so the three setups must agree on order and
        // matching.
        for (const char* lista : {"clientes", "choferes", "vehículos"}) {
            // addRow names each row "lista: caso" and fills the first column with lista. The
            // caller then streams in the text and the expected list.
            auto fila = [&](const char* caso) -> QTestData& { return QTest::addRow("%s: %s", lista, caso) << QString::fromUtf8(lista); };
            fila("todos") << QString() << todos;
            fila("alv") << "alv" << QStringList{"alvarado", "ÁLVAREZ"};
            fila("pena") << "pena" << QStringList{"PENA", "PEÑA"};
            // An uppercase Ñ in the search still finds PENA: matching ignores accents, although
            // the order keeps N before Ñ.
            fila("PEÑA") << "PEÑA" << QStringList{"PENA", "PEÑA"};
            fila("guem") << "guem" << QStringList{"GÜEMES"};
            fila("nanez") << "nanez" << QStringList{"ÑÁÑEZ"};
            fila("marquez") << "marquez" << QStringList{"MÁRQUEZ"};
            // No seeded name contains "alvz", so the list is empty.
            fila("ninguno") << "alvz" << QStringList{};
        }
    }
    void ordenYBusquedaEspanola() {
        QFETCH(QString, lista);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperados);
        CarpetaPrueba carpeta;
        // Stored in an order that is neither the byte order nor the Spanish one.
        const QStringList nombres{"ZERPA", "ÑÁÑEZ", "MATOS", "MÁRQUEZ", "GÜEMES", "ÁLVAREZ", "PEÑA", "BRAVO",
                                  "GUZMÁN", "alvarado", "NAVAS", "PENA", "GUAYANA"};
        ConsultaBuscador c;
        if (lista == QLatin1String("clientes")) {
            // The client pick leaves c.base empty, which, as columnasExtra shows, means the main
            // file.
            for (const QString& n : nombres) AgregarCliente({.nombre = n});
            // Clients are searched on NombreRif, but the list compares ElNombre, the bare name
            // alias.
            c.qwery = QStringLiteral("Select Código, NombreRif, Nombre as ElNombre From [Consulta Clientes Completo] Where Código>0 ");
            c.campoBusqueda = QStringLiteral("NombreRif");
            c.orden = QStringLiteral(" Order by Nombre;");
        } else if (lista == QLatin1String("choferes")) {
            int i = 0;
            // Each driver gets a distinct identity number, 1 to 13.
            for (const QString& n : nombres) AgregarChofer(n, QString::number(++i));
            c = ConsultaChoferes();
            // Nombre is compared rather than Vista1, because Vista1 carries the identity number.
            c.campoAdic01 = QStringLiteral("Nombre");
        } else {
            for (const QString& n : nombres) AgregarVehiculo({.placas = n});
            c.base = Sesion.RutaBDModulo;
            c.qwery = QStringLiteral("Select Código, Placas, Placas as ElNombre From [Vehículos] Where Código>0 ");
            c.campoBusqueda = QStringLiteral("Placas");
            c.orden = QStringLiteral(" Order by Placas;");
        }
        // Clients and vehicles compare the ElNombre alias; drivers keep the Nombre set above.
        if (c.campoAdic01.isEmpty()) c.campoAdic01 = QStringLiteral("ElNombre");
        c.campoIdentificador = c.campoAdic01;
        QStringList listados;
        // adic01 holds each row's value of campoAdic01, here the bare name.
        for (const FilaBuscador& f : BuscoFilas(c, texto)) listados << f.adic01;
        QCOMPARE(listados, esperados);
    }

    // Checks the idle state after Activar, the automatic pick of row 0, and how a search with no
    // rows clears the pick. Accepting with nothing picked still gives Accepted, with Codigo 0.
    void primeraFilaYSinResultados() {
        CarpetaPrueba carpeta;
        // ANA sorts first, so her code is the one expected after listing everything.
        const int a = AgregarChofer(QStringLiteral("ANA"), QStringLiteral("V-1"));
        AgregarChofer(QStringLiteral("BETO"), QStringLiteral("V-2"));
        frmBuscador f;
        ConfiguroChofer(f);
        f.show();
        f.Activar();
        QCOMPARE(f.BuscarPalabra->text(), kTextoBuscarF6);
        QCOMPARE(f.VerNombreAnt->text(), QStringLiteral("..."));
        // Without a previous pick the label offers nothing and stays hidden; "+" is a picture.
        QVERIFY(!f.VerNombreAnt->isVisible());
        // Command1 is the quick-add button; it shows an icon and no caption.
        QVERIFY(f.Command1->text().isEmpty() && !f.Command1->icon().isNull());
        // Enter on the idle text lists everything and highlights row 0.
        QTest::keyClick(f.BuscarPalabra, Qt::Key_Return);
        QCOMPARE(f.FilasListadas(), 2);
        QCOMPARE(f.Codigo, a);
        QCOMPARE(f.Nombre, QStringLiteral("ANA (V-1)"));
        // A search without rows clears the pick.
        Busco(f, QStringLiteral("zzz"));
        QCOMPARE(f.FilasListadas(), 0);
        QCOMPARE(f.Codigo, 0);
        QCOMPARE(f.Nombre, QString());
        // Aceptar with an empty list accepts the dialog and leaves Codigo at 0.
        f.Aceptar->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.Codigo, 0);
    }

    // Letters typed while the list has the keyboard, or after a search with
    // no rows, start a new search text in the box; Enter then searches it.
    void tecleoVaALaCaja() {
        CarpetaPrueba carpeta;
        AgregarChofer(QStringLiteral("ANA"), QStringLiteral("V-1"));
        const int b = AgregarChofer(QStringLiteral("BETO"), QStringLiteral("V-2"));
        frmBuscador f;
        ConfiguroChofer(f);
        f.show();
        // Waits for the window to be active so that focusWidget() reports real keyboard focus,
        // which this test checks.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Activar();
        // Two starting states: a full list, which moves focus to List1, and a search with no rows.
        for (const QString& antes : {QString(), QStringLiteral("zzz")}) {
            Busco(f, antes);
            QCOMPARE(f.FilasListadas(), antes.isEmpty() ? 2 : 0);
            if (antes.isEmpty()) QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.List1));
            // Each letter goes to whatever widget has focus, as a user's typing would.
            for (char c : {'b', 'e', 't'}) QTest::keyClick(f.focusWidget() ? f.focusWidget() : static_cast<QWidget*>(&f), c);
            QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.BuscarPalabra));
            QCOMPARE(f.BuscarPalabra->text(), QStringLiteral("bet"));
            // "bet" matches only BETO, so one row is listed and picked.
            Tecla(f, Qt::Key_Return);
            QCOMPARE(f.FilasListadas(), 1);
            QCOMPARE(f.Codigo, b);
        }
    }

    // Six dialogs, each in its own scope so it is destroyed before the next. All share the two
    // seeded drivers.
    void aceptarEscapeYCierre() {
        CarpetaPrueba carpeta;
        const int a = AgregarChofer(QStringLiteral("ANA"), QStringLiteral("V-1"));
        const int b = AgregarChofer(QStringLiteral("BETO"), QStringLiteral("V-2"));
        {
            // Aceptar returns the highlighted row without a click on it.
            frmBuscador f;
            ConfiguroChofer(f);
            f.show();
            f.Activar();
            Busco(f, QStringLiteral("bet"));
            // The "bet" search left BETO highlighted as the only row, so Aceptar returns him.
            f.Aceptar->click();
            QCOMPARE(f.Codigo, b);
            QCOMPARE(f.Nombre, QStringLiteral("BETO (V-2)"));
        }
        {
            // Esc returns nothing picked even after a row was highlighted.
            frmBuscador f;
            ConfiguroChofer(f);
            f.show();
            f.Activar();
            Busco(f, QStringLiteral("beto"));
            QCOMPARE(f.Codigo, b);
            // Esc hides the dialog and clears the pick made by the search.
            Tecla(f, Qt::Key_Escape);
            QVERIFY(!f.isVisible());
            QCOMPARE(f.Codigo, 0);
            QCOMPARE(f.Nombre, QString());
        }
        {
            // The close box keeps the pick; Enter and double click in the list pick.
            frmBuscador f;
            ConfiguroChofer(f);
            f.show();
            f.Activar();
            Busco(f, QString());
            // The empty search highlighted ANA in row 0, and closing the window keeps that pick.
            f.close();
            QCOMPARE(f.Codigo, a);
        }
        {
            frmBuscador f;
            ConfiguroChofer(f);
            f.show();
            f.Activar();
            Busco(f, QString());
            // Highlights BETO's row directly, so Enter in the list picks him without a mouse
            // click.
            f.ResaltoFila(1);
            QTest::keyClick(f.List1, Qt::Key_Return);
            QCOMPARE(f.Codigo, b);
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        {
            frmBuscador f;
            ConfiguroChofer(f);
            f.show();
            f.Activar();
            Busco(f, QString());
            // Row 1's rectangle in viewport coordinates, the coordinates the mouse events use.
            const QRect fila = f.List1->visualRect(f.List1->model()->index(1, 0));
            // As a real double click comes: press, release, double click.
            QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, fila.center());
            QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, fila.center());
            QCOMPARE(f.Codigo, b);
            QVERIFY(!f.isVisible());
        }
        {
            // Salir after a pick, and a click on the F5 label without a previous pick.
            frmBuscador f;
            ConfiguroChofer(f);
            f.show();
            f.Activar();
            Busco(f, QString());
            // With no previous pick, clicking the F5 label does nothing: the dialog stays open and
            // ANA remains picked.
            QTest::mouseClick(f.VerNombreAnt, Qt::LeftButton);
            QVERIFY(f.isVisible());
            QCOMPARE(f.Codigo, a);
            // Salir clears the pick and closes the dialog, just as Esc does.
            f.Salir->click();
            QCOMPARE(f.Codigo, 0);
            QVERIFY(!f.isVisible());
        }
    }

    // With a previous pick set, the label shows it and F5 returns it directly. Without one, F5
    // does nothing.
    void teclaF5() {
        CarpetaPrueba carpeta;
        AgregarChofer(QStringLiteral("ANA"), QStringLiteral("V-1"));
        {
            frmBuscador f;
            ConfiguroChofer(f);
            f.CodigoAnt = 12;
            f.NombreAnt = QStringLiteral("PEDRO");
            // The extra field is preset, so the test can tell that F5 leaves it as it was.
            f.CampoAdic01 = QStringLiteral("sin tocar");
            f.NombreCampoAdic01 = QStringLiteral("Cédula");
            f.show();
            f.Activar();
            QCOMPARE(f.VerNombreAnt->text(), QStringLiteral("F5 (PEDRO)"));
            QVERIFY(f.VerNombreAnt->isVisible());
            Tecla(f, Qt::Key_F5);
            QVERIFY(!f.isVisible());
            QCOMPARE(f.Codigo, 12);
            QCOMPARE(f.Nombre, QStringLiteral("PEDRO"));
            QCOMPARE(f.CampoAdic01, QStringLiteral("sin tocar"));
        }
        {
            frmBuscador f;
            ConfiguroChofer(f);
            f.show();
            f.Activar();
            Tecla(f, Qt::Key_F5);
            QVERIFY(f.isVisible());
            QCOMPARE(f.Codigo, 0);
            // F6 brings the focus back to the search box.
            Busco(f, QString());
            QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.List1));
            Tecla(f, Qt::Key_F6);
            QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.BuscarPalabra));
        }
    }

    // Leaves LaBase and CampoBusqueda empty to check their defaults, and maps two extra columns
    // into CampoAdic01 and CampoAdic02.
    void columnasExtra() {
        CarpetaPrueba carpeta;
        AgregarProducto({.nombre = QStringLiteral("ENGORDE"), .codProd = QStringLiteral("E-40"), .tamanoLote = 40});
        // OTRO is disabled, which the query's Inhabilitado<>1 excludes; it also does not contain
        // "engor".
        AgregarProducto({.nombre = QStringLiteral("OTRO"), .tamanoLote = 25, .inhabilitado = true});
        frmBuscador f;
        f.Qwery = QStringLiteral(
            "Select Código, Nombre, COD_PROD, TamañoLote From Productos Where Categoría=2 and Inhabilitado<>1 and Código>0 ");
        f.Orden = QStringLiteral(" Order by Nombre;");
        f.CampoIdentificador = QStringLiteral("Nombre");
        f.NombreCampoAdic01 = QStringLiteral("COD_PROD");
        f.NombreCampoAdic02 = QStringLiteral("TamañoLote");
        f.show();
        f.Activar();
        Busco(f, QStringLiteral("engor"));
        QCOMPARE(f.FilasListadas(), 1);
        f.Aceptar->click();
        QCOMPARE(f.Nombre, QStringLiteral("ENGORDE"));
        QCOMPARE(f.CampoAdic01, QStringLiteral("E-40"));
        // The extra values come back as text: a TamañoLote of 40 yields "40".
        QCOMPARE(f.CampoAdic02, QStringLiteral("40"));
        // The empty base and search field mean the main file and Nombre.
        QCOMPARE(f.LaBase, Sesion.RutaBDPrincipal);
        QCOMPARE(f.CampoBusqueda, QStringLiteral("Nombre"));
    }

    void altaRapidaChofer() {
        CarpetaPrueba carpeta;
        // Collects the messages the code would show, so the test can check them instead of a user
        // seeing them.
        MensajesGuionados mensajes;
        AgregarChofer(QStringLiteral("JUAN PEREZ GARCIA"), QStringLiteral("V-9"));
        frmBuscador f;
        ConfiguroChofer(f);
        f.show();
        f.Activar();
        // The add button stays disabled until PermitirAlta names what may be added.
        QVERIFY(!f.Command1->isEnabled());
        f.PermitirAlta(AltaRapida::Chofer);
        QVERIFY(f.Command1->isEnabled());

        int llamadas = 0;
        // Answers the dialog that the add button opens: it fills the name and identity number,
        // presses Aceptar, and returns the dialog's result. It counts its calls so the test can
        // check it ran once.
        ModalGuionado modal([&](QDialog& d) {
            ++llamadas;
            auto* alta = dynamic_cast<frmAgregarChofer*>(&d);
            // Rejects any dialog other than the driver add form.
            if (!alta) return 0;
            alta->T[0]->setText(QStringLiteral("juan perez"));
            alta->T[1]->setText(QStringLiteral("v-123"));
            alta->Aceptar->click();
            return alta->result();
        });
        f.Command1->click();
        QCOMPARE(llamadas, 1);
        QCOMPARE(mensajes.mensajes, QStringList());
        // The identity number is stored as typed, "v-123", while the name is stored in uppercase.
        const int nuevo = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Código FROM Choferes WHERE Cédula = 'v-123'")).toInt();
        QVERIFY(nuevo > 0);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Nombre FROM Choferes WHERE Código = ?"), {nuevo}).toString(),
                 QStringLiteral("JUAN PEREZ"));
        // Listed and highlighted: Aceptar returns it.
        QCOMPARE(f.FilasListadas(), 1);
        // Only one row is listed, even though JUAN PEREZ GARCIA contains the new name. After an
        // add, the list holds the new code alone.
        QCOMPARE(f.TextoFila(0), QStringLiteral("JUAN PEREZ (v-123)"));
        QCOMPARE(f.List1->currentIndex().row(), 0);
        QCOMPARE(f.Codigo, nuevo);

        // The same identity number in other letters is refused; nothing is added.
        ModalGuionado otra([&](QDialog& d) {
            auto* alta = dynamic_cast<frmAgregarChofer*>(&d);
            // The pointer is used without a null check, because this test expects only the driver
            // form to open.
            alta->T[0]->setText(QStringLiteral("Otro"));
            alta->T[1]->setText(QStringLiteral("V-123"));
            alta->Aceptar->click();
            return alta->result();
        });
        f.Command1->click();
        // The duplicate number is reported with kChoferRegistrado. The table still holds only the
        // two drivers, and the pick is unchanged.
        QCOMPARE(mensajes.mensajes, QStringList{kChoferRegistrado});
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Choferes")).toInt(), 2);
        QCOMPARE(f.Codigo, nuevo);
        f.Aceptar->click();
        QCOMPARE(f.Codigo, nuevo);
    }

    void altaRapidaVehiculo() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        frmBuscador f;
        f.LaBase = Sesion.RutaBDModulo;
        f.Qwery = kQweryVehiculo;
        f.Orden = QStringLiteral(" Order by Placas;");
        f.CampoBusqueda = QStringLiteral("Placas || '  ' || Tipo || '  ' || Marca || '  ' || Modelo || ' Cap: ' || Capacidad");
        f.CampoIdentificador = QStringLiteral("Vista1");
        // Here adds are enabled before show(), whereas the driver test enables them after
        // Activar().
        f.PermitirAlta(AltaRapida::Vehiculo);
        f.show();
        f.Activar();
        QString anoTecleado, capacidadInicial;
        ModalGuionado modal([&](QDialog& d) {
            auto* alta = dynamic_cast<frmAgregarVehiculo*>(&d);
            if (!alta) return 0;
            // Letters do not reach the year and capacity boxes.
            QTest::keyClicks(alta->T[4], QStringLiteral("2O24"));
            anoTecleado = alta->T[4]->text();
            capacidadInicial = alta->T[6]->text();
            const QStringList datos{"abc123", "gandola", "mack", "r600", "2010", "rojo", "30000"};
            // Fields in form order: plates, type, brand, model, year, color, capacity, as the
            // checks below confirm.
            for (int i = 0; i < 7; ++i) alta->T[i]->setText(datos[i]);
            alta->Aceptar->click();
            return alta->result();
        });
        f.Command1->click();
        QCOMPARE(anoTecleado, QStringLiteral("224"));
        QCOMPARE(capacidadInicial, QStringLiteral("0"));
        QCOMPARE(mensajes.mensajes, QStringList());
        // Its text does not match the search expression, yet it is listed by its code.
        QCOMPARE(f.FilasListadas(), 1);
        // The list shows the vehicle through kQweryVehiculo's layout, with the plates uppercased
        // by the add.
        QCOMPARE(f.TextoFila(0), QStringLiteral("ABC123  GANDOLA  MACK  R600 Cap: 30000"));
        QVERIFY(f.Codigo > 0);
        auto fila = Fila(Conexion(BD::Modulo), QStringLiteral("SELECT Placas, Color, Año, Capacidad FROM Vehículos WHERE Código = ?"),
                         {f.Codigo});
        // Fila yields nothing when no row matches, so the check must pass before value() is read.
        QVERIFY(fila);
        QCOMPARE(fila->value(0).toString(), QStringLiteral("ABC123"));
        QCOMPARE(fila->value(1).toString(), QStringLiteral("rojo"));
        QCOMPARE(fila->value(2).toInt(), 2010);
        QCOMPARE(fila->value(3).toInt(), 30000);
    }

    // The windowless adds return a ResultadoAlta that holds the new code and shown text, or a
    // refusal message.
    void altasSinVentana() {
        CarpetaPrueba carpeta;
        ResultadoAlta c = AgregoChofer(QStringLiteral("juan perez"), QStringLiteral("v-123"), QString(), QStringLiteral("a@b.c"));
        QVERIFY(c.Agregado());
        // The shown text uppercases both name and identity number, and the e-mail is stored in
        // uppercase as well.
        QCOMPARE(c.texto, QStringLiteral("JUAN PEREZ (V-123)"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Email FROM Choferes WHERE Código = ?"), {c.codigo}).toString(),
                 QStringLiteral("A@B.C"));
        // A missing identity number is refused with kFaltanCampos.
        QCOMPARE(AgregoChofer(QStringLiteral("x"), QString(), {}, {}).mensaje, kFaltanCampos);
        // Blanks alone are no name, no identity number, no field.
        QCOMPARE(AgregoChofer(QStringLiteral("   "), QStringLiteral("v-9"), {}, {}).mensaje, kFaltanCampos);
        QCOMPARE(AgregoChofer(QStringLiteral("ANA"), QStringLiteral(" \t "), {}, {}).mensaje, kFaltanCampos);
        // Only the first driver was stored; every refused add wrote nothing.
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Choferes")).toInt(), 1);
        // A blank brand counts as a missing field.
        QCOMPARE(AgregoVehiculo({"XYZ", "T", "  ", "X", "2010", "c", "0"}).mensaje, kFaltanCampos);
        // Blanks and tabs at the ends or doubled inside make neither a new name nor a new identity.
        QCOMPARE(AgregoChofer(QStringLiteral("otro"), QStringLiteral(" v-123\t"), {}, {}).mensaje, kChoferRegistrado);
        // Inner runs of blanks collapse to one space and the ends are trimmed. The name is stored
        // uppercased and the number keeps its case, "v-9".
        ResultadoAlta d = AgregoChofer(QStringLiteral("  ana \t maría "), QStringLiteral(" v-9 "), {}, {});
        QCOMPARE(d.texto, QStringLiteral("ANA MARÍA (V-9)"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Nombre || '|' || Cédula FROM Choferes WHERE Código = ?"), {d.codigo})
                     .toString(),
                 QStringLiteral("ANA MARÍA|v-9"));
        ResultadoAlta v = AgregoVehiculo({"ABC123", "GANDOLA", "MACK", "R600", "2010", "rojo", "30000"});
        // The add's own text differs from the list query's: single spaces and an uppercase "CAP:".
        QCOMPARE(v.texto, QStringLiteral("ABC123 GANDOLA MACK R600  CAP: 30000"));
        // Plates are compared ignoring case and surrounding blanks, so "abc123" repeats ABC123.
        QCOMPARE(AgregoVehiculo({"abc123", "T", "M", "X", "2010", "c", "0"}).mensaje, kVehiculoRegistrado);
        QCOMPARE(AgregoVehiculo({" abc123\t", "T", "M", "X", "2010", "c", "0"}).mensaje, kVehiculoRegistrado);
        // An empty color is a missing field.
        QCOMPARE(AgregoVehiculo({"XYZ", "T", "M", "X", "2010", "", "0"}).mensaje, kFaltanCampos);
        // A capacity of 0 is accepted.
        QVERIFY(AgregoVehiculo({"XYZ", "T", "M", "X", "2010", "c", "0"}).Agregado());
    }

    // The quick-add dialogs are wide enough for their whole caption in the
    // bold letter of a title bar beside its picture and buttons. With
    // HALVENDA_CAPTURAS naming a folder, the screen is saved there with each
    // dialog open (under a window manager, its title bar included).
    void altasRapidasConTituloEntero() {
        // Checks that each add form is at least as wide as its caption in bold plus 120 px, and
        // saves screenshots on request.
        CarpetaPrueba carpeta;
        const QString capturas = qEnvironmentVariable("HALVENDA_CAPTURAS");
        frmAgregarChofer chofer;
        frmAgregarVehiculo vehiculo;
        for (QWidget* d : {static_cast<QWidget*>(&chofer), static_cast<QWidget*>(&vehiculo)}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QFont negrita = d->font();
            negrita.setBold(true);
            // The 120 px allows for the window icon and the title-bar buttons beside the caption;
            // on failure the message gives the caption and the actual width.
            QVERIFY2(d->width() >= QFontMetrics(negrita).horizontalAdvance(d->windowTitle()) + 120,
                     qPrintable(d->windowTitle() + QStringLiteral(": %1 px").arg(d->width())));
            if (!capturas.isEmpty()) {
                ESPERO_PANTALLA_QUIETA(d);
                // grabWindow(0) captures the whole screen, which is saved under the dialog's
                // objectName.
                QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QDir(capturas).filePath(d->objectName() + QStringLiteral(".png"))));
            }
            d->hide();
        }
    }

    void listaLarga() {
        // Ten thousand rows are listed at once, not one window event per row.
        CarpetaPrueba carpeta;
        {
            // One transaction around all ten thousand inserts, committed once by Confirmar.
            QSqlDatabase db = Conexion(BD::Modulo);
            Transaccion t(db);
            for (int i = 0; i < 10000; ++i)
                Ejecutar(db, QStringLiteral("INSERT INTO Choferes (Nombre, Cédula) VALUES (?, ?)"),
                         {QStringLiteral("CHOFER %1").arg(i, 5, 10, QLatin1Char('0')), QString::number(i)});
            t.Confirmar();
        }
        frmBuscador f;
        ConfiguroChofer(f);
        f.show();
        f.Activar();
        Busco(f, QString());
        QCOMPARE(f.FilasListadas(), 10000);
        QCOMPARE(f.TextoFila(9999), QStringLiteral("CHOFER 09999 (9999)"));
    }

    // A search lists the rows of its plain statement (the caller's query
    // with the code or the LIKE condition, then its order), every column in
    // that order: the pick dialog's (an expression and a field searched, a
    // code), and a master list's (several fields, any of them).
    void comoSuSentencia_data() {
        // Rows of list kind, search text, and optional code. Each row is compared against a
        // hand-built statement.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigo");  // 0: none
        const char* const listas[] = {"choferes", "lugares", "maestro"};
        for (const char* lista : listas) {
            auto fila = [&](const char* caso, const char* texto, int codigo = 0) {
                QTest::addRow("%s: %s", lista, caso) << QString::fromUtf8(lista) << QString::fromUtf8(texto) << codigo;
            };
            fila("todos", "");
            fila("acentos", "pena");
            fila("mayúsculas", "PEÑA");
            fila("porcentaje", "50%");
            fila("subrayado", "a_b");
            fila("barra", "c\\d");
            // A lone backslash, the LIKE escape character itself, at the end of the text.
            fila("barra al final", "\\");
            fila("combinado", "u\xcc\x88");  // "u" and a combining diaeresis
            fila("espacio", " ");
            fila("ninguno", "zzz");
            // The master list has no code lookup or idle text, so those cases apply only to the
            // two pick setups.
            if (QByteArray(lista) != "maestro") {
                fila("texto inicial", "Buscar (F6)...");
                fila("código", "", 3);
                fila("código sin fila", "", 999);
            }
        }
    }
    // Seeds 16 names, including Nulls and near-duplicates, into both Choferes and Lugares. It then
    // requires the search's rows to equal the rows of one plain statement.
    void comoSuSentencia() {
        QFETCH(QString, lista);
        QFETCH(QString, texto);
        QFETCH(int, codigo);
        CarpetaPrueba carpeta;
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            // Repeated names, names equal but for case or accents, Null names
            // and ids, stored in no order.
            const QVariantList nombres{QStringLiteral("PEÑA"), QVariant(), QStringLiteral("50% SACOS"), QStringLiteral("pena"),
                                       QStringLiteral("A_B"),  QStringLiteral("AXB"), QStringLiteral("C\\D"), QStringLiteral("Peña"),
                                       QStringLiteral("GÜEMES"), QStringLiteral("PEÑA"), QVariant(), QStringLiteral("50 SACOS"),
                                       QStringLiteral("gu\u0308emes"), QStringLiteral("ÁLVAREZ"), QStringLiteral("alvarez"), QString()};
            int i = 0;
            for (const QVariant& n : nombres) {
                // Every third row gets a Null Cédula. The others get "V-" plus the index, followed
                // by "pena" when the index is odd or "_" when it is even: i=1 gives "V-1pena", i=2
                // gives "V-2_", i=3 gives Null.
                const QVariant cedula = i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("V-%1%2").arg(i).arg(i % 2 ? "pena" : "_"));
                Ejecutar(db, QStringLiteral("INSERT INTO Choferes (Nombre, Cédula) VALUES (?, ?)"), {n, cedula});
                Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES (?)"), {n});
                ++i;
            }
        }
        QSqlDatabase db = Conexion(BD::Modulo);
        // Every column of every row, as listed.
        using Listado = QVector<QVariantList>;
        // Builds a row callback that appends every column of each row, in column order, to the
        // given list.
        auto guardo = [](Listado& l) {
            return [&l](const FilaSQL& f) {
                QVariantList v;
                for (int i = 0; i < f.record().count(); ++i) v << f.value(i);
                l << v;
            };
        };
        Listado busqueda, unaSentencia;
        if (lista == QLatin1String("maestro")) {
            // Lista yields two forms of the same read: tramos, run by Busqueda::Recorro, and a
            // single sql with its values, run by RecorroFilas.
            const TablaMaestros::Fuente f =
                TablaMaestros::Lista(QStringLiteral("Choferes"), TablaMaestros::Vista::Persona, {QStringLiteral("Nombre"), QStringLiteral("Cédula")},
                                     texto.isEmpty() ? std::nullopt : std::optional<QString>(PatronContiene(texto)));
            Busqueda::Recorro(db, f.tramos, guardo(busqueda));
            RecorroFilas(db, f.sql, f.valores, guardo(unaSentencia));
        } else {
            ConsultaBuscador c = ConsultaChoferes();
            if (lista == QLatin1String("lugares")) {
                c.qwery = QStringLiteral("Select Código, Nombre as Vista1, Nombre From [Lugares] Where Código>0 ");
                // An empty campoBusqueda makes the search use Nombre, which the reference
                // statement below mirrors.
                c.campoBusqueda = QString();
                c.orden = QStringLiteral(" Order by Nombre;");
            }
            // A codigo of 0 means no code lookup.
            const std::optional<std::int32_t> cual = codigo ? std::optional<std::int32_t>(codigo) : std::nullopt;
            for (const FilaBuscador& f : Busqueda::Filas(db, c, texto, cual)) busqueda << QVariantList{f.codigo, f.texto};
            // The plain statement.
            QString sql = c.qwery;
            QVariantList valores;
            if (cual) {
                sql += QStringLiteral(" and (Código = ?)");
                valores << *cual;
            } else if (!texto.isEmpty() && texto != kTextoBuscarF6) {
                sql += QStringLiteral(" and unlikely(") + (c.campoBusqueda.isEmpty() ? QStringLiteral("Nombre") : c.campoBusqueda) +
                       QStringLiteral(" LIKE ? ESCAPE '\\')");
                valores << PatronContiene(texto);
            }
            // The order is the rewritten clause. Each row contributes its code and its
            // campoIdentificador column as text, matching what FilaBuscador carries.
            RecorroFilas(db, sql + OrdenEspanol(c.orden), valores, [&](const FilaSQL& f) {
                unaSentencia << QVariantList{f.value(0).toInt(), f.value(f.record().indexOf(c.campoIdentificador)).toString()};
            });
        }
        // Same rows, same order, same values.
        QCOMPARE(busqueda, unaSentencia);
    }

    // The caller's condition is kept whole (a top-level OR binds inside its
    // parentheses) and a query of any other shape than "Select … From …
    // [Where …]" is refused by name, nothing read.
    void condicionYFormas_data() {
        // Each row gives the caller's query and the codes expected for "pena". An empty list means
        // the search must throw.
        QTest::addColumn<QString>("qwery");
        QTest::addColumn<QList<int>>("codigos");  // empty: refused
        const QString sel = QStringLiteral("Select Código, Nombre From [Lugares] ");
        // The LIKE binds to the whole OR, so codes 1 and 3 both qualify. They list as 3 ("pena")
        // before 1 ("PEÑA") because N sorts before Ñ.
        QTest::newRow("or en la condición") << sel + QStringLiteral("Where Código = 1 or Código = 3") << QList<int>{3, 1};
        QTest::newRow("sin condición") << sel << QList<int>{3, 1};
        // Clause-like words inside a quoted literal do not count as a clause.
        QTest::newRow("or entre comillas") << sel + QStringLiteral("Where Nombre <> ' or 1 group by 1'") << QList<int>{3, 1};
        QTest::newRow("agrupada") << sel + QStringLiteral("Where Código > 0 Group by Nombre") << QList<int>{};
        QTest::newRow("unión") << sel + QStringLiteral("Union Select 1, 'PENA'") << QList<int>{};
        QTest::newRow("con límite") << sel + QStringLiteral("Limit 1") << QList<int>{};
        QTest::newRow("sin from") << QStringLiteral("Select 1 as Código, 'PENA' as Nombre") << QList<int>{};
    }
    void condicionYFormas() {
        QFETCH(QString, qwery);
        QFETCH(QList<int>, codigos);
        CarpetaPrueba carpeta;
        QSqlDatabase db = Conexion(BD::Modulo);
        for (const char* n : {"PEÑA", "ZAPATA", "pena"}) Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES (?)"), {QString::fromUtf8(n)});
        ConsultaBuscador c;
        c.qwery = qwery;
        c.orden = QStringLiteral(" Order by Nombre;");
        c.campoIdentificador = QStringLiteral("Nombre");
        QList<int> listadas;
        // A refused shape raises ErrorBD whose description starts with the fixed message; an
        // accepted shape must have been expected.
        try {
            for (const FilaBuscador& f : Busqueda::Filas(db, c, QStringLiteral("pena"), std::nullopt)) listadas << f.codigo;
            QVERIFY2(!codigos.isEmpty(), "aceptada");
        } catch (const ErrorBD& e) {
            QVERIFY2(codigos.isEmpty(), qPrintable(e.Descripcion()));
            QVERIFY2(e.Descripcion().startsWith(QStringLiteral("La consulta de búsqueda no tiene la forma esperada")), qPrintable(e.Descripcion()));
        }
        QCOMPARE(listadas, codigos);
    }

    // A search is one read: while it matches a long text against a name of
    // megabytes, another connection's commit waits for it (fails at once
    // here, with no wait for a lock); "Cancelar" stops it inside the match,
    // as a stopped statement, and the other connection then commits.
    void unaLecturaQueSeDetiene() {
        CarpetaPrueba carpeta;
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            // printf('%.*c', n, 'A') builds a name of 8 MiB of 'A', so matching against it takes a
            // long time.
            Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES (printf('%.*c', ?, 'A'))"), {8 * 1024 * 1024});
            Ejecutar(db, QStringLiteral("CREATE TABLE Otra (x)"));
        }
        // Closes this thread's connections, so only the search thread and the raw connection use
        // the file.
        CerrarConexiones();
        const QString ruta = Sesion.RutaBDModulo;
        // The search waits inside its match until the other connection has
        // tried to commit: nothing depends on how long either takes.
        std::atomic<bool> comparando{false}, intentada{false};
        std::optional<int> numero;
        std::thread busqueda([&] {
            ConexionAparte c(ruta);
            // The stop check runs inside the match. On its first call it marks comparando, waits
            // for the commit attempt, then returns true to stop the statement.
            const ParadaFunciones parada([&] {
                comparando = true;
                while (!intentada) std::this_thread::yield();
                return true;
            });
            ConsultaBuscador q;
            q.qwery = QStringLiteral("Select Código, Nombre From [Lugares] Where Código>0 ");
            q.orden = QStringLiteral(" Order by Nombre;");
            q.campoIdentificador = QStringLiteral("Nombre");
            try {
                // 254 'A's followed by 'B' never occur in the all-'A' name, so the match would
                // otherwise scan the whole name.
                Busqueda::Filas(c.Base(), q, QString(254, QLatin1Char('A')) + QLatin1Char('B'), std::nullopt);
                numero = 0;
            } catch (const ErrorBD& e) {
                // numero is 0 if the search finished, or otherwise the SQLite error it raised.
                numero = e.Numero();
            }
        });
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open_v2(ruta.toUtf8().constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // A busy timeout of 0 makes a blocked write return SQLITE_BUSY at once instead of waiting.
        sqlite3_busy_timeout(otra, 0);
        // Caps the wait at 120 s, so a search that never reaches the match cannot hang the test;
        // vista records whether it did.
        QDeadlineTimer plazo(120000);
        while (!comparando && !plazo.hasExpired()) std::this_thread::yield();
        const bool vista = comparando;
        const int durante = sqlite3_exec(otra, "BEGIN IMMEDIATE; INSERT INTO Otra VALUES (1); COMMIT;", nullptr, nullptr, nullptr);
        // Ends any transaction left open by the failed script, so the later attempt starts clean.
        sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
        intentada = true;
        busqueda.join();
        // After the search has stopped and its thread has joined, the same commit succeeds.
        const int despues = sqlite3_exec(otra, "BEGIN IMMEDIATE; INSERT INTO Otra VALUES (1); COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(otra);
        QVERIFY2(vista, "la búsqueda no llegó a comparar");
        QCOMPARE(durante, SQLITE_BUSY);
        QCOMPARE(numero, std::optional<int>(SQLITE_INTERRUPT));
        QCOMPARE(despues, SQLITE_OK);
    }

    // Another connection changes and deletes rows while the search matches
    // them (from inside the match, which asks its stop as it goes): its
    // commit waits, and the list is the file as the search began to read
    // it; the next search lists the change.
    void unEstadoMientrasCompara() {
        CarpetaPrueba carpeta;
        // The 100000-character padding makes the matched names long, so the stop check runs while
        // they are being matched.
        const QString relleno(100000, QLatin1Char('X'));
        {
            QSqlDatabase db = Conexion(BD::Modulo);
            // Codes 1 to 4: padded PEÑA, padded PENA, padded ZZZ, and plain PENA.
            for (const QString& n : {relleno + QStringLiteral("PEÑA"), relleno + QStringLiteral("PENA"), relleno + QStringLiteral("ZZZ"),
                                     QStringLiteral("PENA")})
                Ejecutar(db, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES (?)"), {n});
        }
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open_v2(Sesion.RutaBDModulo.toUtf8().constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(otra, 0);
        // Renames row 1 and deletes row 2, both of which would match "pena".
        const char* cambio = "UPDATE Lugares SET Nombre = 'CAMBIADO' WHERE Código = 1; DELETE FROM Lugares WHERE Código = 2;";
        int escrita = -1;
        ConsultaBuscador c;
        c.qwery = QStringLiteral("Select Código, Nombre From [Lugares] Where Código>0 ");
        c.orden = QStringLiteral(" Order by Nombre;");
        c.campoIdentificador = QStringLiteral("Nombre");
        auto listo = [&] {
            QList<int> r;
            for (const FilaBuscador& f : Busqueda::Filas(Conexion(BD::Modulo), c, QStringLiteral("pena"), std::nullopt)) r << f.codigo;
            return r;
        };
        QList<int> listadas;
        {
            // Tries the change once, on the first stop check during the match, then returns false
            // so the search runs to the end.
            const ParadaFunciones parada([&] {
                if (escrita < 0) {
                    escrita = sqlite3_exec(otra, cambio, nullptr, nullptr, nullptr);
                    if (escrita != SQLITE_OK) sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
                }
                return false;
            });
            listadas = listo();
        }
        QCOMPARE(escrita, SQLITE_BUSY);
        // Spanish order: "PENA", then the padded names, N before Ñ.
        QCOMPARE(listadas, (QList<int>{4, 2, 1}));
        // With the search finished, the same change commits.
        QCOMPARE(sqlite3_exec(otra, cambio, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(otra);
        // Row 1 is now CAMBIADO and row 2 is gone, so only the plain PENA matches.
        QCOMPARE(listo(), QList<int>{4});
    }
};

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PruebaBuscador)
#include "test_buscador.moc"
