/*
 * Writes test pictures to disk a row at a time. A noisy-gradient JPEG goes through libjpeg from a
 * single reused row buffer. An all-black PNG is built by hand: a deflate stream made of one
 * compressed row repeated, with its Adler-32 checksum combined per row instead of computed over
 * all the pixels. File owns the stdio handle for both writers and closes it when they return or
 * throw. put_u32 and write_chunk supply the PNG's big-endian integers and its chunk framing.
 */
#include "support/big_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <zlib.h>

namespace tv::test {
namespace {

// Opens the file for binary writing or throws. Copying is deleted so that only one object ever
// closes the handle.
struct File {
  explicit File(const std::filesystem::path& path) : f(std::fopen(path.c_str(), "wb")) {
    if (!f) throw std::runtime_error("cannot write " + path.string());
  }
  ~File() {
    if (f) std::fclose(f);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  std::FILE* f;
};

// Appends v most significant byte first: 300 gives the bytes 00 00 01 2C.
void put_u32(std::string& out, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0})
    out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// A chunk is its data length, its type, the data, then a CRC.
void write_chunk(std::FILE* f, const char* type, const std::string& data) {
  std::string chunk;
  put_u32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type;
  chunk += data;
  // The CRC covers the type and the data but not the length, so it starts 4 bytes in and spans 4 +
  // data.size() bytes.
  const auto* typed = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  put_u32(chunk, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(4 + data.size()))));
  std::fwrite(chunk.data(), 1, chunk.size(), f);
}

}  // namespace

void write_photo_jpeg(const std::filesystem::path& file, int width, int height, int quality) {
  File out(file);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out.f);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must come after that is set.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One row buffer serves every scanline, so memory stays at width * 3 bytes whatever the height.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A linear congruential step from a fixed seed, so every run writes the same file. The top
      // byte modulo 24, minus 12, gives grain from -12 to 11.
      noise = noise * 1664525u + 1013904223u;
      const int grain = static_cast<int>((noise >> 24) % 24) - 12;
      auto channel = [&](int v) {
        return static_cast<unsigned char>(std::min(255, std::max(0, v)));
      };
      // Red rises across the picture, green rises down it and blue falls across it: at x = width /
      // 2, red is 40 + 80 = 120 before grain.
      row[x * 3 + 0] = channel(40 + 160 * x / width + grain);
      row[x * 3 + 1] = channel(60 + 150 * y / height + grain);
      row[x * 3 + 2] = channel(200 - 120 * x / width + grain);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

void write_blank_png(const std::filesystem::path& file, int width, int height) {
  File out(file);
  std::fwrite("\x89PNG\r\n\x1a\n", 1, 8, out.f);
  std::string header;
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  write_chunk(out.f, "IHDR", header);

  // Every row is the same, and a full flush ends each row's compressed bytes with no
  // reference to what came before: one row is compressed once and repeated.
  const std::string row(1 + static_cast<std::size_t>(width) * 3, '\0');  // filter 0, black
  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("deflateInit");
  // Room for one row's worst-case deflate output, plus margin for the stream header and the flush
  // marker.
  std::vector<unsigned char> buffer(deflateBound(&z, static_cast<uLong>(row.size())) + 64);
  auto compress = [&](int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
    z.avail_in = static_cast<uInt>(row.size());
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    deflate(&z, flush);
    return std::string(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
  };
  const std::string first = compress(Z_FULL_FLUSH);  // with the stream's 2-byte header
  // Compressed after a full flush, this copy refers to nothing before it, so its bytes can be
  // appended any number of times.
  const std::string again = compress(Z_FULL_FLUSH);
  deflateEnd(&z);
  // The zlib stream ends with the Adler-32 of all uncompressed bytes. It is computed for one row
  // and combined once per further row instead of hashing every pixel.
  const uLong row_adler =
      adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(row.data()),
              static_cast<uInt>(row.size()));
  uLong adler = row_adler;
  std::string idat = first;
  for (int y = 1; y < height; ++y) {
    idat += again;
    adler = adler32_combine(adler, row_adler, static_cast<z_off_t>(row.size()));
    // The IDAT buffer is written out once past 1 MiB, so memory stays bounded; the stream
    // continues in the next IDAT chunk.
    if (idat.size() > (1 << 20)) {
      write_chunk(out.f, "IDAT", idat);
      idat.clear();
    }
  }
  idat += std::string("\x03\x00", 2);  // an empty last block
  // The Adler-32 trailer, written big-endian as the zlib stream requires.
  put_u32(idat, static_cast<std::uint32_t>(adler));
  write_chunk(out.f, "IDAT", idat);
  write_chunk(out.f, "IEND", "");
}

}  // namespace tv::test
