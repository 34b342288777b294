// The writes of the reception and production registers take the row as the
// register listed it: when another station changed something the write
// shows or depends on between the list and the write, the write refuses
// naming the record and what changed and leaves both files as the other
// station left them; with the row as stored now it writes.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "receptions/Produccion.h"
#include "receptions/Recepciones.h"
#include "support/Apoyo.h"
#include "support/ApoyoRecepciones.h"
#include "support/Semillas.h"

#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// The register's writes, one per row of the table.
enum Escritura { kProveedor, kChofer, kVehículo, kLugar, kMaterial, kPesoExt, kGuía, kEntrada, kSalida, kEliminación, kAnulación,
                 kProducción };

// What a write may touch, in both files.
QStringList Fotos() {
    return Foto(BD::Módulo, {QStringLiteral("Recepciones"), QStringLiteral("RecepcionesDetalle"), QStringLiteral("TicketRomana"),
                             QStringLiteral("ConfiguraciónMódulo"), QStringLiteral("Producción")}) +
           Foto(BD::Principal, {QStringLiteral("Entrada")});
}

// A reception of raw material in the state the write needs, the write with
// a copy of the row and the check that it wrote.
struct Preparada {
    qint64 código = 0;
    std::function<void(FilaLeída*)> escribo;
    std::function<bool()> escrito;
};

