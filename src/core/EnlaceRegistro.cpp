#include "core/EnlaceRegistro.h"

#include "platform/controles/ControlDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <optional>

namespace {

// The mark's colour on a grid cell, as the grid takes colours (blue, green, red).
constexpr qint64 kAmbarCelda = 0x8AE0FF;

// A text box that cannot show a stored value whole (longer than a line box
// holds, or a text its editor would give back otherwise) shows it read-only,
// so it is never written back; it is editable again for a value it shows
// whole (a box the window made read-only stays so).
template <class Caja>
void BloqueoSiNoEntero(Caja* caja, bool entero, bool& bloqueada) {
    if (!entero && !caja->isReadOnly()) {
        caja->setReadOnly(true);
        bloqueada = true;
    } else if (entero && bloqueada) {
        caja->setReadOnly(false);
        bloqueada = false;
    }
}

// The text of a box of several lines: the document's own text (its plain
// text turns no-break spaces into blanks and line separators into line
// breaks), its paragraphs joined as the stored value joined its lines.
template <class Caja>
QString TextoMultilinea(const Caja* caja, bool crlf) {
    QString t = caja->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    return t;
}

void MarcoCaja(QWidget* caja, bool marcar, const QString& guardado) {
    if (marcar)
        MarcoCambioAjeno(caja, guardado);
    else
        QuitoMarcaCambio(caja);
}

}  // namespace

const QString EnlaceCajas::kOfrezcoCerrar = QStringLiteral("¿Desea cerrar la ventana?");

EnlaceCajas::Acceso EnlaceCajas::De(QWidget* caja) {
    Acceso a;
    a.caja = caja;
    a.marca = [c = QPointer<QWidget>(caja)](bool marcar, const QString& guardado) { MarcoCaja(c, marcar, guardado); };
    if (auto* l = qobject_cast<QLineEdit*>(caja)) {
        a.texto = [l] { return l->text(); };
        a.fijo = [l, bloqueada = std::make_shared<bool>(false)](const QString& t) {
            const bool entero = t.size() <= l->maxLength();
            BloqueoSiNoEntero(l, entero, *bloqueada);
            l->setText(entero ? t : InicioTextoCelda(t, kCaracteresAyudaCelda));
        };
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) {
        auto crlf = std::make_shared<bool>(false);
        a.texto = [p, crlf] { return TextoMultilinea(p, *crlf); };
        a.fijo = [p, crlf, bloqueada = std::make_shared<bool>(false)](const QString& t) {
            *crlf = t.contains(QStringLiteral("\r\n"));
            p->setPlainText(t);
            BloqueoSiNoEntero(p, TextoMultilinea(p, *crlf) == t, *bloqueada);
        };
    } else if (auto* t = qobject_cast<QTextEdit*>(caja)) {
        auto crlf = std::make_shared<bool>(false);
        a.texto = [t, crlf] { return TextoMultilinea(t, *crlf); };
        a.fijo = [t, crlf, bloqueada = std::make_shared<bool>(false)](const QString& x) {
            *crlf = x.contains(QStringLiteral("\r\n"));
            t->setPlainText(x);
            BloqueoSiNoEntero(t, TextoMultilinea(t, *crlf) == x, *bloqueada);
        };
    } else if (auto* c = qobject_cast<QComboBox*>(caja)) {
        a.texto = [c] { return c->currentText(); };
        a.fijo = [c](const QString& x) {
            const int i = c->findText(x);
            if (i >= 0 || !c->isEditable()) c->setCurrentIndex(i);
            if (c->isEditable()) c->setEditText(x);
        };
    } else if (auto* k = qobject_cast<QCheckBox*>(caja)) {
        // A stored flag shows as every flag does (`MarcaGuardada`): any number
        // but 0 ticks the box, 0 or an empty field clears it, a text that is no
        // number shows the third state. Until the clerk changes the box it
        // gives the stored value back, so a 2 or an empty field is kept.
        auto guardado = std::make_shared<QString>();
        auto inicial = std::make_shared<Qt::CheckState>(Qt::Unchecked);
        a.texto = [k, guardado, inicial] {
            const Qt::CheckState estado = k->checkState();
            if (estado == *inicial || estado == Qt::PartiallyChecked) return *guardado;
            return estado == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
        };
        a.fijo = [k, guardado, inicial](const QString& x) {
            *guardado = x;
            // The text comes in the office's format ("0,5") or as stored.
            bool numero = false;
            const double d = LeoNumero(x, &numero);
            *inicial = MuestroMarca(k, numero && !MarcaGuardada(x) ? QVariant(d) : QVariant(x));
        };
    } else if (auto* e = qobject_cast<QLabel*>(caja)) {
        // A label the binding shows a value in: its mark paints the label's own background.
        a.texto = [e] { return e->text(); };
        a.fijo = [e](const QString& t) { e->setText(t); };
        a.marca = [c = QPointer<QLabel>(e)](bool marcar, const QString& guardado) {
            if (!c) return;
            MarcoCaja(c, marcar, guardado);
            if (marcar) {
                QPalette p = c->palette();
                p.setColor(QPalette::Window, p.color(QPalette::Base));
                c->setPalette(p);
            }
            c->setAutoFillBackground(marcar);
        };
    } else if (auto* d = qobject_cast<QDateEdit*>(caja)) {
        // A stored value that is no day (a text, an empty field) is never
        // shown as another date: the box shows that text, as its value below
        // every date, and gives it back until the clerk picks a date.
        auto guardado = std::make_shared<std::optional<QString>>();
        a.texto = [d, guardado] {
            if (*guardado && d->date() == d->minimumDate()) return **guardado;
            return d->date().toString(Qt::ISODate);
        };
        a.fijo = [d, guardado](const QString& x) {
            const QDate dia = QDate::fromString(x, Qt::ISODate);
            if (dia.isValid()) {
                if (*guardado) {
                    guardado->reset();
                    d->setSpecialValueText({});
                }
                d->setDate(dia);
                return;
            }
            *guardado = x;
            // An empty field shows an empty box (a special text must not be empty).
            d->setSpecialValueText(x.isEmpty() ? QStringLiteral(" ") : x);
            d->setDate(d->minimumDate());
        };
    } else {
        a.texto = [] { return QString(); };
        a.fijo = [](const QString&) {};
    }
    return a;
}

