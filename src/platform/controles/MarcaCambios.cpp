/*
 * Marks a widget as changed elsewhere by storing dynamic properties on the widget itself: a flag,
 * plus the palette and tooltip it had before it was first marked. MarcoCambioAjeno saves the
 * palette and tooltip only while the widget is unmarked, so marking it twice keeps the original
 * look. QuitoMarcaCambio puts both back and clears all three properties.
 */
#include "platform/controles/MarcaCambios.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kMarca[] = "halvendaCambioAjeno";
constexpr char kPaleta[] = "halvendaPaletaAntesMarca";
constexpr char kAyuda[] = "halvendaAyudaAntesMarca";

}  // namespace

QString TextoMarcaCambio(const QString& guardado) {
    return QStringLiteral("Cambiado desde otra estación. Guardado ahora: ") +
           (guardado.isEmpty() ? QStringLiteral("(vacío)") : guardado);
}

QColor ColorMarcaCambio() { return QColor(255, 224, 138); }

void MarcoCambioAjeno(QWidget* caja, const QString& guardado) {
    if (!caja) return;
    // Saved only on the first mark. A second mark would otherwise save the amber palette as the
    // one to restore.
    if (!MarcadaCambioAjeno(caja)) {
        caja->setProperty(kPaleta, QVariant::fromValue(caja->palette()));
        caja->setProperty(kAyuda, caja->toolTip());
    }
    caja->setProperty(kMarca, true);
    QPalette p = caja->palette();
    const QColor ambar = ColorMarcaCambio();
    p.setColor(QPalette::Base, ambar);
    p.setColor(QPalette::Button, ambar);
    caja->setPalette(p);
    caja->setToolTip(TextoMarcaCambio(guardado));
}

void QuitoMarcaCambio(QWidget* caja) {
    if (!caja || !MarcadaCambioAjeno(caja)) return;
    caja->setPalette(caja->property(kPaleta).value<QPalette>());
    caja->setToolTip(caja->property(kAyuda).toString());
    caja->setProperty(kMarca, QVariant());
    caja->setProperty(kPaleta, QVariant());
    caja->setProperty(kAyuda, QVariant());
}

bool MarcadaCambioAjeno(const QWidget* caja) { return caja && caja->property(kMarca).toBool(); }