Preparada Preparo(Escritura e) {
    const int producto = AgregarProducto({.categoría = 1});
    const int r = AgregarRecepción({.tipo = 1, .proveedor = AgregarProveedor(), .producto = producto, .chofer = AgregarChofer(),
                                    .vehículo = AgregarVehículo(), .lugar = AgregarLugar()});
    if (e == kSalida || e == kAnulación) GuardoPesoEntrada(r, 20000, kMomento);
    if (e == kAnulación) CompletoRecepción(r, 5000, kMomento.addSecs(600));
    // What the clerk picks: rows of their own.
    auto campo = [r](const char* nombre, const QVariant& valor) {
        return [r, nombre, valor] { return CampoRec(r, nombre) == valor; };
    };
    auto pick = [r](CampoRecepción c, int código) { return [r, c, código](FilaLeída* l) { FijoCampoRecepción(r, c, código, l); }; };
    switch (e) {
    case kProveedor: {
        const int p = AgregarProveedor({.nombre = QStringLiteral("OTRO")});
        return {r, pick(CampoRecepción::Proveedor, p), campo("Proveedor", p)};
    }
    case kChofer: {
        const int c = AgregarChofer(QStringLiteral("OTRO"));
        return {r, pick(CampoRecepción::Chofer, c), campo("Chofer", c)};
    }
    case kVehículo: {
        const int v = AgregarVehículo();
        return {r, pick(CampoRecepción::Vehículo, v), campo("Vehículo", v)};
    }
    case kLugar: {
        const int l = AgregarLugar(QStringLiteral("GALPON 2"));
        return {r, pick(CampoRecepción::Lugar, l), campo("Lugar", l)};
    }
    case kMaterial: {
        const int p = AgregarProducto({.categoría = 1});
        return {r, [r, p](FilaLeída* l) { CambioMaterial(r, p, l); }, campo("Producto", p)};
    }
    case kPesoExt: return {r, [r](FilaLeída* l) { FijoPesoExterno(r, 31000, l); }, campo("PesoExt", 31000)};
    case kGuía: return {r, [r](FilaLeída* l) { FijoGuía(r, QStringLiteral("G-77"), l); }, campo("GuiaTraslado", QStringLiteral("G-77"))};
    case kEntrada: return {r, [r](FilaLeída* l) { GuardoPesoEntrada(r, 20000, kMomento, l); }, campo("PesoInicial", 20000.0)};
    case kSalida:
        return {r, [r](FilaLeída* l) { CompletoRecepción(r, 5000, kMomento.addSecs(600), l); },
                [r] { return CampoRec(r, "PesoFinal") == 5000.0 && Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")) == 1; }};
    case kEliminación:
        return {r, [r](FilaLeída* l) { QCOMPARE(EliminoRecepciónGuardada(r, l), Eliminación::Hecha); },
                [r] { return !CampoRec(r, "Código").isValid(); }};
    case kAnulación:
        return {r, [r](FilaLeída* l) { QCOMPARE(AnuloRecepciónGuardada(r, l), Anulación::Hecha); }, campo("Anulado", 1)};
    case kProducción: break;
    }
    return {};
}

// The register's copy of a listed reception.
FilaLeída DeLaLista(qint64 recepción) {
    for (const FilaRegistro& f : ListoRecepciones(1, kHoy, kHoy))
        if (f.código == recepción) return f.leída;
    return {};
}

}  // namespace

class PruebaEscriturasRecepciones : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    void init() {
        escena.emplace(kMomento, 3);
        Sesión.PuedeCambiarMaterialRecep = false;
        Sesión.PuedeModificarUbicación = false;
    }
    void cleanup() { escena.reset(); }

    // `otra` runs on the module file ("%1": the record's Código); `mensaje`
    // is the refusal ("%1": the reception's number, or the production
    // record's Código).
    void escritura_data() {
        QTest::addColumn<int>("escritura");
        QTest::addColumn<QString>("otra");
        QTest::addColumn<QString>("mensaje");
        const QString rec = QStringLiteral("La recepción %1 fue modificada desde otra estación: ");
        const QString nada = QStringLiteral(". No se guardó nada.");
        const QString set = QStringLiteral("UPDATE Recepciones SET %2 WHERE Código = %1");
        auto fila = [&](const char* nombre, Escritura e, const QString& cambio, const QString& mensaje) {
            QTest::newRow(nombre) << int(e) << set.arg(QStringLiteral("%1"), cambio) << rec + mensaje + nada;
        };
        fila("proveedor", kProveedor, QStringLiteral("Proveedor = Proveedor + 10"), QStringLiteral("cambió su proveedor"));
        fila("chofer", kChofer, QStringLiteral("Chofer = Chofer + 10"), QStringLiteral("cambió su chofer"));
        fila("vehículo", kVehículo, QStringLiteral("Vehículo = Vehículo + 10"), QStringLiteral("cambió su vehículo"));
        fila("lugar", kLugar, QStringLiteral("Lugar = Lugar + 10"), QStringLiteral("cambió su lugar"));
        fila("material", kMaterial, QStringLiteral("Producto = Producto + 10"), QStringLiteral("cambió su producto"));
        fila("peso externo", kPesoExt, QStringLiteral("PesoExt = 12"), QStringLiteral("cambió su peso externo"));
        fila("guía", kGuía, QStringLiteral("GuiaTraslado = 'G-1'"), QStringLiteral("cambió su guía"));
        // A cell's write stands on the whole row the list shows, not only on its own column.
        fila("guía: vehículo y peso externo", kGuía, QStringLiteral("Vehículo = Vehículo + 10, PesoExt = 12"),
             QStringLiteral("cambiaron su vehículo y su peso externo"));
        fila("chofer: proveedor", kChofer, QStringLiteral("Proveedor = Proveedor + 10"), QStringLiteral("cambió su proveedor"));
        fila("pesada de entrada: chofer", kEntrada, QStringLiteral("Chofer = Chofer + 10"), QStringLiteral("cambió su chofer"));
        fila("pesada de salida: peso de entrada", kSalida, QStringLiteral("PesoInicial = 21000"),
             QStringLiteral("cambió su pesada de entrada (ahora 21.000)"));
        fila("pesada de salida: proveedor y vehículo", kSalida, QStringLiteral("Proveedor = Proveedor + 10, Vehículo = Vehículo + 10"),
             QStringLiteral("cambiaron su proveedor y su vehículo"));
        fila("eliminación: pesada en otra estación", kEliminación,
             QStringLiteral("FechaInicial = '2024-03-15 10:05:00', PesoInicial = 20000"), QStringLiteral("cambió su pesada de entrada"));
        fila("anulación: lugar", kAnulación, QStringLiteral("Lugar = Lugar + 10"), QStringLiteral("cambió su lugar"));
        QTest::newRow("anulación: eliminada") << int(kAnulación) << QStringLiteral("DELETE FROM Recepciones WHERE Código = %1")
                                              << QStringLiteral("La recepción %1 ya no existe: fue eliminada desde otra estación") + nada;
        QTest::newRow("producción: sacos") << int(kProducción) << QStringLiteral("UPDATE Producción SET Cantidad = 9 WHERE Código = %1")
                                           << QStringLiteral("El registro de producción %1 fue modificado desde otra estación: "
                                                             "cambiaron sus sacos") + nada;
        QTest::newRow("producción: eliminada") << int(kProducción) << QStringLiteral("DELETE FROM Producción WHERE Código = %1")
                                               << QStringLiteral("El registro de producción %1 ya no existe: fue eliminado desde "
                                                                 "otra estación") + nada;
    }
    void escritura() {
        QFETCH(int, escritura);
        QFETCH(QString, otra);
        QFETCH(QString, mensaje);
        qint64 código = 0;
        QString nombre;
        std::function<void()> escribo;
        std::function<bool()> escrito;
        std::function<bool()> releo;  // the copy as stored now; false when the record is gone
        FilaLeída recepción;
        TablaProduccion::Fila producción;
        if (escritura == kProducción) {
            const int p = AgregarProducto();
            EscriboProducción({.operador = AgregarOperador(), .lugar = AgregarLugar(), .máquina = AgregarMáquina(),
                               .filas = {FilaPedido{p, 2, 80'000, {}}}});
            const QVector<FilaProducción> lista = ListoProducción(kHoy, kHoy);
            QCOMPARE(lista.size(), 1);
            producción = lista[0].leída;
            código = producción.código;
            nombre = QString::number(código);
            escribo = [&] { EliminoProducción(código, &producción); };
            escrito = [&] { return Num(M(), QStringLiteral("SELECT count(*) FROM Producción")) == 0 &&
                                   Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")) == 0; };
            releo = [&] {
                const auto f = TablaProduccion::Leo(M(), kEsquemaPrincipal, código);
                if (f) producción = *f;
                return f.has_value();
            };
        } else {
            const Preparada x = Preparo(Escritura(escritura));
            código = x.código;
            recepción = DeLaLista(código);
            QCOMPARE(recepción.código, código);
            nombre = QString::number(recepción.número);
            escribo = [&, x] { x.escribo(&recepción); };
            escrito = x.escrito;
            releo = [&] {
                const auto f = TablaRecepciones::LeoFila(M(), kEsquemaPrincipal, código);
                if (f) recepción = *f;
                return f.has_value();
            };
        }
        OtraEstación(Sesión.RutaBDMódulo, {otra.arg(código)});
        const QStringList antes = Fotos();
        QString descripción;
        try {
            escribo();
        } catch (const Comparacion::RegistroModificado& e) {
            descripción = e.Descripción();
        }
        QCOMPARE(descripción, mensaje.arg(nombre));
        QCOMPARE(Fotos(), antes);
        QVERIFY(!escrito());
        // The row as stored now as the copy: the write goes over the other station's change.
        if (!releo()) return;
        escribo();
        QVERIFY(escrito());
    }

    // A record gone with no copy of the register to compare with (a read, a
    // write without the list's row) is refused as every record gone is:
    // Comparacion's one refusal, on which the register's binding takes the
    // row off ("%1": the production record's Código).
    void sinCopia_data() {
        QTest::addColumn<int>("escritura");
        QTest::addColumn<QString>("mensaje");
        const QString recepción = QStringLiteral("La recepción ya no existe: fue eliminada desde otra estación. No se guardó nada.");
        QTest::newRow("lectura de la recepción") << -1 << recepción;
        QTest::newRow("proveedor") << int(kProveedor) << recepción;
        QTest::newRow("eliminación de producción")
            << int(kProducción)
            << QStringLiteral("El registro de producción %1 ya no existe: fue eliminado desde otra estación. No se guardó nada.");
    }
    void sinCopia() {
        QFETCH(int, escritura);
        QFETCH(QString, mensaje);
        qint64 código = 0;
        std::function<void()> escribo;
        if (escritura == kProducción) {
            EscriboProducción({.operador = AgregarOperador(), .lugar = AgregarLugar(), .máquina = AgregarMáquina(),
                               .filas = {FilaPedido{AgregarProducto(), 2, 80'000, {}}}});
            código = ListoProducción(kHoy, kHoy).value(0).leída.código;
            escribo = [&] { EliminoProducción(código); };
            OtraEstación(Sesión.RutaBDMódulo, {QStringLiteral("DELETE FROM Producción WHERE Código = %1").arg(código)});
        } else {
            const Preparada x = Preparo(kProveedor);
            código = x.código;
            if (escritura < 0)
                escribo = [&] { LeoFilaRecepción(código); };
            else
                escribo = [x] { x.escribo(nullptr); };
            OtraEstación(Sesión.RutaBDMódulo, {QStringLiteral("DELETE FROM Recepciones WHERE Código = %1").arg(código)});
        }
        QVERIFY(código > 0);
        try {
            escribo();
            QFAIL("no se rechazó");
        } catch (const Comparacion::RegistroModificado& e) {
            QVERIFY(e.Eliminado());
            QCOMPARE(e.Descripción(), mensaje.arg(código));
        }
    }

    // The register's copy of an unchanged row is the stored row: each write
    // of a listed row writes (the list and the re-read agree on every column).
    void copiaDeLaLista_data() {
        QTest::addColumn<int>("escritura");
        for (int e = kProveedor; e < kProducción; ++e) QTest::addRow("%d", e) << e;
    }
    void copiaDeLaLista() {
        QFETCH(int, escritura);
        const Preparada x = Preparo(Escritura(escritura));
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET GuiaTraslado = ' G-5 ', PesoExt = 40 WHERE Código = ?"), {x.código});
        FilaLeída leída = DeLaLista(x.código);
        QCOMPARE(leída.código, x.código);
        x.escribo(&leída);
        QVERIFY(x.escrito());
        // The copy is now the row as written.
        if (escritura != kEliminación) {
            const QStringList cambios = Comparacion::Diferencias(TablaRecepciones::Columnas(TablaRecepciones::Escritura::Borrado), leída,
                                                                 *TablaRecepciones::LeoFila(M(), kEsquemaPrincipal, x.código));
            QVERIFY2(cambios.isEmpty(), qPrintable(cambios.join(QLatin1Char(','))));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaEscriturasRecepciones)
#include "test_escrituras_recepciones.moc"
