#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/numeros/Numeros.h"
#include "support/Apoyo.h"
#include "support/RomanaSimulada.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

const QString kCR(QChar(13));

// The scale fields of the module settings row; an empty text is stored as NULL.
void FijoRomana(const QString& metodo, const QString& puerto = QStringLiteral("1"),
                const QString& baudios = QStringLiteral("9600")) {
    const auto valor = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t.toLongLong()); };
    Ejecutar(Conexion(BD::Modulo),
             QStringLiteral("UPDATE \"ConfiguraciónMódulo\" SET Puerto=?, Metodo=?, Baudios=?, Paridad=?, BitDatos=?, "
                            "BitParada=?"),
             {valor(puerto), valor(metodo), valor(baudios), QStringLiteral("N"), 8, 1});
}

// A dialog as a caller prepares it, shown and activated.
std::unique_ptr<frmTomaPesoRomana> Dialogo(int caso, double anterior = 0, double pedido = 0) {
    auto d = std::make_unique<frmTomaPesoRomana>();
    d->ElPeso = 0;
    d->ElCaso = caso;
    d->Listo = false;
    d->PesoAnterior = anterior;
    d->PesoPedido = pedido;
    d->show();
    d->Activar();
    return d;
}

// Counts the paint events of a widget that come while durante() holds.
class CuentaPintadas : public QObject {
public:
    CuentaPintadas(QWidget* w, std::function<bool()> durante) : durante_(std::move(durante)) { w->installEventFilter(this); }
    int cuenta = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && durante_()) ++cuenta;
        return false;
    }

private:
    std::function<bool()> durante_;
};

}  // namespace

class PruebaTomaPesoRomana : public QObject {
    Q_OBJECT
    std::unique_ptr<CarpetaPrueba> carpeta;

private slots:
    void init() {
        carpeta = std::make_unique<CarpetaPrueba>();
        FijoRomana(QStringLiteral("1"));
    }
    void cleanup() { carpeta.reset(); }

