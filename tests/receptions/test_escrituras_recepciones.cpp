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
enum Escritura { kProveedor, kChofer, kVehiculo, kLugar, kMaterial, kPesoExt, kGuia, kEntrada, kSalida, kEliminacion, kAnulacion,
                 kProduccion };

// What a write may touch, in both files.
QStringList Fotos() {
    return Foto(BD::Modulo, {QStringLiteral("Recepciones"), QStringLiteral("RecepcionesDetalle"), QStringLiteral("TicketRomana"),
                             QStringLiteral("ConfiguraciónMódulo"), QStringLiteral("Producción")}) +
           Foto(BD::Principal, {QStringLiteral("Entrada")});
}

// A reception of raw material in the state the write needs, the write with
// a copy of the row and the check that it wrote.
struct Preparada {
    qint64 codigo = 0;
    std::function<void(FilaLeida*)> escribo;
    std::function<bool()> escrito;
};

Preparada Preparo(Escritura e) {
    const int producto = AgregarProducto({.categoria = 1});
    const int r = AgregarRecepcion({.tipo = 1, .proveedor = AgregarProveedor(), .producto = producto, .chofer = AgregarChofer(),
                                    .vehiculo = AgregarVehiculo(), .lugar = AgregarLugar()});
    if (e == kSalida || e == kAnulacion) GuardoPesoEntrada(r, 20000, kMomento);
    if (e == kAnulacion) CompletoRecepcion(r, 5000, kMomento.addSecs(600));
    // What the clerk picks: rows of their own.
    auto campo = [r](const char* nombre, const QVariant& valor) {
        return [r, nombre, valor] { return CampoRec(r, nombre) == valor; };
    };
    auto pick = [r](CampoRecepcion c, int codigo) { return [r, c, codigo](FilaLeida* l) { FijoCampoRecepcion(r, c, codigo, l); }; };
    switch (e) {
    case kProveedor: {
        const int p = AgregarProveedor({.nombre = QStringLiteral("OTRO")});
        return {r, pick(CampoRecepcion::Proveedor, p), campo("Proveedor", p)};
    }
    case kChofer: {
        const int c = AgregarChofer(QStringLiteral("OTRO"));
        return {r, pick(CampoRecepcion::Chofer, c), campo("Chofer", c)};
    }
    case kVehiculo: {
        const int v = AgregarVehiculo();
        return {r, pick(CampoRecepcion::Vehiculo, v), campo("Vehículo", v)};
    }
    case kLugar: {
        const int l = AgregarLugar(QStringLiteral("GALPON 2"));
        return {r, pick(CampoRecepcion::Lugar, l), campo("Lugar", l)};
    }
    case kMaterial: {
        const int p = AgregarProducto({.categoria = 1});
        return {r, [r, p](FilaLeida* l) { CambioMaterial(r, p, l); }, campo("Producto", p)};
    }
    case kPesoExt: return {r, [r](FilaLeida* l) { FijoPesoExterno(r, 31000, l); }, campo("PesoExt", 31000)};
    case kGuia: return {r, [r](FilaLeida* l) { FijoGuia(r, QStringLiteral("G-77"), l); }, campo("GuiaTraslado", QStringLiteral("G-77"))};
    case kEntrada: return {r, [r](FilaLeida* l) { GuardoPesoEntrada(r, 20000, kMomento, l); }, campo("PesoInicial", 20000.0)};
    case kSalida:
        return {r, [r](FilaLeida* l) { CompletoRecepcion(r, 5000, kMomento.addSecs(600), l); },
                [r] { return CampoRec(r, "PesoFinal") == 5000.0 && Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")) == 1; }};
    case kEliminacion:
        return {r, [r](FilaLeida* l) { QCOMPARE(EliminoRecepcionGuardada(r, l), Eliminacion::Hecha); },
                [r] { return !CampoRec(r, "Código").isValid(); }};
    case kAnulacion:
        return {r, [r](FilaLeida* l) { QCOMPARE(AnuloRecepcionGuardada(r, l), Anulacion::Hecha); }, campo("Anulado", 1)};
    case kProduccion: break;
    }
    return {};
}

// The register's copy of a listed reception.
FilaLeida DeLaLista(qint64 recepcion) {
    for (const FilaRegistro& f : ListoRecepciones(1, kHoy, kHoy))
        if (f.codigo == recepcion) return f.leida;
    return {};
}

}  // namespace

class PruebaEscriturasRecepciones : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;

private slots:
    void init() {
        escena.emplace(kMomento, 3);
        Sesion.PuedeCambiarMaterialRecep = false;
        Sesion.PuedeModificarUbicacion = false;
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
        fila("proveedor", kProveedor, QStringLiteral("Proveedor = Proveedor + 10"), QStringLiteral("cambió su proveedor (ahora 11 (no existe))"));
        fila("chofer", kChofer, QStringLiteral("Chofer = Chofer + 10"), QStringLiteral("cambió su chofer (ahora 11 (no existe))"));
        fila("vehículo", kVehiculo, QStringLiteral("Vehículo = Vehículo + 10"), QStringLiteral("cambió su vehículo (ahora 11 (no existe))"));
        fila("lugar", kLugar, QStringLiteral("Lugar = Lugar + 10"), QStringLiteral("cambió su lugar (ahora 11 (no existe))"));
        fila("material", kMaterial, QStringLiteral("Producto = Producto + 10"), QStringLiteral("cambió su producto (ahora 11 (no existe))"));
        fila("peso externo", kPesoExt, QStringLiteral("PesoExt = 12"), QStringLiteral("cambió su peso externo"));
        fila("guía", kGuia, QStringLiteral("GuiaTraslado = 'G-1'"), QStringLiteral("cambió su guía"));
        // A cell's write stands on the whole row the list shows, not only on its own column.
        fila("guía: vehículo y peso externo", kGuia, QStringLiteral("Vehículo = Vehículo + 10, PesoExt = 12"),
             QStringLiteral("cambiaron su vehículo (ahora 11 (no existe)) y su peso externo"));
        fila("chofer: proveedor", kChofer, QStringLiteral("Proveedor = Proveedor + 10"), QStringLiteral("cambió su proveedor (ahora 11 (no existe))"));
        fila("pesada de entrada: chofer", kEntrada, QStringLiteral("Chofer = Chofer + 10"), QStringLiteral("cambió su chofer (ahora 11 (no existe))"));
        fila("pesada de salida: peso de entrada", kSalida, QStringLiteral("PesoInicial = 21000"),
             QStringLiteral("cambió su pesada de entrada (ahora 21.000)"));
        fila("pesada de salida: proveedor y vehículo", kSalida, QStringLiteral("Proveedor = Proveedor + 10, Vehículo = Vehículo + 10"),
             QStringLiteral("cambiaron su proveedor (ahora 11 (no existe)) y su vehículo (ahora 11 (no existe))"));
        fila("eliminación: pesada en otra estación", kEliminacion,
             QStringLiteral("FechaInicial = '2024-03-15 10:05:00', PesoInicial = 20000"), QStringLiteral("cambió su pesada de entrada"));
        fila("anulación: lugar", kAnulacion, QStringLiteral("Lugar = Lugar + 10"), QStringLiteral("cambió su lugar (ahora 11 (no existe))"));
        QTest::newRow("anulación: eliminada") << int(kAnulacion) << QStringLiteral("DELETE FROM Recepciones WHERE Código = %1")
                                              << QStringLiteral("La recepción %1 ya no existe: fue eliminada desde otra estación") + nada;
        QTest::newRow("producción: sacos") << int(kProduccion) << QStringLiteral("UPDATE Producción SET Cantidad = 9 WHERE Código = %1")
                                           << QStringLiteral("El registro de producción %1 fue modificado desde otra estación: "
                                                             "cambiaron sus sacos") + nada;
        QTest::newRow("producción: eliminada") << int(kProduccion) << QStringLiteral("DELETE FROM Producción WHERE Código = %1")
                                               << QStringLiteral("El registro de producción %1 ya no existe: fue eliminado desde "
                                                                 "otra estación") + nada;
    }
    void escritura() {
        QFETCH(int, escritura);
        QFETCH(QString, otra);
        QFETCH(QString, mensaje);
        qint64 codigo = 0;
        QString nombre;
        std::function<void()> escribo;
        std::function<bool()> escrito;
        std::function<bool()> releo;  // the copy as stored now; false when the record is gone
        FilaLeida recepcion;
        TablaProduccion::Fila produccion;
        if (escritura == kProduccion) {
            const int p = AgregarProducto();
            EscriboProduccion({.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                               .filas = {FilaPedido{p, 2, 80'000, {}}}});
            const QVector<FilaProduccion> lista = ListoProduccion(kHoy, kHoy);
            QCOMPARE(lista.size(), 1);
            produccion = lista[0].leida;
            codigo = produccion.codigo;
            nombre = QString::number(codigo);
            escribo = [&] { EliminoProduccion(codigo, &produccion); };
            escrito = [&] { return Num(M(), QStringLiteral("SELECT count(*) FROM Producción")) == 0 &&
                                   Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")) == 0; };
            releo = [&] {
                const auto f = TablaProduccion::Leo(M(), kEsquemaPrincipal, codigo);
                if (f) produccion = *f;
                return f.has_value();
            };
        } else {
            const Preparada x = Preparo(Escritura(escritura));
            codigo = x.codigo;
            recepcion = DeLaLista(codigo);
            QCOMPARE(recepcion.codigo, codigo);
            nombre = QString::number(recepcion.numero);
            escribo = [&, x] { x.escribo(&recepcion); };
            escrito = x.escrito;
            releo = [&] {
                const auto f = TablaRecepciones::LeoFila(M(), kEsquemaPrincipal, codigo);
                if (f) recepcion = *f;
                return f.has_value();
            };
        }
        OtraEstacion(Sesion.RutaBDModulo, {otra.arg(codigo)});
        const QStringList antes = Fotos();
        QString descripcion;
        try {
            escribo();
        } catch (const Comparacion::RegistroModificado& e) {
            descripcion = e.Descripcion();
        }
        QCOMPARE(descripcion, mensaje.arg(nombre));
        QCOMPARE(Fotos(), antes);
        QVERIFY(!escrito());
        // The row as stored now as the copy: the write goes over the other station's change.
        if (!releo()) return;
        // The exit's ticket points at what the reception stores: a supplier,
        // driver, vehicle or product no row has is refused naming it, nothing written.
        if (escritura == kSalida && otra.contains(QStringLiteral("+ 10"))) {
            QVERIFY_THROWS_EXCEPTION(ErrorBD, escribo());
            QCOMPARE(Fotos(), antes);
            return;
        }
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
        const QString recepcion = QStringLiteral("La recepción ya no existe: fue eliminada desde otra estación. No se guardó nada.");
        QTest::newRow("lectura de la recepción") << -1 << recepcion;
        QTest::newRow("proveedor") << int(kProveedor) << recepcion;
        QTest::newRow("eliminación de producción")
            << int(kProduccion)
            << QStringLiteral("El registro de producción %1 ya no existe: fue eliminado desde otra estación. No se guardó nada.");
    }
    void sinCopia() {
        QFETCH(int, escritura);
        QFETCH(QString, mensaje);
        qint64 codigo = 0;
        std::function<void()> escribo;
        if (escritura == kProduccion) {
            EscriboProduccion({.operador = AgregarOperador(), .lugar = AgregarLugar(), .maquina = AgregarMaquina(),
                               .filas = {FilaPedido{AgregarProducto(), 2, 80'000, {}}}});
            codigo = ListoProduccion(kHoy, kHoy).value(0).leida.codigo;
            escribo = [&] { EliminoProduccion(codigo); };
            OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM Producción WHERE Código = %1").arg(codigo)});
        } else {
            const Preparada x = Preparo(kProveedor);
            codigo = x.codigo;
            if (escritura < 0)
                escribo = [&] { LeoFilaRecepcion(codigo); };
            else
                escribo = [x] { x.escribo(nullptr); };
            OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM Recepciones WHERE Código = %1").arg(codigo)});
        }
        QVERIFY(codigo > 0);
        try {
            escribo();
            QFAIL("no se rechazó");
        } catch (const Comparacion::RegistroModificado& e) {
            QVERIFY(e.Eliminado());
            QCOMPARE(e.Descripcion(), mensaje.arg(codigo));
        }
    }

    // The register's copy of an unchanged row is the stored row: each write
    // of a listed row writes (the list and the re-read agree on every column).
    void copiaDeLaLista_data() {
        QTest::addColumn<int>("escritura");
        for (int e = kProveedor; e < kProduccion; ++e) QTest::addRow("%d", e) << e;
    }
    void copiaDeLaLista() {
        QFETCH(int, escritura);
        const Preparada x = Preparo(Escritura(escritura));
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET GuiaTraslado = ' G-5 ', PesoExt = 40 WHERE Código = ?"), {x.codigo});
        FilaLeida leida = DeLaLista(x.codigo);
        QCOMPARE(leida.codigo, x.codigo);
        x.escribo(&leida);
        QVERIFY(x.escrito());
        // The copy is now the row as written.
        if (escritura != kEliminacion) {
            const QStringList cambios = Comparacion::Diferencias(TablaRecepciones::Columnas(M(), TablaRecepciones::Escritura::Borrado), leida,
                                                                 *TablaRecepciones::LeoFila(M(), kEsquemaPrincipal, x.codigo));
            QVERIFY2(cambios.isEmpty(), qPrintable(cambios.join(QLatin1Char(','))));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaEscriturasRecepciones)
#include "test_escrituras_recepciones.moc"
