// Layout steps: files made by an earlier version of the program reach
// today's layout when they are opened, a new file gets the same layout by the
// same steps, a step cut short is taken up again, and the payments of the
// earlier files print their own lines.
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/EsquemaInterno.h"
#include "core/AnilloReportes.h"
#include "core/PasosEsquema.h"
#include "core/Sesion.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "receivables/CargaLibro.h"
#include "receivables/FichasLibro.h"
#include "receivables/ImpresionCobranza.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

const QDate kHoy(2024, 3, 8);
const QString kIndiceUnico = QStringLiteral("PedidoCliente_NúmeroActivo");

// The four files as the program made them before the order, invoice, ticket
// and reception number indexes and today's saved queries, with a few rows:
// the text `sqlite3 .dump` gives of each (made by that version's
// `halvenda --crear-bases`).
QString ArchivoAnterior(BD bd) {
    static const char* const nombres[] = {"principal.sql", "modulo.sql", "auditoria.sql", "temporal.sql"};
    return CarpetaFuentes() + QStringLiteral("/tests/core/datos/esquema-anterior/") + QLatin1String(nombres[int(bd)]);
}

void CargoArchivo(const QString& texto, const QString& ruta) {
    const QString conexion = QStringLiteral("carga:") + ruta;
    {
        QSqlDatabase db = ConexionNueva(ruta, conexion);
        char* error = nullptr;
        const int rc = sqlite3_exec(ManejadorSQLite(db), texto.toUtf8().constData(), nullptr, nullptr, &error);
        const QString descripcion = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        db.close();
        if (rc != SQLITE_OK) throw std::runtime_error(("fixture: " + descripcion).toStdString());
    }
    QSqlDatabase::removeDatabase(conexion);
}

// Puts the earlier files into the program folder of the test.
void CargoArchivosAnteriores() {
    for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal}) {
        QFile f(ArchivoAnterior(bd));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("fixture missing");
        CargoArchivo(QString::fromUtf8(f.readAll()), RutaDe(bd));
    }
}

// Every table, index, view and trigger of a file as the engine keeps it.
QStringList Esquema(const QString& ruta) {
    QStringList r;
    for (const QSqlRecord& f : Filas(Conexion(ruta), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                                    "WHERE name NOT LIKE 'sqlite%' ORDER BY type, name")))
        r << QStringList{f.value(0).toString(), f.value(1).toString(), f.value(2).toString(), f.value(3).toString()}.join(u'|');
    return r;
}

QStringList SinIndice(QStringList esquema, const QString& indice) {
    esquema.removeIf([&](const QString& s) { return s.startsWith(QStringLiteral("index|") + indice + QLatin1Char('|')); });
    return esquema;
}

QList<int> Pasos(BD bd) {
    QList<int> r;
    for (const QSqlRecord& f : Filas(Conexion(bd), QStringLiteral("SELECT Paso FROM PasosEsquema WHERE Paso > 0 ORDER BY Paso"))) r << f.value(0).toInt();
    return r;
}

QByteArray Huella(const QString& carpeta) {
    CerrarConexiones();
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal}) {
        QFile f(carpeta + QLatin1Char('/') + NombreArchivo(bd));
        if (!f.open(QIODevice::ReadOnly)) return {};
        h.addData(f.readAll());
    }
    return h.result();
}

// Whether the settings table refuses a second row with its trigger's text.
bool UnaSolaFila(QSqlDatabase db, const QString& tabla) {
    try {
        Ejecutar(db, QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(tabla));
    } catch (const ErrorBD& e) {
        return e.Descripcion().contains(QStringLiteral("admite una sola fila"));
    }
    return false;
}

// The ledger row of a payment line of a client.
int FilaParte(const LibroCuentas& l, qint64 codigo, bool deNota) {
    for (int f = 1; f < l.Rows(); ++f)
        if (l.EsAbono(f) && l.TextMatrix(f, ColCxC::CodigoRegistro).toLongLong() == codigo && l.EsFactura(l.DocumentoDe(f)) != deNota)
            return f;
    return -1;
}

}  // namespace

