#include "platform/controles/FiltroCajas.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace filtro_cajas {

namespace {

// Judges every edit of a line box, whatever brought it (key, paste, drop).
class Caracteres : public QValidator {
public:
    Caracteres(QLineEdit* caja, QString admitidos) : QValidator(caja), anterior_(caja->text()), admitidos_(std::move(admitidos)) {
        // The box's text before each edit (while an edit is judged, the box already holds the new text).
        connect(caja, &QLineEdit::textChanged, this, [this](const QString& t) { anterior_ = t; });
    }

    // An edit may not bring in a character the box does not take. A text the
    // program put there with such characters (a proposed "-4") can still be
    // edited and have them deleted.
    State validate(QString& texto, int&) const override { return Ajenos(texto) <= Ajenos(anterior_) ? Acceptable : Invalid; }

private:
    qsizetype Ajenos(const QString& t) const {
        qsizetype n = 0;
        for (QChar c : t) n += admitidos_.contains(c) ? 0 : 1;
        return n;
    }

    QString anterior_;
    QString admitidos_;
};

class Teclas : public QObject {
public:
    Teclas(QObject* dueno, QString admitidos, std::function<void()> alRechazar)
        : QObject(dueno), admitidos_(std::move(admitidos)), alRechazar_(std::move(alRechazar)) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(objeto, evento);
        const auto* k = static_cast<const QKeyEvent*>(evento);
        // In a note box Enter types a line break, which no number takes.
        const bool salto = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QLineEdit*>(objeto) &&
                           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!salto && (!EscribeTexto(*k) || TextoAdmitido(k->text(), admitidos_))) return QObject::eventFilter(objeto, evento);
        if (alRechazar_) alRechazar_();
        return true;
    }

private:
    QString admitidos_;
    std::function<void()> alRechazar_;
};

}  // namespace

bool EscribeTexto(const QKeyEvent& e) {
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Enter, Tab and Esc are never judged: they accept, move and close.
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return false;
    const QString t = e.text();
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

bool TextoAdmitido(const QString& texto, const QString& admitidos) {
    for (QChar c : texto)
        if (!admitidos.contains(c)) return false;
    return true;
}

void Instalar(QWidget* caja, const QString& admitidos, std::function<void()> alRechazar) {
    if (!caja) return;
    // A line box checks whole edits; its key filter only keeps a refused key
    // from reaching the box's own handling (and from ringing twice).
    if (auto* linea = qobject_cast<QLineEdit*>(caja)) linea->setValidator(new Caracteres(linea, admitidos));
    caja->installEventFilter(new Teclas(caja, admitidos, std::move(alRechazar)));
}

}  // namespace filtro_cajas
