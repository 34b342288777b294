#include "platform/sqlite/BaseDatos.h"
#include "core/ExportacionCSV.h"
#include "core/Sesion.h"
#include "core/frmDataGrid.h"
#include "core/frmMostrarItems.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/MarcaCambios.h"
#include "core/Registro.h"
#include "reports/RegistroReportes.h"
#include "reports/frmParametros.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "tables/Comparacion.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace {

// What a test waits for, at most: a bound no machine reaches (the wait
// ends as soon as the condition holds).
constexpr int kEsperaCondicion = 120000;

// A small table of the workstation file, outside the program's schema.
void TablaPrueba() {
    QSqlDatabase db = Conexion(BD::Temporal);
    Ejecutar(db, QStringLiteral("CREATE TABLE Prueba (Código INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT, Monto REAL, "
                                "Activo INTEGER NOT NULL DEFAULT 0)"));
    const QVariantList filas[] = {
        {QStringLiteral("O'HARA"), 1234.5, 1},
        {QStringLiteral("1,5"), QVariant(), 0},
        {QStringLiteral(""), 2.0, 0},
        {QStringLiteral("dos\r\nlíneas\nfin"), -0.25, 1},
    };
    for (const QVariantList& f : filas)
        Ejecutar(db, QStringLiteral("INSERT INTO Prueba (Nombre, Monto, Activo) VALUES (?, ?, ?)"), f);
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return "<sin archivo>";
    return f.readAll();
}

}  // namespace

class PruebaVisores : public QObject {
    Q_OBJECT
private slots:
    // No case here is about the viewer's time bound: it is set out of their way.
    void initTestCase() { FijarMilisegundosBloqueoVigente(std::numeric_limits<int>::max()); }
    void mostrarItems() {
        frmMostrarItems f;
        QVERIFY(!f.Listo);
        QCOMPARE(f.Grid1->Rows(), 2);
        QCOMPARE(f.Grid1->Cols(), 11);
        QStringList visibles;
        for (int c = 0; c < 11; ++c)
            if (f.Grid1->ColWidth(c) > 0) visibles << f.Grid1->TextMatrix(0, c);
        QCOMPARE(visibles, (QStringList{"Código", "Descripción", "Sacos", "Kilos"}));
        QCOMPARE(f.Grid1->TextMatrix(1, 3), QString());
        // A two-column property card.
        f.Grid1->SetCols(4);
        f.Grid1->SetColWidth(2, 2000);
        f.Grid1->SetColWidth(3, 8500);
        QCOMPARE(f.Grid1->ColWidth(0), 0);
        QCOMPARE(f.Grid1->ColWidth(1), 0);
        QVERIFY(f.BaseImagen->isHidden());
        // An unreadable picture leaves the panel hidden; a real one shows.
        QTemporaryDir dir;
        f.Foto = dir.filePath(QStringLiteral("no.png"));
        QVERIFY(!f.MontoImagen());
        QVERIFY(f.BaseImagen->isHidden());
        QPixmap px(20, 10);
        px.fill(Qt::red);
        f.Foto = dir.filePath(QStringLiteral("foto.png"));
        QVERIFY(px.save(f.Foto));
        QVERIFY(f.MontoImagen());
        QVERIFY(!f.BaseImagen->isHidden());
        QVERIFY(!f.Picture1->isHidden());
    }

