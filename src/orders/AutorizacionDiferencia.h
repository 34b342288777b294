#pragma once
// Authorization of the weight difference of a flagged order by a user who
// holds the right to authorize it.
#include <QString>
#include <optional>

// Longest justification kept on the order.
constexpr int kLargoObservacionDiferencia = 255;

struct ResultadoAutorizacion {
    bool cerrar = false;     // the window closes
    bool listo = false;      // the authorization was recorded (or was no longer needed)
    qint64 usuario = 0;      // code of the directory user whose name and password matched
};

// Checks the entries of the authorization window and, when the user's name
// and password match a directory user who may authorize differences and is
// not disabled, releases the order and stores the justification and the
// user. Refusals are shown and keep the window open. The order is written
// only while it is still flagged, not annulled and holds `diferencia`, the
// difference the window showed (none: nothing is released); the right is
// read in the release's own write transaction.
ResultadoAutorizacion AutorizoDiferencia(int funcion, qint64 pedido, const std::optional<double>& diferencia,
                                         const QString& usuario, const QString& clave, const QString& informe);

inline const QString kFaltaUsuarioClave = QStringLiteral("Por favor indique su usuario y clave.");
inline const QString kFaltaInforme =
    QStringLiteral("Por favor indique la información necesaria para documentar la autorización.");
inline const QString kUsuarioClaveIncorrecto = QStringLiteral("Usuario o Clave incorrecto. Por favor verifique.");
inline const QString kNoPuedeAutorizar = QStringLiteral(
    "Disculpe. Su usuario no puede Autorizar diferencias. Por favor consulte con el Administrador del Sistema.");
inline const QString kSinAutorizacionTicket =
    QStringLiteral("El pedido seleccionado no podrá originar impresión de ticket hasta que sea autorizado.");

// The difference of an order that waits for its authorization before its
// consolidated ticket prints, read now; none when the order needs none or is
// gone. Throws ErrorBD.
std::optional<double> DiferenciaSinAutorizar(qint64 pedido);
