/*
 * Runs a report template against its SQLite source and delivers the result as a preview window, a
 * print job or a PDF file. Action and GuardoPdf both go through Preparo. Preparo loads the
 * template and the company header beside it, merges formula values, and opens the database named
 * by the template's base. It then checks the template's fields against the source's columns, turns
 * the selection formula into a bound WHERE clause, reads the sorted rows and composes pages into a
 * TrabajoReporte. A good job is kept in trabajo_ for MuestroVista and Imprimo. While a sink is
 * set, Action records each run there and neither shows nor prints anything.
 */
#include "platform/MotorReportes.h"

#include "platform/ConsultaSQLite.h"
#include "platform/FormulaSeleccion.h"
#include "platform/Reloj.h"
#include "platform/VistaPreviaReporte.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <exception>

namespace {

// Set by FijarSumideroReportes. While it is non-null, Action hands it every run, including failed
// ones, and returns without showing or printing.
SumideroReportes* g_sumidero = nullptr;

// Without the program's connections: the file opened read-only, never created.
QSqlDatabase AbroSoloLectura(const QString& ruta) {
    // One named connection per file path, so repeated runs on the same file reuse an open
    // connection instead of adding another.
    const QString nombre = QStringLiteral("halvenda-reporte:") + ruta;
    if (QSqlDatabase::contains(nombre)) {
        QSqlDatabase db = QSqlDatabase::database(nombre);
        if (db.isOpen()) return db;
    }
    // Checked before opening, so a missing file fails with its path in the message.
    if (!QFileInfo(ruta).isFile())
        throw std::runtime_error(QStringLiteral("No se encuentra el archivo de base de datos \"%1\".").arg(ruta).toStdString());
    // A connection of that name that exists but is closed is reused without opening it yet;
    // otherwise a new QSQLITE connection is registered under the name.
    QSqlDatabase db = QSqlDatabase::contains(nombre) ? QSqlDatabase::database(nombre, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    // The busy timeout lets a read wait up to 5000 ms while another connection holds a write lock.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setDatabaseName(ruta);
    // Preparo turns this exception, like the one above, into kErrorDatos.
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}

ResultadoReporte Falla(int número, const QString& descripción) { return {número, descripción}; }

// The ORDER BY of a run: the groups' fields, then the template's own order.
// A text column sorts in the program's Spanish order (the collation that
// every connection of the program registers as NOCASE: accents do not
// separate letters, Ñ after N, case ignored) and then by its exact text, so
// two texts that differ in case alone never interleave and split a group.
// Columns declared as numbers keep their plain order. `tipos` holds the
// declared type of each column, by its name in lower case.
QString OrdenReporte(const PlantillaReporte& p, const QHash<QString, QString>& tipos) {
    // Field names are lowercased because the keys of `tipos` are lowercase. A field missing from
    // `tipos` gets an empty type and so counts as text.
    auto esTexto = [&tipos](const QString& campo) {
        const QString t = tipos.value(campo.toLower()).toUpper();
        // SQLite's affinity rules: a column without a type (a view's
        // expression) may hold text.
        return t.isEmpty() || t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
               t.contains(QLatin1String("TEXT"));
    };
    QStringList campos;
    for (const GrupoReporte& g : p.grupos) campos << g.campo;
    campos += p.orden;
    QStringList orden;
    for (const QString& c : campos) {
        const QString id = IdentificadorSQL(c);
        // Example: group field Cliente of type TEXT and order field Peso of type REAL give " ORDER
        // BY Cliente COLLATE NOCASE, Cliente, Peso", each name quoted by IdentificadorSQL.
        if (esTexto(c)) orden << id + QStringLiteral(" COLLATE NOCASE") << id;
        else orden << id;
    }
    // With no groups and no order this returns an empty string, and the SELECT is left unsorted.
    return orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
}

QPageLayout Diseño(const PlantillaReporte& p) {
    // Zero margins in millimetres, so page coordinates start at the paper's edge. The printer and
    // the PDF writer share this layout.
    return QPageLayout(p.tamaño, p.orientación, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

// Maps a template's base name to a file name in the template's folder. An unknown name yields an
// empty name, so Preparo's path names the folder itself rather than a file.
QString ArchivoBaseReporte(const QString& base) {
    if (base == QLatin1String("principal")) return QStringLiteral("Base de Datos.dba");
    if (base == QStringLiteral("módulo")) return QStringLiteral("dbMorlavia.dba");
    if (base == QStringLiteral("auditoría")) return QStringLiteral("dbMorlaviaAudit.dba");
    if (base == QLatin1String("temporal")) return QStringLiteral("Temporal.dba");
    return {};
}

// The header file is optional: a missing file yields an empty map. A file that cannot be read, bad
// JSON, a non-object, a key outside MarcasEmpresa or a non-string value throws ErrorPlantilla with
// kPlantillaInválida.
QHash<QString, QString> LeoEncabezadoEmpresa(const QString& carpeta) {
    const QString ruta = carpeta + QLatin1Char('/') + kArchivoEmpresa;
    QFile f(ruta);
    QHash<QString, QString> r;
    if (!f.exists()) return r;
    auto inválido = [&ruta](const QString& qué) {
        return ErrorPlantilla(FallaReporte::kPlantillaInválida, QStringLiteral("El encabezado \"%1\" no es válido: %2").arg(ruta, qué));
    };
    if (!f.open(QIODevice::ReadOnly)) throw inválido(f.errorString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError) throw inválido(error.errorString());
    if (!doc.isObject()) throw inválido(QStringLiteral("debe ser un objeto JSON"));
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!MarcasEmpresa().contains(it.key()))
            throw inválido(QStringLiteral("clave desconocida \"%1\" (se esperan %2)").arg(it.key(), MarcasEmpresa().join(QStringLiteral(", "))));
        if (!it.value().isString()) throw inválido(QStringLiteral("\"%1\" debe ser un texto").arg(it.key()));
        r.insert(it.key(), it.value().toString());
    }
    return r;
}

SumideroReportes* FijarSumideroReportes(SumideroReportes* sumidero) {
    SumideroReportes* anterior = g_sumidero;
    g_sumidero = sumidero;
    return anterior;
}

ControlReporte::ControlReporte(QObject* dueño) : QObject(dueño) {}

ControlReporte::~ControlReporte() {
    // The preview window lives as long as its control.
    delete vista_.data();
}

// `trabajo` is replaced with a new job even when preparation fails, so callers must check the
// result before using it. Every failure comes back as a ResultadoReporte with a FallaReporte
// number rather than as an exception.
ResultadoReporte ControlReporte::Preparo(std::shared_ptr<TrabajoReporte>& trabajo) const {
    trabajo = std::make_shared<TrabajoReporte>();
    trabajo->título = WindowTitle;
    try {
        trabajo->plantilla = CargoPlantilla(ReportFileName);
    } catch (const ErrorPlantilla& e) {
        return Falla(e.Número(), e.Descripción());
    }
    const PlantillaReporte& p = trabajo->plantilla;
    try {
        trabajo->datos.empresa = LeoEncabezadoEmpresa(QFileInfo(ReportFileName).absolutePath());
    } catch (const ErrorPlantilla& e) {
        return Falla(e.Número(), e.Descripción());
    }

    // Formula values: only names the template declares.
    for (int i = 0; i < p.fórmulas.size(); ++i) trabajo->datos.fórmulas.insert(p.fórmulas[i], p.valoresFórmulas[i]);
    // The caller's values override the template's defaults by trimmed name. Blank names are
    // skipped, and an undeclared name fails the whole run.
    for (const auto& [nombre, valor] : Fórmulas) {
        if (nombre.trimmed().isEmpty()) continue;
        if (!p.fórmulas.contains(nombre.trimmed()))
            return Falla(FallaReporte::kFórmulaDesconocida,
                         QStringLiteral("La plantilla no tiene la fórmula \"%1\".").arg(nombre.trimmed()));
        trabajo->datos.fórmulas.insert(nombre.trimmed(), valor);
    }

    const QString ruta = QFileInfo(ReportFileName).absolutePath() + QLatin1Char('/') + ArchivoBaseReporte(p.base);
    QSqlDatabase db;
    try {
        // Uses the program's own opener when one is registered; otherwise a separate read-only
        // connection.
        db = HayAbridorBase() ? AbroBase(ruta) : AbroSoloLectura(ruta);
    } catch (const std::exception& e) {
        return Falla(FallaReporte::kErrorDatos, QString::fromUtf8(e.what()));
    }

    // The source's columns (a table or a view).
    QStringList columnas;
    QHash<QString, QString> tipos;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        q.addBindValue(p.tabla);
        if (!q.exec()) return Falla(FallaReporte::kErrorDatos, q.lastError().text());
        while (q.next()) {
            columnas << q.value(0).toString();
            // Types are keyed by lowercase name so that OrdenReporte can look them up whatever the
            // case.
            tipos.insert(q.value(0).toString().toLower(), q.value(1).toString());
        }
    }
    if (columnas.isEmpty())
        return Falla(FallaReporte::kErrorDatos, QStringLiteral("No existe la tabla \"%1\" en \"%2\".").arg(p.tabla, ruta));
    for (const QString& campo : p.Campos()) {
        bool está = false;
        // Names compare case-insensitively, as SQLite resolves identifiers.
        for (const QString& c : columnas) está = está || c.compare(campo, Qt::CaseInsensitive) == 0;
        if (!está)
            return Falla(FallaReporte::kPlantillaInválida,
                         QStringLiteral("La plantilla \"%1\" nombra el campo \"%2\", que la tabla \"%3\" no tiene.")
                             .arg(ReportFileName, campo, p.tabla));
    }

    CondiciónSQL condición;
    try {
        // The formula becomes a WHERE fragment with ? marks, and its values go in
        // condición.valores, bound below in order.
        condición = TraduzcoFórmula(SelectionFormula, p.tabla, columnas, ParámetrosSelección);
    } catch (const ErrorFórmula& e) {
        return Falla(FallaReporte::kErrorFórmula, e.Descripción());
    }

    // Every name below was checked against the source's own columns.
    QString sql = QStringLiteral("SELECT * FROM ") + IdentificadorSQL(p.tabla);
    // An empty condition reads every row of the source.
    if (!condición.sql.isEmpty()) sql += QStringLiteral(" WHERE ") + condición.sql;
    sql += OrdenReporte(p, tipos);

    {
        QSqlQuery q(db);
        // Forward-only, because each row is read once into the job.
        q.setForwardOnly(true);
        if (!q.prepare(sql)) return Falla(FallaReporte::kErrorDatos, q.lastError().text());
        for (const QVariant& v : condición.valores) q.addBindValue(v);
        if (!q.exec()) return Falla(FallaReporte::kErrorDatos, q.lastError().text());
        while (q.next()) trabajo->datos.filas.push_back(q.record());
        // A step error inside next() ends the loop just like the last row. Checking here keeps
        // partial data from passing as a complete run.
        if (q.lastError().isValid()) return Falla(FallaReporte::kErrorDatos, q.lastError().text());
        q.finish();
    }
    // The moment is taken after the rows are read, in whole seconds through Ahora.
    trabajo->datos.momento = Ahora();
    trabajo->páginas = CompongoReporte(p, trabajo->datos);
    return {};
}

// The run is described before anything is prepared, so a sink also sees invalid and failed runs
// along with their result.
ResultadoReporte ControlReporte::Action(int acción) {
    CorridaReporte corrida;
    corrida.plantilla = ReportFileName;
    corrida.archivo = QFileInfo(ReportFileName).fileName();
    corrida.título = WindowTitle;
    corrida.fórmula = SelectionFormula;
    corrida.parámetros = ParámetrosSelección;
    corrida.fórmulas = Fórmulas;
    corrida.acción = acción;
    corrida.copias = CopiesToPrinter;
    corrida.controlesVentana = WindowControls;
    corrida.estadoVentana = WindowState;

    ResultadoReporte r;
    std::shared_ptr<TrabajoReporte> trabajo;
    // Only print and preview are accepted; any other number fails before the database is touched.
    if (acción != kAcciónImprimir && acción != kAcciónVistaPrevia)
        r = Falla(FallaReporte::kAcciónInválida, QStringLiteral("Acción de reporte desconocida: %1.").arg(acción));
    else
        r = Preparo(trabajo);
    if (r.Bien()) {
        // trabajo_ changes only on success, so a failed run leaves the previous job in place.
        trabajo_ = trabajo;
        corrida.filas = static_cast<int>(trabajo->datos.filas.size());
        corrida.registros = trabajo->datos.filas;
        corrida.textos = TextosDe(trabajo->páginas);
    }
    if (g_sumidero) {
        // Antes may still refuse a good preparation. The final result is recorded and returned
        // either way.
        if (r.Bien()) r = g_sumidero->Antes(corrida);
        corrida.resultado = r;
        g_sumidero->Registrar(corrida);
        return r;
    }
    if (!r.Bien()) return r;
    if (acción == kAcciónVistaPrevia) {
        MuestroVista();
        return {};
    }
    return Imprimo();
}

void ControlReporte::MuestroVista() {
    // A new run of the same control replaces its window.
    delete vista_.data();
    // The preview is parented to the control's owner when that owner is a widget; otherwise it is
    // top-level.
    QWidget* dueño = qobject_cast<QWidget*>(parent());
    auto* v = new VistaPreviaReporte(trabajo_, WindowControls, dueño);
    vista_ = v;
    // WindowState 2 opens maximized; any other value shows the window at its normal size.
    if (WindowState == 2) v->showMaximized();
    else v->show();
    v->raise();
    v->activateWindow();
}

ResultadoReporte ControlReporte::Imprimo() {
    // Prints to the default printer with no dialog.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return Falla(FallaReporte::kSinImpresora, QStringLiteral("No hay una impresora predeterminada."));
    QPrinter impresora(info, QPrinter::HighResolution);
    impresora.setFullPage(true);
    impresora.setPageLayout(Diseño(trabajo_->plantilla));
    // A copy count of zero or less prints once.
    impresora.setCopyCount(std::max(1, CopiesToPrinter));
    impresora.setDocName(WindowTitle);
    QString error;
    if (!PintoReporte(impresora, trabajo_->páginas, &error))
        return Falla(FallaReporte::kErrorSalida, QStringLiteral("No se pudo imprimir en \"%1\". %2").arg(info.printerName(), error));
    return {};
}

// Prepares its own job and writes it to a file, without checking an action and without consulting
// the sink. trabajo_ takes the job before the write, so it changes even when writing fails.
ResultadoReporte ControlReporte::GuardoPdf(const QString& ruta) {
    std::shared_ptr<TrabajoReporte> trabajo;
    ResultadoReporte r = Preparo(trabajo);
    if (!r.Bien()) return r;
    trabajo_ = trabajo;
    QPdfWriter pdf(ruta);
    // Resolution in dots per inch.
    pdf.setResolution(600);
    pdf.setPageLayout(Diseño(trabajo->plantilla));
    pdf.setTitle(WindowTitle);
    pdf.setCreator(QStringLiteral("Halvenda"));
    QString error;
    if (!PintoReporte(pdf, trabajo->páginas, &error))
        return Falla(FallaReporte::kErrorSalida, QStringLiteral("No se pudo escribir \"%1\". %2").arg(ruta, error));
    return {};
}
