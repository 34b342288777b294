// The receivables window driven as a user would: the client pick with its
// CNA condition, the "+" button through its dialogs, the assignment of a
// prior payment, the cards, and the prints of the ledger's cells.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "core/frmMostrarItems.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/PanelTapa.h"
#include "invoicing/RegistroFacturacion.h"
#include "receivables/CuentaCambiada.h"
#include "receivables/RegistroCuentasPorCobrar.h"
#include "receivables/frmAgregarAbonoPrevio.h"
#include "receivables/FichasLibro.h"
#include "receivables/PosteoAbonos.h"
#include "receivables/SeleccionLibro.h"
#include "receivables/frmCuentasPorCobrar.h"
#include "receivables/frmRegistroAbono.h"
#include "receivables/frmRegistroAbonoAsignacion.h"
#include "receivables/CajasTexto.h"
#include "support/Apoyo.h"
#include "support/ApoyoVentanas.h"
#include "support/BuscadorGuionado.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/Tecleo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "platform/controles/MarcaCambios.h"
#include "tables/Comparacion.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QToolTip>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QSqlRecord>
#include <QtTest>
#include <optional>

namespace {

Dinero D(double monto) { return Dinero::EnCentavos(ACentavos(monto)); }

const QDate kHoy(2024, 3, 5);

QSqlDatabase P() { return Conexion(BD::Principal); }

bool Inactivo(int cliente) { return Valor(P(), QStringLiteral("SELECT Inactivo FROM Clientes WHERE Código = ?"), {cliente}).toBool(); }

// Answers the modal windows: the client pick by code (0 cancels), the
// other dialogs through a handler of the test.
class Guion {
public:
    Guion()
        : modal_([this](QDialog& d) -> int {
              titulos << d.windowTitle();
              if (auto* b = dynamic_cast<frmBuscador*>(&d)) return Buscador(*b);
              return dialogo ? dialogo(d) : int(QDialog::Rejected);
          }) {}
    std::deque<int> clientes;
    QStringList titulos;
    QStringList consultas;
    std::function<int(QDialog&)> dialogo;
    // Run once the pick has read and answered (another station's save meanwhile).
    std::function<void()> trasElegir;

private:
    int Buscador(frmBuscador& b) {
        consultas << b.Qwery;
        const int r = RespondoBuscador(b, Siguiente(clientes));
        if (trasElegir) trasElegir();
        return r;
    }
    ModalGuionado modal_;
};

int FilaDe(const frmCuentasPorCobrar& w, const QString& clase, qint64 codigo) {
    for (int f = 1; f < w.Libro.Rows(); ++f)
        if (w.Libro.TextMatrix(f, ColCxC::Clase) == clase && w.Libro.TextMatrix(f, ColCxC::CodigoRegistro).toLongLong() == codigo) return f;
    return -1;
}

// The ledger row of a payment line, of a debit note or of an invoice (the
// two tables number their lines apart, so a code alone may name two rows).
int FilaParte(const frmCuentasPorCobrar& w, qint64 codigo, bool deNota) {
    for (int f = 1; f < w.Libro.Rows(); ++f)
        if (w.Libro.EsAbono(f) && w.Libro.TextMatrix(f, ColCxC::CodigoRegistro).toLongLong() == codigo &&
            w.Libro.EsFactura(w.Libro.DocumentoDe(f)) != deNota)
            return f;
    return -1;
}

int FilaDocumento(const frmCuentasPorCobrar& w, qint64 codigo, const char* letra) {
    for (int f = 1; f < w.Libro.Rows(); ++f)
        if (w.Libro.EsDocumento(f) && w.Libro.TextMatrix(f, ColCxC::CodigoRegistro).toLongLong() == codigo &&
            w.Libro.TextMatrix(f, ColCxC::Letra) == QLatin1String(letra))
            return f;
    return -1;
}

AbonoEnCurso Pago(double monto, const QString& referencia) {
    AbonoEnCurso a;
    a.Reinicio(kHoy);
    a.ElMonto = D(monto);
    a.ElNumero = referencia;
    a.ElBanco = QStringLiteral("BANESCO");
    a.ElMedio = 1;
    a.ElTipo = kAbonoPago;
    return a;
}

// The amounts a clerk types or pastes into the "Monto" box of the payment
// and prior-payment dialogs: stored to the cent as typed, or refused with
// the message that names the box; each in both dialogs (deFactura: the
// payment's).
void TablaMontos() {
    QTest::addColumn<bool>("deFactura");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("pegado");
    QTest::addColumn<qint64>("centavos");  // what is stored; -1: nothing
    QTest::addColumn<QString>("mensaje");
    const QString malo = QStringLiteral("\"Monto\" no es un número válido. Escríbalo así: 1.234.567,89.");
    struct Monto {
        const char* nombre;
        const char* texto;
        bool pegado;
        qint64 centavos;
        QString mensaje;
    };
    const Monto montos[] = {
        {"decimal", "12,5", false, 12'50, {}},
        {"miles", "1.234,5", false, 1'234'50, {}},
        {"punto inglés", "1234.5", false, -1, malo},
        {"exponente", "1e5", false, -1, malo},
        {"negativo", "-3", false, -1, QStringLiteral("\"Monto\" no admite valores negativos.")},
        {"cero", "0", false, -1, QStringLiteral("\"Monto\" debe ser mayor que cero.")},
        {"once dígitos", "99999999999", false, 99'999'999'999'00, {}},
        {"letra", "12a", false, -1, malo},
        {"pegado con unidad", "12,5 kg", true, -1, malo},
        {"pegado", "1.234,5", true, 1'234'50, {}},
    };
    for (const bool deFactura : {true, false})
        for (const Monto& m : montos)
            QTest::addRow("%s: %s", deFactura ? "abono" : "abono previo", m.nombre)
                << deFactura << QString::fromUtf8(m.texto) << m.pegado << m.centavos << m.mensaje;
}

// What the payment left in the files: its lines and its surplus, in cents.
qint64 CentavosGuardados() {
    qint64 c = 0;
    for (const char* t : {"AbonosVenta", "AbonoPrevioVenta"})
        for (const QSqlRecord& f : Filas(P(), QStringLiteral("SELECT Monto FROM %1").arg(QString::fromLatin1(t))))
            c += ACentavos(f.value(0).toDouble());
    return c;
}

}  // namespace

class PruebaFrmCuentas : public QObject {
    Q_OBJECT

    std::optional<Escena> escena;
    std::unique_ptr<MensajesGuionados> msg;
    std::unique_ptr<ReportesGrabados> reportes;
    std::unique_ptr<Guion> guion;
    std::unique_ptr<frmCuentasPorCobrar> w;
    int usuario = 0;

    // A window opened and activated, with the client picked.
    void Abro(int cliente = 0) {
        w = std::make_unique<frmCuentasPorCobrar>();
        w->show();
        w->Activar();
        if (cliente > 0) {
            guion->clientes.push_back(cliente);
            w->Cliente_Click();
        }
    }

    // A second ledger window, as another workstation opens it, with the client picked.
    std::unique_ptr<frmCuentasPorCobrar> OtraVentana(int cliente) {
        auto otra = std::make_unique<frmCuentasPorCobrar>();
        otra->show();
        otra->Activar();
        guion->clientes.push_back(cliente);
        otra->Cliente_Click();
        return otra;
    }

    // The rest of a payment as a clerk finishes it: cheque and bank typed,
    // the seventh bank picked, "Aceptar" and yes to the confirmation.
    int Cobro(frmRegistroAbono& r) {
        r.FijoTexto(1, QStringLiteral("4471"));
        r.FijoTexto(2, QStringLiteral("MERCANTIL"));
        r.Combo2->setCurrentIndex(7);
        msg->Responder({vbYes});
        r.Aceptar_Click();
        return r.result();
    }

    // A payment refused because its documents changed elsewhere: the clerk
    // finishes it (Cobro), the one refusal `texto` is shown, the typing stays
    // and nothing is booked; then "Aceptar" again, with yes to the question.
    int RechazadoYAceptadoDeNuevo(frmRegistroAbono& r, const QString& texto, int& vueltas) {
        Cobro(r);
        ++vueltas;
        [&] {
            QVERIFY(!r.Listo);
            QCOMPARE(msg->mensajes, QStringList{texto + QChar(13) + Comparacion::kOfrezco});
            QCOMPARE(r.Texto(1), QStringLiteral("4471"));
            QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonosVenta")).toInt(), 0);
        }();
        msg->Limpiar();
        msg->Responder({vbYes});
        r.Aceptar_Click();
        ++vueltas;
        return r.result();
    }

    // The rest of a prior payment as a clerk finishes it: reference, bank and
    // description typed, the cheque picked, "Aceptar".
    int CobroPrevio(frmAgregarAbonoPrevio& p) {
        p.FijoTexto(1, QStringLiteral("12345"));
        p.FijoTexto(2, QStringLiteral("B"));
        p.FijoTexto(3, QStringLiteral("x"));
        p.Combo2->setCurrentIndex(1);
        p.Aceptar_Click();
        return p.result();
    }

private slots:
    void init() {
        escena.emplace(QDateTime(kHoy, QTime(9, 0)));
        msg = std::make_unique<MensajesGuionados>();
        reportes = std::make_unique<ReportesGrabados>();
        guion = std::make_unique<Guion>();
        CopioPlantillas();
        usuario = AgregarUsuario({.nombre = QStringLiteral("CAJERA UNO")});
        Sesion.UsuarioActual = usuario;
        Sesion.PuedeCobrar = true;
    }
    void cleanup() {
        w.reset();
        guion.reset();
        reportes.reset();
        msg.reset();
        escena.reset();
        LimpiarRegistro();
    }

    void eligeClienteYCondicionCNA() {
        const int a = AgregarCliente({.nombre = QStringLiteral("GRANJA LA PAZ"), .inactivo = true});
        const int b = AgregarCliente({.nombre = QStringLiteral("AVÍCOLA EL SOL")});
        AgregarFactura({.cliente = a});
        Abro(a);
        QCOMPARE(guion->titulos.value(0), QStringLiteral("Buscando Cliente..."));
        QVERIFY(guion->consultas.value(0).contains(QStringLiteral("[Consulta Clientes Completo]")));
        QCOMPARE(w->ClienteActual, a);
        QCOMPARE(w->Cliente->text(), QStringLiteral("GRANJA LA PAZ (J-12345678-9)"));
        QVERIFY(w->Option1->isChecked());
        QVERIFY(!w->Option2->isChecked());
        QVERIFY(w->Option4->isChecked());
        QCOMPARE(frmCuentasPorCobrar::ColorFondo(w->Option1), kFondoCNAActivado);
        QCOMPARE(frmCuentasPorCobrar::ColorLetra(w->Option1), kLetraCNAActivado);
        QCOMPARE(frmCuentasPorCobrar::ColorFondo(w->Option2), kFondoOpcionApagada);
        QCOMPARE(w->Grid1->Rows(), 2);
        QVERIFY(w->isEnabled());
        QVERIFY(Inactivo(a));

        // The user clears the condition of the loaded client.
        w->Option2->click();
        QVERIFY(!Inactivo(a));
        QCOMPARE(frmCuentasPorCobrar::ColorFondo(w->Option2), kFondoCNADesactivado);
        QCOMPARE(frmCuentasPorCobrar::ColorLetra(w->Option2), kLetraCNADesactivado);
        QCOMPARE(frmCuentasPorCobrar::ColorFondo(w->Option1), kFondoOpcionApagada);
        w->Option1->click();
        QVERIFY(Inactivo(a));
        QVERIFY(!Inactivo(b));

        // A cancelled pick empties the ledger and shows "CNA Desactivado", writing nothing.
        guion->clientes.push_back(0);
        w->Cliente_Click();
        QCOMPARE(w->Grid1->Rows(), 1);
        QVERIFY(w->Cliente->text().isEmpty());
        QCOMPARE(w->ClienteActual, 0);
        QVERIFY(w->Option2->isChecked());
        QVERIFY(Inactivo(a));
        // Without a client the options only change colour.
        w->Option1->click();
        QCOMPARE(frmCuentasPorCobrar::ColorFondo(w->Option1), kFondoCNAActivado);
        QVERIFY(!Inactivo(b));
        QVERIFY(Inactivo(a));
        // "Incluir Cobradas" without a client changes nothing.
        w->Check1->setChecked(true);
        QCOMPARE(w->Grid1->Rows(), 1);
    }

