// The binding of a window's places to a record's columns after a refused
// write, one place of each kind: a place the clerk left alone shows the
// stored value, a typed one keeps the typing, each whose stored value moved
// is marked, the one refusal text is shown, the next write gets the row as
// stored now; a record gone is told once per write and none is run.
#include "core/EnlaceRegistro.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/MarcaCambios.h"
#include "support/Apoyo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

struct FilaPrueba {
    QString nombre;
    QString nota;
    bool activo = false;
    QString zona;
    QDate fecha;
    QString sacos;
};

Comparacion::Registro RegistroDe() { return {QStringLiteral("El registro 7"), false}; }

// A window with one place of each kind bound to the row.
struct Ventana {
    QWidget w;
    QLineEdit nombre{&w};
    QPlainTextEdit nota{&w};
    QCheckBox activo{&w};
    QComboBox zona{&w};
    QDateEdit fecha{&w};
    Grilla grilla{&w};
    EnlaceRegistro<FilaPrueba> enlace{&w};
    Ventana() {
        zona.addItems({QStringLiteral("NORTE"), QStringLiteral("SUR")});
        grilla.SetCols(2);
        grilla.SetRows(2);
        enlace.Enlazo(&nombre, [](const FilaPrueba& f) { return f.nombre; });
        enlace.Enlazo(&nota, [](const FilaPrueba& f) { return f.nota; });
        enlace.Enlazo(&activo, [](const FilaPrueba& f) { return f.activo ? QStringLiteral("1") : QStringLiteral("0"); });
        enlace.Enlazo(&zona, [](const FilaPrueba& f) { return f.zona; });
        enlace.Enlazo(&fecha, [](const FilaPrueba& f) { return f.fecha.toString(Qt::ISODate); });
        enlace.Enlazo(EnlaceCajas::Celda(&grilla, 1, 1), [](const FilaPrueba& f) { return f.sacos; });
    }
};

const FilaPrueba kLeida{QStringLiteral("ANA"), QStringLiteral("NOTA"), false, QStringLiteral("NORTE"), QDate(2024, 3, 1), QStringLiteral("10")};

}  // namespace

class PruebaEnlaceRegistro : public QObject {
    Q_OBJECT
private slots:
    // Each place (its binding's index): typed by the clerk or not, moved by
    // the other station or not.
    void rechazo_data() {
        QTest::addColumn<int>("lugar");
        QTest::addColumn<bool>("tecleado");
        QTest::addColumn<bool>("movido");
        for (int lugar = 0; lugar < 6; ++lugar)
            for (const bool tecleado : {false, true})
                for (const bool movido : {false, true})
                    QTest::addRow("lugar %d, %s, %s", lugar, tecleado ? "tecleado" : "sin teclear", movido ? "movido" : "quieto")
                        << lugar << tecleado << movido;
    }
    void rechazo() {
        QFETCH(int, lugar);
        QFETCH(bool, tecleado);
        QFETCH(bool, movido);
        MensajesGuionados m;
        Ventana v;
        v.enlace.Leo(kLeida);
        QVERIFY(!v.enlace.Cambiada(lugar));
        // What the clerk types into the place, and what the other station stores.
        const auto escribo = [&](FilaPrueba& f) {
            switch (lugar) {
            case 0: f.nombre = QStringLiteral("ANA B"); break;
            case 1: f.nota = QStringLiteral("OTRA NOTA"); break;
            case 2: f.activo = true; break;
            case 3: f.zona = QStringLiteral("SUR"); break;
            case 4: f.fecha = QDate(2024, 3, 9); break;
            default: f.sacos = QStringLiteral("12"); break;
            }
        };
        if (tecleado) {
            switch (lugar) {
            case 0: v.nombre.setText(QStringLiteral("TECLEADO")); break;
            case 1: v.nota.setPlainText(QStringLiteral("TECLEADO")); break;
            case 2: v.activo.setChecked(true); break;
            case 3: v.zona.setCurrentIndex(1); break;
            case 4: v.fecha.setDate(QDate(2024, 3, 5)); break;
            default: v.grilla.SetTextMatrix(1, 1, QStringLiteral("15")); break;
            }
            QVERIFY(v.enlace.Cambiada(lugar));
        }
        const auto mostrado = [&]() -> QString {
            switch (lugar) {
            case 0: return v.nombre.text();
            case 1: return v.nota.toPlainText();
            case 2: return v.activo.isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            case 3: return v.zona.currentText();
            case 4: return v.fecha.date().toString(Qt::ISODate);
            default: return v.grilla.TextMatrix(1, 1);
            }
        };
        const QString tecleo = mostrado();
        const qint64 color = v.grilla.CellBackColor(1, 1);
        // The row as the other station left it: this place moved or not.
        FilaPrueba ahora = kLeida;
        if (movido) escribo(ahora);
        // A second column moved elsewhere, so that the write is refused in every row.
        const QStringList cambios{QStringLiteral("su otra columna")};
        FilaPrueba comparada;
        const auto r = v.enlace.Guardo([&](const FilaPrueba& leida) {
            comparada = leida;
            throw Comparacion::RegistroModificado(RegistroDe(), cambios, ahora);
        });
        QCOMPARE(r, EnlaceCajas::Rechazado);
        QCOMPARE(comparada.nombre, kLeida.nombre);
        QCOMPARE(m.mensajes, QStringList{Comparacion::TextoRechazo(RegistroDe(), cambios) + QChar(13) + Comparacion::kOfrezco});
        // The place: the typing kept, else the stored value; marked when the stored value moved.
        const QString guardado = [&] {
            FilaPrueba f = kLeida;
            if (movido) escribo(f);
            return lugar == 2 ? (f.activo ? QStringLiteral("1") : QStringLiteral("0"))
                   : lugar == 4 ? f.fecha.toString(Qt::ISODate)
                   : lugar == 0 ? f.nombre
                   : lugar == 1 ? f.nota
                   : lugar == 3 ? f.zona
                                : f.sacos;
        }();
        QCOMPARE(mostrado(), tecleado ? tecleo : guardado);
        QCOMPARE(v.enlace.Marcada(lugar), movido);
        const QVector<QWidget*> cajas{&v.nombre, &v.nota, &v.activo, &v.zona, &v.fecha};
        if (lugar == 5)
            QCOMPARE(v.grilla.CellBackColor(1, 1) != color, movido);
        else
            QCOMPARE(MarcadaCambioAjeno(cajas[lugar]), movido);
        for (int i = 0; i < cajas.size(); ++i)
            if (i != lugar) QVERIFY(!MarcadaCambioAjeno(cajas[i]));
        // The clerk's typing still counts as changed against the stored row.
        QCOMPARE(v.enlace.Cambiada(lugar), tecleado && tecleo != guardado);
        // The next write compares with the row as stored now; a write that
        // goes through takes every mark away.
        m.Limpiar();
        QCOMPARE(v.enlace.Guardo([&](const FilaPrueba& leida) { comparada = leida; }), EnlaceCajas::Guardado);
        QCOMPARE(comparada.sacos, ahora.sacos);
        QCOMPARE(comparada.zona, ahora.zona);
        QCOMPARE(m.mensajes, QStringList());
        QVERIFY(!v.enlace.Marcada(lugar));
        QCOMPARE(v.grilla.CellBackColor(1, 1), color);
    }

