// The user-rights editor: the rights row read, created, saved and copied by
// field name (in a file created at revision 8 and in one brought to it by
// the revision, whose last ten fields sit in another order), and the window.
#include "admin/DerechosUsuarios.h"
#include "admin/RegistroAdministracion.h"
#include "admin/frmUsuarios.h"
#include "core/Acceso.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Procedimientos.h"
#include "core/Registro.h"
#include "core/Revision.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "platform/controles/MarcaCambios.h"
#include "support/Apoyo.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/MensajesDurante.h"
#include "support/Semillas.h"
#include "tables/Comparacion.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest>

namespace {

// The rights row of a user by field name: Nivel, then the 63 fields; empty when there is none.
QVariantMap FilaPermisos(int usuario) {
    auto f = Fila(Conexion(BD::Modulo), QStringLiteral("SELECT * FROM Usuarios WHERE Usuario = ?"), {usuario});
    QVariantMap r;
    if (!f) return r;
    for (int i = 0; i < f->count(); ++i) r.insert(f->fieldName(i), f->value(i));
    return r;
}

int CuentaFilas(int usuario) {
    return Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM Usuarios WHERE Usuario = ?"), {usuario}).toInt();
}

// A file created at revision 8, or a revision-7 file brought to 8 by the revision.
void PreparoArchivo(bool revisado) {
    if (!revisado) return;
    const ResultadoRevision r = AplicoRevision();
    QVERIFY2(r.completa, qPrintable(r.fallas.join('\n')));
}

// Every field set to 1 on this user, by name.
void Marco(int usuario, const QStringList& campos, int nivel = 0) {
    for (const QString& c : campos)
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE Usuarios SET %1 = 1 WHERE Usuario = ?").arg(Nombre(c)), {usuario});
    Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE Usuarios SET Nivel = ? WHERE Usuario = ?"), {nivel, usuario});
}

// A rights editor opened and activated, with its messages recorded.
struct Editor {
    MensajesGuionados m;
    frmUsuarios f;
    Editor() { f.Activar(); }
    QStringList Usuarios(QListWidget* l) const {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
    void Elijo(QListWidget* l, const QString& nombre) {
        const auto items = l->findItems(nombre, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        l->setCurrentItem(items.first());
    }
    bool Edicion() const {
        for (QCheckBox* c : f.Check)
            if (!c->isEnabled()) return false;
        return f.Command2->isEnabled() && !f.List1->isEnabled() && !f.Command1->isEnabled() && !f.List2->isEnabled() &&
               !f.List3->isEnabled() && !f.Command3->isEnabled();
    }
    bool Vista() const {
        for (QCheckBox* c : f.Check)
            if (c->isEnabled()) return false;
        return !f.Command2->isEnabled() && f.List1->isEnabled() && f.Command1->isEnabled() && f.List2->isEnabled() &&
               f.List3->isEnabled() && f.Command3->isEnabled();
    }
    QStringList Marcadas() const {
        QStringList r;
        for (int i = 0; i < 63; ++i)
            if (f.Check[i]->isChecked()) r << CamposPermisos()[i];
        return r;
    }
};

const QString kSinRegistros = QStringLiteral("Disculpe. No se encontraron registros del usuario.");
const QString kListo = QStringLiteral("Listo. Operación realizada con éxito.");

}  // namespace

class PruebaDerechos : public QObject {
    Q_OBJECT
private slots:
    void archivos_data() {
        QTest::addColumn<bool>("revisado");
        QTest::newRow("creado en 8") << false;
        QTest::newRow("revisado de 7 a 8") << true;
    }

    // Each box writes and reads its own field, whatever the field's position in the table.
    void guardoYLeoPorNombre_data() { archivos_data(); }
    void guardoYLeoPorNombre() {
        QFETCH(bool, revisado);
        CarpetaPrueba c(true, revisado ? 7 : 8);
        PreparoArchivo(revisado);
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA")});
        Marco(u, {}, 4);
        for (int i = 0; i < kCasillasPermisos; ++i) {
            ValoresPermisos v{};
            v[i] = true;
            GuardoPermisos(u, LeoPermisos(u).valores, v);
            const QVariantMap fila = FilaPermisos(u);
            for (int k = 0; k < kCasillasPermisos; ++k)
                QVERIFY2(fila.value(CamposPermisos()[k]).toInt() == (k == i ? 1 : 0),
                         qPrintable(QStringLiteral("casilla %1, campo %2").arg(i).arg(CamposPermisos()[k])));
            QCOMPARE(fila.value("Nivel").toInt(), 4);
            QCOMPARE(fila.value("Usuario").toInt(), u);
            const PermisosLeidos l = LeoPermisos(u);
            QVERIFY(!l.creada);
            QVERIFY(l.valores == v);
        }
        // A user without a row: refused, nothing written.
        const int sinFila = AgregarUsuario({.conPermisos = false});
        ValoresPermisos todos;
        todos.fill(true);
        QVERIFY_THROWS_EXCEPTION(Comparacion::RegistroModificado, GuardoPermisos(sinFila, {}, todos));
        QCOMPARE(CuentaFilas(sinFila), 0);
    }

