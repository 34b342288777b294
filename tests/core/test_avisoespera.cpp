// The wait notice on screen: a save from a window that meets another
// connection's lock shows the notice over the window; Cancelar ends the
// wait (nothing written), and the other connection's commit lets the save
// through and takes the notice away.
#include "core/Sesion.h"
#include "platform/controles/AvisoEsperaPantalla.h"
#include "platform/sqlite/BaseDatos.h"
#include "support/Apoyo.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

using Manejador = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// The notice's window once it is on screen, else nullptr.
QDialog* Aviso() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->text().startsWith(kTextoEsperaGuardado)) return d;
    return nullptr;
}

// Runs `hecho` on the notice once it shows, looking at every turn of the
// window's events (the save's wait turns them).
void CuandoSeMuestre(const std::function<void(QDialog*)>& hecho) {
    auto* t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, t, [t, hecho] {
        if (QDialog* d = Aviso()) {
            t->stop();
            t->deleteLater();
            hecho(d);
        }
    });
    t->start();
}

}  // namespace

class PruebaAvisoEspera : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FijarAvisoEsperaPantalla(&AvisoEsperaEnPantalla()); }
    void cleanup() { CerrarConexiones(); }

    void cancelarOEsperar_data() {
        QTest::addColumn<bool>("cancelo");
        QTest::addRow("cancelada") << true;
        QTest::addRow("esperada") << false;
    }

    void cancelarOEsperar() {
        QFETCH(bool, cancelo);
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("CREATE TABLE EsperaT (Código INTEGER PRIMARY KEY, Texto TEXT)"));
        QWidget ventana;
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        sqlite3* h = nullptr;
        QCOMPARE(sqlite3_open_v2(Sesion.RutaBDPrincipal.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        Manejador otro(h, sqlite3_close);
        QCOMPARE(sqlite3_exec(otro.get(), "BEGIN IMMEDIATE; INSERT INTO EsperaT (Texto) VALUES ('otra');", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        bool visto = false;
        CuandoSeMuestre([&](QDialog* d) {
            visto = true;
            QVERIFY(d->isModal());
            if (cancelo) {
                QPushButton* b = d->findChild<QPushButton*>();
                QVERIFY(b);
                QCOMPARE(b->text(), QStringLiteral("Cancelar"));
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                QCOMPARE(sqlite3_exec(otro.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            }
        });
        QString falla;
        try {
            QSqlDatabase db = Conexion(BD::Principal);
            Transaccion t(db);
            Ejecutar(db, QStringLiteral("INSERT INTO EsperaT (Texto) VALUES ('nuestra')"));
            t.Confirmar();
        } catch (const ErrorBD& e) {
            falla = e.Descripcion();
        }
        QVERIFY(visto);
        QVERIFY(!Aviso());
        if (cancelo) {
            QVERIFY2(falla.contains(QStringLiteral("está siendo usada por otro programa")), qPrintable(falla));
            QCOMPARE(sqlite3_exec(otro.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            QVERIFY2(falla.isEmpty(), qPrintable(falla));
        }
        otro.reset();
        QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT count(*) FROM EsperaT WHERE Texto = 'nuestra'")).toInt(),
                 cancelo ? 0 : 1);
    }
};

QTEST_MAIN(PruebaAvisoEspera)
#include "test_avisoespera.moc"
