/*
 * Collects cells as finished records and builds a complete workbook around them on request. The
 * cell methods append to m_celdas in the order they are called and widen the used area, while a
 * text is stored once in m_textos and referred to by index. Bytes writes the workbook-wide
 * records, then the sheet with those cells, and Compuesto wraps the result in its container. The
 * object is not changed by Bytes, so more cells may be added and the file built again.
 */
#pragma once

// Small .xls workbooks for the tests: one worksheet in a BIFF8 stream inside
// a compound file, written cell by cell. Text cells go through the shared
// string table; numbers, dates and times are NUMBER records whose format
// (built-in 14 date, 21 time, 22 date and time) says what they are.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <cstring>

class LibroXls
{
public:
    void Texto(int fila, int columna, const QString &texto)
    {
        // Equal texts share an entry: writing "a", "b", "a" stores indexes 0, 1, 0.
        int i = m_textos.indexOf(texto);
        if (i < 0) {
            i = int(m_textos.size());
            m_textos << texto;
        }
        QByteArray r;
        u16(r, fila);
        u16(r, columna);
        u16(r, kXfGeneral);
        u32(r, uint32_t(i));
        celda(0x00FD, r, fila, columna);
    }
    void Numero(int fila, int columna, double valor) { numero(fila, columna, valor, kXfGeneral); }
    void Fecha(int fila, int columna, QDate d) { numero(fila, columna, double(serie(d)), kXfFecha); }
    // A time is a fraction of a day: 06:00 is 21600000 / 86400000 = 0.25.
    void Hora(int fila, int columna, QTime t) { numero(fila, columna, t.msecsSinceStartOfDay() / 86400000.0, kXfHora); }
    void FechaHora(int fila, int columna, const QDateTime &dt)
    {
        // The whole part is the day and the fraction the time: noon on 1 January 1900 is 2 + 0.5 =
        // 2.5.
        numero(fila, columna, double(serie(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0, kXfFechaHora);
    }

    // The whole file.
    QByteArray Bytes() const
    {
        QByteArray globales;
        registro(globales, 0x0809, bof(0x0005));
        {
            QByteArray r;
            u16(r, 1200);
            registro(globales, 0x0042, r);
        }
        for (int i = 0; i < 4; ++i)
            registro(globales, 0x0031, fuente());
        // 15 style records and the cell records, as every writer puts them.
        for (int i = 0; i < 16; ++i)
            registro(globales, 0x00E0, xf(0, i < 15));
        // Cells name a format by its position, and the loop above used up 0 to 15. These three
        // become 16, 17 and 18, so their order must agree with the kXf constants.
        registro(globales, 0x00E0, xf(14, false));
        registro(globales, 0x00E0, xf(21, false));
        registro(globales, 0x00E0, xf(22, false));
        // The 4 skips the type and length of the record about to be added. The sheet's offset is
        // unknown until the globals are complete, so a zero holds its place for now.
        const int posHoja = int(globales.size()) + 4;   // the BOUNDSHEET record's offset field
        QByteArray hojaReg;
        u32(hojaReg, 0);
        u16(hojaReg, 0);
        // The length must match the name below; the zero after it marks one byte per character.
        hojaReg.append(char(4));
        hojaReg.append(char(0));
        hojaReg.append("Hoja");
        registro(globales, 0x0085, hojaReg);
        QByteArray sst;
        u32(sst, uint32_t(m_textos.size()));
        u32(sst, uint32_t(m_textos.size()));
        for (const QString &t : m_textos) {
            // The length counts UTF-16 units, and the 1 after it marks two bytes for each.
            u16(sst, int(t.size()));
            sst.append(char(1));
            for (QChar c : t)
                u16(sst, c.unicode());
        }
        registro(globales, 0x00FC, sst);
        registro(globales, 0x000A, QByteArray());
        const uint32_t inicioHoja = uint32_t(globales.size());
        // The sheet follows the globals in the same stream, so their final size is its offset.
        pon32(globales, posHoja, inicioHoja);

        QByteArray hoja;
        registro(hoja, 0x0809, bof(0x0010));
        QByteArray dim;
        u32(dim, 0);
        u32(dim, uint32_t(m_filas));
        u16(dim, 0);
        u16(dim, m_columnas);
        u16(dim, 0);
        registro(hoja, 0x0200, dim);
        hoja.append(m_celdas);
        registro(hoja, 0x000A, QByteArray());
        return Compuesto(globales + hoja);
    }

    // A compound file holding stream as its "Workbook" (padded to the size
    // that keeps it out of the small-stream area).
    static QByteArray Compuesto(QByteArray stream)
    {
        const uint32_t tamano = uint32_t(stream.size());
        if (stream.size() < 4096)
            stream.append(QByteArray(4096 - stream.size(), '\0'));
        // Sectors are filled whole: 5000 bytes get 120 more, making 5120, or ten sectors.
        if (stream.size() % 512)
            stream.append(QByteArray(512 - stream.size() % 512, '\0'));
        const uint32_t sectores = uint32_t(stream.size() / 512);
        // Sectors are numbered after the header: 0 is the FAT, then comes the stream, then the
        // directory. With ten stream sectors the directory is number 11.
        const uint32_t dir = 1 + sectores;
        QByteArray cab(512, '\0');
        const unsigned char firma[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::memcpy(cab.data(), firma, 8);
        pon16(cab, 24, 0x003E);
        pon16(cab, 26, 3);
        pon16(cab, 28, 0xFFFE);
        // Sector sizes are written as powers of two: 2^9 = 512 here and 2^6 = 64 for the small
        // ones below.
        pon16(cab, 30, 9);
        pon16(cab, 32, 6);
        pon32(cab, 44, 1);       // FAT sectors
        pon32(cab, 48, dir);     // first directory sector
        pon32(cab, 56, 4096);
        pon32(cab, 60, 0xFFFFFFFE);
        pon32(cab, 64, 0);
        pon32(cab, 68, 0xFFFFFFFE);
        pon32(cab, 72, 0);
        for (int i = 0; i < 109; ++i)
            pon32(cab, 76 + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
        // One FAT sector holds 128 entries of four bytes. The FAT and the directory use two, so
        // the stream may fill at most 126 sectors, or 64512 bytes.
        QByteArray fat(512, '\xFF');
        pon32(fat, 0, 0xFFFFFFFD);
        // Each entry names the next sector of the chain: with three stream sectors, entry 1 holds
        // 2, entry 2 holds 3 and entry 3 the end mark.
        for (uint32_t s = 1; s <= sectores; ++s)
            pon32(fat, int(4 * s), s == sectores ? 0xFFFFFFFE : s + 1);
        pon32(fat, int(4 * dir), 0xFFFFFFFE);
        QByteArray directorio(512, '\0');
        entrada(directorio, 0, QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0);
        entrada(directorio, 1, QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 1, tamano);
        // The sector has room for four entries of 128 bytes. The two spare ones need their links
        // marked as none, since a zero would point at entry 0.
        for (int e = 2; e < 4; ++e)
            for (int k = 0; k < 3; ++k)
                pon32(directorio, e * 128 + 68 + 4 * k, 0xFFFFFFFF);
        return cab + fat + stream + directorio;
    }

private:
    // Positions of the format records in the order Bytes writes them.
    static constexpr int kXfGeneral = 15, kXfFecha = 16, kXfHora = 17, kXfFechaHora = 18;

    static void u16(QByteArray &b, int v)
    {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    }
    static void u32(QByteArray &b, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    }
    static void pon16(QByteArray &b, int pos, int v)
    {
        b[pos] = char(v & 0xFF);
        b[pos + 1] = char((v >> 8) & 0xFF);
    }
    static void pon32(QByteArray &b, int pos, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[pos + i] = char((v >> (8 * i)) & 0xFF);
    }
    static void registro(QByteArray &b, int tipo, const QByteArray &datos)
    {
        // The length takes two bytes, so datos must stay below 65536 bytes.
        u16(b, tipo);
        u16(b, int(datos.size()));
        b.append(datos);
    }
    static QByteArray bof(int tipo)
    {
        QByteArray r;
        u16(r, 0x0600);
        u16(r, tipo);
        u16(r, 0x0DBB);
        u16(r, 0x07CC);
        u32(r, 0);
        u32(r, 0x06);
        return r;
    }
    static QByteArray fuente()
    {
        QByteArray r;
        u16(r, 200);
        u16(r, 0);
        u16(r, 0x7FFF);
        u16(r, 400);
        u16(r, 0);
        r.append(char(0));
        r.append(char(0));
        r.append(char(0));
        r.append(char(0));
        r.append(char(5));
        r.append(char(1));
        r.append("Arial");
        return r;
    }
    static QByteArray xf(int formato, bool estilo)
    {
        QByteArray r;
        u16(r, 0);
        u16(r, formato);
        u16(r, estilo ? 0xFFF5 : 0x0001);
        r.append(QByteArray(14, '\0'));
        return r;
    }
    static void entrada(QByteArray &d, int n, const QString &nombre, int tipo, uint32_t hijo, uint32_t inicio,
                        uint32_t tamano)
    {
        const int base = n * 128;
        for (int i = 0; i < nombre.size(); ++i)
            pon16(d, base + 2 * i, nombre.at(i).unicode());
        // The name's length is in bytes and includes the terminator: "Workbook" gives 2 * 9 = 18.
        pon16(d, base + 64, int(2 * (nombre.size() + 1)));
        d[base + 66] = char(tipo);
        d[base + 67] = char(1);
        pon32(d, base + 68, 0xFFFFFFFF);
        pon32(d, base + 72, 0xFFFFFFFF);
        pon32(d, base + 76, hijo);
        pon32(d, base + 116, inicio);
        pon32(d, base + 120, tamano);
    }
    // Counting from 30 December 1899 agrees with spreadsheet day numbers from 1 March 1900, day
    // 61, onwards.
    static int serie(QDate d) { return int(QDate(1899, 12, 30).daysTo(d)); }

    void numero(int fila, int columna, double valor, int xfIndice)
    {
        QByteArray r;
        u16(r, fila);
        u16(r, columna);
        u16(r, xfIndice);
        char b[8];
        // The bytes are copied as they lie in memory, which matches the file's order on a
        // little-endian machine.
        std::memcpy(b, &valor, 8);
        r.append(b, 8);
        celda(0x0203, r, fila, columna);
    }
    void celda(int tipo, const QByteArray &datos, int fila, int columna)
    {
        registro(m_celdas, tipo, datos);
        // Kept one past the highest index: a cell in row 4 makes this at least 5.
        m_filas = std::max(m_filas, fila + 1);
        m_columnas = std::max(m_columnas, columna + 1);
    }

    QStringList m_textos;
    QByteArray m_celdas;
    int m_filas = 0;
    int m_columnas = 0;
};
