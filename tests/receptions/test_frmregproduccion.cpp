// The production register driven offscreen: its menu entry, the list of a
// range of dates, new production through the order item editor in its
// production mode (place, operator, machine and products picked), and the
// deletion of a record with its stock entry.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "receptions/Produccion.h"
#include "receptions/RegistroRecepciones.h"
#include "receptions/frmRegProduccion.h"
#include "support/Apoyo.h"
#include "support/ApoyoRecepciones.h"
#include "support/Semillas.h"
#include "tables/Comparacion.h"
#include "weighing/Pesaje.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <optional>
#include <deque>
#include <functional>
#include <memory>

namespace {

// A line as the editor hands it: sacks, and kilograms in thousandths.
FilaPedido Linea(int producto, std::int32_t sacos, qint64 gramos) { return {producto, sacos, gramos, {}}; }

// Answers the editor with the test's function and its picks by code.
class Guion {
public:
    Guion()
        : modal_([this](QDialog& d) -> int {
              if (auto* b = dynamic_cast<frmBuscador*>(&d)) {
                  titulos << b->windowTitle();
                  const int codigo = picks.empty() ? 0 : picks.front();
                  if (!picks.empty()) picks.pop_front();
                  if (codigo > 0) b->LlenoLista(codigo);
                  if (codigo <= 0 || b->FilasListadas() == 0) {
                      b->Salir_Click();
                      return int(QDialog::Rejected);
                  }
                  b->ResaltoFila(0);
                  b->Aceptar_Click();
                  return int(QDialog::Accepted);
              }
              if (auto* e = dynamic_cast<frmPedidos*>(&d)) return editor ? editor(*e) : int(QDialog::Rejected);
              if (auto* w = dynamic_cast<frmRegProduccion*>(&d)) return registro ? registro(*w) : int(QDialog::Rejected);
              return int(QDialog::Rejected);
          }) {}
    std::deque<int> picks;
    QStringList titulos;
    std::function<int(frmPedidos&)> editor;
    std::function<int(frmRegProduccion&)> registro;

private:
    ModalGuionado modal_;
};

struct Registro {
    Registro() {
        w.show();
        w.Activar();
    }
    void Clic(int fila, int col) {
        w.Grid1->SetRow(fila);
        w.Grid1->SetCol(col);
        w.Grid1_Click();
    }
    QString Celda(int fila, int col) const { return w.Grid1->TextMatrix(fila, col); }
    frmRegProduccion w;
};

}  // namespace

class PruebaFrmRegProduccion : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;
    std::unique_ptr<MensajesGuionados> msg;

    // Another station changes the record (`otra`, a SET clause); its deletion
    // is refused naming `cambio` and nothing is deleted.
    void EliminacionRechazada(Registro& r, qint64 codigo, const QString& otra, const QString& cambio) {
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE Producción SET %1 WHERE Código = %2").arg(otra).arg(codigo)});
        msg->Responder({vbYes});
        r.Clic(1, ColProd::Eliminar);
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("El registro de producción %1 fue modificado desde otra estación: %2. No se "
                                                           "guardó nada.")
                                                    .arg(codigo)
                                                    .arg(cambio) +
                                                QChar(13) + Comparacion::kOfrezco});
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 1);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 1);
    }

