#include "platform/reportes/MotorReportes.h"

#include "platform/numeros/Memoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/reportes/FormulaSeleccion.h"
#include "platform/reportes/PdfReporte.h"
#include "platform/serie/Reloj.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <array>
#include <bit>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace {

SumideroReportes* g_sumidero = nullptr;
VentanasReporte* g_ventanas = nullptr;

// Without the program's connections: the file opened read-only, never created.
QSqlDatabase AbroSoloLectura(const QString& ruta) {
    const QString nombre = QStringLiteral("halvenda-reporte:") + ruta;
    if (QSqlDatabase::contains(nombre)) {
        QSqlDatabase db = QSqlDatabase::database(nombre);
        if (db.isOpen()) return db;
    }
    if (!QFileInfo(ruta).isFile())
        throw std::runtime_error(QStringLiteral("No se encuentra el archivo de base de datos \"%1\".").arg(ruta).toStdString());
    QSqlDatabase db = QSqlDatabase::contains(nombre) ? QSqlDatabase::database(nombre, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setDatabaseName(ruta);
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}

ResultadoReporte Falla(int numero, const QString& descripcion) { return {numero, descripcion}; }

// The texts of a column the run compares row by row (a group's or the
// order's field, a column whose rows grow with their text), so a name or a
// date that repeats down thousands of rows is converted, compared, ranked
// and measured once: each text read becomes the number of its value among
// the column's values. The other columns keep each text's bytes, made a
// text only on the pages shown.
class TextosColumna {
public:
    void Fijo(FilasReporte& filas, int columna, const unsigned char* t, int bytes) {
        const QByteArrayView vista(reinterpret_cast<const char*>(t), bytes);
        // Sorted rows repeat a column's text row after row: the last one first.
        if (ultimo_ >= 0 && ultima_ == vista) return filas.FijoValor(columna, ultimo_);
        filas.FijoValor(columna, Numero(filas, columna, vista));
    }

private:
    int Numero(FilasReporte& filas, int columna, QByteArrayView vista) {
        auto it = textos_.constFind(vista);
        if (it != textos_.constEnd()) {
            ultima_ = it.key();
            ultimo_ = *it;
            return ultimo_;
        }
        const int numero = filas.NuevoValor(columna, QString::fromUtf8(vista));
        if (textos_.size() < 20000) {
            ultima_ = Guardo(vista);
            ultimo_ = numero;
            textos_.insert(ultima_, numero);
        }
        return numero;
    }

    // A copy of a text's bytes that stays where it is: the texts one after
    // another in chunks of memory, not one block each.
    QByteArrayView Guardo(QByteArrayView vista) {
        const size_t largo = static_cast<size_t>(vista.size());
        if (trozos_.empty() || usado_ + largo > tamano_) {
            tamano_ = std::max(largo, std::min<size_t>(trozos_.empty() ? 4096 : tamano_ * 2, 1 << 20));
            trozos_.push_back(std::make_unique_for_overwrite<char[]>(tamano_));
            usado_ = 0;
        }
        char* destino = trozos_.back().get() + usado_;
        if (largo > 0) std::memcpy(destino, vista.data(), largo);
        usado_ += largo;
        return QByteArrayView(destino, vista.size());
    }

    std::vector<std::unique_ptr<char[]>> trozos_;
    size_t tamano_ = 0;  // of the last chunk
    size_t usado_ = 0;   // of the last chunk
    // Each text held (its bytes in the chunks) with its number.
    QHash<QByteArrayView, int> textos_;
    QByteArrayView ultima_;
    int ultimo_ = -1;
};

// Tells the reading's progress while SQLite works before its first row (a
// sort, a saved query's joins), every kMilisegundosLatido.
struct AvanceSQL {
    const AvanceReporte& avance;
    QElapsedTimer reloj;
};
int AvanceLectura(void* datos) {
    auto* a = static_cast<AvanceSQL*>(datos);
    if (a->reloj.elapsed() >= kMilisegundosLatido) {
        a->reloj.restart();
        a->avance(FaseReporte::Lectura, 0, 0);
    }
    return 0;
}

// Reads the rows of a statement into `filas`, every column of the result,
// the texts of the columns named in `comparadas` each held once.
class LectorFilas {
public:
    LectorFilas(FilasReporte& filas, const QStringList& comparadas, const AvanceReporte& avance)
        : filas_(filas), comparadas_(comparadas), avance_(avance) {}

    // Reads the rows of `sql` with `valores` bound, in one statement: one
    // read transaction when the connection has none open.
    // Throws std::runtime_error with SQLite's message.
    void Leo(QSqlDatabase& db, const QString& sql, const QVariantList& valores);

private:
    FilasReporte& filas_;
    const QStringList comparadas_;
    const AvanceReporte& avance_;
    bool empezada_ = false;
    int n_ = 0;
    std::vector<TextosColumna> textos_;
    // The other text columns are held by value too while their texts repeat
    // (a date, a seller down a year's rows: four bytes a row instead of the
    // text's bytes); once the rows read show that a column's texts hardly
    // repeat (document numbers), checked every kMuestra rows, its later
    // texts keep their bytes.
    std::vector<bool> comparada_, porValor_;
};

void LectorFilas::Leo(QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
    sqlite3* h = ManejadorSQLite(db);
    if (!h) throw std::runtime_error("El controlador de base de datos no es SQLite.");
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(h, u.constData(), static_cast<int>(u.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(h));
    struct Fin {
        sqlite3* h;
        sqlite3_stmt* st;
        ~Fin() {
            sqlite3_progress_handler(h, 0, nullptr, nullptr);
            sqlite3_finalize(st);
        }
    } fin{h, st};
    for (int i = 0; i < valores.size(); ++i) LigoValor(st, i + 1, valores[i]);
    const int n = sqlite3_column_count(st);
    if (!empezada_) {
        empezada_ = true;
        n_ = n;
        QStringList nombres;
        for (int c = 0; c < n; ++c) nombres << QString::fromUtf8(sqlite3_column_name(st, c));
        filas_.FijoColumnas(nombres);
        textos_.resize(static_cast<size_t>(n));
        comparada_.assign(static_cast<size_t>(n), false);
        porValor_.assign(static_cast<size_t>(n), true);
        for (int c = 0; c < n; ++c) comparada_[static_cast<size_t>(c)] = comparadas_.contains(nombres[c], Qt::CaseInsensitive);
    } else if (n != n_) {
        throw std::runtime_error("Las partes de la lectura no tienen las mismas columnas.");
    }
    AvanceSQL avanceSQL{avance_, {}};
    avanceSQL.reloj.start();
    if (avance_) sqlite3_progress_handler(h, 10000, AvanceLectura, &avanceSQL);
    constexpr int kMuestra = 1024;
    FilasReporte& filas = filas_;
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW) {
        if (filas.size() > 0 && filas.size() % kMuestra == 0)
            for (int c = 0; c < n; ++c)
                if (!comparada_[static_cast<size_t>(c)] && filas.Valores(c) > filas.size() / 8) porValor_[static_cast<size_t>(c)] = false;
        filas.NuevaFila();
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER: filas.FijoEntero(c, sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: filas.FijoReal(c, sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT:
                if (porValor_[static_cast<size_t>(c)])
                    textos_[static_cast<size_t>(c)].Fijo(filas, c, sqlite3_column_text(st, c), sqlite3_column_bytes(st, c));
                else
                    filas.FijoBytes(c, QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)));
                break;
            default: filas.FijoValor(c, filas.NuevoValor(c, ValorColumna(st, c))); break;
            }
        }
        if (avance_ && filas.size() % 5000 == 0) avance_(FaseReporte::Lectura, filas.size(), 0);
    }
    if (r != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h));
}

