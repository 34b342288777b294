#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/Imagenes.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

class PruebaGrilla : public QObject {
    Q_OBJECT
private slots:
    void formaYTextos() {
        Grilla g;
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.FixedRows(), 1);
        g.SetCols(13);
        g.SetRows(4);
        g.SetTextMatrix(0, 3, QStringLiteral("Descripción"));
        g.SetTextMatrix(3, 12, QStringLiteral("último"));
        QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("Descripción"));
        QCOMPARE(g.TextMatrix(3, 12), QStringLiteral("último"));
        // Row 0 is the frozen header; the view's rows are the data rows.
        QCOMPARE(g.model()->rowCount(), 3);
        QCOMPARE(g.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
        QCOMPARE(g.model()->index(2, 12).data().toString(), QStringLiteral("último"));
        // Out of range reads empty and ignores writes.
        QTest::ignoreMessage(QtWarningMsg, "Grilla: celda fuera de rango (9, 0)");
        g.SetTextMatrix(9, 0, QStringLiteral("x"));
        QCOMPARE(g.TextMatrix(9, 0), QString());

        // Cutting back to the header row and growing again gives empty rows.
        g.SetRows(1);
        QCOMPARE(g.model()->rowCount(), 0);
        QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("Descripción"));
        g.SetRows(3);
        QCOMPARE(g.TextMatrix(2, 12), QString());

        // Without a header row every row is a data row; the header comes back.
        g.SetFixedRows(0);
        QCOMPARE(g.model()->rowCount(), 3);
        QVERIFY(g.horizontalHeader()->isHidden());
        g.SetFixedRows(1);
        QCOMPARE(g.model()->rowCount(), 2);
        g.SetRows(0);
        g.SetRows(2);
        QCOMPARE(g.model()->rowCount(), 1);
        QCOMPARE(g.FixedRows(), 1);
    }

    void anchosYAltosEnTwips() {
        Grilla g;
        g.SetCols(4);
        g.SetRows(3);
        g.SetTextMatrix(1, 0, QStringLiteral("oculto"));
        g.SetColWidth(0, 0);
        g.SetColWidth(1, 1500);
        QCOMPARE(g.ColWidth(0), 0);
        QCOMPARE(g.ColWidth(1), 1500);
        QVERIFY(g.isColumnHidden(0));
        QCOMPARE(g.columnWidth(1), 100);
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("oculto"));
        g.SetColWidth(0, 300);
        QVERIFY(!g.isColumnHidden(0));
        QCOMPARE(g.columnWidth(0), 20);

        g.SetRowHeight(2, 0);
        QVERIFY(g.isRowHidden(1));
        QCOMPARE(g.RowHeight(2), 0);
        g.SetRowHeight(2, 450);
        QVERIFY(!g.isRowHidden(1));
        QCOMPARE(g.rowHeight(1), 30);
        g.SetRowHeight(0, 300);
        QCOMPARE(g.horizontalHeader()->height(), 20);
        g.SetRowHeight(0, 0);
        QVERIFY(g.horizontalHeader()->isHidden());

        // Widths and hidden columns survive a change of rows.
        g.SetRows(1);
        g.SetRows(5);
        QVERIFY(!g.isRowHidden(1));
        QCOMPARE(g.columnWidth(1), 100);
    }

    void coloresYFormatos() {
        Grilla g;
        g.SetCols(3);
        g.SetRows(3);
        g.SetRow(2);
        g.SetCol(1);
        g.SetCellBackColor(16772293);  // red 197, green 236, blue 255
        QCOMPARE(g.CellBackColor(2, 1), qint64(16772293));
        QCOMPARE(g.CellBackColor(2, 0), g.BackColor());
        QColor c = g.model()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color();
        QCOMPARE(c, QColor(197, 236, 255));
        g.SetCellForeColor(2, 2, 8421504);
        QCOMPARE(g.model()->index(1, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 128, 128));
        g.SetCellFontBold(true);
        QVERIFY(g.CellFontBold(2, 1));
        QVERIFY(g.model()->index(1, 1).data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(ColorBGR(12640511), QColor(255, 224, 192));
        QCOMPARE(NumeroBGR(QColor(255, 224, 192)), qint64(12640511));

        // General alignment: numbers right, texts left.
        g.SetTextMatrix(1, 0, QStringLiteral("1.234,50"));
        g.SetTextMatrix(1, 1, QStringLiteral("texto"));
        auto al = [&](int r, int col) {
            return Qt::Alignment(g.model()->index(r, col).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(al(0, 0), Qt::AlignRight);
        QCOMPARE(al(0, 1), Qt::AlignLeft);
        g.SetColAlignment(1, flexAlignRightCenter);
        QCOMPARE(al(0, 1), Qt::AlignRight);
    }

    void imagenes() {
        ListaImagenes lista{Figura::Impresora, Figura::CruzRoja, Figura::Blanco};
        QCOMPARE(lista.Count(), 3);
        QVERIFY(lista.ListImages(4).isNull());
        Grilla g;
        g.SetCols(34);
        g.SetRows(3);
        g.SetRow(1);
        g.SetCol(33);
        g.SetCellPicture(lista.ListImages(2));
        QCOMPARE(g.CellPicture().cacheKey(), lista.ListImages(2).cacheKey());
        QCOMPARE(lista.Indice(g.CellPicture(1, 33)), 2);
        QVERIFY(g.CellPicture(2, 33).isNull());
        QVERIFY(!g.model()->index(0, 33).data(Qt::DecorationRole).value<QPixmap>().isNull());
        g.SetCellPicture(1, 33, lista.ListImages(3));
        QCOMPARE(lista.Indice(g.CellPicture(1, 33)), 3);
        g.SetTextMatrix(2, 0, QStringLiteral("x"));
        g.SetCellBackColor(2, 0, 255);
        g.Clear();
        QVERIFY(g.CellPicture(1, 33).isNull());
        QCOMPARE(g.TextMatrix(2, 0), QString());
        QCOMPARE(g.CellBackColor(2, 0), g.BackColor());
        QCOMPARE(g.Rows(), 3);
    }

    // A row given cell by cell keeps every text in its cell, tabs and line
    // breaks included; missing cells stay empty, extra ones are dropped.
    void filaCeldaPorCelda() {
        Grilla g;
        g.SetCols(3);
        g.SetRows(1);
        g.AgregoFila({QStringLiteral("a\tb"), QStringLiteral("\t"), QStringLiteral("7")});
        g.AgregoFila({QStringLiteral("x\ny")});
        g.AgregoFila({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, 1);
        g.AgregoFila({});
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("3"));
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("a\tb"));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("\t"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("7"));
        QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("x\ny"));
        QCOMPARE(g.TextMatrix(3, 1), QString());
        QCOMPARE(g.TextMatrix(4, 0) + g.TextMatrix(4, 1) + g.TextMatrix(4, 2), QString());
    }

    void agregarYQuitarFilas() {
        Grilla g;
        g.SetCols(3);
        g.SetRows(1);
        g.AddItem(QStringLiteral("a\tb\tc\td"));
        g.AddItem(QStringLiteral("x"));
        g.AddItem(QStringLiteral("primero\t1"), 1);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("primero"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("c"));
        QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("x"));
        g.SetRow(3);
        g.RemoveItem(3);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Row(), 2);
        g.RemoveItem(1);
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("a"));
        // The header row cannot be removed.
        QTest::ignoreMessage(QtWarningMsg, "Grilla: no se puede quitar la fila 0");
        g.RemoveItem(0);
        QCOMPARE(g.Rows(), 2);
        // A hidden row keeps its place when rows before it are removed.
        g.AddItem(QStringLiteral("oculta"));
        g.SetRowHeight(2, 0);
        g.RemoveItem(1);
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("oculta"));
        QVERIFY(g.isRowHidden(0));
        QCOMPARE(g.RowHeight(1), 0);
    }

    void clicsYCeldaActual() {
        QWidget ventana;
        auto* g = new Grilla(&ventana);
        g->setGeometry(10, 20, 600, 300);
        g->SetCols(4);
        g->SetRows(5);
        for (int r = 1; r < 5; ++r) g->SetTextMatrix(r, 1, QString::number(r));
        ventana.resize(700, 400);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QSignalSpy clic(g, &Grilla::Click);
        QSignalSpy doble(g, &Grilla::DblClick);
        QSignalSpy cambio(g, &Grilla::RowColChange);

        QPoint centro = g->visualRect(g->model()->index(2, 1)).center();  // grid row 3
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
        QCOMPARE(clic.count(), 1);
        QCOMPARE(g->Row(), 3);
        QCOMPARE(g->Col(), 1);
        QCOMPARE(g->MouseRow(), 3);
        QCOMPARE(g->Text(), QStringLiteral("3"));
        QVERIFY(cambio.count() >= 1);

        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
        QCOMPARE(doble.count(), 1);
        QVERIFY(clic.count() <= 2);

        // A click on the header: MouseRow 0, the current cell stays.
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
        QCOMPARE(g->MouseRow(), 0);
        QCOMPARE(g->MouseCol(), 2);
        QCOMPARE(g->Row(), 3);

        // Keys move the current cell; Enter is reported and kept by the grid,
        // and on a data row does what a double click on its cell does: a
        // click, then the double click, on the current cell.
        g->setFocus();
        QSignalSpy tecla(g, &Grilla::KeyPress);
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Right);
        QCOMPARE(g->Row(), 4);
        const int clics = clic.count();
        QList<QString> orden;
        QObject::connect(g, &Grilla::Click, g, [&] { orden << QStringLiteral("clic %1,%2").arg(g->MouseRow()).arg(g->MouseCol()); });
        QObject::connect(g, &Grilla::DblClick, g, [&] { orden << QStringLiteral("doble %1,%2").arg(g->MouseRow()).arg(g->MouseCol()); });
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(tecla.count(), 1);
        QCOMPARE(tecla.at(0).at(0).toInt(), 13);
        QCOMPARE(clic.count(), clics + 1);
        QCOMPARE(doble.count(), 2);
        QCOMPARE(orden, (QList<QString>{QStringLiteral("clic 4,2"), QStringLiteral("doble 4,2")}));
        // On the header row Enter opens nothing.
        g->SetRow(0);
        QTest::keyClick(g, Qt::Key_Enter);
        QCOMPARE(tecla.count(), 2);
        QCOMPARE(clic.count(), clics + 1);
        QCOMPARE(doble.count(), 2);

        // Geometry of the current cell for an editor laid over it.
        g->SetRow(2);
        g->SetCol(2);
        QRect r = g->RectCeldaEn(&ventana);
        QRect esperado(g->visualRect(g->model()->index(1, 2)).topLeft(), QSize(g->columnWidth(2), g->rowHeight(1)));
        esperado.translate(g->viewport()->mapTo(&ventana, QPoint(0, 0)));
        QCOMPARE(r, esperado);
        QCOMPARE(g->CellLeft(), TwipsDePixeles(g->RectCelda().left()));
        QCOMPARE(g->CellWidth(), TwipsDePixeles(g->columnWidth(2)));
        QCOMPARE(g->CellHeight(), TwipsDePixeles(g->rowHeight(1)));
        // A hidden column is 0 wide.
        g->SetColWidth(2, 0);
        QCOMPARE(g->CellWidth(), 0);
        // The header row has the header's place.
        g->SetRow(0);
        g->SetCol(1);
        QCOMPARE(g->RectCelda().top(), h->geometry().top());
        QCOMPARE(g->RectCelda().height(), h->height());
    }

    // A fill between SetRedraw(false) and SetRedraw(true) tells the view
    // nothing cell by cell: the rows reach it at once when the fill ends,
    // with their heights, the current row and every text; a fill that only
    // changes texts is one notice for all the cells.
    void llenadoDeUnaVez() {
        QWidget ventana;
        auto* g = new Grilla(&ventana);
        g->setGeometry(0, 0, 500, 300);
        g->SetCols(3);
        g->SetRows(4);
        g->SetRowHeight(2, 0);
        ventana.resize(520, 320);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QAbstractItemModel* m = g->model();
        QSignalSpy datos(m, &QAbstractItemModel::dataChanged);
        QSignalSpy insertadas(m, &QAbstractItemModel::rowsInserted);
        QSignalSpy quitadas(m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reinicios(m, &QAbstractItemModel::modelReset);

        g->SetRedraw(false);
        g->SetRows(1);
        g->SetRows(501);
        for (int r = 1; r <= 500; ++r) {
            for (int c = 0; c < 3; ++c) g->SetTextMatrix(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
            g->SetCellBackColor(r, 1, 0xFF);
        }
        g->SetRowHeight(10, 0);
        g->AddItem(QStringLiteral("última"));
        g->SetRow(501);
        QCOMPARE(datos.count() + insertadas.count() + quitadas.count() + reinicios.count(), 0);
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(g->Rows(), 502);
        QCOMPARE(g->TextMatrix(500, 2), QStringLiteral("500-2"));

        g->SetRedraw(true);
        QCOMPARE(reinicios.count(), 1);
        QCOMPARE(datos.count() + insertadas.count() + quitadas.count(), 0);
        QCOMPARE(m->rowCount(), 501);
        QCOMPARE(m->index(499, 2).data().toString(), QStringLiteral("500-2"));
        QCOMPARE(m->index(500, 0).data().toString(), QStringLiteral("última"));
        QCOMPARE(m->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), ColorBGR(0xFF));
        // The row hidden before the fill is a new row after it; the one hidden in it stays hidden.
        QVERIFY(!g->isRowHidden(1));
        QCOMPARE(g->rowHeight(1), g->rowHeight(0));
        QVERIFY(g->isRowHidden(9));
        QCOMPARE(g->currentIndex().row(), 500);
        QVERIFY(g->RowIsVisible(501));

        // Texts only: one notice for every cell, no reset.
        g->SetRedraw(false);
        for (int r = 1; r <= 500; ++r) g->SetTextMatrix(r, 0, QString::number(r));
        QCOMPARE(datos.count(), 0);
        g->SetRedraw(true);
        QCOMPARE(reinicios.count(), 1);
        QCOMPARE(datos.count(), 1);
        QCOMPARE(m->index(41, 0).data().toString(), QStringLiteral("42"));

        // Asking the view for a place in a fill hands it the rows so far.
        g->SetRedraw(false);
        g->SetRows(801);
        g->SetTextMatrix(800, 0, QStringLiteral("lejos"));
        g->SetTopRow(800);
        QCOMPARE(m->rowCount(), 800);
        QVERIFY(g->RowIsVisible(800));
        g->SetTextMatrix(799, 0, QStringLiteral("cerca"));
        g->SetRedraw(true);
        QCOMPARE(m->index(798, 0).data().toString(), QStringLiteral("cerca"));
        QCOMPARE(m->index(799, 0).data().toString(), QStringLiteral("lejos"));
    }

    // A text too wide for its column is painted cut with "…" at its end, a
    // right-aligned number too; a text that fits is painted whole.
    void textoCortadoConPuntos() {
        QWidget ventana;
        auto* g = new Grilla(&ventana);
        g->setGeometry(0, 0, 500, 200);
        g->SetCols(4);
        g->SetRows(3);
        for (int c = 0; c < 4; ++c) g->setColumnWidth(c, 70);
        g->SetColAlignment(1, flexAlignLeftCenter);
        g->SetColAlignment(3, flexAlignRightCenter);
        g->SetRow(2);
        g->SetCol(0);
        ventana.resize(520, 220);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const auto celda = [&](int c) { return g->viewport()->grab(g->visualRect(g->model()->index(0, c))).toImage(); };
        // How many characters of `texto` precede "…" in the cell that paints
        // as column `propia` does; -1 when no start of it followed by "…" does.
        const auto cortadoEn = [&](const QString& texto, int propia, int otra) {
            const QImage pintada = celda(propia);
            for (int k = 0; k <= texto.size(); ++k) {
                g->SetTextMatrix(1, otra, texto.left(k) + QChar(0x2026));
                if (celda(otra) == pintada) return k;
            }
            return -1;
        };
        const QString largo = QStringLiteral("Alimento balanceado para ganado lechero"), numero = QStringLiteral("1.234.567.890,12");
        struct Caso {
            QString texto;
            int propia, otra;
            bool cabe;
        };
        for (const Caso& x : {Caso{largo, 0, 1, false}, Caso{numero, 2, 3, false}, Caso{QStringLiteral("Maíz"), 0, 1, true},
                              Caso{QStringLiteral("12,50"), 2, 3, true}}) {
            g->SetTextMatrix(1, x.propia, x.texto);
            const int k = cortadoEn(x.texto, x.propia, x.otra);
            if (x.cabe) {
                QCOMPARE(k, -1);
                g->SetTextMatrix(1, x.otra, x.texto);
                QCOMPARE(celda(x.otra), celda(x.propia));
                g->SetTextMatrix(1, x.otra, QString());
                QVERIFY(celda(x.otra) != celda(x.propia));
            } else {
                // Whole in its column with its "…" (a text merely cut at the
                // column's edge matches only a start too wide for it).
                QVERIFY2(k > 0 && k < x.texto.size(), qPrintable(x.texto));
                QVERIFY2(g->fontMetrics().horizontalAdvance(x.texto.left(k) + QChar(0x2026)) <= g->columnWidth(x.propia), qPrintable(x.texto));
            }
        }
    }

    // Columns that follow what they show: a long name, a figure and a
    // header widen their column while ColWidth keeps the width asked for and
    // a hidden column stays hidden; of many rows only those in sight and a
    // sample are measured, a row scrolled into sight or a cell written later
    // widens its column, and turned off the asked widths come back.
    void anchoPorContenido() {
        QWidget ventana;
        auto* g = new Grilla(&ventana);
        g->setGeometry(0, 0, 400, 200);
        g->SetCols(4);
        g->SetRows(1001);
        for (int c = 0; c < 4; ++c) g->SetColWidth(c, 600);
        g->SetColWidth(3, 0);
        const QString cabecera = QStringLiteral("Encabezado de una columna angosta");
        const QString nombre = QStringLiteral("AGROPECUARIA MONTEVERDE DEL LLANO, C.A.");
        const QString peso = QStringLiteral("99999999999,99");
        g->SetRedraw(false);
        g->SetTextMatrix(0, 0, cabecera);
        for (int r = 1; r <= 1000; ++r)
            for (int c = 0; c < 4; ++c) g->SetTextMatrix(r, c, QString::number(r % 10));
        g->SetTextMatrix(2, 1, nombre);
        g->SetTextMatrix(3, 3, nombre);
        // Neither in sight nor among the sampled rows (773 and 781).
        g->SetTextMatrix(777, 2, peso);
        g->SetRedraw(true);
        ventana.resize(420, 220);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const auto cortada = [&](int r, int c) { return !g->model()->index(r - 1, c).data(Qt::ToolTipRole).isNull(); };
        const auto cabeceraCabe = [&] {
            const int margen = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g->horizontalHeader());
            return g->horizontalHeader()->fontMetrics().horizontalAdvance(cabecera) + margen <= g->columnWidth(0);
        };
        QVERIFY(cortada(2, 1));
        QVERIFY(!cabeceraCabe());

        g->SetAnchoPorContenido(true);
        QVERIFY(!cortada(2, 1));
        QVERIFY(cabeceraCabe());
        QCOMPARE(g->ColWidth(1), 600);
        QVERIFY(g->isColumnHidden(3));
        QVERIFY(cortada(777, 2));
        // Wider than the grid: it scrolls sideways.
        QTRY_VERIFY(g->horizontalScrollBar()->maximum() > 0);
        g->SetTopRow(777);
        QVERIFY(!cortada(777, 2));
        g->SetTextMatrix(778, 1, nombre + nombre);
        QTRY_VERIFY(!cortada(778, 1));

        g->SetAnchoPorContenido(false);
        QCOMPARE(g->columnWidth(1), PixelesDeTwips(600));
        QVERIFY(cortada(2, 1));
    }

    // Texts of 8 MB in every cell in sight: each cell paints and measures the
    // start of its text (its columns following what they show too), its
    // tooltip a longer start, and TextMatrix keeps the whole text.
    void textosGrandes() {
        QWidget ventana;
        auto* g = new Grilla(&ventana);
        g->setGeometry(0, 0, 500, 300);
        g->SetCols(3);
        g->SetRows(21);
        const QString grande(8000000, QLatin1Char('A'));
        g->SetRedraw(false);
        for (int r = 0; r <= 20; ++r)
            for (int c = 0; c < 3; ++c) g->SetTextMatrix(r, c, grande);
        g->SetRedraw(true);
        g->SetAnchoPorContenido(true);
        ventana.resize(520, 320);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        g->viewport()->repaint();
        const QModelIndex i = g->model()->index(0, 1);
        QCOMPARE(i.data().toString(), InicioTextoCelda(grande));
        QCOMPARE(i.data().toString().size(), kCaracteresCelda);
        // The column as wide as that start: nothing cut, no tooltip.
        QVERIFY(i.data(Qt::ToolTipRole).isNull());
        g->SetAnchoPorContenido(false);
        QCOMPARE(i.data(Qt::ToolTipRole).toString().size(), kCaracteresAyudaCelda);
        QCOMPARE(g->TextMatrix(1, 1), grande);
    }

    // Out of sight a sampled text is laid out only when it may be wider than
    // its column: with the column a few pixels narrower or wider than the
    // text (kerned pairs, digits, bold, three letter sizes) a sampled row far
    // down sets the same width as the text in sight.
    void muestraFueraDeVista() {
        const QStringList textos = {QStringLiteral("AVAWAVAY"), QStringLiteral("To. LT Yo"), QStringLiteral("I94RX8W"),
                                    QStringLiteral("1.234.567,89"), QStringLiteral("WWWWWWWWWW"), QStringLiteral("ffi fl 11:11"),
                                    QStringLiteral("P. Ext  0 ")};
        const int n = int(textos.size());
        for (const qreal puntos : {7.0, 9.25, 10.0}) {
            for (const bool negrita : {false, true}) {
                QFont letra = QApplication::font();
                letra.setPointSizeF(puntos);
                const auto lleno = [&](Grilla& g, int filas, int fila, const std::vector<int>& anchos) {
                    g.setFont(letra);
                    g.setGeometry(0, 0, 1800, 120);
                    g.SetCols(n);
                    g.SetRows(filas + 1);
                    g.SetRedraw(false);
                    for (int c = 0; c < n; ++c) {
                        g.SetColWidth(c, anchos[size_t(c)] * kTwipsPorPixel);
                        g.SetTextMatrix(fila, c, textos[c]);
                        g.SetCellFontBold(fila, c, negrita);
                    }
                    g.SetRedraw(true);
                    g.SetAnchoPorContenido(true);
                };
                Grilla enVista;
                lleno(enVista, 1, 1, std::vector<int>(size_t(n), 1));
                std::vector<int> exacto;
                for (int c = 0; c < n; ++c) exacto.push_back(enVista.columnWidth(c));
                for (int d = -3; d <= 3; ++d) {
                    std::vector<int> anchos;
                    for (const int e : exacto) anchos.push_back(e + d);
                    // 1,280 rows: the tenth rows are the sample; row 641 is one.
                    Grilla lejos;
                    lleno(lejos, 1280, 641, anchos);
                    for (int c = 0; c < n; ++c)
                        QVERIFY2(lejos.columnWidth(c) == std::max(exacto[size_t(c)], anchos[size_t(c)]),
                                 qPrintable(QStringLiteral("%1 %2 pt %3 %4").arg(textos[c]).arg(puntos).arg(negrita).arg(d)));
                }
            }
        }
    }

    // A grid that measures its columns paints its texts from the layouts it
    // measured them with: the same pixels as one that lays them out as it
    // paints, in every alignment, bold, after a picture, with a trailing
    // space, and again in another letter.
    void textosMedidosPintanIgual() {
        QWidget ventana;
        Grilla* g[2] = {new Grilla(&ventana), new Grilla(&ventana)};
        const QPixmap impresora = Dibujo(Figura::Impresora);
        const QStringList textos = {QStringLiteral("Maíz amarillo"), QStringLiteral("1.234,50"), QStringLiteral("Ñame "),
                                    QStringLiteral("dos\nlíneas"), QStringLiteral("GUÍA 0045"), QStringLiteral("12")};
        const int alineaciones[] = {flexAlignLeftCenter, flexAlignCenterCenter, flexAlignRightCenter, flexAlignGeneral,
                                    flexAlignRightTop, flexAlignCenterBottom};
        for (int k = 0; k < 2; ++k) {
            g[k]->setGeometry(0, k * 200, 700, 190);
            g[k]->setFocusPolicy(Qt::NoFocus);
            g[k]->SetCols(6);
            g[k]->SetRows(7);
            for (int c = 0; c < 6; ++c) {
                g[k]->SetColWidth(c, 1650);
                g[k]->SetColAlignment(c, alineaciones[c]);
                for (int r = 1; r < 7; ++r) g[k]->SetTextMatrix(r, c, textos[(r + c) % textos.size()]);
            }
            g[k]->SetCellFontBold(2, 1, true);
            g[k]->SetCellPicture(3, 0, impresora);
            g[k]->SetRow(0);
        }
        g[1]->SetAnchoPorContenido(true);
        ventana.resize(720, 400);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(g[1]->columnWidth(0), g[0]->columnWidth(0));
        QCOMPARE(g[1]->viewport()->grab().toImage(), g[0]->viewport()->grab().toImage());
        QFont f = g[0]->font();
        f.setPointSizeF(f.pointSizeF() + 1.5);
        for (Grilla* x : g) x->setFont(f);
        QCoreApplication::processEvents();
        QCOMPARE(g[1]->viewport()->grab().toImage(), g[0]->viewport()->grab().toImage());
    }

    void muchasFilas() {
        // Ten thousand rows in one model, no widget per cell.
        Grilla g;
        g.SetCols(14);
        g.SetRows(10001);
        for (int r = 1; r <= 10000; ++r)
            for (int c = 0; c < 14; ++c) g.SetTextMatrix(r, c, QString::number(r * c));
        QCOMPARE(g.TextMatrix(10000, 13), QString::number(130000));
        g.SetRows(1);
        QCOMPARE(g.model()->rowCount(), 0);
    }
};

QTEST_MAIN(PruebaGrilla)
#include "test_grilla.moc"
