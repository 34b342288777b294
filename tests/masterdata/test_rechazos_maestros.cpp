// The master windows after another station changed the record the clerk is
// editing: the save is refused naming every column that changed, the window
// then shows the record as stored now in every box the clerk left alone
// (marked where the stored value moved), keeps what the clerk typed, and the
// next "Guardar" writes what the window shows, keeping the other station's
// work. A record deleted meanwhile is told and the window closes.
#include "platform/sqlite/BaseDatos.h"
#include "core/EnlaceRegistro.h"
#include "core/Sesion.h"
#include "masterdata/frmChoferes.h"
#include "masterdata/frmClientes.h"
#include "masterdata/frmProveedores.h"
#include "masterdata/frmVehiculos.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/MarcaCambios.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/MensajesDurante.h"
#include "support/Semillas.h"
#include "support/Tecleo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QDate kHoy(2024, 3, 12);

// A master window over its record "ANA ARIAS" (or plates "AAA111"), first
// in its list, with a second record after it.
struct Maestro {
    QString tabla;
    bool módulo;
    QString campoTecleado;  // the box the clerk types in
    QString otroTecleado;   // ... when the other station changes that one
};

const QHash<QString, Maestro>& Maestros() {
    static const QHash<QString, Maestro> m{
        {QStringLiteral("chofer"), {QStringLiteral("Choferes"), true, QStringLiteral("Nombre"), QStringLiteral("Teléfono")}},
        {QStringLiteral("operador"), {QStringLiteral("Operador"), true, QStringLiteral("Nombre"), QStringLiteral("Teléfono")}},
        {QStringLiteral("lugar"), {QStringLiteral("Lugares"), true, QStringLiteral("Nombre"), QStringLiteral("Observación")}},
        {QStringLiteral("máquina"), {QStringLiteral("Máquinas"), true, QStringLiteral("Nombre"), QStringLiteral("Observación")}},
        {QStringLiteral("vehículo"), {QStringLiteral("Vehículos"), true, QStringLiteral("Placas"), QStringLiteral("Color")}},
        {QStringLiteral("cliente"), {QStringLiteral("Clientes"), false, QStringLiteral("Nombre"), QStringLiteral("Teléfono")}},
        {QStringLiteral("proveedor"), {QStringLiteral("Proveedores"), false, QStringLiteral("Nombre"), QStringLiteral("Teléfono")}},
    };
    return m;
}

QSqlDatabase Base(const Maestro& m) { return Conexión(m.módulo ? BD::Módulo : BD::Principal); }

