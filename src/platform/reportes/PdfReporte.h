#pragma once
// A report's PDF file written by the program itself. The pages are painted
// by PintorReporte on a painter as on any other device; a paint engine of our
// own writes what it is given straight into PDF operators: each text as one
// run of glyphs (shaped once per text and font, and kept), lines and boxes as
// paths. The fonts are embedded once per document as subsets made by
// HarfBuzz, of TrueType outlines (CIDFontType2) or of CFF ones
// (CIDFontType0C), whole only where the face's license forbids subsetting,
// always with Identity-H and a ToUnicode map, so the text stays selectable
// and searchable. Pictures go as image objects: a JPEG read by LeoImagen as
// its own bytes, any other as its samples deflated after a PNG predictor.
// Pages are written to the file as they are painted: memory holds one page,
// the fonts' glyphs and the texts' shapes.
#include "platform/reportes/ComposicionReporte.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

#include <functional>

// A picture read from a file (a null image when it cannot be read). A JPEG
// keeps its file's bytes with it, and a PDF shows it whole from those bytes
// as they are; any other picture goes as its pixels, compressed.
QImage LeoImagen(const QString& ruta);

// Writes `cuántas` pages to a PDF file at 600 dpi, each made by `página` a few
// pages before its turn, one after another on a thread of the writer's own
// (so what `página` reads must not change, nor be made by another thread,
// while the file is written). `avance` is told of each page written (FaseReporte::Escritura)
// and stops the run between two pages when it returns false (`*parado` then
// true, and the result false). Returns false with a description when the
// file cannot be written or the run was stopped; no file is then left
// behind, and a file already under that name stays as it was.
bool EscriboPdfReporte(const QString& ruta, const QPageLayout& diseno, const QString& titulo, int cuantas,
                       const std::function<PaginaReporte(int)>& pagina, QString* error = nullptr,
                       const AvanceReporte& avance = {}, bool* parado = nullptr);
