#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/MarcaCambios.h"
#include "platform/controles/SelectorFecha.h"

#include <QCalendarWidget>
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QSignalSpy>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A data control over every client, in code order, read.
void ControlClientes(ControlDatos& d) {
    d.SetDatabaseName(Sesion.RutaBDPrincipal);
    d.SetRecordSource(QStringLiteral("select Código, Nombre from Clientes order by Código"));
    d.Refresh();
}

// The list of the names of a data control's rows.
void NombresDe(ListaEnlazada& lista, ControlDatos& d) {
    lista.SetRowSource(&d);
    lista.SetListField(QStringLiteral("Nombre"));
}

// Every client's name in a data-bound list, shown 200 x 150 pixels.
struct ListaClientesVista {
    ControlDatos d;
    ListaEnlazada lista;
    bool expuesta = false;
    ListaClientesVista() {
        ControlClientes(d);
        lista.resize(200, 150);
        NombresDe(lista, d);
        lista.show();
        expuesta = QTest::qWaitForWindowExposed(&lista);
    }
};

const QString kVehiculos = QStringLiteral(
    "select *, Placas || ' ' || Tipo as Vista1 from [Vehículos] where Placas like ? escape '\\' order by Placas");

// Three vehicles AAA, BBB, CCC in a data control with two bound boxes.
struct Fijacion {
    CarpetaPrueba carpeta;
    ControlDatos data;
    CajaEnlazada placas, ano;
    Fijacion() {
        for (const char* p : {"BBB", "AAA", "CCC"}) AgregarVehiculo({.placas = QString::fromUtf8(p)});
        data.SetDatabaseName(Sesion.RutaBDModulo);
        data.SetRecordSource(kVehiculos, {QStringLiteral("%")});
        placas.SetDataSource(&data);
        placas.SetDataField(QStringLiteral("Placas"));
        ano.SetDataSource(&data);
        ano.SetDataField(QStringLiteral("Año"));
        data.Refresh();
    }
    int Cuenta() { return Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Vehículos")).toInt(); }
};

}  // namespace

class PruebaControlDatos : public QObject {
    Q_OBJECT
private slots:
    // A bound on the rows read: a source with more stops there and says so;
    // one with no end (a saved query the clerk typed) ends too.
    void limiteDeFilas_data() {
        QTest::addColumn<QString>("origen");
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("filas");
        QTest::addColumn<bool>("hayMas");
        QTest::newRow("sin límite") << kVehiculos << 0 << 3 << false;
        QTest::newRow("menos filas que el límite") << kVehiculos << 4 << 3 << false;
        QTest::newRow("tantas filas como el límite") << kVehiculos << 3 << 3 << false;
        QTest::newRow("más filas que el límite") << kVehiculos << 2 << 2 << true;
        QTest::newRow("sin fin") << QStringLiteral("WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT x, ? AS p FROM r")
                                 << 1000 << 1000 << true;
    }
    void limiteDeFilas() {
        QFETCH(QString, origen);
        QFETCH(int, limite);
        QFETCH(int, filas);
        QFETCH(bool, hayMas);
        Fijacion f;
        f.data.SetRecordSource(origen, {QStringLiteral("%")});
        f.data.FijarLimiteFilas(limite);
        f.data.Refresh();
        QCOMPARE(f.data.RecordCount(), filas);
        QCOMPARE(f.data.HayMasFilas(), hayMas);
        f.data.MoveLast();
        QCOMPARE(f.data.AbsolutePosition(), filas - 1);
        // Rows read elsewhere take the same place.
        QVector<QVector<QVariant>> otras(2, QVector<QVariant>(f.data.FieldCount()));
        f.data.CargarFilas(otras, true);
        QCOMPARE(f.data.RecordCount(), 2);
        QVERIFY(f.data.HayMasFilas());
        f.data.FijarLimiteFilas(0);
        f.data.SetRecordSource(kVehiculos, {QStringLiteral("%")});
        f.data.Refresh();
        QCOMPARE(f.data.RecordCount(), 3);
        QVERIFY(!f.data.HayMasFilas());
    }

    // A source the engine refuses while its rows are read fails as the
    // control's own failures do, and leaves the rows read before.
    void fallaDelMotor() {
        Fijacion f;
        f.data.SetRecordSource(QStringLiteral("SELECT *, abs(-9223372036854775807 - 1) FROM Vehículos WHERE Placas LIKE ?"),
                               {QStringLiteral("%")});
        int numero = 0;
        try {
            f.data.Refresh();
        } catch (const ErrorDatos& e) {
            numero = e.Numero();
        }
        QCOMPARE(numero, kErrMotor);
        QCOMPARE(f.data.RecordCount(), 3);
    }