// Seeds the two records and opens the window on the first; returns its code.
std::unique_ptr<VentanaCatalogo> Abro(const QString& ventana, qint64& código) {
    const Maestro& m = Maestros()[ventana];
    std::unique_ptr<VentanaCatalogo> w;
    auto catálogo = [&](auto&& nueva) {
        nueva->Tabla = m.tabla;
        nueva->Refrescar();
        w = std::move(nueva);
    };
    if (ventana == QLatin1String("chofer") || ventana == QLatin1String("operador")) {
        const auto agrego = ventana == QLatin1String("chofer") ? AgregarChofer : AgregarOperador;
        código = agrego(QStringLiteral("ANA ARIAS"), QStringLiteral("V-1"));
        agrego(QStringLiteral("ZOILO ZAPATA"), QStringLiteral("V-2"));
        Ejecutar(Base(m), QStringLiteral("UPDATE \"%1\" SET Teléfono = '0414', Email = 'ANA@AQUI' WHERE Código = ?").arg(m.tabla), {código});
        catálogo(std::make_unique<frmChoferes>());
    } else if (ventana == QLatin1String("lugar") || ventana == QStringLiteral("máquina")) {
        const auto agrego = ventana == QLatin1String("lugar") ? AgregarLugar : AgregarMáquina;
        código = agrego(QStringLiteral("ANA ARIAS"), QStringLiteral("NORTE"));
        agrego(QStringLiteral("ZOILO ZAPATA"), QStringLiteral("SUR"));
        catálogo(std::make_unique<frmGenérico>());
    } else if (ventana == QStringLiteral("vehículo")) {
        código = AgregarVehículo({.placas = QStringLiteral("AAA111")});
        AgregarVehículo({.placas = QStringLiteral("ZZZ999")});
        w = std::make_unique<frmVehiculos>();
    } else if (ventana == QLatin1String("cliente")) {
        código = AgregarCliente({.nombre = QStringLiteral("ANA ARIAS"), .codCli = QStringLiteral("C1")});
        AgregarCliente({.nombre = QStringLiteral("ZOILO ZAPATA"), .rif = QStringLiteral("J-2"), .codCli = QStringLiteral("C2")});
        Ejecutar(Base(m),
                 QStringLiteral("UPDATE Clientes SET Email = 'ANA@AQUI', Contacto = 'LUIS', TeléfonoContacto = '0212', CargoContacto = "
                                "'JEFE', PagWeb = 'ANA.COM', PorcentDesc01 = 5, MontoLímiteCrédito = 1000, "
                                "CantidadFacturasCredito = 3, NombreReal = 'ANA M ARIAS' WHERE Código = ?"),
                 {código});
        // A second payment form, seller, zone and group the other station can pick.
        for (const QString& sql : {QStringLiteral("INSERT OR IGNORE INTO Formas_Pago (Código, Nombre) VALUES (9, 'CREDITO 30')"),
                                   QStringLiteral("INSERT OR IGNORE INTO Vendedor (Código, Nombre, Inhabilitado) VALUES (9, 'VENDEDOR DOS', 0)"),
                                   QStringLiteral("INSERT OR IGNORE INTO Zonas (Código, Nombre) VALUES (9, 'ZONA SUR')"),
                                   QStringLiteral("INSERT OR IGNORE INTO GruposClientes (Código, Nombre) VALUES (9, 'GRUPO B')")})
            Ejecutar(Base(m), sql);
        w = std::make_unique<frmClientes>();
    } else {
        código = AgregarProveedor({.nombre = QStringLiteral("ANA ARIAS"), .codProv = QStringLiteral("P1")});
        AgregarProveedor({.nombre = QStringLiteral("ZOILO ZAPATA"), .rif = QStringLiteral("J-2"), .codProv = QStringLiteral("P2")});
        Ejecutar(Base(m), QStringLiteral("UPDATE Proveedores SET Teléfono = '0414', Email = 'ANA@AQUI', Contacto = 'LUIS' WHERE Código = ?"),
                 {código});
        w = std::make_unique<frmProveedores>();
    }
    w->Activar();
    return w;
}

// The box of a field; nullptr when the window has none.
QWidget* Caja(VentanaCatalogo& w, const QString& campo) {
    for (QWidget* c : w.findChildren<QWidget*>())
        if (auto* e = dynamic_cast<Enlazado*>(c); e && e->DataField() == campo && e->DataSource() == w.Data1) return c;
    return nullptr;
}

