/*
 * Prepares pictures for the PDF writer. LeoMarcoJpeg reads a JPEG frame header for its size and
 * component count. Predigo applies the best PNG filter to each row for Flate. LeoImagen decodes a
 * file from memory and, for an untransformed JPEG with a readable frame, attaches the file's bytes
 * as Base64 under kClaveJpeg.
 */
#include "platform/reportes/ImagenesPdf.h"
#include "platform/reportes/PdfReporte.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace pdf {

MarcoJpeg LeoMarcoJpeg(const QByteArray& j) {
    auto byte = [&j](qsizetype i) { return static_cast<unsigned char>(j[i]); };
    // Data must begin with the SOI marker FF D8.
    if (j.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return {};
    qsizetype i = 2;
    while (i + 4 <= j.size()) {
        if (byte(i) != 0xFF) return {};
        const unsigned marca = byte(i + 1);
        if (marca == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // SOI, TEM and RST0 to RST7 are two bytes with no length field.
        if (marca == 0xD8 || marca == 0x01 || (marca >= 0xD0 && marca <= 0xD7)) {  // no length
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, so the next marker is at i + 2 +
        // largo.
        const qsizetype largo = (byte(i + 2) << 8) | byte(i + 3);
        if (largo < 2 || i + 2 + largo > j.size()) return {};
        // Start of frame: baseline, extended, progressive (not the
        // differential or arithmetic ones, which readers often lack).
        if (marca == 0xC0 || marca == 0xC1 || marca == 0xC2) {
            if (largo < 8) return {};
            // After the length come the precision (i+4), height (i+5, i+6), width (i+7, i+8) and
            // components (i+9); largo ≥ 8 keeps i+9 inside the segment.
            const MarcoJpeg m{(byte(i + 7) << 8) | byte(i + 8), (byte(i + 5) << 8) | byte(i + 6), byte(i + 9)};
            return m.ancho > 0 && m.alto > 0 ? m : MarcoJpeg{};
        }
        if (marca == 0xDA || marca == 0xD9) return {};  // scan or end before any frame
        i += 2 + largo;
    }
    return {};
}

QByteArray Predigo(const QByteArray& muestras, int filas, qsizetype bytesFila, int bpp) {
    // One filter byte in front of each row: 2 rows of 6 bytes take 14.
    QByteArray r(filas * (bytesFila + 1), Qt::Uninitialized);
    const auto* m = reinterpret_cast<const unsigned char*>(muestras.constData());
    auto* o = reinterpret_cast<unsigned char*>(r.data());
    std::array<std::vector<unsigned char>, 5> prueba;
    for (auto& p : prueba) p.resize(static_cast<size_t>(bytesFila));
    for (int y = 0; y < filas; ++y) {
        const unsigned char* fila = m + y * bytesFila;
        const unsigned char* arriba = y > 0 ? fila - bytesFila : nullptr;
        std::array<long long, 5> suma{};
        for (qsizetype x = 0; x < bytesFila; ++x) {
            // Neighbours left, above and upper-left are 0 outside the picture, as PNG defines
            // them.
            const int a = x >= bpp ? fila[x - bpp] : 0;
            const int b = arriba ? arriba[x] : 0;
            const int c = arriba && x >= bpp ? arriba[x - bpp] : 0;
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            const int paeth = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            const std::array<int, 5> predicho{0, a, b, (a + b) / 2, paeth};
            for (size_t k = 0; k < 5; ++k) {
                const auto v = static_cast<unsigned char>(fila[x] - predicho[k]);
                prueba[k][static_cast<size_t>(x)] = v;
                // The residue is read as signed, so 250 counts as 6.
                suma[k] += v < 128 ? v : 256 - v;
            }
        }
        // min_element returns the first minimum, so on a tie the lower filter number wins.
        const size_t mejor = static_cast<size_t>(std::min_element(suma.begin(), suma.end()) - suma.begin());
        *o++ = static_cast<unsigned char>(mejor);
        std::copy(prueba[mejor].begin(), prueba[mejor].end(), o);
        o += bytesFila;
    }
    return r;
}

}  // namespace pdf

QImage LeoImagen(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = archivo.readAll();
    QBuffer datos(&bytes);
    QImageReader lector(&datos);
    // A file that asks to be turned (its EXIF orientation) is shown as the
    // reader leaves it, from its pixels.
    const bool derecha = lector.transformation() == QImageIOHandler::TransformationNone;
    QImage imagen = lector.read();
    // The bytes are kept only for a decoded picture that needs no turning and whose frame
    // LeoMarcoJpeg reads.
    if (!imagen.isNull() && derecha && pdf::LeoMarcoJpeg(bytes).componentes > 0)
        imagen.setText(pdf::kClaveJpeg, QString::fromLatin1(bytes.toBase64()));
    return imagen;
}