    // A missing row is created once: Usuario, Nivel 0, every right False.
    void leoCreaLaFilaQueFalta() {
        CarpetaPrueba c;
        const int u = AgregarUsuario({.conPermisos = false});
        const PermisosLeidos primera = LeoPermisos(u);
        QVERIFY(primera.creada);
        QCOMPARE(CuentaFilas(u), 1);
        const QVariantMap fila = FilaPermisos(u);
        QCOMPARE(fila.value("Nivel").toInt(), 0);
        for (const QString& campo : CamposPermisos()) QCOMPARE(fila.value(campo).toInt(), 0);
        QVERIFY(!LeoPermisos(u).creada);
        QCOMPARE(CuentaFilas(u), 1);
    }

    // A file that lacks one of the fields fails with a message that names
    // it, and no row is added.
    void campoFaltante_data() {
        QTest::addColumn<int>("campo");
        QTest::newRow("primero") << 0;
        QTest::newRow("en medio") << 31;
        QTest::newRow("último") << kCasillasPermisos - 1;
    }
    void campoFaltante() {
        QFETCH(int, campo);
        CarpetaPrueba c;
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA")});
        Marco(u, CamposPermisos());
        const QString nombre = CamposPermisos()[campo];
        const PermisosLeidos l = LeoPermisos(u);
        QVERIFY(std::all_of(l.valores.begin(), l.valores.end(), [](bool b) { return b; }));

        Ejecutar(Conexion(BD::Modulo), QStringLiteral("ALTER TABLE Usuarios DROP COLUMN %1").arg(Nombre(nombre)));
        try {
            LeoPermisos(u);
            QFAIL("no failure");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Descripcion(), QStringLiteral("No se encontró el campo %1 en la tabla Usuarios.").arg(nombre));
        }
        QCOMPARE(CuentaFilas(u), 1);
    }

    // The copy carries Nivel, Inhabilitado and every right by name onto a
    // destination with a row, without one, or the origin itself.
    void copioPorNombre_data() {
        QTest::addColumn<bool>("revisado");
        QTest::addColumn<QString>("destino");
        for (bool r : {false, true}) {
            const char* archivo = r ? "revisado" : "nuevo";
            QTest::addRow("%s, destino con fila", archivo) << r << "con fila";
            QTest::addRow("%s, destino sin fila", archivo) << r << "sin fila";
            QTest::addRow("%s, el mismo usuario", archivo) << r << "mismo";
        }
    }
    void copioPorNombre() {
        QFETCH(bool, revisado);
        QFETCH(QString, destino);
        CarpetaPrueba c(true, revisado ? 7 : 8);
        PreparoArchivo(revisado);
        // Rights from both ends of the table, the revision's ten among them.
        const QStringList derechos{"mnuArch", "mnuArchProv", "mnuDespCambiarTasa", "PuedeAnularPedidoFacturado",
                                   "mnuOperNotaEntrega", "PuedeCambiarMaterialRecep", "Inhabilitado", "PuedeReactivarPedidos"};
        const int o = AgregarUsuario({.nombre = QStringLiteral("ORIGEN")});
        Marco(o, derechos, 3);
        int d = o;
        if (destino == QLatin1String("con fila")) {
            d = AgregarUsuario({.nombre = QStringLiteral("DESTINO"), .derechos = {"mnuArchCli", "mnuOperNotaEntregaImprimir", "mnuSeg"}});
        } else if (destino == QLatin1String("sin fila")) {
            d = AgregarUsuario({.nombre = QStringLiteral("DESTINO"), .conPermisos = false});
        }
        const QVariantMap antes = FilaPermisos(d);
        CopioPermisos(o, d, LeoPermisos(o), QStringLiteral("ORIGEN"));
        QCOMPARE(CuentaFilas(d), 1);
        const QVariantMap despues = FilaPermisos(d);
        QCOMPARE(despues.value("Usuario").toInt(), d);
        QCOMPARE(despues.value("Nivel").toInt(), 3);
        if (!antes.isEmpty()) QCOMPARE(despues.value("Código"), antes.value("Código"));
        for (const QString& campo : CamposPermisos())
            QVERIFY2(despues.value(campo).toInt() == (derechos.contains(campo) ? 1 : 0), qPrintable(campo));
        // The origin is left as it was.
        QCOMPARE(FilaPermisos(o).value("mnuArchProv").toInt(), 1);
        QCOMPARE(FilaPermisos(o).value("mnuArchCli").toInt(), 0);
    }