    void exportar() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        RelojFijo reloj(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        TablaPrueba();
        frmDataGrid v;
        QVERIFY(v.FijarRecordset(Sesion.RutaBDTemporal, QStringLiteral("select * from Prueba order by Código")));
        const QString ruta = v.Command1_Click();
        QCOMPARE(ruta, carpeta.Ruta() + QStringLiteral("/Exportado_20240305.csv"));
        QCOMPARE(mensajes.mensajes,
                 QStringList{QStringLiteral("Listo, se ha exportado el conjunto de datos al archivo ") + ruta +
                             QStringLiteral(". Por favor verifique.")});
        QCOMPARE(Leer(ruta), QByteArray("Código,Nombre,Monto,Activo\r\n"
                                        "1,O'HARA,1234.5,Verdadero\r\n"
                                        "2,1 5,NULO,Falso\r\n"
                                        "3,,2,Falso\r\n"
                                        "4,dos líneas fin,-0.25,Verdadero\r\n"));
        // A second export the same day replaces the file; an empty result gives an empty file.
        Ejecutar(Conexion(BD::Temporal), QStringLiteral("DELETE FROM Prueba"));
        v.cmdRefresh_Click();
        mensajes.Limpiar();
        QCOMPARE(v.Command1_Click(), ruta);
        QCOMPARE(Leer(ruta), QByteArray());
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY(mensajes.mensajes[0].startsWith(QStringLiteral("Listo, se ha exportado")));
    }

