// The five document templates of the project, run over staged fixture data:
// rendered to PDF and read back with pdftotext. With HALVENDA_MUESTRAS set,
// the PDFs are kept in that folder (the pictures in docs/ come from them).
#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "receivables/AbonoEnCurso.h"
#include "receivables/CargaLibro.h"
#include "receivables/ImpresionCobranza.h"
#include "receivables/PosteoAbonos.h"
#include "reports/PreparoCuentasPorCobrar.h"
#include "platform/numeros/Numeros.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Single fixed instant handed to RelojFijo in each rendering test, so every run stages and renders
// against the same moment and the saved sample PDFs come out alike from run to run.
const QDateTime kAhora(QDate(2024, 3, 5), QTime(10, 30, 0));

// Runs one parameterized statement on the Modulo connection for fixture columns that the Agregar
// helpers do not set; each ? binds from valores in order, and nothing is returned.
void Fijo(const QString& sql, const QVariantList& valores) { Ejecutar(Conexion(BD::Modulo), sql, valores); }

// Builds the selection formula the templates filter on. For example, Formula("12", "x.rpt") gives
// {UsosMúltiples.Código}=12 and {UsosMúltiples.EncabezadoTexto11}='x.rpt'. The code is spliced in
// bare, as a number, so its form (with or without a leading blank) reaches the formula as given,
// while the label is put between single quotes.
QString Formula(const QString& codigo, const QString& etiqueta) {
    return QStringLiteral("{UsosMúltiples.Código}=") + codigo + QStringLiteral(" and {UsosMúltiples.EncabezadoTexto11}='") + etiqueta +
           QLatin1Char('\'');
}

// Renders a template to PDF and returns the text pdftotext reads from it
// (nothing when qpdf finds the file faulty).
QString Pdf(const QString& plantilla, const QString& formula, const QString& nombre, int* paginas = nullptr,
            const QVector<QPair<QString, QString>>& formulas = {}) {
    ControlReporte c;
    c.ReportFileName = Sesion.RutaPrograma + QLatin1Char('/') + plantilla;
    c.WindowTitle = nombre;
    c.SelectionFormula = formula;
    c.Formulas = formulas;
    // With HALVENDA_MUESTRAS unset or empty, the PDF goes to the program folder next to the
    // templates. The file is named after nombre, so two calls with the same nombre overwrite each
    // other; that is why callers give each render its own name or suffix.
    const QString muestras = qEnvironmentVariable("HALVENDA_MUESTRAS");
    const QString salida = (muestras.isEmpty() ? Sesion.RutaPrograma : muestras) + QLatin1Char('/') + nombre + QStringLiteral(".pdf");
    // A failed render only warns and does not stop here. The page count and the qpdf check below
    // still run, and the qpdf check turns a missing or broken file into the empty result.
    const ResultadoReporte r = c.GuardoPdf(salida);
    if (!r.Bien()) qWarning("%s", qPrintable(r.descripcion));
    // Stays 0 when the control never built a job.
    if (paginas) *paginas = c.Trabajo() ? c.Trabajo()->Paginas() : 0;
    QProcess revision;
    revision.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), salida});
    // A timeout after 60 s, a crash or a nonzero qpdf exit all return an empty string. The
    // callers' contains() checks then fail instead of reading text from a bad file.
    if (!revision.waitForFinished(60000) || revision.exitStatus() != QProcess::NormalExit || revision.exitCode() != 0) {
        qWarning("qpdf --check %s: %s", qPrintable(salida), revision.readAllStandardOutput().constData());
        return {};
    }
    QProcess p;
    // -layout keeps each printed line on one text line, with its columns in reading order. Callers
    // rely on this when they compare whole lines after simplified(). The trailing "-" sends the
    // text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), salida, QStringLiteral("-")});
    // The exit status of pdftotext is not checked; whatever it wrote before finishing or timing
    // out is what comes back.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A page of a PDF as pixels at 100 dpi.
QImage PaginaPdf(const QString& pdf, int pagina, const QString& base) {
    QProcess p;
    // -f and -l both set to pagina render a single page. -singlefile drops the page-number suffix,
    // so the image is exactly base.png, and the next call with the same base overwrites it.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QString::number(pagina),
                                         QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), pdf, base});
    // A failed or timed-out render gives a null QImage, which the caller's isNull check reports.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QImage(base + QStringLiteral(".png"));
}

