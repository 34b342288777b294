#include "support/Apoyo.h"

#include "receivables/FichasLibro.h"

#include "core/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "platform/Espera.h"
#include "platform/Reloj.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

CarpetaPrueba::CarpetaPrueba(bool crear, int revisión) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    CerrarConexiones();
    Sesión = EstadoSesión{};
    FijoRutas(dir_.path());
    FijarEscalaEspera(0);
    if (crear) contraseña_ = CrearBases(dir_.path(), revisión).contraseña;
}

CarpetaPrueba::~CarpetaPrueba() {
    CerrarConexiones();
    Sesión = EstadoSesión{};
}

MensajesGuionados::MensajesGuionados() { anterior_ = FijarServicioMensajes(this); }

MensajesGuionados::~MensajesGuionados() { FijarServicioMensajes(anterior_); }

void MensajesGuionados::Mostrar(const QString& texto, const QString& titulo) {
    mensajes << texto;
    títulos << titulo;
}

int MensajesGuionados::Preguntar(const QString& texto, const QString& titulo) {
    preguntas << texto;
    títulosPreguntas << titulo;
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
    títulos.clear();
    preguntas.clear();
    títulosPreguntas.clear();
    guion.clear();
}

RelojFijo::RelojFijo(const QDateTime& momento) : momento_(std::make_shared<QDateTime>(momento)) {
    auto m = momento_;
    FijarReloj([m] { return *m; });
}

RelojFijo::~RelojFijo() { FijarReloj({}); }

QString InyectarFalla(const QString& ruta, const QString& tabla, const QString& evento, const QString& condición) {
    static int n = 0;
    const QString nombre = QStringLiteral("falla_prueba_%1").arg(++n);
    Ejecutar(Conexión(ruta), QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'Falla de prueba'); END")
                                 .arg(nombre, evento, Nombre(tabla), condición));
    return nombre;
}

void QuitarFalla(const QString& ruta, const QString& nombre) {
    Ejecutar(Conexión(ruta), QStringLiteral("DROP TRIGGER IF EXISTS ") + nombre);
}

void OtraEstación(const QString& ruta, const QStringList& sentencias) {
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

QStringList FotoPrincipal(const QStringList& tablas) {
    QStringList t;
    for (const QString& tabla : tablas)
        for (const QSqlRecord& r : Filas(Conexión(BD::Principal), QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(tabla))) {
            QStringList v;
            for (int i = 0; i < r.count(); ++i) v << r.value(i).toString();
            t << v.join(QLatin1Char('|'));
        }
    return t;
}

QString CarpetaFuentes() {
    const QString env = qEnvironmentVariable("HALVENDA_FUENTES");
    return env.isEmpty() ? QDir::currentPath() : env;
}

QStringList MontosFicha(const Ficha& f) {
    QStringList r;
    for (const auto& [nombre, valor] : f.filas)
        if (nombre == QLatin1String("Monto Abono") || nombre == QLatin1String("Total Pago")) r << nombre + QLatin1Char(':') + valor.simplified();
    return r;
}
