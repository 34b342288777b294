// The database tool: the objects of the file, the text of a saved query,
// the typed statement on a connection locked to its own file, and the
// window's commands.
#include "admin/AdministradorBD.h"
#include "admin/RegistroAdministracion.h"
#include "admin/frmAdministradorBaseDeDatos.h"
#include "core/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmDataGrid.h"
#include "platform/ControlDatos.h"
#include "platform/GrillaDatos.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kGenérico = QStringLiteral("Disculpe. Se ha encontrado un error intentando realizar la operación.");

QString Módulo() { return Sesión.RutaBDMódulo; }

QStringList Vistas() {
    QStringList r;
    for (const QSqlRecord& f : Filas(Conexión(BD::Módulo), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name")))
        r << f.value(0).toString();
    return r;
}

QString Claves(const QVector<ObjetoBase>& objetos) {
    QStringList r;
    for (const ObjetoBase& o : objetos) r << o.clave + '=' + o.nombre;
    return r.join(' ');
}

// The tool opened on the module file and activated, with its messages recorded.
struct Herramienta {
    MensajesGuionados m;
    frmAdministradorBaseDeDatos f;
    Herramienta() {
        f.LaBD = Módulo();
        f.Activar();
    }
    ~Herramienta() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<frmDataGrid*>(w)) delete w;
    }
    void Clic(const QString& clave) {
        QTreeWidgetItem* n = f.Nodo(clave);
        QVERIFY2(n, qPrintable(clave));
        f.TreeView_NodeClick(n);
    }
    QString ClaveDe(const QString& texto) const {
        for (QTreeWidgetItemIterator it(f.TreeView); *it; ++it)
            if ((*it)->text(0) == texto) return (*it)->data(0, Qt::UserRole).toString();
        return {};
    }
    QList<frmDataGrid*> Visores() const {
        QList<frmDataGrid*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = dynamic_cast<frmDataGrid*>(w)) r << v;
        return r;
    }
};

}  // namespace

class PruebaHerramientaBD : public QObject {
    Q_OBJECT
private slots:
    // ---- Without widgets.

