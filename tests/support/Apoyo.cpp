/*
 * Gives tests a fresh folder of plant files, a message service that records what the program shows
 * and answers its questions from a script, a fixed clock, and ways to act as another writer on the
 * same files: a trigger that aborts chosen writes, statements run on a second named connection,
 * and a sqlite3 shell process fed line by line. CarpetaPrueba comes first, since it closes open
 * connections, resets the session and points the paths at its own temporary folder.
 * MensajesGuionados and EsperaSinAviso put back the setting they replaced when destroyed;
 * RelojFijo clears the clock instead.
 */
#include "support/Apoyo.h"

#include "receivables/FichasLibro.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "platform/controles/Espera.h"
#include "platform/sqlite/EsperaGuardado.h"
#include "platform/serie/Reloj.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The four files of a new plant, made once per process for each revision and
// clock reading and copied for every later folder: most tests start from new
// files, and making them (the whole layout and every layout step) cost more
// than many a test's own work. The clock is part of the key because the new
// files hold today's date and the moment each layout step was applied.
struct BasesHechas {
    int revision = 0;
    // The clock reading as TextoMomento writes it; an entry is reused only when both this and the
    // revision match.
    QString momento;
    QString contrasena;
    // Holds the cached copies; the temporary folder lives as long as the entry stays in the static
    // list.
    std::unique_ptr<QTemporaryDir> dir;
};

// Returns the password of the new files. On a hit, the cached files are copied into carpeta, and
// any failed copy throws. On a miss, CrearBases builds the files in carpeta and they are copied
// into a new cache folder.
QString CreoBases(const QString& carpeta, int revision) {
    static std::vector<BasesHechas> hechas;
    const QString momento = TextoMomento(Ahora());
    const BD bases[] = {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal};
    for (const BasesHechas& h : hechas) {
        if (h.revision != revision || h.momento != momento) continue;
        for (BD bd : bases)
            if (!QFile::copy(h.dir->filePath(NombreArchivo(bd)), QDir(carpeta).filePath(NombreArchivo(bd))))
                throw std::runtime_error("could not copy the new files");
        return h.contrasena;
    }
    const QString contrasena = CrearBases(carpeta, revision).contrasena;
    BasesHechas h{revision, momento, contrasena, std::make_unique<QTemporaryDir>()};
    // If the cache folder or a copy fails, the entry is simply not kept; the files just built in
    // carpeta are still used.
    if (!h.dir->isValid()) return contrasena;
    for (BD bd : bases)
        if (!QFile::copy(QDir(carpeta).filePath(NombreArchivo(bd)), h.dir->filePath(NombreArchivo(bd)))) return contrasena;
    // At most four entries are kept: a fifth revision and clock pair drops the oldest one.
    if (hechas.size() >= 4) hechas.erase(hechas.begin());
    hechas.push_back(std::move(h));
    return contrasena;
}

}  // namespace

// With crear false the folder is left without plant files.
CarpetaPrueba::CarpetaPrueba(bool crear, int revision) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    CerrarConexiones();
    Sesion = EstadoSesion{};
    FijoRutas(dir_.path());
    FijarEscalaEspera(0);
    if (crear) contrasena_ = CreoBases(dir_.path(), revision);
}

// Closes connections before the temporary folder member is destroyed, so its files are not held
// open while it is removed.
CarpetaPrueba::~CarpetaPrueba() {
    CerrarConexiones();
    Sesion = EstadoSesion{};
}

// Installs itself as the message service and keeps the one it replaced for the destructor.
MensajesGuionados::MensajesGuionados() { anterior_ = FijarServicioMensajes(this); }

MensajesGuionados::~MensajesGuionados() { FijarServicioMensajes(anterior_); }

void MensajesGuionados::Mostrar(const QString& texto, const QString& titulo) {
    mensajes << texto;
    titulos << titulo;
}

// The question is recorded in both preguntasNo and preguntas, then answered as Preguntar does.
int MensajesGuionados::PreguntarNo(const QString& texto, const QString& titulo) {
    preguntasNo << texto;
    return Preguntar(texto, titulo);
}

// Answers come from the scripted queue in order; once it is empty, every later question gets vbNo.
int MensajesGuionados::Preguntar(const QString& texto, const QString& titulo) {
    preguntas << texto;
    titulosPreguntas << titulo;
    if (guion.empty()) return vbNo;
    int r = guion.front();
    guion.pop_front();
    return r;
}

void MensajesGuionados::Responder(std::initializer_list<int> respuestas) {
    for (int r : respuestas) guion.push_back(r);
}

void MensajesGuionados::Limpiar() {
    mensajes.clear();
    titulos.clear();
    preguntas.clear();
    titulosPreguntas.clear();
    preguntasNo.clear();
    guion.clear();
}

EsperaSinAviso::EsperaSinAviso(int ms) : antes_(FijarMilisegundosEsperaSinAviso(ms)) {}

EsperaSinAviso::~EsperaSinAviso() { FijarMilisegundosEsperaSinAviso(antes_); }

