#include "platform/Ventana.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

Ventana::Ventana(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Ventana::Activar() {
    if (activada_) return;
    activada_ = true;
    PrimeraActivación();
}

void Ventana::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!activada_) {
        QPointer<Ventana> yo(this);
        QTimer::singleShot(0, this, [yo] {
            if (yo) yo->Activar();
        });
    }
}

void Ventana::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && !CerrarConEscape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}
