// The report engine on a small table of its own: selection formulas, formula
// values, failures, the snapshot, layout of bands, preview, sink and PDF.
#include "platform/reportes/FormulaSeleccion.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/reportes/PdfReporte.h"
#include "platform/reportes/VistaPreviaReporte.h"
#include "support/Apoyo.h"
#include "support/ApoyoVentanas.h"
#include "support/EsperaCerrojo.h"

#include <QAction>
#include <limits>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QLabel>
#include <QScreen>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinterInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <optional>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QString kArchivo = QStringLiteral("dbMorlavia.dba");

// A program folder with a module file holding the table Prueba.
class Carpeta {
public:
    Carpeta() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("semilla"));
        db.setDatabaseName(dir.filePath(kArchivo));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Prueba (Código INTEGER, Nombre TEXT, Grupo TEXT, Fecha TEXT, Lógico INTEGER NOT NULL DEFAULT 0, Monto REAL)"));
        struct F { int c; const char* n; const char* g; const char* f; int l; double m; };
        const F filas[] = {{1, "ÁVILA", "A", "2024-03-01", 1, 1234.5}, {2, "O'HARA", "A", "2024-03-02 10:15:00", 0, 10},
                           {3, "PEÑA", "B", "2024-03-03", 1, 20.25},   {12, "MORA", "B", "2024-04-01", 0, -5},
                           {13, "' or 1=1 --", "C", "2024-04-02", 0, 0}};
        for (const F& f : filas) {
            q.prepare(QStringLiteral("INSERT INTO Prueba VALUES (?,?,?,?,?,?)"));
            for (const QVariant& v : QVariantList{f.c, QString::fromUtf8(f.n), QString::fromUtf8(f.g), QString::fromUtf8(f.f), f.l, f.m})
                q.addBindValue(v);
            q.exec();
        }
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("semilla"));
    }
    ~Carpeta() {
        for (const QString& n : QSqlDatabase::connectionNames())
            if (n.startsWith(QStringLiteral("halvenda-reporte:"))) {
                QSqlDatabase::database(n, false).close();
                QSqlDatabase::removeDatabase(n);
            }
    }
    QString Plantilla(const QString& nombre, const QByteArray& json) {
        QFile f(dir.filePath(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(json);
        return f.fileName();
    }
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    void Ejecuto(const QString& sql) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cambio"));
        db.setDatabaseName(dir.filePath(kArchivo));
        db.open();
        QSqlQuery(db).exec(sql);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("cambio"));
    }
    // The rows of a statement as a plain connection to the module file reads them.
    QVector<QSqlRecord> Registros(const QString& sql) {
        QVector<QSqlRecord> r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectura"));
            db.setDatabaseName(dir.filePath(kArchivo));
            db.open();
            QSqlQuery q(db);
            if (!q.exec(sql)) qWarning("%s", qPrintable(q.lastError().text()));
            while (q.next()) r << q.record();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lectura"));
        return r;
    }
    QTemporaryDir dir;
};

// A detail whose name column wraps, with a rule on the row's lower edge.
const QByteArray kAjusta = R"({
  "origen": {"base": "módulo", "tabla": "Prueba", "orden": ["Código"]},
  "detalle": {"alto": 6,
    "columnas": [{"título": "Nombre", "campo": "Nombre", "ancho": 40, "ajustar": true},
                 {"título": "Monto", "campo": "Monto", "ancho": 25, "formato": "#,##0.00"}],
    "elementos": [{"tipo": "línea", "x": 0, "y": 6, "ancho": 65}]}})";

const QByteArray kListado = R"({
  "origen": {"base": "módulo", "tabla": "Prueba", "orden": ["Código"]},
  "fórmulas": {"FormulaNombreUsuario": ""},
  "encabezadoReporte": {"alto": 10, "elementos": [
    {"tipo": "texto", "texto": "LISTADO DE PRUEBA", "ancho": 100, "fuente": {"tamaño": 14, "negrita": true}}]},
  "encabezadoPágina": {"alto": 6, "elementos": [
    {"tipo": "texto", "texto": "Impreso por {@FormulaNombreUsuario}", "ancho": 100},
    {"tipo": "texto", "texto": "Página {#Página} de {#Páginas}", "x": 140, "ancho": 45, "alineación": "derecha"}]},
  "grupos": [{"campo": "Grupo",
    "encabezado": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "Grupo {Grupo}", "ancho": 60}]},
    "pie": {"alto": 6, "elementos": [
      {"tipo": "texto", "texto": "Total {Grupo}", "ancho": 60},
      {"tipo": "suma", "campo": "Monto", "formato": "#,##0.00", "x": 100, "ancho": 30},
      {"tipo": "promedio", "campo": "Monto", "formato": "#,##0.00", "x": 130, "ancho": 30},
      {"tipo": "cuenta", "x": 160, "ancho": 20}]}}],
  "detalle": {"alto": 5, "títulos": {"alto": 6},
    "columnas": [
      {"título": "Código", "campo": "Código", "ancho": 25, "formato": "00000000"},
      {"título": "Nombre", "campo": "Nombre", "ancho": 60},
      {"título": "Fecha", "campo": "Fecha", "ancho": 25, "formato": "dd/MM/yyyy"},
      {"título": "Monto", "campo": "Monto", "ancho": 30, "formato": "#,##0.00"},
      {"título": "Marca", "campo": "Lógico", "ancho": 15, "mostrarSi": "Lógico"}]},
  "pieReporte": {"alto": 6, "elementos": [
    {"tipo": "texto", "texto": "Total general", "ancho": 60},
    {"tipo": "suma", "campo": "Monto", "formato": "#,##0.00", "x": 100, "ancho": 30}]}
})";

// Zones and their clients, each with a heading and a total; the report
// footer ALTO mm high.
const QByteArray kZonas = R"({
  "origen": {"base": "módulo", "tabla": "Prueba", "orden": ["Zona", "Cliente"]},
  "encabezadoReporte": {"alto": 10, "elementos": [{"tipo": "texto", "texto": "ZONAS", "ancho": 60}]},
  "encabezadoPágina": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "Página {#Página} de {#Páginas}", "ancho": 60}]},
  "grupos": [
    {"campo": "Zona", "encabezado": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "Zona {Zona}", "ancho": 60}]},
     "pie": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "Total zona {Zona}", "ancho": 60},
                                      {"tipo": "suma", "campo": "Monto", "formato": "#,##0", "x": 100, "ancho": 30}]}},
    {"campo": "Cliente", "encabezado": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "Cliente {Cliente}", "ancho": 60}]},
     "pie": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "Total cliente {Cliente}", "ancho": 60},
                                      {"tipo": "suma", "campo": "Monto", "formato": "#,##0", "x": 100, "ancho": 30}]}}],
  "detalle": {"alto": 5, "títulos": {"alto": 6}, "columnas": [{"título": "Monto", "campo": "Monto", "ancho": 30, "formato": "#,##0"}]},
  "pieReporte": {"alto": ALTO, "elementos": [{"tipo": "texto", "texto": "Total general", "ancho": 60},
                                           {"tipo": "suma", "campo": "Monto", "formato": "#,##0", "x": 100, "ancho": 30}]},
  "piePágina": {"alto": 7, "elementos": [{"tipo": "texto", "texto": "pie", "ancho": 60}]}
})";

// The listing with `elementos` first in its page header, `alto` mm high.
QByteArray ListadoConEncabezado(int alto, const QByteArray& elementos) {
    QByteArray p = kListado;
    p.replace("\"encabezadoPágina\": {\"alto\": 6, \"elementos\": [",
              "\"encabezadoPágina\": {\"alto\": " + QByteArray::number(alto) + ", \"elementos\": [\n    " + elementos);
    return p;
}

// Records every run and fails the next ones when asked.
class Grabadora : public SumideroReportes {
public:
    Grabadora() { anterior = FijarSumideroReportes(this); }
    ~Grabadora() override { FijarSumideroReportes(anterior); }
    ResultadoReporte Antes(const CorridaReporte&) override {
        if (fallas > 0) {
            --fallas;
            return {20599, QStringLiteral("Falla simulada")};
        }
        return {};
    }
    void Registrar(const CorridaReporte& c) override { corridas << c; }
    QVector<CorridaReporte> corridas;
    int fallas = 0;
    SumideroReportes* anterior;
};

QList<int> Codigos(const ControlReporte& c) {
    QList<int> r;
    const FilasReporte& filas = c.Trabajo()->datos.filas;
    for (int i = 0; i < filas.size(); ++i) r << filas.Valor(i, QStringLiteral("Código")).toInt();
    return r;
}


// Pages whose texts change font from one to the next and from page to page,
// and whose boxes hold a long text in one font and cut it in another.
QVector<PaginaReporte> PaginasDeFuentes() {
    FuenteReporte normal;
    FuenteReporte negrita = normal;
    negrita.negrita = true;
    FuenteReporte grande = normal;
    grande.tamano = 14;
    FuenteReporte cursiva = normal;
    cursiva.cursiva = true;
    const QVector<FuenteReporte> fuentes = {normal, negrita, grande, cursiva};
    const QStringList textos = {QStringLiteral("ALIMENTO CONCENTRADO PARA GANADO"), QStringLiteral("1.234.567,89"),
                                QStringLiteral("ÁVILA O'HARA PEÑA"), QStringLiteral("ALIMENTO CONCENTRADO PARA GANADO")};
    QVector<PaginaReporte> paginas(3);
    for (int p = 0; p < paginas.size(); ++p) {
        double y = 10;
        // Each page starts in the font the page before ended with.
        for (int k = 0; k < 4; ++k) {
            const FuenteReporte& f = fuentes[(p * 3 + k) % fuentes.size()];
            for (const double ancho : {18.0, 40.0, 55.0, 75.0, 140.0}) {
                TrazoReporte t;
                t.caja = QRectF(10, y, ancho, 7);
                t.texto = textos[(k + p) % textos.size()];
                t.fuente = f;
                t.borde = ancho == 55.0;
                t.alineacion = ancho == 75.0 ? Qt::AlignRight : Qt::AlignLeft;
                paginas[p].trazos << t;
                y += 8;
            }
            TrazoReporte envuelto;
            envuelto.caja = QRectF(160, y - 40, 40, 30);
            envuelto.texto = textos[0] + QStringLiteral(" DE ALTA PRODUCCIÓN");
            envuelto.fuente = f;
            envuelto.ajustar = true;
            paginas[p].trazos << envuelto;
        }
    }
    return paginas;
}

QImage Lienzo() {
    QImage i(816, 1056, QImage::Format_RGB32);
    i.fill(Qt::white);
    return i;
}

// A page of a PDF as pixels.
QImage PaginaPdf(const QString& pdf, int pagina, const QString& carpeta, int puntos = 50) {
    const QString base = carpeta + QStringLiteral("/pagina");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(puntos), QStringLiteral("-f"), QString::number(pagina),
                                         QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), pdf, base});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QImage(base + QStringLiteral(".png"));
}

// What a poppler tool prints for a PDF.
QString Herramienta(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What `qpdf --check` finds wrong in a PDF; empty when it finds nothing.
QString QpdfObjeta(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    if (!p.waitForFinished(60000)) return QStringLiteral("qpdf no terminó");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()) + QStringLiteral(" (código %1)").arg(p.exitCode());
}

// The producer a PDF names in its information dictionary.
QString Productor(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Producer:\\s*(.*)$"), QRegularExpression::MultilineOption).match(Herramienta(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// A picture of three colours: red, a blue square inside, a transparent corner.
QImage Logotipo() {
    QImage i(60, 30, QImage::Format_ARGB32);
    i.fill(QColor(220, 0, 0));
    for (int y = 8; y < 22; ++y)
        for (int x = 22; x < 38; ++x) i.setPixelColor(x, y, QColor(0, 0, 200));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) i.setPixelColor(x, y, Qt::transparent);
    return i;
}

// Whether `texto` holds `partes` one after another.
bool EnOrden(const QString& texto, const QStringList& partes, QString* falta) {
    qsizetype desde = 0;
    for (const QString& parte : partes) {
        desde = texto.indexOf(parte, desde);
        if (desde < 0) {
            *falta = parte;
            return false;
        }
        desde += parte.size();
    }
    return true;
}

}  // namespace