    void copioSinOrigen() {
        CarpetaPrueba c;
        const int o = AgregarUsuario({.conPermisos = false});
        const int d = AgregarUsuario({.derechos = {"mnuSeg"}});
        QVERIFY_THROWS_EXCEPTION(Comparacion::RegistroModificado, CopioPermisos(o, d, PermisosLeidos{}, QStringLiteral("ORIGEN")));
        QCOMPARE(CuentaFilas(o), 0);
        QCOMPARE(FilaPermisos(d).value("mnuSeg").toInt(), 1);
    }

    // Another station changes the origin's rights between the read the
    // window showed and the copy: the copy refuses naming the origin and
    // leaves both rows as they were; a change to what the editor does not
    // show (the destination's row, the origin's level) does not stop it.
    void copiaComparada_data() {
        QTest::addColumn<QString>("otra");       // %1: the origin, %2: the destination
        QTest::addColumn<QString>("rechazo");    // empty: the copy is written
        const QString fila = QStringLiteral("La fila de permisos del usuario ORIGEN");
        QTest::newRow("sin cambios") << "" << "";
        QTest::newRow("un permiso") << "UPDATE Usuarios SET mnuArchCli = 1 WHERE Usuario = %1"
                                    << fila + " fue modificada desde otra estación: cambiaron sus permisos. No se guardó nada.";
        QTest::newRow("el nivel") << "UPDATE Usuarios SET Nivel = 7 WHERE Usuario = %1" << "";
        QTest::newRow("fila eliminada") << "DELETE FROM Usuarios WHERE Usuario = %1"
                                        << fila + " ya no existe: fue eliminada desde otra estación. No se guardó nada.";
        QTest::newRow("el destino") << "UPDATE Usuarios SET mnuSeg = 0 WHERE Usuario = %2" << "";
    }
    void copiaComparada() {
        QFETCH(QString, otra);
        QFETCH(QString, rechazo);
        CarpetaPrueba c;
        const int o = AgregarUsuario({.nombre = QStringLiteral("ORIGEN")});
        Marco(o, {"mnuArch", "PuedeCobrar"}, 3);
        const int d = AgregarUsuario({.nombre = QStringLiteral("DESTINO"), .derechos = {"mnuSeg"}});
        const PermisosLeidos leidos = LeoPermisos(o);
        if (!otra.isEmpty()) OtraEstacion(Sesion.RutaBDModulo, {otra.arg(o).arg(d)});
        const QVariantMap origenAntes = FilaPermisos(o), destinoAntes = FilaPermisos(d);
        if (!rechazo.isEmpty()) {
            try {
                CopioPermisos(o, d, leidos, QStringLiteral("ORIGEN"));
                QFAIL("la copia no se rechazó");
            } catch (const Comparacion::RegistroModificado& e) {
                QCOMPARE(e.Descripcion(), rechazo);
            }
            QCOMPARE(FilaPermisos(o), origenAntes);
            QCOMPARE(FilaPermisos(d), destinoAntes);
            return;
        }
        CopioPermisos(o, d, leidos, QStringLiteral("ORIGEN"));
        const QVariantMap despues = FilaPermisos(d);
        QCOMPARE(despues.value("Nivel"), FilaPermisos(o).value("Nivel"));
        for (const QString& campo : CamposPermisos())
            QVERIFY2(despues.value(campo).toInt() == (campo == "mnuArch" || campo == "PuedeCobrar" ? 1 : 0), qPrintable(campo));
    }

    // ---- The window.

    void abreConElPrimerUsuario() {
        CarpetaPrueba c;
        // "Supervisa" (code 1, no rights row yet) comes after "ana" by name.
        const int ana = AgregarUsuario({.nombre = QStringLiteral("ana"), .conPermisos = false});
        AgregarUsuario({.nombre = QStringLiteral("Zoe"), .derechos = {"mnuSeg"}});
        Editor e;
        QCOMPARE(e.f.windowTitle(), QStringLiteral("Gestión de Usuarios"));
        QCOMPARE(e.f.SSTab1->currentIndex(), 0);
        QCOMPARE(e.f.SSTab1->tabText(0), QStringLiteral("Archivos"));
        const QStringList orden{"ana", "Supervisa", "Zoe"};
        QCOMPARE(e.Usuarios(e.f.List1), orden);
        QCOMPARE(e.Usuarios(e.f.List2), orden);
        QCOMPARE(e.Usuarios(e.f.List3), orden);
        QCOMPARE(e.f.List1->item(0)->data(Qt::UserRole).toInt(), ana);
        QCOMPARE(e.f.List1->currentRow(), 0);
        // The first user had no row: created, and said once.
        QCOMPARE(e.m.mensajes, QStringList{kSinRegistros});
        QCOMPARE(CuentaFilas(ana), 1);
        QVERIFY(e.Marcadas().isEmpty());
        QVERIFY(e.Vista());
        e.Elijo(e.f.List1, QStringLiteral("Zoe"));
        QCOMPARE(e.Marcadas(), QStringList{"mnuSeg"});
        QCOMPARE(e.m.mensajes.size(), 1);
    }