    void exportarSinPoderEscribir() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        TablaPrueba();
        frmDataGrid v;
        v.FijarRecordset(Sesion.RutaBDTemporal, QStringLiteral("select * from Prueba"));
        Sesion.RutaPrograma = carpeta.Ruta() + QStringLiteral("/no/existe");
        QCOMPARE(v.Command1_Click(), QString());
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY(mensajes.mensajes[0].startsWith(QStringLiteral("No se pudo exportar el conjunto de datos al archivo ")));
        QVERIFY(!mensajes.mensajes[0].contains(QStringLiteral("Listo")));
    }

    void textosCSV_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("nulo") << QVariant() << "NULO";
        QTest::newRow("decimal") << QVariant(1.5) << "1.5";
        QTest::newRow("entero real") << QVariant(30000.0) << "30000";
        QTest::newRow("coma") << QVariant(QStringLiteral("a,b")) << "a b";
        QTest::newRow("vacío") << QVariant(QString()) << "";
        QTest::newRow("entero") << QVariant(qint64(-12)) << "-12";
    }
    void textosCSV() {
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QCOMPARE(TextoCSV(valor), texto);
    }

    void formatosOrdenYFiltro() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        TablaPrueba();
        frmDataGrid v;
        v.FijarRecordset(Sesion.RutaBDTemporal, QStringLiteral("select * from Prueba"));
        v.resize(700, 400);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v, kEsperaCondicion));
        v.Activar();
        ModeloConsulta* m = v.Data1;
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("1.234,50"));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("Sí"));
        QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("No"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("1"));

        // Header click: ascending; with Shift descending once; then ascending again.
        QHeaderView* h = v.grdDataGrid->horizontalHeader();
        auto clic = [&](int columna, Qt::KeyboardModifiers mod) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, mod, QPoint(h->sectionViewportPosition(columna) + 5, h->height() / 2));
        };
        clic(2, Qt::NoModifier);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("2"));  // Null first
        QCOMPARE(m->index(3, 0).data().toString(), QStringLiteral("1"));
        clic(2, Qt::ShiftModifier);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("1"));
        clic(2, Qt::NoModifier);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("2"));

        // Filters compare a typed value with a chosen column and add up.
        auto filtro = [&](int campo, const QString& operador, const QString& valor) {
            ModalGuionado modal([&](QDialog& d) {
                auto* f = dynamic_cast<frmOrdenFiltro*>(&d);
                f->Campo->setCurrentIndex(campo);
                f->Operador->setCurrentText(operador);
                f->Valor->setText(valor);
                return int(QDialog::Accepted);
            });
            v.cmdFilter_Click();
        };
        filtro(1, QStringLiteral("contiene"), QStringLiteral("o'h"));
        QCOMPARE(m->RecordCount(), 1);
        v.cmdRefresh_Click();
        QCOMPARE(m->RecordCount(), 1);
        m->QuitarFiltrosYOrden();
        filtro(2, QStringLiteral(">"), QStringLiteral("0"));
        QCOMPARE(m->RecordCount(), 2);
        filtro(3, QStringLiteral("="), QStringLiteral("1"));
        QCOMPARE(m->RecordCount(), 1);
        m->QuitarFiltrosYOrden();
        filtro(1, QStringLiteral("="), QStringLiteral("x' or '1'='1"));
        QCOMPARE(m->RecordCount(), 0);
        m->QuitarFiltrosYOrden();
        filtro(1, QStringLiteral("contiene"), QStringLiteral("%"));
        QCOMPARE(m->RecordCount(), 0);
        m->QuitarFiltrosYOrden();
        // Sorting from the button: a chosen column, descending.
        {
            ModalGuionado modal([&](QDialog& d) {
                auto* f = dynamic_cast<frmOrdenFiltro*>(&d);
                f->Campo->setCurrentIndex(0);
                f->Descendente->setChecked(true);
                return int(QDialog::Accepted);
            });
            v.cmdSort_Click();
        }
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("4"));
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    void editarYEliminar() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        TablaPrueba();
        frmDataGrid v;
        v.FijarRecordset(Sesion.RutaBDTemporal, QStringLiteral("select * from Prueba order by Código"));
        ModeloConsulta* m = v.Data1;
        GrillaDatos* g = v.grdDataGrid;
        QCOMPARE(m->rowCount(), 5);  // four rows and the new row
        // A changed cell is written when the user leaves the row.
        g->setCurrentIndex(m->index(0, 1));
        QVERIFY(m->setData(m->index(0, 1), QStringLiteral("NUEVO"), Qt::EditRole));
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT Nombre FROM Prueba WHERE Código = 1")).toString(),
                 QStringLiteral("O'HARA"));
        g->setCurrentIndex(m->index(1, 1));
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT Nombre FROM Prueba WHERE Código = 1")).toString(),
                 QStringLiteral("NUEVO"));
        // A value that does not fit its field is refused with the viewer's message.
        QVERIFY(m->setData(m->index(1, 2), QStringLiteral("abc"), Qt::EditRole));
        g->setCurrentIndex(m->index(2, 1));
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY(mensajes.mensajes[0].startsWith(QStringLiteral("Error:3421 ")));
        // A row typed after the last one is added.
        g->setCurrentIndex(m->index(4, 1));
        QVERIFY(m->setData(m->index(4, 1), QStringLiteral("QUINTO"), Qt::EditRole));
        g->setCurrentIndex(m->index(0, 1));
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT count(*) FROM Prueba")).toInt(), 5);
        // Deleting asks first.
        mensajes.Limpiar();
        g->setCurrentIndex(m->index(0, 1));
        g->EliminarFilaActual();
        QCOMPARE(mensajes.preguntas, QStringList{QStringLiteral("¿Desea eliminar la fila actual?")});
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT count(*) FROM Prueba")).toInt(), 5);
        mensajes.Responder({vbYes});
        g->EliminarFilaActual();
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT count(*) FROM Prueba")).toInt(), 4);
        // With adding and deleting off only values can change.
        v.PermitirAgregar(false);
        v.PermitirEliminar(false);
        QCOMPARE(m->rowCount(), 4);
        g->setCurrentIndex(m->index(0, 1));
        g->EliminarFilaActual();
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT count(*) FROM Prueba")).toInt(), 4);
        // A computed column cannot be edited.
        v.FijarRecordset(Sesion.RutaBDTemporal, QStringLiteral("select Código, Nombre || '!' as Grito from Prueba"));
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
        // A data control's source opens the same rows.
        ControlDatos d;
        d.SetDatabaseName(Sesion.RutaBDTemporal);
        d.SetRecordSource(QStringLiteral("select * from Prueba where Monto > ?"), {0});
        QVERIFY(v.FijarRecordset(d));
        QCOMPARE(m->RecordCount(), 1);  // only 2.0 is left above 0
        // A query the engine refuses keeps the earlier rows.
        mensajes.Limpiar();
        QVERIFY(!v.FijarRecordset(Sesion.RutaBDTemporal, QStringLiteral("select * from NoExiste")));
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY(mensajes.mensajes[0].startsWith(QStringLiteral("Error:")));
        QCOMPARE(m->RecordCount(), 1);
    }


    // The control-number grid: another station changes the shown invoice
    // between the grid's read and the clerk's confirm of a typed control
    // number. The refusal names every change; the typed number stays, every
    // other cell shows the invoice as stored now, the moved cells are
    // marked, and the next confirm writes what the grid shows. A deleted
    // invoice leaves the grid.
    // The control-number list's export writes the columns the list shows,
    // without the hidden key.
    void exportarControl() {
        RelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        CarpetaPrueba carpeta;
        LimpiarRegistro();
        RegistrarReportes();
        AgregarFactura({.cliente = AgregarCliente({.nombre = QStringLiteral("PEÑA")}), .fecha = QDate(2024, 3, 9), .factura = 41,
                        .control = 70});
        MensajesGuionados m;
        std::unique_ptr<frmParametros> d(
            dynamic_cast<frmParametros*>(LlamarOperacion(QStringLiteral("mnuOperAjustNumControl"), nullptr, {}).value<QWidget*>()));
        QVERIFY(d);
        d->Desde->SetValue(QDate(2024, 3, 1));
        QString ruta;
        ModalGuionado g([&](QDialog& dlg) {
            if (auto* v = dynamic_cast<frmDataGrid*>(&dlg)) ruta = v->Command1_Click();
            return 0;
        });
        d->Aceptar_Click();
        QVERIFY(!ruta.isEmpty());
        QCOMPARE(Leer(ruta), QByteArray("Fecha,Factura,Control,NombreCliente\r\n2024-03-09,41,70,PEÑA\r\n"));
    }

    void grillaDeControlRechazada_data() {
        QTest::addColumn<QString>("otra");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QStringList>("muestra");    // Fecha, Factura, Control, NombreCliente after the refusal
        QTest::addColumn<QList<int>>("marcadas");
        QTest::addColumn<QString>("segunda");        // the second confirm's message (empty: written)
        QTest::addColumn<QString>("queda");          // Control/Factura/Fecha/Anulada stored at the end

        const QString mensajeCambio = QStringLiteral("La factura 00000041 fue modificada desde otra estación: ");
        const QString nada = QStringLiteral(". No se guardó nada.");
        QTest::newRow("fecha") << "UPDATE Ventas SET Fecha = '2024-03-08' WHERE Código = %1"
                               << mensajeCambio + "cambió su fecha (ahora 08/03/2024)" + nada
                               << QStringList{"2024-03-08", "41", "71", "PEÑA"} << QList<int>{1} << "" << "71/41/2024-03-08/0";
        QTest::newRow("número") << "UPDATE Ventas SET Factura = 42 WHERE Código = %1"
                                << mensajeCambio + "cambió su número (ahora 00000042)" + nada
                                << QStringList{"2024-03-09", "42", "71", "PEÑA"} << QList<int>{2} << "" << "71/42/2024-03-09/0";
        QTest::newRow("control") << "UPDATE Ventas SET Control = 80 WHERE Código = %1"
                                 << mensajeCambio + "cambió su número de control (ahora 80)" + nada
                                 << QStringList{"2024-03-09", "41", "71", "PEÑA"} << QList<int>{3} << "" << "71/41/2024-03-09/0";
        QTest::newRow("nombre (anulada)") << "UPDATE Ventas SET Anulada = 1 WHERE Código = %1"
                                          << mensajeCambio + "cambió su anulación" + nada
                                          << QStringList{"2024-03-09", "41", "71", " *** Anulada *** "} << QList<int>{4}
                                          << "La factura 00000041 está anulada: no se modifica." << "70/41/2024-03-09/1";
        QTest::newRow("fecha y número") << "UPDATE Ventas SET Fecha = '2024-03-08', Factura = 42 WHERE Código = %1"
                                        << mensajeCambio + "cambiaron su número (ahora 00000042) y su fecha (ahora 08/03/2024)" + nada
                                        << QStringList{"2024-03-08", "42", "71", "PEÑA"} << QList<int>{1, 2} << ""
                                        << "71/42/2024-03-08/0";
        QTest::newRow("eliminada") << "DELETE FROM Ventas WHERE Código = %1"
                                   << "La factura 00000041 ya no existe: fue eliminada desde otra estación. No se guardó nada."
                                   << QStringList() << QList<int>() << "" << "";
    }

    void grillaDeControlRechazada() {
        QFETCH(QString, otra);
        QFETCH(QString, mensaje);
        QFETCH(QStringList, muestra);
        QFETCH(QList<int>, marcadas);
        QFETCH(QString, segunda);
        QFETCH(QString, queda);
        RelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        CarpetaPrueba carpeta;
        LimpiarRegistro();
        RegistrarReportes();
        const int f = AgregarFactura({.cliente = AgregarCliente({.nombre = QStringLiteral("PEÑA")}), .fecha = QDate(2024, 3, 9),
                                      .factura = 41, .control = 70});
        AgregarFactura({.fecha = QDate(2024, 3, 9), .factura = 43, .control = 72});
        MensajesGuionados m;
        std::unique_ptr<frmParametros> d(
            dynamic_cast<frmParametros*>(LlamarOperacion(QStringLiteral("mnuOperAjustNumControl"), nullptr, {}).value<QWidget*>()));
        QVERIFY(d);
        d->Desde->SetValue(QDate(2024, 3, 1));
        bool visto = false;
        ModalGuionado g([&](QDialog& dlg) {
            auto* v = dynamic_cast<frmDataGrid*>(&dlg);
            if (!v) return 0;
            visto = true;
            ModeloConsulta* datos = v->Data1;
            const int control = datos->Metadatos().Columna(QStringLiteral("Control"));
            [&] {
                QCOMPARE(datos->RecordCount(), 2);
                QCOMPARE(datos->Valor(0, 0).toInt(), f);
                v->grdDataGrid->setCurrentIndex(datos->index(0, control));
                QVERIFY(datos->setData(datos->index(0, control), QStringLiteral("71"), Qt::EditRole));
                OtraEstacion(Sesion.RutaBDPrincipal, {otra.arg(f)});
                // The clerk leaves the row: refused, with the one text and no
                // engine code, and the way out the other refusals offer.
                v->grdDataGrid->setCurrentIndex(datos->index(1, control));
                QCOMPARE(m.mensajes, QStringList{muestra.isEmpty() ? mensaje : mensaje + QChar(13) + Comparacion::kOfrezco});
                if (muestra.isEmpty()) {
                    QCOMPARE(datos->RecordCount(), 1);
                    QCOMPARE(datos->FilaPendiente(), -1);
                    QVERIFY(datos->Valor(0, 0).toInt() != f);
                    return;
                }
                QCOMPARE(datos->FilaPendiente(), 0);
                QCOMPARE(v->grdDataGrid->currentIndex().row(), 0);
                QStringList mostrada, guardadas;
                QList<int> marcas;
                for (int c = 1; c < datos->columnCount(); ++c) {
                    mostrada << datos->index(0, c).data().toString();
                    QString guardado;
                    if (datos->Marcada(0, c, &guardado)) {
                        marcas << c;
                        guardadas << guardado;
                        QCOMPARE(datos->index(0, c).data(kRolGuardadoAjeno).toString(), guardado);
                    }
                }
                QCOMPARE(mostrada, muestra);
                QCOMPARE(marcas, marcadas);
                // A marked cell shows the mark's background, an unmarked one does not.
                const QImage imagen = v->grdDataGrid->viewport()->grab().toImage();
                for (int c = 1; c < datos->columnCount(); ++c) {
                    const QRect r = v->grdDataGrid->visualRect(datos->index(0, c));
                    QVERIFY(!r.isEmpty());
                    QCOMPARE(imagen.pixelColor(r.topLeft() + QPoint(2, 2)) == ColorMarcaCambio(), marcas.contains(c));
                }
                if (marcas == QList<int>{control}) QCOMPARE(guardadas, QStringList{QStringLiteral("80")});
                // The other rows are untouched and unmarked.
                QVERIFY(!datos->Marcada(1, control));
                // Leaving the row again asks; Yes writes what the grid shows.
                m.Limpiar();
                m.Responder({vbYes});
                v->grdDataGrid->setCurrentIndex(datos->index(1, control));
                QCOMPARE(m.preguntasNo, QStringList{GrillaDatos::kConfirmoRetenida});
                QCOMPARE(m.mensajes, segunda.isEmpty() ? QStringList() : QStringList{segunda});
                QCOMPARE(datos->FilaPendiente(), -1);
                for (int c = 0; c < datos->columnCount(); ++c) QVERIFY(!datos->Marcada(0, c));
            }();
            return 0;
        });
        d->Aceptar_Click();
        QVERIFY(visto);
        QVERIFY(!QTest::currentTestFailed());
        const QVariant fila = Valor(Conexion(BD::Principal),
                                    QStringLiteral("SELECT Control || '/' || Factura || '/' || Fecha || '/' || Anulada FROM Ventas WHERE Código = ?"),
                                    {f});
        QCOMPARE(fila.isNull() ? QString() : fila.toString(), queda);
        for (const QString& t : std::as_const(m.mensajes)) QVERIFY2(!t.contains(QStringLiteral("Error:")), qPrintable(t));
    }

    // Pages read in any order (forward, backward, from the end, jumping) give
    // the same rows at the same positions as one plain read, with gaps in the
    // keys, rows inserted out of key order, a filter and a sort of the user's.
    void paginasPorClave_data() {
        QTest::addColumn<QList<int>>("visitas");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("ordenDesc");  // column sorted descending (amounts are all different), -1 none
        QTest::newRow("adelante") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << QString() << -1;
        QTest::newRow("desde el final hacia atrás") << QList<int>{7, 6, 5, 4, 3, 2, 1, 0} << QString() << -1;
        QTest::newRow("saltando") << QList<int>{5, 0, 6, 3, 2, 7, 1, 4} << QString() << -1;
        QTest::newRow("con filtro, atrás") << QList<int>{4, 3, 2, 1, 0} << QStringLiteral("%1%") << -1;
        QTest::newRow("con orden del usuario") << QList<int>{7, 0, 3} << QString() << 2;
    }
    void paginasPorClave() {
        QFETCH(QList<int>, visitas);
        QFETCH(QString, filtro);
        QFETCH(int, ordenDesc);
        CarpetaPrueba carpeta;
        QSqlDatabase db = Conexion(BD::Temporal);
        Ejecutar(db, QStringLiteral("CREATE TABLE Saltos (Código INTEGER PRIMARY KEY, Texto TEXT, Monto REAL)"));
        // Keys 3, 6, 9 ... with the second half inserted first.
        Ejecutar(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1900) "
                                    "INSERT INTO Saltos SELECT i * 3, 'fila ' || i, (i * 7919) % 1901 FROM n ORDER BY i > 950 DESC, i"));
        ModeloConsulta m;
        m.AbrirOrigen(Sesion.RutaBDTemporal, QStringLiteral("SELECT * FROM Saltos"));
        QString donde = QStringLiteral(" WHERE 1");
        QVariantList valores;
        if (!filtro.isEmpty()) {
            m.Filtrar(1, QStringLiteral("LIKE"), filtro);
            donde += QStringLiteral(" AND Texto LIKE ? ESCAPE '\\'");
            valores << filtro;
        }
        QString orden = QStringLiteral(" ORDER BY Código");
        if (ordenDesc >= 0) {
            m.Ordenar(ordenDesc, true);
            orden = QStringLiteral(" ORDER BY Monto DESC");
        }
        QStringList esperado;
        QSqlQuery q = Correr(db, QStringLiteral("SELECT Código FROM Saltos") + donde + orden, valores);
        while (q.next()) esperado << q.value(0).toString();
        q.finish();
        QCOMPARE(m.RecordCount(), esperado.size());
        constexpr int kPagina = 256;
        for (int p : visitas) {
            const int desde = p * kPagina;
            const int hasta = std::min<int>(esperado.size(), desde + kPagina);
            QStringList leido, debido;
            for (int f = desde; f < hasta; ++f) {
                leido << m.Valor(f, 0).toString();
                debido << esperado[f];
            }
            QVERIFY(!leido.isEmpty());
            QCOMPARE(leido, debido);
        }
    }

    // The rows in their key's order are counted in chunks, each a short
    // read transaction, and the count with the first page read with it is
    // one state of the file. Another connection moves a row from the lowest
    // key to a key past the last (the count stays) after the chunks the
    // case names: a count that summed chunks of two states would count the
    // moved row twice. The try that saw a commit between its chunks is read
    // again; the last try reads in one read transaction.
    void cuentaPorTramosUnEstado_data() {
        QTest::addColumn<int>("movidas");   // after how many chunks the other connection moves a row (-1: after each)
        QTest::addColumn<int>("intentos");  // the tries the read takes
        QTest::addColumn<int>("primera");   // the first key the page read with the count shows
        QTest::newRow("quieta") << 0 << 1 << 1;
        QTest::newRow("otra guarda tras el primer tramo") << 1 << 2 << 2;
        QTest::newRow("otra guarda tras cada tramo") << -1 << 3 << 3;
    }
    void cuentaPorTramosUnEstado() {
        QFETCH(int, movidas);
        QFETCH(int, intentos);
        QFETCH(int, primera);
        CarpetaPrueba carpeta;
        constexpr int kFilas = 300000;
        {
            QSqlDatabase db = Conexion(BD::Temporal);
            Ejecutar(db, QStringLiteral("CREATE TABLE Vaiven (Código INTEGER PRIMARY KEY, Texto TEXT)"));
            Ejecutar(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                        "INSERT INTO Vaiven SELECT i, 'fila ' || i FROM n"),
                     {kFilas});
        }
        CerrarConexiones();
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open_v2(Sesion.RutaBDTemporal.toUtf8().constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> cierre(otra, sqlite3_close);
        int tramos = 0;
        ModeloConsulta m;
        ModeloConsulta::Lectura l = m.Abriendo(Sesion.RutaBDTemporal, QStringLiteral("SELECT * FROM Vaiven"));
        l.trasTramo = [&] {
            if (movidas >= 0 && tramos++ >= movidas) return;
            QCOMPARE(sqlite3_exec(otra,
                                  "BEGIN IMMEDIATE;"
                                  "INSERT INTO Vaiven (Código, Texto) SELECT max(Código) + 1, 'movida' FROM Vaiven;"
                                  "DELETE FROM Vaiven WHERE Código = (SELECT min(Código) FROM Vaiven);"
                                  "COMMIT;",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        };
        ControlSentencia control;
        l.Leer(control);
        QCOMPARE(l.Intentos(), intentos);
        // Quiet, the count took several chunks.
        if (movidas == 0) QVERIFY2(l.Tramos() >= 2, qPrintable(QString::number(l.Tramos())));
        m.Aplicar(std::move(l));
        QCOMPARE(m.RecordCount(), kFilas);
        for (int i = 0; i < 256; ++i) QCOMPARE(m.Valor(i, 0).toLongLong(), primera + i);
        QCOMPARE(Valor(Conexion(BD::Temporal), QStringLiteral("SELECT count(*) FROM Vaiven")).toInt(), kFilas);
    }

    // Over more rows than the view is given at once, the viewer opens with
    // the first step of rows, the count whole; the rest reach the view in
    // steps, one at each turn of the event loop, the new row after the last.
    void filasEnPasos() {
        CarpetaPrueba carpeta;
        const int filas = 2 * ModeloConsulta::kFilasPorPaso + 1000;
        {
            QSqlDatabase db = Conexion(BD::Temporal);
            Ejecutar(db, QStringLiteral("CREATE TABLE Pasos (Código INTEGER PRIMARY KEY, Texto TEXT)"));
            Ejecutar(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                        "INSERT INTO Pasos SELECT i, 'fila ' || i FROM n"),
                     {filas});
        }
        frmDataGrid v;
        v.resize(700, 400);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v, kEsperaCondicion));
        QList<int> pasos;
        connect(v.Data1, &QAbstractItemModel::rowsInserted, this, [&pasos](const QModelIndex&, int, int ultima) { pasos << ultima; });
        QVERIFY(v.FijarRecordset(Sesion.RutaBDTemporal, QStringLiteral("SELECT * FROM Pasos")));
        QCOMPARE(v.Data1->RecordCount(), filas);
        QCOMPARE(v.Data1->rowCount(), ModeloConsulta::kFilasPorPaso);
        QCOMPARE(v.Data1->index(0, 1).data().toString(), QStringLiteral("fila 1"));
        QTRY_COMPARE_WITH_TIMEOUT(v.Data1->rowCount(), filas + 1, kEsperaCondicion);
        QCOMPARE(pasos, (QList<int>{2 * ModeloConsulta::kFilasPorPaso - 1, filas}));
        QVERIFY(v.Data1->EsFilaNueva(filas));
        QCOMPARE(v.grdDataGrid->verticalHeader()->count(), filas + 1);
        QTRY_COMPARE_WITH_TIMEOUT(v.Data1->index(filas - 1, 1).data().toString(), QStringLiteral("fila %1").arg(filas), kEsperaCondicion);
        // Read again (a sort), the view starts over from the first step.
        pasos.clear();
        v.OrdenoPorEncabezado(0);
        QCOMPARE(v.Data1->rowCount(), ModeloConsulta::kFilasPorPaso);
        QTRY_COMPARE_WITH_TIMEOUT(v.Data1->rowCount(), filas + 1, kEsperaCondicion);
        QCOMPARE(pasos.size(), 2);
    }

    void mediaMillonDeFilas() {
        CarpetaPrueba carpeta;
        QSqlDatabase db = Conexion(BD::Temporal);
        Ejecutar(db, QStringLiteral("CREATE TABLE Grande (Código INTEGER PRIMARY KEY, Texto TEXT, Monto REAL)"));
        Ejecutar(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500000) "
                                    "INSERT INTO Grande SELECT i, 'fila ' || i, i / 4.0 FROM n"));
        frmDataGrid v;
        QVERIFY(v.FijarRecordset(Sesion.RutaBDTemporal, QStringLiteral("select * from Grande")));
        v.resize(700, 400);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v, kEsperaCondicion));
        QCOMPARE(v.Data1->RecordCount(), 500000);
        // A page past the first is read apart, and shows once read.
        QTRY_COMPARE_WITH_TIMEOUT(v.Data1->index(499999, 1).data().toString(), QStringLiteral("fila 500000"), kEsperaCondicion);
        // The export streams every row.
        MensajesGuionados mensajes;
        const QString ruta = v.Command1_Click();
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        int lineas = 0;
        while (!f.atEnd()) {
            f.readLine();
            ++lineas;
        }
        QCOMPARE(lineas, 500001);
    }
};

QTEST_MAIN(PruebaVisores)
#include "test_visores.moc"