void LeoFilas(QSqlDatabase& db, const QString& sql, const QVariantList& valores, const QStringList& comparadas,
              FilasReporte& filas, const AvanceReporte& avance) {
    LectorFilas(filas, comparadas, avance).Leo(db, sql, valores);
}

// Reads a source whose rows are the run's only while `comprobacion`'s check
// holds (ComprobacionLectura): each try one read transaction, the check
// first, then every row. Returns false when the check refused every try
// (the rows are then empty).
bool LeoComprobado(QSqlDatabase& db, const QString& sql, const QVariantList& valores, const QStringList& comparadas,
                   const ComprobacionLectura& comprobacion, FilasReporte& filas, const AvanceReporte& avance) {
    const int intentos = std::max(1, comprobacion.intentos);
    for (int intento = 1;; ++intento) {
        filas = FilasReporte();
        // Each try starts with the bar told, outside its read.
        if (avance && intento > 1) avance(FaseReporte::Lectura, 0, 0);
        bool bien = false;
        {
            TramoLectura lectura(db);
            bien = comprobacion.alEmpezar(db);
            if (bien) LeoFilas(db, sql, valores, comparadas, filas, avance);
            lectura.Termino();
        }
        if (bien) return true;
        if (intento >= intentos) return false;
        if (comprobacion.antesDeRepetir) comprobacion.antesDeRepetir();
    }
}