    void moverYBuscar() {
        Fijacion f;
        QSignalSpy repos(&f.data, &ControlDatos::Reposition);
        QCOMPARE(f.data.RecordCount(), 3);
        QVERIFY(f.data.Updatable());
        QCOMPARE(f.placas.text(), QStringLiteral("AAA"));
        f.data.MoveNext();
        QCOMPARE(f.placas.text(), QStringLiteral("BBB"));
        QCOMPARE(f.data.Fields(QStringLiteral("Vista1")).toString(), QStringLiteral("BBB CAMION"));
        f.data.MoveLast();
        f.data.MoveNext();
        QVERIFY(f.data.Eof());
        QVERIFY_THROWS_EXCEPTION(ErrorDatos, f.data.Fields(QStringLiteral("Placas")));
        f.data.MoveFirst();
        f.data.MovePrevious();
        QVERIFY(f.data.BOF());
        QVERIFY(repos.count() >= 5);

        QVERIFY(f.data.FindFirst(QStringLiteral("Placas"), QStringLiteral("ccc")));
        QCOMPARE(f.placas.text(), QStringLiteral("CCC"));
        const int marca = f.data.Bookmark();
        QVERIFY(!f.data.FindFirst(QStringLiteral("Código"), 999));
        QVERIFY(f.data.NoMatch());
        QCOMPARE(f.placas.text(), QStringLiteral("CCC"));
        QVERIFY(f.data.FindFirst(QStringLiteral("Código"), QStringLiteral(" 2")));  // "Código=" with a blank before the number
        QCOMPARE(f.placas.text(), QStringLiteral("AAA"));
        f.data.SetBookmark(marca);
        QCOMPARE(f.placas.text(), QStringLiteral("CCC"));

        // A bound value: the typed text never changes the SQL.
        f.data.SetRecordSource(kVehiculos, {QStringLiteral("%') or 1=1 --")});
        f.data.Refresh();
        QCOMPARE(f.data.RecordCount(), 0);
        QVERIFY(f.data.BOF() && f.data.Eof());
        QCOMPARE(f.placas.text(), QString());
    }

    void agregarYGuardar() {
        Fijacion f;
        QSignalSpy filas(&f.data, &ControlDatos::RowsChanged);
        f.data.AddNew();
        QCOMPARE(f.data.EditMode(), int(dbEditAdd));
        QCOMPARE(f.placas.text(), QString());
        f.placas.setText(QStringLiteral("DDD"));
        f.ano.setText(QStringLiteral("abc"));
        // A text that is no number does not go into a number field.
        try {
            f.data.UpdateRecord();
            QFAIL("the year must be refused");
        } catch (const ErrorDatos& e) {
            QCOMPARE(e.Numero(), kErrConversion);
        }
        QCOMPARE(f.Cuenta(), 3);
        QCOMPARE(f.data.EditMode(), int(dbEditAdd));
        f.ano.setText(QStringLiteral("2015"));
        f.data.UpdateRecord();
        QCOMPARE(f.Cuenta(), 4);
        QCOMPARE(f.data.RecordCount(), 4);
        QVERIFY(filas.count() >= 1);
        // The new row is at the end; its computed column and defaults are read back.
        f.data.SetBookmark(f.data.LastModified());
        QCOMPARE(f.placas.text(), QStringLiteral("DDD"));
        QCOMPARE(f.data.Fields(QStringLiteral("Año")).toInt(), 2015);
        QCOMPARE(f.data.Fields(QStringLiteral("Capacidad")).toInt(), 0);
        QVERIFY(f.data.Fields(QStringLiteral("Vista1")).isNull());  // Tipo was not given
        QCOMPARE(f.data.AbsolutePosition(), 3);
        const int codigo = f.data.Fields(QStringLiteral("Código")).toInt();
        QVERIFY(codigo > 3);

        // Editing writes only what changed.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE Vehículos SET Color = 'VERDE' WHERE Código = ?"), {codigo});
        f.ano.setText(QStringLiteral("2016"));
        f.data.UpdateRecord();
        auto fila = Fila(Conexion(BD::Modulo), QStringLiteral("SELECT Año, Color FROM Vehículos WHERE Código = ?"), {codigo});
        QCOMPARE(fila->value(0).toInt(), 2016);
        QCOMPARE(fila->value(1).toString(), QStringLiteral("VERDE"));
        QCOMPARE(f.data.Fields(QStringLiteral("Color")).toString(), QStringLiteral("VERDE"));

        // Another workstation changes the field this edit changes: refused,
        // nothing written; so is an edit of a row deleted meanwhile.
        f.ano.setText(QStringLiteral("2017"));
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE Vehículos SET Año = 1999 WHERE Código = %1").arg(codigo)});
        try {
            f.data.UpdateRecord();
            QFAIL("another workstation's change was overwritten");
        } catch (const ErrorDatos& e) {
            QCOMPARE(e.Numero(), kErrCambiadoAfuera);
            QCOMPARE(e.Descripcion(), QStringLiteral("El registro %1 de Vehículos fue modificado desde otra estación: cambió el campo "
                                                     "\"Año\". No se guardó nada.")
                                          .arg(codigo));
        }
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Año FROM Vehículos WHERE Código = ?"), {codigo}).toInt(), 1999);
        // The control took the row as stored now: the typing stays, marked,
        // and the edit saved again writes it over the other's.
        QCOMPARE(f.ano.text(), QStringLiteral("2017"));
        QVERIFY(MarcadaCambioAjeno(&f.ano));
        QCOMPARE(f.data.EditMode(), int(dbEditInProgress));
        f.data.UpdateRecord();
        QCOMPARE(Valor(Conexion(BD::Modulo), QStringLiteral("SELECT Año FROM Vehículos WHERE Código = ?"), {codigo}).toInt(), 2017);
        QVERIFY(!MarcadaCambioAjeno(&f.ano));
        f.data.Refresh();
        f.data.MoveLast();  // DDD, as stored now
        QCOMPARE(f.data.Fields(QStringLiteral("Año")).toInt(), 2017);
        f.ano.setText(QStringLiteral("2018"));
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM Vehículos WHERE Código = %1").arg(codigo)});
        QVERIFY_THROWS_EXCEPTION(ErrorDatos, f.data.UpdateRecord());
        QCOMPARE(f.Cuenta(), 3);
        f.data.CancelUpdate();
        f.data.MoveFirst();

        // A cancelled edit shows the row as it was.
        f.data.Edit();
        f.placas.setText(QStringLiteral("ZZZ"));
        f.data.CancelUpdate();
        QCOMPARE(f.placas.text(), QStringLiteral("AAA"));
        QCOMPARE(f.data.EditMode(), int(dbEditNone));
    }