    // The list of users and the first one's rights read in one state of the
    // two files: another station's save to either file as the rights are
    // read waits for them, and is not shown.
    void listaYDerechosDeUnEstado_data() {
        QTest::addColumn<bool>("modulo");
        QTest::addColumn<QString>("escritura");
        QTest::newRow("un derecho del primero") << true << "UPDATE Usuarios SET mnuSeg = 1 WHERE Usuario = %1";
        QTest::newRow("el nombre del primero") << false << "UPDATE Usuarios SET Nombre = 'ANA MARIA' WHERE Código = %1";
    }
    void listaYDerechosDeUnEstado() {
        QFETCH(bool, modulo);
        QFETCH(QString, escritura);
        CarpetaPrueba c;
        const int ana = AgregarUsuario({.nombre = QStringLiteral("ana")});
        std::unique_ptr<Editor> e;
        {
            EscrituraEntreLecturas otra(ConexionConjunta(), modulo ? Sesion.RutaBDModulo : Sesion.RutaBDPrincipal, "WHERE Usuario",
                                        escritura.arg(ana).toUtf8());
            e = std::make_unique<Editor>();
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QCOMPARE(e->Usuarios(e->f.List1), (QStringList{"ana", "Supervisa"}));
        QCOMPARE(e->f.List1->currentRow(), 0);
        QVERIFY(e->Marcadas().isEmpty());
        QVERIFY(e->Vista());
        QCOMPARE(e->m.mensajes, QStringList());
    }

    // The boxes whose caption once named another field than they edited:
    // each edits the field of the menu entry its caption names.
    void casillasCruzadas_data() {
        QTest::addColumn<int>("casilla");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("Clientes") << 61 << "Clientes" << "mnuArchCli";
        QTest::newRow("Proveedores") << 60 << "Proveedores" << "mnuArchProv";
        QTest::newRow("Ubicaciones") << 35 << "Ubicaciones" << "mnuArchLugares";
        QTest::newRow("Operadores") << 34 << "Operadores" << "mnuArchOperador";
        QTest::newRow("Producción") << 23 << "Reportes de Producción" << "mnuRepPesoNeto";
        QTest::newRow("Promedios") << 22 << "Reportes de Promedios" << "mnuRepProm";
        QTest::newRow("Inactivo") << 50 << "Inactivo ( No podrá ingresar al sistema )" << "Inhabilitado";
        QTest::newRow("Tasa") << 62 << "Cambiar Tasa USD" << "mnuDespCambiarTasa";
    }
    void casillasCruzadas() {
        QFETCH(int, casilla);
        QFETCH(QString, titulo);
        QFETCH(QString, campo);
        CarpetaPrueba c(true, 7);
        PreparoArchivo(true);
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA"), .derechos = {"mnuArch"}});
        Editor e;
        QCOMPARE(e.f.Check[casilla]->text(), titulo);
        e.f.Command2->click();  // disabled: nothing
        QVERIFY(e.Vista());
        e.f.Command1->click();
        QVERIFY(e.Edicion());
        e.f.Check[casilla]->click();
        e.f.Command2->click();
        QVERIFY(e.Vista());
        QVERIFY(e.m.mensajes.isEmpty());
        const QVariantMap fila = FilaPermisos(u);
        for (const QString& f : CamposPermisos())
            QVERIFY2(fila.value(f).toInt() == ((f == campo || f == QLatin1String("mnuArch")) ? 1 : 0), qPrintable(f));
    }

    // A right stored in any shape: the login grants it exactly when the
    // editor shows its box ticked (any number but 0), and a text that is no
    // number shows the box's third state and grants nothing.
    void derechoComoLoMuestraElEditor_data() {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<bool>("concedido");
        QTest::newRow("0,4") << QVariant(0.4) << true;
        QTest::newRow("0,5") << QVariant(0.5) << true;
        QTest::newRow("2") << QVariant(2) << true;
        QTest::newRow("-1") << QVariant(-1) << true;
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("'sí'") << QVariant(QStringLiteral("sí")) << false;
        QTest::newRow("'1' como texto") << QVariant(QStringLiteral("1")) << true;
    }
    void derechoComoLoMuestraElEditor() {
        QFETCH(QVariant, guardado);
        QFETCH(bool, concedido);
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA")});
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE Usuarios SET mnuArchCli = ? WHERE Usuario = ?"), {guardado, u});
        const int casilla = int(CamposPermisos().indexOf(QStringLiteral("mnuArchCli")));
        Editor e;
        QCOMPARE(e.f.Check[casilla]->checkState() == Qt::Checked, concedido);
        QStringList habilitadas;
        const ResultadoPermisos r = CargoPermisos(u, [&](const QString& n, bool valor) {
            if (valor) habilitadas << n;
        });
        QCOMPARE(r.fin, FinPermisos::Completo);
        QCOMPARE(habilitadas.contains(QStringLiteral("mnuArchCli")), concedido);
    }

    // Every menu box of the editor: ticking it alone and saving enables, at
    // the user's next login, exactly the main-window entry its caption names.
    void cadaCasillaSuMenu() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA")});
        // The box's caption, the entry, and the entry's caption in the main window.
        const char* const filas[][3] = {
            {"Archivos", "mnuArch", "&Archivos"},
            {"Configuración", "mnuArchCOnfig", "Configuración"},
            {"Base de Datos", "mnuArchBaseDAtos", "Base de datos"},
            {"Choferes", "mnuArchChoferes", "Choferes"},
            {"Clientes", "mnuArchCli", "Clientes"},
            {"Ubicaciones", "mnuArchLugares", "Ubicaciones"},
            {"Máquinas", "mnuArchMáquinas", "Máquinas"},
            {"Operadores", "mnuArchOperador", "Operadores"},
            {"Proveedores", "mnuArchProv", "Proveedores"},
            {"Vehículos", "mnuArchVehiculs", "Vehiculos"},
            {"Ajustador de Precios", "mnuArchAjustPrec", "Ajustador de Precios"},
            {"Operaciones", "mnuOper", "&Despacho"},
            {"Cambiar Tasa USD", "mnuDespCambiarTasa", "Cambiar tasa"},
            {"Registro de Pedido", "mnuOperRegPed", "Registro de Pedidos"},
            {"Imprimir Pedido", "mnuOperImprPed", "Imprimir Pedidos"},
            {"Estatus de Pedidos", "mnuOperAnulPed", "Estatus de Pedidos"},
            {"Editar Pedido", "mnuOperEdicPed", "Edición del pedido"},
            {"Replicar Pedido", "mnuOperReplicaPedidos", "Replicador de Pedidos"},
            {"Tomar Primer Pesaje", "mnuOperAutorizarCarga", "Tomar Peso Inicial"},
            {"Editar Primer Pesaje", "mnuOperAutorizarCargaEditar", "Editar Peso Inicial"},
            {"Imprimir Autorización", "mnuOperAutorizarCargaImpresion", "Imprimir Autorización"},
            {"Pesar Pedido Granel", "mnuOperPesarPedidoGranel", "Pesar Pedido Granel"},
            {"Pesar Pedido Sacos", "mnuOperPesarPedidoSacos", "Pesar Pedido Sacos"},
            {"Imprimir Consolidado de Tickets", "mnuOperImprimirTicketPedidoRomana", "Imprimir Consolidado de Tickets"},
            {"Facturar Pedido", "mnuOperFacturarPedido", "Facturar Pedido"},
            {"Imprimir Factura", "mnuOperImprimirFactura", "Imprimir Factura"},
            {"Ajustar Número de Control", "mnuOperAjustNumControl", "Ajustar Número de Control"},
            {"Replicador de Facturas", "mnuOperReplicadorFactura", "Replicador de Factura"},
            {"Elaborar Nota de Entrega", "mnuOperNotaEntrega", "Elaborar Nota de Entrega"},
            {"Imprimir Nota de Entrega", "mnuOperNotaEntregaImprimir", "Imprimir Nota de Entrega"},
            {"Elaborar Nota de Débito", "mnuOperNotaDébito", "Elaborar Nota de Débito"},
            {"Imprimir Nota de Débito", "mnuOperImpNotaDébito", "Imprimir Nota de Débito"},
            {"Cuentas por Cobrar", "mnuOperCxC", "Cuentas por Cobrar"},
            {"Recepciones", "mnuRecep", "&Recepción"},
            {"Registro Entrada (Materia Prima)", "mnuRecepEntrada", "Registro de Entradas (Materia Prima)"},
            {"Registro Entrada (Producto Granel)", "mnuRecepEntradaProd", "Registro de Entradas (Producto Terminado GRANEL)"},
            {"Registro Entrada (Producto Sacos)", "mnuRecepEntradaProdSacos", "Registro de Entradas (Producto Terminado SACOS)"},
            {"Anulación de Entradas", "mnuRecepEntradaAnulacion", "Anulación de Entradas"},
            {"Registro de Producción", "mnuRecepRegProduc", "Registro de Producción"},
            {"Registro de Devoluciones", "mnuRecepRegDev", "Registro de Devoluciones"},
            {"Reportes", "mnuRep", "&Reportes"},
            {"Monitor de Romana", "mnuRepMonitorRomana", "Monitor de Romana"},
            {"Reportes de Cuentas", "mnuRepCuentas", "Cuentas"},
            {"Reportes de Pedidos", "mnuRepPed", "Pedidos"},
            {"Reportes de Producción", "mnuRepPesoNeto", "Pesos Netos"},
            {"Reportes de Promedios", "mnuRepProm", "Promedios"},
            {"Reportes de Ventas", "mnuRepVentas", "Ventas"},
            {"Seguridad", "mnuSeg", "Seguridad"},
            {"Gestión de Usuarios", "mnuSegUsu", "Gestión de Usuarios"},
        };
        QCOMPARE(int(std::size(filas)), EntradasControladas().size());
        frmMain principal;
        for (const auto& f : filas) {
            const QString titulo = QString::fromUtf8(f[0]), entrada = QString::fromUtf8(f[1]);
            QCOMPARE(principal.Entrada(entrada)->text(), QString::fromUtf8(f[2]));
            Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM Usuarios WHERE Usuario = ?"), {u});
            Ejecutar(Conexion(BD::Modulo), QStringLiteral("INSERT INTO Usuarios (Usuario, Nivel) VALUES (?, 0)"), {u});
            Editor e;
            QCheckBox* casilla = nullptr;
            for (QCheckBox* x : e.f.Check)
                if (x->text() == titulo) casilla = x;
            QVERIFY2(casilla, qPrintable(titulo));
            e.f.Command1->click();
            casilla->click();
            e.f.Command2->click();
            QVERIFY(e.m.mensajes.isEmpty());
            QStringList habilitadas;
            const ResultadoPermisos r = CargoPermisos(u, [&](const QString& n, bool valor) {
                if (valor) habilitadas << n;
            });
            QCOMPARE(r.fin, FinPermisos::Completo);
            QVERIFY2(habilitadas == QStringList{entrada}, qPrintable(titulo + QStringLiteral(": ") + habilitadas.join(',')));
        }
    }