// Codes handed back by PedidoDePrueba: the order's Código and, for a weighed order, the Código of
// its first ticket (0 when not weighed).
struct Pedido {
    int codigo;
    int ticket;
};

// An order of three lines as a plant has them, authorized and weighed.
Pedido PedidoDePrueba(bool local, bool pesado) {
    // Each call adds a new client, new products and new transport rows, so the codes differ
    // between calls. The tamanoLote values are the sack weights the order sheet prints: 150 sacks
    // of a 40 kg lot make 6.000 kg.
    const int cli = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA LOS SAMANES, C.A."), .rif = QStringLiteral("J-29876543-1"),
                                    .codCli = QStringLiteral("C-0152"),
                                    .direccion = QStringLiteral("Carretera Nacional Tinaquillo - El Pao, Km 12, Sector La Ceiba, Edo. Cojedes")});
    const int pollos = AgregarProducto({.nombre = QStringLiteral("ALIMENTO ENGORDE POLLOS INICIO"), .codProd = QStringLiteral("AE-1040"), .tamanoLote = 40});
    // No lot size is given: this product goes on a bulk line, which prints kilograms only.
    const int cerdos = AgregarProducto({.nombre = QStringLiteral("ALIMENTO CERDOS CRECIMIENTO"), .codProd = QStringLiteral("AC-2010")});
    const int ganado = AgregarProducto({.nombre = QStringLiteral("CONCENTRADO GANADO LECHERO 18%"), .codProd = QStringLiteral("CG-3018"), .tamanoLote = 30});
    const int chofer = AgregarChofer(QStringLiteral("JOSÉ GREGORIO MÉNDEZ"), QStringLiteral("V-14.556.789"));
    const int vehiculo = AgregarVehiculo({.placas = QStringLiteral("A52BC7K"), .tipo = QStringLiteral("CAMION"), .marca = QStringLiteral("FORD"),
                                          .modelo = QStringLiteral("F-750"), .color = QStringLiteral("BLANCO"), .capacidad = 30000});
    // pesoInicial 9840 is the entry weight that the load authorization prints as 9.840 kg, and the
    // weighed tickets below start from it.
    const int o = AgregarPedido({.cliente = cli, .fecha = QDate(2024, 3, 4), .numero = 12, .local = local,
                                 .lineas = {Sacos(pollos, 150), Granel(cerdos, 8000), Sacos(ganado, 80)}, .autorizado = true,
                                 .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 9840});
    // The authorization and loading dates and the authorization hour are written straight into the
    // row. The load authorization checks these values in its printed text.
    Fijo(QStringLiteral("UPDATE PedidoCliente SET FechaAutorización = '2024-03-04', FechaCargar = '2024-03-05', "
                        "HoraAutorización = '2024-03-04 15:20:00' WHERE Código = ?"), {o});
    int primerTicket = 0;
    if (pesado) {
        // PesoFinal 26255 equals the last ticket's final weight. Diferencia 15 is the weighed net
        // 26255 - 9840 = 16.415 against the ordered 16.400, which the consolidated ticket prints
        // as 15 kg.
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Pesado = 1, NúmeroControlPesado = 345, HoraInicial = '2024-03-05 07:05:00', "
                            "HoraFinal = '2024-03-05 09:40:00', PesoFinal = 26255, Diferencia = 15 WHERE Código = ?"), {o});
        const int pedro = AgregarUsuario({.nombre = QStringLiteral("PEDRO RAMÍREZ")});
        const int maria = AgregarUsuario({.nombre = QStringLiteral("MARÍA FERNÁNDEZ")});
        const auto l = LineasDePedido(o);
        // The weights chain the tickets: each line's ticket starts where the previous one ended.
        // This gives nets of 6.015, 8.000 and 2.400 kg, 16.415 in all.
        const double pesos[] = {9840, 15855, 23855, 26255};
        for (int i = 0; i < 3; ++i) {
            // Each ticket records Sesion.UsuarioActual as its operator. The middle line gets the
            // second user, so the consolidated ticket must show two different names.
            Sesion.UsuarioActual = i == 1 ? maria : pedro;
            const int t = AgregarTicket({.pedido = o, .pedidoDetalle = l[i], .pesoInicial = pesos[i], .pesoFinal = pesos[i + 1],
                                         .numero = 1021 + i});
            if (i == 0) primerTicket = t;
        }
        // Reset so that no later staging stamps its rows with a fixture user.
        Sesion.UsuarioActual = 0;
    }
    return {o, primerTicket};
}

}  // namespace