// What the clerk sees in a box.
QString Muestra(const QWidget* c) {
    if (auto* l = qobject_cast<const QLineEdit*>(c)) return l->text();
    if (auto* k = qobject_cast<const QComboBox*>(c)) return k->currentText();
    if (auto* d = qobject_cast<const QDateEdit*>(c)) return d->date().toString(Qt::ISODate);
    if (auto* p = qobject_cast<const QPlainTextEdit*>(c)) return p->toPlainText();
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

void OtraEstación(const Maestro& m, const QString& sql) {
    ::OtraEstación(m.módulo ? Sesión.RutaBDMódulo : Sesión.RutaBDPrincipal, {sql});
}

QString Guardado(const Maestro& m, const QString& campo, qint64 código) {
    return Valor(Base(m), QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE Código = ?").arg(campo, m.tabla), {código}).toString();
}

}  // namespace

class PruebaRechazosMaestros : public QObject {
    Q_OBJECT
private slots:
    void init() { Sesión.NegarModificar = Sesión.NegarEliminar = Sesión.NegarAgregar = false; }

    // One row per box a master window shows: the other station writes that
    // column (an SQL value) between "Modificar" and "Guardar"; `muestra` is
    // how the box shows the stored value, `etiqueta` how the refusal names it.
    void columnaCambiada_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("caja");
        const struct {
            const char* ventana;
            const char* campo;
            const char* valor;
            const char* muestra;
            const char* etiqueta;
            const char* caja = "";  // the place the clerk sees, when it is not the field's box
        } casos[] = {
            {"chofer", "Nombre", "'ANA B ARIAS'", "ANA B ARIAS", "su nombre"},
            {"chofer", "Cédula", "'V-9'", "V-9", "su cédula"},
            {"chofer", "Teléfono", "'0212'", "0212", "su teléfono"},
            {"chofer", "Email", "'ANA@ALLA'", "ANA@ALLA", "su correo"},
            {"operador", "Nombre", "'ANA B ARIAS'", "ANA B ARIAS", "su nombre"},
            {"operador", "Cédula", "'V-9'", "V-9", "su cédula"},
            {"operador", "Teléfono", "'0212'", "0212", "su teléfono"},
            {"operador", "Email", "'ANA@ALLA'", "ANA@ALLA", "su correo"},
            {"lugar", "Nombre", "'ANA B ARIAS'", "ANA B ARIAS", "su nombre"},
            {"lugar", "Observación", "'OESTE'", "OESTE", "su observación"},
            {"máquina", "Nombre", "'ANA B ARIAS'", "ANA B ARIAS", "su nombre"},
            {"máquina", "Observación", "'OESTE'", "OESTE", "su observación"},
            {"vehículo", "Placas", "'AAA112'", "AAA112", "sus placas"},
            {"vehículo", "Tipo", "'GANDOLA'", "GANDOLA", "su tipo"},
            {"vehículo", "Marca", "'IVECO'", "IVECO", "su marca"},
            {"vehículo", "Modelo", "'STRALIS'", "STRALIS", "su modelo"},
            {"vehículo", "Año", "2021", "2021", "su año"},
            {"vehículo", "Color", "'ROJO'", "ROJO", "su color"},
            {"vehículo", "Capacidad", "32000", "32000", "su capacidad"},
            {"cliente", "Nombre", "'ANA B ARIAS'", "ANA B ARIAS", "su nombre"},
            {"cliente", "RIF", "'J-9'", "J-9", "su RIF"},
            {"cliente", "Teléfono", "'0212'", "0212", "su teléfono"},
            {"cliente", "Dirección", "'AV. SUR'", "AV. SUR", "su dirección"},
            {"cliente", "Email", "'ANA@ALLA'", "ANA@ALLA", "su correo"},
            {"cliente", "Contacto", "'PEDRO'", "PEDRO", "su contacto"},
            {"cliente", "TeléfonoContacto", "'0241'", "0241", "el teléfono de su contacto"},
            {"cliente", "CargoContacto", "'DUEÑO'", "DUEÑO", "el cargo de su contacto"},
            {"cliente", "PagWeb", "'ANA.NET'", "ANA.NET", "su página web"},
            {"cliente", "COD_CLI", "'C9'", "C9", "su código"},
            {"cliente", "Inactivo", "1", "1", "su marca de inactivo"},
            {"cliente", "PorcentDesc01", "7", "7", "sus descuentos"},
            {"cliente", "MontoLímiteCrédito", "2500", "2500", "su límite de crédito"},
            {"cliente", "CantidadFacturasCredito", "4", "4", "su cantidad de facturas a crédito"},
            {"cliente", "NombreReal", "'ANA MARIA ARIAS'", "ANA MARIA ARIAS", "su nombre real"},
            {"cliente", "VIP", "1", "1", "su marca de cliente V.I.P."},
            {"cliente", "Mayorista", "1", "1", "su marca de mayorista"},
            {"proveedor", "Nombre", "'ANA B ARIAS'", "ANA B ARIAS", "su nombre"},
            {"proveedor", "RIF", "'J-9'", "J-9", "su RIF"},
            {"proveedor", "Teléfono", "'0212'", "0212", "su teléfono"},
            {"proveedor", "Email", "'ANA@ALLA'", "ANA@ALLA", "su correo"},
            {"proveedor", "Contacto", "'PEDRO'", "PEDRO", "su contacto"},
            {"proveedor", "COD_PROV", "'P9'", "P9", "su código"},
            {"proveedor", "Dirección", "'AV. SUR'", "AV. SUR", "su dirección"},
            {"cliente", "JurídicoNatural", "1", "1", "su tipo de persona", "Option4"},
            {"cliente", "DomiciliadoResidente", "1", "1", "su domicilio", "Option5"},
            {"cliente", "TipoContribuyente", "2", "Formal", "su tipo de contribuyente", "Combo2"},
            {"cliente", "FechaRegistro", "'2023-01-05'", "2023-01-05", "su fecha de registro", "FechaRegistro"},
            {"cliente", "FechaCumpleanos", "'1990-07-01'", "1990-07-01", "su fecha de cumpleaños", "FechaCumpleanos"},
            {"cliente", "PrecioPorDefecto", "3", "Precio Adicional 2", "su precio por defecto", "Combo1"},
            {"cliente", "TipoPago", "9", "CREDITO 30", "su forma de pago", "DBCombo1"},
            {"cliente", "Vendedor", "9", "VENDEDOR DOS", "su vendedor", "DBCombo2"},
            {"cliente", "Zona", "9", "ZONA SUR", "su zona", "DBCombo3"},
            {"cliente", "Grupo", "9", "GRUPO B", "su grupo", "DBCombo4"},
            {"proveedor", "JurídicoNatural", "1", "1", "su tipo de persona", "Option1"},
            {"proveedor", "DomiciliadoResidente", "1", "1", "su domicilio", "Option3"},
            {"proveedor", "TipoContribuyente", "2", "Formal", "su tipo de contribuyente", "Combo1"},
        };
        for (const auto& c : casos)
            QTest::addRow("%s: %s", c.ventana, c.campo) << QString::fromUtf8(c.ventana) << QString::fromUtf8(c.campo)
                                                         << QString::fromUtf8(c.valor) << QString::fromUtf8(c.muestra)
                                                         << QString::fromUtf8(c.etiqueta) << QString::fromUtf8(c.caja);
    }
    void columnaCambiada() {
        QFETCH(QString, ventana);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, muestra);
        QFETCH(QString, etiqueta);
        QFETCH(QString, caja);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        const Maestro& m = Maestros()[ventana];
        qint64 código = 0;
        auto w = Abro(ventana, código);
        QCOMPARE(w->Texto(0), QString::number(código));
        const QString esperado = Guardado(m, campo, código);

        // The clerk types in one box; when the other station changes that
        // very column the clerk types in another.
        const QString campoTecleado = campo == m.campoTecleado ? m.otroTecleado : m.campoTecleado;
        QWidget* cambiada = caja.isEmpty() ? Caja(*w, campo) : w->findChild<QWidget*>(caja);
        QWidget* escrita = Caja(*w, campoTecleado);
        QVERIFY2(cambiada && escrita, qPrintable(campo + QLatin1Char('/') + campoTecleado));
        const QString antes = Muestra(cambiada);
        QVERIFY(antes != muestra);

        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QVERIFY(w->cmdUpdate->isEnabled());
        OtraEstación(m, QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE Código = %4").arg(m.tabla, campo, valor).arg(código));
        EscriboEnCaja(escrita, QStringLiteral("TECLEADO"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);

        // Refused, naming the record and the column, and offering to save again.
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY2(mensajes.mensajes[0].contains(QStringLiteral("desde otra estación: ")) && mensajes.mensajes[0].contains(etiqueta) &&
                     mensajes.mensajes[0].endsWith(Comparacion::kOfrezco),
                 qPrintable(mensajes.mensajes[0]));
        QCOMPARE(Guardado(m, campoTecleado, código) == QLatin1String("TECLEADO"), false);
        // As the clerk sees it: the edit still open, the changed column as
        // stored now and marked, the typed box as typed.
        QVERIFY(w->cmdUpdate->isEnabled());
        QCOMPARE(Muestra(cambiada), muestra);
        QVERIFY(MarcadaCambioAjeno(cambiada));
        QCOMPARE(Muestra(escrita), QStringLiteral("TECLEADO"));
        QVERIFY(!MarcadaCambioAjeno(escrita));

        // Saved again: what the window shows, the other station's value kept.
        mensajes.Limpiar();
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QVERIFY(!w->cmdUpdate->isEnabled());
        QCOMPARE(Guardado(m, campoTecleado, código), QStringLiteral("TECLEADO"));
        const QString guardado = Guardado(m, campo, código);
        const QString otra = valor.startsWith(QLatin1Char('\'')) ? valor.mid(1, valor.size() - 2) : valor;
        QVERIFY2(guardado == otra || guardado.toDouble() == otra.toDouble(), qPrintable(guardado + QLatin1Char('/') + esperado));
        QCOMPARE(Muestra(cambiada), muestra);
        QVERIFY(!MarcadaCambioAjeno(cambiada));
    }

    // After a refusal, "Cancelar" and moving away and back show the record as stored now.
    void cancelarTrasRechazo() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const Maestro& m = Maestros()[QStringLiteral("chofer")];
        qint64 código = 0;
        auto w = Abro(QStringLiteral("chofer"), código);
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        OtraEstación(m, QStringLiteral("UPDATE Choferes SET Cédula = 'V-9' WHERE Código = %1").arg(código));
        EscriboEnCaja(Caja(*w, QStringLiteral("Nombre")), QStringLiteral("TECLEADO"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.size(), 1);
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        QCOMPARE(Muestra(Caja(*w, QStringLiteral("Cédula"))), QStringLiteral("V-9"));
        QCOMPARE(Muestra(Caja(*w, QStringLiteral("Nombre"))), QStringLiteral("ANA ARIAS"));
        QVERIFY(!MarcadaCambioAjeno(Caja(*w, QStringLiteral("Cédula"))));
        w->Data1->MoveLast();
        w->Data1->MoveFirst();
        QCOMPARE(Muestra(Caja(*w, QStringLiteral("Cédula"))), QStringLiteral("V-9"));
        // A new edit saves over the row as stored now without a refusal.
        mensajes.Limpiar();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        EscriboEnCaja(Caja(*w, QStringLiteral("Teléfono")), QStringLiteral("0424"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(Guardado(m, QStringLiteral("Teléfono"), código), QStringLiteral("0424"));
        QCOMPARE(Guardado(m, QStringLiteral("Cédula"), código), QStringLiteral("V-9"));
    }

    // A deletion refused because the other station changed the record while
    // "¿Está seguro?" was open: the record stays, and the window shows it as
    // stored now, in its boxes and in the list.
    void eliminarCambiado_data() {
        QTest::addColumn<QString>("ventana");
        for (const QString& v : Maestros().keys()) QTest::addRow("%s", qPrintable(v)) << v;
    }
    void eliminarCambiado() {
        QFETCH(QString, ventana);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesDurante mensajes;
        const Maestro& m = Maestros()[ventana];
        qint64 código = 0;
        auto w = Abro(ventana, código);
        mensajes.durante = [&] {
            OtraEstación(m, QStringLiteral("UPDATE \"%1\" SET \"%2\" = 'ANA OTRA' WHERE Código = %3").arg(m.tabla, m.campoTecleado).arg(código));
        };
        mensajes.Responder({vbYes});
        QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY2(mensajes.mensajes[0].contains(QStringLiteral("desde otra estación: ")), qPrintable(mensajes.mensajes[0]));
        QCOMPARE(Valor(Base(m), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(m.tabla)).toInt(), 2);
        QCOMPARE(Muestra(Caja(*w, m.campoTecleado)), QStringLiteral("ANA OTRA"));
        QVERIFY(MarcadaCambioAjeno(Caja(*w, m.campoTecleado)));
        QStringList lista;
        for (int f = 0; f < w->DBList1->model()->rowCount(); ++f) lista << w->DBList1->model()->index(f, 0).data().toString();
        QVERIFY2(lista.join(QLatin1Char('|')).contains(QStringLiteral("ANA OTRA")), qPrintable(lista.join(QLatin1Char('|'))));
    }

    // The record deleted by the other station: told once, the window closes
    // when the clerk says so, nothing of the edit is stored.
    void registroEliminado_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<int>("respuesta");
        for (const QString& v : Maestros().keys()) {
            QTest::addRow("%s, cerrar", qPrintable(v)) << v << vbYes;
            QTest::addRow("%s, seguir", qPrintable(v)) << v << vbNo;
        }
    }
    void registroEliminado() {
        QFETCH(QString, ventana);
        QFETCH(int, respuesta);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        const Maestro& m = Maestros()[ventana];
        qint64 código = 0;
        auto w = Abro(ventana, código);
        w->show();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        OtraEstación(m, QStringLiteral("DELETE FROM \"%1\" WHERE Código = %2").arg(m.tabla).arg(código));
        EscriboEnCaja(Caja(*w, m.campoTecleado), QStringLiteral("TECLEADO"), false);
        mensajes.Responder({respuesta});
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(mensajes.preguntas.size(), 1);
        QVERIFY2(mensajes.preguntas[0].contains(QStringLiteral("ya no existe: fue eliminad")) &&
                     mensajes.preguntas[0].endsWith(EnlaceCajas::kOfrezcoCerrar),
                 qPrintable(mensajes.preguntas[0]));
        // Nothing stale: the edit ended, the deleted record left the list and
        // no box shows the typing.
        QVERIFY(!w->cmdUpdate->isEnabled());
        QCOMPARE(w->DBList1->model()->rowCount(), 1);
        QVERIFY(Muestra(Caja(*w, m.campoTecleado)) != QLatin1String("TECLEADO"));
        QCOMPARE(Valor(Base(m), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(m.tabla)).toInt(), 1);
        if (respuesta == vbYes)
            QTRY_VERIFY(!w->isVisible());
        else
            QVERIFY(w->isVisible());
    }
};

QTEST_MAIN(PruebaRechazosMaestros)
#include "test_rechazos_maestros.moc"