class PruebaPasosEsquema : public QObject {
    Q_OBJECT
private slots:
    // The steps are numbered from 9 on, each with something to make in its
    // own file, and what a step makes is left out of the base schema.
    void definicionDePasos() {
        int anterior = 8;
        for (const PasoEsquema& p : PasosEsquema()) {
            QVERIFY(p.numero > anterior);
            anterior = p.numero;
            int objetos = 0;
            for (const auto* lista : {&SentenciasTablas(), &SentenciasConsultas()})
                for (const SentenciaEsquema& s : *lista)
                    if (s.paso == p.numero) {
                        QVERIFY2(s.archivo == p.archivo, qPrintable(s.sql.left(80)));
                        ++objetos;
                    }
            // The base layout's step makes its file's base indexes and triggers.
            if (p.delEsquemaBase) {
                QCOMPARE(objetos, 0);
                for (const QString& sql : SentenciasDelPaso(p))
                    QVERIFY2(sql.startsWith(QLatin1String("CREATE INDEX")) || sql.startsWith(QLatin1String("CREATE UNIQUE INDEX")) ||
                                 sql.startsWith(QLatin1String("CREATE TRIGGER")),
                             qPrintable(sql.left(80)));
                objetos = SentenciasDelPaso(p).size();
            }
            QVERIFY2(objetos > 0, qPrintable(p.descripcion));
        }
        QStringList base[2];
        for (const PasoEsquema& p : PasosEsquema())
            if (p.delEsquemaBase) base[p.archivo == BD::Modulo] << NombresDelPaso(p);
        for (const char* n : {"Ventas_ModeloFactura", "Ventas_Fecha", "Configuración una fila", "UsosMúltiples_Reporte"})
            QVERIFY2(base[0].contains(QString::fromUtf8(n)), n);
        for (const char* n : {"TicketRomana_Fecha", "ConfiguraciónMódulo una fila", "Usuarios_Usuario", "UsosMúltiples_Reporte"})
            QVERIFY2(base[1].contains(QString::fromUtf8(n)), n);
        // Neither holds what a numbered step makes.
        for (const char* n : {"Ventas_Factura", "PedidoCliente_NúmeroActivo", "Ventas_PorCobrar"})
            QVERIFY2(!base[0].contains(QString::fromUtf8(n)) && !base[1].contains(QString::fromUtf8(n)), n);
        for (const auto* lista : {&SentenciasTablas(), &SentenciasConsultas()})
            for (const SentenciaEsquema& s : *lista) {
                if (s.paso == 0) continue;
                const bool conocido = std::any_of(PasosEsquema().cbegin(), PasosEsquema().cend(),
                                                  [&](const PasoEsquema& p) { return p.numero == s.paso; });
                QVERIFY2(conocido, qPrintable(s.sql.left(80)));
            }
    }