    // Another station changes the row while the editor shows it: the save
    // writes nothing and names the user and every right that changed; the
    // edit stays open with the boxes the clerk left alone showing the row as
    // it is now (marked where it moved) and the tick kept, and the next save
    // writes the tick over it.
    void otraEstacionCambiaLaFila() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA"), .derechos = {"mnuArch", "mnuOperCxC"}});
        Editor e;
        QVERIFY(e.Marcadas().contains(QStringLiteral("mnuOperCxC")));
        e.f.Command1->click();
        // The other station: the user made inactive, the receivables right taken away.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE Usuarios SET Inhabilitado = 1, mnuOperCxC = 0 WHERE Usuario = ?"), {u});
        e.f.Check[3]->click();  // "Choferes"
        e.f.Command2->click();
        QCOMPARE(e.m.mensajes.size(), 1);
        QVERIFY2(e.m.mensajes.first().startsWith(QStringLiteral("La fila de permisos del usuario ANA fue modificada desde otra estación: "
                                                                "cambiaron el permiso ")) &&
                     e.m.mensajes.first().endsWith(Comparacion::kOfrezco),
                 qPrintable(e.m.mensajes.first()));
        QVariantMap fila = FilaPermisos(u);
        QCOMPARE(fila.value("Inhabilitado").toInt(), 1);
        QCOMPARE(fila.value("mnuOperCxC").toInt(), 0);
        QCOMPARE(fila.value("mnuArchChoferes").toInt(), 0);
        QVERIFY(!e.Vista());
        QCOMPARE(e.Marcadas(), (QStringList{"mnuArch", "mnuArchChoferes", "Inhabilitado"}));
        for (int i = 0; i < 63; ++i)
            QCOMPARE(MarcadaCambioAjeno(e.f.Check[i]), CamposPermisos()[i] == QLatin1String("Inhabilitado") ||
                                                           CamposPermisos()[i] == QLatin1String("mnuOperCxC"));
        // Saved again: the tick over the row as stored now.
        e.f.Command2->click();
        QCOMPARE(e.m.mensajes.size(), 1);
        QVERIFY(e.Vista());
        fila = FilaPermisos(u);
        QCOMPARE(fila.value("mnuArchChoferes").toInt(), 1);
        QCOMPARE(fila.value("Inhabilitado").toInt(), 1);
        QCOMPARE(fila.value("mnuOperCxC").toInt(), 0);
        // A second save after it: what was written is what the window now holds.
        e.f.Command1->click();
        e.f.Check[3]->click();
        e.f.Command2->click();
        QCOMPARE(e.m.mensajes.size(), 1);
        QCOMPARE(FilaPermisos(u).value("mnuArchChoferes").toInt(), 0);
    }

