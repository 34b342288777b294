#pragma once
// The one text of a write refused because another station changed or
// deleted the record since the window read it, for the table layer's
// compare-and-set (tables/Comparacion.h) and the data control alike.
#include <QString>
#include <QStringList>

// "cambió su chofer", "cambiaron su chofer, su vehículo y su peso inicial".
QString TextoCambiosRegistro(const QStringList& etiquetas);
// "El chofer 4 fue modificado desde otra estación: cambió su nombre. No se
// guardó nada." or, with no changes, "... ya no existe: fue eliminado desde
// otra estación. No se guardó nada." (`femenino`: "modificada", "eliminada").
QString TextoRegistroModificado(const QString& registro, bool femenino, const QStringList& cambios);
// The same sentence without "No se guardó nada.": one of the sentences of a
// refusal that names several records.
QString FraseRegistroModificado(const QString& registro, bool femenino, const QStringList& cambios);
// The refusal of a write of row `clave` of table `tabla` written by its
// fields' names (the data controls, the grid): "El registro 3 de Lugares fue
// modificado desde otra estación: cambió el campo "Nombre". No se guardó
// nada."; with `eliminado`, that it no longer exists; changed with no field
// named, "cambió el registro".
QString TextoFilaModificada(const QString& clave, const QString& tabla, const QStringList& campos, bool eliminado);
