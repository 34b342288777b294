#include "platform/controles/AvisoEsperaPantalla.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// How long one look at the notice lasts between two tries of the lock.
constexpr int kMilisegundosEntreIntentos = 20;

class AvisoPantalla final : public AvisoEspera {
public:
    // On the window's thread, while a window of the program is open: a run
    // with no window (the command line, a window's test before it shows)
    // keeps the bounded wait.
    bool Disponible() override {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread()) return false;
        const QWidgetList ventanas = QApplication::topLevelWidgets();
        for (QWidget* w : ventanas)
            if (w->isVisible() && w != ventana_) return true;
        return false;
    }

    void Mostrar(const QString& texto) override {
        cancelado_ = false;
        QWidget* dueno = QApplication::activeModalWidget();
        if (!dueno) dueno = QApplication::activeWindow();
        ventana_ = new QDialog(dueno, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        ventana_->setWindowTitle(QStringLiteral("Halvenda"));
        // Application-modal: nothing the clerk does elsewhere starts other
        // work on the connection that waits.
        ventana_->setWindowModality(Qt::ApplicationModal);
        auto* etiqueta = new QLabel(texto.split(QStringLiteral("\r\n")).join(QLatin1Char('\n')), ventana_);
        // The text names a path and another program: shown as they are, never as markup.
        etiqueta->setTextFormat(Qt::PlainText);
        etiqueta->setWordWrap(true);
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), ventana_);
        cancelar->setDefault(true);
        QObject::connect(cancelar, &QPushButton::clicked, ventana_, &QDialog::reject);
        // Esc rejects the dialog as Cancelar does.
        QObject::connect(ventana_, &QDialog::rejected, ventana_, [this] { cancelado_ = true; });
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        botones->addWidget(cancelar);
        auto* caja = new QVBoxLayout(ventana_);
        caja->addWidget(etiqueta);
        caja->addLayout(botones);
        ventana_->show();
        ventana_->raise();
        ventana_->activateWindow();
        cancelar->setFocus();
    }

    bool Cancelado() override {
        if (!cancelado_ && ventana_) {
            QEventLoop bucle;
            QTimer::singleShot(kMilisegundosEntreIntentos, &bucle, &QEventLoop::quit);
            QObject::connect(ventana_, &QDialog::rejected, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        return cancelado_;
    }

    void Ocultar() override {
        if (!ventana_) return;
        QDialog* v = ventana_;
        ventana_ = nullptr;
        v->hide();
        v->deleteLater();
    }

private:
    QPointer<QDialog> ventana_;
    bool cancelado_ = false;
};

}  // namespace

AvisoEspera& AvisoEsperaEnPantalla() {
    static AvisoPantalla aviso;
    return aviso;
}
