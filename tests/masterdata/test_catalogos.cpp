/*
 * Drives the catalogue windows for drivers, operators, places, machines and vehicles, and the
 * client and supplier windows, through their widgets. It covers filtering, the button states of
 * the browse and edit cycle, saving in capitals, refused deletions, confirmation before an open
 * edit is closed, and opening windows from menu operations. The anonymous-namespace helpers read
 * the list's texts, type a filter and press Enter, set box texts, and check the two sets of widget
 * states. Each test creates a CarpetaPrueba, seeds rows with the Agregar helpers, and often keeps
 * a MensajesGuionados that records messages and questions and supplies scripted answers through
 * Responder.
 */
#include "platform/sqlite/BaseDatos.h"
#include "core/EditorRegistros.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/RegistroMaestros.h"
#include "masterdata/frmChoferes.h"
#include "masterdata/frmClientes.h"
#include "masterdata/frmProveedores.h"
#include "masterdata/frmVehiculos.h"
#include "platform/controles/ControlDatos.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The texts the list shows, in order.
QStringList Lista(const VentanaCatalogo& w) {
    // Reads column 0 of every row of the list's model, top to bottom; an empty result gives an
    // empty list.
    QStringList r;
    for (int f = 0; f < w.DBList1->model()->rowCount(); ++f) r << w.DBList1->model()->index(f, 0).data().toString();
    return r;
}

// Types a filter text and presses Enter in the box.
void Filtro(VentanaCatalogo& w, const QString& texto) {
    // Setting the text alone runs no search (filtroAlSalir relies on this); the Return key is what
    // applies the filter.
    w.BuscarPalabra->setText(texto);
    QTest::keyClick(w.BuscarPalabra, Qt::Key_Return);
}

// Box index i counts from 0, and box 0 holds the row's Código.
void Escribo(VentanaCatalogo& w, int i, const QString& texto) { w.FijoTexto(i, texto); }

// The browse state: no edit open, Agregar and Refrescar enabled, Guardar and Cancelar disabled,
// list and filter box usable, and the name box locked.
bool Navegando(const VentanaCatalogo& w) {
    return !w.Edicion.Editando() && w.cmdAdd->isEnabled() && w.cmdRefresh->isEnabled() && !w.cmdUpdate->isEnabled() &&
           !w.Cancel->isEnabled() && w.DBList1->isEnabled() && w.BuscarPalabra->isEnabled() && !w.txtFields[1]->isEnabled();
}

// The edit state is the mirror of the browse state, except that box 0, the row's Código, stays
// locked in both.
bool EnEdicion(const VentanaCatalogo& w) {
    return w.Edicion.Editando() && !w.cmdAdd->isEnabled() && !w.cmdRefresh->isEnabled() && w.cmdUpdate->isEnabled() &&
           w.Cancel->isEnabled() && !w.DBList1->isEnabled() && !w.BuscarPalabra->isEnabled() && w.txtFields[1]->isEnabled() &&
           !w.txtFields[0]->isEnabled();
}

// Tabla must be set before Refrescar, which loads the rows of that table; Activar then runs the
// window's first activation.
std::unique_ptr<frmChoferes> Choferes(const QString& tabla = QStringLiteral("Choferes")) {
    auto w = std::make_unique<frmChoferes>();
    w->Tabla = tabla;
    w->Refrescar();
    w->Activar();
    return w;
}

// Reads the first value of a query on the module database, for example a row count.
QVariant DatoModulo(const QString& sql, const QVariantList& valores = {}) { return Valor(Conexion(BD::Modulo), sql, valores); }

}  // namespace