// The sort fields of a run: the groups' fields, then the template's own
// order. A text column sorts in the program's Spanish order (the collation
// that every connection of the program registers as NOCASE: accents do not
// separate letters, Ñ after N, case ignored) and then by its exact text, so
// two texts that differ in case alone never interleave and split a group.
// Columns declared as numbers keep their plain order. `tipos` holds the
// declared type of each column, by its name in lower case.
struct CampoOrden {
    QString campo;
    bool texto = false;
};
std::vector<CampoOrden> CamposOrden(const PlantillaReporte& p, const QHash<QString, QString>& tipos) {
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
    std::vector<CampoOrden> r;
    for (const QString& c : campos) r.push_back({c, esTexto(c)});
    return r;
}

// The same order as an ORDER BY, for a reading that cannot be ordered in memory.
QString OrdenReporte(const std::vector<CampoOrden>& campos) {
    QStringList orden;
    for (const CampoOrden& c : campos) {
        const QString id = IdentificadorSQL(c.campo);
        if (c.texto) orden << id + QStringLiteral(" COLLATE NOCASE") << id;
        else orden << id;
    }
    return orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
}

// A value's place in SQLite's order of kinds: Null, numbers, texts, blobs.
int Clase(const QVariant& v) {
    if (v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double: return 1;
    case QMetaType::QString: return 2;
    default: return 3;
    }
}