    // A refusal without the row re-reads it; a record gone is told, offered
    // to close, and no write runs while the window holds no row.
    void eliminado() {
        MensajesGuionados m;
        Ventana v;
        v.w.show();
        v.enlace.Leo(kLeida);
        v.nombre.setText(QStringLiteral("TECLEADO"));
        int escrituras = 0;
        m.Responder({vbNo});
        QCOMPARE(v.enlace.Guardo([&](const FilaPrueba&) {
            ++escrituras;
            Comparacion::RefusoEliminado(RegistroDe());
        }),
                 EnlaceCajas::Eliminado);
        QCOMPARE(m.preguntas, QStringList{Comparacion::TextoRechazo(RegistroDe(), {}) + QChar(13) + EnlaceCajas::kOfrezcoCerrar});
        QVERIFY(!v.enlace.HayFila());
        m.Responder({vbYes});
        QCOMPARE(v.enlace.Guardo([&](const FilaPrueba&) { ++escrituras; }), EnlaceCajas::Eliminado);
        QCOMPARE(escrituras, 1);
        QCOMPARE(m.preguntas.size(), 2);
        QTRY_VERIFY(!v.w.isVisible());
    }

    void releo() {
        MensajesGuionados m;
        Ventana v;
        v.enlace.Leo(kLeida);
        FilaPrueba ahora = kLeida;
        ahora.zona = QStringLiteral("SUR");
        v.enlace.Releo([&]() -> std::optional<FilaPrueba> { return ahora; });
        QCOMPARE(v.enlace.Guardo([](const FilaPrueba&) { throw Comparacion::RegistroModificado(RegistroDe(), {QStringLiteral("su zona")}); }),
                 EnlaceCajas::Rechazado);
        QCOMPARE(v.zona.currentText(), QStringLiteral("SUR"));
        QCOMPARE(v.enlace.Leida().zona, QStringLiteral("SUR"));
        QVERIFY(MarcadaCambioAjeno(&v.zona));
        // Bindings dropped take their marks with them.
        v.enlace.Desenlazo();
        QCOMPARE(v.enlace.Enlaces(), 0);
        QVERIFY(!MarcadaCambioAjeno(&v.zona));
    }
};

QTEST_MAIN(PruebaEnlaceRegistro)
#include "test_enlace_registro.moc"
