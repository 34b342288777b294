#pragma once
// The session state: one process-wide record of paths, the logged-in user,
// the user's rights, the default seller and a few shared working variables.
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

struct EstadoSesion {
    // Paths, set once at start-up. Joined with "/".
    QString RutaPrograma;
    QString RutaImpresion;
    QString RutaBDPrincipal;
    QString RutaBDModulo;
    QString RutaBDAuditoria;
    QString RutaBDTemporal;

    // User and record-editing rights.
    std::int32_t UsuarioActual = 0;
    bool NegarAgregar = false;
    bool NegarModificar = false;
    bool NegarEliminar = false;
    std::int32_t VendedorDefecto = 1;

    // Operation rights.
    bool PuedePesarManual = false;
    bool PuedeFacturarLocal = false;
    bool PuedeAnularPedidoPesado = false;
    bool PuedeAnularPedidoFacturado = false;
    bool PuedeReactivarPedidos = false;
    bool PuedeVerOperLocales = false;
    bool PuedeCobrar = false;
    bool PuedeImprimirLocales = false;
    bool PuedeVerLocalesMonitor = false;
    bool PuedeEliminarRecepcion = false;
    bool PuedeModificarUbicacion = false;
    bool PuedeCambiarMaterialRecep = false;

    // Shared working variables.
    std::int16_t Respuesta = 0;
    QVariant Marcador;
    // The record editor's adding flag and earlier code belong to each
    // editing window (ContratoEdición), not to the session.
    std::int32_t UltimoCodigo = 0;
    std::int16_t TipoProveedor = 0;
    QString RifEmpresa;  // never set: stays empty for the whole run
    std::array<QString, 20> AccionesAuditoria;
};

extern EstadoSesion Sesion;

// Fixes the program folder and the four database paths from it.
void FijoRutas(const QString& carpeta);

// The program folder: HALVENDA_CARPETA when set, else the executable's folder.
QString CarpetaPrograma();

// Start-up: makes the program folder current, fixes the paths, clears the
// user, sets the default seller and fills the audit action names. The caller
// then shows the main window.
void IniciarSesion(const QString& carpeta);