// Orders the rows read as the ORDER BY of the same fields would: Null
// first, then numbers by value, then texts, rows equal on every field in the
// order they were read. Sorting a year's rows in SQL compares texts through
// the collation at every step; here SQLite ranks each distinct text once,
// with the connection's own collation, and the rows are sorted by the ranks.
// Returns false, the rows untouched, when a field is not among the columns
// read or holds a blob (the reading is then ordered by SQL).
bool OrdenoFilas(sqlite3* h, FilasReporte& filas, const std::vector<CampoOrden>& campos, const AvanceReporte& avance) {
    if (campos.empty() || filas.size() < 2) return true;
    const int n = filas.size();
    // The window keeps painting while a year's rows are ranked.
    QElapsedTimer reloj;
    reloj.start();
    auto latido = [&] {
        if (avance && reloj.elapsed() >= kMilisegundosLatido) {
            reloj.restart();
            avance(FaseReporte::Lectura, n, 0);
        }
    };
    // Each field's key of every row, worked out once: its kind, and a number
    // or the rank of a text; the sort then compares plain values. A key is
    // its kind in one byte and its value in eight (an integer, a text's
    // rank or a real's bits), in two arrays of a year's rows.
    enum Tipo : quint8 { kNulo, kEntero, kReal, kTexto, kOtro };
    // Null first, then numbers, then texts, as SQL orders kinds.
    static constexpr std::array<int, 5> kRango = {0, 1, 1, 2, 3};
    struct Clave {
        Tipo tipo = kNulo;
        qint64 v = 0;
    };
    std::vector<std::vector<Tipo>> tipos(campos.size());
    std::vector<std::vector<qint64>> valores(campos.size());
    for (size_t f = 0; f < campos.size(); ++f) {
        const int c = filas.Columna(campos[f].campo);
        if (c < 0) return false;
        std::vector<Tipo>& tipo = tipos[f];
        std::vector<qint64>& valor = valores[f];
        tipo.assign(static_cast<size_t>(n), kNulo);
        valor.assign(static_cast<size_t>(n), 0);
        // The column's values first (each distinct text of the reading is
        // one of them): their kind, and a text's place among the distinct texts.
        const int cuantos = filas.Valores(c);
        std::vector<Clave> deValor(static_cast<size_t>(cuantos));
        QHash<QString, int> distintos;
        QJsonArray textos;
        for (int v = 0; v < cuantos; ++v) {
            const QVariant& guardado = filas.ValorGuardado(c, v);
            Clave& k = deValor[static_cast<size_t>(v)];
            switch (Clase(guardado)) {
            case 0: break;
            case 1:
                if (guardado.typeId() == QMetaType::LongLong) k = {kEntero, guardado.toLongLong()};
                else k = {kReal, std::bit_cast<qint64>(guardado.toDouble())};
                break;
            case 2: {
                const QString* t = static_cast<const QString*>(guardado.constData());
                auto it = distintos.constFind(*t);
                if (it == distintos.constEnd()) {
                    it = distintos.insert(*t, static_cast<int>(textos.size()));
                    textos.append(*t);
                }
                k = {kTexto, *it};
                break;
            }
            default: k.tipo = kOtro; break;
            }
        }
        for (int r = 0; r < n; ++r) {
            if (r % 16384 == 0) latido();
            const size_t i = static_cast<size_t>(r);
            switch (filas.ClaseDe(r, c)) {
            case FilasReporte::Clase::Nulo: break;
            case FilasReporte::Clase::Entero:
                tipo[i] = kEntero;
                valor[i] = filas.Entero(r, c);
                break;
            case FilasReporte::Clase::Real:
                tipo[i] = kReal;
                valor[i] = std::bit_cast<qint64>(filas.Real(r, c));
                break;
            case FilasReporte::Clase::Valor: {
                const Clave& k = deValor[static_cast<size_t>(filas.NumeroValor(r, c))];
                if (k.tipo == kOtro) return false;
                tipo[i] = k.tipo;
                valor[i] = k.v;
                break;
            }
            case FilasReporte::Clase::Bytes:
            case FilasReporte::Clase::Cifras: {
                const QString t = filas.Valor(r, c).toString();
                auto it = distintos.constFind(t);
                if (it == distintos.constEnd()) {
                    it = distintos.insert(t, static_cast<int>(textos.size()));
                    textos.append(t);
                }
                tipo[i] = kTexto;
                valor[i] = *it;
                break;
            }
            }
        }
        if (textos.isEmpty()) continue;
        // The distinct texts in the order SQL would give them.
        const QByteArray sql = campos[f].texto ? QByteArrayLiteral("SELECT key FROM json_each(?) ORDER BY value COLLATE NOCASE, value")
                                               : QByteArrayLiteral("SELECT key FROM json_each(?) ORDER BY value");
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) return false;
        const QByteArray json = QJsonDocument(textos).toJson(QJsonDocument::Compact);
        sqlite3_bind_text(st, 1, json.constData(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
        std::vector<int> lugar(static_cast<size_t>(textos.size()), 0);
        int i = 0, paso;
        while ((paso = sqlite3_step(st)) == SQLITE_ROW) {
            const qlonglong k = sqlite3_column_int64(st, 0);
            if (k >= 0 && k < static_cast<qlonglong>(lugar.size())) lugar[static_cast<size_t>(k)] = i++;
        }
        sqlite3_finalize(st);
        if (paso != SQLITE_DONE || i != static_cast<int>(lugar.size())) return false;
        for (size_t r = 0; r < valor.size(); ++r)
            if (tipo[r] == kTexto) valor[r] = lugar[static_cast<size_t>(valor[r])];
    }
    latido();
    // A field whose rows are all of one kind and compare as integers (a
    // text's rank, an integer) sorts by its values alone.
    for (size_t f = 0; f < campos.size(); ++f) {
        const std::vector<Tipo>& tipo = tipos[f];
        const Tipo primero = tipo.front();
        if (primero != kReal && std::all_of(tipo.begin(), tipo.end(), [primero](Tipo t) { return t == primero; })) tipos[f] = {};
    }
    std::vector<int> orden(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) orden[static_cast<size_t>(r)] = r;
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const size_t x = static_cast<size_t>(a), y = static_cast<size_t>(b);
        for (size_t f = 0; f < campos.size(); ++f) {
            const std::vector<qint64>& valor = valores[f];
            const std::vector<Tipo>& tipo = tipos[f];
            if (tipo.empty()) {
                if (valor[x] != valor[y]) return valor[x] < valor[y];
                continue;
            }
            const Tipo tx = tipo[x], ty = tipo[y];
            if (kRango[tx] != kRango[ty]) return kRango[tx] < kRango[ty];
            if (tx == kTexto || (tx == kEntero && ty == kEntero)) {
                if (valor[x] != valor[y]) return valor[x] < valor[y];
            } else if (kRango[tx] == 1) {
                // An integer against a real, or two reals, compare as reals.
                const double dx = tx == kEntero ? static_cast<double>(valor[x]) : std::bit_cast<double>(valor[x]);
                const double dy = ty == kEntero ? static_cast<double>(valor[y]) : std::bit_cast<double>(valor[y]);
                if (dx < dy) return true;
                if (dy < dx) return false;
            }
        }
        return false;
    });
    filas.Reordeno(std::move(orden));
    return true;
}