class PruebaPlantillas : public QObject {
    Q_OBJECT
private slots:
    // Every template of the program, written by the program's own PDF
    // writer, paints as Qt's PDF writer paints the same pages.
    void comoElEscritorDeQt() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        QTemporaryDir dir;
        // All templates in the program folder after CopioPlantillas, in the order entryList gives
        // them.
        const QStringList plantillas = QDir(Sesion.RutaPrograma).entryList({QStringLiteral("*.rpt")}, QDir::Files);
        // Requiring at least 30 templates makes an empty or partial copy fail here, instead of
        // passing through an empty loop.
        QVERIFY(plantillas.size() >= 30);
        for (const QString& nombre : plantillas) {
            ControlReporte control;
            control.ReportFileName = Sesion.RutaPrograma + QLatin1Char('/') + nombre;
            const QString propio = dir.filePath(nombre + QStringLiteral("-propio.pdf"));
            const QString deQt = dir.filePath(nombre + QStringLiteral("-qt.pdf"));
            // Each template is rendered with no selection formula, over whatever rows the fresh
            // test folder holds.
            const ResultadoReporte r = control.GuardoPdf(propio);
            QVERIFY2(r.Bien(), qPrintable(nombre + QStringLiteral(": ") + r.descripcion));
            const TrabajoReporte& t = *control.Trabajo();
            {
                // The inner scope destroys the QPdfWriter, so deQt is complete on disk before
                // pdftoppm reads it. 600 dpi and zero margins, in the template's own size and
                // orientation, let Qt paint the same job's pages.
                QPdfWriter pdf(deQt);
                pdf.setResolution(600);
                pdf.setPageLayout(QPageLayout(t.plantilla.tamano, t.plantilla.orientacion, QMarginsF(), QPageLayout::Millimeter));
                QVERIFY(PintoReporte(pdf, t.TodasLasPaginas()));
            }
            QProcess revision;
            revision.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), propio});
            QVERIFY(revision.waitForFinished(60000));
            QVERIFY2(revision.exitCode() == 0, qPrintable(nombre + QString::fromUtf8(revision.readAllStandardOutput())));
            // Pages are compared only up to the own job's count. Both files paint
            // t.TodasLasPaginas(), and a missing page in the Qt file shows up as a null image.
            for (int i = 0; i < t.Paginas(); ++i) {
                const QImage a = PaginaPdf(deQt, i + 1, dir.filePath(QStringLiteral("qt")));
                const QImage b = PaginaPdf(propio, i + 1, dir.filePath(QStringLiteral("propio")));
                QVERIFY2(!a.isNull() && a.size() == b.size(), qPrintable(nombre));
                // tinta counts the dark pixels (gray below 128) of the Qt page. distintos counts
                // pixels whose gray differs by more than 96 of 255, so small antialiasing shifts
                // pass but a missing or moved glyph does not.
                int distintos = 0, tinta = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x) {
                        const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
                        tinta += ga < 128;
                        distintos += std::abs(ga - gb) > 96;
                    }
                // The allowed differences grow with the ink: a page with 40.000 dark pixels may
                // differ in 200 of them, while a page with 1.000 gets the floor of 10.
                QVERIFY2(distintos <= std::max(10, tinta / 200),
                         qPrintable(QStringLiteral("%1, página %2: %3 de %4").arg(nombre).arg(i + 1).arg(distintos).arg(tinta)));
            }
        }
    }

    // The same order is printed in its general and its local form; the local form carries a
    // leading minus.
    void hojaDePedidoEnPdf_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("numero");
        QTest::newRow("general") << false << "00000012";
        QTest::newRow("local") << true << "-00000012";
    }
    void hojaDePedidoEnPdf() {
        QFETCH(bool, local);
        QFETCH(QString, numero);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Pedido p = PedidoDePrueba(local, false);
        // The order must be staged into UsosMúltiples before rendering. Formula then selects the
        // staged rows by the order's code and the order sheet's label.
        QVERIFY(PreparoImpresionPedido(p.codigo));
        int paginas = 0;
        const QString texto = Pdf(kEtiquetaPedido, Formula(QString::number(p.codigo), kEtiquetaPedido),
                                  local ? QStringLiteral("pedido-local") : QStringLiteral("pedido"), &paginas);
        // All three lines and the totals must fit on a single page.
        QCOMPARE(paginas, 1);
        QVERIFY2(texto.contains(QStringLiteral("Nº ") + numero), qPrintable(texto));
        // The general form must not carry the local, minus-prefixed number anywhere in the text.
        if (!local) QVERIFY(!texto.contains(QStringLiteral("-00000012")));
        QVERIFY(texto.contains(QStringLiteral("AGROPECUARIA LOS SAMANES, C.A.")));
        QVERIFY(texto.contains(QStringLiteral("C-0152")));
        QVERIFY(texto.contains(QStringLiteral("Fecha: 04/03/2024")));
        // Each line: product, sacks and kilograms right-aligned in their columns.
        const QStringList lineas = texto.split(QLatin1Char('\n'));
        // Returns the first text line that contains producto, with runs of blanks collapsed, or an
        // empty string when none does. Collapsing the blanks makes the comparison independent of
        // how wide -layout drew the columns.
        auto linea = [&](const QString& producto) {
            for (const QString& l : lineas)
                if (l.contains(producto)) return l.simplified();
            return QString();
        };
        // Sack lines show position, code, name, lot, sack count and kilograms: 150 × 40 = 6.000.
        // Bulk lines have no sack count, only kilograms.
        QCOMPARE(linea(QStringLiteral("ALIMENTO ENGORDE POLLOS INICIO")),
                 QStringLiteral("1 AE-1040 ALIMENTO ENGORDE POLLOS INICIO Saco de 40 kg 150 6.000"));
        QCOMPARE(linea(QStringLiteral("ALIMENTO CERDOS CRECIMIENTO")), QStringLiteral("2 AC-2010 ALIMENTO CERDOS CRECIMIENTO Granel 8.000"));
        QCOMPARE(linea(QStringLiteral("CONCENTRADO GANADO LECHERO")),
                 QStringLiteral("3 CG-3018 CONCENTRADO GANADO LECHERO 18% Saco de 30 kg 80 2.400"));
        // Totals: sacks 150 + 80 = 230, kilograms 6.000 + 8.000 + 2.400 = 16.400.
        QCOMPARE(linea(QStringLiteral("Totales")), QStringLiteral("Totales 230 16.400"));
    }

    // The code with or without the blank that the number-to-text form puts
    // in front selects the same rows; the load authorization reads the order
    // sheet's rows.
    void formulaConYSinBlanco() {
        CarpetaPrueba c;
        CopioPlantillas();
        ReportesGrabados g;
        // Created and never staged, so o is not the first order's code.
        const Pedido otro = PedidoDePrueba(false, false);
        Q_UNUSED(otro);
        const int o = AgregarPedido({.lineas = {Granel(AgregarProducto(), 10), Granel(AgregarProducto(), 20)}});
        QObject ventana;
        AnilloReportes anillo(&ventana);
        // TextoNumero puts a blank before the digits, as checked next. The loop runs the same two
        // previews once with that form and once with the bare digits.
        const QString conBlanco = TextoNumero(o);
        QVERIFY(conBlanco.startsWith(QLatin1Char(' ')));
        for (const QString& codigo : {conBlanco, QString::number(o)}) {
            // Each preview first stages through its callback and then runs the template. The load
            // authorization is given the order sheet's label in its formula, so it reads the rows
            // that the order sheet staged.
            anillo.VistaPrevia({kEtiquetaPedido, QStringLiteral("Impresión de Pedido"), Formula(codigo, kEtiquetaPedido)},
                               [o] { PreparoImpresionPedido(o); });
            anillo.VistaPrevia({kEtiquetaAutorizacionCarga, QStringLiteral("Impresión de Autorización de Carga") + TextoNumero(o),
                                Formula(codigo, kEtiquetaPedido)},
                               [o] { PreparoImpresionPedido(o); });
        }
        // Two code forms times two templates give four recorded runs. Each run must read exactly
        // o's two lines, with no error number.
        QCOMPARE(g.corridas.size(), 4);
        for (const CorridaReporte& k : g.corridas) {
            QCOMPARE(k.resultado.numero, 0);
            QCOMPARE(k.filas, 2);
            for (const QSqlRecord& r : k.registros) QCOMPARE(r.value(QStringLiteral("Código")).toInt(), o);
        }
        // The second run is the load authorization of the first pass.
        QCOMPARE(g.corridas[1].archivo, kEtiquetaAutorizacionCarga);
        // A restriction by value: a name with an apostrophe selects its own rows.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE UsosMúltiples SET CampoTexto04 = ? WHERE Cuenta = 1"), {QStringLiteral("D'ACOSTA")});
        // No staging callback is given here, so this run reads the rows left by the last preview
        // of the loop.
        anillo.VistaPrevia({kEtiquetaPedido, QStringLiteral("Restringido"),
                            QStringLiteral("{UsosMúltiples.EncabezadoTexto11}='repmodpedidospedido.rpt' and {UsosMúltiples.CampoTexto04}={?Valor}"),
                            {{QStringLiteral("Valor"), QStringLiteral("D'ACOSTA")}}});
        QCOMPARE(g.Ultima().filas, 1);
        QCOMPARE(g.Ultima().registros[0].value(QStringLiteral("Cuenta")).toInt(), 1);
    }

    void autorizacionDeCarga() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Pedido p = PedidoDePrueba(false, false);
        QVERIFY(PreparoImpresionPedido(p.codigo));
        // The authorization template runs over the order sheet's staged rows, selected by the
        // order's code with its leading blank and by the order sheet's label.
        const QString texto = Pdf(kEtiquetaAutorizacionCarga, Formula(TextoNumero(p.codigo), kEtiquetaPedido), QStringLiteral("autorizacion"));
        // The vehicle line joins plate, type, brand, model, color and capacity. The capacity 30000
        // and the entry weight 9840 are also printed in kilograms, with a dot for thousands.
        for (const char* s : {"AUTORIZACIÓN DE CARGA", "Pedido Nº 00000012", "JOSÉ GREGORIO MÉNDEZ", "V-14.556.789",
                              "A52BC7K CAMION FORD F-750 BLANCO Cap: 30000", "30.000 kg", "9.840 kg", "04/03/2024", "05/03/2024", "15:20",
                              "ALIMENTO CERDOS CRECIMIENTO"})
            QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
        QVERIFY(!texto.contains(QStringLiteral("SIN AUTORIZACIÓN")));
        // An order not yet authorized says so instead of showing empty data.
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Autorizado = 0 WHERE Código = ?"), {p.codigo});
        QVERIFY(PreparoImpresionPedido(p.codigo));
        const QString sin = Pdf(kEtiquetaAutorizacionCarga, Formula(TextoNumero(p.codigo), kEtiquetaPedido), QStringLiteral("autorizacion-sin"));
        QVERIFY(sin.contains(QStringLiteral("PEDIDO SIN AUTORIZACIÓN DE CARGA")));
        QVERIFY(!sin.contains(QStringLiteral("JOSÉ GREGORIO")));
    }

    void consolidadoDeTickets() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Pedido p = PedidoDePrueba(false, true);
        // Its rows carry the consolidated ticket's label, which the formula selects together with
        // the order's code.
        PreparoTicketConsolidado(p.codigo);
        const QString texto = Pdf(kEtiquetaConsolidado, Formula(TextoNumero(p.codigo), kEtiquetaConsolidado), QStringLiteral("consolidado"));
        // 00000345 is the control number padded to eight digits. 6.015 is the first ticket's net,
        // 15855 - 9840. The first and last ticket numbers show that all three tickets are listed.
        for (const char* s : {"CONSOLIDADO DE TICKETS", "Pedido Nº 00000012", "00000345", "07:05", "09:40", "PEDRO RAMÍREZ", "MARÍA FERNÁNDEZ",
                              "00001021", "00001023", "6.015", "26.255 kg", "15 kg"})
            QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
        // The last line that contains "Totales (" decides the result. It must read ordered sacks
        // 230, ordered 16.400 kg and weighed 16.415 kg, in that order.
        bool total = false;
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("Totales ("))) total = l.simplified() == QStringLiteral("Totales (pesos en kg) 230 16.400 16.415");
        QVERIFY(total);
        // A difference with a half kilogram prints it, as the authorization does.
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Diferencia = -45.5 WHERE Código = ?"), {p.codigo});
        PreparoTicketConsolidado(p.codigo);
        const QString medio = Pdf(kEtiquetaConsolidado, Formula(TextoNumero(p.codigo), kEtiquetaConsolidado), QStringLiteral("consolidado-medio"));
        QVERIFY2(medio.contains(QStringLiteral("-45,5 kg")), qPrintable(medio));
    }

    void ticketDeRomana() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const int prov = AgregarProveedor({.nombre = QStringLiteral("MOLINOS DEL LLANO, S.A."), .rif = QStringLiteral("J-30111222-3"),
                                           .codProv = QStringLiteral("PR-0008")});
        // The address is written straight into Principal, since AgregarProveedor takes no address.
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Proveedores SET Dirección = ? WHERE Código = ?"),
                 {QStringLiteral("Av. Intercomunal, Acarigua, Edo. Portuguesa"), prov});
        const int maiz = AgregarProducto({.nombre = QStringLiteral("MAIZ AMARILLO"), .codProd = QStringLiteral("MP-0001"), .categoria = 1});
        const int chofer = AgregarChofer(QStringLiteral("LUIS ALBERTO CASTRO"), QStringLiteral("V-9.876.543"));
        const int gandola = AgregarVehiculo({.placas = QStringLiteral("B80AA1G"), .tipo = QStringLiteral("GANDOLA"), .marca = QStringLiteral("MACK"),
                                             .modelo = QStringLiteral("GRANITE"), .color = QStringLiteral("ROJO"), .capacidad = 32000});
        const int rec = AgregarRecepcion({.proveedor = prov, .producto = maiz, .chofer = chofer, .vehiculo = gandola,
                                          .lugar = AgregarLugar(QStringLiteral("SILO 3"))});
        // PesoExt 28150 is printed next to the weighed net 41280 - 13090 = 28190, so both figures
        // appear.
        Fijo(QStringLiteral("UPDATE Recepciones SET PesoExt = 28150 WHERE Código = ?"), {rec});
        // The ticket's operator comes from Sesion.UsuarioActual when the ticket is added.
        Sesion.UsuarioActual = AgregarUsuario({.nombre = QStringLiteral("PEDRO RAMÍREZ")});
        const int t = AgregarTicket({.recepcion = rec, .proveedor = prov, .producto = maiz, .chofer = chofer, .vehiculo = gandola,
                                     .pesoInicial = 41280, .pesoFinal = 13090, .fecha = QDate(2024, 3, 5), .numero = 2210,
                                     .horaEntrada = QDateTime(QDate(2024, 3, 5), QTime(6, 40, 0)),
                                     .horaSalida = QDateTime(QDate(2024, 3, 5), QTime(7, 25, 0))});
        QVERIFY(PreparoTicketRomana(t));
        int paginas = 0;
        // Selected by the ticket's own code and the scale ticket's label; the ticket must fit on
        // one page.
        const QString texto = Pdf(kEtiquetaTicketRomana, Formula(TextoNumero(t), kEtiquetaTicketRomana), QStringLiteral("ticket"), &paginas);
        QCOMPARE(paginas, 1);
        for (const char* s : {"TICKET DE ROMANA", "Nº 00002210", "MOLINOS DEL LLANO, S.A.", "PR-0008", "MP-0001", "MAIZ AMARILLO", "SILO 3",
                              "41.280", "13.090", "28.190", "28.150", "06:40", "07:25", "PEDRO RAMÍREZ", "B80AA1G GANDOLA MACK GRANITE ROJO Cap: 32000"})
            QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
    }

    void reciboDeAbonoPrevio() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        // 12500'50 centavos is Bs. 12.500,50 once printed. Receipt number 57 prints padded, as
        // 00000057.
        PreparoReciboAbonoPrevio(57, QStringLiteral("AGROPECUARIA LOS SAMANES, C.A."), QDate(2024, 3, 5), Dinero::EnCentavos(12500'50),
                                 QStringLiteral("Transferencia Banco de Venezuela, referencia 00123456"), 0, QStringLiteral("J-29876543-1"),
                                 QStringLiteral("Carretera Nacional Tinaquillo - El Pao, Km 12, Edo. Cojedes"),
                                 QStringLiteral("ABONO PREVIO / TRANSFERENCIA"));
        // No selection formula is given, so the receipt template runs over the staged rows alone.
        // FormulaNombreUsuario supplies the user name printed on the receipt.
        const QString texto = Pdf(kEtiquetaAbonoPrevio, QString(), QStringLiteral("recibo"), nullptr,
                                  {{QStringLiteral("FormulaNombreUsuario"), QStringLiteral("ANA LUCÍA TORRES")}});
        for (const char* s : {"RECIBO DE ABONO", "Nº 00000057", "Fecha: 05/03/2024", "AGROPECUARIA LOS SAMANES, C.A.", "J-29876543-1",
                              "Bs. 12.500,50", "ABONO PREVIO / TRANSFERENCIA", "referencia 00123456", "ANA LUCÍA TORRES"})
            QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
    }

    // The receipt of a prior payment names the client: the name recorded with
    // it, or the client's for one stored without a name.
    void reciboNombraAlCliente_data() {
        QTest::addColumn<bool>("registrado");
        QTest::newRow("registrado ahora") << true;
        QTest::newRow("guardado sin nombre") << false;
    }
    void reciboNombraAlCliente() {
        QFETCH(bool, registrado);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const int cli = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA LOS SAMANES, C.A."), .rif = QStringLiteral("J-29876543-1")});
        qint64 codigo = 0;
        // Registered path: the payment goes through the ledger and GuardoAbonoPrevio. The other
        // path inserts a stored payment whose Nombre is NULL, which is checked right after.
        if (registrado) {
            LibroCuentas libro;
            // The ledger is loaded for the client up to today before the payment is recorded
            // against it.
            MontoCuentasPorCobrar(libro, {cli, false, false, kAhora.date()});
            AbonoEnCurso a;
            a.Reinicio(kAhora.date());
            // 1250'50 centavos prints as Bs. 1.250,50.
            a.ElMonto = Dinero::EnCentavos(1250'50);
            a.ElNumero = QStringLiteral("00123456");
            a.ElBanco = QStringLiteral("BANCO DE VENEZUELA");
            a.ElMedio = 1;
            a.ElTipo = kAbonoPago;
            codigo = GuardoAbonoPrevio(libro, a, cli, 0, kAhora.date());
        } else {
            codigo = AgregarAbonoPrevio(cli, 1250.5, kAhora.date());
            QVERIFY(Valor(Conexion(BD::Principal), QStringLiteral("SELECT Nombre FROM AbonoPrevioVenta WHERE Código = ?"), {codigo}).isNull());
        }
        // On both paths the data for the receipt must come back, with the client's name filled in
        // even when the stored Nombre is NULL.
        const auto d = DatosReciboAbonoPrevio(codigo, cli);
        QVERIFY(d);
        PreparoReciboAbonoPrevio(d->codigo, d->nombre, d->fecha, d->monto, d->descripcion, 0, d->rif, d->direccion, QStringLiteral("Cheque"));
        const QString texto = Pdf(kEtiquetaAbonoPrevio, QString(), QStringLiteral("recibo-nombre"), nullptr,
                                  {{QStringLiteral("FormulaNombreUsuario"), QStringLiteral("ANA")}});
        bool nombrado = false;
        // Only an exact line counts, so the name appearing anywhere else on the page does not
        // satisfy the check.
        for (const QString& l : texto.split(QLatin1Char('\n')))
            nombrado = nombrado || l.simplified() == QStringLiteral("Recibimos de: AGROPECUARIA LOS SAMANES, C.A.");
        QVERIFY2(nombrado, qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Bs. 1.250,50")));
    }

    // The company heading lives in one file of the program folder: changing
    // it there changes an invoice, a delivery-note ticket and a report.
    void encabezadoEnUnSoloLugar() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA LA ESPERANZA")});
        const int f = AgregarFactura({.cliente = cli, .fecha = kAhora.date(), .factura = 7});
        // Stages the rows the summary report reads. The invoice and the delivery-note ticket
        // select instead by the invoice's code.
        PreparoCxCResumen(QStringLiteral("repmodpedidoscxcresumen.rpt"), false, 2);
        const QString factura = QStringLiteral("{Reporte Factura.Código}=") + TextoNumero(f);
        // Renders the three documents with a name suffix, so the round before the heading change
        // and the round after it keep separate files.
        auto corridas = [&](const QString& sufijo) {
            return QStringList{Pdf(QStringLiteral("repfactu2.rpt"), factura, QStringLiteral("encabezado-factura") + sufijo),
                               Pdf(QStringLiteral("repfactTIKET.rpt"), factura, QStringLiteral("encabezado-ticket") + sufijo),
                               Pdf(QStringLiteral("repmodpedidoscxcresumen.rpt"), QString(), QStringLiteral("encabezado-reporte") + sufijo)};
        };
        // Before the change, every document shows the heading the program folder was set up with.
        for (const QString& t : corridas(QString())) QVERIFY2(t.contains(QStringLiteral("ALIMENTOS BALANCEADOS, C.A.")), qPrintable(t));

        // Overwrites the heading file in the program folder. The next round shows the new heading,
        // so each render reads this file again.
        QFile archivo(Sesion.RutaPrograma + QLatin1Char('/') + kArchivoEmpresa);
        QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write(R"({"Empresa": "PLANTA EL SAMÁN, C.A.", "RIF": "J-40123456-7", "Actividad": "Alimentos para aves y cerdos",
                          "Dirección": "Av. Bolívar 12, Tinaquillo", "Teléfono": "(0258) 555.12.34"})");
        archivo.close();
        const QStringList nuevas = corridas(QStringLiteral("-nuevo"));
        for (const QString& t : nuevas) {
            QVERIFY2(t.contains(QStringLiteral("PLANTA EL SAMÁN, C.A.")), qPrintable(t));
            QVERIFY2(!t.contains(QStringLiteral("ALIMENTOS BALANCEADOS")), qPrintable(t));
        }
        // The invoice shows every field of the new heading, with address and phone joined by " -
        // Teléfono ". The ticket is checked only for the RIF line.
        for (const char* s : {"RIF: J-40123456-7", "Alimentos para aves y cerdos", "Av. Bolívar 12, Tinaquillo - Teléfono (0258) 555.12.34"})
            QVERIFY2(nuevas[0].contains(QString::fromUtf8(s)), s);
        QVERIFY(nuevas[1].contains(QStringLiteral("RIF: J-40123456-7")));

        // A heading file the plant broke stops the run and says which file and why.
        QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A key spelled "Rif" in place of "RIF", with the other fields missing. Rendering must
        // fail with kPlantillaInvalida, and the description must name both the file and the "Rif"
        // key.
        archivo.write(R"({"Empresa": "PLANTA", "Rif": "J-1"})");
        archivo.close();
        ControlReporte control;
        control.ReportFileName = Sesion.RutaPrograma + QStringLiteral("/repfactu2.rpt");
        control.SelectionFormula = factura;
        const ResultadoReporte r = control.GuardoPdf(Sesion.RutaPrograma + QStringLiteral("/roto.pdf"));
        QCOMPARE(r.numero, FallaReporte::kPlantillaInvalida);
        QVERIFY2(r.descripcion.contains(kArchivoEmpresa) && r.descripcion.contains(QStringLiteral("\"Rif\"")), qPrintable(r.descripcion));
    }
};

QTEST_MAIN(PruebaPlantillas)
#include "test_plantillas.moc"