    // Typed text cannot reach another file through the tool's connection.
    void otroArchivoRechazado_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::newRow("ATTACH") << "ATTACH DATABASE '%1' AS otra";
        QTest::newRow("attach minúsculas") << "attach '%1' as otra";
        QTest::newRow("ATTACH con URI") << "ATTACH 'file:%1?mode=rwc' AS otra";
        QTest::newRow("nombre calculado") << "ATTACH 'file:' || '%1' AS otra";
        QTest::newRow("VACUUM INTO") << "VACUUM INTO '%1'";
    }
    void otroArchivoRechazado() {
        QFETCH(QString, plantilla);
        CarpetaPrueba c;
        const QString otra = c.Ruta() + QStringLiteral("/otra.db");
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Módulo(), plantilla.arg(otra)));
        QVERIFY(!QFile::exists(otra));
        // An existing file is not reached either.
        QFile archivo(otra);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Módulo(), plantilla.arg(otra)));
        QCOMPARE(QFileInfo(otra).size(), 0);
        // The connection still runs ordinary statements.
        EjecutoSentencia(Módulo(), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT count(*) FROM Lugares WHERE Nombre = 'PATIO'")).toInt(), 1);
    }

    // DETACH is refused by the lock itself, before the engine looks for the schema.
    void separarRechazado() {
        CarpetaPrueba c;
        try {
            EjecutoSentencia(Módulo(), QStringLiteral("DETACH DATABASE otra"));
            QFAIL("DETACH ran");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripción(), QStringLiteral("La instrucción no está permitida en esta herramienta."));
        }
    }

    // Only one action statement runs; anything else changes nothing.
    void sentenciasRechazadas_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("devuelve filas") << "SELECT * FROM Lugares";
        QTest::newRow("RETURNING") << "DELETE FROM Lugares RETURNING *";
        QTest::newRow("dos instrucciones") << "DELETE FROM Lugares; DELETE FROM Máquinas";
        QTest::newRow("sintaxis") << "DELETE Lugares";
        QTest::newRow("solo punto y coma") << " ; ";
        QTest::newRow("tabla que no existe") << "DELETE FROM NoExiste";
    }
    void sentenciasRechazadas() {
        QFETCH(QString, sql);
        CarpetaPrueba c;
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('A')"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Módulo(), sql));
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT count(*) FROM Lugares")).toInt(), 1);
    }

    void sentenciaDeAccion() {
        CarpetaPrueba c;
        EjecutoSentencia(Módulo(), QStringLiteral("CREATE TABLE Nueva (x INTEGER);  -- comentario\n;"));
        EjecutoSentencia(Módulo(), QStringLiteral("INSERT INTO Nueva VALUES (7)"));
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT x FROM Nueva")).toInt(), 7);
        // A file that is not there is not created.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(c.Ruta() + QStringLiteral("/falta.dba"), QStringLiteral("CREATE TABLE t (x)")));
        QVERIFY(!QFile::exists(c.Ruta() + QStringLiteral("/falta.dba")));
    }

    // Tables and saved queries by name with their positions; the engine's own tables left out.
    void objetos() {
        CarpetaPrueba c;
        const QString vacío = c.Ruta() + QStringLiteral("/vacío.dba");
        {
            QSqlDatabase db = ConexiónNueva(vacío, QStringLiteral("objetos"));
            for (const char* s : {"CREATE TABLE Zeta (Código INTEGER PRIMARY KEY AUTOINCREMENT)", "CREATE TABLE MSysObjetos (x)",
                                  "CREATE TABLE MsUno (x)", "CREATE TABLE msDos (x)", "CREATE TABLE Alfa (x)",
                                  "CREATE VIEW \"Vista b\" AS SELECT 1", "CREATE VIEW \"vista A\" AS SELECT 2",
                                  "INSERT INTO Zeta DEFAULT VALUES"})
                Ejecutar(db, QString::fromUtf8(s));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("objetos"));
        const ObjetosBase o = LeoObjetos(vacío);
        // By name, letter case aside: Alfa, msDos, MsUno, MSysObjetos, sqlite_sequence, Zeta.
        QCOMPARE(Claves(o.tablas), QStringLiteral("B0=Alfa B1=msDos B2=MsUno B5=Zeta"));
        QCOMPARE(Claves(o.consultas), QStringLiteral("C0=vista A C1=Vista b"));
        QVERIFY(o.módulos.isEmpty());

        // Modules: the distinct names of type 32775 in MSysModules2.
        {
            QSqlDatabase db = ConexiónNueva(vacío, QStringLiteral("objetos"));
            Ejecutar(db, QStringLiteral("CREATE TABLE MSysModules2 (Name TEXT, Type INTEGER)"));
            Ejecutar(db, QStringLiteral("INSERT INTO MSysModules2 VALUES ('Módulo1', 32775), ('Módulo1', 32775), ('Otro', 1), ('Rutinas', 32775)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("objetos"));
        const ObjetosBase m = LeoObjetos(vacío);
        QCOMPARE(Claves(m.módulos), QStringLiteral("D1=Módulo1 D2=Rutinas"));
        QVERIFY(!Claves(m.tablas).contains(QStringLiteral("MSysModules2")));
    }

    void cuerpoVista_data() {
        QTest::addColumn<QString>("creación");
        QTest::addColumn<QString>("cuerpo");
        QTest::newRow("simple") << "CREATE VIEW v AS SELECT 1" << "SELECT 1";
        QTest::newRow("citado con AS") << "CREATE VIEW \"a AS b\"\"c\" AS\nSELECT x AS y FROM t" << "SELECT x AS y FROM t";
        QTest::newRow("corchetes") << "CREATE VIEW [x as y] as select 2" << "select 2";
        QTest::newRow("columnas") << "CREATE VIEW v(a, \"b)\") AS SELECT 1, 2" << "SELECT 1, 2";
        QTest::newRow("esquema y si no existe") << "create temp view if not exists main.v /* c */ AS -- n\n SELECT 3" << "SELECT 3";
        QTest::newRow("ilegible") << "CREATE TABLE t (x)" << "CREATE TABLE t (x)";
    }
    void cuerpoVista() {
        QFETCH(QString, creación);
        QFETCH(QString, cuerpo);
        QCOMPARE(CuerpoVista(creación), cuerpo);
    }

    // The saved-query routines and the tool agree on the text.
    void textoYConsultaNueva() {
        CarpetaPrueba c;
        const QString texto = QStringLiteral("SELECT Nombre AS \"Nombre AS x\" FROM Lugares\nWHERE Código > 2");
        CreoConsulta(Módulo(), QStringLiteral("Lugares altos"), texto);
        QCOMPARE(TextoConsulta(Módulo(), QStringLiteral("Lugares altos")), texto);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, TextoConsulta(Módulo(), QStringLiteral("No existe")));
        // A new query names a table that need not exist; the name must be free.
        CreoConsultaNueva(Módulo(), QStringLiteral("Nueva 'con' \"comillas\""));
        QCOMPARE(TextoConsulta(Módulo(), QStringLiteral("Nueva 'con' \"comillas\"")), QStringLiteral("SELECT * from TABLA"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreoConsultaNueva(Módulo(), QStringLiteral("Lugares altos")));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreoConsultaNueva(Módulo(), QStringLiteral("Lugares")));
    }

    // ---- The window.

    void arbol() {
        CarpetaPrueba c;
        CreoConsulta(Módulo(), QStringLiteral("Choferes por nombre"), QStringLiteral("SELECT * FROM Choferes ORDER BY Nombre"));
        Herramienta h;
        QCOMPARE(h.f.windowTitle(), QStringLiteral(" Gestión de Base de Datos"));
        QCOMPARE(h.f.TreeView->topLevelItemCount(), 1);
        QTreeWidgetItem* raíz = h.f.TreeView->topLevelItem(0);
        QCOMPARE(raíz->text(0), Módulo());
        QVERIFY(raíz->isExpanded());
        QCOMPARE(raíz->childCount(), 2);  // no modules
        QCOMPARE(raíz->child(0)->text(0), QStringLiteral("Tablas"));
        QCOMPARE(raíz->child(1)->text(0), QStringLiteral("Consultas"));
        QVERIFY(!raíz->child(1)->isExpanded());
        QVERIFY(!h.ClaveDe(QStringLiteral("Choferes")).isEmpty());
        QVERIFY(h.ClaveDe(QStringLiteral("sqlite_sequence")).isEmpty());
        QCOMPARE(h.ClaveDe(QStringLiteral("Choferes por nombre")), QStringLiteral("C0"));
        QVERIFY(h.f.Picture1->isHidden());
        QVERIFY(h.f.Texto->toPlainText().isEmpty());
        QVERIFY(h.m.mensajes.isEmpty());
    }

    // A click shows the text of the query the node names, even when the
    // tree no longer matches the file; a save then replaces that same query.
    void clicYGuardo() {
        CarpetaPrueba c;
        CreoConsulta(Módulo(), QStringLiteral("b Lugares"), QStringLiteral("SELECT * FROM Lugares"));
        Herramienta h;
        QCOMPARE(h.ClaveDe(QStringLiteral("b Lugares")), QStringLiteral("C0"));
        // Another query that comes first by name, unknown to this tree.
        EjecutoSentencia(Módulo(), QStringLiteral("CREATE VIEW \"a Choferes\" AS SELECT * FROM Choferes"));
        h.Clic(QStringLiteral("C0"));
        QCOMPARE(h.f.Texto->toPlainText(), QStringLiteral("SELECT * FROM Lugares"));
        QCOMPARE(h.f.Consulta(), QStringLiteral("b Lugares"));

        // No: nothing changes, nothing said.
        h.f.Texto->setPlainText(QStringLiteral("SELECT Nombre FROM Lugares"));
        h.m.Responder({vbNo});
        h.f.Command1->click();
        QCOMPARE(h.m.preguntas, QStringList{"¿Está seguro de querer guardar la modifcación realizada?"});
        QVERIFY(h.m.mensajes.isEmpty());
        QCOMPARE(TextoConsulta(Módulo(), QStringLiteral("b Lugares")), QStringLiteral("SELECT * FROM Lugares"));
        QCOMPARE(Sesión.Respuesta, std::int16_t(vbNo));

        // A text the engine refuses: the generic message, the old text kept.
        h.f.Texto->setPlainText(QStringLiteral("SELECT Nombre FROM NoExiste"));
        h.m.Responder({vbYes});
        h.f.Command1->click();
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY(h.m.mensajes[0].startsWith(kGenérico + QChar(13) + QStringLiteral("Numero de error: ")));
        QVERIFY(h.m.mensajes[0].contains(QChar(13) + QStringLiteral("Descripción: ")));
        QCOMPARE(TextoConsulta(Módulo(), QStringLiteral("b Lugares")), QStringLiteral("SELECT * FROM Lugares"));

        // Yes with a good text.
        h.m.Limpiar();
        h.f.Texto->setPlainText(QStringLiteral("SELECT Nombre FROM Lugares"));
        h.m.Responder({vbYes});
        h.f.Command1->click();
        QCOMPARE(h.m.mensajes, QStringList{"Operación realizada con éxito."});
        QCOMPARE(TextoConsulta(Módulo(), QStringLiteral("b Lugares")), QStringLiteral("SELECT Nombre FROM Lugares"));
        QCOMPARE(TextoConsulta(Módulo(), QStringLiteral("a Choferes")), QStringLiteral("SELECT * FROM Choferes"));
        QVERIFY(!Vistas().contains(QStringLiteral("zzz_temporal_de_prueba_sa")));
    }

    // Root, group, table and module nodes.
    void clicSinConsulta() {
        CarpetaPrueba c;
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("CREATE TABLE MSysModules2 (Name TEXT, Type INTEGER)"));
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("INSERT INTO MSysModules2 VALUES ('Rutinas', 32775)"));
        CreoConsulta(Módulo(), QStringLiteral("Todo"), QStringLiteral("SELECT * FROM Lugares"));
        Herramienta h;
        QVERIFY(h.f.Nodo(QStringLiteral("D")));
        QCOMPARE(h.f.Nodo(QStringLiteral("D1"))->text(0), QStringLiteral("Rutinas"));
        h.Clic(QStringLiteral("C0"));
        // A module keeps the text but selects nothing.
        h.Clic(QStringLiteral("D1"));
        QCOMPARE(h.f.Texto->toPlainText(), QStringLiteral("SELECT * FROM Lugares"));
        QCOMPARE(h.f.Consulta(), QString());
        h.m.Responder({vbYes});
        h.f.Command1->click();
        h.f.Command6->click();
        QVERIFY(h.m.preguntas.isEmpty());
        // The root and the groups empty the box.
        for (const char* clave : {"*", "B", "C"}) {
            h.Clic(QStringLiteral("C0"));
            h.Clic(QString::fromLatin1(clave));
            QVERIFY(h.f.Texto->toPlainText().isEmpty());
            QCOMPARE(h.f.Clave(), QString());
        }
        // A table: the box empty, the table selected.
        const QString lugares = h.ClaveDe(QStringLiteral("Lugares"));
        h.Clic(lugares);
        QCOMPARE(h.f.Tabla(), QStringLiteral("Lugares"));
        QCOMPARE(h.f.Clave(), lugares);
        QVERIFY(h.f.Texto->toPlainText().isEmpty());
        // A query gone since the tree was filled: the error text in the box, nothing selected.
        EliminoConsulta(Módulo(), QStringLiteral("Todo"));
        h.Clic(QStringLiteral("C0"));
        QVERIFY(h.f.Texto->toPlainText().startsWith(kGenérico + '\n'));
        QCOMPARE(h.f.Consulta(), QString());
        QVERIFY(h.m.mensajes.isEmpty());
    }

    void agregoYElimino() {
        CarpetaPrueba c;
        Herramienta h;
        h.f.Texto->setPlainText(QStringLiteral("algo"));
        h.f.Command3->click();
        QVERIFY(h.f.Picture1->isVisible() || !h.f.Picture1->isHidden());
        QVERIFY(!h.f.TreeView->isEnabled());
        QVERIFY(!h.f.Texto->isEnabled());
        QVERIFY(h.f.Texto->toPlainText().isEmpty());
        // Accepting with no name leaves the panel.
        h.f.Command5->click();
        QVERIFY(!h.f.Picture1->isHidden());
        // Enter in the name box accepts.
        h.f.show();
        h.f.Text1->setFocus();
        h.f.Text1->setText(QStringLiteral("Mis Lugares"));
        QTest::keyClick(h.f.Text1, Qt::Key_Return);
        QVERIFY(h.f.Picture1->isHidden());
        QVERIFY(h.f.TreeView->isEnabled());
        QVERIFY(h.f.Texto->isEnabled());
        QVERIFY(h.f.Text1->text().isEmpty());
        QVERIFY(h.m.mensajes.isEmpty());
        QCOMPARE(Vistas(), QStringList{"Mis Lugares"});
        QCOMPARE(h.ClaveDe(QStringLiteral("Mis Lugares")), QStringLiteral("C0"));
        QVERIFY(h.f.Nodo(QStringLiteral("C"))->isExpanded());
        // Opening it before its text is edited fails with the generic message.
        h.Clic(QStringLiteral("C0"));
        // The engine keeps the text without its closing ";".
        QCOMPARE(h.f.Texto->toPlainText(), QStringLiteral("SELECT * from TABLA"));
        h.f.Command2->click();
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY(h.m.mensajes[0].startsWith(kGenérico));
        QVERIFY(h.Visores().isEmpty());
        h.m.Limpiar();

        // Esc while the panel is shown accepts too; a name in use fails, the panel goes, the name stays.
        h.f.Command3->click();
        h.f.Text1->setFocus();
        h.f.Text1->setText(QStringLiteral("Choferes"));
        QTest::keyClick(h.f.Text1, Qt::Key_Escape);
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY(h.m.mensajes[0].startsWith(kGenérico));
        QVERIFY(h.f.Picture1->isHidden());
        QVERIFY(h.f.TreeView->isEnabled());
        QCOMPARE(h.f.Text1->text(), QStringLiteral("Choferes"));
        // Cancel hides the panel and keeps the name.
        h.f.Command3->click();
        h.f.Command4->click();
        QVERIFY(h.f.Picture1->isHidden());
        QCOMPARE(h.f.Text1->text(), QStringLiteral("Choferes"));
        QCOMPARE(Vistas(), QStringList{"Mis Lugares"});
        h.m.Limpiar();

        // Deleting: No keeps it; Yes deletes it and empties the box.
        h.Clic(QStringLiteral("C0"));
        h.m.Responder({vbNo});
        h.f.Command6->click();
        QCOMPARE(h.m.preguntas, QStringList{"¿Está seguro de querer eliminar la consulta: Mis Lugares?"});
        QCOMPARE(Vistas(), QStringList{"Mis Lugares"});
        h.m.Responder({vbYes});
        h.f.Command6->click();
        QVERIFY(Vistas().isEmpty());
        QVERIFY(h.f.Texto->toPlainText().isEmpty());
        QVERIFY(!h.f.Nodo(QStringLiteral("C0")));
        QVERIFY(h.m.mensajes.isEmpty());
        // Saving again without a click: the question, then the generic message.
        h.f.Texto->setPlainText(QStringLiteral("SELECT 1"));
        h.m.Responder({vbYes});
        h.f.Command1->click();
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY(h.m.mensajes[0].startsWith(kGenérico));
        QVERIFY(Vistas().isEmpty());
    }

    // Opening a table or a saved query in a new grid viewer each time.
    void abroEnElVisor() {
        CarpetaPrueba c;
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO'), ('SILO')"));
        CreoConsulta(Módulo(), QStringLiteral("Silos"), QStringLiteral("SELECT Nombre FROM Lugares WHERE Nombre LIKE 'S%'"));
        Herramienta h;
        h.f.Command2->click();  // nothing selected
        QVERIFY(h.Visores().isEmpty());
        h.Clic(h.ClaveDe(QStringLiteral("Lugares")));
        h.f.Command2->click();
        h.f.Command2->click();
        QCOMPARE(h.Visores().size(), 2);
        frmDataGrid* v = h.Visores().first();
        QCOMPARE(v->windowTitle(), QStringLiteral(" Tabla: Lugares"));
        QCOMPARE(v->Data1->RecordCount(), 2);
        h.Clic(QStringLiteral("C0"));
        h.f.Texto->clear();
        h.f.Command2->click();  // the box emptied by hand: nothing
        QCOMPARE(h.Visores().size(), 2);
        h.Clic(QStringLiteral("C0"));
        h.f.Command2->click();
        QCOMPARE(h.Visores().size(), 3);
        bool consulta = false;
        for (frmDataGrid* w : h.Visores())
            if (w->windowTitle() == QStringLiteral(" Consulta: Silos")) consulta = w->Data1->RecordCount() == 1;
        QVERIFY(consulta);
        QVERIFY(h.m.mensajes.isEmpty());
    }

    void ejecutoDesdeLaVentana() {
        CarpetaPrueba c;
        Herramienta h;
        h.f.Command7->click();
        QVERIFY(h.m.mensajes.isEmpty());
        h.f.QUERY->setText(QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        h.f.Command7->click();
        QCOMPARE(h.m.mensajes, QStringList{"Listo."});
        h.m.Limpiar();
        const QString otra = c.Ruta() + QStringLiteral("/otra.db");
        h.f.QUERY->setText(QStringLiteral("ATTACH '%1' AS x").arg(otra));
        h.f.Command7->click();
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY(h.m.mensajes[0].startsWith(QStringLiteral("Error aplicando qwery.") + QChar(13)));
        QVERIFY(!QFile::exists(otra));
        // The tree is not filled again.
        h.m.Limpiar();
        h.f.QUERY->setText(QStringLiteral("CREATE VIEW Nueva AS SELECT 1"));
        h.f.Command7->click();
        QCOMPARE(h.m.mensajes, QStringList{"Listo."});
        QVERIFY(h.ClaveDe(QStringLiteral("Nueva")).isEmpty());
    }

    // What the tool runs without the users-editor right and what it needs
    // the right for: writing a rights table `Usuarios` (module rights or main
    // directory) or changing the schema of the program's tables. Each row
    // reads a value that shows whether the statement ran.
    void sentenciasProtegidas_data() {
        QTest::addColumn<bool>("principal");   // the main file, else the module file
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("lectura");
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("después");
        QTest::addColumn<bool>("protegida");
        const QString supervisor = QStringLiteral("SELECT count(*) FROM Usuarios WHERE mnuSegUsu <> 0");
        const QString existe = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'");
        QTest::newRow("UPDATE Usuarios") << false << "UPDATE Usuarios SET mnuSegUsu = 1" << supervisor << 0 << 1 << true;
        QTest::newRow("update usuarios, otra grafía") << false << "update \"usuarios\" set mnuSegUsu = 1" << supervisor << 0 << 1 << true;
        QTest::newRow("INSERT INTO Usuarios") << false << "INSERT INTO Usuarios (Usuario, mnuSegUsu) VALUES (99, 1)" << supervisor << 0 << 1
                                            << true;
        QTest::newRow("DELETE FROM Usuarios") << false << "DELETE FROM Usuarios" << "SELECT count(*) FROM Usuarios" << 1 << 0 << true;
        QTest::newRow("DROP TABLE Usuarios") << false << "DROP TABLE Usuarios" << existe.arg("Usuarios") << 1 << 0 << true;
        QTest::newRow("directorio de usuarios") << true << "UPDATE Usuarios SET Pasword = 'x'"
                                               << "SELECT count(*) FROM Usuarios WHERE Pasword = 'x'" << 0 << 2 << true;
        QTest::newRow("DROP TABLE Clientes") << true << "DROP TABLE Clientes" << existe.arg("Clientes") << 1 << 0 << true;
        QTest::newRow("ALTER TABLE ADD") << false << "ALTER TABLE PedidoCliente ADD COLUMN Extra INTEGER"
                                        << "SELECT count(*) FROM pragma_table_info('PedidoCliente') WHERE name = 'Extra'" << 0 << 1 << true;
        QTest::newRow("ALTER TABLE RENAME") << false << "ALTER TABLE TicketRomana RENAME TO Tickets" << existe.arg("TicketRomana") << 1 << 0
                                           << true;
        QTest::newRow("DROP INDEX") << false << "DROP INDEX PedidoCliente_Fecha" << existe.arg("PedidoCliente_Fecha") << 1 << 0 << true;
        QTest::newRow("CREATE TRIGGER") << false
                                       << "CREATE TRIGGER t AFTER INSERT ON TicketRomana BEGIN UPDATE Usuarios SET mnuSegUsu = 1; END"
                                       << existe.arg("t") << 0 << 1 << true;
        QTest::newRow("writable_schema") << false << "PRAGMA writable_schema = 1" << "SELECT 0" << 0 << 0 << true;
        // Its other powers stay.
        QTest::newRow("datos del programa") << false << "UPDATE ConfiguraciónMódulo SET NúmeroPedido = 77"
                                           << "SELECT NúmeroPedido = 77 FROM ConfiguraciónMódulo" << 0 << 1 << false;
        QTest::newRow("INSERT INTO Lugares") << false << "INSERT INTO Lugares (Nombre) VALUES ('PATIO')"
                                            << "SELECT count(*) FROM Lugares WHERE Nombre = 'PATIO'" << 0 << 1 << false;
        QTest::newRow("tabla propia") << false << "CREATE TABLE Propia (x INTEGER)" << existe.arg("Propia") << 0 << 1 << false;
        QTest::newRow("consulta propia") << false << "CREATE VIEW Propia AS SELECT * FROM Usuarios" << existe.arg("Propia") << 0 << 1 << false;
    }
    void sentenciasProtegidas() {
        QFETCH(bool, principal);
        QFETCH(QString, sql);
        QFETCH(QString, lectura);
        QFETCH(int, antes);
        QFETCH(int, después);
        QFETCH(bool, protegida);
        CarpetaPrueba c;
        AgregarUsuario({});
        const BD bd = principal ? BD::Principal : BD::Módulo;
        const QString ruta = RutaDe(bd);
        auto leo = [&] { return Valor(Conexión(bd), lectura).toInt(); };
        QCOMPARE(leo(), antes);
        if (protegida) {
            try {
                EjecutoSentencia(ruta, sql);
                QFAIL("the statement ran without the right");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Descripción(), kSentenciaProtegida);
            }
            QCOMPARE(leo(), antes);
            EjecutoSentencia(ruta, sql, true);
        } else {
            EjecutoSentencia(ruta, sql);
        }
        CerrarConexiones();
        QCOMPARE(leo(), después);
    }

    // A trigger's body is read through the guard before the trigger is kept:
    // one on a table or saved query of the user's own that writes a rights
    // table is refused, and so is a chain that reaches one; the rest stays.
    void disparadoresDeTablasPropias_data() {
        QTest::addColumn<QStringList>("antes");  // run first, without the right
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("protegida");
        const QStringList propia{"CREATE TABLE Propia (x INTEGER)"};
        QTest::newRow("actualiza Usuarios") << propia << "CREATE TRIGGER t AFTER INSERT ON Propia BEGIN UPDATE Usuarios SET mnuSegUsu = 1; END"
                                            << true;
        QTest::newRow("borra Usuarios al actualizar un campo")
            << propia << "CREATE TRIGGER t BEFORE UPDATE OF x ON Propia BEGIN DELETE FROM \"usuarios\"; END" << true;
        QTest::newRow("en lugar de, sobre una consulta")
            << QStringList{"CREATE VIEW Vista AS SELECT 1 AS x"}
            << "CREATE TRIGGER t INSTEAD OF INSERT ON Vista BEGIN INSERT INTO Usuarios (Usuario, mnuSegUsu) VALUES (99, 1); END" << true;
        QTest::newRow("temporal") << propia << "CREATE TEMP TRIGGER t AFTER DELETE ON Propia BEGIN UPDATE Usuarios SET mnuSegUsu = 1; END"
                                  << true;
        QTest::newRow("en cadena") << QStringList{"CREATE TABLE Propia (x INTEGER)", "CREATE TABLE Otra (y INTEGER)",
                                                  "CREATE TRIGGER u AFTER INSERT ON Otra BEGIN INSERT INTO Lugares (Nombre) VALUES ('X'); END"}
                                   << "CREATE TRIGGER t AFTER INSERT ON Propia BEGIN INSERT INTO Otra VALUES (1); END" << false;
        QTest::newRow("inofensivo") << propia << "CREATE TRIGGER t AFTER INSERT ON Propia BEGIN INSERT INTO Lugares (Nombre) VALUES ('X'); END"
                                    << false;
    }
    void disparadoresDeTablasPropias() {
        QFETCH(QStringList, antes);
        QFETCH(QString, sql);
        QFETCH(bool, protegida);
        CarpetaPrueba c;
        AgregarUsuario({});
        for (const QString& s : antes) EjecutoSentencia(Módulo(), s);
        const QString existe = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 't'");
        if (protegida) {
            try {
                EjecutoSentencia(Módulo(), sql);
                QFAIL("the trigger was kept without the right");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Descripción(), kSentenciaProtegida);
            }
            QCOMPARE(Valor(Conexión(BD::Módulo), existe).toInt(), 0);
            // With the right it is the administrator's to make.
            if (!sql.contains(QLatin1String("TEMP"))) {
                EjecutoSentencia(Módulo(), sql, true);
                QCOMPARE(Valor(Conexión(BD::Módulo), existe).toInt(), 1);
            }
        } else {
            EjecutoSentencia(Módulo(), sql);
            QCOMPARE(Valor(Conexión(BD::Módulo), existe).toInt(), 1);
        }
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT count(*) FROM Usuarios WHERE mnuSegUsu <> 0")).toInt(), 0);
    }
    // A chain through a trigger the user made earlier is refused when it
    // would reach a rights table, as the trigger itself would have been.
    void disparadorEnCadenaProtegido() {
        CarpetaPrueba c;
        AgregarUsuario({});
        EjecutoSentencia(Módulo(), QStringLiteral("CREATE TABLE Otra (y INTEGER)"));
        EjecutoSentencia(Módulo(), QStringLiteral("CREATE TABLE Propia (x INTEGER)"));
        EjecutoSentencia(Módulo(), QStringLiteral("CREATE TRIGGER u AFTER INSERT ON Otra BEGIN UPDATE Usuarios SET mnuSegUsu = 1; END"), true);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Módulo(), QStringLiteral(
                                                                "CREATE TRIGGER t AFTER INSERT ON Propia BEGIN INSERT INTO Otra VALUES (1); END")));
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 't'")).toInt(), 0);
    }

    // A plain VACUUM compacts the file, with or without the right; VACUUM
    // INTO, which writes another file, stays refused.
    void compactar() {
        CarpetaPrueba c;
        AgregarUsuario({});
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        CerrarConexiones();
        EjecutoSentencia(Módulo(), QStringLiteral("VACUUM"));
        EjecutoSentencia(Módulo(), QStringLiteral("vacuum main"), true);
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT count(*) FROM Lugares WHERE Nombre = 'PATIO'")).toInt(), 1);
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // An unnamed temporary file attached by hand reaches no file either.
        EjecutoSentencia(Módulo(), QStringLiteral("ATTACH '' AS aparte"));
    }

    // The engine's failures reach the clerk in the program's Spanish.
    void mensajesDelMotor_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("tabla que no existe") << "DELETE FROM NoExiste" << "No existe la tabla o consulta \"NoExiste\".";
        QTest::newRow("campo que no existe") << "UPDATE Lugares SET Nada = 1" << "No existe el campo \"Nada\".";
        QTest::newRow("sintaxis") << "DELETE Lugares" << "Error de sintaxis cerca de \"Lugares\".";
        QTest::newRow("clave repetida") << "INSERT INTO Usuarios (Usuario) SELECT Usuario FROM Usuarios"
                                        << "Ya existe un registro con el mismo valor en \"Usuarios.Usuario\".";
        QTest::newRow("tabla que ya existe") << "CREATE TABLE Lugares (x)" << "Ya existe un objeto llamado Lugares en la base de datos.";
        QTest::newRow("sin transacción") << "COMMIT" << "No hay ninguna transacción abierta.";
        QTest::newRow("incompleta") << "DELETE FROM" << "La instrucción está incompleta.";
        QTest::newRow("función que no existe") << "UPDATE Lugares SET Nombre = nada(1)" << "No existe la función \"nada\".";
    }
    void mensajesDelMotor() {
        QFETCH(QString, sql);
        QFETCH(QString, mensaje);
        CarpetaPrueba c;
        AgregarUsuario({});
        try {
            EjecutoSentencia(Módulo(), sql, true);
            QFAIL("the statement ran");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripción(), mensaje);
        }
    }
    void mensajesDelMotorSinTraduccion() {
        // Texts of the engine's that reach other windows, and the program's own, which stay.
        QCOMPARE(DescripciónMotor(QStringLiteral("database is locked Unable to fetch row"), 5),
                 QStringLiteral("La base de datos está siendo usada por otro programa. Por favor intente de nuevo en unos momentos."));
        QCOMPARE(DescripciónMotor(QStringLiteral("NOT NULL constraint failed: Lugares.Nombre")),
                 QStringLiteral("El campo \"Lugares.Nombre\" no puede quedar vacío."));
        QCOMPARE(DescripciónMotor(kSentenciaProtegida), kSentenciaProtegida);
        QCOMPARE(DescripciónMotor(QStringLiteral("something odd"), 77, true),
                 QStringLiteral("El motor de base de datos no pudo realizar la operación (código 77)."));
    }

    // The viewer the tool opens writes through the tool's guard: a rights
    // table opens read-only for a user without the users-editor right, and a
    // change that reaches one by another way is refused as a typed one is.
    void visorConGuardia() {
        CarpetaPrueba c;
        Sesión.UsuarioActual = AgregarUsuario({.derechos = {"mnuArchBaseDAtos"}});
        EjecutoSentencia(Módulo(), QStringLiteral("CREATE VIEW Derechos AS SELECT * FROM Usuarios"));
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        Herramienta h;
        h.Clic(h.ClaveDe(QStringLiteral("Usuarios")));
        h.f.Command2->click();
        QCOMPARE(h.Visores().size(), 1);
        frmDataGrid* v = h.Visores().first();
        QVERIFY(!v->Data1->AllowUpdate && !v->Data1->AllowAddNew && !v->Data1->AllowDelete);
        QVERIFY(!(v->Data1->flags(v->Data1->index(0, 1)) & Qt::ItemIsEditable));
        // Forced open, the write still meets the guard.
        v->PermitirModificar(true);
        const int col = v->Data1->Campos().indexOf(QStringLiteral("mnuSegUsu"));
        QVERIFY(col >= 0);
        QVERIFY(v->Data1->setData(v->Data1->index(0, col), QStringLiteral("1"), Qt::EditRole));
        try {
            v->Data1->ConfirmarFila();
            QFAIL("the viewer wrote the rights table");
        } catch (const ErrorDatos& e) {
            QCOMPARE(e.Descripción(), kSentenciaProtegida);
        }
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT mnuSegUsu FROM Usuarios")).toInt(), 0);
        // Another table is written through the same guard, as before.
        h.Clic(h.ClaveDe(QStringLiteral("Lugares")));
        h.f.Command2->click();
        frmDataGrid* l = nullptr;
        for (frmDataGrid* w : h.Visores())
            if (w->windowTitle() == QStringLiteral(" Tabla: Lugares")) l = w;
        QVERIFY(l && l->Data1->AllowUpdate);
        const int nombre = l->Data1->Campos().indexOf(QStringLiteral("Nombre"));
        QVERIFY(l->Data1->setData(l->Data1->index(0, nombre), QStringLiteral("SILO"), Qt::EditRole));
        l->Data1->ConfirmarFila();
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT Nombre FROM Lugares")).toString(), QStringLiteral("SILO"));
        // With the right, the rights table opens for changes.
        Ejecutar(Conexión(BD::Módulo), QStringLiteral("UPDATE Usuarios SET mnuSegUsu = 1"));
        h.Clic(h.ClaveDe(QStringLiteral("Usuarios")));
        h.f.Command2->click();
        QCOMPARE(h.Visores().size(), 3);
        int editables = 0;
        for (frmDataGrid* w : h.Visores())
            if (w != v && w->windowTitle() == QStringLiteral(" Tabla: Usuarios") && w->Data1->AllowUpdate) ++editables;
        QCOMPARE(editables, 1);
        QVERIFY(h.m.mensajes.isEmpty());
    }

    // One connection kept for several statements: each statement brings its
    // own guard and takes it away, and the lock to the one file stays.
    void variasSentenciasEnUnaConexion() {
        CarpetaPrueba c;
        AgregarUsuario({});
        const QString supervisor = QStringLiteral("SELECT count(*) FROM Usuarios WHERE mnuSegUsu <> 0");
        const QString sube = QStringLiteral("UPDATE Usuarios SET mnuSegUsu = 1");
        const QString baja = QStringLiteral("UPDATE Usuarios SET mnuSegUsu = 0");
        const QString otra = c.Ruta() + QStringLiteral("/otra.db");
        SesiónHerramienta s(Módulo());
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Ejecuto(sube));
        QCOMPARE(Valor(Conexión(BD::Módulo), supervisor).toInt(), 0);
        s.Ejecuto(sube, true);
        QCOMPARE(Valor(Conexión(BD::Módulo), supervisor).toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Ejecuto(baja));
        QCOMPARE(Valor(Conexión(BD::Módulo), supervisor).toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Ejecuto(QStringLiteral("ATTACH '%1' AS otra").arg(otra), true));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Ejecuto(QStringLiteral("VACUUM INTO '%1'").arg(otra), true));
        QVERIFY(!QFile::exists(otra));
        s.Ejecuto(baja, true);
        QCOMPARE(Valor(Conexión(BD::Módulo), supervisor).toInt(), 0);
    }

    // The window asks the rights table for the users-editor right of the
    // user logged in, each time it runs a statement.
    void derechoDeLaVentana_data() {
        QTest::addColumn<QStringList>("derechos");
        QTest::addColumn<bool>("inhabilitado");
        QTest::addColumn<bool>("corre");
        QTest::newRow("sin mnuSegUsu") << QStringList{"mnuArchBaseDAtos"} << false << false;
        QTest::newRow("con mnuSegUsu") << QStringList{"mnuArchBaseDAtos", "mnuSegUsu"} << false << true;
        QTest::newRow("inhabilitado") << QStringList{"mnuArchBaseDAtos", "mnuSegUsu"} << true << false;
    }
    void derechoDeLaVentana() {
        QFETCH(QStringList, derechos);
        QFETCH(bool, inhabilitado);
        QFETCH(bool, corre);
        CarpetaPrueba c;
        Sesión.UsuarioActual = AgregarUsuario({.derechos = derechos, .inhabilitado = inhabilitado});
        QCOMPARE(PuedeEditarUsuarios(Sesión.UsuarioActual), corre);
        Herramienta h;
        h.f.QUERY->setText(QStringLiteral("UPDATE Usuarios SET PuedeCobrar = 1"));
        h.f.Command7->click();
        if (corre) {
            QCOMPARE(h.m.mensajes, QStringList{"Listo."});
        } else {
            QCOMPARE(h.m.mensajes, QStringList{QStringLiteral("Error aplicando qwery.") + QChar(13) + kSentenciaProtegida});
        }
        QCOMPARE(Valor(Conexión(BD::Módulo), QStringLiteral("SELECT PuedeCobrar FROM Usuarios")).toBool(), corre);
    }

    // The menu entry: a new tool each time, a child of the main window on the module file.
    void entradaDelMenu() {
        CarpetaPrueba c;
        MensajesGuionados m;
        LimpiarRegistro();
        RegistrarAdministración();
        {
            frmMain principal;
            QAction* a = principal.Entrada(QStringLiteral("mnuArchBaseDAtos"));
            QVERIFY(a);
            a->setEnabled(true);
            a->trigger();
            a->trigger();
            const auto marcos = principal.Área()->subWindowList();
            QCOMPARE(marcos.size(), 2);
            auto* uno = dynamic_cast<frmAdministradorBaseDeDatos*>(marcos[0]->widget());
            auto* dos = dynamic_cast<frmAdministradorBaseDeDatos*>(marcos[1]->widget());
            QVERIFY(uno && dos && uno != dos);
            QCOMPARE(uno->LaBD, Sesión.RutaBDMódulo);
            QVERIFY(!uno->isModal());
            QCOMPARE(marcos[0]->pos(), QPoint(10, 10));
        }
        LimpiarRegistro();
    }
};

QTEST_MAIN(PruebaHerramientaBD)
#include "test_herramientabd.moc"