// The free heap of every arena back to the system: glibc gives back on its
// own only the free memory at the top of its main heap, and a block that
// lives on above the freed rows (a cache a PDF filled) keeps them. The pages
// SQLite kept of the files the run read go first, and the texts measured
// move out of the rows' memory.
void DevuelvoMemoriaLibre() {
    SueltoCachesConexiones();
    ReubicoMedidasTextos();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

QPageLayout DisenoReporte(const PlantillaReporte& p) {
    return QPageLayout(p.tamano, p.orientacion, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

VentanasReporte* FijarVentanasReporte(VentanasReporte* ventanas) {
    VentanasReporte* anteriores = g_ventanas;
    g_ventanas = ventanas;
    return anteriores;
}

QString ArchivoBaseReporte(const QString& base) {
    if (base == QLatin1String("principal")) return QStringLiteral("Base de Datos.dba");
    if (base == QStringLiteral("módulo")) return QStringLiteral("dbMorlavia.dba");
    if (base == QStringLiteral("auditoría")) return QStringLiteral("dbMorlaviaAudit.dba");
    if (base == QLatin1String("temporal")) return QStringLiteral("Temporal.dba");
    return {};
}

QHash<QString, QString> LeoEncabezadoEmpresa(const QString& carpeta) {
    const QString ruta = carpeta + QLatin1Char('/') + kArchivoEmpresa;
    QFile f(ruta);
    QHash<QString, QString> r;
    if (!f.exists()) return r;
    auto invalido = [&ruta](const QString& que) {
        return ErrorPlantilla(FallaReporte::kPlantillaInvalida, QStringLiteral("El encabezado \"%1\" no es válido: %2").arg(ruta, que));
    };
    if (!f.open(QIODevice::ReadOnly)) throw invalido(f.errorString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError) throw invalido(error.errorString());
    if (!doc.isObject()) throw invalido(QStringLiteral("debe ser un objeto JSON"));
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!MarcasEmpresa().contains(it.key()))
            throw invalido(QStringLiteral("clave desconocida \"%1\" (se esperan %2)").arg(it.key(), MarcasEmpresa().join(QStringLiteral(", "))));
        if (!it.value().isString()) throw invalido(QStringLiteral("\"%1\" debe ser un texto").arg(it.key()));
        r.insert(it.key(), it.value().toString());
    }
    return r;
}

SumideroReportes* FijarSumideroReportes(SumideroReportes* sumidero) {
    SumideroReportes* anterior = g_sumidero;
    g_sumidero = sumidero;
    return anterior;
}

ControlReporte::ControlReporte(QObject* dueno) : QObject(dueno) {}

ControlReporte::~ControlReporte() {
    // The preview window lives as long as its control.
    delete vista_.data();
    // The rows of its last run (a PDF's) go back to the system once freed.
    if (trabajo_ && QCoreApplication::instance()) QTimer::singleShot(0, QCoreApplication::instance(), [] { DevuelvoMemoriaLibre(); });
}

ResultadoReporte ControlReporte::Preparo(std::shared_ptr<TrabajoReporte>& trabajo) const {
    trabajo = std::make_shared<TrabajoReporte>();
    trabajo->titulo = WindowTitle;
    try {
        trabajo->plantilla = CargoPlantilla(ReportFileName);
    } catch (const ErrorPlantilla& e) {
        return Falla(e.Numero(), e.Descripcion());
    }
    const PlantillaReporte& p = trabajo->plantilla;
    try {
        trabajo->datos.empresa = LeoEncabezadoEmpresa(QFileInfo(ReportFileName).absolutePath());
    } catch (const ErrorPlantilla& e) {
        return Falla(e.Numero(), e.Descripcion());
    }

    // Formula values: only names the template declares.
    for (int i = 0; i < p.formulas.size(); ++i) trabajo->datos.formulas.insert(p.formulas[i], p.valoresFormulas[i]);
    for (const auto& [nombre, valor] : Formulas) {
        if (nombre.trimmed().isEmpty()) continue;
        if (!p.formulas.contains(nombre.trimmed()))
            return Falla(FallaReporte::kFormulaDesconocida,
                         QStringLiteral("La plantilla no tiene la fórmula \"%1\".").arg(nombre.trimmed()));
        trabajo->datos.formulas.insert(nombre.trimmed(), valor);
    }

    const QString ruta = QFileInfo(ReportFileName).absolutePath() + QLatin1Char('/') + ArchivoBaseReporte(p.base);
    QSqlDatabase db;
    try {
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
            tipos.insert(q.value(0).toString().toLower(), q.value(1).toString());
        }
    }
    if (columnas.isEmpty())
        return Falla(FallaReporte::kErrorDatos, QStringLiteral("No existe la tabla \"%1\" en \"%2\".").arg(p.tabla, ruta));
    for (const QString& campo : p.Campos()) {
        bool esta = false;
        for (const QString& c : columnas) esta = esta || c.compare(campo, Qt::CaseInsensitive) == 0;
        if (!esta)
            return Falla(FallaReporte::kPlantillaInvalida,
                         QStringLiteral("La plantilla \"%1\" nombra el campo \"%2\", que la tabla \"%3\" no tiene.")
                             .arg(ReportFileName, campo, p.tabla));
    }

    CondicionSQL condicion;
    try {
        condicion = TraduzcoFormula(SelectionFormula, p.tabla, columnas, ParametrosSeleccion);
    } catch (const ErrorFormula& e) {
        return Falla(FallaReporte::kErrorFormula, e.Descripcion());
    }

    // Every name below was checked against the source's own columns. A run
    // reads the fields its template shows; one a sink records reads them all.
    QStringList leidas;
    if (!g_sumidero)
        for (const QString& campo : p.Campos())
            for (const QString& c : columnas)
                if (c.compare(campo, Qt::CaseInsensitive) == 0 && !leidas.contains(c)) leidas << c;
    QStringList seleccion;
    for (const QString& c : leidas) seleccion << IdentificadorSQL(c);
    QString sql = QStringLiteral("SELECT ") + (seleccion.isEmpty() ? QStringLiteral("*") : seleccion.join(QStringLiteral(", "))) +
                  QStringLiteral(" FROM ") + IdentificadorSQL(p.tabla);
    if (!condicion.sql.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion.sql;
    const std::vector<CampoOrden> orden = CamposOrden(p, tipos);
    QStringList comparadas;
    for (const CampoOrden& c : orden) comparadas << c.campo;
    for (const ColumnaReporte& c : p.detalle.columnas)
        if (c.ajustar) comparadas << c.campo;

    if (Avance) Avance(FaseReporte::Lectura, 0, 0);
    try {
        if (Comprobacion.Hay()) {
            if (!LeoComprobado(db, sql, condicion.valores, comparadas, Comprobacion, trabajo->datos.filas, Avance))
                return Falla(FallaReporte::kLecturaRechazada, QStringLiteral("Las filas leídas no son las del reporte."));
        } else {
            LeoFilas(db, sql, condicion.valores, comparadas, trabajo->datos.filas, Avance);
        }
        if (!OrdenoFilas(ManejadorSQLite(db), trabajo->datos.filas, orden, Avance)) {
            trabajo->datos.filas = FilasReporte();
            // Ordered by SQL (a field holds a blob): a checked reading is
            // made again at once, in one read transaction with its check.
            std::optional<TramoLectura> una;
            if (Comprobacion.Hay()) {
                una.emplace(db);
                if (!Comprobacion.alEmpezar(db))
                    return Falla(FallaReporte::kLecturaRechazada, QStringLiteral("Las filas leídas no son las del reporte."));
            }
            LeoFilas(db, sql + OrdenReporte(orden), condicion.valores, comparadas, trabajo->datos.filas, Avance);
        }
    } catch (const std::exception& e) {
        trabajo->datos.filas = FilasReporte();
        return Falla(FallaReporte::kErrorDatos, QString::fromUtf8(e.what()));
    }
    if (LecturaTerminada && !LecturaTerminada()) {
        trabajo->datos.filas = FilasReporte();
        return Falla(FallaReporte::kLecturaRechazada, QStringLiteral("Las filas leídas no son las del reporte."));
    }
    trabajo->datos.momento = Ahora();
    trabajo->composicion = std::make_unique<ComposicionReporte>(p, trabajo->datos, Avance);
    return {};
}

ResultadoReporte ControlReporte::Action(int accion) {
    CorridaReporte corrida;
    corrida.plantilla = ReportFileName;
    corrida.archivo = QFileInfo(ReportFileName).fileName();
    corrida.titulo = WindowTitle;
    corrida.formula = SelectionFormula;
    corrida.parametros = ParametrosSeleccion;
    corrida.formulas = Formulas;
    corrida.accion = accion;
    corrida.copias = CopiesToPrinter;
    corrida.controlesVentana = WindowControls;
    corrida.estadoVentana = WindowState;

    ResultadoReporte r;
    std::shared_ptr<TrabajoReporte> trabajo;
    // A new preview replaces the control's window: the old one and its rows
    // go before the new rows are read, so a run's rows are held once.
    if (accion == kAccionVistaPrevia && !g_sumidero) {
        delete vista_.data();
        trabajo_.reset();
    }
    if (accion != kAccionImprimir && accion != kAccionVistaPrevia)
        r = Falla(FallaReporte::kAccionInvalida, QStringLiteral("Acción de reporte desconocida: %1.").arg(accion));
    else
        r = Preparo(trabajo);
    if (r.Bien()) {
        trabajo_ = trabajo;
        corrida.filas = static_cast<int>(trabajo->datos.filas.size());
        if (g_sumidero) {
            for (int i = 0; i < corrida.filas; ++i) corrida.registros << trabajo->datos.filas.Registro(i);
            corrida.textos = TextosDe(trabajo->TodasLasPaginas());
        }
    }
    if (g_sumidero) {
        if (r.Bien()) r = g_sumidero->Antes(corrida);
        corrida.resultado = r;
        g_sumidero->Registrar(corrida);
        return r;
    }
    if (!r.Bien()) return r;
    if (accion == kAccionVistaPrevia) return MuestroVista();
    return Imprimo();
}

ResultadoReporte ControlReporte::MuestroVista() {
    // A new run of the same control replaces its window.
    delete vista_.data();
    if (!g_ventanas) return Falla(FallaReporte::kErrorSalida, QStringLiteral("No hay pantalla para mostrar el reporte."));
    // The window lays out the first page when it is made.
    if (Avance) Avance(FaseReporte::Pintura, 0, 1);
    vista_ = g_ventanas->AbroVista(trabajo_, WindowControls, WindowState == 2, parent());
    // The rows are the preview's: when the clerk closes it they go, so a
    // session holds the rows of the previews it has open and no more. A
    // later PDF from this control reads them again.
    if (vista_)
        QObject::connect(vista_.data(), &QObject::destroyed, this, [this, corrida = trabajo_.get()] {
            if (trabajo_.get() != corrida) return;
            trabajo_.reset();
            DevuelvoMemoriaLibre();
        });
    if (Avance) Avance(FaseReporte::Pintura, 1, 1);
    return {};
}

ResultadoReporte ControlReporte::Imprimo() {
    if (!g_ventanas) return Falla(FallaReporte::kSinImpresora, TextoSinImpresora());
    return g_ventanas->ImprimoPredeterminada(*trabajo_, CopiesToPrinter, WindowTitle, Avance, parent());
}

QString TextoSinImpresora() {
    return QStringLiteral("No hay una impresora instalada en este equipo: el documento no se imprimió.");
}

QString TextoPdfEscrito(const QString& ruta) {
    return QStringLiteral("Listo. Se guardó el documento en el archivo \"%1\" con éxito.")
        .arg(QDir::toNativeSeparators(QFileInfo(ruta).absoluteFilePath()));
}

namespace {

// Without a progress callback, a window whose "Cancelar" stops the output
// between two pages (owned by `ventana`).
AvanceReporte AvanceConVentana(const TrabajoReporte& trabajo, AvanceReporte avance, QObject* dueno,
                               std::unique_ptr<QObject>& ventana) {
    if (avance || !g_ventanas) return avance;
    return g_ventanas->AvanceConVentana(trabajo, dueno, ventana);
}

// While a run writes pages (a PDF file or a printer), and when it ends. The
// writers take and free buffers of megabytes for every page, the PDF writer
// on threads of its own; at the end that memory is free but glibc keeps it
// for the rest of the session, tens of megabytes after a year's report that
// nothing later reuses: it goes back to the system. A print keeps the page
// buffers in the process while it writes; the thresholds it sets for that
// go back to the program's when it ends (FijarMemoriaPrograma).
class MemoriaSalida {
public:
    // `conservar`: the page buffers stay in the process while the run lasts
    // instead of going back to the system and being faulted in again for
    // the next page (Qt's writers, about a quarter of a long run's time).
    explicit MemoriaSalida(bool conservar) {
#ifdef __GLIBC__
        if (!conservar) return;
        mallopt(M_MMAP_THRESHOLD, kUmbralMapeoConservado);
        mallopt(M_TRIM_THRESHOLD, kUmbralRecorteConservado);
        conservado_ = true;
#else
        Q_UNUSED(conservar);
#endif
    }
    ~MemoriaSalida() {
#ifdef __GLIBC__
        if (conservado_) {
            mallopt(M_MMAP_THRESHOLD, kUmbralMapeo);
            mallopt(M_TRIM_THRESHOLD, kUmbralRecorte);
        }
#endif
        DevuelvoMemoriaLibre();
    }
    MemoriaSalida(const MemoriaSalida&) = delete;
    MemoriaSalida& operator=(const MemoriaSalida&) = delete;

private:
    static constexpr int kUmbralMapeoConservado = 32 * 1024 * 1024;
    static constexpr int kUmbralRecorteConservado = 64 * 1024 * 1024;
    bool conservado_ = false;
};

}  // namespace

ResultadoReporte EscriboReporte(const TrabajoReporte& trabajo, QPagedPaintDevice& dispositivo, const QString& falla,
                                AvanceReporte avance, QObject* dueno) {
    const MemoriaSalida memoria(true);
    std::unique_ptr<QObject> ventana;
    avance = AvanceConVentana(trabajo, std::move(avance), dueno, ventana);
    QString error;
    bool parado = false;
    if (!PintoReporte(dispositivo, trabajo.Paginas(), [&trabajo](int i) { return trabajo.Pagina(i); }, &error, avance, &parado))
        return Falla(FallaReporte::kErrorSalida, falla + QLatin1Char(' ') + error);
    return {};
}

ResultadoReporte EscriboPdf(const TrabajoReporte& trabajo, const QString& ruta, AvanceReporte avance, QObject* dueno) {
    const MemoriaSalida memoria(false);
    std::unique_ptr<QObject> ventana;
    avance = AvanceConVentana(trabajo, std::move(avance), dueno, ventana);
    QString error;
    bool parado = false;
    if (EscriboPdfReporte(ruta, DisenoReporte(trabajo.plantilla), trabajo.titulo, trabajo.Paginas(),
                          [&trabajo](int i) { return trabajo.Pagina(i); }, &error, avance, &parado))
        return {};
    if (parado)
        return Falla(FallaReporte::kCancelada,
                     QStringLiteral("Se canceló la impresión: no se escribió el archivo \"%1\".").arg(QDir::toNativeSeparators(ruta)));
    return Falla(FallaReporte::kErrorSalida, QStringLiteral("No se pudo escribir el archivo \"%1\" (%2): no se escribió ningún archivo.")
                                                 .arg(QDir::toNativeSeparators(ruta), error));
}

ResultadoReporte ControlReporte::GuardoPdf(const QString& ruta) {
    if (!trabajo_) {
        std::shared_ptr<TrabajoReporte> trabajo;
        ResultadoReporte r = Preparo(trabajo);
        if (!r.Bien()) return r;
        trabajo_ = trabajo;
    }
    return EscriboPdf(*trabajo_, ruta, Avance, parent());
}

QVector<PaginaReporte> TrabajoReporte::TodasLasPaginas() const {
    QVector<PaginaReporte> r;
    for (int i = 0; i < Paginas(); ++i) r << Pagina(i);
    return r;
}
