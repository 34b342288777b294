#pragma once
// The pictures of a report's PDF (PdfReporte.cpp): a JPEG goes as its own
// bytes, with what its frame header says; any other picture as its samples
// after a PNG predictor, deflated.
#include <QByteArray>
#include <QString>

#include <zlib.h>

namespace pdf {

// The key under which a picture read from a JPEG file keeps that file's
// bytes (as Base64 text, which QImage carries along with its copies).
inline const QString kClaveJpeg = QStringLiteral("halvenda-jpeg");

// What a PDF reader's DCTDecode needs of a JPEG: its size and its number of
// colour components, from the frame header. 0 components when the bytes are
// not a JPEG whose frame says so.
struct MarcoJpeg {
    int ancho = 0, alto = 0, componentes = 0;
};
MarcoJpeg LeoMarcoJpeg(const QByteArray& j);

// Samples of `filas` rows of `bytesFila` bytes, `bpp` bytes a pixel, each row
// after the PNG filter (none, sub, up, average or Paeth) that leaves the
// smallest sum of magnitudes, with the filter's number in front, as the PNG
// predictors of /FlateDecode (Predictor 15) read them back.
QByteArray Predigo(const QByteArray& muestras, int filas, qsizetype bytesFila, int bpp);

// Deflate (a zlib stream, as /FlateDecode reads it) with one compressor kept
// for the whole file: a new one per page costs more than the page.
class Compresor {
public:
    Compresor() { bien_ = deflateInit(&z_, 1) == Z_OK; }
    ~Compresor() {
        if (bien_) deflateEnd(&z_);
    }
    Compresor(const Compresor&) = delete;
    Compresor& operator=(const Compresor&) = delete;

    // The compressed data, valid until the next call.
    const QByteArray& Comprimo(const QByteArray& datos) {
        if (!bien_ || deflateReset(&z_) != Z_OK) {
            salida_ = qCompress(datos, 6).mid(4);
            return salida_;
        }
        salida_.resize(static_cast<qsizetype>(deflateBound(&z_, static_cast<uLong>(datos.size()))));
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
        z_.avail_in = static_cast<uInt>(datos.size());
        z_.next_out = reinterpret_cast<Bytef*>(salida_.data());
        z_.avail_out = static_cast<uInt>(salida_.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END) {
            salida_ = qCompress(datos, 6).mid(4);
            return salida_;
        }
        salida_.resize(static_cast<qsizetype>(z_.total_out));
        return salida_;
    }

private:
    z_stream z_{};
    bool bien_ = false;
    QByteArray salida_;
};

}  // namespace pdf
