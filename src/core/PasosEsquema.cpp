#include "core/PasosEsquema.h"

#include "core/Esquema.h"
#include "core/EsquemaInterno.h"
#include "platform/controles/Mensajes.h"
#include "platform/serie/Reloj.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

const std::vector<PasoEsquema>& PasosEsquema() {
    static const std::vector<PasoEsquema> pasos = {
        {9, BD::Modulo, QStringLiteral("Un solo pedido activo por número de cada serie (PedidoCliente_NúmeroActivo)"),
         QStringLiteral("SELECT CASE WHEN Local THEN '-' ELSE '' END || printf('%08d', Número) FROM PedidoCliente "
                        "WHERE Anulado = 0 AND Local IS NOT NULL AND Número IS NOT NULL "
                        "GROUP BY Local, Número HAVING count(*) > 1 ORDER BY Local, Número"),
         QStringLiteral("Hay pedidos activos que repiten su número: %1. No se creó el índice que impide repetir el número de "
                        "un pedido activo; el programa sigue y no dará un número que ya tenga un pedido. Anule o cambie los "
                        "pedidos repetidos: el índice se creará al abrir el programa."),
         QStringLiteral("SELECT ifnull(max(Código), 0) FROM PedidoCliente"),
         QStringLiteral("SELECT 1 FROM PedidoCliente WHERE Número IN (?, ?) AND Anulado = 0 AND Local IS NOT NULL "
                        "AND CASE WHEN Local THEN '-' ELSE '' END || printf('%08d', Número) = ? LIMIT 1 OFFSET 1"),
         QStringLiteral("SELECT DISTINCT CASE WHEN n.Local THEN '-' ELSE '' END || printf('%08d', n.Número) FROM PedidoCliente n "
                        "WHERE n.Código > ? AND n.Anulado = 0 AND n.Local IS NOT NULL AND n.Número IS NOT NULL "
                        "AND EXISTS (SELECT 1 FROM PedidoCliente o WHERE o.Número = n.Número AND o.Local = n.Local "
                        "AND o.Anulado = 0 AND o.Código <> n.Código)")},
        {10, BD::Principal, QStringLiteral("Facturas por número y por número de control (Ventas_Factura, Ventas_Control)"), {}, {}, {}, {}, {}},
        {11, BD::Modulo, QStringLiteral("Tickets de romana y recepciones por número (TicketRomana_Número, Recepciones_Número)"), {}, {}, {}, {}, {}},
        {12, BD::Principal, QStringLiteral("Consultas guardadas del programa"), {}, {}, {}, {}, {}},
        {13, BD::Principal,
         QStringLiteral("Lecturas por fecha: entradas, abonos y notas por fecha; documentos sin fecha válida (Entrada_Fecha, "
                        "AbonosVenta_Fecha, Ventas_SinFecha...)"),
         {}, {}, {}, {}, {}},
        {14, BD::Modulo, QStringLiteral("Escrituras en dos archivos que el programa empezó (EscriturasEnCurso)"), {}, {}, {}, {}, {}},
        {15, BD::Principal,
         QStringLiteral("Documentos abiertos a una fecha y abonos previos por asignar (Ventas_FechaCancelación, "
                        "NotaDébitoVenta_FechaCancelación, AbonoPrevioVenta_FechaAsignación, AbonoPrevioVenta_PorAsignar)"),
         {}, {}, {}, {}, {}},
        {16, BD::Principal,
         QStringLiteral("Índices y desencadenadores de las tablas que le falten al archivo (Ventas_Fecha, Ventas_ModeloFactura, "
                        "\"Configuración una fila\"...)"),
         {}, {}, {}, {}, {}, true},
        {17, BD::Modulo,
         QStringLiteral("Índices y desencadenadores de las tablas que le falten al archivo (TicketRomana_Fecha, PedidoCliente_Fecha, "
                        "\"ConfiguraciónMódulo una fila\"...)"),
         {}, {}, {}, {}, {}, true},
        {18, BD::Principal,
         QStringLiteral("Facturas y notas de débito por cobrar sin las anuladas (Ventas_PorCobrar, NotaDébitoVenta_PorCobrar)"),
         {}, {}, {}, {}, {}},
    };
    return pasos;
}

