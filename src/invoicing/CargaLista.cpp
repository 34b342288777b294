#include "invoicing/CargaLista.h"

#include "platform/ControlDatos.h"
#include "platform/Mensajes.h"

#include <exception>

void CargoLista(ControlDatos* datos, ListaEnlazada* lista, const ConsultaLista& consulta) {
    datos->SetRecordSource(consulta.sql, consulta.valores);
    try {
        datos->Refresh();
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()));
    }
    lista->ReFill();
}