    // One row per right the editor shows: the other station flips it while
    // the clerk ticks another; the refusal names it by its caption, its box
    // shows the stored value, marked, the tick is kept, and the next save
    // stores both. The same over a row deleted meanwhile.
    void derechoCambiado_data() {
        QTest::addColumn<int>("casilla");
        QTest::addColumn<bool>("eliminada");
        for (int i = 0; i < kCasillasPermisos; ++i) QTest::addRow("%s", qPrintable(CamposPermisos()[i])) << i << false;
        QTest::newRow("fila eliminada") << 0 << true;
    }
    void derechoCambiado() {
        QFETCH(int, casilla);
        QFETCH(bool, eliminada);
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA"), .derechos = {"mnuArch", "mnuOperCxC"}});
        Editor e;
        const int tecleada = casilla == 3 ? 4 : 3;
        const bool antes = e.f.Check[casilla]->isChecked();
        e.f.Command1->click();
        Ejecutar(Conexion(BD::Modulo), eliminada ? QStringLiteral("DELETE FROM Usuarios WHERE Usuario = ?")
                                                 : QStringLiteral("UPDATE Usuarios SET %1 = %2 WHERE Usuario = ?")
                                                       .arg(Nombre(CamposPermisos()[casilla]))
                                                       .arg(antes ? 0 : 1),
                 {u});
        QTest::keyClick(e.f.Check[tecleada], Qt::Key_Space);
        QVERIFY(e.f.Check[tecleada]->isChecked());
        e.m.Limpiar();
        e.f.Command2->click();
        if (eliminada) {
            QCOMPARE(e.m.mensajes, QStringList());
            QCOMPARE(e.m.preguntas.size(), 1);
            QVERIFY2(e.m.preguntas[0].startsWith(QStringLiteral("La fila de permisos del usuario ANA ya no existe")) &&
                         e.m.preguntas[0].endsWith(EnlaceCajas::kOfrezcoCerrar),
                     qPrintable(e.m.preguntas[0]));
            QCOMPARE(CuentaFilas(u), 0);
            QVERIFY(e.Vista());
            QVERIFY(e.Marcadas().isEmpty());
            return;
        }
        const QString nombre = e.f.Check[casilla]->text().remove(QLatin1Char('&'));
        QCOMPARE(e.m.mensajes.size(), 1);
        QVERIFY2(e.m.mensajes[0].contains(QStringLiteral("cambió el permiso \"%1\" (ahora %2)").arg(nombre, antes ? "no" : "sí")),
                 qPrintable(e.m.mensajes[0]));
        QCOMPARE(e.f.Check[casilla]->isChecked(), !antes);
        QVERIFY(MarcadaCambioAjeno(e.f.Check[casilla]));
        QVERIFY(e.f.Check[tecleada]->isChecked());
        QVERIFY(!MarcadaCambioAjeno(e.f.Check[tecleada]));
        QCOMPARE(FilaPermisos(u).value(CamposPermisos()[tecleada]).toInt(), 0);
        e.f.Command2->click();
        QCOMPARE(e.m.mensajes.size(), 1);
        const QVariantMap fila = FilaPermisos(u);
        QCOMPARE(fila.value(CamposPermisos()[tecleada]).toInt(), 1);
        QCOMPARE(fila.value(CamposPermisos()[casilla]).toInt(), antes ? 0 : 1);
    }