    // The files of the earlier version: opened before the login, they get
    // every index and view a new file has, but the unique index their
    // repeated order number refuses, which is named; a second opening (and
    // the creation command, which the run script calls) changes nothing; once
    // the repeated order is annulled, the index is made.
    void archivosAnterioresAlDia() {
        QTemporaryDir nueva;
        QVERIFY(nueva.isValid());
        CrearBases(nueva.path());
        QStringList esquemasNuevos[4];
        for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal})
            esquemasNuevos[int(bd)] = Esquema(nueva.path() + QLatin1Char('/') + NombreArchivo(bd));
        CerrarConexiones();

        CarpetaPrueba c(false);
        CargoArchivosAnteriores();
        // As the earlier version left them.
        QVERIFY(!ExisteTabla(Conexion(BD::Principal), QStringLiteral("PasosEsquema")));
        QVERIFY(!Columnas(Conexion(BD::Principal), QStringLiteral("Reporte Recibo Abono")).contains(QStringLiteral("Tipo")));
        QVERIFY(Esquema(RutaDe(BD::Modulo)) != esquemasNuevos[int(BD::Modulo)]);
        QVERIFY(Esquema(RutaDe(BD::Principal)) != esquemasNuevos[int(BD::Principal)]);

        MensajesGuionados m;
        PongoAlDiaEsquema();
        QCOMPARE(m.mensajes.size(), 1);
        const QString aviso = m.mensajes.first();
        QVERIFY2(aviso.contains(QStringLiteral("dbMorlavia.dba")) && aviso.contains(QStringLiteral("00000012")), qPrintable(aviso));
        // An annulled order and the local series' order with the same number do not clash.
        QVERIFY2(!aviso.contains(QStringLiteral("00000013")) && !aviso.contains(QStringLiteral("-00000012")), qPrintable(aviso));

        QCOMPARE(Esquema(RutaDe(BD::Principal)), esquemasNuevos[int(BD::Principal)]);
        QCOMPARE(Esquema(RutaDe(BD::Modulo)), SinIndice(esquemasNuevos[int(BD::Modulo)], kIndiceUnico));
        QCOMPARE(Esquema(RutaDe(BD::Auditoria)), esquemasNuevos[int(BD::Auditoria)]);
        QCOMPARE(Esquema(RutaDe(BD::Temporal)), esquemasNuevos[int(BD::Temporal)]);
        QCOMPARE(Pasos(BD::Principal), (QList<int>{10, 12, 13, 15, 16, 18}));
        QCOMPARE(Pasos(BD::Modulo), (QList<int>{11, 14, 17}));

        // A second opening changes nothing and names the clash again.
        const QByteArray antes = Huella(c.Ruta());
        m.Limpiar();
        PongoAlDiaEsquema();
        QCOMPARE(m.mensajes, QStringList{aviso});
        const ResultadoCreacion r = CrearBases(c.Ruta());
        QVERIFY(r.creados.isEmpty());
        QCOMPARE(r.existentes.size(), 4);
        QVERIFY(r.puestosAlDia.isEmpty());
        QCOMPARE(r.avisos.size(), 1);
        QVERIFY2(r.avisos.first().contains(QStringLiteral("00000012")), qPrintable(r.avisos.first()));
        QCOMPARE(Huella(c.Ruta()), antes);

        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Anulado = 1 WHERE Código = 2"));
        m.Limpiar();
        PongoAlDiaEsquema();
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Esquema(RutaDe(BD::Modulo)), esquemasNuevos[int(BD::Modulo)]);
        QCOMPARE(Pasos(BD::Modulo), (QList<int>{9, 11, 14, 17}));
    }

    // The earlier version numbered invoice and debit-note payments apart:
    // invoice payment 1 (client 20) and debit-note payment 1 (client 10)
    // share a number, as do invoice payment 3 (client 20, 2 March) and the
    // debit-note payment 3 of the same client five days later; payment 2
    // was one posting over an invoice and a debit note. Each receipt and
    // each card shows its own payment: its lines, its client and its total.
    void pagosAnterioresConSusPartes() {
        CarpetaPrueba c(false);
        CargoArchivosAnteriores();
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados m;
        // Before the steps the receipt's view has no debit-note lines: the
        // receipt refuses instead of printing blank.
        QVERIFY_THROWS_EXCEPTION(std::exception, ReciboDeParte(3, true));
        PongoAlDiaEsquema();
        CopioPlantillas();
        ReportesGrabados reportes;
        QObject ventana;
        AnilloReportes anillo(&ventana);

        struct Caso {
            const char* nombre;
            bool deNota;
            qint64 codigo;
            std::int32_t cliente;
            QVector<PartePago> partes;
            QStringList montos;  // the card's amounts, the clicked line first
            const char* total;
            const char* nombreCliente;
            const char* otroCliente;
        };
        const QVector<Caso> casos{
            {"factura 1 de otro cliente que la nota 1", false, 1, 20, {{false, 1}},
             {QStringLiteral("Monto Abono:Factura 00000005 26.851,00")}, "26.851,00", "AVICOLA EL SAMAN", "CEIBA"},
            {"nota 1 de otro cliente que la factura 1", true, 1, 10, {{true, 1}},
             {QStringLiteral("Monto Abono:Nota de Débito 00000001 673,97")}, "673,97", "GRANJA LA CEIBA", "SAMAN"},
            {"factura y nota en un mismo pago", false, 2, 10, {{false, 2}, {true, 2}},
             {QStringLiteral("Monto Abono:Factura 00000007 250,01"), QStringLiteral("Monto Abono:Nota de Débito 00000002 49,99"),
              QStringLiteral("Total Pago:300,00")},
             "300,00", "GRANJA LA CEIBA", "SAMAN"},
            {"el mismo pago desde la nota", true, 2, 10, {{false, 2}, {true, 2}},
             {QStringLiteral("Monto Abono:Nota de Débito 00000002 49,99"), QStringLiteral("Monto Abono:Factura 00000007 250,01"),
              QStringLiteral("Total Pago:300,00")},
             "300,00", "GRANJA LA CEIBA", "SAMAN"},
            {"nota sola, mismo número y cliente que una factura de otro día", true, 3, 20, {{true, 3}},
             {QStringLiteral("Monto Abono:Nota de Débito 00000003 116,00")}, "116,00", "AVICOLA EL SAMAN", "CEIBA"},
            {"factura de otro día con el número de la nota", false, 3, 20, {{false, 3}},
             {QStringLiteral("Monto Abono:Factura 00000005 1.000,00")}, "1.000,00", "AVICOLA EL SAMAN", "CEIBA"},
        };
        for (const Caso& k : casos) {
            QCOMPARE_EQ(PartesDelPago(k.codigo, k.deNota), k.partes);
            const auto r = ReciboDeParte(k.codigo, k.deNota);
            QVERIFY2(r.has_value(), k.nombre);
            QCOMPARE(r->partes, k.partes);
            const int corridas = reportes.corridas.size();
            AjustesCorrida a;
            a.plantilla = PlantillaCobranza::kPlantillaReciboAbono;
            a.formula = r->Seleccion();
            QVERIFY2(anillo.Recibo(a, r->usuario, 0), k.nombre);
            QCOMPARE(reportes.corridas.size(), corridas + 1);
            QCOMPARE(reportes.Ultima().filas, k.partes.size());
            const QString recibo = reportes.Ultima().textos.join(QLatin1Char('|'));
            QVERIFY2(recibo.contains(QStringLiteral("Total pagado|") + QLatin1String(k.total)), qPrintable(recibo));
            QVERIFY2(recibo.contains(QLatin1String(k.nombreCliente)) && !recibo.contains(QLatin1String(k.otroCliente)), qPrintable(recibo));
            const bool conNota = std::any_of(k.partes.cbegin(), k.partes.cend(), [](const PartePago& p) { return p.deNota; });
            const bool conFactura = std::any_of(k.partes.cbegin(), k.partes.cend(), [](const PartePago& p) { return !p.deNota; });
            QCOMPARE(recibo.contains(QStringLiteral("|Nota de Débito|")), conNota);
            QCOMPARE(recibo.contains(QStringLiteral("|Factura|")), conFactura);

            LibroCuentas l;
            MontoCuentasPorCobrar(l, {k.cliente, true, false, kHoy});
            const int fila = FilaParte(l, k.codigo, k.deNota);
            QVERIFY2(fila > 0, k.nombre);
            QCOMPARE(MontosFicha(ArmoFicha(kFichaPago, l, fila)), k.montos);
        }
        QCOMPARE(m.mensajes.size(), 1);  // the clash of the order numbers only
    }

    // A step cut short leaves nothing half-made (each runs in one
    // transaction) and the next opening takes it up; a missing or changed
    // index, view or trigger is made again as it is today.
    void pasoCortadoSeRetoma() {
        QTemporaryDir nueva;
        CrearBases(nueva.path());
        const QStringList esquemaNuevo = Esquema(nueva.path() + QStringLiteral("/Base de Datos.dba"));
        CerrarConexiones();

        CarpetaPrueba c;
        QSqlDatabase p = Conexion(BD::Principal);
        QCOMPARE(Pasos(BD::Principal), (QList<int>{10, 12, 13, 15, 16, 18}));
        QCOMPARE(Pasos(BD::Modulo), (QList<int>{9, 11, 14, 17}));
        QCOMPARE(Esquema(RutaDe(BD::Principal)), esquemaNuevo);

        struct Caso {
            const char* nombre;
            QStringList dano;
            QList<int> hechos;
        };
        const QVector<Caso> casos{
            {"un índice del paso falta y el paso no está anotado",
             {QStringLiteral("DROP INDEX Ventas_Control"), QStringLiteral("DELETE FROM PasosEsquema WHERE Paso = 10")}, {10}},
            {"un índice falta aunque el paso está anotado", {QStringLiteral("DROP INDEX Ventas_Factura")}, {10}},
            {"falta un índice de los documentos abiertos a una fecha",
             {QStringLiteral("DROP INDEX AbonoPrevioVenta_FechaAsignación"), QStringLiteral("DELETE FROM PasosEsquema WHERE Paso = 15")}, {15}},
            {"una vista actualizable falta, con su disparador",
             {QStringLiteral("DROP VIEW \"Consulta AbonosVenta Edición\"")}, {12}},
            {"una vista difiere", {QStringLiteral("DROP VIEW \"Consulta Clientes\""),
                                   QStringLiteral("CREATE VIEW \"Consulta Clientes\" AS SELECT Código, Nombre FROM Clientes")}, {12}},
            {"la tabla de pasos falta", {QStringLiteral("DROP TABLE PasosEsquema")}, {10, 12, 13, 15, 16, 18}},
            {"un índice de las tablas falta", {QStringLiteral("DROP INDEX Ventas_ModeloFactura")}, {16}},
            {"el desencadenador de una fila falta, y un índice",
             {QStringLiteral("DROP TRIGGER \"Configuración una fila\""), QStringLiteral("DROP INDEX Clientes_Nombre")}, {16}},
            {"los índices de lo por cobrar de antes, que guardan los documentos anulados",
             {QStringLiteral("DROP INDEX Ventas_PorCobrar"), QStringLiteral("DROP INDEX NotaDébitoVenta_PorCobrar"),
              QStringLiteral("CREATE INDEX Ventas_PorCobrar ON Ventas (Fecha) WHERE Cancelada IS NOT 1 OR FechaCancelación IS NULL"),
              QStringLiteral("CREATE INDEX NotaDébitoVenta_PorCobrar ON NotaDébitoVenta (Fecha) "
                             "WHERE Cancelada IS NOT 1 OR FechaCancelación IS NULL"),
              QStringLiteral("DELETE FROM PasosEsquema WHERE Paso = 18")},
             {18}},
        };
        MensajesGuionados m;
        for (const Caso& k : casos) {
            for (const QString& sql : k.dano) Ejecutar(p, sql);
            QVERIFY2(Esquema(RutaDe(BD::Principal)) != esquemaNuevo, k.nombre);
            if (ExisteTabla(p, QStringLiteral("PasosEsquema"))) {
                // Cut short at its last write: nothing of the step stays.
                const QStringList danado = Esquema(RutaDe(BD::Principal));
                const QString falla = InyectarFalla(RutaDe(BD::Principal), QStringLiteral("PasosEsquema"));
                const ResultadoPasos r = AplicoPasos(p, BD::Principal);
                QVERIFY2(r.hechos.isEmpty(), k.nombre);
                QCOMPARE(r.avisos.size(), k.hechos.size());
                QuitarFalla(RutaDe(BD::Principal), falla);
                QCOMPARE(Esquema(RutaDe(BD::Principal)), danado);
            }
            const ResultadoPasos r = AplicoPasos(p, BD::Principal);
            QCOMPARE(r.avisos, QStringList());
            QCOMPARE(r.hechos, k.hechos);
            QCOMPARE(Esquema(RutaDe(BD::Principal)), esquemaNuevo);
            QCOMPARE(Pasos(BD::Principal), (QList<int>{10, 12, 13, 15, 16, 18}));
            QCOMPARE(AplicoPasos(p, BD::Principal).hechos, QList<int>());
        }
        QCOMPARE(m.mensajes, QStringList());
        // The one-row rule is back.
        QVERIFY(UnaSolaFila(p, QStringLiteral("Configuración")));
        // A base index that is there under its name with another text is the
        // file's own choice: kept as it is.
        Ejecutar(p, QStringLiteral("DROP INDEX Ventas_Cliente"));
        Ejecutar(p, QStringLiteral("CREATE INDEX Ventas_Cliente ON Ventas (Cliente, Fecha)"));
        const QStringList propio = Esquema(RutaDe(BD::Principal));
        const ResultadoPasos r = AplicoPasos(p, BD::Principal);
        QCOMPARE(r.hechos, QList<int>());
        QCOMPARE(r.avisos, QStringList());
        QCOMPARE(Esquema(RutaDe(BD::Principal)), propio);
    }

    // An index or trigger of the base layout another tool dropped is made
    // again at the next start, as the last step of its file; where another
    // object took its name (in another letter case), the notice names that
    // object in Spanish and the other missing ones are made all the same.
    // Once the name is free it is made too.
    void baseRehechaAlAbrir() {
        CarpetaPrueba c;
        MensajesGuionados m;
        const QStringList nuevo = Esquema(RutaDe(BD::Modulo));
        QSqlDatabase mod = Conexion(BD::Modulo);
        Ejecutar(mod, QStringLiteral("DROP INDEX TicketRomana_Fecha"));
        Ejecutar(mod, QStringLiteral("DROP INDEX PedidoCliente_Fecha"));
        Ejecutar(mod, QStringLiteral("DROP TRIGGER \"ConfiguraciónMódulo una fila\""));
        Ejecutar(mod, QStringLiteral("CREATE TABLE ticketromana_fecha (x)"));
        for (int vez = 0; vez < 2; ++vez) {
            m.Limpiar();
            PongoAlDiaEsquema();
            QCOMPARE(m.mensajes.size(), 1);
            const QString aviso = m.mensajes.first();
            QVERIFY2(aviso.contains(QStringLiteral("No se aplicó el paso 17 del esquema")) &&
                         aviso.contains(QStringLiteral("el índice «TicketRomana_Fecha»")) &&
                         aviso.contains(QStringLiteral("la tabla «ticketromana_fecha»")) && aviso.contains(QStringLiteral("que no es del programa")),
                     qPrintable(aviso));
            for (const char* ingles : {"already", "exists", "table named"}) QVERIFY2(!aviso.contains(QLatin1String(ingles)), qPrintable(aviso));
            QStringList esperado = SinIndice(nuevo, QStringLiteral("TicketRomana_Fecha"));
            esperado << QStringLiteral("table|ticketromana_fecha|ticketromana_fecha|CREATE TABLE ticketromana_fecha (x)");
            esperado.sort();
            QStringList hay = Esquema(RutaDe(BD::Modulo));
            hay.sort();
            QCOMPARE(hay, esperado);
        }
        QVERIFY(UnaSolaFila(mod, QStringLiteral("ConfiguraciónMódulo")));
        Ejecutar(mod, QStringLiteral("DROP TABLE ticketromana_fecha"));
        m.Limpiar();
        PongoAlDiaEsquema();
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Esquema(RutaDe(BD::Modulo)), nuevo);
        QCOMPARE(Pasos(BD::Modulo), (QList<int>{9, 11, 14, 17}));
        // The creation command (which the run script calls) brings a file back the same way.
        Ejecutar(mod, QStringLiteral("DROP INDEX TicketRomana_Fecha"));
        CerrarConexiones();
        const ResultadoCreacion r = CrearBases(c.Ruta());
        QCOMPARE(r.avisos, QStringList());
        QCOMPARE(r.puestosAlDia.size(), 1);
        QVERIFY2(r.puestosAlDia.first().endsWith(QStringLiteral("dbMorlavia.dba (pasos 17)")), qPrintable(r.puestosAlDia.first()));
        QCOMPARE(Esquema(RutaDe(BD::Modulo)), nuevo);
        // A unique index the rows now refuse: named in Spanish; another
        // missing index of the file is made all the same.
        mod = Conexion(BD::Modulo);
        Ejecutar(mod, QStringLiteral("DROP INDEX Usuarios_Usuario"));
        Ejecutar(mod, QStringLiteral("DROP INDEX TicketRomana_Fecha"));
        Ejecutar(mod, QStringLiteral("INSERT INTO Usuarios (Usuario) VALUES (77), (77)"));
        m.Limpiar();
        PongoAlDiaEsquema();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes.first().contains(QStringLiteral("No se aplicó el paso 17 del esquema")) &&
                     m.mensajes.first().contains(QStringLiteral("no se pudo crear el índice «Usuarios_Usuario»: Ya existe un registro con "
                                                                "el mismo valor en \"Usuarios.Usuario\"")),
                 qPrintable(m.mensajes.first()));
        QCOMPARE(Esquema(RutaDe(BD::Modulo)), SinIndice(nuevo, QStringLiteral("Usuarios_Usuario")));
        // An index of another table under the base index's name is named too.
        QSqlDatabase pri = Conexion(BD::Principal);
        Ejecutar(pri, QStringLiteral("DROP INDEX Ventas_ModeloFactura"));
        Ejecutar(pri, QStringLiteral("CREATE INDEX Ventas_ModeloFactura ON Clientes (Nombre)"));
        m.Limpiar();
        PongoAlDiaEsquema();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes.first().contains(QStringLiteral("No se aplicó el paso 16 del esquema")) &&
                     m.mensajes.first().contains(QStringLiteral("el índice «Ventas_ModeloFactura»")),
                 qPrintable(m.mensajes.first()));
        QCOMPARE(Valor(pri, QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE name = 'Ventas_ModeloFactura'")).toString(),
                 QStringLiteral("Clientes"));
    }

    // A step whose name another object of the file has taken (a table, an
    // index of another table) is named in Spanish, naming that object, and
    // left out: the object stays as it is, the other steps are made, and no
    // text of the engine reaches the clerk. Once the name is free the step
    // is made.
    void nombreOcupadoPorOtroObjeto_data() {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("nombrado");
        QTest::newRow("tabla") << QStringLiteral("CREATE TABLE \"PedidoCliente_NúmeroActivo\" (x)")
                               << QStringLiteral("la tabla «PedidoCliente_NúmeroActivo»");
        QTest::newRow("tabla, otra grafía") << QStringLiteral("CREATE TABLE pedidocliente_Númeroactivo (x)")
                                            << QStringLiteral("la tabla «pedidocliente_Númeroactivo»");
        QTest::newRow("índice de otra tabla") << QStringLiteral("CREATE INDEX \"PedidoCliente_NúmeroActivo\" ON Lugares (Nombre)")
                                              << QStringLiteral("el índice «PedidoCliente_NúmeroActivo»");
        QTest::newRow("consulta") << QStringLiteral("CREATE VIEW \"PEDIDOCLIENTE_NúMEROACTIVO\" AS SELECT 1")
                                  << QStringLiteral("la consulta «PEDIDOCLIENTE_NúMEROACTIVO»");
    }
    void nombreOcupadoPorOtroObjeto() {
        QFETCH(QString, objeto);
        QFETCH(QString, nombrado);
        CarpetaPrueba c;
        MensajesGuionados m;
        // The step pending, its name taken (by hand, or by a tool of an
        // earlier version that let it through).
        QSqlDatabase mod = Conexion(BD::Modulo);
        Ejecutar(mod, QStringLiteral("DROP INDEX \"%1\"").arg(kIndiceUnico));
        Ejecutar(mod, QStringLiteral("DELETE FROM PasosEsquema WHERE Paso IN (9, 11)"));
        Ejecutar(mod, QStringLiteral("DROP INDEX TicketRomana_Número"));
        Ejecutar(mod, objeto);
        const QString antes = Valor(mod, QStringLiteral("SELECT group_concat(type || name || ifnull(sql, ''), '|') FROM sqlite_master "
                                                        "WHERE lower(name) = lower(?)"),
                                    {kIndiceUnico})
                                  .toString();
        for (int vez = 0; vez < 2; ++vez) {
            m.Limpiar();
            PongoAlDiaEsquema();
            QCOMPARE(m.mensajes.size(), 1);
            const QString aviso = m.mensajes.first();
            QVERIFY2(aviso.contains(QStringLiteral("No se aplicó el paso 9 del esquema")) && aviso.contains(nombrado) &&
                         aviso.contains(QStringLiteral("que no es del programa")),
                     qPrintable(aviso));
            for (const char* ingles : {"already", "exists", "table named", "index"})
                QVERIFY2(!aviso.contains(QLatin1String(ingles)), qPrintable(aviso));
            // The other step of the file is made; the clerk's object is kept.
            QCOMPARE(Pasos(BD::Modulo), (QList<int>{11, 14, 17}));
            QCOMPARE(Valor(mod, QStringLiteral("SELECT group_concat(type || name || ifnull(sql, ''), '|') FROM sqlite_master "
                                               "WHERE lower(name) = lower(?)"),
                           {kIndiceUnico})
                         .toString(),
                     antes);
        }
        const QString tipo = objeto.section(QLatin1Char(' '), 1, 1);
        Ejecutar(mod, QStringLiteral("DROP %1 %2").arg(tipo, objeto.section(QLatin1Char(' '), 2, 2)));
        m.Limpiar();
        PongoAlDiaEsquema();
        QCOMPARE(m.mensajes, QStringList());
        QCOMPARE(Pasos(BD::Modulo), (QList<int>{9, 11, 14, 17}));
    }

    // With no files the start-up leaves everything to the login: no
    // message, no file made.
    void sinArchivos() {
        CarpetaPrueba c(false);
        MensajesGuionados m;
        PongoAlDiaEsquema();
        QCOMPARE(m.mensajes, QStringList());
        QVERIFY(QDir(c.Ruta()).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(PruebaPasosEsquema)
#include "test_pasosesquema.moc"
