// Buttons that show only a picture (or only arrows) name their action in a
// tooltip, in every window of the program.
#include "admin/frmAdministradorBaseDeDatos.h"
#include "admin/frmCambiarTasaDollar.h"
#include "admin/frmUsuarios.h"
#include "core/frmAgregarChofer.h"
#include "core/frmBuscador.h"
#include "core/frmConfiguracionModulo.h"
#include "core/frmDataGrid.h"
#include "core/frmLogin.h"
#include "core/frmMostrarItems.h"
#include "invoicing/frmFacturandoPedido.h"
#include "invoicing/frmImprimirFactura.h"
#include "invoicing/frmImprimirNotaDebito.h"
#include "invoicing/frmNotaDebito.h"
#include "invoicing/frmReplicadorFactura.h"
#include "invoicing/frmRevisionFactura.h"
#include "masterdata/frmCambiadorPrecios.h"
#include "masterdata/frmChoferes.h"
#include "masterdata/frmClientes.h"
#include "masterdata/frmProveedores.h"
#include "masterdata/frmVehiculos.h"
#include "orders/frmAnularPedido.h"
#include "orders/frmAutorizacion.h"
#include "orders/frmBuscarPedido.h"
#include "orders/frmImprimirPedido.h"
#include "orders/frmPedidos.h"
#include "orders/frmReplicadorPedidos.h"
#include "platform/controles/Imagenes.h"
#include "receivables/frmAgregarAbonoPrevio.h"
#include "receivables/frmCuentasPorCobrar.h"
#include "receivables/frmRegistroAbono.h"
#include "receivables/frmRegistroAbonoAsignacion.h"
#include "receptions/frmRegProduccion.h"
#include "receptions/frmRegistroEntrada.h"
#include "reports/frmMonitorRomana.h"
#include "reports/frmParametros.h"
#include "support/Apoyo.h"
#include "weighing/frmAutorizacionCarga.h"
#include "weighing/frmPesarCarga.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QAbstractButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Fabrica = std::function<QWidget*()>;

// Each call of the returned factory builds a fresh window of type T with new and no parent, so
// whoever calls it owns and must delete the result.
template <class T>
std::pair<const char*, Fabrica> V(const char* nombre) {
    return {nombre, [] { return new T; }};
}

// Holds one entry per window checked, pairing the row name shown in test output with the factory
// that builds that window.
const std::vector<std::pair<const char*, Fabrica>>& Ventanas() {
    // A function-local static, so the table is built once, on the first call, and the same entries
    // are returned to the data slot and the test slot.
    static const std::vector<std::pair<const char*, Fabrica>> v = {
        V<frmAdministradorBaseDeDatos>("frmAdministradorBaseDeDatos"), V<frmCambiarTasaDollar>("frmCambiarTasaDollar"),
        V<frmUsuarios>("frmUsuarios"), V<frmAgregarChofer>("frmAgregarChofer"), V<frmAgregarVehiculo>("frmAgregarVehiculo"),
        V<frmBuscador>("frmBuscador"), V<frmConfiguracionModulo>("frmConfiguraciónModulo"), V<frmDataGrid>("frmDataGrid"),
        V<frmLogin>("frmLogin"), V<frmMostrarItems>("frmMostrarItems"), V<frmFacturandoPedido>("frmFacturandoPedido"),
        V<frmImprimirFactura>("frmImprimirFactura"), V<frmImprimirNotaDebito>("frmImprimirNotaDébito"),
        V<frmNotaDebito>("frmNotaDébito"), V<frmReplicadorFactura>("frmReplicadorFactura"),
        V<frmRevisionFactura>("frmRevisiónFactura"), V<frmCambiadorPrecios>("frmCambiadorPrecios"),
        V<frmChoferes>("frmChoferes"), V<frmGenerico>("frmGenérico"), V<frmClientes>("frmClientes"),
        V<frmProveedores>("frmProveedores"), V<frmVehiculos>("frmVehiculos"), V<frmAnularPedido>("frmAnularPedido"),
        V<frmAutorizacion>("frmAutorización"), V<frmBuscarPedido>("frmBuscarPedido"), V<frmImprimirPedido>("frmImprimirPedido"),
        V<frmPedidos>("frmPedidos"), V<frmReplicadorPedidos>("frmReplicadorPedidos"),
        V<frmAgregarAbonoPrevio>("frmAgregarAbonoPrevio"), V<frmCuentasPorCobrar>("frmCuentasPorCobrar"),
        V<frmRegistroAbono>("frmRegistroAbono"), V<frmRegistroAbonoAsignacion>("frmRegistroAbonoAsignación"),
        V<frmRegProduccion>("frmRegProducción"), V<frmRegistroEntrada>("frmRegistroEntrada"),
        V<frmMonitorRomana>("frmMonitorRomana"), V<frmParametros>("frmParámetros"),
        V<frmAutorizacionCarga>("frmAutorizaciónCarga"), V<frmPesarCarga>("frmPesarCarga"),
        V<frmTomaPesoRomana>("frmTomaPesoRomana"),
    };
    return v;
}