    // The CNA condition the options show and the toggle compares is the one
    // read with the ledger's rows: set by another station (its invoice
    // annulled with it) after the pick read it, it shows with the rows of
    // that state; tried as the rows are read, the save waits for them and
    // the options and the rows show the state before it. Either way the
    // next click writes over the condition shown.
    void condicionCNAConElLibro_data() {
        QTest::addColumn<bool>("durante");  // tried as the rows are read; otherwise right after the pick
        QTest::newRow("guardada tras la elección") << false;
        QTest::newRow("guardada durante la lectura del libro") << true;
    }
    void condicionCNAConElLibro() {
        QFETCH(bool, durante);
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c});
        const QString guardado =
            QStringLiteral("UPDATE Clientes SET Inactivo = 1 WHERE Código = %1; UPDATE Ventas SET Anulada = 1 WHERE Código = %2").arg(c).arg(f);
        Abro();
        std::optional<EscrituraEntreLecturas> otra;
        if (durante)
            otra.emplace(P(), Sesion.RutaBDPrincipal, "'F' AS Tipo", (QStringLiteral("BEGIN; ") + guardado + QStringLiteral("; COMMIT")).toUtf8());
        else
            guion->trasElegir = [&] { OtraEstacion(RutaDe(BD::Principal), guardado.split(QStringLiteral("; "))); };
        guion->clientes.push_back(c);
        w->Cliente_Click();
        if (otra) QCOMPARE(otra->resultado, SQLITE_BUSY);
        QCOMPARE(Inactivo(c), !durante);
        QCOMPARE(w->Grid1->Rows(), durante ? 2 : 1);
        QCOMPARE(w->Option1->isChecked(), !durante);
        QCOMPARE(frmCuentasPorCobrar::ColorFondo(w->Option1), durante ? kFondoOpcionApagada : kFondoCNAActivado);
        (durante ? w->Option1 : w->Option2)->click();
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(Inactivo(c), durante);
    }

    // A CNA mark stored as another "yes" than 1 (-1, as other programs
    // write it) shows as CNA Activado and is switched like any other: the
    // toggle compares the condition shown, not the bytes that hold it.
    void condicionCNAGuardadaComoOtroSi_data() {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<bool>("activado");  // the condition it reads as
        QTest::newRow("-1") << QVariant(-1) << true;
        QTest::newRow("2") << QVariant(2) << true;
        QTest::newRow("texto 'True'") << QVariant(QStringLiteral("True")) << false;
    }
    void condicionCNAGuardadaComoOtroSi() {
        QFETCH(QVariant, guardado);
        QFETCH(bool, activado);
        const int c = AgregarCliente();
        Ejecutar(P(), QStringLiteral("UPDATE Clientes SET Inactivo = ? WHERE Código = ?"), {guardado, c});
        Abro(c);
        QCOMPARE(w->Option1->isChecked(), activado);
        (activado ? w->Option2 : w->Option1)->click();
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Inactivo FROM Clientes WHERE Código = ?"), {c}).toInt(), activado ? 0 : 1);
        (activado ? w->Option1 : w->Option2)->click();
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Inactivo FROM Clientes WHERE Código = ?"), {c}).toInt(), activado ? 1 : 0);
    }

    void localPorDerecho_data() {
        QTest::addColumn<bool>("derecho");
        QTest::newRow("con derecho") << true;
        QTest::newRow("sin derecho") << false;
    }
    void localPorDerecho() {
        QFETCH(bool, derecho);
        Sesion.PuedeFacturarLocal = derecho;
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c, .local = true});
        Abro(c);
        QCOMPARE(!w->Check2->isHidden(), derecho);
        QCOMPARE(w->Grid1->Rows(), 1);
        w->Check2->setChecked(true);
        QCOMPARE(w->Grid1->Rows(), derecho ? 2 : 1);
    }

    void sinDerechoACobrar() {
        Sesion.PuedeCobrar = false;
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c});
        const int previo = AgregarAbonoPrevio(c, 100);
        Abro(c);
        w->Grid1_Click(1, ColCxC::Estado);
        int dialogos = 0;
        guion->dialogo = [&](QDialog&) {
            ++dialogos;
            return int(QDialog::Rejected);
        };
        w->Command1_Click();
        QCOMPARE(msg->mensajes, QStringList{kSinPermisoCobrar});
        // Assigning a prior payment books payments too.
        w->Grid1_Click(FilaDe(*w, kFilaAbonoPrevio, previo), ColCxC::Estado);
        QCOMPARE(msg->mensajes.size(), 2);
        QCOMPARE(msg->mensajes.last(), kSinPermisoCobrar);
        QCOMPARE(dialogos, 0);
        QVERIFY(w->isEnabled());
    }

    // An amount typed into the dialog that "+" opens: the payment over the
    // selected invoice, or the prior payment with nothing selected.
    void montoTecleado_data() { TablaMontos(); }
    void montoTecleado() {
        QFETCH(bool, deFactura);
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(qint64, centavos);
        QFETCH(QString, mensaje);
        const int c = AgregarCliente();
        if (deFactura) AgregarFactura({.cliente = c});  // 1.160,00, the only open document
        Abro(c);
        if (deFactura) w->Grid1_Click(1, ColCxC::Estado);
        QString visto;
        guion->dialogo = [&](QDialog& d) {
            if (deFactura) {
                auto* r = dynamic_cast<frmRegistroAbono*>(&d);
                if (!r) return int(QDialog::Rejected);
                r->Activar();
                EscriboEnCaja(r->T(0), texto, pegado);
                visto = r->Texto(0);
                return Cobro(*r);
            }
            auto* p = dynamic_cast<frmAgregarAbonoPrevio*>(&d);
            if (!p) return int(QDialog::Rejected);
            EscriboEnCaja(p->T(0), texto, pegado);
            visto = p->Texto(0);
            return CobroPrevio(*p);
        };
        w->Command1_Click();
        QCOMPARE(visto, texto);
        if (centavos < 0) {
            QCOMPARE(msg->mensajes, QStringList{mensaje});
            QVERIFY(msg->preguntas.isEmpty());
            QCOMPARE(CentavosGuardados(), qint64(0));
            QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonoPrevioVenta")).toInt(), 0);
            return;
        }
        QCOMPARE(msg->mensajes, QStringList{});
        QCOMPARE(CentavosGuardados(), centavos);
        if (deFactura)
            QCOMPARE(Valor(P(), QStringLiteral("SELECT Monto FROM AbonosVenta")).toDouble(),
                     DeCentavos(std::min<qint64>(centavos, 1160'00)));
        else
            QCOMPARE(w->Grid1->TextMatrix(w->Grid1->Rows() - 1, ColCxC::Haber), FormatoCentavos(centavos));
    }

    void abonoPrevioDesdeMas() {
        // Without a client, "+" does nothing.
        Abro();
        int dialogos = 0;
        guion->dialogo = [&](QDialog& d) {
            ++dialogos;
            auto* p = dynamic_cast<frmAgregarAbonoPrevio*>(&d);
            if (!p || dialogos > 1) return int(QDialog::Rejected);
            p->FijoTexto(0, QStringLiteral("500,00"));
            return CobroPrevio(*p);
        };
        w->Command1_Click();
        QCOMPARE(dialogos, 0);

        const int c = AgregarCliente();
        AgregarFactura({.cliente = c});
        guion->clientes.push_back(c);
        w->Cliente_Click();
        w->Command1_Click();
        QCOMPARE(dialogos, 1);
        QCOMPARE(w->Grid1->Rows(), 3);
        QCOMPARE(w->Grid1->TextMatrix(2, ColCxC::Haber), QStringLiteral("500,00"));
        QCOMPARE(w->Grid1->TextMatrix(2, ColCxC::Medio), QStringLiteral("Cheque"));
        QCOMPARE(w->Grid1->CellPicture(2, ColCxC::Estado).cacheKey(), w->ImageList1(ImagenCxC::Flecha).cacheKey());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Usuario FROM AbonoPrevioVenta")).toInt(), usuario);
        // Closed without confirming: nothing.
        w->Command1_Click();
        QCOMPARE(dialogos, 2);
        QCOMPARE(w->Grid1->Rows(), 3);
        QVERIFY(w->isEnabled());
    }

    // Enter on a cell does what a click on it does: it marks the invoice
    // and, pressed again, takes the mark away.
    void marcaPorTeclado() {
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c});
        Abro(c);
        w->Grid1->setFocus();
        w->Grid1->SetRow(1);
        w->Grid1->SetCol(ColCxC::Estado);
        QTest::keyClick(w->Grid1, Qt::Key_Return);
        QCOMPARE(w->Grid1->TextMatrix(1, ColCxC::Marca), QStringLiteral("1"));
        QCOMPARE(w->Grid1->CellPicture(1, ColCxC::Estado).cacheKey(), w->ImageList1(ImagenCxC::Marcada).cacheKey());
        w->Grid1->SetRow(1);
        w->Grid1->SetCol(ColCxC::Estado);
        QTest::keyClick(w->Grid1, Qt::Key_Return);
        QVERIFY(w->Grid1->TextMatrix(1, ColCxC::Marca) != QStringLiteral("1"));
    }

    // Space on a row, in any column, marks its invoice and takes the mark
    // away again; the grid has a current cell once the ledger is filled, and
    // Down moves it by keys.
    void marcaConEspacio() {
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c});
        AgregarFactura({.cliente = c});
        Abro(c);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(w->Grid1->Row(), 1);
        QVERIFY(w->Grid1->currentIndex().isValid());
        w->Grid1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->Grid1->hasFocus());
        QTest::keyClick(w->Grid1, Qt::Key_Down);
        QCOMPARE(w->Grid1->Row(), 2);
        const int columnas[] = {ColCxC::Estado, ColCxC::Saldo};
        for (int col : columnas) {
            w->Grid1->SetCol(col);
            QTest::keyClick(w->Grid1, Qt::Key_Space);
            QCOMPARE(w->Grid1->TextMatrix(2, ColCxC::Marca), QStringLiteral("1"));
            QCOMPARE(w->Grid1->CellPicture(2, ColCxC::Estado).cacheKey(), w->ImageList1(ImagenCxC::Marcada).cacheKey());
            QVERIFY(w->Grid1->TextMatrix(1, ColCxC::Marca) != QStringLiteral("1"));
            QTest::keyClick(w->Grid1, Qt::Key_Space);
            QVERIFY(w->Grid1->TextMatrix(2, ColCxC::Marca) != QStringLiteral("1"));
            QCOMPARE(w->Grid1->Row(), 2);
        }
    }

    // The window disables itself while a dialog or a message is up, and Qt
    // moves the focus out of the grid meanwhile: after the dialog closes the
    // focus is back on the grid, on the row it was on.
    void focoTrasDialogo_data() {
        QTest::addColumn<int>("caso");
        QTest::newRow("pago") << 0;
        QTest::newRow("abono previo") << 1;
        QTest::newRow("asignación") << 2;
        QTest::newRow("mensaje") << 3;
    }
    void focoTrasDialogo() {
        QFETCH(int, caso);
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c});
        AgregarFactura({.cliente = c});
        const int previo = AgregarAbonoPrevio(c, 100);
        Abro(c);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int fila = caso == 2 ? FilaDe(*w, kFilaAbonoPrevio, previo) : 2;
        if (caso == 0) w->Grid1_Click(1, ColCxC::Estado);
        w->Grid1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->Grid1->hasFocus());
        w->Grid1->SetRow(fila);
        int dialogos = 0;
        guion->dialogo = [&](QDialog&) {
            ++dialogos;
            return int(QDialog::Rejected);
        };
        if (caso <= 1) w->Command1_Click();
        else if (caso == 2) w->Grid1_Click(fila, ColCxC::Estado);
        else w->ImprimoReciboAbono(fila);
        QCOMPARE(dialogos + int(msg->mensajes.size()), 1);
        QVERIFY(w->isEnabled());
        QTRY_VERIFY2(w->Grid1->hasFocus(), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nada")));
        QCOMPARE(w->Grid1->Row(), fila);
    }

    void pagoDesdeMas() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 77, .control = 88});
        AgregarFactura({.cliente = c});
        Ejecutar(P(), QStringLiteral("UPDATE Configuración SET NúmeroGeneralFacturaControl = 90"));
        Abro(c);
        w->Grid1_Click(1, ColCxC::Estado);
        QCOMPARE(w->Grid1->TextMatrix(1, ColCxC::Marca), QStringLiteral("1"));
        QCOMPARE(w->Grid1->CellPicture(1, ColCxC::Estado).cacheKey(), w->ImageList1(ImagenCxC::Marcada).cacheKey());
        bool visto = false;
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            visto = true;
            r->Activar();
            [&] {
                QCOMPARE(r->Texto(0), QStringLiteral("1.160,00"));
                QCOMPARE(r->Texto(6), QStringLiteral("120,00"));
                QCOMPARE(r->Texto(8), QStringLiteral("1.000,00"));
                for (int t = 0; t < 5; ++t) QVERIFY(r->SSTab1->isTabEnabled(t));
                QVERIFY(r->T(17)->isEnabled());
                QVERIFY(!r->T(18)->isEnabled());
                QCOMPARE(r->VerFacturaSeleccionada->text(), QStringLiteral("   F 000077-000088"));
                QCOMPARE(r->VerMontoTotalDeudaCliente->text(), QStringLiteral("2.320,00"));
                QCOMPARE(r->VerFacturasNoSeleccionadas->text(), QStringLiteral("1"));
                QCOMPARE(r->MontoSeleccionado, D(1160));
                QCOMPARE(r->Texto(4), QStringLiteral("2024-03-00000000"));
                // The credit-note tab proposes its numbers; its boxes keep
                // what is typed, judged whole when the entry is confirmed.
                r->SSTab1->setCurrentIndex(4);
                QCOMPARE(r->Texto(19), QStringLiteral("1"));
                QCOMPARE(r->Texto(20), QStringLiteral("91"));
                r->FijoTexto(19, QString());
                QTest::keyClicks(r->T(19), QStringLiteral("12,5.a"));
                QCOMPARE(r->Texto(19), QStringLiteral("12,5.a"));
                r->SSTab1->setCurrentIndex(0);
            }();
            return Cobro(*r);
        };
        w->Command1_Click();
        QVERIFY(visto);
        QCOMPARE(msg->preguntas, QStringList{QStringLiteral("¿Está seguro de querer registrar el cobro de la factura?\rMonto: 1.160,00")});
        QCOMPARE(msg->titulosPreguntas, QStringList{QStringLiteral("Atención...")});
        QCOMPARE(w->EnCurso.ElTipo, 1);
        QCOMPARE(w->Grid1->Rows(), 4);
        QCOMPARE(w->Grid1->TextMatrix(2, ColCxC::Haber), QStringLiteral("1.160,00"));
        QCOMPARE(w->Grid1->TextMatrix(2, ColCxC::Medio), QStringLiteral("Transferencia"));
        QCOMPARE(w->Grid1->TextMatrix(1, ColCxC::Pagado), QStringLiteral("1"));
        QCOMPARE(w->Grid1->CellPicture(1, ColCxC::Estado).cacheKey(), w->ImageList1(ImagenCxC::Gris).cacheKey());
        QCOMPARE(w->Grid1->CellForeColor(2, ColCxC::Haber), kLetraPagado);
        QCOMPARE(w->Grid1->TextMatrix(3, ColCxC::Saldo), QStringLiteral("1.160,00"));
        QVERIFY(Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f}).toBool());
        QVERIFY(w->isEnabled());
        QVERIFY(w->Tapa->isHidden());
    }

    // A payment whose write fails (here a failure injected where a lock or a
    // full disk would stop it) writes nothing and leaves the dialog open with
    // what was typed; accepting it again once the file takes writes books it
    // once. The same for a prior payment received without documents.
    void pagoFallidoConservaLoEscrito_data() {
        QTest::addColumn<bool>("deFactura");        // the invoice selected: a payment (else a prior payment)
        QTest::addColumn<QString>("tabla");         // where the write fails
        QTest::addColumn<QString>("mensaje");       // how the refusal starts
        QTest::addColumn<int>("primeraEscrita");    // boxes from this one on are typed
        QTest::addColumn<QStringList>("cajas");     // boxes 0 to 3 as shown after the failure
        QTest::addColumn<int>("medio");             // the payment medium picked
        QTest::addColumn<QString>("lectura");       // the stored row, of the invoice or of the client
        QTest::addColumn<QVariantList>("guardado");
        QTest::newRow("abono de la factura")
            << true << "AbonosVenta" << "Ocurrió un error registrando el abono. Por favor verifique." << 1
            << QStringList{"1.160,00", "4471", "MERCANTIL", "pago de marzo"} << 7
            << "SELECT Monto, Cheque, Banco, Descrip FROM AbonosVenta WHERE Venta = ?"
            << QVariantList{1160.0, QStringLiteral("4471"), QStringLiteral("MERCANTIL"), QStringLiteral("pago de marzo")};
        QTest::newRow("abono previo sin selección")
            << false << "AbonoPrevioVenta" << "Ocurrió un error registrando el abono previo. Por favor verifique." << 0
            << QStringList{"500,00", "12345", "BANESCO", "adelanto"} << 1
            << "SELECT Monto FROM AbonoPrevioVenta WHERE Cliente = ?" << QVariantList{500.0};
    }
    void pagoFallidoConservaLoEscrito() {
        QFETCH(bool, deFactura);
        QFETCH(QString, tabla);
        QFETCH(QString, mensaje);
        QFETCH(int, primeraEscrita);
        QFETCH(QStringList, cajas);
        QFETCH(int, medio);
        QFETCH(QString, lectura);
        QFETCH(QVariantList, guardado);
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        Abro(c);
        if (deFactura) w->Grid1_Click(1, ColCxC::Estado);
        const QString cuenta = QStringLiteral("SELECT count(*) FROM ") + tabla;
        const QString falla = InyectarFalla(RutaDe(BD::Principal), tabla);
        int intentos = 0;
        // "Aceptar", and yes to the payment's confirmation.
        const auto acepto = [&](auto& d) {
            if (deFactura) msg->Responder({vbYes});
            d.Aceptar_Click();
            ++intentos;
        };
        const auto escribo = [&](auto& d) {
            for (int i = primeraEscrita; i < cajas.size(); ++i) d.FijoTexto(i, cajas[i]);
            d.Combo2->setCurrentIndex(medio);
            acepto(d);
            [&] {
                QVERIFY(!d.Listo);
                QCOMPARE(d.result(), int(QDialog::Rejected));
                QCOMPARE(msg->mensajes.size(), 1);
                QVERIFY(msg->mensajes[0].startsWith(mensaje));
                for (int i = 0; i < cajas.size(); ++i) QCOMPARE(d.Texto(i), cajas[i]);
                QCOMPARE(d.Combo2->currentIndex(), medio);
                QCOMPARE(Valor(P(), cuenta).toInt(), 0);
            }();
            // The file takes writes again: the same typing is accepted.
            QuitarFalla(RutaDe(BD::Principal), falla);
            acepto(d);
            return d.result();
        };
        guion->dialogo = [&](QDialog& d) {
            if (deFactura) {
                auto* r = dynamic_cast<frmRegistroAbono*>(&d);
                if (!r) return int(QDialog::Rejected);
                r->Activar();
                return escribo(*r);
            }
            auto* p = dynamic_cast<frmAgregarAbonoPrevio*>(&d);
            return p ? escribo(*p) : int(QDialog::Rejected);
        };
        w->Command1_Click();
        QCOMPARE(intentos, 2);
        QCOMPARE(Valor(P(), cuenta).toInt(), 1);
        const auto filas = Filas(P(), lectura, {deFactura ? f : c});
        QCOMPARE(filas.size(), 1);
        for (int i = 0; i < guardado.size(); ++i) {
            if (guardado[i].typeId() == QMetaType::Double)
                QCOMPARE(filas[0].value(i).toDouble(), guardado[i].toDouble());
            else
                QCOMPARE(filas[0].value(i).toString(), guardado[i].toString());
        }
        QVERIFY(w->isEnabled());
        QVERIFY(w->Tapa->isHidden());
    }

    // The dialogs over stored values as a file may hold them (amounts to
    // 99.999.999.999,99, an invoice number that is a text, a fraction, NULL
    // or '', a payment medium not in the list, NULL or a text): each shows
    // them whole in the plant's format, the clerk's entry is booked, and the
    // invoice's stored columns (Ventas and its lines; Cancelada and
    // FechaCancelación aside, which a payment in full sets) and the payment rows already stored stay byte
    // for byte (sqlite3's quote()). One row per dialog and value:
    //   abono: the payment dialog over the invoice: T(0) | the document | the client's debt; 1,00 paid.
    //   asignación: the prior payment (%2 its amount) over the invoice: Monto | Aporte; booked.
    //   previo: a prior payment of %2 typed in its dialog: the ledger's Haber of it.
    //   medio: a payment stored on the invoice (%2 its TipoMecanismo): its ledger Medio, after 1,00 paid.
    void valorGuardado_data() {
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<double>("precio");     // the invoice's one line of 1 kg, without tax
        QTest::addColumn<QString>("cambio");    // on the invoice %1; empty: none
        QTest::addColumn<QString>("valor");     // the prior payment's amount, or the medium stored
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("abono 1.234.567,89") << "abono" << 1234567.89 << "" << ""
                                            << "1.234.567,89|   F 000077-000088|1.234.567,89";
        QTest::newRow("abono máximo") << "abono" << 99999999999.99 << "" << ""
                                      << "99.999.999.999,99|   F 000077-000088|99.999.999.999,99";
        QTest::newRow("abono 2.000.000") << "abono" << 2000000.0 << "" << "" << "2.000.000,00|   F 000077-000088|2.000.000,00";
        QTest::newRow("abono número texto") << "abono" << 100.0 << "Factura = 'ABC'" << "" << "100,00|   F ABC-000088|100,00";
        QTest::newRow("abono número fracción") << "abono" << 100.0 << "Factura = 12.5" << "" << "100,00|   F 12.5-000088|100,00";
        QTest::newRow("abono número nulo") << "abono" << 100.0 << "Factura = NULL" << "" << "100,00|   F -000088|100,00";
        QTest::newRow("abono número vacío") << "abono" << 100.0 << "Factura = ''" << "" << "100,00|   F -000088|100,00";
        QTest::newRow("asignación 1.234.567,89") << "asignación" << 2000000.0 << "" << "1234567.89" << "2.000.000,00|1.234.567,89";
        QTest::newRow("asignación máxima") << "asignación" << 99999999999.99 << "" << "99999999999.99"
                                           << "99.999.999.999,99|99.999.999.999,99";
        QTest::newRow("previo máximo") << "previo" << 100.0 << "" << "99.999.999.999,99" << "99.999.999.999,99";
        QTest::newRow("previo 2.000.000") << "previo" << 100.0 << "" << "2.000.000" << "2.000.000,00";
        QTest::newRow("medio fuera de la lista") << "medio" << 100.0 << "" << "99" << "99 (no existe)";
        QTest::newRow("medio texto") << "medio" << 100.0 << "" << "'CHEQUE'" << "CHEQUE (no existe)";
        QTest::newRow("medio nulo") << "medio" << 100.0 << "" << "NULL" << "";
        QTest::newRow("medio de la lista") << "medio" << 100.0 << "" << "7" << "Transferencia";
    }
    void valorGuardado() {
        QFETCH(QString, dialogo);
        QFETCH(double, precio);
        QFETCH(QString, cambio);
        QFETCH(QString, valor);
        QFETCH(QString, mostrado);
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 77, .control = 88, .alicuota = 0,
                                      .lineas = {{.kilos = 1, .precio = precio}}});
        if (!cambio.isEmpty()) Ejecutar(P(), QStringLiteral("UPDATE Ventas SET %1 WHERE Código = ?").arg(cambio), {f});
        int previo = 0;
        if (dialogo == QStringLiteral("asignación")) previo = AgregarAbonoPrevio(c, valor.toDouble(), QDate(2024, 3, 2));
        if (dialogo == QLatin1String("medio"))
            Ejecutar(P(), QStringLiteral("INSERT INTO AbonosVenta (Venta, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, Usuario, "
                                         "MontoDollar, EquivalenteDollar) VALUES (?, '2024-03-02', 10, '1', 'B', %1, 0, 1, 0, 0)")
                              .arg(valor),
                     {f});
        // Every column of the invoice, its lines and the payments stored, as sqlite3's quote() gives them.
        const auto citado = [&] {
            QStringList r;
            for (const QString& tabla : {QStringLiteral("Ventas"), QStringLiteral("VentasDetalles"), QStringLiteral("AbonosVenta")}) {
                QStringList columnas;
                for (const QSqlRecord& col : Filas(P(), QStringLiteral("PRAGMA table_info(%1)").arg(tabla)))
                    if (col.value(1).toString() != QStringLiteral("Cancelada") &&
                        col.value(1).toString() != QStringLiteral("FechaCancelación"))
                        columnas << QStringLiteral("quote(\"%1\")").arg(col.value(1).toString());
                const QString donde = tabla == QLatin1String("Ventas") ? QStringLiteral("Código") : QStringLiteral("Venta");
                for (const QSqlRecord& fila : Filas(P(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY Código")
                                                             .arg(columnas.join(QStringLiteral(" || ' ' || ")), tabla, donde),
                                                     {f}))
                    r << tabla + QLatin1Char(' ') + fila.value(0).toString();
            }
            return r;
        };
        const QStringList antes = citado();
        Abro(c);
        QString visto;
        guion->dialogo = [&](QDialog& d) {
            if (auto* r = dynamic_cast<frmRegistroAbono*>(&d)) {
                r->Activar();
                if (dialogo == QLatin1String("abono"))
                    visto = r->Texto(0) + QLatin1Char('|') + r->VerFacturaSeleccionada->text() + QLatin1Char('|') +
                            r->VerMontoTotalDeudaCliente->text();
                r->FijoTexto(0, QStringLiteral("1,00"));
                return Cobro(*r);
            }
            if (auto* a = dynamic_cast<frmRegistroAbonoAsignacion*>(&d)) {
                visto = a->Grid1->TextMatrix(1, ColAsig::Monto) + QLatin1Char('|') + a->Grid1->TextMatrix(1, ColAsig::Aporte);
                msg->Responder({vbYes});
                a->Aceptar_Click();
                return a->result();
            }
            if (auto* p = dynamic_cast<frmAgregarAbonoPrevio*>(&d)) {
                p->FijoTexto(0, valor);
                return CobroPrevio(*p);
            }
            return int(QDialog::Rejected);
        };
        if (dialogo == QStringLiteral("asignación")) {
            w->Grid1_Click(FilaDe(*w, kFilaAbonoPrevio, previo), ColCxC::Estado);
        } else {
            if (dialogo != QLatin1String("previo")) w->Grid1_Click(FilaDocumento(*w, f, "F"), ColCxC::Estado);
            w->Command1_Click();
        }
        if (dialogo == QLatin1String("previo")) {
            const qint64 nuevo = Valor(P(), QStringLiteral("SELECT MAX(Código) FROM AbonoPrevioVenta")).toLongLong();
            visto = w->Grid1->TextMatrix(FilaDe(*w, kFilaAbonoPrevio, nuevo), ColCxC::Haber);
        }
        if (dialogo == QLatin1String("medio")) {
            const qint64 guardado = Valor(P(), QStringLiteral("SELECT MIN(Código) FROM AbonosVenta")).toLongLong();
            visto = w->Grid1->TextMatrix(FilaParte(*w, guardado, false), ColCxC::Medio);
        }
        QCOMPARE(visto, mostrado);
        QCOMPARE(msg->mensajes, QStringList());
        // What was booked is there; what was stored stays as stored.
        const QStringList despues = citado();
        QCOMPARE(despues.mid(0, antes.size()), antes);
        const int nuevos = dialogo == QLatin1String("previo") ? 0 : 1;
        QCOMPARE(despues.size(), antes.size() + nuevos);
    }

    void asignacionDesdeElLibro() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        const int previo = AgregarAbonoPrevio(c, 500, QDate(2024, 3, 2));
        Abro(c);
        bool visto = false;
        guion->dialogo = [&](QDialog& d) {
            auto* a = dynamic_cast<frmRegistroAbonoAsignacion*>(&d);
            if (!a) return int(QDialog::Rejected);
            visto = true;
            [&] {
                QCOMPARE(a->windowTitle(), QStringLiteral("Asignación de Abono Previo"));
                QCOMPARE(a->Grid1->Rows(), 2);
                QCOMPARE(a->Grid1->TextMatrix(0, ColAsig::Aporte), QStringLiteral("Aporte Abono Previo"));
                QCOMPARE(a->Grid1->TextMatrix(1, ColAsig::CodigoRegistro), QString::number(f));
                QCOMPARE(a->Grid1->TextMatrix(1, ColAsig::Aporte), QStringLiteral("500,00"));
                QCOMPARE(a->Grid1->TextMatrix(1, ColAsig::Saldo), QStringLiteral("660,00"));
                QCOMPARE(a->MontoResta, Dinero{});
                QCOMPARE(a->ElAbonoPrevio, previo);
                QCOMPARE(a->ElCliente, c);
                QCOMPARE(a->FechaAbonoPrevio, QStringLiteral("02/03/2024"));
                QCOMPARE(a->LaDescripcion, QStringLiteral("Abono previo de prueba"));
            }();
            // No first: nothing written, the dialog stays; Yes books.
            a->Aceptar_Click();
            msg->Responder({vbYes});
            a->Aceptar_Click();
            return a->result();
        };
        w->Grid1_Click(FilaDe(*w, kFilaAbonoPrevio, previo), ColCxC::Estado);
        QVERIFY(visto);
        QCOMPARE(msg->preguntas.size(), 2);
        QCOMPARE(msg->preguntas[0], QStringLiteral("¿Está seguro de querer asignar el abono previo seleccionado?"));
        // The ledger was reloaded: the prior payment is gone, its line is under the invoice.
        QCOMPARE(FilaDe(*w, kFilaAbonoPrevio, previo), -1);
        QCOMPARE(w->Grid1->Rows(), 3);
        QCOMPARE(w->Grid1->TextMatrix(2, ColCxC::Referencia), QStringLiteral("    Abono Previo:  %1").arg(previo));
        QCOMPARE(w->Grid1->TextMatrix(2, ColCxC::Saldo), QStringLiteral("660,00"));
    }

    // Two ledger windows on one client pay the same invoice. The second is
    // refused with its message, books nothing and shows the account as the
    // files hold it: the invoice paid off by the first window.
    void pagoDosVentanas() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123});
        Abro(c);
        auto otra = OtraVentana(c);
        w->Grid1_Click(1, ColCxC::Estado);
        otra->Grid1_Click(1, ColCxC::Estado);
        int cheque = 0;
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            r->Activar();
            r->FijoTexto(1, QString::number(4471 + cheque++));
            r->FijoTexto(2, QStringLiteral("MERCANTIL"));
            r->Combo2->setCurrentIndex(7);
            msg->Responder({vbYes});
            r->Aceptar_Click();
            return r->result();
        };
        w->Command1_Click();
        QVERIFY(msg->mensajes.isEmpty());
        msg->Limpiar();
        otra->Command1_Click();
        QCOMPARE(cheque, 2);
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("La factura 000123 fue anulada, cancelada o eliminada desde otra estación. No se "
                                                           "registró el abono. Por favor verifique.")});
        const auto partes = Filas(P(), QStringLiteral("SELECT Monto, Cheque FROM AbonosVenta WHERE Venta = ?"), {f});
        QCOMPARE(partes.size(), 1);
        QCOMPARE(partes[0].value(1).toString(), QStringLiteral("4471"));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonoPrevioVenta")).toInt(), 0);
        // Paid documents are not listed: the reloaded ledger no longer shows the invoice.
        QCOMPARE(FilaDe(*otra, kFilaDocumento, f), -1);
        QCOMPARE(otra->Grid1->Rows(), 1);
        QVERIFY(otra->isEnabled());
        QVERIFY(otra->Tapa->isHidden());
    }

    // The invoice's date changed by another station after the ledger read
    // it: the payment is refused naming it, the dialog keeps the typing and
    // the ledger its selection; "Aceptar" again books the payment knowingly.
    // The CNA condition changed elsewhere: the click is refused naming the
    // client, the options show it as stored, and the next click writes.
    void escrituraSobreRegistroCambiado() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123});
        Abro(c);
        w->Grid1_Click(1, ColCxC::Estado);
        OtraEstacion(RutaDe(BD::Principal), {QStringLiteral("UPDATE Ventas SET Fecha = '2024-03-04' WHERE Código = %1").arg(f)});
        int intentos = 0;
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            r->Activar();
            return RechazadoYAceptadoDeNuevo(
                *r, QStringLiteral("La factura 000123 fue modificada desde otra estación: cambió su fecha (ahora 04/03/2024). No se guardó nada."),
                intentos);
        };
        w->Command1_Click();
        QCOMPARE(intentos, 2);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Cheque FROM AbonosVenta WHERE Venta = ?"), {f}).toString(), QStringLiteral("4471"));
        QVERIFY(w->isEnabled());

        // The CNA condition, set by another station meanwhile.
        QVERIFY(w->Option2->isChecked());
        OtraEstacion(RutaDe(BD::Principal), {QStringLiteral("UPDATE Clientes SET Inactivo = 1 WHERE Código = %1").arg(c)});
        msg->Limpiar();
        w->Option1->click();
        QCOMPARE(msg->mensajes.size(), 1);
        QVERIFY2(msg->mensajes[0].startsWith(QStringLiteral("No se pudo cambiar la condición del cliente. Por favor verifique.") + QChar(13)),
                 qPrintable(msg->mensajes[0]));
        QVERIFY(msg->mensajes[0].contains(QStringLiteral("fue modificado desde otra estación: cambió su marca de inactivo (ahora 1).")));
        QVERIFY(w->Option1->isChecked());
        QCOMPARE(frmCuentasPorCobrar::ColorFondo(w->Option1), kFondoCNAActivado);
        QVERIFY(Inactivo(c));
        msg->Limpiar();
        w->Option2->click();
        QVERIFY(msg->mensajes.isEmpty());
        QVERIFY(!Inactivo(c));
    }

    // The same with a line paid by the first window: the second is refused
    // naming the invoice and what was paid on it; its dialog shows what the
    // invoice still owes in the amount box the clerk left as it was, marked,
    // and "Aceptar" again books that amount, paying the invoice off.
    void abonoParcialDosVentanas() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123});  // 1.160,00
        Abro(c);
        auto otra = OtraVentana(c);
        w->Grid1_Click(1, ColCxC::Estado);
        otra->Grid1_Click(1, ColCxC::Estado);
        QStringList montos{QStringLiteral("400,00"), QString()};
        QString mostrado;
        bool marcado = false;
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            const QString monto = montos.takeFirst();
            if (!monto.isEmpty()) {
                r->FijoTexto(0, monto);
                return Cobro(*r);
            }
            if (Cobro(*r) == QDialog::Accepted) return int(QDialog::Accepted);
            mostrado = r->Texto(0);
            marcado = MarcadaCambioAjeno(r->T(0));
            msg->Responder({vbYes});
            r->Aceptar_Click();
            return r->result();
        };
        w->Command1_Click();
        QCOMPARE(msg->mensajes, QStringList{});
        otra->Command1_Click();
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("La factura 000123 fue modificada desde otra estación: cambió lo abonado (ahora "
                                                           "400,00). No se guardó nada.") +
                                            QChar(13) + Comparacion::kOfrezco});
        QCOMPARE(mostrado, QStringLiteral("760,00"));
        QVERIFY(marcado);
        const auto partes = Filas(P(), QStringLiteral("SELECT Monto FROM AbonosVenta WHERE Venta = ? ORDER BY Código"), {f});
        QCOMPARE(partes.size(), 2);
        QCOMPARE(partes[1].value(0).toDouble(), 760.0);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonoPrevioVenta")).toInt(), 0);
        QVERIFY(Valor(P(), QStringLiteral("SELECT Cancelada FROM Ventas WHERE Código = ?"), {f}).toBool());
    }

    // The payment dialog open over one selected invoice (1.160,00, number
    // 123, control 88) while another station changes what it shows or rests
    // on (its number, control number, date, lines, payments, retentions,
    // client, the invoice itself), one thing per row, between the read and
    // "Aceptar": the refusal names the
    // invoice and every change; the dialog shows the invoice as stored now in
    // every place the clerk left as it was, marked where it moved, keeps what
    // was typed, and "Aceptar" again (Enter in a box, in one row) books what
    // it shows. An invoice moved to another client or deleted is told, the
    // dialog closes and nothing is booked.
    void abonoSobreDocumentoCambiado_data() {
        QTest::addColumn<QString>("cambio");     // %1: the invoice's code, %2: another client's
        QTest::addColumn<QString>("tecleado");   // typed in the amount box before "Aceptar"
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QStringList>("vistas");  // places marked, "name=text" as shown after the refusal
        QTest::addColumn<double>("monto");       // booked by "Aceptar" again; 0: the dialog closed
        QTest::addColumn<bool>("enter");
        // A payment line booked elsewhere: its amount and reference.
        const auto abono = [](const char* monto, const char* cheque) {
            return QStringLiteral("INSERT INTO AbonosVenta (Venta, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, Usuario, "
                                  "MontoDollar, EquivalenteDollar) VALUES (%1, '2024-03-04', ") +
                   QString::fromUtf8(monto) + QStringLiteral(", '") + QString::fromUtf8(cheque) + QStringLiteral("', 'B', 1, 0, 1, 0, 0)");
        };
        QTest::newRow("número") << "UPDATE Ventas SET Factura = 124 WHERE Código = %1" << ""
                                << "cambió su número" << QStringList{"VerFacturaSeleccionada=   F 000124-000088"} << 1160.0 << false;
        QTest::newRow("número de control") << "UPDATE Ventas SET Control = 89 WHERE Código = %1" << ""
                                           << "cambió su número de control" << QStringList{"VerFacturaSeleccionada=   F 000123-000089"}
                                           << 1160.0 << true;
        QTest::newRow("fecha") << "UPDATE Ventas SET Fecha = '2024-03-04' WHERE Código = %1" << ""
                               << "cambió su fecha (ahora 04/03/2024)" << QStringList{} << 1160.0 << false;
        QTest::newRow("lo abonado") << abono("400", "X")
                                    << "" << "cambió lo abonado (ahora 400,00)"
                                    << QStringList{"VerMontoTotalDeudaCliente=760,00", "VerMontoTotalDeudaSeleccionada=760,00",
                                                   "VerMontoTotalAbonado=400,00", "T(0)=760,00"}
                                    << 760.0 << false;
        QTest::newRow("lo abonado, con el monto tecleado")
            << abono("400", "X") << "500,00"
            << "cambió lo abonado (ahora 400,00)"
            << QStringList{"VerMontoTotalDeudaCliente=760,00", "VerMontoTotalDeudaSeleccionada=760,00", "VerMontoTotalAbonado=400,00",
                           "T(0)=500,00"}
            << 500.0 << false;
        QTest::newRow("una retención de IVA")
            << abono("120", "CR: 2024-03-00000001") << ""
            << "cambiaron lo abonado (ahora 120,00) y sus retenciones de IVA (ahora 1)"
            << QStringList{"VerMontoTotalDeudaCliente=1.040,00", "VerMontoTotalDeudaSeleccionada=1.040,00", "VerMontoTotalAbonado=120,00",
                           "VerCantidadRetencionesIVA=1", "T(0)=1.040,00"}
            << 1040.0 << false;
        QTest::newRow("sus líneas") << "UPDATE VentasDetalles SET Precio = 1.5 WHERE Venta = %1" << ""
                                    << "cambiaron su monto (ahora 1.740,00), su base imponible (ahora 1.500,00) y su impuesto (ahora "
                                       "240,00)"
                                    << QStringList{"VerMontoTotalDeudaCliente=1.740,00", "VerMontoTotalDeudaSeleccionada=1.740,00",
                                                   "VerMontoBaseTotal=1.500,00", "VerMontoImpuestoAcumulado=240,00", "T(0)=1.740,00",
                                                   "T(6)=180,00", "T(8)=1.500,00"}
                                    << 1740.0 << false;
        QTest::newRow("cliente") << "UPDATE Ventas SET Cliente = %2 WHERE Código = %1" << "" << "cambió su cliente" << QStringList{} << 0.0
                                 << false;
        QTest::newRow("eliminada") << "DELETE FROM Ventas WHERE Código = %1" << "" << "" << QStringList{} << 0.0 << false;
    }
    void abonoSobreDocumentoCambiado() {
        QFETCH(QString, cambio);
        QFETCH(QString, tecleado);
        QFETCH(QString, mensaje);
        QFETCH(QStringList, vistas);
        QFETCH(double, monto);
        QFETCH(bool, enter);
        const int c = AgregarCliente();
        const int otro = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123, .control = 88});  // 1.160,00
        Abro(c);
        w->Grid1_Click(1, ColCxC::Estado);
        const QString nombre = QStringLiteral("La factura 000123");
        int vueltas = 0;
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            r->show();
            r->Activar();
            if (!tecleado.isEmpty()) r->FijoTexto(0, tecleado);
            OtraEstacion(RutaDe(BD::Principal), {cambio.arg(f).arg(otro)});
            // Yes to the confirmation (Cobro's), and to closing the dialog of a deleted invoice.
            msg->Responder({vbYes});
            Cobro(*r);
            ++vueltas;
            if (monto == 0) return r->result();
            [&] {
                QCOMPARE(msg->mensajes, QStringList{nombre + QStringLiteral(" fue modificada desde otra estación: ") + mensaje +
                                                    QStringLiteral(". No se guardó nada.") + QChar(13) + Comparacion::kOfrezco});
                QVERIFY(!r->Listo);
                // What the clerk typed stays.
                QCOMPARE(r->Texto(1), QStringLiteral("4471"));
                QCOMPARE(r->Combo2->currentIndex(), 7);
                QStringList marcadas;
                for (QWidget* caja : r->findChildren<QWidget*>())
                    if (MarcadaCambioAjeno(caja))
                        marcadas << caja->objectName() + QLatin1Char('=') +
                                        (qobject_cast<QLabel*>(caja) ? qobject_cast<QLabel*>(caja)->text() : TextoDeCaja(caja));
                marcadas.sort();
                QStringList esperadas = vistas;
                esperadas.sort();
                QCOMPARE(marcadas, esperadas);
                QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonosVenta WHERE Cheque = '4471'")).toInt(), 0);
            }();
            msg->Limpiar();
            msg->Responder({vbYes});
            if (enter)
                QTest::keyClick(r->T(1), Qt::Key_Return);
            else
                r->Aceptar_Click();
            ++vueltas;
            return r->result();
        };
        w->Command1_Click();
        if (monto == 0) {
            QCOMPARE(vueltas, 1);
            const QString texto = mensaje.isEmpty()
                                      ? nombre + QStringLiteral(" ya no existe: fue eliminada desde otra estación. No se guardó nada.")
                                      : nombre + QStringLiteral(" fue modificada desde otra estación: ") + mensaje +
                                            QStringLiteral(". No se guardó nada.");
            QCOMPARE(mensaje.isEmpty() ? msg->preguntas.last() : msg->mensajes.last(),
                     mensaje.isEmpty() ? texto + QChar(13) + EnlaceCajas::kOfrezcoCerrar : texto);
            QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonosVenta WHERE Cheque = '4471'")).toInt(), 0);
            // The ledger read again: the invoice is no longer this client's.
            QCOMPARE(FilaDocumento(*w, f, "F"), -1);
            QVERIFY(w->isEnabled());
            return;
        }
        QCOMPARE(vueltas, 2);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Monto FROM AbonosVenta WHERE Cheque = '4471' AND Venta = ?"), {f}).toDouble(), monto);
        QVERIFY(w->isEnabled());
        QVERIFY(w->Tapa->isHidden());
    }

    // A payment over two invoices that both changed elsewhere: the one
    // refusal names each, nothing is booked, and "Aceptar" again books both.
    void abonoSobreDosDocumentosCambiados() {
        const int c = AgregarCliente();
        const int f1 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123, .control = 88});
        const int f2 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2), .factura = 124, .control = 89});
        Abro(c);
        w->Grid1_Click(FilaDocumento(*w, f1, "F"), ColCxC::Estado);
        w->Grid1_Click(FilaDocumento(*w, f2, "F"), ColCxC::Estado);
        int vueltas = 0;
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            r->show();
            r->Activar();
            OtraEstacion(RutaDe(BD::Principal), {QStringLiteral("UPDATE Ventas SET Control = 90 WHERE Código = %1").arg(f1),
                                                 QStringLiteral("UPDATE Ventas SET Fecha = '2024-03-04' WHERE Código = %1").arg(f2)});
            return RechazadoYAceptadoDeNuevo(*r,
                                             QStringLiteral("La factura 000123 fue modificada desde otra estación: cambió su número de "
                                                            "control. La factura 000124 fue modificada desde otra estación: cambió su "
                                                            "fecha (ahora 04/03/2024). No se guardó nada."),
                                             vueltas);
        };
        w->Command1_Click();
        QCOMPARE(vueltas, 2);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(DISTINCT Venta) FROM AbonosVenta WHERE Cheque = '4471'")).toInt(), 2);
    }

    // One prior payment assigned from two ledger windows: booked once; the
    // second dialog tells why, showing it assigned, and its ledger no longer
    // lists the prior payment as pending.
    void asignacionDosVentanas() {
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        const int previo = AgregarAbonoPrevio(c, 300, QDate(2024, 3, 2));
        Abro(c);
        auto otra = OtraVentana(c);
        QVector<bool> cambiada;
        guion->dialogo = [&](QDialog& d) {
            auto* a = dynamic_cast<frmRegistroAbonoAsignacion*>(&d);
            if (!a) return int(QDialog::Rejected);
            msg->Responder({vbYes});
            a->Aceptar_Click();
            cambiada << a->Cambiada;
            return a->result();
        };
        w->Grid1_Click(FilaDe(*w, kFilaAbonoPrevio, previo), ColCxC::Estado);
        msg->Limpiar();
        otra->Grid1_Click(FilaDe(*otra, kFilaAbonoPrevio, previo), ColCxC::Estado);
        QCOMPARE(cambiada, (QVector<bool>{false, true}));
        // The invoice took the first window's share: named beside the prior payment.
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("El abono previo %1 fue modificado desde otra estación: cambió su asignación "
                                                           "(ahora asignado al abono %2). La factura 000001 fue modificada desde otra "
                                                           "estación: cambió lo abonado (ahora 300,00). No se guardó nada.")
                                                    .arg(previo)
                                                    .arg(Valor(P(), QStringLiteral("SELECT Abono FROM AbonoPrevioVenta WHERE Código = ?"),
                                                               {previo})
                                                             .toLongLong()) +
                                            QChar(13) + Comparacion::kOfrezco});
        const auto partes = Filas(P(), QStringLiteral("SELECT Código, Monto FROM AbonosVenta"));
        QCOMPARE(partes.size(), 1);
        QCOMPARE(partes[0].value(1).toDouble(), 300.0);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Abono FROM AbonoPrevioVenta WHERE Código = ?"), {previo}).toLongLong(),
                 partes[0].value(0).toLongLong());
        QCOMPARE(FilaDe(*otra, kFilaAbonoPrevio, previo), -1);
        QCOMPARE(otra->Grid1->TextMatrix(2, ColCxC::Referencia), QStringLiteral("    Abono Previo:  %1").arg(previo));
    }

    // Every tax from 0,01 to 100,00, and large ones, on the one invoice
    // selected in the ledger: what the "Ret IVA" box shows, as "+" fills it
    // (75 %) and after choosing 100 %, is what the confirmed tab hands to the
    // posting, and both are the rate of the tax in whole cents, a half cent
    // rounded up (0,30 of tax retains 0,23). One dialog, opened by "+", is
    // filled anew for each tax by the window's own preparation.
    void retencionIVAEnCentavos() {
        Abro();
        auto facturaSeleccionada = [this](Centavos impuesto) {
            w->Libro.SetRows(1);
            const int f = w->Libro.AgregoFila();
            w->Libro.SetClave(f, ColCxC::CodigoRegistro, 1);
            w->Libro.SetClave(f, ColCxC::Enlace, 1);
            w->Libro.SetClase(f, ClaseFila::Documento);
            w->Libro.SetLetra(f, true);
            w->Libro.SetPagado(f, false);
            w->Libro.SetMarca(f, true);
            w->Libro.SetMonto(f, ColCxC::Base, impuesto);
            w->Libro.SetMonto(f, ColCxC::Impuesto, impuesto);
            w->Libro.SetMonto(f, ColCxC::Exento, 0);
            w->Libro.SetMonto(f, ColCxC::Debe, 2 * impuesto);
            w->Libro.SetMonto(f, ColCxC::Abonado, 0);
        };
        QVector<Centavos> impuestos;
        for (Centavos t = 1; t <= 100'00; ++t) impuestos << t;
        impuestos << 1'234'567'89 << 33'333'333'33 << 12'345'678'901'23 << kMontoMaximo;
        QStringList fallas;
        int vistos = 0;
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            Dinero entregado;
            // The booking's input, as the window's posting takes it; false
            // keeps the dialog open for the next tax.
            r->Registrar = [&] {
                entregado = r->ElMonto;
                return false;
            };
            for (const Centavos t : impuestos) {
                facturaSeleccionada(t);
                r->Combo1->setCurrentIndex(0);
                w->PreparoRegistroAbono(*r, ResumoSeleccion(w->Libro));
                r->SSTab1->setCurrentIndex(1);
                for (const int porcentaje : {75, 100}) {
                    if (porcentaje == 100) {
                        r->Combo1->setCurrentIndex(1);
                        r->Combo1_Click();
                    }
                    const QString visto = r->Texto(6);
                    entregado = Dinero{};
                    msg->Limpiar();
                    msg->Responder({vbYes});
                    r->Aceptar_Click();
                    ++vistos;
                    const Centavos esperado = (t * porcentaje + 50) / 100;
                    if (visto != FormatoCentavos(esperado) || entregado.Cent() != esperado)
                        fallas << QStringLiteral("%1 al %2 %: muestra %3, entrega %4, debe %5")
                                      .arg(FormatoCentavos(t))
                                      .arg(porcentaje)
                                      .arg(visto, entregado.Texto(), FormatoCentavos(esperado));
                }
            }
            return int(QDialog::Rejected);
        };
        facturaSeleccionada(1);
        w->Command1_Click();
        QCOMPARE(vistos, 2 * int(impuestos.size()));
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.mid(0, 20).join(QLatin1Char('\n'))));
    }

    // The same through the files: an invoice whose tax is the amount (rate
    // 100 %) loaded, selected, and its IVA retention entered and booked. The
    // box shows the cents that the payment line stores.
    void retencionIVAGuardada_data() {
        QTest::addColumn<qint64>("impuesto");
        QTest::addColumn<int>("tasa");  // Combo1: 0 "75%", 1 "100%"
        QTest::addColumn<QString>("retenido");
        QTest::newRow("0,01") << qint64(1) << 0 << "0,01";
        QTest::newRow("0,02") << qint64(2) << 0 << "0,02";
        QTest::newRow("0,30") << qint64(30) << 0 << "0,23";
        QTest::newRow("0,46") << qint64(46) << 0 << "0,35";
        QTest::newRow("100,00") << qint64(100'00) << 0 << "75,00";
        QTest::newRow("0,30 al 100") << qint64(30) << 1 << "0,30";
        QTest::newRow("grande") << qint64(12'345'678'901'23) << 0 << "9.259.259.175,92";
        QTest::newRow("mayor") << qint64(49'999'999'999'99) << 1 << "49.999.999.999,99";
    }
    void retencionIVAGuardada() {
        QFETCH(qint64, impuesto);
        QFETCH(int, tasa);
        QFETCH(QString, retenido);
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .alicuota = 100, .lineas = {{.kilos = 1, .precio = DeCentavos(impuesto)}}});
        Abro(c);
        QCOMPARE(w->Libro.Monto(1, ColCxC::Impuesto), impuesto);
        w->Grid1_Click(1, ColCxC::Estado);
        QString visto;
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            r->SSTab1->setCurrentIndex(1);
            r->Combo1->setCurrentIndex(tasa);
            r->Combo1_Click();
            visto = r->Texto(6);
            msg->Responder({vbYes});
            r->Aceptar_Click();
            return r->result();
        };
        w->Command1_Click();
        QCOMPARE(msg->mensajes, QStringList{});
        QCOMPARE(visto, retenido);
        const auto parte = Fila(P(), QStringLiteral("SELECT Monto, Cheque FROM AbonosVenta WHERE Venta = ?"), {f});
        QVERIFY(parte.has_value());
        QCOMPARE(FormatoCentavos(ACentavos(parte->value(0).toDouble())), retenido);
        QVERIFY(parte->value(1).toString().startsWith(QStringLiteral("CR: ")));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT PorcRetIVA FROM Ventas WHERE Código = ?"), {f}).toInt(), tasa == 0 ? 75 : 100);
    }

    // Two ledger windows on one invoice enter the same kind of retention: the
    // second, read before the first booked, is refused naming the invoice,
    // what was paid on it and its retention; the first's voucher and lines
    // stay as booked, and the second dialog shows the account as the files
    // hold it: the retention counted, its tab no longer offered.
    void retencionDosVentanas_data() {
        QTest::addColumn<int>("pestana");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("IVA") << 1
                             << "La factura 000123 fue modificada desde otra estación: cambiaron lo abonado (ahora 120,00) y sus "
                                "retenciones de IVA (ahora 1). No se guardó nada.";
        QTest::newRow("municipal") << 3
                                   << "La factura 000123 fue modificada desde otra estación: cambiaron lo abonado (ahora 10,00) y sus "
                                      "retenciones municipales (ahora 1). No se guardó nada.";
    }
    void retencionDosVentanas() {
        QFETCH(int, pestana);
        QFETCH(QString, mensaje);
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123});
        Abro(c);
        auto otra = OtraVentana(c);
        w->Grid1_Click(1, ColCxC::Estado);
        otra->Grid1_Click(1, ColCxC::Estado);
        int vez = 0;
        bool habilitada = false;
        bool retenida = true;  // the tab offered after the refusal
        guion->dialogo = [&](QDialog& d) {
            auto* r = dynamic_cast<frmRegistroAbono*>(&d);
            if (!r) return int(QDialog::Rejected);
            ++vez;
            habilitada = r->SSTab1->isTabEnabled(pestana);
            r->SSTab1->setCurrentIndex(pestana);
            if (pestana == 1) {
                r->FijoTexto(4, QStringLiteral("2024-03-0000000%1").arg(vez));
            } else {
                r->FijoTexto(13, QStringLiteral("REF"));
                r->FijoTexto(14, QString::number(vez));
                r->FijoTexto(15, QStringLiteral("10,00"));
            }
            msg->Responder({vbYes});
            r->Aceptar_Click();
            if (vez == 2) retenida = r->SSTab1->isTabEnabled(pestana);
            return r->result();
        };
        w->Command1_Click();
        QCOMPARE(msg->mensajes, QStringList{});
        otra->Command1_Click();
        // The stale window still offered the tab: its ledger showed no retention.
        QVERIFY(habilitada);
        QCOMPARE(vez, 2);
        QCOMPARE(msg->mensajes, QStringList{mensaje + QChar(13) + Comparacion::kOfrezco});
        QVERIFY(!retenida);
        const auto partes = Filas(P(), QStringLiteral("SELECT Cheque FROM AbonosVenta WHERE Venta = ?"), {f});
        QCOMPARE(partes.size(), 1);
        QVERIFY(partes[0].value(0).toString().endsWith(QLatin1Char('1')));
        if (pestana == 1)
            QCOMPARE(Valor(P(), QStringLiteral("SELECT Comprobante FROM Ventas WHERE Código = ?"), {f}).toString(),
                     QStringLiteral("2024-03-00000001"));
        // Read again with the invoice still selected: the retention shows
        // under it, and "+" no longer offers the tab.
        QCOMPARE(otra->Libro.Rows(), 3);
        QVERIFY(otra->Libro.Marcado(1));
        QVERIFY(otra->isEnabled());
        guion->dialogo = [&](QDialog& d) {
            if (auto* r = dynamic_cast<frmRegistroAbono*>(&d)) habilitada = r->SSTab1->isTabEnabled(pestana);
            return int(QDialog::Rejected);
        };
        otra->Command1_Click();
        QVERIFY(!habilitada);
    }

    // The assignment dialog open over one invoice (1.160,00, number 123,
    // control 88, of 01/03/2024) and a prior payment of 2.000,00 while
    // another station changes what it shows or rests on, one thing per row,
    // between the read and "Aceptar": the refusal names the record and every
    // change, nothing is written, the grid shows the proposal as stored now
    // with the cells that moved marked, and "Aceptar" again (Enter, in one
    // row) books what it shows. A record deleted is told, offering to close.
    void asignacionSobreRegistroCambiado_data() {
        QTest::addColumn<QString>("cambio");   // %1: the invoice, %2: the prior payment, %3: another client; one statement a line
        QTest::addColumn<QString>("mensaje");  // %1: the prior payment
        QTest::addColumn<QStringList>("marcadas");  // "column=text" of the cells marked
        QTest::addColumn<double>("asignado");  // booked on the invoice by "Aceptar" again; -1: the dialog closed
        QTest::addColumn<double>("resto");     // the new pending prior payment
        QTest::addColumn<bool>("enter");
        const QString factura = QStringLiteral("La factura 000123 fue modificada desde otra estación: ");
        const QString previo = QStringLiteral("El abono previo %1 fue modificado desde otra estación: ");
        const QString fin = QStringLiteral(". No se guardó nada.");
        QTest::newRow("número") << "UPDATE Ventas SET Factura = 124 WHERE Código = %1" << factura + "cambió su número" + fin
                                << QStringList{"7=   F 000124-000088"} << 1160.0 << 840.0 << false;
        QTest::newRow("número de control") << "UPDATE Ventas SET Control = 89 WHERE Código = %1"
                                           << factura + "cambió su número de control" + fin << QStringList{"7=   F 000123-000089"}
                                           << 1160.0 << 840.0 << true;
        QTest::newRow("fecha") << "UPDATE Ventas SET Fecha = '2024-02-28' WHERE Código = %1"
                               << factura + "cambió su fecha (ahora 28/02/2024)" + fin << QStringList{"6=28/02/2024"} << 1160.0
                               << 840.0 << false;
        QTest::newRow("monto") << "UPDATE VentasDetalles SET Precio = 1.5 WHERE Venta = %1"
                               << factura + "cambió su monto (ahora 1.740,00)" + fin
                               << QStringList{"8=1.740,00", "10=1.740,00", "11=1.740,00"} << 1740.0 << 260.0 << false;
        QTest::newRow("lo abonado")
            << "INSERT INTO AbonosVenta (Venta, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, Usuario, MontoDollar, "
               "EquivalenteDollar) VALUES (%1, '2024-03-04', 400, 'X', 'B', 1, 0, 1, 0, 0)"
            << factura + "cambió lo abonado (ahora 400,00)" + fin << QStringList{"9=400,00", "10=760,00", "11=760,00"} << 760.0
            << 1240.0 << false;
        QTest::newRow("cliente") << "UPDATE Ventas SET Cliente = %3 WHERE Código = %1" << factura + "cambió su cliente" + fin
                                 << QStringList{"11=0,00", "12=1.160,00"} << 0.0 << 0.0 << false;
        QTest::newRow("monto del abono previo") << "UPDATE AbonoPrevioVenta SET Monto = 1000 WHERE Código = %2"
                                                << previo + "cambió su monto (ahora 1.000,00)" + fin
                                                << QStringList{"11=1.000,00", "12=160,00"} << 1000.0 << 0.0 << false;
        QTest::newRow("fecha del abono previo") << "UPDATE AbonoPrevioVenta SET Fecha = '2024-02-28' WHERE Código = %2"
                                                << previo + "cambió su fecha (ahora 28/02/2024)" + fin << QStringList{} << 1160.0
                                                << 840.0 << false;
        QTest::newRow("descripción del abono previo") << "UPDATE AbonoPrevioVenta SET Descripción = 'OTRA' WHERE Código = %2"
                                                      << previo + "cambió su descripción" + fin << QStringList{} << 1160.0 << 840.0
                                                      << false;
        QTest::newRow("cliente del abono previo") << "UPDATE AbonoPrevioVenta SET Cliente = %3 WHERE Código = %2"
                                                  << previo + "cambió su cliente" + fin << QStringList{"11=0,00", "12=1.160,00"}
                                                  << 0.0 << 0.0 << false;
        QTest::newRow("abono previo asignado") << "UPDATE AbonoPrevioVenta SET Abono = 999 WHERE Código = %2"
                                               << previo + "cambió su asignación (ahora asignado al abono 999)" + fin
                                               << QStringList{"11=0,00", "12=1.160,00"} << 0.0 << 0.0 << false;
        // Both records changed: the one refusal names each.
        QTest::newRow("abono previo y factura")
            << "UPDATE AbonoPrevioVenta SET Descripción = 'OTRA' WHERE Código = %2\nUPDATE Ventas SET Factura = 124 WHERE Código = %1"
            << previo + "cambió su descripción. " + factura + "cambió su número" + fin << QStringList{"7=   F 000124-000088"} << 1160.0
            << 840.0 << false;
        QTest::newRow("abono previo eliminado y factura cambiada")
            << "DELETE FROM AbonoPrevioVenta WHERE Código = %2\nUPDATE Ventas SET Factura = 124 WHERE Código = %1"
            << "El abono previo %1 ya no existe: fue eliminado desde otra estación. " + factura + "cambió su número" + fin
            << QStringList{} << -1.0 << 0.0 << false;
        QTest::newRow("factura eliminada") << "DELETE FROM Ventas WHERE Código = %1"
                                           << "La factura 000123 ya no existe: fue eliminada desde otra estación. No se guardó nada."
                                           << QStringList{} << -1.0 << 0.0 << false;
        QTest::newRow("abono previo eliminado")
            << "DELETE FROM AbonoPrevioVenta WHERE Código = %2"
            << "El abono previo %1 ya no existe: fue eliminado desde otra estación. No se guardó nada." << QStringList{} << -1.0 << 0.0
            << false;
    }
    void asignacionSobreRegistroCambiado() {
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        QFETCH(QStringList, marcadas);
        QFETCH(double, asignado);
        QFETCH(double, resto);
        QFETCH(bool, enter);
        const int c = AgregarCliente();
        const int otro = AgregarCliente();
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123, .control = 88});  // 1.160,00
        const int previo = AgregarAbonoPrevio(c, 2000, QDate(2024, 3, 2));
        mensaje = mensaje.arg(previo);
        Abro(c);
        const auto escrito = [&] {
            return FotoPrincipal({QStringLiteral("AbonosVenta"), QStringLiteral("AbonoPrevioVenta"), QStringLiteral("Ventas")});
        };
        int vueltas = 0;
        guion->dialogo = [&](QDialog& d) {
            auto* a = dynamic_cast<frmRegistroAbonoAsignacion*>(&d);
            if (!a) return int(QDialog::Rejected);
            a->show();
            [&] { QCOMPARE(a->Grid1->Rows(), 2); }();
            QVector<qint64> colores;
            for (int col = 0; col < ColAsig::kColumnas; ++col) colores << a->Grid1->CellBackColor(1, col);
            OtraEstacion(RutaDe(BD::Principal), QString(cambio)
                                                    .replace(QLatin1String("%1"), QString::number(f))
                                                    .replace(QLatin1String("%2"), QString::number(previo))
                                                    .replace(QLatin1String("%3"), QString::number(otro))
                                                    .split(QLatin1Char('\n')));
            const QStringList antes = escrito();
            // Yes to the confirmation, and to closing the dialog of a deleted record.
            msg->Responder({vbYes, vbYes});
            a->Aceptar_Click();
            ++vueltas;
            if (asignado < 0) return a->result();
            [&] {
                QCOMPARE(msg->mensajes, QStringList{mensaje + QChar(13) + Comparacion::kOfrezco});
                QVERIFY(!a->Listo);
                QVERIFY(a->isVisible());
                QStringList vistas;
                for (int col = 0; col < ColAsig::kColumnas; ++col)
                    if (a->Grid1->CellBackColor(1, col) != colores[col])
                        vistas << QString::number(col) + QLatin1Char('=') + a->Grid1->TextMatrix(1, col);
                QCOMPARE(vistas, marcadas);
                QCOMPARE(escrito(), antes);
            }();
            msg->Limpiar();
            msg->Responder({vbYes});
            if (enter) {
                // The clerk moves to the button and presses Enter there.
                a->Aceptar->setFocus();
                QTest::keyClick(a->Aceptar, Qt::Key_Return);
            } else {
                a->Aceptar_Click();
            }
            ++vueltas;
            return a->result();
        };
        w->Grid1_Click(FilaDe(*w, kFilaAbonoPrevio, previo), ColCxC::Estado);
        const double booked =
            Valor(P(), QStringLiteral("SELECT coalesce(sum(Monto), 0) FROM AbonosVenta WHERE Venta = ? AND Cheque LIKE 'Abono Previo:%'"),
                  {f})
                .toDouble();
        if (asignado < 0) {
            QCOMPARE(vueltas, 1);
            QCOMPARE(msg->preguntas.last(), mensaje + QChar(13) + EnlaceCajas::kOfrezcoCerrar);
            QCOMPARE(booked, 0.0);
            // The ledger read again: the deleted record is no longer listed.
            if (cambio.contains(QLatin1String("AbonoPrevioVenta")))
                QCOMPARE(FilaDe(*w, kFilaAbonoPrevio, previo), -1);
            else
                QCOMPARE(FilaDocumento(*w, f, "F"), -1);
            return;
        }
        QCOMPARE(vueltas, 2);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(booked, asignado);
        const QVariant restoGuardado =
            Valor(P(), QStringLiteral("SELECT Monto FROM AbonoPrevioVenta WHERE Código <> ? AND Abono = 0"), {previo});
        QCOMPARE(restoGuardado.isNull() ? 0.0 : restoGuardado.toDouble(), resto);
        if (cambio.contains(QLatin1String("Fecha = '2024-02-28' WHERE Código = %2")))
            QCOMPARE(Valor(P(), QStringLiteral("SELECT Fecha FROM AbonoPrevioVenta WHERE Código <> ?"), {previo}).toString(),
                     QStringLiteral("2024-02-28"));
        QVERIFY(w->isEnabled());
    }

    void asignacionSinFacturas() {
        const int c = AgregarCliente();
        AgregarNotaDebito({.venta = AgregarFactura({.cliente = c, .cancelada = true})});
        const int previo = AgregarAbonoPrevio(c, 500);
        Abro(c);
        int dialogos = 0;
        guion->dialogo = [&](QDialog&) {
            ++dialogos;
            return int(QDialog::Rejected);
        };
        w->Grid1_Click(FilaDe(*w, kFilaAbonoPrevio, previo), ColCxC::Estado);
        QCOMPARE(dialogos, 0);
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("No se encontraron facturas pendientes. Por favor verifique.")});
    }

    void fichas() {
        const int c = AgregarCliente();
        const int f = AgregarFactura({.cliente = c});
        Ejecutar(P(), QStringLiteral("UPDATE Ventas SET Observación = 'urgente' WHERE Código = ?"), {f});
        AgregarAbono({.venta = f, .monto = 10});
        Abro(c);
        QStringList vistas;
        guion->dialogo = [&](QDialog& d) {
            if (auto* v = dynamic_cast<frmMostrarItems*>(&d)) {
                vistas << v->windowTitle() + QLatin1Char('|') + v->Grid1->TextMatrix(0, 2) + QLatin1Char('|') +
                              v->Grid1->TextMatrix(1, 2) + QLatin1Char('|') + v->Grid1->TextMatrix(1, 3) + QLatin1Char('|') +
                              QString::number(v->Grid1->Rows()) + QLatin1Char('|') + QString::number(v->Grid1->ColWidth(3));
            }
            return int(QDialog::Rejected);
        };
        w->Grid1_Click(1, ColCxC::Nota);
        w->Grid1_Click(2, ColCxC::Nota);  // a payment line without a remark: nothing
        w->Grid1_Click(2, ColCxC::Referencia);
        QCOMPARE(vistas, (QStringList{QStringLiteral("Ficha de Facturas...|Propiedad|Nota| urgente|4|8500"),
                                      QStringLiteral("Ficha de Abonos...|Propiedad|Fecha| 05/03/2024|5|8500")}));
    }

    // A payment on a debit note and then one on an invoice of another client,
    // each the first part of its table (both parts have Código 1): two payment
    // numbers, and each card and receipt shows its own payment only. The
    // debit-note payment prints its receipt.
    void pagosDeTablasDistintas() {
        const int cn = AgregarCliente({.nombre = QStringLiteral("GRANJA LA CEIBA")});
        const int fn = AgregarFactura({.cliente = cn, .fecha = QDate(2024, 3, 1), .factura = 301});
        const int n = AgregarNotaDebito({.venta = fn, .fecha = QDate(2024, 3, 2)});
        const int cf = AgregarCliente({.nombre = QStringLiteral("AVICOLA EL SAMAN")});
        const int ff = AgregarFactura({.cliente = cf, .fecha = QDate(2024, 3, 1), .factura = 302});

        Abro(cn);
        QVERIFY(AlternoMarca(w->Libro, FilaDocumento(*w, n, "D")));
        const ResultadoAbono rn = GuardoAbono(w->Libro, Pago(116, QStringLiteral("7001")), kAbonoPago, cn, usuario, kHoy);
        QCOMPARE(rn.partes, 1);
        const int filaN = FilaParte(*w, 1, true);
        QVERIFY(filaN > 0);
        QCOMPARE(MontosFicha(ArmoFicha(kFichaPago, w->Libro, filaN)), QStringList{QStringLiteral("Monto Abono:Nota de Débito %1 116,00").arg(
                                                                   n, 8, 10, QLatin1Char('0'))});
        w->Grid1_Click(filaN, ColCxC::Imprimir);
        QCOMPARE(msg->mensajes, QStringList());
        QCOMPARE(reportes->Ultima().archivo, QStringLiteral("repreciboabonvent.rpt"));
        QCOMPARE(reportes->Ultima().filas, 1);
        QString recibo = reportes->Ultima().textos.join(QLatin1Char('|'));
        QVERIFY2(recibo.contains(QStringLiteral("GRANJA LA CEIBA")) && !recibo.contains(QStringLiteral("AVICOLA")), qPrintable(recibo));
        QVERIFY2(recibo.contains(QStringLiteral("Total pagado|116,00")), qPrintable(recibo));

        Abro(cf);
        QVERIFY(AlternoMarca(w->Libro, FilaDocumento(*w, ff, "F")));
        const ResultadoAbono rf = GuardoAbono(w->Libro, Pago(1160, QStringLiteral("7002")), kAbonoPago, cf, usuario, kHoy);
        QCOMPARE(rf.partes, 1);
        QVERIFY(rf.principal != rn.principal);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT AbonoPrincipal FROM AbonoNotaDébitoVenta")).toLongLong(), rn.principal);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT AbonoPrincipal FROM AbonosVenta")).toLongLong(), rf.principal);
        const int filaF = FilaParte(*w, 1, false);
        QVERIFY(filaF > 0);
        QCOMPARE(MontosFicha(ArmoFicha(kFichaPago, w->Libro, filaF)), QStringList{QStringLiteral("Monto Abono:Factura 00000302 1.160,00")});
        w->Grid1_Click(filaF, ColCxC::Imprimir);
        QCOMPARE(msg->mensajes, QStringList());
        QCOMPARE(reportes->Ultima().filas, 1);
        recibo = reportes->Ultima().textos.join(QLatin1Char('|'));
        QVERIFY2(recibo.contains(QStringLiteral("AVICOLA EL SAMAN")) && !recibo.contains(QStringLiteral("CEIBA")), qPrintable(recibo));
        QVERIFY2(recibo.contains(QStringLiteral("Total pagado|1.160,00")), qPrintable(recibo));
    }

    // Files of earlier versions numbered the two tables apart: a debit-note
    // payment of one client and an invoice payment of another both carry
    // number 1. Clicking either receipt prints that payment alone, with its
    // client and its kind of document. A receipt whose view leaves its lines
    // out is refused with a message, never printed blank.
    void pagosAnterioresConUnMismoNumero() {
        const int cn = AgregarCliente({.nombre = QStringLiteral("GRANJA LA CEIBA")});
        const int n = AgregarNotaDebito({.venta = AgregarFactura({.cliente = cn, .factura = 501}), .numero = QStringLiteral("1")});
        const int cf = AgregarCliente({.nombre = QStringLiteral("AVICOLA EL SAMAN")});
        const int f = AgregarFactura({.cliente = cf, .factura = 5});
        const int parteNota = AgregarAbono({.nota = n, .monto = 673.97});
        const int parteFactura = AgregarAbono({.venta = f, .monto = 26851});
        QCOMPARE(parteNota, 1);
        QCOMPARE(parteFactura, 1);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Reporte Recibo Abono\" WHERE AbonoPrincipal = 1")).toInt(), 2);
        struct Caso {
            int cliente;
            bool deNota;
            const char* nombre;
            const char* otro;
            const char* total;
            const char* documento;
        };
        for (const Caso& k : {Caso{cn, true, "GRANJA LA CEIBA", "SAMAN", "673,97", "Nota de Débito"},
                              Caso{cf, false, "AVICOLA EL SAMAN", "CEIBA", "26.851,00", "Factura"}}) {
            Abro(k.cliente);
            w->Grid1_Click(FilaParte(*w, 1, k.deNota), ColCxC::Imprimir);
            QCOMPARE(msg->mensajes, QStringList());
            QCOMPARE(reportes->Ultima().filas, 1);
            const QString recibo = reportes->Ultima().textos.join(QLatin1Char('|'));
            QVERIFY2(recibo.contains(QLatin1String(k.nombre)) && !recibo.contains(QLatin1String(k.otro)), qPrintable(recibo));
            QVERIFY2(recibo.contains(QStringLiteral("Total pagado|") + QLatin1String(k.total)), qPrintable(recibo));
            QVERIFY2(recibo.contains(QStringLiteral("|%1|").arg(QString::fromUtf8(k.documento))), qPrintable(recibo));
        }

        // A view with the invoice lines only (as files of earlier versions had).
        Ejecutar(P(), QStringLiteral("DROP VIEW \"Reporte Recibo Abono\""));
        Ejecutar(P(), QStringLiteral("CREATE VIEW \"Reporte Recibo Abono\" AS SELECT 'F' AS Tipo, 'Factura' AS Documento, a.*, "
                                     "v.Factura, v.Cliente FROM AbonosVenta a LEFT JOIN Ventas v ON v.Código = a.Venta"));
        const int corridas = reportes->corridas.size();
        Abro(cn);
        w->Grid1_Click(FilaParte(*w, 1, true), ColCxC::Imprimir);
        QCOMPARE(reportes->corridas.size(), corridas);
        QCOMPARE(msg->mensajes.size(), 1);
        QVERIFY2(msg->mensajes.first().contains(QStringLiteral("0 de las 1 partes del abono 1")), qPrintable(msg->mensajes.first()));
        QVERIFY(w->isEnabled());
    }

    // One payment over two invoices and a debit note: its card and its
    // receipt, from any of its lines, show the three lines and their sum.
    void pagoSobreFacturasYNota() {
        const int c = AgregarCliente({.nombre = QStringLiteral("HACIENDA LOS PINOS")});
        const int f1 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 401});
        const int f2 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2), .factura = 402});
        const int n = AgregarNotaDebito({.venta = f1, .fecha = QDate(2024, 3, 3)});
        // An older payment of another client holds the number the new first line would take.
        AgregarAbono({.nota = AgregarNotaDebito(), .monto = 5});
        Abro(c);
        MarcoTodos(w->Libro);
        const ResultadoAbono r = GuardoAbono(w->Libro, Pago(2436, QStringLiteral("8800")), kAbonoPago, c, usuario, kHoy);
        QCOMPARE(r.partes, 3);
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM \"Reporte Recibo Abono\" WHERE AbonoPrincipal = ?"), {r.principal}).toInt(), 3);
        // Each invoice got one part of the payment, its whole amount.
        for (const int factura : {f1, f2}) {
            const QString parte = QStringLiteral("SELECT %1 FROM AbonosVenta WHERE AbonoPrincipal = ? AND Venta = ?");
            QCOMPARE(Valor(P(), parte.arg(QStringLiteral("count(*)")), {r.principal, factura}).toInt(), 1);
            QCOMPARE(Valor(P(), parte.arg(QStringLiteral("Monto")), {r.principal, factura}).toDouble(), 1160.0);
        }
        const QString nota = QStringLiteral("Monto Abono:Nota de Débito %1 116,00").arg(n, 8, 10, QLatin1Char('0'));
        const QStringList todas{QStringLiteral("Monto Abono:Factura 00000401 1.160,00"), QStringLiteral("Monto Abono:Factura 00000402 1.160,00"),
                                nota, QStringLiteral("Total Pago:2.436,00")};
        const qint64 parteNota = Valor(P(), QStringLiteral("SELECT Código FROM AbonoNotaDébitoVenta WHERE AbonoPrincipal = ?"), {r.principal}).toLongLong();
        const qint64 parteFactura = Valor(P(), QStringLiteral("SELECT min(Código) FROM AbonosVenta WHERE AbonoPrincipal = ?"), {r.principal}).toLongLong();
        for (const auto& [codigo, deNota] : {std::pair{parteNota, true}, std::pair{parteFactura, false}}) {
            const int fila = FilaParte(*w, codigo, deNota);
            QVERIFY(fila > 0);
            QStringList montos = MontosFicha(ArmoFicha(kFichaPago, w->Libro, fila));
            QCOMPARE(montos.size(), 4);
            QCOMPARE(QSet<QString>(montos.cbegin(), montos.cend()), QSet<QString>(todas.cbegin(), todas.cend()));
            w->Grid1_Click(fila, ColCxC::Imprimir);
            QCOMPARE(msg->mensajes, QStringList());
            QCOMPARE(reportes->Ultima().filas, 3);
            const QString recibo = reportes->Ultima().textos.join(QLatin1Char('|'));
            for (const QString& s : {QStringLiteral("00000401"), QStringLiteral("00000402"), QStringLiteral("116,00"),
                                     QStringLiteral("Total pagado|2.436,00"), QStringLiteral("Nº %1").arg(r.principal, 8, 10, QLatin1Char('0'))})
                QVERIFY2(recibo.contains(s), qPrintable(s + QLatin1Char(' ') + recibo));
        }
        QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM AbonosVenta WHERE Indicador <> 0")).toInt(), 0);
    }

    void marcarTodos() {
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c});
        AgregarFactura({.cliente = c});
        Abro(c);
        w->Command2_Click();
        QCOMPARE(w->Grid1->TextMatrix(1, ColCxC::Marca) + w->Grid1->TextMatrix(2, ColCxC::Marca), QStringLiteral("11"));
        w->Command2_Click();
        QCOMPARE(w->Grid1->TextMatrix(1, ColCxC::Marca) + w->Grid1->TextMatrix(2, ColCxC::Marca), QStringLiteral("00"));
        QVERIFY(w->isEnabled());
    }

    // By keys: Space on "*" marks every pending invoice and a second Space
    // unmarks them (the focus stays on it); Tab reaches "+", and Enter on it
    // asks for the payment.
    void marcarTodosYAbonoPorTeclas() {
        const int c = AgregarCliente();
        AgregarFactura({.cliente = c});
        AgregarFactura({.cliente = c});
        Abro(c);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->Command2->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->Command2->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w->Grid1->TextMatrix(1, ColCxC::Marca) + w->Grid1->TextMatrix(2, ColCxC::Marca), QStringLiteral("11"));
        QVERIFY(w->Command2->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w->Grid1->TextMatrix(1, ColCxC::Marca) + w->Grid1->TextMatrix(2, ColCxC::Marca), QStringLiteral("00"));
        bool llega = false;
        for (int i = 0; i < 30 && !llega; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            llega = QApplication::focusWidget() == w->Command1;
        }
        QVERIFY(llega);
    }

    void impresiones() {
        const int c = AgregarCliente({.nombre = QStringLiteral("HACIENDA EL ROBLE")});
        AgregarPedido({.cliente = c, .numero = 12});
        const int f1 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .numeroPedido = QStringLiteral("00000012")});
        const int f2 = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2)});
        const int n = AgregarNotaDebito({.venta = f2, .fecha = QDate(2024, 3, 3)});
        const int a1 = AgregarAbono({.venta = f1, .monto = 100});
        AgregarAbono({.venta = f2, .monto = 50, .abonoPrincipal = a1});
        const int nc = int(Insertar(P(), QStringLiteral("INSERT INTO NotaCréditoVenta (Venta, Número, Monto) VALUES (?, '15', 20)"), {f2}));
        const int parteNC = AgregarAbono({.venta = f2, .monto = 23.2, .tipoMecanismo = 6});
        const int partePrevio = AgregarAbono({.venta = f2, .monto = 5, .tipoMecanismo = 10});
        Ejecutar(P(), QStringLiteral("UPDATE AbonosVenta SET CódigoExterno = ? WHERE Código = ?"), {nc, parteNC});
        Ejecutar(P(), QStringLiteral("UPDATE AbonosVenta SET CódigoExterno = 99 WHERE Código = ?"), {partePrevio});
        const int previo = AgregarAbonoPrevio(c, 70);
        Abro(c);

        QVariantList llamada;
        bool deshabilitada = false;
        RegistrarOperacion(QStringLiteral("ReimprimoFactura"), [&](QWidget* llamador, const QVariantList& a) {
            llamada = a;
            deshabilitada = llamador && !llamador->isEnabled();
            return QVariant();
        });
        w->Grid1_Click(FilaDe(*w, kFilaDocumento, f1), ColCxC::Documento);
        QCOMPARE(llamada.size(), 1);
        QCOMPARE(llamada[0].toMap().value(QStringLiteral("Código")).toInt(), f1);
        QCOMPARE(llamada[0].toMap().value(QStringLiteral("ModeloFactura")).toInt(), f1);
        QCOMPARE(llamada[0].toMap().value(QStringLiteral("Local")), QVariant(false));
        QVERIFY(deshabilitada);
        QVERIFY(w->isEnabled());

        struct Caso {
            int fila;
            int columna;
            QString archivo;
            int accion;
            int filas;
        };
        int filaNota = -1;
        for (int r = 1; r < w->Libro.Rows(); ++r)
            if (w->Libro.EsDocumento(r) && w->Libro.TextMatrix(r, ColCxC::Letra) == QLatin1String("D")) filaNota = r;
        const QVector<Caso> casos{
            {filaNota, ColCxC::Documento, QStringLiteral("repnotadebvisor.rpt"), 7, 1},
            {FilaDe(*w, kFilaAbono, a1), ColCxC::Imprimir, QStringLiteral("repreciboabonvent.rpt"), 1, 2},
            {FilaDe(*w, kFilaAbono, parteNC), ColCxC::Imprimir, QStringLiteral("repnotacred2.rpt"), 7, 1},
            {FilaDe(*w, kFilaAbono, partePrevio), ColCxC::Imprimir, QStringLiteral("repreciboabonvent.rpt"), 1, 1},
            {FilaDe(*w, kFilaAbonoPrevio, previo), ColCxC::Imprimir, QStringLiteral("reprecabonoprevio.rpt"), 1, 1},
            {FilaDe(*w, kFilaDocumento, f1), ColCxC::Pedido, QStringLiteral("repmodpedidospedido.rpt"), 7, 1},
        };
        for (const Caso& k : casos) {
            const int antes = int(reportes->corridas.size());
            w->Grid1_Click(k.fila, k.columna);
            QCOMPARE(msg->mensajes, QStringList());
            QCOMPARE(int(reportes->corridas.size()), antes + 1);
            const CorridaReporte& r = reportes->Ultima();
            QCOMPARE(r.archivo, k.archivo);
            QCOMPARE(r.accion, k.accion);
            QCOMPARE(r.filas, k.filas);
            QCOMPARE(r.resultado.numero, 0);
            QVERIFY(w->isEnabled());
        }
        // The receipt names the user who booked the payment, the voucher its order number.
        const CorridaReporte& recibo = reportes->corridas[1];
        QCOMPARE(recibo.formulas.value(0).second, QStringLiteral("CAJERA UNO"));
        QVERIFY(recibo.textos.join(QLatin1Char(' ')).contains(QStringLiteral("HACIENDA EL ROBLE")));
        QCOMPARE(reportes->Ultima().titulo, QStringLiteral("Comprobante de Pedido 00000012"));
        // The note and the prior payment's receipt titled with their own numbers.
        QCOMPARE(reportes->corridas[0].titulo, QStringLiteral("Revisión de Nota de Débito %1").arg(n, 8, 10, QLatin1Char('0')));
        QCOMPARE(reportes->corridas[4].titulo, QStringLiteral("Recibo de Abono Previo %1").arg(previo, 8, 10, QLatin1Char('0')));
        QVERIFY(!reportes->corridas[0].controlesVentana);
        const QString nd = reportes->corridas[0].textos.join(QLatin1Char('|'));
        QVERIFY(nd.contains(QStringLiteral("NOTA DE DÉBITO|Nº %1").arg(n, 8, 10, QLatin1Char('0'))));
        QVERIFY(nd.contains(QStringLiteral("Total nota|116,00")));
        const QString nota = reportes->corridas[2].textos.join(QLatin1Char('|'));
        QVERIFY(nota.contains(QStringLiteral("NOTA DE CRÉDITO|Nº 00000015")));
        QVERIFY(nota.contains(QStringLiteral("Impuesto|3,20|Total nota|23,20")));
        QVERIFY(recibo.textos.join(QLatin1Char('|')).contains(QStringLiteral("Total pagado|150,00|Registrado por:|CAJERA UNO")));
        // No flag stays set.
        for (const char* t : {"AbonosVenta", "NotaDébitoVenta", "NotaCréditoVenta"})
            QCOMPARE(Valor(P(), QStringLiteral("SELECT count(*) FROM %1 WHERE Indicador <> 0").arg(QString::fromUtf8(t))).toInt(), 0);
        // The prior payment's receipt staged its one row.
        const auto u = Fila(P(), QStringLiteral("SELECT Cuenta, CampoTexto04, Doble01 FROM UsosMúltiples"));
        QCOMPARE(u->value(0).toInt(), previo);
        QCOMPARE(u->value(1).toString(), QStringLiteral("Efectivo"));
        QCOMPARE(u->value(2).toDouble(), 70.0);
        QCOMPARE(w->Anillo().ContadorCr, 6);
        // An invoice without an order number prints no voucher.
        const int antes = int(reportes->corridas.size());
        w->Grid1_Click(FilaDe(*w, kFilaDocumento, f2), ColCxC::Pedido);
        QCOMPARE(int(reportes->corridas.size()), antes);
    }

    // With the invoicing subsystem registered, the document cell re-prints the
    // invoice group: the viewer for the general series, the ticket for the local one.
    void reimpresionDeFacturas() {
        RegistrarFacturacion();
        Sesion.PuedeFacturarLocal = true;
        const int c = AgregarCliente();
        const int general = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1)});
        const int local = AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 2), .local = true});
        Abro(c);
        w->Check2->setChecked(true);
        w->Grid1_Click(FilaDe(*w, kFilaDocumento, general), ColCxC::Documento);
        w->Grid1_Click(FilaDe(*w, kFilaDocumento, local), ColCxC::Documento);
        QCOMPARE(reportes->corridas.size(), 2);
        QCOMPARE(reportes->corridas[0].archivo, QStringLiteral("repfactu2visor.rpt"));
        QCOMPARE(reportes->corridas[1].archivo, QStringLiteral("repfactTIKET.rpt"));
        QCOMPARE(reportes->corridas[0].filas, 1);
        QVERIFY(w->isEnabled());
    }

    void unaVentanaPorCorrida() {
        RegistrarCuentasPorCobrar();
        auto* v1 = LlamarOperacion(QStringLiteral("mnuOperCxC")).value<QWidget*>();
        auto* v2 = LlamarOperacion(QStringLiteral("mnuOperCxC")).value<QWidget*>();
        QVERIFY(v1);
        QCOMPARE(v1, v2);
        QVERIFY(dynamic_cast<frmCuentasPorCobrar*>(v1));
        QCOMPARE(v1->windowTitle(), QStringLiteral("Cuentas por Cobrar"));
        v1->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!VentanaCompartida(QStringLiteral("frmCuentasPorCobrar")));
    }

    // Under a window manager (QT_QPA_PLATFORM=xcb) with HALVENDA_CAPTURAS
    // naming a folder: the payment dialog and the assignment dialog at the
    // largest values, as they open, with each question and message over them
    // (answered with Enter) and after a refusal, saved as captures of the
    // whole screen for a person to look at. What a capture cannot show is
    // checked by the other tests.
    void capturasDeRechazos() {
        const QString carpeta = qEnvironmentVariable("HALVENDA_CAPTURAS");
        if (carpeta.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("solo con HALVENDA_CAPTURAS y una pantalla con manejador de ventanas");
        QStringList inquieta;
        const auto capturo = [&](const QString& archivo) {
            PantallaQuieta quieta;
            if (!QTest::qWaitFor([&] { return quieta(); }, 30000)) inquieta << archivo;
            QCOMPARE(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                                    QDir(carpeta).filePath(archivo + QStringLiteral(".png"))}),
                     0);
        };
        // Every message and question shown by the boxes on screen, captured
        // as `paso` and a number, and answered with Enter.
        struct Pantalla : ServicioMensajes {
            std::function<void(const QString&)> capturo;
            QString paso;
            int numero = 0;
            QStringList informe;
            int EnPantalla(const std::function<int()>& mostrar) {
                ServicioMensajes* yo = FijarServicioMensajes(nullptr);
                QTimer::singleShot(0, [this] {
                    // The box framed by the manager and in front; told when it is not.
                    const auto enFrente = [] {
                        QWidget* m = QApplication::activeModalWidget();
                        return qobject_cast<QMessageBox*>(m) && Enmarcada(m) && QApplication::activeWindow() == m;
                    };
                    const bool aTiempo = QTest::qWaitFor(enFrente, 30000);
                    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    const QString archivo = paso + QLatin1Char('-') + QString::number(++numero);
                    if (!caja) {
                        informe << archivo + QStringLiteral(": ninguna caja modal");
                        return;
                    }
                    QStringList botones;
                    for (QAbstractButton* b : caja->buttons()) botones << b->text();
                    informe << QStringLiteral("%1: sobre %2, botones %3, Enter en %4, al frente %5 (activa %6)")
                                   .arg(archivo, caja->parentWidget() ? caja->parentWidget()->window()->objectName() : QStringLiteral("-"),
                                        botones.join(u'|'), caja->defaultButton() ? caja->defaultButton()->text() : QStringLiteral("-"),
                                        aTiempo ? QStringLiteral("sí") : QStringLiteral("no"),
                                        QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("-"));
                    capturo(archivo);
                    QTest::keyClick(caja->focusWidget() ? caja->focusWidget() : caja, Qt::Key_Return);
                });
                const int r = mostrar();
                FijarServicioMensajes(yo);
                return r;
            }
            void Mostrar(const QString& texto, const QString& titulo) override {
                EnPantalla([&] {
                    Mensajes().Mostrar(texto, titulo);
                    return 0;
                });
            }
            int Preguntar(const QString& texto, const QString& titulo) override {
                return EnPantalla([&] { return Mensajes().Preguntar(texto, titulo); });
            }
            int PreguntarNo(const QString& texto, const QString& titulo) override {
                return EnPantalla([&] { return Mensajes().PreguntarNo(texto, titulo); });
            }
        } pantalla;
        pantalla.capturo = capturo;
        ServicioMensajes* antes = FijarServicioMensajes(&pantalla);
        // The window in front again, with the focus in it; told when it is not.
        const auto volvio = [&](QWidget& d, const QString& archivo) {
            const bool aTiempo = QTest::qWaitFor([&] { return QApplication::activeWindow() == &d && d.isAncestorOf(QApplication::focusWidget()); }, 10000);
            pantalla.informe << QStringLiteral("%1: %2 al frente; activa %3, foco %4")
                                    .arg(archivo, aTiempo ? d.objectName() : QStringLiteral("NO ") + d.objectName(),
                                         QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("-"),
                                         QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("-"));
            capturo(archivo);
        };
        const QString nombre = QStringLiteral("DISTRIBUIDORA AGROPECUARIA DE ALIMENTOS BALANCEADOS EL MORRO");
        Ejecutar(P(), QStringLiteral("INSERT INTO TiposConceptos (Código, Nombre, Porcentaje_PJ_D) VALUES (4, ?, 3)"),
                 {QStringLiteral("HONORARIOS PROFESIONALES NO MERCANTILES A PERSONAS NATURALES")});
        const int producto = AgregarProducto({.precio = 10000});
        const int c = AgregarCliente({.nombre = nombre});
        // 8.620.689 kg at 10.000,00 and the tax: 99.999.992.400,00.
        const LineaFactura grande{.producto = producto, .kilos = 8620689, .precio = 10000};
        const int f = AgregarFactura({.cliente = c, .fecha = QDate(2024, 2, 28), .factura = 12345678, .control = 12345678, .lineas = {grande}});
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 2, 29), .factura = 12345679, .control = 12345679, .lineas = {grande}});
        AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 12345680, .control = 12345680, .lineas = {grande}});
        const int previo = AgregarAbonoPrevio(c, 98765432109.87, QDate(2024, 3, 2));
        Ejecutar(P(), QStringLiteral("UPDATE AbonoPrevioVenta SET Descripción = ? WHERE Código = ?"), {QString(255, QLatin1Char('D')), previo});
        Abro(c);
        w->resize(1300, 700);
        // What another station changes on an invoice: its number, control
        // number and date, its lines, and a payment of eleven digits on it.
        const auto cambios = [](int factura) {
            return QStringList{
                QStringLiteral("UPDATE Ventas SET Factura = 87654321, Control = 87654321, Fecha = '2024-02-27' WHERE Código = %1").arg(factura),
                QStringLiteral("UPDATE VentasDetalles SET Precio = 9000 WHERE Venta = %1").arg(factura),
                QStringLiteral("INSERT INTO AbonosVenta (Venta, Fecha, Monto, Cheque, Banco, TipoMecanismo, AbonoPrincipal, Usuario, "
                               "MontoDollar, EquivalenteDollar) VALUES (%1, '2024-03-04', 12345678901.23, '99999999', 'B', 1, 0, 1, 0, 0)")
                    .arg(factura)};
        };
        int g = 0;
        guion->dialogo = [&](QDialog& d) {
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            if (auto* r = dynamic_cast<frmRegistroAbono*>(&d)) {
                capturo(QStringLiteral("abono-abierto"));
                for (int pestana : {1, 2, 3, 4}) {
                    r->SSTab1->setCurrentIndex(pestana);
                    capturo(QStringLiteral("abono-pestaña-%1").arg(pestana));
                }
                r->SSTab1->setCurrentIndex(2);
                r->Combo3->setCurrentIndex(0);
                r->Combo3_Click();
                r->FijoTexto(10, QStringLiteral("12345678"));
                capturo(QStringLiteral("abono-concepto"));
                r->Combo3->showPopup();
                capturo(QStringLiteral("abono-conceptos"));
                r->Combo3->hidePopup();
                r->SSTab1->setCurrentIndex(0);
                r->FijoTexto(1, QStringLiteral("12345678"));
                r->FijoTexto(2, QStringLiteral("BANCO NACIONAL DE CR"));
                r->FijoTexto(3, QString(200, QLatin1Char('N')));
                r->Combo2->setCurrentIndex(11);
                OtraEstacion(RutaDe(BD::Principal), cambios(f));
                pantalla.paso = QStringLiteral("abono-aceptar");
                r->Aceptar->setFocus();
                QTest::keyClick(r->Aceptar, Qt::Key_Return);
                volvio(d, QStringLiteral("abono-rechazado"));
                QToolTip::showText(r->VerMontoTotalAbonado->mapToGlobal(r->VerMontoTotalAbonado->rect().center()),
                                   r->VerMontoTotalAbonado->toolTip(), r->VerMontoTotalAbonado);
                capturo(QStringLiteral("abono-ayuda-marca"));
                QToolTip::hideText();
                r->SSTab1->setCurrentIndex(1);
                capturo(QStringLiteral("abono-rechazado-pestaña-1"));
                r->SSTab1->setCurrentIndex(0);
                // The invoice deleted meanwhile: told, offering to close.
                OtraEstacion(RutaDe(BD::Principal), {QStringLiteral("DELETE FROM Ventas WHERE Código = %1").arg(f)});
                pantalla.paso = QStringLiteral("abono-eliminada");
                r->Aceptar->setFocus();
                QTest::keyClick(r->Aceptar, Qt::Key_Return);
                // Yes (Enter) to closing it.
                [&] { QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 10000); }();
                return d.result();
            }
            auto* a = dynamic_cast<frmRegistroAbonoAsignacion*>(&d);
            if (!a) return int(QDialog::Rejected);
            capturo(QStringLiteral("asignacion-abierta"));
            OtraEstacion(RutaDe(BD::Principal),
                         cambios(g) + QStringList{QStringLiteral("UPDATE AbonoPrevioVenta SET Monto = 99999999999.99 WHERE Código = %1").arg(previo)});
            pantalla.paso = QStringLiteral("asignacion-aceptar");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            volvio(d, QStringLiteral("asignacion-rechazada"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return d.result();
        };
        w->Grid1_Click(FilaDocumento(*w, f, "F"), ColCxC::Estado);
        w->Command1_Click();
        capturo(QStringLiteral("abono-cerrado"));
        // An invoice in the deleted one's place, for the assignment.
        g = AgregarFactura({.cliente = c, .fecha = QDate(2024, 2, 28), .factura = 12345681, .control = 12345681, .lineas = {grande}});
        w->LlenoCuentas();
        w->Grid1_Click(FilaDe(*w, kFilaAbonoPrevio, previo), ColCxC::Estado);
        capturo(QStringLiteral("asignacion-cerrada"));
        FijarServicioMensajes(antes);
        qInfo().noquote() << pantalla.informe.join(u'\n') << "\npantalla sin aquietarse:" << inquieta.join(u' ');
    }
};

QTEST_MAIN(PruebaFrmCuentas)
#include "test_frmcuentas.moc"