class PruebaMotorReportes : public QObject {
    Q_OBJECT
private slots:
    void formatos_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("monto") << QVariant(1234.5) << "#,##0.00" << "1.234,50";
        QTest::newRow("monto negativo") << QVariant(-1234567.125) << "#,##0.00" << "-1.234.567,13";
        QTest::newRow("cantidad") << QVariant(28000.0) << "#,##0" << "28.000";
        QTest::newRow("cantidad redondeada") << QVariant(2.5) << "#,##0" << "3";
        QTest::newRow("número en texto") << QVariant(QStringLiteral("1500.75")) << "#,##0.00" << "1.500,75";
        QTest::newRow("documento") << QVariant(12) << "00000000" << "00000012";
        QTest::newRow("documento local") << QVariant(-12) << "00000000" << "-00000012";
        QTest::newRow("texto ya formateado") << QVariant(QStringLiteral("-00000012")) << "" << "-00000012";
        QTest::newRow("fecha") << QVariant(QStringLiteral("2024-03-05")) << "dd/MM/yyyy" << "05/03/2024";
        QTest::newRow("momento") << QVariant(QStringLiteral("2024-03-05 14:07:09")) << "dd/MM/yyyy HH:mm" << "05/03/2024 14:07";
        QTest::newRow("hora") << QVariant(QStringLiteral("14:07:09")) << "HH:mm" << "14:07";
        // Optional decimals ("#") show what a value stores and drop zeros.
        QTest::newRow("kg con medio") << QVariant(15499.5) << "#,##0.###" << "15.499,5";
        QTest::newRow("kg entero") << QVariant(15500.0) << "#,##0.###" << "15.500";
        QTest::newRow("kg tres decimales") << QVariant(37.125) << "#,##0.###" << "37,125";
        QTest::newRow("kg redondeado al tercer decimal") << QVariant(0.0004) << "#,##0.###" << "0";
        QTest::newRow("diferencia negativa") << QVariant(-45.5) << "#,##0.###" << "-45,5";
        QTest::newRow("diferencia casi cero") << QVariant(-0.0001) << "#,##0.###" << "0";
        QTest::newRow("precio de tres decimales") << QVariant(1.085) << "#,##0.00#" << "1,085";
        QTest::newRow("precio de dos decimales") << QVariant(2.37) << "#,##0.00#" << "2,37";
        QTest::newRow("precio entero") << QVariant(3.0) << "#,##0.00#" << "3,00";
        QTest::newRow("precio alto") << QVariant(123456.5) << "#,##0.00#" << "123.456,50";
        QTest::newRow("sin miles") << QVariant(1234.25) << "0.0#" << "1234,25";
        QTest::newRow("nulo") << QVariant() << "#,##0.00" << "";
        QTest::newRow("texto con formato numérico") << QVariant(QStringLiteral("VARIOS")) << "#,##0" << "VARIOS";
        // Whole numbers print every digit at any size, as integers or texts of digits.
        QTest::newRow("documento de 17 cifras") << QVariant(12345678901234567LL) << "00000000" << "12345678901234567";
        QTest::newRow("documento de 17 cifras en texto") << QVariant(QStringLiteral("98765432109876543")) << "00000000"
                                                         << "98765432109876543";
        QTest::newRow("entero grande con miles") << QVariant(9007199254740993LL) << "#,##0" << "9.007.199.254.740.993";
        QTest::newRow("entero grande con decimales") << QVariant(-9007199254740993LL) << "#,##0.00#" << "-9.007.199.254.740.993,00";
        QTest::newRow("el menor entero") << QVariant(std::numeric_limits<qlonglong>::min()) << "0" << "-9223372036854775808";
        QTest::newRow("el mayor sin signo") << QVariant(std::numeric_limits<qulonglong>::max()) << "#,##0"
                                            << "18.446.744.073.709.551.615";
        QTest::newRow("texto de cifras con ceros") << QVariant(QStringLiteral("0000012")) << "#,##0" << "12";
        QTest::newRow("cero negativo") << QVariant(QStringLiteral("-0")) << "00000000" << "00000000";
        // A document number stored as a real: its own digits when whole, as
        // stored when not, never rounded to another document's number.
        QTest::newRow("documento real entero") << QVariant(13.0) << "00000000" << "00000013";
        QTest::newRow("documento con decimales") << QVariant(12.6) << "00000000" << "12.6";
        QTest::newRow("documento real de 20 cifras") << QVariant(12345678901234567890.0) << "00000000" << "12345678901234567000";
        QTest::newRow("documento real de 16 cifras") << QVariant(9007199254740992.0) << "00000000" << "9007199254740992";
    }
    void formatos() {
        QFETCH(QVariant, valor);
        QFETCH(QString, formato);
        QFETCH(QString, esperado);
        QCOMPARE(FormateoValor(valor, formato), esperado);
    }

    void formulaSelecciona_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QVariantMap>("parametros");
        QTest::addColumn<QList<int>>("codigos");
        const QVariantMap sin;
        QTest::newRow("con blanco") << "{Prueba.Código}= 12" << sin << QList<int>{12};
        QTest::newRow("sin blanco") << "{Prueba.Código}=12" << sin << QList<int>{12};
        QTest::newRow("vacía") << "" << sin << QList<int>{1, 2, 3, 12, 13};
        QTest::newRow("texto y número") << "{Prueba.Código}=3 and {Prueba.Grupo}='B'" << sin << QList<int>{3};
        QTest::newRow("or y paréntesis") << "({Prueba.Código}<2 or {Prueba.Código}>=12) and not {Prueba.Grupo}=\"C\"" << sin << QList<int>{1, 12};
        QTest::newRow("distinto") << "{Prueba.Grupo}<>'A'" << sin << QList<int>{3, 12, 13};
        QTest::newRow("muchos paréntesis") << QString(30, QLatin1Char('(')) + "{Prueba.Código}=3" + QString(30, QLatin1Char(')'))
                                            << sin << QList<int>{3};
        QTest::newRow("menor o igual") << "{Prueba.Monto}<=10" << sin << QList<int>{2, 12, 13};
        QTest::newRow("decimal negativo") << "{Prueba.Monto}>-5.5 and {Prueba.Monto}<0" << sin << QList<int>{12};
        QTest::newRow("lógico verdadero") << "{Prueba.Lógico}=true" << sin << QList<int>{1, 3};
        QTest::newRow("lógico falso") << "{Prueba.Lógico}<>true" << sin << QList<int>{2, 12, 13};
        QTest::newRow("campo solo") << "{Prueba.Lógico} AND {Prueba.Grupo}='B'" << sin << QList<int>{3};
        QTest::newRow("apóstrofo doblado") << "{Prueba.Nombre}='O''HARA'" << sin << QList<int>{2};
        QTest::newRow("fecha Date") << "{Prueba.Fecha}=Date(2024,3,2)" << sin << QList<int>{2};
        QTest::newRow("fecha iso") << "{Prueba.Fecha}>=#2024-03-03#" << sin << QList<int>{3, 12, 13};
        QTest::newRow("fecha día primero") << "{Prueba.Fecha}<#01/04/2024#" << sin << QList<int>{1, 2, 3};
        QTest::newRow("nombres sin caso") << "{prueba.código}=1 OR {PRUEBA.NOMBRE}='PEÑA'" << sin << QList<int>{1, 3};
        QTest::newRow("parámetro con apóstrofo") << "{Prueba.Grupo}='A' and {Prueba.Nombre}={?Valor}"
                                                 << QVariantMap{{QStringLiteral("Valor"), QStringLiteral("O'HARA")}} << QList<int>{2};
        QTest::newRow("parámetro que parece SQL") << "{Prueba.Nombre}={?Valor}"
                                                  << QVariantMap{{QStringLiteral("Valor"), QStringLiteral("' or 1=1 --")}} << QList<int>{13};
        QTest::newRow("literal que parece SQL") << "{Prueba.Nombre}='x'' or 1=1 --'" << sin << QList<int>{};
    }
    void formulaSelecciona() {
        QFETCH(QString, formula);
        QFETCH(QVariantMap, parametros);
        QFETCH(QList<int>, codigos);
        Carpeta c;
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        control.SelectionFormula = formula;
        control.ParametrosSeleccion = parametros;
        Grabadora g;
        const ResultadoReporte r = control.Action(kAccionVistaPrevia);
        QVERIFY2(r.Bien(), qPrintable(r.descripcion));
        QCOMPARE(Codigos(control), codigos);
    }

    // A run reads its rows in one read transaction: another connection's
    // commit never lands while the reading lasts, and the rows, in their
    // order among equal keys too, are those of a reading with no one else.
    void lecturaDeUnaVez() {
        Carpeta c;
        // Fifty thousand rows, nine in ten of the run "R" among rows of
        // another, with keys that repeat (the order among equals shows).
        c.Ejecuto(QStringLiteral("INSERT INTO Prueba (Código, Nombre, Grupo, Monto) WITH RECURSIVE n(i) AS "
                                 "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                                 "SELECT (i * 7919) % 500, 'N', CASE WHEN i % 10 = 0 THEN 'S' ELSE 'R' END, i FROM n"));
        const QByteArray plantilla = R"({
  "origen": {"base": "módulo", "tabla": "Prueba", "orden": ["Código"]},
  "detalle": {"alto": 5, "columnas": [{"título": "Código", "campo": "Código", "ancho": 25},
                                      {"título": "Monto", "campo": "Monto", "ancho": 25}]}})";
        const QString rpt = c.Plantilla(QStringLiteral("tramos.rpt"), plantilla);
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(c.Ruta(kArchivo)).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(otra, 0);
        // While the rows are read: a commit of the other connection, without waiting.
        int intentos = 0;
        auto corro = [&](bool intentoEscribir, int* durante) {
            ControlReporte control;
            control.ReportFileName = rpt;
            control.SelectionFormula = QStringLiteral("{Prueba.Grupo}='R'");
            if (intentoEscribir) control.Avance = [&](FaseReporte fase, int hechos, int) {
                if (fase != FaseReporte::Lectura || hechos <= 0 || hechos >= 45000) return true;
                ++intentos;
                bool bien = sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
                bien = bien && sqlite3_exec(otra, "INSERT INTO Prueba (Código, Grupo) VALUES (-1, 'S')", nullptr, nullptr, nullptr) == SQLITE_OK;
                bien = bien && sqlite3_exec(otra, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (!bien) sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
                if (bien) ++*durante;
                return true;
            };
            const ResultadoReporte r = control.Action(kAccionVistaPrevia);
            [&] { QVERIFY2(r.Bien(), qPrintable(r.descripcion)); }();
            QList<QPair<int, double>> filas;
            const FilasReporte& leidas = control.Trabajo()->datos.filas;
            for (int i = 0; i < leidas.size(); ++i)
                filas << qMakePair(leidas.Valor(i, QStringLiteral("Código")).toInt(), leidas.Valor(i, QStringLiteral("Monto")).toDouble());
            return filas;
        };
        int sola = 0, durante = 0;
        const auto una = corro(false, &sola);
        const auto conOtra = corro(true, &durante);
        sqlite3_close(otra);
        QCOMPARE(una.size(), 45000);
        QCOMPARE(conOtra, una);
        QVERIFY2(intentos >= 2, qPrintable(QString::number(intentos)));
        QCOMPARE(durante, 0);
    }

    // A run's rows are found by the condition's index: the rows other runs
    // left in the table are not walked while the file is held. Counted in
    // the engine's steps on its connection against one walk of the table.
    void lecturaPorSuIndice() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("CREATE INDEX Prueba_Grupo ON Prueba (Grupo)"));
        c.Ejecuto(QStringLiteral("INSERT INTO Prueba (Código, Nombre, Grupo, Monto) WITH RECURSIVE n(i) AS "
                                 "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) SELECT i, 'N', 'S', i FROM n"));
        c.Ejecuto(QStringLiteral("INSERT INTO Prueba (Código, Nombre, Grupo, Monto) WITH RECURSIVE n(i) AS "
                                 "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT i, 'N', 'R', i FROM n"));
        const QByteArray plantilla = R"({
  "origen": {"base": "módulo", "tabla": "Prueba", "orden": ["Código"]},
  "detalle": {"alto": 5, "columnas": [{"título": "Código", "campo": "Código", "ancho": 25}]}})";
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("primera.rpt"), plantilla);
        control.SelectionFormula = QStringLiteral("{Prueba.Grupo}='R'");
        // A first run opens the engine's connection to the file.
        QVERIFY(control.Action(kAccionVistaPrevia).Bien());
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("halvenda-reporte:") + c.Ruta(kArchivo));
        sqlite3* h = ManejadorSQLite(db);
        QVERIFY(h);
        long long pasos = 0;
        const auto cuento = [&] {
            pasos = 0;
            sqlite3_progress_handler(
                h, 100,
                [](void* p) {
                    ++*static_cast<long long*>(p);
                    return 0;
                },
                &pasos);
        };
        cuento();
        QCOMPARE(Valor(db, QStringLiteral("SELECT count(*) FROM Prueba NOT INDEXED WHERE Grupo = 'R'")).toInt(), 100);
        const long long recorrido = pasos;
        cuento();
        const ResultadoReporte r = control.Action(kAccionVistaPrevia);
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
        QVERIFY2(r.Bien(), qPrintable(r.descripcion));
        QCOMPARE(control.Trabajo()->datos.filas.size(), 100);
        QVERIFY2(pasos * 20 < recorrido, qPrintable(QStringLiteral("%1 de %2").arg(pasos).arg(recorrido)));
    }

    // A source read with a check (a saved query that reads a stored
    // period): each try one read transaction that starts with the check.
    // Another connection's write met at the check waits for the whole
    // reading and commits after it, so the rows are those of one state; a
    // check that refuses has the rows read again after its repair, and one
    // that refuses every try fails the run with nothing read.
    void lecturaComprobada() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("CREATE VIEW VistaPrueba AS SELECT * FROM Prueba"));
        // Two rows a day from 1 to 30 May (the rows of the file before are of other groups).
        c.Ejecuto(QStringLiteral("INSERT INTO Prueba (Código, Grupo, Fecha, Monto) WITH RECURSIVE n(i) AS "
                                 "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59) "
                                 "SELECT 100 + (i * 37) % 60, 'R', date('2024-05-01', '+' || (i % 30) || ' days'), i FROM n"));
        const QByteArray plantilla = R"({
  "origen": {"base": "módulo", "tabla": "VistaPrueba", "orden": ["Código"]},
  "detalle": {"alto": 5, "columnas": [{"título": "Código", "campo": "Código", "ancho": 25},
                                      {"título": "Fecha", "campo": "Fecha", "ancho": 25},
                                      {"título": "Monto", "campo": "Monto", "ancho": 25}]}})";
        const QString rpt = c.Plantilla(QStringLiteral("vista.rpt"), plantilla);
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(c.Ruta(kArchivo)).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        using Filas = QList<QPair<int, QString>>;
        ResultadoReporte resultado;
        const auto corro = [&](const ComprobacionLectura& comprobacion) {
            ControlReporte control;
            control.ReportFileName = rpt;
            control.SelectionFormula = QStringLiteral("{VistaPrueba.Grupo}='R'");
            control.Comprobacion = comprobacion;
            resultado = control.Action(kAccionVistaPrevia);
            Filas filas;
            if (!resultado.Bien()) return filas;
            const FilasReporte& leidas = control.Trabajo()->datos.filas;
            for (int i = 0; i < leidas.size(); ++i)
                filas << qMakePair(leidas.Valor(i, QStringLiteral("Código")).toInt(), leidas.Valor(i, QStringLiteral("Fecha")).toString());
            return filas;
        };
        const auto unaLectura = [&] {
            const Filas f = corro({});
            [&] { QVERIFY2(resultado.Bien(), qPrintable(resultado.descripcion)); }();
            return f;
        };
        const Filas antes = unaLectura();
        QCOMPARE(antes.size(), 60);

        // Another connection writes a row of the period once the check ran:
        // it waits (its lock met) for the whole reading, whose rows are
        // those before it, and commits after it.
        EsperaCerrojo espera;
        espera.Instalo(otra);
        std::thread escritor;
        std::atomic<int> codigo{-1};
        int llamadas = 0, reparaciones = 0;
        bool enTransaccion = true;
        ComprobacionLectura comprobacion;
        comprobacion.antesDeRepetir = [&] { ++reparaciones; };
        comprobacion.alEmpezar = [&](QSqlDatabase db) {
            ++llamadas;
            enTransaccion = enTransaccion && !sqlite3_get_autocommit(ManejadorSQLite(db));
            escritor = std::thread([&] {
                codigo = sqlite3_exec(otra, "INSERT INTO Prueba (Código, Grupo, Fecha, Monto) VALUES (1000, 'R', '2024-05-01', -1)",
                                      nullptr, nullptr, nullptr);
            });
            std::unique_lock<std::mutex> l(espera.m);
            espera.cv.wait(l, [&] { return espera.esperando; });
            return true;
        };
        const Filas conEscritura = corro(comprobacion);
        escritor.join();
        QVERIFY2(resultado.Bien(), qPrintable(resultado.descripcion));
        QCOMPARE(codigo.load(), SQLITE_OK);
        QCOMPARE(llamadas, 1);
        QCOMPARE(reparaciones, 0);
        QVERIFY(enTransaccion);
        QCOMPARE(conEscritura, antes);
        const Filas despues = unaLectura();
        QCOMPARE(despues.size(), 61);
        sqlite3_busy_handler(otra, nullptr, nullptr);

        // The check refuses the first try once: repaired, the next try reads them all.
        llamadas = 0;
        comprobacion.alEmpezar = [&](QSqlDatabase) { return ++llamadas > 1; };
        QCOMPARE(corro(comprobacion), despues);
        QCOMPARE(llamadas, 2);
        QCOMPARE(reparaciones, 1);
        // It refuses every try: the run fails, nothing read.
        llamadas = 0;
        reparaciones = 0;
        comprobacion.alEmpezar = [&](QSqlDatabase) {
            ++llamadas;
            return false;
        };
        QVERIFY(corro(comprobacion).isEmpty());
        QCOMPARE(resultado.numero, FallaReporte::kLecturaRechazada);
        QCOMPARE(llamadas, 3);
        QCOMPARE(reparaciones, 2);
        sqlite3_close(otra);
    }

    // The rows of a run come in the order SQLite's ORDER BY gives them (the
    // engine sorts in memory, with texts ranked by SQLite): Null first, then
    // numbers by value, then texts by the connection's NOCASE collation and
    // their exact text; a blob leaves the ordering to SQL.
    void ordenComoSQL_data() {
        QTest::addColumn<bool>("blob");
        QTest::newRow("números y textos") << false;
        QTest::newRow("con un blob") << true;
    }
    void ordenComoSQL() {
        QFETCH(bool, blob);
        Carpeta c;
        c.Ejecuto(QStringLiteral("ALTER TABLE Prueba ADD COLUMN Mixto"));
        c.Ejecuto(QStringLiteral("UPDATE Prueba SET Mixto = 'b'"));
        QStringList valores = {QStringLiteral("NULL"), QStringLiteral("5"), QStringLiteral("2.5"), QStringLiteral("-1"),
                               QStringLiteral("5.0"), QStringLiteral("'b'"), QStringLiteral("'B'"), QStringLiteral("'a'"),
                               QStringLiteral("'Á'"), QStringLiteral("''"), QStringLiteral("'10'"), QStringLiteral("'9'"),
                               QStringLiteral("'ñ'"), QStringLiteral("'n'"), QStringLiteral("'o'"), QStringLiteral("'Peña'"),
                               QStringLiteral("'PEÑA'"), QStringLiteral("'pena'"), QStringLiteral("NULL"), QStringLiteral("'b'")};
        if (blob) valores << QStringLiteral("X'00'");
        for (int i = 0; i < valores.size(); ++i)
            c.Ejecuto(QStringLiteral("INSERT INTO Prueba (Código, Nombre, Grupo, Mixto) VALUES (%1, 'X', 'G', %2)")
                          .arg(100 + (i * 7) % valores.size())
                          .arg(valores[i]));
        QList<int> esperado;
        for (const QSqlRecord& f : c.Registros(QStringLiteral("SELECT Código FROM Prueba ORDER BY Mixto COLLATE NOCASE, Mixto, Código")))
            esperado << f.value(0).toInt();
        const QByteArray plantilla = R"({
  "origen": {"base": "módulo", "tabla": "Prueba", "orden": ["Código"]},
  "grupos": [{"campo": "Mixto", "encabezado": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "{Mixto}", "ancho": 60}]}}],
  "detalle": {"alto": 5, "columnas": [{"título": "Código", "campo": "Código", "ancho": 25}]}})";
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("mixto.rpt"), plantilla);
        const ResultadoReporte r = control.Action(kAccionVistaPrevia);
        QVERIFY2(r.Bien(), qPrintable(r.descripcion));
        QCOMPARE(Codigos(control), esperado);
    }

    // A run holds each cell as SQL reads it, whether its column is compared
    // row by row (a group's field, a column that wraps: each text held once)
    // or only shown (each text kept as read): Null apart from an empty
    // text, blanks, accents and case kept, a text longer than the engine's
    // first chunk of memory, a blob; over more rows than one block holds.
    void valoresComoSQL() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("DELETE FROM Prueba"));
        const QStringList valores = {QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("' '"), QStringLiteral("'Peña'"),
                                     QStringLiteral("'PEÑA'"), QStringLiteral("'Ávila '"), QStringLiteral("'00012'"),
                                     QStringLiteral("12"), QStringLiteral("2.5"), QStringLiteral("'ñ'"),
                                     QStringLiteral("'%1'").arg(QString(5000, QLatin1Char('x')))};
        QStringList tabla;
        for (int k = 0; k < valores.size(); ++k) tabla << QStringLiteral("(%1, %2)").arg(k).arg(valores[k]);
        // Every column takes the values in its own turn, so rows mix them.
        c.Ejecuto(QStringLiteral("WITH v(k, x) AS (VALUES %1), n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 8999) "
                                 "INSERT INTO Prueba (Código, Grupo, Nombre, Fecha, Monto) SELECT i, "
                                 "(SELECT x FROM v WHERE k = i % %2), (SELECT x FROM v WHERE k = (i / 3) % %2), "
                                 "CASE WHEN i % 97 = 0 THEN X'00FF41' ELSE (SELECT x FROM v WHERE k = (i / 7) % %2) END, "
                                 "CASE WHEN i % 5 = 0 THEN NULL ELSE i * 0.25 END FROM n")
                      .arg(tabla.join(QStringLiteral(", ")))
                      .arg(valores.size()));
        QHash<int, QSqlRecord> esperados;
        for (const QSqlRecord& f : c.Registros(QStringLiteral("SELECT Código, Grupo, Nombre, Fecha, Monto FROM Prueba")))
            esperados.insert(f.value(0).toInt(), f);
        QCOMPARE(esperados.size(), 9000);
        const QByteArray plantilla = R"({
  "origen": {"base": "módulo", "tabla": "Prueba", "orden": ["Código"]},
  "grupos": [{"campo": "Grupo", "encabezado": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "{Grupo}", "ancho": 60}]}}],
  "detalle": {"alto": 5, "columnas": [{"título": "Nombre", "campo": "Nombre", "ancho": 40, "ajustar": true},
                                      {"título": "Fecha", "campo": "Fecha", "ancho": 40},
                                      {"título": "Monto", "campo": "Monto", "ancho": 25}]}})";
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("valores.rpt"), plantilla);
        const ResultadoReporte r = control.Action(kAccionVistaPrevia);
        QVERIFY2(r.Bien(), qPrintable(r.descripcion));
        const FilasReporte& filas = control.Trabajo()->datos.filas;
        QCOMPARE(filas.size(), 9000);
        for (int i = 0; i < filas.size(); ++i) {
            const QSqlRecord& e = esperados[static_cast<int>(filas.Valor(i, QStringLiteral("Código")).toLongLong())];
            for (const QString& campo : {QStringLiteral("Grupo"), QStringLiteral("Nombre"), QStringLiteral("Fecha"), QStringLiteral("Monto")}) {
                const QVariant leido = filas.Valor(i, campo), sql = e.value(campo);
                const QString donde = QStringLiteral("%1 de %2").arg(campo, e.value(0).toString());
                QVERIFY2(leido.isNull() == sql.isNull(), qPrintable(donde));
                if (sql.isNull()) continue;
                QVERIFY2(leido.typeId() == sql.typeId(), qPrintable(donde + QStringLiteral(": ") + QString::fromLatin1(leido.typeName())));
                QVERIFY2(leido == sql, qPrintable(donde + QStringLiteral(": ") + leido.toString().left(20)));
            }
        }
    }

    // Rows read from the file (each repeated text held once) lay out as the
    // same rows given one value per cell, in the order SQL gives them: the
    // groups that differ only in case or accents apart and each whole, rows
    // equal on every sort field in the order read, a wrapped name as high,
    // a group that runs over the first page's end with its header once.
    void leidasComoAgregadas() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("DELETE FROM Prueba"));
        const QStringList grupos = {QStringLiteral("Abad"), QStringLiteral("Peña"), QStringLiteral("PEÑA"), QStringLiteral("Pena"), QStringLiteral("pena"),
                                    QStringLiteral("Ávila"), QStringLiteral("avila")};
        const QStringList nombres = {QStringLiteral("MORA"),
                                     QStringLiteral("ALIMENTO GALLINA PONEDORA POSTURA FASE 3 PELLET TROPICAL A GRANEL"),
                                     QStringLiteral("O'HARA")};
        QStringList filas;
        for (int i = 0; i < 400; ++i) {
            // The first group in order takes most rows: it runs over the first page.
            const QString grupo = i < 150 ? grupos[0] : grupos[i % grupos.size()];
            filas << QStringLiteral("(%1, '%2 %3', '%4', '2024-05-01', %5, %6)")
                         .arg(i % 7)
                         .arg(QString(nombres[i % nombres.size()]).replace(QLatin1Char('\''), QStringLiteral("''")))
                         .arg(i)
                         .arg(grupo)
                         .arg(i % 2)
                         .arg(i * 1.25);
        }
        c.Ejecuto(QStringLiteral("INSERT INTO Prueba (Código, Nombre, Grupo, Fecha, Lógico, Monto) VALUES ") + filas.join(QStringLiteral(", ")));
        QByteArray plantilla = kListado;
        plantilla.replace(R"("campo": "Nombre", "ancho": 60})", R"("campo": "Nombre", "ancho": 40, "ajustar": true})");
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), plantilla);
        QVERIFY(control.Action(kAccionVistaPrevia).Bien());
        const TrabajoReporte& t = *control.Trabajo();

        DatosReporte datos;
        datos.formulas = t.datos.formulas;
        datos.empresa = t.datos.empresa;
        datos.momento = t.datos.momento;
        const QStringList columnas = t.datos.filas.Columnas();
        datos.filas.FijoColumnas(columnas);
        QStringList orden;  // the groups in the order SQL gives them
        QStringList campos;
        for (const QString& col : columnas) campos << QLatin1Char('"') + col + QLatin1Char('"');
        const QVector<QSqlRecord> leidasSQL =
            c.Registros(QStringLiteral("SELECT %1 FROM Prueba ORDER BY Grupo COLLATE NOCASE, Grupo, Código, rowid").arg(campos.join(QLatin1Char(','))));
        for (const QSqlRecord& f : leidasSQL) {
            QVector<QVariant> fila;
            // Each cell its own value: no two rows share a text.
            for (int k = 0; k < columnas.size(); ++k) {
                QVariant v = f.value(k);
                if (v.typeId() == QMetaType::QString && !v.isNull()) v = QVariant(QString(v.toString().constData(), v.toString().size()));
                fila << v;
            }
            const QString grupo = f.value(QStringLiteral("Grupo")).toString();
            if (orden.isEmpty() || orden.last() != grupo) orden << grupo;
            datos.filas.Agrego(fila.data());
        }
        QCOMPARE(datos.filas.size(), 400);
        const QVector<PaginaReporte> agregadas = CompongoReporte(t.plantilla, datos);
        const QVector<PaginaReporte> leidas = t.TodasLasPaginas();
        QVERIFY(leidas.size() >= 4);
        QCOMPARE(leidas.size(), agregadas.size());
        for (int i = 0; i < leidas.size(); ++i) {
            QCOMPARE(TextosDe({leidas[i]}), TextosDe({agregadas[i]}));
            QCOMPARE(leidas[i].trazos.size(), agregadas[i].trazos.size());
            for (int k = 0; k < leidas[i].trazos.size(); ++k) QCOMPARE(leidas[i].trazos[k].caja, agregadas[i].trazos[k].caja);
        }
        // Each group once, in the collation's order, the first one over two pages.
        const QStringList todo = TextosDe(leidas);
        QStringList encabezados;
        for (const QString& x : todo)
            if (x.startsWith(QStringLiteral("Grupo "))) encabezados << x.mid(6);
        QCOMPARE(orden.size(), grupos.size());
        QCOMPARE(encabezados, orden);
        QVERIFY(TextosDe({leidas[0]}).contains(QStringLiteral("Grupo Abad")));
        QVERIFY(!TextosDe({leidas[0]}).contains(QStringLiteral("Total Abad")));
    }

    void formatosValidos_data() {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("valido");
        QTest::newRow("dos fijos") << "#,##0.00" << true;
        QTest::newRow("opcionales") << "#,##0.###" << true;
        QTest::newRow("fijos y opcionales") << "#,##0.00#" << true;
        QTest::newRow("coma sin decimales") << "#,##0." << false;
        QTest::newRow("opcional antes que fijo") << "#,##0.#0" << false;
        QTest::newRow("sin dígito entero") << "#,##.00" << false;
    }
    void formatosValidos() {
        QFETCH(QString, formato);
        QFETCH(bool, valido);
        QCOMPARE(FormatoValido(formato), valido);
    }

    void fallas_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("formulaValor");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sin plantilla") << "falta.rpt" << "" << "" << 20504 << "falta.rpt";
        QTest::newRow("fórmula desconocida") << "listado.rpt" << "" << "FormulaOtra" << 20510 << "FormulaOtra";
        QTest::newRow("sentencia añadida") << "listado.rpt" << "{Prueba.Código}=1; DROP TABLE Prueba" << "" << 20515 << "\";\"";
        QTest::newRow("campo desconocido") << "listado.rpt" << "{Prueba.Clave}=1" << "" << 20515 << "Clave";
        QTest::newRow("otra tabla") << "listado.rpt" << "{Otra.Código}=1" << "" << 20515 << "Otra";
        QTest::newRow("texto sin cerrar") << "listado.rpt" << "{Prueba.Nombre}='abc" << "" << 20515 << "sin cerrar";
        QTest::newRow("comparación incompleta") << "listado.rpt" << "{Prueba.Código}=" << "" << 20515 << "termina";
        QTest::newRow("parámetro sin valor") << "listado.rpt" << "{Prueba.Nombre}={?Nadie}" << "" << 20515 << "Nadie";
        // Nested deep enough to exhaust the stack of a reader without a limit.
        QTest::newRow("paréntesis sin fin") << "listado.rpt" << QString(100000, QLatin1Char('(')) + "{Prueba.Código}=1" << ""
                                             << 20515 << "niveles";
        QTest::newRow("operando entre paréntesis sin fin")
            << "listado.rpt" << "{Prueba.Código}=" + QString(100000, QLatin1Char('(')) + "1" << "" << 20515 << "niveles";
        QTest::newRow("not sin fin") << "listado.rpt" << QString("not ").repeated(100000) + "{Prueba.Lógico}" << ""
                                      << 20515 << "niveles";
        QTest::newRow("clave mal escrita") << "malescrita.rpt" << "" << "" << 20525 << "anchoo";
        QTest::newRow("campo que la tabla no tiene") << "otrocampo.rpt" << "" << "" << 20525 << "Inexistente";
        QTest::newRow("tabla que no existe") << "otratabla.rpt" << "" << "" << 20599 << "Nada";
    }
    void fallas() {
        QFETCH(QString, plantilla);
        QFETCH(QString, formula);
        QFETCH(QString, formulaValor);
        QFETCH(int, numero);
        QFETCH(QString, texto);
        Carpeta c;
        c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        c.Plantilla(QStringLiteral("malescrita.rpt"), R"({"origen": {"base": "módulo", "tabla": "Prueba"},
            "detalle": {"columnas": [{"campo": "Nombre", "anchoo": 20}]}})");
        c.Plantilla(QStringLiteral("otrocampo.rpt"), R"({"origen": {"base": "módulo", "tabla": "Prueba"},
            "detalle": {"columnas": [{"campo": "Inexistente", "ancho": 20}]}})");
        c.Plantilla(QStringLiteral("otratabla.rpt"), R"({"origen": {"base": "módulo", "tabla": "Nada"}})");
        ControlReporte control;
        control.ReportFileName = c.Ruta(plantilla);
        control.SelectionFormula = formula;
        if (!formulaValor.isEmpty()) control.Formulas = {{formulaValor, QStringLiteral("x")}};
        Grabadora g;
        const ResultadoReporte r = control.Action(kAccionImprimir);
        QCOMPARE(r.numero, numero);
        QVERIFY2(r.descripcion.contains(texto), qPrintable(r.descripcion));
        QCOMPARE(g.corridas.size(), 1);
        QCOMPARE(g.corridas[0].resultado.numero, numero);
        // Nothing was run against the file: the table is still there.
        c.Plantilla(QStringLiteral("listado2.rpt"), kListado);
        control.ReportFileName = c.Ruta(QStringLiteral("listado2.rpt"));
        control.SelectionFormula.clear();
        control.Formulas.clear();
        QVERIFY(control.Action(kAccionImprimir).Bien());
        QCOMPARE(control.Trabajo()->datos.filas.size(), 5);
    }

    // Bands, groups with totals and averages, formula values, page numbers.
    void composicion() {
        Carpeta c;
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        control.Formulas = {{QStringLiteral("FormulaNombreUsuario"), QStringLiteral("JUAN D'ACOSTA")}};
        Grabadora g;
        QVERIFY(control.Action(kAccionVistaPrevia).Bien());
        const QStringList t = g.corridas[0].textos;
        QCOMPARE(t.first(), QStringLiteral("LISTADO DE PRUEBA"));
        QVERIFY(t.contains(QStringLiteral("Impreso por JUAN D'ACOSTA")));
        QVERIFY(t.contains(QStringLiteral("Página 1 de 1")));
        // Group A: 1234,50 + 10 = 1244,50, average 622,25, two rows.
        const int a = t.indexOf(QStringLiteral("Total A"));
        QVERIFY(a > 0);
        QCOMPARE(t.mid(a + 1, 3), (QStringList{QStringLiteral("1.244,50"), QStringLiteral("622,25"), QStringLiteral("2")}));
        const int b = t.indexOf(QStringLiteral("Total B"));
        QCOMPARE(t.mid(b + 1, 3), (QStringList{QStringLiteral("15,25"), QStringLiteral("7,63"), QStringLiteral("2")}));
        QCOMPARE(t[t.indexOf(QStringLiteral("Total general")) + 1], QStringLiteral("1.259,75"));
        // Detail: number zero-padded, date, amount, the flag column only where set.
        const int f = t.indexOf(QStringLiteral("00000001"));
        QCOMPARE(t.mid(f, 5), (QStringList{QStringLiteral("00000001"), QStringLiteral("ÁVILA"), QStringLiteral("01/03/2024"),
                                           QStringLiteral("1.234,50"), QStringLiteral("1")}));
        const int o = t.indexOf(QStringLiteral("00000002"));
        QCOMPARE(t.mid(o, 5), (QStringList{QStringLiteral("00000002"), QStringLiteral("O'HARA"), QStringLiteral("02/03/2024"),
                                           QStringLiteral("10,00"), QStringLiteral("Total A")}));
        // The group footer comes before the next group's header.
        QVERIFY(a < t.indexOf(QStringLiteral("Grupo B")));
    }

    // A wrapping column: a long text keeps every word on a taller row, the
    // rows after it move down, and the rule on the row's lower edge follows.
    void columnaQueAjusta() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("UPDATE Prueba SET Nombre = 'ALIMENTO CONCENTRADO PARA GANADO LECHERO DE ALTA PRODUCCIÓN' WHERE Código = 2"));
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("ajusta.rpt"), kAjusta);
        Grabadora g;
        QVERIFY(control.Action(kAccionVistaPrevia).Bien());
        const PaginaReporte p = control.Trabajo()->Pagina(0);
        auto caja = [&p](const QString& texto) {
            for (const TrazoReporte& t : p.trazos)
                if (t.texto == texto) return t.caja;
            return QRectF();
        };
        QVector<double> reglas;
        for (const TrazoReporte& t : p.trazos)
            if (t.tipo == TrazoReporte::Linea) reglas << t.caja.top();
        const QRectF corto = caja(QStringLiteral("ÁVILA")), largo = caja(QStringLiteral("ALIMENTO CONCENTRADO PARA GANADO LECHERO DE ALTA PRODUCCIÓN"));
        const QRectF siguiente = caja(QStringLiteral("PEÑA"));
        QCOMPARE(corto.height(), 6.0);
        QVERIFY2(largo.height() > 9, qPrintable(QString::number(largo.height())));
        QCOMPARE(siguiente.top(), largo.bottom());
        QCOMPARE(caja(QStringLiteral("10,00")).height(), largo.height());  // its amount is centred on the same row
        QVERIFY(reglas.contains(largo.bottom()));
        QVERIFY(reglas.contains(corto.bottom()));
    }

    // Many rows: page header and column titles on every page, the report
    // header once, the totals over all rows.
    void paginas() {
        Carpeta c;
        for (int i = 0; i < 120; ++i)
            c.Ejecuto(QStringLiteral("INSERT INTO Prueba VALUES (%1, 'FILA %1', 'Z', '2024-05-01', 0, 1)").arg(100 + i));
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        Grabadora g;
        QVERIFY(control.Action(kAccionVistaPrevia).Bien());
        const auto paginas = control.Trabajo()->TodasLasPaginas();
        QVERIFY(paginas.size() >= 3);
        QCOMPARE(g.corridas[0].filas, 125);
        const QString de = QStringLiteral(" de %1").arg(paginas.size());
        for (int i = 0; i < paginas.size(); ++i) {
            const QStringList t = TextosDe({paginas[i]});
            QVERIFY(t.contains(QStringLiteral("Página %1").arg(i + 1) + de));
            QCOMPARE(t.count(QStringLiteral("Nombre")), 1);
            QCOMPARE(t.count(QStringLiteral("LISTADO DE PRUEBA")), i == 0 ? 1 : 0);
            // Nothing is drawn below the bottom margin.
            for (const TrazoReporte& tr : paginas[i].trazos) QVERIFY(tr.caja.bottom() <= 279.4 - 12 + 1e-6);
        }
        const QStringList todo = TextosDe(paginas);
        QCOMPARE(todo[todo.indexOf(QStringLiteral("Total Z")) + 1], QStringLiteral("120,00"));
        QCOMPARE(todo[todo.indexOf(QStringLiteral("Total general")) + 1], QStringLiteral("1.379,75"));
    }

    // A listing of zones and clients whose totals and report footer close
    // on the last rows of a page, at every count of rows up to three pages:
    // no page holds a total or the report footer without a row before it
    // (the last rows go over with them), nothing is placed twice or lost,
    // every page says "Página N de M" right. A report footer taller than a
    // page still ends the run, on a page of its own after every row.
    void totalesConSusFilas_data() {
        QTest::addColumn<int>("altoPie");
        QTest::newRow("pie de 10 mm") << 10;
        QTest::newRow("pie de media página") << 120;
        QTest::newRow("pie más alto que la página") << 300;
    }
    void totalesConSusFilas() {
        QFETCH(int, altoPie);
        QByteArray texto = kZonas;
        texto.replace("ALTO", QByteArray::number(altoPie));
        const PlantillaReporte p = LeoPlantilla(texto, QStringLiteral("zonas.rpt"));
        // Letter, 12 mm margins, below the page header and titles.
        const bool cabe = altoPie <= 279.4 - 12 - 12 - 7 - 6 - 6;
        int tresPaginas = 0;
        for (int n = 1; n <= 400; ++n) {
            DatosReporte d;
            d.filas.FijoColumnas({QStringLiteral("Zona"), QStringLiteral("Cliente"), QStringLiteral("Monto")});
            for (int i = 0; i < n; ++i) {
                QVariant fila[] = {QStringLiteral("Z%1").arg(i / 12, 3, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i / 4, 3, 10, QLatin1Char('0')), 1.0};
                d.filas.Agrego(fila);
            }
            const ComposicionReporte c(p, d);
            if (c.Paginas() > 3) break;
            if (c.Paginas() == 3) ++tresPaginas;
            const QString caso = QStringLiteral("%1 filas: ").arg(n);
            int siguiente = 0, totales = 0, pies = 0;
            for (int i = 0; i < c.Paginas(); ++i) {
                bool fila = false;
                for (const BandaColocada& b : c.Bandas(i)) {
                    if (b.clase == BandaColocada::Detalle) {
                        QVERIFY2(b.fila == siguiente, qPrintable(caso + QString::number(b.fila)));
                        ++siguiente;
                        fila = true;
                    }
                    const bool total = b.banda == &p.grupos[0].pie || b.banda == &p.grupos[1].pie;
                    totales += total;
                    if (b.banda == &p.pieReporte) {
                        ++pies;
                        QVERIFY2(i + 1 == c.Paginas(), qPrintable(caso + QStringLiteral("pie en la página %1").arg(i + 1)));
                    }
                    // Only a report footer taller than a page stands alone, on the last page.
                    if ((total || b.banda == &p.pieReporte) && !fila)
                        QVERIFY2(!cabe && b.banda == &p.pieReporte, qPrintable(caso + QStringLiteral("total sin fila en la página %1").arg(i + 1)));
                }
                QVERIFY2(fila || (!cabe && i + 1 == c.Paginas()), qPrintable(caso + QStringLiteral("página %1 sin filas").arg(i + 1)));
                const QStringList t = TextosDe({c.Pagina(i)});
                QVERIFY2(t.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(c.Paginas())), qPrintable(caso + t.join(u'|')));
            }
            QCOMPARE(siguiente, n);
            QCOMPARE(totales, (n + 11) / 12 + (n + 3) / 4);
            QCOMPARE(pies, 1);
            const QStringList todo = TextosDe(CompongoReporte(p, d));
            QCOMPARE(todo.count(QStringLiteral("Total general")), 1);
            QCOMPARE(todo[todo.indexOf(QStringLiteral("Total general")) + 1], QString::number(n));
        }
        QVERIFY(tresPaginas > 0);
    }

    // The rows are read once when the run starts: the preview keeps them.
    void instantaneaYVistaPrevia() {
        Carpeta c;
        QWidget dueno;
        auto* control = new ControlReporte(&dueno);
        control->ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        control->WindowTitle = QStringLiteral("Impresión de Prueba");
        control->SelectionFormula = QStringLiteral("{Prueba.Grupo}='A'");
        control->WindowControls = false;
        control->WindowState = 2;
        QVERIFY(control->Action(kAccionVistaPrevia).Bien());
        auto* vista = dynamic_cast<VistaPreviaReporte*>(control->Vista());
        QVERIFY(vista);
        QCOMPARE(vista->windowTitle(), QStringLiteral("Impresión de Prueba"));
        QVERIFY(vista->isVisible());
        QVERIFY(vista->windowState() & Qt::WindowMaximized);
        QVERIFY(!vista->findChild<QAction*>(QStringLiteral("imprimir"))->isVisible());
        QCOMPARE(vista->Paginas(), 1);
        c.Ejecuto(QStringLiteral("DELETE FROM Prueba"));
        QCOMPARE(control->Trabajo()->datos.filas.size(), 2);
        QVERIFY(TextosDe(control->Trabajo()->TodasLasPaginas()).contains(QStringLiteral("O'HARA")));

        // A second run of the same control replaces its window; one with
        // its controls shows the print button; removing the control closes it.
        control->WindowControls = true;
        control->WindowState = 0;
        QPointer<QWidget> primera = vista;
        QVERIFY(control->Action(kAccionVistaPrevia).Bien());
        QVERIFY(primera.isNull());
        QPointer<QWidget> segunda = qobject_cast<QWidget*>(control->Vista());
        QVERIFY(!(segunda->windowState() & Qt::WindowMaximized));
        QVERIFY(segunda->findChild<QAction*>(QStringLiteral("imprimir"))->isVisible());
        QCOMPARE(control->Trabajo()->datos.filas.size(), 0);
        delete control;
        QVERIFY(segunda.isNull());

        // A window that closes with a control and its preview still open.
        auto* otraDuena = new QWidget;
        auto* otro = new ControlReporte(otraDuena);
        otro->ReportFileName = c.Ruta(QStringLiteral("listado.rpt"));
        QVERIFY(otro->Action(kAccionVistaPrevia).Bien());
        QPointer<QWidget> tercera = qobject_cast<QWidget*>(otro->Vista());
        QVERIFY(tercera);
        delete otraDuena;
        QVERIFY(tercera.isNull());
    }

    // A long run opens its preview on the first page with the page count
    // known, while the other pages are neither laid out nor painted; a page
    // asked for later is made then, the report's totals over every row.
    void vistaPreviaLarga() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 20099) "
                                 "INSERT INTO Prueba SELECT i, 'FILA ' || i, 'G' || (i / 1000), '2024-05-01', i % 2, 1.5 FROM n"));
        QWidget dueno;
        auto* control = new ControlReporte(&dueno);
        control->ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        QVector<FaseReporte> fases;
        control->Avance = [&fases](FaseReporte f, int, int) {
            fases << f;
            return true;
        };
        QVERIFY(control->Action(kAccionVistaPrevia).Bien());
        QVERIFY(fases.contains(FaseReporte::Lectura) && fases.contains(FaseReporte::Composicion) && fases.contains(FaseReporte::Pintura));
        auto* vista = dynamic_cast<VistaPreviaReporte*>(control->Vista());
        QVERIFY(vista);
        vista->grab();
        const int paginas = vista->Paginas();
        QVERIFY2(paginas > 400, qPrintable(QString::number(paginas)));
        QCOMPARE(vista->PaginaActual(), 1);
        QCOMPARE(vista->PaginasPintadas(), 1);
        QCOMPARE(vista->findChild<QLabel*>(QStringLiteral("pagina"))->text(), QStringLiteral(" Página 1 de %1 ").arg(paginas));
        vista->IrAPagina(paginas);
        vista->grab();
        QCOMPARE(vista->PaginasPintadas(), 2);
        const QStringList ultima = TextosDe({control->Trabajo()->Pagina(paginas - 1)});
        QCOMPARE(ultima[ultima.indexOf(QStringLiteral("Total general")) + 1], QStringLiteral("31.259,75"));
        QVERIFY(ultima.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
        delete control;
    }

    // Every page of a long run, thing by thing, as the engine drew it when
    // these digests were taken: rows in more than one block of the engine's
    // storage, out of order, in groups that differ in case and accents, with
    // Null cells, a number past 32 bits, reals and integers in one column,
    // repeated and single texts, empty and long ones, texts of figures alone
    // with leading zeros (short and too long to be held as a number), and
    // names that wrap.
    void paginasSinCambios_data() {
        QTest::addColumn<QByteArray>("plantilla");
        QTest::addColumn<int>("paginas");
        QTest::addColumn<QByteArray>("huella");
        QTest::newRow("listado") << kListado << 126 << QByteArrayLiteral("7c26920dbd015c7d6c10091a59b6ea87625f64b1f92ab57767c7d6a45b961254");
        // Its texts of figures wider than the wrapped column take a smaller font.
        QTest::newRow("ajusta") << kAjusta << 177 << QByteArrayLiteral("965869a07936338deec9139212fda9c412aa581a3d2fe646e3dbe98509fc76ea");
    }
    void paginasSinCambios() {
        QFETCH(QByteArray, plantilla);
        QFETCH(int, paginas);
        QFETCH(QByteArray, huella);
        Carpeta c;
        c.Ejecuto(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 5999) "
            "INSERT INTO Prueba SELECT CASE WHEN i = 1234 THEN 9000000000 ELSE (i * 7919) % 6007 END, "
            "CASE WHEN i % 97 = 0 THEN NULL WHEN i % 13 = 0 THEN 'ALIMENTO CONCENTRADO PARA GANADO LECHERO DE ALTA PRODUCCIÓN ' || (i % 5) "
            "WHEN i % 7 = 0 THEN substr('0000000000000000000000', 1, i % 23) || (i % 1000) WHEN i % 11 = 0 THEN '' "
            "WHEN i % 101 = 0 THEN replace(hex(zeroblob(30)), '00', 'TEXTO LARGO ') || i "
            "ELSE 'NOMBRE Ñ ' || (i % 311) END, "
            "CASE i % 5 WHEN 0 THEN 'peña' WHEN 1 THEN 'PEÑA' WHEN 2 THEN 'Ávila' WHEN 3 THEN NULL ELSE 'avila' END, "
            "CASE WHEN i % 89 = 0 THEN NULL ELSE date('2024-01-01', '+' || (i % 400) || ' days') END, i % 3 = 0, "
            "CASE WHEN i % 71 = 0 THEN NULL WHEN i % 2 = 0 THEN i * 1.25 ELSE i END FROM n"));
        QWidget dueno;
        auto* control = new ControlReporte(&dueno);
        control->ReportFileName = c.Plantilla(QStringLiteral("huella.rpt"), plantilla);
        QVERIFY(control->Action(kAccionVistaPrevia).Bien());
        const std::shared_ptr<const TrabajoReporte> trabajo = control->Trabajo();
        QCOMPARE(trabajo->datos.filas.size(), 6005);
        const QByteArray vista = HuellaPaginas(trabajo->Paginas(), [&trabajo](int i) { return trabajo->Pagina(i); });
        QCOMPARE(trabajo->Paginas(), paginas);
        QCOMPARE(vista, huella);
        delete control;
    }

    // The preview opens inside the screen's free area, buttons in sight, and
    // Escape closes it.
    void vistaPreviaEnPantalla() {
        Carpeta c;
        QWidget dueno;
        auto* control = new ControlReporte(&dueno);
        control->ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        QVERIFY(control->Action(kAccionVistaPrevia).Bien());
        QPointer<QWidget> vista = qobject_cast<QWidget*>(control->Vista());
        QVERIFY(vista);
        const QRect libre = vista->screen()->availableGeometry();
        QVERIFY2(libre.contains(vista->frameGeometry()), qPrintable(QStringLiteral("%1x%2 en %3x%4").arg(vista->frameGeometry().width())
                                                                     .arg(vista->frameGeometry().height()).arg(libre.width()).arg(libre.height())));
        // The page fills the window's width.
        QVERIFY(QTest::qWaitForWindowExposed(vista));
        const QWidget* hoja = vista->findChild<QWidget*>(QStringLiteral("paginas"));
        QVERIFY2(hoja->width() > vista->width() * 3 / 4 && hoja->width() <= vista->width(), qPrintable(QString::number(hoja->width())));
        if (const QString capturas = qEnvironmentVariable("HALVENDA_CAPTURAS"); !capturas.isEmpty())
            vista->grab().save(capturas + QStringLiteral("/ventana-vista-previa.png"));
        QTest::keyClick(vista, Qt::Key_Escape);
        QVERIFY(vista.isNull() || !vista->isVisible());
        // The run's rows go with its window; a PDF asked afterwards reads them again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(vista.isNull());
        QVERIFY(!control->Trabajo());
        QVERIFY(control->GuardoPdf(c.Ruta(QStringLiteral("cerrada.pdf"))).Bien());
        QVERIFY(control->Trabajo() && control->Trabajo()->datos.filas.size() > 0);
        delete control;
    }

    // Every action of the preview by keys: Tab reaches its buttons and Enter
    // or Space presses them; Ctrl+P prints (the print dialog opens), Page
    // Down and Page Up, Ctrl+End and Ctrl+Home move between pages, Ctrl++
    // and Ctrl+- zoom.
    void vistaPreviaConTeclas() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
                                 "INSERT INTO Prueba SELECT i, 'FILA ' || i, 'Z', '2024-05-01', 0, 1 FROM n"));
        QWidget dueno;
        auto* control = new ControlReporte(&dueno);
        control->ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        QVERIFY(control->Action(kAccionVistaPrevia).Bien());
        auto* vista = dynamic_cast<VistaPreviaReporte*>(control->Vista());
        QVERIFY(vista);
        vista->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(vista));
        QVERIFY(vista->Paginas() > 3);
        int dialogos = 0;
        ModalGuionado guion([&](QDialog& d) {
            ++dialogos;
            return int(QDialog::Rejected);
        });
        auto tecla = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : vista, Qt::Key(k), m);
        };
        tecla(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogos, 1);
        tecla(Qt::Key_PageDown);
        QCOMPARE(vista->PaginaActual(), 2);
        tecla(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(vista->PaginaActual(), vista->Paginas());
        tecla(Qt::Key_PageUp);
        QCOMPARE(vista->PaginaActual(), vista->Paginas() - 1);
        tecla(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(vista->PaginaActual(), 1);
        const QWidget* hoja = vista->findChild<QWidget*>(QStringLiteral("paginas"));
        const int ancho = hoja->width();
        tecla(Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(hoja->width() > ancho);
        tecla(Qt::Key_Minus, Qt::ControlModifier);
        tecla(Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(hoja->width() < ancho);
        // Tab reaches every button of the bar; each is pressed by Enter or Space.
        QSet<QString> alcanzadas;
        for (int i = 0; i < 30; ++i) {
            tecla(Qt::Key_Tab);
            if (auto* b = qobject_cast<QToolButton*>(QApplication::focusWidget()); b && b->defaultAction())
                alcanzadas << b->defaultAction()->objectName();
        }
        for (const char* n : {"imprimir", "primera", "anterior", "siguiente", "ultima", "acercar", "alejar", "anchoPagina", "paginaCompleta"})
            QVERIFY2(alcanzadas.contains(QString::fromLatin1(n)), n);
        auto enfoco = [&](const char* nombre) {
            for (auto* b : vista->findChildren<QToolButton*>())
                if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String(nombre)) {
                    b->setFocus(Qt::TabFocusReason);
                    return;
                }
        };
        enfoco("imprimir");
        tecla(Qt::Key_Return);
        QCOMPARE(dialogos, 2);
        tecla(Qt::Key_Space);
        QCOMPARE(dialogos, 3);
        enfoco("ultima");
        tecla(Qt::Key_Return);
        QCOMPARE(vista->PaginaActual(), vista->Paginas());
        delete control;
    }

    // A PDF is written page by page, each page told as it goes; stopping
    // leaves no file (a file already under that name stays as it was) and
    // says so.
    void pdfPaginaAPaginaYDetenido() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                                 "INSERT INTO Prueba SELECT i, 'FILA ' || i, 'Z', '2024-05-01', 0, 1 FROM n"));
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        QVector<int> escritas;
        int total = 0;
        control.Avance = [&](FaseReporte f, int hechos, int de) {
            if (f != FaseReporte::Escritura) return true;
            escritas << hechos;
            total = de;
            return hechos < 3;
        };
        for (const bool habia : {false, true}) {
            escritas.clear();
            const QString salida = c.Ruta(QStringLiteral("parcial%1.pdf").arg(habia));
            if (habia) {
                QFile viejo(salida);
                QVERIFY(viejo.open(QIODevice::WriteOnly));
                viejo.write("el de ayer");
            }
            const ResultadoReporte r = control.GuardoPdf(salida);
            QCOMPARE(r.numero, FallaReporte::kCancelada);
            QVERIFY2(r.descripcion.contains(QStringLiteral("no se escribió el archivo")), qPrintable(r.descripcion));
            QVERIFY(total > 5);
            QCOMPARE(escritas, (QVector<int>{0, 1, 2, 3}));
            QFile f(salida);
            QCOMPARE(f.exists(), habia);
            if (habia) {
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), QByteArray("el de ayer"));
            }
            // Nothing else is left in the folder under a temporary name.
            QCOMPARE(QDir(c.dir.path()).entryList({QStringLiteral("parcial*")}, QDir::Files).size(), habia ? 1 : 0);
        }
    }

    void sumidero() {
        Carpeta c;
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        control.WindowTitle = QStringLiteral("Título");
        control.SelectionFormula = QStringLiteral("{Prueba.Código}>=12");
        control.CopiesToPrinter = 3;
        Grabadora g;
        g.fallas = 1;
        const ResultadoReporte r = control.Action(kAccionImprimir);
        QCOMPARE(r.numero, 20599);
        QVERIFY(control.Action(kAccionImprimir).Bien());
        QCOMPARE(g.corridas.size(), 2);
        const CorridaReporte& k = g.corridas[1];
        QCOMPARE(k.archivo, QStringLiteral("listado.rpt"));
        QCOMPARE(k.plantilla, c.Ruta(QStringLiteral("listado.rpt")));
        QCOMPARE(k.titulo, QStringLiteral("Título"));
        QCOMPARE(k.formula, QStringLiteral("{Prueba.Código}>=12"));
        QCOMPARE(k.accion, 1);
        QCOMPARE(k.copias, 3);
        QCOMPARE(k.filas, 2);
        QCOMPARE(k.resultado.numero, 0);
        QCOMPARE(g.corridas[0].resultado.numero, 20599);
        QVERIFY(control.Vista() == nullptr);
        QCOMPARE(control.Action(3).numero, 20540);
    }

    void sinImpresora() {
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a default printer");
        Carpeta c;
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        const ResultadoReporte r = control.Action(kAccionImprimir);
        QCOMPARE(r.numero, 20526);
        QCOMPARE(r.descripcion, TextoSinImpresora());
    }

    // A page paints the same as its texts painted one at a time: fonts and
    // widths kept between texts belong to their own font and box.
    void pinturaComoTrazosSueltos() {
        for (const PaginaReporte& pagina : PaginasDeFuentes()) {
            QImage junta = Lienzo(), suelta = Lienzo();
            {
                QPainter p(&junta);
                PintoPagina(p, pagina);
            }
            {
                QPainter p(&suelta);
                for (const TrazoReporte& t : pagina.trazos) PintoPagina(p, PaginaReporte{{t}});
            }
            QVERIFY(junta == suelta);
        }
    }

    // A one-line text paints exactly as QPainter::drawText paints it in its
    // box, whether its layout is made now or kept from an earlier text.
    void textoComoDrawText() {
        FuenteReporte normal;
        FuenteReporte negrita = normal;
        negrita.negrita = true;
        FuenteReporte grande = normal;
        grande.tamano = 14;
        const QStringList textos = {QStringLiteral("1.234.567,89"), QStringLiteral("ÁVILA O'HARA PEÑA"), QStringLiteral("Total A"),
                                    QStringLiteral("  con blancos  "), QStringLiteral("R&D")};
        for (const FuenteReporte& f : {normal, negrita, grande})
            for (const Qt::Alignment a : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter})
                for (const QString& texto : textos) {
                    PaginaReporte pagina;
                    for (int vez = 0; vez < 2; ++vez) {
                        TrazoReporte t;
                        t.caja = QRectF(10.3, 10.7 + 9 * vez, 60, 7);
                        t.texto = texto;
                        t.fuente = f;
                        t.alineacion = a;
                        pagina.trazos << t;
                    }
                    QImage nuestra = Lienzo(), de_qt = Lienzo();
                    {
                        QPainter p(&nuestra);
                        PintoPagina(p, pagina);
                    }
                    {
                        QPainter p(&de_qt);
                        p.setRenderHint(QPainter::Antialiasing, true);
                        p.setRenderHint(QPainter::TextAntialiasing, true);
                        QFont q(f.familia);
                        q.setPointSizeF(f.tamano);
                        q.setBold(f.negrita);
                        p.setFont(q);
                        const double mm = de_qt.logicalDpiX() / 25.4;
                        for (const TrazoReporte& t : pagina.trazos)
                            p.drawText(QRectF(t.caja.x() * mm, t.caja.y() * mm, t.caja.width() * mm, t.caja.height() * mm),
                                       int(a) | Qt::AlignVCenter | Qt::TextDontClip, texto);
                    }
                    QVERIFY2(nuestra == de_qt, qPrintable(texto));
                }
    }

    // A number wider than its box keeps every digit in a smaller font; any
    // other text is cut with "…".
    void numerosNoSeCortan() {
        QTemporaryDir dir;
        PaginaReporte pagina;
        TrazoReporte numero;
        numero.caja = QRectF(20, 20, 14, 6);
        numero.texto = QStringLiteral("99.999.999.999,99");
        numero.numero = true;
        numero.alineacion = Qt::AlignRight;
        TrazoReporte nombre = numero;
        nombre.caja.moveTop(40);
        nombre.texto = QStringLiteral("ALIMENTO GALLINA PONEDORA FASE UNO");
        nombre.numero = false;
        pagina.trazos << numero << nombre;
        const QString ruta = dir.filePath(QStringLiteral("numeros.pdf"));
        {
            QPdfWriter pdf(ruta);
            pdf.setResolution(600);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
            QVERIFY(PintoReporte(pdf, {pagina}));
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(QStringLiteral("99.999.999.999,99")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("ALIME…")) && !texto.contains(QStringLiteral("PONEDORA")), qPrintable(texto));
        QCOMPARE(texto.count(QStringLiteral("…")), 1);
        // The shrunk number stays inside its box.
        QImage lienzo = Lienzo();
        {
            QPainter pintor(&lienzo);
            PintoPagina(pintor, PaginaReporte{{numero}});
        }
        const double mm = lienzo.logicalDpiX() / 25.4;
        int izquierda = lienzo.width(), derecha = 0;
        for (int y = 0; y < lienzo.height(); ++y)
            for (int x = 0; x < lienzo.width(); ++x)
                if (qGray(lienzo.pixel(x, y)) < 200) {
                    izquierda = std::min(izquierda, x);
                    derecha = std::max(derecha, x);
                }
        QVERIFY2(izquierda >= std::floor(20 * mm) && derecha <= std::ceil(34 * mm), qPrintable(QStringLiteral("%1-%2").arg(izquierda).arg(derecha)));
    }

    // Every page of a many-page PDF paints as that page printed alone.
    void pdfPaginasComoSolas() {
        QTemporaryDir dir;
        const QVector<PaginaReporte> paginas = PaginasDeFuentes();
        auto escribo = [&dir](const QString& nombre, const QVector<PaginaReporte>& cuales) {
            const QString ruta = dir.filePath(nombre);
            QPdfWriter pdf(ruta);
            pdf.setResolution(600);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
            return PintoReporte(pdf, cuales) ? ruta : QString();
        };
        const QString todas = escribo(QStringLiteral("todas.pdf"), paginas);
        QVERIFY(!todas.isEmpty());
        for (int i = 0; i < paginas.size(); ++i) {
            const QString sola = escribo(QStringLiteral("sola%1.pdf").arg(i), {paginas[i]});
            const QImage esperada = PaginaPdf(sola, 1, dir.path());
            QVERIFY2(!esperada.isNull(), "pdftoppm");
            QVERIFY2(PaginaPdf(todas, i + 1, dir.path()) == esperada, qPrintable(QStringLiteral("página %1").arg(i + 1)));
        }
    }

    // The program writes its PDF itself: each page paints as Qt's PDF writer
    // paints it (texts in every font, cut, shrunk and wrapped, a wrapped text
    // taller than its box, underlined titles, rules, boxes and fills), and
    // its texts read back as written.
    void pdfPropioComoElDeQt() {
        QTemporaryDir dir;
        QVector<PaginaReporte> paginas = PaginasDeFuentes();
        PaginaReporte otra;
        auto texto = [&otra](const QRectF& caja, const QString& t) -> TrazoReporte& {
            TrazoReporte x;
            x.caja = caja;
            x.texto = t;
            otra.trazos << x;
            return otra.trazos.last();
        };
        TrazoReporte regla;
        regla.tipo = TrazoReporte::Linea;
        regla.caja = QRectF(10, 20, 180, 0);
        regla.grosor = 0.5;
        TrazoReporte caja;
        caja.tipo = TrazoReporte::Rectangulo;
        caja.caja = QRectF(10, 30, 80, 20);
        caja.relleno = QColor(220, 220, 220);
        otra.trazos << regla << caja;
        TrazoReporte& titulo = texto(QRectF(12, 32, 76, 8), QStringLiteral("TÍTULO SUBRAYADO"));
        titulo.fuente.subrayado = true;
        titulo.fuente.tamano = 12;
        TrazoReporte& cifra = texto(QRectF(100, 30, 14, 6), QStringLiteral("99.999.999.999,99"));
        cifra.numero = true;
        cifra.alineacion = Qt::AlignRight;
        TrazoReporte& cortado = texto(QRectF(100, 40, 20, 6), QStringLiteral("ALIMENTO GALLINA PONEDORA"));
        cortado.borde = true;
        cortado.relleno = QColor(240, 240, 200);
        TrazoReporte& alto = texto(QRectF(130, 30, 25, 8), QStringLiteral("UN NOMBRE MUY LARGO QUE NO CABE EN LAS LÍNEAS DE SU CAJA"));
        alto.ajustar = true;
        texto(QRectF(10, 60, 80, 6), QStringLiteral("01/02/2024 10:15 -1.234,50 (25%)"));
        texto(QRectF(10, 70, 80, 6), QStringLiteral("1.234,50")).alineacion = Qt::AlignRight | Qt::AlignBottom;
        texto(QRectF(10, 80, 80, 6), QStringLiteral("AVATAR Wolf LTA 7,77")).alineacion = Qt::AlignHCenter;
        TrazoReporte logotipo;
        logotipo.tipo = TrazoReporte::Imagen;
        logotipo.caja = QRectF(100, 60, 60, 30);
        logotipo.imagen = Logotipo();
        otra.trazos << logotipo;
        paginas << otra << otra;
        // A face whose outlines are CFF, not TrueType (where the machine has one).
        PaginaReporte contornos;
        for (int k = 0; k < 4; ++k) {
            TrazoReporte t;
            t.caja = QRectF(10, 20 + 10 * k, 120, 8);
            t.texto = QStringLiteral("CONTORNOS 1.234,50 ÑANDÚ");
            t.fuente.familia = QStringLiteral("C059");
            t.fuente.tamano = 12;
            contornos.trazos << t;
        }
        paginas << contornos;

        const QPageLayout diseno(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
        const QString deQt = dir.filePath(QStringLiteral("qt.pdf")), propio = dir.filePath(QStringLiteral("propio.pdf"));
        {
            QPdfWriter pdf(deQt);
            pdf.setResolution(600);
            pdf.setPageLayout(diseno);
            QVERIFY(PintoReporte(pdf, paginas));
        }
        QString error;
        QVERIFY2(EscriboPdfReporte(propio, diseno, QStringLiteral("Prueba"), static_cast<int>(paginas.size()),
                                   [&paginas](int i) { return paginas[i]; }, &error),
                 qPrintable(error));
        for (int i = 0; i < paginas.size(); ++i) {
            const QImage a = PaginaPdf(deQt, i + 1, dir.path(), 100);
            const QImage b = PaginaPdf(propio, i + 1, dir.path(), 100);
            QVERIFY2(!a.isNull() && a.size() == b.size(), "pdftoppm");
            int distintos = 0, tinta = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
                    tinta += ga < 128;
                    distintos += std::abs(ga - gb) > 96;
                }
            QVERIFY(tinta > 500);
            QVERIFY2(distintos <= tinta / 200, qPrintable(QStringLiteral("página %1: %2 de %3").arg(i + 1).arg(distintos).arg(tinta)));
        }
        const QString leido = Herramienta(QStringLiteral("pdftotext"), {propio, QStringLiteral("-")});
        for (const char* t : {"TÍTULO SUBRAYADO", "99.999.999.999,99", "01/02/2024 10:15 -1.234,50 (25%)", "ÁVILA O'HARA PEÑA",
                              "1.234.567,89", "AVATAR Wolf LTA 7,77", "CONTORNOS 1.234,50 ÑANDÚ"})
            QVERIFY2(leido.contains(QString::fromUtf8(t)), t);
        QCOMPARE(QpdfObjeta(propio), QString());
        // The picture drawn on two pages is one image object.
        const QStringList imagenes = Herramienta(QStringLiteral("pdfimages"), {QStringLiteral("-list"), propio})
                                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QStringList objetos;
        for (const QString& l : imagenes)
            if (l.simplified().section(QLatin1Char(' '), 2, 2) == QStringLiteral("image")) objetos << l.simplified().section(QLatin1Char(' '), 10, 10);
        QCOMPARE(objetos.size(), 2);
        QCOMPARE(objetos[0], objetos[1]);
    }

    // Photographs in a template: a JPEG goes into the PDF as the file's own
    // bytes, not as its pixels deflated (a 23 KB photo became a 314 KB
    // stream); another picture's samples go through a predictor first, and
    // both look as they did.
    void pdfFotografias() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("INSERT INTO Prueba VALUES (1, 'FILA', 'Z', '2024-05-01', 0, 1)"));
        // Light and shade that change smoothly, with a little grain.
        QImage foto(240, 160, QImage::Format_RGB32);
        for (int y = 0; y < foto.height(); ++y)
            for (int x = 0; x < foto.width(); ++x) {
                const int grano = (x * 7 + y * 13) % 5;
                foto.setPixelColor(x, y, QColor(qBound(0, x + grano, 255), qBound(0, 40 + y + grano, 255), qBound(0, 200 - y / 2 + grano, 255)));
            }
        QVERIFY(foto.save(c.Ruta(QStringLiteral("foto.jpg")), "JPG", 85));
        QVERIFY(foto.save(c.Ruta(QStringLiteral("foto.png"))));
        QFile archivoJpeg(c.Ruta(QStringLiteral("foto.jpg")));
        QVERIFY(archivoJpeg.open(QIODevice::ReadOnly));
        const QByteArray jpeg = archivoJpeg.readAll();
        const QByteArray plantilla = ListadoConEncabezado(
            50, "{\"tipo\": \"imagen\", \"archivo\": \"foto.jpg\", \"x\": 10, \"y\": 6, \"ancho\": 60, \"alto\": 40},"
                "{\"tipo\": \"imagen\", \"archivo\": \"foto.png\", \"x\": 100, \"y\": 6, \"ancho\": 60, \"alto\": 40},");
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("fotos.rpt"), plantilla);
        const QString salida = c.Ruta(QStringLiteral("fotos.pdf"));
        const ResultadoReporte r = control.GuardoPdf(salida);
        QVERIFY2(r.Bien(), qPrintable(r.descripcion));
        QCOMPARE(QpdfObjeta(salida), QString());
        // "page num type width height color comp bpc enc interp object ID ..."
        QMap<QString, QString> objetoPorCodificacion;
        for (const QString& l : Herramienta(QStringLiteral("pdfimages"), {QStringLiteral("-list"), salida}).split(QLatin1Char('\n'))) {
            const QStringList col = l.simplified().split(QLatin1Char(' '));
            if (col.size() > 10 && col[2] == QStringLiteral("image")) objetoPorCodificacion.insert(col[8], col[10]);
        }
        QCOMPARE(objetoPorCodificacion.keys(), (QStringList{QStringLiteral("image"), QStringLiteral("jpeg")}));
        auto flujo = [&salida](const QString& objeto) {
            QProcess p;
            p.start(QStringLiteral("qpdf"), {QStringLiteral("--show-object=") + objeto, QStringLiteral("--raw-stream-data"), salida});
            return p.waitForFinished(60000) && p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
        };
        QCOMPARE(flujo(objetoPorCodificacion.value(QStringLiteral("jpeg"))), jpeg);
        // The samples deflated as they are, against the stream after the predictor.
        QByteArray muestras;
        const QImage rgb = foto.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y) muestras.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
        const qsizetype sinPredictor = qCompress(muestras, 6).size() - 4;
        const qsizetype conPredictor = flujo(objetoPorCodificacion.value(QStringLiteral("image"))).size();
        QVERIFY(conPredictor > 0);
        QVERIFY2(conPredictor * 3 < sinPredictor * 2, qPrintable(QStringLiteral("%1 contra %2").arg(conPredictor).arg(sinPredictor)));
        // Both read back as the photograph, at its middle and near its corners
        // (on the first page, below the report header's 10 mm).
        const QImage pagina = PaginaPdf(salida, 1, c.dir.path(), 100);
        QVERIFY(!pagina.isNull());
        const double mm = 100 / 25.4;
        for (const double x0 : {15.0 + 10, 15.0 + 100})
            for (const QPointF& p : {QPointF(0.5, 0.5), QPointF(0.2, 0.2), QPointF(0.8, 0.8)}) {
                const QColor visto = pagina.pixelColor(qRound((x0 + 60 * p.x()) * mm), qRound((12 + 10 + 6 + 40 * p.y()) * mm));
                const QColor fuente = foto.pixelColor(qRound(239 * p.x()), qRound(159 * p.y()));
                QVERIFY2(std::abs(visto.red() - fuente.red()) < 24 && std::abs(visto.green() - fuente.green()) < 24 &&
                             std::abs(visto.blue() - fuente.blue()) < 24,
                         qPrintable(QStringLiteral("%1 en %2,%3: %4 contra %5").arg(x0).arg(p.x()).arg(p.y()).arg(visto.name(), fuente.name())));
            }
    }

    // A report of some hundred pages: every page there, in order, each with
    // its own texts in order, searchable, its fonts embedded once.
    void pdfDeCientosDePaginas() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 11099) "
                                 "INSERT INTO Prueba SELECT i, 'FILA ' || i, 'Z', '2024-05-01', 0, i * 1.25 FROM n"));
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        QVector<int> escritas;
        control.Avance = [&escritas](FaseReporte f, int hechos, int) {
            if (f == FaseReporte::Escritura) escritas << hechos;
            return true;
        };
        const QString salida = c.Ruta(QStringLiteral("largo.pdf"));
        QVERIFY(control.GuardoPdf(salida).Bien());
        const int paginas = control.Trabajo()->Paginas();
        QVERIFY2(paginas >= 200, qPrintable(QString::number(paginas)));
        QCOMPARE(escritas.size(), paginas + 1);
        QCOMPARE(escritas.last(), paginas);
        QVERIFY(Herramienta(QStringLiteral("pdfinfo"), {salida}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(paginas))));
        auto pagina = [&salida](int n) {
            return Herramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n),
                                                             QStringLiteral("-l"), QString::number(n), salida, QStringLiteral("-")});
        };
        const QString total = QStringLiteral("de %1").arg(paginas);
        QString falta;
        QVERIFY2(EnOrden(pagina(1), {QStringLiteral("LISTADO DE PRUEBA"), QStringLiteral("Página 1 ") + total, QStringLiteral("Grupo A"),
                                     QStringLiteral("00000001"), QStringLiteral("ÁVILA"), QStringLiteral("01/03/2024"),
                                     QStringLiteral("1.234,50"), QStringLiteral("00000002"), QStringLiteral("O'HARA"),
                                     QStringLiteral("Total A"), QStringLiteral("Grupo B"), QStringLiteral("PEÑA"),
                                     QStringLiteral("Grupo Z"), QStringLiteral("00000100"), QStringLiteral("FILA 100"),
                                     QStringLiteral("FILA 101")},
                         &falta),
                 qPrintable(falta));
        const QString ultima = pagina(paginas);
        QVERIFY2(EnOrden(ultima, {QStringLiteral("Página %1 ").arg(paginas) + total, QStringLiteral("FILA 11098"),
                                  QStringLiteral("00011099"), QStringLiteral("FILA 11099"), QStringLiteral("13.873,75"),
                                  QStringLiteral("Total Z"), QStringLiteral("Total general")},
                         &falta),
                 qPrintable(falta + QLatin1Char('\n') + ultima));
        QVERIFY(!ultima.contains(QStringLiteral("FILA 100 ")));
        // Each face once, embedded as a subset, with its map back to text.
        const QStringList fuentes = Herramienta(QStringLiteral("pdffonts"), {salida}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(fuentes.size() >= 2);
        QStringList nombres;
        for (const QString& f : fuentes) {
            QVERIFY2(f.contains(QStringLiteral("CID TrueType")) && f.contains(QStringLiteral("Identity-H")) &&
                         f.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))),
                     qPrintable(f));
            nombres << f.section(QLatin1Char('+'), 1).section(QLatin1Char(' '), 0, 0);
        }
        QCOMPARE(QSet<QString>(nombres.begin(), nombres.end()).size(), nombres.size());

        QCOMPARE(QpdfObjeta(salida), QString());

        // Stopped half way: no file, and the one written before stays whole.
        const int hasta = paginas / 2;
        control.Avance = [hasta](FaseReporte f, int hechos, int) { return f != FaseReporte::Escritura || hechos < hasta; };
        QCOMPARE(control.GuardoPdf(salida).numero, FallaReporte::kCancelada);
        QVERIFY(Herramienta(QStringLiteral("pdfinfo"), {salida}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(paginas))));
        QCOMPARE(QDir(c.dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files), QStringList{QStringLiteral("largo.pdf")});
    }

    // Texts read back from the PDF as they were drawn, whatever the shaping
    // made of them: ligatures, a letter with a combining accent, Arabic
    // joined forms and their ligatures, Chinese from a fallback face, and
    // the characters a PDF string escapes. Each text is on its own line of
    // one document, so a glyph met again standing for other characters is
    // also read right.
    void pdfTextosComoSeDibujan() {
        struct Caso {
            const char* texto;
            const char* familia;
        };
        const Caso casos[] = {
            {"Domicilio fiscal:", "DejaVu Sans"},
            {"office fine fluid affix", "DejaVu Sans"},
            {"office fine fluid affix", "DejaVu Serif"},
            {"PEÑA", "DejaVu Sans"},
            {"PEN\u0303A", "DejaVu Sans"},
            {"PEÑA", "DejaVu Sans"},
            {"محمد عبد الله", "DejaVu Sans"},
            {"محمد عبد الله", "Amiri"},
            {"王小明", "DejaVu Sans"},
            {"(", "DejaVu Sans"},
            {")", "DejaVu Sans"},
            {"\\", "DejaVu Sans"},
            {"%", "DejaVu Sans"},
            {"(25%) \\ fin", "DejaVu Sans"},
        };
        PaginaReporte pagina;
        QStringList esperados;
        double y = 10;
        for (const Caso& c : casos) {
            TrazoReporte t;
            t.caja = QRectF(10, y, 150, 8);
            t.texto = QString::fromUtf8(c.texto);
            t.fuente.familia = QString::fromUtf8(c.familia);
            t.fuente.tamano = 12;
            pagina.trazos << t;
            esperados << t.texto.normalized(QString::NormalizationForm_C);
            y += 14;
        }
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("textos.pdf"));
        const QPageLayout diseno(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
        QString error;
        QVERIFY2(EscriboPdfReporte(ruta, diseno, QStringLiteral("Textos"), 1, [&pagina](int) { return pagina; }, &error), qPrintable(error));
        QCOMPARE(QpdfObjeta(ruta), QString());
        // pdftotext marks a right-to-left line with bidi embedding controls,
        // which are not part of the text.
        static const QRegularExpression marcas(QStringLiteral("[\u202A-\u202E\u2066-\u2069\f]"));
        QStringList leidos;
        for (QString l : Herramienta(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")}).split(QLatin1Char('\n')))
            if (!l.remove(marcas).trimmed().isEmpty()) leidos << l.trimmed().normalized(QString::NormalizationForm_C);
        QCOMPARE(leidos, esperados);
    }

    // Templates in faces other than the program's own: each face embedded
    // as a subset (a small file), its text read back.
    void pdfFuentesDePlantilla_data() {
        QTest::addColumn<QString>("familia");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("CFF") << QStringLiteral("C059") << QStringLiteral("CID Type 0C");
        QTest::newRow("TrueType") << QStringLiteral("DejaVu Serif") << QStringLiteral("CID TrueType");
        QTest::newRow("colección TrueType") << QStringLiteral("AR PL UMing CN") << QStringLiteral("CID TrueType");
    }
    void pdfFuentesDePlantilla() {
        QFETCH(QString, familia);
        QFETCH(QString, tipo);
        const QStringList familias = QFontDatabase::families();
        if (std::none_of(familias.begin(), familias.end(), [&](const QString& f) { return f.startsWith(familia); })) QSKIP("the face is not installed (scripts/instalar-dependencias installs it)");
        Carpeta c;
        QByteArray plantilla = kListado;
        plantilla.replace("\"fórmulas\"", "\"fuente\": {\"familia\": \"" + familia.toUtf8() + "\", \"tamaño\": 10},\n  \"fórmulas\"");
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), plantilla);
        const QString salida = c.Ruta(QStringLiteral("fuente.pdf"));
        const ResultadoReporte r = control.GuardoPdf(salida);
        QVERIFY2(r.Bien(), qPrintable(r.descripcion));
        QCOMPARE(QpdfObjeta(salida), QString());
        const QString texto = Herramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), salida, QStringLiteral("-")});
        for (const char* t : {"LISTADO DE PRUEBA", "ÁVILA", "O'HARA", "PEÑA", "1.234,50", "Total general"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
        const QStringList fuentes = Herramienta(QStringLiteral("pdffonts"), {salida}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fuentes.isEmpty());
        for (const QString& f : fuentes)
            QVERIFY2(f.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+\\s+") + QRegularExpression::escape(tipo) +
                                                   QStringLiteral("\\s+Identity-H\\s+yes\\s+yes\\s+yes"))),
                     qPrintable(f));
        QVERIFY2(QFileInfo(salida).size() < 80 * 1024, qPrintable(QString::number(QFileInfo(salida).size())));
    }

    // A picture in a template's page header: on every page, where the
    // template puts it, one image object for all of them.
    void pdfPlantillaConImagen() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
                                 "INSERT INTO Prueba SELECT i, 'FILA ' || i, 'Z', '2024-05-01', 0, 1 FROM n"));
        QVERIFY(Logotipo().save(c.Ruta(QStringLiteral("logo.png"))));
        const QByteArray plantilla =
            ListadoConEncabezado(22, "{\"tipo\": \"imagen\", \"archivo\": \"logo.png\", \"x\": 100, \"y\": 6, \"ancho\": 40, \"alto\": 20},");
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), plantilla);
        const QString salida = c.Ruta(QStringLiteral("imagen.pdf"));
        const ResultadoReporte r = control.GuardoPdf(salida);
        QVERIFY2(r.Bien(), qPrintable(r.descripcion));
        QCOMPARE(QpdfObjeta(salida), QString());
        const int paginas = control.Trabajo()->Paginas();
        QVERIFY(paginas >= 2);
        QStringList objetos;
        for (const QString& l : Herramienta(QStringLiteral("pdfimages"), {QStringLiteral("-list"), salida}).split(QLatin1Char('\n')))
            if (l.simplified().section(QLatin1Char(' '), 2, 2) == QStringLiteral("image")) objetos << l.simplified().section(QLatin1Char(' '), 10, 10);
        QCOMPARE(objetos.size(), paginas);
        QCOMPARE(QSet<QString>(objetos.begin(), objetos.end()).size(), 1);
        // On the last page, at 100 dpi: red around the blue square, at the
        // template's place (the page's left margin, 15 mm, plus 100 mm).
        const QImage imagen = PaginaPdf(salida, paginas, c.dir.path(), 100);
        QVERIFY(!imagen.isNull());
        const double mm = 100 / 25.4;
        const double x0 = 15 + 100, y0 = 12 + 6;
        auto color = [&](double x, double y) { return imagen.pixelColor(qRound((x0 + x) * mm), qRound((y0 + y) * mm)); };
        QVERIFY(color(3, 10).red() > 180 && color(3, 10).blue() < 60);
        QVERIFY(color(20, 10).blue() > 150 && color(20, 10).red() < 60);
        QCOMPARE(color(1, 1), QColor(Qt::white));
        // A picture the template names that is not a picture file beside it fails the run.
        QDir(c.dir.path()).mkdir(QStringLiteral("sub"));
        QVERIFY(Logotipo().save(c.Ruta(QStringLiteral("sub/logo.png"))));
        for (const char* nombre : {"no-hay.png", "listado.rpt", "sub/logo.png", "../logo.png", "/dev/zero", "sub", ""}) {
            QByteArray mala = plantilla;
            mala.replace("\"logo.png\"", "\"" + QByteArray(nombre) + "\"");
            ControlReporte otro;
            otro.ReportFileName = c.Plantilla(QStringLiteral("mala.rpt"), mala);
            const ResultadoReporte r = otro.GuardoPdf(c.Ruta(QStringLiteral("mala.pdf")));
            QVERIFY2(r.numero == FallaReporte::kPlantillaInvalida, nombre);
            QVERIFY(!QFile::exists(c.Ruta(QStringLiteral("mala.pdf"))));
        }
    }

    // The clerk's route to a PDF: the preview's "Imprimir", the print
    // dialog's file output. The file is the program's own writer's, made from
    // the rows the preview shows (not read again), with the progress window;
    // its "Cancelar" leaves no file and the clerk is told.
    void pdfDesdeLaVistaPrevia() {
        Carpeta c;
        c.Ejecuto(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2099) "
                                 "INSERT INTO Prueba SELECT i, 'FILA ' || i, 'Z', '2024-05-01', 0, 1 FROM n"));
        MensajesGuionados m;
        QWidget dueno;
        auto* control = new ControlReporte(&dueno);
        control->ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        QVERIFY(control->Action(kAccionVistaPrevia).Bien());
        QWidget* vista = qobject_cast<QWidget*>(control->Vista());
        QVERIFY(vista);
        // Rows changed after the preview opened are not the preview's.
        c.Ejecuto(QStringLiteral("UPDATE Prueba SET Nombre = 'CAMBIADO'"));
        auto* imprimir = vista->findChild<QAction*>(QStringLiteral("imprimir"));
        QVERIFY(imprimir);
        // The dialog as the clerk leaves it: the file printer chosen, a file named.
        QString ruta;
        int dialogos = 0;
        ModalGuionado guion([&](QDialog& d) {
            ++dialogos;
            // The dialog lists the file printer once it is shown.
            d.show();
            QCoreApplication::processEvents();
            auto* impresoras = d.findChild<QComboBox*>(QStringLiteral("printers"));
            auto* archivo = d.findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!impresoras || !archivo) return int(QDialog::Rejected);
            impresoras->setCurrentIndex(impresoras->count() - 1);
            if (!impresoras->currentText().endsWith(QStringLiteral("(PDF)"))) return int(QDialog::Rejected);
            archivo->setText(ruta);
            d.accept();
            return d.result();
        });
        ruta = c.Ruta(QStringLiteral("vista.pdf"));
        imprimir->trigger();
        QCOMPARE(dialogos, 1);
        // The clerk is told where the file went, by its full name, once.
        const QString completo = QDir::toNativeSeparators(QFileInfo(ruta).absoluteFilePath());
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Se guardó el documento en el archivo \"%1\" con éxito.").arg(completo)});
        QCOMPARE(m.mensajes[0].count(completo), 1);
        m.Limpiar();
        QVERIFY(QFile::exists(ruta));
        QCOMPARE(Productor(ruta), QStringLiteral("Halvenda"));
        QCOMPARE(QpdfObjeta(ruta), QString());
        const int paginas = control->Trabajo()->Paginas();
        QVERIFY(Herramienta(QStringLiteral("pdfinfo"), {ruta}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(paginas))));
        const QString texto = Herramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
        QVERIFY(texto.contains(QStringLiteral("FILA 2099")) && texto.contains(QStringLiteral("PEÑA")));
        QVERIFY(!texto.contains(QStringLiteral("CAMBIADO")));
        // The control's own PDF is the same run too: nothing read again, one copy of the rows.
        const TrabajoReporte* corrida = control->Trabajo().get();
        QVERIFY(control->GuardoPdf(c.Ruta(QStringLiteral("control.pdf"))).Bien());
        QCOMPARE(control->Trabajo().get(), corrida);
        QCOMPARE(control->Trabajo().use_count(), 3);  // the control, its preview and this copy
        QVERIFY(!Herramienta(QStringLiteral("pdftotext"), {c.Ruta(QStringLiteral("control.pdf")), QStringLiteral("-")}).contains(QStringLiteral("CAMBIADO")));

        // "Cancelar" in the progress window while the file is written.
        ruta = c.Ruta(QStringLiteral("cancelado.pdf"));
        bool cancelado = false;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            if (auto* avance = vista->findChild<QProgressDialog*>(QStringLiteral("AvanceImpresión")); avance && !cancelado) {
                for (QPushButton* b : avance->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Cancelar")) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        cancelado = true;
                    }
            }
        });
        reloj.start(0);
        imprimir->trigger();
        reloj.stop();
        QVERIFY(cancelado);
        QVERIFY(!QFile::exists(ruta));
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Se canceló la impresión: no se escribió el archivo \"%1\".").arg(QDir::toNativeSeparators(ruta))});
        QCOMPARE(QDir(c.dir.path()).entryList({QStringLiteral("cancelado*")}, QDir::Files), QStringList());

        // A folder that cannot be written: no file, and the clerk is told.
        m.Limpiar();
        ruta = c.Ruta(QStringLiteral("no/existe/x.pdf"));
        imprimir->trigger();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("no se escribió ningún archivo")), qPrintable(m.mensajes[0]));
        delete control;
    }

    void pdf() {
        Carpeta c;
        ControlReporte control;
        control.ReportFileName = c.Plantilla(QStringLiteral("listado.rpt"), kListado);
        control.WindowTitle = QStringLiteral("Listado");
        control.Formulas = {{QStringLiteral("FormulaNombreUsuario"), QStringLiteral("ANA")}};
        const QString salida = c.Ruta(QStringLiteral("listado.pdf"));
        const ResultadoReporte r = control.GuardoPdf(salida);
        QVERIFY2(r.Bien(), qPrintable(r.descripcion));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), salida, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* s : {"LISTADO DE PRUEBA", "Impreso por ANA", "ÁVILA", "O'HARA", "PEÑA", "1.234,50", "1.259,75", "Página 1 de 1"})
            QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
        QCOMPARE(QpdfObjeta(salida), QString());
        QCOMPARE(Productor(salida), QStringLiteral("Halvenda"));
        QCOMPARE(control.GuardoPdf(c.Ruta(QStringLiteral("no/existe/x.pdf"))).numero, 20532);
    }
};

QTEST_MAIN(PruebaMotorReportes)
#include "test_motorreportes.moc"