    void eliminar() {
        Fijacion f;
        f.data.MoveNext();  // BBB
        f.data.Delete();
        QCOMPARE(f.Cuenta(), 2);
        QCOMPARE(f.data.RecordCount(), 2);
        QVERIFY(!f.data.HayActual());
        f.data.MoveNext();  // the row that followed
        QCOMPARE(f.placas.text(), QStringLiteral("CCC"));
        f.data.Delete();
        f.data.MoveFirst();
        QCOMPARE(f.placas.text(), QStringLiteral("AAA"));
        f.data.Delete();
        f.data.MoveFirst();
        QVERIFY(f.data.Eof());
        QCOMPARE(f.data.RecordCount(), 0);
    }

    void soloLectura() {
        CarpetaPrueba carpeta;
        ControlDatos d;
        d.SetDatabaseName(Sesion.RutaBDModulo);
        d.SetRecordSource(QStringLiteral("select count(*) as n from Vehículos"));
        d.Refresh();
        QVERIFY(!d.Updatable());
        QVERIFY_THROWS_EXCEPTION(ErrorDatos, d.AddNew());
        // Yes/No fields are told apart from whole numbers.
        ControlDatos v;
        v.SetDatabaseName(Sesion.RutaBDPrincipal);
        v.SetRecordSource(QStringLiteral("select Código, Factura, Anulada, Cliente * 2 as Doble from Ventas"));
        v.Refresh();
        const MetadatosConsulta& m = v.Metadatos();
        QVERIFY(m.Actualizable());
        QCOMPARE(m.tablaBase, QStringLiteral("Ventas"));
        QVERIFY(m.columnas[2].siNo);
        QVERIFY(!m.columnas[1].siNo);
        QVERIFY(!m.columnas[3].escribible);
    }

    void listasEnlazadas() {
        Fijacion f;
        ListaEnlazada lista;
        lista.SetRowSource(&f.data);
        lista.SetListField(QStringLiteral("Vista1"));
        QCOMPARE(lista.model()->rowCount(), 3);
        QCOMPARE(lista.model()->index(2, 0).data().toString(), QStringLiteral("CCC CAMION"));
        lista.SetText(QStringLiteral("BBB CAMION"));
        QCOMPARE(lista.Text(), QStringLiteral("BBB CAMION"));
        f.data.SetBookmark(lista.SelectedItem());
        QCOMPARE(f.placas.text(), QStringLiteral("BBB"));
        lista.SetText(QStringLiteral("nada"));
        QCOMPARE(lista.SelectedItem(), -1);
        // The list follows the rows of the data control.
        f.data.AddNew();
        f.data.SetField(QStringLiteral("Placas"), QStringLiteral("EEE"));
        f.data.SetField(QStringLiteral("Tipo"), QStringLiteral("GANDOLA"));
        f.data.Update();
        QCOMPARE(lista.model()->rowCount(), 4);
        QCOMPARE(lista.model()->index(3, 0).data().toString(), QStringLiteral("EEE GANDOLA"));

        ComboEnlazado combo;
        combo.SetRowSource(&f.data);
        combo.SetListField(QStringLiteral("Placas"));
        QSignalSpy cambio(&combo, &ComboEnlazado::Change);
        combo.SetText(QStringLiteral("CCC"));
        QVERIFY(cambio.count() >= 1);
        QCOMPARE(combo.Text(), QStringLiteral("CCC"));
        QCOMPARE(f.data.RowOfBookmark(combo.SelectedItem()), 2);
        combo.SetText(QStringLiteral("XYZ"));
        QCOMPARE(combo.SelectedItem(), -1);
    }

