// The master windows after another station changed the record the clerk is
// editing: the save is refused naming every column that changed, the window
// then shows the record as stored now in every box the clerk left alone
// (marked where the stored value moved), keeps what the clerk typed, and the
// next "Guardar" writes what the window shows, keeping the other station's
// work. A record deleted meanwhile is told and the window closes.
#include "platform/sqlite/BaseDatos.h"
#include "core/EnlaceRegistro.h"
#include "core/Sesion.h"
#include "masterdata/CajasMaestros.h"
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
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

namespace {

const QDate kHoy(2024, 3, 12);

// A master window over its record "ANA ARIAS" (or plates "AAA111"), first
// in its list, with a second record after it.
struct Maestro {
    QString tabla;
    bool modulo;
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

QSqlDatabase Base(const Maestro& m) { return Conexion(m.modulo ? BD::Modulo : BD::Principal); }

// Seeds the two records, runs `antes` (statements on the record's file, %1
// its code) and opens the window on the first; returns its code.
std::unique_ptr<VentanaCatalogo> Abro(const QString& ventana, qint64& codigo, const QStringList& antes = {}) {
    const Maestro& m = Maestros()[ventana];
    std::unique_ptr<VentanaCatalogo> w;
    auto previo = [&] {
        for (const QString& sql : antes) Ejecutar(Base(m), sql.arg(codigo));
    };
    auto catalogo = [&](auto&& crear) {
        previo();
        auto nueva = crear();
        nueva->Tabla = m.tabla;
        nueva->Refrescar();
        w = std::move(nueva);
    };
    if (ventana == QLatin1String("chofer") || ventana == QLatin1String("operador")) {
        const auto agrego = ventana == QLatin1String("chofer") ? AgregarChofer : AgregarOperador;
        codigo = agrego(QStringLiteral("ANA ARIAS"), QStringLiteral("V-1"));
        agrego(QStringLiteral("ZOILO ZAPATA"), QStringLiteral("V-2"));
        Ejecutar(Base(m), QStringLiteral("UPDATE \"%1\" SET Teléfono = '0414', Email = 'ANA@AQUI' WHERE Código = ?").arg(m.tabla), {codigo});
        catalogo([] { return std::make_unique<frmChoferes>(); });
    } else if (ventana == QLatin1String("lugar") || ventana == QStringLiteral("máquina")) {
        const auto agrego = ventana == QLatin1String("lugar") ? AgregarLugar : AgregarMaquina;
        codigo = agrego(QStringLiteral("ANA ARIAS"), QStringLiteral("NORTE"));
        agrego(QStringLiteral("ZOILO ZAPATA"), QStringLiteral("SUR"));
        catalogo([] { return std::make_unique<frmGenerico>(); });
    } else if (ventana == QStringLiteral("vehículo")) {
        codigo = AgregarVehiculo({.placas = QStringLiteral("AAA111")});
        AgregarVehiculo({.placas = QStringLiteral("ZZZ999")});
        previo();
        w = std::make_unique<frmVehiculos>();
    } else if (ventana == QLatin1String("cliente")) {
        codigo = AgregarCliente({.nombre = QStringLiteral("ANA ARIAS"), .codCli = QStringLiteral("C1")});
        AgregarCliente({.nombre = QStringLiteral("ZOILO ZAPATA"), .rif = QStringLiteral("J-2"), .codCli = QStringLiteral("C2")});
        Ejecutar(Base(m),
                 QStringLiteral("UPDATE Clientes SET Email = 'ANA@AQUI', Contacto = 'LUIS', TeléfonoContacto = '0212', CargoContacto = "
                                "'JEFE', PagWeb = 'ANA.COM', PorcentDesc01 = 5, MontoLímiteCrédito = 1000, "
                                "CantidadFacturasCredito = 3, NombreReal = 'ANA M ARIAS' WHERE Código = ?"),
                 {codigo});
        // A second payment form, seller, zone and group the other station can pick.
        for (const QString& sql : {QStringLiteral("INSERT OR IGNORE INTO Formas_Pago (Código, Nombre) VALUES (9, 'CREDITO 30')"),
                                   QStringLiteral("INSERT OR IGNORE INTO Vendedor (Código, Nombre, Inhabilitado) VALUES (9, 'VENDEDOR DOS', 0)"),
                                   QStringLiteral("INSERT OR IGNORE INTO Zonas (Código, Nombre) VALUES (9, 'ZONA SUR')"),
                                   QStringLiteral("INSERT OR IGNORE INTO GruposClientes (Código, Nombre) VALUES (9, 'GRUPO B')")})
            Ejecutar(Base(m), sql);
        previo();
        w = std::make_unique<frmClientes>();
    } else {
        codigo = AgregarProveedor({.nombre = QStringLiteral("ANA ARIAS"), .codProv = QStringLiteral("P1")});
        AgregarProveedor({.nombre = QStringLiteral("ZOILO ZAPATA"), .rif = QStringLiteral("J-2"), .codProv = QStringLiteral("P2")});
        Ejecutar(Base(m), QStringLiteral("UPDATE Proveedores SET Teléfono = '0414', Email = 'ANA@AQUI', Contacto = 'LUIS' WHERE Código = ?"),
                 {codigo});
        previo();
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

// What the clerk sees in a box: a date box showing a stored text shows
// that text; a check box that is neither set nor clear shows "?" and its tip.
QString Muestra(const QWidget* c) {
    if (auto* l = qobject_cast<const QLineEdit*>(c)) return l->text();
    if (auto* k = qobject_cast<const QComboBox*>(c)) return k->currentText();
    if (auto* d = qobject_cast<const QDateEdit*>(c))
        return d->date() == d->minimumDate() && !d->specialValueText().isEmpty() ? d->text() : d->date().toString(Qt::ISODate);
    if (auto* p = qobject_cast<const QPlainTextEdit*>(c)) return p->toPlainText();
    if (auto* k = qobject_cast<const QCheckBox*>(c); k && k->checkState() == Qt::PartiallyChecked) return QStringLiteral("? ") + k->toolTip();
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// The place of a field's box, or the control of that name.
QWidget* Control(VentanaCatalogo& w, const QString& nombre) {
    QWidget* c = Caja(w, nombre);
    return c ? c : w.findChild<QWidget*>(nombre);
}

// What the clerk sees in the places named "A|B" (a pair of option buttons),
// joined the same way; "-" for a place the window lacks.
QString Muestra(VentanaCatalogo& w, const QString& nombres) {
    QStringList r;
    for (const QString& n : nombres.split(QLatin1Char('|'))) {
        const QWidget* c = Control(w, n);
        r << (c ? Muestra(c) : QStringLiteral("-"));
    }
    return r.join(QLatin1Char('|'));
}

void OtraEstacion(const Maestro& m, const QString& sql) {
    ::OtraEstacion(m.modulo ? Sesion.RutaBDModulo : Sesion.RutaBDPrincipal, {sql});
}

QString Guardado(const Maestro& m, const QString& campo, qint64 codigo) {
    return Valor(Base(m), QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE Código = ?").arg(campo, m.tabla), {codigo}).toString();
}

// Every column of the record as sqlite3's quote() writes it, by name.
QMap<QString, QString> Citado(const Maestro& m, qint64 codigo) {
    QStringList columnas;
    QSqlQuery q(Base(m));
    if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(m.tabla))) return {};
    while (q.next()) columnas << q.value(1).toString();
    q.finish();
    QMap<QString, QString> r;
    for (const QString& c : columnas)
        r.insert(c, Valor(Base(m), QStringLiteral("SELECT quote(\"%1\") FROM \"%2\" WHERE Código = ?").arg(c, m.tabla), {codigo}).toString());
    return r;
}

// The columns whose quoted value differs between two reads.
QStringList Movidas(const QMap<QString, QString>& antes, const QMap<QString, QString>& despues) {
    QStringList r;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (despues.value(it.key()) != it.value()) r << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + despues.value(it.key());
    return r;
}

}  // namespace

class PruebaRechazosMaestros : public QObject {
    Q_OBJECT
private slots:
    void init() { Sesion.NegarModificar = Sesion.NegarEliminar = Sesion.NegarAgregar = false; }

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
            {"cliente", "PorcentDesc01", "7", "7,00", "sus descuentos"},
            {"cliente", "MontoLímiteCrédito", "2500", "2.500,00", "su límite de crédito"},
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
        qint64 codigo = 0;
        auto w = Abro(ventana, codigo);
        QCOMPARE(w->Texto(0), QString::number(codigo));
        const QString esperado = Guardado(m, campo, codigo);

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
        OtraEstacion(m, QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE Código = %4").arg(m.tabla, campo, valor).arg(codigo));
        EscriboEnCaja(escrita, QStringLiteral("TECLEADO"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);

        // Refused, naming the record and the column, and offering to save again.
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY2(mensajes.mensajes[0].contains(QStringLiteral("desde otra estación: ")) && mensajes.mensajes[0].contains(etiqueta) &&
                     mensajes.mensajes[0].endsWith(Comparacion::kOfrezco),
                 qPrintable(mensajes.mensajes[0]));
        QCOMPARE(Guardado(m, campoTecleado, codigo) == QLatin1String("TECLEADO"), false);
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
        QCOMPARE(Guardado(m, campoTecleado, codigo), QStringLiteral("TECLEADO"));
        const QString guardado = Guardado(m, campo, codigo);
        const QString otra = valor.startsWith(QLatin1Char('\'')) ? valor.mid(1, valor.size() - 2) : valor;
        QVERIFY2(guardado == otra || guardado.toDouble() == otra.toDouble(), qPrintable(guardado + QLatin1Char('/') + esperado));
        QCOMPARE(Muestra(cambiada), muestra);
        QVERIFY(!MarcadaCambioAjeno(cambiada));
    }

    // One row per (box, stored value), the largest and oddest a file may hold:
    // the box shows it whole in the office's format (a lookup, the name of a
    // code its list leaves out; no entry for a value that is none of its
    // entries), also after another record was shown, and a save of another
    // box leaves every other column byte for byte as stored, nothing
    // refused; the same after a refusal, the second "Guardar" passing
    // without retyping. `caja` names a field's box or a control ("A|B" for
    // a pair of option buttons, shown "1|0").
    // The vehicle's year and capacity, typed as digits: a stored whole number
    // shows as its digits, anything else whole in the office's format, and a
    // save of another box leaves them as stored.
    void cajasDeDigitos_data() {
        QTest::addColumn<QString>("asignacion");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("muestra");
        auto vehiculo = [&](const char* nombre, const QString& asignacion, const char* caja, const char* muestra) {
            QTest::newRow(nombre) << asignacion << QString::fromUtf8(caja) << QString::fromUtf8(muestra);
        };
        vehiculo("año", QStringLiteral("Año = 2021"), "Año", "2021");
        vehiculo("año con decimales", QStringLiteral("Año = 2.5"), "Año", "2,5");
        vehiculo("año negativo", QStringLiteral("Año = -3"), "Año", "-3");
        vehiculo("capacidad mayor", QStringLiteral("Capacidad = 9223372036854775807"), "Capacidad", "9223372036854775807");
        vehiculo("capacidad 1e20", QStringLiteral("Capacidad = 1e20"), "Capacidad", "100000000000000000000");
        vehiculo("capacidad con decimales", QStringLiteral("Capacidad = 32000.75"), "Capacidad", "32000,75");
        vehiculo("capacidad texto", QStringLiteral("Capacidad = 'X'"), "Capacidad", "X");
        vehiculo("capacidad nula", QStringLiteral("Capacidad = NULL"), "Capacidad", "");
    }
    void cajasDeDigitos() {
        QFETCH(QString, asignacion);
        QFETCH(QString, caja);
        QFETCH(QString, muestra);
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const Maestro& m = Maestros()[QStringLiteral("vehículo")];
        qint64 codigo = 0;
        auto w = Abro(QStringLiteral("vehículo"), codigo,
                      {QStringLiteral("UPDATE Vehículos SET %1 WHERE Código = %2").arg(asignacion, QStringLiteral("%1"))});
        QCOMPARE(Muestra(*w, caja), muestra);
        const QMap<QString, QString> guardado = Citado(m, codigo);
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QCOMPARE(Muestra(*w, caja), muestra);
        EscriboEnCaja(Caja(*w, QStringLiteral("Color")), QStringLiteral("ROJO"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QMap<QString, QString> esperado = guardado;
        esperado[QStringLiteral("Color")] = QStringLiteral("'ROJO'");
        QCOMPARE(Movidas(esperado, Citado(m, codigo)), QStringList());
        QCOMPARE(Muestra(*w, caja), muestra);
    }

    void valorGuardado_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("muestra");
        const QString c = QStringLiteral("UPDATE Clientes SET %2 WHERE Código = %1");
        auto cliente = [&](const char* nombre, const QString& asignacion, const char* caja, const char* muestra, QStringList mas = {}) {
            mas << c.arg(QStringLiteral("%1"), asignacion);
            QTest::addRow("cliente: %s", nombre) << QStringLiteral("cliente") << mas << QString::fromUtf8(caja) << QString::fromUtf8(muestra);
        };
        // Money, percentage and count boxes.
        cliente("crédito mayor", QStringLiteral("MontoLímiteCrédito = 99999999999.99"), "MontoLímiteCrédito", "99.999.999.999,99");
        cliente("crédito con miles", QStringLiteral("MontoLímiteCrédito = 1234567.89"), "MontoLímiteCrédito", "1.234.567,89");
        cliente("crédito redondo", QStringLiteral("MontoLímiteCrédito = 2000000"), "MontoLímiteCrédito", "2.000.000,00");
        cliente("crédito de muchos decimales", QStringLiteral("MontoLímiteCrédito = 1234.56789"), "MontoLímiteCrédito", "1.234,56789");
        cliente("crédito 1e20", QStringLiteral("MontoLímiteCrédito = 1e20"), "MontoLímiteCrédito", "100.000.000.000.000.000.000,00");
        cliente("crédito negativo", QStringLiteral("MontoLímiteCrédito = -1500.5"), "MontoLímiteCrédito", "-1.500,50");
        cliente("crédito texto", QStringLiteral("MontoLímiteCrédito = 'ABC'"), "MontoLímiteCrédito", "ABC");
        cliente("crédito nulo", QStringLiteral("MontoLímiteCrédito = NULL"), "MontoLímiteCrédito", "");
        cliente("crédito vacío", QStringLiteral("MontoLímiteCrédito = ''"), "MontoLímiteCrédito", "");
        cliente("descuento de tres decimales", QStringLiteral("PorcentDesc01 = 12.345"), "PorcentDesc01", "12,345");
        cliente("descuento de muchos decimales", QStringLiteral("PorcentDesc01 = 12.3456789"), "PorcentDesc01", "12,3456789");
        cliente("descuento 1e20", QStringLiteral("PorcentDesc02 = 1e20"), "PorcentDesc02", "100000000000000000000,00");
        cliente("descuento negativo", QStringLiteral("PorcentDesc03 = -5"), "PorcentDesc03", "-5,00");
        cliente("descuento texto", QStringLiteral("PorcentDesc01 = 'ABC'"), "PorcentDesc01", "ABC");
        cliente("descuento nulo", QStringLiteral("PorcentDesc02 = NULL"), "PorcentDesc02", "");
        cliente("facturas máximas", QStringLiteral("CantidadFacturasCredito = 9223372036854775807"), "CantidadFacturasCredito",
                "9.223.372.036.854.775.807");
        cliente("facturas negativas", QStringLiteral("CantidadFacturasCredito = -3"), "CantidadFacturasCredito", "-3");
        cliente("facturas con decimales", QStringLiteral("CantidadFacturasCredito = 2.5"), "CantidadFacturasCredito", "2,5");
        cliente("facturas nulas", QStringLiteral("CantidadFacturasCredito = NULL"), "CantidadFacturasCredito", "");
        cliente("facturas texto", QStringLiteral("CantidadFacturasCredito = 'X'"), "CantidadFacturasCredito", "X");
        // Date boxes: a day, however stored with it; a text that is no day as stored; none, today.
        cliente("fecha con hora", QStringLiteral("FechaRegistro = '2023-01-05 08:30:00'"), "FechaRegistro", "2023-01-05");
        cliente("fecha con T", QStringLiteral("FechaCumpleanos = '2023-01-05T08:30:00'"), "FechaCumpleanos", "2023-01-05");
        cliente("fecha en otra forma", QStringLiteral("FechaCumpleanos = '14/12/2026'"), "FechaCumpleanos", "2026-12-14");
        cliente("fecha texto", QStringLiteral("FechaRegistro = 'ABC'"), "FechaRegistro", "ABC");
        cliente("fecha imposible", QStringLiteral("FechaCumpleanos = '2023-02-30'"), "FechaCumpleanos", "2023-02-30");
        cliente("fecha en días contados", QStringLiteral("FechaRegistro = 45000"), "FechaRegistro", "2023-03-15");
        cliente("fecha en días contados con hora", QStringLiteral("FechaCumpleanos = 45000.5"), "FechaCumpleanos", "2023-03-15");
        cliente("fecha nula", QStringLiteral("FechaRegistro = NULL"), "FechaRegistro", "2024-03-12");
        cliente("fecha vacía", QStringLiteral("FechaCumpleanos = ''"), "FechaCumpleanos", "2024-03-12");
        // Flags: any number but 0 is set; a text is neither, its value in the tip; empty is clear.
        cliente("V.I.P. 2", QStringLiteral("VIP = 2"), "VIP", "1");
        cliente("compra al costo -1", QStringLiteral("CompraAlCosto = -1"), "CompraAlCosto", "1");
        cliente("inactivo 0,5", QStringLiteral("Inactivo = 0.5"), "Inactivo", "1");
        cliente("mayorista texto", QStringLiteral("Mayorista = 'X'"), "Mayorista", "? Valor guardado: X");
        cliente("vendedor único vacío", QStringLiteral("BloqueoVendedor = ''"), "BloqueoVendedor", "0");
        cliente("persona 2", QStringLiteral("JurídicoNatural = 2"), "Option4|Option3", "1|0");
        cliente("persona -1", QStringLiteral("JurídicoNatural = -1"), "Option4|Option3", "1|0");
        cliente("persona 0,5", QStringLiteral("JurídicoNatural = 0.5"), "Option4|Option3", "1|0");
        cliente("persona texto", QStringLiteral("JurídicoNatural = 'X'"), "Option4|Option3", "0|0");
        cliente("persona vacía", QStringLiteral("JurídicoNatural = ''"), "Option4|Option3", "0|1");
        cliente("domicilio -1", QStringLiteral("DomiciliadoResidente = -1"), "Option5|Option6", "1|0");
        cliente("domicilio texto", QStringLiteral("DomiciliadoResidente = 'X'"), "Option5|Option6", "0|0");
        // Lookups: a value that is none of the entries selects none.
        for (const char* v : {"7", "2.5", "'X'", "-1", "NULL", "''"})
            cliente(qPrintable(QStringLiteral("contribuyente %1").arg(QString::fromUtf8(v))),
                    QStringLiteral("TipoContribuyente = %1").arg(QString::fromUtf8(v)), "Combo2", "");
        for (const char* v : {"7", "2.5", "'X'", "0", "-1", "1e20"})
            cliente(qPrintable(QStringLiteral("nivel de precio %1").arg(QString::fromUtf8(v))),
                    QStringLiteral("PrecioPorDefecto = %1").arg(QString::fromUtf8(v)), "Combo1", "");
        cliente("nivel de precio nulo", QStringLiteral("PrecioPorDefecto = NULL"), "Combo1", "Precio Normal");
        cliente("vendedor inhabilitado", QStringLiteral("Vendedor = 9"), "DBCombo2", "VENDEDOR DOS (inhabilitado)",
                {QStringLiteral("UPDATE Vendedor SET Inhabilitado = 1 WHERE Código = 9")});
        cliente("vendedor nulo", QStringLiteral("Vendedor = NULL"), "DBCombo2", "");
        cliente("zona inexistente", QStringLiteral("Zona = 77"), "DBCombo3", "77 (no existe)");
        cliente("zona de nombre repetido", QStringLiteral("Zona = 9"), "DBCombo3", "ZONA SUR",
                {QStringLiteral("INSERT INTO Zonas (Código, Nombre) VALUES (5, 'ZONA SUR')"),
                 QStringLiteral("UPDATE Clientes SET Zona = NULL WHERE Código <> %1")});
        cliente("forma de pago inexistente", QStringLiteral("TipoPago = 78"), "DBCombo1", "78 (no existe)");
        cliente("forma de pago 2,5", QStringLiteral("TipoPago = 2.5"), "DBCombo1", "2.5 (no existe)");
        cliente("forma de pago texto", QStringLiteral("TipoPago = 'X'"), "DBCombo1", "X (no existe)");
        cliente("grupo 1e20", QStringLiteral("Grupo = 1e20"), "DBCombo4", "100000000000000000000 (no existe)");
        cliente("auxiliar nulo", QStringLiteral("CampoAux01 = NULL, CampoAux02 = ''"), "CampoAux01", "");
        cliente("nombre en minúsculas", QStringLiteral("Nombre = 'ana  arias', RIF = ' j-1 '"), "Nombre", "ana  arias");
        QTest::addRow("chofer: cédula en minúsculas")
            << QStringLiteral("chofer") << QStringList{QStringLiteral("UPDATE Choferes SET Cédula = ' v-1  a' WHERE Código = %1")}
            << QStringLiteral("Cédula") << QStringLiteral(" v-1  a");
        auto proveedor = [&](const char* nombre, const QString& asignacion, const char* caja, const char* muestra) {
            QTest::addRow("proveedor: %s", nombre)
                << QStringLiteral("proveedor") << QStringList{QStringLiteral("UPDATE Proveedores SET %1 WHERE Código = %2").arg(asignacion, QStringLiteral("%1"))}
                << QString::fromUtf8(caja) << QString::fromUtf8(muestra);
        };
        proveedor("auxiliar nulo", QStringLiteral("CampoAux01 = NULL, Nombre = 'ana arias'"), "CampoAux01", "");
        proveedor("persona 2", QStringLiteral("JurídicoNatural = 2"), "Option1|Option2", "1|0");
        proveedor("persona texto", QStringLiteral("JurídicoNatural = 'X'"), "Option1|Option2", "0|0");
        proveedor("persona vacía", QStringLiteral("JurídicoNatural = ''"), "Option1|Option2", "0|1");
        proveedor("domicilio -1", QStringLiteral("DomiciliadoResidente = -1"), "Option3|Option4", "1|0");
        proveedor("domicilio texto", QStringLiteral("DomiciliadoResidente = 'X'"), "Option3|Option4", "0|0");
        for (const char* v : {"9", "2.5", "'X'", "NULL"})
            proveedor(qPrintable(QStringLiteral("contribuyente %1").arg(QString::fromUtf8(v))),
                      QStringLiteral("TipoContribuyente = %1").arg(QString::fromUtf8(v)), "Combo1", "");
    }
    void valorGuardado() {
        QFETCH(QString, ventana);
        QFETCH(QStringList, antes);
        QFETCH(QString, caja);
        QFETCH(QString, muestra);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        const Maestro& m = Maestros()[ventana];
        // The other record holds an entry of every lookup and every flag set.
        if (ventana == QLatin1String("cliente"))
            antes.prepend(QStringLiteral("UPDATE Clientes SET PrecioPorDefecto = 3, TipoContribuyente = 2, JurídicoNatural = 1, "
                                         "DomiciliadoResidente = 1, VIP = 1, CompraAlCosto = 1, Mayorista = 1, BloqueoVendedor = 1, "
                                         "FechaRegistro = '2001-02-03', FechaCumpleanos = '2001-02-03', TipoPago = 9, Vendedor = 9, "
                                         "Zona = 9, Grupo = 9 WHERE Código <> %1"));
        else if (ventana == QLatin1String("proveedor"))
            antes.prepend(QStringLiteral("UPDATE Proveedores SET TipoContribuyente = 2, JurídicoNatural = 1, DomiciliadoResidente = 1 "
                                         "WHERE Código <> %1"));
        qint64 codigo = 0;
        auto w = Abro(ventana, codigo, antes);
        QCOMPARE(w->Texto(0), QString::number(codigo));
        QCOMPARE(Muestra(*w, caja), muestra);
        w->Data1->MoveLast();
        QVERIFY(w->Texto(0) != QString::number(codigo));
        w->Data1->MoveFirst();
        QCOMPARE(w->Texto(0), QString::number(codigo));
        QCOMPARE(Muestra(*w, caja), muestra);
        QWidget* telefono = Caja(*w, QStringLiteral("Teléfono"));
        QVERIFY(telefono);

        // A save of another box: every other column as stored.
        const QMap<QString, QString> guardado = Citado(m, codigo);
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QCOMPARE(Muestra(*w, caja), muestra);
        EscriboEnCaja(telefono, QStringLiteral("0999"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QVERIFY(!w->cmdUpdate->isEnabled());
        QMap<QString, QString> esperado = guardado;
        esperado[QStringLiteral("Teléfono")] = QStringLiteral("'0999'");
        QCOMPARE(Movidas(esperado, Citado(m, codigo)), QStringList());
        QCOMPARE(Muestra(*w, caja), muestra);

        // Refused (another station changed the e-mail), then saved again untouched.
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        OtraEstacion(m, QStringLiteral("UPDATE \"%1\" SET Email = 'OTRA@ALLA' WHERE Código = %2").arg(m.tabla).arg(codigo));
        EscriboEnCaja(telefono, QStringLiteral("0888"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY2(mensajes.mensajes[0].contains(QStringLiteral("su correo (ahora OTRA@ALLA)")), qPrintable(mensajes.mensajes[0]));
        QCOMPARE(Muestra(*w, caja), muestra);
        mensajes.Limpiar();
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QVERIFY(!w->cmdUpdate->isEnabled());
        esperado[QStringLiteral("Teléfono")] = QStringLiteral("'0888'");
        esperado[QStringLiteral("Email")] = QStringLiteral("'OTRA@ALLA'");
        QCOMPARE(Movidas(esperado, Citado(m, codigo)), QStringList());
        QCOMPARE(Muestra(*w, caja), muestra);
        // Cancelled edit: the record shows as stored.
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        QTest::mouseClick(w->Cancel, Qt::LeftButton);
        QCOMPARE(Muestra(*w, caja), muestra);
    }

    // A typed credit in the office's format is stored as the number; after
    // a refusal the box holds a text its own check takes.
    void montoTecleado() {
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        const Maestro& m = Maestros()[QStringLiteral("cliente")];
        qint64 codigo = 0;
        auto w = Abro(QStringLiteral("cliente"), codigo);
        QWidget* credito = Caja(*w, QStringLiteral("MontoLímiteCrédito"));
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        OtraEstacion(m, QStringLiteral("UPDATE Clientes SET MontoLímiteCrédito = 2000000 WHERE Código = %1").arg(codigo));
        EscriboEnCaja(Caja(*w, QStringLiteral("Teléfono")), QStringLiteral("0777"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.size(), 1);
        QVERIFY2(mensajes.mensajes[0].contains(QStringLiteral("su límite de crédito (ahora 2.000.000)")), qPrintable(mensajes.mensajes[0]));
        QCOMPARE(Muestra(credito), QStringLiteral("2.000.000,00"));
        // The clerk types over the refreshed credit in the office's format.
        mensajes.Limpiar();
        EscriboEnCaja(credito, QStringLiteral("1.234.567,89"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QCOMPARE(Valor(Base(m), QStringLiteral("SELECT quote(MontoLímiteCrédito) FROM Clientes WHERE Código = ?"), {codigo}).toString(),
                 QStringLiteral("1234567.89"));
        QCOMPARE(Muestra(credito), QStringLiteral("1.234.567,89"));
    }

    // Option buttons whose stored value is empty (the option columns are
    // NOT NULL: '' is their empty value) and a position list whose value is
    // NULL, shown after a record holding values: the options show as a
    // record of 0, the list selects none; nothing counts as changed, and a save of another box (and the save again after a
    // refusal) leaves them as stored.
    void opcionesNulas_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("otros");  // the other record's values
        QTest::addColumn<QStringList>("opciones");  // the option buttons that show 0 checked
        QTest::newRow("cliente") << QStringLiteral("cliente") << QStringLiteral(", TipoContribuyente = 2")
                                 << QStringList{QStringLiteral("Option3"), QStringLiteral("Option6")};
        QTest::newRow("proveedor") << QStringLiteral("proveedor") << QString()
                                   << QStringList{QStringLiteral("Option2"), QStringLiteral("Option4")};
    }
    void opcionesNulas() {
        QFETCH(QString, ventana);
        QFETCH(QString, otros);
        QFETCH(QStringList, opciones);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        const Maestro& m = Maestros()[ventana];
        const QString tabla = m.tabla;
        qint64 codigo = 0;
        QStringList antes{QStringLiteral("UPDATE \"%1\" SET JurídicoNatural = 1, DomiciliadoResidente = 1%2 WHERE Código <> %3")
                              .arg(tabla, otros, QStringLiteral("%1")),
                          QStringLiteral("UPDATE \"%1\" SET JurídicoNatural = '', DomiciliadoResidente = ''%2 WHERE Código = %3")
                              .arg(tabla, otros.isEmpty() ? QString() : QStringLiteral(", TipoContribuyente = NULL"), QStringLiteral("%1"))};
        auto w = Abro(ventana, codigo, antes);
        w->Data1->MoveLast();
        w->Data1->MoveFirst();
        QCOMPARE(w->Texto(0), QString::number(codigo));
        for (const QString& o : opciones) {
            auto* b = w->findChild<QAbstractButton*>(o);
            QVERIFY2(b && b->isChecked(), qPrintable(o));
        }
        QWidget* telefono = Caja(*w, QStringLiteral("Teléfono"));
        const QMap<QString, QString> guardado = Citado(m, codigo);
        QCOMPARE(guardado.value(QStringLiteral("JurídicoNatural")), QStringLiteral("''"));
        if (!otros.isEmpty()) QCOMPARE(guardado.value(QStringLiteral("TipoContribuyente")), QStringLiteral("NULL"));
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        EscriboEnCaja(telefono, QStringLiteral("0999"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        QMap<QString, QString> esperado = guardado;
        esperado[QStringLiteral("Teléfono")] = QStringLiteral("'0999'");
        QCOMPARE(Movidas(esperado, Citado(m, codigo)), QStringList());
        // Refused, then saved again untouched.
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        OtraEstacion(m, QStringLiteral("UPDATE \"%1\" SET Email = 'OTRA@ALLA' WHERE Código = %2").arg(tabla).arg(codigo));
        EscriboEnCaja(telefono, QStringLiteral("0888"), false);
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes.size(), 1);
        mensajes.Limpiar();
        QTest::mouseClick(w->cmdUpdate, Qt::LeftButton);
        QCOMPARE(mensajes.mensajes, QStringList());
        esperado[QStringLiteral("Teléfono")] = QStringLiteral("'0888'");
        esperado[QStringLiteral("Email")] = QStringLiteral("'OTRA@ALLA'");
        QCOMPARE(Movidas(esperado, Citado(m, codigo)), QStringList());
    }

    // After a refusal, "Cancelar" and moving away and back show the record as stored now.
    void cancelarTrasRechazo() {
        CarpetaPrueba carpeta;
        MensajesGuionados mensajes;
        const Maestro& m = Maestros()[QStringLiteral("chofer")];
        qint64 codigo = 0;
        auto w = Abro(QStringLiteral("chofer"), codigo);
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        OtraEstacion(m, QStringLiteral("UPDATE Choferes SET Cédula = 'V-9' WHERE Código = %1").arg(codigo));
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
        QCOMPARE(Guardado(m, QStringLiteral("Teléfono"), codigo), QStringLiteral("0424"));
        QCOMPARE(Guardado(m, QStringLiteral("Cédula"), codigo), QStringLiteral("V-9"));
    }

    // "Agregar" and "Modificar" of every master window put
    // the focus in the record's first box, from the list: where the record
    // lies on pages, the first control of the page shown.
    void focoAlEditar_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<bool>("agregar");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("caja");  // the control's name; empty: the first record box
        for (const QString& v : Maestros().keys()) {
            for (const bool agregar : {true, false}) {
                const char* boton = agregar ? "Agregar" : "Modificar";
                QTest::addRow("%s, %s", qPrintable(v), boton) << v << agregar << 0 << QString();
                if (v == QLatin1String("cliente"))
                    QTest::addRow("%s, %s, en Ventas", qPrintable(v), boton) << v << agregar << 1 << QStringLiteral("Combo1");
            }
        }
    }
    void focoAlEditar() {
        QFETCH(QString, ventana);
        QFETCH(bool, agregar);
        QFETCH(int, pagina);
        QFETCH(QString, caja);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        qint64 codigo = 0;
        auto w = Abro(ventana, codigo);
        if (pagina > 0) w->findChild<QTabWidget*>()->setCurrentIndex(pagina);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->DBList1->setFocus();
        QTRY_VERIFY(w->DBList1->hasFocus());
        // As its key (Alt+G, Alt+M) presses it: the focus stays in the list.
        (agregar ? w->cmdAdd : w->CmdModificar)->click();
        QVERIFY(w->Edicion.Editando());
        QWidget* esperada = caja.isEmpty() ? w->txtFields[1] : w->findChild<QWidget*>(caja);
        QVERIFY(esperada);
        QCOMPARE(QApplication::focusWidget(), esperada);
        QCOMPARE(mensajes.mensajes, QStringList());
    }

    // Tab and Shift+Tab (as the keyboard sends it: Backtab with Shift) go
    // round the same controls in opposite orders, each one the clerk sees in
    // the window (never the arrows of a data control kept below it), and
    // from the filter box both reach the list.
    void tabulador_data() {
        QTest::addColumn<QString>("ventana");
        for (const QString& v : Maestros().keys()) QTest::addRow("%s", qPrintable(v)) << v;
    }
    void tabulador() {
        QFETCH(QString, ventana);
        CarpetaPrueba carpeta;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesGuionados mensajes;
        qint64 codigo = 0;
        auto w = Abro(ventana, codigo);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto vuelta = [&](Qt::Key tecla, Qt::KeyboardModifiers modificadores) {
            w->BuscarPalabra->setFocus();
            QList<QWidget*> r;
            for (int i = 0; i < 100; ++i) {
                QTest::keyClick(QApplication::focusWidget(), tecla, modificadores);
                QWidget* f = QApplication::focusWidget();
                if (f == w->BuscarPalabra || !f) break;
                r << f;
            }
            return r;
        };
        w->BuscarPalabra->setFocus();
        QTRY_VERIFY(w->BuscarPalabra->hasFocus());
        const QList<QWidget*> adelante = vuelta(Qt::Key_Tab, Qt::NoModifier);
        const QList<QWidget*> atras = vuelta(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(adelante.contains(w->DBList1));
        QVERIFY(atras.contains(w->DBList1));
        QCOMPARE(QList<QWidget*>(atras.crbegin(), atras.crend()), adelante);
        for (QWidget* f : adelante) {
            const QRect r(f->mapTo(w.get(), QPoint(0, 0)), f->size());
            QVERIFY2(f->isVisible() && w->rect().contains(r.center()),
                     qPrintable(QString::fromUtf8(f->metaObject()->className()) + QLatin1Char(' ') +
                                (f->parentWidget() ? f->parentWidget()->objectName() : QString())));
        }
        QCOMPARE(mensajes.mensajes, QStringList());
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
        qint64 codigo = 0;
        auto w = Abro(ventana, codigo);
        mensajes.durante = [&] {
            OtraEstacion(m, QStringLiteral("UPDATE \"%1\" SET \"%2\" = 'ANA OTRA' WHERE Código = %3").arg(m.tabla, m.campoTecleado).arg(codigo));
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
        qint64 codigo = 0;
        auto w = Abro(ventana, codigo);
        w->show();
        QTest::mouseClick(w->CmdModificar, Qt::LeftButton);
        OtraEstacion(m, QStringLiteral("DELETE FROM \"%1\" WHERE Código = %2").arg(m.tabla).arg(codigo));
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