// A button whose face says nothing in words: a picture and no caption, or
// a caption of arrows and bars only.
bool SinPalabras(const QAbstractButton* b) {
    const QString t = b->text();
    for (QChar c : t)
        if (c.isLetterOrNumber()) return false;
    // Traced examples: caption "OK" returns false at the first letter; caption "◀◀" with no icon
    // passes the loop and returns true because trimmed text is left; an empty caption with an icon
    // returns true; an empty caption with no icon returns false. A caption of "+" also counts as
    // wordless, since "+" is neither letter nor number.
    return !b->icon().isNull() || !t.trimmed().isEmpty();
}

}  // namespace

class PruebaBotonesImagen : public QObject {
    Q_OBJECT
private slots:
    // Adds one row per window, named after it; the row carries only the table index, and the
    // factory is looked up again from that index when the row runs.
    void ventanas_data() {
        QTest::addColumn<int>("i");
        for (int i = 0; i < int(Ventanas().size()); ++i) QTest::newRow(Ventanas()[std::size_t(i)].first) << i;
    }
    void ventanas() {
        QFETCH(int, i);
        // Both objects are declared before the window, so they live across its construction and
        // are destroyed after it.
        CarpetaPrueba carpeta;
        MensajesGuionados msg;
        // The unique_ptr deletes the window at the end of each row, which also deletes every child
        // button found below.
        std::unique_ptr<QWidget> w(Ventanas()[std::size_t(i)].second());
        QStringList sinAyuda;
        // findChildren searches recursively, so buttons inside nested layouts and panels are
        // checked too.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // Qt's own parts (the date picker's month arrows) and buttons the window never shows.
            if (b->objectName().startsWith(QLatin1String("qt_")) || b->isHidden() || !SinPalabras(b)) continue;
            // Each failure records the object name and caption together, so a button with an empty
            // name can still be told apart in the failure message.
            if (b->toolTip().trimmed().isEmpty()) sinAyuda << b->objectName() + QLatin1Char(' ') + b->text();
        }
        QVERIFY2(sinAyuda.isEmpty(), qPrintable(sinAyuda.join(QStringLiteral(", "))));
        // A button that adds or picks shows a picture, not the glyph "+" or "...".
        QStringList glifos;
        // This second pass does not skip the qt_ buttons or wordless ones; every button not hidden
        // is compared, after trimming, so " + " is caught as well.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (!b->isHidden() && (b->text().trimmed() == QLatin1String("+") || b->text().trimmed() == QLatin1String("...")))
                glifos << b->objectName();
        QVERIFY2(glifos.isEmpty(), qPrintable(glifos.join(QStringLiteral(", "))));
    }

    // The shared builder names the action of the pictures that say it, and
    // keeps the one given.
    void accionDeLaFigura_data() {
        // The figure travels as an int and is turned back into Figura before the call; an empty
        // "dada" means no text was given to the builder.
        QTest::addColumn<int>("figura");
        QTest::addColumn<QString>("dada");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("aceptar") << int(Figura::Aceptar) << QString() << QStringLiteral("Aceptar");
        QTest::newRow("salir") << int(Figura::Salir) << QString() << QStringLiteral("Salir");
        QTest::newRow("disquete") << int(Figura::Disquete) << QString() << QStringLiteral("Guardar");
        QTest::newRow("formulario") << int(Figura::Formulario) << QString() << QStringLiteral("Editar");
        // A given text replaces the figure's own action name, even for a figure that has one.
        QTest::newRow("dada gana") << int(Figura::Aceptar) << QStringLiteral("Confirmar") << QStringLiteral("Confirmar");
        // A figure with no action of its own leaves both tooltip and accessible name empty.
        QTest::newRow("flecha sin acción propia") << int(Figura::FlechaRoja) << QString() << QString();
    }
    void accionDeLaFigura() {
        QFETCH(int, figura);
        QFETCH(QString, dada);
        QFETCH(QString, ayuda);
        QWidget padre;
        QAbstractButton* b = BotonImagen(&padre, QStringLiteral("B"), Figura(figura), dada);
        // The tooltip and the accessible name must both equal the expected action, and the caption
        // must stay empty, so the picture alone is shown.
        QCOMPARE(b->toolTip(), ayuda);
        QCOMPARE(b->accessibleName(), ayuda);
        QVERIFY(b->text().isEmpty());
    }
};

// Creates the application object the widgets need and runs each private slot once per row of its
// matching _data slot.
QTEST_MAIN(PruebaBotonesImagen)
#include "test_botonesimagen.moc"
