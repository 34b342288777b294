#include "platform/serie/PuertoSerie.h"
#include "support/RomanaSimulada.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>

namespace {

// A port that runs an action once, right after the first look at the line
// that brought characters: what it sends arrives while the read goes on;
// and another after every look.
class PuertoConAviso : public PuertoSerie {
public:
    std::function<void()> trasLaPrimeraLlegada;
    std::function<void(bool)> trasMirar;

protected:
    void TrasMirarLaLinea(bool trajo) override {
        if (trasMirar) trasMirar(trajo);
        if (trajo && trasLaPrimeraLlegada) std::exchange(trasLaPrimeraLlegada, nullptr)();
    }
};

// A port held up once after a look, as PuertoDemorado does, that notes the
// moment the stall ended.
class PuertoAtascado : public PuertoDemorado {
public:
    using PuertoDemorado::PuertoDemorado;
    qint64 finAtascoUs = -1;

protected:
    void TrasMirarLaLinea(bool trajo) override {
        const bool antes = Atascado();
        PuertoDemorado::TrasMirarLaLinea(trajo);
        if (!antes && Atascado()) finAtascoUs = RelojMonotonoUs();
    }
};

}  // namespace


class PruebaPuertoSerie : public QObject {
    Q_OBJECT
private slots:
    void ajustes_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<int>("baudios");
        QTest::addColumn<QString>("paridad");
        QTest::addColumn<int>("datos");
        QTest::addColumn<int>("parada");
        QTest::newRow("habitual") << "9600,N,8,1" << true << 9600 << "N" << 8 << 1;
        QTest::newRow("blancos y minúscula") << " 19200 , e , 7 , 2 " << true << 19200 << "E" << 7 << 2;
        QTest::newRow("marca") << "1200,M,5,1" << true << 1200 << "M" << 5 << 1;
        QTest::newRow("tres partes") << "9600,N,8" << false << 0 << "" << 0 << 0;
        QTest::newRow("cinco partes") << "9600,N,8,1,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("velocidad rara") << "9601,N,8,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("velocidad vacía") << ",N,8,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("paridad X") << "9600,X,8,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("paridad larga") << "9600,NN,8,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("9 bits") << "9600,N,9,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("4 bits") << "9600,N,4,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("parada 1.5") << "9600,N,8,1.5" << false << 0 << "" << 0 << 0;
        QTest::newRow("parada 0") << "9600,N,8,0" << false << 0 << "" << 0 << 0;
        QTest::newRow("vacío") << "" << false << 0 << "" << 0 << 0;
    }
    void ajustes() {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        try {
            const AjustesSerie a = LeoAjustesSerie(texto);
            QVERIFY2(valido, "a wrong settings text was taken");
            QFETCH(int, baudios);
            QFETCH(QString, paridad);
            QFETCH(int, datos);
            QFETCH(int, parada);
            QCOMPARE(a.baudios, baudios);
            QCOMPARE(QString(a.paridad), paridad);
            QCOMPARE(a.bitsDatos, datos);
            QCOMPARE(a.bitsParada, parada);
        } catch (const ErrorPuerto& e) {
            QVERIFY2(!valido, qPrintable(e.Descripcion()));
            QVERIFY(e.Descripcion().contains(texto));
        }
        // The port refuses the same texts and keeps its earlier settings.
        PuertoSerie p;
        try {
            p.FijarAjustes(texto);
            QVERIFY(valido);
            QCOMPARE(p.Ajustes(), texto);
        } catch (const ErrorPuerto&) {
            QVERIFY(!valido);
            QCOMPARE(p.Ajustes(), QStringLiteral("9600,N,8,1"));
        }
    }

    void dispositivo() {
        const QByteArray antes = qgetenv("HALVENDA_PUERTO");
        qunsetenv("HALVENDA_PUERTO");
        QCOMPARE(DispositivoDePuerto(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(DispositivoDePuerto(3), QStringLiteral("/dev/ttyS2"));
        QVERIFY_THROWS_EXCEPTION(ErrorPuerto, DispositivoDePuerto(0));
        QVERIFY_THROWS_EXCEPTION(ErrorPuerto, DispositivoDePuerto(-2));
        qputenv("HALVENDA_PUERTO", "/dev/ttyUSB0");
        QCOMPARE(DispositivoDePuerto(1), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(DispositivoDePuerto(4), QStringLiteral("/dev/ttyUSB0"));
        if (antes.isEmpty()) qunsetenv("HALVENDA_PUERTO");
        else qputenv("HALVENDA_PUERTO", antes);
        PuertoSerie p;
        QVERIFY_THROWS_EXCEPTION(ErrorPuerto, p.FijarPuerto(0));
        QCOMPARE(p.Puerto(), 1);
    }

    void ventanas() {
        // A character at 9600 8N1 is 10 bits: about 1 ms.
        const VentanasLectura v = VentanasDe(LeoAjustesSerie(QStringLiteral("9600,N,8,1")));
        QVERIFY(qAbs(v.caracterMs - 10000.0 / 9600) < 1e-9);
        const VentanasLectura v7 = VentanasDe(LeoAjustesSerie(QStringLiteral("9600,E,7,2")));
        QVERIFY(qAbs(v7.caracterMs - 11000.0 / 9600) < 1e-9);
        // A reading that starts just after a line end of a scale that sends
        // once a second sees three whole frames after the one under way (four
        // seconds), and not much more at 9600 baud; a slower line gets a
        // longer window, and a reply fits in it.
        const VentanasLectura lenta = VentanasDe(LeoAjustesSerie(QStringLiteral("1200,N,8,1")));
        for (const VentanasLectura& w : {v, v7, lenta}) {
            QVERIFY(w.tramaMs >= 32 * w.caracterMs);
            QVERIFY(w.lecturaMs >= 4 * 1000 + w.tramaMs);
            QVERIFY(w.respuestaMs >= w.tramaMs && w.respuestaMs < w.lecturaMs);
        }
        QVERIFY(v.lecturaMs <= 4500);
        // A scale that takes 2,5 s to reply is read at 9600 baud.
        QVERIFY(v.respuestaMs >= 2500);
        QVERIFY(lenta.lecturaMs > v.lecturaMs);
    }

    void intercambio() {
        REQUIERE_SOCAT();
        RomanaSimulada par(0);
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        ExtremoCrudo otro(par.Simulador());
        QVERIFY(otro.Abierto());
        // The program side must have been open once for the pair to keep what is sent to it.
        PuertoConAviso p;
        p.Abrir();
        p.Cerrar();
        const Testigo testigo(par.Programa());
        QVERIFY(otro.Escribir("viejo"));
        QVERIFY(testigo.Esperar(5));
        p.Abrir();
        QVERIFY(p.Abierto());
        QVERIFY_THROWS_EXCEPTION(ErrorPuerto, p.FijarAjustes(QStringLiteral("9600,N,8,1")));
        QVERIFY_THROWS_EXCEPTION(ErrorPuerto, p.Abrir());
        // What arrived before the open is dropped.
        QCOMPARE(testigo.Pendientes(), 0);
        QCOMPARE(p.Leer(50), QByteArray());

        // A read without a wait still takes what the system holds.
        QVERIFY(otro.Escribir("kg 001500 kg"));
        QVERIFY(testigo.Esperar(12));
        QCOMPARE(p.Leer(), QByteArray("kg 001500 kg"));
        QCOMPARE(p.Leer(), QByteArray());

        // A read with a wait takes what arrives during it, and waits the
        // whole time by its clock: "dos" is sent only once the read has
        // taken "uno", and has reached the program's end of the line before
        // the read looks again. The clock stands still while characters
        // come and moves 300 ms at every look that finds nothing: the read
        // goes on looking at the silent line until its clock shows the
        // 500 ms, and ends there.
        QList<bool> miradas;
        QByteArray leido;
        bool llego = true;
        {
            RelojDePrueba reloj;
            p.trasLaPrimeraLlegada = [&otro, &testigo, &llego] {
                llego = otro.Escribir("dos") && testigo.Esperar(3);
            };
            p.trasMirar = [&](bool trajo) {
                miradas << trajo;
                if (!trajo) reloj.us += 300000;
            };
            QVERIFY(otro.Escribir("uno"));
            leido = p.Leer(500);
            p.trasMirar = nullptr;
        }
        QVERIFY(!p.trasLaPrimeraLlegada);
        QVERIFY(llego);
        QCOMPARE(leido, QByteArray("unodos"));
        QCOMPARE(miradas.count(false), 2);
        QVERIFY(!miradas.last());

        // Writes reach the other end before the next read.
        p.Escribir(QByteArray(1, 5));
        p.Escribir(QByteArray(1, 17));
        QVERIFY(Testigo(par.Simulador()).Esperar(2));
        QCOMPARE(otro.Leer(100), QByteArray("\x05\x11"));
        QCOMPARE(p.LecturasHechas(), 4);

        // Closed and opened again, the same port works.
        p.Cerrar();
        QVERIFY(!p.Abierto());
        QVERIFY_THROWS_EXCEPTION(ErrorPuerto, p.Leer());
        QVERIFY_THROWS_EXCEPTION(ErrorPuerto, p.Escribir("x"));
        p.Abrir();
        QCOMPARE(p.LecturasHechas(), 0);
        QVERIFY(otro.Escribir("otra vez"));
        QVERIFY(testigo.Esperar(8));
        QCOMPARE(p.Leer(100), QByteArray("otra vez"));
        PuertoSerie segundo;
        // The device is locked while open.
        QVERIFY_THROWS_EXCEPTION(ErrorPuerto, segundo.Abrir());
        p.Cerrar();
        segundo.Abrir();
        QVERIFY(segundo.Abierto());
    }

    // The moments of a read are taken inside it: a stall of the program
    // right after a look that found nothing falls between them, so what
    // arrived during the stall is known only to have come after the look.
    void momentosDeLectura() {
        REQUIERE_SOCAT();
        RomanaSimulada par(0);
        QVERIFY2(par.Error().isEmpty(), qPrintable(par.Error()));
        ExtremoCrudo otro(par.Simulador());
        QVERIFY(otro.Abierto());
        // Stalls once, after writing from the scale's end: the characters
        // arrive while the program is held (the stall lasts until they have
        // reached the program's end of the line, and 300 ms more). The
        // read's look came before they were sent, its end after the stall;
        // the next read looks after the stall and brings them.
        const Testigo testigo(par.Programa());
        PuertoAtascado p({0, 300, 0, 0});
        qint64 enviadoUs = -1;
        bool llego = false;
        p.alAtascarse = [&otro, &enviadoUs, &testigo, &llego] {
            enviadoUs = RelojMonotonoUs();
            llego = otro.Escribir("kg 001500 kg") && testigo.Esperar(12);
        };
        p.Abrir();
        const qint64 desde = RelojMonotonoUs();
        QCOMPARE(p.Leer(), QByteArray());
        QVERIFY(p.Atascado());
        QVERIFY(llego);
        const qint64 antes = p.AntesUltimaLecturaUs();
        const QString momentos = QStringLiteral("%1 %2 %3 %4")
                                     .arg(antes)
                                     .arg(enviadoUs)
                                     .arg(p.finAtascoUs)
                                     .arg(p.DespuesUltimaLecturaUs());
        QVERIFY2(desde <= antes && antes <= enviadoUs, qPrintable(momentos));
        QVERIFY2(enviadoUs <= p.finAtascoUs && p.finAtascoUs <= p.DespuesUltimaLecturaUs(), qPrintable(momentos));
        QCOMPARE(p.Leer(), QByteArray("kg 001500 kg"));
        QVERIFY(p.AntesUltimaLecturaUs() >= p.finAtascoUs);
        QVERIFY(p.DespuesUltimaLecturaUs() > p.AntesUltimaLecturaUs());
    }

    // Why a port failed, in Spanish, naming the port and what to check,
    // never the system's own English text.
    void fallasEnCastellano_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ausente") << "ausente" << "No existe el puerto";
        QTest::newRow("archivo común") << "archivo" << "no es un puerto serie";
        QTest::newRow("dispositivo que no es serie") << "nulo" << "no es un puerto serie";
        QTest::newRow("ocupado") << "ocupado" << "está ocupado por otro programa";
        QTest::newRow("desconectado al leer") << "desconectado" << "se desconectó";
    }
    void fallasEnCastellano() {
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        QTemporaryDir dir;
        std::unique_ptr<RomanaSimulada> par;
        std::unique_ptr<PuertoSerie> otro;
        QString ruta;
        if (caso == QLatin1String("ausente")) {
            ruta = dir.filePath(QStringLiteral("no-existe"));
        } else if (caso == QLatin1String("archivo")) {
            ruta = dir.filePath(QStringLiteral("archivo"));
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (caso == QLatin1String("nulo")) {
            ruta = QStringLiteral("/dev/null");
        } else {
            REQUIERE_SOCAT();
            par = std::make_unique<RomanaSimulada>(0);
            QVERIFY2(par->Error().isEmpty(), qPrintable(par->Error()));
            ruta = par->Programa();
            if (caso == QLatin1String("ocupado")) {
                otro = std::make_unique<PuertoSerie>();
                otro->FijarDispositivo(ruta);
                otro->Abrir();
            }
        }
        PuertoSerie p;
        p.FijarDispositivo(ruta);
        QString mensaje;
        try {
            p.Abrir();
            QVERIFY2(caso == QLatin1String("desconectado"), "the port opened");
            // Pulled out while the program reads: the reads go on until one fails.
            std::thread tiron([&par] { par->Desconectar(); });
            try {
                for (QDeadlineTimer plazo(30000); !plazo.hasExpired();) p.Leer(10);
            } catch (const ErrorPuerto& e) {
                mensaje = e.Descripcion();
            }
            tiron.join();
        } catch (const ErrorPuerto& e) {
            mensaje = e.Descripcion();
        }
        QVERIFY2(mensaje.contains(texto), qPrintable(mensaje));
        QVERIFY2(mensaje.contains(ruta), qPrintable(mensaje));
        QVERIFY2(mensaje.contains(QStringLiteral("Verifique")) || mensaje.contains(QStringLiteral("Cierre")),
                 qPrintable(mensaje));
        for (const char* ingles : {"ioctl", "rror", "ermission", "evice", "such", "denied"})
            QVERIFY2(!mensaje.contains(QLatin1String(ingles)), qPrintable(mensaje));
        QVERIFY(caso == QLatin1String("desconectado") || !p.Abierto());
    }

    // Port number N is named with its device.
    void nombre() {
        const QByteArray antes = qgetenv("HALVENDA_PUERTO");
        qunsetenv("HALVENDA_PUERTO");
        PuertoSerie p;
        p.FijarPuerto(3);
        QCOMPARE(p.Nombre(), QStringLiteral("el puerto 3 (/dev/ttyS2)"));
        p.FijarDispositivo(QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(p.Nombre(), QStringLiteral("el puerto /dev/ttyUSB0"));
        if (!antes.isEmpty()) qputenv("HALVENDA_PUERTO", antes);
    }
};

QTEST_GUILESS_MAIN(PruebaPuertoSerie)
#include "test_puertoserie.moc"
