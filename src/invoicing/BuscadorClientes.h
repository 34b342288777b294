#pragma once
// The client-search control of the invoice print window: a small button
// that opens the search-and-pick dialog over the clients and reports the
// chosen row's code and shown text (its NombreRif) with Elegido, both as the
// dialog read that row. Closing the dialog without a pick changes nothing.
#include <QToolButton>
#include <cstdint>

class BuscadorClientes : public QToolButton {
    Q_OBJECT
public:
    explicit BuscadorClientes(QWidget* parent = nullptr);

    // The settings the window gives it when it loads.
    QString Base;            // database file
    QString Origen;          // the client view, a program constant ("Consulta Clientes Completo")
    QString Campo;           // the column listed, searched and reported ("NombreRif")
    int Numero = 0;
    QString Titulo;          // the dialog's caption
    QString CampoEspecial;

    // Opens the search (a click on the button).
    void Buscar();

signals:
    void Elegido(qint64 codigo, const QString& texto);

private:
    std::int32_t codigoAnterior_ = 0;
    QString nombreAnterior_;
};