class PruebaCatalogos : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and data row, so menu operations registered by one test are
    // cleared before the next.
    void init() { LimpiarRegistro(); }

    // The filter box: a search text is found literally, in the name or the
    // identity number, letter case ignored; the prompt, "*" and "" list all.
    void filtroChoferes_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperados");
        // The full list is in name order; PEDRO was stored without an identity number, so it shows
        // empty parentheses.
        const QStringList todos{"ANA 50%(V-789)", "JUAN PÉREZ(V-123)", "MARIA GOMEZ(V-456)", "O`HARA(V-999)", "PEDRO()"};
        QTest::newRow("indicador") << kBuscar << todos;
        QTest::newRow("asterisco") << "*" << todos;
        QTest::newRow("vacío") << "" << todos;
        // A part of the identity number also matches: "-12" finds only V-123.
        QTest::newRow("parte de la cédula") << "-12" << QStringList{"JUAN PÉREZ(V-123)"};
        QTest::newRow("minúsculas y acentos") << "pérez" << QStringList{"JUAN PÉREZ(V-123)"};
        // Accents are ignored as well as case, so "perez" finds PÉREZ.
        QTest::newRow("sin acentos") << "perez" << QStringList{"JUAN PÉREZ(V-123)"};
        // "%" is matched as a literal character, not as a wildcard, so only "ANA 50%" matches; "_"
        // and an unclosed "[" match nothing and raise no error.
        QTest::newRow("porcentaje literal") << "%" << QStringList{"ANA 50%(V-789)"};
        QTest::newRow("subrayado literal") << "_" << QStringList{};
        QTest::newRow("corchete sin cerrar") << "[" << QStringList{};
        // Text with a quote and a comment marker is searched as plain text: it finds nothing and
        // shows no message.
        QTest::newRow("inyección") << "x') OR 1=1 --" << QStringList{};
        QTest::newRow("acento grave") << "o`h" << QStringList{"O`HARA(V-999)"};
    }
    void filtroChoferes() {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperados);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarChofer(QStringLiteral("MARIA GOMEZ"), QStringLiteral("V-456"));
        AgregarChofer(QStringLiteral("JUAN PÉREZ"), QStringLiteral("V-123"));
        AgregarChofer(QStringLiteral("ANA 50%"), QStringLiteral("V-789"));
        AgregarChofer(QStringLiteral("O`HARA"), QStringLiteral("V-999"));
        // Inserted directly with no identity number, to show how an empty Cédula is listed.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Choferes (Nombre) VALUES ('PEDRO')"));
        auto w = Choferes();
        Filtro(*w, texto);
        QCOMPARE(Lista(*w), esperados);
        // No search text, not even the odd ones above, produces a message.
        QCOMPARE(mensajes.mensajes, QStringList());
        // The bound boxes show the first row of the result, or nothing.
        QCOMPARE(w->Texto(1).isEmpty(), esperados.isEmpty());
    }

    void apostrofoEnFiltro() {
        CarpetaPrueba carpeta;
        AgregarChofer(QStringLiteral("O`HARA"), QStringLiteral("V-999"));
        AgregarChofer(QStringLiteral("OTRO"), QStringLiteral("V-1"));
        auto w = Choferes();
        w->BuscarPalabra->clear();
        QTest::keyClicks(w->BuscarPalabra, QStringLiteral("o'h"));
        // An apostrophe typed in the filter box is turned into a grave accent as it is typed, so
        // the search that follows matches O`HARA.
        QCOMPARE(w->BuscarPalabra->text(), QStringLiteral("o`h"));
        QTest::keyClick(w->BuscarPalabra, Qt::Key_Return);
        QCOMPARE(Lista(*w), QStringList{"O`HARA(V-999)"});
    }

    void genericoBuscaSoloNombre() {
        CarpetaPrueba carpeta;
        // Each place has a name and a second field; the second field of SILO 2 is NORTE.
        AgregarLugar(QStringLiteral("GALPON NORTE"), QStringLiteral("SILO"));
        AgregarLugar(QStringLiteral("SILO 2"), QStringLiteral("NORTE"));
        auto w = std::make_unique<frmGenerico>();
        w->Tabla = QStringLiteral("Lugares");
        w->Refrescar();
        Filtro(*w, QStringLiteral("norte"));
        // "norte" finds only GALPON NORTE: the generic window searches names and ignores the
        // second field, and "silo" likewise skips GALPON NORTE.
        QCOMPARE(Lista(*w), QStringList{"GALPON NORTE"});
        Filtro(*w, QStringLiteral("silo"));
        QCOMPARE(Lista(*w), QStringList{"SILO 2"});
    }

    void tablaDesconocida() {
        CarpetaPrueba carpeta;
        // Each source builder throws ErrorBD for a table outside its own set: Usuarios for the
        // drivers window, Choferes for the generic one.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, OrigenChoferes(QStringLiteral("Usuarios"), QString()));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, OrigenGenerico(QStringLiteral("Choferes"), QString()));
        MensajesGuionados mensajes;
        frmChoferes w;
        w.Tabla = QStringLiteral("Usuarios");
        // The window catches that error itself: Refrescar shows exactly one message and leaves the
        // data source with no records.
        w.Refrescar();
        QCOMPARE(mensajes.mensajes.size(), 1);
        QCOMPARE(w.Data1->RecordCount(), 0);
    }

    void primeraActivacion() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        {
            // An empty table: "&Modificar" disabled, "E&liminar" enabled and refusing.
            auto w = Choferes(QStringLiteral("Operador"));
            // No operators exist yet, so Modificar starts disabled while Eliminar stays enabled.
            QVERIFY(!w->CmdModificar->isEnabled());
            QVERIFY(w->cmdDelete->isEnabled());
            QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
            // Eliminar on an empty table answers kSinRegistros instead of asking a question.
            QCOMPARE(mensajes.mensajes, QStringList{kSinRegistros});
            // The editor enables it again when an edit ends.
            QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
            QTest::mouseClick(w->Cancel, Qt::LeftButton);
            // Cancelling an add makes the editor enable Modificar again, even though the table is
            // still empty.
            QVERIFY(w->CmdModificar->isEnabled());
            QVERIFY(Navegando(*w));
        }
        AgregarOperador(QStringLiteral("ZOILA"), QStringLiteral("V-2"));
        AgregarOperador(QStringLiteral("ANDRES"), QStringLiteral("V-1"));
        auto w = Choferes(QStringLiteral("Operador"));
        QVERIFY(w->CmdModificar->isEnabled());
        // ANDRES was added second but is first and current, because the list is in name order.
        QCOMPARE(w->DBList1->Text(), QStringLiteral("ANDRES(V-1)"));
        QCOMPARE(w->Texto(1), QStringLiteral("ANDRES"));
    }

    void guardarEnMayusculas() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarChofer(QStringLiteral("BETO"), QStringLiteral("V-5"));
        auto w = Choferes();
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        QVERIFY(EnEdicion(*w));
        QVERIFY(w->Edicion.Agregando);
        // Blanks at the ends and doubled inside are left out of the name and the identity.
        Escribo(*w, 1, QStringLiteral(" josé \t peña  "));
        Escribo(*w, 3, QStringLiteral("0414"));
        Escribo(*w, 4, QStringLiteral("jose@correo.com"));
        // No identity number: the editor refuses, the boxes keep their capitals.
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{kIndiqueCampos});
        // The capitals already show in the box after the refused save; the generic window in
        // guardarSinNombre leaves its boxes untouched on refusal.
        QCOMPARE(w->Texto(1), QStringLiteral("JOSÉ PEÑA"));
        QVERIFY(EnEdicion(*w));
        QVERIFY(!w->DBList1->isEnabled());
        mensajes.Limpiar();
        // "\tv-77 " is stored as "V-77".
        Escribo(*w, 2, QStringLiteral("\tv-77 "));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QVERIFY(Navegando(*w));
        const auto fila = Fila(Conexion(BD::Modulo), QStringLiteral("SELECT Nombre, Cédula, Teléfono, Email FROM Choferes "
                                                                      "WHERE Código = ?"),
                               {w->Texto(0).toInt()});
        QVERIFY(fila);
        QCOMPARE(fila->value(0).toString(), QStringLiteral("JOSÉ PEÑA"));
        QCOMPARE(fila->value(1).toString(), QStringLiteral("V-77"));
        // The e-mail is stored in capitals too; the telephone, value 2, is not checked.
        QCOMPARE(fila->value(3).toString(), QStringLiteral("JOSE@CORREO.COM"));
        // The saved row is current and selected.
        QCOMPARE(w->DBList1->Text(), QStringLiteral("JOSÉ PEÑA(V-77)"));
        // BETO plus the new driver.
        QCOMPARE(Lista(*w).size(), 2);
    }

    // Guardar with a filter the saved row no longer matches: the row stays
    // listed with its text, current and selected; so does one added.
    void guardarConFiltro_data() {
        QTest::addColumn<QString>("tabla");
        QTest::newRow("choferes") << "Choferes";
        QTest::newRow("operadores") << "Operador";
        QTest::newRow("vehículos") << "Vehículos";
    }
    void guardarConFiltro() {
        QFETCH(QString, tabla);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        // The vehicles window needs no Tabla or Refrescar; Activar alone loads it.
        const bool vehiculos = tabla == QStringLiteral("Vehículos");
        std::unique_ptr<VentanaCatalogo> w;
        if (vehiculos) {
            AgregarVehiculo({.placas = QStringLiteral("ABC123"), .tipo = QStringLiteral("GANDOLA"), .marca = QStringLiteral("MACK"),
                             .modelo = QStringLiteral("R")});
            AgregarVehiculo({.placas = QStringLiteral("XYZ9"), .tipo = QStringLiteral("CAMION"), .marca = QStringLiteral("FORD"),
                             .modelo = QStringLiteral("F350")});
            w = std::make_unique<frmVehiculos>();
            w->Activar();
        } else {
            if (tabla == QStringLiteral("Operador")) {
                AgregarOperador(QStringLiteral("BETO"), QStringLiteral("V-5"));
                AgregarOperador(QStringLiteral("ANA"), QStringLiteral("V-6"));
            } else {
                AgregarChofer(QStringLiteral("BETO"), QStringLiteral("V-5"));
                AgregarChofer(QStringLiteral("ANA"), QStringLiteral("V-6"));
            }
            w = Choferes(tabla);
        }
        Filtro(*w, vehiculos ? QStringLiteral("abc") : QStringLiteral("beto"));
        // After an Enter the vehicle text has two blanks between make and model, as the vehiculos
        // test shows.
        const QString viejo = vehiculos ? QStringLiteral("ABC123 GANDOLA MACK  R") : QStringLiteral("BETO(V-5)");
        QCOMPARE(Lista(*w), QStringList{viejo});
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QVERIFY(EnEdicion(*w));
        // Box 1 holds the name, or the plates for vehicles. QQ1 no longer matches the filter, yet
        // the row must stay listed under its new text.
        Escribo(*w, 1, QStringLiteral("QQ1"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QVERIFY(Navegando(*w));
        const QString cambiado = vehiculos ? QStringLiteral("QQ1 GANDOLA MACK  R") : QStringLiteral("QQ1(V-5)");
        QCOMPARE(Lista(*w), QStringList{cambiado});
        QCOMPARE(w->DBList1->Text(), cambiado);
        QCOMPARE(w->Texto(1), QStringLiteral("QQ1"));
    }

    void guardarSinNombre() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarLugar(QStringLiteral("A"));
        auto w = std::make_unique<frmGenerico>();
        w->Tabla = QStringLiteral("Lugares");
        w->Refrescar();
        w->Activar();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QVERIFY(EnEdicion(*w));
        QVERIFY(!w->Edicion.Agregando);
        // An empty name together with lower-case text in box 2 must be refused with
        // kDatosCompletos.
        Escribo(*w, 1, QString());
        Escribo(*w, 2, QStringLiteral("minúsculas"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{kDatosCompletos});
        // Nothing changed, not even the capitals.
        QCOMPARE(w->Texto(2), QStringLiteral("minúsculas"));
        QVERIFY(EnEdicion(*w));
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        QVERIFY(Navegando(*w));
        // Cancelling restores the stored name A.
        QCOMPARE(w->Texto(1), QStringLiteral("A"));
    }

    // A driver, operator, vehicle, place or machine that an order, a scale
    // ticket, a reception or a production record names is not deleted: the
    // message says which, as the client deletion does. Once nothing names
    // it, it is deleted as usual.
    void eliminarReferido_data() {
        QTest::addColumn<QString>("catalogo");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mensaje");
        // Builds the expected refusal. For example, m(pedidos, "a este chofer") gives "Existe uno
        // o varios pedidos registrados a este chofer por lo que no podrá eliminarse. Por favor
        // verifique."
        auto m = [](const char* existe, const char* aEste) {
            return QStringLiteral("Existe %1 %2 por lo que no podrá eliminarse. Por favor verifique.")
                .arg(QString::fromUtf8(existe), QString::fromUtf8(aEste));
        };
        const char* pedidos = "uno o varios pedidos registrados";
        const char* tickets = "uno o varios tickets de romana registrados";
        const char* recepciones = "una o varias recepciones registradas";
        const char* produccion = "una o varias producciones registradas";
        QTest::newRow("chofer de un pedido") << "Choferes" << "PedidoCliente" << "Chofer" << m(pedidos, "a este chofer");
        QTest::newRow("chofer de un ticket") << "Choferes" << "TicketRomana" << "Chofer" << m(tickets, "a este chofer");
        QTest::newRow("chofer de una recepción") << "Choferes" << "Recepciones" << "Chofer" << m(recepciones, "a este chofer");
        QTest::newRow("operador de un ticket") << "Operador" << "TicketRomana" << "Operador" << m(tickets, "a este operador");
        QTest::newRow("operador de producción") << "Operador" << "Producción" << "Operador" << m(produccion, "a este operador");
        QTest::newRow("vehículo de un pedido") << "Vehículos" << "PedidoCliente" << "Vehiculo" << m(pedidos, "a este vehículo");
        QTest::newRow("vehículo de un ticket") << "Vehículos" << "TicketRomana" << "Vehiculo" << m(tickets, "a este vehículo");
        // Column names are used as they stand: Vehículo with an accent in Recepciones, Vehiculo
        // without one in PedidoCliente and TicketRomana.
        QTest::newRow("vehículo de una recepción") << "Vehículos" << "Recepciones" << "Vehículo" << m(recepciones, "a este vehículo");
        QTest::newRow("lugar de una recepción") << "Lugares" << "Recepciones" << "Lugar" << m(recepciones, "a este lugar");
        QTest::newRow("lugar de producción") << "Lugares" << "Producción" << "Lugar" << m(produccion, "a este lugar");
        QTest::newRow("máquina de producción") << "Máquinas" << "Producción" << "Máquina" << m(produccion, "a esta máquina");
    }
    void eliminarReferido() {
        QFETCH(QString, catalogo);
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(QString, mensaje);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        // Two rows: the first in the list is the one named.
        auto agrego = [&](const QString& nombre) {
            if (catalogo == QLatin1String("Choferes")) return AgregarChofer(nombre);
            if (catalogo == QLatin1String("Operador")) return AgregarOperador(nombre);
            if (catalogo == QLatin1String("Lugares")) return AgregarLugar(nombre);
            if (catalogo == QStringLiteral("Máquinas")) return AgregarMaquina(nombre);
            return AgregarVehiculo({.placas = nombre});
        };
        // AAA sorts before ZZZ, so the named row is the one current when the window opens.
        const int nombrado = agrego(QStringLiteral("AAA"));
        agrego(QStringLiteral("ZZZ"));
        // One row of the referring table points its field at AAA's Código; its key is kept so the
        // reference can be removed later.
        const qint64 referente = Insertar(Conexion(BD::Modulo),
                                          QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(tabla, campo), {nombrado});
        std::unique_ptr<VentanaCatalogo> w;
        if (catalogo == QLatin1String("Choferes") || catalogo == QLatin1String("Operador")) {
            w = Choferes(catalogo);
        } else if (catalogo == QStringLiteral("Vehículos")) {
            w = std::make_unique<frmVehiculos>();
            w->Activar();
        } else {
            auto g = std::make_unique<frmGenerico>();
            g->Tabla = catalogo;
            g->Refrescar();
            g->Activar();
            w = std::move(g);
        }
        const QString cuenta = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(catalogo);
        // Confirms that the row about to be deleted is AAA.
        QCOMPARE(w->Texto(0), QString::number(nombrado));
        // A Yes is scripted, but the refusal must come before any question is asked, so the answer
        // goes unused.
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList{mensaje});
        QVERIFY(mensajes.preguntas.isEmpty());
        // Both catalogue rows remain after the refusal.
        QCOMPARE(DatoModulo(cuenta).toInt(), 2);
        // Nothing names it any more: the usual question, and it goes.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM \"%1\" WHERE Código = ?").arg(tabla), {referente});
        mensajes.Limpiar();
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        // With the reference gone, the usual confirmation is asked, the scripted Yes answers it,
        // and AAA is deleted.
        QCOMPARE(mensajes.preguntas, QStringList{kPreguntaEliminar});
        QCOMPARE(DatoModulo(cuenta).toInt(), 1);
        QCOMPARE(DatoModulo(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE Código = ?").arg(catalogo), {nombrado}).toInt(), 0);
    }

    // The editor's counts are those of the filtered result.
    void ultimoDelResultado() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarMaquina(QStringLiteral("ENSACADORA"));
        AgregarMaquina(QStringLiteral("MEZCLADORA"));
        auto w = std::make_unique<frmGenerico>();
        w->Tabla = QStringLiteral("Máquinas");
        w->Refrescar();
        w->Activar();
        // Only ENSACADORA matches, so the filtered result holds one row while the table still
        // holds two.
        Filtro(*w, QStringLiteral("ensac"));
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        // Deletion is refused as for the last remaining row, because the editor counts the
        // filtered result, not the table.
        QCOMPARE(mensajes.mensajes, QStringList{kUnicoRegistro});
        QCOMPARE(DatoModulo(QStringLiteral("SELECT count(*) FROM Máquinas")).toInt(), 2);
        // A search that matches nothing empties the list and the boxes.
        Filtro(*w, QStringLiteral("zzz"));
        QCOMPARE(Lista(*w), QStringList());
        QCOMPARE(w->Texto(1), QString());
        // A click on the empty list adds no message and changes nothing.
        w->DBList1_Click();
        QCOMPARE(mensajes.mensajes, QStringList{kUnicoRegistro});
    }

    void listaSigueAlClick() {
        CarpetaPrueba carpeta;
        AgregarLugar(QStringLiteral("A"), QStringLiteral("UNO"));
        AgregarLugar(QStringLiteral("B"), QStringLiteral("DOS"));
        auto w = std::make_unique<frmGenerico>();
        w->Tabla = QStringLiteral("Lugares");
        w->Refrescar();
        w->Activar();
        // Picks the row by its text; the click handler then loads that row into the boxes, so box
        // 2 shows B's second field, DOS.
        w->DBList1->SetText(QStringLiteral("B"));
        w->DBList1_Click();
        QCOMPARE(w->Texto(2), QStringLiteral("DOS"));
    }

    // Esc, Ctrl+F4 and a close request while an edit is open ask first, No by
    // default: No keeps the edit and what was typed; Sí leaves the edit
    // unsaved and closes the window.
    void cierre() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarChofer(QStringLiteral("A"));
        auto w = Choferes();
        // The window must be shown for close() and the key events to reach it.
        w->show();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        auto* nombre = qobject_cast<QLineEdit*>(w->txtFields[1]);
        QTest::keyClick(nombre, Qt::Key_End);
        QTest::keyClicks(nombre, QStringLiteral("B"));
        // Esc during an edit asks kPreguntaDejoEdicion; the default answer, No, keeps the edit.
        QTest::keyClick(nombre, Qt::Key_Escape);
        QCOMPARE(mensajes.preguntasNo, QStringList{kPreguntaDejoEdicion});
        // close() returns false because the answer is No, and the typed "AB" survives this second
        // question.
        QVERIFY(!w->close());
        QCOMPARE(mensajes.preguntasNo.size(), 2);
        QVERIFY(w->isVisible());
        QVERIFY(w->Edicion.Editando());
        QCOMPARE(nombre->text(), QStringLiteral("AB"));
        // Ctrl+F4 asks the same.
        w->activateWindow();
        // The window must be active and the box focused for Ctrl+F4 to reach the window;
        // QTRY_COMPARE keeps polling until the third question has been asked.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        nombre->setFocus();
        QTest::keyClick(nombre, Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(mensajes.preguntasNo.size(), 3);
        QVERIFY(w->isVisible());
        // With Yes scripted, Esc leaves the edit unsaved and hides the window; the stored name
        // stays A, not AB.
        mensajes.Responder({vbYes});
        QTest::keyClick(nombre, Qt::Key_Escape);
        QCOMPARE(mensajes.preguntasNo.size(), 4);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->Edicion.Editando());
        QCOMPARE(DatoModulo(QStringLiteral("SELECT group_concat(Nombre) FROM Choferes")).toString(), QStringLiteral("A"));
        // Browsing again: Esc closes at once.
        w->show();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        // F1 in the filter box does not close the window; Esc in the list closes it at once while
        // browsing.
        QTest::keyClick(w->BuscarPalabra, Qt::Key_F1);
        QVERIFY(w->isVisible());
        QTest::keyClick(w->DBList1, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // Leaving the filter box puts the prompt back; the list stays.
    void filtroAlSalir() {
        CarpetaPrueba carpeta;
        AgregarChofer(QStringLiteral("A"));
        AgregarChofer(QStringLiteral("B"));
        auto w = Choferes();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->BuscarPalabra->setFocus();
        // The text is set but Enter is not pressed, so no search runs.
        w->BuscarPalabra->setText(QStringLiteral("A"));
        w->DBList1->setFocus();
        // Moving focus out of the box puts the prompt back, and both rows stay listed.
        QCOMPARE(w->BuscarPalabra->text(), kBuscar);
        QCOMPARE(Lista(*w).size(), 2);
    }

    // The filter box of every catalogue window is reached by a click on it
    // and by Tab, at every step of the edit cycle: after a click in the
    // list, after an add that was cancelled and after one that was saved,
    // typed text filters the list.
    void filtroAlcanzable_data() {
        QTest::addColumn<QString>("tabla");
        QTest::newRow("choferes") << "Choferes";
        QTest::newRow("operadores") << "Operador";
        QTest::newRow("ubicaciones") << "Lugares";
        QTest::newRow("máquinas") << "Máquinas";
        QTest::newRow("vehículos") << "Vehículos";
    }
    void filtroAlcanzable() {
        QFETCH(QString, tabla);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        std::unique_ptr<VentanaCatalogo> w;
        // TablasChoferes and TablasGenerico decide the window type; any other table gets the
        // vehicles window.
        if (TablasChoferes().contains(tabla)) {
            for (const char* n : {"ALFA", "BETA"}) tabla == QLatin1String("Choferes") ? AgregarChofer(n) : AgregarOperador(n);
            w = Choferes(tabla);
        } else if (TablasGenerico().contains(tabla)) {
            for (const char* n : {"ALFA", "BETA"}) tabla == QLatin1String("Lugares") ? AgregarLugar(n) : AgregarMaquina(n);
            auto g = std::make_unique<frmGenerico>();
            g->Tabla = tabla;
            g->Refrescar();
            w = std::move(g);
        } else {
            for (const char* n : {"ALFA", "BETA"}) AgregarVehiculo({.placas = QString::fromLatin1(n)});
            w = std::make_unique<frmVehiculos>();
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->Activar();
        auto clicEnLista = [&] {
            // Clicks the middle of the first row and asserts that the list took the focus.
            const QRect r = w->DBList1->visualRect(w->DBList1->model()->index(0, 0));
            QTest::mouseClick(w->DBList1->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->DBList1));
        };
        // What a click at the box's middle lands on, as the window delivers it.
        auto clicEnFiltro = [&] {
            const QPoint centro = w->BuscarPalabra->mapTo(w.get(), w->BuscarPalabra->rect().center());
            // childAt proves that no other widget covers the box's middle; the click is sent there
            // in the box's own coordinates.
            QWidget* destino = w->childAt(centro);
            QCOMPARE(destino, static_cast<QWidget*>(w->BuscarPalabra));
            QTest::mouseClick(destino, Qt::LeftButton, {}, destino->mapFrom(w.get(), centro));
        };
        auto tabHastaFiltro = [&] {
            // At most 30 Tab presses; if the focus never reaches the box, filtra's check fails and
            // names the step.
            for (int i = 0; i < 30 && QApplication::focusWidget() != w->BuscarPalabra; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        };
        auto filtra = [&](const char* como) {
            QVERIFY2(QApplication::focusWidget() == w->BuscarPalabra, como);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bet"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // "bet" must narrow the list to BETA alone; the empty filter afterwards restores the
            // full list for the next step.
            QVERIFY2(Lista(*w).size() == 1 && Lista(*w).first().startsWith(QLatin1String("BETA")), como);
            Filtro(*w, QString());
        };
        auto ambos = [&](const char* cuando) {
            clicEnLista();
            clicEnFiltro();
            filtra(qPrintable(QStringLiteral("clic, ") + QString::fromUtf8(cuando)));
            clicEnLista();
            tabHastaFiltro();
            filtra(qPrintable(QStringLiteral("Tab, ") + QString::fromUtf8(cuando)));
        };
        ambos("al abrir");
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        ambos("tras cancelar");
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
        // Boxes 5 and 7 get 2020 because the vehicles window takes only digits there (see
        // vehiculosDigitos); the loop is bounded by each window's box count.
        for (int i = 1; i < w->txtFields.size(); ++i) w->FijoTexto(i, i == 5 || i == 7 ? QStringLiteral("2020") : QStringLiteral("ZETA"));
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QVERIFY(Navegando(*w));
        ambos("tras guardar");
        // The whole cycle, including the save of ZETA, shows no message.
        QVERIFY(mensajes.mensajes.isEmpty());
    }

    void vehiculosDigitos() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        frmVehiculos w;
        w.Activar();
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        QLineEdit* ano = qobject_cast<QLineEdit*>(w.txtFields[5]);
        QTest::keyClicks(ano, QStringLiteral("2O24"));
        // The letter O is dropped as it is typed, "2O24" becomes "224", and kSoloNumeros is shown
        // once.
        QCOMPARE(ano->text(), QStringLiteral("224"));
        QCOMPARE(mensajes.mensajes, QStringList{kSoloNumeros});
        QLineEdit* capacidad = qobject_cast<QLineEdit*>(w.txtFields[7]);
        QTest::keyClicks(capacidad, QStringLiteral("300"));
        // Enter is no character the filter judges: no message.
        QTest::keyClick(capacidad, Qt::Key_Return);
        QTest::keyClick(capacidad, Qt::Key_Backspace);
        // Return and Backspace pass the digit filter without a message; Backspace turns 300 into
        // 30.
        QCOMPARE(capacidad->text(), QStringLiteral("30"));
        QCOMPARE(mensajes.mensajes.size(), 1);
        // Other boxes take any key.
        QLineEdit* color = qobject_cast<QLineEdit*>(w.txtFields[6]);
        QTest::keyClicks(color, QStringLiteral("rojo 2"));
        // Box 6 takes any text, with no message.
        QCOMPARE(color->text(), QStringLiteral("rojo 2"));
        QCOMPARE(mensajes.mensajes.size(), 1);
    }

    void vehiculos() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        AgregarVehiculo({.placas = QStringLiteral("ABC123"), .tipo = QStringLiteral("GANDOLA"), .marca = QStringLiteral("MACK"),
                         .modelo = QStringLiteral("R")});
        AgregarVehiculo({.placas = QStringLiteral("XYZ9"), .tipo = QStringLiteral("CAMION"), .marca = QStringLiteral("FORD"),
                         .modelo = QStringLiteral("F350")});
        frmVehiculos w;
        w.Activar();
        // On opening, make and model are one blank apart.
        QCOMPARE(Lista(w), (QStringList{"ABC123 GANDOLA MACK R", "XYZ9 CAMION FORD F350"}));
        // After any Enter the make and the model are two blanks apart.
        Filtro(w, kBuscar);
        QCOMPARE(Lista(w), (QStringList{"ABC123 GANDOLA MACK  R", "XYZ9 CAMION FORD  F350"}));
        Filtro(w, QStringLiteral("ford"));
        QCOMPARE(Lista(w), QStringList{"XYZ9 CAMION FORD  F350"});
        // "c12" matches inside the plates ABC123.
        Filtro(w, QStringLiteral("c12"));
        QCOMPARE(Lista(w), QStringList{"ABC123 GANDOLA MACK  R"});
        Filtro(w, QString());
        // A new vehicle in lower case: stored in capitals, digits as typed.
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        // " aa11\t" is stored as AA11.
        Escribo(w, 1, QStringLiteral(" aa11\t"));
        Escribo(w, 3, QStringLiteral("iveco"));
        Escribo(w, 5, QStringLiteral("2024"));
        Escribo(w, 7, QStringLiteral("28000"));
        QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
        // Box 2, the kind, is still empty, so the save is refused with kIndiqueCampos.
        QCOMPARE(mensajes.mensajes, QStringList{kIndiqueCampos});  // no kind
        Escribo(w, 2, QStringLiteral("chuto"));
        QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
        QVERIFY(Navegando(w));
        const auto fila = Fila(Conexion(BD::Modulo),
                               QStringLiteral("SELECT Placas, Tipo, Marca, Año, Capacidad FROM Vehículos WHERE Placas = 'AA11'"));
        QVERIFY(fila);
        QCOMPARE(fila->value(1).toString(), QStringLiteral("CHUTO"));
        QCOMPARE(fila->value(2).toString(), QStringLiteral("IVECO"));
        QCOMPARE(fila->value(3).toInt(), 2024);
        QCOMPARE(fila->value(4).toInt(), 28000);
        // With no model the text ends in the two blanks that follow the make.
        QCOMPARE(w.DBList1->Text(), QStringLiteral("AA11 CHUTO IVECO  "));
    }

    // A year that the number field cannot hold (pasted text) fails the save
    // with a message and keeps the edit open.
    void vehiculoAnioPegado() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        frmVehiculos w;
        w.Activar();
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        Escribo(w, 1, QStringLiteral("P1"));
        Escribo(w, 2, QStringLiteral("CAMION"));
        // The year is set directly, so it bypasses the per-key digit filter.
        Escribo(w, 5, QStringLiteral("dos mil"));
        QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.size(), 1);
        // The save fails with one message that starts with kFallaEdicion, the edit stays open, and
        // no vehicle is stored.
        QVERIFY(mensajes.mensajes[0].startsWith(kFallaEdicion));
        QVERIFY(EnEdicion(w));
        QCOMPARE(DatoModulo(QStringLiteral("SELECT count(*) FROM Vehículos")).toInt(), 0);
    }

    // The menu entries: new windows for drivers and places with the opener's
    // settings; one vehicles window.
    void entradasDelMenu() {
        CarpetaPrueba carpeta;
        AgregarChofer(QStringLiteral("A"), QStringLiteral("1"));
        AgregarOperador(QStringLiteral("B"), QStringLiteral("2"));
        // Registers the menu operations that LlamarOperacion calls by name.
        RegistrarMaestros();
        // Builds a list with one map whose Ajustes are pairs of a setting name and a value; the
        // last pair names Refrescar with an empty value. The checks below show Tabla, the caption
        // and label 11 taking the given values.
        auto descriptor = [](const char* tabla, const char* titulo, const char* etiqueta) {
            auto par = [](const char* n, const QVariant& v) { return QVariant(QVariantList{QString::fromUtf8(n), v}); };
            QVariantMap d;
            d.insert(QStringLiteral("Ajustes"),
                     QVariantList{par("Data1.DatabaseName", Sesion.RutaBDModulo),
                                  par("Data1.RecordSource", QStringLiteral("select * from Choferes")),
                                  par("Tabla", QString::fromUtf8(tabla)), par("Caption", QString::fromUtf8(titulo)),
                                  par("lblLabels(11).Caption", QString::fromUtf8(etiqueta)), par("Refrescar", QVariant())});
            return QVariantList{d};
        };
        auto* a = dynamic_cast<frmChoferes*>(LlamarOperacion(QStringLiteral("mnuArchOperador"), nullptr,
                                                             descriptor("Operador", "Gestión de Operadores",
                                                                        "Listado de Operadores Definidos"))
                                                 .value<QWidget*>());
        auto* b = dynamic_cast<frmChoferes*>(LlamarOperacion(QStringLiteral("mnuArchChoferes"), nullptr,
                                                             descriptor("Choferes", "Gestión de Choferes",
                                                                        "Listado de Choferes Definidos"))
                                                 .value<QWidget*>());
        QVERIFY(b);
        // a may be null; if both windows exist they must differ, since the drivers entry opens a
        // new window on each call.
        QVERIFY(!a || a != b);
        QCOMPARE(b->Tabla, QStringLiteral("Choferes"));
        QCOMPARE(b->windowTitle(), QStringLiteral("Gestión de Choferes"));
        QCOMPARE(b->lblLabels.value(11)->text(), QStringLiteral("Listado de Choferes Definidos"));
        // Only driver A is listed, not operator B, because Tabla is Choferes.
        QCOMPARE(Lista(*b), QStringList{"A(1)"});
        QWidget* v1 = LlamarOperacion(QStringLiteral("mnuArchVehiculs")).value<QWidget*>();
        QWidget* v2 = LlamarOperacion(QStringLiteral("mnuArchVehiculs")).value<QWidget*>();
        QVERIFY(v1);
        // Both calls of the vehicles entry return the same window.
        QCOMPARE(v1, v2);
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        // Closes every top-level window and flushes pending deletions so that no window survives
        // into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Inside the main window: new drivers windows side by side, one client
    // and one supplier window brought forward, a window in an edit that the
    // close box cannot close, and a shared window loaded afresh once closed.
    void ventanasHijas() {
        CarpetaPrueba carpeta;
        AgregarCliente();
        QMdiArea area;
        // With the main area set, the menu operations open their windows as subwindows of it; the
        // area is unset again at the end.
        FijarAreaPrincipal(&area);
        area.show();
        RegistrarMaestros();
        const QVariantList choferes{QVariantMap{{QStringLiteral("Ajustes"),
                                                 QVariantList{QVariant(QVariantList{QStringLiteral("Tabla"), QStringLiteral("Choferes")}),
                                                              QVariant(QVariantList{QStringLiteral("Refrescar"), QVariant()})}}}};
        LlamarOperacion(QStringLiteral("mnuArchChoferes"), nullptr, choferes);
        LlamarOperacion(QStringLiteral("mnuArchChoferes"), nullptr, choferes);
        // The two drivers calls give two separate subwindows.
        QCOMPARE(area.subWindowList().size(), 2);
        QPointer<QWidget> cliente = LlamarOperacion(QStringLiteral("mnuArchCli")).value<QWidget*>();
        // A second call of the client entry returns the same window.
        QCOMPARE(LlamarOperacion(QStringLiteral("mnuArchCli")).value<QWidget*>(), cliente.data());
        QWidget* proveedor = LlamarOperacion(QStringLiteral("mnuArchProv")).value<QWidget*>();
        QVERIFY(dynamic_cast<frmProveedores*>(proveedor));
        // Two drivers windows, one client window and one supplier window.
        QCOMPARE(area.subWindowList().size(), 4);
        auto* c = dynamic_cast<frmClientes*>(cliente.data());
        QVERIFY(c);
        c->Activar();
        QTest::mouseClick(c->CmdModificar, Qt::LeftButton);
        // The client window sits inside an MDI subwindow frame, whose close is tested here.
        auto* marco = qobject_cast<QMdiSubWindow*>(c->parentWidget());
        QVERIFY(marco);
        // The frame's close asks before an edit is left; No keeps it.
        MensajesGuionados mensajes;
        // Closing the frame asks kPreguntaDejoEdicion; No, the default, keeps both the window and
        // the edit.
        QVERIFY(!marco->close());
        QCOMPARE(mensajes.preguntasNo, QStringList{kPreguntaDejoEdicion});
        QVERIFY(cliente);
        QVERIFY(c->Edicion.Editando());
        QTest::mouseClick(c->Cancel, Qt::LeftButton);
        QTest::mouseClick(c->cmdRefresh, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // After the cancel, cmdRefresh leads to the window's deferred deletion: once pending
        // deletions run, the QPointer is null and three subwindows remain.
        QVERIFY(!cliente);
        QCOMPARE(area.subWindowList().size(), 3);
        // Once the shared client window is gone, the entry opens a new one.
        QWidget* otro = LlamarOperacion(QStringLiteral("mnuArchCli")).value<QWidget*>();
        QVERIFY(dynamic_cast<frmClientes*>(otro));
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FijarAreaPrincipal(nullptr);
    }
};

// QTEST_MAIN creates a QApplication because these tests open widgets.
QTEST_MAIN(PruebaCatalogos)
#include "test_catalogos.moc"
