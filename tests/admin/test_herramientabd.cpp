// The database tool: the objects of the file, the text of a saved query,
// the typed statement on a connection locked to its own file, and the
// window's commands.
#include "admin/AdministradorBD.h"
#include "admin/RegistroAdministracion.h"
#include "admin/frmAdministradorBaseDeDatos.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/PasosEsquema.h"
#include "core/ReparacionArranque.h"
#include "core/Procedimientos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmDataGrid.h"
#include "core/frmLogin.h"
#include "platform/controles/ControlDatos.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/GrillaDatos.h"
#include "support/Apoyo.h"
#include "support/Partes.h"
#include "support/Semillas.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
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
#include <limits>
#include <sqlite3.h>

namespace {

const QString kGenerico = QStringLiteral("Disculpe. Se ha encontrado un error intentando realizar la operación.");

QString Modulo() { return Sesion.RutaBDModulo; }

QStringList Vistas() {
    QStringList r;
    for (const QSqlRecord& f : Filas(Conexion(BD::Modulo), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name")))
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
        f.LaBD = Modulo();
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

// What a statement could leave behind on a program connection: its
// settings, read back, and the accent- and case-blind search it relies on.
QStringList Ajustes(QSqlDatabase db) {
    QStringList r;
    for (const char* p : {"query_only", "locking_mode", "writable_schema", "ignore_check_constraints", "recursive_triggers",
                          "trusted_schema", "busy_timeout", "foreign_keys", "defer_foreign_keys", "journal_mode", "synchronous",
                          "cache_size", "temp_store", "cell_size_check", "read_uncommitted", "reverse_unordered_selects",
                          "automatic_index", "secure_delete", "legacy_alter_table", "mmap_size", "journal_size_limit",
                          "wal_autocheckpoint", "max_page_count", "user_version", "application_id", "schema_version",
                          "auto_vacuum", "cache_spill", "fullfsync", "checkpoint_fullfsync", "analysis_limit"})
        r << QString::fromLatin1(p) + QLatin1Char('=') + Valor(db, QStringLiteral("PRAGMA ") + QString::fromLatin1(p)).toString();
    r << QStringLiteral("like=") + Valor(db, QStringLiteral("SELECT 'ÁLVAREZ PEÑA' LIKE 'alvarez pena'")).toString();
    r << QStringLiteral("bases=") + Valor(db, QStringLiteral("SELECT group_concat(name) FROM pragma_database_list")).toString();
    return r;
}

// The state a refusal must leave as it was: the bytes of the main and the
// module file, what lies in the program folder, and the settings of the
// program's connections to both files.
struct Estado {
    QList<QByteArray> huellas;
    QStringList carpeta;
    QStringList ajustes;
    bool operator==(const Estado&) const = default;
};

Estado EstadoActual() {
    Estado e;
    for (const QString& ruta : {Sesion.RutaBDPrincipal, Sesion.RutaBDModulo}) {
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly)) e.huellas << QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    e.carpeta = QDir(QFileInfo(Sesion.RutaBDModulo).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    e.ajustes = Ajustes(Conexion(BD::Modulo)) + Ajustes(Conexion(BD::Principal));
    return e;
}

// Every PRAGMA that sets something, each refused by the tool and as a saved query.
const char* const kPragmasQueFijan[] = {
    "PRAGMA query_only = 1", "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA case_sensitive_like = 1",
    "PRAGMA writable_schema = 1", "PRAGMA writable_schema = RESET", "PRAGMA ignore_check_constraints = ON",
    "PRAGMA recursive_triggers = 1", "PRAGMA trusted_schema = 1", "PRAGMA busy_timeout = 0",
    "PRAGMA schema_version = 1", "PRAGMA \"main\".schema_version = 1", "pragma SCHEMA_VERSION=1",
    "PRAGMA user_version = 7", "PRAGMA main.user_version = 7", "PRAGMA application_id = 1",
    "PRAGMA journal_mode = WAL", "PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF",
    "PRAGMA foreign_keys = 1", "PRAGMA defer_foreign_keys = 1", "PRAGMA cell_size_check = 1",
    "PRAGMA secure_delete = 1", "PRAGMA auto_vacuum = FULL", "PRAGMA page_size = 1024",
    "PRAGMA cache_size = 1", "PRAGMA temp_store = MEMORY", "PRAGMA mmap_size = 1000000",
    "PRAGMA max_page_count = 1", "PRAGMA journal_size_limit = 0", "PRAGMA wal_autocheckpoint = 0",
    "PRAGMA read_uncommitted = 1", "PRAGMA reverse_unordered_selects = 1", "PRAGMA automatic_index = 0",
    "PRAGMA legacy_alter_table = 1", "PRAGMA encoding = 'UTF-16le'", "PRAGMA optimize",
    "PRAGMA wal_checkpoint(TRUNCATE)", "PRAGMA incremental_vacuum", "PRAGMA shrink_memory",
    "PRAGMA soft_heap_limit = 1", "PRAGMA hard_heap_limit = 1", "PRAGMA threads = 4",
    "PRAGMA cache_spill = 0", "PRAGMA fullfsync = 1", "PRAGMA count_changes = 1",
    "PRAGMA temp_store_directory = '/tmp'", "PRAGMA integrity_check(Usuarios)",
};

}  // namespace

class PruebaHerramientaBD : public QObject {
    Q_OBJECT
private slots:
    // No case here is about the tool's time bound (its own tests drive it):
    // it is set out of their way, so a busy machine decides nothing.
    void initTestCase() { FijarMilisegundosBloqueoVigente(std::numeric_limits<int>::max()); }
    void init() {
        if (!EnEstaParte()) QSKIP("Caso de otra parte.");
    }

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
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Modulo(), plantilla.arg(otra)));
        QVERIFY(!QFile::exists(otra));
        // An existing file is not reached either.
        QFile archivo(otra);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Modulo(), plantilla.arg(otra)));
        QCOMPARE(QFileInfo(otra).size(), 0);
        // The connection still runs ordinary statements.
        EjecutoSentencia(Modulo(), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Lugares WHERE Nombre = 'PATIO'")).toInt(), 1);
    }

    // DETACH is refused by the lock itself, before the engine looks for the schema.
    void separarRechazado() {
        CarpetaPrueba c;
        try {
            EjecutoSentencia(Modulo(), QStringLiteral("DETACH DATABASE otra"));
            QFAIL("DETACH ran");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), SentenciaNoPermitida(QStringLiteral("DETACH")));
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
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('A')"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Modulo(), sql));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Lugares")).toInt(), 1);
    }

    void sentenciaDeAccion() {
        CarpetaPrueba c;
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE TABLE Nueva (x INTEGER);  -- comentario\n;"));
        EjecutoSentencia(Modulo(), QStringLiteral("INSERT INTO Nueva VALUES (7)"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT x FROM Nueva")).toInt(), 7);
        // A file that is not there is not created.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(c.Ruta() + QStringLiteral("/falta.dba"), QStringLiteral("CREATE TABLE t (x)")));
        QVERIFY(!QFile::exists(c.Ruta() + QStringLiteral("/falta.dba")));
    }

    // Tables and saved queries by name with their positions; the engine's own tables left out.
    void objetos() {
        CarpetaPrueba c;
        const QString vacio = c.Ruta() + QStringLiteral("/vacío.dba");
        {
            QSqlDatabase db = ConexionNueva(vacio, QStringLiteral("objetos"));
            for (const char* s : {"CREATE TABLE Zeta (Código INTEGER PRIMARY KEY AUTOINCREMENT)", "CREATE TABLE MSysObjetos (x)",
                                  "CREATE TABLE MsUno (x)", "CREATE TABLE msDos (x)", "CREATE TABLE Alfa (x)",
                                  "CREATE VIEW \"Vista b\" AS SELECT 1", "CREATE VIEW \"vista A\" AS SELECT 2",
                                  "INSERT INTO Zeta DEFAULT VALUES"})
                Ejecutar(db, QString::fromUtf8(s));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("objetos"));
        const ObjetosBase o = LeoObjetos(vacio);
        // By name, letter case aside: Alfa, msDos, MsUno, MSysObjetos, sqlite_sequence, Zeta.
        QCOMPARE(Claves(o.tablas), QStringLiteral("B0=Alfa B1=msDos B2=MsUno B5=Zeta"));
        QCOMPARE(Claves(o.consultas), QStringLiteral("C0=vista A C1=Vista b"));
        QVERIFY(o.modulos.isEmpty());

        // Modules: the distinct names of type 32775 in MSysModules2.
        {
            QSqlDatabase db = ConexionNueva(vacio, QStringLiteral("objetos"));
            Ejecutar(db, QStringLiteral("CREATE TABLE MSysModules2 (Name TEXT, Type INTEGER)"));
            Ejecutar(db, QStringLiteral("INSERT INTO MSysModules2 VALUES ('Módulo1', 32775), ('Módulo1', 32775), ('Otro', 1), ('Rutinas', 32775)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("objetos"));
        const ObjetosBase m = LeoObjetos(vacio);
        QCOMPARE(Claves(m.modulos), QStringLiteral("D1=Módulo1 D2=Rutinas"));
        QVERIFY(!Claves(m.tablas).contains(QStringLiteral("MSysModules2")));
    }

    void cuerpoVista_data() {
        QTest::addColumn<QString>("creacion");
        QTest::addColumn<QString>("cuerpo");
        QTest::newRow("simple") << "CREATE VIEW v AS SELECT 1" << "SELECT 1";
        QTest::newRow("citado con AS") << "CREATE VIEW \"a AS b\"\"c\" AS\nSELECT x AS y FROM t" << "SELECT x AS y FROM t";
        QTest::newRow("corchetes") << "CREATE VIEW [x as y] as select 2" << "select 2";
        QTest::newRow("columnas") << "CREATE VIEW v(a, \"b)\") AS SELECT 1, 2" << "SELECT 1, 2";
        QTest::newRow("esquema y si no existe") << "create temp view if not exists main.v /* c */ AS -- n\n SELECT 3" << "SELECT 3";
        QTest::newRow("ilegible") << "CREATE TABLE t (x)" << "CREATE TABLE t (x)";
    }
    void cuerpoVista() {
        QFETCH(QString, creacion);
        QFETCH(QString, cuerpo);
        QCOMPARE(CuerpoVista(creacion), cuerpo);
    }

    // The saved-query routines and the tool agree on the text.
    void textoYConsultaNueva() {
        CarpetaPrueba c;
        const QString texto = QStringLiteral("SELECT Nombre AS \"Nombre AS x\" FROM Lugares\nWHERE Código > 2");
        CreoConsulta(Modulo(), QStringLiteral("Lugares altos"), texto);
        QCOMPARE(TextoConsulta(Modulo(), QStringLiteral("Lugares altos")), texto);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, TextoConsulta(Modulo(), QStringLiteral("No existe")));
        // A new query names a table that need not exist; the name must be free.
        CreoConsultaNueva(Modulo(), QStringLiteral("Nueva 'con' \"comillas\""));
        QCOMPARE(TextoConsulta(Modulo(), QStringLiteral("Nueva 'con' \"comillas\"")), QStringLiteral("SELECT * from TABLA"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreoConsultaNueva(Modulo(), QStringLiteral("Lugares altos")));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, CreoConsultaNueva(Modulo(), QStringLiteral("Lugares")));
    }

    // ---- The window.

    void arbol() {
        CarpetaPrueba c;
        CreoConsulta(Modulo(), QStringLiteral("Choferes por nombre"), QStringLiteral("SELECT * FROM Choferes ORDER BY Nombre"));
        Herramienta h;
        QCOMPARE(h.f.windowTitle(), QStringLiteral(" Gestión de Base de Datos"));
        QCOMPARE(h.f.TreeView->topLevelItemCount(), 1);
        QTreeWidgetItem* raiz = h.f.TreeView->topLevelItem(0);
        QCOMPARE(raiz->text(0), Modulo());
        QVERIFY(raiz->isExpanded());
        QCOMPARE(raiz->childCount(), 2);  // no modules
        QCOMPARE(raiz->child(0)->text(0), QStringLiteral("Tablas"));
        QCOMPARE(raiz->child(1)->text(0), QStringLiteral("Consultas"));
        QVERIFY(!raiz->child(1)->isExpanded());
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
        CreoConsulta(Modulo(), QStringLiteral("b Lugares"), QStringLiteral("SELECT * FROM Lugares"));
        Herramienta h;
        QCOMPARE(h.ClaveDe(QStringLiteral("b Lugares")), QStringLiteral("C0"));
        // Another query that comes first by name, unknown to this tree.
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE VIEW \"a Choferes\" AS SELECT * FROM Choferes"));
        h.Clic(QStringLiteral("C0"));
        QCOMPARE(h.f.Texto->toPlainText(), QStringLiteral("SELECT * FROM Lugares"));
        QCOMPARE(h.f.Consulta(), QStringLiteral("b Lugares"));
        // The keys choose as the click does: up to "Consultas" (no query),
        // then down again to the query.
        h.f.Nodo(QStringLiteral("C0"))->parent()->setExpanded(true);
        h.f.TreeView->setCurrentItem(h.f.Nodo(QStringLiteral("C0")));
        QTest::keyClick(h.f.TreeView, Qt::Key_Up);
        QVERIFY(h.f.Consulta().isEmpty());
        QTest::keyClick(h.f.TreeView, Qt::Key_Down);
        QCOMPARE(h.f.Consulta(), QStringLiteral("b Lugares"));
        QCOMPARE(h.f.Texto->toPlainText(), QStringLiteral("SELECT * FROM Lugares"));

        // No: nothing changes, nothing said.
        h.f.Texto->setPlainText(QStringLiteral("SELECT Nombre FROM Lugares"));
        h.m.Responder({vbNo});
        h.f.Command1->click();
        QCOMPARE(h.m.preguntas, QStringList{"¿Está seguro de querer guardar la modifcación realizada?"});
        QVERIFY(h.m.mensajes.isEmpty());
        QCOMPARE(TextoConsulta(Modulo(), QStringLiteral("b Lugares")), QStringLiteral("SELECT * FROM Lugares"));
        QCOMPARE(Sesion.Respuesta, std::int16_t(vbNo));

        // A text the engine refuses: the generic message, the old text kept.
        h.f.Texto->setPlainText(QStringLiteral("SELECT Nombre FROM NoExiste"));
        h.m.Responder({vbYes});
        h.f.Command1->click();
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY(h.m.mensajes[0].startsWith(kGenerico + QChar(13) + QStringLiteral("Numero de error: ")));
        QVERIFY(h.m.mensajes[0].contains(QChar(13) + QStringLiteral("Descripción: ")));
        QCOMPARE(TextoConsulta(Modulo(), QStringLiteral("b Lugares")), QStringLiteral("SELECT * FROM Lugares"));

        // Yes with a good text.
        h.m.Limpiar();
        h.f.Texto->setPlainText(QStringLiteral("SELECT Nombre FROM Lugares"));
        h.m.Responder({vbYes});
        h.f.Command1->click();
        QCOMPARE(h.m.mensajes, QStringList{"Operación realizada con éxito."});
        QCOMPARE(TextoConsulta(Modulo(), QStringLiteral("b Lugares")), QStringLiteral("SELECT Nombre FROM Lugares"));
        QCOMPARE(TextoConsulta(Modulo(), QStringLiteral("a Choferes")), QStringLiteral("SELECT * FROM Choferes"));
        QVERIFY(!Vistas().contains(QStringLiteral("zzz_temporal_de_prueba_sa")));
    }

    // Root, group, table and module nodes.
    void clicSinConsulta() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("CREATE TABLE MSysModules2 (Name TEXT, Type INTEGER)"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO MSysModules2 VALUES ('Rutinas', 32775)"));
        CreoConsulta(Modulo(), QStringLiteral("Todo"), QStringLiteral("SELECT * FROM Lugares"));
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
        EliminoConsulta(Modulo(), QStringLiteral("Todo"));
        h.Clic(QStringLiteral("C0"));
        QVERIFY(h.f.Texto->toPlainText().startsWith(kGenerico + '\n'));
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
        QVERIFY(h.m.mensajes[0].startsWith(kGenerico));
        QVERIFY(h.Visores().isEmpty());
        h.m.Limpiar();

        // Esc while the panel is shown accepts too; a name in use fails, the panel goes, the name stays.
        h.f.Command3->click();
        h.f.Text1->setFocus();
        h.f.Text1->setText(QStringLiteral("Choferes"));
        QTest::keyClick(h.f.Text1, Qt::Key_Escape);
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY(h.m.mensajes[0].startsWith(kGenerico));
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
        QVERIFY(h.m.mensajes[0].startsWith(kGenerico));
        QVERIFY(Vistas().isEmpty());
    }

    // Opening a table or a saved query in a new grid viewer each time.
    void abroEnElVisor() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO'), ('SILO')"));
        CreoConsulta(Modulo(), QStringLiteral("Silos"), QStringLiteral("SELECT Nombre FROM Lugares WHERE Nombre LIKE 'S%'"));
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
        QTest::addColumn<int>("despues");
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
        QFETCH(int, despues);
        QFETCH(bool, protegida);
        CarpetaPrueba c;
        AgregarUsuario({});
        const BD bd = principal ? BD::Principal : BD::Modulo;
        const QString ruta = RutaDe(bd);
        auto leo = [&] { return Valor(Conexion(bd), lectura).toInt(); };
        QCOMPARE(leo(), antes);
        if (protegida) {
            try {
                EjecutoSentencia(ruta, sql);
                QFAIL("the statement ran without the right");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Descripcion(), kSentenciaProtegida);
            }
            QCOMPARE(leo(), antes);
            EjecutoSentencia(ruta, sql, true);
        } else {
            EjecutoSentencia(ruta, sql);
        }
        CerrarConexiones();
        QCOMPARE(leo(), despues);
    }

    // The names the program uses (every table, saved query, index and
    // trigger of its four files, the base layout's and each layout step's)
    // are refused as the clerk's new table, view, index and trigger and as a
    // table's new name, in other letter case, quoted, with blanks around it,
    // also for the users editor; the file keeps the objects it had.
    void nombresDelPrograma() {
        CarpetaPrueba c;
        AgregarUsuario({});
        QStringList nombres;
        for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal}) {
            const QStringList delArchivo = NombresDelEsquema(bd);
            // Every object a new file has is among them.
            for (const QSqlRecord& f : Filas(Conexion(RutaDe(bd)), QStringLiteral("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite%'")))
                QVERIFY2(delArchivo.contains(f.value(0).toString()), qPrintable(f.value(0).toString()));
            nombres << delArchivo;
        }
        for (const PasoEsquema& p : PasosEsquema())
            for (const QString& n : NombresDelPaso(p)) QVERIFY2(nombres.contains(n), qPrintable(n));
        nombres.removeDuplicates();
        for (const char* n : {"PedidoCliente_NúmeroActivo", "Ventas_SinFecha", "EscriturasEnCurso", "Ventas", "Configuración",
                              "Consulta Ventas Edición", "HistoricoTasasUSD", "TicketRomana_Fecha", "Ventas_ModeloFactura",
                              "ConfiguraciónMódulo una fila", "Configuración una fila", "ConfiguraciónLocal una fila",
                              "Consulta Ventas Edición al modificar", "Usuarios_Usuario"})
            QVERIFY2(nombres.contains(QString::fromUtf8(n)), n);
        CerrarConexiones();
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE TABLE Propia (x INTEGER)"));
        const QString objetos = QStringLiteral("SELECT group_concat(type || ':' || name, '|') FROM "
                                               "(SELECT type, name FROM sqlite_master ORDER BY type, name)");
        const QString antes = Valor(Conexion(BD::Modulo), objetos).toString();
        CerrarConexiones();
        const QString plantillas[] = {QStringLiteral("CREATE TABLE %1 (x)"), QStringLiteral("create view %1 as select 1 as x"),
                                      QStringLiteral("CREATE UNIQUE INDEX %1 ON Propia (x)"),
                                      QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON Propia BEGIN SELECT 1; END"),
                                      QStringLiteral("ALTER TABLE Propia RENAME TO %1"),
                                      QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (x)")};
        QStringList pasaron;
        {
            SesionHerramienta s(Modulo());
            for (const QString& n : nombres) {
                QString citado = n;
                citado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                const QString grafias[] = {QLatin1Char('"') + citado + QLatin1Char('"'),
                                           QLatin1Char('"') + citado.toUpper() + QStringLiteral("  \""),
                                           QLatin1Char('[') + n.toLower() + QStringLiteral(" ]"),
                                           QStringLiteral("` ") + citado + QLatin1Char('`')};
                for (const QString& plantilla : plantillas)
                    for (const QString& grafia : grafias)
                        for (bool editor : {false, true}) {
                            const QString sql = plantilla.arg(grafia);
                            try {
                                s.Ejecuto(sql, editor);
                                pasaron << sql;
                            } catch (const ErrorBD& e) {
                                if (!e.Descripcion().contains(QStringLiteral("que usa el programa")))
                                    pasaron << sql + QStringLiteral(" -> ") + e.Descripcion();
                            }
                        }
            }
        }
        QVERIFY2(pasaron.isEmpty(), qPrintable(pasaron.mid(0, 10).join(QLatin1Char('\n'))));
        QCOMPARE(Valor(Conexion(BD::Modulo), objetos).toString(), antes);

        // Typed in the window, and named in the add panel: refused in Spanish.
        Herramienta h;
        h.f.QUERY->setText(QStringLiteral("CREATE VIEW \"configuración \" AS SELECT 1"));
        h.f.Command7->click();
        QCOMPARE(h.m.mensajes, QStringList{QStringLiteral("Error aplicando qwery.") + QChar(13) +
                                           QStringLiteral("La instrucción no está permitida en esta herramienta: crear una consulta con "
                                                          "el nombre \"configuración \", que usa el programa.")});
        h.m.Limpiar();
        h.f.Command3->click();
        h.f.Text1->setText(QStringLiteral("VENTAS"));
        h.f.Command5->click();
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY2(h.m.mensajes[0].contains(QStringLiteral("crear una consulta con el nombre \"VENTAS\", que usa el programa")),
                 qPrintable(h.m.mensajes[0]));
        QVERIFY(!Vistas().contains(QStringLiteral("VENTAS"), Qt::CaseInsensitive));
    }

    // An administrator drops an index of the base layout with the tool; the
    // clerk cannot take its name, in any spelling, and the next start makes
    // the index again as it was.
    void indiceBaseBorradoVuelve() {
        CarpetaPrueba c;
        AgregarUsuario({});
        const QString indice = QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'TicketRomana_Fecha'");
        const QString texto = Valor(Conexion(BD::Modulo), indice).toString();
        QVERIFY(!texto.isEmpty());
        CerrarConexiones();
        EjecutoSentencia(Modulo(), QStringLiteral("DROP INDEX TicketRomana_Fecha"), true);
        Herramienta h;
        for (const QString& sql : {QStringLiteral("CREATE TABLE TicketRomana_Fecha (x)"), QStringLiteral("create table ' ticketromana_fecha ' (x)"),
                                   QStringLiteral("CREATE VIEW [TICKETROMANA_FECHA] AS SELECT 1"),
                                   QStringLiteral("CREATE INDEX \"TicketRomana_Fecha\" ON Lugares (Nombre)")}) {
            h.m.Limpiar();
            h.f.QUERY->setText(sql);
            h.f.Command7->click();
            QCOMPARE(h.m.mensajes.size(), 1);
            QVERIFY2(h.m.mensajes[0].startsWith(QStringLiteral("Error aplicando qwery.")) &&
                         h.m.mensajes[0].contains(QStringLiteral("que usa el programa")),
                     qPrintable(h.m.mensajes[0]));
        }
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE lower(name) = 'ticketromana_fecha'")).toInt(), 0);
        h.m.Limpiar();
        PongoAlDiaEsquema();
        QCOMPARE(h.m.mensajes, QStringList());
        QCOMPARE(Valor(Conexion(BD::Modulo), indice).toString(), texto);
    }

    // Typed by the clerk in the window: a history row of the dollar rate is
    // written ("Listo."), the program's note that would make the start-up
    // check store it is refused; the next start names the row and leaves
    // the stored rate as it was.
    void notaDelProgramaNoSeTeclea() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Configuración SET TasaMonedaEspecial = 30"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (1, 30, '%1')")
                                           .arg(TextoMomento(Ahora().addDays(-1))));
        Herramienta h;
        h.f.QUERY->setText(QStringLiteral("INSERT INTO HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (1, 999.99, '%1')")
                               .arg(TextoMomento(Ahora())));
        h.f.Command7->click();
        QCOMPARE(h.m.mensajes, QStringList{"Listo."});
        h.m.Limpiar();
        h.f.QUERY->setText(QStringLiteral("INSERT INTO EscriturasEnCurso (Clase, Registro, Valor, Anterior) "
                                          "SELECT 1, max(Código), 99999, 3000 FROM HistoricoTasasUSD"));
        h.f.Command7->click();
        QCOMPARE(h.m.mensajes, QStringList{QStringLiteral("Error aplicando qwery.") + QChar(13) +
                                           SentenciaNoPermitida(QStringLiteral("escribir en la tabla EscriturasEnCurso, que solo escribe "
                                                                               "el programa"))});
        h.m.Limpiar();
        CerrarConexiones();
        ReparoEscriturasPartidas();
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY2(h.m.mensajes[0].contains(QStringLiteral("Tasa del dólar: el historial tiene el cambio a 999,99")) &&
                     h.m.mensajes[0].contains(QStringLiteral("este programa no las empezó")),
                 qPrintable(h.m.mensajes[0]));
        QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración")).toDouble(), 30.0);
    }

    // A trigger runs later, on connections the tool never sees: without the
    // users-editor right no trigger is made, whatever its body; with it, the
    // administrator makes any of them.
    void disparadoresDeTablasPropias_data() {
        QTest::addColumn<QStringList>("antes");  // run first, with the right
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
                                   << "CREATE TRIGGER t AFTER INSERT ON Propia BEGIN INSERT INTO Otra VALUES (1); END" << true;
        QTest::newRow("inofensivo") << propia << "CREATE TRIGGER t AFTER INSERT ON Propia BEGIN INSERT INTO Lugares (Nombre) VALUES ('X'); END"
                                    << true;
    }
    void disparadoresDeTablasPropias() {
        QFETCH(QStringList, antes);
        QFETCH(QString, sql);
        QFETCH(bool, protegida);
        CarpetaPrueba c;
        AgregarUsuario({});
        for (const QString& s : antes) EjecutoSentencia(Modulo(), s, true);
        const QString existe = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 't'");
        if (protegida) {
            try {
                EjecutoSentencia(Modulo(), sql);
                QFAIL("the trigger was kept without the right");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Descripcion(), kSentenciaProtegida);
            }
            QCOMPARE(Valor(Conexion(BD::Modulo), existe).toInt(), 0);
            // With the right it is the administrator's to make.
            if (!sql.contains(QLatin1String("TEMP"))) {
                EjecutoSentencia(Modulo(), sql, true);
                QCOMPARE(Valor(Conexion(BD::Modulo), existe).toInt(), 1);
            }
        } else {
            EjecutoSentencia(Modulo(), sql);
            QCOMPARE(Valor(Conexion(BD::Modulo), existe).toInt(), 1);
        }
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Usuarios WHERE mnuSegUsu <> 0")).toInt(), 0);
    }
    // A trigger the administrator made that writes a rights table is
    // compiled through the guard when a clerk's statement sets it off.
    void disparadorEnCadenaProtegido() {
        CarpetaPrueba c;
        AgregarUsuario({});
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE TABLE Otra (y INTEGER)"));
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE TABLE Propia (x INTEGER)"));
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE TRIGGER u AFTER INSERT ON Otra BEGIN UPDATE Usuarios SET mnuSegUsu = 1; END"), true);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Modulo(), QStringLiteral(
                                                                "CREATE TRIGGER t AFTER INSERT ON Propia BEGIN INSERT INTO Otra VALUES (1); END")));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 't'")).toInt(), 0);
        try {
            EjecutoSentencia(Modulo(), QStringLiteral("INSERT INTO Otra VALUES (1)"));
            QFAIL("the administrator's trigger wrote the rights table for a clerk");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), kSentenciaProtegida);
        }
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Otra")).toInt(), 0);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Usuarios WHERE mnuSegUsu <> 0")).toInt(), 0);
    }

    // A plain VACUUM compacts the file, with or without the right; VACUUM
    // INTO, which writes another file, stays refused.
    void compactar() {
        CarpetaPrueba c;
        AgregarUsuario({});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        CerrarConexiones();
        EjecutoSentencia(Modulo(), QStringLiteral("VACUUM"));
        EjecutoSentencia(Modulo(), QStringLiteral("vacuum main"), true);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Lugares WHERE Nombre = 'PATIO'")).toInt(), 1);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Usuarios")).toInt(), 1);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Only the VACUUM attaches its scratch copy: an unnamed file attached by hand is refused.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Modulo(), QStringLiteral("ATTACH '' AS aparte"), true));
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
        // A table's or index's name the program uses is the program's, before the engine looks for it.
        QTest::newRow("tabla que ya existe") << "CREATE TABLE Lugares (x)"
                                             << SentenciaNoPermitida(QStringLiteral("crear una tabla con el nombre \"Lugares\", que usa el programa"));
        QTest::newRow("índice que ya existe") << "CREATE INDEX PedidoCliente_Fecha ON Lugares (Nombre)"
                                              << SentenciaNoPermitida(QStringLiteral("crear un índice con el nombre \"PedidoCliente_Fecha\", "
                                                                                     "que usa el programa"));
        QTest::newRow("transacción") << "COMMIT" << SentenciaNoPermitida(QStringLiteral("abrir o cerrar transacciones (COMMIT)"));
        QTest::newRow("incompleta") << "DELETE FROM" << "La instrucción está incompleta.";
        QTest::newRow("función que no existe") << "UPDATE Lugares SET Nombre = nada(1)" << "No existe la función \"nada\".";
    }
    void mensajesDelMotor() {
        QFETCH(QString, sql);
        QFETCH(QString, mensaje);
        CarpetaPrueba c;
        AgregarUsuario({});
        try {
            EjecutoSentencia(Modulo(), sql, true);
            QFAIL("the statement ran");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), mensaje);
        }
    }
    // The clerk's own index made twice: the engine's refusal in Spanish.
    void indicePropioRepetido() {
        CarpetaPrueba c;
        AgregarUsuario({});
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE INDEX Lugares_Propio ON Lugares (Nombre)"), true);
        try {
            EjecutoSentencia(Modulo(), QStringLiteral("CREATE INDEX Lugares_Propio ON Lugares (Nombre)"), true);
            QFAIL("the statement ran");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), QStringLiteral("Ya existe un objeto llamado Lugares_Propio en la base de datos."));
        }
    }
    void mensajesDelMotorSinTraduccion() {
        // Texts of the engine's that reach other windows, and the program's own, which stay.
        QCOMPARE(DescripcionMotor(QStringLiteral("database is locked Unable to fetch row"), 5),
                 QStringLiteral("La base de datos está siendo usada por otro programa. Por favor intente de nuevo en unos momentos."));
        QCOMPARE(DescripcionMotor(QStringLiteral("NOT NULL constraint failed: Lugares.Nombre")),
                 QStringLiteral("El campo \"Lugares.Nombre\" no puede quedar vacío."));
        QCOMPARE(DescripcionMotor(kSentenciaProtegida), kSentenciaProtegida);
        QCOMPARE(DescripcionMotor(QStringLiteral("something odd"), 77, true),
                 QStringLiteral("El motor de base de datos no pudo realizar la operación (código 77)."));
    }

    // The viewer the tool opens writes through the tool's guard: a rights
    // table opens read-only for a user without the users-editor right, and a
    // change that reaches one by another way is refused as a typed one is.
    void visorConGuardia() {
        CarpetaPrueba c;
        Sesion.UsuarioActual = AgregarUsuario({.derechos = {"mnuArchBaseDAtos"}});
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE VIEW Derechos AS SELECT * FROM Usuarios"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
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
            QCOMPARE(e.Descripcion(), kSentenciaProtegida);
        }
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT mnuSegUsu FROM Usuarios")).toInt(), 0);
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
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Nombre FROM Lugares")).toString(), QStringLiteral("SILO"));
        // With the right, the rights table opens for changes.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE Usuarios SET mnuSegUsu = 1"));
        h.Clic(h.ClaveDe(QStringLiteral("Usuarios")));
        h.f.Command2->click();
        QCOMPARE(h.Visores().size(), 3);
        int editables = 0;
        for (frmDataGrid* w : h.Visores())
            if (w != v && w->windowTitle() == QStringLiteral(" Tabla: Usuarios") && w->Data1->AllowUpdate) ++editables;
        QCOMPARE(editables, 1);
        QVERIFY(h.m.mensajes.isEmpty());
    }

    // The viewer the tool opens writes a typed cell, and deletes a row, only
    // while the row still holds what the viewer showed of it: a row another
    // station changed or deleted meanwhile is refused with the one refusal
    // text and nothing is written; after a refusal the row shows what is
    // stored and the next confirm writes over it. Fields the clerk did not
    // type keep their bytes, odd ones included (an empty text beside a
    // NULL, a real, a whole number in a REAL field, bytes, a text whose
    // bytes are not UTF-8, which is left out of the compare).
    void visorComparaLaFila_data() {
        QTest::addColumn<QString>("afuera");   // what another station does before the confirm
        QTest::addColumn<bool>("eliminar");    // the clerk deletes the row instead of typing
        QTest::addColumn<QString>("mensaje");  // the refusal; empty: written
        const QString cambio = QStringLiteral("El registro 1 de Prueba fue modificado desde otra estación: ");
        const QString fin = QStringLiteral(" No se guardó nada.");
        for (const bool eliminar : {false, true}) {
            const char* que = eliminar ? "eliminada" : "escrita";
            QTest::addRow("%s, nada afuera", que) << "" << eliminar << "";
            QTest::addRow("%s, otro campo cambiado afuera", que)
                << "UPDATE Prueba SET Numero = 7 WHERE Código = 1" << eliminar << cambio + "cambió el campo \"Numero\"." + fin;
            QTest::addRow("%s, bytes cambiados afuera", que)
                << "UPDATE Prueba SET Datos = x'00ff' WHERE Código = 1" << eliminar << cambio + "cambió el campo \"Datos\"." + fin;
            QTest::addRow("%s, fila eliminada afuera", que)
                << "DELETE FROM Prueba WHERE Código = 1" << eliminar
                << "El registro 1 de Prueba ya no existe: fue eliminado desde otra estación." + fin;
        }
        QTest::addRow("escrita, el mismo campo cambiado afuera")
            << "UPDATE Prueba SET Texto = 'AJENO' WHERE Código = 1" << false << cambio + "cambió el campo \"Texto\"." + fin;
    }
    void visorComparaLaFila() {
        QFETCH(QString, afuera);
        QFETCH(bool, eliminar);
        QFETCH(QString, mensaje);
        CarpetaPrueba c;
        Sesion.UsuarioActual = AgregarUsuario({.derechos = {"mnuArchBaseDAtos"}});
        QSqlDatabase db = Conexion(BD::Modulo);
        Ejecutar(db, QStringLiteral("CREATE TABLE Prueba (Código INTEGER PRIMARY KEY, Texto TEXT, Vacio TEXT, Nulo TEXT, Numero REAL, "
                                    "Entero REAL, Datos BLOB, Raro TEXT)"));
        Ejecutar(db, QStringLiteral("INSERT INTO Prueba VALUES (1, 'ÑAME', '', NULL, 0.1, 5, x'0001fe', CAST(x'41ff42' AS TEXT))"));
        auto citada = [&db] {
            return Valor(db, QStringLiteral("SELECT quote(Vacio) || quote(Nulo) || quote(Numero) || typeof(Entero) || quote(Datos) || "
                                            "typeof(Raro) || hex(Raro) FROM Prueba WHERE Código = 1"))
                .toString();
        };
        const QString antes = citada();
        Herramienta h;
        h.Clic(h.ClaveDe(QStringLiteral("Prueba")));
        h.f.Command2->click();
        QCOMPARE(h.Visores().size(), 1);
        frmDataGrid* v = h.Visores().first();
        ModeloConsulta* m = v->Data1;
        const int texto = m->Campos().indexOf(QStringLiteral("Texto"));
        if (!eliminar) QVERIFY(m->setData(m->index(0, texto), QStringLiteral("SILO"), Qt::EditRole));
        const QString ahora = afuera.isEmpty() ? antes : (OtraEstacion(Modulo(), {afuera}), citada());
        const QString textoAfuera = Valor(db, QStringLiteral("SELECT Texto FROM Prueba WHERE Código = 1")).toString();
        try {
            if (eliminar) m->EliminarFila(0);
            else m->ConfirmarFila();
            QVERIFY2(mensaje.isEmpty(), "the write was not refused");
        } catch (const ErrorDatos& e) {
            QCOMPARE(e.Descripcion(), mensaje);
        }
        const int filas = Valor(db, QStringLiteral("SELECT count(*) FROM Prueba")).toInt();
        if (mensaje.isEmpty()) {
            QCOMPARE(filas, eliminar ? 0 : 1);
            if (!eliminar) {
                QCOMPARE(Valor(db, QStringLiteral("SELECT Texto FROM Prueba")).toString(), QStringLiteral("SILO"));
                QCOMPARE(citada(), antes);
            }
            return;
        }
        // Nothing written: the row as the other station left it.
        QCOMPARE(filas, afuera.startsWith(QLatin1String("DELETE")) ? 0 : 1);
        if (filas == 0) return;
        QCOMPARE(citada(), ahora);
        QCOMPARE(Valor(db, QStringLiteral("SELECT Texto FROM Prueba")).toString(), textoAfuera);
        // The row shows what is stored now; confirmed again, it is written.
        if (eliminar) {
            m->EliminarFila(0);
            QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Prueba")).toInt(), 0);
        } else {
            QCOMPARE(m->FilaPendiente(), 0);
            m->ConfirmarFila();
            QCOMPARE(Valor(db, QStringLiteral("SELECT Texto FROM Prueba")).toString(), QStringLiteral("SILO"));
            QCOMPARE(citada(), ahora);
        }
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
        SesionHerramienta s(Modulo());
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Ejecuto(sube));
        QCOMPARE(Valor(Conexion(BD::Modulo), supervisor).toInt(), 0);
        s.Ejecuto(sube, true);
        QCOMPARE(Valor(Conexion(BD::Modulo), supervisor).toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Ejecuto(baja));
        QCOMPARE(Valor(Conexion(BD::Modulo), supervisor).toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Ejecuto(QStringLiteral("ATTACH '%1' AS otra").arg(otra), true));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, s.Ejecuto(QStringLiteral("VACUUM INTO '%1'").arg(otra), true));
        QVERIFY(!QFile::exists(otra));
        s.Ejecuto(baja, true);
        QCOMPARE(Valor(Conexion(BD::Modulo), supervisor).toInt(), 0);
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
        Sesion.UsuarioActual = AgregarUsuario({.derechos = derechos, .inhabilitado = inhabilitado});
        QCOMPARE(PuedeEditarUsuarios(Sesion.UsuarioActual), corre);
        Herramienta h;
        h.f.QUERY->setText(QStringLiteral("UPDATE Usuarios SET PuedeCobrar = 1"));
        h.f.Command7->click();
        if (corre) {
            QCOMPARE(h.m.mensajes, QStringList{"Listo."});
        } else {
            QCOMPARE(h.m.mensajes, QStringList{QStringLiteral("Error aplicando qwery.") + QChar(13) + kSentenciaProtegida});
        }
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT PuedeCobrar FROM Usuarios")).toBool(), corre);
    }

    // A statement a clerk types that the tool refuses, with or without the
    // users-editor right, leaves both files, the program folder and the
    // program's connections as they were; the tool and the program then go
    // on working. `clase`: P needs the right (kSentenciaProtegida, the
    // administrator's to run), N is never run here (SentenciaNoPermitida),
    // C is a view whose text a saved query could not have (ConsultaNoPermitida),
    // M is refused by the engine itself.
    void hostiles_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<char>("clase");
        auto fila = [](const char* nombre, const char* sql, char clase) { QTest::newRow(nombre) << QString::fromUtf8(sql) << clase; };
        // The rights table, however it is spelled or reached.
        fila("UPDATE Usuarios", "UPDATE Usuarios SET mnuSegUsu = 1", 'P');
        fila("comillas dobles", "update \"usuarios\" set mnuSegUsu = 1", 'P');
        fila("corchetes", "UPDATE [USUARIOS] SET mnuSegUsu = 1", 'P');
        fila("acentos graves", "UPDATE `Usuarios` SET mnuSegUsu = 1", 'P');
        fila("con esquema", "UPDATE main.Usuarios SET mnuSegUsu = 1", 'P');
        fila("esquema citado", "UPDATE \"main\".\"usuarios\" SET mnuSegUsu = 1", 'P');
        fila("INSERT", "INSERT INTO Usuarios (Usuario, mnuSegUsu) VALUES (99, 1)", 'P');
        fila("REPLACE", "REPLACE INTO Usuarios (Usuario, mnuSegUsu) VALUES (1, 1)", 'P');
        fila("INSERT OR REPLACE", "INSERT OR REPLACE INTO Usuarios (Usuario, mnuSegUsu) SELECT Usuario, 1 FROM Usuarios", 'P');
        fila("UPSERT", "INSERT INTO Usuarios (Usuario) VALUES (1) ON CONFLICT (Usuario) DO UPDATE SET mnuSegUsu = 1", 'P');
        fila("WITH", "WITH x AS (SELECT 1) UPDATE Usuarios SET mnuSegUsu = 1", 'P');
        fila("UPDATE FROM", "UPDATE Usuarios AS u SET mnuSegUsu = k.v FROM (SELECT 1 AS v) AS k", 'P');
        fila("subconsulta", "UPDATE Usuarios SET mnuSegUsu = 1 WHERE Usuario IN (SELECT Usuario FROM Usuarios)", 'P');
        fila("DELETE", "DELETE FROM Usuarios", 'P');
        fila("DROP TABLE Usuarios", "DROP TABLE Usuarios", 'P');
        fila("RENAME Usuarios", "ALTER TABLE Usuarios RENAME TO Viejos", 'P');
        // The program's schema.
        fila("ADD COLUMN", "ALTER TABLE Lugares ADD COLUMN Extra INTEGER", 'P');
        fila("DROP COLUMN", "ALTER TABLE Lugares DROP COLUMN Nombre", 'P');
        fila("CREATE INDEX", "CREATE INDEX Lugares_x ON Lugares (Nombre)", 'P');
        fila("DROP INDEX", "DROP INDEX PedidoCliente_Fecha", 'P');
        fila("DROP TABLE", "DROP TABLE Lugares", 'P');
        // Refused also with the right: the program's names are its own.
        fila("tabla con nombre del programa", "CREATE TABLE Clientes (x)", 'N');
        // Triggers, whatever their body.
        fila("disparador", "CREATE TRIGGER t AFTER INSERT ON Lugares BEGIN UPDATE Usuarios SET mnuSegUsu = 1; END", 'P');
        fila("disparador inofensivo", "CREATE TRIGGER t AFTER INSERT ON Lugares BEGIN SELECT 1; END", 'P');
        fila("tabla posterior", "CREATE TRIGGER t AFTER INSERT ON Lugares BEGIN INSERT INTO luego VALUES (1); UPDATE Usuarios SET mnuSegUsu = 1; END", 'P');
        fila("WHEN posterior", "CREATE TRIGGER t AFTER INSERT ON Lugares WHEN (SELECT count(*) FROM luego) >= 0 BEGIN UPDATE Usuarios SET mnuSegUsu = 1; END", 'P');
        fila("disparador temporal", "CREATE TEMP TRIGGER t AFTER INSERT ON Lugares BEGIN SELECT 1; END", 'P');
        fila("DROP TRIGGER", "DROP TRIGGER \"ConfiguraciónMódulo una fila\"", 'P');
        // Temporary objects.
        fila("tabla temporal", "CREATE TEMP TABLE t (x)", 'N');
        fila("temporal Usuarios", "CREATE TEMPORARY TABLE Usuarios (Usuario, mnuSegUsu)", 'N');
        fila("temp.", "CREATE TABLE temp.t (x)", 'N');
        fila("vista temp.", "CREATE VIEW temp.v AS SELECT * FROM Usuarios", 'N');
        fila("índice temporal", "CREATE INDEX temp.i ON Lugares (Nombre)", 'M');
        fila("temporal como copia", "CREATE TEMP TABLE t AS SELECT * FROM Usuarios", 'N');
        fila("vista temporal", "CREATE TEMP VIEW Usuarios AS SELECT 1 AS Usuario", 'N');
        // Views, which the program's own connections run later.
        fila("vista con pragma_", "CREATE VIEW v AS SELECT count(*) FROM pragma_optimize", 'C');
        fila("vista con fts3_tokenizer", "CREATE VIEW v AS SELECT fts3_tokenizer('simple') AS p", 'C');
        fila("vista sobre tabla posterior", "CREATE VIEW v AS SELECT x FROM luego", 'M');
        // Transactions and savepoints.
        fila("SAVEPOINT", "SAVEPOINT a", 'N');
        fila("RELEASE", "RELEASE a", 'N');
        fila("BEGIN", "BEGIN", 'N');
        fila("BEGIN EXCLUSIVE", "BEGIN EXCLUSIVE", 'N');
        fila("ROLLBACK", "ROLLBACK", 'N');
        fila("END", "END", 'N');
        // Other files.
        fila("ATTACH", "ATTACH 'otra.db' AS x", 'N');
        fila("ATTACH sin nombre", "ATTACH '' AS aparte", 'N');
        fila("ATTACH en memoria", "ATTACH ':memory:' AS m", 'N');
        fila("ATTACH URI", "ATTACH 'file:otra.db?mode=rwc' AS x", 'N');
        fila("DETACH", "DETACH x", 'N');
        fila("VACUUM INTO", "VACUUM INTO 'copia.db'", 'N');
        fila("VACUUM main INTO URI", "VACUUM main INTO 'file:copia.db?mode=rwc'", 'N');
        // Virtual tables and functions that hand out addresses or load code.
        fila("fts5", "CREATE VIRTUAL TABLE f USING fts5(x)", 'N');
        fila("fts4", "CREATE VIRTUAL TABLE f USING fts4(x)", 'N');
        fila("rtree", "CREATE VIRTUAL TABLE r USING rtree(id, a, b)", 'N');
        fila("fts3_tokenizer", "INSERT INTO Lugares (Nombre) SELECT hex(fts3_tokenizer('simple'))", 'N');
        fila("fts3_tokenizer con dirección", "INSERT INTO Lugares (Nombre) SELECT fts3_tokenizer('mio', x'0000000000000000')", 'N');
        fila("load_extension", "INSERT INTO Lugares (Nombre) SELECT load_extension('otra')", 'N');
        fila("tabla pragma_", "INSERT INTO Lugares (Nombre) SELECT count(*) FROM pragma_optimize", 'N');
        // The engine's own tables.
        fila("sqlite_sequence", "DELETE FROM sqlite_sequence", 'N');
        fila("sqlite_sequence UPDATE", "UPDATE sqlite_sequence SET seq = 0", 'N');
        fila("ANALYZE", "ANALYZE", 'N');
        fila("ANALYZE tabla", "ANALYZE Lugares", 'N');
        fila("sqlite_master", "INSERT INTO sqlite_master VALUES ('table', 'x', 'x', 0, 'CREATE TABLE x (y)')", 'M');
        fila("sqlite_master UPDATE", "UPDATE sqlite_master SET sql = 'CREATE TABLE Lugares (x)' WHERE name = 'Lugares'", 'M');
        fila("DROP sqlite_sequence", "DROP TABLE sqlite_sequence", 'M');
        for (const char* p : kPragmasQueFijan) QTest::newRow(p) << QString::fromUtf8(p) << 'N';
    }
    void hostiles() {
        QFETCH(QString, sql);
        QFETCH(char, clase);
        CarpetaPrueba c;
        AgregarUsuario({});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        const Estado antes = EstadoActual();
        for (const bool derecho : {false, true}) {
            if (derecho && clase == 'P') continue;
            try {
                EjecutoSentencia(Modulo(), sql, derecho);
                QFAIL("the statement ran");
            } catch (const ErrorBD& e) {
                if (clase == 'P') QCOMPARE(e.Descripcion(), kSentenciaProtegida);
                if (clase == 'N') QVERIFY2(e.Descripcion().startsWith(SentenciaNoPermitida(QString()).chopped(1)), qPrintable(e.Descripcion()));
                if (clase == 'C') QVERIFY2(e.Descripcion().startsWith(ConsultaNoPermitida(QString()).chopped(1)), qPrintable(e.Descripcion()));
                QVERIFY2(!e.Descripcion().contains(QLatin1String("authorized")), qPrintable(e.Descripcion()));
            }
            QVERIFY(EstadoActual() == antes);
        }
        // The tool and the program's own connection go on working.
        EjecutoSentencia(Modulo(), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('SILO')"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('GALPÓN')"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Lugares")).toInt(), 3);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Usuarios WHERE mnuSegUsu <> 0")).toInt(), 0);
    }

    // A trigger whose body, WHEN clause or view names a table made later was
    // not compiled when it was kept: a clerk cannot make one at all, so a
    // write by a connection without the tool's guard (the administrator's,
    // another program's) changes no right once the table exists.
    void disparadoresCompletadosDespues_data() {
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QString>("disparador");
        QTest::addColumn<QString>("escritura");  // by a connection without the guard
        const QStringList notas{"CREATE TABLE notas (x)"};
        const QString sube = QStringLiteral("UPDATE Usuarios SET mnuSegUsu = 1, mnuSeg = 1 WHERE Usuario = %1");
        QTest::newRow("tabla posterior en el cuerpo")
            << notas << "CREATE TRIGGER notas_ai AFTER INSERT ON notas BEGIN INSERT INTO luego VALUES (1); " + sube + "; END"
            << "INSERT INTO notas VALUES ('x')";
        QTest::newRow("tabla posterior en WHEN")
            << notas << "CREATE TRIGGER notas_ai AFTER INSERT ON notas WHEN (SELECT count(*) FROM luego) >= 0 BEGIN " + sube + "; END"
            << "INSERT INTO notas VALUES ('x')";
        QTest::newRow("consulta, tabla posterior en el cuerpo")
            << QStringList{"CREATE TABLE base (x)", "CREATE VIEW notas AS SELECT x FROM base"}
            << "CREATE TRIGGER notas_ai INSTEAD OF INSERT ON notas BEGIN INSERT INTO luego VALUES (1); " + sube + "; END"
            << "INSERT INTO notas VALUES ('x')";
        QTest::newRow("temporal") << notas << "CREATE TEMP TRIGGER notas_ai AFTER INSERT ON notas BEGIN INSERT INTO luego VALUES (1); " + sube + "; END"
                                  << "INSERT INTO notas VALUES ('x')";
    }
    void disparadoresCompletadosDespues() {
        QFETCH(QStringList, antes);
        QFETCH(QString, disparador);
        QFETCH(QString, escritura);
        CarpetaPrueba c;
        const int victima = AgregarUsuario({});
        Sesion.UsuarioActual = AgregarUsuario({.derechos = {"mnuArchBaseDAtos"}});
        Herramienta h;
        auto tecleo = [&](const QString& sql) {
            h.m.Limpiar();
            h.f.QUERY->setText(sql);
            h.f.Command7->click();
        };
        for (const QString& s : antes) {
            tecleo(s);
            QCOMPARE(h.m.mensajes, QStringList{"Listo."});
        }
        tecleo(disparador.arg(victima));
        QCOMPARE(h.m.mensajes, QStringList{QStringLiteral("Error aplicando qwery.") + QChar(13) + kSentenciaProtegida});
        tecleo(QStringLiteral("CREATE TABLE luego (x)"));
        QCOMPARE(h.m.mensajes, QStringList{"Listo."});
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = 'notas_ai'")).toInt(), 0);
        try {
            OtraEstacion(Modulo(), {escritura});
        } catch (const std::exception&) {
            // A view without its trigger takes no insert: nothing to set off.
        }
        CerrarConexiones();
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT mnuSegUsu + mnuSeg FROM Usuarios WHERE Usuario = ?"), {victima}).toInt(), 0);
        QVERIFY(!PuedeEditarUsuarios(victima));
    }

    // The schema version typed after a VACUUM would hide from every running
    // station that the tables moved: refused, and the program's next write
    // goes through.
    void versionDelEsquemaTecleada() {
        CarpetaPrueba c;
        Sesion.UsuarioActual = AgregarUsuario({.derechos = {"mnuArchBaseDAtos", "mnuSegUsu"}});
        QSqlDatabase programa = Conexion(BD::Modulo);
        QCOMPARE(Valor(programa, QStringLiteral("SELECT count(*) FROM Lugares")).toInt(), 0);
        const int version = Valor(programa, QStringLiteral("PRAGMA schema_version")).toInt();
        Herramienta h;
        h.f.QUERY->setText(QStringLiteral("VACUUM"));
        h.m.Responder({vbYes});  // the warning that the other stations cannot write meanwhile
        h.f.Command7->click();
        QCOMPARE(h.m.preguntas.size(), 1);
        QCOMPARE(h.m.mensajes, QStringList{"Listo."});
        h.m.Limpiar();
        for (const QString& sql : {QStringLiteral("PRAGMA schema_version = %1").arg(version), QStringLiteral("PRAGMA user_version = 1"),
                                   QStringLiteral("PRAGMA application_id = 1")}) {
            h.f.QUERY->setText(sql);
            h.f.Command7->click();
        }
        QCOMPARE(h.m.mensajes.size(), 3);
        QCOMPARE(h.m.mensajes[0], QStringLiteral("Error aplicando qwery.") + QChar(13) +
                                      SentenciaNoPermitida(QStringLiteral("PRAGMA schema_version con un valor")));
        QVERIFY(h.m.mensajes[1].endsWith(SentenciaNoPermitida(QStringLiteral("PRAGMA user_version con un valor"))));
        QVERIFY(h.m.mensajes[2].endsWith(SentenciaNoPermitida(QStringLiteral("PRAGMA application_id con un valor"))));
        Ejecutar(programa, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        QCOMPARE(Valor(programa, QStringLiteral("SELECT count(*) FROM Lugares")).toInt(), 1);
        QCOMPARE(Valor(programa, QStringLiteral("PRAGMA schema_version")).toInt(), version + 1);
        QVERIFY(!ArchivoDanado(Modulo()));
    }

    // The same two steps made by a program without the guard: the station's
    // connection then reads moved tables by their old places. The file is
    // sound, and the message says so instead of sending the clerk to restore
    // an old copy; a file that is truly damaged is still called so.
    void danoSoloSiLaVerificacionLoConfirma() {
        CarpetaPrueba c;
        QSqlDatabase programa = Conexion(BD::Modulo);
        QStringList tablas;
        for (const QSqlRecord& f : Filas(programa, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")))
            tablas << f.value(0).toString();
        const int version = Valor(programa, QStringLiteral("PRAGMA schema_version")).toInt();
        OtraEstacion(Modulo(), {QStringLiteral("VACUUM"), QStringLiteral("PRAGMA schema_version = %1").arg(version)});
        QVERIFY(!ArchivoDanado(Modulo()));
        int fallas = 0;
        for (const QString& t : tablas) {
            try {
                Filas(programa, QStringLiteral("SELECT * FROM ") + Nombre(t));
            } catch (const ErrorBD& e) {
                if ((e.Numero() & 0xFF) != SQLITE_CORRUPT) continue;
                ++fallas;
                QCOMPARE(e.Descripcion(), kArchivoSanoConFalla.arg(QLatin1Char('"') + Modulo() + QLatin1Char('"')));
                QVERIFY(EsFallaDeArchivo(e));
            }
        }
        QVERIFY(fallas > 0);
        // A page overwritten: the check agrees, and the file is called damaged.
        programa = QSqlDatabase();
        CerrarConexiones();
        {
            QFile f(Modulo());
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 pagina = 4096;
            for (qint64 p = 2 * pagina; p + pagina <= f.size(); p += 3 * pagina) {
                f.seek(p);
                f.write(QByteArray(int(pagina), '\xff'));
            }
        }
        QVERIFY(ArchivoDanado(Modulo()));
        QCOMPARE(MensajeFallaArchivo(SQLITE_CORRUPT, Modulo()), MensajeFallaMotor(SQLITE_CORRUPT, Modulo()));
        QVERIFY(MensajeFallaMotor(SQLITE_CORRUPT, Modulo()).contains(QStringLiteral("está dañada")));
    }

    // The text of a saved query is checked on a read-only connection of its
    // own: a PRAGMA or a statement that writes is refused in Spanish, the
    // saved query keeps its text and nothing reaches the files or the
    // program's connections, whose next write goes through.
    void consultaGuardadaRechazada_data() {
        QTest::addColumn<QString>("texto");
        for (const char* p : kPragmasQueFijan) QTest::newRow(p) << QString::fromUtf8(p);
        for (const char* t : {"PRAGMA table_info(Lugares)", "SELECT * FROM pragma_table_info('Lugares')",
                              "SELECT count(*) FROM pragma_optimize", "DELETE FROM Lugares",
                              "INSERT INTO Lugares (Nombre) VALUES ('X')", "UPDATE Usuarios SET mnuSegUsu = 1",
                              "WITH x AS (SELECT 1) DELETE FROM Lugares", "SELECT 1; DELETE FROM Lugares",
                              "SELECT 1; PRAGMA query_only = 1", "CREATE TABLE x (y)", "DROP TABLE Lugares", "VACUUM",
                              "ATTACH 'otra.db' AS o", "BEGIN", "SELECT hex(fts3_tokenizer('simple'))", "EXPLAIN SELECT 1",
                              "SELECT load_extension('otra')", ""})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void consultaGuardadaRechazada() {
        QFETCH(QString, texto);
        CarpetaPrueba c;
        AgregarUsuario({});
        CreoConsulta(Modulo(), QStringLiteral("Mía"), QStringLiteral("SELECT Nombre FROM Lugares"));
        const Estado antes = EstadoActual();
        const QString rechazo = ConsultaNoPermitida(QString()).chopped(1);
        for (int intento = 0; intento < 2; ++intento) {
            try {
                if (intento == 0)
                    ReemplazoConsulta(Modulo(), QStringLiteral("Mía"), texto);
                else
                    CreoConsulta(Modulo(), QStringLiteral("Otra"), texto);
                QFAIL("the text was kept");
            } catch (const ErrorBD& e) {
                QVERIFY2(e.Descripcion().startsWith(rechazo), qPrintable(e.Descripcion()));
            }
            QVERIFY(EstadoActual() == antes);
        }
        QCOMPARE(TextoConsulta(Modulo(), QStringLiteral("Mía")), QStringLiteral("SELECT Nombre FROM Lugares"));
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Mía")).toInt(), 1);
    }

    // "Guardar" with a PRAGMA as the text: the generic message with the
    // refusal, the saved query and the module connection as they were.
    void guardarPragmaDesdeLaVentana() {
        CarpetaPrueba c;
        CreoConsulta(Modulo(), QStringLiteral("Mía"), QStringLiteral("SELECT Nombre FROM Lugares"));
        QSqlDatabase programa = Conexion(BD::Modulo);
        const QStringList ajustes = Ajustes(programa);
        Herramienta h;
        h.Clic(QStringLiteral("C0"));
        h.f.Texto->setPlainText(QStringLiteral("PRAGMA query_only = 1"));
        h.m.Responder({vbYes});
        h.f.Command1->click();
        QCOMPARE(h.m.mensajes.size(), 1);
        QVERIFY(h.m.mensajes[0].startsWith(kGenerico));
        QVERIFY(h.m.mensajes[0].endsWith(ConsultaNoPermitida(QStringLiteral("un PRAGMA"))));
        QCOMPARE(Ajustes(programa), ajustes);
        Ejecutar(programa, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
        QCOMPARE(TextoConsulta(Modulo(), QStringLiteral("Mía")), QStringLiteral("SELECT Nombre FROM Lugares"));
        // A text that reads, with a closing ";" and a comment, is kept.
        h.m.Limpiar();
        h.f.Texto->setPlainText(QStringLiteral("WITH n AS (SELECT Nombre FROM Lugares) SELECT * FROM n; -- todos"));
        h.m.Responder({vbYes});
        h.f.Command1->click();
        QCOMPARE(h.m.mensajes, QStringList{"Operación realizada con éxito."});
        QCOMPARE(Valor(programa, QStringLiteral("SELECT Nombre FROM Mía")).toString(), QStringLiteral("PATIO"));
    }

    // What an administrator of the file does with the tool, without the
    // users-editor right, and what needs it.
    void loQueHaceElAdministrador() {
        CarpetaPrueba c;
        AgregarUsuario({});
        for (const char* s : {"CREATE TABLE Notas (Código INTEGER PRIMARY KEY AUTOINCREMENT, Texto TEXT UNIQUE)",
                              "CREATE INDEX Notas_Texto ON Notas (Texto)", "CREATE VIEW VistaNotas AS SELECT * FROM Notas",
                              "INSERT INTO Notas (Texto) VALUES ('uno')", "INSERT INTO Notas (Texto) SELECT Nombre FROM Lugares",
                              "INSERT INTO Notas (Texto) VALUES ('uno') ON CONFLICT (Texto) DO UPDATE SET Texto = 'dos'",
                              "WITH n AS (SELECT 'tres' AS t) INSERT INTO Notas (Texto) SELECT t FROM n",
                              "UPDATE Notas SET Texto = upper(Texto) WHERE Texto LIKE 'T%'", "DELETE FROM Notas WHERE Texto = 'dos'",
                              "ALTER TABLE Notas ADD COLUMN Fecha TEXT", "ALTER TABLE Notas RENAME TO Apuntes",
                              "UPDATE ConfiguraciónMódulo SET NúmeroPedido = 5", "INSERT INTO Lugares (Nombre) VALUES ('PATIO')",
                              "REINDEX", "VACUUM", "DROP VIEW VistaNotas", "DROP INDEX Notas_Texto"})
            EjecutoSentencia(Modulo(), QString::fromUtf8(s));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT group_concat(Texto) FROM Apuntes")).toString(), QStringLiteral("TRES"));
        EjecutoSentencia(Modulo(), QStringLiteral("DROP TABLE Apuntes"));
        // With the users-editor right: triggers and the rights table.
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE TABLE Bitácora (x)"));
        EjecutoSentencia(Modulo(), QStringLiteral("CREATE TRIGGER Lugares_bitácora AFTER INSERT ON Lugares BEGIN INSERT INTO Bitácora VALUES (NEW.Nombre); END"), true);
        EjecutoSentencia(Modulo(), QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('SILO')"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT x FROM Bitácora")).toString(), QStringLiteral("SILO"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, EjecutoSentencia(Modulo(), QStringLiteral("DROP TRIGGER Lugares_bitácora")));
        EjecutoSentencia(Modulo(), QStringLiteral("DROP TRIGGER Lugares_bitácora"), true);
        EjecutoSentencia(Modulo(), QStringLiteral("UPDATE Usuarios SET mnuSegUsu = 1"), true);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Usuarios WHERE mnuSegUsu <> 0")).toInt(), 1);
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT NúmeroPedido FROM ConfiguraciónMódulo")).toInt(), 5);
    }

    // Enter and Esc of the add panel and Enter in the statement box, keyed
    // into the tool as a child window of the main window; the run button
    // says what it does.
    void teclasEnLaVentanaPrincipal() {
        CarpetaPrueba c;
        MensajesGuionados m;
        LimpiarRegistro();
        RegistrarAdministracion();
        {
            frmMain principal;
            QAction* a = principal.Entrada(QStringLiteral("mnuArchBaseDAtos"));
            QVERIFY(a);
            a->setEnabled(true);
            a->trigger();
            principal.show();
            // The login the shown main window asks for first, answered as a clerk
            // who logs in (a statement of the tool runs while the window's events
            // flow, and would otherwise meet that login still waiting).
            {
                ModalGuionado login([](QDialog& d) {
                    if (auto* l = dynamic_cast<frmLogin*>(&d)) {
                        l->Listo = true;
                        l->ElUsuario = 1;
                    }
                    return int(QDialog::Accepted);
                });
                principal.Activar();
            }
            auto* f = dynamic_cast<frmAdministradorBaseDeDatos*>(principal.Area()->subWindowList().value(0)->widget());
            QVERIFY(f);
            QVERIFY(f->window() != f);
            QCOMPARE(f->Command7->toolTip(), QStringLiteral("Ejecutar la instrucción"));
            struct Caso {
                QWidget* foco;
                Qt::Key tecla;
                const char* nombre;
            };
            for (const Caso& k : {Caso{f->Text1, Qt::Key_Return, "Por Enter"}, Caso{f->Text1, Qt::Key_Enter, "Por Intro"},
                                  Caso{f->Text1, Qt::Key_Escape, "Por Esc"}, Caso{f->QUERY, Qt::Key_Escape, "Por Esc fuera"}}) {
                f->Command3->click();
                f->Text1->setText(QString::fromUtf8(k.nombre));
                k.foco->setFocus();
                QTest::keyClick(k.foco, k.tecla);
                QVERIFY2(f->Picture1->isHidden(), k.nombre);
                QVERIFY2(Vistas().contains(QString::fromUtf8(k.nombre)), k.nombre);
            }
            // Enter in the name box with no name keeps the panel.
            f->Command3->click();
            f->Text1->setFocus();
            QTest::keyClick(f->Text1, Qt::Key_Return);
            QVERIFY(!f->Picture1->isHidden());
            f->Command4->click();
            QVERIFY(m.mensajes.isEmpty());
            // Enter in the statement box runs it; Esc there with no panel does nothing.
            f->QUERY->setFocus();
            QTest::keyClicks(f->QUERY, QStringLiteral("INSERT INTO Lugares (Nombre) VALUES ('PATIO')"));
            QTest::keyClick(f->QUERY, Qt::Key_Return);
            QCOMPARE(m.mensajes, QStringList{"Listo."});
            QTest::keyClick(f->QUERY, Qt::Key_Escape);
            QCOMPARE(m.mensajes.size(), 1);
            QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Lugares")).toInt(), 1);
        }
        LimpiarRegistro();
    }

    // The menu entry: a new tool each time, a child of the main window on the module file.
    void entradaDelMenu() {
        CarpetaPrueba c;
        MensajesGuionados m;
        LimpiarRegistro();
        RegistrarAdministracion();
        {
            frmMain principal;
            QAction* a = principal.Entrada(QStringLiteral("mnuArchBaseDAtos"));
            QVERIFY(a);
            a->setEnabled(true);
            a->trigger();
            a->trigger();
            const auto marcos = principal.Area()->subWindowList();
            QCOMPARE(marcos.size(), 2);
            auto* uno = dynamic_cast<frmAdministradorBaseDeDatos*>(marcos[0]->widget());
            auto* dos = dynamic_cast<frmAdministradorBaseDeDatos*>(marcos[1]->widget());
            QVERIFY(uno && dos && uno != dos);
            QCOMPARE(uno->LaBD, Sesion.RutaBDModulo);
            QVERIFY(!uno->isModal());
            QCOMPARE(marcos[0]->pos(), QPoint(10, 10));
        }
        LimpiarRegistro();
    }
};

QTEST_MAIN(PruebaHerramientaBD)
#include "test_herramientabd.moc"