private slots:
    void init() {
        escena.emplace(kMomento, 2);
        msg = std::make_unique<MensajesGuionados>();
        RegistrarRecepciones();
    }
    void cleanup() {
        LimpiarRegistro();
        msg.reset();
        escena.reset();
    }

    void menu() {
        Guion g;
        int funcion = 0;
        QString titulo;
        g.registro = [&](frmRegProduccion& w) {
            funcion = w.Funcion;
            titulo = w.windowTitle();
            return int(QDialog::Rejected);
        };
        QVariantMap d;
        d.insert(QStringLiteral("Ajustes"), QVariantList{QVariantList{QStringLiteral("Funcion"), 1},
                                                         QVariantList{QStringLiteral("Caption"), QStringLiteral("Registro de Producción")}});
        LlamarOperacion(QStringLiteral("mnuRecepRegProduc"), nullptr, {d});
        QCOMPARE(funcion, 1);
        QCOMPARE(titulo, QStringLiteral("Registro de Producción"));
    }

    // Today's production, newest first; the headers and the delete mark.
    void lista() {
        const int prod = AgregarProducto({.nombre = QStringLiteral("POLLO INICIO")});
        const int op = AgregarOperador(), lugar = AgregarLugar(), maq = AgregarMaquina();
        EscriboProduccion({.operador = op, .lugar = lugar, .maquina = maq, .filas = {Linea(prod, 10, 400'000)}});
        // A record without kilograms, as older files hold them (the save no longer writes one).
        const qint64 entrada = Insertar(Conexion(BD::Principal), QStringLiteral(
            "INSERT INTO Entrada (Producto, Fecha, Cantidad, CantidadDecimal) VALUES (?, ?, 0, 0)"), {prod, TextoDia(kHoy)});
        Insertar(Conexion(BD::Modulo), QStringLiteral(
            "INSERT INTO Producción (Usuario, Fecha, Entrada, Orden, MomentoInicial, MomentoFinal, Operador, Lugar, Máquina, "
            "Producto, Cantidad, CantidadDecimal) VALUES (1, ?, ?, '-', ?, ?, ?, ?, ?, ?, 0, 0)"),
            {TextoDia(kHoy), entrada, TextoMomento(kMomento), TextoMomento(kMomento), op, lugar, maq, prod});
        escena->Reloj().Fijar(QDateTime(kHoy.addDays(-1), QTime(9, 0)));
        EscriboProduccion({.operador = op, .lugar = lugar, .maquina = maq, .filas = {Linea(prod, 1, 40'000)}});
        escena->Reloj().Fijar(kMomento);
        Registro r;
        QCOMPARE(r.w.Grid1->Cols(), 22);
        QCOMPARE(r.w.Grid1->TextMatrix(0, ColProd::NombreMaquina), QStringLiteral("Máquina"));
        QCOMPARE(r.w.Grid1->ColWidth(ColProd::NombreProducto), 3300);
        QCOMPARE(r.w.Grid1->ColWidth(ColProd::CodigoRegistro), 0);
        QCOMPARE(r.w.Grid1->Rows(), 3);
        QVERIFY(r.Celda(1, ColProd::CodigoRegistro).toInt() > r.Celda(2, ColProd::CodigoRegistro).toInt());
        QCOMPARE(r.Celda(2, ColProd::NombreProducto), QStringLiteral("POLLO INICIO"));
        QVERIFY(!r.w.Grid1->CellPicture(2, ColProd::Eliminar).isNull());
        QVERIFY(r.w.Grid1->CellPicture(1, ColProd::Eliminar).isNull());
        // Enter in a picker reads the range again.
        r.w.FF->SetValue(kHoy.addDays(-1));
        QTest::keyClick(r.w.FF, Qt::Key_Return);
        QCOMPARE(r.w.Grid1->Rows(), 4);
        r.w.FF->SetValue(kHoy.addDays(1));
        QTest::keyClick(r.w.FFF, Qt::Key_Return);
        QCOMPARE(r.w.Grid1->Rows(), 1);
    }

    // "+": the editor in its production mode; accepted, "Hasta" moves to
    // today and the list is read again.
    void nuevaProduccion() {
        const int lugar = AgregarLugar(QStringLiteral("GALPON 3"));
        const int operador = AgregarOperador(QStringLiteral("JUAN"));
        const int maquina = AgregarMaquina(QStringLiteral("ENSACADORA 2"));
        const int prod = AgregarProducto({.nombre = QStringLiteral("CERDO ENGORDE"), .tamanoLote = 40});
        Registro r;
        r.w.FFF->SetValue(kHoy.addDays(-3));
        r.w.FF->SetValue(kHoy.addDays(-3));
        Guion g;
        QStringList vistos;
        g.picks = {lugar, operador, prod, 0, maquina};
        g.editor = [&](frmPedidos& e) {
            vistos << e.windowTitle() << e.Label1->text() << e.Label2->text() << QString::number(e.Funcion)
                   << QString::number(e.Observacion->isHidden() && e.Check1->isHidden() && !e.Maquina->isHidden() &&
                                      !e.Fecha->isEnabled());
            e.show();
            e.Activar();
            e.Pedido_Click();
            e.Cliente_Click();  // the operator, then on to the product
            QTest::keyClicks(e.Casilla, QStringLiteral("5"));
            QTest::keyClick(e.Casilla, Qt::Key_Return);
            e.Maquina_Click();
            e.Aceptar_Click();
            return e.result();
        };
        r.w.Command1_Click();
        QCOMPARE(vistos, (QStringList{QStringLiteral("Seleccione los Sacos Producidos"), QStringLiteral("Lugar"),
                                      QStringLiteral("Operador"), QStringLiteral("3"), QStringLiteral("1")}));
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(r.w.FFF->Value(), kHoy);
        // "Desde" still three days back: the new record is listed.
        QCOMPARE(r.w.Grid1->Rows(), 2);
        QCOMPARE(r.Celda(1, ColProd::NombreLugar), QStringLiteral("GALPON 3"));
        QCOMPARE(r.Celda(1, ColProd::NombreOperador), QStringLiteral("JUAN"));
        QCOMPARE(r.Celda(1, ColProd::NombreMaquina), QStringLiteral("ENSACADORA 2"));
        QCOMPARE(r.Celda(1, ColProd::Sacos), QStringLiteral("5"));
        QCOMPARE(r.Celda(1, ColProd::Peso), QStringLiteral("200"));
        QCOMPARE(Num(P(), QStringLiteral("SELECT RegistroAux01 FROM Entrada")), operador);
        QCOMPARE(Num(P(), QStringLiteral("SELECT CódigoSincronización FROM Entrada")), r.Celda(1, ColProd::CodigoRegistro).toInt());

        // A save that fails: its sentence, and the list as it was.
        InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("Producción"));
        g.picks = {lugar, operador, prod, 0, maquina};
        r.w.FF->SetValue(kHoy.addDays(1));
        r.w.Command1_Click();
        QVERIFY(msg->mensajes.value(0).startsWith(QStringLiteral("No se pudo registrar la producción. Por favor verifique.\r")));
        QCOMPARE(r.w.Grid1->Rows(), 2);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 1);
    }

    // 0 sacks of a product sold in sacks is refused at the cell, and a save
    // refused because another station changed a product's lot size keeps
    // the editor open with every typed row, the named row's Sacos current;
    // nothing is stored.
    void rechazoConservaLasFilas() {
        const int lugar = AgregarLugar(), operador = AgregarOperador(), maquina = AgregarMaquina();
        const int sacos = AgregarProducto({.nombre = QStringLiteral("CERDO ENGORDE"), .tamanoLote = 40});
        const int granel = AgregarProducto({.nombre = QStringLiteral("MAIZ"), .tamanoLote = 1});
        Registro r;
        Guion g;
        g.picks = {lugar, operador, sacos, granel, 0, maquina};
        QStringList mensajesCelda;
        bool abierta = false, listo = true, foco = false;
        int filaActual = 0, colActual = 0;
        QList<QStringList> filas;
        g.editor = [&](frmPedidos& e) {
            e.show();
            e.Activar();
            e.Pedido_Click();
            e.Cliente_Click();  // the operator, then on to the product
            QTest::keyClicks(e.Casilla, QStringLiteral("0"));
            QTest::keyClick(e.Casilla, Qt::Key_Return);
            mensajesCelda = msg->mensajes;
            msg->Limpiar();
            // Refused where it was typed: the editor stays on Sacos with the text.
            if (!e.Casilla->isVisible() || e.Grid1->Col() != ColPedido::Sacos) return int(QDialog::Rejected);
            QTest::keyClicks(e.Casilla, QStringLiteral("5"));
            QTest::keyClick(e.Casilla, Qt::Key_Return);  // 200 kg; on to the next row's product
            QTest::keyClicks(e.Casilla, QStringLiteral("1.234,5"));
            QTest::keyClick(e.Casilla, Qt::Key_Return);
            e.Maquina_Click();
            OtraEstacion(Sesion.RutaBDPrincipal,
                         {QStringLiteral("UPDATE Productos SET TamañoLote = 50 WHERE Código = %1").arg(sacos)});
            e.Aceptar_Click();
            abierta = e.isVisible();
            listo = e.Listo;
            filaActual = e.Grid1->Row();
            colActual = e.Grid1->Col();
            foco = e.Casilla->isVisible() && e.Casilla->hasFocus() && e.Casilla->selectedText() == QStringLiteral("5");
            for (int f = 1; f < e.Grid1->Rows(); ++f)
                filas << QStringList{e.Grid1->TextMatrix(f, ColPedido::Producto), e.Grid1->TextMatrix(f, ColPedido::Sacos),
                                     e.Grid1->TextMatrix(f, ColPedido::Kilos)};
            return int(QDialog::Rejected);
        };
        r.w.Command1_Click();
        QCOMPARE(mensajesCelda, QStringList{QStringLiteral("\"Sacos\" debe ser mayor que cero (fila 1).")});
        QCOMPARE(msg->mensajes.size(), 1);
        QVERIFY2(msg->mensajes[0].startsWith(QStringLiteral("No se pudo registrar la producción. Por favor verifique.\r")) &&
                     msg->mensajes[0].contains(QStringLiteral("CERDO ENGORDE (fila 1)")),
                 qPrintable(msg->mensajes[0]));
        QVERIFY(abierta);
        QVERIFY(!listo);
        QCOMPARE(filaActual, 1);
        QCOMPARE(colActual, int(ColPedido::Sacos));
        QVERIFY(foco);
        QCOMPARE(filas.value(0), (QStringList{QString::number(sacos), QStringLiteral("5"), QStringLiteral("200")}));
        QCOMPARE(filas.value(1), (QStringList{QString::number(granel), QStringLiteral("0"), QStringLiteral("1.234,5")}));
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
        QCOMPARE(r.w.Grid1->Rows(), 1);
    }

    // The delete mark: No keeps the record; Yes removes it with its entry;
    // any other column does nothing.
    void eliminacion() {
        const int prod = AgregarProducto();
        EscriboProduccion({.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                           .filas = {Linea(prod, 1, 40'000), Linea(prod, 2, 80'000)}});
        Registro r;
        QCOMPARE(r.w.Grid1->Rows(), 3);
        r.Clic(1, ColProd::NombreProducto);
        QVERIFY(msg->preguntas.isEmpty());
        r.Clic(1, ColProd::Eliminar);
        QCOMPARE(msg->preguntas.value(0), QStringLiteral("¿Está seguro de querer eliminar el registro?"));
        QCOMPARE(r.w.Grid1->CellBackColor(1, 3), 16777215);
        QCOMPARE(r.w.Grid1->Rows(), 3);
        msg->Responder({vbYes});
        const qint64 codigo = r.Celda(2, ColProd::CodigoRegistro).toLongLong();
        r.Clic(2, ColProd::Eliminar);
        QCOMPARE(r.w.Grid1->Rows(), 2);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción WHERE Código = ?"), {codigo}), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada WHERE CódigoSincronización = ?"), {codigo}), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 1);
        // Deleted meanwhile by another station: told as deleted, its row gone.
        const qint64 otro = r.Celda(1, ColProd::CodigoRegistro).toLongLong();
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM Producción")});
        msg->Responder({vbYes});
        r.Clic(1, ColProd::Eliminar);
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("El registro de producción %1 ya no existe: fue eliminado desde otra "
                                                           "estación. No se guardó nada.")
                                                .arg(otro)});
        QCOMPARE(r.w.Grid1->Rows(), 1);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 1);
        QVERIFY(r.w.Grid1->isEnabled());
    }

    // Another station changes one column of the record between the list
    // and the clerk's Yes to its deletion: nothing is deleted, the one
    // refusal names the record and what changed, the row shows the record
    // as stored now with the moved cells marked, and the delete mark again
    // deletes the record as shown, with its entry.
    void eliminacionDeCambiada_data() {
        QTest::addColumn<QString>("otra");          // the other station's SET ("%1" machine, "%2" operator, "%3" place, "%4" product)
        QTest::addColumn<QList<int>>("columnas");  // the cells that move
        QTest::addColumn<QString>("cambio");
        using C = QList<int>;
        QTest::newRow("Fecha") << "Fecha = '2024-03-14'" << C{ColProd::Fecha} << "cambió su fecha (ahora 14/03/2024)";
        QTest::newRow("Máquina") << "Máquina = %1" << C{ColProd::Maquina, ColProd::NombreMaquina} << "cambió su máquina (ahora MOLINO 2)";
        QTest::newRow("Operador") << "Operador = %2" << C{ColProd::Operador, ColProd::NombreOperador} << "cambió su operador (ahora JUAN RIOS)";
        QTest::newRow("Ubicación") << "Lugar = %3" << C{ColProd::Lugar, ColProd::NombreLugar} << "cambió su lugar (ahora GALPON 9)";
        QTest::newRow("Producto") << "Producto = %4" << C{ColProd::Producto, ColProd::NombreProducto} << "cambió su producto (ahora SORGO)";
        QTest::newRow("Inicio") << "MomentoInicial = '2024-03-15 06:00:00'" << C{ColProd::Inicio} << "cambió su hora";
        QTest::newRow("Final") << "MomentoFinal = '2024-03-15 06:30:00'" << C{ColProd::Final} << "cambió su hora";
        QTest::newRow("Peso") << "CantidadDecimal = 95" << C{13, 15, ColProd::Peso} << "cambió su peso (ahora 95)";
        QTest::newRow("Sacos") << "Cantidad = 9" << C{ColProd::Sacos} << "cambiaron sus sacos";
        QTest::newRow("Orden") << "Orden = 'OP-7'" << C{ColProd::Orden} << "cambió su orden";
        QTest::newRow("dos columnas") << "Cantidad = 9, Orden = 'OP-7'" << C{ColProd::Sacos, ColProd::Orden}
                                      << "cambiaron sus sacos y su orden";
    }
    void eliminacionDeCambiada() {
        QFETCH(QString, otra);
        QFETCH(QList<int>, columnas);
        QFETCH(QString, cambio);
        const int prod = AgregarProducto();
        const int otros[] = {AgregarMaquina(QStringLiteral("MOLINO 2")), AgregarOperador(QStringLiteral("JUAN RIOS")),
                             AgregarLugar(QStringLiteral("GALPON 9")),
                             AgregarProducto({.nombre = QStringLiteral("SORGO")})};
        for (int i = 0; i < 4; ++i) otra.replace(QStringLiteral("%%1").arg(i + 1), QString::number(otros[i]));
        EscriboProduccion({.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                           .filas = {Linea(prod, 2, 80'000)}});
        Registro r;
        const qint64 codigo = r.Celda(1, ColProd::CodigoRegistro).toLongLong();
        QVector<qint64> colores;
        for (int c = 0; c < ColProd::kColumnas; ++c) colores << r.w.Grid1->CellBackColor(1, c);
        EliminacionRechazada(r, codigo, otra, cambio);
        if (QTest::currentTestFailed()) return;
        // As the clerk sees it: the row as stored now, the moved cells marked.
        const auto ahora = LeoFilaProduccion(codigo);
        QVERIFY(ahora);
        for (int c = 0; c < ColProd::kColumnas; ++c) {
            QCOMPARE(r.Celda(1, c), ahora->celdas[c]);
            QCOMPARE(r.w.Grid1->CellBackColor(1, c) != colores[c], columnas.contains(c));
        }
        QVERIFY(r.w.Grid1->isEnabled());
        // Yes again: the record as shown is deleted with its entry.
        msg->Limpiar();
        msg->Responder({vbYes});
        r.Clic(1, ColProd::Eliminar);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Producción")), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
        QCOMPARE(r.w.Grid1->Rows(), 1);
    }
    // A column another program left in an odd shape where the register
    // reads a code, a count or a weight: a value that a whole-number reading
    // would take for the one listed refuses the deletion naming the change,
    // and the cell shows the stored value whole.
    void eliminacionDeGuardadaRara_data() {
        QTest::addColumn<QString>("otra");   // the other station's SET
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("celda");  // "%m" machine, "%o" operator, "%e" entry
        QTest::addColumn<QString>("cambio");
        QTest::newRow("Sacos fracción") << "Cantidad = Cantidad + 0.4" << int(ColProd::Sacos) << "2,4" << "cambiaron sus sacos";
        QTest::newRow("Máquina fracción") << "Máquina = Máquina + 0.2" << int(ColProd::Maquina) << "%m.2"
                                          << "cambió su máquina (ahora %m.2 (no existe))";
        QTest::newRow("Operador texto") << "Operador = Operador || 'x'" << int(ColProd::Operador) << "%ox"
                                        << "cambió su operador (ahora %ox (no existe))";
        QTest::newRow("Entrada fracción") << "Entrada = Entrada + 0.3" << int(ColProd::Entrada) << "%e.3" << "cambió su entrada de inventario";
        QTest::newRow("Producto enorme") << "Producto = 1e20" << int(ColProd::Producto) << "100000000000000000000"
                                         << "cambió su producto (ahora 100000000000000000000 (no existe))";
        QTest::newRow("Peso texto") << "CantidadDecimal = '80 kg'" << int(ColProd::Peso) << "80 kg" << "cambió su peso (ahora 80 kg)";
    }
    void eliminacionDeGuardadaRara() {
        QFETCH(QString, otra);
        QFETCH(int, columna);
        QFETCH(QString, celda);
        QFETCH(QString, cambio);
        const int maquina = AgregarMaquina(), operador = AgregarOperador();
        EscriboProduccion({.operador = operador, .lugar = AgregarLugar(), .maquina = maquina, .filas = {Linea(AgregarProducto(), 2, 80'000)}});
        Registro r;
        const qint64 codigo = r.Celda(1, ColProd::CodigoRegistro).toLongLong();
        const QString entrada = r.Celda(1, ColProd::Entrada);
        for (QString* t : {&celda, &cambio})
            t->replace(QStringLiteral("%m"), QString::number(maquina))
                .replace(QStringLiteral("%o"), QString::number(operador))
                .replace(QStringLiteral("%e"), entrada);
        EliminacionRechazada(r, codigo, otra, cambio);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(r.Celda(1, columna), celda);
    }
};

QTEST_MAIN(PruebaFrmRegProduccion)
#include "test_frmregproduccion.moc"