EnlaceCajas::Acceso EnlaceCajas::Celda(Grilla* grilla, int fila, int columna) {
    return Celda(grilla, [fila] { return fila; }, columna);
}

EnlaceCajas::Acceso EnlaceCajas::Celda(Grilla* grilla, std::function<int()> donde, int columna) {
    Acceso a;
    QPointer<Grilla> g(grilla);
    const auto fila = [g, donde]() -> int {
        const int f = g ? donde() : -1;
        return f >= 0 && f < g->Rows() ? f : -1;
    };
    a.texto = [g, fila, columna] {
        const int f = fila();
        return f >= 0 ? g->TextMatrix(f, columna) : QString();
    };
    a.fijo = [g, fila, columna](const QString& t) {
        if (const int f = fila(); f >= 0) g->SetTextMatrix(f, columna, t);
    };
    // The cell's own colour comes back when the mark goes.
    auto antes = std::make_shared<std::optional<qint64>>();
    a.marca = [g, fila, columna, antes](bool marcar, const QString&) {
        const int f = fila();
        if (f < 0) return;
        if (marcar) {
            if (!*antes) *antes = g->CellBackColor(f, columna);
            g->SetCellBackColor(f, columna, kAmbarCelda);
        } else if (*antes) {
            g->SetCellBackColor(f, columna, **antes);
            antes->reset();
        }
    };
    return a;
}

bool EnlaceCajas::Cambiada(int enlace) const {
    const Enlace& e = enlaces_[enlace];
    return e.acceso.texto() != e.mostrado;
}

QString EnlaceCajas::TextoEnlazado(const QWidget* caja) const {
    const int i = Indice(caja);
    return i >= 0 ? enlaces_[i].acceso.texto() : QString();
}

int EnlaceCajas::Indice(const QWidget* caja) const {
    for (int i = 0; i < enlaces_.size(); ++i)
        if (enlaces_[i].acceso.caja == caja) return i;
    return -1;
}

bool EnlaceCajas::Cambiada(const QWidget* caja) const {
    const int i = Indice(caja);
    return i >= 0 && Cambiada(i);
}

void EnlaceCajas::QuitoEnlaces() {
    for (Enlace& e : enlaces_)
        if (e.marcada && e.acceso.marca) e.acceso.marca(false, {});
    enlaces_.clear();
}

void EnlaceCajas::Agrego(Acceso acceso) { enlaces_.push_back(Enlace{std::move(acceso), {}, false}); }

void EnlaceCajas::Muestro(const QVector<QString>& textos) {
    for (int i = 0; i < enlaces_.size(); ++i) {
        Enlace& e = enlaces_[i];
        if (e.marcada && e.acceso.marca) e.acceso.marca(false, {});
        e.marcada = false;
        e.acceso.fijo(textos[i]);
        // What the box shows of the stored value (a box may trim or format it).
        e.mostrado = e.acceso.texto();
    }
}

void EnlaceCajas::Refresco(const QVector<QString>& textos) {
    for (int i = 0; i < enlaces_.size(); ++i) {
        Enlace& e = enlaces_[i];
        const bool tecleada = Cambiada(i);
        const QString antes = e.mostrado;
        if (!tecleada) {
            e.acceso.fijo(textos[i]);
            e.mostrado = e.acceso.texto();
        } else {
            // The box keeps the clerk's text; it is measured against the stored value now.
            e.mostrado = textos[i];
        }
        if (e.mostrado != antes) {
            e.marcada = true;
            if (e.acceso.marca) e.acceso.marca(true, textos[i]);
        }
    }
}

void EnlaceCajas::Digo(const Comparacion::RegistroModificado& e) {
    MsgBox(e.Descripcion() + QChar(13) + Comparacion::kOfrezco);
}

void EnlaceCajas::DigoEliminado(const QString& texto) {
    if (!PreguntaNo(texto + QChar(13) + kOfrezcoCerrar)) return;
    if (cerrar_) {
        cerrar_();
        return;
    }
    // Closed once the caller has returned: the window may delete itself on close.
    if (ventana_) QMetaObject::invokeMethod(ventana_.data(), &QWidget::close, Qt::QueuedConnection);
}