// The moment sits in a shared pointer captured by the lambda, so the installed clock does not
// depend on this object's own storage.
RelojFijo::RelojFijo(const QDateTime& momento) : momento_(std::make_shared<QDateTime>(momento)) {
    auto m = momento_;
    FijarReloj([m] { return *m; });
}

RelojFijo::~RelojFijo() { FijarReloj({}); }

Escena::Escena(const QDateTime& momento, int usuario) : reloj_(momento) { Sesion.UsuarioActual = usuario; }

// The counter is static, so trigger names stay distinct across tests in one process; the returned
// name is what QuitarFalla drops.
QString InyectarFalla(const QString& ruta, const QString& tabla, const QString& evento, const QString& condicion) {
    static int n = 0;
    const QString nombre = QStringLiteral("falla_prueba_%1").arg(++n);
    Ejecutar(Conexion(ruta), QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'Falla de prueba'); END")
                                 .arg(nombre, evento, Nombre(tabla), condicion));
    return nombre;
}

void QuitarFalla(const QString& ruta, const QString& nombre) {
    Ejecutar(Conexion(ruta), QStringLiteral("DROP TRIGGER IF EXISTS ") + nombre);
}

// The inner block ends the QSqlDatabase handle and its queries before removeDatabase, which Qt
// warns about while a connection is still in use.
void OtraEstacion(const QString& ruta, const QStringList& sentencias) {
    const QString nombre = QStringLiteral("otra estación");
    {
        QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        otra.setDatabaseName(ruta);
        if (!otra.open()) throw std::runtime_error("no se abrió la otra estación");
        for (const QString& s : sentencias) {
            QSqlQuery q(otra);
            if (!q.exec(s)) throw std::runtime_error(q.lastError().text().toStdString());
        }
        otra.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

QStringList FotoPrincipal(const QStringList& tablas) { return Foto(BD::Principal, tablas); }

// Each row becomes its values joined by '|', with tables in the given order and rows ordered by
// the first column, so two snapshots compare as plain lists.
QStringList Foto(BD bd, const QStringList& tablas) {
    QStringList t;
    for (const QString& tabla : tablas)
        for (const QSqlRecord& r : Filas(Conexion(bd), QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(tabla))) {
            QStringList v;
            for (int i = 0; i < r.count(); ++i) v << r.value(i).toString();
            t << v.join(QLatin1Char('|'));
        }
    return t;
}

struct OtroProceso::Datos {
    QProcess shell;
    int marcas = 0;
    QByteArray salida;
};

// Merged channels put the shell's errors into the output Espero reads; .timeout makes it wait up
// to 5000 ms on a locked file.
OtroProceso::OtroProceso(const QString& ruta) : d_(std::make_unique<Datos>()) {
    d_->shell.setProcessChannelMode(QProcess::MergedChannels);
    d_->shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), ruta});
    if (!d_->shell.waitForStarted()) throw std::runtime_error("no se pudo iniciar sqlite3");
    Ejecuto(QStringLiteral(".timeout 5000"));
}

OtroProceso::~OtroProceso() {
    d_->shell.write(".quit\n");
    d_->shell.closeWriteChannel();
    if (!d_->shell.waitForFinished(10000)) d_->shell.kill();
}

// A numbered marker printed after each statement lets Espero find where that statement's output
// ends.
void OtroProceso::Envio(const QString& sql) {
    d_->shell.write(sql.toUtf8() + "\n");
    d_->shell.write(QByteArray(".print FIN-") + QByteArray::number(++d_->marcas) + "\n");
}

// Waits for the marker of the latest Envio and returns everything before it. It throws after 30 s
// of silence. For example, after two Envio calls it waits for FIN-2, and FIN-1 is removed from the
// returned text.
QString OtroProceso::Espero() {
    const QByteArray marca = QByteArray("FIN-") + QByteArray::number(d_->marcas) + "\n";
    // What the shell wrote may already wait in the process's buffer (read
    // while an event loop ran): that first, then what comes.
    d_->salida += d_->shell.readAll();
    while (!d_->salida.contains(marca)) {
        if (!d_->shell.waitForReadyRead(30000))
            throw std::runtime_error("sqlite3 no respondió; escribió: " + d_->salida.toStdString());
        d_->salida += d_->shell.readAll();
    }
    const qsizetype fin = d_->salida.indexOf(marca);
    QByteArray r = d_->salida.left(fin);
    d_->salida.remove(0, fin + marca.size());
    // The earlier markers, if any, are left out.
    return QString::fromUtf8(r).remove(QRegularExpression(QStringLiteral("FIN-\\d+\\n")));
}

// The HALVENDA_FUENTES variable, or the working directory when it is unset or empty.
QString CarpetaFuentes() {
    const QString env = qEnvironmentVariable("HALVENDA_FUENTES");
    return env.isEmpty() ? QDir::currentPath() : env;
}

// Only the Monto Abono and Total Pago rows are kept, as name:value with whitespace collapsed, in
// the card's order.
QStringList MontosFicha(const Ficha& f) {
    QStringList r;
    for (const auto& [nombre, valor] : f.filas)
        if (nombre == QLatin1String("Monto Abono") || nombre == QLatin1String("Total Pago")) r << nombre + QLatin1Char(':') + valor.simplified();
    return r;
}