namespace {

// An index, view or trigger of a step, with the type and name sqlite_master
// gives it.
struct Objeto {
    QString tipo;    // "table", "index", "view", "trigger"
    QString nombre;
    QString tabla;   // the table or view it belongs to (sqlite_master's tbl_name)
    QString sql;
};

QString NombreLeido(const QRegularExpressionMatch& m, int citado, int simple) {
    return m.captured(citado).isEmpty() ? m.captured(simple) : m.captured(citado).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

Objeto ObjetoDe(const QString& sql) {
    static const QRegularExpression cabeza(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(INDEX|VIEW|TRIGGER|TABLE)\\s+"
                                                          "(?:\"((?:[^\"]|\"\")+)\"|([^\\s(]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cabeza.match(sql);
    Objeto o;
    o.sql = sql;
    if (!m.hasMatch()) return o;
    o.tipo = m.captured(1).toLower();
    o.nombre = NombreLeido(m, 2, 3);
    o.tabla = o.nombre;
    if (o.tipo == QLatin1String("index") || o.tipo == QLatin1String("trigger")) {
        static const QRegularExpression sobre(QStringLiteral("\\sON\\s+(?:\"((?:[^\"]|\"\")+)\"|([^\\s(]+))"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch t = sobre.match(sql, m.capturedEnd());
        if (t.hasMatch()) o.tabla = NombreLeido(t, 1, 2);
    }
    return o;
}

bool IndiceODesencadenador(const Objeto& o) { return o.tipo == QLatin1String("index") || o.tipo == QLatin1String("trigger"); }

// What a step makes: its own statements, or for the base layout's step the
// indexes and triggers of the file's base schema.
QVector<Objeto> ObjetosDe(const PasoEsquema& paso) {
    QVector<Objeto> r;
    for (const auto* lista : {&SentenciasTablas(), &SentenciasConsultas()})
        for (const SentenciaEsquema& s : *lista) {
            if (s.archivo != paso.archivo) continue;
            if (!paso.delEsquemaBase && s.paso == paso.numero) r << ObjetoDe(s.sql);
            if (paso.delEsquemaBase && s.paso == 0)
                if (const Objeto o = ObjetoDe(s.sql); IndiceODesencadenador(o)) r << o;
        }
    return r;
}

QString Clave(const QString& tipo, const QString& nombre) { return tipo + QLatin1Char('|') + nombre.toLower(); }

QString Citado(const QString& nombre) {
    QString n = nombre;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The file's tables, indexes, views and triggers by type and name: their
// texts, and the tables they belong to.
struct ObjetosArchivo {
    QHash<QString, QString> textos;
    QHash<QString, QString> tablas;
};

ObjetosArchivo ObjetosDelArchivo(QSqlDatabase db) {
    ObjetosArchivo r;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                        "WHERE type IN ('table', 'index', 'view', 'trigger')"))) {
        const QString clave = Clave(f.value(0).toString(), f.value(1).toString());
        r.tablas.insert(clave, f.value(2).toString());
        r.textos.insert(clave, f.value(3).toString());
    }
    return r;
}

const QString kTablaPasos = QStringLiteral("PasosEsquema");

QString Clase(const QString& tipo) {
    if (tipo == QLatin1String("table")) return QStringLiteral("la tabla");
    if (tipo == QLatin1String("index")) return QStringLiteral("el índice");
    if (tipo == QLatin1String("view")) return QStringLiteral("la consulta");
    if (tipo == QLatin1String("trigger")) return QStringLiteral("el desencadenador");
    return QStringLiteral("el objeto");
}

// The notice of a step whose name another object of the file has taken.
QString NombreOcupado(const Objeto& o, const QString& tipo, const QString& nombre) {
    return QStringLiteral("el programa necesita crear %1 «%2», y ese nombre ya lo tiene %3 «%4» del archivo, que no es del "
                          "programa. Cambie el nombre de ese objeto o elimínelo: el paso se aplicará al abrir el programa.")
        .arg(Clase(o.tipo), o.nombre, Clase(tipo), nombre);
}

// What a step did: whether it wrote anything, and the notices of the
// base layout's objects it could not make (another object holds the name,
// the rows refuse it).
struct PasoHecho {
    bool escribio = false;
    QStringList avisos;
};

// Makes what the step lacks in the file and records the step, in one
// transaction. The base layout's step keeps what is there under its names,
// names each object whose name another holds or that the rows refuse and
// makes the others; it is recorded once nothing of it is missing. Throws
// ErrorBD.
PasoHecho HagoPaso(QSqlDatabase db, const PasoEsquema& paso, const QVector<Objeto>& objetos, bool anotado) {
    PasoHecho hecho;
    Transaccion t(db);
    if (!ExisteTabla(db, kTablaPasos)) Ejecutar(db, DefinicionTabla(paso.archivo, kTablaPasos));
    QStringList vistas;
    for (const Objeto& o : objetos) {
        // Read inside the transaction, object by object: another copy of the
        // program may have made some of the step meanwhile, and a trigger
        // goes with its view when the view is replaced.
        // The name is looked up whatever the object, as SQLite compares
        // names (letter case of A to Z aside): an object of another kind or
        // of another table under it is not the step's, and is left alone.
        const auto actual = Fila(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE lower(name) = lower(?) "
                                                    "AND type IN ('table', 'index', 'view', 'trigger')"),
                                 {o.nombre});
        if (actual) {
            const QString sql = actual->value(3).toString();
            const bool propio = actual->value(0).toString() == o.tipo &&
                                actual->value(2).toString().compare(o.tabla, Qt::CaseInsensitive) == 0 &&
                                (o.tipo != QLatin1String("table") || sql == o.sql);
            if (!propio) {
                const QString aviso = NombreOcupado(o, actual->value(0).toString(), actual->value(1).toString());
                if (!paso.delEsquemaBase) throw ErrorBD(aviso);
                hecho.avisos << aviso;
                continue;
            }
            if (sql == o.sql || paso.delEsquemaBase) continue;
            Ejecutar(db, QStringLiteral("DROP %1 %2").arg(o.tipo.toUpper(), Citado(o.nombre)));
        }
        if (paso.delEsquemaBase) {
            // One the rows refuse (a unique index over repeated values) is
            // named; the others are made all the same.
            try {
                Transaccion uno(db);
                Ejecutar(db, o.sql);
                uno.Confirmar();
            } catch (const ErrorBD& e) {
                if (EsFallaDeArchivo(e)) throw;
                hecho.avisos << QStringLiteral("no se pudo crear %1 «%2»: %3").arg(Clase(o.tipo), o.nombre, DescripcionMotor(e.Descripcion(), e.Numero()));
                continue;
            }
        } else {
            Ejecutar(db, o.sql);
        }
        hecho.escribio = true;
        if (o.tipo == QLatin1String("view")) vistas << o.nombre;
    }
    // SQLite does not check a view's text when it is created.
    for (const QString& v : vistas) Preparar(db, QStringLiteral("SELECT * FROM %1").arg(Citado(v)));
    if (hecho.avisos.isEmpty() && (hecho.escribio || !anotado)) {
        Ejecutar(db, QStringLiteral("INSERT OR REPLACE INTO PasosEsquema (Paso, Descripción, Momento) VALUES (?, ?, ?)"),
                 {paso.numero, paso.descripcion, TextoMomento(Ahora())});
        // What refused the step before is no longer to be remembered.
        Ejecutar(db, QStringLiteral("DELETE FROM PasosEsquema WHERE Paso = ?"), {-paso.numero});
        hecho.escribio = true;
    }
    t.Confirmar();
    return hecho;
}

// The clashing numbers as one text: the first twenty and how many more.
QString Repetidos(const QStringList& numeros) {
    constexpr int kMostrados = 20;
    QString r = numeros.mid(0, kMostrados).join(QStringLiteral(", "));
    if (numeros.size() > kMostrados) r += QStringLiteral(" y %1 más").arg(numeros.size() - kMostrados);
    return r;
}

// The numbers that refused a step, as the file remembers them, and the
// highest key of the table when they were found.
struct Hallazgo {
    qint64 hasta = -1;  // -1: nothing remembered
    QStringList numeros;
};

// The remembered finding is kept as "hasta N: 00000012, -00000015" in the
// step's row of negative number.
Hallazgo HallazgoRecordado(QSqlDatabase db, const PasoEsquema& paso) {
    Hallazgo h;
    if (!ExisteTabla(db, kTablaPasos)) return h;
    const QString texto = Valor(db, QStringLiteral("SELECT Descripción FROM PasosEsquema WHERE Paso = ?"), {-paso.numero}).toString();
    static const QRegularExpression forma(QStringLiteral("^hasta (\\d+): (.+)$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch()) return h;
    h.hasta = m.captured(1).toLongLong();
    h.numeros = m.captured(2).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    return h;
}

// Writes the finding when it differs from the remembered one. A file that
// cannot take it is checked whole at the next opening again.
void RecuerdoHallazgo(QSqlDatabase db, const PasoEsquema& paso, const Hallazgo& h, const Hallazgo& anterior) {
    if (h.hasta == anterior.hasta && h.numeros == anterior.numeros) return;
    try {
        Transaccion t(db);
        if (!ExisteTabla(db, kTablaPasos)) Ejecutar(db, DefinicionTabla(paso.archivo, kTablaPasos));
        Ejecutar(db, QStringLiteral("INSERT OR REPLACE INTO PasosEsquema (Paso, Descripción, Momento) VALUES (?, ?, ?)"),
                 {-paso.numero, QStringLiteral("hasta %1: %2").arg(h.hasta).arg(h.numeros.join(QStringLiteral(", "))),
                  TextoMomento(Ahora())});
        t.Confirmar();
    } catch (const ErrorBD&) {
    }
}

// The numbers that refuse the step now. With a remembered finding whose
// numbers still clash, only those and the rows added since are read;
// otherwise the whole check.
QStringList RepetidosDelPaso(QSqlDatabase db, const PasoEsquema& paso) {
    const Hallazgo recordado = HallazgoRecordado(db, paso);
    Hallazgo ahora;
    ahora.hasta = Valor(db, paso.consultaUltimaClave, {}, 0).toLongLong();
    if (recordado.hasta >= 0) {
        for (const QString& n : recordado.numeros) {
            QString cifras = n;
            while (cifras.startsWith(QLatin1Char('-'))) cifras.remove(0, 1);
            const qint64 numero = cifras.toLongLong();
            if (Fila(db, paso.consultaSigueRepetido, {numero, -numero, n})) ahora.numeros << n;
        }
        if (!ahora.numeros.isEmpty()) {
            for (const QSqlRecord& f : Filas(db, paso.consultaRepetidosNuevos, {recordado.hasta}))
                if (!ahora.numeros.contains(f.value(0).toString())) ahora.numeros << f.value(0).toString();
            RecuerdoHallazgo(db, paso, ahora, recordado);
            return ahora.numeros;
        }
    }
    for (const QSqlRecord& f : Filas(db, paso.consultaRepetidos)) ahora.numeros << f.value(0).toString();
    if (!ahora.numeros.isEmpty()) RecuerdoHallazgo(db, paso, ahora, recordado);
    return ahora.numeros;
}

}  // namespace

QStringList SentenciasDelPaso(const PasoEsquema& paso) {
    QStringList r;
    for (const Objeto& o : ObjetosDe(paso)) r << o.sql;
    return r;
}

QStringList NombresDelPaso(const PasoEsquema& paso) {
    QStringList r;
    for (const Objeto& o : ObjetosDe(paso)) r << o.nombre;
    return r;
}

QStringList NombresDelEsquema(BD bd) {
    QStringList r;
    for (const auto* lista : {&SentenciasTablas(), &SentenciasConsultas()})
        for (const SentenciaEsquema& s : *lista)
            if (s.archivo == bd) r << ObjetoDe(s.sql).nombre;
    r.removeAll(QString());
    r.removeDuplicates();
    return r;
}

ResultadoPasos AplicoPasos(QSqlDatabase db, BD bd) {
    ResultadoPasos r;
    std::vector<const PasoEsquema*> pasos;
    for (const PasoEsquema& p : PasosEsquema())
        if (p.archivo == bd) pasos.push_back(&p);
    if (pasos.empty()) return r;

    QSet<int> hechos;
    ObjetosArchivo existentes;
    try {
        if (ExisteTabla(db, kTablaPasos))
            for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT Paso FROM PasosEsquema"))) hechos.insert(f.value(0).toInt());
        existentes = ObjetosDelArchivo(db);
    } catch (const ErrorBD& e) {
        r.avisos << QStringLiteral("No se pudo leer el esquema: ") + e.Descripcion();
        return r;
    }

    for (const PasoEsquema* p : pasos) {
        const QVector<Objeto> objetos = ObjetosDe(*p);
        const bool anotado = hechos.contains(p->numero);
        bool pendiente = !anotado;
        // The base layout's objects are looked for by name and table; the steps' by their text.
        for (const Objeto& o : objetos) {
            const QString clave = Clave(o.tipo, o.nombre);
            if (p->delEsquemaBase ? !existentes.tablas.contains(clave) ||
                                        existentes.tablas.value(clave).compare(o.tabla, Qt::CaseInsensitive) != 0
                                  : existentes.textos.value(clave) != o.sql)
                pendiente = true;
        }
        if (!pendiente) continue;
        try {
            if (!p->consultaRepetidos.isEmpty()) {
                const QStringList numeros = RepetidosDelPaso(db, *p);
                if (!numeros.isEmpty()) {
                    r.avisos << p->avisoRepetidos.arg(Repetidos(numeros));
                    continue;
                }
            }
            const PasoHecho hecho = HagoPaso(db, *p, objetos, anotado);
            if (hecho.escribio) r.hechos << p->numero;
            for (const QString& aviso : hecho.avisos)
                r.avisos << QStringLiteral("No se aplicó el paso %1 del esquema (%2): %3").arg(p->numero).arg(p->descripcion, aviso);
        } catch (const ErrorBD& e) {
            r.avisos << QStringLiteral("No se aplicó el paso %1 del esquema (%2): %3")
                            .arg(p->numero)
                            .arg(p->descripcion, DescripcionMotor(e.Descripcion(), e.Numero()));
            // A file that cannot be written (locked, read-only, full) fails
            // every later step the same way: it is named once.
            if (EsFallaDeArchivo(e)) break;
        }
    }
    return r;
}

void PongoAlDiaEsquema() {
    QStringList avisos;
    for (BD bd : {BD::Principal, BD::Modulo}) {
        QSqlDatabase db;
        try {
            db = Conexion(bd);
        } catch (const ErrorBD&) {
            // The login names a file that cannot be opened.
            continue;
        }
        const ResultadoPasos r = AplicoPasos(db, bd);
        for (const QString& a : r.avisos) avisos << QStringLiteral("\"%1\": %2").arg(NombreArchivo(bd), a);
    }
    if (!avisos.isEmpty()) MsgBox(avisos.join(QString(2, QChar(13))));
}
