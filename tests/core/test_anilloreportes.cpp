// The report-control ring of a printing window: names Cr1 to Cr11, the
// wrap at the twelfth run, removal on unload, and the direct, receipt and
// preview runs with their messages.
#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"

#include <QFile>
#include <QPrinterInfo>
#include <QtTest>

namespace {

const QByteArray kPlantilla = R"({"origen": {"base": "módulo", "tabla": "Prueba"},
  "detalle": {"columnas": [{"campo": "Nombre", "ancho": 50}]}})";
const QByteArray kRecibo = R"({"origen": {"base": "módulo", "tabla": "Prueba"},
  "fórmulas": {"FormulaNombreUsuario": ""},
  "encabezadoReporte": {"alto": 8, "elementos": [{"texto": "Recibido por {@FormulaNombreUsuario}", "ancho": 90}]}})";

// A program folder with a module file holding a small table and templates.
class Carpeta {
public:
    Carpeta() : c(false) {
        {
            QSqlDatabase db = ConexionNueva(Sesion.RutaBDModulo, QStringLiteral("crear"));
            Ejecutar(db, QStringLiteral("CREATE TABLE Prueba (Código INTEGER, Nombre TEXT)"));
            Ejecutar(db, QStringLiteral("INSERT INTO Prueba VALUES (1, 'UNO'), (2, 'DOS')"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crear"));
        Escribo(QStringLiteral("prueba.rpt"), kPlantilla);
        Escribo(QStringLiteral("recibo.rpt"), kRecibo);
    }
    void Escribo(const QString& nombre, const QByteArray& texto) {
        QFile f(Sesion.RutaPrograma + QLatin1Char('/') + nombre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    CarpetaPrueba c;
};

QStringList Nombres(QWidget* w) {
    QStringList r;
    for (ControlReporte* c : ControlesReporte(w)) r << c->objectName();
    r.sort();
    return r;
}

QStringList Esperados(std::initializer_list<int> numeros) {
    QStringList r;
    for (int n : numeros) r << NombreControlReporte(n);
    r.sort();
    return r;
}

const AjustesCorrida kCorrida{QStringLiteral("prueba.rpt"), QStringLiteral("Prueba"), QStringLiteral("{Prueba.Código}= 1")};

}  // namespace

class PruebaAnilloReportes : public QObject {
    Q_OBJECT
private slots:
    void vueltaDelAnillo() {
        Carpeta k;
        ReportesGrabados g;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        QPointer<ControlReporte> primero, segundo;
        for (int i = 1; i <= 11; ++i) {
            ControlReporte* c = anillo.VistaPrevia(kCorrida);
            if (i == 1) primero = c;
            if (i == 2) segundo = c;
            QCOMPARE(c->objectName(), NombreControlReporte(i));
            QCOMPARE(ControlesReporte(&ventana).size(), i);
        }
        QVERIFY(!anillo.VueltaCr);
        // The twelfth run takes Cr1 again: the old one is gone, a new one stands.
        ControlReporte* doce = anillo.VistaPrevia(kCorrida);
        QVERIFY(primero.isNull());
        QCOMPARE(doce->objectName(), QStringLiteral("Cr1"));
        QVERIFY(anillo.VueltaCr);
        QCOMPARE(ControlesReporte(&ventana).size(), 11);
        ControlReporte* trece = anillo.VistaPrevia(kCorrida);
        QVERIFY(segundo.isNull());
        QCOMPARE(trece->objectName(), QStringLiteral("Cr2"));
        QCOMPARE(Nombres(&ventana), Esperados({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(g.corridas.size(), 13);
        QCOMPARE(g.corridas.last().filas, 1);
        // A wrapped ring removes all eleven on unload; other children stay.
        QObject ajeno(&ventana);
        ajeno.setObjectName(QStringLiteral("Cr"));
        anillo.QuitoControlesReporte();
        QVERIFY(ControlesReporte(&ventana).isEmpty());
        QCOMPARE(ventana.findChild<QObject*>(QStringLiteral("Cr")), &ajeno);
    }

    void quitarSinVuelta() {
        Carpeta k;
        ReportesGrabados g;
        QWidget ventana;
        {
            AnilloReportes nunca(&ventana);
            nunca.QuitoControlesReporte();
        }
        auto* anillo = new AnilloReportes(&ventana);
        for (int i = 0; i < 3; ++i) anillo->VistaPrevia(kCorrida);
        // A control that is already gone is skipped; the others are still removed.
        delete ventana.findChild<ControlReporte*>(QStringLiteral("Cr2"));
        // A control outside the ring's names is not the ring's.
        auto* otro = new ControlReporte(&ventana);
        otro->setObjectName(QStringLiteral("Cr5"));
        anillo->QuitoControlesReporte();
        QCOMPARE(Nombres(&ventana), QStringList{QStringLiteral("Cr5")});
        delete otro;
        // The ring of a window that closes removes its controls too.
        for (int i = 0; i < 2; ++i) anillo->VistaPrevia(kCorrida);
        QCOMPARE(ControlesReporte(&ventana).size(), 2);
        delete anillo;
        QVERIFY(ControlesReporte(&ventana).isEmpty());
    }

    void dosAnillosUnaVentana() {
        // Two rings on one window use the same names; each removes only its own.
        Carpeta k;
        ReportesGrabados g;
        QWidget ventana;
        AnilloReportes a1(&ventana);
        QPointer<ControlReporte> deA1 = a1.VistaPrevia(kCorrida);
        {
            AnilloReportes a2(&ventana);
            for (int i = 0; i < 12; ++i) a2.VistaPrevia(kCorrida);  // wraps onto Cr1
            QVERIFY(!deA1.isNull());
        }
        QVERIFY(!deA1.isNull());
        QCOMPARE(Nombres(&ventana), QStringList{QStringLiteral("Cr1")});
    }

    void dosVentanas() {
        Carpeta k;
        ReportesGrabados g;
        QWidget v1, v2;
        AnilloReportes a1(&v1), a2(&v2);
        for (int i = 0; i < 4; ++i) a1.VistaPrevia(kCorrida);
        a2.VistaPrevia(kCorrida);
        QCOMPARE(a1.ContadorCr, 4);
        QCOMPARE(a2.ContadorCr, 1);
        QCOMPARE(Nombres(&v1), Esperados({1, 2, 3, 4}));
        QCOMPARE(Nombres(&v2), Esperados({1}));
    }

    void directa_data() {
        QTest::addColumn<int>("fallas");
        QTest::addColumn<int>("intentos");
        QTest::addColumn<bool>("hecho");
        QTest::newRow("bien") << 0 << 1 << true;
        QTest::newRow("dos fallas") << 2 << 3 << true;
        QTest::newRow("tres fallas") << 3 << 4 << true;
        QTest::newRow("cuatro fallas") << 4 << 4 << false;
        QTest::newRow("siempre falla") << 9 << 4 << false;
    }
    void directa() {
        QFETCH(int, fallas);
        QFETCH(int, intentos);
        QFETCH(bool, hecho);
        Carpeta k;
        ReportesGrabados g;
        g.FallarProximas(fallas, 20599, QStringLiteral("La impresora no responde"));
        MensajesGuionados m;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        AjustesCorrida a = kCorrida;
        a.copias = 2;
        QCOMPARE(anillo.Directa(a, 200, 200), hecho);
        QCOMPARE(g.corridas.size(), intentos);
        for (const CorridaReporte& c : g.corridas) {
            QCOMPARE(c.accion, 1);
            QCOMPARE(c.copias, 2);
        }
        // All tries go through one control.
        QCOMPARE(ControlesReporte(&ventana).size(), 1);
        if (hecho) {
            QVERIFY(m.mensajes.isEmpty());
        } else {
            QCOMPARE(m.mensajes.size(), 1);
            const QStringList lineas = m.mensajes[0].split(QChar(13));
            QCOMPARE(lineas.size(), 3);
            QCOMPARE(lineas[0], QStringLiteral("No se pudo imprimir el documento. Por favor verifique."));
            QCOMPARE(lineas[1], QStringLiteral("La impresora no responde"));
            QCOMPARE(lineas[2], Sesion.RutaPrograma + QStringLiteral("/prueba.rpt"));
        }
    }

    // A station without a printer: a direct run and a receipt say so once,
    // without retrying, in place of the general failure.
    void sinImpresora() {
        Carpeta k;
        MensajesGuionados m;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        {
            ReportesGrabados g;
            g.FallarProximas(9, FallaReporte::kSinImpresora, TextoSinImpresora());
            QVERIFY(!anillo.Directa(kCorrida, 0, 0));
            QCOMPARE(g.corridas.size(), 1);
            QVERIFY(!anillo.Recibo({QStringLiteral("recibo.rpt"), QStringLiteral("Recibo")}, QStringLiteral("JOSÉ"), 0));
            QCOMPARE(g.corridas.size(), 2);
            QCOMPARE(m.mensajes, (QStringList{TextoSinImpresora(), TextoSinImpresora()}));
        }
        // The same through the report engine itself, where the machine has no printer.
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a default printer");
        m.Limpiar();
        QVERIFY(!anillo.Recibo({QStringLiteral("recibo.rpt"), QStringLiteral("Recibo")}, QStringLiteral("JOSÉ"), 0));
        QVERIFY(!anillo.Directa(kCorrida, 0, 0));
        QCOMPARE(m.mensajes, (QStringList{TextoSinImpresora(), TextoSinImpresora()}));
    }

    void recibo() {
        Carpeta k;
        ReportesGrabados g;
        MensajesGuionados m;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        // A template with the formula prints the user's name.
        QVERIFY(anillo.Recibo({QStringLiteral("recibo.rpt"), QStringLiteral("Recibo")}, QStringLiteral("JOSÉ O'NEIL")));
        QCOMPARE(g.corridas.size(), 1);
        QVERIFY(g.corridas[0].textos.contains(QStringLiteral("Recibido por JOSÉ O'NEIL")));
        // A template without it fails with 20510 once and runs again without values.
        QVERIFY(anillo.Recibo({QStringLiteral("prueba.rpt"), QStringLiteral("Recibo")}, QStringLiteral("JOSÉ")));
        QCOMPARE(g.corridas.size(), 3);
        QCOMPARE(g.corridas[1].resultado.numero, 20510);
        QVERIFY(g.corridas[2].formulas.isEmpty());
        QCOMPARE(g.corridas[2].resultado.numero, 0);
        QVERIFY(m.mensajes.isEmpty());
        // Any other failure is shown with the template.
        QVERIFY(!anillo.Recibo({QStringLiteral("falta.rpt"), QStringLiteral("Recibo")}, QStringLiteral("JOSÉ")));
        QCOMPARE(m.mensajes.size(), 1);
        const QStringList lineas = m.mensajes[0].split(QChar(13));
        QCOMPARE(lineas.first(), QStringLiteral("No se pudo construir el reporte. Verifique la siguiente situación:"));
        QCOMPARE(lineas.last(), QStringLiteral("Plantilla: ") + Sesion.RutaPrograma + QStringLiteral("/falta.rpt"));
    }

    void vistaPreviaFallida() {
        Carpeta k;
        ReportesGrabados g;
        MensajesGuionados m;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        // A staging step that fails: shown, and the template does not run.
        QVERIFY(!anillo.VistaPrevia(kCorrida, [] { throw ErrorBD(QStringLiteral("disco lleno")); }));
        QVERIFY(g.corridas.isEmpty());
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("No se pudo preparar el reporte. Por favor verifique.\rdisco lleno")});
        // A run that fails is shown with the template's path.
        m.Limpiar();
        AjustesCorrida a = kCorrida;
        a.formula = QStringLiteral("{Prueba.Código}=");
        QVERIFY(anillo.VistaPrevia(a));
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY(m.mensajes[0].startsWith(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.\r")));
        QVERIFY(m.mensajes[0].endsWith(QStringLiteral("\r") + Sesion.RutaPrograma + QStringLiteral("/prueba.rpt")));
        // The staging step runs after the title is set and before the formula.
        m.Limpiar();
        bool preparado = false;
        QVERIFY(anillo.VistaPrevia(kCorrida, [&] {
            preparado = true;
            QCOMPARE(anillo.Ultimo()->WindowTitle, QStringLiteral("Prueba"));
            QVERIFY(anillo.Ultimo()->SelectionFormula.isEmpty());
        }));
        QVERIFY(preparado);
        QCOMPARE(g.corridas.last().formula, QStringLiteral("{Prueba.Código}= 1"));
        QVERIFY(m.mensajes.isEmpty());
    }

    // Without a sink the preview window opens, owned by its control.
    void ventanaDeVistaPrevia() {
        Carpeta k;
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        AjustesCorrida a = kCorrida;
        a.maximizada = true;
        a.controlesVentana = false;
        ControlReporte* c = anillo.VistaPrevia(a);
        QPointer<QWidget> vista = qobject_cast<QWidget*>(c->Vista());
        QVERIFY(vista);
        QCOMPARE(vista->windowTitle(), QStringLiteral("Prueba"));
        QVERIFY(vista->windowState() & Qt::WindowMaximized);
        QCOMPARE(c->Trabajo()->datos.filas.size(), 1);
        anillo.QuitoControlesReporte();
        QVERIFY(vista.isNull());
    }
};

QTEST_MAIN(PruebaAnilloReportes)
#include "test_anilloreportes.moc"