    void copiaDesdeLaVentana() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        const int ana = AgregarUsuario({.nombre = QStringLiteral("ANA"), .derechos = {"mnuSeg"}});
        const int luis = AgregarUsuario({.nombre = QStringLiteral("LUIS"), .conPermisos = false});
        const int pepe = AgregarUsuario({.nombre = QStringLiteral("PEPE"), .derechos = {"mnuArchCli", "Inhabilitado"}});
        Editor e;
        e.m.Limpiar();
        // Without both users chosen.
        e.f.Command3->click();
        QCOMPARE(e.m.mensajes, QStringList{"Debe seleccionar los usuarios."});
        e.Elijo(e.f.List2, QStringLiteral("PEPE"));
        e.f.Command3->click();
        QCOMPARE(e.m.mensajes.size(), 2);
        QVERIFY(e.m.preguntas.isEmpty());

        // Answered No: the boxes and List1 on the origin, nothing copied.
        e.Elijo(e.f.List3, QStringLiteral("LUIS"));
        e.m.Limpiar();
        e.m.Responder({vbNo});
        e.f.Command3->click();
        QCOMPARE(e.m.preguntas, QStringList{"¿Está seguro de querer copiar los permisos de PEPE al usuario LUIS ?"});
        // The copy overwrites the destination's rights: Enter answers No.
        QCOMPARE(e.m.preguntasNo, e.m.preguntas);
        QCOMPARE(e.m.titulosPreguntas, QStringList{"Atención..."});
        QVERIFY(e.m.mensajes.isEmpty());
        QCOMPARE(e.f.List1->currentItem()->text(), QStringLiteral("PEPE"));
        QCOMPARE(e.Marcadas(), (QStringList{"Inhabilitado", "mnuArchCli"}));
        QCOMPARE(CuentaFilas(luis), 0);

        // Yes: the destination gets a row with the origin's rights; the boxes stay on the origin.
        e.m.Limpiar();
        e.m.Responder({vbYes});
        e.f.Command3->click();
        QCOMPARE(e.m.mensajes, QStringList{kListo});
        QCOMPARE(FilaPermisos(luis).value("Inhabilitado").toInt(), 1);
        QCOMPARE(FilaPermisos(luis).value("mnuArchCli").toInt(), 1);
        QCOMPARE(e.f.List1->currentItem()->text(), QStringLiteral("PEPE"));
        QCOMPARE(e.Marcadas(), (QStringList{"Inhabilitado", "mnuArchCli"}));