    void controles() {
        auto d = Dialogo(1);
        QCOMPARE(d->windowTitle(), QStringLiteral("Tomando Peso Romana"));
        QCOMPARE(d->Command1->toolTip(), QStringLiteral("Tomar peso de romana"));
        QVERIFY(d->Aceptar->isDefault());
        // It opens on the reading button: Enter or Space reads the scale.
        QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->Command1));
        QCOMPARE(d->Peso->font().pointSize(), 36);
        QVERIFY(d->Peso->alignment() & Qt::AlignRight);
        for (const char* nombre : {"Peso", "Command1", "Aceptar", "Command2"})
            QVERIFY2(d->findChild<QWidget*>(QLatin1String(nombre)), nombre);
    }

    void tecleo_data() {
        QTest::addColumn<bool>("derecho");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("mensajes");
        QTest::newRow("sin derecho: dígitos") << false << "125" << "" << 0;
        QTest::newRow("sin derecho: punto") << false << "12.5" << "" << 0;
        QTest::newRow("sin derecho: letra") << false << "1a" << "" << 1;
        QTest::newRow("con derecho: dígitos") << true << "15230" << "15230" << 0;
        // An open box keeps every key as typed; Aceptar judges the whole text.
        QTest::newRow("con derecho: punto queda") << true << "12.5" << "12.5" << 0;
        QTest::newRow("con derecho: coma") << true << "12,5" << "12,5" << 0;
        QTest::newRow("con derecho: letra y blanco") << true << "1a2 3" << "1a2 3" << 0;
        QTest::newRow("con derecho: signo") << true << "-5" << "-5" << 0;
    }
    void tecleo() {
        QFETCH(bool, derecho);
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(int, mensajes);
        MensajesGuionados msg;
        Sesion.PuedePesarManual = derecho;
        auto d = Dialogo(1);
        QTest::keyClicks(d->Peso, teclas);
        QCOMPARE(d->Peso->text(), texto);
        QCOMPARE(msg.mensajes.size(), mensajes);
        for (const QString& m : msg.mensajes) QCOMPARE(m, QStringLiteral("Inserte solo números en esta casilla."));
        if (derecho && !texto.isEmpty()) {
            QTest::keyClick(d->Peso, Qt::Key_Backspace);
            QCOMPARE(d->Peso->text(), texto.chopped(1));
        }
    }

    void derechoSeLeeAlActivar() {
        // The lock follows the right as it is at the first activation.
        Sesion.PuedePesarManual = false;
        auto d = std::make_unique<frmTomaPesoRomana>();
        Sesion.PuedePesarManual = true;
        d->show();
        d->Activar();
        QVERIFY(!d->Peso->isReadOnly());
        Sesion.PuedePesarManual = false;
        d->hide();
        d->show();
        QVERIFY(!d->Peso->isReadOnly());
    }

    void enterYEscape() {
        Sesion.PuedePesarManual = true;
        auto d = Dialogo(1);
        QTest::keyClicks(d->Peso, QStringLiteral("15230"));
        QTest::keyClick(d->Peso, Qt::Key_Return);
        QVERIFY(!d->isVisible());
        QVERIFY(d->Listo);
        QCOMPARE(d->ElPeso, 15230.0);

        auto e = Dialogo(1);
        e->Listo = true;  // Esc is the cancel button: Listo goes back to False
        QTest::keyClick(e->Peso, Qt::Key_Escape);
        QVERIFY(!e->isVisible());
        QVERIFY(!e->Listo);
    }

    void aceptarSinPeso_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("vacío") << "" << "0" << "";
        QTest::newRow("cero") << "0" << "0" << "";
        QTest::newRow("cero con coma") << "0,0" << "0,0" << "";
        const QString noNumero = QStringLiteral("\"Peso\" no es un número válido. Escríbalo así: 1.234.567,891.");
        QTest::newRow("dos tramas") << "12,512,5" << "12,512,5" << noNumero;
        QTest::newRow("texto crudo") << "012345 kg" + kCR << "012345 kg" + kCR << noNumero;
        QTest::newRow("pegado") << "1.500 kg" << "1.500 kg" << noNumero;
    }
    void aceptarSinPeso() {
        QFETCH(QString, texto);
        QFETCH(QString, queda);
        QFETCH(QString, mensaje);
        MensajesGuionados msg;
        auto d = Dialogo(1);
        d->Peso->setText(texto);
        d->Aceptar->click();
        QVERIFY(d->isVisible());
        QVERIFY(!d->Listo);
        QCOMPARE(d->Peso->text(), queda);
        QCOMPARE(msg.mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    }

    // What the clerk types or pastes, or what is left in the box, is taken
    // as exactly that weight, or refused whole with a message that names the
    // box: the dialog stays open, Listo false, ElPeso untouched and the box
    // as it was written. A zero is no weight: the dialog stays open silently.
    void pesoEscrito_data() {
        QTest::addColumn<QString>("modo");     // "teclas", "pegado" (Ctrl+V) or "caja" (the text already there)
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("peso");      // the weight taken; 0 when none
        QTest::addColumn<QString>("motivo");   // part of the refusal; empty when no message
        const QString formato = QStringLiteral("no es un número válido");
        const QString limite = QStringLiteral("no puede ser mayor que 9.999.999,999");
        const QString signo = QStringLiteral("no admite valores negativos");
        QTest::newRow("teclas 12,5") << "teclas" << "12,5" << 12.5 << "";
        QTest::newRow("teclas 1.234,5") << "teclas" << "1.234,5" << 1234.5 << "";
        QTest::newRow("teclas 1234.5") << "teclas" << "1234.5" << 0.0 << formato;
        QTest::newRow("teclas 1e5") << "teclas" << "1e5" << 0.0 << formato;
        QTest::newRow("teclas -3") << "teclas" << "-3" << 0.0 << signo;
        QTest::newRow("teclas 0") << "teclas" << "0" << 0.0 << "";
        QTest::newRow("teclas 99999999999") << "teclas" << "99999999999" << 0.0 << limite;
        QTest::newRow("teclas 12a") << "teclas" << "12a" << 0.0 << formato;
        QTest::newRow("teclas 1.234") << "teclas" << "1.234" << 1234.0 << "";
        QTest::newRow("teclas 15230,1234") << "teclas" << "15230,1234" << 0.0 << QStringLiteral("admite a lo sumo 3 decimales");
        QTest::newRow("teclas 9.999.999,999") << "teclas" << "9.999.999,999" << 9999999.999 << "";
        QTest::newRow("teclas 10.000.000") << "teclas" << "10.000.000" << 0.0 << limite;
        QTest::newRow("pegado 12,5 kg") << "pegado" << "12,5 kg" << 0.0 << formato;
        QTest::newRow("pegado 15230") << "pegado" << "15230" << 15230.0 << "";
        QTest::newRow("pegado 12,5") << "pegado" << "12,5" << 12.5 << "";
        QTest::newRow("pegado 1234.5") << "pegado" << "1234.5" << 0.0 << formato;
        QTest::newRow("pegado -3") << "pegado" << "-3" << 0.0 << signo;
        QTest::newRow("pegado +7") << "pegado" << "+7" << 0.0 << formato;
        QTest::newRow("caja blancos alrededor") << "caja" << "  15230 " << 15230.0 << "";
        QTest::newRow("caja retorno") << "caja" << "012345" + kCR << 0.0 << formato;
        QTest::newRow("caja coma al principio") << "caja" << ",5" << 0.0 << formato;
        QTest::newRow("caja coma al final") << "caja" << "12," << 0.0 << formato;
        QTest::newRow("caja blanco en medio") << "caja" << "12 345" << 0.0 << formato;
        QTest::newRow("caja letras") << "caja" << "abc" << 0.0 << formato;
        QTest::newRow("caja solo signo") << "caja" << "-" << 0.0 << signo;
        QTest::newRow("caja solo coma") << "caja" << "," << 0.0 << formato;
        QTest::newRow("caja blancos") << "caja" << "   " << 0.0 << QStringLiteral("Indique un valor");
        QTest::newRow("caja cero con coma") << "caja" << "0,000" << 0.0 << "";
    }
    void pesoEscrito() {
        QFETCH(QString, modo);
        QFETCH(QString, texto);
        QFETCH(double, peso);
        QFETCH(QString, motivo);
        MensajesGuionados msg;
        Sesion.PuedePesarManual = true;
        auto d = Dialogo(4);
        if (modo == QLatin1String("teclas")) {
            QTest::keyClicks(d->Peso, texto);
        } else if (modo == QLatin1String("pegado")) {
            QGuiApplication::clipboard()->setText(texto);
            QTest::keyClick(d->Peso, Qt::Key_V, Qt::ControlModifier);
        } else {
            d->Peso->setText(texto);
        }
        QVERIFY2(msg.mensajes.isEmpty(), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(d->Peso->text(), texto);
        if (modo == QLatin1String("caja")) d->Aceptar->click();
        else QTest::keyClick(d->Peso, Qt::Key_Return);
        if (peso != 0) {
            QVERIFY2(msg.mensajes.isEmpty(), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
            QVERIFY(d->Listo);
            QVERIFY(!d->isVisible());
            QCOMPARE(d->ElPeso, peso);
            return;
        }
        QVERIFY(!d->Listo);
        QVERIFY(d->isVisible());
        QCOMPARE(d->ElPeso, 0.0);
        QCOMPARE(d->Peso->text(), texto);
        if (motivo.isEmpty()) {
            QVERIFY2(msg.mensajes.isEmpty(), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
            return;
        }
        QCOMPARE(msg.mensajes.size(), 1);
        QVERIFY2(msg.mensajes[0].contains(QStringLiteral("\"Peso\"")) && msg.mensajes[0].contains(motivo),
                 qPrintable(msg.mensajes[0]));
    }

    // A locked box takes no paste either, and says nothing about it.
    void pegadoSinDerecho() {
        MensajesGuionados msg;
        Sesion.PuedePesarManual = false;
        auto d = Dialogo(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("15230"));
        QTest::keyClick(d->Peso, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d->Peso->text(), QString());
        QVERIFY(msg.mensajes.isEmpty());
    }

    void aceptarPorCaso() {
        MensajesGuionados msg;
        // Case 2 below the earlier weight: message, Listo False, still open.
        auto d = Dialogo(2, 15230, 500);
        d->Listo = true;
        d->Peso->setText(QStringLiteral("15000"));
        d->Aceptar->click();
        QCOMPARE(msg.mensajes, QStringList{QStringLiteral("El peso tomado es menor al anterior ( 15230). Por favor verifique.")});
        QVERIFY(!d->Listo);
        QVERIFY(d->isVisible());
        QCOMPARE(d->ElPeso, 15000.0);

        // One kilogram below the order: No keeps it open, Yes takes the weight.
        msg.Limpiar();
        d->Peso->setText(QStringLiteral("15729"));
        msg.Responder({vbNo, vbYes});
        d->Aceptar->click();
        const QString pregunta = QStringLiteral("El peso de la carga de  499 Kg es menor al Pedido ( 500 Kg).") + kCR +
                                 QStringLiteral("¿Desea continuar crear el ticket?");
        QCOMPARE(msg.preguntas, QStringList{pregunta});
        QCOMPARE(msg.titulosPreguntas, QStringList{QStringLiteral("Atención...")});
        QVERIFY(d->isVisible());
        QVERIFY(!d->Listo);
        d->Aceptar->click();
        QCOMPARE(msg.preguntas.size(), 2);
        QVERIFY(!d->isVisible());
        QVERIFY(d->Listo);
        QCOMPARE(d->ElPeso, 15729.0);

        // Exactly the order: no question.
        msg.Limpiar();
        auto e = Dialogo(2, 15230, 500);
        e->Peso->setText(QStringLiteral("15730"));
        e->Aceptar->click();
        QVERIFY(msg.preguntas.isEmpty());
        QVERIFY(e->Listo);

        // Case 6: 31 kg below refused with its message, 30 kg below taken.
        auto f = Dialogo(6, 0, 1000);
        f->Peso->setText(QStringLiteral("969"));
        f->Aceptar->click();
        QCOMPARE(msg.mensajes,
                 QStringList{QStringLiteral("El peso tomado es menor al que deben tener los sacos ( 1000). Por favor verifique.")});
        QCOMPARE(msg.titulos, QStringList{QStringLiteral("Halvenda")});
        QVERIFY(f->isVisible());
        f->Peso->setText(QStringLiteral("970"));
        f->Aceptar->click();
        QVERIFY(f->Listo);
        QVERIFY(!f->isVisible());

        // A negative weight is refused in every case (no scale sends one and
        // no caller stores one), naming the box.
        msg.Limpiar();
        auto g = Dialogo(4);
        g->Peso->setText(QStringLiteral("-20"));
        g->Aceptar->click();
        QCOMPARE(msg.mensajes, QStringList{QStringLiteral("\"Peso\" no admite valores negativos.")});
        QVERIFY(!g->Listo);
        QVERIFY(g->isVisible());
        QCOMPARE(g->ElPeso, 0.0);

        // An unknown case closes and leaves Listo as the caller set it.
        auto h = Dialogo(9);
        h->Peso->setText(QStringLiteral("100"));
        h->Aceptar->click();
        QVERIFY(!h->isVisible());
        QVERIFY(!h->Listo);
    }

    void cancelar() {
        auto d = Dialogo(1);
        d->Listo = true;
        d->Command2->click();
        QVERIFY(!d->isVisible());
        QVERIFY(!d->Listo);
        // By the window frame, Listo stays as the caller set it.
        auto e = Dialogo(1);
        e->close();
        QVERIFY(!e->isVisible());
        QVERIFY(!e->Listo);
    }

    void metodoNoConfigurado() {
        MensajesGuionados msg;
        FijoRomana(QString());
        auto d = Dialogo(1);
        d->Command1->click();
        QCOMPARE(msg.mensajes, QStringList{QStringLiteral("Por favor seleccione un Método en la configuración")});
        QCOMPARE(msg.titulos, QStringList{QStringLiteral("Halvenda")});
        msg.Limpiar();
        FijoRomana(QStringLiteral("7"));
        auto e = Dialogo(1);
        e->Command1->click();
        QVERIFY(msg.mensajes.isEmpty());
        QVERIFY(!e->Comm1.Abierto());
    }

    void sinConfiguracion() {
        MensajesGuionados msg;
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM \"ConfiguraciónMódulo\""));
        Sesion.PuedePesarManual = true;
        auto d = Dialogo(3);
        d->Command1->click();
        QCOMPARE(msg.mensajes.size(), 1);
        QVERIFY(msg.mensajes[0].startsWith(QStringLiteral("No se pudo leer la configuración de la pesa.")));
        // The weight can still be typed by a user with the right.
        QTest::keyClicks(d->Peso, QStringLiteral("8000"));
        d->Aceptar->click();
        QVERIFY(d->Listo);
        QCOMPARE(d->ElPeso, 8000.0);
    }

    // Readings from the simulated scale.

    void lecturas_data() {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<double>("aceptado");
        QTest::addColumn<QByteArray>("recibido");
        // Method 1 repeats its request (ENQ, DC1) until two replies a second apart agree.
        QTest::newRow("1") << 1 << "12345" << "^12345$" << 12345.0 << QByteArray("\x05\x11");
        QTest::newRow("2") << 2 << "15230" << "^15230$" << 15230.0 << QByteArray();
        QTest::newRow("3") << 3 << "012345" << "^12345$" << 12345.0 << QByteArray();
    }
    void lecturas() {
        REQUIERE_SOCAT();
        QFETCH(int, metodo);
        QFETCH(QString, peso);
        QFETCH(QString, patron);
        QFETCH(double, aceptado);
        QFETCH(QByteArray, recibido);
        MensajesGuionados msg;
        RomanaSimulada romana(metodo, peso);
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        FijoRomana(QString::number(metodo));
        // The reading runs on a clock that moves only as it looks at the
        // line and finds nothing: a stall of the machine is no pause of the
        // scale. The clock and the port outlive the dialog.
        RelojDePrueba reloj;
        PuertoDemorado puerto({}, &reloj);
        auto d = Dialogo(5);
        d->PuertoLectura = &puerto;
        d->Peso->setText(QStringLiteral("viejo"));
        // The reading asked for from the keyboard: Space on its button.
        d->Command1->setFocus();
        QTest::keyClick(d->Command1, Qt::Key_Space);
        QVERIFY2(msg.mensajes.isEmpty(), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
        QVERIFY2(QRegularExpression(patron).match(d->Peso->text()).hasMatch(), qPrintable(d->Peso->text()));
        QVERIFY(!puerto.Abierto());
        // What the reading wrote last may still be on its way: whole requests.
        const QByteArray llego = romana.Recibido(2 * recibido.size(), recibido.right(1));
        if (recibido.isEmpty()) QCOMPARE(llego, recibido);
        else QVERIFY2(llego.size() > recibido.size() && llego == recibido.repeated(llego.size() / recibido.size()),
                      llego.toHex().constData());
        // After the reading the focus is on Aceptar: Enter takes the weight.
        QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->Aceptar));
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        QVERIFY(d->Listo);
        QCOMPARE(d->ElPeso, aceptado);
    }

    // What a continuous-output scale sends while the reads run ("|": the
    // rest 1,1 s later): the box shows one whole frame's weight, which is
    // taken, or the refusal is shown and the box keeps what it held, which
    // is no weight. Frames that came together, with silence after them,
    // are no steady weight.
    void metodo2Tramas_data() {
        QTest::addColumn<QByteArray>("tramas");
        QTest::addColumn<QString>("peso");    // empty: refused
        QTest::addColumn<QString>("motivo");
        QTest::newRow("dos tramas iguales") << QByteArray("\r\n  15230 kg\r\n|  15230 kg\r\n") << "15230" << "";
        QTest::newRow("con decimales") << QByteArray("\r\n  15230.5 kg\r\n|  15230.5 kg\r\n") << "15230,5" << "";
        QTest::newRow("trama partida al principio")
            << QByteArray("30 kg\r\n  15230 kg\r\n|  15230 kg\r\n") << "15230" << "";
        QTest::newRow("se asienta") << QByteArray("\r\n  15990 kg\r\n  15230 kg\r\n|  15230 kg\r\n") << "15230" << "";
        QTest::newRow("dos tramas juntas y silencio")
            << QByteArray("\r\n  15230 kg\r\n  15230 kg\r\n") << "" << "durante menos de un segundo";
        QTest::newRow("una sola trama") << QByteArray("\r\n  15230 kg\r\n") << "" << "un solo peso completo";
        QTest::newRow("comienzo no visto") << QByteArray("  15230 kg\r\n") << "" << "La pesa no envió una trama completa";
        QTest::newRow("variando") << QByteArray("\r\n  15230 kg\r\n  15330 kg\r\n") << "" << "El peso está variando";
        QTest::newRow("estado") << QByteArray("\r\nERR 07\r\n") << "" << "no es un peso";
        QTest::newRow("signo") << QByteArray("\r\n  -15230 kg\r\n") << "" << "con signo";
    }
    void metodo2Tramas() {
        REQUIERE_SOCAT();
        QFETCH(QByteArray, tramas);
        QFETCH(QString, peso);
        QFETCH(QString, motivo);
        MensajesGuionados msg;
        RomanaSimulada par(0);
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        ExtremoCrudo romana(par.Simulador());
        QVERIFY(romana.Abierto());
        const Testigo linea(par.Programa());
        FijoRomana(QStringLiteral("2"));
        // The frames are given through the port the dialog reads, by the
        // reading's own moments: the first chunk at the first read, each
        // next one once the reading has looked at the line for 1,1 s since
        // the read that brought the previous chunk. The reading runs on a
        // clock the test drives: it stands still while a chunk comes and
        // moves by a read's whole wait at every look that finds nothing, so
        // a stall of the machine is no pause of the scale and the same
        // chunks always give the same verdict. Each chunk has reached the
        // program's end of the line before the read it is sent at looks, so
        // that read brings it. The clock and the port outlive the dialog.
        bool llego = true;
        RelojDePrueba reloj;
        PuertoDemorado puerto({}, &reloj);
        auto d = Dialogo(3);
        d->PuertoLectura = &puerto;
        const QList<QByteArray> partes = tramas.split('|');
        qsizetype enviadas = 0;
        qint64 trajoUs = -1;  // the end of the read that brought the last bytes sent
        puerto.alLeer = [&] {
            if (enviadas > 0 && trajoUs < 0) trajoUs = puerto.DespuesUltimaLecturaUs();
            if (enviadas == partes.size()) return;
            if (enviadas > 0 && puerto.AntesUltimaLecturaUs() - trajoUs < 1'100'000) return;
            const QByteArray& parte = partes[enviadas++];
            llego = romana.Escribir(parte) && linea.Esperar(int(parte.size())) && llego;
            trajoUs = -1;
        };
        d->Command1->click();
        QCOMPARE(enviadas, partes.size());
        QVERIFY(llego);
        if (!peso.isEmpty()) {
            QVERIFY2(msg.mensajes.isEmpty(), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
            QCOMPARE(d->Peso->text(), peso);
            d->Aceptar->click();
            QVERIFY(d->Listo);
            QCOMPARE(d->ElPeso, LeoNumero(peso));
            return;
        }
        QCOMPARE(msg.mensajes.size(), 1);
        QVERIFY2(msg.mensajes[0].startsWith(QStringLiteral("Error conectando con pesa: ") + kCR) &&
                     msg.mensajes[0].contains(motivo) &&
                     msg.mensajes[0].endsWith(kCR + QStringLiteral("5")),
                 qPrintable(msg.mensajes[0]));
        QCOMPARE(d->Peso->text(), QString());
        d->Aceptar->click();
        QVERIFY(d->isVisible());
        QVERIFY(!d->Listo);
        // A weight typed over it by a user with the right is taken.
        Sesion.PuedePesarManual = true;
        d->Peso->setText(QStringLiteral("15230"));
        d->Aceptar->click();
        QVERIFY(d->Listo);
        QCOMPARE(d->ElPeso, 15230.0);
    }

    void dispositivoAusente() {
        MensajesGuionados msg;
        QTemporaryDir dir;
        qputenv("HALVENDA_PUERTO", dir.filePath(QStringLiteral("no-existe")).toLocal8Bit());
        for (const QString& metodo : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            msg.Limpiar();
            FijoRomana(metodo);
            auto d = Dialogo(1);
            d->Peso->setText(QStringLiteral("777"));
            d->Command1->click();
            QCOMPARE(msg.mensajes.size(), 1);
            const QString m = msg.mensajes[0];
            QVERIFY2(m.startsWith(QStringLiteral("Error conectando con pesa: ") + kCR) && m.endsWith(kCR + QStringLiteral("3")),
                     qPrintable(m));
            QVERIFY2(m.contains(dir.filePath(QStringLiteral("no-existe"))), qPrintable(m));
            // Method 3 empties the box before opening; the others keep it.
            QCOMPARE(d->Peso->text(), metodo == QLatin1String("3") ? QString() : QStringLiteral("777"));
        }
        qunsetenv("HALVENDA_PUERTO");
    }

    void ajustesNoValidos() {
        MensajesGuionados msg;
        FijoRomana(QStringLiteral("1"), QStringLiteral("1"), QString());
        auto d = Dialogo(1);
        d->Command1->click();
        QCOMPARE(msg.mensajes.size(), 1);
        QVERIFY2(msg.mensajes[0].endsWith(kCR + QStringLiteral("2")), qPrintable(msg.mensajes[0]));
    }

    void puertoSeCierraConElDialogo() {
        REQUIERE_SOCAT();
        MensajesGuionados msg;
        // The scale answers with a status in place of the weight: the reading
        // fails at step "5" and leaves the port open.
        RomanaSimulada par(1, QStringLiteral("15230"), 100, {QStringLiteral("--estado"), QStringLiteral("kg ERR kg")});
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        FijoRomana(QStringLiteral("1"));
        const auto dejaAbierto = [] {
            auto d = Dialogo(1);
            d->Command1->click();
            return d;
        };
        {
            auto d = dejaAbierto();
            QCOMPARE(msg.mensajes.size(), 1);
            QVERIFY2(msg.mensajes[0].startsWith(QStringLiteral("Error conectando con pesa: ") + kCR), qPrintable(msg.mensajes[0]));
            QVERIFY2(msg.mensajes[0].endsWith(kCR + QStringLiteral("5")), qPrintable(msg.mensajes[0]));
            QVERIFY(d->Comm1.Abierto());
            d->close();  // by the window frame
            QVERIFY(!d->Comm1.Abierto());
        }
        {
            auto d = dejaAbierto();
            QVERIFY(d->Comm1.Abierto());
            d->Command2->click();
            QVERIFY(!d->Comm1.Abierto());
        }
        {
            auto d = dejaAbierto();
            QVERIFY(d->Comm1.Abierto());
            Sesion.PuedePesarManual = true;
            d->Activar();
            d->Peso->setText(QStringLiteral("100"));
            d->Aceptar->click();
            QVERIFY(!d->Comm1.Abierto());
        }
        { auto d = dejaAbierto(); }  // destroyed open
        // A new dialog opens the same port and reads.
        QVERIFY2(par.Arrancar(1, QStringLiteral("4200")), qPrintable(par.Error()));
        msg.Limpiar();
        // Read on a clock that moves only as the reading looks at the line.
        RelojDePrueba reloj;
        PuertoDemorado puerto({}, &reloj);
        auto d = Dialogo(1);
        d->PuertoLectura = &puerto;
        d->Command1->click();
        QVERIFY2(msg.mensajes.isEmpty(), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(d->Peso->text(), QStringLiteral("4200"));
        QVERIFY(!puerto.Abierto());
    }

    // While a reading waits on a silent scale the window paints, Aceptar and
    // the reading button do nothing, and the clerk stops it (Salir, Esc or
    // the window frame): the box gets back what it held, no message, the
    // dialog stays open without a weight and the port is closed.
    void pintaYSeDetiene_data() {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<QString>("como");
        QTest::newRow("1 Salir") << 1 << "Salir";
        QTest::newRow("2 Esc") << 2 << "Esc";
        QTest::newRow("3 marco") << 3 << "marco";
    }
    void pintaYSeDetiene() {
        REQUIERE_SOCAT();
        QFETCH(int, metodo);
        QFETCH(QString, como);
        MensajesGuionados msg;
        RomanaSimulada par(0);  // nothing ever comes: only the stop ends the reading early
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        FijoRomana(QString::number(metodo));
        Sesion.PuedePesarManual = true;
        // The reading runs on a clock that moves only as it looks at the
        // line: its bound comes after as many reads however slowly the
        // window paints, so the clerk always acts inside it.
        RelojDePrueba reloj;
        PuertoDemorado puerto({}, &reloj);
        auto d = Dialogo(1);
        d->PuertoLectura = &puerto;
        d->Peso->setText(QStringLiteral("777"));
        CuentaPintadas pintadas(d->Peso, [&d] { return d->Leyendo(); });
        bool probado = false;
        int lecturasAlDetener = -1;
        // At every turn of the event loop while the reading runs, the box is
        // asked to paint; once it has painted and the reading has read the
        // line a few times, the clerk acts, still inside the reading.
        QTimer turno;
        turno.setInterval(0);
        connect(&turno, &QTimer::timeout, d.get(), [&] {
            if (!d->Leyendo() || probado) return;
            if (pintadas.cuenta == 0 || puerto.LecturasHechas() < 3) {
                d->Peso->update();
                return;
            }
            probado = true;
            lecturasAlDetener = puerto.LecturasHechas();
            d->Aceptar->click();
            d->Command1->click();
            QTest::keyClicks(d->Peso, QStringLiteral("5"));
            QVERIFY(d->Leyendo());
            if (como == QLatin1String("Salir")) d->Command2->click();
            else if (como == QLatin1String("Esc")) QTest::keyClick(d->Peso, Qt::Key_Escape);
            else d->close();
        });
        turno.start();
        d->Command1->click();
        turno.stop();
        QVERIFY(probado);
        QVERIFY2(pintadas.cuenta > 0, "the window did not paint during the reading");
        // The stop ended the reading at its next turn, by the reading's own
        // count: not one read of the port after it, however busy the machine.
        QCOMPARE(puerto.LecturasHechas(), lecturasAlDetener);
        QVERIFY(!d->Leyendo());
        QVERIFY2(msg.mensajes.isEmpty(), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(d->Peso->text(), QStringLiteral("777"));
        QVERIFY(!d->Peso->isReadOnly());
        QVERIFY(d->isVisible());
        QVERIFY(!d->Listo);
        QCOMPARE(d->ElPeso, 0.0);
        QVERIFY(!puerto.Abierto());
        // The dialog works as before: a new reading, or Salir to close it.
        QVERIFY2(par.Arrancar(metodo, QStringLiteral("4200")), qPrintable(par.Error()));
        d->Command1->click();
        QVERIFY2(msg.mensajes.isEmpty(), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(d->Peso->text(), QStringLiteral("4200"));
        d->Command2->click();
        QVERIFY(!d->isVisible());
        QVERIFY(!d->Listo);
    }

    // A silent scale is read until the bound and refused with its message;
    // the port stays open until the next reading or the dialog's end.
    void metodo3Silencioso() {
        REQUIERE_SOCAT();
        MensajesGuionados msg;
        RomanaSimulada par(0);
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        FijoRomana(QStringLiteral("3"));
        auto d = Dialogo(1);
        d->Command1->click();
        QVERIFY(d->Comm1.LecturasHechas() > 1);
        QCOMPARE(msg.mensajes, QStringList{QStringLiteral("Error conectando con pesa: ") + kCR +
                                           QStringLiteral("La pesa no envió datos...") + kCR + QStringLiteral("5")});
        QVERIFY(d->Comm1.Abierto());
        QCOMPARE(d->Peso->text(), QString());
        d->Command2->click();
        QVERIFY(!d->isVisible());
        QVERIFY(!d->Comm1.Abierto());
    }
};

QTEST_MAIN(PruebaTomaPesoRomana)
#include "test_tomapesoromana.moc"
