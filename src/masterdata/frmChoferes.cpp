/*
 * Builds two catalogue windows with one shared layout routine. Each constructor passes Armo its
 * window size, list rectangle, box column and the tops of each field's label and box, along with
 * its field list. Armo places the heading, the search box, the list, one label and one bound box
 * per field, the buttons and the source on the module database. Each window's Refrescar filters
 * its list through the source of the table it edits.
 */
#include "masterdata/frmChoferes.h"

#include "core/Sesion.h"
#include "masterdata/CajasMaestros.h"
#include "masterdata/Catalogos.h"
#include "masterdata/DisenoMaestros.h"
#include "platform/controles/ControlDatos.h"

#include <QLabel>
#include <algorithm>

namespace {

// The place of a catalogue window's parts (twips).
struct DisenoCatalogo {
    int ancho, alto;
    QRect lista;
    int izquierdaCajas, anchoCajas;
    QVector<int> arribaCajas;
    QVector<int> arribaEtiquetas;
    int arribaBotones;
};

struct Campo {
    const char* campo;
    const char* etiqueta;
    int maximo;
};

// Label i and box i share index i, so arribaEtiquetas and arribaCajas need at least as many
// entries as campos; the heading takes label 11.
void Armo(VentanaCatalogo* v, const DisenoCatalogo& d, const QVector<Campo>& campos) {
    AplicoEstiloMaestro(v, d.ancho, d.alto);
    const QRect encabezado = Lugar(120, 120, 6375, 300);
    v->Etiqueta(11, QString(), encabezado, true);
    v->BuscarPalabra->setGeometry(Lugar(3120, 120, 3375, 285));
    // The list starts below its heading (a list laid under it had its first row covered).
    QRect lista = d.lista;
    lista.setTop(std::max(lista.top(), encabezado.bottom() + 1));
    v->DBList1->setGeometry(lista);
    for (int i = 0; i < campos.size(); ++i) {
        v->Etiqueta(i, QString::fromUtf8(campos[i].etiqueta), Lugar(120, d.arribaEtiquetas[i], 1815, 255));
        CajaEnlazada* c = v->NuevaCaja(i, QString::fromUtf8(campos[i].campo), campos[i].maximo);
        c->setGeometry(Lugar(d.izquierdaCajas, d.arribaCajas[i], d.anchoCajas, 285));
    }
    v->EnlazoCodigo();
    v->ColocoBotones(120, d.arribaBotones);
    v->Data1->setGeometry(Lugar(0, 9600, 1110, 345));
    v->Data1->SetDatabaseName(Sesion.RutaBDModulo);
}

}  // namespace

frmChoferes::frmChoferes(QWidget* parent)
    : VentanaCatalogo(QStringLiteral("frmChoferes"), 4, QStringLiteral("Vista1"), parent) {
    // One list serves both labels and boxes, so each label sits level with its box.
    const QVector<int> filas{6780, 7095, 7425, 7800, 8160};
    Armo(this, {6585, 9075, Lugar(120, 435, 6375, 6150), 1080, 5415, filas, filas, 8640},
         {{"Código", "Código:", 0}, {"Nombre", "Nombre:", 255}, {"Cédula", "Cédula:", 0}, {"Teléfono", "Teléfono:", 0},
          {"Email", "Email:", 0}});
}

void frmChoferes::Refrescar() {
    // Tabla is read each time the filter runs, not when the window is built.
    FiltroLista([this](const QString& texto) { return OrigenChoferes(Tabla, texto); });
}

frmGenerico::frmGenerico(QWidget* parent)
    : VentanaCatalogo(QStringLiteral("frmGenérico"), 2, QStringLiteral("Nombre"), parent) {
    // The label and box tops differ only in the second row (7140/7455 against 7140/7440).
    Armo(this, {6585, 8520, Lugar(120, 360, 6375, 6570), 1200, 5295, {7140, 7440, 7785}, {7140, 7455, 7785}, 8160},
         {{"Código", "Código:", 0}, {"Nombre", "Nombre:", 255}, {"Observación", "Observación:", 0}});
}

void frmGenerico::Refrescar() {
    FiltroLista([this](const QString& texto) { return OrigenGenerico(Tabla, texto); });
}