    // The list tells the window of every way its current entry moves: a key
    // that moves it is a click; Enter is a click and a double click where the
    // window acts on a double click, and otherwise goes on to the window.
    void listaPorTeclado() {
        Fijacion f;
        QWidget ventana;
        auto* lista = new ListaEnlazada(&ventana);
        lista->SetRowSource(&f.data);
        lista->SetListField(QStringLiteral("Vista1"));
        QStringList hechos;
        QObject::connect(lista, &ListaEnlazada::Click, lista, [&] { hechos << QStringLiteral("clic ") + lista->Text(); });
        lista->SetText(QStringLiteral("AAA CAMION"));
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_End);
        QTest::keyClick(lista, Qt::Key_End);  // no move, no click
        QTest::keyClick(lista, Qt::Key_Home);
        QCOMPARE(hechos, (QStringList{QStringLiteral("clic BBB CAMION"), QStringLiteral("clic CCC CAMION"), QStringLiteral("clic AAA CAMION")}));
        hechos.clear();
        QTest::keyClick(lista, Qt::Key_Return);
        QVERIFY(hechos.isEmpty());
        QObject::connect(lista, &ListaEnlazada::DblClick, lista, [&] { hechos << QStringLiteral("doble ") + lista->Text(); });
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(hechos, (QStringList{QStringLiteral("clic BBB CAMION"), QStringLiteral("clic BBB CAMION"), QStringLiteral("doble BBB CAMION")}));
        hechos.clear();
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(2, 0)).center());
        QVERIFY(hechos.contains(QStringLiteral("doble CCC CAMION")));
    }

    // Every row of a list is as wide as its widest entry among those it
    // samples (every entry of a short list): the widest in pixels, not in
    // characters; one kerning narrows beside one of the same characters'
    // widths; accented capitals.
    void listaDelAnchoDeSuEntradaMasAncha_data() {
        QTest::addColumn<QStringList>("nombres");
        QTest::newRow("anchas pocas, angostas muchas") << QStringList{QString(40, QLatin1Char('i')), QStringLiteral("WWWWWWWWWWWW"), QStringLiteral("ANA")};
        QTest::newRow("con interletraje")
            << QStringList{QStringLiteral("AVAVAVAVAVAVAVAVAVAV"), QStringLiteral("AXAXAXAXAXAXAXAXAXAX"), QStringLiteral("BETO")};
        QTest::newRow("acentos") << QStringList{QStringLiteral("ÑÑÑÑÑÑÑÑ ÁÁÁÁ"), QStringLiteral("NNNNNNNN AAAA."), QStringLiteral("ÉL")};
    }
    void listaDelAnchoDeSuEntradaMasAncha() {
        QFETCH(QStringList, nombres);
        CarpetaPrueba carpeta;
        // Short names around the cases' ones, no more than the list samples.
        for (int i = 0; i < 100; ++i) nombres.insert(i % 7 == 0 ? nombres.size() : 0, QStringLiteral("CLIENTE %1").arg(i));
        for (const QString& n : nombres) AgregarCliente({.nombre = n});
        ControlDatos d;
        ControlClientes(d);
        ListaEnlazada lista;
        NombresDe(lista, d);
        QCOMPARE(lista.model()->rowCount(), nombres.size());
        QStyleOptionViewItem op;
        op.initFrom(&lista);
        const QStyledItemDelegate propia;
        int ancho = 0;
        QString masAncho;
        for (int f = 0; f < lista.model()->rowCount(); ++f) {
            const int a = propia.sizeHint(op, lista.model()->index(f, 0)).width();
            if (a > ancho) {
                ancho = a;
                masAncho = lista.model()->index(f, 0).data().toString();
            }
        }
        for (int f : {0, lista.model()->rowCount() - 1})
            QVERIFY2(lista.itemDelegate()->sizeHint(op, lista.model()->index(f, 0)).width() == ancho, qPrintable(masAncho));
    }

    // A long list reads no more than the rows in sight and a sample for its
    // width: a wide name out of both widens every row when it comes into sight.
    void listaLargaSeEnsanchaAlMostrar() {
        CarpetaPrueba carpeta;
        constexpr int kFilas = 3000;
        constexpr int kAncha = 1001;  // out of the sample of an even spread over 3000 rows
        const QString ancha = QStringLiteral("TRANSPORTES Y DISTRIBUCIONES DEL OCCIDENTE AMPLIADO");
        QSqlDatabase db = Conexion(BD::Principal);
        QVERIFY(db.transaction());
        for (int i = 0; i < kFilas; ++i) AgregarCliente({.nombre = i == kAncha ? ancha : QStringLiteral("CLIENTE %1").arg(i, 4, 10, QLatin1Char('0'))});
        QVERIFY(db.commit());
        ListaClientesVista vista;
        QVERIFY(vista.expuesta);
        ListaEnlazada& lista = vista.lista;
        QStyleOptionViewItem op;
        op.initFrom(&lista);
        const QStyledItemDelegate propia;
        const QModelIndex indiceAncha = lista.model()->index(kAncha, 0);
        QCOMPARE(indiceAncha.data().toString(), ancha);
        const int anchoAncha = propia.sizeHint(op, indiceAncha).width();
        QVERIFY(lista.itemDelegate()->sizeHint(op, lista.model()->index(0, 0)).width() < anchoAncha);
        lista.scrollTo(indiceAncha, QAbstractItemView::PositionAtTop);
        QTRY_COMPARE(lista.itemDelegate()->sizeHint(op, lista.model()->index(0, 0)).width(), anchoAncha);
        QTRY_VERIFY(lista.visualRect(indiceAncha).width() >= anchoAncha);
    }

    // A list of 10.000 names measures, for its width, only the rows in sight
    // and a sample of at most 128 spread evenly over the rest: every other
    // name is wider than all of those and leaves the rows as wide as the
    // widest measured.
    void listaDeDiezMilMideSoloSuMuestra() {
        CarpetaPrueba carpeta;
        constexpr int kFilas = 10000;
        constexpr int kMuestra = 128;
        constexpr int kEnVista = 100;  // more rows than a list of 150 pixels shows
        QSet<int> medidas;
        for (int k = 0; k < kMuestra; ++k) medidas.insert(int(qint64(k) * kFilas / kMuestra));
        for (int f = 0; f < kEnVista; ++f) medidas.insert(f);
        const QString ancha(60, QLatin1Char('W'));
        QSqlDatabase db = Conexion(BD::Principal);
        QVERIFY(db.transaction());
        for (int i = 0; i < kFilas; ++i)
            AgregarCliente({.nombre = medidas.contains(i) ? QStringLiteral("CLIENTE %1").arg(i, 5, 10, QLatin1Char('0')) : ancha});
        QVERIFY(db.commit());
        ListaClientesVista vista;
        QVERIFY(vista.expuesta);
        ListaEnlazada& lista = vista.lista;
        QCOMPARE(lista.model()->rowCount(), kFilas);
        QStyleOptionViewItem op;
        op.initFrom(&lista);
        const QStyledItemDelegate propia;
        int anchoMedidas = 0;
        for (int f : medidas) anchoMedidas = std::max(anchoMedidas, propia.sizeHint(op, lista.model()->index(f, 0)).width());
        const QModelIndex unaAncha = lista.model()->index(kFilas / 2 + 1, 0);
        QCOMPARE(unaAncha.data().toString(), ancha);
        QVERIFY(propia.sizeHint(op, unaAncha).width() > anchoMedidas);
        for (int f : {0, kFilas / 2 + 1, kFilas - 1}) QCOMPARE(lista.itemDelegate()->sizeHint(op, lista.model()->index(f, 0)).width(), anchoMedidas);
    }

    // A name many times wider than the list is reached whole by the keyboard:
    // Right scrolls sideways a few characters at a time (no part of the name
    // is passed over), Ctrl+Right and Ctrl+Left by the list's width, Left back
    // to the start; none of them moves the current entry.
    void listaLateralPorTeclado() {
        CarpetaPrueba carpeta;
        QString largo;
        while (largo.size() < 255) largo += QStringLiteral("MÁRQUEZ WOLFENSTEIN DE LA SANTÍSIMA TRINIDAD ");
        largo.truncate(255);
        for (const QString& n : {QStringLiteral("ANA"), largo, QStringLiteral("BETO")}) AgregarCliente({.nombre = n});
        ControlDatos d;
        ControlClientes(d);
        QWidget ventana;
        auto* lista = new ListaEnlazada(&ventana);
        lista->setGeometry(0, 0, 200, 150);
        NombresDe(*lista, d);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        lista->SetText(largo);
        const QModelIndex fila = lista->currentIndex();
        QCOMPARE(fila.row(), 1);
        QSignalSpy clics(lista, &ListaEnlazada::Click);
        QScrollBar* barra = lista->horizontalScrollBar();
        const int ancho = lista->fontMetrics().horizontalAdvance(largo);
        const int vista = lista->viewport()->width();
        QVERIFY(ancho > 3 * vista);
        QTRY_VERIFY(barra->maximum() > 0);
        QCOMPARE(barra->value(), 0);
        // Right until the list scrolls no further: the name's end in sight.
        for (int antes = -1, n = 0; barra->value() != antes; ++n) {
            QVERIFY2(n < 1000, "Derecha no llega al final");
            antes = barra->value();
            QTest::keyClick(lista, Qt::Key_Right);
            QVERIFY2(barra->value() - antes < vista, "un paso salta parte del nombre");
        }
        QVERIFY(barra->value() > 0);
        QVERIFY(lista->visualRect(fila).left() + ancho <= vista);
        const int alFinal = barra->value();
        QTest::keyClick(lista, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(alFinal - barra->value(), vista);
        QTest::keyClick(lista, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(barra->value(), alFinal);
        for (int n = 0; barra->value() > 0; ++n) {
            QVERIFY2(n < 1000, "Izquierda no vuelve al principio");
            QTest::keyClick(lista, Qt::Key_Left);
        }
        QCOMPARE(lista->visualRect(fila).left(), 0);
        QCOMPARE(lista->currentIndex(), fila);
        QCOMPARE(clics.count(), 0);
    }

    void casillaEnlazada() {
        CarpetaPrueba carpeta;
        const int v = AgregarFactura({.anulada = true});
        ControlDatos d;
        d.SetDatabaseName(Sesion.RutaBDPrincipal);
        d.SetRecordSource(QStringLiteral("select Código, Anulada from Ventas where Código = ?"), {v});
        CasillaEnlazada anulada;
        anulada.SetDataSource(&d);
        anulada.SetDataField(QStringLiteral("Anulada"));
        d.Refresh();
        QVERIFY(anulada.isChecked());
        anulada.setChecked(false);
        d.UpdateRecord();
        QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT Anulada FROM Ventas WHERE Código = ?"), {v}).toInt(), 0);
        // A text shows as neither, its value in the tip, and stays as stored
        // until the clerk clicks: set, and two states from then on.
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Ventas SET Anulada = 'X' WHERE Código = ?"), {v});
        d.Refresh();
        QCOMPARE(anulada.checkState(), Qt::PartiallyChecked);
        QCOMPARE(anulada.toolTip(), QStringLiteral("Valor guardado: X"));
        QVERIFY(!anulada.DataChanged());
        anulada.click();
        QCOMPARE(anulada.checkState(), Qt::Checked);
        QVERIFY(anulada.DataChanged());
        anulada.click();
        QCOMPARE(anulada.checkState(), Qt::Unchecked);
        anulada.click();
        d.UpdateRecord();
        QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT quote(Anulada) FROM Ventas WHERE Código = ?"), {v}).toString(),
                 QStringLiteral("1"));
        QCOMPARE(anulada.toolTip(), QString());
    }

    void selectorFecha() {
        RelojFijo reloj(QDateTime(QDate(2024, 3, 25), QTime(10, 0)));
        SelectorFecha s;
        QCOMPARE(s.Value(), QDate(2024, 3, 25));
        QCOMPARE(s.Texto(), QStringLiteral("25/03/2024"));
        s.SetValue(QStringLiteral("1/2/2023"));
        QCOMPARE(s.Value(), QDate(2023, 2, 1));
        s.SetValue(QStringLiteral("no es fecha"));
        QCOMPARE(s.Value(), QDate(2023, 2, 1));
        // A stored value that holds no day shows as stored until a date is set or typed.
        s.MostrarTexto(QStringLiteral("MAÑANA"));
        QVERIFY(s.MuestraTexto());
        QCOMPARE(s.text(), QStringLiteral("MAÑANA"));
        QCOMPARE(s.TextoMostrado(), QStringLiteral("MAÑANA"));
        QVERIFY(s.TomarTexto(QStringLiteral("02022023")));
        QVERIFY(!s.MuestraTexto());
        QCOMPARE(s.TextoMostrado(), QStringLiteral("02/02/2023"));
        s.MostrarTexto(QStringLiteral("MAÑANA"));
        s.SetValue(QDate(2023, 2, 1));
        QCOMPARE(s.text(), QStringLiteral("01/02/2023"));
        QSignalSpy tecla(&s, &SelectorFecha::Tecla);
        QSignalSpy tecla2(&s, &SelectorFecha::Tecla2);
        QTest::keyClick(&s, Qt::Key_Return);
        QCOMPARE(tecla.count(), 1);
        QCOMPARE(tecla.at(0).at(0).toInt(), 13);
        QCOMPARE(tecla2.count(), 1);
    }

    // Typed or pasted dates: digits fill dd/MM/yyyy in order, or day/month/
    // year come with "/"; anything else is refused with a message and the
    // date stays as it was. Never another date.
    void fechaTecleada_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<QDate>("esperada");  // invalid: refused, the date unchanged
        QTest::addColumn<bool>("mensaje");
        const QDate no;
        QTest::newRow("ocho dígitos") << "01012030" << false << QDate(2030, 1, 1) << false;
        QTest::newRow("con barras") << "1/1/2030" << false << QDate(2030, 1, 1) << false;
        QTest::newRow("completa") << "31/12/2024" << false << QDate(2024, 12, 31) << false;
        QTest::newRow("29 de febrero bisiesto") << "29022024" << false << QDate(2024, 2, 29) << false;
        QTest::newRow("29 de febrero no bisiesto") << "29022023" << false << no << true;
        QTest::newRow("31 de abril") << "31042030" << false << no << true;
        QTest::newRow("mes 13") << "01132030" << false << no << true;
        QTest::newRow("ceros") << "00000000" << false << no << true;
        QTest::newRow("parcial") << "0101" << false << no << true;
        QTest::newRow("año de dos cifras") << "010130" << false << no << true;
        QTest::newRow("demasiados dígitos") << "010120301234" << false << no << true;
        QTest::newRow("barras de más") << "1/1/20/30" << false << no << true;
        QTest::newRow("año corto con barras") << "1/1/30" << false << no << true;
        QTest::newRow("puntos") << "1.1.2030" << false << no << true;
        QTest::newRow("letras solas") << "abc" << false << no << false;
        QTest::newRow("pegada") << "01012030" << true << QDate(2030, 1, 1) << false;
        QTest::newRow("pegada con barras") << " 5/3/2025 " << true << QDate(2025, 3, 5) << false;
        QTest::newRow("pegada con signo") << "-01012030" << true << no << true;
        QTest::newRow("pegada decimal") << "01.01.2030" << true << no << true;
        QTest::newRow("pegada con control") << QStringLiteral("0101\t2030") << true << no << true;
        QTest::newRow("pegada enorme") << QString(5000, QLatin1Char('9')) << true << no << true;
        QTest::newRow("pegada vacía") << "" << true << no << false;
    }
    // Digits typed over a selected part go into that part; the other parts
    // stay, a full part (or "/") selects the next one, and the date the
    // parts make is taken whole on Enter, or refused whole with the message.
    void parteTecleada_data() {
        QTest::addColumn<int>("parte");  // 0 day, 1 month, 2 year
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("esperada");  // invalid: refused, the date unchanged
        const QDate no;
        QTest::newRow("día") << 0 << "13" << QDate(2024, 3, 13);
        QTest::newRow("día de una cifra") << 0 << "7" << QDate(2024, 3, 7);
        QTest::newRow("día y mes") << 0 << "1312" << QDate(2024, 12, 13);
        QTest::newRow("día con barra y mes") << 0 << "9/4" << QDate(2024, 4, 9);
        QTest::newRow("mes") << 1 << "12" << QDate(2024, 12, 5);
        QTest::newRow("año") << 2 << "2031" << QDate(2031, 3, 5);
        QTest::newRow("día que el mes no tiene") << 0 << "3102" << no;
        QTest::newRow("mes 13") << 1 << "13" << no;
        QTest::newRow("año de dos cifras") << 2 << "31" << no;
    }
    void parteTecleada() {
        QFETCH(int, parte);
        QFETCH(QString, texto);
        QFETCH(QDate, esperada);
        RelojFijo reloj(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        MensajesGuionados m;
        SelectorFecha s;
        s.show();
        s.setFocus();
        s.setSelectedSection(parte == 0 ? QDateTimeEdit::DaySection : parte == 1 ? QDateTimeEdit::MonthSection : QDateTimeEdit::YearSection);
        QTest::keyClicks(&s, texto);
        QTest::keyClick(&s, Qt::Key_Return);
        const QDate resultado = esperada.isValid() ? esperada : QDate(2024, 3, 5);
        QCOMPARE(s.Value(), resultado);
        QCOMPARE(s.findChild<QLineEdit*>()->text(), resultado.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(m.mensajes.size(), esperada.isValid() ? 0 : 1);
        if (!esperada.isValid()) QVERIFY2(m.mensajes.value(0).startsWith(QStringLiteral("La fecha \"")), qPrintable(m.mensajes.value(0)));
    }

    // Tab and Shift+Tab leave the date box from any part of the date, as
    // from any other box; the date typed before Tab is kept.
    void tabSaleDeLaFecha() {
        QWidget ventana;
        auto* antes = new QLineEdit(&ventana);
        auto* s = new SelectorFecha(&ventana);
        auto* despues = new QLineEdit(&ventana);
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(antes);
        capa->addWidget(s);
        capa->addWidget(despues);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        ventana.activateWindow();
        s->SetValue(QDate(2024, 3, 5));
        for (const auto parte : {QDateTimeEdit::DaySection, QDateTimeEdit::MonthSection, QDateTimeEdit::YearSection}) {
            s->setFocus();
            QTRY_VERIFY(s->hasFocus());
            s->setSelectedSection(parte);
            QTest::keyClick(s, Qt::Key_Tab);
            QTRY_VERIFY2(despues->hasFocus(), qPrintable(QString::number(parte)));
            s->setFocus();
            QTRY_VERIFY(s->hasFocus());
            s->setSelectedSection(parte);
            QTest::keyClick(s, Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_VERIFY2(antes->hasFocus(), qPrintable(QString::number(parte)));
        }
        s->setFocus();
        QTRY_VERIFY(s->hasFocus());
        s->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(s, QStringLiteral("13"));
        QTest::keyClick(s, Qt::Key_Tab);
        QTRY_VERIFY(despues->hasFocus());
        QCOMPARE(s->Value(), QDate(2024, 3, 13));
    }

    // The calendar is built when the clerk opens it (a click on the box's
    // arrow), and a day picked in it still reaches the window.
    void calendarioAlAbrir() {
        SelectorFecha s;
        s.show();
        s.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QVERIFY(!s.findChild<QCalendarWidget*>());
        QSignalSpy aviso(&s, &SelectorFecha::Aviso);
        QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(s.width() - 4, s.height() / 2));
        auto* calendario = s.findChild<QCalendarWidget*>();
        QVERIFY(calendario);
        QTRY_VERIFY(calendario->isVisible());
        emit calendario->clicked(QDate(2024, 3, 20));
        QCOMPARE(aviso.size(), 1);
    }
    void fechaTecleada() {
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(QDate, esperada);
        QFETCH(bool, mensaje);
        RelojFijo reloj(QDateTime(QDate(2024, 3, 25), QTime(10, 0)));
        MensajesGuionados m;
        SelectorFecha s;
        s.show();
        s.setFocus();
        // No part selected: the typed date is taken whole (a selected part takes digits of its own).
        s.findChild<QLineEdit*>()->setCursorPosition(10);
        QSignalSpy tecla(&s, &SelectorFecha::Tecla);
        if (pegado) {
            QGuiApplication::clipboard()->setText(texto);
            QTest::keyClick(&s, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(&s, texto);
        }
        QTest::keyClick(&s, Qt::Key_Return);
        const QDate resultado = esperada.isValid() ? esperada : QDate(2024, 3, 25);
        QCOMPARE(s.Value(), resultado);
        QCOMPARE(s.Texto(), resultado.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(s.findChild<QLineEdit*>()->text(), resultado.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(m.mensajes.size(), mensaje ? 1 : 0);
        // Enter reaches the window only with a date it can take.
        int enters = 0;
        for (const QList<QVariant>& a : tecla) enters += a.at(0).toInt() == 13;
        QCOMPARE(enters, mensaje && !pegado ? 0 : 1);
        // Tab out of the box takes the typed date as Enter does.
        if (!pegado && esperada.isValid()) {
            s.SetValue(QDate(2024, 3, 25));
            s.findChild<QLineEdit*>()->setCursorPosition(10);
            QTest::keyClicks(&s, texto);
            QTest::keyClick(&s, Qt::Key_Tab);
            QCOMPARE(s.Value(), esperada);
        }
    }

    // Every kind of cell reaches the control's callers as the Qt driver gives
    // it (type, nullness and value), and every kind of bound value selects
    // what the driver binds.
    void celdasComoElControlador_data() {
        QTest::addColumn<QString>("expresion");
        QTest::addColumn<QVariant>("valor");
        const QVariant nada;
        QTest::newRow("nulo") << "NULL" << nada;
        QTest::newRow("entero") << "42" << nada;
        QTest::newRow("entero mínimo") << "-9223372036854775808" << nada;
        QTest::newRow("real") << "-1.5" << nada;
        QTest::newRow("real enorme") << "1e308" << nada;
        QTest::newRow("texto vacío") << "''" << nada;
        QTest::newRow("acentos") << "'ñandú Ávila'" << nada;
        QTest::newRow("controles") << "char(9, 10, 1, 127)" << nada;
        QTest::newRow("NUL dentro") << "'a' || char(0) || 'b'" << nada;
        QTest::newRow("UTF-8 roto") << "CAST(X'C328FF' AS TEXT)" << nada;
        QTest::newRow("UTF-8 cortado") << "CAST(X'41E282' AS TEXT)" << nada;
        QTest::newRow("UTF-8 demasiado largo") << "CAST(X'C0AFE080AF' AS TEXT)" << nada;
        QTest::newRow("suplente suelto") << "CAST(X'EDA080' AS TEXT)" << nada;
        QTest::newRow("U+FFFE y U+FFFF") << "CAST(X'EFBFBEEFBFBF' AS TEXT)" << nada;
        QTest::newRow("sobre U+10FFFF") << "CAST(X'F4908080' AS TEXT)" << nada;
        QTest::newRow("cuatro bytes") << "CAST(X'F09F9880F48FBFBF' AS TEXT)" << nada;
        QTest::newRow("tres bytes") << "'€ ﻿ ࠀ'" << nada;
        QTest::newRow("blob") << "X'00FF10'" << nada;
        QTest::newRow("blob vacío") << "X''" << nada;
        QTest::newRow("ligado texto") << "?" << QVariant(QStringLiteral("ñ' or 1=1 --"));
        QTest::newRow("ligado texto vacío") << "?" << QVariant(QString(""));
        QTest::newRow("ligado texto nulo") << "?" << QVariant(QString());
        QTest::newRow("ligado nulo") << "?" << QVariant();
        QTest::newRow("ligado entero") << "?" << QVariant(-7);
        QTest::newRow("ligado entero largo") << "?" << QVariant(qlonglong(1) << 62);
        QTest::newRow("ligado sin signo") << "?" << QVariant(4000000000u);
        QTest::newRow("ligado sin signo largo") << "?" << QVariant(qulonglong(18000000000000000000ull));
        QTest::newRow("ligado real") << "?" << QVariant(2.25);
        QTest::newRow("ligado sí/no") << "?" << QVariant(true);
        QTest::newRow("ligado fecha") << "?" << QVariant(QDate(2025, 6, 30));
        QTest::newRow("ligado momento") << "?" << QVariant(QDateTime(QDate(2025, 6, 30), QTime(10, 59)));
        QTest::newRow("ligado bytes") << "?" << QVariant(QByteArray("\0x", 3));
        QTest::newRow("ligado comparado") << "? = 'x'" << QVariant(QStringLiteral("x"));
    }
    void celdasComoElControlador() {
        QFETCH(QString, expresion);
        QFETCH(QVariant, valor);
        CarpetaPrueba carpeta;
        const QString sql = QStringLiteral("SELECT ") + expresion + QStringLiteral(" AS v, 'fila' || ? AS w");
        const QVariantList valores = expresion.contains(QLatin1Char('?')) ? QVariantList{valor, 1} : QVariantList{1};
        ControlDatos data;
        data.SetDatabaseName(Sesion.RutaBDModulo);
        data.SetRecordSource(sql, valores);
        data.Refresh();
        QSqlQuery q(Conexion(BD::Modulo));
        QVERIFY(q.prepare(sql));
        for (const QVariant& v : valores) q.addBindValue(v);
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(data.RecordCount(), 1);
        for (int i = 0; i < 2; ++i) {
            const QVariant esperado = q.value(i), leido = data.Valor(0, i);
            QCOMPARE(leido.typeId(), esperado.typeId());
            QCOMPARE(leido.isNull(), esperado.isNull());
            QCOMPARE(leido, esperado);
        }
    }

    // A source the engine refuses while stepping, that holds two statements
    // or that does not prepare fails as an engine error with the engine's words.
    void fuenteRechazada_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("desborde al leer") << "SELECT abs(-9223372036854775807 - 1) AS v";
        QTest::newRow("dos sentencias") << "SELECT 1 AS v; SELECT 2";
        QTest::newRow("no se prepara") << "SELECT v FROM TablaQueNoExiste";
    }
    void fuenteRechazada() {
        QFETCH(QString, sql);
        CarpetaPrueba carpeta;
        QSqlQuery q(Conexion(BD::Modulo));
        q.setForwardOnly(true);
        const bool preparada = q.prepare(sql);
        const bool corrida = preparada && q.exec() && q.next();
        QVERIFY(!corrida);
        ControlDatos data;
        data.SetDatabaseName(Sesion.RutaBDModulo);
        data.SetRecordSource(sql);
        try {
            data.Refresh();
            QFAIL("no failure");
        } catch (const ErrorDatos& e) {
            QCOMPARE(e.Numero(), kErrMotor);
            QVERIFY2(!e.Descripcion().isEmpty(), qPrintable(sql));
        }
    }
};

QTEST_MAIN(PruebaControlDatos)
#include "test_controldatos.moc"
