#include "invoicing/OperacionesFacturacion.h"

#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "invoicing/Facturacion.h"
#include "invoicing/ImpresionFacturas.h"
#include "invoicing/frmFacturandoPedido.h"
#include "orders/frmBuscarPedido.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"

#include <QWidget>
#include <memory>

namespace {

// Holds a ring as a child of its window, so both go together.
class PortadorAnillo : public QObject {
public:
    explicit PortadorAnillo(QWidget* ventana) : QObject(ventana), anillo(ventana) {
        setObjectName(QStringLiteral("AnilloFacturación"));
    }
    AnilloReportes anillo;
};

}  // namespace

AnilloReportes& AnilloDe(QWidget* ventana) {
    if (auto* picker = dynamic_cast<frmBuscarPedido*>(ventana)) return picker->Anillo();
    if (ventana)
        for (QObject* o : ventana->children())
            if (auto* p = dynamic_cast<PortadorAnillo*>(o)) return p->anillo;
    return (new PortadorAnillo(ventana))->anillo;
}

namespace {

// Runs a print on the caller's ring; without a caller, on a window of its own
// that lives for the print only.
template <typename F>
void EnAnillo(QWidget* ventana, F&& imprimo) {
    if (ventana) {
        imprimo(AnilloDe(ventana));
        return;
    }
    QWidget anfitrion;
    imprimo(AnilloDe(&anfitrion));
}

}  // namespace

QVariantMap FacturoPedido(QWidget* picker, const QVariantMap& a) {
    QVariantMap r{{QStringLiteral("DocumentoCreado"), false}};
    PedidoAFacturar pedido;
    pedido.codigo = a.value(QStringLiteral("Código")).toLongLong();
    pedido.notaEntrega = a.value(QStringLiteral("Funcion")).toInt() == 9;
    // The order as stored now decides, before anything is asked: an
    // authorization, an invoice or an annulment given since the list was
    // built counts. The document's transaction reads it once more.
    EstadoPedidoAFacturar estado;
    try {
        estado = RevisoPedidoAFacturar(pedido);
    } catch (const ErrorBD& e) {
        MsgBox(kFallaFacturacion + QChar(13) + e.Descripcion());
        return r;
    }
    if (estado.bloqueado) {
        MsgBox(kPedidoNoAutorizado);
        return r;
    }
    if (!estado.rechazo.isEmpty()) {
        MsgBox(kFallaFacturacion + QChar(13) + estado.rechazo);
        return r;
    }
    const bool local = pedido.notaEntrega;
    DatosFacturacion datos;
    if (local) {
        if (!Pregunta(QStringLiteral("¿Está seguro de querer crear la nota de entrega?"))) return r;
        datos.formaPago = 1;
    } else {
        frmFacturandoPedido dialogo(picker);
        dialogo.Listo = false;
        MostrarModal(dialogo);
        if (!dialogo.Listo) return r;
        datos.control = dialogo.NumeroGeneralFacturaControl;
        datos.controlPropuesto = dialogo.ControlPropuesto;
        datos.formaPago = dialogo.FormaPago;
        // A control number another document holds is used only when the user says so.
        try {
            const QString otro = DocumentoConControl(Conexion(BD::Principal), datos.control);
            if (!otro.isEmpty()) {
                if (!PreguntaNo(PreguntaControlUsado(datos.control, otro))) return r;
                datos.controlRepetido = true;
            }
        } catch (const ErrorBD& e) {
            MsgBox(kFallaFacturacion + QChar(13) + e.Descripcion());
            return r;
        }
    }

    auto habilito = [picker](bool b) {
        if (picker) picker->setEnabled(b);
    };
    habilito(false);
    ResultadoFacturacion hecho;
    try {
        hecho = CreoDocumento(pedido, datos);
    } catch (const ErrorBD& e) {
        habilito(true);
        MsgBox(kFallaFacturacion + QChar(13) + e.Descripcion());
        return r;
    }
    if (hecho.bloqueado) {
        habilito(true);
        MsgBox(kPedidoNoAutorizado);
        return r;
    }
    r.insert(QStringLiteral("DocumentoCreado"), true);
    r.insert(QStringLiteral("Venta"), hecho.primera);
    r.insert(QStringLiteral("VentaSecundaria"), hecho.segunda);
    // The invoiced order leaves the picker's list before the print question.
    if (auto* lista = dynamic_cast<frmBuscarPedido*>(picker)) {
        lista->QuitoFilaActual();
        r.insert(QStringLiteral("FilaQuitada"), true);
    }
    if (!local &&
        Pregunta(QStringLiteral("Pedido ") + estado.numero + QStringLiteral(" facturado con éxito.") + QChar(13) +
                 QStringLiteral("¿Desea imprimir la factura?"))) {
        try {
            EnAnillo(picker, [&](AnilloReportes& anillo) { ImprimoFactura(anillo, hecho.primera, hecho.segunda); });
        } catch (const ErrorBD& e) {
            MsgBox(kFallaFacturacion + QChar(13) + e.Descripcion());
        }
    }
    habilito(true);
    return r;
}

QVariantMap ReimprimoFactura(QWidget* llamador, const QVariantMap& a) {
    QVariantMap r{{QStringLiteral("Hecho"), false}};
    try {
        qint64 modelo = a.value(QStringLiteral("ModeloFactura")).toLongLong();
        QVariant local = a.value(QStringLiteral("Local"));
        if (modelo <= 0 || !local.isValid()) {
            // The document of a row given by its code, or the series of a document.
            const qint64 codigo = modelo > 0 ? modelo : a.value(QStringLiteral("Código")).toLongLong();
            const DocumentoVenta d = LeoDocumento(codigo);
            if (modelo <= 0) modelo = d.modelo;
            if (!local.isValid()) local = d.local;
        }
        EnAnillo(llamador, [&](AnilloReportes& anillo) {
            if (local.toBool())
                ImprimoFacturaTicket(anillo, modelo);
            else
                ImprimoFacturaVisor(anillo, modelo);
        });
        r.insert(QStringLiteral("Hecho"), true);
    } catch (const ErrorBD& e) {
        MsgBox(kFallaImpresionFactura + QChar(13) + e.Descripcion());
    }
    return r;
}