        // From a user without a row: the row is made as List1 loads it, said,
        // and its empty rights are copied.
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM Usuarios WHERE Usuario = ?"), {ana});
        e.Elijo(e.f.List2, QStringLiteral("ANA"));
        e.Elijo(e.f.List3, QStringLiteral("PEPE"));
        e.m.Limpiar();
        e.m.Responder({vbYes});
        e.f.Command3->click();
        QCOMPARE(e.m.mensajes, (QStringList{kSinRegistros, kListo}));
        QCOMPARE(CuentaFilas(ana), 1);
        QCOMPARE(FilaPermisos(pepe).value("Inhabilitado").toInt(), 0);
        QCOMPARE(FilaPermisos(pepe).value("mnuArchCli").toInt(), 0);
    }

    // Another station changes the origin's rights while the copy's question
    // is open: nothing is copied, the refusal names the origin, the boxes
    // show its rights as stored now, and the copy asked again writes them.
    void copiaRefusadaEnLaVentana() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        const int ana = AgregarUsuario({.nombre = QStringLiteral("ANA"), .derechos = {"mnuSeg"}});
        const int luis = AgregarUsuario({.nombre = QStringLiteral("LUIS"), .derechos = {"mnuArch"}});
        MensajesDurante m;
        frmUsuarios f;
        f.Activar();
        f.List2->setCurrentItem(f.List2->findItems(QStringLiteral("ANA"), Qt::MatchExactly).first());
        f.List3->setCurrentItem(f.List3->findItems(QStringLiteral("LUIS"), Qt::MatchExactly).first());
        m.Limpiar();
        m.durante = [ana] {
            OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE Usuarios SET mnuArchCli = 1 WHERE Usuario = %1").arg(ana)});
        };
        m.Responder({vbYes});
        const QVariantMap antes = FilaPermisos(luis);
        f.Command3->click();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY2(m.mensajes.first().contains(
                     QStringLiteral("La fila de permisos del usuario ANA fue modificada desde otra estación: cambiaron sus permisos.")),
                 qPrintable(m.mensajes.first()));
        QCOMPARE(FilaPermisos(luis), antes);
        QVERIFY(f.Check[CamposPermisos().indexOf(QStringLiteral("mnuArchCli"))]->isChecked());
        // Asked again: the rights as stored now are copied.
        m.Limpiar();
        m.Responder({vbYes});
        f.Command3->click();
        QCOMPARE(m.mensajes, QStringList{kListo});
        QCOMPARE(FilaPermisos(luis).value("mnuArchCli").toInt(), 1);
        QCOMPARE(FilaPermisos(luis).value("mnuSeg").toInt(), 1);
        QCOMPARE(FilaPermisos(luis).value("mnuArch").toInt(), 0);
    }

    // Closing in the edit state keeps nothing; a row gone before the save is not written.
    void edicionSinGuardar() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        const int u = AgregarUsuario({.nombre = QStringLiteral("ANA")});
        {
            Editor e;
            e.f.Command1->click();
            e.f.Check[0]->click();
            e.f.close();
        }
        QCOMPARE(FilaPermisos(u).value("mnuArch").toInt(), 0);
        Editor e;
        e.f.Command1->click();
        e.f.Check[0]->click();
        Ejecutar(Conexion(BD::Modulo), QStringLiteral("DELETE FROM Usuarios"));
        e.f.Command2->click();
        QVERIFY(e.Vista());
        QVERIFY(e.m.mensajes.isEmpty());
        QCOMPARE(CuentaFilas(u), 0);
    }

    void directorioVacio() {
        CarpetaPrueba c;
        Ejecutar(Conexion(BD::Principal), QStringLiteral("DELETE FROM Usuarios"));
        Editor e;
        QCOMPARE(e.f.List1->count(), 0);
        QCOMPARE(e.f.List2->count(), 0);
        e.f.Command1->click();
        QVERIFY(e.Vista());
        e.f.Command3->click();
        QCOMPARE(e.m.mensajes, QStringList{"Debe seleccionar los usuarios."});
    }

    // The menu entry opens a new editor, modally.
    void entradaDelMenu() {
        CarpetaPrueba c;
        MensajesGuionados m;
        LimpiarRegistro();
        RegistrarAdministracion();
        QStringList vistas;
        ModalGuionado modal([&](QDialog& d) {
            if (auto* f = dynamic_cast<frmUsuarios*>(&d)) {
                f->Activar();
                vistas << f->windowTitle() + '|' + QString::number(f->List1->count());
            }
            return 0;
        });
        LlamarOperacion(QStringLiteral("mnuSegUsu"));
        LlamarOperacion(QStringLiteral("mnuSegUsu"));
        QCOMPARE(vistas, (QStringList{"Gestión de Usuarios|1", "Gestión de Usuarios|1"}));
        LimpiarRegistro();
    }
};

QTEST_MAIN(PruebaDerechos)
#include "test_derechos.moc"
